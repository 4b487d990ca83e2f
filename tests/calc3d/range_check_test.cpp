// The check after every step, in every scheme, that no node left the range
// the start temperatures and the temperatures at the faces span: without a
// source inside, a node outside it means a step too large for the problem
// (or data no form accepts). The run stops with a message that names the
// node, its temperature and the range, and says what to change.
#include <cmath>

#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

// The message of a node outside the range: its own text with the node, its
// temperature and the range filled in, then the advice.
void ExpectOutsideRangeMessage(int advice, const std::string& name) {
  ASSERT_EQ(RecordedMessages().size(), 1u) << name;
  const std::string& text = RecordedMessages()[0].text;
  const std::string own = Txt(9408);
  const std::string head = own.substr(0, own.find("%1")), tail = own.substr(own.rfind("%4") + 2);
  EXPECT_EQ(text.rfind(head, 0), 0u) << name << ": " << text;
  const std::string end = tail + " " + Txt(advice);
  ASSERT_GE(text.size(), end.size()) << name;
  EXPECT_EQ(text.substr(text.size() - end.size()), end) << name << ": " << text;
  EXPECT_EQ(text.find(Txt(1008)), std::string::npos) << name << ": not the advice on the conductivities";
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error) << name;
}

// A light insulation under a constant 1200 °C at a few steps of 12 and 60
// minutes: the face's convection, half of it at the step start, carries it
// past the fire. With the radiation between fire and surface switched on the
// message names that as the cause.
TEST_F(Calc3DTest, AStepThatCarriesANodePastTheFireStopsTheRun) {
  for (int method : {kMethodLOD, kMethodDouglasGunn})
    for (bool radiation : {false, true})
      for (int steps : {1, 5})
        for (int threads : {1, 4}) {
          const std::string name = std::string(MethodName(method)) + (radiation ? " radiation" : "") + " steps " +
                                   std::to_string(steps) + " threads " + std::to_string(threads);
          SetUp();
          SetMesh({{0.05}, {25}}, {{0.01}, {1}}, {{0.01}, {1}});
          AddCategory(150, {{20, 0.1}, {1200, 0.2}}, {{20, 1000}}, 20);
          SetConstant(2, 1200, 25, false);
          Model().Data3D.BrandInclBoltzMannStraling[2] = radiation;
          Model().Data3D.EmissieOpp[2] = 1.0;
          SetControl(method, 60, steps, steps);
          CountingProgress progress;
          ASSERT_NO_FATAL_FAILURE(RunToRangeStop(threads, 9408, progress, name));
          ASSERT_NO_FATAL_FAILURE(ExpectOutsideRangeMessage(radiation ? 9410 : 9409, name));
          // The first node in node order outside the range is the face's
          // first, above the fire.
          EXPECT_EQ(RecordedMessages()[0].text.rfind(Txt(9408).substr(0, Txt(9408).find("%1")) + "1 ", 0), 0u)
              << name << ": " << RecordedMessages()[0].text;
          EXPECT_EQ(progress.almostDone, 0) << name;
        }
}

// A face with a negative transition coefficient (a value the boundary form
// refuses, which only a damaged file brings) drives heat against the
// difference: under air of 100 °C the face node of a block at 20 °C cools
// below both. Every scheme stops the run after the step that does it, the
// explicit one too.
TEST_F(Calc3DTest, EverySchemeChecksEveryStepAgainstTheRange) {
  for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn}) {
    SetUp();
    SetMesh({{0.1}, {10}}, {{0.02}, {2}}, {{0.02}, {2}});
    AddCategory(2300, 1.6, 1000, 20);
    SetConstant(2, 100, -25, false);
    SetControl(method, 60, 2000, 2);
    CountingProgress progress;
    ASSERT_NO_FATAL_FAILURE(RunToRangeStop(1, 9408, progress, MethodName(method)));
    ASSERT_NO_FATAL_FAILURE(ExpectOutsideRangeMessage(9409, MethodName(method)));
    EXPECT_LT(progress.steps, 2000) << MethodName(method);
  }
}

// The range grows with what the faces impose: a fire that rises during the
// run carries the block with it without a stop, and the numbers of such a
// run are those of the run before the check (the explicit scheme's golden
// results hold them); a block that only cools towards its air stays within
// its start temperature.
TEST_F(Calc3DTest, TheRangeFollowsTheFacesAsTheyRiseAndFall) {
  for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn}) {
    SetUp();
    SetMesh({{0.1}, {10}}, {{0.02}, {2}}, {{0.02}, {2}});
    AddCategory(2300, 1.6, 1000, 500);
    SetConstant(2, 20, 25, false);
    SetIso(3, 25);
    SetControl(method, 60, method == kMethodExplicit3D ? 4000 : 200, 3);
    ASSERT_NO_FATAL_FAILURE(RunOk()) << MethodName(method);
    for (const TPlotTempRow& row : Model().Data3D.TN3D)
      for (size_t p = 1; p < row.size(); ++p) {
        ASSERT_GE(row[p], 20.0 - 1e-9) << MethodName(method);
        ASSERT_LE(row[p], 20 + 149.8315963 * std::log(8.0 * 60 + 1.0) + 1e-9) << MethodName(method);
      }
  }
}

}  // namespace
}  // namespace kalorvisto::test
