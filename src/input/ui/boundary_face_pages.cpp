#include "input/ui/boundary_face_pages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "input/field_value.h"

#include "input/ui/boundary_form.h"
#include "input/ui/boundary_number_cells.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {
constexpr int kTxtRestOfFace = 9513;         // the rest-of-face panel's caption
constexpr int kTxtPolygonPointCount = 9514;  // "Number of points" of the polygon page

QString T(int id) { return QString::fromStdString(LoadTextTableEntry(id)); }
TData3D& D3() { return Model().Data3D; }

// A number field at least as wide as the widest number it shows (sample, a
// negative one in the exponent format), at most `widest` where that is
// wider: the layout may not squeeze it below its text.
void FitNumberText(QLineEdit* e, int widest, const QString& sample) {
  const int text = e->fontMetrics().horizontalAdvance(sample);
  const int least = text + 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 10;
  e->setMinimumWidth(least);
  e->setMaximumWidth(std::max(widest, least));
}
}  // namespace

// ---- pictures --------------------------------------------------------------------------------

// A face as the rectangle (0, 0)-(W, H) with the loaded quadrilateral of the
// corner fractions of one face. As the explanation it numbers the corners and
// marks the fractions; as the indicative drawing it shows the part loaded.
class FaceFractionPicture : public QWidget {
 public:
  FaceFractionPicture(bool explanation, QWidget* parent) : QWidget(parent), explanation_(explanation) {
    setMinimumSize(explanation ? QSize(190, 130) : QSize(130, 100));
  }
  void SetFace(int face) {
    face_ = face;
    update();
  }
  // Draws the face's polygon points too, over the quadrilateral.
  void ShowPolygon() { polygon_ = true; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TData3D& d = D3();
    const int margin = explanation_ ? 22 : 2;
    const QRectF r(margin, explanation_ ? 8 : 2, width() - 2 * margin, height() - (explanation_ ? 30 : 4));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(explanation_ ? QColor(230, 236, 245) : QColor(255, 255, 255));
    p.drawRect(r);
    QPolygonF q;
    for (int c = 1; c <= 4; ++c) {
      double a = 0, b = 0;
      if (explanation_) {
        static constexpr double ea[5] = {0, 0.15, 0.25, 0.8, 0.7}, eb[5] = {0, 0.2, 0.85, 0.75, 0.1};
        a = ea[c], b = eb[c];
      } else if (face_ >= 0 && face_ < 6) {
        a = d.Alfa[c][face_], b = d.Beta[c][face_];
      }
      q << QPointF(r.left() + std::round(a * r.width()), r.top() + std::round((1 - b) * r.height()));
    }
    p.setPen(QPen(Qt::red, explanation_ ? 1.5 : 2));
    p.setBrush(QColor(239, 228, 176));
    p.drawPolygon(q);
    if (polygon_ && face_ >= 0 && face_ < 6) {
      // The polygon entered, outlined and its points marked, over the
      // quadrilateral the calculation loads.
      QPolygonF poly;
      for (const auto& pt : d.PolygoonPunten[face_])
        poly << QPointF(r.left() + std::round(pt[0] * r.width()), r.top() + std::round((1 - pt[1]) * r.height()));
      p.setPen(QPen(Qt::blue, 2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(poly);
      p.setPen(Qt::blue);
      p.setBrush(Qt::blue);
      for (const QPointF& pt : poly) p.drawEllipse(pt, 2.5, 2.5);
    }
    if (!explanation_) return;
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    p.setFont(f);
    for (int c = 0; c < 4; ++c) p.drawText(q[c] + QPointF(c < 2 ? -12 : 4, c == 1 || c == 2 ? -2 : 12), QString::number(c + 1));
    p.drawText(QPointF(r.left() - 18, r.bottom() + 14), "(0, 0)");
    // α along the width, β up the height.
    p.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
    p.drawLine(QPointF(q[3].x(), r.bottom()), q[3]);
    p.drawLine(QPointF(r.left(), q[1].y()), q[1]);
    p.setPen(Qt::darkBlue);
    p.drawText(QPointF(q[3].x() - 16, r.bottom() + 14), QString::fromUtf8("α4·Δhor"));
    p.drawText(QPointF(r.left() - 20, q[1].y() - 4), QString::fromUtf8("β2"));
  }

 private:
  bool explanation_;
  bool polygon_ = false;
  int face_ = 0;
};

// The block with its six faces, the shown one marked.
class FaceExplanationPicture : public QWidget {
 public:
  explicit FaceExplanationPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(170, 120); }
  void SetFace(int face) {
    face_ = face;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An oblique view: x to the right, y into the picture, z up.
    const double w = 90, h = 55, dx = 36, dy = -24;
    const QPointF o(28, height() - 28.0);
    auto P = [&](double x, double y, double z) { return o + QPointF(x * w + y * dx, -z * h + y * dy); };
    struct Face {
      QPointF a, b, c, e;
    };
    const Face faces[6] = {
        {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, {P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)},
        {P(0, 0, 0), P(0, 1, 0), P(0, 1, 1), P(0, 0, 1)}, {P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)},
        {P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)}, {P(0, 1, 0), P(1, 1, 0), P(1, 1, 1), P(0, 1, 1)}};
    static const QColor kColours[3] = {QColor(0, 128, 0), QColor(255, 0, 255), QColor(255, 0, 0)};
    // Hidden faces first, dashed.
    for (int f : {0, 2, 5, 4, 3, 1}) {
      const Face& fc = faces[f];
      QPolygonF q;
      q << fc.a << fc.b << fc.c << fc.e;
      const bool hidden = f == 0 || f == 2 || f == 5;
      const bool shown = f == face_;
      p.setPen(QPen(shown ? kColours[f / 2] : Qt::black, shown ? 2.5 : 1, hidden ? Qt::DashLine : Qt::SolidLine));
      QColor fill = kColours[f / 2];
      fill.setAlpha(shown ? 110 : 0);
      p.setBrush(fill);
      p.drawPolygon(q);
    }
    p.setPen(Qt::black);
    p.drawText(P(1, 0, 0) + QPointF(4, 14), "X");
    p.drawText(P(0, 1, 0) + QPointF(-14, 0), "Y");
    p.drawText(P(0, 0, 1) + QPointF(-12, 4), "Z");
  }

 private:
  int face_ = 0;
};

// ---- building --------------------------------------------------------------------------------

BoundaryFacePages::BoundaryFacePages(TRandvoorwaarden* form) : QObject(form), form_(form) {
  // The explanation and the virtual-edge switch.
  auto* top = new QHBoxLayout;
  Image1 = new FaceExplanationPicture(form->Panel14);
  top->addWidget(Image1);
  auto* edge = new QVBoxLayout;
  CheckBox3 = new QCheckBox(form->Panel14);
  LabelEffect12 = new QLabel(form->Panel14);
  QFont bold = LabelEffect12->font();
  bold.setBold(true);
  LabelEffect12->setFont(bold);
  LabelEffect12->setStyleSheet("color: navy");
  LabelEffect12->hide();
  edge->addStretch(1);
  edge->addWidget(CheckBox3);
  edge->addWidget(LabelEffect12);
  edge->addStretch(1);
  top->addLayout(edge, 1);
  static_cast<QVBoxLayout*>(form->Panel14->layout())->addLayout(top);

  // The loaded part.
  QWidget* p20 = form->Panel20;
  auto* v = static_cast<QVBoxLayout*>(p20->layout());
  auto* head = new QHBoxLayout;
  Label38 = new QLabel(p20);
  Label38->setFont(bold);
  LabelEffect16 = new QLabel(p20);
  LabelEffect16->setFont(bold);
  LabelEffect16->setStyleSheet("color: navy");
  Label45 = new QLabel(p20);
  Label45->setStyleSheet("color: maroon");
  head->addWidget(Label38);
  head->addSpacing(12);
  head->addWidget(LabelEffect16);
  head->addStretch(1);
  head->addWidget(Label45);
  v->addLayout(head);

  auto* body = new QHBoxLayout;
  auto* explain = new QVBoxLayout;
  Image6 = new FaceFractionPicture(true, p20);
  Label39 = new QLabel(p20);
  Label40 = new QLabel(p20);
  explain->addWidget(Image6);
  explain->addWidget(Label40);
  explain->addWidget(Label39);
  explain->addStretch(1);
  body->addLayout(explain);

  auto* pages = new QVBoxLayout;
  Label41 = new QLabel(p20);
  Label41->setWordWrap(true);
  pages->addWidget(Label41);
  PageControl1 = new QTabWidget(p20);
  // Quadrilateral.
  auto* quad = new QWidget;
  auto* qg = new QGridLayout(quad);
  static const char* kNames[8] = {"α1", "α2", "α3", "α4", "β1", "β2", "β3", "β4"};
  for (int e = 0; e < 8; ++e) {
    LabeledEdit[e] = new QLineEdit(quad);
    FitNumberText(LabeledEdit[e], 70, QStringLiteral("-0.0E+00"));  // format 6, 6, 3
    FilterToNumberChars(LabeledEdit[e]);
    LabeledEdit[e]->setObjectName(QString("LabeledEdit%1").arg(e + 3));
  }
  // Rows α and β: edit, arrows, edit, gap, edit, arrows, edit.
  for (int row = 0; row < 2; ++row)
    for (int pair = 0; pair < 2; ++pair) {
      const int left = row * 4 + pair * 2, arrow = row * 2 + pair;
      const int col = pair * 4;
      auto* ll = new QLabel(QString::fromUtf8(kNames[left]), quad);
      auto* rl = new QLabel(QString::fromUtf8(kNames[left + 1]), quad);
      qg->addWidget(ll, row * 2, col);
      qg->addWidget(rl, row * 2, col + 2);
      qg->addWidget(LabeledEdit[left], row * 2 + 1, col);
      auto* arrows = new QHBoxLayout;
      arrows->setSpacing(0);
      for (int half = 0; half < 2; ++half) {
        Arrow[arrow][half] = new QToolButton(quad);
        Arrow[arrow][half]->setArrowType(half == 0 ? Qt::LeftArrow : Qt::RightArrow);
        Arrow[arrow][half]->setObjectName(QString("Arrow%1%2").arg(arrow).arg(half == 0 ? "Left" : "Right"));
        Arrow[arrow][half]->setAutoRaise(true);
        arrows->addWidget(Arrow[arrow][half]);
        connect(Arrow[arrow][half], &QToolButton::clicked, this, [this, arrow, half] { CopyArrow(arrow, half == 0); });
      }
      qg->addLayout(arrows, row * 2 + 1, col + 1);
      qg->addWidget(LabeledEdit[left + 1], row * 2 + 1, col + 2);
      if (pair == 0) qg->setColumnMinimumWidth(3, 16);
    }
  auto* whole = new QHBoxLayout;
  Label42 = new QLabel(quad);
  Label42->setFont(bold);
  CheckBox6 = new QCheckBox(quad);
  whole->addWidget(Label42);
  whole->addStretch(1);
  whole->addWidget(CheckBox6);
  qg->addLayout(whole, 4, 0, 1, 7);
  auto* drawing = new QVBoxLayout;
  Label47 = new QLabel(quad);
  Image7 = new FaceFractionPicture(false, quad);
  drawing->addWidget(Label47);
  drawing->addWidget(Image7, 1);
  qg->addLayout(drawing, 0, 8, 5, 1);
  qg->setColumnStretch(8, 1);
  PageControl1->addTab(quad, QString());
  // Polygon.
  auto* poly = new QWidget;
  auto* pg = new QGridLayout(poly);
  Label49 = new QLabel(poly);
  Edit1 = new QLineEdit(poly);
  Edit1->setMaximumWidth(60);
  Edit1->setMaxLength(9);
  MarkAsCountField(Edit1);
  FilterToIntegerChars(Edit1);
  Label48 = new QLabel(poly);
  StringGrid1 = new QTableWidget(poly);
  StringGrid1->setColumnCount(3);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setItemDelegate(new NumberCellDelegate(StringGrid1));
  StringGrid1->setMinimumHeight(110);
  pg->addWidget(Label49, 0, 0);
  pg->addWidget(Edit1, 0, 1);
  pg->addWidget(Label48, 1, 0, 1, 2);
  polygonDrawing_ = new FaceFractionPicture(false, poly);
  polygonDrawing_->ShowPolygon();
  Image8 = polygonDrawing_;
  pg->addWidget(Image8, 2, 0, 1, 2);
  Label50 = new QLabel(poly);
  Label50->setWordWrap(true);
  Label50->setStyleSheet("color: maroon");
  pg->addWidget(Label50, 3, 0, 1, 3);
  pg->addWidget(StringGrid1, 0, 2, 3, 1);
  pg->setColumnStretch(2, 1);
  PageControl1->addTab(poly, QString());
  pages->addWidget(PageControl1);
  body->addLayout(pages, 1);

  // The rest of the face.
  Panel21 = new QGroupBox(p20);
  auto* rv = new QVBoxLayout(Panel21);
  auto* restGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    RestItem[i] = new QRadioButton(Panel21);
    restGroup->addButton(RestItem[i], i);
    rv->addWidget(RestItem[i]);
  }
  Panel22 = new QFrame(Panel21);
  auto* g22 = new QGridLayout(Panel22);
  g22->setContentsMargins(0, 0, 0, 0);
  Label43 = new QLabel(Panel22);
  Label46 = new QLabel(Panel22);
  MaskEdit27 = new QLineEdit(Panel22);
  MaskEdit31 = new QLineEdit(Panel22);
  g22->addWidget(Label43, 0, 0);
  g22->addWidget(MaskEdit27, 0, 1);
  g22->addWidget(Label46, 1, 0);
  g22->addWidget(MaskEdit31, 1, 1);
  Panel23 = new QFrame(Panel21);
  auto* g23 = new QGridLayout(Panel23);
  g23->setContentsMargins(0, 0, 0, 0);
  Label44 = new QLabel(Panel23);
  MaskEdit29 = new QLineEdit(Panel23);
  g23->addWidget(Label44, 0, 0);
  g23->addWidget(MaskEdit29, 0, 1);
  for (QLineEdit* e : {MaskEdit27, MaskEdit31, MaskEdit29}) {
    FitNumberText(e, 90, QStringLiteral("-0.000E+000"));  // format 8, 8, 3
    FilterToNumberChars(e);
    // Focus that merely passes through a field is no edit: the value it
    // shows rounded stays as the face holds it.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (e->isModified()) RestFieldExit(e);
    });
  }
  rv->addWidget(Panel22);
  rv->addWidget(Panel23);
  rv->addStretch(1);
  body->addWidget(Panel21);
  // The rest-of-face panel comes and goes with the loaded part, and its two
  // field panels with its choice: each keeps its room while hidden, so that
  // the form keeps its width at every face and load.
  for (QWidget* w : {static_cast<QWidget*>(Panel21), static_cast<QWidget*>(Panel22), static_cast<QWidget*>(Panel23)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  v->addLayout(body);

  // Wiring.
  connect(CheckBox3, &QCheckBox::clicked, this, &BoundaryFacePages::CheckBox3Click);
  connect(CheckBox6, &QCheckBox::clicked, this, &BoundaryFacePages::CheckBox6Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &BoundaryFacePages::PageControl1Change);
  for (int e = 0; e < 8; ++e) {
    connect(LabeledEdit[e], &QLineEdit::textChanged, this, [this, e] { LabeledEditChange(e); });
    connect(LabeledEdit[e], &QLineEdit::editingFinished, this, [this, e] { LabeledEditExit(e); });
  }
  connect(Edit1, &QLineEdit::textChanged, this, &BoundaryFacePages::Edit1Change);
  connect(Edit1, &QLineEdit::editingFinished, this, &BoundaryFacePages::Edit1Exit);
  connect(StringGrid1, &QTableWidget::cellChanged, this, &BoundaryFacePages::PolygonCellChanged);
  connect(restGroup, &QButtonGroup::idClicked, this, &BoundaryFacePages::RadioGroup3Click);

  ApplyTexts();
  // The polygon page starts from face 0's count; an empty field never
  // overwrites it.
  FillPolygonGrid(0);
  RestItem[0]->setChecked(true);
}

QString BoundaryFacePages::FormatNumberText(double x) { return FormatField(x, 6, 3); }

int BoundaryFacePages::Face() const { return form_->ShownSide(); }

void BoundaryFacePages::ApplyTexts() {
  // The face tabs carry the word "plane" of the language in force.
  static const char* kPlanes[6] = {"X-Y ", "X-Y ", "Y-Z ", "Y-Z ", "X-Z ", "X-Z "};
  static const char* kPlaces[6] = {"; Z=0", "; Z=Zmax", "; X=0", "; X=Xmax", "; Y=0", "; Y=Ymax"};
  for (int f = 0; f < 6 && f < form_->TabControl1->count(); ++f)
    form_->TabControl1->setTabText(f, kPlanes[f] + T(749) + kPlaces[f]);
  form_->LabelEffect11->setText(T(842) + ": " + form_->TabControl1->tabText(Face()));
  CheckBox3->setText(T(841));
  LabelEffect12->setText(T(843));
  Label38->setText(T(1206));
  LabelEffect16->setText(form_->TabControl1->tabText(Face()));
  Label41->setText(T(1207));
  PageControl1->setTabText(0, T(1214));
  PageControl1->setTabText(1, T(1215));
  CheckBox6->setText(T(1209));
  Label47->setText(T(1208));
  Label48->setText(T(1208));
  Label50->setText(T(kTxtPolygonDrawing));
  Label49->setText(T(kTxtPolygonPointCount));
  StringGrid1->setHorizontalHeaderLabels({T(812) + " n", QString::fromUtf8("α(n)"), QString::fromUtf8("β(n)")});
  Panel21->setTitle(T(kTxtRestOfFace));
  RestItem[0]->setText(T(362));
  RestItem[1]->setText(T(1211));
  RestItem[2]->setText(T(1212));
  Label43->setText(T(362) + " [W/m2°C]");
  Label46->setText(T(1213) + " [°C]");
  Label44->setText(T(158) + " [°C]");
  const TData3D& d = D3();
  const int f = Face();
  // The horizontal and vertical extent of the face.
  double hor = d.MaxXCoord, ver = d.MaxYCoord;
  if (f == 2 || f == 3) hor = d.MaxYCoord, ver = d.MaxZCoord;
  if (f == 4 || f == 5) hor = d.MaxXCoord, ver = d.MaxZCoord;
  Label40->setText(QString::fromUtf8("Δhor = ") + FormatField(hor, 8, 3).trimmed() + " [m]");
  Label39->setText(QString::fromUtf8("Δver = ") + FormatField(ver, 8, 3).trimmed() + " [m]");
  if (!IsEntireFace(d, f)) Label42->setText(T(1210));
  else Label42->setText(T(1209));
}

// ---- the face shown ------------------------------------------------------------------------

void BoundaryFacePages::ShowFace(int face) {
  const bool was = showing_;
  showing_ = true;
  Image1->SetFace(face);
  Image6->SetFace(face);
  Image7->SetFace(face);
  polygonDrawing_->SetFace(face);
  LabelEffect16->setText(form_->TabControl1->tabText(face));
  {
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(std::clamp(D3().TypeDeelOppervlak[face], 0, 1));
  }
  FillPolygonGrid(face);
  CheckBox3->setChecked(Model().BoundaryConditions[face].VirtueleRand);
  showing_ = was;
  CheckBox3Click();
  ApplyTexts();
}

void BoundaryFacePages::StoreFace(int face) {
  TData3D& d = D3();
  // Only fractions typed: the edits show three decimals, and storing a
  // value shown would round what the file gave.
  for (int e = 0; e < 8; ++e)
    if (LabeledEdit[e]->isModified()) {
      // Text that holds no number stores nothing: the end of its edit
      // refuses it.
      if (const std::optional<double> x = FieldValue(LabeledEdit[e]->text().toStdString()))
        StoreCornerFraction(d, face, e, *x);
      LabeledEdit[e]->setModified(false);
    }
  for (QLineEdit* e : {MaskEdit27, MaskEdit31, MaskEdit29})
    if (e->isModified()) RestFieldExit(e);
  if (!Edit1->text().isEmpty() && Edit1->isModified()) Edit1Exit();
}

bool BoundaryFacePages::VirtualEdge() const {
  const int f = Face();
  return f >= 0 && f < static_cast<int>(Model().BoundaryConditions.size()) && Model().BoundaryConditions[f].VirtueleRand;
}

void BoundaryFacePages::CourseChosen(const QString& caption) {
  courseCaption_ = caption;
  Label45->setText(VirtualEdge() ? QString() : QString(caption).remove('&'));
}

// ---- virtual edge ---------------------------------------------------------------------------

void BoundaryFacePages::CheckBox3Click() {
  if (showing_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TRandvoorwaarden& f = *form_;
  TTempRandvoorwaarden& r = Model().BoundaryConditions[Face()];
  f.RadioGroup2->hide();
  f.GroupBox2->hide();
  for (QWidget* w : {static_cast<QWidget*>(f.Panel1), static_cast<QWidget*>(f.Panel3), static_cast<QWidget*>(f.Panel4),
                     static_cast<QWidget*>(f.Panel5), static_cast<QWidget*>(f.Panel7), static_cast<QWidget*>(f.Panel10),
                     static_cast<QWidget*>(f.Panel11), static_cast<QWidget*>(f.Panel15), static_cast<QWidget*>(f.Panel18)})
    w->hide();
  f.Panel9->hide();
  f.Panel16->hide();
  if (!CheckBox3->isChecked()) {
    f.GroupBox1->show();
    f.Panel9->show();
    f.GroupBox3->show();
    LabelEffect12->hide();
    f.LabelEffect13->show();
    r.TypeRandvoorwaarde = kLoadGas;
    f.BitBtn4->setEnabled(false);
    r.VirtueleRand = false;
    // The face's own course again, and the transition option it has.
    f.ChooseCourse(std::clamp(r.TEMPVERLOOP, 1, 9));
    if (f.RadioButton10->isChecked()) f.RadioButton10Click();
    else f.RadioButton9Click();
  } else {
    f.GroupBox1->hide();
    f.GroupBox3->hide();
    LabelEffect12->show();
    f.LabelEffect13->hide();
    r.VirtueleRand = true;
    form_->Panel20->hide();
    Label45->clear();
  }
  ShowFacePart(Face());
  QApplication::restoreOverrideCursor();
}

// ---- the loaded part -------------------------------------------------------------------------

void BoundaryFacePages::ShowFacePart(int face) {
  if (Model().BoundaryConditions[face].VirtueleRand) {
    form_->Panel20->hide();
    return;
  }
  form_->Panel20->show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const TData3D& d = D3();
  {
    // The fractions shown are rounded to three decimals: showing them is no
    // edit, and storing what they show would move the part's border.
    const bool was = std::exchange(showing_, true);
    for (int e = 0; e < 8; ++e) {
      LabeledEdit[e]->setText(FormatNumberText(CornerFraction(d, face, e)));
      fractionBeforeEdit_[e].reset();
    }
    showing_ = was;
  }
  ControleBrandOpp(face);
  {
    const QSignalBlocker b0(RestItem[0]), b1(RestItem[1]), b2(RestItem[2]);
    RestItem[std::clamp<int>(d.RestVanDeRand[face], 0, 2)]->setChecked(true);
  }
  ShowRestFields();
}

void BoundaryFacePages::ControleBrandOpp(int face) {
  if (face < 0 || face > 5) return;
  if (IsEntireFace(D3(), face)) {
    Label42->setText(T(1209));
    {
      const QSignalBlocker block(CheckBox6);
      CheckBox6->setChecked(true);
    }
    CheckBox6->hide();
    Panel21->hide();
    // The drawing follows; the 3D view shows no part of a whole face.
    Image7->SetFace(face);
    D3().TekenDeelOppervl = false;
  } else {
    Label42->setText(T(1210));
    {
      const QSignalBlocker block(CheckBox6);
      CheckBox6->setChecked(false);
    }
    CheckBox6->show();
    Panel21->show();
    ShowLoadedPart();
  }
}

void BoundaryFacePages::ShowLoadedPart() {
  const int face = Face();
  Image7->SetFace(face);
  polygonDrawing_->SetFace(face);
  TData3D& d = D3();
  if (Links().redraw3DView && !IsEntireFace(d, face)) {
    // The view draws the loaded part for this one picture; the section
    // plane and the node selection it borrows for it are the user's choices
    // of the view, which the project file keeps, and get their values back.
    const int section = d.KeuzePlotVlak;
    const bool selection = d.SelectieKnopen;
    d.SelectieKnopen = true;
    d.TekenDeelOppervl = true;
    d.KeuzePlotVlak = face;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Links().redraw3DView();
    d.KeuzePlotVlak = section;
    d.SelectieKnopen = selection;
  }
  d.TekenDeelOppervl = false;
}

void BoundaryFacePages::LabeledEditChange(int index) {
  if (showing_) return;
  const int face = Face();
  if (!fractionBeforeEdit_[index]) fractionBeforeEdit_[index] = CornerFraction(D3(), face, index);
  // Only text that holds a number is stored while typing ("0," on its way to
  // "0,5" is 0); the rest is judged when the edit ends.
  const std::optional<double> read = FieldValue(LabeledEdit[index]->text().toStdString());
  if (!read) return;
  const double typed = *read;
  const double stored = StoreCornerFraction(D3(), face, index, typed);
  // A value outside 0..1 is shown as the fraction kept at once; in-range
  // text stays as typed until the edit is left.
  if (stored != typed && !LabeledEdit[index]->text().isEmpty()) {
    const QSignalBlocker block(LabeledEdit[index]);
    LabeledEdit[index]->setText(FormatNumberText(stored));
  }
  ControleBrandOpp(face);
}

void BoundaryFacePages::LabeledEditExit(int index) {
  QLineEdit* edit = LabeledEdit[index];
  const int face = Face();
  const std::optional<double> before = std::exchange(fractionBeforeEdit_[index], std::nullopt);
  const std::string text = edit->text().toStdString();
  const bool refused = edit->isModified() && !FieldValue(text);
  if (refused && before) {
    StoreCornerFraction(D3(), face, index, *before);
    ControleBrandOpp(face);
  }
  {
    const QSignalBlocker block(edit);
    edit->setText(FormatNumberText(CornerFraction(D3(), face, index)));
  }
  // Said once the edit shows the fraction kept, so that the message taking
  // the focus ends no edit a second time.
  if (refused) RefuseNoNumber(text);
}

void BoundaryFacePages::CopyArrow(int arrow, bool leftHalf) {
  if (arrow < 0 || arrow > 3) return;
  const int from = arrow * 2 + (leftHalf ? 1 : 0), to = arrow * 2 + (leftHalf ? 0 : 1);
  // Text being typed goes over as typed, and is read as typed.
  if (LabeledEdit[from]->isModified()) {
    LabeledEdit[to]->setText(LabeledEdit[from]->text());
    return;
  }
  // A fraction shown rounded goes over as the face holds it, so that both
  // corners end up equal.
  const int face = Face();
  const double x = StoreCornerFraction(D3(), face, to, CornerFraction(D3(), face, from));
  {
    const QSignalBlocker block(LabeledEdit[to]);
    LabeledEdit[to]->setText(FormatNumberText(x));
  }
  fractionBeforeEdit_[to].reset();
  ControleBrandOpp(face);
}

void BoundaryFacePages::CheckBox6Click() {
  if (!CheckBox6->isChecked()) return;
  SetEntireFace(D3(), Face());
  ShowFacePart(Face());
  Panel21->hide();
  ShowLoadedPart();
}

void BoundaryFacePages::PageControl1Change(int page) {
  if (showing_) return;
  StorePageChoice(D3(), Face(), page);
}

// ---- polygon page ----------------------------------------------------------------------------

void BoundaryFacePages::FillPolygonGrid(int face) {
  const bool was = showing_;
  showing_ = true;
  const TData3D& d = D3();
  const int count = std::clamp(d.AantalPolygoonPunten[face], 3, kMaxPolygonPoints);
  {
    const QSignalBlocker block(Edit1);
    Edit1->setText(QString::number(count));
    Edit1->setModified(false);
  }
  const QSignalBlocker block(StringGrid1);
  StringGrid1->setRowCount(count);
  const auto& points = d.PolygoonPunten[face];
  for (int n = 1; n <= count; ++n) {
    auto* item = new QTableWidgetItem(QString("%1").arg(n, 2));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StringGrid1->setItem(n - 1, 0, item);
    const bool has = n <= static_cast<int>(points.size());
    StringGrid1->setItem(n - 1, 1, new QTableWidgetItem(has ? FormatNumberText(points[n - 1][0]) : QString()));
    StringGrid1->setItem(n - 1, 2, new QTableWidgetItem(has ? FormatNumberText(points[n - 1][1]) : QString()));
  }
  showing_ = was;
}

void BoundaryFacePages::Edit1Change() {
  // The count is taken when typing ends (Edit1Exit), never digit by digit:
  // typing 30 over 10 must not pass through 3 and drop the points above it.
}

void BoundaryFacePages::Edit1Exit() {
  if (showing_ || inCountExit_) return;
  const int face = Face();
  if (face < 0 || face >= 6) return;
  // The message boxes below take the focus, which ends the edit again.
  inCountExit_ = true;
  TData3D& d = D3();
  auto showStored = [&] {
    const QSignalBlocker block(Edit1);
    Edit1->setText(QString::number(std::clamp(d.AantalPolygoonPunten[face], 3, kMaxPolygonPoints)));
    Edit1->setModified(false);
  };
  const std::optional<int> taken = TakePolygonCount(Edit1->text().toStdString());
  if (!taken) {
    showStored();
    inCountExit_ = false;
    return;
  }
  const int count = *taken;
  // A lower count that drops points holding data is asked first.
  const auto& points = d.PolygoonPunten[face];
  bool dropsData = false;
  for (std::size_t p = static_cast<std::size_t>(count); p < points.size(); ++p)
    if (points[p][0] != 0.0 || points[p][1] != 0.0) dropsData = true;
  if (count < static_cast<int>(points.size()) && dropsData &&
      ShowMessageBox(Txt(9775) + std::to_string(count) + Txt(9776) + Txt(9677), MsgKind::Warning, MbYes | MbNo) !=
          mrYes) {
    showStored();
    inCountExit_ = false;
    return;
  }
  StorePolygonCount(d, face, count);
  StorePageChoice(d, face, PageControl1->currentIndex());
  showStored();
  if (StringGrid1->rowCount() != count) FillPolygonGrid(face);
  polygonDrawing_->SetFace(face);
  inCountExit_ = false;
}

void BoundaryFacePages::PolygonCellChanged(int row, int column) {
  if (showing_ || column < 1) return;
  const int face = Face();
  const double a = TextToNumber(CellText(StringGrid1, row, 1).toStdString());
  const double b = TextToNumber(CellText(StringGrid1, row, 2).toStdString());
  StorePolygonPoint(D3(), face, row + 1, a, b);
  StorePageChoice(D3(), face, PageControl1->currentIndex());
  // The count the point may have set.
  {
    const QSignalBlocker block(Edit1);
    Edit1->setText(QString::number(std::clamp(D3().AantalPolygoonPunten[face], 3, kMaxPolygonPoints)));
    Edit1->setModified(false);
  }
  polygonDrawing_->SetFace(face);
}

// ---- the rest of the face --------------------------------------------------------------------

void BoundaryFacePages::RadioGroup3Click(int item) {
  // Values typed into the panel that goes away are kept, not dropped.
  for (QLineEdit* e : {MaskEdit27, MaskEdit31, MaskEdit29})
    if (e->isModified()) RestFieldExit(e);
  StoreRestKind(D3(), Face(), item);
  ShowRestFields();
}

void BoundaryFacePages::ShowRestFields() {
  const TData3D& d = D3();
  const int face = Face();
  const int item = std::clamp<int>(d.RestVanDeRand[face], 0, 2);
  Panel22->setVisible(item == 0);
  Panel23->setVisible(item == 1);
  MaskEdit27->setText(FormatField(d.Alpha[face], 8, 3));
  MaskEdit31->setText(FormatField(d.TempLucht[face], 8, 3));
  MaskEdit29->setText(FormatField(d.TempVast[face], 8, 3));
  for (QLineEdit* e : {MaskEdit27, MaskEdit31, MaskEdit29}) e->setModified(false);
}

void BoundaryFacePages::RestFieldExit(QLineEdit* edit) {
  TData3D& d = D3();
  const int face = Face();
  // Text that holds no number is refused; the field shows the value the
  // face keeps.
  const std::optional<double> x = TakeFieldNumber(edit);
  if (edit == MaskEdit27) {
    if (x) StoreRestTransition(d, face, *x);
    edit->setText(FormatField(d.Alpha[face], 8, 3));
  } else if (edit == MaskEdit31) {
    if (x) StoreRestAirTemperature(d, face, *x);
    edit->setText(FormatField(d.TempLucht[face], 8, 3));
  } else if (edit == MaskEdit29) {
    if (x) StoreRestFixedTemperature(d, face, *x);
    edit->setText(FormatField(d.TempVast[face], 8, 3));
  }
  edit->setModified(false);
}

void RegisterBoundaryFaceLinks() {
  Links().checkLoadedFacePart = [] {
    TRandvoorwaarden* form = Randvoorwaarden;
    if (!form || !form->FacePages()) return false;
    const int face = form->ShownSide();
    // A whole face draws no part: the view redraws itself.
    if (IsEntireFace(D3(), face) || Model().BoundaryConditions[face].VirtueleRand) return false;
    form->ControleBrandOpp(face);
    return true;
  };
}

}  // namespace kalorvisto
