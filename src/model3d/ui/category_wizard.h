#pragma once
// The category-generation wizard: the layer volumes, 8-point volumes, node
// series and cylinders from which node categories are generated, edited
// straight in Model().Data3D (the table of a tab is stored when the tab
// changes, when the table is left and on OK), with the generation runs, the
// run of all kinds at once and erasing. The runs are plain code
// (model3d/category_generation.h); the model form's mesh command gives the
// base mesh and its node table shows the result until the 3D view does.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "model3d/category_generation.h"
#include "platform/ui/window_texts.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabBar;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace kalorvisto {

// The series panel's help under its node field: what the field takes, and
// an example.
constexpr int kTxtNodeRange = 4150;
constexpr int kTxtNodeRangeExample = 4151;

class VolumePicture;

class TGeneratieCategorien : public QWidget {
  Q_OBJECT
 public:
  explicit TGeneratieCategorien(QWidget* parent = nullptr);
  ~TGeneratieCategorien() override;

  void FormActivate();
  // Sizes the window to its panels, within the workspace.
  void FitToWorkspace();
  // Grows the window to its panels, within the workspace, never smaller
  // than it is (the captions of another language may want more room).
  void GrowToItsPanels();
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // Closed because the model form closes: what was stored stays for the
  // form's own OK or Cancel; what is still being typed is not taken.
  void CloseWithItsForm();
  // counts
  void SpinEdit1Change();
  void SpinEdit2Change();
  void SpinEdit3Change();
  // per-volume editing
  void StoreEightPoint();  // TabControl1Changing / StringGrid1Exit
  void ShowEightPoint();   // TabControl1Change
  void StoreCylinder();
  void ShowCylinder();
  void StoreLayer();
  void ShowLayer();
  void BitBtn5Click();
  void BitBtn6Click();
  // runs
  void BitBtn7Click();   // 8-point
  void BitBtn8Click();   // cylinders
  void BitBtn10Click();  // layers
  void BitBtn4Click();   // series
  void BitBtn12Click();  // all at once
  void BitBtn11Click();  // erase
  // Sets a category box as a choice there does.
  void ChooseCategory(QComboBox* box, int category);

  // components
  QLabel *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
  QLabel *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr;  // XMin, YMin, ZMin
  QTabBar *TabControl1 = nullptr, *TabControl2 = nullptr, *TabControl3 = nullptr;
  QTableWidget *StringGrid1 = nullptr, *StringGrid2 = nullptr, *StringGrid3 = nullptr;
  QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;
  QFrame *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr, *Shape4 = nullptr;
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
  QRadioButton* RadioGroup1[3] = {};
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr,
              *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr, *BitBtn10 = nullptr, *BitBtn11 = nullptr,
              *BitBtn12 = nullptr;
  VolumePicture *Image1 = nullptr, *Image2 = nullptr;
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;
  bool AnimatiePlaatje = true;
  bool AlgemeenPlaatje = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts of the wizard, one function each, in a file of their own: the
  // heading with the bounds of the mesh, the four generation panels, the
  // row of the active category, OK, Cancel and Help.
  void BuildHeading(QVBoxLayout* inner);
  QGroupBox* BuildLayerPanel();       // (I)
  QGroupBox* BuildEightPointPanel();  // (II)
  QGroupBox* BuildSeriesPanel();      // (III)
  QGroupBox* BuildCylinderPanel();    // (IV)
  void BuildBottomRow(QVBoxLayout* inner);
  void BuildButtonRow(QVBoxLayout* outer);
  // What the panels are built of; every caption follows the language.
  QLabel* CaptionedLabel(QWidget* parent, std::function<QString()> text);
  QPushButton* CaptionedButton(QWidget* parent, std::function<QString()> text);
  QGroupBox* CaptionedGroup(std::function<QString()> text, QWidget* parent);
  // A panel's category box with its label and colour swatch.
  void BuildCategoryRow(QComboBox*& box, QFrame*& shape, QGridLayout* g, int row);
  QTableWidget* NewVolumeTable(int rows, int cols);
  void BuildVolumeCount(QSpinBox*& spin, QGridLayout* g, int row);
  // The corner and axis-point tables as wide as their headings.
  void FitCornerTables();
  // The volumes the record holds in the counts, tabs and tables, and the
  // category boxes filled.
  void ShowTheVolumesOfTheModel();
  // The counts, tabs, tables, radius and category boxes write the record.
  void ConnectVolumeEditing();
  // The buttons, the generate buttons' glyphs and the pictures' clicks.
  void ConnectButtons();
  // The pictures alternate, the generate buttons blink.
  void StartTimers();
  void AddEscape();
  // Every caption from the text table, in the language now chosen.
  void SetGenerationTexts();
  // A count whose typing ended because Cancel or the window's frame is being
  // pressed: not taken, still being typed, and true.
  bool LeavingForCancel(QSpinBox* count, int stored);
  void EnablePanels();
  // The numbers the wizard wrote shown with the decimal separator now
  // chosen (another may have been chosen while it was open).
  void ShowInTheSeparatorChosen();
  void FillTable(QTableWidget* t, int rows, const VectorType* points);
  void ReadTable(QTableWidget* t, int rows, VectorType* points) const;
  // The value of the shown volume a cell of a table shows; nullptr for none.
  double* StoredOfCell(const QTableWidget* t, int row, int column);
  // False, with the refusal said after the edit, for a cell or the radius
  // typed with text that holds no number; the cell shows the value kept.
  bool CellTaken(QTableWidget* t, int row, int column);
  bool RadiusTaken();
  bool BaseMesh();
  void AfterRun(bool single);
  void ShowGenerationPlot();
  void RefreshNodeTable();
  int BaseCategory() const;
  GenerationInput Input();
  void Timer1Timer();
  void Timer2Timer();

  bool updating_ = false;
  bool ended_ = false;  // closed: a refusal still to be said is dropped
  bool blink_ = false;
  WindowTexts texts_;  // set every caption of the wizard anew
  bool built_ = false;  // the constructor is done: a language switch may renew the wizard
  // The wizard's data as it opened, put back by every close but OK's, in
  // the problem it belongs to only.
  CategoryWizardState opened_;
  uint64_t openedProblem_ = 0;
  bool accepted_ = false;  // OK closes the wizard
  bool withItsForm_ = false;
  QScrollArea* scroll_ = nullptr;  // the panels, above OK and Cancel
};

extern QPointer<TGeneratieCategorien> GeneratieCategorien;

// Opens the wizard in the workspace (nullptr: a window of its own); an
// open one comes to the front instead, with its cells as they are.
TGeneratieCategorien* OpenCategoryWizard(QMdiArea* area);
// Puts the wizard's entry point into Links().
void RegisterCategoryWizardLinks();

}  // namespace kalorvisto
