/*
 * Checks what the layers form enters and moves it into the shared problem model: layer count,
 * thicknesses, densities, temperatures, emission values and the per-layer property tables. Layers
 * and table points are numbered from 1, so entry 0 of those arrays goes unused here. The Confirm
 * functions just ask; the matching Take functions write without asking, so a caller has to confirm
 * first. Store functions test a value before writing it, and the two Validate functions look over
 * the tables as a whole later. Turning a layer into a cavity overwrites its solid data, so a
 * snapshot must be taken beforehand for the undo to have something to restore.
 */
#include "input/layers_logic.h"

#include <algorithm>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

void ErrorBox(const std::string& text) { ShowMessageBox(text, MsgKind::Error, MbOK); }

// Puts the layer number between two table texts; the texts bring their own spacing, since none is
// added here.
std::string LayerMessage(int firstId, int n, int lastId) {
  return Txt(firstId) + std::to_string(n) + Txt(lastId);
}

// Copies counts and points 1..50 of the given layers between two tables.
void CopyTableLayer(const LayerTable& from, int fromLayer, LayerTable& to, int toLayer) {
  to.Count[toLayer] = from.Count[fromLayer];
  // Runs over the full table rather than up to Count, so points lying above the count travel along
  // and reappear if the count is raised again.
  for (int p = 1; p <= kMaxTablePoints; ++p) to.Point(toLayer, p) = from.Point(fromLayer, p);
}

}  // namespace

// ---- what a cavity undone gives back ---------------------------------------

namespace {

// Shared by the model's layers and the form's own copy, so both snapshots have the same shape. L
// must be a valid table index; it is not checked.
SolidLayerTables SolidTablesOf(const LayerTable& conductivity, const LayerTable& heatCapacity, double density,
                               int L) {
  SolidLayerTables t;
  t.ConductivityCount = conductivity.Count[L];
  t.HeatCapacityCount = heatCapacity.Count[L];
  for (int p = 1; p <= kMaxTablePoints; ++p) {
    t.Conductivity[p] = conductivity.Point(L, p);
    t.HeatCapacity[p] = heatCapacity.Point(L, p);
  }
  t.Density = density;
  return t;
}

}  // namespace

SolidLayerTables TakeSolidLayerTables(int L) {
  const ProblemModel& m = Model();
  return SolidTablesOf(m.ConductivityTable, m.HeatCapacityTable, m.LayerDensity[L], L);
}

SolidLayerTables SolidLayerTablesOf(const LayerInput& layers, int L) {
  return SolidTablesOf(layers.ConductivityTable, layers.HeatCapacityTable, layers.LayerDensity[L], L);
}

// Writes the whole snapshot back, counts included. The cavity flag is not touched, so the caller
// clears it separately.
void GiveBackSolidLayerTables(int L, const SolidLayerTables& t) {
  ProblemModel& m = Model();
  m.ConductivityTable.Count[L] = t.ConductivityCount;
  m.HeatCapacityTable.Count[L] = t.HeatCapacityCount;
  for (int p = 1; p <= kMaxTablePoints; ++p) {
    m.ConductivityTable.Point(L, p) = t.Conductivity[p];
    m.HeatCapacityTable.Point(L, p) = t.HeatCapacity[p];
  }
  m.LayerDensity[L] = t.Density;
}

void SizeLayerDescriptions(int n) {
  auto& d = Model().LayerDescriptions;
  // Grows the list but never shrinks it: the size is fixed by kMaxLayers, which lets every layer
  // up to that limit be indexed whatever n is.
  if (static_cast<int>(d.size()) < kMaxLayers + 1) d.resize(kMaxLayers + 1);
  // With n = 3 this empties entries 4 and up. The lower bound of 1 keeps a zero or negative n from
  // reaching below entry 1.
  for (int L = std::max(n + 1, 1); L <= kMaxLayers; ++L) d[L] = LaagBeschrijving{};
}

// Indexes the list directly, so SizeLayerDescriptions must have run before.
void StoreLayerDescription(int L, const std::vector<std::string>& lines) {
  auto& d = Model().LayerDescriptions[L];
  // Memo lines past the tenth are dropped. Lines left from a longer earlier description stay in
  // the array above Count, so readers must stop at Count.
  d.Count = std::min<int>(static_cast<int>(lines.size()), 10);
  for (int i = 1; i <= d.Count; ++i) d.Lines[i] = lines[i - 1];
}

// ---- field checks -------------------------------------------------------------

int IntegerValue(const std::string& text) {
  std::string s = text;
  StripToIntegerChars(s);
  long v = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      // Stopping here keeps v at 10000009 or less, which fits an int: 1000000 itself passes the
      // test and may still take one more digit.
      if (v > 1000000) break;  // far beyond every limit; keeps the value bounded
    }
  }
  return static_cast<int>(v);
}

bool ConfirmLayerCount(int n) {
  // Answers yes without a question when n is below 1 or does not lower the count.
  if (n < 1 || n >= Model().LayerCount) return true;
  return ShowMessageBox(Txt(kTxtLowerLayers) + std::to_string(n) + Txt(kTxtLowerLayersDrops) +
                            Txt(kTxtGoOnNevertheless1D),
                        MsgKind::Warning, MbYes | MbNo) == mrYes;
}

bool ConfirmPointCount(LayerTableKind kind, int layer, int n) {
  const LayerTable& t = TableOf(kind);
  // Must come before Count is indexed with the layer number.
  if (layer < 1 || layer > kMaxLayers) return true;
  bool holds = false;
  // Looks just at the points that would go: lowering a count of 5 to 3 examines points 4 and 5.
  // Points already above the old count raise no question.
  for (int p = std::max(n, 0) + 1; p <= std::min(t.Count[layer], kMaxTablePoints); ++p)
    if (t.Point(layer, p).T != 0 || t.Point(layer, p).V != 0) holds = true;
  if (!holds) return true;
  return ShowMessageBox(Txt(kTxtLowerPoints1D) + std::to_string(n) + Txt(kTxtLowerPoints1DDrops) +
                            Txt(kTxtGoOnNevertheless1D),
                        MsgKind::Warning, MbYes | MbNo) == mrYes;
}

void TakeLayerCount(int n) {
  Model().LayerCount = n;
  SizeLayerDescriptions(n);
}

bool StoreLayerThickness(int L, double x) {
  if (x <= 0) {
    ErrorBox(Txt(kTxtThicknessNotPositive));
    return false;
  }
  Model().LayerThickness[L] = x;
  return true;
}

bool StoreLayerDensity(int L, double x) {
  if (x <= 0) {
    ErrorBox(Txt(kTxtDensityNotPositive));
    return false;
  }
  Model().LayerDensity[L] = x;
  return true;
}

bool StoreLayerStartTemperature(int L, double x) {
  // The check shows its own message and returns true when it refuses, hence the inverted result.
  if (RefuseBelowAbsoluteZero(x)) return false;
  Model().LayerStartTemperature[L] = x;
  return true;
}

bool StoreLayerEmissionLeft(int L, int N, double x) {
  // The last layer of several has no left field, so it is turned away without a message. With N =
  // 3, layers 1 and 2 pass; with N = 1, layer 1 does.
  if (!(L < N || N == 1)) return false;
  if (x > 1) {
    ErrorBox(Txt(kTxtEmissionAboveOne));
    return false;
  }
  // A surface or cavity face that emits nothing exchanges no radiation at
  // all; zero and negative coefficients are refused.
  if (x <= 0) {
    ErrorBox(Txt(kTxtEmissionNotPositive));
    return false;
  }
  if (L == 1) Model().SurfaceEmissivityLeft = x;
  else Model().CavityProperties.EmissionLeft[L] = x;
  return true;
}

bool StoreLayerEmissionRight(int L, int N, double x) {
  // A single layer never passes, as no L is both at least 2 and at most 1. With N = 3, layer 2
  // sets its cavity's right face and layer 3 the right surface.
  if (!(L >= 2 && L <= N)) return false;
  if (x > 1) {
    ErrorBox(Txt(kTxtAbsorptionAboveOne));
    return false;
  }
  if (x <= 0) {
    ErrorBox(Txt(kTxtAbsorptionNotPositive));
    return false;
  }
  if (L < N) Model().CavityProperties.EmissionRight[L] = x;
  else Model().SurfaceEmissivityRight = x;
  return true;
}

// Gives 0 for L = 0, the position of the left surface.
double CumulativeThickness(int L) {
  double sum = 0;
  for (int i = 1; i <= L; ++i) sum += Model().LayerThickness[i];
  return sum;
}

// ---- tables ---------------------------------------------------------------------

LayerTable& TableOf(LayerTableKind kind) {
  ProblemModel& m = Model();
  switch (kind) {
    case LayerTableKind::Conductivity: return m.ConductivityTable;
    case LayerTableKind::HeatCapacity: return m.HeatCapacityTable;
    case LayerTableKind::EModulus: return m.EModulusTable;
    case LayerTableKind::Expansion: return m.ExpansionTable;
    // Leaves the switch for the return below it, so the function ends in a valid reference on
    // every path.
    case LayerTableKind::Strength: break;
  }
  return m.StrengthTable;
}

int PointCountMinimum(LayerTableKind kind) {
  return kind == LayerTableKind::EModulus || kind == LayerTableKind::Expansion ? 0 : 1;
}

void TakePointCount(LayerTableKind kind, int L, int n) { TableOf(kind).Count[L] = n; }

void StoreTableCells(LayerTableKind kind, int L, const std::vector<std::pair<std::string, std::string>>& cells) {
  LayerTable& t = TableOf(kind);
  const int n = std::min<int>(static_cast<int>(cells.size()), kMaxTablePoints);
  // Cells count from 0 and points from 1. Count is left alone, so TakePointCount has to set it
  // separately.
  for (int i = 1; i <= n; ++i) t.Point(L, i) = {TextToNumber(cells[i - 1].first), TextToNumber(cells[i - 1].second)};
}

namespace {

// A table with no points yields false, so an empty table passes this test and has to be caught by
// a check on Count.
bool HasValueAtMostZero(const LayerTable& t, int L) {
  for (int p = 1; p <= t.Count[L]; ++p)
    if (t.Point(L, p).V <= 0) return true;
  return false;
}

}  // namespace

bool ValidateLayerTables(const std::function<void(int layer)>& showLayer) {
  ProblemModel& m = Model();
  bool failed = false;
  for (int n = 1; n <= m.LayerCount; ++n) {
    // A cavity's tables are not judged here.
    if (m.LayerCavity[n]) continue;
    if (HasValueAtMostZero(m.ConductivityTable, n)) {
      // The callback may be empty. It runs before the message so that the layer is in view while
      // the box is open.
      if (showLayer) showLayer(n);
      ErrorBox(LayerMessage(kTxtConductivityNotPositive, n, kTxtValuesGreaterThanZero));
      // Goes on after a failure, so one pass reports each bad layer, and a layer with both tables
      // bad gets two messages.
      failed = true;
    }
    if (HasValueAtMostZero(m.HeatCapacityTable, n)) {
      if (showLayer) showLayer(n);
      ErrorBox(LayerMessage(kTxtHeatCapacityNotPositive, n, kTxtValuesGreaterThanZero));
      failed = true;
    }
  }
  return !failed;
}

bool AnyCavity() {
  const ProblemModel& m = Model();
  for (int L = 1; L <= m.LayerCount; ++L)
    if (m.LayerCavity[L]) return true;
  return false;
}

bool ValidateStressTables() {
  ProblemModel& m = Model();
  if (!m.StressAnalysis || AnyCavity()) return true;
  bool failed = false;
  // Returns the first layer that fails the test, or 0 for none, which report takes as nothing to
  // say. Each of the five checks therefore shows at most one message, unlike ValidateLayerTables.
  auto firstLayer = [&](auto&& bad) {
    for (int n = 1; n <= m.LayerCount; ++n)
      if (bad(n)) return n;
    return 0;
  };
  auto report = [&](int n, int lastId) {
    if (n == 0) return;
    ErrorBox(LayerMessage(kTxtForLayerNumber, n, lastId));
    failed = true;
  };
  // The Count checks are needed beside the value checks below, because a table without points has
  // no value to fail on.
  report(firstLayer([&](int n) { return m.EModulusTable.Count[n] <= 0; }), kTxtNoEModulus);
  report(firstLayer([&](int n) { return m.ExpansionTable.Count[n] <= 0; }), kTxtNoExpansion);
  // The evaluation divides by the stiffness sums and caps stresses by the
  // strength: tables of zeros (as a new problem starts) cannot be evaluated.
  report(firstLayer([&](int n) { return HasValueAtMostZero(m.EModulusTable, n); }), kTxtEModulusNotPositive);
  report(firstLayer([&](int n) { return HasValueAtMostZero(m.ExpansionTable, n); }), kTxtExpansionNotPositive);
  report(firstLayer([&](int n) { return HasValueAtMostZero(m.StrengthTable, n); }), kTxtStrengthNotPositive);
  return !failed;
}

// ---- cavities -------------------------------------------------------------------

int CavityNeighbour(int L) {
  const ProblemModel& m = Model();
  if (L - 1 >= 1 && m.LayerCavity[L - 1]) return L - 1;
  // Both limits are tested before the flag is read, so the last layer never looks past the array
  // or at a layer no longer in use.
  if (L + 1 <= kMaxLayers && L + 1 <= m.LayerCount && m.LayerCavity[L + 1]) return L + 1;
  return 0;
}

void SetAirDefaults(int L) {
  ProblemModel& m = Model();
  // One point makes the property constant over temperature. The solid values are overwritten, so
  // take them with TakeSolidLayerTables before calling this.
  m.ConductivityTable.Count[L] = 1;
  m.HeatCapacityTable.Count[L] = 1;
  m.ConductivityTable.Point(L, 1) = {20, 0.024};
  m.HeatCapacityTable.Point(L, 1) = {20, 1000};
  m.LayerDensity[L] = 1.29;
  m.CavityProperties.AirDefaults[L] = true;
}

// ---- copies ------------------------------------------------------------------------

bool CopyLayer(int from, int to) {
  ProblemModel& m = Model();
  if (from < 1 || from > m.LayerCount || to < 1 || to > m.LayerCount) {
    ErrorBox(Txt(kTxtCopyWrongLayer));
    return false;
  }
  // Has to precede the copying below, which overwrites the tables and density a refused cavity
  // gets back.
  const SolidLayerTables before = TakeSolidLayerTables(to);
  m.LayerCavity[to] = m.LayerCavity[from];
  m.LayerWater[to] = m.LayerWater[from];
  CopyTableLayer(m.ConductivityTable, from, m.ConductivityTable, to);
  CopyTableLayer(m.HeatCapacityTable, from, m.HeatCapacityTable, to);
  m.LayerDensity[to] = m.LayerDensity[from];
  m.LayerThickness[to] = m.LayerThickness[from];
  m.LayerStartTemperature[to] = m.LayerStartTemperature[from];
  // Makes sure both entries exist before they are indexed.
  SizeLayerDescriptions(m.LayerCount);
  m.LayerDescriptions[to] = m.LayerDescriptions[from];
  if (m.LayerCavity[to]) {
    // No scheme can calculate a cavity at a surface or two cavities side by
    // side; the layer stays what the cavity box would leave it.
    std::string refusal;
    // Judged after the flag is copied, against the target's neighbours, and the source can be one
    // of them: copying cavity 2 onto layer 3 of 5 is refused because CavityNeighbour(3) gives 2.
    if (to == 1 || to == m.LayerCount) {
      refusal = Txt(kTxtCavityAtSurfaceLayer);
    } else if (int k = CavityNeighbour(to); k != 0) {
      refusal = LayerMessage(kTxtCavityNeighbour, k, kTxtCavityNeighbourEnd);
    }
    if (!refusal.empty()) {
      m.LayerCavity[to] = false;
      // Undoes the tables and density alone; thickness, start temperature and description stay as
      // copied, which is why the function still returns true.
      GiveBackSolidLayerTables(to, before);
      ErrorBox(refusal);
    }
  }
  return true;
}

bool CopyStressTables(int from, int to) {
  ProblemModel& m = Model();
  if (from < 1 || from > m.LayerCount || to < 1 || to > m.LayerCount) {
    ErrorBox(Txt(kTxtStressCopyWrongLayer));
    return false;
  }
  CopyTableLayer(m.EModulusTable, from, m.EModulusTable, to);
  CopyTableLayer(m.ExpansionTable, from, m.ExpansionTable, to);
  CopyTableLayer(m.StrengthTable, from, m.StrengthTable, to);
  return true;
}

// ---- EN 1992-1-2 fill -----------------------------------------------------------

EurocodeFill MakeEurocodeFill(EurocodeTableCode code, Aggregate aggregate, const std::string& fckText,
                              const std::string& moistureText, bool compatible) {
  EurocodeFill fill;
  double fck = 0;
  // The strength text is read just for the two tables that need it; for the others fck stays 0,
  // whatever the field holds.
  if (code == kEcEModulus || code == kEcStrength) fck = TextToNumber(fckText);
  if (code == kEcSpecificHeat) {
    fill.Moisture = TextToNumber(moistureText);
    // A typed 4.5 is warned about and becomes 3 before the table is made, so Points and Moisture
    // agree.
    if (fill.Moisture > 3) {
      ShowMessageBox(Txt(kTxtEurocodeMoistureLimited), MsgKind::Warning, MbOK);
      fill.Moisture = 3;
      fill.MoistureLimited = true;
    }
    // Merely a flag: nothing is written to the model here, so the caller sets the density and can
    // first ask through AgreeToEurocodeDensity.
    fill.SetsDensity = true;
  }
  fill.Points = EurocodeTable(code, aggregate, fck, fill.Moisture, compatible);
  fill.Description = {Txt(kTxtEurocodeDescription),
                      Txt(aggregate == Aggregate::Siliceous ? kTxtSiliceous : kTxtCalcareous)};
  return fill;
}

bool AgreeToEurocodeDensity(int L) {
  return AgreeToEurocodeDensity(kTxtEurocodeDensityOfLayer, L, Model().LayerDensity[L]);
}

bool AgreeToEurocodeDescription(int L, const std::vector<std::string>& description,
                                const std::vector<std::string>& fill) {
  return AgreeToEurocodeDescription(kTxtEurocodeDescriptionOfLayer, L, description, fill);
}

// ---- material files ------------------------------------------------------------

bool LoadMaterialFileWhole(const std::string& fileName, MaterialFileData& data, int& tableCount) {
  // Reads into a copy, so that a failure halfway leaves the caller's data as it was.
  MaterialFileData read = data;
  MaterialReadResult r = ReadMaterialFile(fileName, read, MaterialFileKind::Layer);
  tableCount = kMaterialTableCount;
  if (!r.Complete && r.Opened && r.TablesRead >= 2 && r.PointLine == 0) {
    // A file written for a 3D material category ends after the "E-modulus"
    // heading: its two tables are whole, the other three are not in it.
    read = data;
    // The retry starts from a fresh copy, since the first read may have filled part of the old
    // one. Its result replaces r, so a second failure is the one reported.
    r = ReadMaterialFile(fileName, read, MaterialFileKind::Category3D);
    tableCount = 2;
  }
  if (!r.Complete) {
    const std::string pointLine = MaterialPointLineText(r);
    ErrorBox(Txt(kTxtMaterialFileUnreadable) + (pointLine.empty() ? fileName : pointLine + "\n" + fileName));
    return false;
  }
  // The caller's data changes only here, after a complete read. tableCount is set even on failure,
  // so it means something only when the result is true.
  data = std::move(read);
  return true;
}

}  // namespace kalorvisto
