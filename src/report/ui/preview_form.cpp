/*
 * Shows a document's pages as pictures in one or two windows and prints from them. FillImagelist
 * stores each page picture as a file in a folder of this run while ImageIndex counts up; Activate
 * then turns from loading to viewing, goes back to the first page and may open the second window
 * beside the first. Paging, zooming and typing a page number set ImageIndex and the flags
 * LoadingMetafiles and LoadAgain, and Draw reads the pages back through ReadPage and scales them
 * to the window. Printing plays the same files on the printer, and closing deletes them.
 */
#include "report/ui/preview_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpressionValidator>

#include <array>
#include <cmath>
#include <vector>

#include "platform/run_folder.h"
#include "report/print_page_files.h"
#include "report/print_settings.h"
#include "platform/ui/print_dialog_exec.h"
#include "platform/ui/print_file_proposal.h"
#include "platform/ui/print_to_file.h"
#include "report/ui/print_messages.h"
#include "shell/file_fault_texts.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// What the page field says of a number that is no page of the document.
constexpr int kTxtNoSuchPage = 9280;
// Stands between the number typed and the document's page count in the message of TakeTypedPage.
constexpr int kTxtDocumentPages = 9281;

QString T(int id) { return QString::fromStdString(Txt(id)); }

// Rounds in the current floating-point mode, by default halves to the even number: 2.5 gives 2 and
// 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

const char* const kCannotSave = "Can not save the page information (MetaFiles) to ";
// Also a state: Activate sets this caption when viewing starts, and SetupRulers draws nothing
// while the window has another one.
const char* const kViewingCaption = "Print Preview";
constexpr int kTxtNoPreviewPages = 2119;

// Shows the wait cursor for the life of the object. Qt stacks override cursors, so each one set
// needs its restore, which the destructor gives on every way out of the scope.
class OverrideCursor {
 public:
  OverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
};

// Three decimals in at least five places, as the zoom step's input mask needs: 0.25 becomes
// "0.250".
QString ZoomText(double v) { return QString("%1").arg(v, 5, 'f', 3); }

QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& colour = QString(), bool bold = false) {
  auto* l = new QLabel(text, parent);
  QString style;
  if (!colour.isEmpty()) style += "color:" + colour + ";";
  if (bold) style += "font-weight:bold;";
  if (!style.isEmpty()) l->setStyleSheet(style);
  return l;
}

QToolButton* MakeArrow(Qt::ArrowType type, const QString& hint, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setArrowType(type);
  b->setStyleSheet("color:teal;");
  b->setToolTip(hint);
  return b;
}

// The frame of a widget: its MDI sub-window when it has one.
QWidget* FrameOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w;
}

// A maximized or minimized frame belongs to the workspace: moving or sizing
// it starts a fight with the workspace's own placement.
bool FramePlacedByWorkspace(const QWidget* frame) { return frame->isMaximized() || frame->isMinimized(); }

// Sizes the widget to the client size, and its frame to that plus its own borders: a frame of 520
// x 400 with contents of 512 x 370 becomes 608 x 530 for a client of 600 x 500. A maximized or
// minimized frame is left alone.
void ResizeClient(QWidget* w, int clientWidth, int clientHeight) {
  w->resize(clientWidth, clientHeight);
  QWidget* frame = FrameOf(w);
  if (frame != w && !FramePlacedByWorkspace(frame))
    frame->resize(frame->size() - frame->contentsRect().size() + QSize(clientWidth, clientHeight));
}

// The preview windows have a fixed layout and keep their own size. The
// workspace maximizes every window activated while the active one is
// maximized; a maximized preview that placed itself made the workspace's
// scroll bars come and go without end, and the program hung in the events.
// The window is put back to its own size in front; the window that was
// maximized before is maximized again behind it.
class OwnSizeKeeper : public QObject {
 public:
  // The keeper is a child of the sub-window and goes with it. The window active now is looked at
  // once here, because subWindowActivated tells only of later changes.
  OwnSizeKeeper(QMdiSubWindow* sub, QMdiArea* area) : QObject(sub), sub_(sub), area_(area) {
    RememberMaximized(area->activeSubWindow());
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { RememberMaximized(w); });
    sub->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* e) override {
    // pending_ lets one Restore wait at a time, however many state changes arrive before the event
    // loop runs it. The event itself is only watched, never swallowed.
    if (e->type() == QEvent::WindowStateChange && sub_->isMaximized() && !pending_) {
      pending_ = true;
      // After the workspace has finished its own activation.
      QTimer::singleShot(0, sub_, [this] { Restore(); });
    }
    return false;
  }

 private:
  void RememberMaximized(QMdiSubWindow* w) {
    // Null (no window active) and the preview itself are ignored, so the window that was active
    // before the preview stays remembered.
    if (w != nullptr && w != sub_) maximized_ = w->isMaximized() ? w : nullptr;
  }
  void Restore() {
    pending_ = false;
    // The state may have changed again between the event and this delayed call.
    if (!sub_->isMaximized()) return;
    const bool keep = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // While this option is on, activating the preview does not hand it the maximized state of the
    // window just maximized behind it; the previous setting is put back at the end.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    sub_->showNormal();
    if (maximized_ && maximized_ != sub_ && maximized_->isVisible()) maximized_->showMaximized();
    area_->setActiveSubWindow(sub_);
    sub_->raise();
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
  }

  QMdiSubWindow* sub_;
  QMdiArea* area_;
  QPointer<QMdiSubWindow> maximized_;
  bool pending_ = false;
};

// A picture of `logical` screen pixels with as many device pixels as the
// screen shows there, so that it is not stretched (blurred) on the way.
QPixmap ScreenBitmap(const QSize& logical, const QWidget* on) {
  const qreal ratio = on != nullptr ? on->devicePixelRatioF() : 1.0;
  // The pixmap gets the device's pixels and then its ratio: 200 x 100 logical at ratio 1.5 gives
  // 300 x 150 pixels that still measure 200 x 100 to the painter.
  QPixmap bitmap(logical * ratio);
  bitmap.setDevicePixelRatio(ratio);
  return bitmap;
}

QSize LogicalSize(const QPixmap& bitmap) { return bitmap.deviceIndependentSize().toSize(); }

// The four quarters of a W x H sheet or picture, halves rounded: top left,
// top right, bottom left, bottom right.
std::array<QRect, 4> Quarters(int w, int h) {
  // The second half is the rest and not another rounding, so the quarters meet without gap or
  // overlap: a width of 5 splits into 2 and 3.
  const int w2 = Round(w / 2.0), h2 = Round(h / 2.0);
  return {QRect(0, 0, w2, h2), QRect(w2, 0, w - w2, h2), QRect(0, h2, w2, h - h2), QRect(w2, h2, w - w2, h - h2)};
}

}  // namespace

// Draws a page picture made for a sheet of `sheet` pixels so that the whole sheet fills `target`,
// with a scale of its own for each direction. The painter's transformation is restored afterwards,
// so several pages can be played with one painter, as the compact view does.
void PlayPagePicture(QPainter& painter, const QPicture& page, const QRectF& target, const QSize& sheet) {
  // Playing a picture scales it by the device's resolution over the
  // picture's own; undo that, so that one picture pixel is one sheet pixel.
  const QPaintDevice* device = painter.device();
  const double dpiX = device != nullptr ? device->logicalDpiX() : page.logicalDpiX();
  const double dpiY = device != nullptr ? device->logicalDpiY() : page.logicalDpiY();
  painter.save();
  painter.translate(target.topLeft());
  // For a sheet 1000 wide, a target 100 wide, a picture at 96 dpi and a device at 192 the factor
  // is 0.1 * 96 / 192 = 0.05; playing doubles it, which leaves the 0.1 wanted. A sheet size of
  // zero counts as 1 to avoid dividing by it.
  painter.scale(target.width() / std::max(1, sheet.width()) * page.logicalDpiX() / dpiX,
                target.height() / std::max(1, sheet.height()) * page.logicalDpiY() / dpiY);
  painter.drawPicture(0, 0, page);
  painter.restore();
}

// ---------------------------------------------------------------------------
// The second window

TPreview2::TPreview2(TRichPreviewForm* owner, QMdiArea* area) : QWidget(nullptr), owner_(owner) {
  // The window is created and deleted by its owner; closing it must not delete it, or the owner
  // would keep a pointer to nothing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle("next page(s)");
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  Image1 = new QLabel;
  Image1->setScaledContents(false);
  ScrollBox1->setWidget(Image1);
  Panel1 = new QWidget(this);
  Label1 = MakeLabel("Page number:", Panel1);
  Label2 = MakeLabel(QString(), Panel1);
  Label2->setToolTip("Actual page number (second window)");
  Label5 = MakeLabel(QString(), this, "red", true);
  Label5->setGeometry(0, 0, 30, 14);
  Label1->move(8, 6);
  Label2->move(90, 6);
  Label2->setMinimumWidth(80);
  // Sized at creation as the preview window is, with the larger image.
  const QSize screen = owner->ScreenSize();
  // On a screen 1000 high with no aspect known: image height 950, client height 923, image width
  // (923 * 0.98 - 87) * 0.707 = 578, client width 590 - 8 = 582. Activate later replaces these
  // sizes by the owner's.
  int imageHeight = Round(0.95 * screen.height());
  int clientHeight = imageHeight - 27;
  const double aspect = PreviewPageAspect;
  int imageWidth = aspect == 0 ? Round((clientHeight * 0.98 - 87) * 0.707) : Round((clientHeight * 0.98 - 87) / aspect);
  if (Round(imageWidth * 1.0204) > screen.width()) {
    imageHeight = Round(imageHeight * (screen.width() / 1.0204) / imageWidth);
    imageWidth = Round(screen.width() * 0.98);
    clientHeight = imageHeight - 27;
  }
  int clientWidth = Round(imageWidth * 1.0204) - 8;
  // Widens a client too narrow for the controls: 400 is below 8 + 417, so it becomes 434 - 8 =
  // 426.
  if (clientWidth < Round(clientWidth * 0.02) + 417) clientWidth = Round((clientWidth * 0.02 + 417) * 1.0204) - 8;
  const QRect img(Round(clientWidth * 0.01) + 18, Round(clientHeight * 0.01) + 16, Round(clientWidth * 0.98) - 18,
                  Round(clientHeight * 0.98) - 87);
  ScrollBox1->setGeometry(img);
  Image1->resize(img.size());
  Panel1->setGeometry(0, img.bottom() + 1 + 4, img.width() + 22, 40);
  resize(clientWidth, clientHeight);
  if (area != nullptr) {
    QMdiSubWindow* sub = area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // addSubWindow makes its frame delete itself on closing, which is turned off here for the same
    // reason as for the widget above.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    new OwnSizeKeeper(sub, area);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, &TPreview2::Activate);
  }
}

// Puts this window directly to the right of the owner's and copies the owner's layout, so both
// show pages at one size and the rulers, which are computed from the owner's geometry, fit here
// too. Nothing moves while either frame is maximized or minimized.
void TPreview2::Activate() {
  QWidget* mine = FrameOf(this);
  QWidget* theirs = FrameOf(owner_);
  if (FramePlacedByWorkspace(mine) || FramePlacedByWorkspace(theirs)) return;
  mine->setGeometry(theirs->x() + theirs->width(), theirs->y(), theirs->width(), theirs->height());
  resize(owner_->size());
  ScrollBox1->setGeometry(owner_->ScrollBox1->geometry());
  Image1->resize(owner_->Image1->size());
  const QRect img = ScrollBox1->geometry();
  Panel1->setGeometry(0, img.y() + img.height() + 4, owner_->Panel1->width(), Panel1->height());
}

void TPreview2::SetLabelsVisible(bool visible) {
  Label1->setVisible(visible);
  Label2->setVisible(visible);
}

// Makes the window an empty white sheet. The bitmap is made anew at the label's present size,
// which zooming may have changed.
void TPreview2::ClearPicture() {
  ViewBitmap = ScreenBitmap(Image1->size(), this);
  ViewBitmap.fill(Qt::white);
  Image1->setPixmap(ViewBitmap);
}

void TPreview2::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  // The owner draws the rulers of both windows, from its own paper size and picture position.
  owner_->SetupRulers(this, p);
}

void TPreview2::keyPressEvent(QKeyEvent* e) {
  // Hands the keyboard back to the preview window, where the keys are handled. The key pressed
  // here is used up by that and not passed on.
  owner_->setFocus();
  e->accept();
}

// ---------------------------------------------------------------------------
// The preview window

TRichPreviewForm::TRichPreviewForm(QMdiArea* area) : QWidget(nullptr), area_(area) {
  // Builds the controls, sizes the window from the screen and leaves the form in its loading
  // state, with no page yet. The order matters: the sizes give the picture's place, that gives the
  // panel's, LayOutPanel may still raise the client height, and only then is the window resized.
  // The signals are connected last, so filling the fields here calls no handler.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Print Preview (Formatting)");
  setFocusPolicy(Qt::StrongFocus);
  folder_ = std::make_unique<RunFolder>("preview");
  // The result is not looked at here, since EnsureFolder asks again before a page is written or
  // read.
  folder_->Make();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

  Compact = false;
  FirstLoad = true;
  RichPreview2Exist = false;
  CompressPreview = ReadCompressPreviewSetting();

  // Sizes (in screen pixels) from the screen and the paper's proportions.
  const QSize screen = ScreenSize();
  // On a screen 1600 x 1000 with no aspect known: height 850, client height 823, image width (823
  // * 0.98 - 87) * 0.707 = 509, window width 519 and client width 511.
  PreviewImageHeight = Round(0.85 * screen.height());
  windowHeight_ = PreviewImageHeight;
  int clientHeight = windowHeight_ - 27;
  // The aspect is height over width and divides the height; zero stands for no aspect and gets the
  // fixed factor instead of a division by zero.
  PreviewImageWidth = PreviewPageAspect == 0 ? Round((clientHeight * 0.98 - 87) * 0.707)
                                             : Round((clientHeight * 0.98 - 87) / PreviewPageAspect);
  // A page too wide for the screen is made lower in proportion. With a screen 500 wide, the 509 of
  // the example above would need 519, so the height falls from 850 to 818 and the width to 490,
  // which makes a window of exactly 500.
  if (Round(PreviewImageWidth * 1.0204) > screen.width()) {
    PreviewImageHeight = Round(PreviewImageHeight * (screen.width() / 1.0204) / PreviewImageWidth);
    PreviewImageWidth = Round(screen.width() * 0.98);
    windowHeight_ = PreviewImageHeight;
    clientHeight = windowHeight_ - 27;
  }
  ImageIndex = 0;
  windowWidth_ = Round(PreviewImageWidth * 1.0204);
  int clientWidth = windowWidth_ - 8;

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  Image1 = new QLabel;
  Image1->installEventFilter(this);
  ScrollBox1->setWidget(Image1);
  Label5 = MakeLabel(QString(), this, "red", true);

  Panel1 = new QWidget(this);
  Label4 = MakeLabel("Page number:", Panel1);
  Edit1 = new QLineEdit(this);
  Edit1->setToolTip("Number of current page (can be changed manually) ");
  Edit1->setFixedWidth(48);
  Label10 = MakeLabel(QString(), Panel1, "#a08000");
  Label10->setStyleSheet("background:yellow;");
  Label10->setToolTip("Total number of pages");
  Label10->hide();
  ArrowButton2 = MakeArrow(Qt::UpArrow, "Showing next pages [PgUp]", Panel1);
  Label1 = MakeLabel("NEXT ", Panel1);
  Label3 = MakeLabel("page", Panel1);
  ArrowButton1 = MakeArrow(Qt::DownArrow, "Showing previous pages [PgDn]", Panel1);
  Label2 = MakeLabel("PREVIOUS", Panel1);
  Label9 = MakeLabel("page", Panel1);
  SpeedButton1 = new QPushButton("&Printing", Panel1);
  SpeedButton1->setToolTip("Printing of selection from document ['P' key]");
  BitBtn1 = new QPushButton("Close", Panel1);
  BitBtn1->setToolTip("Closing this preview");
  SpeedButton2 = new QPushButton("&Larger", Panel1);
  SpeedButton2->setToolTip("Larger zoom ['L' key]");
  SpeedButton3 = new QPushButton("&Smaller", Panel1);
  SpeedButton3->setToolTip("Smaller zoom ['S' key]");
  SpeedButton3->setEnabled(false);
  Label8 = MakeLabel("Zoom factor:", Panel1);
  Label7 = MakeLabel(QString(), Panel1, "teal");
  Label7->setToolTip("Actual size of the zoom (double click for a value of one)");
  Label7->installEventFilter(this);
  Label6 = MakeLabel("Zoom step:", Panel1);
  MaskEdit1 = new QLineEdit(Panel1);
  MaskEdit1->setInputMask("9.999;_");
  MaskEdit1->setMaxLength(5);
  MaskEdit1->setFixedWidth(52);
  MaskEdit1->setToolTip("Input step size zooming");
  CheckBox1 = new QCheckBox("Compact", Panel1);
  CheckBox1->setToolTip("Four pages on one window");
  CheckBox1->hide();
  // None of these takes the focus when clicked, so the page and letter keys go on reaching
  // keyPressEvent of the form.
  for (QWidget* w : std::initializer_list<QWidget*>{ArrowButton1, ArrowButton2, SpeedButton1, SpeedButton2,
                                                    SpeedButton3, BitBtn1, CheckBox1})
    w->setFocusPolicy(Qt::NoFocus);

  // The zoom fields are shown only where the client has room: 511 passes 10 + 417. A client under
  // about 310 is widened as well: 300 becomes 322 - 8 = 314.
  if (clientWidth >= Round(clientWidth * 0.02) + 417) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, Label7, Label6, MaskEdit1}) w->show();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, Label7, Label6, MaskEdit1}) w->hide();
    if (clientWidth < Round(clientWidth * 0.02) + 310) {
      windowWidth_ = Round((clientWidth * 0.02 + 310) * 1.0204);
      clientWidth = windowWidth_ - 8;
    }
  }
  // With the client of 511 x 823 the picture gets the place (23, 24) and the size 483 x 720. The
  // 18 and 16 pixels leave room for the rulers at the left and the top, and the 87 for the panel,
  // which starts at 747 and is 76 high.
  const QRect img(Round(clientWidth * 0.01) + 18, Round(clientHeight * 0.01) + 16, Round(clientWidth * 0.98) - 18,
                  Round(clientHeight * 0.98) - 87);
  ScrollBox1->setGeometry(img);
  Image1->resize(img.size());
  Panel1->setGeometry(0, img.y() + img.height() + 3, img.width() + 22, clientHeight - (img.y() + img.height() + 3));
  Edit1->move(Panel1->x() + 79, Panel1->y() + 4);
  // Two rows of controls in the panel below the picture, in a small font so
  // that they fit the narrowest window.
  QFont small = font();
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
  Panel1->setFont(small);
  Edit1->setFont(small);
  Edit1->setFixedWidth(40);
  MaskEdit1->setFixedWidth(44);
  LayOutPanel(clientHeight);
  Label5->setGeometry(0, 0, 30, 14);
  resize(clientWidth, clientHeight);

  ViewBitmap = ScreenBitmap(Image1->size(), this);
  ViewBitmap.fill(Qt::white);
  Image1->setPixmap(ViewBitmap);
  // While this is set, ImageIndex is the number the next page will get, so drawing shows
  // ImageIndex - 1; Activate and the paging methods clear it.
  LoadingMetafiles = true;
  Zoomfactor = 1.0;
  ZoomStep = 0.25;
  MaskEdit1->setText(ZoomText(ZoomStep));
  Label7->setText(ZoomText(1.0));
  LoadAgain = true;
  Persistent = QPicture();

  connect(ArrowButton2, &QToolButton::clicked, this, &TRichPreviewForm::Next);
  connect(ArrowButton1, &QToolButton::clicked, this, &TRichPreviewForm::Previous);
  connect(SpeedButton1, &QPushButton::clicked, this, &TRichPreviewForm::PrintFromPreview);
  connect(SpeedButton2, &QPushButton::clicked, this, &TRichPreviewForm::Larger);
  connect(SpeedButton3, &QPushButton::clicked, this, &TRichPreviewForm::Smaller);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { FrameOf(this)->close(); });
  connect(CheckBox1, &QCheckBox::clicked, this, &TRichPreviewForm::SetCompact);
  connect(MaskEdit1, &QLineEdit::textChanged, this, &TRichPreviewForm::SetZoomStep);
  // Only digits reach the page field; what is typed is taken when typing
  // ends, so that typing 45 never shows page 4 (or, from a field that read
  // 3, page 35) on the way.
  Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\s*\d{0,5})"), Edit1));
  // editingFinished comes on Enter and also when the field loses the focus, so TakeTypedPage
  // checks for itself whether something was typed.
  connect(Edit1, &QLineEdit::editingFinished, this, &TRichPreviewForm::TakeTypedPage);

  if (area_ != nullptr) {
    QMdiSubWindow* sub = area_->addSubWindow(this, Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    new OwnSizeKeeper(sub, area_);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
      // Until a first page has been drawn there is nothing to view, and activating the window must
      // not end the loading state.
      if (!FirstLoad) Activate();
    });
  }
}

// Covers a form deleted without having been closed; after closeEvent closed_ is set and second_ is
// null, so nothing is done twice. Deleting the frame deletes the second window inside it.
TRichPreviewForm::~TRichPreviewForm() {
  if (!closed_) DeletePageFiles();
  if (second_) {
    QWidget* frame = FrameOf(second_);
    delete frame;
  }
}

void TRichPreviewForm::LayOutPanel(int& clientHeight) {
  // The controls below the picture in rows, each at the width its caption
  // needs, so that no caption is cut, runs into its neighbour or wraps: the
  // page row, then the zoom row. A group that does not fit its row starts a
  // new one, and the window grows by the rows the panel has no room for.
  const QFontMetrics fm(Panel1->font());
  const int blank = fm.horizontalAdvance(' ');
  auto width = [&](QWidget* w) {
    // Measured with the widest text expected and not the present one, because the layout is made
    // once, before the numbers are known.
    if (w == Label10) return fm.horizontalAdvance("(9999)") + 6;  // filled in when viewing starts
    if (w == Label7) return fm.horizontalAdvance("99.999") + 4;   // the zoom as it grows
    if (w == ArrowButton1 || w == ArrowButton2) return 22;
    if (auto* label = qobject_cast<QLabel*>(w)) return fm.horizontalAdvance(label->text()) + 2;
    if (w->maximumWidth() < QWIDGETSIZE_MAX) return w->maximumWidth();  // the entry fields
    if (auto* button = qobject_cast<QPushButton*>(w))
      return std::max(44, fm.horizontalAdvance(QString(button->text()).remove('&')) + 16);
    return w->sizeHint().width();
  };
  auto height = [&](QWidget* w) {
    if (w == ArrowButton1 || w == ArrowButton2) return 22;
    if (qobject_cast<QLabel*>(w)) return fm.height() + 2;
    return w->sizeHint().height();
  };
  struct Item {
    QWidget* widget;
    int gapBefore;  // after the previous item of its group
  };
  struct Group {
    std::vector<Item> items;
    bool newRow;
    bool shown;
  };
  // isHidden tells what the constructor asked for with show or hide. isVisible would be false for
  // all of them here, as the window itself is not on screen yet.
  const bool zoomShown = !Label8->isHidden();
  const std::vector<Group> groups = {
      {{{Label4, 0}, {Edit1, 4}, {Label10, 3}}, true, true},
      {{{ArrowButton2, 0}, {Label1, 2}, {Label3, 0}}, false, true},  // "NEXT " ends in a blank
      {{{ArrowButton1, 0}, {Label2, 2}, {Label9, blank}}, false, true},
      {{{SpeedButton1, 0}, {BitBtn1, 4}}, false, true},
      {{{SpeedButton2, 0}, {SpeedButton3, 2}}, true, true},
      {{{Label8, 0}, {Label7, blank}}, false, zoomShown},
      {{{Label6, 0}, {MaskEdit1, blank}}, false, zoomShown},
      {{{CheckBox1, 0}}, false, true},
  };
  constexpr int kMargin = 4, kGroupGap = 6, kRowHeight = 28;
  const int available = Panel1->width() - kMargin;
  int x = kMargin, row = 0;
  for (const Group& g : groups) {
    if (!g.shown) continue;
    int w = 0;
    for (const Item& i : g.items) w += i.gapBefore + width(i.widget);
    // The test for x keeps a group that is wider than the whole row from leaving an empty row
    // behind: it stays at the start of its row and runs over.
    if (x > kMargin && (g.newRow || x + w > available)) {
      ++row;
      x = kMargin;
    }
    for (const Item& i : g.items) {
      x += i.gapBefore;
      const int h = height(i.widget);
      // Centres the item in the 24 pixels its row offers: an arrow 22 high in the second row lies
      // at y = 2 + 28 + 1 = 31.
      const QRect r(x, 2 + row * kRowHeight + (kRowHeight - 4 - h) / 2, width(i.widget), h);
      // The page entry lies on the window itself, over the panel.
      i.widget->setGeometry(i.widget == Edit1 ? r.translated(Panel1->pos()) : r);
      x += r.width();
    }
    x += kGroupGap;
  }
  // Two rows need 60 pixels and three need 88, so a panel of 76 grows by 12 for the third, and the
  // caller's clientHeight grows with it.
  const int needed = (row + 1) * kRowHeight + kMargin;
  if (needed > Panel1->height()) {
    clientHeight += needed - Panel1->height();
    Panel1->resize(Panel1->width(), needed);
  }
}

// The space the windows may use: the workspace's visible part, else the primary screen without its
// bars, else a fixed size. A viewport without width counts as no workspace.
QSize TRichPreviewForm::ScreenSize() const {
  if (area_ != nullptr && area_->viewport()->width() > 0) return area_->viewport()->size();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

QWidget* TRichPreviewForm::Frame() const { return FrameOf(const_cast<TRichPreviewForm*>(this)); }

void TRichPreviewForm::MoveFrame(int left, int top) {
  if (!FramePlacedByWorkspace(Frame())) Frame()->move(left, top);
}

// A QPrinter cannot be copied, so the settings are carried over one by one to the form's own
// printer, which then serves the print dialog without touching the caller's.
void TRichPreviewForm::SetPrinterTemplate(const QPrinter& printer) {
  printer_->setPrinterName(printer.printerName());
  printer_->setOutputFormat(printer.outputFormat());
  printer_->setOutputFileName(printer.outputFileName());
  printer_->setResolution(printer.resolution());
  printer_->setPageLayout(printer.pageLayout());
  printer_->setDocName(printer.docName());
}

void TRichPreviewForm::ShowForm() {
  ResizeClient(this, width(), height());
  Frame()->show();
  show();
}

bool TRichPreviewForm::EnsureFolder() {
  // A folder removed behind the program's back is replaced by a new private
  // one; whatever now has its old name is neither used nor removed.
  return folder_->Make();
}

// Gives the full name of the page's plain file, also when the page is stored compressed; the
// compressed name is derived from it where it is needed.
QString TRichPreviewForm::PageFileName(int index) const {
  // Both the page and its compressed form are named to the folder as its
  // files: they go with it, also after a kill.
  const std::string page = PreviewPageFileName(std::string(), index);
  folder_->PathOf(CompressedPageFileName(page));
  return QFile::decodeName(QByteArray::fromStdString(folder_->PathOf(page)));
}

QString TRichPreviewForm::Shown(const QString& pageFile) const {
  return QFile::decodeName(QByteArray::fromStdString(folder_->ShownName(QFile::encodeName(pageFile).toStdString())));
}

// Stores one page under the number ImageIndex and moves on to the next number. Without a folder
// only the message appears. A page that cannot be written leaves ImageIndex as it was, so the
// numbers stay without gaps.
void TRichPreviewForm::FillImagelist(const QPicture& page) {
  // The page files are written through the folder the preview holds.
  if (!EnsureFolder()) {
    ShowPrintError(QString::fromStdString(RunFolderFaultText(*folder_) + Txt(kTxtNoPreviewPages)), this);
  } else {
    FileNameMetafile = PageFileName(ImageIndex);
    QFile file(FileNameMetafile);
    // Opening the file first shows whether it can be written at all, before the picture is saved
    // under the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      ShowPrintError(kCannotSave + Shown(FileNameMetafile), this);
      return;  // dropped: the next page takes this number
    }
    file.close();
    // QPicture::save is not a const member, so it needs an object of its own; the copy shares the
    // page's data.
    QPicture copy(page);
    if (!copy.save(FileNameMetafile)) {
      ShowPrintError(kCannotSave + Shown(FileNameMetafile), this);
      QFile::remove(FileNameMetafile);
      return;
    }
    if (CompressPreview) {
      const std::string plain = FileNameMetafile.toStdString();
      if (!CompressPageFile(plain, CompressedPageFileName(plain)))
        ShowPrintError(kCannotSave + Shown(FileNameMetafile), this);
      // With compression only the compressed form stays in the folder; ReadPage unpacks it for
      // each load.
      QFile::remove(FileNameMetafile);
    }
  }
  // MetafileCount is the index of the last page and not their number: after three pages it is 2
  // while ImageIndex is 3.
  MetafileCount = ImageIndex;
  ++ImageIndex;
}

// Gives page `index` (from 0), or false when there is none. Callers rely on the false: the compact
// view stops at it and PrintSheets leaves that quarter empty. With LoadAgain false the picture
// loaded last comes back whatever the index, which spares reading the file when only the zoom
// changes.
bool TRichPreviewForm::ReadPage(int index, QPicture& page) {
  if (index < 0 || !EnsureFolder()) return false;
  FileNameMetafile = PageFileName(index);
  const std::string plain = FileNameMetafile.toStdString();
  const std::string stored = CompressPreview ? CompressedPageFileName(plain) : plain;
  if (!QFile::exists(QString::fromStdString(stored))) return false;
  if (LoadAgain) {
    if (CompressPreview && !InflatePageFile(stored, plain)) return false;
    // Loaded into a picture of its own, so that a damaged file does not overwrite the one kept in
    // Persistent.
    QPicture loaded;
    const bool ok = loaded.load(FileNameMetafile);
    // The unpacked file is removed before the result is judged, so it goes after a failed load
    // too.
    if (CompressPreview) QFile::remove(FileNameMetafile);
    if (!ok) return false;
    Persistent = loaded;
  }
  page = Persistent;
  return true;
}

void TRichPreviewForm::SizeImage(QScrollArea* box, QLabel* image, QPixmap& bitmap) {
  const QSize boxSize = ScrollBox1->size();  // the second window follows this one
  // The small margin absorbs what repeated adding and subtracting of zoom steps leaves over, so a
  // zoom of 1 in effect fits the window without scroll bars.
  if (Zoomfactor <= 1.00001) {
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    image->resize(boxSize);
  } else {
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    image->resize(Round(Zoomfactor * boxSize.width()), Round(Zoomfactor * boxSize.height()));
  }
  // A bitmap is made anew only when the size or the screen's pixel ratio changed, for instance
  // after the window moved to another screen.
  if (LogicalSize(bitmap) != image->size() || bitmap.devicePixelRatio() != image->devicePixelRatioF())
    bitmap = ScreenBitmap(image->size(), image);
}

void TRichPreviewForm::PaintPage(QPixmap& bitmap, const QRect& rect, const QPicture& page) const {
  QPainter p(&bitmap);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // Keeps a page that draws beyond its sheet out of the neighbouring quarters of the compact view.
  p.setClipRect(rect);
  PlayPagePicture(p, page, rect, QSize(PreviewPaperWidth, PreviewPaperHeight));
}

void TRichPreviewForm::ShowBitmap(QLabel* image, const QPixmap& bitmap) {
  image->setPixmap(bitmap);
  image->repaint();
}

void TRichPreviewForm::SetEditText(int page) {
  Edit1->setText(QString("%1").arg(page, 4));
}

void TRichPreviewForm::DrawSingle() {
  // During loading FillImagelist has already counted on: after the third page ImageIndex is 3, so
  // index 2 is drawn and shown as page 3.
  const int i = LoadingMetafiles ? ImageIndex - 1 : ImageIndex;
  QPicture page;
  if (!ReadPage(i, page)) {
    FinishDrawing();
    return;
  }
  // With two windows an even index belongs to the first window and an odd one to the second.
  // Callers therefore keep ImageIndex even between calls and raise it by one only to fill the
  // second window.
  const bool toSecond = second_ && ImageIndex % 2 == 1;
  QScrollArea* box = toSecond ? second_->ScrollBox1 : ScrollBox1;
  QLabel* image = toSecond ? second_->Image1 : Image1;
  QPixmap& bitmap = toSecond ? second_->ViewBitmap : ViewBitmap;
  SizeImage(box, image, bitmap);
  bitmap.fill(Qt::white);
  PaintPage(bitmap, QRect(QPoint(0, 0), LogicalSize(bitmap)), page);
  const int n = LoadingMetafiles ? ImageIndex : ImageIndex + 1;
  if (toSecond) second_->Label2->setText(QString("%1").arg(n, 4));
  else SetEditText(n);
  Label10->setText("(" + QString::number(MetafileCount + 1) + ")");
  ShowBitmap(image, bitmap);
  FinishDrawing();
}

// Ends the loading of the first page as far as the activation is concerned and has the rulers
// redrawn, which are painted in paintEvent and not with the page.
void TRichPreviewForm::FinishDrawing() {
  FirstLoad = false;
  update();  // the rulers
  if (second_) second_->update();
}

void TRichPreviewForm::DrawCompact() {
  // Slots 0 to 3 are the quarters of the first window, 4 to 7 those of the second. The loop ends
  // at the first missing page; when that comes before slot 4 the second window keeps its old
  // picture, which is why Next, End and SetCompact clear it themselves.
  const int slotCount = second_ ? 8 : 4;
  std::array<QRect, 4> quarter;
  for (int k = 0; k < slotCount; ++k) {
    const int index = LoadingMetafiles ? ImageIndex + k - 1 : ImageIndex + k;
    QPicture page;
    if (!ReadPage(index, page)) break;
    const bool inSecond = k >= 4;
    QScrollArea* box = inSecond ? second_->ScrollBox1 : ScrollBox1;
    QLabel* image = inSecond ? second_->Image1 : Image1;
    QPixmap& bitmap = inSecond ? second_->ViewBitmap : ViewBitmap;
    // The first slot of each window prepares its bitmap; the other three draw into it and must not
    // clear it.
    if (k % 4 == 0) {
      SizeImage(box, image, bitmap);
      bitmap.fill(Qt::white);
      quarter = Quarters(LogicalSize(bitmap).width(), LogicalSize(bitmap).height());
    }
    PaintPage(bitmap, quarter[k % 4], page);
    if (!inSecond) {
      SetEditText(LoadingMetafiles ? ImageIndex : ImageIndex + 1);
    } else {
      // The range grows with each page drawn: from ImageIndex 0 the label reads "5", then "5-6"
      // and at last "5-8".
      const int a = ImageIndex + (LoadingMetafiles ? 4 : 5);
      const int b = index + 1;
      second_->Label2->setText(b != a ? QString("%1-%2").arg(a).arg(b) : QString::number(a));
    }
    Label10->setText("(" + QString::number(MetafileCount + 1) + ")");
    ShowBitmap(image, bitmap);
  }
  FinishDrawing();
}

void TRichPreviewForm::Draw() {
  if (Compact) DrawCompact();
  else DrawSingle();
}

void TRichPreviewForm::SetupRulers(QWidget* target, QPainter& p) {
  // Nothing is drawn before viewing starts or without a paper size, by which the tick distance is
  // divided.
  if (PaperWidthUnits <= 0 || windowTitle() != kViewingCaption) return;
  const bool mm = MeasureUnits == TMeasureUnit::muMillimeters;
  QLabel* unitLabel = target == this ? Label5 : static_cast<TPreview2*>(target)->Label5;
  if (unitLabel->text() != (mm ? "mm" : "inch")) unitLabel->setText(mm ? "mm" : "inch");
  const double s = mm ? 10 : 1;
  // The rulers use the first window's geometry for both windows, which TPreview2::Activate keeps
  // alike. T here is a position and hides the text function of that name.
  const int T = ScrollBox1->y(), L = ScrollBox1->x(), Wi = Image1->width(), Hi = Image1->height();
  const QColor grey(0x80, 0x80, 0x80);
  const QColor band = palette().color(QPalette::Button);
  QFont font("Arial");
  font.setPointSize(7);
  p.setFont(font);
  const int ascent = p.fontMetrics().ascent();
  auto ruler = [&](double paperUnits, int length, auto tick, auto label) {
    // Splits the paper into n whole steps of u units, d pixels apart. Paper 210 wide in
    // millimetres on 483 pixels gives n = 21, u = 10 and d = 23; 8.5 in inches gives n = 8, u = 1
    // and d = 57. Millimetre labels stand at every second tick, inch labels at each one after the
    // zero.
    const int n = std::max(1, static_cast<int>(paperUnits / s));
    const int u = Round(paperUnits / n);
    const int d = Round((n * u / paperUnits) * length / n);
    for (int i = 0; i <= n + 1; ++i) {
      p.setPen(grey);
      tick(i * d);
      if (i > 0 && (i % 2 == 0 || !mm)) {
        p.setPen(Qt::black);
        label(i * d, QString::number(i * u));
      }
    }
  };
  // Left ruler.
  p.fillRect(QRect(QPoint(0, T), QPoint(21, T + Hi + 6)), band);
  p.setPen(grey);
  p.drawLine(11, T, 11, T + Hi);
  ruler(
      PaperHeightUnits, Hi, [&](int y) { p.drawLine(5, T + y, 17, T + y); },
      [&](int y, const QString& t) { p.drawText(5, T + y - 5 + ascent, t); });
  // Top ruler.
  p.fillRect(QRect(QPoint(L, 0), QPoint(L + Wi + 6, 21)), band);
  p.setPen(grey);
  p.drawLine(L, 11, L + Wi, 11);
  ruler(
      PaperWidthUnits, Wi, [&](int x) { p.drawLine(L + x, 5, L + x, 17); },
      [&](int x, const QString& t) { p.drawText(L + x - 5, ascent, t); });
}

void TRichPreviewForm::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  SetupRulers(this, p);
}

void TRichPreviewForm::SetNextGroup(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{ArrowButton2, Label1, Label3}) w->setEnabled(enabled);
}

void TRichPreviewForm::SetPreviousGroup(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{ArrowButton1, Label2, Label9}) w->setEnabled(enabled);
}

// Pages moved at a time: 1 or 2 in the single view and 4 or 8 in the compact one, the larger with
// the second window open.
int TRichPreviewForm::Step() const { return (Compact ? 4 : 1) * (second_ ? 2 : 1); }

// second_ and its flag are set before the window is shown, since showing it can activate windows
// and start drawing. The preview gets the front and the keyboard back at the end.
void TRichPreviewForm::CreateSecondWindow() {
  second_ = new TPreview2(this, area_);
  RichPreview2Exist = true;
  FrameOf(second_)->show();
  second_->show();
  second_->Activate();
  Frame()->raise();
  setFocus();
}

void TRichPreviewForm::Activate() {
  // Making the second window activates this one again; once is enough.
  if (activating_) return;
  activating_ = true;
  // Clears activating_ however the method is left.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{activating_};
  setFocus();
  const QSize screen = ScreenSize();
  if (!FirstLoad) {
    Label10->show();
    ImageIndex = 0;
    LoadingMetafiles = false;
    LoadAgain = true;
    SetPreviousGroup(false);
    SetNextGroup(true);
    if (!second_ && PageCount() > 1) {
      const int frameWidth = Frame()->width();
      // Places the pair in the middle: frames of 519 on a screen of 1600 start at 281. On a screen
      // of 1000 the two do not fit side by side, so the single window is centred at 240 and no
      // second one is made.
      int left = std::max(0, Round((screen.width() - 2 * frameWidth) * 0.5));
      if (left + 2 * frameWidth > screen.width()) {
        left = Round((screen.width() - frameWidth) * 0.5);
        MoveFrame(left, Frame()->y());
      } else {
        MoveFrame(left, Frame()->y());
        CreateSecondWindow();
      }
    }
    setWindowTitle(kViewingCaption);
    if (FrameOf(this) != this) FrameOf(this)->setWindowTitle(kViewingCaption);
    Draw();
    // Draw has filled only the first window here; the compact view fills both by itself.
    if (second_ && !Compact) DrawSecondPage();
  }
  Edit1->setReadOnly(PageCount() == 1);
  CheckBox1->setVisible(PageCount() > 1);
  CheckBox1->setChecked(Compact);
  // Both pages are on screen already, so there is nowhere to go.
  if (second_ && !Compact && PageCount() <= 2) {
    SetNextGroup(false);
    SetPreviousGroup(false);
  }
  MoveFrame(Frame()->x(), Round(screen.height() * 0.005));
  if (second_) second_->Activate();
  update();
}

// The page after ImageIndex in the second window (single view), or an empty
// second window when there is none.
void TRichPreviewForm::DrawSecondPage() {
  if (!second_) return;
  if (ImageIndex + 1 <= MetafileCount) {
    second_->SetLabelsVisible(true);
    // Raised for one drawing only: the odd index sends DrawSingle to the second window, and the
    // index goes back so that the next step starts from an even one.
    ++ImageIndex;
    DrawSingle();
    --ImageIndex;
  } else {
    second_->ClearPicture();
    second_->SetLabelsVisible(false);
  }
}

void TRichPreviewForm::Next() {
  LoadingMetafiles = false;
  LoadAgain = true;
  const int step = Step();
  if (Compact) {
    // There is no upper limit here; the method relies on the Next button being disabled at the
    // last group. With 10 pages in one window the index goes 0, 4, 8, and at 8 the test 11 < 9
    // disables it.
    ImageIndex += step;
    if (ImageIndex >= step) SetPreviousGroup(true);
    if (ImageIndex < 1) SetPreviousGroup(false);
    SetNextGroup(ImageIndex + step - 1 < MetafileCount);
    if (second_) {
      // The second window starts at ImageIndex + 4; when no such page exists it is emptied, as
      // DrawCompact would not reach it.
      if (ImageIndex + 4 > MetafileCount) {
        second_->SetLabelsVisible(false);
        second_->ClearPicture();
      } else {
        second_->SetLabelsVisible(true);
      }
    }
    Draw();
    return;
  }
  ImageIndex = std::min(ImageIndex + step, MetafileCount);
  if (ImageIndex == MetafileCount || (second_ && ImageIndex + 1 >= MetafileCount)) {
    SetPreviousGroup(true);
    SetNextGroup(false);
  } else {
    SetPreviousGroup(true);
    SetNextGroup(true);
  }
  Draw();
  DrawSecondPage();
}

void TRichPreviewForm::Previous() {
  LoadingMetafiles = false;
  LoadAgain = true;
  // Stops at the first page: from index 2 with a step of 8 the result is 0.
  ImageIndex = std::max(0, std::min(ImageIndex, MetafileCount) - Step());
  SetPreviousGroup(ImageIndex != 0);
  SetNextGroup(true);
  if (second_ && PageCount() > 4) second_->SetLabelsVisible(true);
  Draw();
  if (!Compact) DrawSecondPage();
}

void TRichPreviewForm::Home() {
  ImageIndex = 0;
  SetNextGroup(true);
  SetPreviousGroup(false);
  if (second_ && Compact) {
    if (PageCount() > 4) second_->SetLabelsVisible(true);
    if (PageCount() <= 8) {
      SetNextGroup(false);
      SetPreviousGroup(false);
      return;  // the only group is shown already
    }
  }
  Draw();
  if (second_ && !Compact) {
    DrawSecondPage();
    if (PageCount() <= 2) {
      SetNextGroup(false);
      SetPreviousGroup(false);
    }
  }
}

void TRichPreviewForm::End() {
  ImageIndex = MetafileCount;
  // Keeps the index even for the first window: with 6 pages MetafileCount is 5, so the first
  // window gets index 4 and the second index 5.
  if (second_ && !Compact && MetafileCount % 2 == 1) ImageIndex = MetafileCount - 1;
  // The start of the last group of eight: with 20 pages 19 / 8 * 8 = 16.
  if (second_ && Compact) ImageIndex = MetafileCount / 8 * 8;
  SetNextGroup(false);
  SetPreviousGroup(true);
  Draw();
  if (second_ && !Compact) {
    DrawSecondPage();
    if (PageCount() <= 2) {
      SetNextGroup(false);
      SetPreviousGroup(false);
    }
  } else if (second_ && Compact) {
    if (PageCount() <= 4) second_->SetLabelsVisible(false);
    if (PageCount() <= 8) {
      SetNextGroup(false);
      SetPreviousGroup(false);
    } else if (ImageIndex + 4 > MetafileCount) {
      second_->SetLabelsVisible(false);
      second_->ClearPicture();
    }
  }
}

void TRichPreviewForm::TakeTypedPage() {
  // The field counts as modified only after typing, not after SetEditText, so merely leaving it
  // does nothing.
  if (!Edit1->isModified() || Edit1->isReadOnly()) return;
  // Cleared before anything else happens: a message takes the focus, and the signal that follows
  // must not take the same text again.
  Edit1->setModified(false);
  const QString typed = Edit1->text().trimmed();
  if (EnterPage(typed)) return;
  SetEditText(ImageIndex + 1);
  // An empty field only goes back to the page shown.
  if (typed.isEmpty()) return;
  ShowPrintError(T(kTxtNoSuchPage) + typed + T(kTxtDocumentPages) + QString::number(PageCount()) + ".", this);
}

// Goes to page `text`, counted from 1, and returns false without changing anything when it is no
// number or no page of the document.
bool TRichPreviewForm::EnterPage(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < 1 || n > PageCount()) return false;
  LoadingMetafiles = false;
  LoadAgain = true;
  if (Compact) {
    if (!second_) {
      SetEditText(1);
      return true;
    }
    // The first page of the group of eight that holds n: 13 gives 12 / 8 * 8 + 1 = 9, so drawing
    // starts at index 8.
    const int m = (n - 1) / 8 * 8 + 1;
    SetEditText(m);
    ImageIndex = m - 1;
    Draw();
  } else if (second_ && n % 2 == 0) {
    // An even page belongs in the second window. For page 6 index 4 is drawn in the first window
    // and 5 in the second, and the index returns to 4.
    ImageIndex = n - 2;
    Draw();
    ImageIndex = n - 1;
    Draw();
    ImageIndex = n - 2;
  } else {
    ImageIndex = n - 1;
    Draw();
    DrawSecondPage();
  }
  SetPreviousGroup(ImageIndex > 0);
  SetNextGroup(ImageIndex < MetafileCount);
  return true;
}

void TRichPreviewForm::ZoomBy(double delta) {
  OverrideCursor hourglass;
  LoadingMetafiles = false;
  LoadAgain = Compact;  // the single view draws the kept copy
  // The zoom never goes below 1, where the page fits the window, whatever the step is.
  Zoomfactor = std::max(1.0, Zoomfactor + delta);
  Label7->setText(ZoomText(Zoomfactor));
  SpeedButton3->setEnabled(Zoomfactor > 1.0);
  Draw();
  if (second_ && !Compact) {
    // With two windows the kept copy is the page drawn last, usually the second window's, so both
    // pages are read again.
    LoadAgain = true;
    Draw();
    DrawSecondPage();
  }
  Image1->setToolTip(Zoomfactor > 1 ? "Click right mouse button for original size" : QString());
}

void TRichPreviewForm::Larger() { ZoomBy(ZoomStep); }

void TRichPreviewForm::Smaller() { ZoomBy(-ZoomStep); }

void TRichPreviewForm::ResetZoom() {
  Zoomfactor = 1.0;
  // A change of zero redraws and brings the label, the button and the tool tip up to date.
  ZoomBy(0);
}

void TRichPreviewForm::SetZoomStep(const QString& text) {
  bool ok = false;
  // Takes a comma as the decimal separator too: "0,25" gives 0.25. Text that is no number, as
  // happens half-way through typing, gives a step of 0.1.
  const double v = QString(text).replace(',', '.').trimmed().toDouble(&ok);
  ZoomStep = ok ? v : 0.1;
}

void TRichPreviewForm::SetCompact(bool compact) {
  Compact = compact;
  CheckBox1->setChecked(compact);
  ImageIndex = 0;
  LoadingMetafiles = false;
  LoadAgain = true;
  if (!Compact) {
    SetNextGroup(true);
  } else if (second_) {
    if (PageCount() <= 4) {
      second_->SetLabelsVisible(false);
      second_->ClearPicture();
    }
    if (PageCount() <= 8) {
      SetNextGroup(false);
      SetPreviousGroup(false);
    } else {
      SetNextGroup(true);
    }
  }
  Draw();
  if (second_ && !Compact) DrawSecondPage();
}

void TRichPreviewForm::keyPressEvent(QKeyEvent* e) {
  LoadingMetafiles = false;
  switch (e->key()) {
    case Qt::Key_PageUp:
      // The keys obey the state of the arrow buttons, as the paging methods leave the check at the
      // last page to them.
      if (ArrowButton2->isEnabled()) Next();
      break;
    case Qt::Key_PageDown:
      if (ArrowButton1->isEnabled()) Previous();
      break;
    case Qt::Key_Home: Home(); break;
    case Qt::Key_End: End(); break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      QScrollBar* bar = ScrollBox1->horizontalScrollBar();
      bar->setValue(bar->value() + (e->key() == Qt::Key_Left ? -bar->singleStep() : bar->singleStep()));
      break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      QScrollBar* bar = ScrollBox1->verticalScrollBar();
      bar->setValue(bar->value() + (e->key() == Qt::Key_Up ? -bar->singleStep() : bar->singleStep()));
      break;
    }
    case Qt::Key_L: Larger(); break;
    case Qt::Key_S:
      if (SpeedButton3->isEnabled()) Smaller();
      break;
    case Qt::Key_P: PrintFromPreview(); break;
    // Other keys go to the base class and are not accepted here, so they can travel on to the
    // parent.
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

bool TRichPreviewForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Image1 && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    Image1->setToolTip(QString());
    ResetZoom();
    return true;
  }
  if (watched == Label7 && e->type() == QEvent::MouseButtonDblClick) {
    ResetZoom();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// Makes the next sheet ready: the first call begins the print job and the later ones add a page to
// it. Since the painter starts only when a page is there to print, no empty sheet comes first.
bool TRichPreviewForm::StartSheet(QPainter& painter, QPrinter& printer, QString& failure) {
  if (painter.isActive()) {
    if (printer.newPage()) return true;
    failure = "Not be able to print a new page.";
  } else if (painter.begin(&printer)) {
    return true;
  } else {
    failure = "Not be able to start the printing.";
  }
  return false;
}

namespace {

// The end of a print job; the printer's reason when it fails.
QString EndJob(QPainter& painter, QString failure) {
  // end() is called also after an earlier failure, because it stands before the test of `failure`;
  // the first reason is the one kept.
  if (painter.isActive() && !painter.end() && failure.isEmpty()) failure = "Not be able to end the printing.";
  return failure;
}

}  // namespace

// The pages asked for go out as one document, in order: one job on a
// printer, one file holding them all. (A job per page made every job start
// the file anew, so that only the last page was left in it.)
QString TRichPreviewForm::PrintPages(QPrinter& printer, int first, int last) {
  QPainter painter;
  QString failure;
  for (int p = first; p <= last; ++p) {
    // The preview follows the print: each page is drawn on screen before it goes to the printer.
    ImageIndex = p - 1;
    Draw();
    QPicture page;
    if (!ReadPage(p - 1, page)) continue;
    if (!StartSheet(painter, printer, failure)) break;
    PlayPagePicture(painter, page, QRectF(0, 0, PreviewPaperWidth, PreviewPaperHeight),
                    QSize(PreviewPaperWidth, PreviewPaperHeight));
  }
  return EndJob(painter, failure);
}

// Prints sheets of four pages, numbered from 1: sheet 3 takes the indices 8 to 11, and with 10
// pages its lower two quarters stay empty. The quarters cover 95 percent of the paper's height.
QString TRichPreviewForm::PrintSheets(QPrinter& printer, int first, int last) {
  const std::array<QRect, 4> quarter = Quarters(PreviewPaperWidth, Round(PreviewPaperHeight * 0.95));
  QPainter painter;
  QString failure;
  for (int s = first; s <= last; ++s) {
    ImageIndex = (s - 1) * 4;
    if (!StartSheet(painter, printer, failure)) break;
    for (int k = 0; k < 4; ++k) {
      QPicture page;
      if (!ReadPage(ImageIndex + k, page)) continue;
      PlayPagePicture(painter, page, quarter[k], QSize(PreviewPaperWidth, PreviewPaperHeight));
    }
  }
  return EndJob(painter, failure);
}

void TRichPreviewForm::PrintFromPreview() {
  if (printer_->printerName().isEmpty() && printer_->outputFileName().isEmpty()) {
    ShowPrintError(
        "There is no printer installed; first install a printer driver, otherwise no printer functionality is "
        "available",
        this);
    return;
  }
  // Printing moves ImageIndex from page to page; the value is put back at the end so that paging
  // goes on from where it was.
  const int remembered = ImageIndex;
  LoadingMetafiles = false;
  // Zooming may have left this false, and then each page printed would be the one kept copy.
  LoadAgain = true;
  // In the compact view the range in the dialog counts sheets of four pages, not pages.
  const int maximum = Compact ? SheetCount() : PageCount();
  QPrintDialog dialog(printer_.get(), this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, std::max(1, maximum));
  dialog.setFromTo(1, std::max(1, maximum));
  if (!PrintFile.isEmpty()) ProposePrintFile(dialog, PrintFile);
  if (ExecPrintDialog(dialog) == QDialog::Accepted) {
    OverrideCursor hourglass;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
      StartPage = dialog.fromPage();
      EndPage = dialog.toPage();
    } else {
      StartPage = 1;
      EndPage = maximum;
    }
    // A file is written through the safe writer, tried before the print.
    PrintToFile file(*printer_);
    if (!file.Ready()) {
      ShowPrintError(CannotCreateFileMessage(file.File(), file.Failure()), this);
    } else {
      const QString failure =
          Compact ? PrintSheets(*printer_, StartPage, EndPage) : PrintPages(*printer_, StartPage, EndPage);
      // A print that failed half-way takes no file's place.
      if (!failure.isEmpty()) ShowPrintError(file.PrintFailure(failure), this);
      else if (!file.Commit()) ShowPrintError(CannotCreateFileMessage(file.File(), file.Failure()), this);
    }
  }
  ImageIndex = remembered;
}

void TRichPreviewForm::DeletePageFiles() {
  // Without a folder name there is no place to delete the pages from, so that step is left out.
  if (const std::string folder = folder_->PathOf(std::string()); !folder.empty())
    DeletePreviewPageFiles(folder, CompressPreview);
  // Plain files of an interrupted read, and the folder itself, go too.
  folder_->Remove();
}

void TRichPreviewForm::closeEvent(QCloseEvent* e) {
  OverrideCursor hourglass;
  ViewBitmap = QPixmap();
  Persistent = QPicture();
  DeletePageFiles();
  // Tells the destructor, which runs after the closing because of WA_DeleteOnClose, that the files
  // are gone.
  closed_ = true;
  if (second_) {
    QWidget* frame = FrameOf(second_);
    // The pointer is cleared before the frame is deleted, so that nothing called during the
    // deletion finds the second window through it.
    second_ = nullptr;
    delete frame;
  }
  RichPreview2Exist = false;
  e->accept();
}

}  // namespace kalorvisto
