/*
 * Lets the user pick automatic scaling or a fixed percentage and keeps the choice in the shared
 * ScreenScaling() record. The constructor loads the stored settings first and fills its fields
 * from them; the percentage reaches the record when OK accepts it, and OK then saves and rescales
 * the main window. Since the destructor loads the stored settings again, a choice survives closing
 * when it was saved beforehand. OpenScreenFormatDialog replaces a dialog that is still open and
 * tracks the new one in the global pointer.
 */
#include "app/ui/screen_format_dialog.h"

#include <QEvent>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_links.h"
#include "shell/scaling.h"
#include "shell/screen_format.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Turns null by itself when the dialog is freed after closing, so it can be tested before use.
QPointer<TAanpassenFormaatSchermen> AanpassenFormaatSchermen;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
}  // namespace

TAanpassenFormaatSchermen::TAanpassenFormaatSchermen(std::function<void()> rescaleMain, QWidget* parent)
    : QWidget(parent), rescaleMain_(std::move(rescaleMain)) {
  setObjectName("AanpassenFormaatSchermen");
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 444);
  auto* layout = new QVBoxLayout(this);
  auto* heading = heading_ = new QLabel(this);
  QFont f = heading->font();
  f.setBold(true);
  f.setItalic(true);
  f.setPointSize(f.pointSize() + 3);
  heading->setFont(f);
  layout->addWidget(heading);
  CheckBox1 = new QCheckBox(this);
  layout->addWidget(CheckBox1);
  Panel2 = new QWidget(this);
  auto* p2 = new QVBoxLayout(Panel2);
  auto* row = new QHBoxLayout;
  Label1 = new QLabel(Panel2);
  Edit1 = new QLineEdit(Panel2);
  Edit1->setMaximumWidth(70);
  row->addWidget(Label1);
  row->addWidget(Edit1);
  row->addStretch();
  p2->addLayout(row);
  CheckBox2 = new QCheckBox(Panel2);
  p2->addWidget(CheckBox2);
  layout->addWidget(Panel2);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), {}, this);
  BitBtn8 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), {}, this);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), {}, this);
  BitBtn1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn8);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  LoadScreenScalingSettings();
  CheckBox1->setChecked(ScreenScaling().AutomatischeSchermVerhouding);
  // Called by hand because setChecked does not emit clicked; this gives Panel2 its first
  // visibility.
  CheckBox1Click();
  // Rounded before the cast, which would cut off the fraction: 1.15 times 100 can come out as
  // 114.99999999999999, and would then show 114 instead of 115.
  Percentage = static_cast<int>(std::nearbyint(100 * GetScreenScaleFactor()));
  Edit1->setText(QString::number(Percentage));
  CheckBox2->setChecked(Percentage == 100);
  Edit1->setEnabled(Percentage != 100);
  Label1->setEnabled(Percentage != 100);

  ApplyTexts();

  connect(CheckBox1, &QCheckBox::clicked, this, &TAanpassenFormaatSchermen::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &TAanpassenFormaatSchermen::CheckBox2Click);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn8, &QPushButton::clicked, this, &TAanpassenFormaatSchermen::BitBtn8Click);
  connect(BitBtn2, &QPushButton::clicked, this, [] {
    // Tested first, as calling an empty std::function throws.
    if (Links().showHelp) Links().showHelp(444);
  });
}

void TAanpassenFormaatSchermen::CheckBox1Click() {
  const bool automatic = CheckBox1->isChecked();
  Panel2->setVisible(!automatic);
  ScreenScaling().AutomatischeSchermVerhouding = automatic;
}

void TAanpassenFormaatSchermen::CheckBox2Click() {
  if (CheckBox2->isChecked()) Edit1->setText("100");
  Edit1->setEnabled(!CheckBox2->isChecked());
  Label1->setEnabled(!CheckBox2->isChecked());
}

// The field gets the checker's text back even after a refusal, and the check runs on the field
// also while automatic scaling hides it. With automatic on, an accepted 120 is still stored as 100
// percent.
bool TAanpassenFormaatSchermen::BitBtn1Click() {
  const PercentageCheck check = CheckScreenPercentage(Edit1->text().toStdString());
  Edit1->setText(Q(check.fieldText));
  if (!check.accepted) {
    ShowMessageBox(check.message, MsgKind::Warning, MbOK);
  } else {
    ScreenScalingTyp& s = ScreenScaling();
    Percentage = s.AutomatischeSchermVerhouding ? 100 : check.percentage;
    s.SchermHoogteVerhouding = ChosenScreenHeight(Percentage);
    // Must come before CloseWindow: the destructor reads the stored settings back and would
    // otherwise undo the new choice.
    SaveScreenScalingSettings();
  }
  if (rescaleMain_) rescaleMain_();
  if (check.accepted) CloseWindow();
  return check.accepted;
}

// The automatic box changes the choice in use at once; a dialog closed
// without OK (Cancel, the close box) takes the stored choice back, so windows
// opened later are not scaled by a choice the user turned down.
void TAanpassenFormaatSchermen::ApplyTexts() {
  heading_->setText(T(998));
  setWindowTitle(T(998));
  CheckBox1->setText(T(999));
  Label1->setText(T(1000) + " ( >= 80 <= 150)");
  BitBtn2->setText(T(33));
  BitBtn2->setToolTip(T(1223));
  BitBtn1->setText(T(1179));
  BitBtn8->setText(T(336));
  setToolTip(T(1001));
  Panel2->setToolTip(T(1001));
  // These three get a tip of their own; CheckBox2 has none, so Qt passes its tip request up to
  // Panel2.
  for (QWidget* w : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Label1)})
    w->setToolTip(T(1002));
  CheckBox2->setText(T(1003));
}

void TAanpassenFormaatSchermen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Replaces captions and tips alone, so a percentage being typed and the ticks survive a language
  // switch.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

TAanpassenFormaatSchermen::~TAanpassenFormaatSchermen() { LoadScreenScalingSettings(); }

void TAanpassenFormaatSchermen::BitBtn8Click() { CloseWindow(); }

void TAanpassenFormaatSchermen::CloseWindow() {
  CloseWorkspaceChild(this);
}

// Without an area the dialog is a separate window with no parent. In both cases WA_DeleteOnClose
// frees it, so no caller has to own it.
void OpenScreenFormatDialog(QMdiArea* area, std::function<void()> rescaleMain) {
  if (AanpassenFormaatSchermen) {
    CloseWorkspaceChild(AanpassenFormaatSchermen);
  }
  auto* dialog = new TAanpassenFormaatSchermen(std::move(rescaleMain));
  AanpassenFormaatSchermen = dialog;
  if (!area) {
    dialog->show();
    return;
  }
  QMdiSubWindow* sub = AddWorkspaceChild(area, dialog, {}, ChildLayout::Fixed);
  KeepWindowPosition(sub, "AanpassenFormaatSchermen");
  sub->show();
}

}  // namespace kalorvisto
