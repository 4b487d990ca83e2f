#include "model3d/mesh_grid.h"

#include <gtest/gtest.h>

#include <functional>

#include "model3d/category_generation.h"
#include "platform/message_box.h"
#include "platform/parallel_for.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

void SetBlocks(TData3D& d, std::vector<double> x, std::vector<int> nx, std::vector<double> y, std::vector<int> ny,
               std::vector<double> z, std::vector<int> nz) {
  d.AantalBlokkenXRichting = static_cast<int>(x.size());
  d.AantalBlokkenYRichting = static_cast<int>(y.size());
  d.AantalBlokkenZRichting = static_cast<int>(z.size());
  d.BlokXCoord = x;
  d.NXBlok = nx;
  d.BlokYCoord = y;
  d.NYBlok = ny;
  d.BlokZCoord = z;
  d.NZBlok = nz;
}

class MeshGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    SetLanguage(false);
    RecordedMessages().clear();
  }
};


TEST_F(MeshGridTest, CoordinatesAccumulateBlockByBlock) {
  TData3D& d = Model().Data3D;
  SetBlocks(d, {0.2, 0.6}, {2, 3}, {1.0}, {4}, {0.1, 0.05}, {1, 2});
  d.NX = d.NY = d.NZ = 10;  // stale counts are not trusted
  bool failed = true;
  GenerateGrid(2, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(d.NX, 6);
  EXPECT_EQ(d.NY, 5);
  EXPECT_EQ(d.NZ, 4);
  EXPECT_DOUBLE_EQ(d.MaxXCoord, 0.8);
  EXPECT_DOUBLE_EQ(d.MaxZCoord, 0.15);
  ASSERT_EQ(d.RasterCoordinaten.size(), 6u);
  const double xs[] = {0, 0.1, 0.2, 0.4, 0.6, 0.8};
  const double ys[] = {0, 0.25, 0.5, 0.75, 1.0};
  const double zs[] = {0, 0.1, 0.125, 0.15};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 4; ++k) {
        const VectorType& p = d.RasterCoordinaten[i][j][k];
        EXPECT_NEAR(p.x, xs[i], 1e-12);
        EXPECT_NEAR(p.y, ys[j], 1e-12);
        EXPECT_NEAR(p.z, zs[k], 1e-12);
      }
  ASSERT_EQ(d.CategorieNummer.size(), 6u * 5 * 4 + 1);
  for (std::size_t n = 1; n < d.CategorieNummer.size(); ++n) EXPECT_EQ(d.CategorieNummer[n], 2);
  // Node numbers follow from (i, j, k) whatever the method.
  ASSERT_EQ(d.Adres.size(), 7u);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 5; ++j)
      for (int k = 1; k <= 4; ++k) EXPECT_EQ(d.Adres[i][j][k], static_cast<uint32_t>(NodeNumber(i, j, k, 5, 4)));
  EXPECT_EQ(NodeNumber(2, 3, 1, 3, 3), 16);
}

TEST_F(MeshGridTest, NewMeshMatchesItsBlocks) {
  TData3D& d = Model().Data3D;
  bool failed = true;
  GenerateGrid(-1, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(d.NX, 22);
  EXPECT_DOUBLE_EQ(d.MaxYCoord, 0.1);
  EXPECT_NEAR(d.RasterCoordinaten[21][21][21].z, 0.1, 1e-12);
}

// The section limits of the 3D view on a newly generated mesh: limits set
// on the mesh before and unchanged since follow the new mesh when its extent
// differs; limits outside the new mesh go back to the whole mesh; limits
// that fit a mesh of the same extent, or that came with the project, stay.
struct SectionCase {
  const char* name;
  double firstLength;   // X extent of the mesh the limits were set on
  double lo, hi;        // the limits set there
  bool changedAfter;    // then changed without being noted (as a project read gives them)
  double newLength;     // X extent of the mesh generated next
  double wantLo, wantHi;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SectionLimitsOnANewMesh : public MeshGridTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionLimitsOnANewMesh, FollowTheMesh) {
  const SectionCase& c = GetParam();
  TData3D& d = Model().Data3D;
  bool failed = true;
  SetBlocks(d, {c.firstLength}, {6}, {0.2}, {2}, {0.1}, {2});
  GenerateGrid(1, failed);
  ASSERT_FALSE(failed);
  d.MinXPlotVlak = c.lo;
  d.MaxXPlotVlak = c.hi;
  if (!c.changedAfter) NoteSectionLimits(d);  // as the view's settings window does
  SetBlocks(d, {c.newLength}, {6}, {0.2}, {2}, {0.1}, {2});
  GenerateGrid(-1, failed);
  ASSERT_FALSE(failed);
  EXPECT_DOUBLE_EQ(d.MinXPlotVlak, c.wantLo);
  EXPECT_DOUBLE_EQ(d.MaxXPlotVlak, c.wantHi);
}

INSTANTIATE_TEST_SUITE_P(
    MeshGrid, SectionLimitsOnANewMesh,
    ::testing::Values(SectionCase{"SetOnAnotherMesh", 0.3, 0, 0.15, false, 0.99, 0, 0.99},
                      SectionCase{"SetOnTheSameMesh", 0.3, 0, 0.15, false, 0.3, 0, 0.15},
                      SectionCase{"WholeOldMesh", 0.3, 0, 0.3, false, 0.99, 0, 0.99},
                      SectionCase{"BeyondTheNewMesh", 0.99, 0.5, 0.9, true, 0.3, 0, 0.3},
                      SectionCase{"MinimumAboveMaximum", 0.3, 0.2, 0.1, true, 0.3, 0, 0.3},
                      SectionCase{"BelowZero", 0.3, -0.1, 0.1, true, 0.3, 0, 0.3},
                      SectionCase{"FromTheProjectInside", 0.3, 0.05, 0.1, true, 0.99, 0.05, 0.1}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The coordinates are those of the blocks until a block changes, the
// intervals or the length of any block on any axis, or the coordinates go.
TEST_F(MeshGridTest, CoordinatesFollowTheBlocksUntilABlockChanges) {
  const struct {
    const char* name;
    std::function<void(TData3D&)> change;
    bool follows;
  } cases[] = {
      {"AsGenerated", [](TData3D&) {}, true},
      {"ALongerXBlock", [](TData3D& d) { d.BlokXCoord[1] = 0.7; }, false},
      {"AShorterZBlock", [](TData3D& d) { d.BlokZCoord[0] = 0.09; }, false},
      {"ALengthMovedBetweenYBlocks", [](TData3D& d) { d.BlokYCoord = {0.5, 0.5}; }, false},
      {"MoreIntervalsNotCounted", [](TData3D& d) { d.NZBlok[1] = 3; }, false},
      {"MoreIntervalsCounted",
       [](TData3D& d) {
         d.NZBlok[1] = 3;
         ++d.NZ;
       },
       false},
      {"ABlockMore",
       [](TData3D& d) {
         d.AantalBlokkenXRichting = 3;
         d.BlokXCoord.push_back(0.1);
         d.NXBlok.push_back(2);
       },
       false},
      {"NoCoordinates", [](TData3D& d) { d.RasterCoordinaten.clear(); }, false},
      {"ABlockWithoutIntervals", [](TData3D& d) { d.NYBlok[0] = 0; }, false},
  };
  for (const auto& c : cases) {
    ResetModel();
    TData3D& d = Model().Data3D;
    SetBlocks(d, {0.2, 0.6}, {2, 3}, {0.4, 0.6}, {2, 2}, {0.1, 0.05}, {1, 2});
    bool failed = true;
    GenerateGrid(1, failed);
    ASSERT_FALSE(failed) << c.name;
    c.change(d);
    EXPECT_EQ(CoordinatesFollowBlocks(d), c.follows) << c.name;
  }
}

TEST_F(MeshGridTest, NegativeBaseCategoryKeepsTheCategories) {
  TData3D& d = Model().Data3D;
  SetBlocks(d, {1}, {2}, {1}, {2}, {1}, {2});
  bool failed;
  GenerateGrid(1, failed);
  d.CategorieNummer[5] = 3;
  GenerateGrid(-1, failed);
  EXPECT_EQ(d.CategorieNummer[5], 3);
  EXPECT_EQ(d.CategorieNummer[4], 1);
}

// The nodes a mesh gains, grown into the node array with no category (as the
// calculation's preparation grows it), take the base category; the nodes
// that had one keep it. The base category is held within the categories.
TEST_F(MeshGridTest, NodesWithoutACategoryTakeTheBaseCategory) {
  const struct {
    const char* what;
    int categories, base, want;
  } cases[] = {{"base 2 of 3", 3, 2, 2}, {"base above the count", 2, 5, 2}, {"base below 1", 3, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetModel();
    TData3D& d = Model().Data3D;
    SetBlocks(d, {1}, {2}, {1}, {2}, {1}, {2});  // 27 nodes
    bool failed = true;
    GenerateGrid(1, failed);
    ASSERT_FALSE(failed);
    d.CategorieNummer[27] = 3;
    d.NCategorien = c.categories;
    d.BasisMatCat = c.base;
    SetBlocks(d, {1}, {3}, {1}, {2}, {1}, {2});  // 36 nodes
    d.CategorieNummer.resize(37);
    GenerateGrid(-1, failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(d.CategorieNummer.size(), 37u);
    EXPECT_EQ(d.CategorieNummer[1], 1);
    EXPECT_EQ(d.CategorieNummer[27], 3);  // kept
    for (int n = 28; n <= 36; ++n) EXPECT_EQ(d.CategorieNummer[n], c.want) << n;
  }
}

TEST_F(MeshGridTest, BlocksThatCannotMakeAMeshFail) {
  const struct {
    const char* what;
    std::function<void(TData3D&)> spoil;
  } cases[] = {
      {"a block without intervals", [](TData3D& x) { x.NYBlok[0] = 0; }},
      {"a negative length", [](TData3D& x) { x.BlokZCoord[0] = -1; }},
      {"a count beyond the arrays", [](TData3D& x) { x.AantalBlokkenXRichting = 2; }},
      {"no blocks", [](TData3D& x) { x.AantalBlokkenZRichting = 0; }},
      {"too many nodes", [](TData3D& x) { x.NXBlok[0] = x.NYBlok[0] = x.NZBlok[0] = 1000; }},
  };
  for (const auto& c : cases) {
    ResetModel();
    RecordedMessages().clear();
    TData3D& m = Model().Data3D;
    c.spoil(m);
    bool failed = false;
    GenerateGrid(1, failed);
    EXPECT_TRUE(failed) << c.what;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.what;
    EXPECT_EQ(RecordedMessages()[0].text, "An error occurred during the generation of the computational grid");
    EXPECT_TRUE(m.RasterCoordinaten.empty()) << c.what;
  }
}

// One line of nodes along X with the given categories (Y and Z one node).
void LineAlongX(TData3D& d, const std::vector<int>& categories, double step = 0.1) {
  const int n = static_cast<int>(categories.size());
  SetBlocks(d, {step * (n - 1)}, {n - 1}, {1}, {1}, {1}, {1});
  bool failed;
  GenerateGrid(1, failed);
  ASSERT_FALSE(failed);
  // Y and Z have two nodes each; give all four lines the same categories.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int k = 1; k <= 2; ++k) d.CategorieNummer[NodeNumber(i, j, k, 2, 2)] = static_cast<uint8_t>(categories[i - 1]);
  d.NCategorien = 2;
}

std::vector<int> FlaggedAlongX(const TData3D& d) {
  std::vector<int> nodes;
  for (int i = 1; i <= d.NX; ++i)
    if (d.RandKnoopXr[i - 1][0][0]) nodes.push_back(i);
  return nodes;
}

TEST_F(MeshGridTest, TransitionFlagsAlongALine) {
  const struct {
    std::vector<int> categories;
    std::vector<int> flagged;
  } cases[] = {
      {{1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, {5}},
      {{1, 1, 1, 2, 2, 2, 2, 1, 1, 1}, {4, 7}},
      {{1, 1, 2, 2}, {}},                 // fewer than 5 nodes
      {{1, 1, 1, 1, 1, 1}, {}},
  };
  for (const auto& c : cases) {
    ResetModel();
    TData3D& m = Model().Data3D;
    LineAlongX(m, c.categories);
    BuildNodeAddresses(m, 1);
    EXPECT_EQ(FlaggedAlongX(m), c.flagged);
    // Y and Z lines have two nodes: never flagged.
    EXPECT_FALSE(m.RandKnoopYr[0][0][0] || m.RandKnoopZr[0][0][0]);
  }
}

TEST_F(MeshGridTest, LayerVolumeBoundsMoveTheFlag) {
  TData3D& d = Model().Data3D;
  // Change between x = 0.3 and 0.4 (nodes 4 and 5).
  const std::vector<int> cats = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  LineAlongX(d, cats);
  d.NVolumesLagen = 1;
  d.LagenVorm.Richting = {0};
  d.LagenVorm.LaagsteWaarde = {0.30};  // not strictly between 0.3 and 0.4
  d.LagenVorm.HoogsteWaarde = {0.55};
  BuildNodeAddresses(d, 1);
  EXPECT_EQ(FlaggedAlongX(d), std::vector<int>{5});
  d.LagenVorm.LaagsteWaarde = {0.39};  // nearer to the node beyond the change
  BuildNodeAddresses(d, 1);
  EXPECT_EQ(FlaggedAlongX(d), std::vector<int>{6});
  d.LagenVorm.LaagsteWaarde = {0.31};
  BuildNodeAddresses(d, 1);
  EXPECT_EQ(FlaggedAlongX(d), std::vector<int>{5});
}

TEST_F(MeshGridTest, OtherMethodsNumberTheNodesAndClearTheFlags) {
  TData3D& d = Model().Data3D;
  LineAlongX(d, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
  BuildNodeAddresses(d, 1);
  ASSERT_EQ(FlaggedAlongX(d), std::vector<int>{5});
  for (int method : {2, 5}) {
    BuildNodeAddresses(d, method);
    EXPECT_TRUE(FlaggedAlongX(d).empty()) << method;
    EXPECT_EQ(d.Adres[10][2][2], 40u);
  }
  // A new mesh clears the flags too.
  BuildNodeAddresses(d, 1);
  bool failed;
  GenerateGrid(-1, failed);
  EXPECT_TRUE(FlaggedAlongX(d).empty());
}

TEST_F(MeshGridTest, AMeshThatDoesNotMatchItsArraysIsLeftAlone) {
  TData3D& d = Model().Data3D;
  LineAlongX(d, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
  d.NX = 20;  // the coordinates were made for 10
  d.Adres.clear();
  BuildNodeAddresses(d, 1);
  EXPECT_TRUE(d.Adres.empty());
}

int Flagged(const std::vector<std::vector<std::vector<bool>>>& flags) {
  int n = 0;
  for (const auto& plane : flags)
    for (const auto& row : plane)
      for (bool f : row) n += f;
  return n;
}

// The mesh arrays made plane by plane on several threads, and made again
// over arrays of another shape, are those one thread makes afresh: the
// coordinates, the node numbers and the transition flags along every axis.
TEST_F(MeshGridTest, MeshArraysDoNotDependOnTheThreadsOrTheArraysBefore) {
  struct Arrays {
    TRasterCoordinaten3D coordinates;
    std::vector<std::vector<std::vector<uint32_t>>> addresses;
    std::vector<std::vector<std::vector<bool>>> x, y, z;
    std::vector<uint8_t> categories;
  };
  const auto make = [](int threads, bool reshaped) {
    ResetModel();
    TData3D& d = Model().Data3D;
    SetParallelThreads(threads, 0);
    bool failed = false;
    if (reshaped) {
      // A larger mesh first, then one with fewer planes and longer rows. Its
      // slabs of two materials, thinner than those below, set flags where
      // the second mesh has none: each must go.
      SetBlocks(d, {0.5}, {40}, {0.5}, {30}, {0.3}, {10});
      GenerateGrid(1, failed);
      for (int i = 1; i <= d.NX; ++i)
        for (int j = 1; j <= d.NY; ++j)
          for (int k = 1; k <= d.NZ; ++k)
            d.CategorieNummer[NodeNumber(i, j, k, d.NY, d.NZ)] = static_cast<uint8_t>(1 + ((i / 4 + j / 3 + k / 3) % 2));
      d.NCategorien = 2;
      BuildNodeAddresses(d, 1);
      EXPECT_GT(Flagged(d.RandKnoopXr) + Flagged(d.RandKnoopYr) + Flagged(d.RandKnoopZr), 0);
    }
    SetBlocks(d, {0.2, 0.3}, {10, 13}, {0.4}, {17}, {0.2, 0.1}, {12, 7});
    GenerateGrid(1, failed);
    EXPECT_FALSE(failed);
    // Slabs of two materials across every axis.
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k)
          d.CategorieNummer[NodeNumber(i, j, k, d.NY, d.NZ)] =
              static_cast<uint8_t>(1 + ((i / 6 + j / 5 + k / 7) % 2));
    d.NCategorien = 2;
    BuildNodeAddresses(d, 1);
    return Arrays{d.RasterCoordinaten, d.Adres, d.RandKnoopXr, d.RandKnoopYr, d.RandKnoopZr, d.CategorieNummer};
  };
  const int threadsBefore = ParallelThreads();
  const Arrays one = make(1, false);
  ASSERT_GT(Flagged(one.x), 0);
  for (const auto& [threads, reshaped] : {std::pair{4, false}, std::pair{3, true}, std::pair{1, true}}) {
    const Arrays other = make(threads, reshaped);
    const auto same = [](const TRasterCoordinaten3D& a, const TRasterCoordinaten3D& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j) {
          if (a[i][j].size() != b[i][j].size()) return false;
          for (std::size_t k = 0; k < a[i][j].size(); ++k)
            if (a[i][j][k].x != b[i][j][k].x || a[i][j][k].y != b[i][j][k].y || a[i][j][k].z != b[i][j][k].z)
              return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(same(one.coordinates, other.coordinates)) << threads << " " << reshaped;
    EXPECT_EQ(one.addresses, other.addresses) << threads << " " << reshaped;
    EXPECT_EQ(one.x, other.x) << threads << " " << reshaped;
    EXPECT_EQ(one.y, other.y) << threads << " " << reshaped;
    EXPECT_EQ(one.z, other.z) << threads << " " << reshaped;
    EXPECT_EQ(one.categories, other.categories) << threads << " " << reshaped;
  }
  SetParallelThreads(threadsBefore, 32768);
}

struct ExtentCase {
  const char* name;
  int zIntervals;  // over 0.2 m; X and Y 0.1 m in 10 intervals
  std::function<void(TData3D&)> volumes;
  std::vector<CategoryExtent> expected;
};

void AddLayer(TData3D& d, int axis, double low, double high, int category) {
  d.LagenVorm.Richting.push_back(axis);
  d.LagenVorm.LaagsteWaarde.push_back(low);
  d.LagenVorm.HoogsteWaarde.push_back(high);
  d.LagenVormCategorie.push_back(static_cast<uint8_t>(category));
  d.NVolumesLagen = static_cast<int>(d.LagenVorm.Richting.size());
}

// The whole block's cross-section between z0 and z1.
void AddSlab(TData3D& d, double z0, double z1, int category) {
  std::array<VectorType, 9> c{};
  const VectorType corners[8] = {{0, 0, z0},   {0.1, 0, z0},   {0.1, 0.1, z0}, {0, 0.1, z0},
                                 {0, 0, z1},   {0.1, 0, z1},   {0.1, 0.1, z1}, {0, 0.1, z1}};
  for (int p = 0; p < 8; ++p) c[p + 1] = corners[p];
  d.PrismaVorm.push_back(c);
  d.PrismaVormCategorie.push_back(static_cast<uint8_t>(category));
  d.NVolumes8Point = static_cast<int>(d.PrismaVorm.size());
}

// The stored volumes applied by the generation to the mesh as the user has
// it: each category's cells against its volumes, along each axis.
TEST_F(MeshGridTest, CategoryExtentsTheNodesComputeAgainstTheirVolumes) {
  const ExtentCase cases[] = {
      {"20 mm mortar at the face on a 10 mm mesh", 20, [](TData3D& d) { AddLayer(d, 2, 0, 0.02, 2); },
       {{2, 2, 0.020, 0.025}}},
      {"10 mm steel plate inside on a 5 mm mesh", 40, [](TData3D& d) { AddSlab(d, 0.1, 0.11, 3); },
       {{3, 2, 0.010, 0.015}}},
      {"a layer ending halfway between nodes", 20, [](TData3D& d) { AddLayer(d, 2, 0.045, 0.095, 2); }, {}},
      {"a plate between two planes of nodes is computed nowhere", 20,
       [](TData3D& d) { AddLayer(d, 2, 0.101, 0.104, 2); }, {{2, 0, 0.1, 0}, {2, 1, 0.1, 0}, {2, 2, 0.003, 0}}},
      {"a tenth more is not more than a tenth", 20, [](TData3D& d) { AddLayer(d, 2, 0.05, 0.15, 2); }, {}},
      {"a bar of 40 mm along X", 20,
       [](TData3D& d) {
         d.CilinderVorm.Coordinaten.push_back({VectorType{0, 0.05, 0.1}, VectorType{0.1, 0.05, 0.1}});
         d.CilinderVorm.Straal.push_back(0.02);
         d.CilinderCategorie.push_back(2);
         d.NVolumesCilinder = 1;
       },
       {{2, 1, 0.04, 0.05}, {2, 2, 0.04, 0.05}}},
      {"the base category fills the rest", 20, [](TData3D& d) { AddLayer(d, 2, 0, 0.02, 1); }, {}},
      {"the later of two layers takes the plane they share", 20,
       [](TData3D& d) {
         AddLayer(d, 2, 0, 0.02, 2);
         AddLayer(d, 2, 0.02, 0.04, 3);
       },
       {{2, 2, 0.020, 0.015}, {3, 2, 0.020, 0.030}}},
      {"a layer along X, whole along Y and Z", 20, [](TData3D& d) { AddLayer(d, 0, 0.02, 0.06, 3); },
       {{3, 0, 0.04, 0.05}}},
  };
  SetRecordedAnswer(mrYes);  // go on where a layer has few grid distances
  struct AnswerBack {
    ~AnswerBack() { SetRecordedAnswer(mrNo); }
  } answerBack;
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    TData3D& d = Model().Data3D;
    d.NCategorien = 3;
    d.BasisMatCat = 1;
    SetBlocks(d, {0.1}, {10}, {0.1}, {10}, {0.2}, {c.zIntervals});
    c.volumes(d);
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    GenerationInput in;
    ApplyStoredVolumes(d, in);
    const std::vector<CategoryExtent> off = CategoryExtentsOffTheirVolumes(d);
    ASSERT_EQ(off.size(), c.expected.size());
    for (std::size_t i = 0; i < off.size(); ++i) {
      EXPECT_EQ(off[i].category, c.expected[i].category) << i;
      EXPECT_EQ(off[i].axis, c.expected[i].axis) << i;
      EXPECT_NEAR(off[i].typed, c.expected[i].typed, 1e-12) << i;
      EXPECT_NEAR(off[i].computed, c.expected[i].computed, 1e-12) << i;
    }
  }
  // Without the mesh's coordinates nothing is judged.
  TData3D& d = Model().Data3D;
  d.RasterCoordinaten.clear();
  EXPECT_TRUE(CategoryExtentsOffTheirVolumes(d).empty());
}

}  // namespace
}  // namespace kalorvisto
