// The memory of the Douglas-Gunn scheme: a run that looks its heat capacity
// up where a row needs it gives the numbers of one that keeps it per node,
// and the error estimate's Douglas-Gunn companion of an explicit run needs
// no more node memory than the run itself.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc3d/error_estimate3d.h"
#include "calc3d/run3d.h"
#include "calc3d_fixture.h"
#include "platform/node_memory.h"

namespace kalorvisto::test {
namespace {

class DouglasGunnMemoryTest : public Calc3DTest {
 public:
  // The temperatures after `steps` Douglas-Gunn steps over `minutes` of the
  // problem as it stands, with the heat capacity kept per node or looked up.
  static std::vector<double> Run(bool lookedUp, int steps, double minutes, const std::string& name) {
    SetControl(kMethodDouglasGunn, minutes, steps);
    TData3D& d = Model().Data3D;
    BuildNodeAddresses(d, kMethodDouglasGunn);
    calc3d::Run3D r;
    calc3d::BuildRun(r, steps, kMethodDouglasGunn);
    r.rcLookedUp = lookedUp;
    calc3d::StartRun(r, d, nullptr);
    EXPECT_EQ(r.rc.empty(), lookedUp) << name;
    int64_t node = 0;
    const double dt = r.tEnd / steps;
    for (int n = 0; n < steps; ++n) {
      const int fault = calc3d::RunStep(r, n * dt, n + 1 == steps ? r.tEnd : (n + 1) * dt, n == 0, n + 1 == steps, node);
      EXPECT_EQ(fault, 0) << name << " step " << n << " node " << node;
      if (fault) return {};
    }
    EXPECT_EQ(calc3d::EndFault(r, node), 0) << name << " node " << node;
    return std::vector<double>(r.T.begin() + 1, r.T.begin() + 1 + r.N);
  }
};

// Heat capacities that vary with the temperature, with a peak that the
// stored heat follows, between two materials, under radiating fire on faces
// along every axis, convection and an imposed face, on one and on three
// threads: the looked-up capacity is the stored one to the bit.
TEST_F(DouglasGunnMemoryTest, LookedUpCapacityGivesTheStoredNumbers) {
  struct Case {
    const char* name;
    bool radiation;
    bool imposed;
    int threads;
  };
  const Case cases[] = {
      {"convection", false, false, 1},
      {"radiation", true, false, 1},
      {"radiation threads", true, false, 3},
      {"imposed threads", true, true, 3},
  };
  for (const Case& c : cases) {
    ResetToEmptyProblem();
    SetMesh({{0.04, 0.03}, {4, 3}}, {{0.06}, {6}}, {{0.05}, {5}});
    AddCategory(2300, {{20, 1.6}, {600, 1.0}, {1200, 0.6}}, {{20, 900}, {100, 5000}, {120, 900}, {1200, 1100}},
                20);
    AddCategory(7800, {{20, 50}, {1200, 30}}, {{20, 450}, {700, 2000}, {760, 600}}, 20);
    AssignCategories([](int i, int j, int k) { return (i + 2 * j + k) % 5 == 0 ? 2 : 1; });
    SetIso(0, 25);
    SetIso(2, 25);
    SetIso(4, 25);
    SetConstant(3, 200, 10, false);
    SetConstant(5, 50, 8, c.imposed);
    TData3D& d = Model().Data3D;
    for (int f : {0, 2, 4}) {
      d.BrandInclBoltzMannStraling[f] = c.radiation;
      d.EmissieOpp[f] = 0.7;
    }
    SetCalculationThreads3D(c.threads, 0);
    const std::vector<double> kept = Run(false, 60, 30, c.name);
    const std::vector<double> looked = Run(true, 60, 30, c.name);
    ASSERT_EQ(kept.size(), looked.size()) << c.name;
    ASSERT_FALSE(kept.empty()) << c.name;
    for (size_t p = 0; p < kept.size(); ++p) ASSERT_EQ(kept[p], looked[p]) << c.name << " node " << p + 1;
    EXPECT_GT(kept[P(2, 2, 1) - 1], 100.0) << c.name;
  }
}

// The node arrays at the peak of a whole run with its estimate come to
// about what they come to without it (two bytes a node allowed): a
// Douglas-Gunn run's companion, which looks its heat capacity up (its
// intermediate results, conductivity and heat capacity kept per node took
// sixteen more), and an explicit run's at its stable count, of its own
// scheme, which the run's arrays make room for.
TEST_F(DouglasGunnMemoryTest, CompanionNeedsNoMoreNodeMemoryThanTheRun) {
  SetMesh({{0.3}, {44}}, {{0.3}, {44}}, {{0.3}, {44}});
  AddCategory(2300, {{20, 1.6}, {1200, 0.6}}, {{20, 900}, {1200, 1100}}, 20);
  SetIso(0, 25);
  Model().Data3D.BrandInclBoltzMannStraling[0] = true;
  Model().Data3D.EmissieOpp[0] = 0.7;
  for (int f = 1; f < 6; ++f) SetConstant(f, 20, 8, false);
  SetControl(kMethodExplicit3D, 30, 100, 3);
  const int stable = StableExplicitTimeStepCount3D();
  ASSERT_GT(stable, 0);
  const int64_t nodes = static_cast<int64_t>(Model().Data3D.NX) * Model().Data3D.NY * Model().Data3D.NZ;
  // The node memory a run adds at its peak to what is held before it (the
  // rows of the run before given back first).
  auto peakOf = [&](bool estimate) {
    ErrorEstimate3DSetting() = estimate;
    TPlotTempArray().swap(Model().Data3D.TN3D);
    ResetNodeMemoryPeak();
    const int64_t before = NodeMemory().now.load();
    RunOk();
    ErrorEstimate3DSetting() = true;
    return NodeMemory().peak.load() - before;
  };
  for (const auto& [method, steps] : std::vector<std::pair<int, int>>{{kMethodDouglasGunn, 300},
                                                                      {kMethodExplicit3D, stable}}) {
    SetControl(method, 30, steps, 3);
    {
      calc3d::Run3D r;
      calc3d::BuildRun(r);
      ASSERT_EQ(calc3d::PlanErrorEstimate3D(Model(), r).method, method);
    }
    // The first run leaves the threads' scratch areas of the scheme in
    // place, as every later run finds them.
    peakOf(true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Model().ErrorEstimate3D.Valid) << MethodName(method);
    const int64_t without = peakOf(false);
    const int64_t with = peakOf(true);
    ASSERT_TRUE(Model().ErrorEstimate3D.Valid) << MethodName(method);
    EXPECT_LE(with, without + 2 * nodes) << MethodName(method) << " with " << static_cast<double>(with) / nodes
                                         << " without " << static_cast<double>(without) / nodes << " bytes a node";
  }
}

}  // namespace
}  // namespace kalorvisto::test
