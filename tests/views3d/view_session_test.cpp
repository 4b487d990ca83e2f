#include "views3d/view_session.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings.h"
#include "shell/model.h"
#include "view_fixture.h"

namespace kalorvisto {
namespace {

WaardenOpSchermTypeN Positions(std::vector<std::pair<int, int>> at) {
  WaardenOpSchermTypeN p;
  for (auto [x, y] : at) {
    p.X.push_back(x);
    p.Y.push_back(y);
  }
  return p;
}

TEST(PickNode, RadiusOfFourPixelsAndTheLowerNumberWins) {
  struct Case {
    int x, y;
    bool found;
    uint32_t node;
  };
  // Node 0 at (100, 100), node 1 at (102, 100), node 2 at (300, 300).
  const Case cases[] = {
      {104, 102, true, 0},   // dx² + dy² = 20: picked
      {104, 103, true, 1},   // 25 from node 0, but 3² + 3² = 18 from node 1
      {101, 100, true, 0},   // both within reach: the lower number
      {300, 296, true, 2},
      {200, 200, false, 3},  // none: the node count
  };
  for (const Case& c : cases) {
    WaardenOpSchermTypeN p = Positions({{100, 100}, {102, 100}, {300, 300}});
    uint32_t node = 99;
    EXPECT_EQ(PickNode(p, 3, c.x, c.y, 400, 400, node), c.found) << c.x << "," << c.y;
    EXPECT_EQ(node, c.node) << c.x << "," << c.y;
  }
  WaardenOpSchermTypeN p = Positions({{100, 100}, {104, 103}});
  uint32_t node = 0;
  EXPECT_FALSE(PickNode(p, 1, 108, 103, 400, 400, node)) << "only the first `vertices` nodes count";
  EXPECT_EQ(node, 1u);
}

// Where nodes lie over one another on the screen, the marked node wins
// under its mark; away from it, and with no node marked, the lower number.
TEST(PickNode, TheMarkedNodeWinsWithinItsMark) {
  struct Case {
    const char* name;
    int64_t marked;
    int x, y;
    bool found;
    uint32_t node;
  };
  // Nodes 0 and 2 at (100, 100), node 1 at (300, 300).
  const Case cases[] = {
      {"OnTheMark", 2, 101, 101, true, 2},
      {"BesideTheMarkOnAnotherNode", 2, 300, 299, true, 1},
      {"NoNodeMarked", -1, 101, 101, true, 0},
      {"MarkBeyondTheNodes", 3, 101, 101, true, 0},
      {"FarFromEveryNode", 2, 200, 200, false, 3},
  };
  for (const Case& c : cases) {
    WaardenOpSchermTypeN p = Positions({{100, 100}, {300, 300}, {100, 100}});
    uint32_t node = 99;
    EXPECT_EQ(PickNode(p, 3, c.x, c.y, 400, 400, node, c.marked), c.found) << c.name;
    EXPECT_EQ(node, c.node) << c.name;
  }
}

// The marking values belong to the problem they were typed for: another
// problem starts from the first node and the origin.
TEST(MarksForProblem, AnotherProblemStartsAfresh) {
  View3DShared s;
  MarksForProblem(s, 4);
  s.MarkerRastPt = 752;
  s.XRoosterPt = 0.25;
  s.ZRoosterPt = 1.5;
  MarksForProblem(s, 4);
  EXPECT_EQ(s.MarkerRastPt, 752u);
  EXPECT_EQ(s.XRoosterPt, 0.25);
  MarksForProblem(s, 5);
  EXPECT_EQ(s.MarkerRastPt, 1u);
  EXPECT_EQ(s.XRoosterPt, 0);
  EXPECT_EQ(s.YRoosterPt, 0);
  EXPECT_EQ(s.ZRoosterPt, 0);
}

TEST(PickNode, NodesOutsideThePictureAreClampedToItsBorder) {
  WaardenOpSchermTypeN p = Positions({{-1, -1}, {900, 50}});
  uint32_t node = 0;
  EXPECT_TRUE(PickNode(p, 2, 399, 51, 400, 300, node));
  EXPECT_EQ(node, 1u);
  EXPECT_EQ(p.X[0], 0);  // written back
  EXPECT_EQ(p.Y[0], 0);
  EXPECT_EQ(p.X[1], 400);
  // Fewer stored positions than nodes: no read beyond them.
  WaardenOpSchermTypeN few = Positions({{5, 5}});
  EXPECT_FALSE(PickNode(few, 10, 200, 200, 400, 300, node));
  EXPECT_EQ(node, 10u);
}

TEST(LeadingInteger, ReadsTheNumberAtTheStart) {
  const std::pair<const char*, long> cases[] = {{"12abc", 12}, {"  7", 7}, {"-3x", -3}, {"+5", 5},
                                                {"", 0},         {"abc", 0}, {"0", 0},    {"1 2", 1}};
  for (auto [text, value] : cases) EXPECT_EQ(LeadingInteger(text), value) << text;
}

class MarkByCoordinates : public test::ViewFixture {};

TEST_F(MarkByCoordinates, FindsTheFirstLayerRowAndColumnThatReachThePoint) {
  // Nodes x 0, 0.1, 0.2; y 0, 0.1; z 0, 0.1: node = (i·2 + j)·2 + k + 1.
  struct Case {
    double x, y, z;
    uint32_t node;
  };
  const Case cases[] = {
      {0, 0, 0, 1},
      {0.05, 0, 0, 5},        // the layer at 0.1
      {0.1, 0.1, 0.1, 8},     // i 1, j 1, k 1
      {0.2, 0.1, 0.1, 12},    // the last node
      {0.15, 0.05, 0.02, 12}, // every axis rounds up to the next plane
      {0.2 + 1e-12, 0.1, 0.1, 12},  // on the last plane but for rounding
      // Outside the mesh: no node, not node 1.
      {0.5, 0, 0, 0},         // beyond the model along x
      {0, 0, 0.3, 0},         // beyond along z
      {0.1, -0.01, 0, 0},     // before the first node along y
  };
  for (const Case& c : cases)
    EXPECT_EQ(NodeByCoordinates(D(), c.x, c.y, c.z), c.node) << c.x << " " << c.y << " " << c.z;
  NodeByCoordinates(D(), 0.1, 0, 0);
  EXPECT_NEAR(D().DeltaX, 0.1, 1e-12);  // the spacings it passed
}

TEST_F(MarkByCoordinates, UnevenSpacingsAndASingleNodePlane) {
  MakeBlock({0, 0.05, 0.25}, {0}, {0, 0.3});
  EXPECT_EQ(NodeByCoordinates(D(), 0.06, 0, 0.2), 6u);  // layer at 0.25, top node
  MakeBlock({0}, {0}, {0});
  EXPECT_EQ(NodeByCoordinates(D(), 0, 0, 0), 1u);
  EXPECT_EQ(NodeByCoordinates(D(), 0.001, 0, 0), 0u);
  // Spacings that do not add up exactly still reach the last plane.
  MakeBlock({0, 0.1, 0.2, 0.30000000000000004}, {0}, {0});
  EXPECT_EQ(NodeByCoordinates(D(), 0.3, 0, 0), 4u);
  D().RasterCoordinaten.clear();
  EXPECT_EQ(NodeByCoordinates(D(), 0, 0, 0), 0u) << "no mesh, no node";
}

TEST(AnimationSteps, SpeedBarIntervalAndGifDelay) {
  struct Case {
    int speed, interval, delay;
  };
  // The GIF runs as fast as the screen: delay = interval in hundredths,
  // never below 2.
  const Case cases[] = {{500, 501, 50}, {1, 1000, 100}, {1000, 1, 2}, {995, 6, 2},
                        {975, 26, 3},   {985, 16, 2},   {900, 101, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnimationInterval(c.speed), c.interval) << c.speed;
    EXPECT_EQ(GifFrameDelay(c.speed), c.delay) << c.speed;
  }
  EXPECT_GT(GifFrameDelay(1), GifFrameDelay(1000)) << "the slowest position gives the slowest GIF";
}

TEST(AnimationSteps, RotationStartsWhereTheEyeStands) {
  // Eye (10, 0, 5) around Z: radius 10, angle 0; 60 ticks bring it back.
  EyeRotation r = StartRotation(10, 0);
  EXPECT_DOUBLE_EQ(r.radius, 10);
  double a = 0, b = 0;
  StepRotation(r, a, b);
  EXPECT_NEAR(a, 10 * std::cos(M_PI / 30), 1e-12);
  EXPECT_NEAR(b, 10 * std::sin(M_PI / 30), 1e-12);
  for (int i = 1; i < 60; ++i) StepRotation(r, a, b);
  EXPECT_NEAR(a, 10, 1e-9);
  EXPECT_NEAR(b, 0, 1e-9);
  // Eye (-10, 0): it stays on its own side of the axis.
  r = StartRotation(-10, 0);
  StepRotation(r, a, b);
  EXPECT_NEAR(a, -9.945, 1e-3);
  EXPECT_NEAR(b, -1.045, 1e-3);
  // Eye (0, 4): the start angle is 90°, not 0.
  r = StartRotation(0, 4);
  EXPECT_NEAR(r.phi, M_PI / 2, 1e-12);
  StepRotation(r, a, b);
  EXPECT_LT(a, 0);
  EXPECT_NEAR(std::hypot(a, b), 4, 1e-12);
  r = StartRotation(0, 0);
  EXPECT_EQ(r.phi, 0);
}

TEST(AnimationSteps, RecordingHoldsEveryTabOnceUpToTheLastOutputTime) {
  TimeAnimation t;
  t.outputTimes = 4;
  t.next = 3;  // a run before stopped after tab 1
  t.Start(true);
  std::vector<int> tabs;
  int frames = 0;
  for (int i = 0; i < 10; ++i) {
    const TimeAnimation::Step s = t.Tick();
    tabs.push_back(s.tab);
    frames += s.addFrame;
    if (s.endRecording) break;
  }
  EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(t.recording);
  // Without recording the tabs cycle on, resuming where it stood.
  t.Start(false);
  std::vector<int> cycle;
  for (int i = 0; i < 7; ++i) {
    const TimeAnimation::Step s = t.Tick();
    EXPECT_FALSE(s.addFrame);
    EXPECT_FALSE(s.endRecording);
    cycle.push_back(s.tab);
  }
  EXPECT_EQ(cycle, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
  // One output time: two frames, start and end.
  TimeAnimation one;
  one.outputTimes = 1;
  one.Start(true);
  EXPECT_FALSE(one.Tick().endRecording);
  EXPECT_TRUE(one.Tick().endRecording);
}

TEST(AnimationSteps, GifNameAndEyeAngleBounds) {
  // The picture is named after the project, its extension replaced.
  const std::pair<const char*, const char*> names[] = {
      {"/data/Werk/tunnel.Kalorvisto3D", "/data/Werk/tunnel.gif"},
      {"/data/Werk/wall1.Kalorvisto", "/data/Werk/wall1.gif"},  // switched from a 1D project
      {"/data/tunnel.v2.Kalorvisto3D", "/data/tunnel.v2.gif"},
      {"/data/my.folder/tunnel", "/data/my.folder/tunnel.gif"},
      {"", ""},      // an untitled problem records nothing
      {".TMU", ""},  // nor does it while its report is written
  };
  for (const auto& [project, gif] : names) EXPECT_EQ(GifFileName(project), gif) << project;
  EXPECT_EQ(ClampEyeAngleDegrees(0), kMinEyeAngleDegrees);
  EXPECT_EQ(ClampEyeAngleDegrees(180), kMaxEyeAngleDegrees);
  EXPECT_EQ(ClampEyeAngleDegrees(-20), kMinEyeAngleDegrees);
  EXPECT_EQ(ClampEyeAngleDegrees(45), 45.0);
  EXPECT_EQ(ClampEyeAngleDegrees(0.82), 0.82) << "a default angle from far away";
  EXPECT_EQ(ClampEyeAngleDegrees(std::nan("")), kMinEyeAngleDegrees);
}

class DisplaySettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInMemorySettings();
    ResetModel();
  }
  void TearDown() override {
    ResetInMemorySettings();
    ResetModel();
    View3DState() = ViewState3D{};
    View3DValues() = View3DShared{};
  }
};

TEST_F(DisplaySettings, MissingKeysGiveTheirDefaults) {
  LoadDisplaySettings();
  const TData3D& d = Model().Data3D;
  EXPECT_TRUE(d.KnoopnummersPlotten);
  EXPECT_TRUE(d.KnoopnummersIndicatie);
  EXPECT_EQ(d.DiameterKnopen, 1);
  EXPECT_TRUE(d.Rasterlijnen);
  EXPECT_TRUE(d.OverallesSchalen);
  EXPECT_FALSE(d.GifAnimatie);
  EXPECT_FALSE(Model().VectorFormatToClipboard);
  EXPECT_TRUE(View3DState().NormaleRichtingAssen[1]);
  EXPECT_TRUE(View3DState().NormaleRichtingAssen[3]);
  EXPECT_TRUE(View3DValues().PrintPortrait);
  EXPECT_EQ(View3DValues().FontNaamMain, "Arial");
  EXPECT_EQ(View3DState().AlgemeneFontGrootte, 10);
}

TEST_F(DisplaySettings, RoundTripUnderTheirKeys) {
  TData3D& d = Model().Data3D;
  ViewState3D& v = View3DState();
  View3DShared& s = View3DValues();
  d.KnoopnummersPlotten = false;
  d.KnoopnummersIndicatie = true;
  d.DiameterKnopen = 4;
  d.VolumeEntiteitenTonen = true;
  d.OvergangSymbolenTonen = false;
  d.Rasterlijnen = false;
  d.OverallesSchalen = false;
  d.WelkVlakKnopenZichtbaar = 5;
  d.GifAnimatie = true;
  v.NormaleRichtingAssen = {false, false, true, false};
  v.AssenTekenen3D = false;
  v.AsVerdeling3D = false;
  v.GeheleScherm3D = false;
  v.AlgemeneFontGrootte = 14;
  s.PrintPortrait = false;
  s.FontNaamMain = "DejaVu Sans";
  s.FontOpnieuwIngesteld = true;
  Model().VectorFormatToClipboard = true;
  SaveDisplaySettings();
  EXPECT_EQ(ReadIntSetting("GrafischeRichting", "CodeDirectionGrafics", -1, -1), 0);
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", -1, -1), 4);
  EXPECT_TRUE(ReadBoolSetting("GifAnimatie", "GifAnimatie", false, false));
  EXPECT_FALSE(ReadBoolSetting("NormaleRichtingAssen1", "NormaleRichtingAssen1", true, true));

  ResetModel();
  View3DState() = ViewState3D{};
  View3DValues() = View3DShared{};
  LoadDisplaySettings();
  EXPECT_FALSE(Model().Data3D.KnoopnummersPlotten);
  EXPECT_TRUE(Model().Data3D.KnoopnummersIndicatie);
  EXPECT_EQ(Model().Data3D.DiameterKnopen, 4);
  EXPECT_TRUE(Model().Data3D.VolumeEntiteitenTonen);
  EXPECT_FALSE(Model().Data3D.OvergangSymbolenTonen);
  EXPECT_FALSE(Model().Data3D.Rasterlijnen);
  EXPECT_FALSE(Model().Data3D.OverallesSchalen);
  EXPECT_EQ(Model().Data3D.WelkVlakKnopenZichtbaar, 5);
  EXPECT_TRUE(Model().Data3D.GifAnimatie);
  EXPECT_FALSE(View3DState().NormaleRichtingAssen[1]);
  EXPECT_TRUE(View3DState().NormaleRichtingAssen[2]);
  EXPECT_FALSE(View3DState().NormaleRichtingAssen[3]);
  EXPECT_FALSE(View3DState().AssenTekenen3D);
  EXPECT_FALSE(View3DState().AsVerdeling3D);
  EXPECT_FALSE(View3DState().GeheleScherm3D);
  EXPECT_EQ(View3DState().AlgemeneFontGrootte, 14);
  EXPECT_FALSE(View3DValues().PrintPortrait);
  EXPECT_EQ(View3DValues().FontNaamMain, "DejaVu Sans");
  EXPECT_TRUE(View3DValues().FontOpnieuwIngesteld);
  EXPECT_TRUE(Model().VectorFormatToClipboard);
}

TEST_F(DisplaySettings, StoredValuesOutOfRangeReadAsDefaults) {
  WriteIntSetting("KnoopDiameter", "CodeKnoopDiameter", 40);
  WriteIntSetting("WelkVlakKnopenZichtbaar", "WelkVlakKnopenZichtbaar", -3);
  WriteIntSetting("GrafischeRichting", "CodeDirectionGrafics", 7);
  LoadDisplaySettings();
  EXPECT_EQ(Model().Data3D.DiameterKnopen, 1);
  EXPECT_EQ(Model().Data3D.WelkVlakKnopenZichtbaar, 0);
  EXPECT_FALSE(View3DValues().PrintPortrait) << "any value but 1 is landscape";
}

}  // namespace
}  // namespace kalorvisto
