#pragma once
// The 3D model input form: the mesh part (the base material, the mesh blocks
// of each direction in their grid, the mesh generation), the node panel (the
// category of every node, the nodes of one category) and the category panel
// (the material categories with their tables, density, start temperature
// and description), side by side or the mesh part above the nodes, with OK,
// Cancel and Help below. The form keeps no copy of the model: every field
// writes into Model().Data3D when it is left or changed, every activation
// rebuilds the controls from the record, OK checks the whole model. Every
// other way of closing (Cancel, Escape, the close box, the main window)
// gives the model back as the form found it, and leaves what is still being
// typed untaken. The components keep the names of the program's design;
// those of the node and the category part are the panels' own.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "model3d/model3d_input.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTableWidget;
class QTimer;
class QToolButton;

namespace kalorvisto {

class CategoryPanel;
class MeshBlockGrid;
class NodePanel;

class TGeometrie3D : public QWidget {
  Q_OBJECT
 public:
  explicit TGeometrie3D(QWidget* parent = nullptr);
  ~TGeometrie3D() override;

  // ---- the form as a whole ----
  void FormActivate();
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // The problem holds input of the form (or of its open wizard) that OK has
  // not taken; what is being typed is stored first.
  bool HoldsUnconfirmedInput();
  // OK of an open wizard, then the form's own.
  void ConfirmInput();
  QMdiSubWindow* SubWindow() const;
  QMdiArea* Area() const;
  // Arranges the parts for the workspace and sizes the window to them,
  // within the workspace.
  void FitToWorkspace();

  // ---- mesh blocks (the count, its arrows and the cells are the block
  // grid's) ----
  int Direction() const;
  // Stores the shown direction's grid and checks it; false after a message.
  bool ReadAndValidateBlockGrid(int direction);
  void StringGrid1Exit();
  void BitBtn4Click();  // "Genereer raster"
  // The mesh from the blocks, every node in the base category, and with
  // applyStoredVolumes the volumes the model holds applied again (the
  // button); the wizard's own runs take the base mesh alone. False when the
  // blocks were refused.
  bool GenerateMesh(bool applyStoredVolumes);

  // ---- the base material and what the node part asks of the form (the
  // node table, "^Gelijk^" and the listed nodes are the node part's) ----
  void ComboBox1Change();
  void ComboBox2Change();
  void SpeedButton10Click();
  void BitBtn7Click();

  // ---- what the category part asks of the form (the count, the tabs,
  // the tables, the fields and the copy are the category part's) ----
  void OpenEurocode(int code);  // BitBtn14 (1) and BitBtn15 (2)
  void OpenPicture(int graphKind);  // BitBtn6 (5) and BitBtn5 (6)
  void BitBtn16Click();
  void BitBtn17Click();
  // The category shown read whole from a material file, the file named in
  // the caption; false when it was not (the reason has been said).
  bool LoadMaterialFromFile(const std::string& fileName);
  // The file the buttons use; an empty answer is a cancelled dialog.
  std::function<QString(bool save)> ChooseMaterialFile;

  // Which table the Eurocode dialog fills: 1 conductivity, 2 specific heat.
  int CodeEurocode = 1;
  // The wizard sets it False around its own mesh generation.
  bool RasterGrafischWeergeven = true;

  // ---- the form's components, under the names of the program's design ----
  // mesh part
  QLabel *Label14 = nullptr, *LabelEffect4 = nullptr, *Label21 = nullptr, *LabelEffect1 = nullptr,
         *LabelEffect3 = nullptr, *Label25 = nullptr, *Label26 = nullptr;
  QFrame* Shape2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QToolButton *SpinUp = nullptr, *SpinDown = nullptr;
  QTabBar* TabControl2 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  // below the parts
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
  // the blinking of the wizard button and of the category count
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;

  // The node and the category part, whose components keep their names
  // there.
  NodePanel* NodePart() const { return nodePanel_; }
  CategoryPanel* CategoryPart() const { return categoryPanel_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The mesh, node and category parts in a row, or the mesh part above the
  // node part beside the category part.
  void ArrangeParts(bool inRow);
  // The narrowest the parts stand in a row, every caption whole.
  int PartsInRowWidth() const;
  // In a row when they fit into `width`.
  void ArrangePartsFor(int width);
  QWidget* BuildMeshPart();
  QWidget* BuildNodePart();
  QWidget* BuildCategoryPart();
  // OK, Cancel and Help below the parts.
  QHBoxLayout* BuildButtonRow();
  // Escape cancels, F1 helps, anywhere in the form.
  void AddShortcuts();
  // The wizard button and the category count blink.
  void StartBlinking();
  void CheckBlocksWhenTheGridIsLeft();
  void SetGeometry3DTexts();
  void FitMeshPart();
  void FitNodeTable();
  void ShowBlocks(int direction);
  // "Aantal rasterpunten: " and the node count of the mesh generated.
  void ShowGeneratedNodeCount();
  void EnableWizardControls();
  // The category count changed: the base material, the listed category
  // and the wizard controls follow it.
  void FollowCategoryCount();
  void FillBaseMaterialList();
  // Closing: an open cell editor is dropped and the typing in a field is
  // ended with every handler silenced, so nothing typed reaches the model.
  void DropPendingInput();
  void HelpClick();

  QWidget* meshPart_ = nullptr;
  MeshBlockGrid* blocks_ = nullptr;
  CategoryPanel* categoryPanel_ = nullptr;
  QWidget *nodeBox_ = nullptr, *categoryBox_ = nullptr;
  QGridLayout* parts_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  bool partsInRow_ = true;
  NodePanel* nodePanel_ = nullptr;
  bool updating_ = false;  // the form itself is writing its controls
  // The record as the form found it, put back by every close but OK's; the
  // problem it belongs to (a problem replaced while the form is open gets a
  // state of its own when the form is next activated).
  Model3DFormState opened_;
  uint64_t openedProblem_ = 0;
  bool activated_ = false;
  bool accepted_ = false;  // OK closes the form
};

// The one 3D model input form while it exists.
extern QPointer<TGeometrie3D> Geometrie3D;

// Closes an open form and opens a new one in the workspace (nullptr: a
// window of its own). Clears ResultsValid.
TGeometrie3D* OpenGeometry3DForm(QMdiArea* area);

}  // namespace kalorvisto
