/*
 * Edits the loaded part of a 3D face, and the load on the rest of it, in the TData3D it is given.
 * Faces run from 0 to 5; a store for any other face changes nothing. Corners count from 1 in Alfa
 * and Beta, while polygon points count from 1 for the caller and from 0 in PolygoonPunten. The
 * count sizes the point list and a typed point can raise the count; StorePageChoice has to follow
 * either change, because it sets the TypeDeelOppervlak that FacesWithPolygon and the note read.
 */
#include "input/face_load_logic.h"

#include <algorithm>
#include <cmath>

#include "input/boundary_logic.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {
// Entry 0 is unused, as corners count from 1. Corners 1 to 4 are (0, 0), (0, 1), (1, 1) and (1, 0)
// as alpha, beta.
constexpr double kWholeAlfa[5] = {0, 0, 0, 1, 1};
constexpr double kWholeBeta[5] = {0, 0, 1, 1, 0};
bool ValidFace(int face) { return face >= 0 && face < 6; }
}  // namespace

bool IsEntireFace(const TData3D& d, int face) {
  if (!ValidFace(face)) return true;
  for (int c = 1; c <= 4; ++c)
    if (d.Alfa[c][face] != kWholeAlfa[c] || d.Beta[c][face] != kWholeBeta[c]) return false;
  return true;
}

void SetEntireFace(TData3D& d, int face) {
  if (!ValidFace(face)) return;
  for (int c = 1; c <= 4; ++c) {
    d.Alfa[c][face] = kWholeAlfa[c];
    d.Beta[c][face] = kWholeBeta[c];
  }
}

double ClampFraction(double x) {
  // std::clamp would hand a NaN back unchanged, since all its comparisons fail.
  if (std::isnan(x)) return 0;
  return std::clamp(x, 0.0, 1.0);
}

double StoreCornerFraction(TData3D& d, int face, int index, double x) {
  if (!ValidFace(face) || index < 0 || index > 7) return 0;
  // Indexes 0 to 3 go to Alfa and 4 to 7 to Beta: index 6 is Beta[3], as 6 % 4 + 1 = 3.
  x = ClampFraction(x);
  (index < 4 ? d.Alfa : d.Beta)[index % 4 + 1][face] = x;
  return x;
}

double CornerFraction(const TData3D& d, int face, int index) {
  if (!ValidFace(face) || index < 0 || index > 7) return 0;
  return (index < 4 ? d.Alfa : d.Beta)[index % 4 + 1][face];
}

void StoreRestKind(TData3D& d, int face, int kind) {
  if (ValidFace(face)) d.RestVanDeRand[face] = static_cast<uint8_t>(std::clamp(kind, 0, 2));
}

bool StoreRestTransition(TData3D& d, int face, double x) {
  if (!ValidFace(face)) return false;
  // The negated test refuses a NaN together with zero and negative values.
  if (!(x > 0)) {
    ShowMessageBox(Txt(kTxtAlfaNotPositive), MsgKind::Error, MbOK);
    return false;
  }
  d.Alpha[face] = x;
  return true;
}

void StoreRestAirTemperature(TData3D& d, int face, double x) {
  // A value that is not finite is dropped before the absolute-zero test and so gives no message.
  if (ValidFace(face) && std::isfinite(x) && !RefuseBelowAbsoluteZero(x)) d.TempLucht[face] = x;
}

void StoreRestFixedTemperature(TData3D& d, int face, double x) {
  if (ValidFace(face) && std::isfinite(x) && !RefuseBelowAbsoluteZero(x)) d.TempVast[face] = x;
}

std::optional<int> TakePolygonCount(const std::string& text) {
  std::string digits = text;
  StripToIntegerChars(digits);
  // Leaves digits only, which the loop below relies on when it subtracts '0' from each character.
  digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
               digits.end());
  if (digits.empty()) return std::nullopt;
  // The field takes nine digits at most (as the count spin boxes do);
  // anything longer is read from its first eighteen, far above the limit.
  long long n = 0;
  // Eighteen digits stay below 10^18, which a long long holds without overflow.
  for (std::size_t i = 0; i < digits.size() && i < 18; ++i) n = n * 10 + (digits[i] - '0');
  if (n < 3 || n > kMaxPolygonPoints) {
    ShowMessageBox(CountOutOfRangeMessage(n, 3, kMaxPolygonPoints), MsgKind::Error, MbOK);
    return std::nullopt;
  }
  return static_cast<int>(n);
}

void StorePolygonCount(TData3D& d, int face, int count) {
  if (!ValidFace(face)) return;
  count = std::clamp(count, 3, kMaxPolygonPoints);
  d.AantalPolygoonPunten[face] = count;
  // Lowering the count from 6 to 4 discards points 5 and 6; raising it again brings them back as
  // (0, 0).
  d.PolygoonPunten[face].resize(static_cast<std::size_t>(count), {0.0, 0.0});
}

void StorePolygonPoint(TData3D& d, int face, int n, double alpha, double beta) {
  if (!ValidFace(face) || n < 1 || n > kMaxPolygonPoints) return;
  // The file stores the count with the face: a typed point never leaves a
  // polygon face with fewer points than the page shows.
  if (d.AantalPolygoonPunten[face] < std::max(n, 3)) StorePolygonCount(d, face, std::max(n, 3));
  auto& points = d.PolygoonPunten[face];
  // The count test above does not cover a list shorter than its stored count, so the size is
  // checked on its own before the write.
  if (static_cast<int>(points.size()) < n) points.resize(static_cast<std::size_t>(n), {0.0, 0.0});
  points[n - 1] = {ClampFraction(alpha), ClampFraction(beta)};
}

bool PolygonTyped(const TData3D& d, int face) {
  if (!ValidFace(face)) return false;
  const auto& points = d.PolygoonPunten[face];
  // Points beyond the count are ignored. A negative count becomes 0 before the cast, which would
  // otherwise turn it into a huge unsigned number.
  const std::size_t used = std::min(points.size(), static_cast<std::size_t>(std::max(d.AantalPolygoonPunten[face], 0)));
  for (std::size_t p = 0; p < used; ++p)
    if (points[p][0] != 0.0 || points[p][1] != 0.0) return true;
  return false;
}

void StorePageChoice(TData3D& d, int face, int page) {
  if (!ValidFace(face)) return;
  d.TypeDeelOppervlak[face] = page == 1 && PolygonTyped(d, face) ? 1 : 0;
}

std::vector<int> FacesWithPolygon(const ProblemModel& m) {
  std::vector<int> faces;
  for (int f = 0; f < 6; ++f) {
    // The size test comes first because the list may hold fewer than six entries; a face without
    // one counts as not virtual.
    const bool virtualEdge = f < static_cast<int>(m.BoundaryConditions.size()) && m.BoundaryConditions[f].VirtueleRand;
    if (m.Data3D.TypeDeelOppervlak[f] == 1 && !virtualEdge) faces.push_back(f);
  }
  return faces;
}

std::string FaceTabTitle(int face) {
  static const char* const kPlanes[6] = {"X-Y ", "X-Y ", "Y-Z ", "Y-Z ", "X-Z ", "X-Z "};
  static const char* const kPlaces[6] = {"; Z=0", "; Z=Zmax", "; X=0", "; X=Xmax", "; Y=0", "; Y=Ymax"};
  if (!ValidFace(face)) return {};
  return kPlanes[face] + Txt(749) + kPlaces[face];
}

std::string PolygonNotLoadedNote(const ProblemModel& m) {
  const std::vector<int> faces = FacesWithPolygon(m);
  if (faces.empty()) return {};
  std::string list;
  for (int f : faces) list += (list.empty() ? "\"" : ", \"") + FaceTabTitle(f) + "\"";
  return FillIn(Txt(kTxtPolygonNotLoaded), {list});
}

}  // namespace kalorvisto
