#pragma once
// The layers form: the input of the layered wall of a 1D problem as an MDI
// child of the main window. Page 1 holds the per-layer data of the thermal
// calculation with the conduction and specific-heat tables, page 2 the
// tables and inputs of the equivalent temperature load. Fields write the
// model as they are left, OK checks the whole form, Cancel puts back the copy
// taken at the last activation or page switch, and any other close asks the
// emergency-close question.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input/form_inputs.h"
#include "input/layers_logic.h"
#include "platform/ui/count_spin_box.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace kalorvisto {

class LayerTableGrid;
struct EurocodeFill;

class TForm4 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);
  ~TForm4() override;

  // ---- the form as a whole ----
  void FormActivate();
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // The problem holds input of this form that OK has not taken: what the
  // form shows is stored first, and compared with the input as it was when
  // the form opened.
  bool HoldsUnconfirmedInput();
  // The problem differs from the input the form opened on (nothing stored).
  bool InputChangedSinceOpening() const;
  // Another form confirmed input of these parts (InputPart bits): Cancel
  // keeps it.
  void KeepConfirmedInput(unsigned parts);
  // The subwindow the form lives in (nullptr outside an MDI area).
  QMdiSubWindow* SubWindow() const;
  QMdiArea* Area() const;
  // The form as large as its content needs, never beyond the workspace's
  // edge (what does not fit scrolls); it never shrinks.
  void GrowWithinWorkspace();
  int CurrentPage() const;

  // ---- page 1 ----
  // Chooses layer L on page 1 (as a click on its tab).
  void ChooseLayer(int L);
  // Field exits.
  void MaskEdit4Exit();  // thickness
  void MaskEdit3Exit();  // density
  void MaskEdit5Exit();  // start temperature
  void MaskEdit1Exit();  // left emission
  void MaskEdit2Exit();  // right emission
  void CheckBox1Click();
  void CheckBox2Click();
  void Button2Click();   // copy
  void BitBtn16Click();  // load a material file
  void BitBtn17Click();  // save a material file
  // The file part of the material-file buttons, also for tests.
  void LoadMaterialFromFile(const std::string& fileName);
  void SaveMaterialToFile(const std::string& fileName);
  // Chooses the file of the material-file buttons (save: a save dialog);
  // an empty answer is a cancelled dialog. A file dialog by default.
  std::function<QString(bool save)> ChooseMaterialFile;

  // ---- page 2 ----
  void ChooseLayerPage2(int M);
  void CheckBox5Click();
  void Edit1Exit();     // reference point
  void Button1Click();  // copy on page 2

  // ---- the Eurocode dialog's writing into the form ----
  int CodeEurocode = 1;
  void ApplyEurocodeFill(EurocodeTableCode code, const EurocodeFill& fill);

  // ---- the form's components, under the names of the program's design ----
  QTabWidget* TabbedNotebook1 = nullptr;
  CountSpinBox* SpinEdit1 = nullptr;
  QTabBar* TabControl1 = nullptr;
  QTabBar* TabControl2 = nullptr;
  QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
  QLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr;
  QLabel *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr;
  QLabel *Label20 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label48 = nullptr, *Label49 = nullptr;
  QLineEdit *MaskEdit1 = nullptr, *MaskEdit2 = nullptr, *MaskEdit3 = nullptr, *MaskEdit4 = nullptr,
            *MaskEdit5 = nullptr, *MaskEdit6 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
  QFrame* Panel3 = nullptr;
  QFrame* Bevel5 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
  QPushButton *BitBtn16 = nullptr, *BitBtn17 = nullptr, *BitBtn18 = nullptr, *BitBtn19 = nullptr;
  LayerTableGrid* HyperGrid1 = nullptr;  // conduction
  LayerTableGrid* HyperGrid2 = nullptr;  // specific heat
  // page 2
  LayerTableGrid* HyperGrid3 = nullptr;  // E-modulus
  LayerTableGrid* HyperGrid6 = nullptr;  // expansion
  LayerTableGrid* StringGrid1 = nullptr; // strength
  QLabel *Label25 = nullptr, *Label27 = nullptr, *Label28 = nullptr, *Label29 = nullptr, *Label30 = nullptr,
         *Label31 = nullptr, *Label34 = nullptr, *Label38 = nullptr, *Label39 = nullptr, *Label46 = nullptr,
         *Label47 = nullptr, *LabelEffect1 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *MaskEdit7 = nullptr;
  QPushButton* Button1 = nullptr;
  QFrame* Bevel11 = nullptr;

  int TabControl1TabIndexVorig = 0;
  int TabControl2TabIndexVorig = 0;
  bool EmergencyClose = true;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts every caption in the new language at once.
  void changeEvent(QEvent* event) override;
  // A page whose content grows (the emission panel of a cavity) makes the
  // form grow with it, as far as the workspace allows.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* BuildPage1();
  QWidget* BuildPage2();
  void ApplyLayerFormTexts();
  void ApplyPage2Texts();
  // Every caption again, the data untouched.
  void ApplyLanguage();
  void ShowEmissionPanel(int mode);
  void ShowLayer(int L);
  void StorePage1Fields();
  void ChangeLayer(int L, bool store);
  void RebuildTabs(QTabBar* bar, int count);
  // A layer count typed in range: lowering it asks first.
  void SpinEdit1Change(int n);
  void OnPageChanged(int page);
  void SetCavityBox(bool ticked, bool fromShow);
  void CavityTicked(bool fromShow);
  void CavityUnticked(bool fromShow);
  void SetRadiationOnlyBox(bool ticked, bool fromShow);
  void EnableCavityTables(bool enable);
  void ShowAirDefaults();
  void Memo1Change();
  void SetMemoLines(const std::vector<std::string>& lines);
  void OpenPicture(LayerTableGrid* grid, int graphKind);
  void OpenEurocode(int code);
  void ReopenGraphOnLayer(int L);
  void ShowLayerTables();
  // page 2
  void FillPage2();
  void ShowPage2Tables(int M);
  void StorePage2Tables();
  void ChangeLayerPage2(int M, bool store);
  bool CheckPage2AtOk();
  // The normal force or moment typed on page 2 is not the problem's: OK,
  // which takes them, has yet to come.
  bool TypedForcesDiffer() const;
  void HelpClick();

  // The input as the form opened on it, given back by Cancel, and the
  // problem it belongs to.
  std::optional<LayersFormInput> opened_;
  uint64_t openedProblem_ = 0;
  // Per layer, what it held just before it became a cavity in this form.
  std::array<std::optional<SolidLayerTables>, kMaxLayers + 1> solidBeforeCavity_;
  int currentLayer_ = 1;
  int tabCount_ = 1;
  int shownPage_ = 0;
  bool showing_ = false;
  bool rebuildingTabs_ = false;
  QGroupBox* leftGroup_ = nullptr;
  QGroupBox* rightGroup_ = nullptr;
  QLabel* Label1Unit_ = nullptr;
};

// The one layers form while it exists.
extern QPointer<TForm4> Form4;

// Closes an open layers form and opens a new one in the workspace (the
// layer-input command of a 1D problem). Clears ResultsValid and sets
// GraphForInput.
TForm4* OpenLayersForm(QMdiArea* area);

}  // namespace kalorvisto
