/*
 * Two item models read the 3D record from Model().Data3D each time a cell is drawn, so a change to
 * the record shows only after the model has signalled it. The node table keeps just a row count
 * and a coordinate flag, both set in Refresh, which must run again when the mesh changes size. An
 * edit goes through setData, which parses the text, writes the category to the record and then
 * signals. The category list works from an index that only Show rebuilds, so an edit in the table
 * reaches it when Show or Refresh is called.
 */
#include "model3d/ui/node_table_model.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <climits>

#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Entry 0 of CategorieNummer belongs to no node, hence the minus one; an empty vector gives -1,
// which the clamp turns into 0. The smaller count wins: a 10 x 10 x 5 mesh with 401 entries gives
// 400 rows. The product is formed in long long because it can exceed an int.
int NodeRows(const TData3D& d) {
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  const long long stored = static_cast<long long>(d.CategorieNummer.size()) - 1;
  return static_cast<int>(std::clamp<long long>(std::min(n, stored), 0, INT_MAX));
}

}  // namespace

NodeTableModel::NodeTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Without nodes one row remains, which gives the hint in column 1 a place to appear.
int NodeTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : std::max(rows_, 1); }
int NodeTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

void NodeTableModel::Refresh(bool withCoordinates) {
  beginResetModel();
  withCoordinates_ = withCoordinates;
  rows_ = NodeRows(Model().Data3D);
  endResetModel();
}

void NodeTableModel::CategoriesChanged() {
  // Without rows the last index would be row -1, which is invalid.
  if (rows_ > 0) emit dataChanged(index(0, 2), index(rows_ - 1, 2));
}

QVariant NodeTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TData3D& d = Model().Data3D;
  const int n = index.row() + 1;
  // rows_ dates from the last Refresh and the vector may have shrunk since, so its size is checked
  // again before a cell reads it.
  const bool exists = index.row() < rows_ && n < static_cast<int>(d.CategorieNummer.size());
  if (role == Qt::BackgroundRole && index.column() < 2) return QApplication::palette().brush(QPalette::Button);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(index.column() == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                   : Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case 0:
      return exists ? QString::number(n) : QString();
    case 1: {
      if (!withCoordinates_) return n == 1 ? Q(Txt(1103)) : QString();
      if (!exists || d.NY < 1 || d.NZ < 1) return {};
      // Nodes are numbered with k running fastest, then j, then i. With NY = 3 and NZ = 4, node 18
      // has offset 17, so k = 1, j = 4 % 3 = 1 and i = 17 / 12 = 1.
      const int k = (n - 1) % d.NZ;
      const int j = ((n - 1) / d.NZ) % d.NY;
      const int i = (n - 1) / (d.NZ * d.NY);
      if (i >= static_cast<int>(d.RasterCoordinaten.size()) || j >= static_cast<int>(d.RasterCoordinaten[i].size()) ||
          k >= static_cast<int>(d.RasterCoordinaten[i][j].size()))
        return {};
      const VectorType& v = d.RasterCoordinaten[i][j][k];
      return Q(FormatNumber(v.x, 8, 8, 3) + "," + FormatNumber(v.y, 8, 8, 1) + "," + FormatNumber(v.z, 8, 8, 1));
    }
    case 2:
      return exists ? QString::number(d.CategorieNummer[static_cast<std::size_t>(n)]) : QString();
  }
  return {};
}

bool NodeTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 2 || role != Qt::EditRole || index.row() >= rows_) return false;
  TData3D& d = Model().Data3D;
  const std::size_t n = static_cast<std::size_t>(index.row()) + 1;
  if (n >= d.CategorieNummer.size()) return false;
  const std::string text = value.toString().toStdString();
  // Leaving the cell unchanged is no input.
  if (text == std::to_string(d.CategorieNummer[n])) return false;
  int c = 0;
  const NodeCategoryInput input = ParseNodeCategory(text, std::max(1, d.NCategorien), c);
  if (input == NodeCategoryInput::NotWhole) {
    // The message text is formed now and captured by value; with this as context, the queued call
    // is dropped if the model is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, msg = Q(NodeCategoryRefusal(d.NCategorien))] { emit categoryRefused(msg); }, Qt::QueuedConnection);
    return false;
  }
  // This case does not return: with 5 categories a typed 9 is stored as 5, and the edit counts as
  // accepted.
  if (input == NodeCategoryInput::OutOfRange) {
    // A whole number outside the categories is held at the nearest one, and
    // the table says which.
    c = HeldNodeCategory(text, d.NCategorien);
    QMetaObject::invokeMethod(
        this, [this, msg = Q(NodeCategoryHeldMessage(d.NCategorien, c))] { emit categoryRefused(msg); },
        Qt::QueuedConnection);
  }
  // The cast keeps eight bits, so a category has to fit in 0..255.
  d.CategorieNummer[n] = static_cast<uint8_t>(c);
  emit dataChanged(index, index);
  // Sent after the record is written, so a receiver reads the new category; the node number is
  // 1-based, unlike the row.
  emit categoryChanged(static_cast<int>(n));
  return true;
}

Qt::ItemFlags NodeTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The row check keeps the placeholder row of an empty table from opening an editor.
  if (index.column() == 2 && index.row() < rows_) f |= Qt::ItemIsEditable;
  return f;
}

QVariant NodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return {};
  switch (section) {
    case 0: return Q(Txt(802));
    case 1: return Q(Txt(765) + " (X,Y,Z)[m]");
    case 2: return Q(Txt(803));
  }
  return {};
}

// ---- the nodes of one category -------------------------------------------------------

CategoryNodesModel::CategoryNodesModel(QObject* parent) : QAbstractListModel(parent) {}

int CategoryNodesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(index_.Count(), INT_MAX));
}

QVariant CategoryNodesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) {
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
  }
  return QString::number(index_.NodeAt(Model().Data3D, static_cast<std::size_t>(index.row())));
}

QVariant CategoryNodesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0) return header_;
  return QAbstractListModel::headerData(section, orientation, role);
}

Qt::ItemFlags CategoryNodesModel::flags(const QModelIndex& index) const {
  // The list is read only and nothing in it can be selected.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void CategoryNodesModel::Show(int category, const QString& header) {
  // Built beside the old index, whose count is still needed to choose between redrawing and
  // resetting.
  CategoryNodeIndex fresh;
  fresh.Build(Model().Data3D, category);
  header_ = header;
  // A view keeps an entry per row, so a list of millions of rows is built
  // anew only when its length changes; otherwise its rows are redrawn.
  if (fresh.Count() == index_.Count() && index_.Count() > 0) {
    // Reached only with at least one row, so both the first and the last index below are valid.
    index_ = std::move(fresh);
    emit dataChanged(this->index(0), this->index(rowCount() - 1));
  } else {
    beginResetModel();
    index_ = std::move(fresh);
    endResetModel();
  }
  // The header can name another category even when the number of rows stayed the same.
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// Builds the index anew for the category and header already shown, for use after node categories
// have changed.
void CategoryNodesModel::Refresh() { Show(index_.Category(), header_); }

}  // namespace kalorvisto
