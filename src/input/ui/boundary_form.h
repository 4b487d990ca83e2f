#pragma once
// The boundary-conditions form: the thermal load of the two sides of a 1D
// problem (or the six faces of a 3D block) as an MDI child of the main
// window. One side is shown at a time; fields write the model as they are
// left, a side switch stores the side shown until then, OK checks the course
// tables and stores, Cancel puts back the copy taken at opening, and any
// other close asks the emergency-close question. The plain rules live in
// input/boundary_logic.h.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "input/boundary_logic.h"
#include "platform/ui/count_spin_box.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;

class QScrollArea;

namespace kalorvisto {

class BoundaryFacePages;

class TRandvoorwaarden : public QWidget {
  Q_OBJECT
 public:
  explicit TRandvoorwaarden(QWidget* parent = nullptr);
  ~TRandvoorwaarden() override;

  // ---- the frame ----
  // The side (1D) or face (3D) shown.
  int ShownSide() const { return shownSide_; }
  // Shows another side or face as a click on its tab does (the side shown
  // until then is stored first).
  void ChooseSide(int side);
  void ShowBoundarySide();
  void StoreBoundarySide(int side);
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // The problem holds input of this form that OK has not taken (what is
  // being typed is stored first).
  bool HoldsUnconfirmedInput();
  // Another form's OK confirmed input of these parts (the layers form's the
  // surfaces' emissivities): Cancel keeps it.
  void KeepConfirmedInput(unsigned parts);
  void BitBtn4Click();  // picture of the temperature course
  void BitBtn5Click();  // picture of the radiation course
  void RadioButton13Click();  // copy side 1 to side 2
  void RefreshOpenGraph();
  // 3D: whether the loaded part of a face is the whole face, with the
  // display of the part (the 3D view calls it at the end of a drag).
  void ControleBrandOpp(int face);
  // The 3D face pages (null in 1D).
  BoundaryFacePages* FacePages() const { return facePages_; }
  // What the form edits as it opened, with what Cancel needs to give valid
  // results back.
  BoundaryFormCopy& Opened() { return opened_; }
  QMdiSubWindow* SubWindow() const;
  QMdiArea* Area() const;

  // ---- courses, load type and transition ----
  // Clicks on the course buttons (TEMPVERLOOP 1..9) and radiation buttons
  // (VERLOOPSTRALING 1..3).
  void ChooseCourse(int course);
  void ChooseRadiation(int course);
  // The load-type choice (item 0..2).
  void RadioGroup2Click(int item);
  void RadioButton9Click();   // transition coefficient
  void RadioButton10Click();  // imposed surface temperature
  void CheckBox1Click();      // back radiation
  void CheckBox2Click();      // second sine
  void CheckBox4Click();      // flame radiation
  void CheckBox5Click();      // RWS cooling phase
  void RadioGroup1Click(int item);  // RABT-ZTV train (0) or car (1)
  // The RWS duration field left (the graph window calls it too).
  void MaskEdit7Exit();
  void LabeledEdit2Exit();  // surface emissivity
  // Point counts (every change and on leaving) and the tables left.
  void SpinEdit2Change();
  void SpinEdit1Change();
  void HyperGrid1Exit();
  void HyperGrid2Exit();
  // Runs the exit handling of a number edit of the form (tests, and the
  // store of a side for edits typed but not yet left).
  void LeaveField(QLineEdit* edit);

  // ---- the form's components, under the names of the program's design ----
  QTabBar* TabSet1 = nullptr;
  QTabBar* TabControl1 = nullptr;
  QRadioButton* RadioButton13 = nullptr;
  QLabel* Zijde = nullptr;
  QLabel* LabelEffect13 = nullptr;
  QLabel* LabelEffect11 = nullptr;
  QFrame* Panel13 = nullptr;
  QFrame* Panel14 = nullptr;
  QFrame* Panel20 = nullptr;  // the loaded part of a 3D face
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
  // load type
  QGroupBox* RadioGroup2 = nullptr;
  QRadioButton* LoadItem[3] = {nullptr, nullptr, nullptr};
  // temperature courses
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr,
               *RadioButton5 = nullptr, *RadioButton11 = nullptr, *RadioButton12 = nullptr, *RadioButton14 = nullptr,
               *RadioButton15 = nullptr;
  QGroupBox *Panel1 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr, *Panel7 = nullptr,
            *Panel10 = nullptr, *Panel11 = nullptr, *Panel15 = nullptr, *Panel18 = nullptr;
  QLineEdit *MaskEdit1 = nullptr, *MaskEdit2 = nullptr, *MaskEdit5 = nullptr, *MaskEdit6 = nullptr,
            *MaskEdit7 = nullptr, *MaskEdit8 = nullptr, *MaskEdit9 = nullptr, *MaskEdit10 = nullptr,
            *MaskEdit11 = nullptr, *MaskEdit12 = nullptr, *MaskEdit17 = nullptr, *MaskEdit18 = nullptr,
            *MaskEdit19 = nullptr, *MaskEdit20 = nullptr, *MaskEdit21 = nullptr, *MaskEdit22 = nullptr,
            *MaskEdit23 = nullptr, *MaskEdit24 = nullptr, *MaskEdit25 = nullptr, *MaskEdit28 = nullptr;
  QCheckBox* CheckBox5 = nullptr;  // RWS cooling
  QCheckBox* CheckBox2 = nullptr;  // second sine
  CountSpinBox* SpinEdit2 = nullptr;
  QTableWidget* HyperGrid1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;  // RABT-ZTV kind
  QRadioButton* RabtItem[2] = {nullptr, nullptr};
  QLabel* Label31 = nullptr;
  // radiation courses
  QGroupBox* GroupBox2 = nullptr;
  QRadioButton *RadioButton6 = nullptr, *RadioButton7 = nullptr, *RadioButton8 = nullptr;
  QGroupBox *Panel2 = nullptr, *Panel6 = nullptr, *Panel8 = nullptr;
  QLineEdit *MaskEdit3 = nullptr, *MaskEdit4 = nullptr, *MaskEdit13 = nullptr, *MaskEdit14 = nullptr,
            *MaskEdit15 = nullptr;
  CountSpinBox* SpinEdit1 = nullptr;
  QTableWidget* HyperGrid2 = nullptr;
  // transition, back radiation, flame radiation
  QGroupBox* GroupBox3 = nullptr;
  QRadioButton *RadioButton9 = nullptr, *RadioButton10 = nullptr;
  QFrame* Panel9 = nullptr;
  QLineEdit* MaskEdit16 = nullptr;
  QFrame* Panel12 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label30 = nullptr;
  QLineEdit* MaskEdit26 = nullptr;
  QFrame* Panel16 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr;
  QLabel *Label32 = nullptr, *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr,
         *Label37 = nullptr, *Image4 = nullptr, *Image5 = nullptr;

  bool EmergencyClose = true;
  // The form was opened on the six faces of a 3D problem (else the two sides).
  bool Is3D() const { return is3D_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts the form's own captions in the new language.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One number edit and what leaving it does.
  enum class FieldKind { Checked, Plain, StartTemperature, BackRadiation };
  struct FieldBinding {
    QLineEdit* edit;
    FieldKind kind;
    BoundaryField field;                            // Checked
    double& (*value)(TTempRandvoorwaarden&);        // Plain
    int width, decimals;
    bool refreshesGraph;
  };

  void BuildFrame();
  QWidget* page_ = nullptr;          // the form's fields, scrolled within scroll_
  QScrollArea* scroll_ = nullptr;
  QLayout* tabsRow_ = nullptr;       // the side and face tabs, above scroll_

 public:
  QSize sizeHint() const override;

 private:
  QWidget* BuildCourseGroup();
  QWidget* BuildRadiationGroup();
  QWidget* BuildTransitionGroup();
  void BuildCoursePanels(QGridLayout* column);
  void BuildRadiationPanels(QGridLayout* column);
  QWidget* BuildFlamePanel();
  void BindFields();
  void ApplyBoundaryFormTexts();
  // The captions of each part of the form from the text table, in the
  // language current when called (at creation and at a language switch).
  void SetCourseGroupTexts();
  void SetRadiationGroupTexts();
  void SetCoursePanelTexts();
  void SetRadiationPanelTexts();
  void SetTransitionTexts();
  void SetFlameTexts();
  void SideSwitch();
  void ClickCheckedCourseButton();
  void HideTemperatureCoursePanels();
  void ShowRadiationPanel();
  void ShowSecondSine();
  void ApplyFlameSwitch(bool on);
  int CheckedCourse() const;
  int CheckedRadiation() const;
  QGroupBox* CoursePanel(int course) const;
  QRadioButton* CourseButton(int course) const;
  void FillTable(QTableWidget* table, int count, const XYBEL& x, const XYBEL& y, int xDecimals, int yDecimals);
  void StoreTable(QTableWidget* table, int side, bool radiation);
  void FieldExit(const FieldBinding& b, int side);
  void ShowField(const FieldBinding& b, int side);
  const FieldBinding* BindingOf(const QLineEdit* edit) const;
  void OnSideTab(int index);
  TTempRandvoorwaarden& Shown();
  void HelpClick();
  // Grows the window when shown panels need more room than it has.
  void FitWindow();

  std::vector<FieldBinding> fields_;
  BoundaryFormCopy opened_;
  // The problem the form opened on: Cancel gives nothing back into another.
  uint64_t openedProblem_ = 0;
  int shownSide_ = 0;
  bool showing_ = false;
  bool is3D_ = false;
  // The text id heading the course group: the gas choice renames it.
  int courseGroupTitle_ = 354;
  BoundaryFacePages* facePages_ = nullptr;
  QButtonGroup* courseButtons_ = nullptr;
  QButtonGroup* radiationButtons_ = nullptr;
  QButtonGroup* loadButtons_ = nullptr;
  QButtonGroup* rabtButtons_ = nullptr;
  QButtonGroup* transitionButtons_ = nullptr;
  // captions
  QLabel *Label18 = nullptr, *Label22 = nullptr, *Label27 = nullptr, *LabelImage3 = nullptr, *Label1150 = nullptr,
         *Label86 = nullptr;
  QLabel* Label11[4] = {nullptr, nullptr, nullptr, nullptr};  // Label11..Label14
};

// The one boundary-conditions form while it exists.
extern QPointer<TRandvoorwaarden> Randvoorwaarden;

// Closes an open boundary-conditions form and opens a new one in the
// workspace (the boundary-conditions command). Clears ResultsValid and sets
// GraphForInput.
TRandvoorwaarden* OpenBoundaryConditionsForm(QMdiArea* area);

// Where a window that would be `wanted` large goes beside a form at `form`
// within the workspace `room` without covering it: to the right of the form,
// else to its left, else below it, each where at least `least` fits (the
// window gets what of `wanted` fits there). Empty where no side has room.
QRect PlaceBesideForm(const QRect& room, const QRect& form, const QSize& wanted, const QSize& least);

// Puts another workspace window (the mesh view the boundary command opens)
// beside the open form by that rule; where there is no room beside it, the
// window goes to the side with the most room and the form stays in front,
// so that its fields are never hidden.
void PlaceWindowBesideBoundaryForm(QMdiSubWindow* other);

}  // namespace kalorvisto
