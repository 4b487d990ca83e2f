/*
 * Two modal dialogs edit the axes of a plot. The limits dialog reads its fields into a buffer and
 * writes them to the graph only after OK, while the properties dialog writes a change straight
 * into the plot model and calls the caller's refresh function. Both are created once and kept, so
 * the functions at the end load the current plot before they run a dialog. In the limits dialog,
 * the texts it writes itself are remembered per field, so that a refused entry can be put back.
 */
#include "graphs/ui/axis_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/field_value.h"
#include "platform/ui/window_geometry.h"
#include "graphs/graph_files.h"
#include "graphs/ui/plot_view.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

// A field with its up and down spin buttons.
QLineEdit* SpinField(QWidget* parent, QGridLayout* grid, int row, const QString& label, TFAxisLmtsDlg* dlg,
                     QList<QWidget*>& group) {
  auto* l = new QLabel(label, parent);
  auto* e = new QLineEdit(parent);
  auto* up = new QToolButton(parent);
  auto* down = new QToolButton(parent);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  // The dialog is the context of the connection, so the connection ends with it. A click moves the
  // value by 1.
  QObject::connect(up, &QToolButton::clicked, dlg, [dlg, e] { dlg->Spin(e, 1.0); });
  QObject::connect(down, &QToolButton::clicked, dlg, [dlg, e] { dlg->Spin(e, -1.0); });
  grid->addWidget(l, row, 0);
  grid->addWidget(e, row, 1);
  grid->addWidget(up, row, 2);
  grid->addWidget(down, row, 3);
  // The label is left out of the group, so it stays readable when the fields are disabled.
  group << e << up << down;
  return e;
}

}  // namespace

TFAxisLmtsDlg::TFAxisLmtsDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  KeepWindowPosition(this, "FAxisLmtsDlg");
  auto* top = new QVBoxLayout(this);
  auto* boxes = new QHBoxLayout;
  GroupBox1 = new QGroupBox(this);
  GroupBox2 = new QGroupBox(this);
  // The first pass builds the box of the y axis, the second that of the x axis; the order ties the
  // members and field groups to their axis.
  for (int b = 0; b < 2; ++b) {
    QGroupBox* box = b == 0 ? GroupBox1 : GroupBox2;
    auto* grid = new QGridLayout(box);
    QCheckBox* check = new QCheckBox(box);
    grid->addWidget(check, 0, 0, 1, 4);
    QList<QWidget*>& group = b == 0 ? yFields_ : xFields_;
    QLineEdit* max = SpinField(box, grid, 1, QStringLiteral("Max"), this, group);
    QLineEdit* min = SpinField(box, grid, 2, QStringLiteral("Min"), this, group);
    if (b == 0) {
      cbAutoY = check, rseMaxY = max, rseMinY = min;
    } else {
      cbAutoX = check, rseMaxX = max, rseMinX = min;
    }
    connect(check, &QCheckBox::toggled, this, [this] { FollowChecks(); });
    boxes->addWidget(box);
  }
  top->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(this);
  CancelBtn = new QPushButton(this);
  OKBtn->setDefault(true);
  // OK closes the dialog only when the needed fields hold numbers; after a refusal it stays open
  // with the field selected.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (TakeLimits()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  top->addLayout(buttons);
  ApplyTexts();
}

// Called by the constructor and again by Load, so a dialog kept from earlier use shows the current
// texts of the table.
void TFAxisLmtsDlg::ApplyTexts() {
  setWindowTitle(T(313));
  GroupBox1->setTitle(T(314));
  GroupBox2->setTitle(T(315));
  cbAutoY->setText(T(316));
  cbAutoX->setText(T(316));
  OKBtn->setText(T(1179));
  CancelBtn->setText(T(290));
}

void TFAxisLmtsDlg::FollowChecks() {
  for (QWidget* w : yFields_) w->setEnabled(!cbAutoY->isChecked());
  for (QWidget* w : xFields_) w->setEnabled(!cbAutoX->isChecked());
}

// The check boxes keep their state from the last use, so the fields are enabled to match them,
// while the limits are replaced by those of the chosen plot.
void TFAxisLmtsDlg::Load(const GraphSetup& g, int which) {
  ApplyTexts();
  FollowChecks();
  const PlotModel& pm = g.plot(which);
  Show(rseMinY, AxisLimitText(pm.left.min, false));
  Show(rseMaxY, AxisLimitText(pm.left.max, true));
  Show(rseMinX, AxisLimitText(pm.bottom.min, false));
  Show(rseMaxX, AxisLimitText(pm.bottom.max, true));
}

// setText resets isModified(), so the flag tells typed text from text the dialog wrote, and each
// kind goes to its own reader.
std::optional<double> TFAxisLmtsDlg::FieldNumber(QLineEdit* field) {
  const std::string text = field->text().toStdString();
  // The dialog writes its limits with the point, whichever separator is
  // chosen, and groups no thousands: its own text reads as written.
  const std::optional<double> x = field->isModified() ? FieldValue(text) : WrittenFieldValue(text);
  if (x) return x;
  // Text that holds no number is refused; the field shows the limit it
  // held before the edit, and the plot keeps its axes.
  field->setText(shown_.value(field));
  // Gets the copy taken at the start, because the field has already been restored. Restoring also
  // resets the modified flag, so the old limit is read as written again.
  RefuseNoNumber(text);
  field->setFocus();
  field->selectAll();
  return std::nullopt;
}

// Remembers the text along with setting it. A limit set without this would not be the one a later
// refusal brings back.
void TFAxisLmtsDlg::Show(QLineEdit* field, const std::string& text) {
  field->setText(QString::fromStdString(text));
  shown_[field] = field->text();
}

void TFAxisLmtsDlg::Spin(QLineEdit* field, double delta) {
  // The up spin of an empty field starts from 0.
  if (field->text().trimmed().isEmpty()) field->setText(QStringLiteral("0"));
  // An entry that holds no number is refused here as it is on OK, and the spin then changes
  // nothing.
  const std::optional<double> x = FieldNumber(field);
  if (!x) return;
  // Goes through Show, so the new value becomes the one to fall back on: 20 spun up shows 21, and
  // a later bad entry returns to 21.
  Show(field, AxisLimitText(*x + delta, false));
}

// Fills taken_ in the order y min, y max, x min, x max. The fields of an automatic axis are
// skipped, so their text is not checked. At a refusal, the values read before it are already in
// taken_, which is why callers must heed the result.
bool TFAxisLmtsDlg::TakeLimits() {
  std::vector<std::pair<QLineEdit*, double*>> fields;
  if (!cbAutoY->isChecked()) fields.insert(fields.end(), {{rseMinY, &taken_[0]}, {rseMaxY, &taken_[1]}});
  if (!cbAutoX->isChecked()) fields.insert(fields.end(), {{rseMinX, &taken_[2]}, {rseMaxX, &taken_[3]}});
  for (const auto& [field, value] : fields) {
    const std::optional<double> x = FieldNumber(field);
    if (!x) return false;
    *value = *x;
  }
  return true;
}

void TFAxisLmtsDlg::Apply(GraphSetup& g, int which) {
  PlotModel& pm = g.plot(which);
  // What OK has not read yet (a caller that applies without OK) is read now;
  // a field refused keeps the axis as it is.
  if (!TakeLimits()) return;
  double lo = 0, hi = 0;
  if (cbAutoY->isChecked()) {
    // Automatic means fitted to the data once, now. Without a data range the axis keeps its
    // limits.
    if (DataRangeY(g, which, lo, hi)) pm.left.SetRange(lo, hi);
  } else {
    pm.left.SetRange(taken_[0], taken_[1]);
    pm.left.typed = true;
  }
  if (cbAutoX->isChecked()) {
    if (DataRangeX(g, which, lo, hi)) pm.bottom.SetRange(lo, hi);
  } else {
    pm.bottom.SetRange(taken_[2], taken_[3]);
    pm.bottom.typed = true;
  }
  // Whichever way they were set, the limits now stay as they are.
  pm.left.autoMin = pm.left.autoMax = pm.bottom.autoMin = pm.bottom.autoMax = false;
}

TFAxisPrptsDlg::TFAxisPrptsDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  KeepWindowPosition(this, "FAxisPrptsDlg");
  auto* grid = new QGridLayout(this);
  AIndex = new QComboBox(this);
  // The items are only places for the texts set in ApplyTexts. Their order matters: ChooseAxis
  // takes index 1 as the left axis and anything else as the bottom one.
  AIndex->addItems({QString(), QString()});
  ACaption = new QLineEdit(this);
  TCount = new QSpinBox(this);
  TCount->setRange(1, 50);
  Mrgn = new QSpinBox(this);
  Mrgn->setRange(0, 200);
  TShow = new QCheckBox(this);
  TLShow = new QCheckBox(this);
  GShow = new QCheckBox(this);
  Invrs = new QCheckBox(this);
  BGCBtn = new QPushButton(this);
  FontBtn = new QPushButton(this);
  CloseBtn = new QPushButton(this);
  captionLabel_ = new QLabel(this);
  ticksLabel_ = new QLabel(this);
  marginLabel_ = new QLabel(this);
  grid->addWidget(AIndex, 0, 0, 1, 2);
  grid->addWidget(captionLabel_, 1, 0);
  grid->addWidget(ACaption, 1, 1);
  grid->addWidget(ticksLabel_, 2, 0);
  grid->addWidget(TCount, 2, 1);
  grid->addWidget(marginLabel_, 3, 0);
  grid->addWidget(Mrgn, 3, 1);
  grid->addWidget(TLShow, 4, 0);
  grid->addWidget(TShow, 4, 1);
  grid->addWidget(GShow, 5, 0);
  grid->addWidget(Invrs, 5, 1);
  grid->addWidget(BGCBtn, 6, 0);
  grid->addWidget(FontBtn, 6, 1);
  grid->addWidget(CloseBtn, 7, 1);
  connect(AIndex, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFAxisPrptsDlg::ChooseAxis);
  // textEdited fires for typing only, so filling the caption from code does not come back here.
  // The spin boxes and check boxes do signal changes made by code, and loading_ holds those off.
  connect(ACaption, &QLineEdit::textEdited, this, &TFAxisPrptsDlg::Changed);
  connect(TCount, qOverload<int>(&QSpinBox::valueChanged), this, &TFAxisPrptsDlg::Changed);
  connect(Mrgn, qOverload<int>(&QSpinBox::valueChanged), this, &TFAxisPrptsDlg::Changed);
  for (QCheckBox* c : {TShow, TLShow, GShow, Invrs}) connect(c, &QCheckBox::toggled, this, &TFAxisPrptsDlg::Changed);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BGCBtn, &QPushButton::clicked, this, [this] {
    if (!Plot) return;
    const QColor c = QColorDialog::getColor(ToQColor(Plot->background), this);
    // An invalid colour means the choice was cancelled.
    if (!c.isValid()) return;
    Plot->background = FromQColor(c);
    if (refresh_) refresh_();
  });
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    if (!Plot) return;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QFont(QString::fromStdString(Plot->fontFamily), Plot->fontSize), this,
                                         QString(), QFontDialog::ScalableFonts);
    if (!ok) return;
    Plot->fontFamily = f.family().toStdString();
    // pointSize() is -1 for a font sized in pixels; the former size is kept then.
    Plot->fontSize = f.pointSize() > 0 ? f.pointSize() : Plot->fontSize;
    if (refresh_) refresh_();
  });
  ApplyTexts();
}

void TFAxisPrptsDlg::ApplyTexts() {
  setWindowTitle(T(328));
  TLShow->setText(T(317));
  TShow->setText(T(318));
  GShow->setText(T(319));
  Invrs->setText(T(320));
  captionLabel_->setText(T(321));
  ticksLabel_->setText(T(322));
  marginLabel_->setText(T(323));
  BGCBtn->setText(T(324));
  BGCBtn->setToolTip(T(325));
  FontBtn->setText(T(326));
  FontBtn->setToolTip(T(327));
  CloseBtn->setText(T(329));
  AIndex->setItemText(0, T(330));
  AIndex->setItemText(1, T(331));
  AIndex->setToolTip(T(332));
}

// Keeps the pointer and the callback after the dialog has closed, until the next Load; the plot
// must live as long as the dialog is open.
void TFAxisPrptsDlg::Load(PlotModel* plot, std::function<void()> refresh) {
  ApplyTexts();
  Plot = plot;
  refresh_ = std::move(refresh);
  // Going back to index 0 signals a change only if the index was different. The signal is
  // therefore muted and ChooseAxis called once by hand, which works in both cases.
  loading_ = true;
  AIndex->setCurrentIndex(0);
  loading_ = false;
  ChooseAxis(0);
}

void TFAxisPrptsDlg::ChooseAxis(int index) {
  if (!Plot || loading_) return;
  Axis = index == 1 ? &Plot->left : &Plot->bottom;
  ShowAxis();
}

void TFAxisPrptsDlg::ShowAxis() {
  if (!Axis) return;
  // Setting a widget signals a change. Without the flag, the first setter would make Changed write
  // the other widgets, still holding the values of the former axis, into the new one.
  loading_ = true;
  Mrgn->setValue(Axis->margin);
  ACaption->setText(QString::fromStdString(Axis->caption));
  TCount->setValue(Axis->ticks);
  Invrs->setChecked(Axis->inversed);
  TLShow->setChecked(!Axis->labelsHidden);
  TShow->setChecked(!Axis->ticksHidden);
  GShow->setChecked(Axis->gridVisible);
  loading_ = false;
}

// Writes all the fields, whichever one was changed, so the widgets must already show this axis;
// ShowAxis sees to that. The label and tick boxes mean shown while the axis stores hidden, hence
// the negations.
void TFAxisPrptsDlg::Changed() {
  if (!Axis || loading_) return;
  Axis->caption = ACaption->text().toStdString();
  Axis->ticks = TCount->value();
  Axis->margin = Mrgn->value();
  Axis->inversed = Invrs->isChecked();
  Axis->ticksHidden = !TShow->isChecked();
  Axis->gridVisible = GShow->isChecked();
  Axis->labelsHidden = !TLShow->isChecked();
  ShowAxis();
  if (refresh_) refresh_();
}

// Created at the first call, which needs a running QApplication, and not deleted, so no widget is
// destroyed after the application object has gone.
TFAxisLmtsDlg& FAxisLmtsDlg() {
  static TFAxisLmtsDlg* dlg = new TFAxisLmtsDlg;
  return *dlg;
}

TFAxisPrptsDlg& FAxisPrptsDlg() {
  static TFAxisPrptsDlg* dlg = new TFAxisPrptsDlg;
  return *dlg;
}

// Returns false when the dialog was cancelled, and g is then unchanged.
bool ShowAxisLimitsDialog(GraphSetup& g, int which) {
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.Load(g, which);
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.Apply(g, which);
  return true;
}

// Returns nothing because the changes are in the plot as soon as they are made; closing the dialog
// does not undo them.
void ShowAxisPropertiesDialog(PlotModel& plot, std::function<void()> refresh) {
  TFAxisPrptsDlg& dlg = FAxisPrptsDlg();
  dlg.Load(&plot, std::move(refresh));
  dlg.exec();
}

}  // namespace kalorvisto
