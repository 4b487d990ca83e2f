/*
 * Shows one table of a material category, conductivity or specific heat against temperature, and
 * writes it back into Model().Data3D. conductivity_ chooses between Labda with LabdaN and SW with
 * SWN, and category_ chooses the category. A typed cell is checked by OnCellChanged, after which
 * StoreTable stores the whole grid. A typed count is only reported by countTyped; the owner then
 * calls StoreTable, PointCountAccepted, TakeCount and ShowTable in that order. updating_ tells the
 * class's own writes from typing.
 */
#include "model3d/ui/category_table.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "input/field_value.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/model_form_pieces.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace form3d;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

}  // namespace

CategoryTable::CategoryTable(bool conductivity, QWidget* parent, QGridLayout* tables, int column)
    : QObject(parent), conductivity_(conductivity) {
  // The widgets are children of the parent passed in, not of this object, which is no widget
  // itself and only places them in its column of the shared layout.
  title_ = new QLabel(parent);
  grid_ = new QTableWidget(0, 3, parent);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Long captions go onto a second line rather than being cut.
  grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  grid_->horizontalHeader()->setFixedHeight(2 * grid_->horizontalHeader()->fontMetrics().lineSpacing() + 10);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  countLabel_ = new QLabel(parent);
  count_ = new CountSpinBox(parent);
  count_->setRange(1, kMaxCategoryPoints);
  eurocode_ = new QPushButton("EC", parent);
  picture_ = new QPushButton(parent);
  tables->addWidget(title_, 0, column);
  tables->addWidget(grid_, 1, column);
  auto* row = new QHBoxLayout;
  row->addWidget(countLabel_);
  row->addWidget(count_);
  row->addStretch(1);
  tables->addLayout(row, 2, column);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(eurocode_);
  buttons->addWidget(picture_);
  tables->addLayout(buttons, 3, column);

  // A count typed outside its range changes nothing and says so.
  SayCountRefusals(count_);
  connect(count_, &QSpinBox::valueChanged, this, [this] {
    if (!updating_) emit countTyped();
  });
  connect(grid_, &QTableWidget::cellChanged, this, &CategoryTable::OnCellChanged);
  connect(eurocode_, &QPushButton::clicked, this, &CategoryTable::eurocodeClicked);
  connect(picture_, &QPushButton::clicked, this, &CategoryTable::pictureClicked);
}

void CategoryTable::SetTexts() {
  if (conductivity_) {
    title_->setText(T(262) + QString::fromUtf8(" [W/m°C]"));
    grid_->setHorizontalHeaderLabels({T(242), T(158) + QString::fromUtf8(" [°C]"), T(776)});
    grid_->setToolTip(T(269));
  } else {
    title_->setText(T(168) + QString::fromUtf8(" [J/kg°C]"));
    grid_->setHorizontalHeaderLabels({T(242), T(158) + QString::fromUtf8(" [°C]"), T(168)});
    grid_->setToolTip(T(270));
  }
  countLabel_->setText(T(247));
  count_->setToolTip(T(247));
  picture_->setText(T(260));
  picture_->setToolTip(T(261));
  eurocode_->setToolTip(T(715) + "Eurocode EN 1992-1-2");
}

void CategoryTable::FitColumns() {
  QHeaderView* header = grid_->horizontalHeader();
  const QFontMetrics fm(header->font());
  const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
  auto caption = [this](int c) {
    const QTableWidgetItem* h = grid_->horizontalHeaderItem(c);
    return h ? h->text() : QString();
  };
  // The number column takes the wider of its caption and the digits "25", each measured in its own
  // font.
  const int number = std::max(fm.horizontalAdvance(caption(0)), QFontMetrics(grid_->font()).horizontalAdvance("25")) + padding;
  int widest = 0;
  // Captions wrap at spaces, so the longest single word sets the width needed. The widest word of
  // the two value columns is reserved for both.
  for (int c = 1; c < grid_->columnCount(); ++c)
    for (const QString& word : caption(c).split(' ')) widest = std::max(widest, fm.horizontalAdvance(word) + padding);
  // Only column 0 gets a fixed width; the others keep the stretch mode set in the constructor and
  // share what is left.
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  grid_->setColumnWidth(0, number);
  // Two lines of the font the screen format gives, for a caption that wraps.
  header->setFixedHeight(2 * fm.lineSpacing() + 10);
  grid_->setMinimumWidth(number + widest * (grid_->columnCount() - 1) + 2 * grid_->frameWidth() +
                         grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

void CategoryTable::ShowCount() {
  const TData3D& d = Model().Data3D;
  const bool was = updating_;
  updating_ = true;
  // Held within the field's range, so a count of 0 in the record shows as 1, and TakeCount would
  // then hand that 1 back.
  count_->setValue(std::clamp<int>(conductivity_ ? d.LabdaN[category_] : d.SWN[category_], 1, kMaxCategoryPoints));
  updating_ = was;
}

void CategoryTable::TakeCount() {
  SetCategoryPointCount(Model().Data3D, category_, conductivity_, count_->value());
}

void CategoryTable::ShowTable() {
  const TData3D& d = Model().Data3D;
  const int c = category_;
  const int n = conductivity_ ? d.LabdaN[c] : d.SWN[c];
  const auto& pairs = conductivity_ ? d.Labda[c] : d.SW[c];
  const bool was = updating_;
  // Filling cells raises cellChanged, which would otherwise store the table while it is half
  // filled.
  updating_ = true;
  if (grid_->rowCount() != n) grid_->setRowCount(n);
  for (int p = 1; p <= n; ++p) {
    // Point p sits at pairs[p] and in row p - 1. A count beyond the points held gives default
    // pairs instead of a read past the end: with a count of 6 and a size of 5, points 5 and 6 are
    // defaults.
    const TablePair v = p < static_cast<int>(pairs.size()) ? pairs[p] : TablePair{};
    SetCell(grid_, p - 1, 0, QString::number(p).rightJustified(3), false, true);
    SetCell(grid_, p - 1, 1, Fmt(v.T, 3), true, false);
    SetCell(grid_, p - 1, 2, Fmt(v.V, 3), true, false);
  }
  updating_ = was;
}

void CategoryTable::StoreTable() {
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  const int c = std::clamp(category_, 1, d.NCategorien);
  const auto& pairs = conductivity_ ? d.Labda[c] : d.SW[c];
  std::vector<std::pair<std::string, std::string>> cells;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const TablePair old = r + 1 < static_cast<int>(pairs.size()) ? pairs[r + 1] : TablePair{};
    // The kept value goes along with each cell text, with the same 3 decimals ShowTable uses, so
    // the two must be changed together.
    cells.emplace_back(ExactOrTyped(CellText(grid_, r, 1), old.T, 3), ExactOrTyped(CellText(grid_, r, 2), old.V, 3));
  }
  // The rows the grid shows are stored; a changed count is taken afterwards.
  const bool accepted = StoreCategoryTable(d, c, conductivity_, cells, std::max(1, grid_->rowCount()));
  if (!accepted) {
    // The whole grid returns to what the record holds. The message goes through SayLater because
    // StoreTable can run inside the grid's cellChanged signal.
    ShowTable();
    SayLater(T(kTxtSpecificHeatNotPositive), static_cast<int>(MsgKind::Warning));
  }
}

bool CategoryTable::PointCountAccepted() {
  const TData3D& d = Model().Data3D;
  const int c = category_;
  // True only lets the caller go on; the record keeps its old count until TakeCount. A count that
  // drops no data passes without a question.
  if (!PointCountDropsData(d, c, conductivity_, count_->value())) return true;
  if (ShowMessageBox(PointCountQuestion(count_->value()), MsgKind::Warning, MbYes | MbNo) == mrYes) return true;
  // The table keeps its points and the field its count.
  const bool was = updating_;
  // Without the guard, putting the old count back would emit countTyped and start the handling of
  // a typed count again.
  updating_ = true;
  count_->setValue(conductivity_ ? d.LabdaN[c] : d.SWN[c]);
  updating_ = was;
  return false;
}

void CategoryTable::OnCellChanged(int row, int column) {
  // Column 0 holds the point numbers, which are not part of the stored data.
  if (updating_ || column < 1) return;
  QTableWidgetItem* item = grid_->item(row, column);
  if (!item) return;
  const std::string typed = item->text().toStdString();
  if (!TypedCellNumber(item->text())) {
    // Refused as a field refuses it, its letters not dropped unseen: the
    // cell shows the point the category keeps again.
    TData3D& d = Model().Data3D;
    SizeCategoryArrays3D(d);
    const auto& pairs = conductivity_ ? d.Labda[category_] : d.SW[category_];
    const TablePair kept = row + 1 < static_cast<int>(pairs.size()) ? pairs[row + 1] : TablePair{};
    // setText raises cellChanged again, and the nested call returns at once. Plain false is right
    // afterwards, since this point is reached only when updating_ was false.
    updating_ = true;
    item->setText(Fmt(column == 1 ? kept.T : kept.V, 3));
    updating_ = false;
    RefuseNoNumberLater(typed);
    return;
  }
  StoreTable();
}

void CategoryTable::EndInput() {
  // ended_ is handed to LaterUnlessEnded for messages still waiting, while updating_ silences the
  // count field and the cells.
  ended_ = true;
  updating_ = true;
}

void CategoryTable::SayLater(const QString& message, int kind) {
  // The text and kind are captured by value, because the lambda may run after this call has
  // returned.
  LaterUnlessEnded(this, ended_, [message, kind] { ShowMessageBox(message.toStdString(), static_cast<MsgKind>(kind), MbOK); });
}

void CategoryTable::RefuseNoNumberLater(const std::string& text) {
  LaterUnlessEnded(this, ended_, [text] { RefuseNoNumber(text); });
}

}  // namespace kalorvisto
