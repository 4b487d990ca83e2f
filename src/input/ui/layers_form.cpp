#include "input/ui/layers_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/window_geometry.h"
#include "input/field_value.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/eurocode_dialog.h"
#include "input/ui/layers_table_grid.h"
#include "input/ui/shown_numbers.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "platform/ui/window_links.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"

namespace kalorvisto {

QPointer<TForm4> Form4;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
double Num(const QLineEdit* e) { return TextToNumber(e->text().toStdString()); }
QString Fmt(double x, int w, int d) { return Q(FormatNumber(x, w, w, d)); }

// The graph window is another subsystem's: it is opened through the links.
void OpenGraphIn(QWidget* mdiParent) {
  if (Links().openGraphWindow) Links().openGraphWindow(mdiParent);
}

}  // namespace

// ---- creation -------------------------------------------------------------------

TForm4::TForm4(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 110);  // F1 anywhere in the form
  auto* outer = new QVBoxLayout(this);
  TabbedNotebook1 = new QTabWidget(this);
  // On a workspace lower or narrower than a page needs (a low screen, a
  // large screen format, the taller panel of a cavity) the page scrolls
  // below its tab, and OK, Cancel and Help stay in sight.
  for (QWidget* page : {BuildPage1(), BuildPage2()}) {
    TabbedNotebook1->addTab(NewFormScrollArea(this, page), QString());
    page->installEventFilter(this);
  }
  outer->addWidget(TabbedNotebook1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm4::HelpClick);
  // A click on a page tab first ends the edit of the field that has the
  // focus, so that it is stored before the page changes.
  connect(TabbedNotebook1->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
    if (QWidget* f = focusWidget()) f->clearFocus();
  });
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &TForm4::OnPageChanged);

  // Creation: the copy field offers layer 1, page 1, the left surface group.
  MaskEdit6->setText("1");
  TabbedNotebook1->setCurrentIndex(0);
  ShowNumber(MaskEdit1, Model().SurfaceEmissivityLeft, 8, 3);
  ShowNumber(MaskEdit2, Model().SurfaceEmissivityRight, 8, 2);
  Panel3->setVisible(true);
  ShowEmissionPanel(1);
  TabControl1TabIndexVorig = TabControl2TabIndexVorig = 0;
  ChooseMaterialFile = [this](bool save) {
    const QString folder = Q(ReadMaterialFolder());
    const QString filter = "Properties data (*.TempData)";
    if (save) return QFileDialog::getSaveFileName(this, T(719) + T(720), folder, filter);
    return QFileDialog::getOpenFileName(this, T(718) + T(720), folder, filter);
  };
}

TForm4::~TForm4() {
  if (Form4 == this) Form4 = nullptr;
}

bool TForm4::InputChangedSinceOpening() const {
  return opened_ && Model().ProblemSerial == openedProblem_ && !opened_->SameAs(Model());
}

void TForm4::KeepConfirmedInput(unsigned parts) {
  // The boundary form's OK confirmed the surfaces' emissivities.
  if (opened_) opened_->TakeAgain(Model(), parts);
}

bool TForm4::HoldsUnconfirmedInput() {
  if (!opened_ || Model().ProblemSerial != openedProblem_) return false;
  TakeTypedInput(this);
  if (CurrentPage() == 0)
    StorePage1Fields();
  else
    StorePage2Tables();
  return InputChangedSinceOpening() || TypedForcesDiffer();
}

bool TForm4::TypedForcesDiffer() const {
  // OK takes them only while the equivalent load is asked for.
  if (!CheckBox5->isChecked() || AnyCavity()) return false;
  for (auto [edit, value] : {std::pair{Edit2, Model().ExternalNormalForce}, std::pair{Edit3, Model().ExternalMoment}})
    if (Edited(edit) && FieldValue(edit->text().toStdString()) != std::optional<double>(value)) return true;
  return false;
}

QWidget* TForm4::BuildPage1() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);

  // Number of layers and the layer tabs.
  auto* countRow = new QHBoxLayout;
  Label7 = new QLabel(page);
  // The count is taken when typing ends, never digit by digit; a count out
  // of range is refused and changes nothing.
  SpinEdit1 = new CountSpinBox(page);
  SpinEdit1->setRange(1, kMaxLayers);
  SpinEdit1->setMinimumWidth(60);
  SpinEdit1->SetAboveRangeText(255);  // "Do not enter a number of layers larger than "
  SayCountRefusals(SpinEdit1);
  countRow->addWidget(Label7);
  countRow->addWidget(SpinEdit1);
  countRow->addStretch(1);
  grid->addLayout(countRow, 0, 0, 1, 3);
  TabControl1 = new QTabBar(page);
  TabControl1->setExpanding(false);
  TabControl1->setUsesScrollButtons(true);
  grid->addWidget(TabControl1, 1, 0, 1, 3);
  Label6 = new QLabel(page);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  grid->addWidget(Label6, 2, 0, 1, 3);

  // Left column: the layer's own data.
  auto* data = new QGridLayout;
  Label5 = new QLabel(page);
  MaskEdit4 = NumberField(page);
  Label8 = new QLabel(page);
  MaskEdit3 = NumberField(page);
  Label9 = new QLabel(page);
  MaskEdit5 = NumberField(page);
  Label19 = new QLabel(page);
  Label20 = new QLabel(page);
  Label23 = new QLabel(page);
  data->addWidget(Label5, 0, 0);
  data->addWidget(MaskEdit4, 0, 1);
  data->addWidget(Label8, 1, 0);
  data->addWidget(MaskEdit3, 1, 1);
  data->addWidget(Label9, 2, 0);
  data->addWidget(MaskEdit5, 2, 1);
  // The cumulative thickness in a frame titled with the total thickness.
  auto* bevel6 = new QFrame(page);
  bevel6->setFrameShape(QFrame::StyledPanel);
  bevel6->setObjectName("Bevel6");
  auto* thick = new QGridLayout(bevel6);
  thick->addWidget(Label23, 0, 0, 1, 2);
  thick->addWidget(Label19, 1, 0);
  thick->addWidget(Label20, 1, 1);
  thick->setColumnStretch(0, 1);
  Label20->setMinimumWidth(120);
  Label23->setFont(bold);
  data->addWidget(bevel6, 3, 0, 1, 2);
  CheckBox1 = new QCheckBox(page);
  CheckBox2 = new QCheckBox(page);
  data->addWidget(CheckBox1, 5, 0, 1, 2);
  data->addWidget(CheckBox2, 6, 0, 1, 2);

  // The emission panel: the left and the right group side by side.
  Panel3 = new QFrame(page);
  Panel3->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QHBoxLayout(Panel3);
  leftGroup_ = new QGroupBox(Panel3);
  auto* lg = new QGridLayout(leftGroup_);
  Label22 = new QLabel(leftGroup_);
  Label22->setFont(bold);
  Label15 = new QLabel(leftGroup_);
  MaskEdit1 = NumberField(leftGroup_);
  Label16 = new QLabel(leftGroup_);
  lg->addWidget(Label22, 0, 0, 1, 2);
  lg->addWidget(Label15, 1, 0, 1, 2);
  lg->addWidget(MaskEdit1, 2, 0);
  lg->addWidget(Label16, 2, 1);
  rightGroup_ = new QGroupBox(Panel3);
  auto* rg = new QGridLayout(rightGroup_);
  Label49 = new QLabel(rightGroup_);
  Label49->setFont(bold);
  Label13 = new QLabel(rightGroup_);
  MaskEdit2 = NumberField(rightGroup_);
  Label14 = new QLabel(rightGroup_);
  rg->addWidget(Label49, 0, 0, 1, 2);
  rg->addWidget(Label13, 1, 0, 1, 2);
  rg->addWidget(MaskEdit2, 2, 0);
  rg->addWidget(Label14, 2, 1);
  CheckBox3 = new QCheckBox(Panel3);
  Label48 = new QLabel(Panel3);
  panel->addWidget(leftGroup_);
  panel->addWidget(rightGroup_);
  panel->addWidget(CheckBox3);
  panel->addWidget(Label48);
  CheckBox3->hide();
  Label48->hide();
  data->addWidget(Panel3, 7, 0, 1, 2);

  // Description.
  auto* descr = new QHBoxLayout;
  Label17 = new QLabel(page);
  Label18 = new QLabel(page);
  descr->addWidget(Label17);
  descr->addWidget(Label18);
  descr->addStretch(1);
  data->addLayout(descr, 8, 0, 1, 2);
  Memo1 = new QPlainTextEdit(page);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setMinimumHeight(90);
  data->addWidget(Memo1, 9, 0, 1, 2);

  // Copy of a layer.
  Bevel5 = new QFrame(page);
  Bevel5->setFrameShape(QFrame::StyledPanel);
  // The caption on a line of its own: in Dutch it does not fit beside the
  // layer numbers in the column's width.
  auto* copyRows = new QVBoxLayout(Bevel5);
  auto* copy = new QHBoxLayout;
  Label10 = new QLabel(Bevel5);
  Label11 = new QLabel(Bevel5);
  MaskEdit6 = new QLineEdit(Bevel5);
  MaskEdit6->setMaxLength(2);
  MaskEdit6->setInputMask("99");
  MaskEdit6->setMaximumWidth(40);
  Label12 = new QLabel(Bevel5);
  Button2 = new QPushButton(Bevel5);
  copyRows->addWidget(Label10);
  copyRows->addLayout(copy);
  copy->addWidget(Label11);
  copy->addWidget(MaskEdit6);
  copy->addWidget(Label12);
  copy->addStretch(1);
  copy->addWidget(Button2);
  data->addWidget(Bevel5, 10, 0, 1, 2);
  data->setRowStretch(11, 1);
  auto* left = new QWidget(page);
  left->setLayout(data);
  data->setContentsMargins(0, 0, 0, 0);
  left->setFixedWidth(450);
  grid->addWidget(left, 3, 0);

  // Right: the two tables and the material-file buttons.
  HyperGrid1 = new LayerTableGrid(LayerTableKind::Conductivity, 3, page);
  HyperGrid2 = new LayerTableGrid(LayerTableKind::HeatCapacity, 3, page);
  grid->addWidget(HyperGrid1, 3, 1);
  grid->addWidget(HyperGrid2, 3, 2);
  auto* files = new QHBoxLayout;
  BitBtn16 = new QPushButton(page);
  BitBtn17 = new QPushButton(page);
  files->addStretch(1);
  files->addWidget(BitBtn16);
  files->addWidget(BitBtn17);
  grid->addLayout(files, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  // The copy controls and the cavity box appear from layer 2 on.
  for (QWidget* w : std::initializer_list<QWidget*>{Bevel5, CheckBox2}) w->setVisible(false);

  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm4::SpinEdit1Change);
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) {
    if (rebuildingTabs_ || index < 0) return;
    ChooseLayer(index + 1);
  });
  connect(MaskEdit4, &QLineEdit::editingFinished, this, &TForm4::MaskEdit4Exit);
  connect(MaskEdit3, &QLineEdit::editingFinished, this, &TForm4::MaskEdit3Exit);
  connect(MaskEdit5, &QLineEdit::editingFinished, this, &TForm4::MaskEdit5Exit);
  connect(MaskEdit1, &QLineEdit::editingFinished, this, &TForm4::MaskEdit1Exit);
  connect(MaskEdit2, &QLineEdit::editingFinished, this, &TForm4::MaskEdit2Exit);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm4::Memo1Change);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm4::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &TForm4::CheckBox2Click);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
  connect(BitBtn16, &QPushButton::clicked, this, &TForm4::BitBtn16Click);
  connect(BitBtn17, &QPushButton::clicked, this, &TForm4::BitBtn17Click);
  connect(HyperGrid1, &LayerTableGrid::pictureClicked, this, [this] { OpenPicture(HyperGrid1, 5); });
  connect(HyperGrid2, &LayerTableGrid::pictureClicked, this, [this] { OpenPicture(HyperGrid2, 6); });
  connect(HyperGrid1, &LayerTableGrid::eurocodeClicked, this, [this] { OpenEurocode(kEcConductivity); });
  connect(HyperGrid2, &LayerTableGrid::eurocodeClicked, this, [this] { OpenEurocode(kEcSpecificHeat); });
  return page;
}

// ---- texts and panels ---------------------------------------------------------

void TForm4::ApplyLayerFormTexts() {
  setWindowTitle(T(258));
  TabbedNotebook1->setTabText(0, T(302));
  TabbedNotebook1->setTabText(1, T(303));
  Label7->setText(T(288));
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, SpinEdit1}) w->setToolTip(T(289));
  Label6->setText(T(291));
  Label6->setToolTip(T(292));
  Label25->setText(T(291));
  TabControl1->setToolTip(T(293));
  Label5->setText(T(284) + " [m]");
  Label8->setText(T(286) + " [kg/m3]");
  Label9->setText(T(282) + " [°C]");
  for (QWidget* w : std::initializer_list<QWidget*>{Label5, MaskEdit4}) w->setToolTip(T(285));
  for (QWidget* w : std::initializer_list<QWidget*>{Label8, MaskEdit3}) w->setToolTip(T(287));
  for (QWidget* w : std::initializer_list<QWidget*>{Label9, MaskEdit5}) w->setToolTip(T(283));
  Label17->setText(T(294) + " -->");
  Label18->setText(T(295));
  Label19->setText(T(296));
  Label28->setText(T(296));
  Label23->setText(T(297));
  if (auto* bevel6 = findChild<QFrame*>("Bevel6")) bevel6->setToolTip(T(298));
  CheckBox1->setText(T(275));
  CheckBox1->setToolTip(T(276));
  CheckBox2->setText(T(273));
  CheckBox2->setToolTip(T(274));
  CheckBox3->setText(T(299));
  Label22->setText(T(301));
  for (QWidget* w : std::initializer_list<QWidget*>{Label22, Panel3}) w->setToolTip(T(301));
  Label15->setText(T(277) + " (0 - 1)");
  Label16->setText(T(281));
  for (QWidget* w : std::initializer_list<QWidget*>{Label15, MaskEdit1, Label16}) w->setToolTip(T(280));
  Label13->setText(T(277) + " (0 - 1)");
  Label14->setText(T(279));
  for (QWidget* w : std::initializer_list<QWidget*>{Label13, MaskEdit2, Label14}) w->setToolTip(T(278));
  Label10->setText(T(271));
  Button2->setText(T(206));
  for (QWidget* w : std::initializer_list<QWidget*>{Label10, Button2}) w->setToolTip(T(266));
  Label11->setText(T(267));
  Label12->setText(T(268));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  HyperGrid1->SetTexts(T(262) + " [W/(m°C)]", T(263), T(259), T(269), T(243));
  HyperGrid2->SetTexts(T(168) + " [J/(kg°C)]", T(265), T(264), T(270), T(244));
  for (QPushButton* b : {BitBtn16, BitBtn17, BitBtn18, BitBtn19}) b->setText(T(721));
  BitBtn16->setToolTip(T(716));
  BitBtn18->setToolTip(T(716));
  BitBtn17->setToolTip(T(717));
  BitBtn19->setToolTip(T(717));
}

void TForm4::ApplyLanguage() {
  const int L = currentLayer_, N = Model().LayerCount;
  ApplyLayerFormTexts();
  ApplyPage2Texts();
  RebuildTabs(TabControl1, TabControl1->count());
  RebuildTabs(TabControl2, TabControl2->count());
  Label6->setText(T(kTxtLayerNo) + QString::number(L));
  Label12->setText(T(kTxtToLayer) + QString::number(L));
  Label22->setText(L == 1 ? T(239) : T(240));
  Label49->setText(L == N ? T(239) : T(240));
  Label48->setText(CheckBox3->isChecked() ? T(299) : T(731));
}

void TForm4::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyLanguage();
}

void TForm4::ShowEmissionPanel(int mode) {
  Panel3->setVisible(true);
  CheckBox3->hide();
  Label48->hide();
  if (mode == 1 || mode == 2 || mode == 3) {
    leftGroup_->setVisible(mode != 2);
    rightGroup_->setVisible(mode != 1);
    // The cavity box hides single fields of a group; a group shown again
    // shows all of its fields.
    if (mode != 2)
      for (QWidget* w : std::initializer_list<QWidget*>{Label22, Label15, MaskEdit1, Label16}) w->setVisible(true);
    if (mode != 1)
      for (QWidget* w : std::initializer_list<QWidget*>{Label49, Label13, MaskEdit2, Label14}) w->setVisible(true);
  }
}

// ---- activation -------------------------------------------------------------------

void TForm4::FormActivate() {
  ProblemModel& m = Model();
  ApplyLayerFormTexts();
  {
    QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(m.LayerCount);
  }
  tabCount_ = m.LayerCount;
  HyperGrid1->SetHeaders();
  HyperGrid2->SetHeaders();
  RebuildTabs(TabControl1, m.LayerCount);
  currentLayer_ = std::clamp(TabControl1TabIndexVorig + 1, 1, m.LayerCount);
  {
    QSignalBlocker block(TabControl1);
    TabControl1->setCurrentIndex(currentLayer_ - 1);
  }
  // A description keeps the count it has, also one without lines: the form
  // shows its lines and changes it only when the user types.
  SizeLayerDescriptions(m.LayerCount);
  ShowLayer(currentLayer_);
  ShowNumber(MaskEdit5, m.LayerStartTemperature[currentLayer_], 8, 2);
  FillPage2();
  Label48->setText(CheckBox3->isChecked() ? T(299) : T(731));
  // Taken once the first activation has sized the descriptions, so that
  // opening alone changes nothing.
  if (!opened_ || Model().ProblemSerial != openedProblem_) {
    opened_ = LayersFormInput::Of(Model());
    openedProblem_ = Model().ProblemSerial;
  }
}

void TForm4::RebuildTabs(QTabBar* bar, int count) {
  rebuildingTabs_ = true;
  QSignalBlocker block(bar);
  while (bar->count() > count && bar->count() > 1) bar->removeTab(bar->count() - 1);
  while (bar->count() < count) bar->addTab(T(kTxtLayerNo) + QString::number(bar->count() + 1));
  for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, T(kTxtLayerNo) + QString::number(i + 1));
  // A tab bar on a hidden page does not tell its layout that it grew.
  bar->updateGeometry();
  rebuildingTabs_ = false;
}

// ---- showing a layer ------------------------------------------------------------

void TForm4::ShowLayerTables() {
  for (LayerTableGrid* g : {HyperGrid1, HyperGrid2}) {
    g->SetLayer(currentLayer_);
    g->ShowTable();
  }
}

void TForm4::ShowLayer(int L) {
  ProblemModel& m = Model();
  const int N = m.LayerCount;
  showing_ = true;
  currentLayer_ = L;
  // 1. captions and the controls that need a layer before this one
  Label6->setText(T(kTxtLayerNo) + QString::number(L));
  Label12->setText(T(kTxtToLayer) + QString::number(L));
  if (L > 1) {
    Bevel5->setVisible(true);
    CheckBox2->setVisible(true);
  }
  // 2. the tables
  ShowLayerTables();
  // 3. the numbers
  ShowNumber(MaskEdit3, m.LayerDensity[L], 8, 3);
  ShowNumber(MaskEdit4, m.LayerThickness[L], 8, 4);
  ShowNumber(MaskEdit5, m.LayerStartTemperature[L], 8, 1);
  // 4. the boxes, with their actions when their state changes
  if (CheckBox1->isChecked() != m.LayerWater[L]) {
    CheckBox1->setChecked(m.LayerWater[L]);
    CheckBox1Click();
  }
  SetCavityBox(m.LayerCavity[L], true);
  // 5. emission fields by position
  if (N >= 2 && L == 1) {
    ShowEmissionPanel(1);
    ShowNumber(MaskEdit1, m.SurfaceEmissivityLeft, 8, 3);
  } else if (N >= 2 && L == N) {
    ShowEmissionPanel(2);
    ShowNumber(MaskEdit2, m.SurfaceEmissivityRight, 8, 3);
  } else if (N == 1) {
    ShowEmissionPanel(1);
    ShowNumber(MaskEdit1, m.SurfaceEmissivityLeft, 8, 3);
  }
  if (L == 1 || L == N) CheckBox2->setVisible(false);
  Label22->setText(L == 1 ? T(239) : T(240));
  Label49->setText(L == N ? T(239) : T(240));
  // 7. interior layers
  if (L > 1 && L < N) {
    if (!m.LayerCavity[L]) {
      Panel3->setVisible(false);
    } else {
      Label8->setEnabled(false);
      MaskEdit3->setEnabled(false);
      ShowEmissionPanel(3);
      ShowNumber(MaskEdit1, m.CavityProperties.EmissionLeft[L], 8, 3);
      ShowNumber(MaskEdit2, m.CavityProperties.EmissionRight[L], 8, 3);
      SetRadiationOnlyBox(m.CavityProperties.RadiationOnly[L], true);
      EnableCavityTables(!m.CavityProperties.RadiationOnly[L]);
    }
  }
  // 8. which box may change
  CheckBox2->setEnabled(L != 1 && L != N && !m.LayerWater[L]);
  CheckBox1->setEnabled(!m.LayerCavity[L]);
  // 9. the description
  std::vector<std::string> lines;
  const auto& d = m.LayerDescriptions[L];
  for (int i = 1; i <= d.Count && i <= 10; ++i) lines.push_back(d.Lines[i]);
  {
    QSignalBlocker block(Memo1);
    Memo1->setPlainText(Q([&] {
      std::string all;
      for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
      return all;
    }()));
    Memo1->moveCursor(QTextCursor::Start);
  }
  // 10. cumulative thickness
  Label20->setText(Fmt(CumulativeThickness(L), 9, 4));
  showing_ = false;
}

// ---- the cavity and water boxes ------------------------------------------------

void TForm4::SetCavityBox(bool ticked, bool fromShow) {
  if (CheckBox2->isChecked() == ticked) return;
  CheckBox2->setChecked(ticked);
  if (ticked) CavityTicked(fromShow);
  else CavityUnticked(fromShow);
}

void TForm4::CheckBox1Click() {
  Model().LayerWater[currentLayer_] = CheckBox1->isChecked();
  CheckBox2->setEnabled(!CheckBox1->isChecked());
}

void TForm4::CheckBox2Click() {
  if (CheckBox2->isChecked()) CavityTicked(false);
  else CavityUnticked(false);
}

void TForm4::CavityTicked(bool fromShow) {
  ProblemModel& m = Model();
  const int L = currentLayer_, N = m.LayerCount;
  // What the layer holds now comes back when the cavity is undone.
  if (!fromShow) solidBeforeCavity_[L] = TakeSolidLayerTables(L);
  if (const int k = CavityNeighbour(L); k != 0) {
    CheckBox2->setChecked(false);
    CavityUnticked(false);
    ShowMessageBox(Txt(kTxtCavityNeighbour) + std::to_string(k) + Txt(kTxtCavityNeighbourEnd), MsgKind::Error, MbOK);
    return;
  }
  CheckBox1->setEnabled(false);
  m.LayerCavity[L] = true;
  for (QWidget* w : std::initializer_list<QWidget*>{Panel3, Label22, Label13, Label14, MaskEdit2}) w->setVisible(true);
  Label8->setEnabled(false);
  MaskEdit3->setEnabled(false);
  if (L == 1 || L == N) {
    if (L == 1) ShowNumber(MaskEdit1, m.SurfaceEmissivityLeft, 8, 3);
    if (L == N) ShowNumber(MaskEdit2, m.SurfaceEmissivityRight, 8, 3);
  } else {
    ShowEmissionPanel(3);
    ShowNumber(MaskEdit1, m.CavityProperties.EmissionLeft[L], 8, 3);
    ShowNumber(MaskEdit2, m.CavityProperties.EmissionRight[L], 8, 3);
    SetRadiationOnlyBox(m.CavityProperties.RadiationOnly[L], fromShow);
    EnableCavityTables(!m.CavityProperties.RadiationOnly[L]);
  }
}

void TForm4::CavityUnticked(bool fromShow) {
  ProblemModel& m = Model();
  const int L = currentLayer_;
  CheckBox1->setEnabled(true);
  m.LayerCavity[L] = false;
  for (QWidget* w : std::initializer_list<QWidget*>{Panel3, Label13, Label14, MaskEdit2}) w->setVisible(false);
  Label8->setEnabled(true);
  MaskEdit3->setEnabled(true);
  if (!fromShow) {
    // A layer that was a cavity when the form opened gets what it held then.
    GiveBackSolidLayerTables(
        L, solidBeforeCavity_[L].value_or(opened_ ? SolidLayerTablesOf(*opened_, L) : TakeSolidLayerTables(L)));
    solidBeforeCavity_[L].reset();
    ShowNumber(MaskEdit3, m.LayerDensity[L], 8, 3);
    ShowLayerTables();
  }
  EnableCavityTables(true);
}

void TForm4::SetRadiationOnlyBox(bool ticked, bool fromShow) {
  if (CheckBox3->isChecked() == ticked) return;
  CheckBox3->setChecked(ticked);
  const int L = currentLayer_;
  if (ticked) {
    EnableCavityTables(false);
    Model().CavityProperties.RadiationOnly[L] = true;
    Label48->setText(T(299));
  } else {
    EnableCavityTables(true);
    Model().CavityProperties.RadiationOnly[L] = false;
    Label48->setText(T(731));
    // The one box serves every layer: the box following the layer shown
    // is no choice of the user, and a conducting cavity keeps its tables.
    if (!fromShow) ShowAirDefaults();
  }
}

void TForm4::EnableCavityTables(bool enable) {
  HyperGrid1->EnableTable(enable);
  HyperGrid2->EnableTable(enable);
  for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit5, Label9, MaskEdit3, Label8}) w->setEnabled(enable);
}

void TForm4::ShowAirDefaults() {
  SetAirDefaults(currentLayer_);
  ShowNumber(MaskEdit3, 1.29, 8, 3);
  ShowLayerTables();
}

// ---- fields -------------------------------------------------------------------------

void TForm4::SpinEdit1Change(int n) {
  if (!ConfirmLayerCount(n)) {
    QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(Model().LayerCount);
    return;
  }
  TakeLayerCount(n);
  RebuildTabs(TabControl1, n);
  RebuildTabs(TabControl2, n);
  tabCount_ = n;
  // The form never addresses a layer beyond the count: the last one becomes
  // current when the current layer went.
  if (currentLayer_ > n) {
    ChangeLayer(n, false);
  } else {
    QSignalBlocker b1(TabControl1), b2(TabControl2);
    TabControl1->setCurrentIndex(currentLayer_ - 1);
    TabControl2->setCurrentIndex(currentLayer_ - 1);
    ShowLayer(currentLayer_);
  }
}

// A field still showing the model's value (rounded) stores nothing, so that
// its rounding never replaces the value. A field whose text is no number, or
// whose value its check refused, shows the value the model keeps again.
void TForm4::MaskEdit4Exit() {
  if (!Edited(MaskEdit4)) return;
  const std::optional<double> x = TakeFieldNumber(MaskEdit4, kTxtThicknessNotPositive);
  if (x && StoreLayerThickness(currentLayer_, *x)) {
    MarkShown(MaskEdit4, *x);
    Label20->setText(Fmt(CumulativeThickness(currentLayer_), 9, 4));
  } else {
    ShowNumber(MaskEdit4, Model().LayerThickness[currentLayer_], 8, 4);
  }
}
void TForm4::MaskEdit3Exit() {
  if (!Edited(MaskEdit3)) return;
  // Text that is no number is refused as such; the density's own message is
  // about a number not above zero.
  const std::optional<double> x = TakeFieldNumber(MaskEdit3);
  if (x && StoreLayerDensity(currentLayer_, *x))
    MarkShown(MaskEdit3, *x);
  else
    ShowNumber(MaskEdit3, Model().LayerDensity[currentLayer_], 8, 3);
}
void TForm4::MaskEdit5Exit() {
  if (!Edited(MaskEdit5)) return;
  const std::optional<double> x = TakeFieldNumber(MaskEdit5);
  if (x && StoreLayerStartTemperature(currentLayer_, *x)) {
    MarkShown(MaskEdit5, *x);
  } else {
    ShowNumber(MaskEdit5, Model().LayerStartTemperature[currentLayer_], 8, 1);
  }
}
void TForm4::MaskEdit1Exit() {
  const ProblemModel& m = Model();
  const int L = currentLayer_, N = m.LayerCount;
  // Only the field of a surface or of a cavity face is stored (and refused).
  if (!(L < N || N == 1) || !Edited(MaskEdit1)) return;
  const std::optional<double> x = TakeFieldNumber(MaskEdit1, kTxtEmissionNotPositive);
  if (x && StoreLayerEmissionLeft(L, N, *x))
    MarkShown(MaskEdit1, *x);
  else
    ShowNumber(MaskEdit1, L == 1 ? m.SurfaceEmissivityLeft : m.CavityProperties.EmissionLeft[L], 8, 3);
}
void TForm4::MaskEdit2Exit() {
  const ProblemModel& m = Model();
  const int L = currentLayer_, N = m.LayerCount;
  if (!(L >= 2 && L <= N) || !Edited(MaskEdit2)) return;
  const std::optional<double> x = TakeFieldNumber(MaskEdit2, kTxtAbsorptionNotPositive);
  if (x && StoreLayerEmissionRight(L, N, *x))
    MarkShown(MaskEdit2, *x);
  else
    ShowNumber(MaskEdit2, L == N ? m.SurfaceEmissivityRight : m.CavityProperties.EmissionRight[L], 8, 3);
}

namespace {
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  for (const QString& l : text.split('\n')) lines.push_back(l.toStdString());
  if (text.endsWith('\n')) lines.pop_back();
  return lines;
}
}  // namespace

void TForm4::Memo1Change() {
  if (showing_) return;
  StoreLayerDescription(currentLayer_, MemoLines(Memo1));
}

void TForm4::SetMemoLines(const std::vector<std::string>& lines) {
  QString all;
  for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + Q(lines[i]);
  Memo1->setPlainText(all);  // reaches the model through Memo1Change
}

// ---- changing the current layer -------------------------------------------------

void TForm4::StorePage1Fields() {
  HyperGrid1->StoreTable();
  HyperGrid2->StoreTable();
  MaskEdit4Exit();
  MaskEdit3Exit();
  MaskEdit5Exit();
  // A hidden emission group was not edited; only a shown one is stored.
  if (Panel3->isVisible() || Panel3->isVisibleTo(this)) {
    if (leftGroup_->isVisibleTo(Panel3)) MaskEdit1Exit();
    if (rightGroup_->isVisibleTo(Panel3) && MaskEdit2->isVisibleTo(rightGroup_)) MaskEdit2Exit();
  }
  Model().StressAnalysis = CheckBox5->isChecked();
}

void TForm4::ChooseLayer(int L) {
  if (Model().LayerCount < 2) return;
  ChangeLayer(std::clamp(L, 1, Model().LayerCount), true);
}

void TForm4::ChangeLayer(int L, bool store) {
  if (store) StorePage1Fields();
  Model().GraphLayer = L;
  ShowLayer(L);
  {
    QSignalBlocker b1(TabControl1), b2(TabControl2);
    TabControl1->setCurrentIndex(L - 1);
    TabControl2->setCurrentIndex(L - 1);
  }
  TabControl1TabIndexVorig = TabControl2TabIndexVorig = L - 1;
  ReopenGraphOnLayer(L);
}

void TForm4::ReopenGraphOnLayer(int L) {
  // A closed graph window lingers until it is freed; only a shown one counts.
  if (!Links().graphWindowVisible || !Links().graphWindowVisible()) return;
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  if (L != 1) OpenGraphIn(Area() ? static_cast<QWidget*>(Area()) : this);
}

// ---- copy -----------------------------------------------------------------------------

void TForm4::Button2Click() {
  const int k = IntegerValue(MaskEdit6->text().toStdString()), L = currentLayer_;
  const bool wasCavity = Model().LayerCavity[L];
  const SolidLayerTables before = TakeSolidLayerTables(L);
  if (!CopyLayer(k, L)) return;
  // A layer that a copy makes a cavity gives back what it held when the
  // cavity is undone, as after a tick.
  if (Model().LayerCavity[L] && !wasCavity) solidBeforeCavity_[L] = before;
  if (!Model().LayerCavity[L]) solidBeforeCavity_[L].reset();
  ChangeLayer(L, false);
}

// ---- pages ------------------------------------------------------------------------------

int TForm4::CurrentPage() const { return TabbedNotebook1->currentIndex(); }

void TForm4::OnPageChanged(int page) {
  if (page == 1 && AnyCavity()) {
    ShowMessageBox(Txt(kTxtCavityPageLocked), MsgKind::Warning, MbOK);
    QSignalBlocker block(TabbedNotebook1);
    TabbedNotebook1->setCurrentIndex(0);
    shownPage_ = 0;
    return;
  }
  shownPage_ = page;
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  FormActivate();
  if (page == 1) ChangeLayerPage2(currentLayer_, false);
}

// ---- pictures and the Eurocode dialog -------------------------------------------

void TForm4::OpenPicture(LayerTableGrid* grid, int graphKind) {
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  Model().GraphKind = graphKind;
  Model().GraphLayer = currentLayer_;
  grid->StoreTable();
  OpenGraphIn(Area() ? static_cast<QWidget*>(Area()) : this);
}

void TForm4::OpenEurocode(int code) {
  Model().GraphLayer = currentLayer_;
  CodeEurocode = code;
  OpenEurocodeDialog(Area());
}

void TForm4::ApplyEurocodeFill(EurocodeTableCode code, const EurocodeFill& fill) {
  LayerTableGrid* grid = nullptr;
  switch (code) {
    case kEcConductivity: grid = HyperGrid1; break;
    case kEcSpecificHeat: grid = HyperGrid2; break;
    case kEcEModulus: grid = HyperGrid3; break;
    case kEcExpansion: grid = HyperGrid6; break;
    case kEcStrength: grid = StringGrid1; break;
  }
  if (!grid) return;
  grid->SetLayer(currentLayer_);
  grid->ShowPoints(fill.Points, 8, 2, 8, code == kEcEModulus ? 2 : 3);
  if (fill.SetsDensity) {
    // A density typed in the field counts as the layer's before the question.
    MaskEdit3Exit();
    if (AgreeToEurocodeDensity(currentLayer_) && StoreLayerDensity(currentLayer_, kEurocodeDensity))
      ShowNumber(MaskEdit3, kEurocodeDensity, 8, 3);
  }
  // The layer's own description goes only after Yes; No keeps it, and the
  // table is filled all the same.
  if (AgreeToEurocodeDescription(currentLayer_, MemoLines(Memo1), fill.Description)) SetMemoLines(fill.Description);
}

// ---- material files ----------------------------------------------------------------

void TForm4::BitBtn16Click() {
  const QString file = ChooseMaterialFile ? ChooseMaterialFile(false) : QString();
  if (!file.isEmpty()) LoadMaterialFromFile(file.toStdString());
}

void TForm4::BitBtn17Click() {
  const QString file = ChooseMaterialFile ? ChooseMaterialFile(true) : QString();
  if (!file.isEmpty()) SaveMaterialToFile(MaterialFileNameFor(file.toStdString()));
}

void TForm4::LoadMaterialFromFile(const std::string& fileName) {
  MaterialFileData data;
  int tables = 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = LoadMaterialFileWhole(fileName, data, tables);
  QApplication::restoreOverrideCursor();
  // A file that cannot be read whole changes nothing of the form.
  if (!ok) return;
  SetMemoLines(data.Description);
  // The file's density is the layer's at once, as it stands in the file (a
  // density the file cannot have is refused as a typed one is).
  if (StoreLayerDensity(currentLayer_, data.Density)) ShowNumber(MaskEdit3, data.Density, 8, 3);
  LayerTableGrid* grids[kMaterialTableCount] = {HyperGrid1, HyperGrid2, HyperGrid3, HyperGrid6, StringGrid1};
  for (int t = 0; t < tables; ++t) {
    grids[t]->SetLayer(currentLayer_);
    grids[t]->ShowPoints(data.Tables[t], 8, 3, 7, 3);
  }
  setWindowTitle(T(59) + Q(fileName));
  for (LayerTableGrid* g : grids) {
    g->SetLayer(currentLayer_);
    g->StoreTable();
  }
  SaveMaterialFolder(fileName);
}

void TForm4::SaveMaterialToFile(const std::string& fileName) {
  MaterialFileData data;
  data.Description = MemoLines(Memo1);
  data.Density = Num(MaskEdit3);
  LayerTableGrid* grids[kMaterialTableCount] = {HyperGrid1, HyperGrid2, HyperGrid3, HyperGrid6, StringGrid1};
  for (int t = 0; t < kMaterialTableCount; ++t) {
    for (const auto& [temp, value] : grids[t]->Cells(std::min(grids[t]->CountFieldValue(), kMaxTablePoints)))
      data.Tables[t].push_back({TextToNumber(temp), TextToNumber(value)});
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  WriteMaterialFile(fileName, data, MaterialFileKind::Layer);
  QApplication::restoreOverrideCursor();
  SaveMaterialFolder(fileName);
}

// ---- OK, Cancel and closing ----------------------------------------------------------

void TForm4::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  ProblemModel& m = Model();
  m.ExampleLoaded = false;
  m.ProblemModified = true;
  StorePage1Fields();
  bool passed = ValidateLayerTables([this](int n) {
    if (CurrentPage() != 0) {
      QSignalBlocker block(TabbedNotebook1);
      TabbedNotebook1->setCurrentIndex(0);
    }
    ChangeLayer(n, false);
  });
  if (m.StressAnalysis && !AnyCavity()) passed = CheckPage2AtOk() && passed;
  if (!passed) return;
  InputFormConfirmed(this);
  EmergencyClose = false;
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TForm4::BitBtn2Click() {
  EmergencyClose = false;
  // Only into the problem the form opened on.
  if (opened_ && Model().ProblemSerial == openedProblem_) opened_->GiveBackTo(Model());
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TForm4::closeEvent(QCloseEvent* event) {
  if (EmergencyClose && ShowMessageBox(Txt(kTxtEmergencyClose), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    event->ignore();
    EmergencyClose = true;
    return;
  }
  // Closed without its checks, the form leaves what it holds in the problem:
  // a changed problem, to be saved or asked about like any other change.
  if (EmergencyClose && InputChangedSinceOpening()) {
    Model().ProblemModified = true;
    Model().ExampleLoaded = false;
  }
  EmergencyClose = true;
  InputFormClosed(this);
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  event->accept();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  // A page that has laid out a change of its content tells its scroll area,
  // so that the form learns the size it now needs.
  if (event->type() == QEvent::LayoutRequest)
    for (int i = 0; i < TabbedNotebook1->count(); ++i)
      if (auto* page = qobject_cast<QScrollArea*>(TabbedNotebook1->widget(i)); page && page->widget() == watched)
        QMetaObject::invokeMethod(page, [page] { page->updateGeometry(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

bool TForm4::event(QEvent* event) {
  const bool done = QWidget::event(event);
  // The form's layout has taken in the size its pages need.
  if (event->type() == QEvent::LayoutRequest)
    QMetaObject::invokeMethod(this, &TForm4::GrowWithinWorkspace, Qt::QueuedConnection);
  return done;
}

void TForm4::GrowWithinWorkspace() {
  QMdiSubWindow* sub = SubWindow();
  if (!sub || sub->isMaximized() || sub->isMinimized()) return;
  const QSize hint = sub->sizeHint();
  QSize wanted = sub->size().expandedTo(hint);
  // Lower than its page needs, the form scrolls the page up and down beside
  // a scroll bar, which takes room beside the page's own width: without it
  // the page would have to scroll sideways too.
  if (QMdiArea* area = Area()) {
    const QSize room = area->viewport()->size();
    if (hint.height() > room.height())
      wanted.setWidth(std::max(wanted.width(), hint.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    // One resize to the size it keeps: a form grown beyond the workspace and
    // shrunk back lets its page lay out its scroll bars for the larger size.
    if (!room.isEmpty()) wanted = wanted.boundedTo(room).expandedTo(sub->size().boundedTo(room));
  }
  if (wanted != sub->size()) sub->resize(wanted);
  FitIntoWorkspace(sub);
}

void TForm4::HelpClick() {
  if (Links().showHelp) Links().showHelp(110);
}

QMdiSubWindow* TForm4::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QMdiArea* TForm4::Area() const {
  QMdiSubWindow* sub = SubWindow();
  return sub ? sub->mdiArea() : nullptr;
}

TForm4* OpenLayersForm(QMdiArea* area) {
  // A form open over the same layers or surfaces is settled first; the user
  // may go back to it instead.
  if (!SettleInputFormsOver(LayersFormInput::kParts)) return nullptr;
  CloseOpenSingleChild(Form4, &TForm4::EmergencyClose);
  // The graph window asks whether the form is open.
  Links().layersFormExists = [] { return !Form4.isNull(); };
  Model().ResultsValid = false;
  Model().GraphForInput = true;
  auto* form = new TForm4;
  Form4 = form;
  InputFormHooks hooks;
  hooks.parts = LayersFormInput::kParts;
  hooks.holdsUnconfirmedInput = [form] { return form->HoldsUnconfirmedInput(); };
  hooks.confirm = [form] { form->BitBtn1Click(); };
  hooks.giveUp = [form] { form->BitBtn2Click(); };
  hooks.rebase = [form](unsigned parts) { form->KeepConfirmedInput(parts); };
  RegisterInputForm(form, std::move(hooks));
  if (area) {
    // Every return to the form renews its copy and shows the model again.
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); }, ChildLayout::Fixed);
    ShowKeepingPosition(sub, "Form4");
  } else {
    form->show();
  }
  form->FormActivate();
  // As large as the form needs with its texts, once its layouts have taken
  // them in.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  form->GrowWithinWorkspace();
  return form;
}

}  // namespace kalorvisto
