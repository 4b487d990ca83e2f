#include "model3d/ui/mesh_block_grid.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "input/field_value.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/model_form_pieces.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace form3d;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
std::string S(const QString& q) { return q.toStdString(); }

// Blocks beyond `count` in a direction that hold a length or intervals.
bool BlockCountDropsData(const TData3D& d, int direction, int count) {
  const auto& lengths = BlockLengths(d, direction);
  const auto& intervals = BlockIntervals(d, direction);
  for (int b = std::max(count, 0); b < BlockCount(d, direction); ++b) {
    const bool length = b < static_cast<int>(lengths.size()) && lengths[b] != 0.0;
    const bool steps = b < static_cast<int>(intervals.size()) && intervals[b] != 0;
    if (length || steps) return true;
  }
  return false;
}

// The question before a lowered block count drops blocks that hold data.
std::string BlockCountQuestion(int count) { return Txt(9771) + std::to_string(count) + Txt(9772) + Txt(9677); }

}  // namespace

MeshBlockGrid::MeshBlockGrid(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  heading_ = Heading(this);
  v->addWidget(heading_);
  auto* count = new QHBoxLayout;
  countLabel_ = new QLabel(this);
  count_ = new QLineEdit(this);
  count_->setMaximumWidth(80);
  MarkAsCountField(count_);
  FilterWhileTyping(count_, true);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setObjectName("SpinUp");
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setObjectName("SpinDown");
  count->addWidget(countLabel_);
  count->addWidget(count_);
  count->addWidget(up_);
  count->addWidget(down_);
  count->addStretch(1);
  v->addLayout(count);
  grid_ = new QTableWidget(0, 5, this);
  grid_->verticalHeader()->setVisible(false);
  // Every column as wide as its header and its numbers; the part is made wide
  // enough for all five (FitColumns), so no caption or value is cut.
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setWordWrap(false);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  v->addWidget(grid_, 1);

  // The block count is taken when typing ends (Enter or leaving the field),
  // never digit by digit: clearing the field to type another count must not
  // drop the blocks on the way.
  connect(count_, &QLineEdit::editingFinished, this, [this] {
    if (!updating_) TakeBlockCount();
  });
  connect(up_, &QToolButton::clicked, this, [this] { StepBlockCount(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBlockCount(-1); });
  connect(grid_, &QTableWidget::cellChanged, this, &MeshBlockGrid::OnCellChanged);
  connect(grid_, &QTableWidget::cellEntered, this, [this](int, int column) {
    grid_->setToolTip(column == 0 || column >= 3 ? T(963) : T(797));
  });
  grid_->setMouseTracking(true);
}

void MeshBlockGrid::SetTexts() {
  grid_->setHorizontalHeaderLabels({T(959), T(768) + " [m]", T(960), QString::fromUtf8("Δn [m]"), T(961) + " [m]"});
  grid_->setToolTip(T(797));
}

void MeshBlockGrid::ShowBlocks(int dir) {
  TData3D& d = Model().Data3D;
  direction_ = dir;
  const bool was = updating_;
  updating_ = true;
  const QString letter = Q(DirectionLetter(dir));
  heading_->setText(T(855) + "; " + letter + "-" + T(770));
  countLabel_->setText(T(948) + letter + "-" + T(770));
  SizeBlockArrays(d, dir);
  const int count = BlockCount(d, dir);
  count_->setText(QString::number(count));
  grid_->setRowCount(count);
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  for (int b = 0; b < count; ++b) {
    SetCell(grid_, b, 0, T(962) + QString::number(b + 1), false, true);
    SetCell(grid_, b, 1, Fmt(lengths[b], 3), true, false);
    SetCell(grid_, b, 2, QString::number(intervals[b]), true, false);
  }
  UpdateDerivedColumns();
  updating_ = was;
}

void MeshBlockGrid::UpdateDerivedColumns() {
  const TData3D& d = Model().Data3D;
  const int dir = direction_;
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  const bool was = updating_;
  updating_ = true;
  double total = 0;
  for (int b = 0; b < grid_->rowCount() && b < static_cast<int>(lengths.size()); ++b) {
    total += lengths[b];
    const QString q = intervals[b] > 0 ? Q(IntervalLengthText(lengths[b], intervals[b])) : QString("-");
    SetCell(grid_, b, 3, q, false, true);
    SetCell(grid_, b, 4, Fmt(total, 3), false, true);
  }
  updating_ = was;
}

void MeshBlockGrid::OnCellChanged(int row, int column) {
  if (updating_ || (column != 1 && column != 2)) return;
  TData3D& d = Model().Data3D;
  const int dir = direction_;
  QTableWidgetItem* item = grid_->item(row, column);
  if (!item) return;
  SizeBlockArrays(d, dir);
  const std::string typed = S(item->text());
  const std::optional<double> x = TypedCellNumber(item->text());
  // The intervals are a count: "2.5" is refused, not cut to 2 (nor, with
  // its point dropped, read as 25).
  const bool notWhole = x && column == 2 && *x != std::floor(*x);
  if (!x || notWhole) {
    // Refused as a field refuses it: the cell shows the block's value again.
    if (row < BlockCount(d, dir)) {
      updating_ = true;
      item->setText(column == 1 ? Fmt(BlockLengths(d, dir)[row], 3) : QString::number(BlockIntervals(d, dir)[row]));
      updating_ = false;
    }
    if (notWhole)
      SayLater(T(kTxtIntervalsNotWhole), static_cast<int>(MsgKind::Error));
    else
      RefuseNoNumberLater(typed);
    return;
  }
  if (row >= BlockCount(d, dir)) return;
  if (column == 1)
    BlockLengths(d, dir)[row] = *x;
  else
    // Beyond the range of a count it is held at its end, which the node
    // limit of the mesh refuses.
    BlockIntervals(d, dir)[row] = static_cast<int>(std::clamp<double>(*x, INT_MIN, INT_MAX));
  UpdateDerivedColumns();
}

void MeshBlockGrid::TakeBlockCount() {
  TData3D& d = Model().Data3D;
  const int dir = direction_;
  const int old = BlockCount(d, dir);
  const QString typedText = count_->text().trimmed();
  auto showOld = [&] {
    const QSignalBlocker b(count_);
    count_->setText(QString::number(old));
  };
  // An empty field changes nothing; a count outside 1..the maximum is
  // refused with a message; a lower count that drops blocks holding data is
  // asked first.
  if (typedText.isEmpty()) {
    showOld();
    return;
  }
  const long long typed = typedText.size() > 9 ? 1000000000LL : typedText.toLongLong();
  if (typed < 1 || typed > kMaxMeshBlocks) {
    showOld();
    SayLater(Q(CountOutOfRangeMessage(typed, 1, kMaxMeshBlocks)), static_cast<int>(MsgKind::Error));
    return;
  }
  if (typed < old && BlockCountDropsData(d, dir, static_cast<int>(typed)) &&
      ShowMessageBox(BlockCountQuestion(static_cast<int>(typed)), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    showOld();
    return;
  }
  SetBlockCount(d, dir, static_cast<int>(typed));
  const int count = BlockCount(d, dir);
  if (count_->text() != QString::number(count)) {
    const QSignalBlocker b(count_);
    count_->setText(QString::number(count));
  }
  if (count == old && grid_->rowCount() == count) return;
  const bool was = updating_;
  updating_ = true;
  grid_->setRowCount(count);
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  for (int b = std::min(old, count); b < count; ++b) {
    SetCell(grid_, b, 0, T(962) + " " + QString::number(b + 1), false, true);
    SetCell(grid_, b, 1, Fmt(lengths[b], 3), true, false);
    SetCell(grid_, b, 2, QString::number(intervals[b]), true, false);
  }
  updating_ = was;
  UpdateDerivedColumns();
}

void MeshBlockGrid::StepBlockCount(int step) {
  const int n = BlockCount(Model().Data3D, direction_);
  count_->setText(QString::number(std::clamp(n + step, 1, kMaxMeshBlocks)));
  TakeBlockCount();
}

int MeshBlockGrid::FitColumns() {
  // Headers wrap onto two lines, so each column needs only its longer half
  // or its widest value.
  QHeaderView* header = grid_->horizontalHeader();
  const QFontMetrics fm(header->font());
  const QFontMetrics cells(grid_->font());
  auto halfWidth = [&fm](const QString& text) {
    int best = fm.horizontalAdvance(text);
    for (int i = text.indexOf(' '); i > 0; i = text.indexOf(' ', i + 1))
      best = std::min(best, std::max(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i + 1))));
    return best;
  };
  const int value = cells.horizontalAdvance(Fmt(-0.12345, 5)) + 12;
  // Room for the vertical scroll bar that many blocks bring.
  int width = 2 * grid_->frameWidth() + 2 + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < grid_->columnCount(); ++c) {
    const QTableWidgetItem* h = grid_->horizontalHeaderItem(c);
    const int caption = halfWidth(h ? h->text() : QString()) + 16;
    const int content = c == 0 ? cells.horizontalAdvance(T(962) + " 999") + 12 : value;
    const int column = std::max(caption, content);
    grid_->setColumnWidth(c, column);
    width += column;
  }
  header->setFixedHeight(2 * fm.lineSpacing() + 10);
  return width;
}

void MeshBlockGrid::EndInput() {
  ended_ = true;
  updating_ = true;
}

void MeshBlockGrid::SayLater(const QString& message, int kind) {
  LaterUnlessEnded(this, ended_, [message, kind] { ShowMessageBox(S(message), static_cast<MsgKind>(kind), MbOK); });
}

void MeshBlockGrid::RefuseNoNumberLater(const std::string& text) {
  LaterUnlessEnded(this, ended_, [text] { RefuseNoNumber(text); });
}

}  // namespace kalorvisto
