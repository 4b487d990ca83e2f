#include "calc1d/calc1d.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "calc1d/boundary_course.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/heat_content.h"
#include "calc1d/texts_calc1d.h"
#include "calc1d/thermal_layers.h"
#include "calc1d/wall_physics.h"
#include "platform/message_box.h"
#include "platform/vector_kernels.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// The implicit schemes take the radiation at the temperatures of the step's
// end, linearised about the latest estimate of them and solved again about
// the new one until the linearisation moves no row by more than this [°C];
// the error falls with its square from pass to pass.
constexpr double kRadiationTolerance = 1e-6;
constexpr int kMaxRadiationPasses = 50;

// An implicit step is solved again with the capacities of the heat its
// cells took until no node's temperature moves by more than this [°C] when
// its heat is read from the heat content, at most kMaxHeatPasses times.
constexpr double kHeatTolerance = 1e-3;
constexpr int kMaxHeatPasses = 20;

void ShowError(const std::string& text) { ShowMessageBox(text, MsgKind::Error, MbOK); }

// The most steps a time loop over TimeStepCount steps may take: the steps
// themselves and one more for a sum that rounding leaves just short of the
// end, with one to spare.
long long MaxLoopSteps(int timeStepCount) { return std::max(0, timeStepCount) + 2LL; }

// Whether some of `count` nodes moves, from T0 to T1, off the stretches
// where its c is level (up to `below`, from `above` on), checked several at
// a time.
[[KALORVISTO_SELECT_KERNEL]] bool SomeLeaveLevel(const double* __restrict T0, const double* __restrict T1,
                                                 const double* __restrict below, const double* __restrict above,
                                                 int count) {
  double leaves = 0;
  for (int k = 0; k < count; ++k) {
    const bool level = (T0[k] <= below[k] && T1[k] <= below[k]) || (T0[k] >= above[k] && T1[k] >= above[k]);
    leaves = level ? leaves : 1.0;
  }
  return leaves != 0;
}

// Whether every one of `count` temperatures is a number within the
// calculation's range (written so that one that is no number counts too).
[[KALORVISTO_SELECT_KERNEL]] bool AllWithinDivergence(const double* __restrict T, int count) {
  double outside = 0;
  for (int k = 0; k < count; ++k) {
    const bool within = T[k] >= -273.15 && std::fabs(T[k]) <= kDivergenceTemperature1D;
    outside = within ? outside : 1.0;
  }
  return outside == 0;
}

// The rows of the interior nodes from..to−1 of an implicit (f 1) or
// Crank-Nicolson (f ½) step, for the change of the temperatures over it.
[[KALORVISTO_VECTOR_KERNEL]] void BuildInteriorRows(const double* __restrict w, const double* __restrict G,
                                                    const double* __restrict T, TAMatRow* __restrict mat,
                                                    double* __restrict rhs, int from, int to, double f) {
  for (int i = from; i < to; ++i) {
    const double wl = w[i] * G[i - 1];
    const double wr = w[i] * G[i];
    mat[i] = {-f * wl, 1 + f * (wl + wr), -f * wr};
    rhs[i] = wl * (T[i - 1] - T[i]) + wr * (T[i + 1] - T[i]);
  }
}

// The explicit step of the interior nodes from..to−1 by conduction alone.
[[KALORVISTO_VECTOR_KERNEL]] void ConductInterior(const double* __restrict w, const double* __restrict G,
                                                  const double* __restrict T, double* __restrict Tnew, int from,
                                                  int to) {
  for (int i = from; i < to; ++i) Tnew[i] = T[i] + w[i] * (G[i - 1] * (T[i - 1] - T[i]) + G[i] * (T[i + 1] - T[i]));
}

// The conductances of `count` intervals of width dx between nodes of
// conductivity a and b: harmonic means.
[[KALORVISTO_SELECT_KERNEL]] void IntervalConductances(const double* __restrict a, const double* __restrict b,
                                                       double* __restrict G, int count, double dx) {
  for (int k = 0; k < count; ++k) G[k] = a[k] == b[k] ? a[k] / dx : 2.0 * a[k] * b[k] / (dx * (a[k] + b[k]));
}

// Each node's step over its heat capacity, for `count` nodes of cells of
// heat capacity per kelvin `cell` times c.
[[KALORVISTO_VECTOR_KERNEL]] void StepsOverCapacity(const double* __restrict c, double* __restrict w, int count,
                                                    double dt, double cell) {
  for (int k = 0; k < count; ++k) w[k] = dt / (cell * c[k]);
}

// ---- the run ----------------------------------------------------------------

// A layer table prepared for the time loop: a one-point table is its value;
// for a table whose temperatures rise strictly, each segment's slope and
// intercept, found from a per-node hint (temperatures move little per step);
// any other table goes through InterpolateLayerTable. All give the same
// numbers.
class TableLookup {
 public:
  void Prepare(const LayerTable& t, int layer) {
    table_ = &t;
    layer_ = layer;
    n_ = std::min(t.Count[layer], kMaxTablePoints);
    ascending_ = n_ >= 2;
    for (int k = 1; k < n_ && ascending_; ++k) ascending_ = t.Point(layer, k).T < t.Point(layer, k + 1).T;
    T_.clear();
    s_.clear();
    b_.clear();
    constant_ = n_ <= 1;
    first_ = t.Point(layer, 1).V;
    if (!ascending_) return;
    for (int k = 1; k <= n_; ++k) T_.push_back(t.Point(layer, k).T);
    for (int k = 1; k < n_; ++k) {
      const TablePair& a = t.Point(layer, k);
      const TablePair& c = t.Point(layer, k + 1);
      const double slope = (c.V - a.V) / (c.T - a.T);
      s_.push_back(slope);
      b_.push_back(a.V - slope * a.T);
    }
    last_ = t.Point(layer, n_).V;
  }
  // One value at every temperature.
  bool Constant() const { return constant_; }
  double operator()(double T, int& hint) const {
    if (constant_) return first_;
    if (!ascending_) {
      double v = table_->Point(layer_, 1).V;
      InterpolateLayerTable(*table_, layer_, n_, T, v);
      return v;
    }
    if (T_[0] >= T) return first_;
    if (T >= T_[n_ - 1]) return last_;
    int k = std::clamp(hint, 0, n_ - 2);
    while (T < T_[k]) --k;
    while (T > T_[k + 1]) ++k;
    hint = k;
    return s_[k] * T + b_[k];
  }

 private:
  const LayerTable* table_ = nullptr;
  int layer_ = 1, n_ = 1;
  bool ascending_ = false, constant_ = false;
  std::vector<double> T_, s_, b_;
  double first_ = 0, last_ = 0;
};

// A side's loads over one step, at its start and at its end (the time loop
// cuts its steps at every turn of the courses, so each course is one smooth
// piece over a step): the gas temperature, the absorbed incident radiation
// and the net flux into the surface besides convection that they give at
// the temperatures of the step's start. The explicit scheme takes the
// start, the implicit one the end, Crank-Nicolson both.
struct SideState {
  double TaStart = 0, TaEnd = 0;
  double SStart = 0, SEnd = 0;
  double qStart = 0, qEnd = 0;
};

// The net flux into a node that depends on temperatures through radiation:
// extra + k·(K4(partner) − K4(T_node)) [W/m²], the partner a node of the
// wall (other > 0: the opposite face of a cavity) or a fixed temperature
// (partnerK4: the flame's gas, the back-radiation surroundings). The row of
// the node takes `weight` times this flux, linearised about the step's latest
// estimate; the share of a partner node next to it goes into the row too,
// that of a partner further away enters at its estimate.
struct RadiationTerm {
  int node = 0, other = 0;
  double k = 0, partnerK4 = 0, extra = 0, weight = 0;
  TAMatRow row;    // the node's row without the term
  double rhs = 0;  // its right-hand side without the term
};

class Run1D {
 public:
  // With options, the run takes its mesh, its step and the times of its
  // rows from them and gives its rows into `rows`.
  Run1D(ProblemModel& m, Scheme1D scheme, CalculationProgress& progress, const SchemeOptions1D* options = nullptr,
        SchemeRows1D* rows = nullptr)
      : m_(m), scheme_(scheme), progress_(progress), options_(options), rows_(rows) {}
  void Execute();
  // The times [s] at which the output rows were taken: the end of the step
  // that passed each output time (the end of the run for those after it).
  const RowTimes1D& RowTimes() const { return rowTimes_; }

 private:
  // The options' own mesh and step, in place of those the count gives.
  void ApplyOptionsMesh();
  // The output rows whose time the step that ended at t_ reached: the
  // run's own, or the rows at the options' times.
  void TakeRows();
  void SetUpMesh();
  void EvaluateProperties();
  // The cells of the nodes at the start temperatures: the conductance of
  // every interval and each node's step over its heat capacity.
  void EvaluateCells();
  void EvaluateCavities();
  // The loads of `side` over the step from t_ to t_ + dt_.
  void SideFlux(int side);
  // A side with an imposed temperature starts the step at its course's
  // value there: after a jump at the step's start that is the value after
  // it, where the row taken at the jump showed the value before it.
  void ImposeStartTemperatures();
  // The radiation of a side's surface that depends on its temperature, with
  // the gas at Ta and the incident load S; k = 0 where there is none.
  RadiationTerm SideRadiation(int side, double Ta, double S) const;
  // The term's flux at the temperatures T.
  static double RadiationFlux(const RadiationTerm& r, const std::vector<double>& T);
  // The radiation across cavity `cavity` into its face, node i.
  RadiationTerm CavityFaceRadiation(int i, int cavity) const;
  static RadiationTerm WithWeight(RadiationTerm r, double weight);
  // Whether the term's flux falls as its node warms, so that the implicit
  // schemes take it at the step's end. One that does not (no emission, or
  // an emissivity the forms would not take) they take at the step's start.
  static bool TakesImplicitRadiation(const RadiationTerm& r);
  // Takes the radiation of the node's row into it, the flux at the step's
  // end weighted by `weight`, after its row and right-hand side without it
  // are built.
  void AddRadiationTerm(RadiationTerm r);
  // Whether an interior node starts the step beyond the calculation's
  // range (or at no number): reports the first and stops the run.
  bool StartDiverged() {
    const double* T = m_.NodeTemperatures.data();
    if (N_ < 3 || AllWithinDivergence(T + 2, N_ - 2)) [[likely]] return false;
    for (int i = 2; i < N_; ++i)
      if (!(T[i] >= -273.15 && std::fabs(T[i]) <= kDivergenceTemperature1D)) {
        ReportDivergence(i);
        break;
      }
    return true;
  }
  void ReportDivergence(int i);
  // Whether node i of T, about to be stored as a number the user reads,
  // lies outside the range of the check (a run without options only); says
  // so and stops the run. A temperature beyond the calculation's range is
  // left to the divergence test of the next step.
  bool OutsideRange(const std::vector<double>& T, int i) {
    if (options_ || (T[i] >= checkLow_ && T[i] <= checkHigh_) || !(std::fabs(T[i]) <= kDivergenceTemperature1D))
      [[likely]] return false;
    ReportOutsideRange(i, T[i]);
    return true;
  }
  // Whether some node 1..N_ of T lies outside the range (OutsideRange).
  bool RowOutsideRange(const std::vector<double>& T) {
    for (int i = 1; i <= N_; ++i)
      if (OutsideRange(T, i)) return true;
    return false;
  }
  void ReportOutsideRange(int i, double T);
  // Widens the range met so far by the temperature v.
  void Meet(double v) {
    if (!std::isfinite(v)) return;
    lowest_ = std::min(lowest_, v);
    highest_ = std::max(highest_, v);
  }
  // What side `side` takes into the range as the step's loads are set.
  void MeetSide(int side);
  void SetCheckRange();
  void RecordFluxes(const std::vector<double>& surface);
  void StepMatrix(bool cn);
  void SurfaceRow(int side, bool cn);
  // The radiation across its cavity into face i, added to the face's row
  // once the conduction is in it.
  void CavityFaceRadiationRow(int i, bool cn);
  // The flux into cavity face i at the step's start [W/m²].
  double CavityFaceFlux(int i) const {
    const int cavity = faceCavity_[i];
    return i == B_[cavity - 1] ? -cavityFlux_[cavity] : cavityFlux_[cavity];
  }
  void StepExplicit();
  void SolveWithWaterCap();
  void SolveWithRadiation();
  void LineariseRadiation(const RadiationTerm& r);
  double LinearisationError(const std::vector<double>& x) const;
  // Solves the rows for the change over the step and writes the start
  // temperatures plus it into x.
  void SolveReusingFactors(std::vector<double>& x);
  void CapWater(std::vector<double>& T);
  // The step's change of every node read as the heat it stores, c·ΔT with
  // c at the step start, and the new temperature the one that holds that
  // heat by its cell's heat content: a node that crosses a peak of c within
  // the step takes up the peak's heat. Nodes the water rule holds and
  // imposed surfaces keep their temperatures.
  void StoreStepHeat();
  // The capacity node i's row took in the step's last solve, and the
  // temperature at which its heat content holds what that solve gave it.
  double CapacityUsed(int i) const;
  double HeldAt(int i) const;
  // Every heat node to the temperature that holds its heat (heldAt_), and
  // the capacities back to those of the steps' starts.
  void KeepHeldTemperatures();
  // heldAt_ of the heat nodes whose temperature it moves (moved_), and of
  // those it moves by more than kHeatTolerance (unheld_).
  void FindHeldTemperatures();
  // An implicit step whose capacities are the heat the cells take over it:
  // where the step's solve leaves a node's heat content off its capacity
  // by more than kHeatTolerance, the node's capacity becomes the mean one
  // over the span it moved (the heat content's secant) and the step is
  // solved again, until it holds; StoreStepHeat then keeps the heat.
  void StepImplicitHoldingHeat(bool cn);
  // Node i's row takes the mean capacity of its cell from the step's start
  // to t1.
  void TakeMeanCapacity(int i, double t1);
  void SolveAgainWithNewCapacities(bool cn);
  void StoreSeries(const std::vector<double>& T);

  ProblemModel& m_;
  // The tables and densities the run takes: the model's, air in a cavity.
  ThermalLayers tables_;
  const std::array<double, kMaxLayers + 1>& rho_ = tables_.Density;
  Scheme1D scheme_;
  CalculationProgress& progress_;
  int N_ = 0, L_ = 0;
  double dt_ = 0, t_ = 0;
  int step_ = 1;
  std::vector<int> layerOf_;  // layer of each node (an interface node belongs to the left layer)
  std::vector<int> B_;        // last node of each layer
  std::vector<char> waterCovered_;
  std::vector<int> interiorWater_;  // the interior nodes waterCovered_ holds, in order
  std::vector<double> lam_, cap_, lamNext_, capNext_;
  // The vertex-centred cells: G_[i] the conductance [W/(m² °C)] of the
  // interval from node i to node i + 1 (0 across a radiation-only cavity),
  // w_[i] the time step over the heat capacity of node i's cell [m² °C/W].
  // A node's cell is the half intervals beside it, each with its own layer's
  // density and specific heat; an interval's conductance is that of its two
  // halves in series, each with its layer's conductivity at the temperature
  // of its own node.
  std::vector<double> G_, w_;
  std::vector<double> faceCapacity_;  // per layer face l (node B_[l]): its cell's heat capacity [J/(m² °C)]
  std::vector<int> faceCavity_;  // per node: the cavity it is a face of (0: none)
  std::vector<int> cavityFaces_;  // the interior nodes that face a cavity, in order
  bool cellsConstant_ = false;   // no table of any layer varies: the cells stay as first evaluated
  bool cellsEvaluated_ = false;
  double cellsDt_ = 0;  // the step w_ was evaluated for
  std::vector<TableLookup> lamTable_, capTable_;
  // The heat content per kg of each layer, and of the cell of each layer
  // face l (node B_[l]) per m² from the half cells beside it, whose
  // capacity is faceCapacity_[l]; faceOf_[i] the face of node i (-1: none).
  std::vector<HeatContent> layerHeat_, faceHeat_;
  std::vector<int> faceOf_;
  bool heatVaries_ = false;  // some layer's c varies: StoreStepHeat has work
  // The nodes whose stored heat comes from their cell's heat content (not
  // held by the water rule, no imposed surface, c not constant), and the
  // heat content of each.
  std::vector<int> heatNodes_;
  std::vector<const HeatContent*> heatOf_;
  // Per node: the temperatures up to which and from which its c is level,
  // where a step keeps its own temperature (for a node that is no heat
  // node, every temperature); the nodes a step moves off them.
  std::vector<double> heatLevelBelow_, heatLevelAbove_;
  std::vector<int> offLevel_;
  // The heat capacity a node's row took in the step's last solve where it
  // is not the one at the step's start (per kg inside a layer, per m² at a
  // layer face), 0 where it is; the nodes that have one.
  std::vector<double> usedCapacity_;
  std::vector<int> ownCapacity_;
  // The temperature each heat node holds its step's heat at, where that is
  // not the solve's own; the nodes so moved, and those moved further than
  // the solve can stand.
  std::vector<double> heldAt_;
  std::vector<int> moved_, unheld_;
  std::vector<int> lamHint_, capHint_, lamNextHint_, capNextHint_;
  std::vector<double> cavityFlux_;  // per cavity layer: flux from the left face to the right face at the step's start
  // The rows of this step whose radiation is taken at its end, and the
  // estimate of the temperatures there that they are linearised about.
  std::vector<RadiationTerm> radiation_;
  std::vector<double> estimate_, builtRhs_, lastStart_;
  bool firstStep_ = true;
  // The temperatures at the last step's start and its length, and those
  // half a step on that Crank-Nicolson reads its tables at.
  std::vector<double> previousT_, midStep_;
  double previousDt_ = 0;
  SideState side_[2];
  BoundaryCourseOptions courseOptions_;
  TAMat mat_, work_;
  std::vector<double> rhs_, workRhs_;
  std::vector<double> builtStepRhs_;  // rhs_ as StepMatrix built it, for a solve again
  std::vector<double> change_;  // the solution of the rows: each node's change over the step
  std::vector<char> held_;
  // The elimination factors of the rows last solved by SolveReusingFactors:
  // the rows as they were, c' of each row and the reciprocal pivots w.
  TAMat factoredRows_;
  std::vector<double> factorC_, factorW_;
  double lastPivot_ = 0;
  int factoredCount_ = 0;
  bool hasWater_ = false;
  int seriesRow_ = 1;
  bool storeSeries_ = true;
  bool diverged_ = false;
  // The temperatures a node can take: without a source inside the wall
  // none lies outside the range that the start temperatures, the sides' gas
  // and imposed temperatures, the back radiation's surroundings and a water
  // layer's 100 °C span. An incident radiation load bounds nothing on its
  // side (a negative one nothing below). lowest_ and highest_ span those
  // met so far; the run's own check (not that of a run with options) allows
  // a small margin beyond them, as the implicit schemes meet the range only
  // to their rounding and the small overshoot of their time integration.
  double lowest_ = 0, highest_ = 0;
  bool openAbove_ = false, openBelow_ = false;
  static constexpr double kRangeMargin = 1e-3;     // of the range's width
  static constexpr double kRoundingMargin = 1e-6;  // of its largest temperature
  double checkLow_ = AbsoluteZero, checkHigh_ = kDivergenceTemperature1D;
  bool radiates_ = false;  // some surface or cavity face exchanges radiation
  const SchemeOptions1D* options_ = nullptr;
  SchemeRows1D* rows_ = nullptr;
  RowTimes1D rowTimes_;
  // The surfaces at the latest part ends, a ring of kRecentSurfaceParts
  // whose next place is recentNext_.
  std::array<SurfacePoint1D, kRecentSurfaceParts> recent_{};
  int recentNext_ = 0, recentCount_ = 0;
  void RecordSurfaces() {
    recent_[recentNext_] = {t_, m_.NodeTemperatures[1], m_.NodeTemperatures[N_]};
    recentNext_ = (recentNext_ + 1) % kRecentSurfaceParts;
    recentCount_ = std::min(recentCount_ + 1, kRecentSurfaceParts);
  }
  void PushRowTime() {
    rowTimes_.times.push_back(t_);
    std::vector<SurfacePoint1D>& r = rowTimes_.recentSurfaces.emplace_back();
    for (int k = 1; k <= recentCount_; ++k)
      r.push_back(recent_[(recentNext_ - k + kRecentSurfaceParts) % kRecentSurfaceParts]);
  }
  size_t optionsRow_ = 0;
  // Two times closer than this [s] are one instant of the loop: a landing
  // time that close to a step's end is taken at that end.
  double sameInstant_ = 0;
};

void Run1D::SetUpMesh() {
  N_ = m_.NodeCount;
  L_ = m_.LayerCount;
  dt_ = m_.TimeStep;
  layerOf_.assign(N_ + 2, 0);
  B_.assign(L_ + 1, 1);
  int node = 1;
  layerOf_[1] = 1;
  for (int l = 1; l <= L_; ++l) {
    for (int k = 1; k <= m_.PlaceStepCount[l]; ++k) layerOf_[++node] = l;
    B_[l] = node;
  }
  waterCovered_ = WaterCoveredNodes(m_, m_.PlaceStepCount);
  for (int i = 1; i <= N_; ++i) hasWater_ = hasWater_ || waterCovered_[i];
  interiorWater_.clear();
  for (int i = 2; i < N_; ++i)
    if (waterCovered_[i]) interiorWater_.push_back(i);
  held_.assign(N_ + 2, 0);
  lamTable_.assign(L_ + 1, TableLookup{});
  capTable_.assign(L_ + 1, TableLookup{});
  tables_ = CalculationThermalLayers(m_);
  for (int l = 1; l <= L_; ++l) {
    lamTable_[l].Prepare(tables_.Conductivity, l);
    capTable_[l].Prepare(tables_.HeatCapacity, l);
  }
  lamHint_.assign(N_ + 2, 0);
  capHint_.assign(N_ + 2, 0);
  lamNextHint_.assign(N_ + 2, 0);
  capNextHint_.assign(N_ + 2, 0);
  lam_.assign(N_ + 2, 0);
  cap_.assign(N_ + 2, 0);
  previousT_.assign(N_ + 2, 0);
  midStep_.assign(N_ + 2, 0);
  previousDt_ = 0;
  lamNext_.assign(N_ + 2, 0);
  capNext_.assign(N_ + 2, 0);
  cavityFlux_.assign(L_ + 2, 0);
  G_.assign(N_ + 2, 0);
  w_.assign(N_ + 2, 0);
  faceCapacity_.assign(L_ + 1, 0);
  faceCavity_.assign(N_ + 2, 0);
  for (int l = 1; l < L_; ++l) {
    if (m_.LayerCavity[l + 1]) faceCavity_[B_[l]] = l + 1;
    if (m_.LayerCavity[l]) faceCavity_[B_[l]] = l;
  }
  cavityFaces_.clear();
  for (int i = 2; i < N_; ++i)
    if (faceCavity_[i]) cavityFaces_.push_back(i);
  cellsConstant_ = true;
  for (int l = 1; l <= L_; ++l) cellsConstant_ = cellsConstant_ && lamTable_[l].Constant() && capTable_[l].Constant();
  layerHeat_.assign(L_ + 1, HeatContent{});
  heatVaries_ = false;
  for (int l = 1; l <= L_; ++l) {
    const int n = std::min(tables_.HeatCapacity.Count[l], kMaxTablePoints);
    std::vector<double> T(n), V(n);
    for (int k = 1; k <= n; ++k) {
      T[k - 1] = tables_.HeatCapacity.Point(l, k).T;
      V[k - 1] = tables_.HeatCapacity.Point(l, k).V;
    }
    layerHeat_[l] = HeatContent(T.data(), V.data(), n);
    heatVaries_ = heatVaries_ || !layerHeat_[l].Constant();
  }
  // The face cells as EvaluateCells makes their capacity.
  usedCapacity_.assign(N_ + 2, 0.0);
  faceHeat_.assign(L_ + 1, HeatContent{});
  faceOf_.assign(N_ + 2, -1);
  for (int l = 0; l <= L_; ++l) faceOf_[B_[l]] = l;
  auto half = [&](int l) {
    return l < 1 || l > L_ || RadiationOnlyCavity(m_, l) ? 0.0 : 0.5 * rho_[l] * m_.PlaceStepSize[l];
  };
  for (int l = 0; l <= L_; ++l)
    faceHeat_[l] = HeatContent::Sum(layerHeat_[std::max(l, 1)], half(l), layerHeat_[std::min(l + 1, L_)], half(l + 1));
  heatNodes_.clear();
  heatLevelBelow_.assign(N_ + 2, std::numeric_limits<double>::infinity());
  heatLevelAbove_.assign(N_ + 2, std::numeric_limits<double>::infinity());
  offLevel_.assign(N_ + 2, 0);
  heatOf_.assign(N_ + 2, nullptr);
  heldAt_.assign(N_ + 2, 0.0);
  ownCapacity_.clear();
  for (int i = 1; i <= N_ && heatVaries_; ++i) {
    if (waterCovered_[i]) continue;
    if ((i == 1 && m_.BoundaryConditions[0].DirectOpgelegdeTemp) ||
        (i == N_ && m_.BoundaryConditions[1].DirectOpgelegdeTemp))
      continue;
    const HeatContent& h = faceOf_[i] >= 0 ? faceHeat_[faceOf_[i]] : layerHeat_[layerOf_[i]];
    if (h.Constant()) continue;
    heatNodes_.push_back(i);
    heatOf_[i] = &h;
    heatLevelBelow_[i] = h.LevelBelow();
    heatLevelAbove_[i] = h.LevelAbove();
  }
  cellsEvaluated_ = false;
  estimate_.assign(N_ + 2, 0);
  rhs_.assign(N_ + 2, 0);
  change_.assign(N_ + 2, 0);
  if (scheme_ != Scheme1D::Explicit) mat_.assign(std::max(N_ + 2, kMaxNodes1D + 2), TAMatRow{});
}

void Run1D::EvaluateProperties() {
  const std::vector<double>* at = &m_.NodeTemperatures;
  // Crank-Nicolson takes the step's conduction at its middle: its tables are
  // read at the temperatures half a step on, carried on from the change of
  // the step before. Read at the step's start they would cost the scheme
  // its second order wherever λ or c follows a table.
  if (scheme_ == Scheme1D::CrankNicolson && !firstStep_ && previousDt_ > 0.0 && !cellsConstant_) {
    const std::vector<double>& Tn = m_.NodeTemperatures;
    const double f = 0.5 * std::min(dt_ / previousDt_, 1.0);
    for (int i = 1; i <= N_; ++i) midStep_[i] = Tn[i] + f * (Tn[i] - previousT_[i]);
    at = &midStep_;
  }
  const std::vector<double>& T = *at;
  for (int i = 1; i <= N_; ++i) {
    const int l = layerOf_[i];
    lam_[i] = lamTable_[l](T[i], lamHint_[i]);
    cap_[i] = capTable_[l](T[i], capHint_[i]);
  }
  for (int l = 1; l < L_; ++l) {
    const int i = B_[l];
    lamNext_[i] = lamTable_[l + 1](T[i], lamNextHint_[i]);
    capNext_[i] = capTable_[l + 1](T[i], capNextHint_[i]);
  }
}

void Run1D::EvaluateCells() {
  if (cellsEvaluated_ && cellsConstant_ && cellsDt_ == dt_) return;
  cellsEvaluated_ = true;
  cellsDt_ = dt_;
  // The layer faces' cells, from the half cells of the layers beside them.
  std::fill(faceCapacity_.begin(), faceCapacity_.end(), 0.0);
  for (int l = 1; l <= L_; ++l) {
    const int first = B_[l - 1], last = B_[l];
    if (RadiationOnlyCavity(m_, l)) {
      // Only radiation crosses it, and its air holds no heat.
      G_[first] = 0.0;
      continue;
    }
    const double dx = m_.PlaceStepSize[l];
    // The first node of a layer after the first is the interface node,
    // whose conductivity in this layer is lamNext_.
    IntervalConductances(l > 1 ? &lamNext_[first] : &lam_[first], &lam_[first + 1], &G_[first], 1, dx);
    IntervalConductances(&lam_[first + 1], &lam_[first + 2], &G_[first + 1], last - first - 1, dx);
    const double half = 0.5 * rho_[l] * dx;
    faceCapacity_[l - 1] += half * (l > 1 ? capNext_[first] : cap_[first]);
    faceCapacity_[l] += half * cap_[last];
    StepsOverCapacity(&cap_[first + 1], &w_[first + 1], last - first - 1, dt_, 2.0 * half);
  }
  for (int l = 0; l <= L_; ++l) w_[B_[l]] = dt_ / faceCapacity_[l];
}

void Run1D::EvaluateCavities() {
  const std::vector<double>& T = m_.NodeTemperatures;
  for (int l = 2; l < L_; ++l) {
    if (!m_.LayerCavity[l]) continue;
    cavityFlux_[l] = CavityExchangeFactor(m_, l) * (Kelvin4(T[B_[l - 1]]) - Kelvin4(T[B_[l]]));
  }
}

void Run1D::SideFlux(int side) {
  const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
  SideState& s = side_[side];
  const double start = t_, end = t_ + dt_;
  const double absorption = side == 0 ? m_.SurfaceEmissivityLeft : m_.SurfaceEmissivityRight;
  const int type = r.TypeRandvoorwaarde;
  const bool radiation = type == kLoadRadiation || type == kLoadBoth;
  if (radiation) {
    const CourseEnds S = StepIncidentRadiation(r, start, end);
    s.SStart = S.start * absorption;
    s.SEnd = S.end * absorption;
  }
  if (type == kLoadGas || type == kLoadBoth) {
    const CourseEnds Ta = StepGasTemperatures(r, side, start, end, s.TaEnd, courseOptions_);
    s.TaStart = Ta.start;
    s.TaEnd = Ta.end;
  }
  if (!options_) MeetSide(side);
  const std::vector<double>& T = m_.NodeTemperatures;
  const int surface = side == 0 ? 1 : N_;
  const int layer = side == 0 ? 1 : L_;
  const double Ts = T[surface];
  const double dx = m_.PlaceStepSize[layer];
  const double eps = side == 0 ? m_.SurfaceEmissivityLeft : m_.SurfaceEmissivityRight;
  const double flameEps = side == 0 ? m_.FlameEmissivityLeft : m_.FlameEmissivityRight;
  const bool flame = side == 0 ? m_.FlameRadiationLeft : m_.FlameRadiationRight;
  const double conduction = side == 0 ? -lam_[1] / (2.0 * dx) * (T[3] - T[1])
                                      : lam_[N_] / (2.0 * dx) * (T[N_] - T[N_ - 2]);
  auto net = [&](double Ta, double S) {
    if (radiation)
      return m_.BackRadiation ? S - eps * StefanBoltzmann * (Kelvin4(Ts) - Kelvin4(m_.BackRadiationTemperature)) : S;
    if (flame) return r.DirectOpgelegdeTemp ? conduction : -eps * flameEps * StefanBoltzmann * (Kelvin4(Ts) - Kelvin4(Ta));
    return r.DirectOpgelegdeTemp ? conduction : 0.0;
  };
  s.qStart = net(s.TaStart, s.SStart);
  s.qEnd = net(s.TaEnd, s.SEnd);
  // A side of radiation only has no air: convection adds nothing.
  if (type == kLoadRadiation) s.TaStart = s.TaEnd = Ts;
}

void Run1D::ImposeStartTemperatures() {
  for (const int side : {0, 1}) {
    const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
    if (!r.DirectOpgelegdeTemp || !(r.TypeRandvoorwaarde == kLoadGas || r.TypeRandvoorwaarde == kLoadBoth)) continue;
    const int i = side == 0 ? 1 : N_;
    m_.NodeTemperatures[i] =
        StepGasTemperatures(r, side, t_, t_ + dt_, side_[side].TaEnd, courseOptions_).start;
  }
}

RadiationTerm Run1D::SideRadiation(int side, double Ta, double S) const {
  const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
  RadiationTerm term;
  term.node = side == 0 ? 1 : N_;
  term.k = SurfaceRadiationFactor(m_, side);
  if (term.k == 0.0) return term;
  const int type = r.TypeRandvoorwaarde;
  if (type == kLoadRadiation || type == kLoadBoth) {
    term.partnerK4 = Kelvin4(m_.BackRadiationTemperature);
    term.extra = S;
  } else {
    term.partnerK4 = Kelvin4(Ta);
  }
  return term;
}

double Run1D::RadiationFlux(const RadiationTerm& r, const std::vector<double>& T) {
  const double partner = r.other > 0 ? Kelvin4(T[r.other]) : r.partnerK4;
  return r.extra + r.k * (partner - Kelvin4(T[r.node]));
}

RadiationTerm Run1D::CavityFaceRadiation(int i, int cavity) const {
  RadiationTerm term;
  term.node = i;
  term.other = i == B_[cavity - 1] ? B_[cavity] : B_[cavity - 1];
  term.k = CavityExchangeFactor(m_, cavity);
  return term;
}

RadiationTerm Run1D::WithWeight(RadiationTerm r, double weight) {
  r.weight = weight;
  return r;
}

bool Run1D::TakesImplicitRadiation(const RadiationTerm& r) { return r.k > 0.0 && std::isfinite(r.k); }

void Run1D::AddRadiationTerm(RadiationTerm r) {
  r.row = mat_[r.node];
  r.rhs = rhs_[r.node];
  radiation_.push_back(r);
}

void Run1D::ReportDivergence(int i) {
  diverged_ = true;
  // A run with options says nothing: it only ends unfinished.
  if (options_) return;
  const double T = m_.NodeTemperatures[i];
  std::string msg;
  // A temperature beyond every number is said to be so, not "NAN °C".
  const std::string value = std::isfinite(T) ? FormatNumber(T, 8, 8, 2) + " °C" : NumberForMessage(T, 8, 8, 2);
  if (m_.TimeStepCount < kMaxTimeSteps) {
    msg = Txt(kTxtDiverges) + std::to_string(i) + Txt(kTxtIsSized) + value + " " + Txt(kTxtTimeStepNo) +
          std::to_string(step_);
  } else {
    msg = Txt(kTxtDivergesUnsolvable) + Txt(kTxtBadlyConditioned) + std::to_string(i) + Txt(kTxtIsSized) +
          value + " " + Txt(kTxtTimeStepNo) + std::to_string(step_);
  }
  ShowError(msg);
  m_.StopRequested = true;
  diverged_ = true;
}

void Run1D::ReportOutsideRange(int i, double T) {
  // The temperature may lie just beyond the range: each number reads as
  // itself.
  const NumberPattern f = PatternShowingEach({T, lowest_, highest_}, NumberPattern{});
  auto text = [&](double v) { return Trimmed(FormatNumber(v, f.widthCode, f.width, f.decimals)); };
  const std::string node = std::to_string(i), step = std::to_string(step_);
  std::string msg;
  if (openAbove_)
    msg = FillIn(kTxtBelowRange1D, {node, step, text(T), text(lowest_)});
  else if (openBelow_)
    msg = FillIn(kTxtAboveRange1D, {node, step, text(T), text(highest_)});
  else
    msg = FillIn(kTxtOutsideRange1D, {node, step, text(T), text(lowest_), text(highest_)});
  // Crank-Nicolson's surface overshoots where a strong transfer makes its
  // cell stiff; more steps help only slowly, as its mesh refines with them.
  int advice = radiates_ ? kTxtOutsideRangeRadiation1D : kTxtOutsideRangeSteps1D;
  if (scheme_ == Scheme1D::CrankNicolson) advice = kTxtOutsideRangeCrankNicolson;
  msg += " " + Txt(advice);
  ShowError(msg);
  m_.StopRequested = true;
  diverged_ = true;
}

void Run1D::MeetSide(int side) {
  const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
  const SideState& s = side_[side];
  const int type = r.TypeRandvoorwaarde;
  // A side of radiation only has no air: its Ta is the surface's own.
  if (type != kLoadRadiation) {
    Meet(s.TaStart);
    Meet(s.TaEnd);
  }
  if (type == kLoadRadiation || type == kLoadBoth) {
    if (m_.BackRadiation) Meet(m_.BackRadiationTemperature);
    if (s.SStart > 0.0 || s.SEnd > 0.0) openAbove_ = true;
    if (s.SStart < 0.0 || s.SEnd < 0.0) openBelow_ = true;
  }
}

void Run1D::SetCheckRange() {
  // The rounding of the solves counts even where the range has no width.
  const double margin =
      kRangeMargin * (highest_ - lowest_) + kRoundingMargin * (1.0 + std::max(std::fabs(lowest_), std::fabs(highest_)));
  checkLow_ = openBelow_ ? AbsoluteZero : std::max(AbsoluteZero, lowest_ - margin);
  checkHigh_ = openAbove_ ? kDivergenceTemperature1D : std::min(kDivergenceTemperature1D, highest_ + margin);
}

void Run1D::RecordFluxes(const std::vector<double>& surface) {
  const size_t k = static_cast<size_t>(step_ - 1);
  for (int side = 0; side <= 1; ++side) {
    const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
    const SideState& s = side_[side];
    WarmteStroom& heat = side == 0 ? m_.HeatFluxLeft : m_.HeatFluxRight;
    WarmteStroom& rad = side == 0 ? m_.RadiationFluxLeft : m_.RadiationFluxRight;
    if (k >= heat.size()) {
      heat.resize(k + 1);
      rad.resize(k + 1);
    }
    const double Ts = surface[side == 0 ? 1 : N_];
    // The fluxes as the step starts.
    if (r.DirectOpgelegdeTemp) {
      heat[k] = static_cast<float>(s.qStart);
      rad[k] = 0.0f;
    } else {
      heat[k] = static_cast<float>(s.qStart + r.Alfa * (s.TaStart - Ts));
      rad[k] = static_cast<float>(s.qStart);
    }
  }
}

void Run1D::CapWater(std::vector<double>& T) {
  for (int i = 1; i <= N_; ++i)
    if (waterCovered_[i] && T[i] > 100.0) T[i] = 100.0;
}

void Run1D::StoreSeries(const std::vector<double>& T) {
  if (!storeSeries_) return;
  if (OutsideRange(T, 1) || OutsideRange(T, N_)) return;
  for (int l = 1; l < L_; ++l)
    if (OutsideRange(T, B_[l])) return;
  ArrayOfSingle& rows = m_.InterfaceTemperatures;
  if (seriesRow_ >= static_cast<int>(rows.size())) rows.resize(seriesRow_ + 1);
  std::vector<float>& row = rows[seriesRow_];
  if (static_cast<int>(row.size()) < L_ + 2) row.resize(L_ + 2);
  row[1] = static_cast<float>(T[1]);
  for (int l = 1; l < L_; ++l) row[l + 1] = static_cast<float>(T[B_[l]]);
  row[L_ + 1] = static_cast<float>(T[N_]);
}

// The radiation of cavity face i: at the step's start, and at its end where
// the faces emit (Crank-Nicolson: half at each level). The exchange runs
// from the left face to the right one.
void Run1D::CavityFaceRadiationRow(int i, bool cn) {
  const RadiationTerm rad = CavityFaceRadiation(i, faceCavity_[i]);
  const bool end = TakesImplicitRadiation(rad);
  const double q = CavityFaceFlux(i);
  const double w = w_[i];
  if (!cn) {
    if (!end) rhs_[i] += w * q;
    else AddRadiationTerm(WithWeight(rad, w));
  } else {
    // Where the faces emit nothing the end level takes the start's flux.
    rhs_[i] += 0.5 * w * (end ? q : q + q);
    if (end) AddRadiationTerm(WithWeight(rad, 0.5 * w));
  }
}

// A surface's cell: conduction to its neighbour, and the side's convection
// and radiation; the implicit scheme takes the loads at the step's end,
// Crank-Nicolson half at its start and half at its end, as it takes the
// conduction. A surface with an imposed temperature ends the step at its
// course's value there.
void Run1D::SurfaceRow(int side, bool cn) {
  const std::vector<double>& Tn = m_.NodeTemperatures;
  const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
  const SideState& s = side_[side];
  const int i = side == 0 ? 1 : N_, next = side == 0 ? 2 : N_ - 1;
  TAMatRow& row = mat_[i];
  if (r.DirectOpgelegdeTemp) {
    row = {0, 1, 0};
    rhs_[i] = s.TaEnd - Tn[i];
    return;
  }
  const double w = w_[i];
  const double g = w * G_[side == 0 ? 1 : N_ - 1];
  const double wa = r.TypeRandvoorwaarde != kLoadRadiation ? w * r.Alfa : 0.0;
  RadiationTerm rad = SideRadiation(side, s.TaEnd, s.SEnd);
  const bool end = TakesImplicitRadiation(rad);
  const double f = cn ? 0.5 : 1.0;
  const double toNext = -f * g;
  row = side == 0 ? TAMatRow{0, 1 + f * (g + wa), toNext} : TAMatRow{toNext, 1 + f * (g + wa), 0};
  rhs_[i] = g * (Tn[next] - Tn[i]) + f * wa * (s.TaEnd - Tn[i]);
  if (!cn) {
    if (!end) rhs_[i] += w * s.qEnd;
  } else {
    // The start's level: the convection and the radiation at the step's
    // start temperatures with the loads there.
    const double old = end ? RadiationFlux(SideRadiation(side, s.TaStart, s.SStart), Tn) : s.qStart;
    rhs_[i] += 0.5 * wa * (s.TaStart - Tn[i]) + 0.5 * w * (old + (end ? 0.0 : s.qEnd));
  }
  if (end) {
    rad.weight = f * w;
    AddRadiationTerm(rad);
  }
}

// One step of the implicit (cn false) or Crank-Nicolson scheme: each node's
// heat balance over its cell, conduction implicit (Crank-Nicolson: half at
// the old level, half at the new one). The rows are written for the change
// of the temperatures over the step: its right-hand side is the change the
// start-of-step fluxes make, so that a node whose fluxes balance takes no
// rounding of the solve into its temperature (a node at absolute zero
// stays there instead of dropping below it).
void Run1D::StepMatrix(bool cn) {
  const std::vector<double>& Tn = m_.NodeTemperatures;
  radiation_.clear();
  SurfaceRow(0, cn);
  if (N_ > 2) BuildInteriorRows(w_.data(), G_.data(), Tn.data(), mat_.data(), rhs_.data(), 2, N_, cn ? 0.5 : 1.0);
  for (const int i : cavityFaces_) CavityFaceRadiationRow(i, cn);
  SurfaceRow(1, cn);
  if (!heatNodes_.empty()) builtStepRhs_.assign(rhs_.begin(), rhs_.begin() + N_ + 1);
  SolveWithRadiation();
}

// The step solved again after the capacities of unheld_ changed: where all
// of them are plain interior nodes only their rows differ from the ones
// built (a surface's or a cavity face's row also holds radiation and loads,
// and is built afresh with the rest).
void Run1D::SolveAgainWithNewCapacities(bool cn) {
  for (const int i : unheld_)
    if (i <= 1 || i >= N_ || faceCavity_[i]) {
      StepMatrix(cn);
      return;
    }
  std::copy(builtStepRhs_.begin(), builtStepRhs_.end(), rhs_.begin());
  const double f = cn ? 0.5 : 1.0;
  for (const int i : unheld_) {
    BuildInteriorRows(w_.data(), G_.data(), m_.NodeTemperatures.data(), mat_.data(), rhs_.data(), i, i + 1, f);
    builtStepRhs_[i] = rhs_[i];
  }
  SolveWithRadiation();
}

// SolveTridiagonal1D on mat_ and rhs_, step by step: the elimination of the
// rows depends on the matrix alone, and the rows from the first one up to
// the first that changed since the last solve (all of them while the
// properties stay constant) keep their factors. The same operations in the
// same order as SolveTridiagonal1D, so the same numbers; mat_ is left as built.
void Run1D::SolveReusingFactors(std::vector<double>& x) {
  const int n = N_;
  const double* Tn = m_.NodeTemperatures.data();
  if (n < 2) {
    SolveTridiagonal1D(mat_, n, rhs_, change_);
    for (int i = 1; i <= n; ++i) x[i] = Tn[i] + change_[i];
    return;
  }
  if (factoredCount_ != n) {
    factoredRows_.assign(n + 1, TAMatRow{});
    factorC_.assign(n + 1, 0.0);
    factorW_.assign(n + 1, 0.0);
    factoredCount_ = n;
    for (int i = 1; i <= n; ++i) factoredRows_[i].b = std::numeric_limits<double>::quiet_NaN();
  }
  const TAMatRow* r = mat_.data();
  TAMatRow* key = factoredRows_.data();
  double* cp = factorC_.data();
  double* w = factorW_.data();
  int k = 1;
  while (k <= n && std::memcmp(&r[k], &key[k], sizeof(TAMatRow)) == 0) ++k;
  double* dd = rhs_.data();
  // The rows before k with their kept factors, the others factored afresh;
  // the elimination of the right-hand side runs along in both.
  if (k > 1) dd[1] *= w[1];
  for (int i = 2; i < std::min(k, n); ++i) dd[i] = (dd[i] - r[i].a * dd[i - 1]) * w[i];
  for (int i = k; i <= n; ++i) {
    key[i] = r[i];
    if (i == 1) {
      w[1] = 1.0 / r[1].b;
      cp[1] = r[1].c * w[1];
      dd[1] *= w[1];
    } else if (i < n) {
      w[i] = 1.0 / (r[i].b - r[i].a * cp[i - 1]);
      cp[i] = r[i].c * w[i];
      dd[i] = (dd[i] - r[i].a * dd[i - 1]) * w[i];
    } else {
      lastPivot_ = r[n].b - r[n].a * cp[n - 1];
    }
  }
  dd[n] = (dd[n] - r[n].a * dd[n - 1]) / lastPivot_;
  double* xx = x.data();
  double change = dd[n];
  xx[n] = Tn[n] + change;
  for (int i = n - 1; i >= 1; --i) {
    change = dd[i] - cp[i] * change;
    xx[i] = Tn[i] + change;
  }
}

// Water-bearing nodes are held at 100 °C exactly while the free solution
// would take them above it: the rows of the held nodes become T = 100 and the
// system is solved again until the held set no longer changes. A held node
// is released when its own row, with its solved neighbours, would give less
// than 100 °C. So no node leaves a step above 100 °C and the neighbours of a
// held node see it at 100 °C within the step.
void Run1D::SolveWithWaterCap() {
  std::vector<double>& x = m_.NewNodeTemperatures;
  const std::vector<double>& Tn = m_.NodeTemperatures;
  auto temperatures = [&] {
    for (int i = 1; i <= N_; ++i) x[i] = Tn[i] + change_[i];
  };
  if (!hasWater_) {
    SolveReusingFactors(x);
    return;
  }
  for (int i = 1; i <= N_; ++i)
    if (waterCovered_[i] && Tn[i] >= 100.0) held_[i] = 1;
  for (int pass = 0; pass < 20; ++pass) {
    work_ = mat_;
    workRhs_ = rhs_;
    for (int i = 1; i <= N_; ++i) {
      if (held_[i]) {
        work_[i] = {0, 1, 0};
        workRhs_[i] = 100.0 - Tn[i];
      }
    }
    SolveTridiagonal1D(work_, N_, workRhs_, change_);
    temperatures();
    bool changed = false;
    // A surface row has no neighbour on its outer side (its a or c is 0).
    for (int i = 1; i <= N_; ++i) {
      if (!waterCovered_[i]) continue;
      if (!held_[i]) {
        if (x[i] > 100.0) held_[i] = 1, changed = true;
      } else {
        const TAMatRow& r = mat_[i];
        const double free = Tn[i] + (rhs_[i] - r.a * change_[i - 1] - r.c * change_[i + 1]) / r.b;
        if (free < 100.0) held_[i] = 0, changed = true;
      }
    }
    if (!changed) break;
  }
  CapWater(x);
  std::fill(held_.begin(), held_.end(), 0);
}

// The rows whose radiation is taken at the step's end are linearised about
// the latest estimate of the temperatures there, q(T) ≈ q(T*) + q'(T*)·(T − T*)
// (the system stays tridiagonal: a face's partner across a radiation-only
// cavity is its neighbour, and one further away enters at its estimate),
// and solved; the solution is the next estimate until the linearisation
// holds at it.
void Run1D::SolveWithRadiation() {
  if (radiation_.empty()) {
    SolveWithWaterCap();
    return;
  }
  const std::vector<double>& Tn = m_.NodeTemperatures;
  std::vector<double>& x = m_.NewNodeTemperatures;
  // The first estimate carries on the change of the step before, so that
  // one pass mostly does.
  std::copy(Tn.begin() + 1, Tn.begin() + N_ + 1, estimate_.begin() + 1);
  if (!firstStep_) {
    for (const RadiationTerm& r : radiation_)
      for (const int i : {r.node, r.other})
        if (i > 0) estimate_[i] = Tn[i] + (Tn[i] - lastStart_[i]);
  }
  lastStart_.assign(Tn.begin(), Tn.begin() + N_ + 1);
  // The solve eliminates in the right-hand side: each pass starts from the
  // one built.
  builtRhs_.assign(rhs_.begin(), rhs_.begin() + N_ + 1);
  for (int pass = 1;; ++pass) {
    if (pass > 1) std::copy(builtRhs_.begin(), builtRhs_.end(), rhs_.begin());
    for (const RadiationTerm& r : radiation_) LineariseRadiation(r);
    SolveWithWaterCap();
    if (pass == kMaxRadiationPasses || LinearisationError(x) <= kRadiationTolerance) return;
    std::copy(x.begin() + 1, x.begin() + N_ + 1, estimate_.begin() + 1);
  }
}

// The rows solve for the change over the step: the flux at the step's
// start temperatures Tn plus the change, q(T*) + q'(T*)·(Tn − T*) + q'(T*)·ΔT.
void Run1D::LineariseRadiation(const RadiationTerm& r) {
  const std::vector<double>& E = estimate_;
  const std::vector<double>& Tn = m_.NodeTemperatures;
  const double own = E[r.node];
  // The flux falls by g per kelvin of the node and rises by gp per kelvin
  // of a partner node.
  const double g = 4.0 * r.k * Kelvin3(own);
  double constant = RadiationFlux(r, E) - g * (Tn[r.node] - own);
  TAMatRow row = r.row;
  row.b += r.weight * g;
  if (r.other == r.node - 1 || r.other == r.node + 1) {
    const double gp = 4.0 * r.k * Kelvin3(E[r.other]);
    constant += gp * (Tn[r.other] - E[r.other]);
    (r.other < r.node ? row.a : row.c) -= r.weight * gp;
  }
  mat_[r.node] = row;
  rhs_[r.node] = r.rhs + r.weight * constant;
}

// The largest change of a row's right-hand side that linearising about x
// instead of the estimate would make: how far x is from the temperatures
// the rows would give with the radiation at x itself.
double Run1D::LinearisationError(const std::vector<double>& x) const {
  const std::vector<double>& E = estimate_;
  double worst = 0.0;
  for (const RadiationTerm& r : radiation_) {
    const bool neighbour = r.other == r.node - 1 || r.other == r.node + 1;
    double linear = RadiationFlux(r, E) - 4.0 * r.k * Kelvin3(E[r.node]) * (x[r.node] - E[r.node]);
    if (neighbour) linear += 4.0 * r.k * Kelvin3(E[r.other]) * (x[r.other] - E[r.other]);
    const double error = r.weight * std::fabs(RadiationFlux(r, x) - linear);
    // A value that is no number ends the passes; the divergence test of the
    // next step reports it.
    if (std::isnan(error)) return 0.0;
    worst = std::max(worst, error);
  }
  return worst;
}

// One step of the explicit scheme: each node's heat balance over its cell
// from the temperatures at the step's start.
void Run1D::StepExplicit() {
  const std::vector<double>& T = m_.NodeTemperatures;
  std::vector<double>& Tnew = m_.NewNodeTemperatures;
  for (const int side : {0, 1}) {
    const TTempRandvoorwaarden& r = m_.BoundaryConditions[side];
    const SideState& s = side_[side];
    const int i = side == 0 ? 1 : N_;
    const int next = side == 0 ? 2 : N_ - 1;
    const double G = G_[side == 0 ? 1 : N_ - 1];
    // For a side of radiation only Ta is the surface's own temperature, so
    // that the convection vanishes. An imposed surface ends the step at its
    // course's value there.
    Tnew[i] = r.DirectOpgelegdeTemp
                  ? s.TaEnd
                  : T[i] + w_[i] * (G * (T[next] - T[i]) + r.Alfa * (s.TaStart - T[i]) + s.qStart);
    if (waterCovered_[i] && Tnew[i] > 100.0) Tnew[i] = 100.0;
  }
  if (N_ > 2) ConductInterior(w_.data(), G_.data(), T.data(), Tnew.data(), 2, N_);
  for (const int i : cavityFaces_)
    Tnew[i] = T[i] + w_[i] * (G_[i - 1] * (T[i - 1] - T[i]) + G_[i] * (T[i + 1] - T[i]) + CavityFaceFlux(i));
  for (const int i : interiorWater_)
    if (Tnew[i] > 100.0) Tnew[i] = 100.0;
}

double Run1D::CapacityUsed(int i) const {
  if (usedCapacity_[i] != 0.0) return usedCapacity_[i];
  return faceOf_[i] >= 0 ? faceCapacity_[faceOf_[i]] : cap_[i];
}

double Run1D::HeldAt(int i) const {
  const double t1 = m_.NewNodeTemperatures[i];
  const int hint = faceOf_[i] >= 0 ? 0 : capHint_[i] + 1;
  return heatOf_[i]->Advance(m_.NodeTemperatures[i], CapacityUsed(i), t1, 0.0, hint);
}

void Run1D::FindHeldTemperatures() {
  const double* T = m_.NodeTemperatures.data();
  const double* Tnew = m_.NewNodeTemperatures.data();
  const double* below = heatLevelBelow_.data();
  const double* above = heatLevelAbove_.data();
  // Most nodes stay on a stretch where their c is level (a cold part of the
  // wall, or one past its table's last point) and keep their own
  // temperature: they are passed over a block at a time.
  int* off = offLevel_.data();
  int count = 0;
  constexpr int kBlock = 32;
  for (int b = 1; b <= N_; b += kBlock) {
    const int n = std::min(kBlock, N_ + 1 - b);
    if (!SomeLeaveLevel(T + b, Tnew + b, below + b, above + b, n)) continue;
    for (int i = b; i < b + n; ++i) {
      const bool level = (T[i] <= below[i] && Tnew[i] <= below[i]) || (T[i] >= above[i] && Tnew[i] >= above[i]);
      off[count] = i;
      count += level ? 0 : 1;
    }
  }
  moved_.clear();
  unheld_.clear();
  for (int j = 0; j < count; ++j) {
    const int i = off[j];
    const double t1 = Tnew[i];
    const double v = HeldAt(i);
    if (v == t1 || !std::isfinite(t1)) continue;
    heldAt_[i] = v;
    moved_.push_back(i);
    if (std::fabs(v - t1) > kHeatTolerance) unheld_.push_back(i);
  }
}

void Run1D::KeepHeldTemperatures() {
  std::vector<double>& Tnew = m_.NewNodeTemperatures;
  for (const int i : moved_) {
    const double t1 = Tnew[i];
    // Where the step is too long for the change of c the heat may carry a
    // node past the temperatures it can reach: it stops at their edge.
    Tnew[i] = std::clamp(heldAt_[i], std::min(lowest_, t1), std::max(highest_, t1));
  }
  for (const int i : ownCapacity_) usedCapacity_[i] = 0.0;
  ownCapacity_.clear();
}

void Run1D::StoreStepHeat() {
  if (heatNodes_.empty()) return;
  FindHeldTemperatures();
  KeepHeldTemperatures();
}

void Run1D::TakeMeanCapacity(int i, double t1) {
  const double t0 = m_.NodeTemperatures[i];
  const HeatContent& h = *heatOf_[i];
  const double mean = (h.Content(t1) - h.Content(t0)) / (t1 - t0);
  if (!(mean > 0.0) || !std::isfinite(mean)) return;
  if (usedCapacity_[i] == 0.0) ownCapacity_.push_back(i);
  usedCapacity_[i] = mean;
  const int face = faceOf_[i];
  w_[i] = dt_ / (face >= 0 ? mean : rho_[layerOf_[i]] * m_.PlaceStepSize[layerOf_[i]] * mean);
}

void Run1D::StepImplicitHoldingHeat(bool cn) {
  StepMatrix(cn);
  if (heatNodes_.empty()) return;
  const std::vector<double>& Tnew = m_.NewNodeTemperatures;
  for (int pass = 1; !diverged_; ++pass) {
    FindHeldTemperatures();
    if (unheld_.empty() || pass == kMaxHeatPasses) break;
    for (const int i : unheld_) TakeMeanCapacity(i, Tnew[i]);
    SolveAgainWithNewCapacities(cn);
  }
  KeepHeldTemperatures();
}

void Run1D::Execute() {
  if (!options_ && !CheckRunInput1D(m_, scheme_)) {
    m_.StopRequested = true;
    return;
  }
  bool stop = false;
  BuildLayerMesh(m_, scheme_, stop);
  if (stop) {
    if (!options_) m_.StopRequested = true;
    return;
  }
  if (options_)
    ApplyOptionsMesh();
  else
    m_.StopRequested = false;
  SetUpMesh();
  lowest_ = highest_ = m_.LayerStartTemperature[1];
  for (int l = 2; l <= L_; ++l) Meet(m_.LayerStartTemperature[l]);
  if (hasWater_) Meet(100.0);
  radiates_ = false;
  for (const int side : {0, 1}) radiates_ = radiates_ || SideRadiation(side, 0.0, 0.0).k > 0.0;
  for (int i = 1; i <= N_; ++i) radiates_ = radiates_ || (faceCavity_[i] && CavityExchangeFactor(m_, faceCavity_[i]) > 0.0);
  rowTimes_ = RowTimes1D{};
  optionsRow_ = 0;
  const double tEnd = m_.EndTime * 60.0;
  const double dt = m_.TimeStep;
  sameInstant_ = 1e-9 * dt;
  courseOptions_ = CourseOptions1D(m_);
  t_ = 0.0;
  dt_ = dt;
  m_.CurveTime = 0.0;
  step_ = 1;
  m_.StoreCounter = 1;
  seriesRow_ = 1;
  int seriesCounter = 1;
  storeSeries_ = true;
  bool estimateDone = false;
  // Both sides start at their own start temperature.
  for (int s = 0; s <= 1; ++s) {
    side_[s] = SideState{};
    side_[s].TaStart = side_[s].TaEnd = m_.BoundaryConditions[s].TEMPTNUL;
  }
  const size_t fluxLength = static_cast<size_t>(std::nearbyint(tEnd / dt)) + 1;
  for (WarmteStroom* w : {&m_.HeatFluxLeft, &m_.HeatFluxRight, &m_.RadiationFluxLeft, &m_.RadiationFluxRight})
    w->assign(fluxLength, 0.0f);
  m_.Temperatures1D.clear();
  ++m_.ResultsSerial;
  firstStep_ = true;

  // The loop lands on every time a row is taken at and on every turn of the
  // sides' courses (a block's or a fire curve's end, a table's points, a
  // jump among them): a step that holds one is taken in two parts, so that
  // every row is the state at its own time and no step straddles a change
  // of its loads. The count of steps stays the count asked for, its last
  // step ending at the end time.
  std::vector<double> landings;
  if (options_) {
    landings = options_->times;
  } else {
    for (int k = 1; k <= std::min(m_.OutputTimeCount, kMaxOutputTimes); ++k) landings.push_back(m_.OutputTimes[k] * 60.0);
  }
  for (const int side : {0, 1}) {
    const std::vector<double> turns = LoadCourseTurns(m_.BoundaryConditions[side], side, courseOptions_);
    landings.insert(landings.end(), turns.begin(), turns.end());
  }
  recentNext_ = recentCount_ = 0;
  RecordSurfaces();
  landings = LandingTimes(std::move(landings), tEnd);
  size_t nextLanding = 0;

  // The count keeps the loop finite whatever the sums of the steps do.
  const long long maxSteps = MaxLoopSteps(m_.TimeStepCount);
  // The time the steps take, for the estimate of the run's duration: from
  // just before the first step's progress (which opens the progress window,
  // whose clock starts there) on.
  const auto loopStart = std::chrono::steady_clock::now();
  auto secondsSinceStart = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  };
  double firstStep = 0;
  double stepStart = 0.0;
  while (stepStart < tEnd - sameInstant_ && step_ <= maxSteps) {
    // The step's end: n·dt, the last one the end time itself.
    double stepEnd = static_cast<double>(step_) * dt;
    if (stepEnd >= tEnd - sameInstant_) stepEnd = tEnd;
    progress_.Step(tEnd > 0 ? stepStart / tEnd : 1.0);
    if (m_.StopRequested) return;
    if (!estimateDone && stepStart >= 0.025 * tEnd) {
      progress_.EstimateTotalDuration(
          EstimatedFractionDone(step_ - 1, m_.TimeStepCount, secondsSinceStart(), firstStep));
      estimateDone = true;
    }
    // The parts of the step: up to each landing time inside it. A part
    // that ends or starts at one is taken in two halves, unless the options
    // ask for it whole: a steep stretch of a course between two landings is
    // then taken with a shorter step than the count's, and the estimate's
    // longer-step companion, which lands on the same times and takes its
    // parts whole, sees that part's error.
    bool secondHalf = false;
    for (bool firstPart = true;; firstPart = false) {
      while (nextLanding < landings.size() && landings[nextLanding] <= t_ + sameInstant_) ++nextLanding;
      double partEnd =
          nextLanding < landings.size() && landings[nextLanding] < stepEnd - sameInstant_ ? landings[nextLanding] : stepEnd;
      const bool shortPart = !firstPart || partEnd < stepEnd;
      if (shortPart && !secondHalf && !(options_ && options_->wholeLandingParts)) {
        partEnd = t_ + 0.5 * (partEnd - t_);
        secondHalf = true;
      } else {
        secondHalf = false;
      }
      dt_ = partEnd - t_;
      ImposeStartTemperatures();
      EvaluateProperties();
      EvaluateCells();
      EvaluateCavities();
      SideFlux(0);
      SideFlux(1);
      if (!options_) SetCheckRange();
      if (StartDiverged()) return;
      if (scheme_ == Scheme1D::Explicit) {
        StepExplicit();
        if (diverged_) return;
        StoreStepHeat();
        if (firstPart) {
          RecordFluxes(m_.NewNodeTemperatures);
          StoreSeries(m_.NewNodeTemperatures);
        }
      } else {
        if (firstPart) RecordFluxes(m_.NodeTemperatures);
        StepImplicitHoldingHeat(scheme_ == Scheme1D::CrankNicolson);
        if (diverged_) return;
        if (firstPart) StoreSeries(m_.NodeTemperatures);
      }
      // A series point outside the range stops the run.
      if (diverged_) return;
      firstStep_ = false;
      if (scheme_ == Scheme1D::CrankNicolson) {
        std::copy(m_.NodeTemperatures.begin() + 1, m_.NodeTemperatures.begin() + N_ + 1, previousT_.begin() + 1);
        previousDt_ = dt_;
      }
      std::copy(m_.NewNodeTemperatures.begin() + 1, m_.NewNodeTemperatures.begin() + N_ + 1,
                m_.NodeTemperatures.begin() + 1);
      t_ = partEnd;
      m_.CurveTime = t_;
      RecordSurfaces();
      TakeRows();
      if (diverged_) return;
      if (partEnd == stepEnd) break;
    }
    stepStart = stepEnd;
    ++step_;
    if (step_ == 2) firstStep = secondsSinceStart();
    if (seriesCounter == m_.StoreInterval) {
      storeSeries_ = true;
      seriesCounter = 1;
      ++seriesRow_;
    } else {
      storeSeries_ = false;
      ++seriesCounter;
    }
  }
  dt_ = dt;
  // Output times after the end time get the end state, so that every output
  // row holds this run's temperatures.
  if (options_) {
    const std::vector<double>& T = m_.NodeTemperatures;
    while (optionsRow_ < options_->times.size()) {
      rows_->rows.emplace_back(T.begin(), T.begin() + N_ + 1);
      ++optionsRow_;
    }
    rows_->nodeCount = N_;
    rows_->places = NodePlaces1D(m_);
    rows_->finished = !diverged_ && !m_.StopRequested;
    return;
  }
  while (m_.StoreCounter <= m_.OutputTimeCount) {
    if (RowOutsideRange(m_.NodeTemperatures)) return;
    m_.PlaceStepLinePending = false;
    StoreProfileRow(m_, m_.StoreCounter, m_.NodeTemperatures);
    PushRowTime();
    ++m_.StoreCounter;
  }
  m_.StoredProfileCount = step_ - 1;
}

void Run1D::TakeRows() {
  // The loop has landed on every output time: each row is taken at its own.
  const std::vector<double>& T = m_.NodeTemperatures;
  if (!options_) {
    while (m_.StoreCounter <= m_.OutputTimeCount && m_.OutputTimes[m_.StoreCounter] * 60.0 <= t_ + sameInstant_) {
      if (RowOutsideRange(T)) return;
      m_.PlaceStepLinePending = false;
      StoreProfileRow(m_, m_.StoreCounter, T);
      PushRowTime();
      ++m_.StoreCounter;
    }
    return;
  }
  while (optionsRow_ < options_->times.size() && options_->times[optionsRow_] <= t_ + sameInstant_) {
    rows_->rows.emplace_back(T.begin(), T.begin() + N_ + 1);
    ++optionsRow_;
  }
}

void Run1D::ApplyOptionsMesh() {
  if (options_->timeStep > 0.0) m_.TimeStep = options_->timeStep;
  bool own = false;
  for (int l = 1; l <= m_.LayerCount; ++l) own = own || options_->placeSteps[l] > 0;
  if (!own) return;
  long long nodes = 1;
  for (int l = 1; l <= m_.LayerCount; ++l) {
    const int n = std::max(1, options_->placeSteps[l]);
    m_.PlaceStepCount[l] = n;
    m_.PlaceStepSize[l] = m_.LayerThickness[l] / n;
    nodes += n;
  }
  m_.NodeCount = static_cast<int>(nodes);
  SetStartTemperatures(m_);
}

std::string SideText(int side) { return side == 0 ? Txt(kTxtCourseTableEmptyLeft) : Txt(kTxtCourseTableEmptyRight); }

bool CourseTableEmpty(const TTempRandvoorwaarden& r) {
  const int type = r.TypeRandvoorwaarde;
  if (type == kLoadGas || type == kLoadBoth) {
    if (r.TEMPVERLOOP == kCourseTable && r.WillekeurigTempVerloop.NPUNTENL < 1) return true;
    if (r.TEMPVERLOOP == kCourseRWS) {
      const int n = r.RWSBrandkromme.InclAfkoelfase ? r.RWSBrandkromme.NPUNTENLTanInclAfkoeling
                                                    : r.RWSBrandkromme.NPUNTENLTan;
      if (n < 1) return true;
    }
  }
  if ((type == kLoadRadiation || type == kLoadBoth) && r.VERLOOPSTRALING == kRadTable &&
      r.WillekeurigStralingVerloop.NPUNTENSTR < 1)
    return true;
  return false;
}

}  // namespace

// ---- public ------------------------------------------------------------------

Scheme1D ChosenScheme1D(const ProblemModel& m) {
  if (m.Explicit1D) return Scheme1D::Explicit;
  if (m.CrankNicolson1D) return Scheme1D::CrankNicolson;
  return Scheme1D::Implicit;
}

Scheme1D ChosenScheme1D() { return ChosenScheme1D(Model()); }

RowTimes1D RunScheme1D(ProblemModel& m, Scheme1D scheme, CalculationProgress& progress) {
  Run1D run(m, scheme, progress);
  run.Execute();
  return run.RowTimes();
}

SchemeRows1D RunScheme1D(ProblemModel& m, Scheme1D scheme, const SchemeOptions1D& options,
                         CalculationProgress& progress) {
  SchemeRows1D rows;
  Run1D run(m, scheme, progress, &options, &rows);
  run.Execute();
  return rows;
}

bool CheckRunInput1D(Scheme1D scheme) { return CheckRunInput1D(Model(), scheme); }

bool CheckRunInput1D(const ProblemModel& m, Scheme1D scheme) {
  if (m.TimeStepCount < 1 || m.TimeStepCount > kMaxTimeSteps) {
    ShowError(Txt(kTxtNoTimeSteps));
    return false;
  }
  if (m.OutputTimeCount < 1 || m.OutputTimeCount > kMaxOutputTimes) {
    ShowError(Txt(kTxtNoOutputTimes));
    return false;
  }
  if (!(m.EndTime > 0.0)) {
    ShowError(Txt(kTxtTimeNotPositive));
    return false;
  }
  // The run steps from 0 to EndTime·60 s, one step past it at the end: the
  // end, the step and the time after the last step must be numbers the sum
  // of the steps can reach.
  const double tEnd = m.EndTime * 60.0;
  const double dt = m.EndTime / m.TimeStepCount * 60.0;
  if (!std::isfinite(tEnd) || !std::isfinite(tEnd + 2.0 * dt)) {
    ShowError(Txt(kTxtEndTimeTooLarge));
    return false;
  }
  if (!(dt > 0.0)) {
    ShowError(Txt(kTxtEndTimeTooSmall));
    return false;
  }
  for (int k = 1; k <= m.OutputTimeCount; ++k) {
    if (!(m.OutputTimes[k] > 0.0)) {
      ShowError(Txt(kTxtTimeNotPositive));
      return false;
    }
    if (k > 1 && !(m.OutputTimes[k] > m.OutputTimes[k - 1])) {
      ShowError(Txt(kTxtTimesNotAscending));
      return false;
    }
  }
  if (m.BoundaryConditions.size() < 2) {
    ShowError(Txt(kTxtBothSidesMissing));
    return false;
  }
  for (int side = 0; side <= 1; ++side) {
    if (CourseTableEmpty(m.BoundaryConditions[side])) {
      ShowError(SideText(side));
      return false;
    }
  }
  if (m.LayerCount < 1 || m.LayerCount > kMaxLayers) {
    ShowError(Txt(kTxtLayerCountOutOfRange) + std::to_string(m.LayerCount));
    return false;
  }
  if (m.LayerCavity[1] || m.LayerCavity[m.LayerCount]) {
    ShowError(Txt(kTxtCavityAtSurface));
    return false;
  }
  if (!TemperaturesAboveAbsoluteZero1D(m)) return false;
  for (int l = 1; l < m.LayerCount; ++l) {
    if (m.LayerCavity[l] && m.LayerCavity[l + 1]) {
      ShowError(Txt(kTxtCavitiesAdjacent));
      return false;
    }
  }
  for (int l = 1; l <= m.LayerCount; ++l) {
    if (m.LayerCavity[l]) {
      if (!(m.LayerThickness[l] > 0.0)) {
        ShowError(Txt(kTxtLayerData) + std::to_string(l));
        return false;
      }
      continue;
    }
    const LayerTable& lt = m.ConductivityTable;
    const LayerTable& ct = m.HeatCapacityTable;
    bool bad = !(m.LayerThickness[l] > 0.0) || !(m.LayerDensity[l] > 0.0) || lt.Count[l] < 1 ||
               ct.Count[l] < 1 || lt.Count[l] > kMaxTablePoints || ct.Count[l] > kMaxTablePoints;
    if (!bad) {
      for (int p = 1; p <= lt.Count[l]; ++p) bad = bad || !(lt.Point(l, p).V > 0.0);
      for (int p = 1; p <= ct.Count[l]; ++p) bad = bad || !(ct.Point(l, p).V > 0.0);
    }
    if (bad) {
      ShowError(Txt(kTxtLayerData) + std::to_string(l));
      return false;
    }
  }
  if (scheme == Scheme1D::Explicit) {
    if (!(m.StabilityParameter >= 2.0)) {
      ShowError(Txt(kTxtStabilityParameter));
      return false;
    }
    const ExplicitStability s = CheckExplicitStability(m, m.TimeStepCount);
    if (s.Refused()) {
      ShowError(ExplicitRefusal(s));
      return false;
    }
  }
  return true;
}

void BuildLayerMesh(bool& stop) { BuildLayerMesh(ChosenScheme1D(), stop); }

void BuildLayerMesh(Scheme1D scheme, bool& stop) { BuildLayerMesh(Model(), scheme, stop); }

void BuildLayerMesh(ProblemModel& m, Scheme1D scheme, bool& stop) {
  stop = false;
  m.PlaceStepLinePending = true;
  m.StoreInterval = m.TimeStepCount / 2000 + 1;
  m.TimeStep = m.EndTime / m.TimeStepCount * 60.0;
  // A cavity takes air; the layer keeps the tables and density typed for it.
  const ThermalLayers t = CalculationThermalLayers(m);
  std::array<double, kMaxLayers + 1> minStep{};
  if (scheme == Scheme1D::Explicit) {
    // Every node of the layer within its stability limit at every
    // temperature of its tables, its surfaces and cavity faces included.
    const ExplicitBounds bounds = ExplicitLayerBounds(m, t, m.EndTime * 60.0);
    for (int l = 1; l <= m.LayerCount; ++l) {
      m.LayerDiffusivity[l] = bounds[l].diffusivity;
      minStep[l] = ExplicitSmallestPlaceStep(bounds[l], m.TimeStep, m.StabilityParameter);
      m.MinPlaceStep = minStep[l];
    }
  } else {
    for (int l = 1; l <= m.LayerCount; ++l) {
      m.LayerDiffusivity[l] = t.Conductivity.Point(l, 1).V / t.Density[l] / t.HeatCapacity.Point(l, 1).V;
      minStep[l] = std::sqrt(m.LayerDiffusivity[l] * m.TimeStep);
      m.MinPlaceStep = minStep[l];
    }
  }
  long long nodes = 1;
  for (int l = 1; l <= m.LayerCount; ++l) {
    if (RadiationOnlyCavity(m, l)) {
      m.PlaceStepCount[l] = 1;
      m.PlaceStepSize[l] = m.LayerThickness[l];
    } else {
      const int n = LayerPlaceSteps(m.LayerThickness[l], minStep[l]);
      m.PlaceStepCount[l] = n;
      m.PlaceStepSize[l] = m.LayerThickness[l] / n;
    }
    nodes += m.PlaceStepCount[l];
  }
  m.NodeCount = static_cast<int>(std::min<long long>(nodes, 1LL << 30));
  if (m.NodeCount > kMaxNodes1D) {
    ShowError(Txt(kTxtTooManyPlaceSteps) + std::to_string(kMaxNodes1D) + Txt(kTxtDecreaseTimeSteps));
    stop = true;
    return;
  }
  SetStartTemperatures(m);
  // The steps are counted as the time loop counts them (its last step ends
  // at the end time), and never more than it may take, so that a step too
  // small to move the sum (or one that is no number) cannot keep this loop
  // going.
  int rows = 1, seriesCounter = 1;
  const double tEnd = m.EndTime * 60.0;
  const long long maxSteps = MaxLoopSteps(m.TimeStepCount);
  for (long long n = 1; static_cast<double>(n - 1) * m.TimeStep < tEnd - 1e-9 * m.TimeStep && n <= maxSteps; ++n) {
    if (seriesCounter == m.StoreInterval) {
      seriesCounter = 1;
      ++rows;
    } else {
      ++seriesCounter;
    }
  }
  m.InterfaceTemperatures.resize(rows + 2);
  for (auto& row : m.InterfaceTemperatures) row.resize(m.LayerCount + 2);
}

void SetStartTemperatures(ProblemModel& m) {
  int layer = 1, counter = m.PlaceStepCount[1] + 1;
  for (int i = 1; i <= m.NodeCount; ++i) {
    if (i > counter) {
      ++layer;
      counter += m.PlaceStepCount[layer];
    }
    m.NodeTemperatures[i] = m.NewNodeTemperatures[i] = m.LayerStartTemperature[layer];
  }
  ResetMinimumTrackers(m, m.NodeCount + 1);
}

void ResetMinimumTrackers(int length) { ResetMinimumTrackers(Model(), length); }

void ResetMinimumTrackers(ProblemModel& m, int length) {
  if (length < 0) length = 0;
  m.MinimumEModulus.resize(length);
  m.MinimumStrength.resize(length);
  for (int i = 1; i < length; ++i) m.MinimumEModulus[i] = m.MinimumStrength[i] = 1e30;
}

void InterpolateLayerTable(const LayerTable& table, int layer, int n, double T, double& value) {
  if (n > kMaxTablePoints) n = kMaxTablePoints;
  const TablePair& first = table.Point(layer, 1);
  if (n <= 1 || first.T >= T) {
    value = first.V;
    return;
  }
  const TablePair& last = table.Point(layer, n);
  if (T >= last.T) {
    value = last.V;
    return;
  }
  for (int k = 1; k < n; ++k) {
    const TablePair& a = table.Point(layer, k);
    const TablePair& b = table.Point(layer, k + 1);
    if (a.T <= T && T <= b.T && a.T < b.T) {
      const double s = (b.V - a.V) / (b.T - a.T);
      value = s * T + (a.V - s * a.T);
      return;
    }
  }
  // A table whose temperatures do not rise may hold T in no segment: the
  // value stays as the caller had it.
}

double InterpolateLayerTable(const LayerTable& table, int layer, double T) {
  double v = table.Point(layer, 1).V;
  InterpolateLayerTable(table, layer, table.Count[layer], T, v);
  return v;
}

void StoreProfileRow(ProblemModel& m, int k, const std::vector<double>& temperatures) {
  if (static_cast<int>(m.Temperatures1D.size()) < k + 1) m.Temperatures1D.resize(k + 1);
  for (auto& row : m.Temperatures1D) row.resize(m.NodeCount + 1);
  std::vector<float>& row = m.Temperatures1D[k];
  for (int i = 1; i <= m.NodeCount; ++i) row[i] = static_cast<float>(temperatures[i]);
}

std::string ExplicitRefusal(const ExplicitStability& s) {
  // A problem's numbers can give a value beyond every number (a density of
  // 1e-308 a thickness, a radiation load of 1e308 a temperature): the
  // message then says so in words.
  if (s.temperatureOutOfRange && !std::isfinite(s.highestTemperature))
    return Txt(kTxtHighestTemperatureBeyondNumbers);
  if (s.temperatureOutOfRange)
    return FillIn(kTxtExplicitTemperatureOutOfRange, {NumberForMessage(s.highestTemperature, 8, 8, 2)});
  if (s.beyondNodeLimit)
    return FillIn(kTxtExplicitBeyondNodeLimit, {std::to_string(s.limitingLayer)});
  if (s.stableSteps > 0)
    return FillIn(kTxtExplicitUnstableInLayer, {std::to_string(s.limitingLayer), std::to_string(s.stableSteps)});
  if (!std::isfinite(s.thickness)) return FillIn(kTxtExplicitNeverStableAtAnyThickness, {std::to_string(s.limitingLayer)});
  return FillIn(kTxtExplicitNeverStableInLayer,
                {std::to_string(s.limitingLayer), NumberForMessage(s.thickness, 8, 8, 4)});
}

int LayerPlaceSteps(double d, double h) {
  // Very small steps are capped so that the count stays an int; the node
  // limit refuses such meshes anyway.
  double q = d / h;
  if (!(q < 1e8)) q = 1e8;
  double n = std::trunc(q);
  if (n < 1) n = 1;
  double dx = d / n;
  n = std::nearbyint(d / dx);
  if (n < 2) n = 2;
  return static_cast<int>(n);
}

std::vector<double> NodePlaces1D() { return NodePlaces1D(Model()); }

std::vector<double> NodePlaces1D(const ProblemModel& m) {
  std::vector<double> x(m.NodeCount + 1, 0.0);
  int i = 1;
  double place = 0.0;
  for (int l = 1; l <= m.LayerCount && i <= m.NodeCount; ++l) {
    for (int k = 1; k <= m.PlaceStepCount[l] && i < m.NodeCount; ++k) {
      place += m.PlaceStepSize[l];
      x[++i] = place;
    }
  }
  return x;
}

void SolveTridiagonal1D(TAMat& mat, int n, std::vector<double>& d, std::vector<double>& x) {
  if (n < 1) return;
  if (n == 1) {
    x[1] = d[1] / mat[1].b;
    return;
  }
  TAMatRow* r = mat.data();
  double* dd = d.data();
  double w = 1.0 / r[1].b;
  r[1].c *= w;
  dd[1] *= w;
  for (int i = 2; i < n; ++i) {
    w = 1.0 / (r[i].b - r[i].a * r[i - 1].c);
    r[i].c *= w;
    dd[i] = (dd[i] - r[i].a * dd[i - 1]) * w;
  }
  dd[n] = (dd[n] - r[n].a * dd[n - 1]) / (r[n].b - r[n].a * r[n - 1].c);
  double* xx = x.data();
  xx[n] = dd[n];
  for (int i = n - 1; i >= 1; --i) xx[i] = dd[i] - r[i].c * xx[i + 1];
}

}  // namespace kalorvisto
