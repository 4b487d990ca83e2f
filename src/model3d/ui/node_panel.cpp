/*
 * Shows the mesh nodes in a table where their categories are edited, and below it the nodes of one
 * listed category. An accepted edit reaches the lower list through categoryChanged, and a refused
 * one ends in a message box. Code that changes the categories in Model().Data3D directly must tell
 * both table models itself, as Button1Click does. The category box has to be filled before its
 * nodes are listed, because the listing reads the box's text.
 */
#include "model3d/ui/node_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/model_form_pieces.h"
#include "model3d/ui/node_table_model.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace form3d;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }
std::string S(const QString& q) { return q.toStdString(); }

}  // namespace

NodePanel::NodePanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* v = new QVBoxLayout(this);
  LabelEffect5 = Heading(this);
  v->addWidget(LabelEffect5);
  Label5 = new QLabel(this);
  v->addWidget(Label5);
  nodeModel_ = new NodeTableModel(this);
  StringGrid2 = new QTableView(this);
  StringGrid2->setModel(nodeModel_);
  StringGrid2->verticalHeader()->setVisible(false);
  // Rows of one height, never measured one by one: a mesh of millions of
  // nodes scrolls as fast as a small one.
  StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid2->verticalHeader()->setDefaultSectionSize(StringGrid2->fontMetrics().height() + 6);
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  // Stretch 3 here against 2 for the lower table divides the spare height 3 to 2.
  v->addWidget(StringGrid2, 3);
  Button1 = new QPushButton(this);
  v->addWidget(Button1);
  auto* listRow = new QHBoxLayout;
  Label19 = new QLabel(this);
  ComboBox2 = new QComboBox(this);
  Label20 = new QLabel(this);
  Shape1 = Swatch(this);
  SpeedButton10 = new QPushButton(this);
  SpeedButton10->setText("3D");
  listRow->addWidget(Label19);
  listRow->addWidget(ComboBox2);
  listRow->addWidget(Label20);
  listRow->addWidget(Shape1);
  listRow->addWidget(SpeedButton10);
  listRow->addStretch(1);
  v->addLayout(listRow);
  categoryNodes_ = new CategoryNodesModel(this);
  StringGrid3 = new QTableView(this);
  StringGrid3->setModel(categoryNodes_);
  StringGrid3->verticalHeader()->setVisible(false);
  StringGrid3->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid3->verticalHeader()->setDefaultSectionSize(StringGrid3->fontMetrics().height() + 6);
  StringGrid3->horizontalHeader()->setStretchLastSection(true);
  StringGrid3->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid3->setFocusPolicy(Qt::NoFocus);
  v->addWidget(StringGrid3, 2);
  Panel5 = form3d::Panel(this);
  auto* w = new QVBoxLayout(Panel5);
  Label16 = new QLabel(Panel5);
  Label23 = new QLabel(Panel5);
  BitBtn7 = new QPushButton(Panel5);
  w->addWidget(Label16);
  w->addWidget(Label23);
  w->addWidget(BitBtn7);
  v->addWidget(Panel5);

  connect(nodeModel_, &NodeTableModel::categoryRefused, this,
          [](const QString& msg) { ShowMessageBox(S(msg), MsgKind::Error, MbOK); });
  connect(nodeModel_, &NodeTableModel::categoryChanged, this, [this] { categoryNodes_->Refresh(); });
  connect(Button1, &QPushButton::clicked, this, &NodePanel::Button1Click);
  // activated comes only from a choice by the user, so the methods that set the box from code must
  // list the nodes themselves.
  connect(ComboBox2, &QComboBox::activated, this, [this] { emit listedCategoryChosen(); });
  connect(SpeedButton10, &QPushButton::clicked, this, &NodePanel::viewClicked);
  connect(BitBtn7, &QPushButton::clicked, this, &NodePanel::wizardClicked);
}

// Label5 and the lower table's header join a text with a number and are written by
// FillNodeCategoryGrid and ListNodesOfCategory. A change of language needs those calls too.
void NodePanel::SetTexts() {
  LabelEffect5->setText(T(1097));
  StringGrid2->setToolTip(T(796));
  Button1->setText(T(777));
  Button1->setToolTip(T(801));
  BitBtn7->setText(T(779));
  for (QWidget* w : std::initializer_list<QWidget*>{Panel5, BitBtn7}) w->setToolTip(T(794));
  Label16->setText(T(912));
  Label23->setText(T(975));
  Label19->setText(T(924));
  ComboBox2->setToolTip(T(822));
  Label20->setText(T(818));
  SpeedButton10->setToolTip(T(925));
}

void NodePanel::FitNodeTable(double factor) {
  const int designed[] = {80, 230, 90};
  QHeaderView* header = StringGrid2->horizontalHeader();
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    // The designed width grows with the factor but never falls below what the header needs: at
    // factor 1.5 the first column gets 120, or 130 if its caption asks for 130.
    StringGrid2->setColumnWidth(c, std::max(static_cast<int>(std::lround(designed[c] * factor)), header->sectionSizeHint(c)));
    total += StringGrid2->columnWidth(c);
  }
  // The table is as wide as its columns and its scroll bar: the category
  // column never hides behind the bar.
  StringGrid2->setMinimumWidth(total + 2 * StringGrid2->frameWidth() +
                               StringGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

void NodePanel::FillNodeCategoryGrid(bool meshGenerated) {
  TData3D& d = Model().Data3D;
  // Widened before multiplying: 2000 x 2000 x 2000 nodes is 8,000,000,000, more than 32 bits hold.
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  Label5->setText(T(778) + QString::number(n));
  // Nodes count from 1, so the array has one entry more than there are nodes: 10 x 20 x 30 gives
  // 6000 nodes and 6001 entries. A count above kMaxNodes3D is shown in the label but not
  // allocated.
  if (n >= 0 && n <= kMaxNodes3D && static_cast<long long>(d.CategorieNummer.size()) != n + 1) {
    // Nodes the blocks added since the last generation start in the base
    // category, never in category 0.
    const uint8_t base = static_cast<uint8_t>(std::clamp(d.BasisMatCat, 1, std::max(1, d.NCategorien)));
    // Existing entries stay with their node number, not with their place in the mesh; a smaller
    // mesh loses the entries at the end.
    d.CategorieNummer.resize(static_cast<std::size_t>(n) + 1, base);
  }
  // The coordinates are shown while they are those of the blocks: a mesh
  // generated before this form opened (by an earlier form, the mesh view,
  // a calculation) is generated all the same; one whose blocks changed
  // since is to be generated again.
  const bool show = CoordinatesFollowBlocks(d);
  // The table counts at least one row, even for a mesh without nodes. Only when the row count and
  // the coordinate display both still fit is it enough to announce the categories. A mesh just
  // generated may have as many nodes at other coordinates, so it always takes the full refresh.
  if (nodeModel_->rowCount() == std::max<long long>(std::min<long long>(n, d.CategorieNummer.size() - 1), 1) &&
      nodeModel_->WithCoordinates() == show && !meshGenerated)
    nodeModel_->CategoriesChanged();
  else
    nodeModel_->Refresh(show);
}

// `category` only carries the result out; its incoming value is not read. When the box holds no
// valid category it becomes 1, while the lower table and the swatch stay as they were.
void NodePanel::ListNodesOfCategory(int& category) {
  const TData3D& d = Model().Data3D;
  const QString header = T(kTxtNodeCategoryNodes) + ComboBox2->currentText();
  category = LeadingWholeNumber(S(ComboBox2->currentText()));
  if (category >= 1 && category <= d.NCategorien) {
    categoryNodes_->Show(category, header);
    SetSwatch(Shape1, category);
  } else {
    category = 1;
  }
}

void NodePanel::FillListedCategoryList() {
  const TData3D& d = Model().Data3D;
  // Read before the box is cleared, so the listed category survives a refill: with 5 listed and
  // only 3 categories left, 3 is kept at index 2. The clamp needs NCategorien to be at least 1.
  const int keep = std::clamp(LeadingWholeNumber(S(ComboBox2->currentText())), 1, d.NCategorien);
  QSignalBlocker b(ComboBox2);
  ComboBox2->clear();
  for (int c = 1; c <= d.NCategorien; ++c) ComboBox2->addItem(QString::number(c));
  ComboBox2->setCurrentIndex(keep - 1);
  int c = keep;
  ListNodesOfCategory(c);
}

// Goes back to the first entry, unlike FillListedCategoryList, and leaves the lower table and the
// swatch alone; ListCategory brings them in line with the box.
void NodePanel::RefillListedCategories() {
  const TData3D& d = Model().Data3D;
  QSignalBlocker b(ComboBox2);
  ComboBox2->clear();
  for (int c = 1; c <= d.NCategorien; ++c) ComboBox2->addItem(QString::number(c));
  ComboBox2->setCurrentIndex(0);
}

void NodePanel::ListCategory(int c) {
  {
    QSignalBlocker b(ComboBox2);
    // The box must be set first, since ListNodesOfCategory takes the category from its text.
    // Category 3 is entry 2.
    ComboBox2->setCurrentIndex(c - 1);
  }
  int listed = c;
  ListNodesOfCategory(listed);
}

void NodePanel::Button1Click() {
  // Writes into the record without passing through the node model's editing, so both tables are
  // told here.
  CopyFirstNodeCategory(Model().Data3D);
  nodeModel_->CategoriesChanged();
  categoryNodes_->Refresh();
}

void NodePanel::ShowNode(int64_t node) {
  // Node n stands in row n - 1, so `node` must be at least 1; column 2 is the category column.
  const QModelIndex idx = nodeModel_->index(static_cast<int>(node - 1), 2);
  StringGrid2->scrollTo(idx);
  StringGrid2->setCurrentIndex(idx);
}

void NodePanel::ShowForSeveralCategories(bool several) {
  BitBtn7->setEnabled(several);
  // Takes away the red or blue that blinking left behind: BlinkWizardButton returns at once for a
  // disabled button and would not change it any more.
  if (!several) BitBtn7->setStyleSheet(QString());
  Button1->setVisible(several);
}

void NodePanel::BlinkWizardButton() {
  if (!BitBtn7->isEnabled()) return;
  // Each call is one half of a blink, so the caller has to repeat it at an interval. Colour and
  // layout direction switch together.
  Schakelaar = !Schakelaar;
  BitBtn7->setStyleSheet(Schakelaar ? "color: red;" : "color: blue;");
  BitBtn7->setLayoutDirection(Schakelaar ? Qt::LeftToRight : Qt::RightToLeft);
}

}  // namespace kalorvisto
