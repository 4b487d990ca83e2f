#include "calc1d/section_stresses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc1d/texts_calc1d.h"
#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// A layer table sorted by temperature for the stress lookups; the first
// value stays that of point 1 as typed.
struct SortedTable {
  std::vector<TablePair> points;
  double first = 0;
};

SortedTable Sorted(const LayerTable& t, int layer) {
  SortedTable s;
  const int n = std::clamp(t.Count[layer], 1, kMaxTablePoints);
  s.points.reserve(n);
  for (int p = 1; p <= n; ++p) s.points.push_back(t.Point(layer, p));
  s.first = s.points.front().V;
  std::stable_sort(s.points.begin(), s.points.end(),
                   [](const TablePair& a, const TablePair& b) { return a.T < b.T; });
  return s;
}

// Linear in the interval T_p < T ≤ T_(p+1); for the expansion coefficient an
// interval with a value of 0 or less gives 0.
double Lookup(const SortedTable& s, double T, bool expansion) {
  const std::vector<TablePair>& p = s.points;
  if (T <= p.front().T) return p.front().V;
  if (T >= p.back().T) return p.back().V;
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    if (p[k].T < T && T <= p[k + 1].T) {
      if (expansion && (p[k].V <= 0.0 || p[k + 1].V <= 0.0)) return 0.0;
      return p[k].V + (p[k + 1].V - p[k].V) * (T - p[k].T) / (p[k + 1].T - p[k].T);
    }
  }
  return p.back().V;
}

bool Usable(double D) { return std::isfinite(D) && D != 0.0; }

}  // namespace

double TensileStrength(double f) {
  if (f <= 50.0) return 0.30 * std::pow(f > 0.0 ? f : 0.0, 2.0 / 3.0);
  return 2.12 * std::log(1.0 + (f + 8.0) / 10.0);
}

double SectionStressResult::Curvature() const {
  const double D = AxialStiffness * BendingStiffness - FirstMomentStiffness * FirstMomentStiffness;
  if (NoStiffness || !Usable(D)) return 0.0;
  return (AxialStiffness * (RestrainedMoment - MomentOffset) -
          FirstMomentStiffness * (RestrainedNormalForce - NormalForceOffset)) /
         D;
}

double SectionStressResult::EquivalentMeanRise() const {
  if (NoStiffness || !Usable(ExpansionStiffness)) return 0.0;
  return RestrainedNormalForce / ExpansionStiffness;
}

double SectionStressResult::EquivalentGradient() const {
  if (NoStiffness || !Usable(MeanExpansion)) return 0.0;
  return -Curvature() / MeanExpansion;
}

int StressNodeCount() { return std::min(Model().NodeCount, kMaxStressNodes); }

SectionStressResult CalculateSectionStresses(int row, bool report) {
  ProblemModel& m = Model();
  SectionStressResult r;
  r.MomentOffset = m.ExternalMoment;
  r.NormalForceOffset = -m.ExternalNormalForce;
  m.RestrainedStresses.resize(m.OutputTimeCount + 1);
  for (auto& v : m.RestrainedStresses) v.resize(m.NodeCount + 1);
  const int L = m.LayerCount;
  for (int l = 1; l <= L; ++l) r.TotalThickness += m.LayerThickness[l];
  // The node count of the mesh stays as it is for the graphs and the report;
  // only this evaluation is limited.
  const int nodes = StressNodeCount();
  r.NodesEvaluated = nodes;
  // A cavity carries no stress: its nodes have no stiffness, and the tables
  // it held before it became a cavity count nowhere. The mean expansion is
  // that of the layers that carry the section.
  double expansionSum = 0.0, solidThickness = 0.0;
  for (int l = 1; l <= L; ++l) {
    if (m.LayerCavity[l]) continue;
    expansionSum += m.LayerThickness[l] * m.ExpansionTable.Point(l, 1).V;
    solidThickness += m.LayerThickness[l];
  }
  r.MeanExpansion = solidThickness > 0.0 ? expansionSum / solidThickness * 1e-5 : 0.0;
  if (row < 1 || row >= static_cast<int>(m.Temperatures1D.size()) || nodes < 1) return r;

  // Entry 0 stands for the nodes without stiffness: every value 0.
  std::vector<SortedTable> E(L + 1), A(L + 1), F(L + 1);
  for (auto* t : {&E[0], &A[0], &F[0]}) t->points = {TablePair{0.0, 0.0}};
  for (int l = 1; l <= L; ++l) {
    E[l] = Sorted(m.EModulusTable, l);
    A[l] = Sorted(m.ExpansionTable, l);
    F[l] = Sorted(m.StrengthTable, l);
  }
  // Layer and place of each node. The node that ends a cavity is the left
  // surface of the layer after it and takes that layer's tables and strip;
  // every other node of a cavity has no stiffness (layer 0).
  std::vector<int> layerOf(nodes + 1, 1);
  std::vector<double> z(nodes + 1, 0.0);
  {
    int layer = 1, counter = m.PlaceStepCount[1] + 1;
    for (int i = 1; i <= nodes; ++i) {
      if (i > counter && layer < L) {
        ++layer;
        counter += m.PlaceStepCount[layer];
      }
      layerOf[i] = layer;
      if (i > 1) z[i] = z[i - 1] + m.PlaceStepSize[layer];
      if (m.LayerCavity[layer]) {
        const bool endsCavity = i == counter && layer < L && !m.LayerCavity[layer + 1];
        layerOf[i] = endsCavity ? layer + 1 : 0;
      }
    }
  }
  const double zref = m.ReferencePoint;

  // The smallest E-modulus and strength of each node over output rows 1..row,
  // so that a row's result does not hang on which rows were evaluated before.
  if (static_cast<int>(m.MinimumEModulus.size()) < nodes + 1) m.MinimumEModulus.resize(nodes + 1, 1e30);
  if (static_cast<int>(m.MinimumStrength.size()) < nodes + 1) m.MinimumStrength.resize(nodes + 1, 1e30);
  for (int i = 1; i <= nodes; ++i) {
    double minE = 1e30, minF = 1e30;
    for (int k = 1; k <= row; ++k) {
      if (static_cast<int>(m.Temperatures1D[k].size()) <= i) continue;
      const double T = m.Temperatures1D[k][i];
      minE = std::min(minE, Lookup(E[layerOf[i]], T, false));
      minF = std::min(minF, Lookup(F[layerOf[i]], T, false));
    }
    m.MinimumEModulus[i] = minE;
    m.MinimumStrength[i] = minF;
  }

  // Start from the original stiffness.
  double EA = 0, ES = 0, EI = 0;
  for (int i = 1; i <= nodes; ++i) {
    const int l = layerOf[i];
    const double dx = m.PlaceStepSize[l];
    const double e = E[l].first * 1000.0;
    const double zz = z[i] - zref;
    EA += e * dx;
    ES += e * dx * zz;
    EI += e * (dx * zz * zz + dx * dx * dx / 12.0);
  }
  double D = EA * EI - ES * ES;
  auto noStiffness = [&]() {
    r.NoStiffness = true;
    r.ExpansionStiffness = r.RestrainedNormalForce = r.RestrainedMoment = 0;
    r.RestrainedNormalForceInitialE = r.RestrainedMomentInitialE = 0;
    r.AxialStiffness = r.FirstMomentStiffness = r.BendingStiffness = 0;
    std::fill(m.RestrainedStresses[row].begin(), m.RestrainedStresses[row].end(), 0.0);
    if (report) ShowMessageBox(Txt(kTxtNoStiffness), MsgKind::Error, MbOK);
    return r;
  };
  if (!Usable(D)) return noStiffness();
  double eps = (EI * r.NormalForceOffset - ES * r.MomentOffset) / D;
  double kap = (EA * r.MomentOffset - ES * r.NormalForceOffset) / D;

  const std::vector<float>& Trow = m.Temperatures1D[row];
  const std::vector<float>* Tprev = row > 1 ? &m.Temperatures1D[row - 1] : nullptr;
  std::vector<double>& sigma = m.RestrainedStresses[row];
  double prevEn = 0.0, prevKn = 0.0;
  for (int pass = 1; pass <= 11; ++pass) {
    double s5 = 0, NT = 0, MT = 0, N0 = 0, M0 = 0;
    EA = ES = EI = 0;
    for (int i = 1; i <= nodes; ++i) {
      const int l = layerOf[i];
      const double dx = m.PlaceStepSize[l];
      const double zz = z[i] - zref;
      const double T = i < static_cast<int>(Trow.size()) ? Trow[i] : 0.0;
      const bool cooling = Tprev && i < static_cast<int>(Tprev->size()) && T < (*Tprev)[i];
      const double alpha = Lookup(A[l], T, true);
      const double fc = cooling ? m.MinimumStrength[i] : Lookup(F[l], T, false);
      const double e = cooling ? m.MinimumEModulus[i] : Lookup(E[l], T, false);
      const double thermal = alpha * 1e-5 * (T - m.LayerStartTemperature[l]);
      double s = e * (eps + kap * zz + thermal);
      if (s > fc) s = fc;
      sigma[i] = s;
      const double e1 = E[l].first;
      s5 += e1 * 1000.0 * A[l].first * 1e-5 * dx;
      NT += s * 1000.0 * dx;
      MT += s * 1000.0 * dx * zz;
      double s0 = e1 * (eps + kap * zz + thermal);
      const double f1 = F[l].first;
      const double fct = TensileStrength(f1);
      if (s0 > 0.0 && s0 >= f1) s0 = f1;
      if (s0 < 0.0 && s0 < -fct) s0 = -fct;
      N0 += s0 * 1000.0 * dx;
      M0 += s0 * 1000.0 * dx * zz;
      EA += e * 1000.0 * dx;
      ES += e * 1000.0 * dx * zz;
      EI += e * 1000.0 * (dx * zz * zz + dx * dx * dx / 12.0);
    }
    r.ExpansionStiffness = s5;
    r.RestrainedNormalForce = NT;
    r.RestrainedMoment = MT;
    r.RestrainedNormalForceInitialE = N0;
    r.RestrainedMomentInitialE = M0;
    r.AxialStiffness = EA;
    r.FirstMomentStiffness = ES;
    r.BendingStiffness = EI;
    r.Passes = pass;
    D = EA * EI - ES * ES;
    if (!Usable(D)) return noStiffness();
    const double en = (EI * (NT - r.NormalForceOffset) - ES * (MT - r.MomentOffset)) / D;
    const double kn = (EA * (MT - r.MomentOffset) - ES * (NT - r.NormalForceOffset)) / D;
    const double de = std::fabs(en - prevEn), dk = std::fabs(kn - prevKn);
    prevEn = en;
    prevKn = kn;
    eps = (EI * r.NormalForceOffset - ES * r.MomentOffset) / D;
    kap = (EA * r.MomentOffset - ES * r.NormalForceOffset) / D;
    if (pass >= 2 && de < 1e-5 * std::fabs(en) && dk < 1e-5 * std::fabs(kn)) break;
  }
  return r;
}

}  // namespace kalorvisto
