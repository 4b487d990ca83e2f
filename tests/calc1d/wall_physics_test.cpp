// The wall's exchange rules the run and its estimate share: which nodes the
// water rule holds at 100 °C, and what a surface radiates against.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc1d/calc1d_fixture.h"
#include "calc1d/wall_physics.h"
#include "shell/model.h"

namespace kalorvisto::test {
namespace {

// Three layers of 2, 3 and 2 intervals (nodes 1-3, 3-6, 6-8), or one of 4
// (nodes 1-5).
TEST_F(Calc1DTest, WaterCoveredNodesAreTheWaterLayersSaveItsRightFaceInside) {
  // One wall and the nodes expected to be held. Node numbers run on through the wall from 1, and
  // neighbouring layers share the node at their common face.
  struct Case {
    const char* name;
    std::vector<int> steps;  // per layer
    std::vector<int> water;  // layers holding water
    bool imposedLeft, imposedRight;
    // In rising order, as the loop below collects them. With 2, 3 and 2 intervals and water in
    // layer 2, the layer spans nodes 3 to 6; its right face, node 6, goes to the dry layer behind
    // it, which leaves 3, 4 and 5. At the wall's right surface no layer follows, so the last node
    // is held too, unless its temperature is imposed.
    std::vector<int> held;
  };
  const Case cases[] = {
      {"no water", {2, 3, 2}, {}, false, false, {}},
      {"water at the left surface", {2, 3, 2}, {1}, false, false, {1, 2}},
      {"water at the left surface, imposed there", {2, 3, 2}, {1}, true, false, {2}},
      {"water in the middle", {2, 3, 2}, {2}, false, false, {3, 4, 5}},
      {"water in the middle, both sides imposed", {2, 3, 2}, {2}, true, true, {3, 4, 5}},
      {"water at the right surface", {2, 3, 2}, {3}, false, false, {6, 7, 8}},
      {"water at the right surface, imposed there", {2, 3, 2}, {3}, false, true, {6, 7}},
      {"water at the right surface, the left imposed", {2, 3, 2}, {3}, true, false, {6, 7, 8}},
      {"water everywhere", {2, 3, 2}, {1, 2, 3}, false, false, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"one water layer", {4}, {1}, false, false, {1, 2, 3, 4, 5}},
      {"one water layer, both sides imposed", {4}, {1}, true, true, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh problem, so that water flags and imposed sides of the case
    // before do not carry over.
    SetUp();
    ProblemModel& m = Model();
    m.LayerCount = static_cast<int>(c.steps.size());
    // Indexed by layer number from 1; entry 0 stays zero.
    std::array<int, kMaxLayers + 1> steps{};
    for (int l = 1; l <= m.LayerCount; ++l) {
      SetLayer(l, 0.01, 2400, 1.5, 1000, 20);
      steps[l] = c.steps[l - 1];
    }
    for (const int l : c.water) m.LayerWater[l] = true;
    m.BoundaryConditions[0].DirectOpgelegdeTemp = c.imposedLeft;
    m.BoundaryConditions[1].DirectOpgelegdeTemp = c.imposedRight;
    // Shared faces count once, so the nodes are the intervals plus one: 2 + 3 + 2 + 1 = 8.
    int N = 1;
    for (const int s : c.steps) N += s;
    const std::vector<char> covered = WaterCoveredNodes(m, steps);
    // One spare entry at each end lets nodes 1 to N be indexed by their own number. The loop below
    // reads the spare entries as well, so a mark on either fails the comparison.
    ASSERT_EQ(covered.size(), static_cast<size_t>(N + 2)) << c.name;
    std::vector<int> held;
    for (int i = 0; i < static_cast<int>(covered.size()); ++i)
      if (covered[i]) held.push_back(i);
    EXPECT_EQ(held, c.held) << c.name;
  }
}

TEST_F(Calc1DTest, SurfaceRadiationFactorAndConvectionFollowTheLoad) {
  constexpr double s = StefanBoltzmann;
  struct Case {
    const char* name;
    int side, type;
    bool flame, backRadiation, imposed;
    // The flame flag counts only under a pure gas load, as emissivity of surface times flames
    // (left 0.7 * 0.9 = 0.63 times s); back radiation counts only where the load includes
    // radiation, with the surface's emissivity alone. An imposed temperature makes the factor zero
    // but leaves the convection at α.
    double factor, convection;
  };
  // Surface emissivities 0.7 left and 0.8 right, flames 0.9 and 0.5, α 25.
  const Case cases[] = {
      {"gas with the flames' radiation, left", 0, kLoadGas, true, false, false, 0.7 * 0.9 * s, 25},
      {"gas with the flames' radiation, right", 1, kLoadGas, true, true, false, 0.8 * 0.5 * s, 25},
      {"gas without it", 0, kLoadGas, false, true, false, 0, 25},
      {"incident radiation with back radiation", 0, kLoadRadiation, true, true, false, 0.7 * s, 0},
      {"incident radiation without it", 1, kLoadRadiation, true, false, false, 0, 0},
      {"gas and radiation with back radiation", 1, kLoadBoth, false, true, false, 0.8 * s, 25},
      {"gas and radiation without it, flames on", 0, kLoadBoth, true, false, false, 0, 25},
      {"imposed, flames on", 0, kLoadGas, true, true, true, 0, 25},
      {"imposed right, back radiation on", 1, kLoadBoth, false, true, true, 0, 25},
  };
  for (const Case& c : cases) {
    SetUp();
    ProblemModel& m = Model();
    m.SurfaceEmissivityLeft = 0.7;
    m.SurfaceEmissivityRight = 0.8;
    m.FlameEmissivityLeft = 0.9;
    m.FlameEmissivityRight = 0.5;
    (c.side == 0 ? m.FlameRadiationLeft : m.FlameRadiationRight) = c.flame;
    // One flag for both sides, unlike the flames' flags.
    m.BackRadiation = c.backRadiation;
    auto& r = m.BoundaryConditions[c.side];
    r.TypeRandvoorwaarde = c.type;
    r.DirectOpgelegdeTemp = c.imposed;
    r.Alfa = 25;
    EXPECT_DOUBLE_EQ(SurfaceRadiationFactor(m, c.side), c.factor) << c.name;
    // Only the tested side was given a load and flames, so a mix-up of the sides shows here.
    EXPECT_EQ(SurfaceRadiationFactor(m, 1 - c.side), 0.0) << c.name << ": the other side";
    EXPECT_EQ(SurfaceConvection(m, c.side), c.convection) << c.name;
  }
}

}  // namespace
}  // namespace kalorvisto::test
