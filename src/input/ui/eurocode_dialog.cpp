/*
 * Asks for what a Eurocode concrete table depends on and fills one table of the layers form with
 * the result. The constructor fixes the table code and shows only the inputs that table needs.
 * BitBtn1Click checks the typed number, lets MakeEurocodeFill work out the points and hands them
 * to ApplyEurocodeFill of Form4. The dialog writes nothing to the model itself and stays open
 * afterwards, so another aggregate or strength can be tried at once.
 */
#include "input/ui/eurocode_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/window_geometry.h"
#include "input/field_value.h"
#include "input/layers_logic.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/layers_form.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "platform/ui/window_links.h"
#include "platform/ui/mdi_child.h"

namespace kalorvisto {

QPointer<TVolgensEurocode> VolgensEurocode;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

}  // namespace

TVolgensEurocode::TVolgensEurocode(int code, QWidget* parent)
    : QWidget(parent), code_(static_cast<EurocodeTableCode>(std::clamp(code, 1, 5))) {
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 245);  // F1 anywhere in the dialog
  setWindowTitle("Eurocode");
  auto* outer = new QVBoxLayout(this);
  LabelEffect1 = new QLabel(this);
  QFont f = LabelEffect1->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  LabelEffect1->setFont(f);
  outer->addWidget(LabelEffect1);

  RadioGroup1 = new QGroupBox(this);
  auto* rg = new QVBoxLayout(RadioGroup1);
  Siliceous = new QRadioButton(RadioGroup1);
  Calcareous = new QRadioButton(RadioGroup1);
  rg->addWidget(Siliceous);
  rg->addWidget(Calcareous);
  auto* group = new QButtonGroup(this);
  group->addButton(Siliceous, 0);
  group->addButton(Calcareous, 1);
  Siliceous->setChecked(true);
  outer->addWidget(RadioGroup1);

  Panel1 = new QWidget(this);
  auto* p = new QGridLayout(Panel1);
  p->setContentsMargins(0, 0, 0, 0);
  LabelEffect2 = new QLabel(Panel1);
  ComboBox1 = new QComboBox(Panel1);
  // Editable, so that a strength between the listed ones can be typed; BitBtn1Click therefore has
  // to check the text.
  ComboBox1->setEditable(true);
  ComboBox1->addItems({"12", "16", "20", "25", "30", "35", "40", "45", "50", "55", "60", "70", "80", "90"});
  ComboBox1->setCurrentText("45");
  Edit1 = new QLineEdit("0", Panel1);
  Label1 = new QLabel("[N/mm2]", Panel1);
  p->addWidget(LabelEffect2, 0, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(ComboBox1);
  row->addWidget(Edit1);
  row->addWidget(Label1);
  row->addStretch(1);
  p->addLayout(row, 1, 0);
  outer->addWidget(Panel1);
  CheckBox1 = new QCheckBox(this);
  outer->addWidget(CheckBox1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn11 = new QPushButton(this);
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn11);
  outer->addLayout(buttons);
  outer->addStretch(1);

  // Texts and what the table needs to be asked.
  ApplyTexts();
  // Conductivity and expansion need no number, so the whole panel goes. Of the other three,
  // specific heat asks for the moisture in Edit1, while E-modulus and strength ask for the
  // concrete strength in ComboBox1.
  Panel1->setVisible(code_ != kEcConductivity && code_ != kEcExpansion);
  ComboBox1->setVisible(code_ == kEcEModulus || code_ == kEcStrength);
  Edit1->setVisible(code_ == kEcSpecificHeat);
  Edit1->setText("0");
  CheckBox1->setVisible(code_ == kEcEModulus);
  CheckBox1->setChecked(false);
  // setChecked does not send clicked, so CheckBox1Click has not run and the flag is set here to
  // match the box.
  VergelijkenMetEN_1992_1_1 = false;

  FilterToNumberChars(Edit1);
  // A combo box has a line edit only while it is editable, so this relies on setEditable above.
  FilterToNumberChars(ComboBox1->lineEdit());
  connect(CheckBox1, &QCheckBox::clicked, this, &TVolgensEurocode::CheckBox1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TVolgensEurocode::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    CloseWorkspaceChild(this);
  });
  connect(BitBtn11, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(245);
  });
}

TVolgensEurocode::~TVolgensEurocode() {
  // An old dialog may be freed after a new one has taken its place in the pointer, which must then
  // stay.
  if (VolgensEurocode == this) VolgensEurocode = nullptr;
}

void TVolgensEurocode::CheckBox1Click() { VergelijkenMetEN_1992_1_1 = CheckBox1->isChecked(); }

void TVolgensEurocode::BitBtn1Click() {
  // Looked up at each press, because the layers form can be closed while this dialog is still
  // open.
  if (!Form4) return;
  const Aggregate aggregate = Calcareous->isChecked() ? Aggregate::Calcareous : Aggregate::Siliceous;
  // A moisture content or strength that is no number fills nothing, rather
  // than the table of 0 % or of a strength of 0.
  const bool moisture = code_ == kEcSpecificHeat, strength = code_ == kEcEModulus || code_ == kEcStrength;
  const std::string typed = (moisture ? Edit1->text() : ComboBox1->currentText()).toStdString();
  // For conductivity and expansion neither flag is set, so the text of the hidden combo box cannot
  // stop the fill.
  if ((moisture || strength) && !FieldValue(typed)) {
    RefuseNoNumber(typed);
    return;
  }
  const EurocodeFill fill = MakeEurocodeFill(code_, aggregate, ComboBox1->currentText().toStdString(),
                                             Edit1->text().toStdString(), VergelijkenMetEN_1992_1_1);
  // When the fill reports that the moisture was limited, the typed value gives way to 3 with one
  // decimal, so the user sees the change.
  if (fill.MoistureLimited) Edit1->setText(QString::fromStdString(FormatNumber(3, 8, 8, 1)));
  // The fill goes to the layer that is current in the form at the press, which may be another than
  // when the dialog was opened; the table stays the one chosen at opening.
  Form4->ApplyEurocodeFill(code_, fill);
}

void TVolgensEurocode::ApplyTexts() {
  // Indexed by the table code; as codes start at 1, entry 0 is only a filler.
  static constexpr int kTitles[6] = {0, 167, 168, 169, 671, 672};
  LabelEffect1->setText(T(kTitles[code_]));
  RadioGroup1->setTitle(T(674));
  Siliceous->setText(T(675));
  Calcareous->setText(T(676));
  BitBtn1->setText(T(673));
  BitBtn2->setText(T(329));
  BitBtn11->setText(T(33));
  BitBtn11->setToolTip(T(1223));
  CheckBox1->setText(T(1216));
  CheckBox1->setToolTip(T(1217));
  // The code never changes after construction, so Label1 keeps its [N/mm2] for the other tables
  // and need not be set back.
  if (code_ == kEcSpecificHeat) {
    LabelEffect2->setText(T(669));
    Label1->setText(T(670));
  } else {
    LabelEffect2->setText(T(677) + " 20 °C");
  }
}

void TVolgensEurocode::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

TVolgensEurocode* OpenEurocodeDialog(QMdiArea* area) {
  // An open dialog is replaced rather than reused, since its table code is fixed when it is
  // created.
  CloseOpenSingleChild(VolgensEurocode);
  // Without a layers form the dialog opens for code 1, and its fill button does nothing for as
  // long as there is no such form.
  auto* dialog = new TVolgensEurocode(Form4 ? Form4->CodeEurocode : 1);
  VolgensEurocode = dialog;
  if (area) {
    ShowKeepingPosition(AddWorkspaceChild(area, dialog, nullptr, ChildLayout::Fixed), "VolgensEurocode");
  } else {
    dialog->show();
  }
  return dialog;
}

}  // namespace kalorvisto
