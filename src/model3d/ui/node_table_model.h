#pragma once
// The node table of the 3D model form and the node list of one category as
// item models over the 3D record: nothing is kept per node, every cell is
// formed when it is drawn, so a mesh of millions of nodes opens and scrolls
// at once.
#include <QAbstractListModel>
#include <QAbstractTableModel>

#include "model3d/model3d_input.h"

namespace kalorvisto {

// Columns: node number, coordinates (after a mesh generation in the form),
// category (editable). A category typed into a cell must be a whole number;
// otherwise the old value stays and categoryRefused is emitted (queued, so
// the message never interrupts the editor that is closing). A whole number
// outside 1..NCategorien is held at the nearest category and the same
// signal says so.
class NodeTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit NodeTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Rebuilds from the record (the node count may have changed).
  void Refresh(bool withCoordinates);
  // The category column changed for every node.
  void CategoriesChanged();
  bool WithCoordinates() const { return withCoordinates_; }

 signals:
  void categoryRefused(const QString& message);
  void categoryChanged(int node);

 private:
  int rows_ = 0;
  bool withCoordinates_ = false;
};

// The nodes of one category in ascending order, header "Nr. " + category.
class CategoryNodesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit CategoryNodesModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Lists the nodes of category c (nothing when c is not a category).
  void Show(int category, const QString& header);
  void Refresh();

 private:
  CategoryNodeIndex index_;
  QString header_;
};

}  // namespace kalorvisto
