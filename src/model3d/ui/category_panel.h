#pragma once
// The material categories of the 3D model form: the category count, one tab
// per category, and for the category shown its conductivity and
// specific-heat tables, its density, start temperature and description; the
// copy of all properties from another category, the EN 1992-1-2 fill and the
// category material file. Every field writes into Model().Data3D when it is
// left or changed; the category shown is stored before another is shown.
// What the rest of the form does with a category shown or a count changed
// it learns from the panel's signals.
#include <QFrame>
#include <string>

#include "model3d/model3d_input.h"
#include "platform/ui/count_spin_box.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class QVBoxLayout;

namespace kalorvisto {

class CategoryTable;

class CategoryPanel : public QFrame {
  Q_OBJECT
 public:
  explicit CategoryPanel(QWidget* parent = nullptr);

  // Captions and hints in the language shown.
  void SetTexts();
  // The columns of the two tables fitted to their captions.
  void FitTables();

  int VisibleCategory() const { return shownCategory_; }
  // The category worked on until one is shown.
  void SetVisibleCategory(int c);
  // The count field shows NCategorien, silently.
  void ShowCount();
  // One tab per category.
  void RebuildTabs();
  // Shows category c (held in 1..NCategorien): tab, tables, fields.
  void ShowCategory(int c);
  // As a click on the category's tab: the category left is stored first.
  void ChooseCategory(int c);

  // A count typed or spun: lowering it asks first when the categories it
  // drops hold anything; then category 1 is shown.
  void SpinEdit1Change();
  // A point count of a table typed: asked first when it drops points.
  void SpinEdit2Change();
  void SpinEdit3Change();
  void StoreTable(bool conductivity);
  void MaskEdit3Exit();  // density
  void MaskEdit5Exit();  // start temperature
  // The tables, density and start temperature of the category shown into
  // the record.
  void StoreVisibleCategory();
  // "Kopiëer": every property of the category in the copy field.
  void Button2Click();
  // The EN 1992-1-2 fill of a table of the category shown; the specific
  // heat asks before its density replaces another, and every fill before
  // its description replaces the category's own.
  void ApplyEurocodeFill(bool conductivity, const CategoryEurocodeFill& fill);
  // The category material file: read whole into the category shown, or
  // written from it; false when it was not (the reason has been said).
  bool LoadMaterialFromFile(const std::string& fileName);
  bool SaveMaterialToFile(const std::string& fileName);

  // The form closes: nothing typed reaches the model any more, and nothing
  // more is said.
  void EndInput();

  // With one category there is none to copy from: the copy panel is hidden.
  void ShowForSeveralCategories(bool several);
  // One step of the category count's blinking.
  void BlinkCount();

  // ---- the components, under the names of the program's design ----
  QLabel* LabelEffect2 = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel *Label7 = nullptr, *Label13 = nullptr;
  CountSpinBox* SpinEdit1 = nullptr;
  QTabBar* TabControl1 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label6 = nullptr;
  QTableWidget *HyperGrid1 = nullptr, *HyperGrid2 = nullptr;
  CountSpinBox *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
  QPushButton *BitBtn14 = nullptr, *BitBtn15 = nullptr, *BitBtn6 = nullptr, *BitBtn5 = nullptr;
  QLabel *Label8 = nullptr, *Label9 = nullptr, *Label15 = nullptr, *Label24 = nullptr;
  QLineEdit *MaskEdit3 = nullptr, *MaskEdit5 = nullptr;
  QFrame* Shape3 = nullptr;
  QLabel *Label17 = nullptr, *Label18 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
  QLineEdit* MaskEdit6 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton *BitBtn16 = nullptr, *BitBtn17 = nullptr;

 signals:
  // A category was shown: the form lists its nodes.
  void categoryShown(int category);
  // The category count changed (the tabs follow already).
  void countChanged();
  // An EC button (1 conductivity, 2 specific heat), a picture button (graph
  // kind 5 or 6), a material-file button (read or write).
  void eurocodeClicked(int code);
  void pictureClicked(int graphKind);
  void fileButtonClicked(bool save);

 private:
  // The parts of the panel, top to bottom.
  void BuildCountRow(QVBoxLayout* v);
  void BuildTables(QVBoxLayout* v);
  void BuildFields(QVBoxLayout* v);
  void BuildDescription(QVBoxLayout* v);
  void BuildCopyPanel(QVBoxLayout* v);
  void BuildFileButtons(QVBoxLayout* v);
  void ShowConductivityOfCategory();
  // The memo shows the visible category's description.
  void ShowDescription();
  void ShowSpecificHeatOfCategory();
  void ShowDensityAndStartTemperature();
  // One of the two fields shows the value the category keeps.
  void ShowFieldValue(QLineEdit* edit, double value);
  void Memo1Change();
  CategoryTable* Table(bool conductivity) const;

  CategoryTable *conductivityTable_ = nullptr, *heatTable_ = nullptr;
  int shownCategory_ = 1;
  bool updating_ = false;  // the panel itself is writing its controls
  bool SchakelaarPanel2 = false;  // the category count's blinking
};

}  // namespace kalorvisto
