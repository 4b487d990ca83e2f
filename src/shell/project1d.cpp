#include "shell/project1d.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/file_in_use.h"
#include "shell/file_numbers.h"
#include "shell/model.h"
#include "shell/project_file_common.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

constexpr const char* kCurrentHeader = kFirstLine1D;
constexpr const char* kOldHeader = kFirstLine1DOld;
constexpr int kCoolingPoints = 13;
// A file without its last records (flame radiation, cooling phases,
// RABT-ZTV): read as the older layout, with a word; refused when a boundary
// needs those records.
constexpr int kOlderLayoutText = 9548;
constexpr int kCutTailText = 6414;
// A file that ends after those records, before the input that follows
// them: read as the layout of older versions, with a word, for a file cut
// there reads so too (and a Crank-Nicolson problem as an implicit one).
constexpr int kNoFurtherInputText = 9549;
// The input older layouts do not hold follows their last record (the
// RABT-ZTV switches), where older versions stop reading: they read this
// file as before and leave that input as they always did.
constexpr const char* kFurtherInputLabel = "&Further input";
constexpr const char* kFurtherInputEnd = "&End";

// Whether the last file read ended before those records, or after them
// before the input that follows them.
bool tailMissingInLastRead = false;
bool furtherInputMissingInLastRead = false;
// The first switch of an older layout that held neither 0 nor 1.
std::optional<UnknownValueError> olderSwitchInLastRead;

// A count of the model as the writer may write it: inside [lo, hi], else
// the nearest bound, so no array is read past its end.
int Clamp(int n, int lo, int hi) { return std::clamp(n, lo, hi); }

void WriteSide(FileLineWriter& w, const TTempRandvoorwaarden& b) {
  auto one = [&](auto value) {
    if constexpr (std::is_same_v<decltype(value), bool>) w.Bool(value);
    else if constexpr (std::is_same_v<decltype(value), int>) w.Int(value);
    else w.Double(value);
    w.EndLine();
  };
  one(b.VirtueleRand);
  one(b.TypeRandvoorwaarde);
  one(b.TEMPVERLOOP);
  one(b.TEMPTNUL);
  one(b.VERLOOPSTRALING);
  one(b.LUCHTTEMP);
  one(b.BlokvormigTempVerloop.Qduur);
  one(b.IsoQDUUR);
  one(b.RWSBrandkromme.QDuurTan);
  one(b.EuroCodeDuur);
  one(b.DuurGemodificeerdeKromme);
  const auto& wt = b.WillekeurigTempVerloop;
  const int n = Clamp(wt.NPUNTENL, 0, kMaxTablePoints);
  one(n);
  for (int i = 1; i <= n; ++i) w.PointLine(wt.XBRANDL[i], wt.YBRANDL[i]);
  const auto& s = b.SinusvormigTempVerloop;
  one(s.TotDuurSinus);
  one(s.TotDuurSinus2);
  one(s.DUURSinus);
  one(s.DUURSinus2);
  one(s.TempGemSinus);
  one(s.TempGemSinus2);
  one(s.TempAmplSinus);
  one(s.TempAmplSinus2);
  one(b.BlokvormigStralingsVerloop.Q);
  one(b.BlokvormigStralingsVerloop.Qduur);
  const auto& ws = b.WillekeurigStralingVerloop;
  const int m = Clamp(ws.NPUNTENSTR, 0, kMaxTablePoints);
  one(m);
  for (int i = 1; i <= m; ++i) w.PointLine(ws.XBRANDSTR[i], ws.YBRANDSTR[i]);
  one(b.HalfSinusStralingsverloop.TotDUURSinusStraling);
  one(b.HalfSinusStralingsverloop.StralingMaximum);
  one(b.Alfa);
  one(b.DirectOpgelegdeTemp);
  one(b.ConstanteTemp);
}

const char* WaterFlag(bool water) { return water ? "J" : "N"; }

// The writer's own preparations of the model: two boundary sides, the
// layer descriptions sized for every layer, the end time.
void PrepareModelForWriting(ProblemModel& m) {
  if (m.BoundaryConditions.size() < 2) m.BoundaryConditions.resize(2);
  if (m.LayerDescriptions.size() < static_cast<std::size_t>(kMaxLayers + 1))
    m.LayerDescriptions.resize(kMaxLayers + 1);
}

}  // namespace

std::string Project1DText() {
  ProblemModel& m = Model();
  PrepareModelForWriting(m);
  const int layers = Clamp(m.LayerCount, 1, kMaxLayers);
  const int outputs = Clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  FileLineWriter w;
  w.Line(kCurrentHeader);
  w.Line("");
  w.Int(layers).EndLine();
  for (int s = 0; s <= 1; ++s) WriteSide(w, m.BoundaryConditions[s]);
  w.Bool(m.StoredFlag1D).EndLine();

  LayerTable* const tables[] = {&m.ConductivityTable, &m.HeatCapacityTable, &m.EModulusTable, &m.ExpansionTable,
                                &m.StrengthTable};
  auto count = [&](int t, int L) { return Clamp(tables[t]->Count[L], 1, kMaxTablePoints); };

  for (int L = 1; L <= layers; ++L) w.Int(count(0, L)).Int(count(1, L));
  w.Double(m.SurfaceEmissivityLeft).Double(m.SurfaceEmissivityRight).EndLine();

  for (int L = 1; L <= layers; ++L) {
    w.Double(m.LayerDensity[L]).Double(m.LayerThickness[L]).Double(m.LayerStartTemperature[L]);
    w.Double(m.CavityProperties.EmissionLeft[L]).Double(m.CavityProperties.EmissionRight[L]);
    w.Bool(m.LayerCavity[L]).Bool(m.CavityProperties.RadiationOnly[L]).Bool(m.CavityProperties.AirDefaults[L]);
    for (int t = 0; t <= 1; ++t)
      for (int p = 1; p <= count(t, L); ++p) w.Double(tables[t]->Point(L, p).T).Double(tables[t]->Point(L, p).V);
  }
  w.Text(" ").EndLine();

  w.Int(m.TimeStepCount).Int(outputs);
  for (int i = 1; i <= outputs; ++i) w.Double(m.OutputTimes[i]);
  w.Text(" ").Text(WaterFlag(m.LayerWater[1])).EndLine();
  for (int L = 2; L <= layers; ++L) w.Line(WaterFlag(m.LayerWater[L]));
  w.Double(m.StabilityParameter).EndLine();

  WriteProblemDescription(w, m);
  m.EndTime = m.OutputTimes[outputs];

  for (int L = 1; L <= layers; ++L) WriteDescriptionLines(w, m.LayerDescriptions[L]);
  w.Bool(m.StressAnalysis).EndLine();
  w.Double(m.ReferencePoint).EndLine();
  for (int L = 1; L <= layers; ++L) w.Int(count(2, L)).Int(count(3, L)).Int(count(4, L)).EndLine();
  for (int L = 1; L <= layers; ++L)
    for (int t = 2; t <= 4; ++t)
      for (int p = 1; p <= count(t, L); ++p) w.PointLine(tables[t]->Point(L, p).T, tables[t]->Point(L, p).V);
  w.Double(m.BackRadiationTemperature).EndLine();
  w.Double(m.ExternalNormalForce).Text("  ").Text(FileDouble(m.ExternalMoment)).EndLine();
  for (int L = 1; L <= layers; ++L) w.Int(0).EndLine();
  w.Bool(m.Explicit1D).EndLine();
  w.Bool(m.BackRadiation).EndLine();
  w.Bool(m.FlameRadiationLeft).EndLine();
  w.Bool(m.FlameRadiationRight).EndLine();
  w.Double(m.FlameEmissivityLeft).Double(m.FlameEmissivityRight).EndLine();
  w.Bool(m.BoundaryConditions[0].RWSBrandkromme.InclAfkoelfase).EndLine();
  w.Bool(m.BoundaryConditions[1].RWSBrandkromme.InclAfkoelfase).EndLine();
  for (int s = 0; s <= 1; ++s) {
    RWSBrandkrommeTyp& r = m.BoundaryConditions[s].RWSBrandkromme;
    if (!r.InclAfkoelfase) continue;
    r.NPUNTENLTanInclAfkoeling = kCoolingPoints;
    for (int i = 1; i <= kCoolingPoints; ++i) w.PointLine(r.XBRANDLTanInclAfkoeling[i], r.YBRANDLTanInclAfkoeling[i]);
  }
  w.Bool(m.RabtZtvTimes.Train[0]).EndLine();
  w.Bool(m.RabtZtvTimes.Train[1]).EndLine();
  w.Line(kFurtherInputLabel);
  w.Bool(m.DoubleSine).EndLine();
  w.Double(m.BoundaryConditions[0].HalfSinusStralingsverloop.DUURSinusStraling);
  w.Double(m.BoundaryConditions[1].HalfSinusStralingsverloop.DUURSinusStraling).EndLine();
  w.Int(Clamp(m.ReportPlaceInterval, 1, kMaxReportPlaceInterval)).EndLine();
  w.Bool(m.CrankNicolson1D).EndLine();
  w.Line(kFurtherInputEnd);
  return w.Str();
}

void SaveProject1D(const std::string& fileName) {
  ProblemModel& m = Model();
  if (FileInUse(fileName)) {
    ShowMessageBox(Txt(80), MsgKind::Error, MbOK);
    m.OperationFailed = true;
    return;
  }
  const std::string text = Project1DText();
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult written = ReplaceFileContents(fileName, text, &problem);
  if (written != FileWriteResult::Ok) {
    const int message = problem != FileWriteProblem::None ? FileWriteProblemText(problem)
                        : written == FileWriteResult::DiskFull ? kDiskFullText
                                                                : 80;
    ShowMessageBox(Txt(message), MsgKind::Error, MbOK);
    m.OperationFailed = true;
    return;
  }
}

namespace {

// Reads the records of a 1D file into the model. Every failure throws
// ContentError; the caller reports it.
class Reader1D : ProjectValueReader {
 public:
  Reader1D(std::string_view text, ProblemModel& m) : ProjectValueReader(text), m_(m) {}
  using ProjectValueReader::StepCountBrought;

  void Read() {
    std::string first;
    if (!r_.ReadLine(first)) throw DamagedFileError{kEmptyFileText};
    if (TrimBlanks(first) == kFirstLine3D) throw OtherDimensionError{kIs3DProjectText};
    if (first == kOldHeader) {
      m_.OldFormatRead = true;
      olderSwitches_ = true;
      ReadOldFormat();
    } else {
      m_.OldFormatRead = false;
      ReadCurrentFormat();
    }
    ReadTail();
    // The RWS tables the file does not hold follow the duration and start
    // temperature it holds; the one-sided layout holds the table without
    // cooling phase of its side.
    for (int s = 0; s <= 1; ++s) {
      TTempRandvoorwaarden& b = m_.BoundaryConditions[s];
      BuildRwsTablesNotHeld(b, m_.OldFormatRead && s == 0, b.RWSBrandkromme.InclAfkoelfase);
    }
    olderSwitchInLastRead = olderSwitch_;
  }

 private:
  // A table's points; `temperatures` when its values are temperatures (of a
  // fire curve).
  void Points(XYBEL& x, XYBEL& y, int n, bool skipEach, bool temperatures = false) {
    for (int i = 1; i <= n; ++i) {
      x[i] = Dbl();
      y[i] = temperatures ? Temperature() : Dbl();
      if (skipEach) Skip();
    }
  }
  void TablePoints(LayerTable& t, int L, bool skipEach) {
    for (int p = 1; p <= t.Count[L]; ++p) {
      t.Point(L, p).T = Dbl();
      t.Point(L, p).V = Dbl();
      if (skipEach) Skip();
    }
  }
  void AfterDescription() {
    m_.EndTime = m_.OutputTimes[m_.OutputTimeCount];
    if (m_.LayerDescriptions.size() < static_cast<std::size_t>(kMaxLayers + 1))
      m_.LayerDescriptions.resize(kMaxLayers + 1);
  }
  // A water flag: "J" or "N" (the rest of a line); anything else is a
  // damaged file.
  bool WaterFlag() {
    const std::size_t line = r_.LineNumber();
    std::string_view rest;
    if (!r_.ReadLine(rest)) Unreadable();
    const std::string_view flag = TrimBlanks(rest);
    if (flag != "J" && flag != "N") throw UnknownValueError{line, '"' + ShownValue(flag) + '"', "J, N"};
    return flag == "J";
  }

  double SinePeriodLine() {
    const double v = SinePeriod();
    Skip();
    return v;
  }
  // The explicit switch; where it stands is kept, to be named with a
  // Crank-Nicolson switch that contradicts it.
  void ExplicitSwitchLine() {
    explicitSwitchAt_ = r_.Offset();
    m_.Explicit1D = BoolLine();
  }

  void ReadSide(TTempRandvoorwaarden& b) {
    b.VirtueleRand = BoolLine();
    b.TypeRandvoorwaarde = LineOf(LoadTypeKind());
    b.TEMPVERLOOP = LineOf(CourseKind());
    b.TEMPTNUL = TemperatureLine();
    b.VERLOOPSTRALING = LineOf(RadiationKind());
    b.LUCHTTEMP = TemperatureLine();
    b.BlokvormigTempVerloop.Qduur = DblLine();
    b.IsoQDUUR = DblLine();
    b.RWSBrandkromme.QDuurTan = DblLine();
    b.EuroCodeDuur = DblLine();
    b.DuurGemodificeerdeKromme = DblLine();
    auto& wt = b.WillekeurigTempVerloop;
    wt.NPUNTENL = Count(0, kMaxTablePoints);
    Skip();
    Points(wt.XBRANDL, wt.YBRANDL, wt.NPUNTENL, true, true);
    auto& s = b.SinusvormigTempVerloop;
    s.TotDuurSinus = DblLine();
    s.TotDuurSinus2 = DblLine();
    s.DUURSinus = SinePeriodLine();
    s.DUURSinus2 = SinePeriodLine();
    s.TempGemSinus = TemperatureLine();
    s.TempGemSinus2 = TemperatureLine();
    s.TempAmplSinus = DblLine();
    s.TempAmplSinus2 = DblLine();
    b.BlokvormigStralingsVerloop.Q = DblLine();
    b.BlokvormigStralingsVerloop.Qduur = DblLine();
    auto& ws = b.WillekeurigStralingVerloop;
    ws.NPUNTENSTR = Count(0, kMaxTablePoints);
    Skip();
    Points(ws.XBRANDSTR, ws.YBRANDSTR, ws.NPUNTENSTR, true);
    b.HalfSinusStralingsverloop.TotDUURSinusStraling = DblLine();
    b.HalfSinusStralingsverloop.StralingMaximum = DblLine();
    b.Alfa = DblLine();
    b.DirectOpgelegdeTemp = BoolLine();
    b.ConstanteTemp = TemperatureLine();
  }

  void LayerRow(int L) {
    m_.LayerDensity[L] = Dbl();
    m_.LayerThickness[L] = Dbl();
    m_.LayerStartTemperature[L] = Temperature();
    m_.CavityProperties.EmissionLeft[L] = Dbl();
    m_.CavityProperties.EmissionRight[L] = Dbl();
    m_.LayerCavity[L] = Bool();
    m_.CavityProperties.RadiationOnly[L] = Bool();
    m_.CavityProperties.AirDefaults[L] = Bool();
    TablePoints(m_.ConductivityTable, L, false);
    TablePoints(m_.HeatCapacityTable, L, false);
  }

  // The point counts of the first two tables and the surface emissivities
  // on one line, then every layer's values and points.
  void CountsAndLayerRows() {
    for (int L = 1; L <= m_.LayerCount; ++L) {
      m_.ConductivityTable.Count[L] = Count(1, kMaxTablePoints);
      m_.HeatCapacityTable.Count[L] = Count(1, kMaxTablePoints);
    }
    m_.SurfaceEmissivityLeft = Dbl();
    m_.SurfaceEmissivityRight = Dbl();
    Skip();
    for (int L = 1; L <= m_.LayerCount; ++L) LayerRow(L);
  }

  void TimesAndSteps() {
    m_.TimeStepCount = TimeStepCount();
    m_.OutputTimeCount = Count(1, kMaxOutputTimes);
    for (int i = 1; i <= m_.OutputTimeCount; ++i) m_.OutputTimes[i] = Dbl();
  }

  void StressCounts(bool skipEach) {
    for (int L = 1; L <= m_.LayerCount; ++L) {
      m_.EModulusTable.Count[L] = Count(1, kMaxTablePoints);
      m_.ExpansionTable.Count[L] = Count(1, kMaxTablePoints);
      m_.StrengthTable.Count[L] = Count(1, kMaxTablePoints);
      if (skipEach) Skip();
    }
    if (!skipEach) Skip();
  }

  void StressPoints() {
    for (int L = 1; L <= m_.LayerCount; ++L) {
      TablePoints(m_.EModulusTable, L, true);
      TablePoints(m_.ExpansionTable, L, true);
      TablePoints(m_.StrengthTable, L, true);
    }
  }

  void ReadCurrentFormat() {
    PassLine();  // the empty second line
    m_.BoundaryConditions.resize(2);
    m_.LayerCount = Count(1, kMaxLayers);
    Skip();
    for (int s = 0; s <= 1; ++s) ReadSide(m_.BoundaryConditions[s]);
    m_.StoredFlag1D = BoolLine();
    CountsAndLayerRows();
    Skip();
    TimesAndSteps();
    for (int L = 1; L <= m_.LayerCount; ++L) m_.LayerWater[L] = WaterFlag();
    m_.StabilityParameter = DblLine();
    ProblemDescriptionLines(m_);
    AfterDescription();
    for (int L = 1; L <= m_.LayerCount; ++L) DescriptionLines(m_.LayerDescriptions[L]);
    m_.StressAnalysis = BoolLine();
    m_.ReferencePoint = DblLine();
    StressCounts(true);
    StressPoints();
    m_.BackRadiationTemperature = TemperatureLine();
    m_.ExternalNormalForce = Dbl();
    m_.ExternalMoment = Dbl();
    Skip();
    for (int L = 1; L <= m_.LayerCount; ++L) IntLine();
    // The method line holds the explicit switch only; the Crank-Nicolson
    // switch follows the older layout's last record.
    ExplicitSwitchLine();
    m_.BackRadiation = BoolLine();
  }

  void ReadOldFormat() {
    PassLine();  // the second line
    TTempRandvoorwaarden& b = m_.BoundaryConditions[0];
    m_.LayerCount = Count(1, kMaxLayers);
    b.TypeRandvoorwaarde = LoadTypeKind();
    b.LUCHTTEMP = Temperature();
    b.Alfa = Dbl();
    m_.OldRightAlpha = Dbl();
    b.TEMPVERLOOP = CourseKind();
    b.VERLOOPSTRALING = RadiationKind();
    auto& wt = b.WillekeurigTempVerloop;
    auto& ws = b.WillekeurigStralingVerloop;
    wt.NPUNTENL = Count(0, kMaxTablePoints);
    ws.NPUNTENSTR = Count(0, kMaxTablePoints);
    Points(wt.XBRANDL, wt.YBRANDL, wt.NPUNTENL, false, true);
    Points(ws.XBRANDSTR, ws.YBRANDSTR, ws.NPUNTENSTR, false);
    m_.StoredFlag1D = Bool();
    Skip();

    CountsAndLayerRows();

    b.BlokvormigTempVerloop.Q = Temperature();
    b.BlokvormigTempVerloop.Qduur = Dbl();
    b.BlokvormigStralingsVerloop.Q = Dbl();
    b.BlokvormigStralingsVerloop.Qduur = Dbl();
    b.IsoQDUUR = Dbl();
    b.EuroCodeDuur = Dbl();
    TimesAndSteps();

    // The water flag of each layer: the rest of the current line, water
    // when it begins with "J".
    for (int L = 1; L <= m_.LayerCount; ++L) {
      const std::size_t line = r_.LineNumber();
      const std::string flag = Line();
      if (flag.empty()) throw UnknownValueError{line, {}, "J, N"};
      m_.LayerWater[L] = flag[0] == 'J';
    }

    auto& s = b.SinusvormigTempVerloop;
    SineLine(s, false);
    m_.OldRightConstantTemperature = TemperatureLine();
    auto& hs = b.HalfSinusStralingsverloop;
    hs.TotDUURSinusStraling = Dbl();
    hs.DUURSinusStraling = HalfSinePeriod();
    hs.StralingMaximum = Dbl();
    Skip();

    auto& rws = b.RWSBrandkromme;
    rws.NPUNTENLTan = Count(0, kMaxTablePoints);
    Points(rws.XBRANDLTan, rws.YBRANDLTan, rws.NPUNTENLTan, false, true);
    rws.QDuurTan = Dbl();
    b.DirectOpgelegdeTemp = Bool();
    m_.StabilityParameter = Dbl();
    Skip();

    ProblemDescriptionLines(m_);
    AfterDescription();
    b.TEMPTNUL = TemperatureLine();
    for (int L = 1; L <= m_.LayerCount; ++L) DescriptionLines(m_.LayerDescriptions[L]);

    const bool stress = BoolLine();
    m_.StressAnalysis = stress;
    m_.ReferencePoint = DblLine();
    StressCounts(false);
    StressPoints();
    m_.BackRadiationTemperature = TemperatureLine();

    // The old layout has no switch of its own for the second sine.
    m_.DoubleSine = stress;
    if (m_.DoubleSine) SineLine(s, true);

    b.DuurGemodificeerdeKromme = DblLine();
    m_.ExternalNormalForce = Dbl();
    m_.ExternalMoment = Dbl();
    Skip();
    for (int L = 1; L <= m_.LayerCount; ++L) Int();
    Skip();
    ExplicitSwitchLine();
    m_.BackRadiation = BoolLine();

    // The old layout describes one side; the right side is a constant
    // temperature.
    if (m_.BoundaryConditions.size() < 2) m_.BoundaryConditions.resize(2);
    TTempRandvoorwaarden& right = m_.BoundaryConditions[1];
    right.TEMPVERLOOP = kCourseConstant;
    right.Alfa = m_.OldRightAlpha;
    right.ConstanteTemp = m_.OldRightConstantTemperature;
    m_.SurfaceEmissivityRight = 1.0;
  }

  void ReadTail() {
    tailMissingInLastRead = r_.AtEnd();
    if (r_.AtEnd()) {
      // The RABT-ZTV fire curve came with these records: a file that uses it
      // but ends before them has been cut off, and the defaults below would
      // change its results.
      for (int s = 0; s <= 1; ++s)
        if (m_.BoundaryConditions[s].TEMPVERLOOP == kCourseRabtZtv)
          throw CutOffError{r_.LineCount(), {}, false, kCutTailText};
      m_.FlameRadiationLeft = m_.FlameRadiationRight = true;
      m_.FlameEmissivityLeft = m_.FlameEmissivityRight = 1.0;
      m_.BoundaryConditions[0].RWSBrandkromme.InclAfkoelfase = false;
      m_.BoundaryConditions[1].RWSBrandkromme.InclAfkoelfase = false;
      m_.RabtZtvTimes.Train[0] = m_.RabtZtvTimes.Train[1] = false;
      return;
    }
    m_.FlameRadiationLeft = BoolLine();
    m_.FlameRadiationRight = BoolLine();
    m_.FlameEmissivityLeft = Dbl();
    m_.FlameEmissivityRight = Dbl();
    Skip();
    m_.BoundaryConditions[0].RWSBrandkromme.InclAfkoelfase = BoolLine();
    m_.BoundaryConditions[1].RWSBrandkromme.InclAfkoelfase = BoolLine();
    for (int s = 0; s <= 1; ++s) {
      RWSBrandkrommeTyp& r = m_.BoundaryConditions[s].RWSBrandkromme;
      if (!r.InclAfkoelfase) continue;
      r.NPUNTENLTanInclAfkoeling = kCoolingPoints;
      Points(r.XBRANDLTanInclAfkoeling, r.YBRANDLTanInclAfkoeling, kCoolingPoints, true, true);
    }
    for (int s = 0; s <= 1; ++s) SetRabtZtvCurve(m_, s, BoolLine());
    ReadFurtherInput();
  }

  // The input that follows the last record of older layouts: a file of an
  // older version ends before it, and keeps the values the reset gave (the
  // read says so: a file cut there reads the same). What follows the
  // label's values up to its end is a later version's, passed over as older
  // versions pass over all of it.
  void ReadFurtherInput() {
    furtherInputMissingInLastRead = !ReadAddition(kFurtherInputLabel, [&] {
      part_ = kFurtherInputLabel;
      m_.DoubleSine = BoolLine();
      m_.BoundaryConditions[0].HalfSinusStralingsverloop.DUURSinusStraling = HalfSinePeriod();
      m_.BoundaryConditions[1].HalfSinusStralingsverloop.DUURSinusStraling = HalfSinePeriod();
      Skip();
      m_.ReportPlaceInterval = Count(1, kMaxReportPlaceInterval);
      Skip();
      const std::size_t crankNicolsonAt = r_.Offset();
      m_.CrankNicolson1D = BoolLine();
      // A run takes one method; the writer writes one switch at most.
      if (m_.Explicit1D && m_.CrankNicolson1D)
        throw TwoMethodsError{r_.LineNumberAt(crankNicolsonAt), r_.LineNumberAt(explicitSwitchAt_)};
      // Cut before its end, the file may have lost more of it.
      std::string_view line;
      do {
        if (!r_.ReadLine(line)) Unreadable();
      } while (TrimBlanks(line) != kFurtherInputEnd);
      part_ = nullptr;
    });
  }

  ProblemModel& m_;
  std::size_t explicitSwitchAt_ = 0;
};

// Steps 1 and 2 of every read: the problem becomes 1D and is reset.
bool StartRead1D(const std::string* fileName) {
  ProblemModel& m = Model();
  m.Is3D = false;
  if (fileName && fileName->empty()) return false;
  m.ReadFailed = false;
  NewProblem();
  return true;
}

bool ReadText1D(std::string_view text) {
  tailMissingInLastRead = furtherInputMissingInLastRead = false;
  olderSwitchInLastRead.reset();
  if (!RunProjectReader<Reader1D>(text, Model())) return false;
  if (const auto& e = olderSwitchInLastRead)
    ShowMessageBox(FillIn(Txt(kOlderSwitchText), {std::to_string(e->line), e->value}), MsgKind::Warning, MbOK);
  if (tailMissingInLastRead) ShowMessageBox(Txt(kOlderLayoutText), MsgKind::Information, MbOK);
  else if (furtherInputMissingInLastRead) ShowMessageBox(Txt(kNoFurtherInputText), MsgKind::Information, MbOK);
  return true;
}

constexpr ProjectLoadSteps kLoad1D{StartRead1D, ReadText1D};

}  // namespace

void LoadProject1D(const std::string& fileName) { LoadProjectFile(fileName, kLoad1D); }

void LoadProject1DFromText(std::string_view text) { LoadProjectText(text, kLoad1D); }

}  // namespace kalorvisto
