#include "model3d/mesh_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/message_box.h"
#include "platform/parallel_for.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kDouglasGunn = 1;
constexpr int kGridErrorText = 1007;

bool AxisExtent(int blocks, const std::vector<double>& length, const std::vector<int>& intervals, int& nodes,
                double& upper) {
  if (blocks < 1 || blocks > kMaxMeshBlocks) return false;
  if (length.size() < static_cast<std::size_t>(blocks) || intervals.size() < static_cast<std::size_t>(blocks))
    return false;
  long long n = 1;
  double sum = 0;
  for (int b = 0; b < blocks; ++b) {
    if (intervals[b] < 1 || !std::isfinite(length[b]) || length[b] <= 0) return false;
    n += intervals[b];
    if (n > kMaxNodes3D) return false;
    sum += length[b];
  }
  nodes = static_cast<int>(n);
  upper = sum;
  return std::isfinite(sum);
}

// The node coordinates along one axis, accumulated block by block: the first
// block gives its intervals + 1 nodes from 0, every further block its
// intervals, each one step of that block beyond the previous node.
std::vector<double> AxisCoordinates(int blocks, const std::vector<double>& length, const std::vector<int>& intervals,
                                    int nodes) {
  std::vector<double> c;
  c.reserve(static_cast<std::size_t>(nodes));
  c.push_back(0.0);
  for (int b = 0; b < blocks; ++b) {
    const double step = length[b] / intervals[b];
    for (int s = 0; s < intervals[b]; ++s) c.push_back(c.back() + step);
  }
  return c;
}

// Sizes a to nx × ny × nz entries of `value`, plane by plane on the worker
// threads. Rows that are long enough already keep their storage and only
// have their values written: making them anew would cost an allocation and
// the first touch of every row.
template <typename T>
void Size3D(std::vector<std::vector<std::vector<T>>>& a, int nx, int ny, int nz, T value) {
  a.resize(static_cast<std::size_t>(nx));
  ParallelFor(0, nx, static_cast<int64_t>(nx) * ny * nz, [&](int64_t ib, int64_t ie) {
    for (int64_t i = ib; i < ie; ++i) {
      auto& plane = a[static_cast<std::size_t>(i)];
      plane.resize(static_cast<std::size_t>(ny));
      for (auto& row : plane) row.assign(static_cast<std::size_t>(nz), value);
    }
  });
}

// Adres follows from (i, j, k) always; the transition flags are cleared.
// Each row of Adres is sized and numbered in one pass: rows that are long
// enough already keep their storage, and the numbers are written once.
void NumberNodesAndClearFlags(TData3D& d) {
  d.Adres.resize(static_cast<std::size_t>(d.NX) + 1);
  ParallelFor(0, d.NX + 1, static_cast<int64_t>(d.NX) * d.NY * d.NZ, [&](int64_t ib, int64_t ie) {
    for (int i = static_cast<int>(ib); i < ie; ++i) {
      auto& plane = d.Adres[static_cast<std::size_t>(i)];
      plane.resize(static_cast<std::size_t>(d.NY) + 1);
      uint32_t n = i == 0 ? 0 : static_cast<uint32_t>(static_cast<int64_t>(i - 1) * d.NY * d.NZ) + 1;
      for (int j = 0; j <= d.NY; ++j) {
        auto& row = plane[static_cast<std::size_t>(j)];
        row.resize(static_cast<std::size_t>(d.NZ) + 1);
        row[0] = 0;
        if (i == 0 || j == 0) {
          std::fill(row.begin(), row.end(), uint32_t{0});
          continue;
        }
        for (int k = 1; k <= d.NZ; ++k) row[static_cast<std::size_t>(k)] = n++;
      }
    }
  });
  Size3D(d.RandKnoopXr, d.NX, d.NY, d.NZ, false);
  Size3D(d.RandKnoopYr, d.NX, d.NY, d.NZ, false);
  Size3D(d.RandKnoopZr, d.NX, d.NY, d.NZ, false);
}

bool MatchesMesh(const TData3D& d) {
  if (d.NX < 1 || d.NY < 1 || d.NZ < 1) return false;
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  if (n > kMaxNodes3D || d.CategorieNummer.size() < static_cast<std::size_t>(n) + 1) return false;
  if (d.RasterCoordinaten.size() != static_cast<std::size_t>(d.NX)) return false;
  for (const auto& plane : d.RasterCoordinaten) {
    if (plane.size() != static_cast<std::size_t>(d.NY)) return false;
    for (const auto& row : plane)
      if (row.size() != static_cast<std::size_t>(d.NZ)) return false;
  }
  return true;
}

// One line of nodes along an axis: the categories and the coordinates of its
// nodes 1..M (index 0 unused), and the flags to set.
struct NodeLine {
  std::vector<int> c;
  std::vector<double> x;
};

// Marks the transition nodes of one line (flag(m) sets node m of the line).
template <typename Flag>
void MarkLine(const TData3D& d, int axis, const NodeLine& line, Flag flag) {
  const int M = static_cast<int>(line.c.size()) - 1;
  const int layers = std::min<int>(d.NVolumesLagen, static_cast<int>(std::min({d.LagenVorm.Richting.size(),
                                                     d.LagenVorm.LaagsteWaarde.size(), d.LagenVorm.HoogsteWaarde.size()})));
  // A line that starts inside a layer (the first layer volume starting at 0)
  // begins with the second kind of transition.
  bool F = layers > 0 && d.LagenVorm.LaagsteWaarde[0] == 0.0;
  const auto& c = line.c;
  const auto& x = line.x;
  for (int m = 3; m <= M - 2; ++m) {
    if (!(c[m - 2] != c[m + 2] && c[m - 1] != c[m + 1] && c[m - 1] == c[m])) continue;
    int s = 0;
    for (int v = 0; v < layers; ++v) {
      if (d.LagenVorm.Richting[v] != axis) continue;
      const double b = F ? d.LagenVorm.HoogsteWaarde[v] : d.LagenVorm.LaagsteWaarde[v];
      if (x[m] < b && b < x[m + 1]) {
        bool beyond = std::fabs(b - x[m]) > std::fabs(b - x[m + 1]);
        if (axis == 2 && !F) beyond = beyond && std::fabs(b - x[m + 1]) > 1e-7;
        s = beyond ? 1 : 0;
      }
    }
    flag(F ? m + s : m + 1 + s);
    F = !F;
  }
}

// Marks the transition flags along `axis`, one line of nodes along it at a
// time, on the worker threads. The parts split over i, or over j for lines
// along x, so that no two parts set bits of one row of flags (a row runs
// along the last index); each part keeps a line of its own.
void MarkTransitionsAlong(TData3D& d, int axis, std::vector<std::vector<std::vector<bool>>>& flags) {
  const int n[3] = {d.NX, d.NY, d.NZ};
  const int outer = axis == 0 ? 1 : 0;
  const int inner = 3 - axis - outer;
  ParallelFor(1, n[outer] + 1, static_cast<int64_t>(d.NX) * d.NY * d.NZ, [&](int64_t ob, int64_t oe) {
    NodeLine line;
    line.c.assign(n[axis] + 1, 0);
    line.x.assign(n[axis] + 1, 0.0);
    int idx[3];
    for (int o = static_cast<int>(ob); o < oe; ++o)
      for (int q = 1; q <= n[inner]; ++q) {
        idx[outer] = o;
        idx[inner] = q;
        for (int m = 1; m <= n[axis]; ++m) {
          idx[axis] = m;
          line.c[m] = d.CategorieNummer[d.Adres[idx[0]][idx[1]][idx[2]]];
          const VectorType& p = d.RasterCoordinaten[idx[0] - 1][idx[1] - 1][idx[2] - 1];
          line.x[m] = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        }
        MarkLine(d, axis, line, [&](int m) {
          idx[axis] = m;
          flags[idx[0] - 1][idx[1] - 1][idx[2] - 1] = true;
        });
      }
  });
}

}  // namespace

bool MeshExtentFromBlocks(const TData3D& d, MeshExtent& e) {
  MeshExtent r;
  if (!AxisExtent(d.AantalBlokkenXRichting, d.BlokXCoord, d.NXBlok, r.NX, r.MaxXCoord) ||
      !AxisExtent(d.AantalBlokkenYRichting, d.BlokYCoord, d.NYBlok, r.NY, r.MaxYCoord) ||
      !AxisExtent(d.AantalBlokkenZRichting, d.BlokZCoord, d.NZBlok, r.NZ, r.MaxZCoord))
    return false;
  if (static_cast<long long>(r.NX) * r.NY * r.NZ > kMaxNodes3D) return false;
  e = r;
  return true;
}

void GenerateGrid(TData3D& d, int baseCategory, bool& failed) {
  failed = false;
  MeshExtent e;
  if (!MeshExtentFromBlocks(d, e)) {
    ShowMessageBox(Txt(kGridErrorText), MsgKind::Error, MbOK);
    failed = true;
    return;
  }
  d.NX = e.NX;
  d.NY = e.NY;
  d.NZ = e.NZ;
  d.MaxXCoord = e.MaxXCoord;
  d.MaxYCoord = e.MaxYCoord;
  d.MaxZCoord = e.MaxZCoord;
  FitSectionLimitsToMesh(d);

  const std::vector<double> xs = AxisCoordinates(d.AantalBlokkenXRichting, d.BlokXCoord, d.NXBlok, d.NX);
  const std::vector<double> ys = AxisCoordinates(d.AantalBlokkenYRichting, d.BlokYCoord, d.NYBlok, d.NY);
  const std::vector<double> zs = AxisCoordinates(d.AantalBlokkenZRichting, d.BlokZCoord, d.NZBlok, d.NZ);
  Size3D(d.RasterCoordinaten, d.NX, d.NY, d.NZ, VectorType{});
  const int64_t nodes = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  ParallelFor(0, d.NX, nodes, [&](int64_t ib, int64_t ie) {
    for (int64_t i = ib; i < ie; ++i)
      for (int j = 0; j < d.NY; ++j)
        for (int k = 0; k < d.NZ; ++k) d.RasterCoordinaten[i][j][k] = VectorType{xs[i], ys[j], zs[k]};
  });

  NumberNodesAndClearFlags(d);

  const std::size_t n = static_cast<std::size_t>(d.NX) * d.NY * d.NZ;
  d.CategorieNummer.resize(n + 1);
  uint8_t* cat = d.CategorieNummer.data();
  if (baseCategory >= 0) {
    const uint8_t c = static_cast<uint8_t>(std::min(baseCategory, 255));
    ParallelFor(1, static_cast<int64_t>(n) + 1, nodes, [&](int64_t b, int64_t e) { std::fill(cat + b, cat + e, c); });
  } else {
    // Category 0 is none: a node the mesh has gained since its categories
    // were given (the array grown for a larger mesh) takes the base
    // category, as the model form's node table gives it, so that no
    // calculation refuses a node that nobody could give a category.
    const uint8_t base = static_cast<uint8_t>(std::clamp(d.BasisMatCat, 1, std::clamp(d.NCategorien, 1, 255)));
    ParallelFor(1, static_cast<int64_t>(n) + 1, nodes, [&](int64_t b, int64_t e) {
      std::replace(cat + b, cat + e, uint8_t{0}, base);
    });
  }
}

void GenerateGrid(int baseCategory, bool& failed) { GenerateGrid(Model().Data3D, baseCategory, failed); }

bool CoordinatesFollowBlocks(const TData3D& d) {
  MeshExtent e;
  if (!MeshExtentFromBlocks(d, e) || e.NX != d.NX || e.NY != d.NY || e.NZ != d.NZ) return false;
  const TRasterCoordinaten3D& c = d.RasterCoordinaten;
  if (c.size() != static_cast<std::size_t>(d.NX)) return false;
  for (const auto& plane : c)
    if (plane.size() != static_cast<std::size_t>(d.NY) || plane[0].size() != static_cast<std::size_t>(d.NZ))
      return false;
  for (const auto& row : c[0])
    if (row.size() != static_cast<std::size_t>(d.NZ)) return false;
  // GenerateGrid writes these very sums: a block whose length or intervals
  // changed since shows as another coordinate on its axis.
  const std::vector<double> xs = AxisCoordinates(d.AantalBlokkenXRichting, d.BlokXCoord, d.NXBlok, d.NX);
  const std::vector<double> ys = AxisCoordinates(d.AantalBlokkenYRichting, d.BlokYCoord, d.NYBlok, d.NY);
  const std::vector<double> zs = AxisCoordinates(d.AantalBlokkenZRichting, d.BlokZCoord, d.NZBlok, d.NZ);
  for (int i = 0; i < d.NX; ++i)
    if (c[i][0][0].x != xs[i]) return false;
  for (int j = 0; j < d.NY; ++j)
    if (c[0][j][0].y != ys[j]) return false;
  for (int k = 0; k < d.NZ; ++k)
    if (c[0][0][k].z != zs[k]) return false;
  return true;
}

namespace {

struct SectionAxis {
  double& min;
  double& max;
  double extent;
};

SectionAxis SectionOf(TData3D& d, int axis) {
  if (axis == 0) return {d.MinXPlotVlak, d.MaxXPlotVlak, d.MaxXCoord};
  if (axis == 1) return {d.MinYPlotVlak, d.MaxYPlotVlak, d.MaxYCoord};
  return {d.MinZPlotVlak, d.MaxZPlotVlak, d.MaxZCoord};
}

// Two coordinates of one plane: equal but for the rounding of a sum.
bool SamePlace(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

}  // namespace

void FitSectionLimitsToMesh(TData3D& d) {
  for (int axis = 0; axis < 3; ++axis) {
    SectionAxis s = SectionOf(d, axis);
    const TData3D::SectionLimitsOnMesh& noted = d.PlotVlakOpMesh[axis];
    const bool setOnOtherMesh =
        noted.extent >= 0 && s.min == noted.min && s.max == noted.max && !SamePlace(noted.extent, s.extent);
    const bool outside = !(s.min >= 0) || !(s.max <= s.extent || SamePlace(s.max, s.extent)) || s.min > s.max;
    if (setOnOtherMesh || outside) {
      s.min = 0;
      s.max = s.extent;
    }
  }
  NoteSectionLimits(d);
}

void NoteSectionLimits(TData3D& d) {
  for (int axis = 0; axis < 3; ++axis) {
    const SectionAxis s = SectionOf(d, axis);
    d.PlotVlakOpMesh[axis] = {s.min, s.max, s.extent};
  }
}

void BuildNodeAddresses(TData3D& d, int calculationMethod) {
  if (!MatchesMesh(d)) return;
  NumberNodesAndClearFlags(d);
  if (calculationMethod != kDouglasGunn || d.NCategorien <= 1) return;

  MarkTransitionsAlong(d, 0, d.RandKnoopXr);
  MarkTransitionsAlong(d, 1, d.RandKnoopYr);
  MarkTransitionsAlong(d, 2, d.RandKnoopZr);
}

void BuildNodeAddresses() { BuildNodeAddresses(Model().Data3D, Model().CalculationMethod); }

namespace {

double Along(const VectorType& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The length [lo, hi] intervals cover together.
double CoveredLength(std::vector<std::pair<double, double>> intervals) {
  std::sort(intervals.begin(), intervals.end());
  double length = 0, lo = 0, hi = 0;
  bool open = false;
  for (const auto& [a, b] : intervals) {
    if (!(b > a)) continue;
    if (open && a <= hi) {
      hi = std::max(hi, b);
      continue;
    }
    if (open) length += hi - lo;
    lo = a, hi = b, open = true;
  }
  if (open) length += hi - lo;
  return length;
}

}  // namespace

std::vector<CategoryExtent> CategoryExtentsOffTheirVolumes(const TData3D& d) {
  std::vector<CategoryExtent> out;
  const int n[3] = {d.NX, d.NY, d.NZ};
  const int categories = std::min(d.NCategorien, 255);
  if (n[0] < 1 || n[1] < 1 || n[2] < 1 || categories < 1) return out;
  const auto& rc = d.RasterCoordinaten;
  if (rc.size() != static_cast<std::size_t>(n[0])) return out;
  for (const auto& plane : rc) {
    if (plane.size() != static_cast<std::size_t>(n[1])) return out;
    for (const auto& row : plane)
      if (row.size() != static_cast<std::size_t>(n[2])) return out;
  }
  const int64_t total = static_cast<int64_t>(n[0]) * n[1] * n[2];
  if (static_cast<int64_t>(d.CategorieNummer.size()) < total + 1) return out;

  // The node coordinates along each axis and the cell of each node there.
  std::array<std::vector<double>, 3> lower, upper;
  for (int a = 0; a < 3; ++a) {
    std::vector<double> c(static_cast<std::size_t>(n[a]));
    for (int i = 0; i < n[a]; ++i)
      c[i] = Along(a == 0 ? rc[i][0][0] : a == 1 ? rc[0][i][0] : rc[0][0][i], a);
    lower[a].resize(c.size());
    upper[a].resize(c.size());
    for (int i = 0; i < n[a]; ++i) {
      lower[a][i] = i == 0 ? c[i] : 0.5 * (c[i - 1] + c[i]);
      upper[a][i] = i == n[a] - 1 ? c[i] : 0.5 * (c[i] + c[i + 1]);
    }
  }

  // What the stored volumes type, per category and axis, within the block.
  std::vector<std::array<std::vector<std::pair<double, double>>, 3>> typed(categories + 1);
  auto type = [&](int category, int axis, double lo, double hi) {
    if (category < 1 || category > categories || category == d.BasisMatCat) return;
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    lo = std::max(lo, lower[axis].front());
    hi = std::min(hi, upper[axis].back());
    typed[category][axis].push_back({lo, hi});
  };
  for (int v = 0; v < d.NVolumesLagen; ++v) {
    if (static_cast<std::size_t>(v) >= d.LagenVorm.Richting.size() ||
        static_cast<std::size_t>(v) >= d.LagenVorm.LaagsteWaarde.size() ||
        static_cast<std::size_t>(v) >= d.LagenVorm.HoogsteWaarde.size() ||
        static_cast<std::size_t>(v) >= d.LagenVormCategorie.size())
      break;
    const int r = d.LagenVorm.Richting[v];
    if (r < 0 || r > 2) continue;
    // A layer spans the block along the other two axes.
    for (int a = 0; a < 3; ++a)
      type(d.LagenVormCategorie[v], a, a == r ? d.LagenVorm.LaagsteWaarde[v] : lower[a].front(),
           a == r ? d.LagenVorm.HoogsteWaarde[v] : upper[a].back());
  }
  for (int v = 0; v < d.NVolumes8Point; ++v) {
    if (static_cast<std::size_t>(v) >= d.PrismaVorm.size() || static_cast<std::size_t>(v) >= d.PrismaVormCategorie.size())
      break;
    for (int a = 0; a < 3; ++a) {
      double lo = Along(d.PrismaVorm[v][1], a), hi = lo;
      for (int p = 2; p <= 8; ++p) {
        lo = std::min(lo, Along(d.PrismaVorm[v][p], a));
        hi = std::max(hi, Along(d.PrismaVorm[v][p], a));
      }
      type(d.PrismaVormCategorie[v], a, lo, hi);
    }
  }
  for (int v = 0; v < d.NVolumesCilinder; ++v) {
    if (static_cast<std::size_t>(v) >= d.CilinderVorm.Coordinaten.size() ||
        static_cast<std::size_t>(v) >= d.CilinderVorm.Straal.size() ||
        static_cast<std::size_t>(v) >= d.CilinderCategorie.size())
      break;
    const VectorType& p1 = d.CilinderVorm.Coordinaten[v][0];
    const VectorType& p2 = d.CilinderVorm.Coordinaten[v][1];
    const double r = d.CilinderVorm.Straal[v];
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > 0) || !(r > 0)) continue;
    for (int a = 0; a < 3; ++a) {
      // The end discs reach out from the axis by the radius times the sine
      // of the angle between the cylinder's axis and this one.
      const double cosine = (a == 0 ? dx : a == 1 ? dy : dz) / length;
      const double reach = r * std::sqrt(std::max(0.0, 1 - cosine * cosine));
      const double e1 = Along(p1, a), e2 = Along(p2, a);
      type(d.CilinderCategorie[v], a, std::min(e1, e2) - reach, std::max(e1, e2) + reach);
    }
  }

  // The planes of nodes of each category along each axis.
  std::vector<std::array<std::vector<bool>, 3>> holds(categories + 1);
  for (int c = 1; c <= categories; ++c)
    if (!typed[c][0].empty() || !typed[c][1].empty() || !typed[c][2].empty())
      for (int a = 0; a < 3; ++a) holds[c][a].assign(static_cast<std::size_t>(n[a]), false);
  int64_t node = 1;
  for (int i = 0; i < n[0]; ++i)
    for (int j = 0; j < n[1]; ++j)
      for (int k = 0; k < n[2]; ++k, ++node) {
        const int c = d.CategorieNummer[static_cast<std::size_t>(node)];
        if (c < 1 || c > categories || holds[c][0].empty()) continue;
        holds[c][0][i] = holds[c][1][j] = holds[c][2][k] = true;
      }

  for (int c = 1; c <= categories; ++c)
    for (int a = 0; a < 3; ++a) {
      if (typed[c][a].empty()) continue;
      const double t = CoveredLength(typed[c][a]);
      double computed = 0;
      for (int i = 0; i < n[a]; ++i)
        if (holds[c][a][i]) computed += upper[a][i] - lower[a][i];
      // A tenth of the typed extent, with room for the rounding of the sums.
      if (t > 0 && std::fabs(computed - t) > 0.1 * t * (1 + 1e-9)) out.push_back({c, a, t, computed});
    }
  return out;
}

}  // namespace kalorvisto
