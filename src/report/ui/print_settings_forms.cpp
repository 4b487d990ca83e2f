/*
 * Builds the paper, header and logo windows on one base that makes each an MDI child of the
 * workspace, or a window of its own when there is none. Settings come in from the store when a
 * form is constructed or activated, go into its widgets, and are written back by OK, by the
 * frame-line button or, for the logo, by the close. PrintState() carries the values in use between
 * these forms and the report editor. A file-level pointer to the newest form of each kind lets an
 * opener close the previous one first.
 */
#include "report/ui/print_settings_forms.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "input/field_value.h"
#include "report/ui/print_messages.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"

namespace kalorvisto {
namespace {

// Set at the end of each form's constructor. A QPointer turns null when its widget is deleted, so
// a plain test is enough before use.
QPointer<TForm81> gForm81;
QPointer<TForm77> gForm77;
QPointer<TForm85> gForm85;

constexpr int kHelpHintText = 1223;
constexpr int kHelpCaption = 33;
constexpr int kCancelCaption = 290;
constexpr int kLogoPictureWidth = 200;
constexpr int kLogoPictureHeight = 138;

QString T(int id) { return QString::fromStdString(Txt(id)); }

// A null result is valid: the form then becomes a top-level window.
QMdiArea* WorkspaceOr(QMdiArea* area) {
  if (area != nullptr) return area;
  return Links().workspace ? Links().workspace() : nullptr;
}

// Inside a workspace the sub-window carries the title bar, position and visibility, so showing,
// closing and placing must go to it and not to the form.
QWidget* FrameOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w;
}

// Closes a window without its close handling (owned forms die with their owner).
void Destroy(QWidget* w) {
  // Deleting the frame deletes the form in it at once. No closeEvent runs, so neither the window
  // position nor the logo form's values are stored. A cleared QPointer arrives here as null and is
  // skipped.
  if (w != nullptr) delete FrameOf(w);
}

QPushButton* HelpButton(QWidget* parent) {
  auto* b = new QPushButton(T(kHelpCaption), parent);
  b->setToolTip(T(kHelpHintText));
  return b;
}

// The glyph of the frame-line button: a page with text lines, framed or not.
QImage FrameGlyph(bool framed) {
  QImage glyph(24, 24, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  p.fillRect(QRect(3, 1, 18, 22), Qt::white);
  p.setPen(QColor(0x40, 0x40, 0x40));
  // Five text lines, at y = 6, 9, 12, 15 and 18, inside the frame that spans y = 3 to 21.
  for (int y = 6; y <= 18; y += 3) p.drawLine(7, y, 17, y);
  if (framed) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(5, 3, 14, 18);
  } else {
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawRect(5, 3, 14, 18);
  }
  return glyph;
}

// Red is in the lowest byte: 0xFF8000 gives red 0, green 0x80, blue 0xFF. This is the reverse of
// QRgb's order, so the number can't be passed to QColor directly.
QColor ColourOf(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of ColourOf; alpha is dropped.
uint32_t ColourValue(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

QFont QFontOf(const HeaderFontSetting& f) {
  QFont font(QString::fromStdString(f.name));
  font.setPointSize(f.size);
  font.setBold(f.style.bold);
  font.setItalic(f.style.italic);
  font.setUnderline(f.style.underline);
  font.setStrikeOut(f.style.strikeOut);
  return font;
}

}  // namespace

// ---------------------------------------------------------------------------

PrintSettingsWindow::PrintSettingsWindow(const QString& name, int helpContext, QMdiArea* area)
    : QWidget(nullptr), area_(WorkspaceOr(area)), name_(name), helpContext_(helpContext) {
  // Closing frees the form, but only once control is back in the event loop, so code that runs
  // right after a close can still meet the old object.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
}

// Must be called after the derived constructor is done: it uses the title set there and calls the
// virtual Activate.
void PrintSettingsWindow::ShowWindow() {
  setToolTip(windowTitle());
  if (area_ != nullptr) {
    // This reparents the form into a new sub-window, which is what FrameOf finds from here on.
    QMdiSubWindow* sub = area_->addSubWindow(this);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint |
                        Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // In a workspace this signal stands in for the activation change of a top-level window. With
    // the form as context object the connection ends when the form is deleted.
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { Activate(); });
  }
  // Placed before it is shown, so that the window doesn't jump.
  RestoreWindowPosition(FrameOf(this), name_);
  FrameOf(this)->show();
  show();
  // Fills the form even if showing it brought no activation; a second run just reads the same
  // settings again.
  Activate();
}

// A QMdiSubWindow passes its close on to the widget inside, so the form's closeEvent runs with or
// without a workspace.
void PrintSettingsWindow::CloseWindow() { FrameOf(this)->close(); }

void PrintSettingsWindow::changeEvent(QEvent* e) {
  // The event also comes when the window loses activation, hence the isActiveWindow test. Forms in
  // a workspace are served by the signal connected in ShowWindow.
  if (e->type() == QEvent::ActivationChange && area_ == nullptr && isActiveWindow()) Activate();
  QWidget::changeEvent(e);
}

void PrintSettingsWindow::closeEvent(QCloseEvent* e) {
  // Saved under the same name that ShowWindow restores from, so a form opened next appears where
  // this one stood.
  SaveWindowPosition(FrameOf(this), name_);
  e->accept();
}

void PrintSettingsWindow::keyPressEvent(QKeyEvent* e) {
  // A help context of 0 means no F1 topic; the key then goes on to QWidget like any other.
  if (e->key() == Qt::Key_F1 && helpContext_ != 0) {
    OpenHelp(helpContext_);
    return;
  }
  QWidget::keyPressEvent(e);
}

void PrintSettingsWindow::OpenHelp(int context) {
  if (Links().showHelp) Links().showHelp(context);
}

// ---------------------------------------------------------------------------
// Paper settings

TForm81::TForm81(QMdiArea* area) : PrintSettingsWindow("Form81", 11300, area) {
  setWindowTitle(T(694));
  GroupBox2 = new QGroupBox(T(695), this);
  RadioButton1 = new QRadioButton(T(696), GroupBox2);
  RadioButton2 = new QRadioButton(T(697), GroupBox2);
  auto* directions = new QVBoxLayout(GroupBox2);
  directions->addWidget(RadioButton1);
  directions->addWidget(RadioButton2);
  Label3 = new QLabel(T(698), this);
  BitBtn3 = new QPushButton(T(690), this);
  BitBtn6 = new QPushButton(T(691), this);
  BitBtn7 = new QPushButton(T(692), this);
  Image1 = FrameGlyph(true);
  Image2 = FrameGlyph(false);
  BitBtn7->setIcon(QPixmap::fromImage(Image1));  // the design glyph: frame lines on
  BitBtn2 = new QPushButton("&OK", this);
  BitBtn2->setDefault(true);
  BitBtn1 = new QPushButton(T(kCancelCaption), this);
  BitBtn4 = HelpButton(this);

  auto* text = new QVBoxLayout;
  text->addWidget(Label3);
  text->addWidget(BitBtn3);
  text->addWidget(BitBtn6);
  text->addWidget(BitBtn7);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn4);
  auto* grid = new QGridLayout(this);
  grid->addWidget(GroupBox2, 0, 0);
  grid->addLayout(text, 0, 1);
  grid->addLayout(buttons, 1, 0, 1, 2);

  connect(BitBtn2, &QPushButton::clicked, this, &TForm81::BitBtn2Click);
  // Cancel drops a direction that was not confirmed, but a frame-line switch stays, since it is
  // stored at the click.
  connect(BitBtn1, &QPushButton::clicked, this, &TForm81::CloseWindow);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm81::BitBtn3Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TForm81::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TForm81::BitBtn7Click);
  connect(BitBtn4, &QPushButton::clicked, this, [this] { OpenHelp(1377); });
  gForm81 = this;
}

// Covers deletion without a close. After a close both pointers are already null and nothing
// happens here.
TForm81::~TForm81() {
  Destroy(header_.data());
  Destroy(logo_.data());
}

// Shows PrintState().FrameLines, so that has to be set before the call.
void TForm81::ShowFrameLineState(bool withHint) {
  const bool on = PrintState().FrameLines;
  BitBtn7->setIcon(QPixmap::fromImage(on ? Image1 : Image2));
  BitBtn7->setToolTip(withHint ? T(on ? 713 : 714) : QString());
}

// With nothing stored, frame lines count as on and the button keeps its first look: framed glyph,
// no hint. Once a value is stored, glyph and hint follow it.
void TForm81::Activate() {
  bool exists = false;
  const bool frameLines = ReadFrameLinesSetting(&exists);
  PrintState().FrameLines = exists ? frameLines : true;
  if (exists) {
    ShowFrameLineState(true);
  } else {
    BitBtn7->setIcon(QPixmap::fromImage(Image1));
    BitBtn7->setToolTip(QString());
  }
  GrafischOrientation = ReadGraphicsPortrait() ? poPortraitGraf : poLandscapeGraf;
  // Qt ignores unchecking the checked button of an exclusive pair; checking the other one clears
  // it. Making both calls therefore gives the right state whichever button was checked before.
  RadioButton2->setChecked(GrafischOrientation == poLandscapeGraf);
  RadioButton1->setChecked(GrafischOrientation != poLandscapeGraf);
}

void TForm81::BitBtn2Click() {
  // The stored flag is true for portrait, so landscape is written as false.
  GrafischOrientation = RadioButton1->isChecked() ? poPortraitGraf : poLandscapeGraf;
  WriteGraphicsPortrait(GrafischOrientation == poPortraitGraf);
  CloseWindow();
}

// Keeps to one header form at a time. Closing the old one stores its position but not its text,
// which needs OK.
void TForm81::BitBtn3Click() {
  if (gForm77) gForm77->CloseWindow();
  header_ = new TForm77(area_);
  header_->ShowWindow();
}

void TForm81::BitBtn6Click() {
  // The close must come before the new form is built: it writes the old form's fields at once, and
  // the new constructor then reads those values.
  if (gForm85) gForm85->CloseWindow();
  logo_ = new TForm85(area_);
  logo_->ShowWindow();
}

// Takes effect and is stored straight away, without waiting for OK.
void TForm81::BitBtn7Click() {
  PrintState().FrameLines = !PrintState().FrameLines;
  ShowFrameLineState(true);
  WriteFrameLinesSetting(PrintState().FrameLines);
}

void TForm81::closeEvent(QCloseEvent* e) {
  // The header and logo forms belong to this one and go with it, without
  // their own close handling.
  Destroy(header_.data());
  // Deleted here and not left to the destructor, because the form itself is deleted later and
  // these windows would stay on screen until then. In a workspace they are not its children.
  Destroy(logo_.data());
  PrintSettingsWindow::closeEvent(e);
}

// The old form saves its position during close(), in time for the new one to restore it. Its later
// deletion does no harm to gForm81, which by then points to the new form.
TForm81* OpenPaperSettingsForm(QMdiArea* area) {
  if (gForm81) {
    QWidget* frame = FrameOf(gForm81.data());
    frame->close();
  }
  auto* form = new TForm81(area);
  form->ShowWindow();
  return form;
}

// ---------------------------------------------------------------------------
// Header text

std::function<bool(HeaderFontSetting&, QWidget*)>& TForm77::FontChooser() {
  // Returned by reference to a static, so a function assigned to it stays in place for later
  // calls.
  static std::function<bool(HeaderFontSetting&, QWidget*)> chooser = [](HeaderFontSetting& f, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QFontOf(f), parent, T(701));
    // Cancelling the font box leaves f untouched. Cancelling the colour box after it keeps the old
    // colour but still takes the new font.
    if (!ok) return false;
    const QColor colour = QColorDialog::getColor(ColourOf(f.color), parent);
    f.name = chosen.family().toStdString();
    // pointSize() is -1 for a font sized in pixels; the former size is kept then.
    f.size = chosen.pointSize() > 0 ? chosen.pointSize() : f.size;
    f.style = {chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
    if (colour.isValid()) f.color = ColourValue(colour);
    return true;
  };
  return chooser;
}

TForm77::TForm77(QMdiArea* area) : PrintSettingsWindow("Form77", 0, area) {
  setWindowTitle(T(699));
  Label1 = new QLabel(T(700), this);
  Edit1 = new QLineEdit(this);
  Edit1->setMinimumWidth(420);
  BitBtn4 = new QPushButton(T(701), this);
  BitBtn1 = new QPushButton(T(1179), this);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(T(kCancelCaption), this);
  BitBtn3 = HelpButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn4);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addLayout(buttons);

  // The default header, or the stored one.
  PrintState().PrintHeaderText = Txt(59);
  const HeaderSettings stored = ReadHeaderSettings();
  PrintState().PrintHeaderText = stored.text;
  HeaderFont = stored.font;
  Edit1->setText(QString::fromStdString(PrintState().PrintHeaderText));
  ShowHeaderFont();

  connect(BitBtn4, &QPushButton::clicked, this, &TForm77::BitBtn4Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm77::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm77::CloseWindow);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { OpenHelp(175); });
  gForm77 = this;
}

// The edit box doubles as a preview: the header text appears in its own font and colour.
void TForm77::ShowHeaderFont() {
  Edit1->setFont(QFontOf(HeaderFont));
  QPalette p = Edit1->palette();
  p.setColor(QPalette::Text, ColourOf(HeaderFont.color));
  Edit1->setPalette(p);
}

void TForm77::BitBtn4Click() {
  // The chooser works on a copy, so HeaderFont changes only when it returns true. The store
  // follows with OK.
  HeaderFontSetting chosen = HeaderFont;
  if (!FontChooser()(chosen, this)) return;
  HeaderFont = chosen;
  ShowHeaderFont();
}

// Text and font are stored together, and PrintState gets the text as well, so the running program
// and the store agree.
void TForm77::BitBtn1Click() {
  PrintState().PrintHeaderText = Edit1->text().toStdString();
  WriteHeaderSettings({PrintState().PrintHeaderText, HeaderFont});
  CloseWindow();
}

// ---------------------------------------------------------------------------
// Logo

std::function<QString(QWidget*)>& TForm85::FileChooser() {
  // An empty string means cancelled, which BitBtn1Click takes as no change.
  static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
    QFileDialog dialog(parent, T(712), QString(), "BITMAP bestand (*.BMP *.bmp)");
    dialog.setDefaultSuffix("BMP");
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };
  return chooser;
}

TForm85::TForm85(QMdiArea* area) : PrintSettingsWindow("Form85", 1645, area) {
  setWindowTitle(T(702));
  Label5 = new QLabel(T(703), this);
  Label1 = new QLabel(T(704), this);
  Label2 = new QLabel(T(705), this);
  Label3 = new QLabel(T(706), this);
  Label4 = new QLabel(T(707), this);
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::TypeWriter);  // the labels line their units up with blanks
  for (QLabel* l : {Label1, Label2, Label3, Label4}) l->setFont(fixed);
  MaskEdit1 = new QLineEdit(this);
  MaskEdit2 = new QLineEdit(this);
  MaskEdit3 = new QLineEdit(this);
  MaskEdit4 = new QLineEdit(this);
  Label6 = new QLabel(T(708), this);
  Image1 = new QLabel(this);
  Image1->setFixedSize(kLogoPictureWidth, kLogoPictureHeight);
  Image1->setFrameShape(QFrame::Box);
  // A child of Image1, so it lies over the picture area and not in the grid.
  Label7 = new QLabel(T(711), Image1);
  Label7->move(60, 60);
  BitBtn1 = new QPushButton(T(709), this);
  BitBtn3 = new QPushButton(T(710), this);
  BitBtn2 = new QPushButton(T(153), this);
  BitBtn4 = HelpButton(this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label5, 0, 0, 1, 2);
  // The order top, left, width, height gives the index i used for the fields below, for shown_ and
  // in TakeField; all must stay in step.
  QLabel* labels[] = {Label1, Label2, Label3, Label4};
  QLineEdit* edits[] = {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(labels[i], i + 1, 0);
    grid->addWidget(edits[i], i + 1, 1);
  }
  grid->addWidget(Label6, 5, 0, 1, 2);
  grid->addWidget(Image1, 6, 0, 1, 2, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4}) buttons->addWidget(b);
  grid->addLayout(buttons, 7, 0, 1, 2);

  TopLogo = 0;
  LeftLogo = 0;
  WidthLogo = 25;
  HeightLogo = 20;
  LogoFileName.clear();
  bool loaded = true;
  try {
    const LogoSettings stored = ReadLogoSettings();
    TopLogo = stored.top;
    LeftLogo = stored.left;
    WidthLogo = stored.width;
    HeightLogo = stored.height;
    LogoFileName = QString::fromStdString(stored.fileName);
    PrintState().NoLogo = stored.noLogo;
  } catch (const PrintSettingsError& e) {
    ShowPrintError(QString::fromUtf8(e.what()), this);
    loaded = false;  // the fields stay empty, which the close stores as 0
    // shown_ stays empty as well, so TakeField sees the blank fields as unchanged and doesn't
    // refuse them at close.
    TopLogo = LeftLogo = WidthLogo = HeightLogo = 0;
  }
  for (int i = 0; i < 4; ++i)
    connect(edits[i], &QLineEdit::editingFinished, this, [this, i] { TakeField(i); });
  if (loaded) {
    const double values[] = {TopLogo, LeftLogo, WidthLogo, HeightLogo};
    for (int i = 0; i < 4; ++i) edits[i]->setText(QString::fromStdString(FormatNumber(values[i], 8, 8, 3)));
    // Read back from the box, so that TakeField later compares with exactly what the box holds.
    for (int i = 0; i < 4; ++i) shown_[i] = edits[i]->text();
    if (!LogoFileName.isEmpty() && QFileInfo::exists(LogoFileName)) {
      QImage picture(LogoFileName);
      if (!picture.isNull()) ShowPicture(picture);
    }
    // A stored name whose file is gone keeps its name: the frame is then empty and the label
    // hidden.
    Label7->setVisible(LogoFileName.isEmpty() && !HasPicture());
  }

  connect(BitBtn1, &QPushButton::clicked, this, &TForm85::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm85::BitBtn3Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm85::CloseWindow);
  connect(BitBtn4, &QPushButton::clicked, this, [this] { OpenHelp(1645); });
  gForm85 = this;
}

// picture_ keeps the full-size image for HasPicture; the label gets a stretched copy. A null
// picture clears both.
void TForm85::ShowPicture(const QImage& picture) {
  picture_ = picture;
  if (picture.isNull()) {
    Image1->setPixmap(QPixmap());
    return;
  }
  // Proportions are given up to fill the frame: 400 x 100 becomes 200 x 138.
  Image1->setPixmap(QPixmap::fromImage(
      picture.scaled(kLogoPictureWidth, kLogoPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void TForm85::BitBtn1Click() {
  const QString chosen = FileChooser()(this);
  if (chosen.isEmpty()) return;
  if (QFileInfo::exists(chosen)) {
    QImage picture(chosen);
    // Checked before anything changes, so an unreadable bitmap leaves the former logo and its name
    // in place.
    if (picture.isNull()) {
      ShowPrintError("Bitmap image is not valid", this);
      return;
    }
    ShowPicture(picture);
  }
  // Kept in the form until closeEvent writes it.
  LogoFileName = chosen;
  Label7->hide();
  PrintState().NoLogo = false;
}

// Place and size stay as they are, ready for the next bitmap.
void TForm85::BitBtn3Click() {
  ShowPicture(QImage());
  LogoFileName.clear();
  Label7->setText(T(711));
  Label7->show();
  PrintState().NoLogo = true;
}

// Typing 30 over the width sets WidthLogo to 30 and shown_[2] to "30". Text without a number typed
// after that puts "30" back and leaves WidthLogo at 30.
void TForm85::TakeField(int i) {
  QLineEdit* edits[] = {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4};
  double* values[] = {&TopLogo, &LeftLogo, &WidthLogo, &HeightLogo};
  QLineEdit* edit = edits[i];
  // The form's own text stands for the value read, up to its last digit.
  if (edit->text() == shown_[i]) return;
  const std::string text = edit->text().toStdString();
  if (const std::optional<double> x = FieldValue(text)) {
    *values[i] = *x;
    // Makes the new text the reference, so the take at close finds nothing left to do.
    shown_[i] = edit->text();
    return;
  }
  // Text that holds no number is refused: the field shows the value kept
  // before the message takes the focus, so that it ends no edit again.
  edit->setText(shown_[i]);
  RefuseNoNumber(text);
}

void TForm85::closeEvent(QCloseEvent* e) {
  // A field still being edited may not have sent editingFinished yet, so all four are taken before
  // the write.
  for (int i = 0; i < 4; ++i) TakeField(i);
  // Every close stores, whichever button caused it. The first four values are all doubles, so a
  // swapped pair would compile unnoticed.
  WriteLogoSettings({TopLogo, LeftLogo, WidthLogo, HeightLogo, LogoFileName.toStdString(), PrintState().NoLogo});
  PrintSettingsWindow::closeEvent(e);
}

}  // namespace kalorvisto
