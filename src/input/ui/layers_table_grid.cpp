#include "input/ui/layers_table_grid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "input/field_value.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/shown_numbers.h"
#include "platform/ui/count_spin_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString RowNumber(int i) { return QString::number(i).rightJustified(3, ' '); }

}  // namespace

QLineEdit* NumberField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setMaximumWidth(140);
  FilterToNumberChars(e);
  return e;
}

LayerTableGrid::LayerTableGrid(LayerTableKind kind, int valueDecimals, QWidget* parent)
    : QWidget(parent), kind_(kind), valueDecimals_(valueDecimals) {
  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel(this);
  title_->setWordWrap(true);
  countLabel_ = new QLabel(this);
  // The count is taken when typing ends, never digit by digit: typing 30
  // must not pass through 3 and cut the table on its way. A count out of
  // range is refused and changes nothing.
  count_ = new CountSpinBox(this);
  count_->setRange(PointCountMinimum(kind), kMaxTablePoints);
  count_->setMinimumWidth(60);
  // "Input no more points than " for the thermal tables, "Enter no more
  // points than " for those of the load page.
  count_->SetAboveRangeText(kind == LayerTableKind::Conductivity || kind == LayerTableKind::HeatCapacity ? 257 : 311);
  SayCountRefusals(count_);
  grid_ = new QTableWidget(1, 3, this);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(0, 40);
  grid_->setColumnWidth(1, 110);
  grid_->setMinimumWidth(280);
  grid_->setMinimumHeight(200);
  picture_ = new QPushButton(this);
  eurocode_ = new QPushButton("EN 1992-1-2", this);
  lay->addWidget(title_, 0, 0, 1, 3);
  lay->addWidget(countLabel_, 1, 0);
  lay->addWidget(count_, 1, 1);
  lay->addWidget(grid_, 2, 0, 1, 3);
  lay->addWidget(eurocode_, 3, 0, 1, 2);
  lay->addWidget(picture_, 3, 2);
  lay->setColumnStretch(2, 1);

  connect(count_, &QSpinBox::valueChanged, this, &LayerTableGrid::OnCountChanged);
  connect(grid_, &QTableWidget::cellChanged, this, &LayerTableGrid::OnCellChanged);
  connect(picture_, &QPushButton::clicked, this, &LayerTableGrid::pictureClicked);
  connect(eurocode_, &QPushButton::clicked, this, &LayerTableGrid::eurocodeClicked);
}

void LayerTableGrid::SetTexts(const QString& title, const QString& titleHint, const QString& countHint,
                              const QString& gridHint, const QString& valueHeader) {
  title_->setText(title);
  title_->setToolTip(titleHint);
  countLabel_->setText(Q(Txt(247)));
  count_->setToolTip(countHint);
  grid_->setToolTip(gridHint);
  valueHeader_ = valueHeader;
  picture_->setText(Q(Txt(260)));
  picture_->setToolTip(Q(Txt(261)));
  eurocode_->setToolTip(Q(Txt(715) + "Eurocode EN 1992-1-2"));
  SetHeaders();
}

void LayerTableGrid::SetHeaders() {
  QSignalBlocker block(grid_);
  const QStringList headers{Q(Txt(242)), Q(Txt(kind_ <= LayerTableKind::HeatCapacity ? 158 : 246) + " [°C]"),
                            valueHeader_};
  grid_->setHorizontalHeaderLabels(headers);
  // The table is at least as wide as its captions, so that none is cut (the
  // stretched value column gets what the other two leave).
  const QFontMetrics fm(grid_->horizontalHeader()->font());
  const int room = 2 * grid_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
  int width = 2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < headers.size(); ++c) {
    const int caption = fm.horizontalAdvance(headers[c]) + room;
    if (c < 2 && grid_->columnWidth(c) < caption) grid_->setColumnWidth(c, caption);
    width += c < 2 ? grid_->columnWidth(c) : caption;
  }
  grid_->setMinimumWidth(std::max(280, width));
  if (grid_->rowCount() >= 1) {
    auto* item = new QTableWidgetItem("  1");
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(0, 0, item);
  }
}

void LayerTableGrid::SetRows(int n) {
  QSignalBlocker block(grid_);
  grid_->setRowCount(std::max(n, 1));
  for (int i = 1; i <= grid_->rowCount(); ++i) {
    auto* item = new QTableWidgetItem(RowNumber(i));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(i - 1, 0, item);
  }
}

void LayerTableGrid::ShowTable() {
  if (off_) {
    ShowOff();
    return;
  }
  const LayerTable& t = TableOf(kind_);
  const int n = t.Count[layer_];
  {
    QSignalBlocker block(count_);
    updating_ = true;
    count_->setValue(n);
    updating_ = false;
  }
  SetRows(n);
  QSignalBlocker block(grid_);
  for (int i = 1; i <= n; ++i) {
    grid_->setItem(i - 1, 1, NumberItem(t.Point(layer_, i).T, 8, 2));
    grid_->setItem(i - 1, 2, NumberItem(t.Point(layer_, i).V, 8, valueDecimals_));
  }
  if (n < 1) {
    grid_->setItem(0, 1, new QTableWidgetItem());
    grid_->setItem(0, 2, new QTableWidgetItem());
  }
  UpdatePictureButton();
}

void LayerTableGrid::ShowPoints(const std::vector<TablePair>& points, int tWidth, int tDecimals, int vWidth,
                                int vDecimals) {
  const int n = std::min<int>(static_cast<int>(points.size()), kMaxTablePoints);
  // Fewer points than the table's smallest count leave it as it is, and so
  // does a table that is off.
  if (off_ || n < PointCountMinimum(kind_)) return;
  SetCountQuietly(n);
  SetRows(n);
  {
    QSignalBlocker block(grid_);
    for (int i = 1; i <= n; ++i) {
      grid_->setItem(i - 1, 1, NumberItem(points[i - 1].T, tWidth, tDecimals));
      grid_->setItem(i - 1, 2, NumberItem(points[i - 1].V, vWidth, vDecimals));
    }
  }
  picture_->setEnabled(n >= 2);
  StoreTable();
}

std::vector<std::pair<std::string, std::string>> LayerTableGrid::Cells(int n) const {
  std::vector<std::pair<std::string, std::string>> cells;
  for (int i = 1; i <= n; ++i) {
    auto text = [&](int col) {
      const QTableWidgetItem* item = i - 1 < grid_->rowCount() ? grid_->item(i - 1, col) : nullptr;
      return CellNumberText(item);
    };
    cells.emplace_back(text(1), text(2));
  }
  return cells;
}

void LayerTableGrid::StoreTable() {
  // A table that is off shows no point of the layer: it stores none.
  if (off_) return;
  StoreTableCells(kind_, layer_, Cells(TableOf(kind_).Count[layer_]));
}

int LayerTableGrid::CountFieldValue() const { return count_->value(); }

void LayerTableGrid::OnCountChanged(int n) {
  if (updating_) return;
  // The grid's edits reach the model before the rows are rebuilt.
  StoreTable();
  // No keeps the table's points and the field's count.
  if (ConfirmPointCount(kind_, layer_, n)) TakePointCount(kind_, layer_, n);
  updating_ = true;
  ShowTable();
  updating_ = false;
}

void LayerTableGrid::SetCountQuietly(int n) {
  // The grid's edits reach the model before the rows are rebuilt; the points
  // above the new count stay in the model.
  StoreTable();
  TakePointCount(kind_, layer_, n);
  updating_ = true;
  ShowTable();
  updating_ = false;
}

void LayerTableGrid::OnCellChanged(int row, int column) {
  if (column < 1) return;
  QTableWidgetItem* item = grid_->item(row, column);
  if (!item) return;
  const std::string text = item->text().toStdString();
  if (text.find_first_not_of(' ') != std::string::npos && !FieldValue(text)) {
    // Text that reads as no number ("1.234,5", "5 mm", "2.400" with the
    // comma chosen) is refused as a field refuses it, its letters not
    // dropped unseen: the cell shows the point the table keeps again.
    const TablePair p = row + 1 <= kMaxTablePoints ? TableOf(kind_).Point(layer_, row + 1) : TablePair{};
    {
      QSignalBlocker block(grid_);
      grid_->setItem(row, column, column == 1 ? NumberItem(p.T, 8, 2) : NumberItem(p.V, 8, valueDecimals_));
    }
    // Said once the edit has ended, not inside it.
    QMetaObject::invokeMethod(this, [text] { RefuseNoNumber(text); }, Qt::QueuedConnection);
    return;
  }
  if (row + 1 <= TableOf(kind_).Count[layer_]) StoreTable();
}

void LayerTableGrid::UpdatePictureButton() { picture_->setEnabled(TableOf(kind_).Count[layer_] >= 2); }

void LayerTableGrid::EnableTable(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{title_, countLabel_, count_, grid_, picture_, eurocode_})
    w->setEnabled(enable);
  off_ = !enable;
  if (!enable) {
    ShowOff();
  } else {
    SetHeaders();
    ShowTable();
  }
}

void LayerTableGrid::ShowOff() {
  {
    QSignalBlocker block(count_);
    updating_ = true;
    count_->setValue(1);
    updating_ = false;
  }
  SetRows(1);
  ClearRowOne();
  QSignalBlocker block(grid_);
  grid_->setHorizontalHeaderLabels({"", "", ""});
}

void LayerTableGrid::ClearRowOne() {
  QSignalBlocker block(grid_);
  if (grid_->rowCount() < 1) grid_->setRowCount(1);
  for (int c = 0; c < 3; ++c) grid_->setItem(0, c, new QTableWidgetItem());
}

}  // namespace kalorvisto
