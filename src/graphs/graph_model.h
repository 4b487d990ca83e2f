#pragma once
// The graph window without its window: set-up of every graph kind, drawing
// of the data into the series, tabs, result kind, push buttons, display
// options, read-outs and the texts drawn on the finished plot. The Qt window
// forwards its controls here and shows the GraphSetup.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_setup.h"

namespace kalorvisto {

// Equivalent temperature load shown (push button 1 down).
extern bool EquivalentLoadShown;
// A stress display is on (push button 1 or 2 down); the report editor reads
// and clears it.
extern bool ShowRestrainedStress;

// One pair of the picked 3D node's history: time [min], temperature [°C].
struct NodeHistoryPoint {
  double time = 0, temperature = 0;
};
// The history of the node picked last in the 3D view (TemperatuurPerKnoop):
// filled by the view before it opens graph kind 12.
std::vector<NodeHistoryPoint>& TemperatuurPerKnoop();
// The history of 3D node `node` from the stored result rows of Data3D.TN3D:
// pair 0 from row 0 at time 0, pair i from row i at OutputTimes[i]; rows the
// run did not store (missing, too short or not finite) are left out.
std::vector<NodeHistoryPoint> NodeHistoryFromResults(uint32_t node);

// What the graph window's model asks of the other windows; the window fills
// them from its links. Unset hooks answer "no such window".
struct GraphWindowHooks {
  // The boundary-conditions form: exists, visible, and the side or face its
  // tabs show.
  std::function<bool()> boundaryFormExists;
  std::function<bool()> boundaryFormVisible;
  std::function<int()> boundaryFormSide;
  // Has the open boundary form rebuild the RWS table with cooling phase from
  // its duration field.
  std::function<void()> boundaryFormRebuildRws;
  std::function<bool()> layersFormExists;
  std::function<bool()> view3DExists;
};

// The texts written on the finished plot.
struct PlotTitle {
  std::string text;
  Rgb colour = colour::Navy;
  bool centred = false;  // XYPlot2: centred over the plot in the top margin
};

// The info box of the equivalent temperature load laid out for a font. A
// line "label: number" is split at its last colon: the labels stand at the
// box's left, the colons in one column right of the widest label and the
// numbers right-aligned in one column after them, so that they line up
// whatever width the language's labels and their padding take. A line
// without a colon (a heading) stands alone.
struct InfoBoxLine {
  std::string label, value;  // label without its padding; empty value: a heading
  bool heading = true;
  int colonX = 0;     // left edge of the colon, from the text's left edge
  int valueRight = 0; // right edge of the number
};
struct InfoBoxLayout {
  std::vector<InfoBoxLine> lines;
  int width = 0;  // of the whole text block
};
InfoBoxLayout LayoutInfoLines(const std::vector<std::string>& lines,
                              const std::function<int(const std::string&)>& textWidth);
// The point size of the info box's text: 7 on a plot of the window's design
// size or smaller, growing with a larger plot (a maximized window) so that
// the box keeps its share of the plot.
int InfoBoxPointSize(int plotWidth, int plotHeight);

class GraphWindowModel {
 public:
  GraphWindowModel();

  GraphWindowHooks hooks;

  GraphSetup& Setup() { return g_; }
  const GraphSetup& Setup() const { return g_; }

  // What the window's creation does besides its placement: resets the stress
  // display, decides the legend check box and the read-out panels, sets the
  // graph up and draws it.
  void Create();
  // Sets the window up for GraphKind and draws it (Afbeelden).
  void Afbeelden();
  // Draws the data of GraphKind into the series (TekenLijn).
  void TekenLijn();

  // The tab was chosen (TabControl1Change).
  void SelectTab(int index);
  // The result-kind choice: 0 kind 1, 1 kind 2, 2 kind 13; only while the
  // choice is shown. Returns false when nothing changed.
  bool SelectResultKind(int item);
  // Push buttons of kind 1: the state is given, then the handler runs.
  void SetEquivalentLoad(bool down);
  void SetRestrainedStress(bool down);

  // Display options; fromToolbar runs the tool bar's variant.
  void ToggleAllLinesBlack(bool fromToolbar);
  void TogglePoints(bool fromToolbar);
  void ToggleLines(bool fromToolbar);
  void SetLegendShown(bool shown);
  // Both plots' left axes fit to their data.
  void AutoScaleLeftAxes();

  // Read-outs: the field text is cleaned (number characters only) in place
  // and the read-out label is set.
  void PlaceChanged(std::string& text);
  void TimeChanged(std::string& text);

  // The language was switched: every text of the graph (axis captions, tabs,
  // legends, info lines, option label) in the new language, on the same
  // tab, view and read-outs.
  void LanguageChanged();

  // Kind 12: the grid point (1..N) whose history is drawn. Its captions are
  // composed from the 3D data in the current language, so that a language
  // switch renews them: the point's number and coordinates, its material
  // category, and that category's colour. Empty while no point is set or
  // the point lies beyond the data.
  void SetNode(uint32_t node);
  std::string NodeCaption() const;
  std::string CategoryCaption() const;
  Rgb CategoryColour() const;

  // ---- what is drawn on the finished plot ----
  PlotTitle TitleOf(int plot) const;
  // The series listed in the legend box of a plot (indexes into SeriesOf),
  // empty when no legend is drawn.
  std::vector<int> LegendEntries(int plot) const;
  // The info box lines, empty when no info box is drawn.
  std::vector<std::string> InfoLines() const;
  // Places of the transition planes whose numbers are written, empty when
  // none are written on that plot.
  std::vector<double> PlaneNumberPlaces(int plot) const;

  // The side of kinds 3 and 4 (the boundary form's when it is open and
  // visible, else GraphSide).
  int CurrentSide() const;

 private:
  void ShowDisplayOptions();
  void RebuildTimeTabs(bool withAllTab);
  GraphSetup g_;
  uint32_t node_ = 0;  // 0: none
};

}  // namespace kalorvisto
