#include "shell/project3d.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

#include "model3d/data3d.h"
#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/file_in_use.h"
#include "shell/file_numbers.h"
#include "shell/model.h"
#include "shell/project_file_common.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr const char* kFirstLine = kFirstLine3D;
constexpr const char* kExtension3D = ".Kalorvisto3D";
constexpr std::size_t kMaxPathLength = 255;
constexpr int kMaxCategories = 15;
constexpr int kMaxVolumes = 25;

// Section labels in file order.
// The last section holds the face input that older layouts do not hold: it
// follows all of theirs, and an older version passes over it as over every
// line outside the sections it knows. A file of an older version has none;
// after the last section of theirs a file holds nothing else.
enum Section {
  kHeader, kMesh, kMaterial, kTimes, kBase, k8Point, kCylinder, kLayers, kBorder, kGraphics, kFurtherBorder, kSections
};
constexpr std::array<const char*, kSections> kSectionLabels = {
    "&HeaderText",        "&Mesh properties", "&Material properties", "&Times of output",
    "&General base material category", "&8PointVolumes", "&CilinderVolumes", "&LayerVolumes",
    "&Border temperature conditions",  "&Job dependent graphical setups", "&Further border temperature conditions"};
constexpr const char* kEnd = "&End";

// Group labels as the writer writes them (the reader compares them trimmed).
constexpr const char* kMeshX = "  Mesh blocks X-direction";
constexpr const char* kMeshY = "  Mesh blocks Y-direction";
constexpr const char* kMeshZ = "  Mesh blocks Z-direction";
constexpr const char* kMeshTotal = "  Mesh blocks total dimensions";
constexpr const char* kMethod = "  Calculation method";
constexpr const char* kConductivity = "   Heat conduction coefficient";
constexpr const char* kHeatCapacity = "   Heat capacity coefficient";
constexpr const char* kSpecificMass = "   Specific mass";
constexpr const char* kStartTemperature = "   Start temperature";
constexpr const char* kDescription = "   Properties description";
constexpr const char* kNumberOfTimes = "  Number of times";
constexpr const char* kTimePeriods = "  Time periods";
constexpr const char* k8PointCoordinates = "   8Point volume coordinates";
constexpr const char* k8PointCategories = "   8Point material categories";
constexpr const char* kCylinderCoordinates = "   Cilinder volume coordinates";
constexpr const char* kCylinderRadius = "   Radius Cilinder volume";
constexpr const char* kCylinderCategories = "   Cilinder material categories";
constexpr const char* kLayerCoordinates = "   Layer volume coordinates";
constexpr const char* kPlaneNo = "Plane no.";
constexpr const char* kPartlyType = "Type border temperature conditions partly";
constexpr const char* kPolygonPoints = "Number of polygon points";
constexpr const char* kPartly = "Border temperature conditions partly";
constexpr const char* kShowCategories = "   Showing material categories";
constexpr const char* kShowPlane = "   Showing plane perpendicular to which axis";
constexpr const char* kShowOuter = "   Showing outer surfaces only";
constexpr const char* kShowLattice = "   Showing plane in which lattice points";
constexpr const char* kSecondSine = "  Second sine of the sine shaped temperature distributions";
constexpr const char* kModifiedDuration = "  Time modified hydrocarbon curve";
constexpr const char* kRabtZtvTrain = "  RABT-ZTV curve of a train tunnel";

// The groups of one face block, in the writer's order.
enum FaceGroup {
  kFgType, kFgAir, kFgNumbers, kFgArbTemp, kFgArbRad, kFgBlock, kFgIso, kFgSine, kFgHalfSine, kFgRws,
  kFgCooling, kFgStartTemp, kFgVirtual, kFgDirect, kFgConstant, kFgBoltzmann, kFgEmission, kFaceGroups
};
constexpr std::array<const char*, kFaceGroups> kFaceLabels = {
    "  Type of border condition",
    "  Air temperature  Transition coefficient",
    "  Numbers Arbitrary distribution",
    "  Arbitrary temperature distribution",
    "  Arbitrary radiation distribution",
    "  Block shaped temperature and radiation distribution",
    "  Time ISO and Eurocode curves",
    "  Two sinus shaped temperature distribution",
    "  Half sinus shaped temperature distribution",
    "  RWS fire curve",
    "  RWS fire curve; cooling down",
    "  Start temperature",
    "  Virtual edge plane",
    "Direct temperature border condition",
    "  Constant temperature",
    "Boltzmann radiation included",
    "Emission of surface"};

bool Is(std::string_view line, const char* label) { return TrimBlanks(line) == TrimBlanks(label); }
bool EndsSection(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  return t.empty() || t == kEnd;
}

// Node counts that follow from the blocks as the file holds them (a block may
// have no intervals yet; the mesh generation refuses that later). False when
// an interval count is negative or the node product is too large.
bool NodeCountsFromBlocks(const TData3D& d, int& nx, int& ny, int& nz) {
  auto axis = [](int blocks, const std::vector<int>& n, int& count) {
    if (blocks < 1 || n.size() < static_cast<std::size_t>(blocks)) return false;
    long long sum = 1;
    for (int b = 0; b < blocks; ++b) {
      if (n[b] < 0) return false;
      sum += n[b];
      if (sum > kMaxNodes3D) return false;
    }
    count = static_cast<int>(sum);
    return true;
  };
  if (!axis(d.AantalBlokkenXRichting, d.NXBlok, nx) || !axis(d.AantalBlokkenYRichting, d.NYBlok, ny) ||
      !axis(d.AantalBlokkenZRichting, d.NZBlok, nz))
    return false;
  return static_cast<long long>(nx) * ny * nz <= kMaxNodes3D;
}

// Thrown when the file's mesh blocks give more nodes than a mesh may have:
// the user is told the limit rather than only that the read went wrong, and
// the line of the block that brings the mesh over it.
struct MeshOverLimit {
  std::size_t line;
};
constexpr int kMeshOverLimitText = 9560;

// More nodes than the limit along axes of nx, ny and nz nodes (none below 1).
bool NodesOverLimit(long long nx, long long ny, long long nz) {
  // An axis within the limit is at most 16 million nodes: the product of two
  // fits, the third is compared by division.
  if (nx > kMaxNodes3D || ny > kMaxNodes3D || nz > kMaxNodes3D) return true;
  const long long plane = nx * ny;
  return plane > kMaxNodes3D || nz > kMaxNodes3D / plane;
}

// The blocks' interval counts, none negative, give more nodes than the limit.
bool BlocksOverLimit(const TData3D& d) {
  auto axis = [](int blocks, const std::vector<int>& n, long long& count) {
    if (blocks < 1 || n.size() < static_cast<std::size_t>(blocks)) return false;
    count = 1;
    for (int b = 0; b < blocks; ++b) {
      if (n[b] < 0) return false;
      count += n[b];
    }
    return true;
  };
  long long nx, ny, nz;
  if (!axis(d.AantalBlokkenXRichting, d.NXBlok, nx) || !axis(d.AantalBlokkenYRichting, d.NYBlok, ny) ||
      !axis(d.AantalBlokkenZRichting, d.NZBlok, nz))
    return false;
  return NodesOverLimit(nx, ny, nz);
}

void ShowMeshOverLimit(std::size_t line) {
  ShowMessageBox(FillIn(Txt(kMeshOverLimitText), {std::to_string(line), std::to_string(kMaxNodes3D)}), MsgKind::Error,
                 MbOK);
}

double SumOf(const std::vector<double>& v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i];
  return s;
}

void SetBoundsFromBlocks(TData3D& d) {
  d.MaxXCoord = SumOf(d.BlokXCoord, d.AantalBlokkenXRichting);
  d.MaxYCoord = SumOf(d.BlokYCoord, d.AantalBlokkenYRichting);
  d.MaxZCoord = SumOf(d.BlokZCoord, d.AantalBlokkenZRichting);
}

int NodeTotal(const TData3D& d) { return d.NX * d.NY * d.NZ; }

// Sizes every per-category array to nc + 1 (tables to their counts + 1)
// and the visibility to nc, keeping what survives.
void SizeCategoryArrays(TData3D& d, int nc) {
  const std::size_t n1 = static_cast<std::size_t>(nc) + 1;
  d.Labda.resize(n1);
  d.SW.resize(n1);
  d.SM.resize(n1);
  d.StartTemp.resize(n1);
  d.LabdaN.resize(n1);
  d.SWN.resize(n1);
  d.CategorieBeschrijvingen.resize(n1);
  for (int c = 1; c <= nc; ++c) {
    d.Labda[c].resize(static_cast<std::size_t>(d.LabdaN[c]) + 1);
    d.SW[c].resize(static_cast<std::size_t>(d.SWN[c]) + 1);
  }
}

// ---------------------------------------------------------------- writer --

// The writer first brings the model where it would write a value out of
// range (or read past an array): counts into their limits, arrays sized to
// their counts, the node categories sized to the mesh.
bool PrepareModelForWriting(ProblemModel& m) {
  TData3D& d = m.Data3D;
  if (m.BoundaryConditions.size() < 6) m.BoundaryConditions.resize(6);

  d.AantalBlokkenXRichting = std::clamp(d.AantalBlokkenXRichting, 1, kMaxMeshBlocks);
  d.AantalBlokkenYRichting = std::clamp(d.AantalBlokkenYRichting, 1, kMaxMeshBlocks);
  d.AantalBlokkenZRichting = std::clamp(d.AantalBlokkenZRichting, 1, kMaxMeshBlocks);
  d.BlokXCoord.resize(d.AantalBlokkenXRichting);
  d.BlokYCoord.resize(d.AantalBlokkenYRichting);
  d.BlokZCoord.resize(d.AantalBlokkenZRichting);
  d.NXBlok.resize(d.AantalBlokkenXRichting);
  d.NYBlok.resize(d.AantalBlokkenYRichting);
  d.NZBlok.resize(d.AantalBlokkenZRichting);
  int nx, ny, nz;
  if (!NodeCountsFromBlocks(d, nx, ny, nz)) return false;
  d.NX = nx;
  d.NY = ny;
  d.NZ = nz;
  SetBoundsFromBlocks(d);

  d.NCategorien = std::clamp(d.NCategorien, 1, kMaxCategories);
  const int nc = d.NCategorien;
  d.LabdaN.resize(nc + 1);
  d.SWN.resize(nc + 1);
  for (int c = 1; c <= nc; ++c) {
    d.LabdaN[c] = static_cast<uint8_t>(std::clamp<int>(d.LabdaN[c], 1, kMaxTablePoints));
    d.SWN[c] = static_cast<uint8_t>(std::clamp<int>(d.SWN[c], 1, kMaxTablePoints));
  }
  SizeCategoryArrays(d, nc);
  for (int c = 1; c <= nc; ++c) {
    LaagBeschrijving& b = d.CategorieBeschrijvingen[c];
    if (b.Count < 1) {
      b.Count = 1;
      b.Lines[1].clear();
    }
    if (b.Count > kMaxDescriptionLines) b.Count = kMaxDescriptionLines;
  }
  const uint8_t base = static_cast<uint8_t>(std::clamp(d.BasisMatCat, 1, nc));
  d.CategorieNummer.resize(static_cast<std::size_t>(NodeTotal(d)) + 1, base);
  if (d.TekenenCategorie.empty()) d.TekenenCategorie.assign(nc, true);
  d.TekenenCategorie.resize(nc, true);

  for (auto& b : m.BoundaryConditions) {
    auto fix = [](int& n) {
      if (n < 0 || n > kMaxTablePoints) n = 0;
    };
    fix(b.WillekeurigTempVerloop.NPUNTENL);
    fix(b.WillekeurigStralingVerloop.NPUNTENSTR);
    fix(b.RWSBrandkromme.NPUNTENLTan);
  }

  d.NVolumes8Point = std::clamp(d.NVolumes8Point, 0, kMaxVolumes);
  d.NVolumesCilinder = std::clamp(d.NVolumesCilinder, 0, kMaxVolumes);
  d.NVolumesLagen = std::clamp(d.NVolumesLagen, 0, kMaxVolumes);
  d.PrismaVorm.resize(d.NVolumes8Point);
  d.PrismaVormCategorie.resize(d.NVolumes8Point);
  d.CilinderVorm.Coordinaten.resize(d.NVolumesCilinder);
  d.CilinderVorm.Straal.resize(d.NVolumesCilinder);
  d.CilinderCategorie.resize(d.NVolumesCilinder);
  d.LagenVorm.LaagsteWaarde.resize(d.NVolumesLagen);
  d.LagenVorm.HoogsteWaarde.resize(d.NVolumesLagen);
  d.LagenVorm.Richting.resize(d.NVolumesLagen);
  d.LagenVormCategorie.resize(d.NVolumesLagen);
  return true;
}

void WriteVector(FileLineWriter& w, const VectorType& v) {
  w.Double(v.x).Double(v.y).Double(v.z);
  w.EndLine();
}

void WriteFace(FileLineWriter& w, const TTempRandvoorwaarden& b, const TData3D& d, int f) {
  w.Line(kPlaneNo);
  w.Int(f).EndLine();
  w.Line(kFaceLabels[kFgType]);
  w.Int(b.TypeRandvoorwaarde).Int(b.TEMPVERLOOP).Int(b.VERLOOPSTRALING).EndLine();
  w.Line(kFaceLabels[kFgAir]);
  w.Double(b.LUCHTTEMP).Double(b.Alfa).EndLine();
  const auto& wt = b.WillekeurigTempVerloop;
  const auto& ws = b.WillekeurigStralingVerloop;
  w.Line(kFaceLabels[kFgNumbers]);
  w.Int(wt.NPUNTENL).Int(ws.NPUNTENSTR).EndLine();
  w.Line(kFaceLabels[kFgArbTemp]);
  for (int i = 1; i <= wt.NPUNTENL; ++i) w.PointLine(wt.XBRANDL[i], wt.YBRANDL[i]);
  w.Line(kFaceLabels[kFgArbRad]);
  for (int i = 1; i <= ws.NPUNTENSTR; ++i) w.PointLine(ws.XBRANDSTR[i], ws.YBRANDSTR[i]);
  w.Line(kFaceLabels[kFgBlock]);
  w.Double(b.BlokvormigTempVerloop.Q).Double(b.BlokvormigTempVerloop.Qduur);
  w.Double(b.BlokvormigStralingsVerloop.Q).Double(b.BlokvormigStralingsVerloop.Qduur).EndLine();
  w.Line(kFaceLabels[kFgIso]);
  w.Double(b.IsoQDUUR).Double(b.EuroCodeDuur).EndLine();
  const auto& s = b.SinusvormigTempVerloop;
  w.Line(kFaceLabels[kFgSine]);
  w.Double(s.TotDuurSinus).Double(s.DUURSinus).Double(s.TempGemSinus).Double(s.TempAmplSinus).EndLine();
  w.Double(s.TotDuurSinus2).Double(s.DUURSinus2).Double(s.TempGemSinus2).Double(s.TempAmplSinus2).EndLine();
  const auto& hs = b.HalfSinusStralingsverloop;
  w.Line(kFaceLabels[kFgHalfSine]);
  w.Double(hs.TotDUURSinusStraling).Double(hs.DUURSinusStraling).Double(hs.StralingMaximum).EndLine();
  const auto& rws = b.RWSBrandkromme;
  w.Line(kFaceLabels[kFgRws]);
  w.Int(rws.NPUNTENLTan).EndLine();
  for (int i = 1; i <= rws.NPUNTENLTan; ++i) w.PointLine(rws.XBRANDLTan[i], rws.YBRANDLTan[i]);
  w.Double(rws.QDuurTan).EndLine();
  w.Line(kFaceLabels[kFgCooling]);
  w.Bool(rws.InclAfkoelfase).EndLine();
  w.Line(kFaceLabels[kFgStartTemp]);
  w.Double(b.TEMPTNUL).EndLine();
  w.Line(kFaceLabels[kFgVirtual]);
  w.Bool(b.VirtueleRand).EndLine();
  w.Line(kFaceLabels[kFgDirect]);
  w.Bool(b.DirectOpgelegdeTemp).EndLine();
  w.Line(kFaceLabels[kFgConstant]);
  w.Double(b.ConstanteTemp).EndLine();
  w.Line(kFaceLabels[kFgBoltzmann]);
  w.Bool(d.BrandInclBoltzMannStraling[f]).EndLine();
  w.Line(kFaceLabels[kFgEmission]);
  w.Double(d.EmissieOpp[f]).EndLine();
}

// The view choices of the problem: the categories shown, the section plane
// and the outer plane.
void WriteGraphics(FileLineWriter& w, const TData3D& d, const std::vector<bool>& shownCategories) {
  w.Line(kSectionLabels[kGraphics]);
  w.Line(kShowCategories);
  for (const bool shown : shownCategories) w.Bool(shown).EndLine();
  w.Line(kShowPlane);
  w.Int(d.KeuzePlotVlak).EndLine();
  switch (d.KeuzePlotVlak) {
    case 0: w.Double(d.MinXPlotVlak).Double(d.MaxXPlotVlak).EndLine(); break;
    case 1: w.Double(d.MinYPlotVlak).Double(d.MaxYPlotVlak).EndLine(); break;
    case 2: w.Double(d.MinZPlotVlak).Double(d.MaxZPlotVlak).EndLine(); break;
    default: break;
  }
  w.Line(kShowOuter);
  w.Bool(d.AlleenBuitenOmtrek).EndLine();
  w.Line(kShowLattice);
  w.Int(d.WelkVlakKnopenZichtbaar).EndLine();
  w.Line(kEnd);
}

std::string WriteText(ProblemModel& m) {
  const TData3D& d = m.Data3D;
  FileLineWriter w;
  w.Line(kFirstLine);

  w.Line(kSectionLabels[kHeader]);
  WriteProblemDescription(w, m);
  w.Line(kEnd);

  w.Line(kSectionLabels[kMesh]);
  auto blocks = [&](const char* label, int n, const std::vector<double>& len, const std::vector<int>& iv) {
    w.Line(label);
    w.Int(n).EndLine();
    for (int j = 0; j < n; ++j) w.Double(len[j]).Int(iv[j]).EndLine();
  };
  blocks(kMeshX, d.AantalBlokkenXRichting, d.BlokXCoord, d.NXBlok);
  blocks(kMeshY, d.AantalBlokkenYRichting, d.BlokYCoord, d.NYBlok);
  blocks(kMeshZ, d.AantalBlokkenZRichting, d.BlokZCoord, d.NZBlok);
  w.Line(kMeshTotal);
  w.Int(d.NX).Int(d.NY).Int(d.NZ).EndLine();
  w.Double(d.MaxXCoord).Double(d.MaxYCoord).Double(d.MaxZCoord).EndLine();
  const int n = NodeTotal(d);
  for (int i = 1; i <= n; ++i) w.Int(d.CategorieNummer[i]).EndLine();
  w.Line(kMethod);
  w.Int(m.CalculationMethod).EndLine();
  w.Line(kEnd);

  const int nc = d.NCategorien;
  w.Line(kSectionLabels[kMaterial]);
  w.Int(nc).EndLine();
  w.Line(kConductivity);
  for (int c = 1; c <= nc; ++c) {
    w.Int(d.LabdaN[c]).EndLine();
    for (int p = 1; p <= d.LabdaN[c]; ++p) w.PointLine(d.Labda[c][p].T, d.Labda[c][p].V);
  }
  w.Line(kHeatCapacity);
  for (int c = 1; c <= nc; ++c) {
    w.Int(d.SWN[c]).EndLine();
    for (int p = 1; p <= d.SWN[c]; ++p) w.PointLine(d.SW[c][p].T, d.SW[c][p].V);
  }
  w.Line(kSpecificMass);
  for (int c = 1; c <= nc; ++c) w.Double(d.SM[c]).EndLine();
  w.Line(kStartTemperature);
  for (int c = 1; c <= nc; ++c) w.Double(d.StartTemp[c]).EndLine();
  w.Line(kDescription);
  for (int c = 1; c <= nc; ++c) WriteDescriptionLines(w, d.CategorieBeschrijvingen[c]);
  w.Line(kEnd);

  const int outputs = std::clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  w.Line(kSectionLabels[kTimes]);
  w.Line(kNumberOfTimes);
  w.Int(m.TimeStepCount).Int(outputs).EndLine();
  w.Line(kTimePeriods);
  for (int i = 1; i <= outputs; ++i) w.Double(m.OutputTimes[i]);
  w.Text(" ").EndLine();
  w.Line(kEnd);

  w.Line(kSectionLabels[kBase]);
  w.Int(d.BasisMatCat).EndLine();
  w.Line(kEnd);

  w.Line(kSectionLabels[k8Point]);
  w.Int(d.NVolumes8Point).EndLine();
  w.Line(k8PointCoordinates);
  if (d.NVolumes8Point > 0) {
    for (const auto& v : d.PrismaVorm)
      for (int p = 1; p <= 8; ++p) WriteVector(w, v[p]);
    w.Line(k8PointCategories);
    for (uint8_t c : d.PrismaVormCategorie) w.Int(c).EndLine();
  }
  w.Line(kEnd);

  w.Line(kSectionLabels[kCylinder]);
  w.Int(d.NVolumesCilinder).EndLine();
  w.Line(kCylinderCoordinates);
  if (d.NVolumesCilinder > 0) {
    for (const auto& c : d.CilinderVorm.Coordinaten) {
      WriteVector(w, c[0]);
      WriteVector(w, c[1]);
    }
    w.Line(kCylinderRadius);
    for (double r : d.CilinderVorm.Straal) w.Double(r).EndLine();
    w.Line(kCylinderCategories);
    for (uint8_t c : d.CilinderCategorie) w.Int(c).EndLine();
  }
  w.Line(kEnd);

  w.Line(kSectionLabels[kLayers]);
  w.Int(d.NVolumesLagen).EndLine();
  w.Line(kLayerCoordinates);
  for (int v = 0; v < d.NVolumesLagen; ++v) {
    w.Double(d.LagenVorm.LaagsteWaarde[v]).Double(d.LagenVorm.HoogsteWaarde[v]);
    w.Int(d.LagenVormCategorie[v]).Int(d.LagenVorm.Richting[v]).EndLine();
  }
  w.Line(kEnd);

  w.Line(kSectionLabels[kBorder]);
  for (int f = 0; f < 6; ++f) WriteFace(w, m.BoundaryConditions[f], d, f);
  w.Line(kPartlyType);
  for (int f = 0; f < 6; ++f) w.Int(d.TypeDeelOppervlak[f]).EndLine();
  w.Line(kPolygonPoints);
  for (int f = 0; f < 6; ++f) w.Int(d.AantalPolygoonPunten[f]).EndLine();
  w.Line(kPartly);
  for (int f = 0; f < 6; ++f) {
    for (int k = 1; k <= 4; ++k) w.PointLine(d.Alfa[k][f], d.Beta[k][f]);
    // The rest of the face is written as its integer choice (0, 1 or 2).
    w.Int(d.RestVanDeRand[f]).Double(d.Alpha[f]).Double(d.TempLucht[f]).Double(d.TempVast[f]).EndLine();
  }
  w.Line(kEnd);

  WriteGraphics(w, d, d.TekenenCategorie);

  w.Line(kSectionLabels[kFurtherBorder]);
  w.Line(kSecondSine);
  w.Bool(m.DoubleSine).EndLine();
  w.Line(kModifiedDuration);
  for (int f = 0; f < 6; ++f) w.Double(m.BoundaryConditions[f].DuurGemodificeerdeKromme).EndLine();
  w.Line(kRabtZtvTrain);
  for (int f = 0; f < 6; ++f) w.Bool(m.RabtZtvTimes.Train[f]).EndLine();
  w.Line(kEnd);
  return w.Str();
}

bool HasExtension(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

void ShowWriteError(int first) {
  ShowMessageBox(Txt(first) + Txt(947), MsgKind::Error, MbOK);
}

// ---------------------------------------------------------------- reader --

class Reader3D : ProjectValueReader {
 public:
  Reader3D(std::string_view text, ProblemModel& m) : ProjectValueReader(text), m_(m), d_(m.Data3D) {}
  using ProjectValueReader::StepCountBrought;

  void Read() {
    std::string line;
    r_.ReadLine(line);  // the first line, whatever it says, unless a 1D one
    const std::string_view first = TrimBlanks(line);
    if (first == kFirstLine1D || first == kFirstLine1DOld) throw OtherDimensionError{kIs1DProjectText};
    const bool ownFirstLine = first == kFirstLine;
    std::array<bool, kSections> read{};
    bool olderSectionsRead = false;
    while (!olderSectionsRead && r_.ReadLine(line)) {
      for (int s = 0; s < kSections; ++s) {
        if (!Is(line, kSectionLabels[s])) continue;
        ReadSection(static_cast<Section>(s));
        read[s] = true;
        // The last section of older layouts: what follows it is nothing or
        // the face input they do not hold, whole.
        if (s == kGraphics) {
          ReadAddition(kSectionLabels[kFurtherBorder], [&] {
            ReadFurtherBorder();
            read[kFurtherBorder] = true;
          });
          olderSectionsRead = true;
          break;
        }
        if (!r_.ReadLine(line)) line.clear();
      }
    }
    CheckSections(read, ownFirstLine, r_.LineCount());
    if (valuesAfterGroup_) throw *valuesAfterGroup_;
    Finish();
  }

 private:
  uint8_t Category() { return static_cast<uint8_t>(KindIn(0, kMaxCategories)); }
  // A line inside a section. Every section the writer writes ends in
  // "&End": the end of the file before it is a premature end, for a file cut
  // there would otherwise read its missing groups as defaults.
  std::string NextLine() {
    std::string s;
    lastLineAt_ = r_.Offset();
    if (!r_.ReadLine(s)) Unreadable();
    return s;
  }
  // The writer writes every section. A file holding sections has been cut
  // when the last one of older layouts is missing; one missing before others
  // that were read has a damaged label. The further face input is missing
  // from every file of an older version: it is not asked for. A file with
  // the program's first line and nothing after it has been cut too; a text
  // with neither is no project and reads as a new problem.
  static void CheckSections(const std::array<bool, kSections>& read, bool ownFirstLine, std::size_t lineCount) {
    const bool any = std::find(read.begin(), read.end(), true) != read.end();
    if (!any) {
      if (ownFirstLine) throw CutOffError{lineCount, kSectionLabels[kHeader], false};
      return;
    }
    if (!read[kGraphics]) {
      int next = kGraphics;
      while (next > 0 && !read[next - 1]) --next;
      throw CutOffError{lineCount, kSectionLabels[next], false};
    }
    for (int s = 0; s <= kGraphics; ++s)
      if (!read[s]) throw MissingGroupError{kSectionLabels[s]};
  }
  // Throws when line, the last one NextLine read, is not the label of the
  // group the writer writes next.
  void Expect(std::string_view line, const char* label, int face = -1) {
    if (!Is(line, label))
      throw MissingGroupError{std::string(TrimBlanks(label)), face, r_.LineNumberAt(lastLineAt_),
                              ShownValue(TrimBlanks(line))};
  }
  VectorType VectorLine() {
    VectorType v;
    v.x = Dbl();
    v.y = Dbl();
    v.z = Dbl();
    Skip();
    return v;
  }

  void ReadSection(Section s) {
    part_ = kSectionLabels[s];
    switch (s) {
      case kHeader: ReadHeader(); break;
      case kMesh: ReadMesh(); break;
      case kMaterial: ReadMaterial(); break;
      case kTimes: ReadTimes(); break;
      case kBase: ReadBase(); break;
      case k8Point: Read8Point(); break;
      case kCylinder: ReadCylinders(); break;
      case kLayers: ReadLayerVolumes(); break;
      case kBorder: ReadBorder(); break;
      case kGraphics: ReadGraphics(); break;
      case kFurtherBorder: ReadFurtherBorder(); break;
      case kSections: break;
    }
    part_ = nullptr;
  }

  void ReadHeader() {
    ProblemDescriptionLines(m_);
    NextLine();  // "&End"
  }

  // The blocks of one axis; `nodes` holds the node counts of the axes, this
  // one's grown by each block's intervals, the axes still to come at one.
  // The first block that brings the mesh over the node limit is named.
  void ReadBlocks(int& count, std::vector<double>& len, std::vector<int>& iv, long long (&nodes)[3], int axis) {
    count = Count(1, kMaxMeshBlocks);
    Skip();
    len.assign(count, 0.0);
    iv.assign(count, 0);
    for (int j = 0; j < count; ++j) {
      len[j] = Dbl();
      // A count beyond int range is more nodes than a mesh may have too.
      const std::string_view t = ValueToken();
      int intervals = 0;
      if (!ParseWrittenInt(t, intervals)) {
        if (IsFileIntegerText(t) && t[0] != '-' && !LeadingZero(t) && !r_.AtTextEnd())
          throw MeshOverLimit{r_.LineNumberAt(tokenAt_)};
        NotANumber(t, true);
      }
      if (intervals < 0) throw CountError{r_.LineNumberAt(tokenAt_), intervals, 0, std::numeric_limits<int>::max()};
      nodes[axis] += intervals;
      if (NodesOverLimit(nodes[0], nodes[1], nodes[2])) throw MeshOverLimit{r_.LineNumberAt(tokenAt_)};
      iv[j] = intervals;
      lastBlockLine_ = r_.LineNumberAt(tokenAt_);
      Skip();
    }
  }

  void ReadMesh() {
    long long nodes[3] = {1, 1, 1};
    std::string line = NextLine();
    Expect(line, kMeshX);
    ReadBlocks(d_.AantalBlokkenXRichting, d_.BlokXCoord, d_.NXBlok, nodes, 0);
    line = NextLine();
    Expect(line, kMeshY);
    ReadBlocks(d_.AantalBlokkenYRichting, d_.BlokYCoord, d_.NYBlok, nodes, 1);
    line = NextLine();
    Expect(line, kMeshZ);
    ReadBlocks(d_.AantalBlokkenZRichting, d_.BlokZCoord, d_.NZBlok, nodes, 2);
    line = NextLine();
    Expect(line, kMeshTotal);
    {
      const std::size_t countsAt = r_.Offset();
      const int nx = Int(), ny = Int(), nz = Int();
      Skip();
      // The node counts follow from the blocks; a file in which they do not
      // is damaged, and no array is sized from them.
      int bx, by, bz;
      if (!NodeCountsFromBlocks(d_, bx, by, bz)) throw ContentError();
      if (nx != bx || ny != by || nz != bz)
        throw NodeCountsError{r_.LineNumberAt(countsAt), ShownValue(TrimBlanks(r_.LineAt(countsAt))),
                              std::to_string(bx) + " " + std::to_string(by) + " " + std::to_string(bz)};
      d_.NX = nx;
      d_.NY = ny;
      d_.NZ = nz;
      d_.MaxXCoord = Dbl();
      d_.MaxYCoord = Dbl();
      d_.MaxZCoord = Dbl();
      Skip();
      ReadNodeCategories(NodeTotal(d_));
      line = NextLine();
    }
    Expect(line, kMethod);
    m_.CalculationMethod = Kind({1, 2, 5});  // Douglas-Gunn, locally one-dimensional, explicit
    Skip();
    line = NextLine();
    // line is the section's "&End".
  }

  // The category of each of the n nodes, one a line: the line with the
  // hardest work of a big mesh, so read as a plain loop over the text.
  void ReadNodeCategories(int n) {
    d_.CategorieNummer.assign(static_cast<std::size_t>(n) + 1, 0);
    uint8_t* category = d_.CategorieNummer.data();
    for (int i = 1; i <= n; ++i) {
      category[i] = Category();
      // The categories are known only after the material part: the highest
      // one is kept, with its line, to be checked then.
      if (category[i] > highestCategory_) {
        highestCategory_ = category[i];
        highestCategoryAt_ = tokenAt_;
      }
      Skip();
    }
  }

  void ReadTable(TCategorieEigenschappen& t, std::vector<uint8_t>& counts, int nc) {
    for (int c = 1; c <= nc; ++c) {
      const int n = Count(1, kMaxTablePoints);
      Skip();
      counts[c] = static_cast<uint8_t>(n);
      t[c].assign(static_cast<std::size_t>(n) + 1, TablePair{});
      for (int p = 1; p <= n; ++p) PointLine(t[c][p].T, t[c][p].V);
    }
  }

  void ReadMaterial() {
    const int nc = Count(1, kMaxCategories);
    Skip();
    d_.NCategorien = nc;
    SizeCategoryArrays(d_, nc);
    d_.TekenenCategorie.resize(nc);
    ReadGroups({kConductivity, kHeatCapacity, kSpecificMass, kStartTemperature, kDescription}, [&](int g) {
      switch (g) {
        case 0: ReadTable(d_.Labda, d_.LabdaN, nc); break;
        case 1: ReadTable(d_.SW, d_.SWN, nc); break;
        case 2: for (int c = 1; c <= nc; ++c) d_.SM[c] = DblLine(); break;
        case 3: for (int c = 1; c <= nc; ++c) d_.StartTemp[c] = TemperatureLine(); break;
        default: for (int c = 1; c <= nc; ++c) DescriptionLines(d_.CategorieBeschrijvingen[c]); break;
      }
    });
  }

  // The groups of a section whose groups may come in any order, up to its
  // "&End" or an empty line; a line that matches none is passed over. Every
  // group the writer writes must have been found.
  // A line of values right after a group's values is no later version's: a
  // later version's values follow a label of its own.
  template <class ReadGroup>
  std::string ReadGroups(std::initializer_list<const char*> labels, ReadGroup readGroup) {
    std::vector<bool> found(labels.size(), false);
    std::string line;
    const char* before = part_;  // the label of what the values would belong to
    for (;;) {
      line = NextLine();
      // The writer closes every part with "&End": a blank line that the
      // file ends with is the start of a line cut off.
      if (EndsSection(line) && TrimBlanks(line).empty() && r_.AtEnd()) Unreadable();
      if (EndsSection(line)) break;
      int g = 0;
      for (const char* label : labels) {
        if (Is(line, label)) {
          readGroup(g);
          found[g] = true;
          before = label;
          break;
        }
        ++g;
      }
      if (g < static_cast<int>(labels.size())) continue;
      // A line whose first token is made of a number's characters is values,
      // or the rest of a number.
      const std::string_view t = TrimBlanks(line);
      const std::string_view first = t.substr(0, t.find_first_of(" \t"));
      const bool values = first.find_first_not_of("0123456789.+-Ee") == std::string_view::npos;
      // Told once the whole file is read: a part missing before (one whose
      // count the group follows) is what to tell first.
      if (!values) before = nullptr;
      else if (before != nullptr && !valuesAfterGroup_)
        valuesAfterGroup_ = ValuesAfterGroupError{r_.LineNumberAt(lastLineAt_), ShownValue(t),
                                                  std::string(TrimBlanks(before))};
    }
    int g = 0;
    for (const char* label : labels)
      if (!found[g++]) throw MissingGroupError{std::string(TrimBlanks(label))};
    return line;
  }

  void ReadTimes() {
    ReadGroups({kNumberOfTimes, kTimePeriods}, [&](int g) {
      if (g == 0) {
        m_.TimeStepCount = TimeStepCount();
        m_.OutputTimeCount = Count(1, kMaxOutputTimes);
      } else {
        for (int i = 1; i <= m_.OutputTimeCount; ++i) m_.OutputTimes[i] = Dbl();
      }
      Skip();
    });
    m_.EndTime = m_.OutputTimes[m_.OutputTimeCount];
  }

  void ReadBase() {
    d_.BasisMatCat = Category();
    Skip();
    NextLine();  // "&End"
  }

  // The volume sections are read again from their count while the line after
  // them is neither "&End" nor empty.
  void Read8Point() {
    do {
      const int n = Count(0, kMaxVolumes);
      Skip();
      d_.NVolumes8Point = n;
      NextLine();  // coordinates label
      d_.PrismaVorm.assign(n, {});
      d_.PrismaVormCategorie.assign(n, 0);
      if (n > 0) {
        for (auto& v : d_.PrismaVorm)
          for (int p = 1; p <= 8; ++p) v[p] = VectorLine();
        NextLine();  // categories label
        for (auto& c : d_.PrismaVormCategorie) {
          c = Category();
          Skip();
        }
      }
    } while (!EndsSection(NextLine()));
  }

  void ReadCylinders() {
    do {
      const int n = Count(0, kMaxVolumes);
      Skip();
      d_.NVolumesCilinder = n;
      NextLine();  // coordinates label
      d_.CilinderVorm.Coordinaten.assign(n, {});
      d_.CilinderVorm.Straal.assign(n, 0.0);
      d_.CilinderCategorie.assign(n, 0);
      if (n > 0) {
        for (auto& c : d_.CilinderVorm.Coordinaten) {
          c[0] = VectorLine();
          c[1] = VectorLine();
        }
        NextLine();  // radius label
        for (double& r : d_.CilinderVorm.Straal) r = DblLine();
        NextLine();  // categories label
        for (auto& c : d_.CilinderCategorie) {
          c = Category();
          Skip();
        }
      }
    } while (!EndsSection(NextLine()));
  }

  void ReadLayerVolumes() {
    do {
      const int n = Count(0, kMaxVolumes);
      Skip();
      d_.NVolumesLagen = n;
      NextLine();  // coordinates label
      d_.LagenVorm.LaagsteWaarde.assign(n, 0.0);
      d_.LagenVorm.HoogsteWaarde.assign(n, 0.0);
      d_.LagenVorm.Richting.assign(n, 0);
      d_.LagenVormCategorie.assign(n, 0);
      for (int v = 0; v < n; ++v) {
        d_.LagenVorm.LaagsteWaarde[v] = Dbl();
        d_.LagenVorm.HoogsteWaarde[v] = Dbl();
        d_.LagenVormCategorie[v] = Category();
        d_.LagenVorm.Richting[v] = Kind({0, 1, 2});
        Skip();
      }
    } while (!EndsSection(NextLine()));
  }

  // One face block; line holds its "Plane no." line and afterwards the line
  // that follows the block.
  void ReadFace(int f, std::string& line) {
    TTempRandvoorwaarden& b = m_.BoundaryConditions[f];
    NextLine();  // the face number, not used
    line = NextLine();
    // Every group is written for every face, in this order.
    auto group = [&](FaceGroup g) {
      Expect(line, kFaceLabels[g], f);
      return true;
    };
    if (group(kFgType)) {
      b.TypeRandvoorwaarde = LoadTypeKind();
      b.TEMPVERLOOP = CourseKind();
      b.VERLOOPSTRALING = RadiationKind();
      Skip();
      line = NextLine();
    }
    if (group(kFgAir)) {
      b.LUCHTTEMP = Temperature();
      b.Alfa = Dbl();
      Skip();
      line = NextLine();
    }
    auto& wt = b.WillekeurigTempVerloop;
    auto& ws = b.WillekeurigStralingVerloop;
    if (group(kFgNumbers)) {
      wt.NPUNTENL = Count(0, kMaxTablePoints);
      ws.NPUNTENSTR = Count(0, kMaxTablePoints);
      Skip();
      line = NextLine();
    }
    if (group(kFgArbTemp)) {
      for (int i = 1; i <= wt.NPUNTENL; ++i) TemperaturePointLine(wt.XBRANDL[i], wt.YBRANDL[i]);
      line = NextLine();
    }
    if (group(kFgArbRad)) {
      for (int i = 1; i <= ws.NPUNTENSTR; ++i) PointLine(ws.XBRANDSTR[i], ws.YBRANDSTR[i]);
      line = NextLine();
    }
    if (group(kFgBlock)) {
      b.BlokvormigTempVerloop.Q = Temperature();
      b.BlokvormigTempVerloop.Qduur = Dbl();
      b.BlokvormigStralingsVerloop.Q = Dbl();
      b.BlokvormigStralingsVerloop.Qduur = Dbl();
      Skip();
      line = NextLine();
    }
    if (group(kFgIso)) {
      b.IsoQDUUR = Dbl();
      b.EuroCodeDuur = Dbl();
      Skip();
      line = NextLine();
    }
    if (group(kFgSine)) {
      SineLine(b.SinusvormigTempVerloop, false);
      SineLine(b.SinusvormigTempVerloop, true);
      line = NextLine();
    }
    if (group(kFgHalfSine)) {
      auto& hs = b.HalfSinusStralingsverloop;
      hs.TotDUURSinusStraling = Dbl();
      hs.DUURSinusStraling = HalfSinePeriod();
      hs.StralingMaximum = Dbl();
      Skip();
      line = NextLine();
    }
    if (group(kFgRws)) {
      auto& rws = b.RWSBrandkromme;
      rws.NPUNTENLTan = Count(0, kMaxTablePoints);
      Skip();
      for (int i = 1; i <= rws.NPUNTENLTan; ++i) TemperaturePointLine(rws.XBRANDLTan[i], rws.YBRANDLTan[i]);
      rws.QDuurTan = DblLine();
      line = NextLine();
    }
    if (group(kFgCooling)) {
      b.RWSBrandkromme.InclAfkoelfase = BoolLine();
      line = NextLine();
    }
    if (group(kFgStartTemp)) {
      b.TEMPTNUL = TemperatureLine();
      line = NextLine();
    }
    if (group(kFgVirtual)) {
      b.VirtueleRand = BoolLine();
      line = NextLine();
    }
    if (group(kFgDirect)) {
      b.DirectOpgelegdeTemp = BoolLine();
      line = NextLine();
    }
    if (group(kFgConstant)) {
      b.ConstanteTemp = TemperatureLine();
      line = NextLine();
    }
    if (group(kFgBoltzmann)) {
      d_.BrandInclBoltzMannStraling[f] = BoolLine();
      line = NextLine();
    }
    if (group(kFgEmission)) {
      d_.EmissieOpp[f] = DblLine();
      line = NextLine();
    }
  }

  void ReadBorder() {
    std::string line = NextLine();  // "Plane no." of face 0
    for (;;) {
      for (int f = 0; f < 6; ++f) ReadFace(f, line);
      Expect(line, kPartlyType);
      {
        for (int f = 0; f < 6; ++f) {
          d_.TypeDeelOppervlak[f] = Kind({0, 1});
          Skip();
        }
        line = NextLine();
      }
      Expect(line, kPolygonPoints);
      {
        for (int f = 0; f < 6; ++f) {
          d_.AantalPolygoonPunten[f] = Count(0, std::numeric_limits<int>::max());
          // The file has no place for the polygon's points: a face read
          // from it is what it holds, the quadrilateral of its corners.
          d_.TypeDeelOppervlak[f] = 0;
          Skip();
        }
        line = NextLine();
      }
      Expect(line, kPartly);
      {
        for (int f = 0; f < 6; ++f) {
          for (int k = 1; k <= 4; ++k) PointLine(d_.Alfa[k][f], d_.Beta[k][f]);
          // 0 air, 1 fixed temperature, 2 virtual edge; older files hold 0 or 1.
          d_.RestVanDeRand[f] = static_cast<uint8_t>(Kind({0, 1, 2}));
          d_.Alpha[f] = Dbl();
          d_.TempLucht[f] = Temperature();
          d_.TempVast[f] = Temperature();
          Skip();
        }
        line = NextLine();
      }
      if (EndsSection(line)) break;
      // Anything else: the faces again, this line standing for "Plane no.".
    }
  }

  void ReadGraphics() {
    const std::string end = ReadGroups({kShowCategories, kShowPlane, kShowOuter, kShowLattice}, [&](int g) {
      switch (g) {
        case 0: {
          const int nc = std::clamp(d_.NCategorien, 0, kMaxCategories);
          d_.TekenenCategorie.resize(nc);
          for (int c = 0; c < nc; ++c) d_.TekenenCategorie[c] = BoolLine();
          break;
        }
        case 1:
          // A view setting: any other value than an axis shows no plane and
          // has no limits line.
          d_.KeuzePlotVlak = Kind([](int) { return true; }, [] { return std::string("-1, 0, 1, 2"); });
          Skip();
          switch (d_.KeuzePlotVlak) {
            case 0: PointLine(d_.MinXPlotVlak, d_.MaxXPlotVlak); break;
            case 1: PointLine(d_.MinYPlotVlak, d_.MaxYPlotVlak); break;
            case 2: PointLine(d_.MinZPlotVlak, d_.MaxZPlotVlak); break;
            default: break;
          }
          break;
        case 2: d_.AlleenBuitenOmtrek = BoolLine(); break;
        default:
          d_.WelkVlakKnopenZichtbaar = KindIn(0, 6);
          Skip();
          break;
      }
    });
    // An empty line ends the groups; the section's "&End" may still follow
    // it, after blank lines (a file edited by hand). What follows else is
    // for the reader of what comes after this section.
    if (TrimBlanks(end).empty()) {
      const std::size_t at = r_.Offset();
      std::string_view line;
      while (r_.ReadLine(line) && TrimBlanks(line).empty()) {
      }
      if (TrimBlanks(line) != kEnd || r_.Offset() == at) r_.MoveTo(at);
    }
  }

  // The face input older layouts do not hold, its groups in the writer's
  // order; the lines after them up to the section's end are a later
  // version's, passed over.
  void ReadFurtherBorder() {
    part_ = kSectionLabels[kFurtherBorder];
    std::string line = NextLine();
    Expect(line, kSecondSine);
    m_.DoubleSine = BoolLine();
    Expect(NextLine(), kModifiedDuration);
    for (int f = 0; f < 6; ++f) m_.BoundaryConditions[f].DuurGemodificeerdeKromme = DblLine();
    Expect(NextLine(), kRabtZtvTrain);
    for (int f = 0; f < 6; ++f) SetRabtZtvCurve(m_, f, BoolLine());
    while (TrimBlanks(NextLine()) != kEnd) {
    }
    part_ = nullptr;
  }

  // After the whole file: what the sections left must hang together, so
  // that no later reader of the record indexes past an array.
  void Finish() {
    int nx, ny, nz;
    // Each mesh part is checked block by block as it is read; this keeps the
    // arrays safe whatever the parts left.
    if (BlocksOverLimit(d_)) throw MeshOverLimit{lastBlockLine_};
    if (!NodeCountsFromBlocks(d_, nx, ny, nz)) throw ContentError();
    if (nx != d_.NX || ny != d_.NY || nz != d_.NZ) {
      // No "total dimensions" group was read: the counts follow the blocks.
      d_.NX = nx;
      d_.NY = ny;
      d_.NZ = nz;
    }
    SetBoundsFromBlocks(d_);
    d_.CategorieNummer.resize(static_cast<std::size_t>(NodeTotal(d_)) + 1);
    const int nc = std::max(d_.NCategorien, 0);
    SizeCategoryArrays(d_, nc);
    for (std::size_t i = 1; i < d_.CategorieNummer.size(); ++i)
      if (d_.CategorieNummer[i] > nc) {
        std::string known;
        for (int c = 0; c <= nc; ++c) known += (c == 0 ? "" : ", ") + std::to_string(c);
        throw UnknownValueError{r_.LineNumberAt(highestCategoryAt_), std::to_string(highestCategory_), known};
      }
    // The file holds each face's RWS table without cooling phase, not the
    // one with it.
    for (int f = 0; f < 6; ++f) BuildRwsTablesNotHeld(m_.BoundaryConditions[f], true, false);
  }

  ProblemModel& m_;
  TData3D& d_;
  int highestCategory_ = 0;
  std::size_t highestCategoryAt_ = 0;
  // Where the line NextLine read last begins.
  std::size_t lastLineAt_ = 0;
  // The line of the last mesh block read.
  std::size_t lastBlockLine_ = 0;
  std::optional<ValuesAfterGroupError> valuesAfterGroup_;
};

// Steps 1 to 4 of every read; false when there is nothing to read.
bool StartRead3D(const std::string* fileName) {
  ProblemModel& m = Model();
  m.Is3D = true;
  if (fileName && fileName->empty()) return false;
  m.ResultsValid = false;
  m.ReadFailed = false;
  NewProblem();
  return true;
}

void ResetForReading() {
  NewProblem();
  InitBoundaryConditions(true);
  Model().BoundaryConditions.resize(6);
}

bool ReadText3D(std::string_view text) {
  ResetForReading();
  try {
    return RunProjectReader<Reader3D>(text, Model());
  } catch (const MeshOverLimit& e) {
    ShowMeshOverLimit(e.line);
    Model().ReadFailed = true;
    return false;
  }
}

constexpr ProjectLoadSteps kLoad3D{StartRead3D, ReadText3D};

}  // namespace

std::string Project3DText() {
  ProblemModel& m = Model();
  if (!PrepareModelForWriting(m)) return {};
  return WriteText(m);
}

std::string ViewChoicesText3D(const TData3D& d) {
  // The categories as the writer sizes them (PrepareModelForWriting).
  const int nc = std::clamp(d.NCategorien, 1, kMaxCategories);
  std::vector<bool> shown = d.TekenenCategorie;
  if (shown.empty()) shown.assign(nc, true);
  shown.resize(nc, true);
  FileLineWriter w;
  WriteGraphics(w, d, shown);
  return w.Str();
}

void SaveProject3D(const std::string& fileName) {
  ProblemModel& m = Model();
  const std::string name = HasExtension(fileName) ? fileName : fileName + kExtension3D;
  if (!CheckPathLength(name)) {
    m.OperationFailed = true;
    return;
  }
  m.ResultsValid = false;
  if (FileInUse(name)) {
    ShowWriteError(945);
    m.OperationFailed = true;
    return;
  }
  if (!PrepareModelForWriting(m)) {
    // The mesh blocks cannot make a mesh that fits in memory.
    ShowMessageBox(Txt(1007), MsgKind::Error, MbOK);
    m.OperationFailed = true;
    return;
  }
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult written = ReplaceFileContents(name, WriteText(m), &problem);
  if (written != FileWriteResult::Ok && problem != FileWriteProblem::None) {
    ShowMessageBox(Txt(FileWriteProblemText(problem)), MsgKind::Error, MbOK);
    m.OperationFailed = true;
    return;
  }
  switch (written) {
    case FileWriteResult::Ok:
      return;
    case FileWriteResult::DiskFull:
      ShowMessageBox(Txt(kDiskFullText), MsgKind::Error, MbOK);
      m.OperationFailed = true;
      return;
    case FileWriteResult::CannotCreate:
    case FileWriteResult::NotRegularFile:
    case FileWriteResult::WriteFailed:
      ShowWriteError(946);
      m.OperationFailed = true;
      return;
  }
}

void LoadProject3D(const std::string& fileName) { LoadProjectFile(fileName, kLoad3D); }

void LoadProject3DFromText(std::string_view text) { LoadProjectText(text, kLoad3D); }

bool CheckPathLength(const std::string& path) {
  // Characters, not bytes: a UTF-8 continuation byte starts no character.
  std::size_t characters = 0;
  for (unsigned char ch : path) characters += (ch & 0xC0) != 0x80;
  if (characters > kMaxPathLength) {
    ShowMessageBox(Txt(1006), MsgKind::Error, MbOK);
    return false;
  }
  return true;
}

ProjectFileFilterData SetProjectFileFilters() {
  ProjectFileFilterData data;
  data.Entries = {{"Kalorvisto (*.Kalorvisto)", "*.Kalorvisto"}, {"Kalorvisto3D(*.Kalorvisto3D)", "*.Kalorvisto3D"}};
  for (const auto& e : data.Entries) {
    if (!data.Filter.empty()) data.Filter += '|';
    data.Filter += e.Description + '|' + e.Pattern;
  }
  data.DefaultExtension = "Kalorvisto";
  return data;
}

}  // namespace kalorvisto
