// The plain side of the layers form: field checks, OK checks, the copy and
// Cancel, layer copies, cavity air values, the Eurocode fill and the
// material-file road.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "input/bounds_test_support.h"
#include "input/form_inputs.h"
#include "input/layers_logic.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Every test here starts from the reset problem of the base fixture: one-dimensional, English
// texts, no recorded messages and the answer No to a question. Layers are numbered from 1, and the
// tests count on the values a new problem holds, such as thickness 0.1, density 2400, start
// temperature 10 and conductivity 0.2.
class LayersLogicTest : public InputTestBase {
 protected:
  // Gives an empty string when nothing was recorded, so a missing message fails the comparison
  // instead of calling back() on an empty list.
  static std::string LastMessage() {
    return RecordedMessages().empty() ? std::string() : RecordedMessages().back().text;
  }
  // Sets the count straight in the model, without the question or the work of TakeLayerCount. The
  // descriptions are sized by hand because they have to match the count before a test stores or
  // reads one.
  static void MakeLayers(int n) {
    Model().LayerCount = n;
    SizeLayerDescriptions(n);
  }
};

// ---- field checks ---------------------------------------------------------------

struct FieldCase {
  const char* name;
  // The position of the layer among the layers decides where an emission value belongs, so both
  // numbers go to the store function.
  int layer, layers;
  double value;
  bool left;      // left emission field, else right
  bool stored;
  // A case with stored false and no message stands for a layer that does not have this field: the
  // value is ignored without a word, not refused.
  int messageId;  // 0: no message
};

class EmissionFieldTest : public LayersLogicTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(EmissionFieldTest, RefusesOutsideZeroToOne) {
  const FieldCase& c = GetParam();
  MakeLayers(c.layers);
  ProblemModel& m = Model();
  // All four places a value could go to are noted before the call, so that a refused value can be
  // shown to have changed none of them, not only the one it was meant for.
  const double beforeLeft = m.SurfaceEmissivityLeft, beforeRight = m.SurfaceEmissivityRight;
  const double beforeCavL = m.CavityProperties.EmissionLeft[c.layer];
  const double beforeCavR = m.CavityProperties.EmissionRight[c.layer];
  const bool stored = c.left ? StoreLayerEmissionLeft(c.layer, c.layers, c.value)
                             : StoreLayerEmissionRight(c.layer, c.layers, c.value);
  EXPECT_EQ(stored, c.stored);
  if (c.messageId) EXPECT_EQ(LastMessage(), Txt(c.messageId));
  else EXPECT_TRUE(RecordedMessages().empty());
  // A value that is refused or ignored must leave the model exactly as it was; the checks after
  // this block hold only for a stored value.
  if (!c.stored) {
    EXPECT_EQ(m.SurfaceEmissivityLeft, beforeLeft);
    EXPECT_EQ(m.SurfaceEmissivityRight, beforeRight);
    EXPECT_EQ(m.CavityProperties.EmissionLeft[c.layer], beforeCavL);
    EXPECT_EQ(m.CavityProperties.EmissionRight[c.layer], beforeCavR);
    return;
  }
  // Where the value went depends on the position of the layer.
  if (c.left && c.layer == 1) EXPECT_EQ(m.SurfaceEmissivityLeft, c.value);
  // The left field of layer 1 is the outer surface, and that of a later layer is a face at a
  // cavity. Layer 2 of 3 with 0.8 therefore ends up in EmissionLeft[2]. The right field mirrors
  // this: the last layer writes the outer surface and the layers before it write EmissionRight.
  if (c.left && c.layer > 1) EXPECT_EQ(m.CavityProperties.EmissionLeft[c.layer], c.value);
  if (!c.left && c.layer == c.layers) EXPECT_EQ(m.SurfaceEmissivityRight, c.value);
  if (!c.left && c.layer < c.layers) EXPECT_EQ(m.CavityProperties.EmissionRight[c.layer], c.value);
}

// The accepted range is above 0 up to and including 1: 1.0 is stored, while 0.0 and 1.01 are
// refused. A single layer is both first and last, and its left field still counts as the outer
// surface. The right fields have message texts of their own, about absorption.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionFieldTest,
    ::testing::Values(FieldCase{"SingleLayerLeftSurface", 1, 1, 0.5, true, true, 0},
                      FieldCase{"LeftSurfaceOne", 1, 3, 1.0, true, true, 0},
                      FieldCase{"LeftAboveOne", 1, 3, 1.5, true, false, kTxtEmissionAboveOne},
                      FieldCase{"LeftNegative", 1, 3, -0.2, true, false, kTxtEmissionNotPositive},
                      FieldCase{"LeftZero", 2, 3, 0.0, true, false, kTxtEmissionNotPositive},
                      FieldCase{"CavityLeftFace", 2, 3, 0.8, true, true, 0},
                      FieldCase{"LeftFieldOnLastLayerIgnored", 3, 3, 0.8, true, false, 0},
                      FieldCase{"RightSurface", 3, 3, 0.9, false, true, 0},
                      FieldCase{"CavityRightFace", 2, 3, 0.6, false, true, 0},
                      FieldCase{"RightAboveOne", 3, 3, 1.01, false, false, kTxtAbsorptionAboveOne},
                      FieldCase{"RightZero", 3, 3, 0.0, false, false, kTxtAbsorptionNotPositive},
                      FieldCase{"RightFieldOnFirstLayerIgnored", 1, 3, 0.5, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayersLogicTest, ThicknessAndDensityMustBePositive) {
  MakeLayers(2);
  EXPECT_FALSE(StoreLayerThickness(2, 0));
  EXPECT_EQ(LastMessage(), Txt(kTxtThicknessNotPositive));
  // The refused 0 has not replaced the value of the new problem.
  EXPECT_EQ(Model().LayerThickness[2], 0.1);
  EXPECT_FALSE(StoreLayerDensity(2, -5));
  EXPECT_EQ(LastMessage(), Txt(kTxtDensityNotPositive));
  EXPECT_EQ(Model().LayerDensity[2], 2400);
  EXPECT_TRUE(StoreLayerThickness(2, 0.25));
  EXPECT_TRUE(StoreLayerDensity(2, 1800));
  // The start temperature has no check on its sign, so -40 is stored as it is.
  StoreLayerStartTemperature(2, -40);
  EXPECT_EQ(Model().LayerThickness[2], 0.25);
  EXPECT_EQ(Model().LayerDensity[2], 1800);
  EXPECT_EQ(Model().LayerStartTemperature[2], -40);
  // Layer 1 still has 0.1 and layer 2 now has 0.25, so the sum up to and including layer 2 is
  // 0.35.
  EXPECT_DOUBLE_EQ(CumulativeThickness(2), 0.35);
}

// A count outside its range never reaches these (the count fields refuse
// it): only a lower count asks, a point count only for points that hold data.
TEST_F(LayersLogicTest, OnlyALowerCountThatDropsDataAsks) {
  MakeLayers(3);
  ProblemModel& m = Model();
  // With No as the answer, a question that is asked shows up as a false result, and true means
  // that nothing was asked.
  SetRecordedAnswer(mrNo);
  EXPECT_TRUE(ConfirmLayerCount(3));
  EXPECT_TRUE(ConfirmLayerCount(5));
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_FALSE(ConfirmLayerCount(2));
  EXPECT_EQ(LastMessage(), Txt(kTxtLowerLayers) + "2" + Txt(kTxtLowerLayersDrops) + Txt(kTxtGoOnNevertheless1D));
  RecordedMessages().clear();
  m.ConductivityTable.Count[2] = 4;
  // Fills the points with (100, 1.5), (200, 1.5), (300, 1.5) and (0, 0). Going from 4 to 3 points
  // drops only the zeros, whereas going to 2 also drops (300, 1.5) and has to ask.
  for (int p = 1; p <= 4; ++p) m.ConductivityTable.Point(2, p) = {p < 4 ? 100.0 * p : 0.0, p < 4 ? 1.5 : 0.0};
  EXPECT_TRUE(ConfirmPointCount(LayerTableKind::Conductivity, 2, 3));  // point 4 is (0, 0)
  EXPECT_TRUE(ConfirmPointCount(LayerTableKind::Conductivity, 2, 6));
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_FALSE(ConfirmPointCount(LayerTableKind::Conductivity, 2, 2));
  EXPECT_EQ(LastMessage(), Txt(kTxtLowerPoints1D) + "2" + Txt(kTxtLowerPoints1DDrops) + Txt(kTxtGoOnNevertheless1D));
  // Taking the count asks nothing itself; the question belongs to ConfirmPointCount, which has to
  // come first.
  TakePointCount(LayerTableKind::Conductivity, 2, 2);
  EXPECT_EQ(m.ConductivityTable.Count[2], 2);
  EXPECT_EQ(m.ConductivityTable.Point(2, 3).T, 300);  // the points above stay in the model
}

// The minimum differs by table: E-modulus and expansion may have no points at all, while
// conductivity, heat capacity and strength need at least one. An E-modulus table without points is
// caught later by ValidateStressTables, and only when the stress analysis is on.
TEST_F(LayersLogicTest, OnlyTheLoadTablesTakeZeroPoints) {
  EXPECT_EQ(PointCountMinimum(LayerTableKind::Conductivity), 1);
  EXPECT_EQ(PointCountMinimum(LayerTableKind::HeatCapacity), 1);
  EXPECT_EQ(PointCountMinimum(LayerTableKind::EModulus), 0);
  EXPECT_EQ(PointCountMinimum(LayerTableKind::Expansion), 0);
  EXPECT_EQ(PointCountMinimum(LayerTableKind::Strength), 1);
}

TEST_F(LayersLogicTest, LoweringTheLayerCountForgetsTheDescriptionsAbove) {
  MakeLayers(3);
  StoreLayerDescription(3, {"top"});
  // Lowering to 2 and raising to 3 again must not bring back the old text of layer 3.
  TakeLayerCount(2);
  TakeLayerCount(3);
  EXPECT_EQ(Model().LayerDescriptions[3].Count, 0);
  // Sized again for the same count, an empty description stays without
  // lines: nothing counts a line the user never typed.
  SizeLayerDescriptions(3);
  EXPECT_EQ(Model().LayerDescriptions[3].Count, 0);
  // A description holds at most 10 lines; of the 12 given here the last two are dropped.
  StoreLayerDescription(1, std::vector<std::string>(12, "x"));
  EXPECT_EQ(Model().LayerDescriptions[1].Count, 10);
}

TEST_F(LayersLogicTest, CellsStoreTheirNumbersAndZeroForText) {
  Model().ConductivityTable.Count[1] = 3;
  // Each row is a temperature and a value, and row 1 fills point 1. Comma, point and exponent are
  // all read as numbers, while an empty cell and the text "x" both give 0.
  StoreTableCells(LayerTableKind::Conductivity, 1, {{"20", "1,5"}, {"", "x"}, {"100.5", "2e-1"}});
  const auto& t = Model().ConductivityTable;
  EXPECT_EQ(t.Point(1, 1).T, 20);
  EXPECT_EQ(t.Point(1, 1).V, 1.5);
  EXPECT_EQ(t.Point(1, 2).T, 0);
  EXPECT_EQ(t.Point(1, 2).V, 0);
  EXPECT_EQ(t.Point(1, 3).T, 100.5);
  EXPECT_DOUBLE_EQ(t.Point(1, 3).V, 0.2);
}

// ---- OK checks ---------------------------------------------------------------------

TEST_F(LayersLogicTest, TableCheckNamesEveryFailingLayerAndSkipsCavities) {
  MakeLayers(3);
  ProblemModel& m = Model();
  m.ConductivityTable.Point(1, 1).V = 0;
  m.HeatCapacityTable.Point(3, 1).V = -1;
  m.LayerCavity[2] = true;
  m.ConductivityTable.Point(2, 1).V = 0;  // a cavity's tables are not examined
  // The callback receives the number of each failing layer, and the order shows that the check
  // goes on after the first failure: layer 1 fails on conductivity, layer 3 on heat capacity.
  std::vector<int> shown;
  EXPECT_FALSE(ValidateLayerTables([&](int n) { shown.push_back(n); }));
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(1128) + "1" + Txt(1130));
  EXPECT_EQ(RecordedMessages()[1].text, Txt(1129) + "3" + Txt(1130));
  m.ConductivityTable.Point(1, 1).V = 1.2;
  m.HeatCapacityTable.Point(3, 1).V = 900;
  RecordedMessages().clear();
  // Without failing layers there is nothing to show, so the check can be run without a callback.
  EXPECT_TRUE(ValidateLayerTables(nullptr));
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(LayersLogicTest, StressCheckRefusesMissingAndZeroTables) {
  MakeLayers(2);
  ProblemModel& m = Model();
  // A new problem's stress tables are one point of zeros.
  m.StressAnalysis = false;
  EXPECT_TRUE(ValidateStressTables());
  m.StressAnalysis = true;
  // Layer 2 now has no E-modulus table at all, while layer 1 keeps its single point of zeros,
  // which gives two different kinds of failure in one check.
  m.EModulusTable.Count[2] = 0;
  EXPECT_FALSE(ValidateStressTables());
  std::vector<std::string> texts;
  for (const auto& r : RecordedMessages()) texts.push_back(r.text);
  // The missing table of layer 2 is reported before the zero values of layer 1, so the order does
  // not simply follow the layers. The zeros that layer 2 has in its other two tables add no
  // message of their own.
  EXPECT_EQ(texts, (std::vector<std::string>{Txt(252) + "2" + Txt(253), Txt(252) + "1" + Txt(kTxtEModulusNotPositive),
                                             Txt(252) + "1" + Txt(kTxtExpansionNotPositive),
                                             Txt(252) + "1" + Txt(kTxtStrengthNotPositive)}));
  // Positive tables pass.
  m.EModulusTable.Count[2] = 1;
  for (int L = 1; L <= 2; ++L) {
    m.EModulusTable.Point(L, 1) = {20, 30000};
    m.ExpansionTable.Point(L, 1) = {20, 1.0};
    m.StrengthTable.Point(L, 1) = {20, 30};
  }
  RecordedMessages().clear();
  EXPECT_TRUE(ValidateStressTables());
  EXPECT_TRUE(RecordedMessages().empty());
  // With a cavity the page is not in use and nothing is examined.
  m.EModulusTable.Point(1, 1).V = 0;
  m.LayerCavity[2] = true;
  EXPECT_TRUE(ValidateStressTables());
}

// ---- the copy and Cancel -------------------------------------------------------

// The form's copy holds everything the form edits: given back, the layers,
// their tables and descriptions, the stress inputs and the outer surfaces'
// emissivities are all as they were.
TEST_F(LayersLogicTest, TheFormsCopyGivesBackEverythingTheFormEdits) {
  MakeLayers(3);
  ProblemModel& m = Model();
  // These two are compared with what the model held before the edits; the other values are
  // compared with the fixed numbers of a new problem.
  const double strength = m.StrengthTable.Point(1, 1).V;
  const double surface = m.SurfaceEmissivityLeft;
  // The copy has to be taken before the first edit, because SameAs and GiveBackTo both work
  // against the state at this moment.
  const LayersFormInput copy = LayersFormInput::Of(m);
  for (int L = 1; L <= 3; ++L) {
    StoreLayerThickness(L, 0.5 + L);
    StoreLayerDensity(L, 100.0 * L);
    StoreLayerStartTemperature(L, 30.0 + L);
    m.ConductivityTable.Point(L, 1).V = 9;
    m.EModulusTable.Count[L] = 4;
  }
  StoreLayerDescription(2, {"changed"});
  m.LayerWater[2] = true;
  m.StrengthTable.Point(1, 1).V = 42;
  m.StressAnalysis = true;
  // The left emission of layer 1 is stored as the emissivity of the outer surface, outside the
  // data of the layers, so the copy has to hold that too.
  StoreLayerEmissionLeft(1, 3, 0.3);
  // The count is raised last, so that giving back has to bring it down from 5 to 3 as well as
  // restore the values within the layers.
  TakeLayerCount(5);
  EXPECT_FALSE(copy.SameAs(m));
  copy.GiveBackTo(m);
  EXPECT_TRUE(copy.SameAs(m));
  EXPECT_EQ(m.LayerCount, 3);
  for (int L = 1; L <= 3; ++L) {
    EXPECT_EQ(m.LayerThickness[L], 0.1);
    EXPECT_EQ(m.LayerDensity[L], 2400);
    EXPECT_EQ(m.LayerStartTemperature[L], 10);
    EXPECT_EQ(m.ConductivityTable.Point(L, 1).V, 0.2);
    EXPECT_EQ(m.EModulusTable.Count[L], 1);
  }
  EXPECT_EQ(m.LayerDescriptions[2].Count, 0);
  EXPECT_FALSE(m.LayerWater[2]);
  EXPECT_EQ(m.StrengthTable.Point(1, 1).V, strength);
  EXPECT_FALSE(m.StressAnalysis);
  EXPECT_EQ(m.SurfaceEmissivityLeft, surface);
}

TEST_F(LayersLogicTest, AirDefaultsAndTakingBackWhatTheLayerHeld) {
  MakeLayers(3);
  ProblemModel& m = Model();
  m.ConductivityTable.Count[2] = 3;
  m.ConductivityTable.Point(2, 3) = {600, 0.9};
  // Has to come before SetAirDefaults, which overwrites the point counts, the first points and the
  // density of the layer.
  const SolidLayerTables before = TakeSolidLayerTables(2);
  SetAirDefaults(2);
  EXPECT_EQ(m.ConductivityTable.Count[2], 1);
  EXPECT_EQ(m.ConductivityTable.Point(2, 1).V, 0.024);
  EXPECT_EQ(m.HeatCapacityTable.Point(2, 1).T, 20);
  EXPECT_EQ(m.HeatCapacityTable.Point(2, 1).V, 1000);
  EXPECT_EQ(m.LayerDensity[2], 1.29);
  EXPECT_TRUE(m.CavityProperties.AirDefaults[2]);
  // Brings back the count of 3 together with the points, so that point 3 with its 0.9 is in use
  // again, and the density returns from 1.29 to 2400.
  GiveBackSolidLayerTables(2, before);
  EXPECT_EQ(m.ConductivityTable.Count[2], 3);
  EXPECT_EQ(m.ConductivityTable.Point(2, 1).V, 0.2);
  EXPECT_EQ(m.ConductivityTable.Point(2, 3).V, 0.9);
  EXPECT_EQ(m.HeatCapacityTable.Point(2, 1).V, 1000);
  EXPECT_EQ(m.LayerDensity[2], 2400);
  // The copy of the form holds them as well.
  const LayersFormInput copy = LayersFormInput::Of(m);
  SetAirDefaults(2);
  // The same data can be picked out of the copy of the whole form. That copy was made after the
  // tables were given back, so it holds the solid layer and not the air values.
  GiveBackSolidLayerTables(2, SolidLayerTablesOf(copy, 2));
  EXPECT_EQ(m.ConductivityTable.Count[2], 3);
  EXPECT_EQ(m.LayerDensity[2], 2400);
}

TEST_F(LayersLogicTest, CopyLayerTakesPageOneDataOnly) {
  MakeLayers(3);
  ProblemModel& m = Model();
  m.ConductivityTable.Count[1] = 2;
  m.ConductivityTable.Point(1, 2) = {500, 1.1};
  m.LayerThickness[1] = 0.3;
  m.LayerWater[1] = true;
  // The emission and the E-modulus count are set on the source only to show that they stay behind:
  // layer 3 keeps 1.0 and a count of 1.
  m.CavityProperties.EmissionLeft[1] = 0.4;
  m.EModulusTable.Count[1] = 7;
  StoreLayerDescription(1, {"a", "b"});
  EXPECT_TRUE(CopyLayer(1, 3));
  EXPECT_EQ(m.ConductivityTable.Count[3], 2);
  EXPECT_EQ(m.ConductivityTable.Point(3, 2).V, 1.1);
  EXPECT_EQ(m.LayerThickness[3], 0.3);
  EXPECT_TRUE(m.LayerWater[3]);
  EXPECT_EQ(m.LayerDescriptions[3].Count, 2);
  EXPECT_EQ(m.LayerDescriptions[3].Lines[2], "b");
  EXPECT_EQ(m.CavityProperties.EmissionLeft[3], 1.0);
  EXPECT_EQ(m.EModulusTable.Count[3], 1);
  EXPECT_TRUE(RecordedMessages().empty());
  // With three layers, 0 and 4 lie just outside the valid sources 1 to 3.
  for (int from : {0, 4}) {
    RecordedMessages().clear();
    EXPECT_FALSE(CopyLayer(from, 2));
    EXPECT_EQ(LastMessage(), Txt(kTxtCopyWrongLayer));
  }
}

TEST_F(LayersLogicTest, CopiedCavityNextToACavityStaysNoCavity) {
  MakeLayers(6);
  ProblemModel& m = Model();
  // Layer 4 lies next to the cavity in layer 5, so turning it into a copy of cavity 2 would put
  // two cavities side by side.
  m.LayerCavity[2] = m.LayerCavity[5] = true;
  m.ConductivityTable.Point(2, 1).V = 0.024;
  m.ConductivityTable.Point(4, 1).V = 1.7;
  // The result is true although nothing was copied: it turns false for a source layer that does
  // not exist, not for a cavity that cannot be placed. A caller that needs to know has to look at
  // LayerCavity afterwards.
  EXPECT_TRUE(CopyLayer(2, 4));
  EXPECT_FALSE(m.LayerCavity[4]);
  // The message names layer 5, the cavity that stands in the way, and not the source or the
  // target.
  EXPECT_EQ(LastMessage(), Txt(250) + "5" + Txt(251));
  EXPECT_EQ(m.ConductivityTable.Point(4, 1).V, 1.7);
}

TEST_F(LayersLogicTest, CopiedCavityOntoASurfaceLayerIsRefused) {
  for (int to : {1, 4}) {
    // The test framework sets up once for the whole test, so the second round resets the model and
    // the messages itself.
    SetUp();
    MakeLayers(4);
    ProblemModel& m = Model();
    m.LayerCavity[2] = true;
    m.LayerDensity[2] = 1.29;
    m.LayerDensity[to] = 1800;  // typed before the copy
    EXPECT_TRUE(CopyLayer(2, to));
    EXPECT_FALSE(m.LayerCavity[to]) << to;
    EXPECT_EQ(m.LayerDensity[to], 1800) << to;
    // For target 1 the neighbour, layer 2, is a cavity too, yet the message shown is the one about
    // the surface layer.
    EXPECT_EQ(LastMessage(), Txt(kTxtCavityAtSurfaceLayer)) << to;
  }
}

// Returns the number of the neighbouring layer that is a cavity, or 0 when neither is. With
// cavities on both sides of layer 3 the answer is 2; layer 4 is named only once layer 2 is solid.
TEST_F(LayersLogicTest, CavityNeighbourPrefersTheLayerBefore) {
  MakeLayers(4);
  Model().LayerCavity[2] = Model().LayerCavity[4] = true;
  EXPECT_EQ(CavityNeighbour(3), 2);
  Model().LayerCavity[2] = false;
  EXPECT_EQ(CavityNeighbour(3), 4);
  Model().LayerCavity[4] = false;
  EXPECT_EQ(CavityNeighbour(3), 0);
}

TEST_F(LayersLogicTest, StressTableCopy) {
  MakeLayers(4);
  Model().StrengthTable.Count[3] = 5;
  EXPECT_TRUE(CopyStressTables(3, 4));
  EXPECT_EQ(Model().StrengthTable.Count[4], 5);
  // The source 7 does not exist among four layers. The refusal has its own text, different from
  // that of CopyLayer.
  EXPECT_FALSE(CopyStressTables(7, 4));
  EXPECT_EQ(LastMessage(), Txt(kTxtStressCopyWrongLayer));
}

// ---- Eurocode fill -----------------------------------------------------------------

TEST_F(LayersLogicTest, EurocodeFillsOnTheirGrids) {
  EurocodeFill c = MakeEurocodeFill(kEcConductivity, Aggregate::Siliceous, "", "", false);
  ASSERT_EQ(c.Points.size(), 13u);
  // The first point is at 20 °C: 2 - 0.2451 · 0.2 + 0.0107 · 0.04 = 1.951408. The last is at 1200
  // °C, where the same formula gives 0.5996.
  EXPECT_NEAR(c.Points[0].V, 1.951408, 1e-6);
  EXPECT_NEAR(c.Points[12].V, 0.5996, 1e-6);
  EXPECT_FALSE(c.SetsDensity);
  EXPECT_EQ(c.Description, (std::vector<std::string>{Txt(862), Txt(675)}));

  EurocodeFill e = MakeEurocodeFill(kEcEModulus, Aggregate::Siliceous, "45", "", true);
  ASSERT_EQ(e.Points.size(), 12u);
  // Follows from the strength class typed as "45": 22000 · ((45 + 8) / 10)^0.3 is about 36283.
  EXPECT_NEAR(e.Points[0].V, 36283.19, 0.01);

  EurocodeFill s = MakeEurocodeFill(kEcStrength, Aggregate::Calcareous, "30", "", false);
  // The third point is at 200 °C, where calcareous concrete keeps 0.97 of its strength: 0.97 · 30
  // = 29.1.
  EXPECT_NEAR(s.Points[2].V, 29.1, 1e-9);
  EXPECT_EQ(s.Description[1], Txt(676));
}

TEST_F(LayersLogicTest, EurocodeMoistureAboveThreeIsLimitedWithAWarning) {
  EurocodeFill h = MakeEurocodeFill(kEcSpecificHeat, Aggregate::Siliceous, "", "5", false);
  EXPECT_TRUE(h.MoistureLimited);
  // The fill reports the moisture it really used, so a caller can show 3 in place of the typed 5.
  EXPECT_EQ(h.Moisture, 3);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(668));
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
  ASSERT_EQ(h.Points.size(), 15u);
  EXPECT_EQ(h.Points[2].T, 101);
  // The peak just above 100 °C depends on the moisture: 2020 at the limit of 3, but 901 for the
  // dry fill below.
  EXPECT_NEAR(h.Points[2].V, 2020, 1e-9);
  EXPECT_TRUE(h.SetsDensity);
  RecordedMessages().clear();
  // A negative moisture counts as dry and gives no warning; only a value that is too high is
  // reported.
  EurocodeFill dry = MakeEurocodeFill(kEcSpecificHeat, Aggregate::Siliceous, "", "-1", false);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_NEAR(dry.Points[2].V, 901, 1e-9);
}

// ---- material files ---------------------------------------------------------------

class MaterialFileRoadTest : public LayersLogicTest {
 protected:
  void SetUp() override {
    LayersLogicTest::SetUp();
    // The name of the running test is part of the folder name, which keeps the tests of this
    // fixture out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("layers-logic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    // Binary mode keeps the line ends exactly as the test wrote them, "\n" or "\r\n", on any
    // platform. The stream is a temporary that closes at the end of this statement, so the file is
    // complete before it is loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(MaterialFileRoadTest, AFileThatFailsLeavesTheDataAsItWas) {
  MaterialFileData data;
  data.Description = {"kept"};
  data.Density = 7;
  int tables = 0;
  const std::string bad = Write("bad.TempData",
                                "Kalorvisto material properties for a certain material\nnew\nSpecific mass\n"
                                " 2.40000000000000E+0003\nTemperature   Heat conduction coefficients\n20\n");
  EXPECT_FALSE(LoadMaterialFileWhole(bad, data, tables));
  EXPECT_EQ(LastMessage(), Txt(kTxtMaterialFileUnreadable) +
                               "line 6 holds \"20\", where a point must stand: a temperature and a value, separated "
                               "by a blank.\n" +
                               bad);
  EXPECT_EQ(data.Description, std::vector<std::string>{"kept"});
  EXPECT_EQ(data.Density, 7);
  RecordedMessages().clear();
  EXPECT_FALSE(LoadMaterialFileWhole((dir_ / "missing.TempData").string(), data, tables));
  EXPECT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(data.Density, 7);
}

TEST_F(MaterialFileRoadTest, LayerAndCategoryFilesAreWhole) {
  MaterialFileData written;
  written.Description = {"Concrete", "C30"};
  written.Density = 2300;
  // Gives each table its own values, so that tables swapped on the way would show: table 4 has 4.5
  // at 500, table 0 has 0.5.
  for (int t = 0; t < kMaterialTableCount; ++t) written.Tables[t] = {{20, 1.0 + t}, {500, 0.5 + t}};
  const std::string layer = (dir_ / "layer.TempData").string();
  ASSERT_TRUE(WriteMaterialFile(layer, written, MaterialFileKind::Layer));
  MaterialFileData read;
  int tables = 0;
  ASSERT_TRUE(LoadMaterialFileWhole(layer, read, tables));
  // The number of tables read tells the kind of file: five for a layer file, two for a category
  // file, although both are written from the same data here.
  EXPECT_EQ(tables, 5);
  EXPECT_EQ(read.Description, written.Description);
  EXPECT_EQ(read.Density, 2300);
  EXPECT_EQ(read.Tables[4].size(), 2u);
  EXPECT_EQ(read.Tables[4][1].V, 4.5);

  const std::string category = (dir_ / "category.TempData").string();
  ASSERT_TRUE(WriteMaterialFile(category, written, MaterialFileKind::Category3D));
  MaterialFileData cat;
  cat.Tables[2] = {{1, 2}};
  ASSERT_TRUE(LoadMaterialFileWhole(category, cat, tables));
  EXPECT_EQ(tables, 2);
  EXPECT_EQ(cat.Tables[1].size(), 2u);
  EXPECT_TRUE(RecordedMessages().empty());
}

// A point line that reads as no number is refused naming the line, also
// in a table a category file does not hold: the file is not taken for a
// category file with the tables before it.
TEST_F(MaterialFileRoadTest, APointLineThatReadsAsNoNumberIsRefusedNamingTheLine) {
  const std::string head =
      "Kalorvisto material properties for a certain material\r\nnew\r\nSpecific mass\r\n2400\r\n"
      "Temperature   Heat conduction coefficients\r\n20 1.6\r\nTemperature   Specific heat\r\n20 1000\r\n"
      "E-modulus\r\n";
  const struct {
    const char* where;
    std::string text;
    int line;
  } cases[] = {
      {"the E-modulus", head + "abc def\r\nExpansion coefficient\r\n20 1\r\nCompression strength\r\n20 40\r\n", 10},
      {"the strength", head + "20 30000\r\nExpansion coefficient\r\n20 1\r\nCompression strength\r\n20 x\r\n", 14},
  };
  for (const auto& c : cases) {
    MaterialFileData data;
    data.Density = 7;
    int tables = 0;
    const std::string path = Write("bad.TempData", c.text);
    RecordedMessages().clear();
    EXPECT_FALSE(LoadMaterialFileWhole(path, data, tables)) << c.where;
    EXPECT_EQ(data.Density, 7) << c.where;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.where;
    // Searching backwards from position 0 finds a match only at the very start, so this checks how
    // the message begins. The path at its end is checked separately.
    EXPECT_EQ(LastMessage().rfind(Txt(kTxtMaterialFileUnreadable) + "line " + std::to_string(c.line) + " holds \"", 0),
              0u)
        << LastMessage();
    EXPECT_TRUE(LastMessage().ends_with("\n" + path)) << LastMessage();
  }
}

TEST_F(MaterialFileRoadTest, SaveNamesAndFolderSetting) {
  EXPECT_EQ(MaterialFileNameFor("/a/b/concrete.txt"), "/a/b/concrete.TempData");
  // Only a dot in the file name itself counts as the start of an extension; the one in the folder
  // "b.d" is left alone.
  EXPECT_EQ(MaterialFileNameFor("/a/b.d/concrete"), "/a/b.d/concrete.TempData");
  EXPECT_EQ(MaterialFileNameFor("x.y.TempData"), "x.y.TempData");
  // The settings were reset for this test, so this is the default folder and has to be read before
  // one is saved.
  EXPECT_EQ(ReadMaterialFolder(), "../../../TemperatureMaterialData/");
  // Takes the full path of a material file and keeps its folder only, with the slash at the end,
  // so that a file name can be put straight after it.
  SaveMaterialFolder("/data/mat/concrete.TempData");
  EXPECT_EQ(ReadMaterialFolder(), "/data/mat/");
}

}  // namespace
}  // namespace kalorvisto
