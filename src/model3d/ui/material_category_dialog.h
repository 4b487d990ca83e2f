#pragma once
// The material-category dialog of one node: opened from the 3D view on a
// picked node, it gives that node another category. The node is fixed when
// the dialog opens, so a later pick in the view never redirects it.
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QCloseEvent;
class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;

namespace kalorvisto {

class TKalorvistoMateriaalCategorie : public QWidget {
  Q_OBJECT
 public:
  // node: the node's number, 1-based.
  explicit TKalorvistoMateriaalCategorie(uint32_t node, QWidget* parent = nullptr);
  ~TKalorvistoMateriaalCategorie() override;

  void ComboBox1Change();
  // OK: the chosen category into the node the dialog was opened for.
  void BitBtn1Click();
  // A category has been chosen or typed that OK has not yet given the node.
  bool HoldsUnconfirmedInput() const;

  QLabel* LabelEffect1 = nullptr;
  QLabel* Label1 = nullptr;  // the node: its number and coordinates
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Close();
  uint32_t node_;
  bool chosen_ = false;  // the user changed the category box
  int64_t meshNodes_;  // the node count when the dialog opened
  uint64_t openedProblem_;  // the problem the node belongs to
};

extern QPointer<TKalorvistoMateriaalCategorie> KalorvistoMateriaalCategorie;

// Closes an open dialog and opens a new one for the node, in the workspace
// (nullptr: a window of its own).
TKalorvistoMateriaalCategorie* OpenMaterialCategoryDialog(QMdiArea* area, uint32_t node);

}  // namespace kalorvisto
