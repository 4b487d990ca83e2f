#include "shell/model.h"

#include <algorithm>
#include <memory>

#include "platform/message_box.h"
#include "shell/text_table.h"

#include "build_version.h"

namespace kalorvisto {

const char* const ProgramVersion = KALORVISTO_PROGRAM_VERSION;
const char* const ProgramFileVersion = KALORVISTO_FILE_VERSION;
namespace {

std::unique_ptr<ProblemModel>& Instance() {
  static std::unique_ptr<ProblemModel> model;
  return model;
}

void SetPoint(XYBEL& x, XYBEL& y, int p, double t, double v) {
  x[p] = t;
  y[p] = v;
}

void FillDefaultRecord(TTempRandvoorwaarden& r) {
  r.TEMPTNUL = 10;
  const double t0 = r.TEMPTNUL;
  r.VirtueleRand = false;
  r.DirectOpgelegdeTemp = false;
  r.TypeRandvoorwaarde = kLoadGas;
  r.VERLOOPSTRALING = kRadBlock;
  r.LUCHTTEMP = 1200;
  r.Alfa = 50;
  r.IsoQDUUR = r.EuroCodeDuur = r.DuurGemodificeerdeKromme = 120;
  r.BlokvormigTempVerloop.Q = 1200;
  r.BlokvormigTempVerloop.Qduur = 120;

  auto& w = r.WillekeurigTempVerloop;
  w.NPUNTENL = 4;
  SetPoint(w.XBRANDL, w.YBRANDL, 1, 0, t0);
  SetPoint(w.XBRANDL, w.YBRANDL, 2, 5, 1200);
  SetPoint(w.XBRANDL, w.YBRANDL, 3, 120, 1000);
  SetPoint(w.XBRANDL, w.YBRANDL, 4, 120, t0);

  auto& rws = r.RWSBrandkromme;
  rws.QDuurTan = 120;
  rws.InclAfkoelfase = false;
  static constexpr double kRwsTimes[] = {0, 3, 5, 10, 30, 60, 90, 120};
  static constexpr double kRwsTemps[] = {0, 890, 1140, 1200, 1300, 1350, 1300, 1200};
  rws.NPUNTENLTan = 10;
  rws.NPUNTENLTanInclAfkoeling = 13;
  for (int p = 1; p <= 8; ++p) {
    const double temp = p == 1 ? t0 : kRwsTemps[p - 1];
    SetPoint(rws.XBRANDLTan, rws.YBRANDLTan, p, kRwsTimes[p - 1], temp);
    SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, p, kRwsTimes[p - 1], temp);
  }
  SetPoint(rws.XBRANDLTan, rws.YBRANDLTan, 9, MaxFireDuration, 1200);
  SetPoint(rws.XBRANDLTan, rws.YBRANDLTan, 10, MaxFireDuration + 1, t0);
  const double d = rws.QDuurTan;
  SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, 9, d, 1200);
  SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, 10, d + 10, 600);
  SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, 11, d + 30, 300);
  SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, 12, d + 90, 150);
  SetPoint(rws.XBRANDLTanInclAfkoeling, rws.YBRANDLTanInclAfkoeling, 13, d + 91, t0);

  auto& s = r.SinusvormigTempVerloop;
  s.TotDuurSinus = 120; s.DUURSinus = 12; s.TempGemSinus = 20; s.TempAmplSinus = 10;
  s.TotDuurSinus2 = 120; s.DUURSinus2 = 12; s.TempGemSinus2 = 0; s.TempAmplSinus2 = 10;

  auto& hs = r.HalfSinusStralingsverloop;
  hs.TotDUURSinusStraling = 120; hs.DUURSinusStraling = 12; hs.StralingMaximum = 25;

  r.BlokvormigStralingsVerloop.Q = 25;
  r.BlokvormigStralingsVerloop.Qduur = 120;

  auto& ws = r.WillekeurigStralingVerloop;
  ws.NPUNTENSTR = 4;
  SetPoint(ws.XBRANDSTR, ws.YBRANDSTR, 1, 0, 0);
  SetPoint(ws.XBRANDSTR, ws.YBRANDSTR, 2, 0, 25);
  SetPoint(ws.XBRANDSTR, ws.YBRANDSTR, 3, 120, 35);
  SetPoint(ws.XBRANDSTR, ws.YBRANDSTR, 4, 120, 0);
}

void ResetData3D(TData3D& d) {
  // The polygon typed on a face belongs to the problem it was typed for: a
  // new or opened problem starts without one (an opened 3D project sets the
  // page and count of its faces again).
  for (int f = 0; f < 6; ++f) {
    d.PolygoonPunten[f].clear();
    d.TypeDeelOppervlak[f] = 0;
    d.AantalPolygoonPunten[f] = 0;
  }
  d.RasterCoordinaten.clear();
  d.Points.clear();
  d.KeuzeCatagorie = 1;
  d.IndexVolumes8Point = 0;
  d.NVolumes8Point = d.NVolumesCilinder = d.NVolumesLagen = 0;
  d.KnoopnummersPlotten = false;
  d.KnoopnummersIndicatie = true;
  d.Rasterlijnen = false;
  d.VolumeEntiteitenTonen = true;
  d.OverallesSchalen = true;
  d.GifAnimatie = false;
  d.WelkVlakKnopenZichtbaar = 0;
  d.OvergangSymbolenTonen = true;
  d.AantalContourNiveaus = 10;
  d.VlakNrContourlijnen = -1;
  d.WaardenContLijnTonen = false;
  d.RegisterGebruiken = true;
  d.ContourLijnenTonen = false;
  // The categories stay as they are, each table with the number of points
  // it holds: the model form shows them and a calculation reads them alike.
  // Only a record without categories (the program's start) gets category
  // 1's table of one point.
  // A problem has at least one category: the mesh gives its nodes the base
  // category 1, which must be there to read.
  if (d.NCategorien < 1) d.NCategorien = 1;
  for (std::vector<uint8_t>* counts : {&d.LabdaN, &d.SWN}) {
    if (counts->size() < 2) counts->resize(2, 0);
    if ((*counts)[1] < 1) (*counts)[1] = 1;
  }
  for (TCategorieEigenschappen* table : {&d.Labda, &d.SW}) {
    if (table->size() < 2) table->resize(2);
    if ((*table)[1].size() < 2) (*table)[1].resize(2);
  }
  if (d.SM.size() < 2) d.SM.resize(2, 0.0);
  if (d.StartTemp.size() < 2) d.StartTemp.resize(2, 0.0);
  if (d.CategorieBeschrijvingen.size() < 2) d.CategorieBeschrijvingen.resize(2);
  d.BasisMatCat = 1;
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  d.BlokXCoord.assign(1, 0.1);
  d.BlokYCoord.assign(1, 0.1);
  d.BlokZCoord.assign(1, 0.1);
  d.NXBlok.assign(1, 21);
  d.NYBlok.assign(1, 21);
  d.NZBlok.assign(1, 21);
  // The node counts and bounds follow from the blocks (one block of 0.1 m
  // with 21 intervals gives 22 nodes), so that the mesh generation never
  // writes past arrays sized from stale counts.
  d.NX = d.NY = d.NZ = 1 + 21;
  d.MaxXCoord = d.MaxYCoord = d.MaxZCoord = 0.1;
  // No node keeps a category of the problem replaced: those belonged to
  // another mesh, and kept by node number they would lie scattered over
  // this one (and the nodes beyond the old count would have none at all).
  // Whatever builds the new mesh gives its nodes the base category.
  d.CategorieNummer.clear();
  d.CategorieKleuren.assign(15, 0);
  d.TekenenKnopen.clear();
  d.TekenenCategorie.clear();
  d.LagenVorm = TLagenVorm{};
  d.LagenVormCategorie.clear();
  d.PrismaVorm.clear();
  d.PrismaVormCategorie.clear();
  d.CilinderVorm = TCilinderVorm{};
  d.CilinderCategorie.clear();
  static constexpr int kColours[15][3] = {
      {0, 0, 0},       {255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {205, 205, 0},
      {0, 255, 255},   {255, 0, 255}, {192, 192, 192}, {128, 128, 128}, {128, 0, 0},
      {128, 128, 0},   {0, 128, 0},   {128, 0, 128},   {0, 128, 128}, {0, 0, 128}};
  for (int c = 0; c < 15; ++c) d.CategorieKleuren[c] = RGBColor(kColours[c][0], kColours[c][1], kColours[c][2]);
  d.DiameterKnopen = 1;
  d.RasterMateriaalToekenning = false;
}

// A new problem starts from the layers of a fresh session, however the
// session went: no layer is a cavity or has a description, and the stress
// tables hold no point, so that a count raised later (or a file that holds
// less) never shows or takes those of the problem before.
void ResetLayersAsInAFreshSession(ProblemModel& m) {
  m.LayerCavity.fill(false);
  for (LayerTable* t : {&m.EModulusTable, &m.ExpansionTable, &m.StrengthTable})
    std::fill(t->Block.begin(), t->Block.end(), TablePair{});
  m.LayerDescriptions.assign(kMaxLayers + 1, LaagBeschrijving{});
}

}  // namespace

ProblemModel& Model() {
  if (!Instance()) StartUpModel();
  return *Instance();
}

void StartUpModel() {
  Instance() = std::make_unique<ProblemModel>();
  ProblemModel& m = *Instance();
  m.LayerDescriptions.assign(kMaxLayers + 1, LaagBeschrijving{});
  m.Is3D = true;
  NewProblem();
}

void ResetModel() { StartUpModel(); }

const TTempRandvoorwaarden& DefaultBoundaryRecord() {
  static const TTempRandvoorwaarden record = [] {
    TTempRandvoorwaarden r;
    FillDefaultRecord(r);
    return r;
  }();
  return record;
}

void InitBoundaryConditions(bool is3D) {
  ProblemModel& m = Model();
  m.BoundaryConditions.resize(is3D ? 6 : 2);
  for (auto& r : m.BoundaryConditions) FillDefaultRecord(r);
}

void NewProblem() {
  ProblemModel& m = *Instance();
  ++m.ProblemSerial;
  TData3D& d = m.Data3D;
  if (m.Is3D) {
    for (int f = 0; f < 6; ++f) {
      static constexpr double kA[5] = {0, 0, 0, 1, 1};
      static constexpr double kB[5] = {0, 0, 1, 1, 0};
      for (int c = 1; c <= 4; ++c) {
        d.Alfa[c][f] = kA[c];
        d.Beta[c][f] = kB[c];
      }
      d.RestVanDeRand[f] = 0;
      d.Alpha[f] = 50;
      d.TempLucht[f] = 20;
      d.TempVast[f] = 20;
    }
  }
  m.ExampleLoaded = false;
  // The fresh problem holds no change of the user's: the New command, an
  // open and every reader start from here, and the problem that replaces a
  // discarded one must not count as changed (a later New would ask about
  // it, a Yes would write it over a file that was only opened).
  m.ProblemModified = false;
  m.GraphForInput = true;
  m.LayerCount = 1;
  m.OutputTimeCount = 1;
  m.TimeStepCount = 30000;
  m.StabilityParameter = 3.0;
  // The 1D method belongs to the problem: a new problem calculates as in a
  // fresh session, with the implicit method, whatever ran before it (a file
  // read sets the method it holds: explicit, Crank-Nicolson or neither).
  m.Explicit1D = m.CrankNicolson1D = false;
  // So does the second sine of the sine courses: it is the problem's, not
  // the session's.
  m.DoubleSine = false;
  // And so are the 3D method, the request of the section stresses and the
  // back radiation: a new problem asks for what a fresh session asks for.
  m.CalculationMethod = ControlQuantities{}.CalculationMethod;
  m.StressAnalysis = false;
  m.BackRadiation = false;
  m.BackRadiationTemperature = BoundaryLoads{}.BackRadiationTemperature;
  // Every side and face starts as a fresh session's: what the defaults do
  // not set (the course kind of the right side, the constant course's
  // temperature, table points beyond the default ones) is no longer the
  // replaced problem's.
  m.BoundaryConditions.clear();
  InitBoundaryConditions(m.Is3D);
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseRWS;
  m.SurfaceEmissivityLeft = m.SurfaceEmissivityRight = 0.7;
  m.FlameEmissivityLeft = m.FlameEmissivityRight = 1.0;
  m.FlameRadiationLeft = m.FlameRadiationRight = true;
  const double t0 = m.BoundaryConditions[0].TEMPTNUL;
  for (int L = 1; L <= kMaxLayers; ++L) {
    m.ConductivityTable.Count[L] = m.HeatCapacityTable.Count[L] = m.EModulusTable.Count[L] =
        m.ExpansionTable.Count[L] = m.StrengthTable.Count[L] = 1;
    m.LayerStartTemperature[L] = 10.0;
    m.CavityProperties.EmissionLeft[L] = m.CavityProperties.EmissionRight[L] = 1.0;
    m.LayerDensity[L] = 2400;
    m.LayerThickness[L] = 0.1;
    m.LayerWater[L] = false;
    for (int p = 1; p <= kMaxTablePoints; ++p) {
      m.HeatCapacityTable.Point(L, p) = {t0, 1000.0};
      m.ConductivityTable.Point(L, p) = {t0, 0.2};
    }
    m.CavityProperties.RadiationOnly[L] = true;
    m.CavityProperties.AirDefaults[L] = true;
  }
  ResetLayersAsInAFreshSession(m);
  m.ScreenState.DPIChanged = false;
  m.OldRightConstantTemperature = 10.0;
  m.OldRightAlpha = 15.0;
  m.ReportPlaceInterval = 5;
  m.EndTime = 60;
  m.OutputTimes[1] = 60;
  // The times beyond the one output time are no file's: a count raised
  // later shows them as in a fresh session, not those of the problem before.
  for (int i = 2; i <= kMaxOutputTimes; ++i) m.OutputTimes[i] = 0;
  m.ProblemDescription.clear();
  if (m.NewProblemRequested) ShowMessageBox(LoadTextTableEntry(81), MsgKind::Information, MbOK);
  m.ReferencePoint = m.ExternalMoment = m.ExternalNormalForce = 0;
  ResetData3D(d);
  m.BoundaryConditions.resize(6);
  // Every side and face gets the car curve, its switch with its times, so
  // that a face whose curve no file sets has the car curve too and the form
  // shows the curve the calculation takes.
  for (int s = 0; s < 6; ++s) {
    m.RabtZtvTimes.Train[s] = false;
    m.RabtZtvTimes.T1[s] = 5;
    m.RabtZtvTimes.T2[s] = 30;
    m.RabtZtvTimes.T3[s] = 140;
  }
}

void CheckOutputTimeInCurve(int i, bool& exceeded, bool /*show*/) {
  exceeded = false;
  ProblemModel& m = Model();
  if (!m.StressAnalysis || m.BoundaryConditions.empty()) return;
  const TTempRandvoorwaarden& r = m.BoundaryConditions[0];
  // Each course kind answers with its own duration; the constant course (and
  // a record without a course) never ends, RABT-ZTV ends at its third time.
  double duration;
  switch (r.TEMPVERLOOP) {
    case kCourseBlock: duration = r.BlokvormigTempVerloop.Qduur; break;
    case kCourseISO834: duration = r.IsoQDUUR; break;
    case kCourseRWS: duration = r.RWSBrandkromme.QDuurTan; break;
    case kCourseTable: {
      int n = r.WillekeurigTempVerloop.NPUNTENL;
      if (n < 1 || n > kMaxTablePoints) return;
      duration = r.WillekeurigTempVerloop.XBRANDL[n];
      break;
    }
    case kCourseSine:
      duration = m.DoubleSine ? r.SinusvormigTempVerloop.TotDuurSinus2 : r.SinusvormigTempVerloop.TotDuurSinus;
      break;
    case kCourseHydrocarbon: duration = r.EuroCodeDuur; break;
    case kCourseModifiedHydrocarbon: duration = r.DuurGemodificeerdeKromme; break;
    case kCourseRabtZtv: duration = m.RabtZtvTimes.T3[0]; break;
    default: return;
  }
  if (i < 1 || i > kMaxOutputTimes) return;
  if (m.OutputTimes[i] > duration) exceeded = true;
}

}  // namespace kalorvisto
