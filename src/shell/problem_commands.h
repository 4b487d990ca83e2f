#pragma once
// The commands that read, write, calculate or replace the problem, in one
// list, and the roads of the commands settle the open input forms by the
// command's kind before its work runs (a window's command goes in through
// RunWindowCommand, platform/ui/window_links.h). A command missing from the
// list has no way to run.
//
// Every trigger of such a command (a menu or tool-bar item, a button, a key
// of its own) names it with NameProblemCommand (platform/ui/command_triggers.h).
// The tests of the settling hold the code to this: they open every window
// that opens over a problem, find each trigger that names a command and walk
// it with an input form holding unconfirmed input, for each answer, file and
// problem compared before and after; and they fail on a trigger of those
// windows that names no command and is not on the list of triggers that
// touch no problem data below, so a new one fails until someone decides
// which it is. A command added to the list is walked too: they go over the
// whole list.
// No window writes the project file or replaces the problem itself: those
// writes are the roads' (app/calculation_road.h).
#include <string_view>
#include <vector>

namespace kalorvisto {

// What a command does with the problem decides what is settled before it
// runs; the roads settle by the kind and nothing else does.
enum class CommandKind {
  // Reads the problem as confirmed and writes no project file (the echo, the
  // mesh view, a print, an animated GIF, a report figure): an open input
  // form that holds input its OK has not taken is asked about (take it,
  // give it up, go back); the forms stay open.
  Reads,
  // Writes the project file (Save, Save As): settled as Reads.
  Writes,
  // May save, then calculates anew: every open form is settled and closed,
  // since a form left open would give back, at its Cancel, input from before
  // the run.
  Calculates,
  // Another problem takes the place of this one: the forms are settled and a
  // changed problem is saved, given up or kept; when the problem goes, every
  // form, the windows of its results and the report editor of an untitled
  // problem close.
  Replaces,
  // The program closes: the forms are settled, a changed problem and a
  // changed report are asked about, every answer before anything is written.
  Ends,
  // A form's own view of the input it holds (the 3D model form's view and
  // grid buttons, the control form's time-step advice): the other forms are
  // settled; the calling form's input is shown as it stands, and its Cancel
  // gives back what the view derived.
  ShowsFormInput,
};

// The list itself: each command once, with its kind. The enumeration, the
// names and the kinds are all made from it, so they cannot fall out of step.
// clang-format off
#define KALORVISTO_PROBLEM_COMMANDS(X)                                          \
  /* the files: New, Open, the recent files, the example, the dimension */      \
  /* switch, Save, Save As and the program's end */                             \
  X(New, Replaces)                                                              \
  X(Open, Replaces)                                                             \
  X(RecentFile, Replaces)                                                       \
  X(Example, Replaces)                                                          \
  X(DimensionSwitch, Replaces)                                                  \
  X(Save, Writes)                                                               \
  X(SaveAs, Writes)                                                             \
  X(Exit, Ends)                                                                 \
  /* the calculations: the Calculation command, and the graph command, */       \
  /* which calculates unless the stored results are of the input */             \
  X(Calculate, Calculates)                                                      \
  X(Graph, Calculates)                                                          \
  /* the outputs of the main window: its report, or for a changed problem */    \
  /* another project read in its place (asked about as the problem goes, */     \
  /* as Open does); the echo; the mesh view, which derives the node */          \
  /* coordinates from the blocks */                                             \
  X(NumericalOutput, Reads)                                                     \
  X(Echo, Reads)                                                                \
  X(MeshView, Reads)                                                            \
  /* the 3D view's print, its time animation recorded as a GIF file and */      \
  /* its copy, which holds what the view draws from the problem */              \
  X(Print3DView, Reads)                                                         \
  X(Record3DAnimation, Reads)                                                   \
  X(Copy3DView, Reads)                                                          \
  /* a graph of the input draws the courses and tables a form writes while */   \
  /* the user types; its print and its copy hold what it shows */               \
  X(PrintGraph, Reads)                                                          \
  X(CopyGraph, Reads)                                                           \
  /* the report editor's figures draw the boundary courses, the layer */        \
  /* tables and the results from the problem; all of them at once */            \
  X(BoundaryFigures, Reads)                                                     \
  X(LayerFigures, Reads)                                                        \
  X(ResultFigures, Reads)                                                       \
  X(AllFigures, Reads)                                                          \
  /* the 3D view settings window's choices of the problem, changed there, */   \
  /* go into the project file as it closes, by the roads' own write */          \
  X(SaveViewSettings, Writes)                                                   \
  /* the 3D model form's view of its mesh, and its Generate grid and the */     \
  /* category wizard's plot, which show the mesh the form just made */          \
  X(ModelFormGridView, ShowsFormInput)                                          \
  X(ModelFormGeneratedGrid, ShowsFormInput)                                     \
  /* the control form's time-step advice, whose trial runs calculate the */     \
  /* whole problem with the form's own quantities as they stand */              \
  X(TimeStepAdvice, ShowsFormInput)
// clang-format on

enum class ProblemCommand {
#define KALORVISTO_COMMAND_ENUMERATOR(name, kind) name,
  KALORVISTO_PROBLEM_COMMANDS(KALORVISTO_COMMAND_ENUMERATOR)
#undef KALORVISTO_COMMAND_ENUMERATOR
};

struct ProblemCommandEntry {
  ProblemCommand command;
  CommandKind kind;
  const char* name;  // the enumerator's own name
};

// Every command of the list, in the order of the enumeration.
const std::vector<ProblemCommandEntry>& ProblemCommands();
CommandKind KindOf(ProblemCommand command);

// The other side of the list: the triggers of the windows that open over a
// problem which run no command of it, as they touch the problem in none of
// the ways the kinds settle for. Each window by its class, each trigger by
// its object name, else its caption, its hint or its key (in English). A
// trigger of those windows is either named with its command or stands here,
// decided where it is added; the tests of the settling hold both to what
// the windows hold.
struct TriggersLeftAlone {
  const char* window;
  std::vector<const char*> triggers;
};
const std::vector<TriggersLeftAlone>& TriggersTouchingNoProblemData();
bool TouchesNoProblemData(std::string_view window, std::string_view trigger);

}  // namespace kalorvisto
