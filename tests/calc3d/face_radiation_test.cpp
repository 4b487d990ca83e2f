// The radiation between fire and surface on a face: every scheme takes it,
// on every node of the face's loaded part (edges and corners with each face
// they lie on), and the explicit step limit accounts for it. Checked against
// the 1D calculation of the same slab, against the other schemes and against
// finer time steps.
#include <cmath>

#include "calc3d/run3d.h"
#include "calc3d_fixture.h"
#include "wall1d_reference.h"

namespace kalorvisto::test {
namespace {

const std::vector<TablePair> kLambda = {{20, 1.6}, {1200, 0.6}};
const std::vector<TablePair> kHeat = {{20, 900}, {1200, 1100}};
constexpr double kEmission = 0.7;
const int kMethods[] = {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn};

void Radiating(int f, bool on, double emission = kEmission) {
  Model().Data3D.BrandInclBoltzMannStraling[f] = on;
  Model().Data3D.EmissieOpp[f] = emission;
}

// A slab 0.1 m deep along the normal of `face`, the other four faces
// virtual, ISO 834 with radiation on `face`: one-dimensional in effect.
struct SlabCase {
  int method;
  int face;
  int first, second;  // nodes across, along the first and the second other axis
};

class RadiatingSlabTest : public Calc3DTest, public ::testing::WithParamInterface<SlabCase> {
 protected:
  static constexpr double kDepth = 0.1;
  static int NormalAxis(int face) { return face < 2 ? 2 : face < 4 ? 0 : 1; }
  static void BuildSlab(int face, int first, int second) {
    const Axis fine{{kDepth}, {20}}, a{{0.02}, {first - 1}}, b{{0.02}, {second - 1}};
    const int axis = NormalAxis(face);
    SetMesh(axis == 0 ? fine : a, axis == 1 ? fine : axis == 0 ? a : b, axis == 2 ? fine : b);
    AddCategory(2300, kLambda, kHeat, 20);
    SetIso(face, 25);
    Radiating(face, true);
  }
};

std::vector<SlabCase> SlabCases() {
  std::vector<SlabCase> cases;
  for (int method : kMethods)
    for (const auto& [first, second] : std::vector<std::pair<int, int>>{{3, 3}, {2, 3}})
      for (int face = 0; face < 6; ++face) cases.push_back({method, face, first, second});
  return cases;
}

// The 3D profile against the 1D wall with the same material tables, fire
// curve, alpha and emissivity. The 3D mesh is 5 mm and the step 0.45 s; the
// difference found is 0.24 °C (on a 2.5 mm mesh 0.23 °C, so it is the 1D
// reference's own mesh and step, not the 3D ones), against the some 400 °C
// that the radiation adds at the surface: 1 °C holds every scheme to it.
TEST_P(RadiatingSlabTest, MatchesTheOneDimensionalWallWithRadiation) {
  // The same two walls for every case.
  static const auto withRadiation = FireWallAtSixtyMinutes({{kDepth, 2300, kLambda, kHeat}}, kEmission);
  static const auto without = FireWallAtSixtyMinutes({{kDepth, 2300, kLambda, kHeat}});
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_GT(withRadiation(0) - without(0), 300.0);
  const SlabCase& c = GetParam();
  SetUp();  // the references left a 1D problem behind
  BuildSlab(c.face, c.first, c.second);
  SetControl(c.method, 60, 8000);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  const int axis = NormalAxis(c.face);
  for (int i = 1; i <= d.NX; ++i)
    for (int j = 1; j <= d.NY; ++j)
      for (int k = 1; k <= d.NZ; ++k) {
        const VectorType& p = Coord(i, j, k);
        const double place = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const double depth = c.face % 2 == 0 ? place : kDepth - place;
        ASSERT_NEAR(Last(i, j, k), withRadiation(depth), 1.0)
            << "face " << c.face << " node " << i << "," << j << "," << k << " depth " << depth;
      }
}

INSTANTIATE_TEST_SUITE_P(SchemesFacesAndCrossSections, RadiatingSlabTest, ::testing::ValuesIn(SlabCases()),
                         [](const ::testing::TestParamInfo<SlabCase>& info) {
                           const SlabCase& c = info.param;
                           return std::string(MethodName(c.method)) + "_Face" + std::to_string(c.face) + "_" +
                                  std::to_string(c.first) + "x" + std::to_string(c.second);
                         });

// The explicit step limit at a radiating face node: its conduction over the
// node's spacings, its convection 2 alpha / D and the radiation's largest
// slope 2 / D * 4 e sigma TK^3 at the highest gas temperature of the run
// (ISO 834 at 60 min), over the lowest rho c. The count follows that limit
// exactly; a count below it is refused, one at it runs within the range of
// its gas and start temperatures.
TEST_F(RadiatingSlabTest, ExplicitStepLimitTakesTheRadiation) {
  BuildSlab(2, 3, 3);
  SetControl(kMethodExplicit3D, 60, 100);
  const double tEnd = 3600, rhoCMin = 2300.0 * 900.0, D = 0.005;
  const double highest = 20 + 149.8315963 * std::log(8.0 * 60 + 1.0);
  const double kelvin = highest + 273.15;
  const double conduction = 1.6 * (2 / (D * D) + 2 * 2 / (0.01 * 0.01));
  const double convection = 2 * 25 / D;
  const double radiation = 2 / D * 4 * kEmission * 5.67051e-8 * kelvin * kelvin * kelvin;
  const int expected = static_cast<int>(std::ceil(tEnd * (conduction + convection + radiation) / rhoCMin));
  const int withoutRadiation = static_cast<int>(std::ceil(tEnd * (conduction + convection) / rhoCMin));
  EXPECT_EQ(StableExplicitTimeStepCount3D(), expected);
  Radiating(2, false);
  EXPECT_EQ(StableExplicitTimeStepCount3D(), withoutRadiation);
  Radiating(2, true, 0.0);
  EXPECT_EQ(StableExplicitTimeStepCount3D(), withoutRadiation);
  Radiating(2, true);
  ASSERT_GT(expected, withoutRadiation + 100);

  Model().TimeStepCount = expected - 1;
  EXPECT_FALSE(CheckRunInput3D());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9405) + std::to_string(expected));
  RecordedMessages().clear();
  Model().TimeStepCount = expected;
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  for (int p = 1; p <= d.NodeTotal(); ++p) {
    EXPECT_GE(d.TN3D[1][p], 20.0) << p;
    EXPECT_LE(d.TN3D[1][p], highest) << p;
  }
  // Along the depth the temperature falls, as it does in a stable run.
  for (int i = 2; i <= d.NX; ++i) EXPECT_LT(Last(i, 2, 2), Last(i - 1, 2, 2)) << i;
}

// A column heated on its four sides and its foot, each face with radiation,
// so that its edges and corners take two and three radiating faces.
TPlotTempRow Column(int method, bool radiation, int steps) {
  Calc3DTest::ResetToEmptyProblem();
  Calc3DTest::SetMesh({{0.3}, {12}}, {{0.3}, {12}}, {{0.15}, {6}});
  Calc3DTest::AddCategory(2300, kLambda, kHeat, 20);
  for (int f : {0, 2, 3, 4, 5}) {
    Calc3DTest::SetIso(f, 25);
    Radiating(f, radiation);
  }
  Calc3DTest::SetControl(method, 60, steps);
  EXPECT_NO_FATAL_FAILURE(Calc3DTest::RunOk()) << MethodName(method) << " " << steps;
  return Model().Data3D.TN3D[1];
}

// The largest difference between any two of the rows, over all nodes.
double Spread(const std::vector<TPlotTempRow>& rows) {
  double worst = 0;
  for (size_t p = 1; p < rows[0].size(); ++p)
    for (const TPlotTempRow& a : rows)
      for (const TPlotTempRow& b : rows) worst = std::max(worst, std::fabs(a[p] - b[p]));
  return worst;
}

// The three schemes agree with each other on the column as closely with the
// radiation as without it (there 0.32 °C, with it 0.61 °C at 500 steps, in
// proportion to the faster heating), while the radiation itself adds some
// 400 °C at a face.
TEST_F(Calc3DTest, SchemesAgreeOnARadiatingColumnAsWithout) {
  std::vector<TPlotTempRow> with, without;
  for (int method : kMethods) {
    without.push_back(Column(method, false, 500));
    with.push_back(Column(method, true, 500));
  }
  const TData3D& d = Model().Data3D;
  const int face = P(1, 7, 4), corner = P(1, 1, 1);
  for (size_t s = 0; s < with.size(); ++s) {
    EXPECT_GT(with[s][face] - without[s][face], 300.0) << MethodName(kMethods[s]);
    EXPECT_GT(with[s][corner], with[s][P(1, 7, 1)]) << MethodName(kMethods[s]) << ": three faces at a corner";
  }
  ASSERT_EQ(d.NodeTotal() + 1, static_cast<int>(with[0].size()));
  const double spreadWithout = Spread(without), spreadWith = Spread(with);
  EXPECT_GT(spreadWithout, 0.0);
  EXPECT_LT(spreadWith, 2.5 * spreadWithout) << "without radiation " << spreadWithout;
}

// Halving the time step halves the schemes' differences (their lagged terms
// are of first order in the step) and moves each scheme towards the value of
// its finest step.
TEST_F(Calc3DTest, FinerStepsBringTheRadiatingSchemesTogether) {
  const int counts[] = {250, 500, 1000, 4000};
  std::vector<std::vector<TPlotTempRow>> rows(std::size(counts));  // [count][scheme]
  for (size_t n = 0; n < std::size(counts); ++n)
    for (int method : kMethods) rows[n].push_back(Column(method, true, counts[n]));
  double previous = 1e300;
  for (size_t n = 0; n < std::size(counts); ++n) {
    const double spread = Spread(rows[n]);
    EXPECT_LT(spread, 0.6 * previous) << counts[n] << " steps";
    previous = spread;
  }
  EXPECT_LT(previous, 0.1);
  for (size_t s = 0; s < std::size(kMethods); ++s) {
    double last = 1e300;
    for (size_t n = 0; n + 1 < std::size(counts); ++n) {
      const double change = Spread({rows[n][s], rows.back()[s]});
      EXPECT_LT(change, last) << MethodName(kMethods[s]) << " " << counts[n] << " steps";
      last = change;
    }
  }
}

// Where the switch has no effect: a virtual face, an imposed face, and the
// rest area of a partly loaded face (convective to its own air, or held at
// its fixed temperature). A run with the switch on gives exactly the
// numbers of a run without it. The block is heated from the opposite face
// too, so that face 2's nodes warm up.
struct NoRadiationCase {
  const char* name;
  void (*face2)();
};

void VirtualFace() { Calc3DTest::SetVirtual(2); }
void ImposedFace() {
  Calc3DTest::SetIso(2, 25);
  Calc3DTest::Face(2).DirectOpgelegdeTemp = true;
}
// A part between the nodes: every node of the face lies in the rest area.
void RestOnly(uint8_t rest) {
  Calc3DTest::SetIso(2, 25);
  TData3D& d = Model().Data3D;
  const double a[5] = {0, 0.3, 0.3, 0.4, 0.4}, b[5] = {0, 0.3, 0.4, 0.4, 0.3};
  for (int c = 1; c <= 4; ++c) {
    d.Alfa[c][2] = a[c];
    d.Beta[c][2] = b[c];
  }
  d.RestVanDeRand[2] = rest;
  d.TempLucht[2] = 600;
  d.TempVast[2] = 300;
}
void RestInAir() { RestOnly(0); }
void RestAtAFixedTemperature() { RestOnly(1); }

const NoRadiationCase kNoRadiationCases[] = {
    {"VirtualFace", VirtualFace},
    {"ImposedFace", ImposedFace},
    {"RestAreaInItsOwnAir", RestInAir},
    {"RestAreaAtAFixedTemperature", RestAtAFixedTemperature},
};

class RadiationWhereTheFireIsTest : public Calc3DTest, public ::testing::WithParamInterface<int> {
 protected:
  static TPlotTempRow Run(const NoRadiationCase& c, bool radiation, int method) {
    ResetToEmptyProblem();
    SetMesh({{0.1}, {10}}, {{0.12}, {6}}, {{0.04}, {2}});
    AddCategory(2300, kLambda, kHeat, 20);
    SetIso(3, 25);
    c.face2();
    Radiating(2, radiation);
    SetControl(method, 30, 1500);
    EXPECT_NO_FATAL_FAILURE(RunOk()) << c.name;
    return Model().Data3D.TN3D[1];
  }
};

TEST_P(RadiationWhereTheFireIsTest, NoRadiationOnVirtualImposedAndRestNodes) {
  for (const NoRadiationCase& c : kNoRadiationCases) {
    const TPlotTempRow off = Run(c, false, GetParam()), on = Run(c, true, GetParam());
    EXPECT_GT(off[P(1, 3, 2)], 25.0) << c.name << ": face 2 warms up";
    for (size_t p = 1; p < off.size(); ++p) ASSERT_EQ(on[p], off[p]) << c.name << " node " << p;
  }
}

// On a part from the face's corner over the lower half along y, the loaded
// nodes take the radiation, border row included; the rest of the face,
// in air, does not: far from the part it stays as without the switch.
TEST_P(RadiationWhereTheFireIsTest, TheLoadedPartTakesTheRadiation) {
  auto run = [&](bool radiation) {
    ResetToEmptyProblem();
    SetMesh({{0.1}, {10}}, {{0.6}, {12}}, {{0.04}, {2}});
    AddCategory(2300, kLambda, kHeat, 20);
    SetIso(2, 25);
    TData3D& d = Model().Data3D;
    const double a[5] = {0, 0, 0, 0.5, 0.5}, b[5] = {0, 0, 1, 1, 0};
    for (int q = 1; q <= 4; ++q) {
      d.Alfa[q][2] = a[q];
      d.Beta[q][2] = b[q];
    }
    d.RestVanDeRand[2] = 0;
    d.TempLucht[2] = 20;
    Radiating(2, radiation);
    SetControl(GetParam(), 30, 1500);
    EXPECT_NO_FATAL_FAILURE(RunOk());
    return Model().Data3D.TN3D[1];
  };
  const TPlotTempRow off = run(false), on = run(true);
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 7; ++j) EXPECT_GT(on[P(1, j, k)] - off[P(1, j, k)], 100.0) << "loaded j " << j << " k " << k;
    EXPECT_NEAR(on[P(1, 13, k)], off[P(1, 13, k)], 0.01) << "rest, far from the part, k " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, RadiationWhereTheFireIsTest, ::testing::ValuesIn(kMethods),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
