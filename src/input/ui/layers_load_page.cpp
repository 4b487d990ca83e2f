// Page 2 of the layers form: the E-modulus, expansion and strength tables of
// the current layer, the request of the equivalent temperature load, the
// reference point and the external forces.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "input/ui/boundary_number_cells.h"
#include "input/ui/layers_form.h"
#include "input/ui/layers_table_grid.h"
#include "input/ui/shown_numbers.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
QString Fmt(double x, int w, int d) { return Q(FormatNumber(x, w, w, d)); }

}  // namespace

// Creates the widgets and their connections only: captions stay empty until ApplyPage2Texts and
// values until FillPage2, so the page is not usable before both have run.
QWidget* TForm4::BuildPage2() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  TabControl2 = new QTabBar(page);
  TabControl2->setExpanding(false);
  TabControl2->setUsesScrollButtons(true);
  grid->addWidget(TabControl2, 0, 0, 1, 3);
  Label25 = new QLabel(page);
  QFont bold = Label25->font();
  bold.setBold(true);
  Label25->setFont(bold);
  LabelEffect1 = new QLabel(page);
  LabelEffect1->setFont(bold);
  auto* head = new QHBoxLayout;
  head->addWidget(Label25);
  head->addStretch(1);
  head->addWidget(LabelEffect1);
  grid->addLayout(head, 1, 0, 1, 3);

  // The second argument is the number of decimals in the value column, here 2 for the E-modulus
  // and 3 for the other two; the temperature column has 2 in every grid.
  HyperGrid3 = new LayerTableGrid(LayerTableKind::EModulus, 2, page);
  HyperGrid6 = new LayerTableGrid(LayerTableKind::Expansion, 3, page);
  StringGrid1 = new LayerTableGrid(LayerTableKind::Strength, 3, page);
  grid->addWidget(HyperGrid3, 2, 0);
  grid->addWidget(HyperGrid6, 2, 1);
  grid->addWidget(StringGrid1, 2, 2);

  // The section inputs.
  auto* section = new QGridLayout;
  CheckBox5 = new QCheckBox(page);
  section->addWidget(CheckBox5, 0, 0, 1, 4);
  Label27 = new QLabel(page);
  Edit1 = NumberField(page);
  section->addWidget(Label27, 1, 0);
  section->addWidget(Edit1, 1, 1);
  section->addWidget(new QLabel("[m]", page), 1, 2);
  Label39 = new QLabel(page);
  Edit2 = NumberField(page);
  Label46 = new QLabel(page);
  section->addWidget(Label39, 2, 0);
  section->addWidget(Edit2, 2, 1);
  section->addWidget(new QLabel("[kN]", page), 2, 2);
  section->addWidget(Label46, 2, 3);
  Label38 = new QLabel(page);
  Edit3 = NumberField(page);
  Label47 = new QLabel(page);
  section->addWidget(Label38, 3, 0);
  section->addWidget(Edit3, 3, 1);
  section->addWidget(new QLabel("[kN.m]", page), 3, 2);
  section->addWidget(Label47, 3, 3);
  Label28 = new QLabel(page);
  Label34 = new QLabel(page);
  section->addWidget(Label28, 4, 0);
  section->addWidget(Label34, 4, 1);
  section->setColumnStretch(3, 1);
  grid->addLayout(section, 3, 0, 1, 2);

  // Copy and material files.
  auto* right = new QVBoxLayout;
  Bevel11 = new QFrame(page);
  Bevel11->setFrameShape(QFrame::StyledPanel);
  auto* copy = new QGridLayout(Bevel11);
  Label29 = new QLabel(Bevel11);
  Label30 = new QLabel(Bevel11);
  MaskEdit7 = new QLineEdit(Bevel11);
  // Each 9 permits a digit without requiring one, so the field can also hold one digit or nothing;
  // Button1Click has to cope with that text.
  MaskEdit7->setInputMask("99");
  MaskEdit7->setMaximumWidth(40);
  Label31 = new QLabel(Bevel11);
  Button1 = new QPushButton(Bevel11);
  copy->addWidget(Label29, 0, 0, 1, 4);
  copy->addWidget(Label30, 1, 0);
  copy->addWidget(MaskEdit7, 1, 1);
  copy->addWidget(Label31, 1, 2);
  copy->addWidget(Button1, 1, 3);
  right->addWidget(Bevel11);
  auto* files = new QHBoxLayout;
  BitBtn18 = new QPushButton(page);
  BitBtn19 = new QPushButton(page);
  files->addStretch(1);
  files->addWidget(BitBtn18);
  files->addWidget(BitBtn19);
  right->addLayout(files);
  right->addStretch(1);
  grid->addLayout(right, 3, 2);
  // Extra height goes to the row of the tables, so the inputs below keep their size.
  grid->setRowStretch(2, 1);

  // Rebuilding the bar also moves its current tab, and a bar without tabs reports -1; neither is a
  // choice of the user. Tabs count from 0 and layers from 1, so tab 2 chooses layer 3.
  connect(TabControl2, &QTabBar::currentChanged, this, [this](int index) {
    if (rebuildingTabs_ || index < 0) return;
    ChooseLayerPage2(index + 1);
  });
  // The clicked signal comes from the user alone: the setChecked in FillPage2 does not raise it,
  // so filling the page writes nothing back.
  connect(CheckBox5, &QCheckBox::clicked, this, &TForm4::CheckBox5Click);
  // Edit2 and Edit3 get no such connection, because CheckPage2AtOk reads them.
  connect(Edit1, &QLineEdit::editingFinished, this, &TForm4::Edit1Exit);
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(BitBtn18, &QPushButton::clicked, this, &TForm4::BitBtn16Click);
  connect(BitBtn19, &QPushButton::clicked, this, &TForm4::BitBtn17Click);
  connect(HyperGrid3, &LayerTableGrid::pictureClicked, this, [this] { OpenPicture(HyperGrid3, 7); });
  connect(HyperGrid6, &LayerTableGrid::pictureClicked, this, [this] { OpenPicture(HyperGrid6, 10); });
  connect(StringGrid1, &LayerTableGrid::pictureClicked, this, [this] { OpenPicture(StringGrid1, 11); });
  connect(HyperGrid3, &LayerTableGrid::eurocodeClicked, this, [this] { OpenEurocode(kEcEModulus); });
  connect(HyperGrid6, &LayerTableGrid::eurocodeClicked, this, [this] { OpenEurocode(kEcExpansion); });
  connect(StringGrid1, &LayerTableGrid::eurocodeClicked, this, [this] { OpenEurocode(kEcStrength); });
  return page;
}

void TForm4::FillPage2() {
  ProblemModel& m = Model();
  RebuildTabs(TabControl2, m.LayerCount);
  {
    // Unblocked, the new index would reach ChangeLayerPage2 with store set, and the cells still on
    // screen would be written over the model before the grids are filled from it.
    QSignalBlocker block(TabControl2);
    TabControl2->setCurrentIndex(currentLayer_ - 1);
  }
  const int M = currentLayer_;
  // A table needs at least one point to take input: the grid stores an edited cell only when its
  // row lies within the count, so with a count of 0 anything typed in the first row would stay out
  // of the model.
  for (LayerTable* t : {&m.EModulusTable, &m.ExpansionTable, &m.StrengthTable})
    if (t->Count[M] < 1) t->Count[M] = 1;
  ShowPage2Tables(M);
  ApplyPage2Texts();
  CheckBox5->setChecked(m.StressAnalysis);
  ShowNumber(Edit1, m.ReferencePoint, 8, 3);
  // The force and the moment are taken by OK: what the user typed in them
  // stays through every activation, page switch and copy until then.
  if (!TypedSinceShown(Edit2)) ShowNumber(Edit2, m.ExternalNormalForce, 8, 3);
  if (!TypedSinceShown(Edit3)) ShowNumber(Edit3, m.ExternalMoment, 8, 3);
  Label34->setText(Fmt(CumulativeThickness(M), 8, 4));
}

void TForm4::ApplyPage2Texts() {
  const int M = currentLayer_;
  HyperGrid3->SetTexts(T(169) + " [N/mm2]", QString(), QString(), QString(), T(169));
  // The grid prints the model's number unscaled, so the model holds multiples of 1e-5 as well: a
  // cell of 1.200 stands for 0.000012.
  HyperGrid6->SetTexts(T(172) + " [-] (* 1e-5)", QString(), QString(), QString(), T(248));
  StringGrid1->SetTexts(T(170) + " [N/mm2]", QString(), QString(), QString(), T(170));
  // SetTexts has just given this button a tooltip, so clearing it must come afterwards.
  StringGrid1->PictureButton()->setToolTip(QString());
  CheckBox5->setText(T(305));
  Label27->setText(T(306));
  Label39->setText(T(684));
  Label46->setText(T(686));
  Label38->setText(T(685));
  Label47->setText(T(687));
  Label29->setText(T(271));
  Label30->setText(T(267));
  Label31->setText(T(268));
  Button1->setText(T(304));
  LabelEffect1->setText(T(245));
  // The heading and copy target follow the layer shown, also after an
  // activation has put back the form's own texts.
  Label25->setText(T(kTxtLayerNo) + QString::number(M));
  Label31->setText(T(kTxtToLayer) + QString::number(M));
}

// ShowTable refills the cells from the model for the layer set just before. Edits not yet stored
// are lost here, so a caller that wants them runs StorePage2Tables first.
void TForm4::ShowPage2Tables(int M) {
  for (LayerTableGrid* g : {HyperGrid3, HyperGrid6, StringGrid1}) {
    g->SetLayer(M);
    g->ShowTable();
  }
}

// Each grid writes to the layer it was last given, not to currentLayer_, so this must run before
// SetLayer moves the grids on. A grid that is off stores nothing.
void TForm4::StorePage2Tables() {
  for (LayerTableGrid* g : {HyperGrid3, HyperGrid6, StringGrid1}) g->StoreTable();
}

void TForm4::ChooseLayerPage2(int M) {
  if (M < 1 || M > Model().LayerCount) return;
  ChangeLayerPage2(M, true);
}

// With store the cells on screen go to the model before another layer replaces them. Without it
// they are dropped, which is needed when the model has just been changed behind the grids.
void TForm4::ChangeLayerPage2(int M, bool store) {
  ProblemModel& m = Model();
  if (store) StorePage2Tables();
  TabControl1TabIndexVorig = TabControl2TabIndexVorig = M - 1;
  for (LayerTable* t : {&m.EModulusTable, &m.ExpansionTable, &m.StrengthTable})
    if (t->Count[M] < 1) t->Count[M] = 1;
  m.GraphLayer = M;
  Label25->setText(T(kTxtLayerNo) + QString::number(M));
  Label31->setText(T(kTxtToLayer) + QString::number(M));
  Label34->setText(Fmt(CumulativeThickness(M), 8, 4));
  ShowPage2Tables(M);
  // The copy source offered is the layer before this one, 2 when layer 3 is shown. Layer 1 has
  // none before it, so the field keeps its text.
  if (M > 1) MaskEdit7->setText(QString::number(M - 1));
  Bevel11->setVisible(true);
  // Enabling also shows the table again from the model, so the grid must already be on layer M.
  HyperGrid3->EnableTable(true);
  {
    // Otherwise the change of TabControl2 would run this method a second time from within, and
    // with store set even where the caller asked for none.
    QSignalBlocker b1(TabControl1), b2(TabControl2);
    TabControl1->setCurrentIndex(M - 1);
    TabControl2->setCurrentIndex(M - 1);
  }
  // Page 1 shows the same layer when the user returns to it.
  if (currentLayer_ != M) ShowLayer(M);
  ReopenGraphOnLayer(M);
}

void TForm4::CheckBox5Click() { Model().StressAnalysis = CheckBox5->isChecked(); }

// An untouched field is left alone because it shows only three decimals: a reference point of
// 0.12345 appears as 0.123, and reading that back would lose the rest.
void TForm4::Edit1Exit() {
  if (!Edited(Edit1)) return;
  if (const std::optional<double> x = TakeFieldNumber(Edit1)) {
    Model().ReferencePoint = *x;
    MarkShown(Edit1, *x);
  } else {
    ShowNumber(Edit1, Model().ReferencePoint, 8, 3);
  }
}

void TForm4::Button1Click() {
  const int k = IntegerValue(MaskEdit7->text().toStdString());
  // The grids still hold the cells from before the copy; storing them now would overwrite the
  // tables just copied, hence false. If nothing was copied, the page stays as it is.
  if (CopyStressTables(k, currentLayer_)) ChangeLayerPage2(currentLayer_, false);
}

// Goes through the tables and both fields even after a failure, so one OK can take part of the
// input: with a force of 12 and an unreadable moment, the force is stored, the moment shows its
// old value and the result is false.
bool TForm4::CheckPage2AtOk() {
  bool passed = ValidateStressTables();
  // A force or moment the user did not type keeps its value, not the
  // rounding shown. One that is no number is refused: the model keeps its
  // value, the field shows it again and the form stays open.
  for (auto [edit, value] : {std::pair{Edit2, &Model().ExternalNormalForce}, std::pair{Edit3, &Model().ExternalMoment}}) {
    if (!Edited(edit)) continue;
    if (const std::optional<double> x = TakeFieldNumber(edit)) {
      *value = *x;
      MarkShown(edit, *x);
    } else {
      ShowNumber(edit, *value, 8, 3);
      passed = false;
    }
  }
  return passed;
}

}  // namespace kalorvisto
