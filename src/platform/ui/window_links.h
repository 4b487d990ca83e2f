#pragma once
// How one subsystem's window reaches another's without including it: every
// window that others may open, redraw or draw off screen puts its entry
// points here when the program starts (each subsystem sets its own section
// from a registration function of its own), and the main window, the only
// window that knows all others, calls those registration functions. An entry
// that nobody has set is empty: callers test it before they call.
//
// Add a member to the section of the subsystem that owns the window; never
// include another subsystem's window header instead.
#include <cstdint>
#include <functional>

#include <QImage>
#include <QRect>
#include <QString>

#include "shell/problem_commands.h"

class QMdiArea;
class QPicture;
class QWidget;

namespace kalorvisto {

struct WindowLinks {
  // ---- the workspace (set by the main window) ----
  // The workspace of the main window, or null when there is none (tests).
  std::function<QMdiArea*()> workspace;
  // F1 in any window: the topic of a help context in the current language.
  std::function<void(int context)> showHelp;
  // Renews the number-format indicator of the status area from the
  // separator and format in force.
  std::function<void()> showNumberFormat;
  // The main window's Open command; renews its dimension display (label,
  // grid button and menu item); sets its caption (the about box's example).
  std::function<void()> openCommand;
  std::function<void()> showDimension;
  std::function<void(const QString& caption)> setMainCaption;
  // False while the problem still carries the name of the model a dimension
  // switch replaced: that file is not this model's, so no window writes it
  // (an empty entry counts as the model's own name).
  std::function<bool()> projectNameIsOwn;
  // Runs a window's command of the list through the roads: what the
  // command's kind asks is settled first, then `body` runs, while the window
  // `caller` is still open (a form given up closes the views it opened);
  // without a caller body runs whatever closed. False when the body did not
  // run (the user went back to a form).
  std::function<bool(ProblemCommand command, QWidget* caller, const std::function<void()>& body)> runCommand;
  // The main window's mesh view, once the forms are settled: the node
  // coordinates made from the blocks, then a new view of the mesh (the 3D
  // model form's view of the mesh it holds).
  std::function<void()> showMeshView;
  // A 3D view opened anew in the place of one that a settling closed, on the
  // problem as settled and as that one showed it: with `temperatures` the
  // view of the results, else the mesh made from the blocks, the section
  // plane and the categories shown that the project holds kept.
  std::function<void(bool temperatures)> reopen3DView;

  // ---- graph window (set by RegisterGraphWindowLinks) ----
  // Closes an open graph window and opens a new one on the choice the
  // model holds (GraphKind, GraphLayer, GraphSide, GraphForInput). mdiParent
  // is the workspace, or the calling window when there is none.
  std::function<void(QWidget* mdiParent)> openGraphWindow;
  std::function<void()> closeGraphWindow;
  std::function<bool()> graphWindowExists;
  std::function<bool()> graphWindowVisible;
  // Figures for the report: draws one graph off screen into a picture of
  // width × height pixels, in a graph window of its own that is never shown
  // and serves every figure until closeFigureGraph (the clipboard is not
  // used). `kind` is a GraphKind; `side` (kinds 3, 4), `layer` (5, 6, 7, 10,
  // 11), `tab` (1 and 2: output time or plane from 0, the count for all) and
  // `stress` (1: the restrained stresses) complete the choice. A null
  // picture when nothing could be drawn.
  struct GraphFigure {
    int kind = 1, side = 0, layer = 1, tab = 0;
    bool stress = false;
    int width = 0, height = 0;
  };
  std::function<QImage(const GraphFigure&)> drawGraphFigure;
  std::function<void()> closeFigureGraph;
  // The grid point of graph kind 12 in an open graph window, whose captions
  // (the node with its coordinates, its category in the category's colour)
  // the graph window composes in the current language.
  std::function<void(uint32_t node)> setGraphNode;

  // ---- boundary-conditions form (set by RegisterBoundaryFaceLinks) ----
  // At the end of a drag of the 3D view: when the form is open on a 3D
  // face, it checks that face's loaded part and redraws the view with the
  // part shown (true); false when no form shows a face, and the view then
  // redraws itself.
  std::function<bool()> checkLoadedFacePart;
  // The form is open; open and visible; the side (1D) or face (3D) its tabs
  // show; has the open form rebuild its RWS table with cooling phase from
  // its duration field (the graph window asks these).
  std::function<bool()> boundaryFormExists;
  std::function<bool()> boundaryFormVisible;
  std::function<int()> boundaryFormSide;
  std::function<void()> boundaryFormRebuildRws;

  // ---- layers form (set when the form opens) ----
  // The form is open (the graph window asks it).
  std::function<bool()> layersFormExists;

  // ---- report editor (set by the main window) ----
  std::function<bool()> reportEditorExists;

  // ---- 3D model input (set by RegisterModel3DWindowLinks) ----
  // Closes an open 3D model input form and opens a new one on the model.
  std::function<void()> openModel3DForm;
  // The material-category dialog of one node (1-based number), opened from
  // the 3D view; it writes that node only.
  std::function<void(uint32_t node)> openNodeCategoryDialog;
  // Closes an open material-category dialog (nothing when none is open).
  std::function<void()> closeNodeCategoryDialog;
  // The category-generation wizard (opened from the 3D model input form).
  std::function<void()> openCategoryWizard;

  // ---- 3D view and its settings window ----
  // Closes an open 3D view and opens a new one on the mesh (the mesh view).
  std::function<void()> open3DView;
  // Closes an open 3D view (nothing when none is open).
  std::function<void()> close3DView;
  // A 3D view is open (the graph window asks it).
  std::function<bool()> view3DExists;
  // Redraws an open 3D view after an input change (nothing when none is open).
  std::function<void()> redraw3DView;
  // The 3D view of the temperatures drawn off screen into a picture of
  // width × height pixels for the report (null when nothing can be drawn).
  std::function<QImage(int width, int height)> draw3DViewFigure;
  // Writes the up-vector edits of an open 3D view (nothing when none is open).
  std::function<void(double x, double y, double z)> write3DViewUpVector;
  // Where an open 3D view lies in its workspace, in the coordinates of the
  // workspace's viewport: its frame, and the part of it that its control
  // column takes (empty when no view is open in a workspace), so that a
  // window opened beside it can leave its controls free.
  std::function<QRect()> view3DFrameInWorkspace;
  std::function<QRect()> view3DControlsInWorkspace;
  // The 3D view settings window: closes an open one and opens a new one;
  // closes an open one.
  std::function<void()> openVisibilityWindow;
  std::function<void()> closeVisibilityWindow;
  // The view choices the settings window changed go into the project file
  // by the roads' own write (set by the main window), once the forms are
  // settled: only while the problem has a name of its own and no unsaved
  // changes, and over a file another program changed only after the
  // question the Save command asks.
  std::function<void()> writeViewChoices;
};

WindowLinks& Links();

// A window's command through Links().runCommand; without a main window (a
// window test) body runs at once. True when it ran.
bool RunWindowCommand(ProblemCommand command, QWidget* caller, const std::function<void()>& body);

}  // namespace kalorvisto
