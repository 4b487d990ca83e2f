#include "model3d/ui/geometry3d_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model3d/category_generation.h"
#include "model3d/mesh_grid.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/eurocode3d_dialog.h"
#include "model3d/ui/mesh_block_grid.h"
#include "model3d/ui/model_form_pieces.h"
#include "model3d/ui/node_panel.h"
#include "platform/ui/command_triggers.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "platform/ui/form_scaling.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace form3d;

QPointer<TGeometrie3D> Geometrie3D;

namespace {

constexpr int kHelpContext = 500;
// The name under which the form's position is kept between runs.
const QString kPlacementName = QStringLiteral("Geometrie3D");

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
std::string S(const QString& q) { return q.toStdString(); }

}  // namespace

// ---- creation -------------------------------------------------------------------------

TGeometrie3D::TGeometrie3D(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QWidget(this);
  parts_ = new QGridLayout(body);
  parts_->setContentsMargins(0, 0, 0, 0);
  // The mesh part is as wide as its block grid needs; the node and the
  // category parts share what is left. They stand in a row where the
  // workspace is wide enough, else the mesh part stands above the node part
  // (ArrangeParts); on a workspace too low for them (a low screen, a large
  // screen format) the parts scroll, whole, above the buttons.
  BuildMeshPart();  // meshPart_
  nodeBox_ = BuildNodePart();
  categoryBox_ = BuildCategoryPart();
  ArrangeParts(true);
  scroll_ = NewFormScrollArea(this, body);
  outer->addWidget(scroll_, 1);
  outer->addLayout(BuildButtonRow());
  AddShortcuts();
  StartBlinking();
  CheckBlocksWhenTheGridIsLeft();

  // FormCreate
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  SetGeometry3DTexts();
  FillBaseMaterialList();
  {
    QSignalBlocker b(Edit1);
    Edit1->setText(QString::number(d.AantalBlokkenXRichting));
  }
  d.InitialisatieRandKnoop = true;
  categoryPanel_->SetVisibleCategory(std::clamp(d.BasisMatCat, 1, d.NCategorien));
  opened_ = TakeModel3DFormState(d);
  openedProblem_ = Model().ProblemSerial;
}

bool TGeometrie3D::HoldsUnconfirmedInput() {
  if (Model().ProblemSerial != openedProblem_) return false;
  // The wizard's volumes reach the model at its own OK: an open wizard is
  // input still going on.
  if (GeneratieCategorien) return true;
  TakeTypedInput(this);
  categoryPanel_->StoreVisibleCategory();
  return !Model3DFormInputAsIn(Model().Data3D, opened_);
}

void TGeometrie3D::ConfirmInput() {
  if (GeneratieCategorien) {
    GeneratieCategorien->BitBtn1Click();
    if (GeneratieCategorien && GeneratieCategorien->isVisible()) return;
  }
  BitBtn1Click();
}

TGeometrie3D::~TGeometrie3D() = default;

QHBoxLayout* TGeometrie3D::BuildButtonRow() {
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  BitBtn1->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  connect(BitBtn1, &QPushButton::clicked, this, &TGeometrie3D::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TGeometrie3D::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TGeometrie3D::HelpClick);
  return buttons;
}

void TGeometrie3D::AddShortcuts() {
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, &TGeometrie3D::BitBtn2Click);
  addAction(escape);
  auto* help = new QAction(this);
  help->setShortcut(Qt::Key_F1);
  help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QAction::triggered, this, &TGeometrie3D::HelpClick);
  addAction(help);
}

void TGeometrie3D::StartBlinking() {
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, nodePanel_, &NodePanel::BlinkWizardButton);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setInterval(750);
  connect(Timer2, &QTimer::timeout, categoryPanel_, &CategoryPanel::BlinkCount);
  Timer2->start();
}

void TGeometrie3D::CheckBlocksWhenTheGridIsLeft() {
  // Leaving the block grid stores and checks it; the buttons that check the
  // blocks themselves (OK, generate) are left to do so once.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!old || !now || !StringGrid1) return;
    const bool wasIn = old == StringGrid1 || StringGrid1->isAncestorOf(old);
    const bool nowIn = now == StringGrid1 || StringGrid1->isAncestorOf(now);
    if (!wasIn || nowIn || !isAncestorOf(now) || now == BitBtn1 || now == BitBtn4 || now == BitBtn2) return;
    QMetaObject::invokeMethod(this, [this] { StringGrid1Exit(); }, Qt::QueuedConnection);
  });
}

QWidget* TGeometrie3D::BuildMeshPart() {
  auto* box = Panel(this);
  auto* v = new QVBoxLayout(box);
  LabelEffect3 = Heading(box);
  v->addWidget(LabelEffect3);
  auto* base = new QHBoxLayout;
  LabelEffect4 = new QLabel(box);
  Label14 = new QLabel(box);
  ComboBox1 = new QComboBox(box);
  ComboBox1->setEditable(false);
  Shape2 = Swatch(box);
  base->addWidget(LabelEffect4);
  base->addWidget(Label14);
  base->addWidget(ComboBox1);
  base->addWidget(Shape2);
  base->addStretch(1);
  v->addLayout(base);
  Label25 = new QLabel(box);
  v->addWidget(Label25);
  TabControl2 = new QTabBar(box);
  TabControl2->setShape(QTabBar::RoundedNorth);
  TabControl2->setFocusPolicy(Qt::NoFocus);
  TabControl2->setExpanding(false);
  // All three directions stay in sight: the part is never narrower than its tabs.
  TabControl2->setUsesScrollButtons(false);
  TabControl2->setElideMode(Qt::ElideNone);
  for (int i = 0; i < 3; ++i) TabControl2->addTab(QString());
  v->addWidget(TabControl2);
  blocks_ = new MeshBlockGrid(box);
  v->addWidget(blocks_, 1);
  // The grid's components under the form's names.
  LabelEffect1 = blocks_->DirectionHeading();
  Label21 = blocks_->CountLabel();
  Edit1 = blocks_->CountField();
  SpinUp = blocks_->UpButton();
  SpinDown = blocks_->DownButton();
  StringGrid1 = blocks_->Grid();
  BitBtn4 = new QPushButton(box);
  v->addWidget(BitBtn4);
  Label26 = new QLabel(box);
  Label26->setVisible(false);
  v->addWidget(Label26);

  meshPart_ = box;
  connect(TabControl2, &QTabBar::currentChanged, this, [this](int dir) {
    if (updating_) return;
    // The blocks of the direction left are stored and checked; the change
    // proceeds whatever the check says.
    ReadAndValidateBlockGrid(blocks_->Direction());
    ShowBlocks(dir);
  });
  connect(BitBtn4, &QPushButton::clicked, this, &TGeometrie3D::BitBtn4Click);
  NameProblemCommand(BitBtn4, ProblemCommand::ModelFormGeneratedGrid);
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  return box;
}

QWidget* TGeometrie3D::BuildNodePart() {
  auto* p = nodePanel_ = new NodePanel(this);
  connect(p, &NodePanel::listedCategoryChosen, this, &TGeometrie3D::ComboBox2Change);
  connect(p, &NodePanel::viewClicked, this, &TGeometrie3D::SpeedButton10Click);
  NameProblemCommand(p->SpeedButton10, ProblemCommand::ModelFormGridView);
  connect(p, &NodePanel::wizardClicked, this, &TGeometrie3D::BitBtn7Click);
  return p;
}

QWidget* TGeometrie3D::BuildCategoryPart() {
  auto* p = categoryPanel_ = new CategoryPanel(this);
  // The category shown: the node part lists its nodes.
  connect(p, &CategoryPanel::categoryShown, nodePanel_, &NodePanel::ListCategory);
  connect(p, &CategoryPanel::countChanged, this, &TGeometrie3D::FollowCategoryCount);
  connect(p, &CategoryPanel::eurocodeClicked, this, &TGeometrie3D::OpenEurocode);
  connect(p, &CategoryPanel::pictureClicked, this, &TGeometrie3D::OpenPicture);
  connect(p, &CategoryPanel::fileButtonClicked, this, [this](bool save) {
    if (save)
      BitBtn17Click();
    else
      BitBtn16Click();
  });
  return p;
}

void TGeometrie3D::SetGeometry3DTexts() {
  setWindowTitle(T(767));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  LabelEffect3->setText(T(1098));
  LabelEffect4->setText(T(974));
  Label25->setText(T(1102));
  TabControl2->setTabText(0, "X - " + T(770));
  TabControl2->setTabText(1, "Y - " + T(770));
  TabControl2->setTabText(2, T(1101) + " Z - " + T(770));
  blocks_->SetTexts();
  BitBtn4->setText(T(771));
  BitBtn4->setToolTip(T(799));
  Label14->setText(T(772));
  ComboBox1->setToolTip(T(800));
  nodePanel_->SetTexts();
  categoryPanel_->SetTexts();
  FitMeshPart();
  FitNodeTable();
}

void TGeometrie3D::ArrangeParts(bool inRow) {
  if (parts_->count() == 3 && partsInRow_ == inRow) return;
  partsInRow_ = inRow;
  for (QWidget* part : {meshPart_, nodeBox_, categoryBox_}) parts_->removeWidget(part);
  for (int i = 0; i < 3; ++i) {
    parts_->setColumnStretch(i, 0);
    parts_->setRowStretch(i, 0);
  }
  if (inRow) {
    parts_->addWidget(meshPart_, 0, 0);
    parts_->addWidget(nodeBox_, 0, 1);
    parts_->addWidget(categoryBox_, 0, 2);
    parts_->setColumnStretch(1, 3);
    parts_->setColumnStretch(2, 6);
  } else {
    parts_->addWidget(meshPart_, 0, 0);
    parts_->addWidget(nodeBox_, 1, 0);
    parts_->addWidget(categoryBox_, 0, 1, 2, 1);
    parts_->setColumnStretch(0, 3);
    parts_->setColumnStretch(1, 6);
    parts_->setRowStretch(0, 2);
    parts_->setRowStretch(1, 3);
  }
}

int TGeometrie3D::PartsInRowWidth() const {
  auto least = [](const QWidget* w) { return std::max(w->minimumWidth(), w->minimumSizeHint().width()); };
  const int spacing = parts_->horizontalSpacing() >= 0 ? parts_->horizontalSpacing()
                                                        : style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  return least(meshPart_) + least(nodeBox_) + least(categoryBox_) + 2 * std::max(spacing, 0);
}

void TGeometrie3D::ArrangePartsFor(int width) {
  // Room for a scroll bar that a low workspace brings.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ArrangeParts(PartsInRowWidth() + bar <= width);
}

void TGeometrie3D::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scroll_) ArrangePartsFor(scroll_->width() - 2 * scroll_->frameWidth());
}

void TGeometrie3D::FitToWorkspace() {
  QMdiSubWindow* sub = SubWindow();
  QMdiArea* area = Area();
  if (!sub || !area) return;
  // The parts in a row where the workspace is wide enough for them.
  const int around = sub->width() - scroll_->width() + 2 * scroll_->frameWidth();
  ArrangePartsFor(area->viewport()->width() - around);
  layout()->activate();
  // The form opens as large as its parts want, and at least 1500 × 900
  // where the workspace allows, never beyond it.
  SizeToItsBody(sub, scroll_, QSize(std::min(1500, area->viewport()->width()), std::min(900, area->viewport()->height())));
}

void TGeometrie3D::FitNodeTable() {
  // The designed widths grow with the screen format, and a column is never
  // narrower than its caption in the language shown.
  nodePanel_->FitNodeTable(AppliedScaleFactor(this));
  categoryPanel_->FitTables();
}

void TGeometrie3D::FitMeshPart() {
  if (!meshPart_) return;
  // The part is wide enough for all five columns of its block grid and for
  // the three direction tabs, so no caption or value is cut.
  const int grid = blocks_->FitColumns();
  const QMargins m = meshPart_->layout()->contentsMargins();
  meshPart_->setMinimumWidth(std::max(grid, TabControl2->sizeHint().width()) + m.left() + m.right());
}

// ---- activation -------------------------------------------------------------------------

void TGeometrie3D::FormActivate() {
  TData3D& d = Model().Data3D;
  if (Model().ProblemSerial != openedProblem_) {
    // The problem was replaced while the form stayed open: Cancel gives
    // back the new problem as the form first shows it.
    opened_ = TakeModel3DFormState(d);
    openedProblem_ = Model().ProblemSerial;
  }
  SizeCategoryArrays3D(d);
  for (int dir = 0; dir < 3; ++dir) SizeBlockArrays(d, dir);
  // The texts follow a language switched while the form was open.
  SetGeometry3DTexts();
  categoryPanel_->ShowCount();
  FillBaseMaterialList();
  categoryPanel_->RebuildTabs();
  EnableWizardControls();
  ShowBlocks(Direction());
  nodePanel_->FillNodeCategoryGrid(false);
  // A mesh generated before the form opened is as generated as one made
  // here: its node count shows as after the button.
  if (CoordinatesFollowBlocks(d)) ShowGeneratedNodeCount();
  nodePanel_->FillListedCategoryList();
  // The state given back is taken again once the first activation has sized
  // the arrays and the node categories to the mesh, so that opening alone
  // changes nothing.
  if (!activated_) {
    activated_ = true;
    opened_ = TakeModel3DFormState(d);
  }
  d.InitialisatieRandKnoop = true;
  // The category shown stays when the form comes back to the front; it is
  // gone only when the count was lowered elsewhere.
  categoryPanel_->ShowCategory(std::clamp(categoryPanel_->VisibleCategory(), 1, d.NCategorien));
}

void TGeometrie3D::FillBaseMaterialList() {
  const TData3D& d = Model().Data3D;
  QSignalBlocker b(ComboBox1);
  ComboBox1->clear();
  if (d.NCategorien < 2) {
    ComboBox1->addItem("1");
    ComboBox1->setEnabled(false);
  } else {
    for (int c = 1; c <= d.NCategorien; ++c) ComboBox1->addItem(QString::number(c));
    ComboBox1->setEnabled(true);
    ComboBox1->setCurrentIndex(std::clamp(d.BasisMatCat, 1, d.NCategorien) - 1);
  }
  SetSwatch(Shape2, LeadingWholeNumber(S(ComboBox1->currentText())));
}

// ---- mesh blocks --------------------------------------------------------------------------

int TGeometrie3D::Direction() const { return std::clamp(TabControl2->currentIndex(), 0, 2); }

void TGeometrie3D::ShowBlocks(int dir) {
  const bool was = updating_;
  updating_ = true;
  {
    QSignalBlocker tb(TabControl2);
    TabControl2->setCurrentIndex(dir);
  }
  blocks_->ShowBlocks(dir);
  updating_ = was;
}

bool TGeometrie3D::ReadAndValidateBlockGrid(int direction) {
  TData3D& d = Model().Data3D;
  SizeBlockArrays(d, direction);
  // The grid shows the blocks of the shown direction; its cells are in the
  // model already as they were typed.
  const std::string msg = BlockCheckMessage(d, direction);
  if (!msg.empty()) {
    ShowMessageBox(msg, MsgKind::Error, MbOK);
    return false;
  }
  ComputeMeshTotals(d);
  return true;
}

void TGeometrie3D::StringGrid1Exit() { ReadAndValidateBlockGrid(blocks_->Direction()); }

void TGeometrie3D::BitBtn4Click() {
  // The mesh made is shown in the 3D view: through the roads of the
  // commands, which settle the other open forms first.
  RunWindowCommand(ProblemCommand::ModelFormGeneratedGrid, this, [this] { GenerateMesh(true); });
}

bool TGeometrie3D::GenerateMesh(bool applyStoredVolumes) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool ok = GenerateMeshFromBlocks(d, true);
  if (!ok) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  // Every node now has the base category. The volumes the model holds are
  // listed in the report as giving their nodes a category: the new grid
  // gets them again, so that what the calculation uses is what the report
  // says, and the user is told.
  const ActiveKinds applied = applyStoredVolumes ? ApplyStoredVolumes(d, {}) : ActiveKinds{};
  nodePanel_->FillNodeCategoryGrid(true);
  // A new mesh belongs to other input: no stored result is of it. It
  // changes the problem at the form's OK, and until then the commands that
  // save or calculate ask about it first.
  m.ResultsValid = false;
  m.TemperatureMode = false;
  const bool outerOnly = d.AlleenBuitenOmtrek, volumes = d.VolumeEntiteitenTonen;
  d.AlleenBuitenOmtrek = d.VolumeEntiteitenTonen = false;
  d.RegisterGebruiken = false;
  // A new view opened here must not read the stored display settings.
  if (RasterGrafischWeergeven && Links().open3DView) Links().open3DView();
  d.AlleenBuitenOmtrek = outerOnly;
  d.VolumeEntiteitenTonen = volumes;
  d.RegisterGebruiken = true;
  d.AllesTegelijkGenereren = false;
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = false;
  ShowGeneratedNodeCount();
  int c = 1;
  nodePanel_->ListNodesOfCategory(c);
  QApplication::restoreOverrideCursor();
  if (AnyKind(applied)) ShowMessageBox(VolumesAppliedAgainMessage(d, applied), MsgKind::Information, MbOK);
  return true;
}

void TGeometrie3D::ShowGeneratedNodeCount() {
  const TData3D& d = Model().Data3D;
  Label26->setText(T(778) + QString::number(static_cast<long long>(d.NX) * d.NY * d.NZ));
  Label26->setVisible(true);
}

// ---- the base material and the node part ----------------------------------------------------

void TGeometrie3D::ComboBox1Change() {
  TData3D& d = Model().Data3D;
  const int c = LeadingWholeNumber(S(ComboBox1->currentText()));
  if (c < 1 || c > d.NCategorien) return;
  d.BasisMatCat = c;
  SetSwatch(Shape2, c);
  categoryPanel_->ChooseCategory(c);
}

void TGeometrie3D::ComboBox2Change() {
  int c = 1;
  nodePanel_->ListNodesOfCategory(c);
  categoryPanel_->ChooseCategory(c);
}

void TGeometrie3D::SpeedButton10Click() {
  if (!Links().open3DView) {
    ShowMessageBox(Txt(kTxtNo3DViewYet), MsgKind::Information, MbOK);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The main window's mesh view of the blocks this form holds, through the
  // roads of the commands, which settle the other open forms first.
  if (Links().runCommand) {
    RunWindowCommand(ProblemCommand::ModelFormGridView, this, [] {
      Model().Data3D.AlleenBuitenOmtrek = false;
      if (Links().showMeshView) Links().showMeshView();
    });
  } else {
    Model().Data3D.AlleenBuitenOmtrek = false;
    Links().open3DView();
  }
  QApplication::restoreOverrideCursor();
}

void TGeometrie3D::BitBtn7Click() {
  if (!Links().openCategoryWizard) {
    ShowMessageBox(Txt(kTxtNoWizardYet), MsgKind::Information, MbOK);
    return;
  }
  Links().openCategoryWizard();
}

// ---- the category part ----------------------------------------------------------------------

void TGeometrie3D::EnableWizardControls() {
  const bool several = Model().Data3D.NCategorien >= 2;
  nodePanel_->ShowForSeveralCategories(several);
  categoryPanel_->ShowForSeveralCategories(several);
}

void TGeometrie3D::FollowCategoryCount() {
  EnableWizardControls();
  FillBaseMaterialList();
  nodePanel_->RefillListedCategories();
}

void TGeometrie3D::OpenEurocode(int code) {
  categoryPanel_->StoreVisibleCategory();
  CodeEurocode = code;
  OpenEurocode3DDialog(Area(), code == 1);
}

void TGeometrie3D::OpenPicture(int graphKind) {
  categoryPanel_->StoreTable(graphKind == 5);
  ProblemModel& m = Model();
  if (!Links().openGraphWindow) {
    ShowMessageBox(Txt(kTxtNoGraphWindow), MsgKind::Information, MbOK);
    return;
  }
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  m.GraphKind = graphKind;
  m.GraphLayer = categoryPanel_->VisibleCategory();
  m.GraphForInput = true;
  Links().openGraphWindow(Area() ? static_cast<QWidget*>(Area()) : this);
}

// ---- material files ------------------------------------------------------------------------

void TGeometrie3D::BitBtn16Click() {
  QString file;
  if (ChooseMaterialFile) {
    file = ChooseMaterialFile(false);
  } else {
    file = QFileDialog::getOpenFileName(this, T(718) + T(720), Q(ReadMaterialFolder()),
                                        "Properties data (*.TempData)");
  }
  if (file.isEmpty()) return;
  LoadMaterialFromFile(S(file));
}

void TGeometrie3D::BitBtn17Click() {
  QString file;
  if (ChooseMaterialFile) {
    file = ChooseMaterialFile(true);
  } else {
    file = QFileDialog::getSaveFileName(this, T(719) + T(720), QString(), "Properties data (*.TempData)");
  }
  if (file.isEmpty()) return;
  categoryPanel_->SaveMaterialToFile(MaterialFileNameFor(S(file)));
}

bool TGeometrie3D::LoadMaterialFromFile(const std::string& fileName) {
  if (!categoryPanel_->LoadMaterialFromFile(fileName)) return false;
  setWindowTitle(T(59) + Q(fileName));
  return true;
}

// ---- OK, Cancel, closing ------------------------------------------------------------------------

void TGeometrie3D::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  categoryPanel_->StoreVisibleCategory();
  TData3D& d = Model().Data3D;
  const Model3DCheck check = CheckModel3DInput(d);
  if (!check.Message.empty()) {
    ShowMessageBox(check.Message, MsgKind::Error, MbOK);
    if (check.Category > 0) categoryPanel_->ChooseCategory(check.Category);
    if (check.Direction >= 0) ShowBlocks(check.Direction);
    if (check.Node > 0) nodePanel_->ShowNode(check.Node);
    return;
  }
  ComputeMeshTotals(d);
  d.BasisMatCat = std::clamp(LeadingWholeNumber(S(ComboBox1->currentText())), 1, d.NCategorien);
  Model().ResultsValid = false;
  // The model now differs from its project file until it is saved.
  Model().ProblemModified = true;
  InputFormConfirmed(this);
  accepted_ = true;
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

// Cancel, as Escape, the close box and the main window's closing: the model
// is given back in closeEvent.
void TGeometrie3D::BitBtn2Click() {
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TGeometrie3D::DropPendingInput() {
  updating_ = true;
  // Typing ends here, not when the hidden form loses the focus after the
  // model has been given back.
  blocks_->EndInput();
  categoryPanel_->EndInput();
  DropCellEditorsAndFocus(this);
}

void TGeometrie3D::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  Timer2->stop();
  // The wizard belongs to this form and goes with it, before the model is
  // given back, so that nothing typed there is stored afterwards.
  if (GeneratieCategorien) GeneratieCategorien->CloseWithItsForm();
  // So does the Eurocode dialog, which fills this form's category: left
  // open it would fill a form opened later.
  if (VolgensEurocode3D) CloseWorkspaceChild(VolgensEurocode3D);
  DropPendingInput();
  // Only into the problem the form opened on, and only where the form
  // changed something; the modified flag is the OK's to raise.
  if (!accepted_ && Model().ProblemSerial == openedProblem_ && !Model3DFormInputAsIn(Model().Data3D, opened_))
    RestoreModel3DFormState(Model().Data3D, opened_);
  InputFormClosed(this);
  if (Links().close3DView) Links().close3DView();
  if (QMdiSubWindow* sub = SubWindow(); sub && sub->isVisible()) SaveWindowPosition(sub, kPlacementName);
  event->accept();
}

void TGeometrie3D::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange || !BitBtn1) return;
  // A language switched while the form is open: what was typed is stored
  // first, then every caption and every composed label is shown anew.
  categoryPanel_->StoreVisibleCategory();
  FormActivate();
  // The other language's captions may no longer fit beside each other.
  if (scroll_) ArrangePartsFor(scroll_->width() - 2 * scroll_->frameWidth());
}

void TGeometrie3D::HelpClick() {
  if (Links().showHelp) Links().showHelp(kHelpContext);
}

QMdiSubWindow* TGeometrie3D::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QMdiArea* TGeometrie3D::Area() const {
  QMdiSubWindow* sub = SubWindow();
  return sub ? sub->mdiArea() : nullptr;
}

TGeometrie3D* OpenGeometry3DForm(QMdiArea* area) {
  // A form open over the mesh (an instance of this one, the boundary form
  // on the faces, a node's category dialog) is settled first; the user may
  // go back to it instead.
  if (!SettleInputFormsOver(Model3DFormState::kParts)) return nullptr;
  CloseOpenSingleChild(Geometrie3D);
  Model().ResultsValid = false;
  auto* form = new TGeometrie3D;
  Geometrie3D = form;
  InputFormHooks hooks;
  hooks.parts = Model3DFormState::kParts;
  hooks.holdsUnconfirmedInput = [form] { return form->HoldsUnconfirmedInput(); };
  hooks.confirm = [form] { form->ConfirmInput(); };
  hooks.giveUp = [form] { form->BitBtn2Click(); };
  RegisterInputForm(form, std::move(hooks));
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // At its own size even when another window is maximized.
    ShowInOwnPlace(sub);
    form->FitToWorkspace();
    sub->move(0, 0);
    // The form comes back where the user left it, wholly within the
    // workspace; its size follows the workspace as above.
    RestoreWindowPosition(sub, kPlacementName);
    FitIntoWorkspace(sub);
  } else {
    form->show();
  }
  form->FormActivate();
  return form;
}

}  // namespace kalorvisto
