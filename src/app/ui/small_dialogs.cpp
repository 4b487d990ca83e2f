/*
 * Holds three separate dialogs: the choice between 1D and 3D, the removal of entries from the
 * recent-files list, and the notice that goes with opening the help file. Each frees itself on
 * closing and keeps its window position under a fixed name. The first two report a change through
 * callbacks from their creator and set their captions again on a language switch. The help windows
 * enter themselves in a shared list, through which CloseAllHelpWindows reaches them.
 */
#include "app/ui/small_dialogs.h"

#include <QEvent>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "platform/message_box.h"
#include "shell/dimension_choice.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"

namespace kalorvisto {

QPointer<TDravikRekenDimensie> DravikRekenDimensie;

QPointer<TVerwijderenBestandenLijst> VerwijderenBestandenLijst;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

// The overload with an error code returns false when the path cannot be examined, instead of
// throwing while the list is being filled.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// The dialogs pass an empty text and fill it in from ApplyTexts, so that a language switch goes
// the same way as the first display.
QPushButton* Button(const QString& text, QStyle::StandardPixmap icon, QWidget* parent) {
  auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
  b->setMinimumWidth(96);
  return b;
}

// Holds QPointers, so a viewer that is freed need not sign off: its entry turns null and stays
// until the list is cleared.
QList<QPointer<HelpViewer>>& HelpWindows() {
  static QList<QPointer<HelpViewer>> windows;
  return windows;
}

}  // namespace

// ---------------------------------------------------------------------------
// dimension dialog

TDravikRekenDimensie::TDravikRekenDimensie(QWidget* parent, std::function<void()> applied,
                                           std::function<bool(bool to3D)> mayChange)
    : QDialog(parent), applied_(std::move(applied)), mayChange_(std::move(mayChange)) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  RadioGroup1 = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(RadioGroup1);
  items_ = new QButtonGroup(this);
  item1D_ = new QRadioButton(RadioGroup1);
  item3D_ = new QRadioButton(RadioGroup1);
  // The ids 0 and 1 are the item numbers used by Item, DimensionItemText and BitBtn1Click, where 1
  // means 3D; they have to change together.
  items_->addButton(item1D_, 0);
  items_->addButton(item3D_, 1);
  groupLayout->addWidget(item1D_);
  groupLayout->addWidget(item3D_);
  layout->addWidget(RadioGroup1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = Button({}, QStyle::SP_DialogOkButton, this);
  BitBtn2 = Button({}, QStyle::SP_DialogCancelButton, this);
  BitBtn3 = Button({}, QStyle::SP_DialogHelpButton, this);
  BitBtn1->setDefault(true);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &TDravikRekenDimensie::BitBtn1Click);
  // Another dimension replaces the problem (mayChange_ runs the command).
  NameProblemCommand(BitBtn1, ProblemCommand::DimensionSwitch);
  connect(BitBtn2, &QPushButton::clicked, this, &TDravikRekenDimensie::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(0);
  });
  RestoreWindowPosition(this, "TDravikRekenDimensie");
}

// Saved here, so the position is kept whichever way the dialog ends. The window can still be
// queried, as the QDialog part is destroyed after this body. The name must match the one in the
// constructor.
TDravikRekenDimensie::~TDravikRekenDimensie() { SaveWindowPosition(this, "TDravikRekenDimensie"); }

QRadioButton* TDravikRekenDimensie::Item(int index) const { return index == 1 ? item3D_ : item1D_; }

// The selection is taken when the dialog is shown, not when it is built, so it follows the choice
// in force at that moment.
void TDravikRekenDimensie::showEvent(QShowEvent* event) {
  Item(DimensionChoiceItem())->setChecked(true);
  ApplyTexts();
  QDialog::showEvent(event);
}

void TDravikRekenDimensie::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void TDravikRekenDimensie::ApplyTexts() {
  setWindowTitle(T(739));
  RadioGroup1->setTitle(T(739));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  item1D_->setText(Q(DimensionItemText(0)));
  item3D_->setText(Q(DimensionItemText(1)));
}

// mayChange_ is asked when the choice differs from the model: with a 3D model and item 0 it gets
// false. If it refuses, nothing is applied and the dialog stays open. With no button checked,
// checkedId gives -1 and the question is skipped. EmergencyClose must be cleared before close(),
// or closeEvent would ask for confirmation.
void TDravikRekenDimensie::BitBtn1Click() {
  const int item = items_->checkedId();
  if (item >= 0 && (item == 1) != Model().Is3D && mayChange_ && !mayChange_(item == 1)) return;
  ApplyDimensionChoice(item);
  if (applied_) applied_();
  EmergencyClose = false;
  close();
}

void TDravikRekenDimensie::BitBtn2Click() {
  EmergencyClose = false;
  close();
}

// Escape arrives here; going through close() makes it meet the same question in closeEvent as the
// title bar's close box.
void TDravikRekenDimensie::reject() { close(); }

void TDravikRekenDimensie::closeEvent(QCloseEvent* event) {
  // A window already closed (and waiting to be freed) asks nothing.
  if (EmergencyClose && isVisible() && ShowMessageBox(Txt(689), MsgKind::Warning, MbYes | MbNo) == mrNo) {
    event->ignore();
    return;
  }
  // Set again so that a later close without OK or Cancel asks once more. The event is accepted
  // directly because QDialog::closeEvent calls reject() on a visible dialog, and reject() leads
  // back to close().
  EmergencyClose = true;
  event->accept();
}

// ---------------------------------------------------------------------------
// recent-files removal dialog

TVerwijderenBestandenLijst::TVerwijderenBestandenLijst(RecentFilesList& list, std::function<void()> changed)
    : QDialog(nullptr), list_(list), changed_(std::move(changed)) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  layout->addWidget(heading_);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setMouseTracking(true);
  for (const std::string& entry : list_.NonEmpty()) {
    auto* line = new QListWidgetItem(Q(entry), CheckListBox1);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    // Needed even for an unticked line: Qt draws no check box until a check state has been set.
    line->setCheckState(Qt::Unchecked);
    if (!Exists(entry)) {
      line->setForeground(QColor(128, 128, 128));
      // The tip also marks the line as missing: ApplyTexts finds these lines by their non-empty
      // tip, so text 1188 may not be empty.
      line->setToolTip(T(1188));
    }
    ++Aantal;
  }
  layout->addWidget(CheckListBox1);
  auto* buttons = new QHBoxLayout;
  all_ = Button({}, QStyle::SP_DialogApplyButton, this);
  ok_ = Button({}, QStyle::SP_DialogOkButton, this);
  cancel_ = Button({}, QStyle::SP_DialogCancelButton, this);
  buttons->addWidget(all_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(all_, &QPushButton::clicked, this, &TVerwijderenBestandenLijst::BitBtn4Click);
  connect(ok_, &QPushButton::clicked, this, &TVerwijderenBestandenLijst::BitBtn1Click);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
  ApplyTexts();
  resize(640, 360);
  RestoreWindowPosition(this, "TVerwijderenBestandenLijst");
}

TVerwijderenBestandenLijst::~TVerwijderenBestandenLijst() = default;

void TVerwijderenBestandenLijst::ApplyTexts() {
  setWindowTitle(T(1010));
  heading_->setText(T(1010));
  all_->setText(T(1011));
  ok_->setText(T(1179));
  cancel_->setText(T(290));
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (!CheckListBox1->item(i)->toolTip().isEmpty()) CheckListBox1->item(i)->setToolTip(T(1188));
}

void TVerwijderenBestandenLijst::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void TVerwijderenBestandenLijst::closeEvent(QCloseEvent* event) {
  SaveWindowPosition(this, "TVerwijderenBestandenLijst");
  QDialog::closeEvent(event);
}

// Goes by its own flag and not by the ticks: after ticking all and clearing one by hand, the next
// press clears the rest.
void TVerwijderenBestandenLijst::BitBtn4Click() {
  CheckAll = !CheckAll;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(CheckAll ? Qt::Checked : Qt::Unchecked);
}

// With an empty list OK does nothing and the dialog stays open. The ticked entries are handed over
// by their text, so no line number has to match a place in the list. changed_ runs after Blank,
// when the list is already up to date.
void TVerwijderenBestandenLijst::BitBtn1Click() {
  if (Aantal == 0) return;
  std::vector<std::string> checked;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked)
      checked.push_back(CheckListBox1->item(i)->text().toStdString());
  if (checked.empty()) {
    ShowMessageBox(Txt(1016), MsgKind::Information, MbOK);
    return;
  }
  if (ShowMessageBox(Txt(1015), MsgKind::Warning, MbYes | MbNo) != mrYes) return;
  list_.Blank(checked);
  if (changed_) changed_();
  close();
}

// ---------------------------------------------------------------------------
// help viewer

HelpViewer::HelpViewer(QWidget* parent, const QString& helpFile, int context) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  QString title = T(33);
  // Text 33 is also the caption of the help buttons, where & marks the shortcut key; a window
  // title would show it as a character.
  setWindowTitle(title.remove('&'));
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  const bool present = QFileInfo::exists(helpFile);
  icon->setPixmap(style()->standardIcon(present ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning)
                      .pixmap(48, 48));
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Made absolute both for the user to read and because a file URL needs a full path.
  const QString shown = QFileInfo(helpFile).absoluteFilePath();
  if (present) {
    // The context number is just shown in the message; openUrl receives the file alone.
    message_->setText(T(9002).arg(shown).arg(context));
    QDesktopServices::openUrl(QUrl::fromLocalFile(shown));
  } else {
    message_->setText(T(9001).arg(shown));
  }
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(message_, 1);
  setMinimumWidth(460);
  RestoreWindowPosition(this, "HelpViewer");
  HelpWindows().append(this);
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::closeEvent(QCloseEvent* event) {
  // All viewers share this name, so the one closed last decides the stored position.
  SaveWindowPosition(this, "HelpViewer");
  QDialog::closeEvent(event);
}

// Returns at once, as show() does not wait, and each call opens another window, even for the same
// file.
void ShowHelp(QWidget* parent, const QString& helpFile, int context) {
  auto* viewer = new HelpViewer(parent, helpFile, context);
  viewer->show();
}

// Viewers the user closed earlier are null here and skipped. Closing does not disturb the loop,
// since neither closeEvent nor the destructor touches the list.
void CloseAllHelpWindows() {
  for (const QPointer<HelpViewer>& w : HelpWindows())
    if (w) w->close();
  HelpWindows().clear();
}

}  // namespace kalorvisto
