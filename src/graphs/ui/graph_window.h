#pragma once
// The graph window: the one MDI child in which every 2D graph of the program
// is shown (boundary courses, material tables, temperatures over place and
// time, heat fluxes, stresses and the equivalent load, the history of a
// picked 3D node). What is drawn comes from the plain GraphWindowModel; this
// class only shows it on two QCustomPlot plots and wires the controls.
//
// Openers set GraphKind (and GraphLayer, GraphSide, GraphForInput) in the
// model and call OpenGraphWindow; the report editor drives an open window
// through FormPaint, RadioGroup1Click, TabControl1Change and
// PushBtn2PushBtnChanged and takes the picture with RenderPlotImage or the
// clipboard copies.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "graphs/graph_model.h"
#include "shell/problem_commands.h"

class QCustomPlot;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class QTabBar;
class QToolBar;
class QToolButton;
class QFrame;
class QMdiSubWindow;

namespace kalorvisto {

class TForm2;

// The current graph window (nullptr when none is open). A closed window
// clears it only while it still refers to that window.
extern QPointer<TForm2> Form2;

// Closes an open graph window and opens a new one on the model's GraphKind,
// GraphLayer, GraphSide and GraphForInput. mdiParent is the main window's
// QMdiArea (or any widget: the window then becomes its child; nullptr gives
// a top-level window). While figures are inserted into the report with the
// report editor open, the window is created without being shown. Returns the
// new window (also in Form2).
TForm2* OpenGraphWindow(QWidget* mdiParent);
// Closes the current graph window, if any.
void CloseGraphWindow();
// Puts the graph window's entry points into Links().
void RegisterGraphWindowLinks();

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // The plain state behind the window (series, axes, tabs, read-outs).
  GraphWindowModel& State() { return *model_; }
  // The window was opened on a 3D problem (a 3D node, category or face);
  // a switch of the dimension closes it.
  bool OpenedIn3D() const { return openedIn3D_; }

  // ---- operations the report editor and other openers call ----
  // Switches the left axes to automatic scaling and lays the window out.
  void FormPaint();
  // Applies the item of the result-kind choice (0 kind 1, 1 kind 2, 2 kind 13).
  void RadioGroup1Click();
  void SetResultKindItem(int item);
  // Draws the tab set with SetTabIndex.
  void TabControl1Change();
  void SetTabIndex(int index);
  int TabIndex() const;
  // Push button of the restrained stresses; the state is set first.
  void SetPushBtn2Down(bool down);
  void PushBtn2PushBtnChanged();
  void PushBtn1PushBtnChanged();

  // The captions the 3D view writes for kind 12: the node and its category
  // (the category caption's colour colours the title).
  // Kind 12: the 3D grid point whose history is drawn (its captions follow
  // the language).
  void SetNode(uint32_t node);

  // The plot of the current kind: XYPlot2 in kind 2, else XYPlot.
  QCustomPlot* CurrentPlot() const;
  // The plot drawn off screen at w × h pixels (0: its present size).
  QImage RenderPlotImage(int width = 0, int height = 0);
  // Copy of the current plot: as vector data (SVG and PDF) with a bitmap
  // when VectorFormatToClipboard, else as a bitmap.
  void CopyToClipboard();
  // Print of the current plot through the plot print dialog.
  void PrintGraph();

  // Display options as the menu and tool bar work them.
  void ToggleAllLinesBlack(bool fromToolbar);
  void TogglePoints(bool fromToolbar);
  void ToggleLines(bool fromToolbar);
  // Axis dialogs for the current plot (modal).
  void ShowAxisLimits();
  void ShowAxisProperties();

  // Read-out fields: the text typed into the place (kind 1) or time (kind 2)
  // field; the result appears beside it.
  void SetPlaceText(const QString& text);
  void SetTimeText(const QString& text);

  // Shows the plain state on the plots and controls again.
  void Refresh();

  // Components named as the rest of the program knows them.
  QCustomPlot* XYPlot = nullptr;
  QCustomPlot* XYPlot2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QTabBar* TabControl1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QToolButton* PushBtn1 = nullptr;
  QToolButton* PushBtn2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLabel* Label16 = nullptr;
  QFrame* Panel3 = nullptr;
  QFrame* Panel4 = nullptr;
  // The place read-out (kind 1): the field typed into and the temperature
  // read there.
  QLineEdit* MaskEdit1 = nullptr;
  QLabel* Label10 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts the window's captions and the graph's axis
  // captions and legends in the new language at once.
  void changeEvent(QEvent* event) override;

 private:
  // A command of the window through the roads. Settling an input form may
  // close the window (the layers and the boundary form close the graph that
  // showed their input): the work then runs in a graph window opened anew
  // in its place, on the problem as settled and on the choice the model
  // holds. False when the user went back to a form.
  bool RunGraphCommand(ProblemCommand command, const std::function<void(TForm2&)>& work);
  void BuildControls();
  void ApplyTexts();
  void ShowNodeCaptions();
  void FormResize();
  void ApplyPlacement();
  void SyncControls();
  void OnRadioClicked(int item);
  void OnTabChanged(int index);
  QWidget* PlacementWidget();

  std::unique_ptr<GraphWindowModel> model_;
  bool syncing_ = false;
  bool offscreen_ = false;
  bool openedIn3D_ = false;
  bool closed_ = false;  // its close was accepted: it waits to be freed
  QButtonGroup* radioButtons_ = nullptr;
  QRadioButton* radioItems_[3] = {nullptr, nullptr, nullptr};
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  // The two check boxes, beside the toolbar or under it when they do not fit.
  QWidget* checkRow_ = nullptr;
  QAction* actCopy_ = nullptr;
  QAction* actPrint_ = nullptr;
  QAction* actAxisLimits_ = nullptr;
  QAction* actAxisProperties_ = nullptr;
  QAction* actAllBlack_ = nullptr;
  QAction* actPoints_ = nullptr;
  QAction* actLines_ = nullptr;
  QAction* actBackground_ = nullptr;
  QAction* tbCopy_ = nullptr;
  QAction* tbPrint_ = nullptr;
  QAction* tbAxisLimits_ = nullptr;
  QAction* tbAxisProperties_ = nullptr;
  QAction* tbAllBlack_ = nullptr;
  QAction* tbPoints_ = nullptr;
  QAction* tbLines_ = nullptr;
  QMenu* menuTools_ = nullptr;
  QMenu* menuView_ = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label15 = nullptr;
  QLineEdit* MaskEdit2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
};

}  // namespace kalorvisto
