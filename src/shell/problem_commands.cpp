#include "shell/problem_commands.h"

#include <cstddef>
#include <stdexcept>

namespace kalorvisto {

const std::vector<ProblemCommandEntry>& ProblemCommands() {
  static const std::vector<ProblemCommandEntry> commands = {
#define KALORVISTO_COMMAND_ENTRY(name, kind) {ProblemCommand::name, CommandKind::kind, #name},
      KALORVISTO_PROBLEM_COMMANDS(KALORVISTO_COMMAND_ENTRY)
#undef KALORVISTO_COMMAND_ENTRY
  };
  return commands;
}

namespace {
const ProblemCommandEntry& EntryOf(ProblemCommand command) {
  const auto& commands = ProblemCommands();
  const auto i = static_cast<std::size_t>(command);
  // A number that names no command (a stored tag gone wrong) would run
  // unsettled: a fault of the program, not of the user.
  if (i >= commands.size()) throw std::logic_error("a command missing from the list of commands");
  return commands[i];
}
}  // namespace

CommandKind KindOf(ProblemCommand command) { return EntryOf(command).kind; }

// Each window's triggers, with why they leave the problem alone.
const std::vector<TriggersLeftAlone>& TriggersTouchingNoProblemData() {
  static const std::vector<TriggersLeftAlone> windows = {
      // The main window's menu and tool-bar items, by their object names.
      {"TMDIAppForm",
       {
           // the input forms and the description: each settles the forms over the parts it edits as it opens, and
           // writes only at its own OK
           "Beschrijvingprobleem1", "GroothedenLagen", "RandvoorwaardenLinkerzijde", "Stuurgrootheden1",
           // opens the dimension dialog, whose OK runs DimensionSwitch
           "EenofDriedimensionaal1",
           // the recent-files list itself, languages, formats, help and the web
           "Wissenlijst1", "UitvoerNEDERLANDS1", "Calculator1", "Achtergrondwerkblad1", "Aanpassenformaatschermen1",
           "Uitvoerwetenschappelijkformaat1", "Hulpindex1", "About1", "Begrenzingen1", "Email1", "Homepage1",
           // the version check ends the program only through Exit
           "Controlevoornieuwereversie1",
       }},
      // the report editor: its text, its files, its exports and prints, the page settings and its help; what it
      // holds is the report, not the problem
      {"TEditForm",
       {
           "Automatic wordwrapping", "B", "BitmapLogo at each page", "Bold", "Borderlines", "Center line up",
           "Centre", "Cleaning text screen", "Close", "Closing text screen", "Copy", "Copy to the clipboard", "Cut",
           "Cut to the clipboard'", "Font types ...", "HTML", "Header above the text on paper", "Help", "I", "Italic",
           "Left", "Left line up", "Load text file", "New text file", "Open", "PDF", "Page numbering printing",
           "Page setups...", "Paper", "Paste", "Paste to the screen", "Preview", "Print", "Print preview",
           "Print text", "Printing text file", "Redo", "Remove", "Replacing ...", "Right", "Right line up", "Save",
           "Save text file", "Save text file As", "Search Next", "Searching ...", "Select All", "Select all",
           "SpinButtonDown", "SpinButtonUp", "U", "Underlined", "Undo", "Word", "Writer",
           "↑ entire text formatting ↑",
       }},
      // the graph window: what it shows and how (the kind, the lines, the axes, the legend, the clipboard format),
      // redrawn from the problem as it stands, as a graph of the input shows what a form writes while the user
      // types; its close and help
      {"TForm2",
       {
           "Achtergrond1", "All lines black", "Close", "Draw legend", "Heat flux LEFT and RIGHT", "Help",
           "Limits of axes", "Metafiles (Clipboard)", "Properties axes", "PushBtn1", "PushBtn2", "Show lines",
           "Show points", "Temperatures as function of PLACE (plane)", "Temperatures as function of TIME",
       }},
      // the 3D view: the camera (zoom, turns, pan, presets, reset), the marks, the tab and rotation animations, the
      // GIF switch (a setting of the user's), the settings window it opens, its close and help; it redraws the
      // problem as it stands
      {"TPlotGeometrie3D",
       {
           "+", "Cancel", "GIF-animation", "Help", "Ok", "PanDown", "PanLeft", "PanRight", "PanUp", "Point",
           "Rescaling", "Visibility", "X-Y plane", "X-Z plane", "Y-Z plane", "x-axis", "y-axis", "z-axis", "zoom IN",
           "zoom OUT", "−", "▶",
       }},
      // the 3D view settings window: the visible nodes and categories, the plot options, the print direction, the
      // clipboard format, the font, the section presets and its help; its choices go into the file only as it
      // closes (SaveViewSettings)
      {"TKalorvistoZichtBareKnopen",
       {
           "Apply", "CategoryDown", "CategoryUp", "Depiction of values", "Fixed font size", "Font",
           "GRID indications", "GRID lines", "GRID numbers", "Gehele scherm", "Help", "Landscape", "Portrait",
           "Reversed X-axis", "Reversed Y-axis", "Reversed Z-axis", "Scale temperature per time step",
           "Show outer periphery only", "Show volume entities", "Showing contour lines",
           "Showing symbols layer transitions", "Stripe sizes of system of axis", "System of axis",
           "Vector format copy to clipboard", "half way",
       }},
      // the about box's close and help
      {"TAboutBox",
       {
           "Help", "Ok",
       }},
      // the dimension dialog's choice (its OK runs DimensionSwitch), Cancel and help
      {"TDravikRekenDimensie",
       {
           "1- dimensional geometry", "3- dimensional geometry", "Cancel", "Help",
       }},
      // the input forms: their own input (each writes what it edits; the settling asks about it), the material
      // files and Eurocode fills, the pictures of the input they hold, OK, Cancel, Escape and help
      {"TForm3",
       {
           "Cancel", "Help", "Ok",
       }},
      {"TForm4",
       {
           "Calculate equivalent temperature load", "Cancel", "Copy", "EN 1992-1-2", "Help", "Maximal 100 °C (water)",
           "Ok", "Picture", "Properties", "Radiation transport only", "This layer is a cavity",
       }},
      {"TGeneratieCategorien",
       {
           "Cancel", "Equal: 1..4/5..8", "Erase ALL special material categories", "Help",
           "No. 1..4 and 5..8 equal X-Y-coord.", "Ok", "X-direction", "Y-direction", "Z-direction", "key Esc",
       }},
      {"TGeometrie3D",
       {
           "... Properties", "Cancel", "Copy", "EC", "Help", "Material categories --> grid points", "Ok", "Picture",
           "Properties ...", "SpinDown", "SpinUp", "^Equal^", "key Esc", "key F1",
       }},
      {"TRandvoorwaarden",
       {
           "1. Air/gas temperature", "2. Heat radiation", "3. Combination of 1. and 2.", "Arbitrary radiation curve",
           "Arbitrary temperature distribution", "Arrow0Left", "Arrow0Right", "Arrow1Left", "Arrow1Right",
           "Arrow2Left", "Arrow2Right", "Arrow3Left", "Arrow3Right", "Auto tunnel",
           "Block shape temperature distribution", "Block shaped radiation curve", "Cancel", "Constant value",
           "Cooling down phase included", "Copy ALL data from 'Side 1' to 'Side 2'", "Double sine curve",
           "Entire surface", "Eurocode (hydrocarbon)", "Fixed temperature surface",
           "French modified hydro carbon curve", "Half sine shaped radiation curve'e", "Help",
           "Incl. radiation effect from fire to surface", "Is backwards radiation present?", "Ok", "Picture",
           "RABT-ZTV fire curve", "RWS fire curve", "Sine shaped temperature distribution", "Standard ISO fire curve",
           "Temperature surface equals entered value", "Train tunnel", "Transition coefficient",
           "Transition coefficient (α)", "Virtual continuous edge", "Virtual through edge",
       }},
      {"TStuurgrootheden",
       {
           "Cancel", "Crank-Nilcolson differentation method", "EXPLICIT differentation method", "Generate", "Help",
           "IMPLICIT differentation method", "Ok",
       }},
  };
  return windows;
}

bool TouchesNoProblemData(std::string_view window, std::string_view trigger) {
  for (const TriggersLeftAlone& w : TriggersTouchingNoProblemData())
    if (w.window == window)
      for (const char* t : w.triggers)
        if (t == trigger) return true;
  return false;
}
}  // namespace kalorvisto
