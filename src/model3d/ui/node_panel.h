#pragma once
// The nodes of the 3D model form: the node table (number, coordinates after
// a mesh generation in the form, the category typed per node), "^Gelijk^",
// the list of the nodes of one category with its drawing colour and the 3D
// button, and the wizard's panel. The tables are item models over the
// record: a mesh of millions of nodes opens and scrolls at once. Choosing a
// listed category, the 3D button and the wizard button are the form's.
#include <QFrame>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kalorvisto {

class CategoryNodesModel;
class NodeTableModel;

class NodePanel : public QFrame {
  Q_OBJECT
 public:
  explicit NodePanel(QWidget* parent = nullptr);

  // Captions and hints in the language shown.
  void SetTexts();
  // The designed column widths of the node table grown by the form's
  // screen-format factor; a column is never narrower than its caption.
  void FitNodeTable(double factor);

  // Fills the node table from the record, with the node coordinates while
  // they are those of the blocks (else "First 'Generate grid'"); a mesh
  // just generated is shown anew whole.
  void FillNodeCategoryGrid(bool meshGenerated);
  // Lists the nodes of the category the choice shows; `category` becomes
  // that category, or 1 when the choice shows none.
  void ListNodesOfCategory(int& category);
  // The choice holds 1..NCategorien and keeps the category it showed,
  // whose nodes are listed.
  void FillListedCategoryList();
  // The choice holds 1..NCategorien and shows the first.
  void RefillListedCategories();
  // The choice shows category c and its nodes are listed.
  void ListCategory(int c);
  // "^Gelijk^": every node gets the category of node 1.
  void Button1Click();
  // The node table shows node n (1-based) and selects its category.
  void ShowNode(int64_t node);
  // With one category the wizard and "^Gelijk^" have nothing to work on:
  // the wizard button is off and no longer blinks, "^Gelijk^" is hidden.
  void ShowForSeveralCategories(bool several);
  // One step of the wizard button's blinking, while the button is on.
  void BlinkWizardButton();

  NodeTableModel* NodeTable() const { return nodeModel_; }
  CategoryNodesModel* CategoryNodes() const { return categoryNodes_; }

  // ---- the components, under the names of the program's design ----
  QLabel *LabelEffect5 = nullptr, *Label5 = nullptr, *Label19 = nullptr, *Label20 = nullptr;
  QTableView* StringGrid2 = nullptr;
  QPushButton* Button1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QTableView* StringGrid3 = nullptr;
  QFrame* Shape1 = nullptr;
  QPushButton* SpeedButton10 = nullptr;
  QFrame* Panel5 = nullptr;
  QLabel *Label16 = nullptr, *Label23 = nullptr;
  QPushButton* BitBtn7 = nullptr;

 signals:
  // Another category chosen for the list.
  void listedCategoryChosen();
  void viewClicked();
  void wizardClicked();

 private:
  NodeTableModel* nodeModel_ = nullptr;
  CategoryNodesModel* categoryNodes_ = nullptr;
  bool Schakelaar = false;  // the wizard button's blinking
};

}  // namespace kalorvisto
