/*
 * Finds the places in a finished report where figures belong and has a target insert them there.
 * Each of the three insert functions reads the calculation model to decide which figures apply,
 * looks up the headings in the language the report was written in, and walks forward through the
 * text from one heading to the next. Every insert lengthens the text, so positions found earlier
 * must be moved by the growth before they are used again. When the target asks to stop, no more
 * figures go in and the function returns false.
 */
#include "report/report_figures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Both marks are accepted, so paragraph limits are found in text that uses either of them.
bool IsParagraphEnd(char16_t c) { return c == u'\u2029' || c == u'\n'; }

// Covers the control characters up to the blank, the no-break space, and DEL with the control
// range after it.
bool IsBlankOrControl(char16_t c) { return c <= u' ' || c == u'\u00A0' || (c >= 0x7F && c < 0xA0); }

// Every heading the figure commands look for; the plane headings are
// counted by their text without the plane number.
constexpr int kReportHeadings[] = {75, 76, 79, 91, 96, 97, 121, 123, 125, 142, 1038, 1218};

// The integer right-aligned in `width` characters.
std::string Right(int n, int width) {
  // Pads with blanks on the left: 7 in width 3 gives two blanks and "7". A number longer than the
  // width is kept whole.
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

// The figures of one command, put in at positions that follow the inserts
// made so far.
class Placer {
 public:
  // The language is settled once, from the text before this command's first insert, and holds for
  // all its headings.
  Placer(FigureTarget& target, double scale)
      : target_(target), scale_(scale), dutch_(ReportWrittenInDutch(target.Text())) {}
  bool stopped() const { return stopped_; }

  // A heading as the report has it: in the language it was written in.
  std::u16string Heading(int id) const { return TrimmedHeading(TextIn(id, dutch_)); }
  std::string Text(int id) const { return TextIn(id, dutch_); }

  std::optional<int> Find(const std::u16string& heading, int from) const {
    return FindHeading(target_.Text(), heading, from);
  }
  int EndOf(int pos) const { return ParagraphEnd(target_.Text(), pos); }
  int StartOf(int pos) const { return ParagraphStart(target_.Text(), pos); }

  // Inserts and returns the positions the text grew by (0 or 2).
  int Put(int position, bool before, ReportFigure f, int width, int height) {
    // Callers may put several figures in a row without asking stopped() in between; after a stop
    // the later ones do nothing and report no growth.
    if (stopped_) return 0;
    f.width = ScaledFigureSize(scale_, width);
    f.height = ScaledFigureSize(scale_, height);
    switch (target_.Insert(position, before, f)) {
      case FigureTarget::Result::Inserted: return 2;
      case FigureTarget::Result::Skipped: return 0;
      case FigureTarget::Result::Stop: {
        stopped_ = true;
        // A figure that went in before the stop still moved the text on.
        return 0;
      }
    }
    return 0;
  }

 private:
  FigureTarget& target_;
  double scale_;
  bool dutch_;
  bool stopped_ = false;
};

bool HasCavity() {
  const ProblemModel& m = Model();
  // Layers count from 1; the second bound keeps the index within the array whatever LayerCount
  // holds.
  for (int l = 1; l <= m.LayerCount && l <= kMaxLayers; ++l)
    if (m.LayerCavity[l]) return true;
  return false;
}

}  // namespace

// Rounds to the nearest integer, halves to the even one in the default rounding mode: a scale of
// 0.5 and a nominal 5 give 2.5 and so 2.
int ScaledFigureSize(double scale, int nominal) { return static_cast<int>(std::nearbyint(scale * nominal)); }

double FigureScaleFactor(int figureScalePercent) {
  const ScreenScalingTyp& s = ScreenScaling();
  const int h = s.AutomatischeSchermVerhouding ? s.ScreenHeight : s.SchermHoogteVerhouding;
  // The cast keeps the division from being done in integers, which would drop the fraction. At the
  // design height a setting of 50 percent gives 0.5.
  return h / static_cast<double>(DesignScreenHeight) * figureScalePercent / 100.0;
}

std::u16string ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Holds for a byte that cannot start a character, such as a stray continuation byte; it
    // becomes one replacement character.
    char32_t cp = 0xFFFD;
    int extra = 0;
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      // The byte that breaks the sequence is not consumed, so it is decoded as the start of the
      // next character: E2 82 41 gives a replacement character and then "A".
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        cp = 0xFFFD;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    if (cp >= 0x10000) {
      // Characters above U+FFFF take two units. U+1F600 less 0x10000 is 0xF600; its upper bits
      // 0x3D give D83D and its lower ten bits 0x200 give DE00. Text positions therefore count
      // UTF-16 units, not characters.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::u16string TrimmedHeading(const std::string& utf8) {
  std::u16string s = ToUtf16(utf8);
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlankOrControl(s[b])) ++b;
  while (e > b && IsBlankOrControl(s[e - 1])) --e;
  // A text of blanks only becomes empty, and FindHeading finds nothing for an empty heading.
  return s.substr(b, e - b);
}

bool ReportWrittenInDutch(const std::u16string& text) {
  int dutch = 0, english = 0;
  for (int id : kReportHeadings) {
    const std::u16string nl = TrimmedHeading(TextIn(id, true)), en = TrimmedHeading(TextIn(id, false));
    // A heading that reads the same in both languages says nothing about the language.
    if (nl == en) continue;
    if (FindHeading(text, nl, 0)) ++dutch;
    if (FindHeading(text, en, 0)) ++english;
  }
  // A tie, including a report with none of the headings, falls back to the program's current
  // language.
  return dutch != english ? dutch > english : IsDutch;
}

std::optional<int> FindHeading(const std::u16string& text, const std::u16string& heading, int from) {
  // An empty heading is refused because find would match it at once, at the start position itself.
  if (heading.empty() || from < 0 || static_cast<std::size_t>(from) > text.size()) return std::nullopt;
  // Matches anywhere in a paragraph, so the result need not be a paragraph start; callers use
  // ParagraphStart or ParagraphEnd to get to its edge.
  const std::size_t p = text.find(heading, static_cast<std::size_t>(from));
  if (p == std::u16string::npos) return std::nullopt;
  return static_cast<int>(p);
}

int ParagraphStart(const std::u16string& text, int pos) {
  // Stops just behind the previous paragraph mark: in "ab", newline, "cd", position 4 gives 3.
  // Positions outside the text are clamped first.
  int p = std::clamp(pos, 0, static_cast<int>(text.size()));
  while (p > 0 && !IsParagraphEnd(text[static_cast<std::size_t>(p) - 1])) --p;
  return p;
}

int ParagraphEnd(const std::u16string& text, int pos) {
  // Stops on the mark, not behind it: in "ab", newline, "cd", position 0 gives 2. The last
  // paragraph ends at the text's length.
  int p = std::clamp(pos, 0, static_cast<int>(text.size()));
  while (p < static_cast<int>(text.size()) && !IsParagraphEnd(text[static_cast<std::size_t>(p)])) ++p;
  return p;
}

bool InsertBoundaryConditionFigures(FigureTarget& target, double scale) {
  const ProblemModel& m = Model();
  Placer put(target, scale);
  // Gives null for a side the model has no condition for, so that side gets no figure.
  auto side = [&](int s) -> const TTempRandvoorwaarden* {
    return s < static_cast<int>(m.BoundaryConditions.size()) ? &m.BoundaryConditions[static_cast<std::size_t>(s)]
                                                               : nullptr;
  };
  // Temperature courses, after the heading of each side.
  const std::u16string sideHeading = put.Heading(97);
  int from = 0;
  for (int s = 0; s <= 1 && !put.stopped(); ++s) {
    const std::optional<int> p = put.Find(sideHeading, from);
    if (!p) continue;
    const int end = put.EndOf(*p);
    // Moves on even when this side gets no figure; both sides share the same heading text, and the
    // second search must not find the first side's heading again.
    from = end;
    const TTempRandvoorwaarden* b = side(s);
    if (b && (b->TypeRandvoorwaarde == kLoadGas || b->TypeRandvoorwaarde == kLoadBoth) &&
        b->TEMPVERLOOP != kCourseConstant) {
      ReportFigure f;
      f.kind = 3;
      f.side = s;
      // Adds the growth so that the search goes on behind the figure: an end at 100 with a figure
      // inserted gives 102.
      from += put.Put(end, false, f, kBoundaryFigureWidth, kBoundaryFigureHeight);
    }
  }
  // Radiation courses, after the heading of each side's course.
  from = 0;
  for (int s = 0; s <= 1 && !put.stopped(); ++s) {
    const TTempRandvoorwaarden* b = side(s);
    if (!b || (b->TypeRandvoorwaarde != kLoadRadiation && b->TypeRandvoorwaarde != kLoadBoth)) continue;
    // The heading depends on the kind of course; another kind gives 0 and no figure.
    const int id = b->VERLOOPSTRALING == kRadBlock ? 121
                   : b->VERLOOPSTRALING == kRadTable ? 123
                   : b->VERLOOPSTRALING == kRadHalfSine ? 125
                                                         : 0;
    if (id == 0) continue;
    const std::optional<int> p = put.Find(put.Heading(id), from);
    if (!p) continue;
    const int end = put.EndOf(*p);
    ReportFigure f;
    f.kind = 4;
    f.side = s;
    // Both sides may have the same kind of course and thus the same heading, so the next search
    // starts behind this one.
    from = end + put.Put(end, false, f, kBoundaryFigureWidth, kBoundaryFigureHeight);
  }
  return !put.stopped();
}

bool InsertLayerPropertyFigures(FigureTarget& target, double scale) {
  const ProblemModel& m = Model();
  Placer put(target, scale);
  // The figures of a layer go before its table heading.
  auto tables = [&](int headingId, std::initializer_list<std::pair<int, const LayerTable*>> kinds) {
    const std::u16string heading = put.Heading(headingId);
    int from = 0;
    for (int l = 1; l <= m.LayerCount && l <= kMaxLayers && !put.stopped(); ++l) {
      const std::optional<int> p = put.Find(heading, from);
      // The start position has not moved, so the same search would fail for the later layers too.
      if (!p) break;
      int at = put.StartOf(*p);
      int headingAt = *p;
      for (const auto& [kind, table] : kinds) {
        // A table with a single entry or none gets no figure.
        if (table->Count[static_cast<std::size_t>(l)] <= 1) continue;
        ReportFigure f;
        f.kind = kind;
        f.layer = l;
        const int grown = put.Put(at, true, f, kLayerFigureWidth, kLayerFigureHeight);
        // Moving the insert position keeps the figures in list order above the heading. With the
        // paragraph and its heading at 40, two inserts put them at 40 and 42 and the heading at
        // 44.
        at += grown;
        headingAt += grown;
      }
      // Resumes behind the heading's new position; without the growth added, the next search could
      // find this same heading again.
      from = headingAt + static_cast<int>(heading.size());
    }
  };
  tables(91, {{5, &m.ConductivityTable}, {6, &m.HeatCapacityTable}});
  if (m.StressAnalysis && !put.stopped())
    tables(96, {{7, &m.EModulusTable}, {10, &m.ExpansionTable}, {11, &m.StrengthTable}});
  return !put.stopped();
}

bool InsertResultFigures(FigureTarget& target, double scale) {
  const ProblemModel& m = Model();
  Placer put(target, scale);
  // A 3D problem gets this one figure and none of those below.
  if (m.Is3D) {
    // The 3D view of the temperatures after the results heading.
    const std::optional<int> p = put.Find(put.Heading(79), 0);
    if (p) {
      ReportFigure f;
      f.view3D = true;
      put.Put(put.EndOf(*p), false, f, kResultFigureWidth, kResultFigureHeight);
    }
    return !put.stopped();
  }
  // Stresses only where the report has them: with a cavity it has none.
  const bool stresses = m.StressAnalysis && !HasCavity();
  // Also serves as the tab number of the graph that holds all output times, since the single times
  // use 0 to times - 1.
  const int times = std::clamp(m.OutputTimeCount, 0, kMaxOutputTimes);
  auto profile = [&](int at, int tab, bool stress) {
    ReportFigure f;
    f.kind = 1;
    f.tab = tab;
    f.stress = stress;
    return put.Put(at, true, f, kResultFigureWidth, kResultFigureHeight);
  };
  // The profile of each output time (and its stresses) before its table.
  const std::u16string tableHeading = put.Heading(75);
  int from = 0;
  for (int t = 0; t < times && !put.stopped(); ++t) {
    const std::optional<int> p = put.Find(tableHeading, from);
    if (!p) continue;
    int at = put.StartOf(*p);
    int headingAt = *p;
    int grown = profile(at, t, false);
    // Both positions move with the profile, so the stress figure lands between it and the table
    // heading.
    at += grown, headingAt += grown;
    if (stresses) {
      grown = profile(at, t, true);
      at += grown, headingAt += grown;
    }
    from = headingAt + static_cast<int>(tableHeading.size());
  }
  // All output times in one graph, before the equivalent load of the last one.
  if (!put.stopped()) {
    // Searched from behind the last table heading found, which skips occurrences that belong to
    // earlier output times.
    if (const std::optional<int> p = put.Find(put.Heading(76), from)) {
      int at = put.StartOf(*p);
      at += profile(at, times, false);
      if (stresses) profile(at, times, true);
    }
  }
  // Each plane's course over time after its heading.
  from = 0;
  const int layers = std::clamp(m.LayerCount, 0, kMaxLayers);
  // There is one plane more than there are layers. With 3 layers the first three headings are text
  // 142 with numbers 1 to 3, and the last is text 1038 with number 3.
  for (int L = 0; L <= layers && !put.stopped(); ++L) {
    const std::u16string h =
        L < layers ? ToUtf16(put.Text(142) + Right(L + 1, 3)) : ToUtf16(put.Text(1038) + Right(layers, 3));
    const std::optional<int> p = put.Find(h, from);
    if (!p) continue;
    const int end = put.EndOf(*p);
    ReportFigure f;
    f.kind = 2;
    f.tab = L;
    from = end + put.Put(end, false, f, kResultFigureWidth, kResultFigureHeight);
  }
  // All planes in one graph before the heat flux table, the heat fluxes after
  // its heading.
  if (!put.stopped()) {
    if (const std::optional<int> p = put.Find(put.Heading(1218), from)) {
      ReportFigure planes;
      planes.kind = 2;
      // The planes themselves use tabs 0 to layers, so the next number stands for all of them
      // together.
      planes.tab = layers + 1;
      const int grown = put.Put(put.StartOf(*p), true, planes, kResultFigureWidth, kResultFigureHeight);
      ReportFigure flux;
      flux.kind = 13;
      // The heading was found before the planes graph went in above it, so its position is
      // corrected by that growth before its paragraph end is sought.
      put.Put(put.EndOf(*p + grown), false, flux, kResultFigureWidth, kResultFigureHeight);
    }
  }
  return !put.stopped();
}

int SystemMemoryLoad() {
  std::ifstream in("/proc/meminfo");
  if (!in) return 0;
  // Starts at -1 so that a missing line can be told from a system with 0 available.
  long long total = 0, available = -1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long value = 0;
    // Reads the name and the number; the unit behind them is ignored, as it cancels out in the
    // ratio.
    fields >> key >> value;
    if (key == "MemTotal:") total = value;
    else if (key == "MemAvailable:") available = value;
  }
  if (total <= 0 || available < 0) return 0;
  // The integer division cuts the available share, so the load rounds up: 5000 available of 16000
  // is 31.25 percent, cut to 31, and gives 69. A result of 0 can also mean that the figures could
  // not be read.
  return static_cast<int>(100 - available * 100 / total);
}

}  // namespace kalorvisto
