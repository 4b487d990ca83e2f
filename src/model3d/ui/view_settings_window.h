#pragma once
// The settings window of the 3D view: which nodes and categories the view
// draws, the section plane, the outer plane with visible nodes or contour
// lines, and the plot options (kept in the per-user settings after every
// change). Every change is applied to the open view at once.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window_texts.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace kalorvisto {

// The caption of the button that chooses the font of the 3D view's texts.
constexpr int kTxtFontButton = 4152;

class TKalorvistoZichtBareKnopen : public QWidget {
  Q_OBJECT
 public:
  explicit TKalorvistoZichtBareKnopen(QWidget* parent = nullptr);
  ~TKalorvistoZichtBareKnopen() override;

  void ApplyPlotOptions();
  void ApplyVisibleNodes();       // BitBtn1
  void ApplyVisibleCategories();  // BitBtn4
  void ChooseOneCategory(int step);  // the spin button: +1, -1 or 0
  void ChooseSectionAxis(int axis);
  void HalfWay(bool on);
  void ApplySection();            // BitBtn5
  void ApplyOuterPlane();         // BitBtn6
  bool ReadSectionPlaneLimits();  // false when a limit was refused
  // The workspace window in front as this one opens.
  void SetInFrontBefore(QMdiSubWindow* sub);

  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *SectionMin = nullptr, *SectionMax = nullptr;
  QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
            *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
            *CheckBox9 = nullptr, *CheckBox10 = nullptr, *CheckBox11 = nullptr, *CheckBox12 = nullptr,
            *CheckBox13 = nullptr, *CheckBox14 = nullptr, *CheckBox15 = nullptr, *CheckBox16 = nullptr,
            *CheckBox17 = nullptr, *CheckBox21 = nullptr;
  QTableWidget* StringGrid2 = nullptr;  // the model's extent per axis, read only
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  QLabel *Label12 = nullptr, *Label17 = nullptr, *SectionAxisLabel = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The parts of the window, one function each, in a file of their own.
  // A group of settings with its title and hint; its layout.
  QVBoxLayout* AddGroup(QHBoxLayout* outer, int title, int hint);
  // The settings of the problem.
  void BuildVisibleNodesPanel(QVBoxLayout* job);
  void BuildVisibleCategoriesPanel(QVBoxLayout* job);
  void BuildSectionPanel(QVBoxLayout* job);
  void BuildOuterPlanePanel(QVBoxLayout* job);
  // The general settings.
  void BuildPlotOptions(QVBoxLayout* general);
  void BuildPrintDirection(QVBoxLayout* general);
  void BuildClipboardFormat(QVBoxLayout* general);
  void BuildFontRow(QVBoxLayout* general);
  void BuildNodeDiameterRow(QVBoxLayout* general);
  void BuildButtonRow(QVBoxLayout* general);  // Close, Help
  // What the panels are built of: "Pastoe" with its hint, and a plot option.
  QPushButton* NewApplyButton();
  void AddOption(QVBoxLayout* options, QCheckBox*& box, int text, bool on, std::function<void(bool)> clicked);
  // The section on the X axis, every axis's limits within the model.
  void StartTheSectionOnTheXAxis();
  void ShowSectionPlaneLimits();
  void ShowSectionAxisLabel();
  void ShowModelExtent();
  void Redraw();
  // The choices of the problem go into its project file: the problem has a
  // name of its own and is as its file holds it.
  static bool ProjectTakesTheChoices();
  // The view choices as the project file would hold them when the window
  // had opened.
  std::string choicesAtOpen_;
  // The same choices one by one: the categories shown, the section plane
  // with its bounds, the outer periphery only and the outer plane shown.
  struct FileChoices {
    std::vector<bool> categories;
    int plane = -1;
    double planeMin[3] = {}, planeMax[3] = {};
    bool outerOnly = false;
    int outerPlane = 0;
  };
  static FileChoices TakeFileChoices();
  // Puts back into the problem each choice that `shown` holds other than
  // the window opened with: a form given up as the window closes may have
  // taken some of them back with its own input.
  void PutBackChoicesMadeHere(const FileChoices& shown) const;
  FileChoices fileChoicesAtOpen_;
  WindowTexts texts_;  // set every text of the window anew
  // The workspace window that was in front when this one opened: closed
  // from the front, this window gives the front back to it.
  QPointer<QMdiSubWindow> inFrontBefore_;
  bool rasterlijn_ = false;
  int spinButtonIndex_ = 0;
  bool building_ = true;
};

extern QPointer<TKalorvistoZichtBareKnopen> KalorvistoZichtBareKnopen;

// Closes an open window and opens a new one: beside the open 3D view where
// the workspace has room, else where it leaves the view's controls free.
TKalorvistoZichtBareKnopen* OpenViewSettingsWindow(QMdiArea* area);
// The place for a window of `size` in the workspace `room` beside the 3D
// view's frame that leaves its controls free: right of the frame, else
// left of it, else over the frame's part left of the controls, else below
// or above the frame; where none of these fits, the place within the room
// that covers the least of the controls.
QPoint PlaceBesideView(const QSize& size, const QRect& room, const QRect& frame, const QRect& controls);
void CloseViewSettingsWindow();
bool ViewSettingsWindowExists();
// Puts the window's entry points into Links().
void RegisterViewSettingsWindowLinks();

}  // namespace kalorvisto
