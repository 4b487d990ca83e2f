/*
 * Runs the workspace window in which the user picks the decimal separator, output format and
 * alignment while example numbers show the effect. The constructor loads the stored settings into
 * the controls, and clicks on the choices redraw the examples through ShowNumberExamples. Format
 * and alignment go into the shared NumberFormatSettings at once; the separator is only tried out,
 * by writing it there, applying it and putting the stored one back, until BitBtn1Click keeps it. A
 * one-second timer repeats the trial with a changing value, and closeEvent ends it by saving the
 * settings.
 */
#include "app/ui/number_format_dialog.h"

#include <QEvent>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_geometry.h"
#include "shell/number_format_choice.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "app/ui/child_windows.h"
#include "app/ui/separator_map.h"

namespace kalorvisto {

// Goes back to null by itself when the dialog is deleted, which WA_DeleteOnClose does on closing;
// OpenNumberFormatDialog relies on this to allow a new one.
QPointer<TNumeriekFormaatSetUp> NumeriekFormaatSetUp;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

// Sets black as well as red, since the labels are reused and one that is no longer marked must
// lose its red.
void Colour(QLabel* label, bool red) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
  label->setPalette(p);
}
}  // namespace

// The order matters: all widgets first, since ApplyTexts writes to them, then the example value
// and the checked buttons, since ShowNumberExamples reads them, and the timer last.
TNumeriekFormaatSetUp::TNumeriekFormaatSetUp(QWidget* parent) : QWidget(parent) {
  setObjectName("NumeriekFormaatSetUp");
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 550);
  setMinimumWidth(560);  // the whole caption stays readable
  auto* layout = new QVBoxLayout(this);

  RadioGroup1 = new QGroupBox(this);
  auto* g1 = new QVBoxLayout(RadioGroup1);
  separators_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(RadioGroup1);
    // The id is the value kept in DecimalSeparatorChoice, so the order of these buttons must not
    // change.
    separators_->addButton(b, i);
    g1->addWidget(b);
  }
  // The world map of separators, partly covered by the separator group and
  // the examples; a press on it uncovers the whole map.
  auto* map = new SeparatorMap(this);
  // Image1 and Panel4 are the same widget: the tool tip is set through one name, the size through
  // the other.
  Image1 = map;
  Panel4 = map;
  map->onMouseDown = [this] { Image1MouseDown(); };
  map->onMouseUp = [this] { Image1MouseUp(); };
  auto* mapLayout = new QGridLayout(map);
  mapLayout->setContentsMargins(10, 10, 10, 10);
  mapLayout->addWidget(RadioGroup1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  // The stretching middle column and row push the separator group to the top left and the examples
  // to the bottom right, so the map shows between them.
  mapLayout->setColumnStretch(1, 1);
  mapLayout->setRowStretch(1, 1);
  layout->addWidget(map);
  // The groups over the map keep an opaque background.
  RadioGroup1->setAutoFillBackground(true);

  auto* middle = new QHBoxLayout;
  RadioGroup2 = new QGroupBox(this);
  auto* g2 = new QVBoxLayout(RadioGroup2);
  formats_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(RadioGroup2);
    formats_->addButton(b, i);
    g2->addWidget(b);
  }
  Label5 = new QLabel(RadioGroup2);
  g2->addWidget(Label5);
  middle->addWidget(RadioGroup2, 1);

  auto* panel1 = new QGroupBox(map);
  Panel1 = panel1;
  panel1->setAutoFillBackground(true);
  auto* p1 = new QVBoxLayout(panel1);
  Label3 = new QLabel(panel1);
  QFont bold = Label3->font();
  bold.setBold(true);
  Label3->setFont(bold);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Label1 = new QLabel(panel1);
  Label2 = new QLabel(panel1);
  Label4 = new QLabel(panel1);
  for (QLabel* l : {Label2, Label4, Label1}) {
    l->setFont(mono);
    l->setTextFormat(Qt::PlainText);
    // Room for 15 fixed-width characters and 8 pixels more, so the panel keeps its width while the
    // timer changes an example up to that length.
    l->setMinimumWidth(QFontMetrics(mono).horizontalAdvance("-3.141593E+003 ") + 8);
  }
  p1->addWidget(Label3);
  p1->addWidget(Label2);
  p1->addWidget(Label4);
  p1->addWidget(Label1);
  p1->addStretch();
  mapLayout->addWidget(panel1, 2, 2, Qt::AlignRight | Qt::AlignBottom);
  layout->addLayout(middle);

  Panel2 = new QWidget(this);
  auto* p2 = new QHBoxLayout(Panel2);
  p2->setContentsMargins(0, 0, 0, 0);
  // These two exclude each other only because they share Panel2 as parent; no button group holds
  // them.
  RadioButton1 = new QRadioButton(Panel2);
  RadioButton2 = new QRadioButton(Panel2);
  p2->addWidget(RadioButton1);
  p2->addWidget(RadioButton2);
  p2->addStretch();
  layout->addWidget(Panel2);

  LabelEffect1 = new QLabel(this);
  QFont note = LabelEffect1->font();
  note.setItalic(true);
  note.setBold(true);
  LabelEffect1->setFont(note);
  QPalette navy = LabelEffect1->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  LabelEffect1->setPalette(navy);
  layout->addWidget(LabelEffect1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), {}, this);
  BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), {}, this);
  BitBtn1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);

  // These signals come from clicks, not from setChecked, so filling in the stored settings below
  // does not run the handlers.
  connect(separators_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  connect(formats_, &QButtonGroup::idClicked, this, [this] { RadioGroup2Click(); });
  connect(RadioButton1, &QRadioButton::clicked, this, &TNumeriekFormaatSetUp::RadioButton1Click);
  connect(RadioButton2, &QRadioButton::clicked, this, &TNumeriekFormaatSetUp::RadioButton2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TNumeriekFormaatSetUp::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(550);
  });

  // The dialog starts from the stored settings.
  LoadNumberFormatSettings();
  const NumberFormatSettingsTyp& s = NumberFormatSettings();
  ApplyTexts();
  TestVariableG = AnimatedExampleValue(false);
  TestVariableGBool = false;
  (s.AlignLeft ? RadioButton1 : RadioButton2)->setChecked(true);
  // The stored choice is used as the button id and must lie in 0 to 2, as button() returns null
  // for an unknown id. The output format has a numbering of its own and is converted to an item
  // first.
  separators_->button(s.DecimalSeparatorChoice)->setChecked(true);
  formats_->button(ItemOfOutputFormat(s.OutputFormat))->setChecked(true);
  ShowNumberExamples(SeparatorItem());
  // Alignment is offered only for format items 1 and 2; RadioGroup2Click keeps the same rule.
  Panel2->setVisible(FormatItem() != 0);
  if (AboutBoxExists()) CloseAboutBox();

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TNumeriekFormaatSetUp::Timer1Timer);
  Timer1->start();
}

TNumeriekFormaatSetUp::~TNumeriekFormaatSetUp() = default;

void TNumeriekFormaatSetUp::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The texts come from the program's own table, so they have to be fetched again when the
  // language changes.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

// Touches only captions and tool tips, so the user's choices survive a language change. Every
// widget named here must already exist.
void TNumeriekFormaatSetUp::ApplyTexts() {
  setWindowTitle(T(1108));
  RadioGroup1->setTitle(T(1118));
  separators_->button(0)->setText(T(1111));
  separators_->button(1)->setText("'.'" + T(1109));
  separators_->button(2)->setText("','" + T(1109));
  RadioGroup2->setTitle(T(1113));
  Image1->setToolTip(T(1125));
  formats_->button(0)->setText(T(1114));
  formats_->button(1)->setText(T(1126));
  formats_->button(2)->setText(T(1115));
  RadioButton1->setText(T(1120));
  RadioButton2->setText(T(1121));
  Label3->setText(T(1116));
  LabelEffect1->setText(T(1123));
  Label5->setText(T(1124));
  RadioGroup1->setToolTip(T(1125));
  BitBtn1->setText(T(1179));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
}

// checkedId() is -1 when no button is checked; that counts as item 0.
int TNumeriekFormaatSetUp::SeparatorItem() const { return std::max(0, separators_->checkedId()); }
int TNumeriekFormaatSetUp::FormatItem() const { return std::max(0, formats_->checkedId()); }

// Shows the example value in the three notations for a separator that need not be the stored one.
// On return the settings hold the stored separator again.
void TNumeriekFormaatSetUp::ShowNumberExamples(int choice) {
  const NumberExamples e = MakeNumberExamples(choice, FormatItem(), TestVariableG);
  // Items 0, 1 and 2 are the scientific, automatic and fixed example, in the order the labels
  // stand in the panel.
  Colour(Label2, e.redItem == 0);
  Colour(Label4, e.redItem == 1);
  Colour(Label1, e.redItem == 2);
  Label1->setText(Q(e.fixed));
  Label2->setText(Q(e.scientific));
  Label4->setText(Q(e.automatic));
  // The indicator shows the separator of the choice for a moment, and the
  // program's own again once the choice is undone below.
  NumberFormatSettingsTyp& s = NumberFormatSettings();
  // With 0 stored and 2 chosen, the field holds 2 only while the indicator is drawn, then 0 is put
  // back and applied.
  const int keptChoice = s.DecimalSeparatorChoice;
  s.DecimalSeparatorChoice = choice;
  ApplyNumberFormatSettings();
  if (Links().showNumberFormat) Links().showNumberFormat();
  s.DecimalSeparatorChoice = keptChoice;
  ApplyNumberFormatSettings();
}

// Only a preview: the clicked separator reaches the settings for good in BitBtn1Click.
void TNumeriekFormaatSetUp::RadioGroup1Click() { ShowNumberExamples(SeparatorItem()); }

void TNumeriekFormaatSetUp::RadioGroup2Click() {
  ShowNumberExamples(SeparatorItem());
  // Kept and saved at once, so closing without OK does not undo the format. The save does not take
  // the previewed separator along, because ShowNumberExamples has already put the stored one back.
  NumberFormatSettings().OutputFormat = OutputFormatOfItem(FormatItem());
  Panel2->setVisible(FormatItem() != 0);
  SaveNumberFormatSettings();
}

void TNumeriekFormaatSetUp::RadioButton1Click() {
  // Changes the shared settings without saving; the next save, at the latest the one in
  // closeEvent, takes it along.
  NumberFormatSettings().AlignLeft = RadioButton1->isChecked();
  ShowNumberExamples(SeparatorItem());
}

void TNumeriekFormaatSetUp::RadioButton2Click() {
  // Negated because this button stands for the opposite: checked gives AlignLeft = false.
  NumberFormatSettings().AlignLeft = !RadioButton2->isChecked();
  ShowNumberExamples(SeparatorItem());
}

void TNumeriekFormaatSetUp::Image1MouseDown() {
  // The map keeps its size while what covered it is away.
  mapMinimum_ = Panel4->minimumSize();
  Panel4->setMinimumSize(Panel4->size());
  RadioGroup1->hide();
  Panel1->hide();
}

// Needs Image1MouseDown to have run before, which fills mapMinimum_.
void TNumeriekFormaatSetUp::Image1MouseUp() {
  RadioGroup1->show();
  Panel1->show();
  Panel4->setMinimumSize(mapMinimum_);
}

// Each tick flips the example between two values and rewrites only the automatic one; the other
// two labels wait for the next ShowNumberExamples.
void TNumeriekFormaatSetUp::Timer1Timer() {
  // The chosen separator is the program's while the dialog is open.
  NumberFormatSettingsTyp& s = NumberFormatSettings();
  const int stored = s.DecimalSeparatorChoice;
  s.DecimalSeparatorChoice = SeparatorItem();
  ApplyNumberFormatSettings();
  s.DecimalSeparatorChoice = stored;
  TestVariableGBool = !TestVariableGBool;
  TestVariableG = AnimatedExampleValue(TestVariableGBool);
  const NumberExamples e = MakeNumberExamples(SeparatorItem(), FormatItem(), TestVariableG);
  Label4->setText(Q(e.automatic));
  // MakeNumberExamples put the stored choice back in force; keep the shown one.
  s.DecimalSeparatorChoice = SeparatorItem();
  ApplyNumberFormatSettings();
  // Only the field goes back, with no apply after it. With 0 stored and 2 chosen, 2 stays in force
  // while a save in between still writes 0.
  s.DecimalSeparatorChoice = stored;
  if (Links().showNumberFormat) Links().showNumberFormat();
}

void TNumeriekFormaatSetUp::BitBtn1Click() {
  // The separator must be in the settings before the window closes, because closeEvent saves
  // whatever they hold then.
  NumberFormatSettings().DecimalSeparatorChoice = SeparatorItem();
  NumberFormatSettings().OutputFormat = OutputFormatOfItem(FormatItem());
  SaveNumberFormatSettings();
  CloseWorkspaceChild(this);
}

void TNumeriekFormaatSetUp::closeEvent(QCloseEvent* event) {
  // A second close event skips the save. The timer stops first, so that no later tick puts the
  // previewed separator back in force.
  if (!closed_) {
    closed_ = true;
    Timer1->stop();
    // Every way of closing stores and applies what the settings now hold:
    // after OK the new separator, after any other close the one of before.
    SaveNumberFormatSettings();
  }
  // Shown without a workspace the dialog has no sub-window as parent; area is then null and the
  // activation below is skipped.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  // The earlier window comes back to the front only if this dialog is still the active one, so a
  // window the user has since turned to keeps its place.
  if (area && area->activeSubWindow() == sub && inFrontBefore_ && inFrontBefore_ != sub &&
      inFrontBefore_->isVisible() && !inFrontBefore_->isMinimized())
    area->setActiveSubWindow(inFrontBefore_);
  QWidget::closeEvent(event);
}

void TNumeriekFormaatSetUp::SetInFrontBefore(QMdiSubWindow* sub) { inFrontBefore_ = sub; }

void OpenNumberFormatDialog(QMdiArea* area) {
  // While a dialog exists, a further call does nothing; it does not raise the open one.
  if (NumeriekFormaatSetUp) return;
  auto* dialog = new TNumeriekFormaatSetUp;
  NumeriekFormaatSetUp = dialog;
  if (!area) {
    dialog->show();
    return;
  }
  // Asked before the dialog joins the workspace, since afterwards the active window could be the
  // dialog's own.
  dialog->SetInFrontBefore(area->activeSubWindow());
  QMdiSubWindow* sub = AddWorkspaceChild(area, dialog, {}, ChildLayout::Fixed);
  KeepWindowPosition(sub, "NumeriekFormaatSetUp");
  sub->show();
}

}  // namespace kalorvisto
