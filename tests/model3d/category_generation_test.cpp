#include "model3d/category_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// A block from 0 to `length` along every axis with `intervals` steps, three
// categories, every node in category 1 and the base mesh current.
class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(false);
    RecordedMessages().clear();
    SetRecordedAnswer(mrNo);
    Build(2.0, 4);
  }
  void TearDown() override { SetRecordedAnswer(mrNo); }

  void Build(double length, int intervals) { Build(length, intervals, length, intervals, length, intervals); }
  void Build(double lx, int nx, double ly, int ny, double lz, int nz) {
    d = TData3D{};
    d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
    d.BlokXCoord = {lx};
    d.BlokYCoord = {ly};
    d.BlokZCoord = {lz};
    d.NXBlok = {nx};
    d.NYBlok = {ny};
    d.NZBlok = {nz};
    d.NCategorien = 3;
    d.BasisMatCat = 1;
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    d.HoofdMeshGegenereerd = true;
  }

  // The category of the node at the coordinates (nearest node).
  int At(double x, double y, double z) const {
    auto index = [](const std::vector<double>& blocks, const std::vector<int>& n, double c) {
      return static_cast<int>(std::lround(c / blocks[0] * n[0])) + 1;
    };
    const int i = index(d.BlokXCoord, d.NXBlok, x), j = index(d.BlokYCoord, d.NYBlok, y),
              k = index(d.BlokZCoord, d.NZBlok, z);
    return d.CategorieNummer[NodeNumber(i, j, k, d.NY, d.NZ)];
  }
  int CountOf(int category) const {
    int n = 0;
    for (std::size_t m = 1; m < d.CategorieNummer.size(); ++m) n += d.CategorieNummer[m] == category;
    return n;
  }
  void AddCube(const std::array<VectorType, 8>& corners, int category) {
    Corners8 c{};
    for (int m = 0; m < 8; ++m) c[m + 1] = corners[m];
    d.PrismaVorm.push_back(c);
    d.PrismaVormCategorie.push_back(static_cast<uint8_t>(category));
    d.NVolumes8Point = static_cast<int>(d.PrismaVorm.size());
  }
  void AddCylinder(VectorType p1, VectorType p2, double r, int category) {
    d.CilinderVorm.Coordinaten.push_back({p1, p2});
    d.CilinderVorm.Straal.push_back(r);
    d.CilinderCategorie.push_back(static_cast<uint8_t>(category));
    d.NVolumesCilinder = static_cast<int>(d.CilinderVorm.Straal.size());
  }
  void AddLayer(int dir, double low, double high, int category) {
    d.LagenVorm.Richting.push_back(dir);
    d.LagenVorm.LaagsteWaarde.push_back(low);
    d.LagenVorm.HoogsteWaarde.push_back(high);
    d.LagenVormCategorie.push_back(static_cast<uint8_t>(category));
    d.NVolumesLagen = static_cast<int>(d.LagenVorm.Richting.size());
  }
  bool Run(GenerationKind kind, const std::string& series = "", int seriesCategory = 1, int threads = 0) {
    GenerationInput in;
    in.SeriesText = series;
    in.SeriesCategory = seriesCategory;
    in.Threads = threads;
    return RunGenerationKind(d, kind, in);
  }

  TData3D d;
};

const std::array<VectorType, 8> kUnitCube = {
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};

TEST_F(GenerationTest, UnitCubeTakesItsNodesFacesIncludedAndTheOppositeSenseNone) {
  AddCube(kUnitCube, 2);
  ASSERT_TRUE(Run(GenerationKind::EightPoint));
  EXPECT_EQ(CountOf(2), 27);
  for (double x = 0; x <= 2; x += 0.5)
    for (double y = 0; y <= 2; y += 0.5)
      for (double z = 0; z <= 2; z += 0.5) EXPECT_EQ(At(x, y, z), x <= 1 && y <= 1 && z <= 1 ? 2 : 1);
  EXPECT_TRUE(d.Volume8PuntenGeneren);
  EXPECT_FALSE(d.CilinderGeneren);
  EXPECT_EQ(d.TekenenCategorie, (std::vector<bool>{false, true, false}));

  // Corners 1..4 and 5..8 each in the opposite order.
  Build(2.0, 4);
  AddCube({{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}}, 2);
  ASSERT_TRUE(Run(GenerationKind::EightPoint));
  EXPECT_EQ(CountOf(2), 0);
}

TEST_F(GenerationTest, ShearedHexahedronFollowsItsSlantedFaces) {
  // The cube sheared along X by z: x runs from z to 1 + z.
  Build(2.0, 8);
  AddCube({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}}}, 3);
  ASSERT_TRUE(Run(GenerationKind::EightPoint));
  int expected = 0;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
      for (int k = 0; k <= 8; ++k) {
        const double x = i * 0.25, y = j * 0.25, z = k * 0.25;
        const bool in = z <= 1 && y <= 1 && x >= z - 1e-12 && x <= 1 + z + 1e-12;
        expected += in;
        EXPECT_EQ(At(x, y, z), in ? 3 : 1) << x << " " << y << " " << z;
      }
  EXPECT_EQ(CountOf(3), expected);
}

TEST_F(GenerationTest, ResultsDoNotDependOnTheThreadCount) {
  Build(2.0, 40);
  AddCube({{{0.1, 0.2, 0.0}, {1.3, 0.1, 0.1}, {1.5, 1.4, 0.0}, {0.2, 1.1, 0.2},
            {0.0, 0.3, 1.5}, {1.4, 0.2, 1.2}, {1.2, 1.6, 1.7}, {0.3, 1.2, 1.4}}},
          2);
  AddCylinder({0.2, 0.3, 0.1}, {1.7, 1.5, 1.9}, 0.35, 3);
  d.AllesTegelijkGenereren = true;
  ASSERT_TRUE(Run(GenerationKind::EightPoint, "", 1, 1));
  ASSERT_TRUE(Run(GenerationKind::Cylinders, "", 1, 1));
  const std::vector<uint8_t> one = d.CategorieNummer;
  EXPECT_GT(CountOf(2), 100);
  EXPECT_GT(CountOf(3), 100);
  std::fill(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), 1);
  ASSERT_TRUE(Run(GenerationKind::EightPoint, "", 1, 7));
  ASSERT_TRUE(Run(GenerationKind::Cylinders, "", 1, 7));
  EXPECT_EQ(d.CategorieNummer, one);
}

TEST_F(GenerationTest, CylindersUseTheirOwnRadiusAndASkewAxis) {
  AddCylinder({0, 0, 0}, {0, 0, 1}, 0.5, 2);
  ASSERT_TRUE(Run(GenerationKind::Cylinders));
  EXPECT_EQ(CountOf(2), 9);
  for (double z : {0.0, 0.5, 1.0}) {
    EXPECT_EQ(At(0, 0, z), 2);
    EXPECT_EQ(At(0.5, 0, z), 2);
    EXPECT_EQ(At(0, 0.5, z), 2);
    EXPECT_EQ(At(0.5, 0.5, z), 1);
  }
  EXPECT_EQ(At(0, 0, 1.5), 1);

  // A second, thinner cylinder keeps its own radius.
  Build(2.0, 4);
  AddCylinder({0, 0, 0}, {0, 0, 1}, 0.5, 2);
  AddCylinder({1.5, 1.5, 0}, {1.5, 1.5, 2}, 0.1, 3);
  d.IndexVolumeCilinder = 1;
  ASSERT_TRUE(Run(GenerationKind::Cylinders));
  EXPECT_EQ(CountOf(2), 9);
  EXPECT_EQ(CountOf(3), 5);

  // A skew axis along the space diagonal: inside means within the radius of
  // the line and between its end points.
  Build(2.0, 10);
  const VectorType a{0.2, 0.2, 0.2}, b{1.8, 1.8, 1.8};
  AddCylinder(a, b, 0.3, 2);
  ASSERT_TRUE(Run(GenerationKind::Cylinders));
  int expected = 0;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      for (int k = 0; k <= 10; ++k) {
        const double p[3] = {i * 0.2, j * 0.2, k * 0.2};
        const double t = ((p[0] - 0.2) + (p[1] - 0.2) + (p[2] - 0.2)) / 3;  // along the unit diagonal / √3
        const double foot = 0.2 + t;
        double s = 0;
        for (double c : p) s += (c - foot) * (c - foot);
        const bool in = t >= -1e-12 && t <= 1.6 + 1e-12 && s <= 0.09 * 1.0001;
        expected += in;
        EXPECT_EQ(At(p[0], p[1], p[2]), in ? 2 : 1) << p[0] << " " << p[1] << " " << p[2];
      }
  EXPECT_GT(expected, 11);
}

TEST_F(GenerationTest, LayerVolumesTakeTheNodesOfTheirRange) {
  Build(1.0, 10);
  AddLayer(2, 0.2, 0.4, 2);
  SetRecordedAnswer(mrYes);
  ASSERT_TRUE(Run(GenerationKind::Layers));
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(At(0.5, 0.3, k * 0.1), k >= 2 && k <= 4 ? 2 : 1) << k;
  EXPECT_EQ(CountOf(2), 3 * 11 * 11);
  EXPECT_TRUE(d.LagenGeneren);
}

TEST_F(GenerationTest, LayerChecksRefuseAndAsk) {
  Build(1.0, 10);
  // Too few grid distances before the first layer: question A, count 2.
  AddLayer(0, 0.2, 0.3, 2);
  SetRecordedAnswer(mrNo);
  EXPECT_FALSE(Run(GenerationKind::Layers));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "X-direction: for layer volume no. 1 and the surface are only 2 grid distances present; this have to be 3"
            " or more. Change if necessary the number of grid points Generate nevertheless?");
  EXPECT_EQ(CountOf(2), 0);
  SetRecordedAnswer(mrYes);
  EXPECT_TRUE(Run(GenerationKind::Layers));
  EXPECT_EQ(CountOf(2), 2 * 11 * 11);

  // Overlap of two X layers: the error names both, nothing generated.
  Build(1.0, 10);
  AddLayer(0, 0.3, 0.5, 2);
  AddLayer(0, 0.4, 0.6, 3);
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  EXPECT_FALSE(Run(GenerationKind::Layers));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "For volume no. 2 is the lower place coordinate smaller than the highest values of volume no. 1");
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error);
  EXPECT_EQ(CountOf(2) + CountOf(3), 0);

  // A Y layer with too few distances inside it: question C, starting with "Y-".
  Build(1.0, 10);
  AddLayer(1, 0.5, 0.55, 2);
  RecordedMessages().clear();
  SetRecordedAnswer(mrNo);
  EXPECT_FALSE(Run(GenerationKind::Layers));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text.rfind("Y-direction: in layer volume no. 1 are only 0 grid distances", 0), 0u)
      << RecordedMessages()[0].text;

  // Maximum not above minimum: an error, and no question may undo it.
  Build(1.0, 10);
  AddLayer(2, 0.4, 0.4, 2);
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  EXPECT_FALSE(Run(GenerationKind::Layers));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "For volume no. 1 the minimum value has been entered equal or larger than the maximum value");
}

TEST_F(GenerationTest, SeriesListsAndTheirCategory) {
  d.HoofdMeshGegenereerd = false;
  d.CategorieNummer.assign(d.CategorieNummer.size(), 3);  // stale categories: the base mesh renews them
  ASSERT_TRUE(Run(GenerationKind::Series, "1-5", 2));
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(d.CategorieNummer[m], 2);
  EXPECT_EQ(CountOf(2), 5);
  EXPECT_EQ(CountOf(1), 125 - 5);
  EXPECT_EQ(d.TekenenCategorie, (std::vector<bool>{false, true, false}));

  // A list error assigns nothing.
  RecordedMessages().clear();
  d.HoofdMeshGegenereerd = true;
  EXPECT_FALSE(Run(GenerationKind::Series, "7,200", 3));
  EXPECT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(CountOf(3), 0);

  // A category outside 1..NCategorien is refused.
  for (int c : {0, 4}) {
    RecordedMessages().clear();
    EXPECT_FALSE(Run(GenerationKind::Series, "7-9", c));
    ASSERT_EQ(RecordedMessages().size(), 1u) << c;
    EXPECT_EQ(RecordedMessages()[0].text, "The material category of the number series must lie in the range 1 - 3");
    EXPECT_EQ(CountOf(0) + CountOf(4), 0);
  }
}

TEST_F(GenerationTest, AllAtOnceKeepsThePrecedence) {
  // Every kind covers node (0, 0, 0); each later kind wins there.
  AddLayer(2, 0.0, 2.0, 2);                   // everything
  AddCube(kUnitCube, 3);                      // x, y, z <= 1
  AddCylinder({0, 0, 0}, {0, 0, 2}, 0.1, 1);  // the line x = y = 0
  d.NCategorien = 4;
  ActiveKinds kinds{true, true, true, true};
  GenerationInput in;
  in.SeriesText = "1-3,125";  // (0,0,0), (0,0,.5), (0,0,1) and (2,2,2)
  in.SeriesCategory = 4;
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, kinds, in));
  EXPECT_TRUE(d.AllesTegelijkGenereren);
  EXPECT_EQ(At(0, 0, 0), 1);      // cylinder over series over cube
  EXPECT_EQ(At(0, 0, 2), 1);      // cylinder over layer
  EXPECT_EQ(At(2, 2, 2), 4);      // series over layer
  EXPECT_EQ(At(0.5, 0.5, 0.5), 3);  // cube over layer
  EXPECT_EQ(At(1.5, 1.5, 1.5), 2);  // layer over base
  EXPECT_EQ(d.TekenenCategorie, (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(d.LagenGeneren && d.Volume8PuntenGeneren && d.CilinderGeneren);

  // Only a series: base first, then the series nodes; the nodes the other
  // kinds gave a category go back to the base only after a Yes.
  ActiveKinds onlySeries{false, false, true, false};
  SetRecordedAnswer(mrYes);
  RecordedMessages().clear();
  ASSERT_TRUE(GenerateAllAtOnce(d, 3, onlySeries, in));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
  EXPECT_EQ(CountOf(4), 4);
  EXPECT_EQ(CountOf(3), 125 - 4);

  // Nothing active: text 921 and every node at the base category.
  RecordedMessages().clear();
  in.SeriesText.clear();
  EXPECT_FALSE(GenerateAllAtOnce(d, 2, onlySeries, in));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "No volumes have been chosen; nothing will be generated therefore");
  EXPECT_EQ(CountOf(2), 125);
}

TEST_F(GenerationTest, AllAtOnceAsksBeforeNodesGoBackToTheBase) {
  // A project reopened: the series categories are in the nodes, the series
  // text is not (the file has no place for it), a layer volume is active.
  AddLayer(2, 0.0, 1.0, 2);  // z <= 1: 75 nodes
  d.NCategorien = 3;
  ActiveKinds layersOnly{true, false, false, false};
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, layersOnly, GenerationInput{}));
  EXPECT_TRUE(RecordedMessages().empty()) << "nothing held another category";
  // The series run of an earlier session gave 10 nodes category 3; six of
  // them lie inside the layer volume, four (z 1.5 and 2) outside.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) d.CategorieNummer[static_cast<std::size_t>(n)] = 3;
  const std::vector<uint8_t> before = d.CategorieNummer;
  const std::vector<bool> shown = d.TekenenCategorie;
  d.AllesTegelijkGenereren = false;
  // No keeps every node as it was.
  ASSERT_FALSE(GenerateAllAtOnce(d, 1, layersOnly, GenerationInput{}));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(kTxtAllAtOnceDropsNodes) + "4" + Txt(kTxtAllAtOnceDropsNodesTail) + Txt(1167));
  EXPECT_EQ(RecordedMessages()[0].buttons, static_cast<unsigned>(MbYes | MbNo));
  EXPECT_EQ(d.CategorieNummer, before);
  EXPECT_EQ(d.TekenenCategorie, shown);
  EXPECT_FALSE(d.AllesTegelijkGenereren);
  // With the series typed again nothing is lost and nothing is asked.
  RecordedMessages().clear();
  GenerationInput in;
  in.SeriesText = "1-10";
  in.SeriesCategory = 3;
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, ActiveKinds{true, false, true, false}, in));
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(d.CategorieNummer, before);
  // Yes gives them the base category.
  SetRecordedAnswer(mrYes);
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, layersOnly, GenerationInput{}));
  EXPECT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(CountOf(3), 0);
  EXPECT_EQ(CountOf(2), 75);
}

TEST_F(GenerationTest, AllAtOnceSkipsOnlyTheKindThatFailsItsCheck) {
  AddCube(kUnitCube, 3);
  AddCylinder({0, 0, 0}, {0, 0, 1}, 0.0, 2);
  ActiveKinds kinds{false, true, false, true};
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, kinds, GenerationInput{}));
  EXPECT_EQ(CountOf(3), 27);
  EXPECT_EQ(CountOf(2), 0);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Straal van cylinder nr. 1 moet groter dan nul zijn");
}

TEST_F(GenerationTest, EraseGivesEveryNodeTheBaseCategory) {
  AddCube(kUnitCube, 3);
  ASSERT_TRUE(Run(GenerationKind::EightPoint));
  EraseGeneratedCategories(d, 2);
  EXPECT_EQ(CountOf(2), 125);
  EXPECT_FALSE(d.LagenGeneren || d.Volume8PuntenGeneren || d.CilinderGeneren);
}

TEST_F(GenerationTest, DegenerateVolumesAreRefusedAndChangeNoNode) {
  // Corners 1 and 2 coincide, or 1, 2 and 3 lie on one line: the face
  // triangles of zero area would divide by zero.
  const std::array<std::array<VectorType, 8>, 2> bad = {
      {{{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
       {{{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}}};
  for (const auto& corners : bad) {
    Build(2.0, 4);
    AddCube(corners, 2);
    // A sound volume beside it, the unit cube moved to (1, 1, 1).
    std::array<VectorType, 8> moved = kUnitCube;
    for (VectorType& p : moved) p = {p.x + 1, p.y + 1, p.z + 1};
    AddCube(moved, 3);
    RecordedMessages().clear();
    ASSERT_TRUE(Run(GenerationKind::EightPoint));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text,
              "8-point volume no. 1 has a face triangle of zero area (coinciding or collinear corners) and is not used");
    EXPECT_EQ(CountOf(2), 0);
    EXPECT_EQ(CountOf(3), 27);  // the sound volume is generated
  }

  // A cylinder whose axis points coincide is refused like a zero radius.
  Build(2.0, 4);
  AddCylinder({0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, 0.4, 2);
  RecordedMessages().clear();
  EXPECT_FALSE(Run(GenerationKind::Cylinders));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "The axis points of cylinder no. 1 coincide; enter two different points");
  EXPECT_EQ(CountOf(2), 0);
}

// A volume wholly outside the block (its corners typed in millimetres, say)
// gives no node its category: the run says so, naming each such volume and
// the block's extent, assigns the volumes inside, and keeps the volume as
// typed. A volume that reaches the block, if only with one face, says
// nothing. All at once says it once per kind.
TEST_F(GenerationTest, VolumesWhollyOutsideTheBlockAreNamed) {
  const auto point = [](double x, double y, double z) {
    const auto c = [](double v) {
      const std::string s = FormatNumber(v, 8, 8, 3);
      return s.substr(s.find_first_not_of(' '));
    };
    return "(" + c(x) + "; " + c(y) + "; " + c(z) + ")";
  };
  std::array<VectorType, 8> far = kUnitCube, touching = kUnitCube;
  for (VectorType& p : far) p = {p.x * 1000, p.y * 1000, p.z * 1000 + 100};
  for (VectorType& p : touching) p = {p.x + 2, p.y, p.z};  // its face x = 2 on the block's last plane

  AddCube(kUnitCube, 2);
  AddCube(far, 3);
  AddCube(touching, 3);
  RecordedMessages().clear();
  ASSERT_TRUE(Run(GenerationKind::EightPoint));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const RecordedMessage& m = RecordedMessages()[0];
  EXPECT_EQ(m.kind, MsgKind::Warning);
  EXPECT_EQ(m.text, Txt(9951) + "2" + Txt(kTxtOutsideBlock) + "\n" + Txt(kTxtOutsideBlockFrom) + point(0, 0, 0) +
                        Txt(kTxtOutsideBlockTo) + point(2, 2, 2) + " [m].");
  EXPECT_EQ(point(2, 2, 2), "(2.00E+0; 2.00E+0; 2.00E+0)");
  EXPECT_EQ(CountOf(2), 27);
  EXPECT_EQ(CountOf(3), 9);  // the touching cube's face on the plane x = 2
  EXPECT_EQ(d.NVolumes8Point, 3);
  EXPECT_EQ(d.PrismaVorm[1][7].x, 1000);

  const struct {
    const char* name;
    std::function<void()> add;
    GenerationKind kind;
    std::string (*message)();
  } cases[] = {
      {"CylinderBeyondZ", [this] { AddCylinder({1, 1, 2.5}, {1, 1, 3}, 0.4, 2); },
       GenerationKind::Cylinders, [] { return Txt(kTxtOutsideCylinder) + "1" + Txt(kTxtOutsideBlock); }},
      {"CylinderReachingInWithItsRadius", [this] { AddCylinder({2.3, 1, 0}, {2.3, 1, 2}, 0.4, 2); },
       GenerationKind::Cylinders, nullptr},
      {"LayerBelowTheBlock", [this] { AddLayer(1, -0.5, -0.1, 2); }, GenerationKind::Layers,
       [] { return Txt(kTxtOutsideLayer) + "1" + Txt(kTxtOutsideBlock); }},
      {"SecondLayerBeyondX",
       [this] {
         AddLayer(0, 0.5, 1.0, 2);
         AddLayer(0, 2.5, 3.0, 3);
       },
       GenerationKind::Layers, [] { return Txt(kTxtOutsideLayer) + "2" + Txt(kTxtOutsideBlock); }},
      {"LayerOnTheLastPlane", [this] { AddLayer(2, 2.0, 2.5, 2); }, GenerationKind::Layers, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(2.0, 4);
    c.add();
    RecordedMessages().clear();
    SetRecordedAnswer(mrYes);  // a question on too few grid distances goes on
    ASSERT_TRUE(Run(c.kind));
    std::vector<std::string> warnings;
    for (const auto& r : RecordedMessages())
      if (r.kind == MsgKind::Warning && r.text.find(Txt(kTxtOutsideBlock)) != std::string::npos)
        warnings.push_back(r.text);
    if (!c.message) {
      EXPECT_TRUE(warnings.empty()) << warnings[0];
      EXPECT_GT(CountOf(2), 0);
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].substr(0, warnings[0].find('\n')), c.message());
    }
  }

  // All at once: one message per kind with a volume outside.
  Build(2.0, 4);
  AddCube(far, 3);
  AddCylinder({5, 5, 5}, {5, 5, 6}, 0.5, 2);
  AddLayer(2, 0.5, 1.0, 2);
  RecordedMessages().clear();
  ActiveKinds kinds;
  kinds.EightPoint = kinds.Cylinders = kinds.Layers = true;
  GenerationInput in;
  SetRecordedAnswer(mrYes);
  ASSERT_TRUE(GenerateAllAtOnce(d, 1, kinds, in));
  int outsideMessages = 0;
  for (const auto& r : RecordedMessages()) outsideMessages += r.text.find(Txt(kTxtOutsideBlock)) != std::string::npos;
  EXPECT_EQ(outsideMessages, 2);
  SetRecordedAnswer(mrNo);
}

// A node within 1e-10 m outside a face plane of an 8-point volume lies in
// the volume (on its face); one 1e-9 m outside does not.
TEST_F(GenerationTest, ANodeWithinATenthOfANanometreOutsideAFaceIsInside) {
  const struct {
    double bottom;  // the volume's lower face, above the nodes at z = 0
    int taken;
  } cases[] = {{1e-11, 27}, {1e-9, 18}};
  for (const auto& c : cases) {
    Build(2.0, 4);
    AddCube({{{0, 0, c.bottom}, {1, 0, c.bottom}, {1, 1, c.bottom}, {0, 1, c.bottom}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
              {0, 1, 1}}},
            2);
    ASSERT_TRUE(Run(GenerationKind::EightPoint));
    EXPECT_EQ(CountOf(2), c.taken) << c.bottom;
    EXPECT_EQ(At(0.5, 0.5, 0), c.taken == 27 ? 2 : 1) << c.bottom;
  }
}

TEST(GeometricTestsTest, TolerancesOfTheTests) {
  bool onSurface = false;
  EXPECT_TRUE(PointInCylinder({0, 0, 0}, {0, 0, 1}, 1, 0.25, {0.50002, 0, 0.5}, onSurface));
  EXPECT_FALSE(PointInCylinder({0, 0, 0}, {0, 0, 1}, 1, 0.25, {0.5001, 0, 0.5}, onSurface));
  EXPECT_FALSE(PointInCylinder({0, 0, 0}, {0, 0, 1}, 1, 0.25, {0, 0, 1.0001}, onSurface));

  EXPECT_TRUE(PointInLayerRange(0, 0.2, 0.4, {0.19999999, 0, 0}));
  EXPECT_TRUE(PointInLayerRange(0, 0.2, 0.4, {0.40000001, 0, 0}));
  EXPECT_FALSE(PointInLayerRange(0, 0.2, 0.4, {0.4001, 0, 0}));
  EXPECT_FALSE(PointInLayerRange(3, 0.2, 0.4, {0.3, 0.3, 0.3}));
}

}  // namespace
}  // namespace kalorvisto
