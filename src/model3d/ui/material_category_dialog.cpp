#include "model3d/ui/material_category_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "model3d/model3d_input.h"
#include "platform/message_box.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/input_parts.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TKalorvistoMateriaalCategorie> KalorvistoMateriaalCategorie;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

int64_t MeshNodes() {
  const TData3D& d = Model().Data3D;
  return static_cast<int64_t>(d.NX) * d.NY * d.NZ;
}

QString Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

// "Grid point no. n; Coordinates: (x; y; z)": the node as its temperature
// graph names it, the coordinates apart by semicolons, which no decimal
// comma mistakes; without coordinates while the mesh has none for it.
QString NodeCaption(uint32_t node) {
  const TData3D& d = Model().Data3D;
  QString caption = T(936) + QString::number(node);
  if (node < 1 || d.NY < 1 || d.NZ < 1) return caption;
  const uint32_t n = node - 1, nz = static_cast<uint32_t>(d.NZ), ny = static_cast<uint32_t>(d.NY);
  const std::size_t i = n / (nz * ny), j = (n / nz) % ny, k = n % nz;
  if (i >= d.RasterCoordinaten.size() || j >= d.RasterCoordinaten[i].size() || k >= d.RasterCoordinaten[i][j].size())
    return caption;
  const VectorType& p = d.RasterCoordinaten[i][j][k];
  return caption + "; " + T(937) + ": (" + Trimmed(FormatNumber(p.x, 8, 8, 4)) + "; " +
         Trimmed(FormatNumber(p.y, 8, 8, 4)) + "; " + Trimmed(FormatNumber(p.z, 8, 8, 4)) + ")";
}

void Colour(QLabel* label, int category) {
  const TData3D& d = Model().Data3D;
  if (category < 1 || category > static_cast<int>(d.CategorieKleuren.size())) return;
  const TColor c = d.CategorieKleuren[category - 1];
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
  label->setPalette(p);
}

}  // namespace

TKalorvistoMateriaalCategorie::TKalorvistoMateriaalCategorie(uint32_t node, QWidget* parent)
    : QWidget(parent), node_(node), meshNodes_(MeshNodes()), openedProblem_(Model().ProblemSerial) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  LabelEffect1 = new QLabel(this);
  QFont f = LabelEffect1->font();
  f.setBold(true);
  LabelEffect1->setFont(f);
  v->addWidget(LabelEffect1);
  Label1 = new QLabel(this);
  v->addWidget(Label1);
  Label2 = new QLabel(this);
  v->addWidget(Label2);
  auto* row = new QHBoxLayout;
  Label3 = new QLabel(this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setEditable(true);
  row->addWidget(Label3);
  row->addWidget(ComboBox1);
  row->addStretch(1);
  v->addLayout(row);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  v->addLayout(buttons);

  // FormCreate
  const TData3D& d = Model().Data3D;
  // The caption names the node, so that the question about a category
  // chosen and not confirmed says which node it is for.
  setWindowTitle(T(944) + " - " + T(936) + QString::number(node_));
  // Wide enough for its caption, beside the frame's icon and buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
  LabelEffect1->setText(T(944));
  Label1->setText(NodeCaption(node_));
  Label3->setText(T(942));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  for (int c = 1; c <= std::max(1, d.NCategorien); ++c) ComboBox1->addItem(QString::number(c));
  ComboBox1->setCurrentIndex(0);
  int present = 0;
  if (node_ >= 1 && node_ < d.CategorieNummer.size()) present = d.CategorieNummer[node_];
  Label2->setText(T(941) + QString::number(present));
  Colour(Label2, present);
  Colour(Label3, 1);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  // Whatever the box shows from here on was chosen or typed by the user.
  connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { chosen_ = true; });
  connect(BitBtn1, &QPushButton::clicked, this, &TKalorvistoMateriaalCategorie::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TKalorvistoMateriaalCategorie::Close);
}

TKalorvistoMateriaalCategorie::~TKalorvistoMateriaalCategorie() = default;

void TKalorvistoMateriaalCategorie::ComboBox1Change() {
  Colour(Label3, ComboBox1->currentIndex() + 1);
  Label3->setText(T(942));
}

bool TKalorvistoMateriaalCategorie::HoldsUnconfirmedInput() const {
  if (!chosen_) return false;
  // The category the node already has changes nothing at OK.
  const TData3D& d = Model().Data3D;
  const int present = node_ >= 1 && node_ < d.CategorieNummer.size() ? d.CategorieNummer[node_] : -1;
  return LeadingWholeNumber(ComboBox1->currentText().toStdString()) != present;
}

void TKalorvistoMateriaalCategorie::BitBtn1Click() {
  TData3D& d = Model().Data3D;
  const int n = LeadingWholeNumber(ComboBox1->currentText().toStdString());
  if (n < 1 || n > d.NCategorien) {
    ShowMessageBox(Txt(943), MsgKind::Error, MbOK);
    return;
  }
  // The node must still be the one that was picked: a mesh generated anew
  // since then numbers other places, and another problem other nodes.
  if (node_ < 1 || Model().ProblemSerial != openedProblem_ || MeshNodes() != meshNodes_ || node_ >= d.CategorieNummer.size() ||
      static_cast<int64_t>(node_) > meshNodes_) {
    ShowMessageBox(Txt(kTxtNodeGone), MsgKind::Error, MbOK);
    Close();
    return;
  }
  if (d.CategorieNummer[node_] != n) {
    d.CategorieNummer[node_] = static_cast<uint8_t>(n);
    // Another material in a node is another problem: the stored results
    // are not its results, and the file does not hold it yet.
    Model().ResultsValid = false;
    Model().ProblemModified = true;
  }
  if (Links().redraw3DView) Links().redraw3DView();
  Close();
}

void TKalorvistoMateriaalCategorie::Close() {
  CloseWorkspaceChild(this);
}

void TKalorvistoMateriaalCategorie::closeEvent(QCloseEvent* event) {
  InputFormClosed(this);
  event->accept();
}

TKalorvistoMateriaalCategorie* OpenMaterialCategoryDialog(QMdiArea* area, uint32_t node) {
  // An open model form stays: the node picked in the view of its mesh joins
  // its input, which its OK confirms and its Cancel gives back.
  CloseOpenSingleChild(KalorvistoMateriaalCategorie);
  auto* dialog = new TKalorvistoMateriaalCategorie(node);
  KalorvistoMateriaalCategorie = dialog;
  // It writes the node at its OK only: a category chosen and not yet
  // confirmed is asked about before a command saves, calculates or replaces
  // the problem, as a form's unconfirmed input is.
  InputFormHooks hooks;
  hooks.parts = kInputPartOf<NodeCategories>;
  hooks.holdsUnconfirmedInput = [dialog] { return dialog->HoldsUnconfirmedInput(); };
  hooks.confirm = [dialog] { dialog->BitBtn1Click(); };
  hooks.giveUp = [dialog] { CloseWorkspaceChild(dialog); };
  RegisterInputForm(dialog, std::move(hooks));
  if (area) {
    // A fixed dialog: its own size, in front of a maximized window.
    AddWorkspaceChild(area, dialog, {}, ChildLayout::Fixed)->show();
  } else {
    dialog->show();
  }
  return dialog;
}

}  // namespace kalorvisto
