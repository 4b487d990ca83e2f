// Golden results of the three schemes on problems that reach every kind of
// row: one block and several, changes of material deep inside and near the
// surface, fire with radiation, imposed and convective faces, a partial face
// with a rest area, edges and corners. The schemes are tuned for speed; this
// holds every node of every stored row to the reference within 1e-9 of the
// largest temperature rise of the problem.
//
// To write the reference anew (only after a deliberate change of a scheme's
// results): KALORVISTO_WRITE_GOLDEN=1 calc3d_tests --gtest_filter='Golden*'
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

const char* const kGoldenFile = KALORVISTO_TEST_DATA "/calc3d/golden_results.txt";

struct GoldenCase {
  const char* name;
  void (*build)();
  int steps;
  double minutes;
};

// One block: concrete with a steel slab across z and a steel rod along x,
// fire with radiation on z-min, a cooler convective face opposite.
void OneBlockTwoMaterials() {
  Calc3DTest::SetMesh({{0.1}, {9}}, {{0.08}, {7}}, {{0.12}, {10}});
  Calc3DTest::AddCategory(2300, {{20, 1.95}, {500, 1.2}, {1200, 0.6}},
                          {{20, 900}, {100, 900}, {200, 1000}, {400, 1100}}, 20);
  Calc3DTest::AddCategory(7800, {{20, 50}, {800, 30}}, {{20, 450}, {700, 800}}, 20);
  Calc3DTest::AssignCategories([](int i, int j, int k) {
    if (k >= 6 && k <= 7) return 2;
    if (j == 4 && k == 3 && i > 2) return 2;
    return 1;
  });
  Calc3DTest::SetIso(0, 25);
  Model().Data3D.BrandInclBoltzMannStraling[0] = true;
  Model().Data3D.EmissieOpp[0] = 0.7;
  Calc3DTest::SetConstant(1, 40, 8, false);
  Calc3DTest::SetConstant(3, 20, 4, false);
}

// Several blocks of unequal spacing, a change of material at a block join
// and a scattered second material, fire on x-min, an imposed face and a
// convective one.
void SeveralBlocks() {
  Calc3DTest::SetMesh({{0.03, 0.05}, {3, 4}}, {{0.02, 0.05}, {2, 5}}, {{0.04, 0.05}, {4, 5}});
  Calc3DTest::AddCategory(2300, {{20, 1.6}, {600, 0.9}, {1200, 0.6}}, {{20, 900}, {400, 1100}}, 20);
  Calc3DTest::AddCategory(2000, {{20, 0.8}, {1200, 0.4}}, {{20, 1000}, {1200, 1200}}, 15);
  Calc3DTest::AssignCategories([](int i, int j, int k) { return k > 5 || (i + 2 * j + k) % 7 == 0 ? 2 : 1; });
  Calc3DTest::SetIso(2, 25);
  Model().Data3D.BrandInclBoltzMannStraling[2] = true;
  Model().Data3D.EmissieOpp[2] = 0.8;
  Calc3DTest::SetConstant(4, 50, 0, true);
  Calc3DTest::SetConstant(1, 200, 10, false);
}

// A fire on part of z-min, the rest of that face in air; part of y-max
// loaded with its rest held at a fixed temperature.
void PartialFaces() {
  Calc3DTest::SetMesh({{0.2}, {9}}, {{0.1}, {6}}, {{0.08}, {8}});
  Calc3DTest::AddCategory(2300, {{20, 1.6}, {1200, 0.6}}, {{20, 900}, {1200, 1100}}, 20);
  Calc3DTest::SetIso(0, 25);
  Calc3DTest::SetConstant(5, 300, 12, false);
  TData3D& d = Model().Data3D;
  d.BrandInclBoltzMannStraling[0] = true;
  d.EmissieOpp[0] = 0.7;
  const double a[5] = {0, 0.1, 0.1, 0.7, 0.7}, b[5] = {0, 0.15, 0.85, 0.85, 0.15};
  for (int c = 1; c <= 4; ++c) {
    d.Alfa[c][0] = a[c];
    d.Beta[c][0] = b[c];
    d.Alfa[c][5] = b[c];
    d.Beta[c][5] = a[c];
  }
  d.RestVanDeRand[0] = 0;
  d.TempLucht[0] = 60;
  d.RestVanDeRand[5] = 1;
  d.TempVast[5] = 35;
}

// Fire with radiation on all six faces at once, each with its own
// coefficients, over two materials: every edge and corner exchanges with
// the air along each of its face normals, and the surface rows of every
// sweep lag the radiation on their own intermediate results.
void RadiatingFaces() {
  Calc3DTest::SetMesh({{0.03, 0.05}, {3, 6}}, {{0.06}, {7}}, {{0.05}, {6}});
  Calc3DTest::AddCategory(2300, {{20, 1.6}, {300, 1.1}, {1200, 0.6}}, {{20, 900}, {150, 1000}, {1200, 1100}}, 20);
  Calc3DTest::AddCategory(7800, {{20, 50}, {1200, 30}}, {{20, 450}, {1200, 700}}, 30);
  Calc3DTest::AssignCategories([](int i, int j, int k) { return (i + 2 * j + k) % 5 == 0 ? 2 : 1; });
  TData3D& d = Model().Data3D;
  for (int f = 0; f < 6; ++f) {
    Calc3DTest::SetIso(f, 10 + 3 * f);
    d.BrandInclBoltzMannStraling[f] = true;
    d.EmissieOpp[f] = 0.5 + 0.05 * f;
  }
}

const GoldenCase kCases[] = {
    {"one-block", OneBlockTwoMaterials, 400, 20},
    {"several-blocks", SeveralBlocks, 500, 20},
    {"partial-faces", PartialFaces, 300, 15},
    {"radiating-faces", RadiatingFaces, 300, 20},
};

// A line of the reference: case, scheme, row, then the row's node values.
std::string Key(const GoldenCase& c, int method, size_t row) {
  return std::string(c.name) + " " + MethodName(method) + " " + std::to_string(row);
}

class GoldenResults : public Calc3DTest {
 protected:
  // Runs a case with two stored rows; the explicit scheme takes the steps
  // its stability needs if the case's count is too few.
  static TPlotTempArray Run(const GoldenCase& c, int method) {
    c.build();
    SetControl(method, c.minutes, c.steps, 2);
    if (method == kMethodExplicit3D) Model().TimeStepCount = std::max(c.steps, StableExplicitTimeStepCount3D());
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    EXPECT_TRUE(Model().ResultsValid) << c.name << " " << MethodName(method);
    return Model().Data3D.TN3D;
  }
};

TEST_F(GoldenResults, EveryNodeMatchesTheReference) {
  const int methods[] = {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn};
  if (std::getenv("KALORVISTO_WRITE_GOLDEN")) {
    std::ofstream out(kGoldenFile);
    ASSERT_TRUE(out) << kGoldenFile;
    // Twelve digits: far below the tolerance, for rises up to 10000 degrees.
    out.precision(12);
    for (const GoldenCase& c : kCases)
      for (int method : methods) {
        SetUp();
        const TPlotTempArray rows = Run(c, method);
        for (size_t r = 1; r < rows.size(); ++r) {
          out << Key(c, method, r);
          for (size_t p = 1; p < rows[r].size(); ++p) out << " " << rows[r][p];
          out << "\n";
        }
      }
    ASSERT_TRUE(out.good());
    GTEST_SKIP() << "reference written to " << kGoldenFile;
  }
  std::ifstream in(kGoldenFile);
  ASSERT_TRUE(in) << kGoldenFile;
  std::map<std::string, std::vector<double>> reference;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, method, row;
    fields >> name >> method >> row;
    std::vector<double>& values = reference[name + " " + method + " " + row];
    values.push_back(0.0);  // node 0
    for (double v; fields >> v;) values.push_back(v);
  }
  for (const GoldenCase& c : kCases)
    for (int method : methods) {
      SetUp();
      const TPlotTempArray rows = Run(c, method);
      ASSERT_EQ(rows.size(), 3u);
      double rise = 1.0;
      for (size_t r = 1; r < rows.size(); ++r)
        for (size_t p = 1; p < rows[r].size(); ++p) rise = std::max(rise, std::fabs(rows[r][p] - rows[0][p]));
      for (size_t r = 1; r < rows.size(); ++r) {
        const auto it = reference.find(Key(c, method, r));
        ASSERT_NE(it, reference.end()) << Key(c, method, r);
        ASSERT_EQ(it->second.size(), rows[r].size()) << Key(c, method, r);
        for (size_t p = 1; p < rows[r].size(); ++p)
          ASSERT_NEAR(rows[r][p], it->second[p], 1e-9 * rise) << Key(c, method, r) << " node " << p;
      }
      EXPECT_GT(rise, 50.0) << c.name << " " << MethodName(method);
    }
}

}  // namespace
}  // namespace kalorvisto::test
