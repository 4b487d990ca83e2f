#pragma once
// What the project readers and writers share besides the value encoding: the
// content error that ends a read, the value reader built on it, the records
// both kinds of file hold and the steps of a load.
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/interrupted_save.h"
#include "shell/file_numbers.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/rws_tables.h"
#include "shell/shown_text.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Thrown inside a reader when the content cannot be read and no more can be
// told; the reader's entry point catches it and reports text 654.
struct ContentError {};
// Thrown when the first line shows a project of the other dimension; the
// entry point reports `text`, which says how to open it.
struct OtherDimensionError {
  int text;
};
// Thrown when the content is readable but shows that the file is damaged
// (cut off, for one); the entry point reports `text`.
struct DamagedFileError {
  int text;
};

// Thrown when a coded field (a kind, a method, a switch) holds a value the
// program does not know. Taking such a value for a default would calculate
// another problem without a word: the file is damaged. The entry point
// names the line and the value.
struct UnknownValueError {
  std::size_t line;
  std::string value;  // as the message shows it (ShownValue)
  std::string known;  // the values the field may hold, as a list
  // The field is the last of a line of several values, and the line ends
  // before it (`value` is then empty).
  bool lineEnded = false;
};
// Thrown when a count (of layers, points, lines, blocks ...) lies outside
// the range the program holds; the entry point names the line, the count
// and the range.
struct CountError {
  std::size_t line;
  int count, lo, hi;
  // The count as the file holds it, where it lies beyond int range (count
  // is then not used).
  std::string shown = {};
};

// Thrown when a value's token is no number of the kind its field holds (a
// whole number for a count or another integer, a number for the rest), or a
// number beyond every number: the entry point names the line and the token.
struct NotANumberError {
  std::size_t line;
  std::string value;  // as the message shows it (ShownValue)
  bool whole;         // a whole number was asked for
  bool beyondRange;   // a number outside the range of numbers
  bool leadingZero = false;  // an integer with a leading zero
  bool digitForSign = false;  // the writer's number with a digit for its sign
};

// Thrown when a line of a layout whose lines hold their values ends before
// the values its record puts there, or holds more: a blank or a line end in
// place of a character of a number would otherwise read the rest of the
// record shifted by one value. The entry point names the line and shows it.
struct LineValuesError {
  std::size_t line;
  std::string value;  // the line, as the message shows it (ShownValue)
  bool more;          // more values than belong there
};

// Thrown when the node counts of a 3D mesh are not those its blocks give:
// the entry point names the line, the counts it holds and those of the
// blocks.
struct NodeCountsError {
  std::size_t line;
  std::string value;  // the line, as the message shows it (ShownValue)
  std::string blocks;
};

// A step count outside the model's range, brought to its nearest bound: the
// read goes on and tells it when the whole file has been read.
struct BroughtStepCount {
  std::size_t line;
  std::string value;  // as the file holds it (ShownValue)
  int to;
};

// Thrown when the period of a sine temperature course or of a half-sine
// radiation course is not above 0 (no form takes such a period, and the
// course divides by it); the entry point names the line and the value in
// the course's own text.
struct PeriodNotPositiveError {
  std::size_t line;
  double value;
  int text;
};

// Thrown when a line after the records older versions read is neither
// blank nor the label of the section that follows them (a label cut short
// or changed would otherwise leave that section's values at their defaults
// without a word), or when anything but blank lines follows that section.
// `label` is the label that may stand there, empty where only the end of
// the file may.
struct UnexpectedLineError {
  std::size_t line;
  std::string value;  // as the message shows it (ShownValue)
  std::string label;
};

// Thrown when a 1D file switches both the explicit and the Crank-Nicolson
// method on: the writer writes one at most, and a run would take the one
// the control form does not show.
struct TwoMethodsError {
  std::size_t line, explicitLine;
};

// Thrown when the file ends inside a part whose lines go on up to its
// "&End" (`inside`), or before a part the file must still hold, or (`part`
// empty) before values that must still follow: the file has been cut off
// there. `line` is the file's last line.
struct CutOffError {
  std::size_t line;
  std::string part;
  bool inside = true;
  // A text of its own, filled with the line only (0: the part's texts).
  int text = 0;
};

// Thrown when a line holds a NUL byte: no version writes one, and the
// readers would pass over it as over a blank (a part overwritten with NUL
// bytes would read as the values of a fresh problem).
struct NulBytesError {
  std::size_t line;
  std::string value;  // as the message shows it (ShownValue)
};

// Thrown when a temperature the file holds (a start, air, table, imposed,
// sine, block or back-radiation temperature) lies below absolute zero: no
// form takes one, and a run would calculate with it.
struct BelowAbsoluteZeroError {
  std::size_t line;
  double value;
};

// The part of a refused value that a message shows: its first characters,
// with "…" where it goes on. The token of a damaged file can be megabytes
// long (a file of one line), and a message box lays out all it is given.
// Its bytes are shown as ShownFileText shows them: "<81>" for a byte that is
// no character, "<1B>" for a control character.
inline std::string ShownValue(std::string_view value) { return ShownFileText(value, 40); }
// Thrown when a group of a section (or a whole section) is missing where
// the file goes on after it: a damaged label would otherwise drop the group
// and read its defaults. `face` is the face of a face group, else -1.
struct MissingGroupError {
  std::string label;
  int face = -1;
  // The line that stands where the label must, and what it holds; 0 where
  // the group is missing from a part whose groups come in any order.
  std::size_t line = 0;
  std::string value = {};  // as the message shows it (ShownValue)
};
// Thrown when a line of values follows the values of a group of a part
// whose groups come in any order (a line end in place of a character of a
// number leaves the rest of that number there, which would be passed over
// as a later version's line): `group` is the label of the group before it.
struct ValuesAfterGroupError {
  std::size_t line;
  std::string value;  // as the message shows it (ShownValue)
  std::string group;
};
constexpr int kUnknownValueText = 9910;
constexpr int kMissingGroupText = 9911;
constexpr int kMissingFaceGroupText = 9912;
constexpr int kOlderSwitchText = 9916;
constexpr int kEmptyCodedLineText = 9361;
constexpr int kLineEndedText = 2602;
constexpr int kCountOutOfRangeText = 2600;
constexpr int kCountTooSmallText = 2601;
constexpr int kPeriodNotPositiveText = 4050;
constexpr int kSinePeriodNotPositiveText = 4051;
constexpr int kNotTheLabelText = 4052;
constexpr int kAfterTheLastPartText = 4053;
constexpr int kTwoMethodsText = 4054;
constexpr int kCutInsidePartText = 5601;
constexpr int kNulBytesText = 5602;
constexpr int kBelowAbsoluteZeroText = 5603;
constexpr int kCutBeforePartText = 5607;
constexpr int kNotANumberText = 6400;
constexpr int kNotAWholeNumberText = 6401;
constexpr int kBeyondTheNumbersText = 6402;
constexpr int kOutsideTheNumbersWords = 5600;
constexpr int kFewerValuesText = 6403;
constexpr int kEmptyValueLineText = 6404;
constexpr int kMoreValuesText = 6405;
constexpr int kCutBeforeValuesText = 6406;
constexpr int kEmptyFileText = 6407;
constexpr int kStepCountBroughtText = 6408;
constexpr int kNodeCountsText = 6409;
constexpr int kNotTheGroupsLabelText = 6410;
constexpr int kNotTheFaceGroupsLabelText = 6411;
constexpr int kValuesAfterGroupText = 6412;
constexpr int kLeadingZeroText = 6413;
constexpr int kDigitForSignText = 6415;

// The first lines of the two kinds of project file.
constexpr const char* kFirstLine1D = "WindowsversieBeideZijden";
constexpr const char* kFirstLine1DOld = "Windowsversie";
constexpr const char* kFirstLine3D = "Kalorvisto 3D program by Havrin Doulest.";
constexpr int kIs3DProjectText = 9510;
constexpr int kIs1DProjectText = 9511;

constexpr int kMaxDescriptionLines = 10;
// The model's range of time steps, which the control form keeps to. Earlier
// versions, and files written by hand, hold fewer: such a count is brought
// into the range, and the user is told.
constexpr int kMinTimeSteps = 1000;
constexpr int kMaxTimeSteps = 25'000'000;

// The value reads of a project reader: each one throws an error that names
// the line when the text does not hold what is asked for (the file cut off
// there, a token of another kind, a line with fewer values).
class ProjectValueReader {
 protected:
  explicit ProjectValueReader(std::string_view text) : r_(text) {}

  // A value the text does not hold: where only the end of the text is left,
  // the file has been cut off there (inside a part, or before values).
  [[noreturn]] void Unreadable() {
    if (r_.AtEnd()) throw CutOffError{r_.LineCount(), part_ != nullptr ? part_ : ""};
    throw ContentError();
  }
  // The layout of older versions separates its values by blanks and line
  // ends alike; every later one puts each record's values on its lines.
  bool LinesHoldTheirValues() const { return !olderSwitches_; }
  // The token of the next value, where it begins kept in tokenAt_: on the
  // current line, where lines hold their values. A line that ends before it
  // holds fewer values than its record; the end of the file there is a cut.
  std::string_view ValueToken() {
    std::string_view t;
    if (!LinesHoldTheirValues()) {
      if (!r_.ReadToken(t)) Unreadable();
    } else if (!r_.ReadTokenInLine(t)) {
      if (r_.AtEnd()) Unreadable();
      const std::string_view line = TrimBlanks(r_.LineAt(r_.Offset()));
      throw LineValuesError{r_.LineNumber(), HoldsNothing(line) ? std::string() : ShownValue(line), false};
    }
    tokenAt_ = r_.Offset() - t.size();
    return t;
  }
  // A token that is no number of its field's kind. Where it runs up to the
  // very end of the file, the file has been cut inside it.
  [[noreturn]] void NotANumber(std::string_view t, bool whole) {
    if (r_.AtTextEnd()) throw CutOffError{r_.LineCount(), part_ != nullptr ? part_ : ""};
    const bool integer = whole && IsFileIntegerText(t);
    const bool leadingZero = integer && LeadingZero(t);
    const bool beyond = IsFileNumberOutOfRange(t) || (integer && !leadingZero);
    const bool digitForSign = !whole && LinesHoldTheirValues() && DigitInPlaceOfSign(t);
    throw NotANumberError{r_.LineNumberAt(tokenAt_), ShownValue(t), whole, beyond, leadingZero, digitForSign};
  }
  // An integer as the writer writes it: no version writes a leading zero,
  // which a blank in place of a count's first digit leaves ("30000" as
  // " 0000").
  bool ParseWrittenInt(std::string_view t, int& v) const {
    if (LinesHoldTheirValues() && LeadingZero(t)) return false;
    return ParseFileInt(t, v);
  }
  static bool LeadingZero(std::string_view t) {
    const std::string_view digits = !t.empty() && (t[0] == '+' || t[0] == '-') ? t.substr(1) : t;
    return digits.size() > 1 && digits[0] == '0';
  }
  int Int() {
    const std::string_view t = ValueToken();
    int v = 0;
    if (!ParseWrittenInt(t, v)) NotANumber(t, true);
    return v;
  }
  // An integer within [lo, hi].
  int Count(int lo, int hi) {
    const std::string_view t = ValueToken();
    int v = 0;
    if (!ParseWrittenInt(t, v)) {
      if (hi < std::numeric_limits<int>::max() && IsFileIntegerText(t) && !LeadingZero(t) && !r_.AtTextEnd())
        throw CountError{r_.LineNumberAt(tokenAt_), 0, lo, hi, ShownValue(t)};
      NotANumber(t, true);
    }
    if (v < lo || v > hi) throw CountError{r_.LineNumberAt(tokenAt_), v, lo, hi};
    return v;
  }
  double Dbl() {
    const std::string_view t = ValueToken();
    double v = 0;
    // No version writes a point without a digit before it: ".00000E+0001" is
    // what a blank in place of the first digit of a number leaves.
    if (!ParseFileDouble(t, v) || (LinesHoldTheirValues() && !(DigitBeforePoint(t) && WholeWhereWritten(t))))
      NotANumber(t, false);
    return v;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool DigitBeforePoint(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    return !t.empty() && IsDigit(t[0]);
  }
  // The writer's numbers have one form, "d.dddddddddddddd" and "E" with a
  // sign and four digits: a token with that mantissa is that form whole,
  // and one with that exponent has a point. A blank or a line end in place
  // of the exponent's last digit leaves another number
  // ("1.20000000000000E+000"), one in place of a mantissa's digit leaves
  // "0000000E+0001" on the next line; a number written by hand ("20",
  // "1.5E3", "2.5E-0001") is neither. A digit in place of the sign leaves
  // that form with two digits before the point (DigitInPlaceOfSign).
  static bool WholeWhereWritten(std::string_view t) {
    if (DigitInPlaceOfSign(t)) return false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    const bool mantissa = t.size() >= 16 && IsDigit(t[0]) && t[1] == '.' && AllDigits(t, 2, 14);
    const std::size_t e = WrittenExponentAt(t);
    if (mantissa) return e == 16;
    // What a line end in place of a mantissa's digit leaves on the next line.
    return e == std::string_view::npos || t.substr(0, e).find('.') != std::string_view::npos;
  }
  // The writer's number with a digit in place of its sign or of the blank
  // before it: "-2.00000000000000E+0003" as "52.00000000000000E+0003", a
  // number ten times or more the one written, and of the other sign. The
  // writer puts one digit before the point; a number written by hand with
  // more ("17.5", "17.5E+0000") has not the writer's fourteen after it.
  static bool DigitInPlaceOfSign(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    const std::size_t point = t.find('.');
    return point != std::string_view::npos && point >= 2 && AllDigits(t, 0, point) && AllDigits(t, point + 1, 14) &&
           WrittenExponentAt(t) == point + 15;
  }
  static bool AllDigits(std::string_view t, std::size_t from, std::size_t n) {
    return from + n <= t.size() && std::all_of(t.begin() + static_cast<std::ptrdiff_t>(from),
                                                t.begin() + static_cast<std::ptrdiff_t>(from + n), IsDigit);
  }
  // Where the token ends in the writer's exponent, "E" with a sign and four
  // digits; npos where it does not.
  static std::size_t WrittenExponentAt(std::string_view t) {
    const std::size_t e = t.find_first_of("eE");
    const bool exponent = e != std::string_view::npos && t.size() == e + 6 && (t[e + 1] == '+' || t[e + 1] == '-') &&
                          AllDigits(t, e + 2, 4);
    return exponent ? e : std::string_view::npos;
  }
  // A temperature [°C]: none lies below absolute zero.
  double Temperature() {
    const double v = Dbl();
    if (BelowAbsoluteZero(v)) throw BelowAbsoluteZeroError{r_.LineNumber(), v};
    return v;
  }
  double TemperatureLine() { double v = Temperature(); Skip(); return v; }
  // A table point whose value is a temperature (of a fire curve).
  void TemperaturePointLine(double& x, double& t) {
    x = Dbl();
    t = Temperature();
    Skip();
  }
  // The step count of a run, brought into the model's range (a count beyond
  // int range too), which is kept to be told.
  int TimeStepCount() {
    const std::string_view t = ValueToken();
    int v = 0;
    const bool parsed = ParseWrittenInt(t, v);
    if (!parsed && (!IsFileIntegerText(t) || LeadingZero(t) || r_.AtTextEnd())) NotANumber(t, true);
    if (parsed && v >= kMinTimeSteps && v <= kMaxTimeSteps) return v;
    const int to = (parsed ? v < kMinTimeSteps : t[0] == '-') ? kMinTimeSteps : kMaxTimeSteps;
    if (!stepCountBrought_) stepCountBrought_ = BroughtStepCount{r_.LineNumberAt(tokenAt_), ShownValue(t), to};
    return to;
  }
  // The period of a half-sine radiation course or of a sine temperature
  // course: a number above 0.
  double HalfSinePeriod() { return Period(kPeriodNotPositiveText); }
  double SinePeriod() { return Period(kSinePeriodNotPositiveText); }
  double Period(int refusalText) {
    const double v = Dbl();
    if (!(v > 0.0)) throw PeriodNotPositiveError{r_.LineNumber(), v, refusalText};
    return v;
  }
  // The token of a coded field, "" for a blank line (see ReadTokenOfLine).
  // A field that follows other values stands on their line: where that line
  // ends before it, the value is missing there (not on the next line, whose
  // value would be taken for it or named in its place). Only the layout of
  // older versions separates its values by blanks and line ends alike.
  template <class KnownList>
  std::string_view CodedToken(KnownList knownList) {
    std::string_view t;
    bool nextLine = false;
    if (!r_.ReadTokenOfLine(t, &nextLine)) Unreadable();
    if (nextLine && !olderSwitches_) throw UnknownValueError{r_.LineNumber() - 1, {}, knownList(), true};
    tokenAt_ = r_.Offset() - t.size();
    return t;
  }
  // A coded value: one of known; any other value, a token that is no
  // integer and a blank line are a damaged file, named with their line.
  int Kind(std::initializer_list<int> known) {
    return Kind([&](int v) { return std::find(known.begin(), known.end(), v) != known.end(); },
                [&] {
                  std::string list;
                  for (int k : known) list += (list.empty() ? "" : ", ") + std::to_string(k);
                  return list;
                });
  }
  // One of the values lo up to hi.
  int KindIn(int lo, int hi) {
    return Kind([&](int v) { return v >= lo && v <= hi; },
                [&] {
                  std::string list;
                  for (int k = lo; k <= hi; ++k) list += (list.empty() ? "" : ", ") + std::to_string(k);
                  return list;
                });
  }
  // A value isKnown takes; knownList() names those values for the message
  // (made only then: some coded fields stand once for every node of a mesh).
  template <class Known, class KnownList>
  int Kind(Known isKnown, KnownList knownList) {
    const std::string_view t = CodedToken(knownList);
    int v = 0;
    if (ParseFileInt(t, v) && isKnown(v)) return v;
    throw UnknownValueError{r_.LineNumber(), ShownValue(t), knownList()};
  }
  // A switch: 1 on, 0 off; the program writes no other value. In the
  // layout of older versions another integer is read as off, as those
  // versions read it, and the first one is kept to be told.
  bool Bool() {
    if (!olderSwitches_) return Kind({0, 1}) == 1;
    const std::string_view t = CodedToken([] { return std::string("0, 1"); });
    int v = 0;
    if (!ParseFileInt(t, v)) throw UnknownValueError{r_.LineNumber(), ShownValue(t), "0, 1"};
    if (v != 0 && v != 1 && !olderSwitch_) olderSwitch_ = UnknownValueError{r_.LineNumber(), ShownValue(t), "0, 1"};
    return v == 1;
  }
  // The coded fields of a boundary side or face: the load type (0 stands in
  // a record no form has filled yet), the temperature course (0 none) and the
  // radiation course.
  int LoadTypeKind() { return Kind({0, kLoadGas, kLoadRadiation, kLoadBoth}); }
  int CourseKind() {
    return Kind({kCourseNone, kCourseBlock, kCourseISO834, kCourseRWS, kCourseTable, kCourseSine, kCourseHydrocarbon,
                 kCourseModifiedHydrocarbon, kCourseConstant, kCourseRabtZtv});
  }
  int RadiationKind() { return Kind({0, kRadBlock, kRadTable, kRadHalfSine}); }
  std::string Line() { std::string s; if (!r_.ReadLine(s)) Unreadable(); return s; }
  // The end of a record's line: where lines hold their values, nothing but
  // blanks may follow its last one.
  void Skip() {
    if (LinesHoldTheirValues() && !r_.RestOfLineBlank())
      throw LineValuesError{r_.LineNumber(), ShownValue(TrimBlanks(r_.LineAt(r_.Offset()))), true};
    r_.SkipLine();
  }
  // A line the layout passes over, whatever it holds.
  void PassLine() { r_.SkipLine(); }
  // One value alone on its line.
  int IntLine() { int v = Int(); Skip(); return v; }
  double DblLine() { double v = Dbl(); Skip(); return v; }
  bool BoolLine() { bool v = Bool(); Skip(); return v; }
  int LineOf(int v) { Skip(); return v; }
  // Two values alone on their line.
  void PointLine(double& a, double& b) {
    a = Dbl();
    b = Dbl();
    Skip();
  }

  // A sine course on its line: total duration, period, mean and amplitude
  // of the first sine, or of the second one.
  void SineLine(SinusvormigTempVerloopTyp& s, bool second) {
    (second ? s.TotDuurSinus2 : s.TotDuurSinus) = Dbl();
    (second ? s.DUURSinus2 : s.DUURSinus) = SinePeriod();
    (second ? s.TempGemSinus2 : s.TempGemSinus) = Temperature();
    (second ? s.TempAmplSinus2 : s.TempAmplSinus) = Dbl();
    Skip();
  }

  // The problem description: its line count on a line, then the lines.
  void ProblemDescriptionLines(ProblemModel& m) {
    const int n = Count(0, std::numeric_limits<int>::max());
    Skip();
    m.ProblemDescription.clear();
    for (int i = 0; i < n; ++i) m.ProblemDescription.push_back(Line());
  }
  // A layer's or category's description: its line count on a line, then the
  // lines.
  void DescriptionLines(LaagBeschrijving& d) {
    d = {};  // no line of the description before stays behind the count
    d.Count = Count(0, kMaxDescriptionLines);
    Skip();
    for (int i = 1; i <= d.Count; ++i) d.Lines[i] = Line();
  }

  // What follows the records older versions read: nothing but blank lines
  // (a file of an older version, whatever line ends it has), or the section
  // under `label` whole, which readSection reads up to its end, and nothing
  // but blank lines after it. Older versions stop before it, so that only
  // this reader guards it: anything else there is a damaged file. False
  // when the text holds nothing there.
  template <class ReadSection>
  bool ReadAddition(const char* label, ReadSection readSection) {
    std::size_t at = 0;
    std::string_view line;
    auto nextLineHolding = [&] {
      do {
        at = r_.Offset();
        if (!r_.ReadLine(line)) return false;
      } while (HoldsNothing(line));
      return true;
    };
    if (!nextLineHolding()) return false;
    if (TrimBlanks(line) != label) throw UnexpectedLineError{r_.LineNumberAt(at), ShownValue(TrimBlanks(line)), label};
    readSection();
    if (nextLineHolding()) throw UnexpectedLineError{r_.LineNumberAt(at), ShownValue(TrimBlanks(line)), {}};
    return true;
  }

  FileTextReader r_;
  // The label of the part being read, whose lines go on up to its "&End";
  // none outside such a part.
  const char* part_ = nullptr;
  // The layout of older versions: switches other than 0 and 1, and coded
  // fields on the line after the values before them.
  bool olderSwitches_ = false;
  std::optional<UnknownValueError> olderSwitch_;
  // Where the token of the last value read begins.
  std::size_t tokenAt_ = 0;
  // The first step count brought into the model's range.
  std::optional<BroughtStepCount> stepCountBrought_;

 public:
  const std::optional<BroughtStepCount>& StepCountBrought() const { return stepCountBrought_; }
};

// The RABT-ZTV curve of a side or face as a file holds it: its switch
// (train tunnel, else car), with the curve's times.
inline void SetRabtZtvCurve(ProblemModel& m, int side, bool train) {
  m.RabtZtvTimes.Train[side] = train;
  m.RabtZtvTimes.T1[side] = 5;
  m.RabtZtvTimes.T2[side] = train ? 60 : 30;
  m.RabtZtvTimes.T3[side] = train ? 170 : 140;
}

// The RWS tables of a record that its file does not hold, built from the
// record's fire duration and start temperature as the boundary form builds
// them, so that the problem read holds the tables it was saved with (a
// table left at its default would start at the default start temperature).
// A duration the form would not take leaves the defaults, and so do the
// duration and start temperature the defaults were built for (the curves of
// the default tables and of the form's are the same).
inline void BuildRwsTablesNotHeld(TTempRandvoorwaarden& r, bool withoutCoolingHeld, bool coolingHeld) {
  const double d = r.RWSBrandkromme.QDuurTan;
  if (!(d > 0.0 && d <= MaxFireDuration)) return;
  const TTempRandvoorwaarden& reset = DefaultBoundaryRecord();
  if (d == reset.RWSBrandkromme.QDuurTan && r.TEMPTNUL == reset.TEMPTNUL) return;
  if (!withoutCoolingHeld) BuildRwsTables(r, d, false);
  if (!coolingHeld) BuildRwsTables(r, d, true);
}

// The writer's side of the two description records above; a description
// count out of range is written as its nearest bound.
inline void WriteProblemDescription(FileLineWriter& w, const ProblemModel& m) {
  w.Int(static_cast<long long>(m.ProblemDescription.size())).EndLine();
  for (const auto& line : m.ProblemDescription) w.Line(line);
}
inline void WriteDescriptionLines(FileLineWriter& w, const LaagBeschrijving& d) {
  const int n = std::clamp(d.Count, 0, kMaxDescriptionLines);
  w.Int(n).EndLine();
  for (int i = 1; i <= n; ++i) w.Line(d.Lines[i]);
}

// The shortest text that gives a value of the file back, with a point as
// the file has it.
inline std::string ShortestText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A NUL byte anywhere refuses the file, naming its line.
inline void RefuseNulBytes(std::string_view text) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return;
  std::size_t begin = text.find_last_of("\r\n", at);
  begin = begin == std::string_view::npos ? 0 : begin + 1;
  const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  throw NulBytesError{FileTextReader(text).LineNumberAt(at), ShownValue(text.substr(begin, end - begin))};
}

// Runs a reader over the whole text. A content error shows text 654, a
// project of the other dimension its own text; both set ReadFailed and give
// false.
template <class Reader>
bool RunProjectReader(std::string_view text, ProblemModel& m) {
  int failure = 0;
  try {
    RefuseNulBytes(text);
    Reader reader(text, m);
    reader.Read();
    // The count is the problem's now, not the file's: Save asks for it.
    if (const auto& b = reader.StepCountBrought()) {
      ShowMessageBox(FillIn(Txt(kStepCountBroughtText), {std::to_string(b->line), b->value, CountText(b->to)}),
                     MsgKind::Warning, MbOK);
      m.ProblemModified = true;
    }
  } catch (const ContentError&) {
    failure = 654;
  } catch (const OtherDimensionError& e) {
    failure = e.text;
  } catch (const DamagedFileError& e) {
    failure = e.text;
  } catch (const UnknownValueError& e) {
    const std::string line = std::to_string(e.line);
    const std::string text = e.lineEnded       ? FillIn(Txt(kLineEndedText), {line, e.known})
                             : e.value.empty() ? FillIn(Txt(kEmptyCodedLineText), {line, e.known})
                                               : FillIn(Txt(kUnknownValueText), {line, e.value, e.known});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const NotANumberError& e) {
    const std::string line = std::to_string(e.line);
    const std::string text =
        e.beyondRange   ? FillIn(Txt(kBeyondTheNumbersText), {line, e.value, Txt(kOutsideTheNumbersWords)})
        : e.leadingZero ? FillIn(Txt(kLeadingZeroText), {line, '"' + e.value + '"'})
        : e.digitForSign ? FillIn(Txt(kDigitForSignText), {line, '"' + e.value + '"'})
                        : FillIn(Txt(e.whole ? kNotAWholeNumberText : kNotANumberText), {line, '"' + e.value + '"'});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const LineValuesError& e) {
    const std::string line = std::to_string(e.line);
    const std::string text = e.value.empty() ? FillIn(Txt(kEmptyValueLineText), {line})
                                             : FillIn(Txt(e.more ? kMoreValuesText : kFewerValuesText),
                                                      {line, '"' + e.value + '"'});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const NodeCountsError& e) {
    ShowMessageBox(FillIn(Txt(kNodeCountsText), {std::to_string(e.line), '"' + e.value + '"', e.blocks}), MsgKind::Error,
                   MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const CountError& e) {
    const std::string line = std::to_string(e.line), count = e.shown.empty() ? std::to_string(e.count) : e.shown;
    const std::string text =
        e.hi == std::numeric_limits<int>::max()
            ? FillIn(Txt(kCountTooSmallText), {line, count, std::to_string(e.lo)})
            : FillIn(Txt(kCountOutOfRangeText), {line, count, std::to_string(e.lo), std::to_string(e.hi)});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const PeriodNotPositiveError& e) {
    ShowMessageBox(FillIn(Txt(e.text), {std::to_string(e.line), ShortestText(e.value)}), MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const UnexpectedLineError& e) {
    const std::string line = std::to_string(e.line), value = '"' + e.value + '"';
    const std::string text = e.label.empty() ? FillIn(Txt(kAfterTheLastPartText), {line, value})
                                             : FillIn(Txt(kNotTheLabelText), {line, value, e.label});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const TwoMethodsError& e) {
    ShowMessageBox(FillIn(Txt(kTwoMethodsText), {std::to_string(e.line), std::to_string(e.explicitLine)}),
                   MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const CutOffError& e) {
    const int text = e.text != 0        ? e.text
                     : e.part.empty() ? kCutBeforeValuesText
                     : e.inside       ? kCutInsidePartText
                                      : kCutBeforePartText;
    ShowMessageBox(FillIn(Txt(text), {std::to_string(e.line), e.part}), MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const NulBytesError& e) {
    ShowMessageBox(FillIn(Txt(kNulBytesText), {std::to_string(e.line), '"' + e.value + '"'}), MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const BelowAbsoluteZeroError& e) {
    ShowMessageBox(FillIn(Txt(kBelowAbsoluteZeroText), {std::to_string(e.line), ShortestText(e.value)}), MsgKind::Error,
                   MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const ValuesAfterGroupError& e) {
    ShowMessageBox(FillIn(Txt(kValuesAfterGroupText), {std::to_string(e.line), '"' + e.value + '"', e.group}),
                   MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  } catch (const MissingGroupError& e) {
    const std::string line = std::to_string(e.line), value = '"' + e.value + '"';
    const std::string text =
        e.line != 0 ? (e.face < 0 ? FillIn(Txt(kNotTheGroupsLabelText), {line, value, e.label})
                                  : FillIn(Txt(kNotTheFaceGroupsLabelText), {line, value, e.label, std::to_string(e.face)}))
        : e.face < 0 ? FillIn(Txt(kMissingGroupText), {e.label})
                     : FillIn(Txt(kMissingFaceGroupText), {e.label, std::to_string(e.face)});
    ShowMessageBox(text, MsgKind::Error, MbOK);
    m.ReadFailed = true;
    return false;
  }
  if (failure == 0) return true;
  ShowMessageBox(Txt(failure), MsgKind::Error, MbOK);
  m.ReadFailed = true;
  return false;
}

// Reads a project file whole. A file that cannot be opened shows text 938
// and sets OperationFailed; one larger than a project may be says so, one
// that cannot be read shows text 654; both set ReadFailed. True when text
// holds the file.
constexpr int kFileTooLargeText = 9551;  // "The file is larger than 1 GB and is not opened: "
static_assert(kMaxProjectFileBytes == std::size_t(1) << 30, "text 9551 names the limit");
inline bool ReadProjectFile(const std::string& fileName, std::string& text) {
  switch (ReadWholeFile(fileName, text)) {
    case FileReadResult::Ok:
      return true;
    case FileReadResult::CannotOpen:
      ShowMessageBox(Txt(938), MsgKind::Error, MbOK);
      Model().OperationFailed = true;
      return false;
    case FileReadResult::TooLarge:
      ShowMessageBox(Txt(kFileTooLargeText) + fileName, MsgKind::Error, MbOK);
      Model().ReadFailed = true;
      return false;
    case FileReadResult::ReadFailed:
      break;
  }
  ShowMessageBox(Txt(654), MsgKind::Error, MbOK);
  Model().ReadFailed = true;
  return false;
}

// The steps of loading one kind of project: its first steps (false when a
// file name is given and there is nothing to read; no file name for a text
// already in memory), then the reading of the text (false when it failed).
struct ProjectLoadSteps {
  bool (*Start)(const std::string* fileName);
  bool (*ReadText)(std::string_view text);
};

// A read that went wrong after the file was opened gives back the problem
// the command found, so that no mix of the file and the defaults can be
// calculated or saved; only the failure flags tell what happened.
inline void RestoreAfterFailedRead(ProblemModel&& before) {
  ProblemModel& m = Model();
  const bool operationFailed = m.OperationFailed;
  m = std::move(before);
  m.ReadFailed = true;
  m.OperationFailed = operationFailed;
}

// A file that cannot be opened leaves the problem reset by the first steps.
inline void LoadProjectFile(const std::string& fileName, const ProjectLoadSteps& steps) {
  if (fileName.empty()) {
    steps.Start(&fileName);
    return;
  }
  ProblemModel before = Model();
  if (!steps.Start(&fileName)) return;
  OfferInterruptedSaveCopy(fileName);
  std::string text;
  if (!ReadProjectFile(fileName, text)) {
    if (Model().ReadFailed) RestoreAfterFailedRead(std::move(before));
    return;
  }
  if (!steps.ReadText(text)) RestoreAfterFailedRead(std::move(before));
}

inline void LoadProjectText(std::string_view text, const ProjectLoadSteps& steps) {
  ProblemModel before = Model();
  steps.Start(nullptr);
  if (!steps.ReadText(text)) RestoreAfterFailedRead(std::move(before));
}

}  // namespace kalorvisto
