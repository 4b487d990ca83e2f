/*
 * Keeps the single view state and the single set of marking values that last the whole run, moves
 * display options between them, the model and the settings store, and does the arithmetic behind
 * picking, marking and animating. Picking works on the pixel positions the last picture left,
 * while marking by coordinates walks the mesh itself; the two count nodes differently, from 0 and
 * from 1. The message builders supply the text for a number or point the mesh does not have. The
 * animation steps hold their progress in small structs that are advanced once per tick, so they
 * need no timer or window of their own.
 */
#include "views3d/view_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {

// The function-local static is built on the first call and the same object is returned by
// reference ever after, so a change made through one caller is seen by the others.
ViewState3D& View3DState() {
  static ViewState3D state;
  return state;
}

View3DShared& View3DValues() {
  static View3DShared values;
  return values;
}

// The options are spread over three owners: the model's 3D data, the view state and the shared
// values. Section and key names often differ from the field they fill, such as RasterTonen3D for
// Rasterlijnen, so follow the strings when pairing this with SaveDisplaySettings.
void LoadDisplaySettings() {
  TData3D& d = Model().Data3D;
  ViewState3D& v = View3DState();
  View3DShared& s = View3DValues();
  d.KnoopnummersPlotten = ReadBoolSetting("KnopenPlotten", "KnopenPlotten", true, false);
  d.KnoopnummersIndicatie = ReadBoolSetting("KnoopIndicaties", "KnoopIndicaties", true, false);
  d.DiameterKnopen = ReadIntSettingInRange("KnoopDiameter", "CodeKnoopDiameter", 1, 5, 1, 1);
  d.VolumeEntiteitenTonen = ReadBoolSetting("VolumeEntiteitenTonen", "VolumeEntiteitenTonen", true, false);
  d.OvergangSymbolenTonen = ReadBoolSetting("OvergangSymbolenTonen", "OvergangSymbolenTonen", true, false);
  // Axes count from 1 to 3 and element 0 stays unused; the number becomes part of the key, so axis
  // 2 is stored under NormaleRichtingAssen2.
  for (int a = 1; a <= 3; ++a) {
    const std::string key = "NormaleRichtingAssen" + std::to_string(a);
    v.NormaleRichtingAssen[a] = ReadBoolSetting(key, key, true, false);
  }
  v.AssenTekenen3D = ReadBoolSetting("AssenTekenen3D", "AssenTekenen3D", true, true);
  v.AsVerdeling3D = ReadBoolSetting("AsVerdeling3D", "AsVerdeling3D", true, true);
  d.Rasterlijnen = ReadBoolSetting("RasterTonen3D", "RasterTonen3D", true, false);
  v.GeheleScherm3D = ReadBoolSetting("GeheleScherm3D", "GeheleScherm3D", true, true);
  Model().VectorFormatToClipboard = ReadBoolSetting("VectorFormatToClipboard", "VectorFormatToClipboard", false, false);
  d.OverallesSchalen = ReadBoolSetting("OverallesSchalen", "OverallesSchalen", true, false);
  // Only the stored value 1 means portrait; other integers give false, and saving writes that back
  // as 0.
  s.PrintPortrait = ReadIntSetting("GrafischeRichting", "CodeDirectionGrafics", 1, 1) == 1;
  d.WelkVlakKnopenZichtbaar = ReadIntSettingInRange("WelkVlakKnopenZichtbaar", "WelkVlakKnopenZichtbaar", 0, 6, 0, 0);
  d.GifAnimatie = ReadBoolSetting("GifAnimatie", "GifAnimatie", false, false);
  s.FontNaamMain = ReadStringSetting("AlgemeneFontEigenschappen", "AlgemeneFontNaam", "Arial", "Arial");
  v.AlgemeneFontGrootte = ReadIntSettingInRange("AlgemeneFontEigenschappen", "AlgemeneFontGrootte", 1, 200, 10, 10);
  s.FontOpnieuwIngesteld = ReadBoolSetting("AlgemeneFontEigenschappen", "FontOpnieuwIngesteld", false, false);
}

// Each section and key here must stay identical to the one LoadDisplaySettings reads, or the
// option falls back to its default at the next load.
void SaveDisplaySettings() {
  const TData3D& d = Model().Data3D;
  const ViewState3D& v = View3DState();
  const View3DShared& s = View3DValues();
  WriteBoolSetting("KnopenPlotten", "KnopenPlotten", d.KnoopnummersPlotten);
  WriteBoolSetting("KnoopIndicaties", "KnoopIndicaties", d.KnoopnummersIndicatie);
  WriteIntSetting("KnoopDiameter", "CodeKnoopDiameter", d.DiameterKnopen);
  WriteBoolSetting("VolumeEntiteitenTonen", "VolumeEntiteitenTonen", d.VolumeEntiteitenTonen);
  WriteBoolSetting("OvergangSymbolenTonen", "OvergangSymbolenTonen", d.OvergangSymbolenTonen);
  for (int a = 1; a <= 3; ++a) {
    const std::string key = "NormaleRichtingAssen" + std::to_string(a);
    WriteBoolSetting(key, key, v.NormaleRichtingAssen[a]);
  }
  WriteBoolSetting("AssenTekenen3D", "AssenTekenen3D", v.AssenTekenen3D);
  WriteBoolSetting("AsVerdeling3D", "AsVerdeling3D", v.AsVerdeling3D);
  WriteBoolSetting("RasterTonen3D", "RasterTonen3D", d.Rasterlijnen);
  WriteBoolSetting("GeheleScherm3D", "GeheleScherm3D", v.GeheleScherm3D);
  WriteBoolSetting("VectorFormatToClipboard", "VectorFormatToClipboard", Model().VectorFormatToClipboard);
  WriteBoolSetting("OverallesSchalen", "OverallesSchalen", d.OverallesSchalen);
  WriteIntSetting("GrafischeRichting", "CodeDirectionGrafics", s.PrintPortrait ? 1 : 0);
  WriteIntSetting("WelkVlakKnopenZichtbaar", "WelkVlakKnopenZichtbaar", d.WelkVlakKnopenZichtbaar);
  WriteBoolSetting("GifAnimatie", "GifAnimatie", d.GifAnimatie);
  WriteStringSetting("AlgemeneFontEigenschappen", "AlgemeneFontNaam", s.FontNaamMain);
  WriteIntSetting("AlgemeneFontEigenschappen", "AlgemeneFontGrootte", v.AlgemeneFontGrootte);
  WriteBoolSetting("AlgemeneFontEigenschappen", "FontOpnieuwIngesteld", s.FontOpnieuwIngesteld);
}

void MarksForProblem(View3DShared& s, uint64_t problem) {
  // Matching serial numbers keep what the user typed, so this can be called whenever a view opens.
  // Storing the new number at the end makes a second call for the same problem do nothing.
  if (s.MarksOfProblem == problem) return;
  s.XRoosterPt = s.YRoosterPt = s.ZRoosterPt = 0;
  s.MarkerRastPt = 1;
  s.MarksOfProblem = problem;
}

bool PickNode(WaardenOpSchermTypeN& positions, int vertices, int x, int y, int width, int height,
              uint32_t& knoopNr, int64_t marked) {
  // The smallest of the three sizes bounds the loop, so a vertex count that is ahead of the stored
  // positions cannot index past either array.
  const int n = std::min<int>(vertices, static_cast<int>(std::min(positions.X.size(), positions.Y.size())));
  // Clamps node i into the picture; true when it lies within the pick
  // radius of 4 pixels, rounded as the distance is shown.
  const auto near = [&](int i) {
    int& px = positions.X[static_cast<std::size_t>(i)];
    int& py = positions.Y[static_cast<std::size_t>(i)];
    // std::clamp requires its upper bound not to lie below the lower one, hence the max with 0 for
    // a negative width or height.
    px = std::clamp(px, 0, std::max(0, width));
    py = std::clamp(py, 0, std::max(0, height));
    const long dx = px - x, dy = py - y;
    // Rounding widens the radius slightly: an offset of (4, 2) is 4.47 pixels, rounds to 4 and
    // hits, while (3, 4) is 5 and misses.
    return std::nearbyint(std::sqrt(static_cast<double>(dx * dx + dy * dy))) <= 4;
  };
  // The marked node is tried before the loop, because the loop would return a lower-numbered node
  // lying on the same pixels.
  if (marked >= 0 && marked < n && near(static_cast<int>(marked))) {
    knoopNr = static_cast<uint32_t>(marked);
    return true;
  }
  for (int i = 0; i < n; ++i) {
    if (near(i)) {
      knoopNr = static_cast<uint32_t>(i);
      return true;
    }
  }
  // A miss yields a number one past the last node, so check the return value before using knoopNr
  // as an index.
  knoopNr = static_cast<uint32_t>(std::max(0, vertices));
  return false;
}

long LeadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The post-increment steps past the sign while reading it. Digits must follow directly: "-12abc"
  // gives -12, but "- 5" gives 0 because the blank ends the number.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    any = true;
    if (value < 1'000'000'000L) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (!any) return 0;
  return negative ? -value : value;
}

namespace {

constexpr int kTxtGridPoint = 9320;          // "Rasterpunt " + typed
constexpr int kTxtNodeOutside = 9321;        // + the node count
constexpr int kTxtNothingMarked = 9322;
constexpr int kTxtThePoint = 9323;           // + (x; y; z)
constexpr int kTxtPointOutside = 9324;       // + first corner
constexpr int kTxtPointOutsideTo = 9325;     // + last corner
constexpr int kTxtNoMeshYet = 9326;

std::string Coordinate(double v) {
  std::string s = FormatNumber(v, 8, 8, 3);
  // Strips the blanks that pad the formatted number, so they do not open gaps inside the
  // parentheses of Triple.
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? s : s.substr(first);
}

std::string Triple(double x, double y, double z) {
  return "(" + Coordinate(x) + "; " + Coordinate(y) + "; " + Coordinate(z) + ")";
}

}  // namespace

std::string NodeOutsideMeshMessage(const std::string& typed, int64_t nodeTotal) {
  if (nodeTotal < 1) return Txt(kTxtNoMeshYet);
  // Blank input leaves `shown` empty; without that case, substr would be called with npos as its
  // start and throw.
  const auto first = typed.find_first_not_of(" \t");
  const auto last = typed.find_last_not_of(" \t");
  const std::string shown = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
  // The pieces are joined with nothing between them, so blanks around the number and the count
  // have to come from the texts themselves.
  return Txt(kTxtGridPoint) + shown + Txt(kTxtNodeOutside) + std::to_string(nodeTotal) + Txt(kTxtNothingMarked);
}

std::string PointOutsideMeshMessage(const TData3D& d, double x, double y, double z) {
  const auto& c = d.RasterCoordinaten;
  // The order matters: NX of at least 1 and the outer size are checked before c[0] is read, and
  // c[0] before c[0][0]. Only the first plane and row are measured, so the array must be
  // rectangular for the far corner to exist.
  if (d.NX < 1 || d.NY < 1 || d.NZ < 1 || static_cast<int>(c.size()) < d.NX || c[0].size() < static_cast<size_t>(d.NY) ||
      c[0][0].size() < static_cast<size_t>(d.NZ))
    return Txt(kTxtNoMeshYet);
  const VectorType& from = c[0][0][0];
  const VectorType& to = c[d.NX - 1][d.NY - 1][d.NZ - 1];
  return Txt(kTxtThePoint) + Triple(x, y, z) + Txt(kTxtPointOutside) + Triple(from.x, from.y, from.z) +
         Txt(kTxtPointOutsideTo) + Triple(to.x, to.y, to.z) + Txt(kTxtNothingMarked);
}


// Walks the nodes in numbering order, z fastest and x slowest, so node (i, j, k) has number
// i·NY·NZ + j·NZ + k + 1. A point between nodes goes to the next one up: with planes at x = 0, 1,
// 2, NY = NZ = 2 and the point (0.5, 0, 0), plane 0 uses up numbers 1 to 4 and the result is 5.
uint32_t NodeByCoordinates(TData3D& d, double X, double Y, double Z) {
  const auto& c = d.RasterCoordinaten;
  if (d.NX <= 0 || d.NY <= 0 || d.NZ <= 0 || static_cast<int>(c.size()) < d.NX ||
      static_cast<int>(c[0].size()) < d.NY || static_cast<int>(c[0][0].size()) < d.NZ)
    return 0;
  // The offsets are distances from the first node: a point is in the mesh
  // from 0 up to the last node's distance along each axis, give or take
  // what the summed spacings lose to rounding.
  const VectorType& first = c[0][0][0];
  const VectorType& last = c[d.NX - 1][d.NY - 1][d.NZ - 1];
  const double reach[3] = {std::fabs(last.x - first.x), std::fabs(last.y - first.y), std::fabs(last.z - first.z)};
  const double point[3] = {X, Y, Z};
  double slack[3];
  for (int a = 0; a < 3; ++a) {
    // The slack grows with the mesh but has a floor: a reach of 10 allows 1e-8, a reach of 0.2 or
    // 0 allows 1e-9.
    slack[a] = 1e-9 * std::max(1.0, reach[a]);
    // Written as a negated "inside" test so that a NaN coordinate, for which both comparisons are
    // false, is rejected too.
    if (!(point[a] >= -slack[a] && point[a] <= reach[a] + slack[a])) return 0;
  }
  uint32_t counter = 1;
  // The flags are never reset. A rises at the first node of a plane, B then at the first node of a
  // row in that plane, and C along that row, so each search continues where the one before it
  // stopped. This relies on planes and rows that line up with the axes.
  bool A = false, B = false, C = false;
  double ox = 0, dx = 0, dy = 0, dz = 0;
  for (int i = 0; i < d.NX; ++i) {
    double oy = 0;
    for (int j = 0; j < d.NY; ++j) {
      double oz = 0;
      for (int k = 0; k < d.NZ; ++k) {
        const VectorType& p = c[i][j][k];
        // The last plane has no next neighbour and takes the spacing before it; an axis with one
        // node gets 0. The rows and layers below follow the same pattern.
        dx = i < d.NX - 1 ? std::fabs(c[i + 1][j][k].x - p.x) : (i > 0 ? std::fabs(p.x - c[i - 1][j][k].x) : 0.0);
        dy = j < d.NY - 1 ? std::fabs(c[i][j + 1][k].y - p.y) : (j > 0 ? std::fabs(p.y - c[i][j - 1][k].y) : 0.0);
        dz = k < d.NZ - 1 ? std::fabs(c[i][j][k + 1].z - p.z) : (k > 0 ? std::fabs(p.z - c[i][j][k - 1].z) : 0.0);
        d.DeltaX = dx;
        d.DeltaY = dy;
        d.DeltaZ = dz;
        if (ox >= X - slack[0]) A = true;
        if (A && oy >= Y - slack[1]) B = true;
        if (A && B && oz >= Z - slack[2]) C = true;
        if (A && B && C) return counter;
        ++counter;
        oz += dz;
      }
      // oz, oy and ox are running distances from the first node, each advanced only after its own
      // layer, row or plane is finished; the comparisons above therefore see the current node's
      // offset.
      oy += dy;
    }
    ox += dx;
  }
  return 0;
}

// Higher positions run faster: 1 gives 1000 ms and 1000 gives 1 ms. Clamping keeps the interval
// from reaching zero or below.
int AnimationInterval(int speed) { return 1001 - std::clamp(speed, 1, 1000); }

int GifFrameDelay(int speed) {
  // Milliseconds become hundredths: position 500 is 501 ms and gives 50, while position 1000 is 1
  // ms, rounds to 0 and is raised to 2.
  const int hundredths = static_cast<int>(std::nearbyint(AnimationInterval(speed) / 10.0));
  return std::max(2, hundredths);
}

EyeRotation StartRotation(double a, double b) {
  EyeRotation r;
  // The start angle on the side of the axis where the eye stands.
  r.phi = (a == 0 && b == 0) ? 0.0 : std::atan2(b, a);
  // The radius is fixed here and reused by every step, so rounding does not make the eye drift
  // inward or outward. If the eye is moved by other means, start again, since StepRotation
  // overwrites a and b from the stored values.
  r.radius = std::sqrt(a * a + b * b);
  return r;
}

void StepRotation(EyeRotation& r, double& a, double& b) {
  r.phi += r.delta;
  // One subtraction is enough for a positive step smaller than a full turn; the default step comes
  // round in 60 ticks.
  if (r.phi > 6.283185307179586) r.phi -= 6.283185307179586;
  a = r.radius * std::cos(r.phi);
  b = r.radius * std::sin(r.phi);
}

// Without recording, `next` is left alone, so playing resumes at the tab where it stopped.
void TimeAnimation::Start(bool record) {
  recording = record;
  // A recording holds every tab once, from the start.
  if (record) next = 1;
}

TimeAnimation::Step TimeAnimation::Tick() {
  Step s;
  const int last = std::max(0, outputTimes);
  // outputTimes may change between ticks; a position that no longer exists starts over at tab 0.
  if (next < 1 || next > last + 1) next = 1;
  s.tab = next - 1;
  ++next;
  if (next > last + 1) next = 1;
  // Set before `recording` is cleared below, so the last tab still gets its frame. With
  // outputTimes = 2 a recording yields tabs 0, 1 and 2, and the third tick also reports the end.
  s.addFrame = recording;
  if (recording && s.tab == last) {
    s.endRecording = true;
    recording = false;
  }
  return s;
}

std::string GifFileName(const std::string& projectName) {
  if (IsUntitled(projectName)) return {};
  return RemoveExtension(projectName) + ".gif";
}

double ClampEyeAngleDegrees(double degrees) {
  // The default angle of a view from far away is well below a degree.
  if (!std::isfinite(degrees)) return kMinEyeAngleDegrees;
  return std::clamp(degrees, kMinEyeAngleDegrees, kMaxEyeAngleDegrees);
}

}  // namespace kalorvisto
