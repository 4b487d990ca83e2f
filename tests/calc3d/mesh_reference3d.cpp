#include "calc3d/mesh_reference3d.h"

// The time integration: classical fourth-order Runge-Kutta. The balance is
// a system of ordinary differential equations in the free nodes'
// temperatures (the imposed ones follow their faces) whose right side is
// cheap and whose stiffness on a mesh of centimetre cells is mild: with the
// properties frozen, every eigenvalue of its Jacobian lies within [-2R, 0],
// R the largest rate of a node (its links' conductances plus its face
// exchange, over its capacity: Gershgorin's discs), and RK4 is stable on
// the negative real axis up to 2.78 / step, so a step of at most 0.5 / R
// keeps it well inside. It needs no solve, no linearisation of the
// radiation and no lag of the properties: every stage takes them at its own
// temperatures. Its error falls with the fourth power of the step where the
// right side is smooth, more slowly across the steps in which a node's
// temperature passes a point of its tables (a kink of the right side); the
// tests' halving of the step shows what remains. A jump or kink of a course
// would cost it its order as well, so the steps end exactly at every one of
// them, and at every row's time: in between the courses are smooth.
//
// An implicit second-order scheme with Newton's method would take longer
// steps on stiff meshes (thin sheets), at a solve per step; the meshes the
// tests judge the schemes on need none: RK4 at 2 s takes 3600 steps over
// two hours.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalorvisto::test {
namespace {

constexpr double kSigma = 5.67051e-8;  // W/(m² K⁴)
constexpr double kKelvin = 273.15;
// The longest step [s], and the part of the fastest node's time constant
// that a step may take.
constexpr double kBaseStep = 2.0;
constexpr double kRateShare = 0.5;

double K4(double celsius) {
  const double k = celsius + kKelvin;
  return k * k * k * k;
}

// A category's table: linear between its points, its end values beyond them.
class PropertyTable {
 public:
  PropertyTable() = default;
  PropertyTable(const std::vector<TablePair>& points, int count, int category) {
    if (count < 1 || static_cast<int>(points.size()) <= count)
      throw std::invalid_argument("category " + std::to_string(category) + ": table without its points");
    for (int q = 1; q <= count; ++q) {
      T_.push_back(points[static_cast<size_t>(q)].T);
      V_.push_back(points[static_cast<size_t>(q)].V);
      if (q > 1 && !(T_[q - 1] > T_[q - 2]))
        throw std::invalid_argument("category " + std::to_string(category) + ": table temperatures must rise");
    }
  }
  double At(double T) const {
    if (T <= T_.front()) return V_.front();
    if (T >= T_.back()) return V_.back();
    size_t q = 0;
    while (T > T_[q + 1]) ++q;
    return V_[q] + (V_[q + 1] - V_[q]) * (T - T_[q]) / (T_[q + 1] - T_[q]);
  }
  double Highest() const { return *std::max_element(V_.begin(), V_.end()); }
  double Lowest() const { return *std::min_element(V_.begin(), V_.end()); }

 private:
  std::vector<double> T_, V_;
};

// The gas temperature of a face's course. Its events are the times [s] at
// which it jumps or has a kink; At takes the piece between two events that
// holds `inside`, so a step that ends at a jump sees the course from within
// the step on both of its ends.
class Course {
 public:
  Course(const TTempRandvoorwaarden& r, int face) : r_(r) {
    switch (r.TEMPVERLOOP) {
      case kCourseISO834: events_ = {r.IsoQDUUR * 60.0}; break;
      case kCourseBlock: events_ = {r.BlokvormigTempVerloop.Qduur * 60.0}; break;
      case kCourseTable: {
        const WillekeurigTempVerloopTyp& w = r.WillekeurigTempVerloop;
        if (w.NPUNTENL < 1 || w.NPUNTENL > kMaxTablePoints)
          throw std::invalid_argument("face " + std::to_string(face) + ": course table without points");
        for (int q = 1; q <= w.NPUNTENL; ++q) {
          events_.push_back(w.XBRANDL[q] * 60.0);
          if (q > 1 && w.XBRANDL[q] < w.XBRANDL[q - 1])
            throw std::invalid_argument("face " + std::to_string(face) + ": course table times must not fall");
        }
        break;
      }
      case kCourseConstant:
      case kCourseNone: break;
      default:
        throw std::invalid_argument("face " + std::to_string(face) + ": course kind " +
                                    std::to_string(r.TEMPVERLOOP) + " is not written out here");
    }
  }
  const std::vector<double>& Events() const { return events_; }
  // The course at t [s] on the piece that holds `inside`.
  double At(double t, double inside) const {
    const double t0 = r_.TEMPTNUL;
    switch (r_.TEMPVERLOOP) {
      case kCourseISO834:
        return inside <= r_.IsoQDUUR * 60.0 ? t0 + 345.0 * std::log10(8.0 * t / 60.0 + 1.0) : t0;
      case kCourseBlock: return inside <= r_.BlokvormigTempVerloop.Qduur * 60.0 ? r_.LUCHTTEMP : t0;
      case kCourseTable: {
        const WillekeurigTempVerloopTyp& w = r_.WillekeurigTempVerloop;
        const int n = w.NPUNTENL;
        const double minutes = inside / 60.0;
        if (minutes <= w.XBRANDL[1]) return w.YBRANDL[1];
        if (minutes >= w.XBRANDL[n]) return w.YBRANDL[n];
        int q = 1;
        while (!(minutes < w.XBRANDL[q + 1])) ++q;
        return w.YBRANDL[q] + (w.YBRANDL[q + 1] - w.YBRANDL[q]) * (t / 60.0 - w.XBRANDL[q]) /
                                   (w.XBRANDL[q + 1] - w.XBRANDL[q]);
      }
      case kCourseConstant: return r_.ConstanteTemp;
      default: return t0;
    }
  }

 private:
  TTempRandvoorwaarden r_;
  std::vector<double> events_;
};

// Where a face node's air or imposed temperature comes from: the face's
// course, or the constant temperature of its rest area.
struct Source {
  int course = -1;  // index into the courses, -1 for `rest`
  double rest = 0;
};

struct Exchange {  // a convective face of a node
  int64_t node;
  Source air;
  double alpha, emission;  // both already over the node's half cell [W/(m³ K)], [1/m]
};

struct Link {  // two neighbours p < q along an axis
  int64_t p, q;
  double spacing, cellP, cellQ;  // [m]: their distance and each one's cell width along the axis
  bool sameCategory;
};

// Whether a face point lies in the loaded quadrilateral `c`: on its border
// (within `tolerance`) or inside by the crossing count.
bool InLoadedPart(const std::array<std::array<double, 2>, 4>& c, double a, double b, double tolerance) {
  bool inside = false;
  for (int n = 0; n < 4; ++n) {
    const auto& p = c[static_cast<size_t>(n)];
    const auto& q = c[static_cast<size_t>((n + 1) % 4)];
    const double ex = q[0] - p[0], ey = q[1] - p[1];
    const double rx = a - p[0], ry = b - p[1];
    const double l2 = ex * ex + ey * ey;
    const double s = l2 > 0 ? std::clamp((rx * ex + ry * ey) / l2, 0.0, 1.0) : 0.0;
    if (std::hypot(rx - s * ex, ry - s * ey) <= tolerance) return true;
    if ((p[1] > b) != (q[1] > b) && a < p[0] + (b - p[1]) * ex / ey) inside = !inside;
  }
  return inside;
}

class Balance {
 public:
  Balance() {
    const ProblemModel& m = Model();
    const TData3D& d = m.Data3D;
    n_ = {d.NX, d.NY, d.NZ};
    if (n_[0] < 2 || n_[1] < 2 || n_[2] < 2) throw std::invalid_argument("fewer than two nodes along an axis");
    N_ = static_cast<int64_t>(n_[0]) * n_[1] * n_[2];
    for (int a = 0; a < 3; ++a) {
      coord_[a].assign(static_cast<size_t>(n_[a]) + 1, 0.0);
      for (int x = 1; x <= n_[a]; ++x) {
        const VectorType& v = a == 0   ? d.RasterCoordinaten[x - 1][0][0]
                              : a == 1 ? d.RasterCoordinaten[0][x - 1][0]
                                       : d.RasterCoordinaten[0][0][x - 1];
        coord_[a][x] = a == 0 ? v.x : a == 1 ? v.y : v.z;
      }
    }
    // The nodes' categories, and the tables of those in use.
    const int nc = d.NCategorien;
    const auto size = [](const auto& v) { return static_cast<int64_t>(v.size()); };
    if (size(d.CategorieNummer) <= N_ || size(d.SM) <= nc || size(d.StartTemp) <= nc || size(d.Labda) <= nc ||
        size(d.LabdaN) <= nc || size(d.SW) <= nc || size(d.SWN) <= nc)
      throw std::invalid_argument("node categories or category data missing");
    cat_.assign(N_ + 1, 0);
    start_.assign(N_ + 1, 0.0);
    rho_.assign(N_ + 1, 0.0);
    lam_.assign(N_ + 1, 0.0);
    lambda_.resize(nc + 1);
    heat_.resize(nc + 1);
    std::vector<bool> used(nc + 1, false);
    for (int64_t p = 1; p <= N_; ++p) {
      const int c = d.CategorieNummer[static_cast<size_t>(p)];
      if (c < 1 || c > nc) throw std::invalid_argument("node " + std::to_string(p) + " without a category");
      if (!used[c]) {
        used[c] = true;
        lambda_[c] = PropertyTable(d.Labda[c], d.LabdaN[c], c);
        heat_[c] = PropertyTable(d.SW[c], d.SWN[c], c);
      }
      cat_[p] = c;
      rho_[p] = d.SM[c];
      start_[p] = d.StartTemp[c];
    }
    // Links along every axis.
    for (int i = 1; i <= n_[0]; ++i)
      for (int j = 1; j <= n_[1]; ++j)
        for (int k = 1; k <= n_[2]; ++k) {
          const std::array<int, 3> x{i, j, k};
          for (int a = 0; a < 3; ++a) {
            if (x[a] == n_[a]) continue;
            std::array<int, 3> y = x;
            ++y[a];
            const int64_t p = Node(x), q = Node(y);
            links_.push_back({p, q, coord_[a][x[a] + 1] - coord_[a][x[a]], Cell(a, x[a]), Cell(a, y[a]),
                              cat_[p] == cat_[q]});
          }
        }
    BuildFaces(m);
  }

  int64_t N() const { return N_; }
  const std::vector<double>& Start() const { return start_; }
  std::vector<double> Events() const {
    std::vector<double> e;
    for (const Course& c : courses_) e.insert(e.end(), c.Events().begin(), c.Events().end());
    return e;
  }

  // The largest rate [1/s] of any free node up to temperature `highest`,
  // with the tables' highest conductivity and lowest specific heat.
  double FastestRate(double highest) const {
    std::vector<double> rate(N_ + 1, 0.0);
    for (const Link& l : links_) {
      const double a = lambda_[cat_[l.p]].Highest(), b = lambda_[cat_[l.q]].Highest();
      const double K = l.sameCategory ? 0.5 * (a + b) : 2.0 * a * b / (a + b);
      rate[l.p] += K / (l.spacing * l.cellP);
      rate[l.q] += K / (l.spacing * l.cellQ);
    }
    const double k = highest + kKelvin;
    for (const Exchange& e : exchanges_) rate[e.node] += e.alpha + 4.0 * e.emission * kSigma * k * k * k;
    double fastest = 0;
    for (int64_t p = 1; p <= N_; ++p)
      if (!imposed_[p]) fastest = std::max(fastest, rate[p] / (rho_[p] * heat_[cat_[p]].Lowest()));
    return fastest;
  }
  // The highest temperature the problem holds: start, rest and course
  // temperatures at the events and at both ends of [0, tEnd].
  double Highest(const std::vector<double>& times) const {
    double h = *std::max_element(start_.begin() + 1, start_.end());
    for (double r : restTemperatures_) h = std::max(h, r);
    for (const Course& c : courses_)
      for (size_t e = 0; e + 1 < times.size(); ++e) {
        const double mid = 0.5 * (times[e] + times[e + 1]);
        h = std::max({h, c.At(times[e], mid), c.At(times[e + 1], mid)});
      }
    return h;
  }

  // The imposed nodes at t on the piece that holds `inside`.
  void Impose(double t, double inside, std::vector<double>& T) const {
    for (const Imposed& i : imposedNodes_) {
      double sum = 0;
      for (const Source& s : i.sources) sum += Value(s, t, inside);
      T[i.node] = sum / static_cast<double>(i.sources.size());
    }
  }
  // dT/dt of the free nodes at temperatures T (imposed nodes set) and time t.
  void Rate(double t, double inside, const std::vector<double>& T, std::vector<double>& dT) {
    for (int64_t p = 1; p <= N_; ++p) {
      lam_[p] = lambda_[cat_[p]].At(T[p]);
      dT[p] = 0.0;
    }
    for (const Link& l : links_) {
      const double lp = lam_[l.p], lq = lam_[l.q];
      const double K = l.sameCategory ? 0.5 * (lp + lq) : 2.0 * lp * lq / (lp + lq);
      const double flux = K * (T[l.q] - T[l.p]) / l.spacing;  // W/m² from q to p
      dT[l.p] += flux / l.cellP;
      dT[l.q] -= flux / l.cellQ;
    }
    for (const Exchange& e : exchanges_) {
      const double air = Value(e.air, t, inside), V = T[e.node];
      dT[e.node] += e.alpha * (air - V) + e.emission * kSigma * (K4(air) - K4(V));
    }
    for (int64_t p = 1; p <= N_; ++p)
      dT[p] = imposed_[p] ? 0.0 : dT[p] / (rho_[p] * heat_[cat_[p]].At(T[p]));
  }

 private:
  struct Imposed {
    int64_t node;
    std::vector<Source> sources;
  };

  int64_t Node(const std::array<int, 3>& x) const {
    return (static_cast<int64_t>(x[0] - 1) * n_[1] + (x[1] - 1)) * n_[2] + x[2];
  }
  // A node's cell width along axis a: the half spacings on both sides.
  double Cell(int a, int x) const {
    const double below = x > 1 ? coord_[a][x] - coord_[a][x - 1] : 0.0;
    const double above = x < n_[a] ? coord_[a][x + 1] - coord_[a][x] : 0.0;
    return 0.5 * (below + above);
  }
  double Value(const Source& s, double t, double inside) const {
    return s.course < 0 ? s.rest : courses_[static_cast<size_t>(s.course)].At(t, inside);
  }

  void BuildFaces(const ProblemModel& m) {
    const TData3D& d = m.Data3D;
    if (m.BoundaryConditions.size() < 6) throw std::invalid_argument("fewer than six faces");
    std::vector<std::vector<Source>> imposedSources(static_cast<size_t>(N_) + 1);
    for (int f = 0; f < 6; ++f) {
      const TTempRandvoorwaarden& bc = m.BoundaryConditions[static_cast<size_t>(f)];
      if (bc.VirtueleRand) continue;
      // The face's normal axis and its plane's two axes (A, B).
      const int axis = f < 2 ? 2 : f < 4 ? 0 : 1;
      const int A = axis == 0 ? 1 : 0, B = axis == 2 ? 1 : 2;
      const int plane = f % 2 == 1 ? n_[axis] : 1;
      const double halfCell = Cell(axis, plane);
      bool partial = false;
      static constexpr double kWholeA[4] = {0, 0, 1, 1}, kWholeB[4] = {0, 1, 1, 0};
      std::array<std::array<double, 2>, 4> corners{};
      const double maxA = coord_[A][n_[A]], maxB = coord_[B][n_[B]];
      for (int c = 0; c < 4; ++c) {
        partial = partial || d.Alfa[c + 1][f] != kWholeA[c] || d.Beta[c + 1][f] != kWholeB[c];
        corners[c] = {d.Alfa[c + 1][f] * maxA, d.Beta[c + 1][f] * maxB};
      }
      const double tolerance = 1e-9 * std::max(std::fabs(maxA), std::fabs(maxB));
      int course = -1;
      const int rest = d.RestVanDeRand[f];
      const double restT = rest == 1 ? d.TempVast[f] : d.TempLucht[f];
      for (int a = 1; a <= n_[A]; ++a)
        for (int b = 1; b <= n_[B]; ++b) {
          std::array<int, 3> x{};
          x[axis] = plane;
          x[A] = a;
          x[B] = b;
          const int64_t p = Node(x);
          const bool loaded = !partial || InLoadedPart(corners, coord_[A][a], coord_[B][b], tolerance);
          Source s;
          bool imposed = bc.DirectOpgelegdeTemp;
          double alpha = bc.Alfa;
          bool radiates = d.BrandInclBoltzMannStraling[f];
          if (loaded) {
            if (course < 0) {
              courses_.emplace_back(bc, f);
              course = static_cast<int>(courses_.size()) - 1;
            }
            s.course = course;
          } else {
            if (rest == 2) continue;
            s.rest = restT;
            restTemperatures_.push_back(restT);
            imposed = rest == 1 || bc.DirectOpgelegdeTemp;
            alpha = d.Alpha[f];
            radiates = false;
          }
          if (imposed) {
            imposedSources[static_cast<size_t>(p)].push_back(s);
          } else {
            exchanges_.push_back({p, s, alpha / halfCell, radiates ? d.EmissieOpp[f] / halfCell : 0.0});
          }
        }
    }
    imposed_.assign(N_ + 1, false);
    for (int64_t p = 1; p <= N_; ++p)
      if (!imposedSources[static_cast<size_t>(p)].empty()) {
        imposed_[p] = true;
        imposedNodes_.push_back({p, imposedSources[static_cast<size_t>(p)]});
      }
    // An imposed node exchanges nothing with the air.
    std::erase_if(exchanges_, [&](const Exchange& e) { return imposed_[e.node]; });
  }

  std::array<int, 3> n_{};
  int64_t N_ = 0;
  std::array<std::vector<double>, 3> coord_;
  std::vector<int> cat_;
  std::vector<PropertyTable> lambda_, heat_;
  std::vector<double> start_, rho_, lam_;
  std::vector<Link> links_;
  std::vector<Course> courses_;
  std::vector<double> restTemperatures_;
  std::vector<Exchange> exchanges_;
  std::vector<bool> imposed_;
  std::vector<Imposed> imposedNodes_;
};

}  // namespace

MeshReference3D SolveMeshReference3D(int refinement) {
  const ProblemModel& m = Model();
  const int nOut = m.OutputTimeCount;
  if (nOut < 1) throw std::invalid_argument("no output times");
  const double tEnd = m.OutputTimes[nOut] * 60.0;
  Balance balance;
  const int64_t N = balance.N();

  // The times every step ends at: the courses' events and the rows' times.
  std::vector<double> times = balance.Events();
  for (int o = 1; o <= nOut; ++o) times.push_back(m.OutputTimes[o] * 60.0);
  times.push_back(0.0);
  std::erase_if(times, [&](double t) { return !(t >= 0.0 && t <= tEnd); });
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end(), [&](double a, double b) { return b - a <= 1e-9 * tEnd; }),
              times.end());
  times.back() = tEnd;

  const double fastest = balance.FastestRate(balance.Highest(times));
  const double longest = std::min(kBaseStep, kRateShare / fastest) / refinement;

  MeshReference3D result;
  result.rows.resize(static_cast<size_t>(nOut) + 1);
  auto store = [&](int o, const std::vector<double>& T) {
    TPlotTempRow& row = result.rows[static_cast<size_t>(o)];
    row.assign(static_cast<size_t>(N) + 1, 0.0);
    std::copy(T.begin() + 1, T.end(), row.begin() + 1);
  };
  std::vector<double> T = balance.Start();
  store(0, T);
  std::vector<double> Y(T.size()), k1(T.size()), k2(T.size()), k3(T.size()), k4(T.size());
  int next = 1;
  for (size_t e = 0; e + 1 < times.size(); ++e) {
    const double from = times[e], to = times[e + 1], inside = 0.5 * (from + to);
    const int count = static_cast<int>(std::ceil((to - from) / longest * (1.0 - 1e-12)));
    const double h = (to - from) / count;
    result.step = std::max(result.step, h);
    for (int s = 0; s < count; ++s) {
      const double t = from + s * h;
      // The last step ends exactly at the event.
      const double end = s + 1 == count ? to : t + h;
      balance.Impose(t, inside, T);
      balance.Rate(t, inside, T, k1);
      for (int64_t p = 1; p <= N; ++p) Y[p] = T[p] + 0.5 * h * k1[p];
      balance.Impose(t + 0.5 * h, inside, Y);
      balance.Rate(t + 0.5 * h, inside, Y, k2);
      for (int64_t p = 1; p <= N; ++p) Y[p] = T[p] + 0.5 * h * k2[p];
      balance.Impose(t + 0.5 * h, inside, Y);
      balance.Rate(t + 0.5 * h, inside, Y, k3);
      for (int64_t p = 1; p <= N; ++p) Y[p] = T[p] + h * k3[p];
      balance.Impose(end, inside, Y);
      balance.Rate(end, inside, Y, k4);
      for (int64_t p = 1; p <= N; ++p) T[p] += h / 6.0 * (k1[p] + 2.0 * k2[p] + 2.0 * k3[p] + k4[p]);
      balance.Impose(end, inside, T);
      ++result.steps;
    }
    while (next <= nOut && m.OutputTimes[next] * 60.0 <= to + 1e-9 * tEnd) store(next++, T);
  }
  while (next <= nOut) store(next++, T);
  return result;
}

}  // namespace kalorvisto::test
