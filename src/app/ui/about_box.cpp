/*
 * Builds two small information windows, the about box and the limits window, and supplies the path
 * of an example problem to load. Each can stand in a workspace area or, when no area is given,
 * alone as a window of its own; both take their texts from the text table again when the language
 * changes. In the about box, a click on the example button searches for a readable file, first in
 * the examples folder and then as the program's own copy, and hands its path to the function
 * stored in ExampleOpener. That function must be set beforehand, or the click replaces nothing.
 */
#include "app/ui/about_box.h"

#include <QEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <cmath>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/form_scaling.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_geometry.h"
#include "platform/settings.h"
#include "shell/atomic_file.h"
#include "shell/folder_settings.h"
#include "shell/limits_text.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "app/ui/child_windows.h"

// The pictures and the example problem live in the windows library, which is
// static: its resources are registered by hand.
static void RegisterShippedResources() { Q_INIT_RESOURCE(examples); }

namespace kalorvisto {

// Both windows carry WA_DeleteOnClose, so Qt deletes them once closed. A QPointer then turns null
// by itself, which is why a plain test of these globals is enough after the user closed a window.
QPointer<TAboutBox> AboutBox;
QPointer<TKalorvistoMogelijkheden> KalorvistoMogelijkheden;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

// Null when the widget has no parent or stands in something other than a workspace frame; callers
// then act on the widget itself.
QMdiSubWindow* SubOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// A flame of our own when the flame picture is not there: it flickers with
// the Example button's blinking.
QPixmap FlameFrame(int frame) {
  QPixmap pm(72, 96);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Repeats every four frames: -4.5, -1.5, 1.5 and 4.5 pixels, then back to -4.5.
  const double sway = (frame % 4 - 1.5) * 3;
  for (int layer = 0; layer < 3; ++layer) {
    // The layers shrink to 1, 0.72 and 0.44 of the full size and are painted from large to small,
    // so the yellow core ends on top. Another order would hide the smaller ones.
    const double s = 1.0 - layer * 0.28;
    const double w = 60 * s, h = 88 * s;
    // Inner layers sway less, by 1, 0.7 and 0.4 of the sway: in frame 3 their centres lie at 40.5,
    // 39.15 and 37.8. All share the bottom at 94, so the flame moves above a common base line.
    const double cx = 36 + sway * (1 - layer * 0.3), bottom = 94;
    QPainterPath flame;
    flame.moveTo(cx + sway * 0.6, bottom - h);
    // The first curve runs down the right side to the base, the second up the left side to the
    // starting tip, which closes the outline for filling.
    flame.cubicTo(cx + w / 2, bottom - h * 0.6, cx + w * 0.45, bottom - h * 0.2, cx, bottom);
    flame.cubicTo(cx - w * 0.45, bottom - h * 0.2, cx - w / 2, bottom - h * 0.6, cx + sway * 0.6, bottom - h);
    const QColor colours[] = {QColor(215, 45, 20), QColor(250, 140, 30), QColor(255, 230, 90)};
    p.setBrush(colours[layer]);
    p.drawPath(flame);
  }
  return pm;
}

}  // namespace

QString ExecutableVersion() {
  // The four parts of the project's version in the build.
  return QString::fromLatin1(ProgramFileVersion);
}

TAboutBox::TAboutBox(QWidget* parent) : QWidget(parent) {
  setObjectName("AboutBox");
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 220);
  Model().ExampleLoaded = false;
  auto* layout = new QVBoxLayout(this);
  auto* panel1 = new QFrame(this);
  panel1->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QHBoxLayout(panel1);
  auto* icon = new QLabel(panel1);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  // Without a parent, window() is this box itself, and windowIcon() then falls back to the icon of
  // the application. The standard computer icon stays only when that one is null too.
  if (QWidget* top = window(); top && !top->windowIcon().isNull()) icon->setPixmap(top->windowIcon().pixmap(48, 48));
  grid->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  auto* name = new QLabel("Kalorvisto", panel1);
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 10);
  big.setBold(true);
  name->setFont(big);
  Label3D1 = new QLabel(panel1);
  Label3D1->setWordWrap(true);
  QFont emph = Label3D1->font();
  emph.setBold(true);
  Label3D1->setFont(emph);
  Version = new QLabel(panel1);
  auto* maker = new QLabel("Havrin Doulest", panel1);
  Label2 = new QLabel(panel1);
  Label8 = new QLabel(panel1);
  auto* versionLine = new QHBoxLayout;
  versionLine->addWidget(Version);
  versionLine->addWidget(Label2);
  versionLine->addStretch();
  texts->addWidget(name);
  texts->addWidget(Label3D1);
  texts->addLayout(versionLine);
  texts->addWidget(Label8);
  texts->addWidget(maker);
  auto* row = new QHBoxLayout;
  SpeedButton1 = new QToolButton(panel1);
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SpeedButton1->setMinimumWidth(120);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), {}, panel1);
  row->addWidget(SpeedButton1);
  row->addWidget(BitBtn2);
  row->addStretch();
  texts->addLayout(row);
  grid->addLayout(texts, 1);
  Image2 = new QLabel(panel1);
  Image2->setFixedSize(72, 96);
  grid->addWidget(Image2, 0, Qt::AlignTop);
  layout->addWidget(panel1);
  Label1 = new QLabel(this);
  Label1->setWordWrap(true);
  QFont note = Label1->font();
  note.setItalic(true);
  Label1->setFont(note);
  QPalette red = Label1->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label1->setPalette(red);
  layout->addWidget(Label1);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), {}, this);
  BitBtn1->setDefault(true);
  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(BitBtn1);
  layout->addLayout(okRow);

  // The labels and buttons have been created without their translated texts; every one that
  // ApplyTexts writes to must exist by now.
  ApplyTexts();
  // These two texts do not come from the text table, so they are set once and a language change
  // leaves them alone.
  Label2->setText(" (64 bits)");
  Label8->setText(ExecutableVersion());

  // The flame picture of the program folder (never the current folder, which
  // is whatever the user started from), else a flame of our own.
  const QString gif = QCoreApplication::applicationDirPath() + "/vlammen2.gif";
  if (QFile::exists(gif)) {
    // The box owns the movie, even one that proves invalid. Only a valid one is given to Image2,
    // so a null Image2->movie() marks that the drawn flame is in use, here and in Timer1Timer.
    auto* movie = new QMovie(gif, {}, this);
    if (movie->isValid()) {
      Image2->setMovie(movie);
      Image2->setScaledContents(true);
      movie->start();
    }
  }
  if (!Image2->movie()) Image2->setPixmap(FlameFrame(0));

  connect(SpeedButton1, &QToolButton::clicked, this, &TAboutBox::SpeedButton1Click);
  // The example replaces the problem: the Example command of the roads.
  NameProblemCommand(SpeedButton1, ProblemCommand::Example);
  connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::CloseBox);
  // The link is looked up at the click, so a handler set after the box was built still works; with
  // none set the button does nothing.
  connect(BitBtn2, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(0);
  });
  // At 250 ms a tick, the four frames of the drawn flame take one second. The timer is a child of
  // the box and goes with it.
  Timer1 = new QTimer(this);
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
  Timer1->start();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ApplyTexts() {
  setWindowTitle(T(144));
  if (QMdiSubWindow* sub = SubOf(this)) sub->setWindowTitle(T(144));
  Label3D1->setText(T(145));
  Version->setText(T(146) + ProgramVersion);
  SpeedButton1->setText(T(147));
  SpeedButton1->setToolTip(T(148));
  Label1->setText(T(1027));
  BitBtn2->setText(T(33));
  BitBtn2->setToolTip(T(1223));
  BitBtn1->setText(T(1179));
}

// ApplyTexts sets the window title, which itself raises a change event that arrives here. The test
// of the type keeps that from starting ApplyTexts again.
void TAboutBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void TAboutBox::Timer1Timer() {
  // The glyph jumps from one side of the caption to the other.
  SpeedButton1->setLayoutDirection(SpeedButton1->layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                                        : Qt::LeftToRight);
  // The count outlives the box: a new one starts with frame 0 from its constructor and then goes
  // on from where the last one stopped.
  static int frame = 0;
  if (!Image2->movie()) Image2->setPixmap(FlameFrame(++frame));
}

// Inside a workspace the frame is closed and takes the box along. The deletion is deferred to the
// event loop, so a click handler of the box may call this and still return normally.
void TAboutBox::CloseBox() {
  if (QMdiSubWindow* sub = SubOf(this))
    sub->close();
  else
    close();
}

void TAboutBox::SpeedButton1Click() {
  ProblemModel& m = Model();
  std::string folder;
  ReadExampleDirectory(folder);
  m.ExampleFolder = folder;
  // Only the local string gets the slash; ExampleFolder keeps the folder as read. "C:/Work" gives
  // "C:/Work/Example.Kalorvisto", while an empty folder gets no slash, which would otherwise point
  // to the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::string path = folder + "Example.Kalorvisto";
  // Opening the file tests that it is readable, not merely present. The contents are not read
  // here; only the path is passed on.
  QFile probe(Q(path));
  if (!probe.open(QIODevice::ReadOnly)) {
    // The examples folder follows the last project opened or saved, which
    // seldom holds an example: then the program's own copy is loaded.
    // Nothing is put into the user's folder for it.
    const std::string own = OwnExampleProblem();
    // An empty path means no copy could be provided. The probe then stays closed, which leads to
    // the question below.
    if (!own.empty()) {
      path = own;
      probe.setFileName(Q(path));
      probe.open(QIODevice::ReadOnly);
    }
  }
  // Yes starts the open command. Whatever the answer, the dimension display is renewed and the box
  // closes.
  if (!probe.isOpen()) {
    if (ShowMessageBox(Txt(149), MsgKind::Warning, MbYes | MbNo) == mrYes && Links().openCommand)
      Links().openCommand();
    if (Links().showDimension) Links().showDimension();
    CloseBox();
    return;
  }
  // Released before the road gets the path, so this handle is not still holding the file when the
  // road opens it.
  probe.close();
  // The main window's road replaces the problem (a changed one asked about
  // first); kept, the box stays open. Without a road nothing replaces it.
  if (ExampleOpener() && ExampleOpener()(path)) CloseBox();
}

// Returns a reference to the one stored function, so that assigning to the result installs the
// road. It is empty until then, and calling an empty std::function throws, hence the test before
// the call.
std::function<bool(const std::string& path)>& ExampleOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// ---------------------------------------------------------------------------
// limits window

TKalorvistoMogelijkheden::TKalorvistoMogelijkheden(QWidget* parent) : QWidget(parent) {
  setObjectName("KalorvistoMogelijkheden");
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 230);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier("Courier New", 10);
  courier.setStyleHint(QFont::Monospace);
  Memo1->setFont(courier);
  const QFontMetrics fm(courier);
  Memo1->setMinimumSize(fm.horizontalAdvance(QString(80, 'x')) + 30, fm.lineSpacing() * 18 + 16);
  layout->addWidget(Memo1);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), {}, this);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(BitBtn1);
  layout->addLayout(row);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (QMdiSubWindow* sub = SubOf(this))
      sub->close();
    else
      close();
  });
  FormActivate();
}

// Asks for the memory figures anew on each call and rebuilds the whole text, so the window shows
// the state at its last refresh. The constructor calls it last because it needs Memo1 and BitBtn1.
void TKalorvistoMogelijkheden::FormActivate() {
  setWindowTitle(T(411));
  if (QMdiSubWindow* sub = SubOf(this)) sub->setWindowTitle(T(411));
  BitBtn1->setText(T(153));
  Memo1->clear();
  QStringList lines;
  for (const std::string& line : LimitsLines(PhysicalMemoryBytes(), UsedMemoryBytes())) lines << Q(line);
  Memo1->setPlainText(lines.join('\n'));
}

void TKalorvistoMogelijkheden::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) FormActivate();
}

void OpenLimitsWindow(QMdiArea* area) {
  if (KalorvistoMogelijkheden) {
    if (QMdiSubWindow* sub = SubOf(KalorvistoMogelijkheden))
      sub->close();
    else
      KalorvistoMogelijkheden->close();
  }
  auto* w = new TKalorvistoMogelijkheden;
  // The old window may still await its deferred deletion. The pointer already names the new one,
  // so that deletion does not clear it.
  KalorvistoMogelijkheden = w;
  if (!area) {
    w->show();
    return;
  }
  // The callback holds a guarded pointer instead of a plain one: called after the window is gone,
  // it does nothing.
  QPointer<TKalorvistoMogelijkheden> guard = w;
  QMdiSubWindow* sub = AddWorkspaceChild(area, w, [guard] {
    if (guard) guard->FormActivate();
  }, ChildLayout::Fixed);
  KeepWindowPosition(sub, "KalorvistoMogelijkheden");
  sub->show();
}

// ---------------------------------------------------------------------------

void RegisterShippedFiles() { RegisterShippedResources(); }

// Returns the path of the program's own example file, writing it first when it is absent or
// differs from the shipped one, or an empty string on failure. When the shipped resource cannot be
// opened, an existing file is returned without comparison.
std::string OwnExampleProblem() {
  RegisterShippedResources();
  const QString target = Q(OwnExampleFile());
  const QString folder = QFileInfo(target).absolutePath();
  QFile shipped(":/examples/Example.Kalorvisto");
  if (!shipped.open(QIODevice::ReadOnly)) return QFileInfo(target).isFile() ? target.toStdString() : std::string();
  const QByteArray text = shipped.readAll();
  // The copy is the example as the program ships it, whatever an earlier
  // session wrote over it: the user's versions live under names of their own.
  if (QFileInfo(target).isFile()) {
    // An identical copy is left unwritten. One that differs or cannot be read falls through to the
    // replacement, and leaving this block closes the file before it is replaced.
    QFile copy(target);
    if (copy.open(QIODevice::ReadOnly) && copy.readAll() == text) return target.toStdString();
  }
  if (!QDir().mkpath(folder)) return {};
  if (ReplaceFileContents(target.toStdString(), std::string_view(text.constData(), text.size())) != FileWriteResult::Ok)
    return {};
  return target.toStdString();
}

}  // namespace kalorvisto

namespace kalorvisto {

bool AboutBoxExists() { return !AboutBox.isNull(); }

// The pointer is cleared by hand because the deletion comes later: until then AboutBoxExists would
// still return true.
void CloseAboutBox() {
  if (AboutBox) AboutBox->CloseBox();
  AboutBox = nullptr;
}

void OpenAboutBox(QMdiArea* area) {
  CloseAboutBox();
  auto* box = new TAboutBox;
  AboutBox = box;
  if (!area) {
    box->show();
    return;
  }
  QMdiSubWindow* sub = AddWorkspaceChild(area, box, {}, ChildLayout::Fixed);
  // Centred, with neither minimise nor maximise button.
  sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Its width grows with the screen format, as its texts do.
  sub->resize(sub->sizeHint().expandedTo(QSize(static_cast<int>(std::lround(560 * AppliedScaleFactor(box))), 0)));
  const QSize room = area->viewport()->size();
  // Uses the size after the resize. In a room 1000 wide a box of 560 lies at 220; in one of 500
  // the result would be -30, and the bound at 0 keeps its left edge in view.
  sub->move(std::max(0, (room.width() - sub->width()) / 2), std::max(0, (room.height() - sub->height()) / 2));
  sub->show();
}

}  // namespace kalorvisto
