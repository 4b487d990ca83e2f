#pragma once
// A small block problem built in code: mesh blocks per axis, categories with
// one-point or given tables, faces virtual, imposed or convective with a
// constant course, no radiation unless a test asks for it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::test {

struct Axis {
  std::vector<double> lengths;
  std::vector<int> intervals;
};

// Counts what a run tells its progress, and stops it at step `stopAt`.
class CountingProgress : public CalculationProgress {
 public:
  void Step(double fraction) override {
    ++steps;
    last = fraction;
    if (stopAt > 0 && steps == stopAt) Model().StopRequested = true;
  }
  void EstimateTotalDuration(double fraction) override {
    ++estimates;
    estimatedFraction = fraction;
    estimatedAtStep = steps;
  }
  void AlmostDone() override { ++almostDone; }
  int steps = 0, estimates = 0, almostDone = 0, stopAt = 0, estimatedAtStep = 0;
  double last = -1, estimatedFraction = -1;
};

class Calc3DTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    SetCalculationThreads3D(1);
  }
  // A new 3D problem with every face virtual, no radiation and no
  // categories yet.
  static void ResetToEmptyProblem() {
    ResetModel();
    SetLanguage(false);
    ProblemModel& m = Model();
    m.Is3D = true;
    NewProblem();
    InitBoundaryConditions(true);
    for (int f = 0; f < 6; ++f) SetVirtual(f);
    TData3D& d = m.Data3D;
    d.BrandInclBoltzMannStraling.fill(false);
    d.NCategorien = 0;
    d.Labda.assign(1, {});
    d.SW.assign(1, {});
    d.SM.assign(1, 0.0);
    d.StartTemp.assign(1, 0.0);
    d.LabdaN.assign(1, 0);
    d.SWN.assign(1, 0);
  }
  void TearDown() override { SetCalculationThreads3D(1); }

  static void SetMesh(const Axis& x, const Axis& y, const Axis& z) {
    TData3D& d = Model().Data3D;
    d.AantalBlokkenXRichting = static_cast<int>(x.lengths.size());
    d.AantalBlokkenYRichting = static_cast<int>(y.lengths.size());
    d.AantalBlokkenZRichting = static_cast<int>(z.lengths.size());
    d.BlokXCoord = x.lengths;
    d.BlokYCoord = y.lengths;
    d.BlokZCoord = z.lengths;
    d.NXBlok = x.intervals;
    d.NYBlok = y.intervals;
    d.NZBlok = z.intervals;
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
  }
  // Adds a category with tables of (T, value) points; returns its number.
  static int AddCategory(double rho, std::vector<TablePair> lambda, std::vector<TablePair> c,
                         double start) {
    TData3D& d = Model().Data3D;
    const int n = ++d.NCategorien;
    lambda.insert(lambda.begin(), TablePair{});
    c.insert(c.begin(), TablePair{});
    d.Labda.push_back(lambda);
    d.SW.push_back(c);
    d.LabdaN.push_back(static_cast<uint8_t>(lambda.size() - 1));
    d.SWN.push_back(static_cast<uint8_t>(c.size() - 1));
    d.SM.push_back(rho);
    d.StartTemp.push_back(start);
    return n;
  }
  static int AddCategory(double rho, double lambda, double c, double start) {
    return AddCategory(rho, {{20, lambda}}, {{20, c}}, start);
  }
  // Gives node (i, j, k) the category cat(i, j, k).
  static void AssignCategories(const std::function<int(int, int, int)>& cat) {
    TData3D& d = Model().Data3D;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) d.CategorieNummer[NodeNumber(i, j, k, d.NY, d.NZ)] = cat(i, j, k);
  }
  static TTempRandvoorwaarden& Face(int f) { return Model().BoundaryConditions[f]; }
  static void SetVirtual(int f) {
    Face(f).VirtueleRand = true;
    Face(f).DirectOpgelegdeTemp = false;
  }
  static void SetConstant(int f, double T, double alfa, bool imposed) {
    TTempRandvoorwaarden& r = Face(f);
    r.VirtueleRand = false;
    r.DirectOpgelegdeTemp = imposed;
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPVERLOOP = kCourseConstant;
    r.ConstanteTemp = T;
    r.TEMPTNUL = 20;
    r.Alfa = alfa;
  }
  static void SetIso(int f, double alfa) {
    TTempRandvoorwaarden& r = Face(f);
    r.VirtueleRand = false;
    r.DirectOpgelegdeTemp = false;
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPVERLOOP = kCourseISO834;
    r.IsoQDUUR = 1e6;
    r.TEMPTNUL = 20;
    r.Alfa = alfa;
  }
  static void SetControl(int method, double endMinutes, int steps, int outputs = 1) {
    ProblemModel& m = Model();
    m.CalculationMethod = method;
    m.TimeStepCount = steps;
    m.OutputTimeCount = outputs;
    for (int r = 1; r <= outputs; ++r) m.OutputTimes[r] = endMinutes * r / outputs;
  }
  // Runs and expects a finished run.
  static void RunOk() {
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    ASSERT_TRUE(Model().ResultsValid) << (RecordedMessages().empty() ? "" : RecordedMessages().back().text);
    ASSERT_FALSE(Model().StopRequested);
  }
  // Runs on `threads` threads and expects the stop of a range fault: no
  // valid results, the one message the fault's text (990 too low, 991 too
  // high, 9408 outside the run's range), and the temperature mode set by the
  // low one only.
  static void RunToRangeStop(int threads, int text, CalculationProgress& progress, const std::string& name) {
    SetCalculationThreads3D(threads, 0);
    Model().TemperatureMode = false;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    EXPECT_TRUE(Model().StopRequested) << name;
    EXPECT_FALSE(Model().ResultsValid) << name;
    EXPECT_EQ(Model().TemperatureMode, text == 990) << name;
    ASSERT_EQ(RecordedMessages().size(), 1u) << name;
    // A text with numbers filled in: as far as the first of them.
    const std::string head = Txt(text).substr(0, Txt(text).find("%1"));
    EXPECT_EQ(RecordedMessages()[0].text.rfind(head, 0), 0u) << name << ": " << RecordedMessages()[0].text;
  }
  // A block of 8 x 5 x 5 nodes at 20 degrees under fire on z-min, but for
  // one node that starts below -273.15 and one above 10000.
  static void BlockWithRangeFaults(const std::array<int, 3>& low, const std::array<int, 3>& high) {
    SetMesh({{0.07}, {7}}, {{0.04}, {4}}, {{0.04}, {4}});
    AddCategory(2300, 1.6, 1000, 20);
    AddCategory(2300, 1.6, 1000, -300);
    AddCategory(2300, 1.6, 1000, 20000);
    AssignCategories([&](int i, int j, int k) {
      if (std::array<int, 3>{i, j, k} == low) return 2;
      if (std::array<int, 3>{i, j, k} == high) return 3;
      return 1;
    });
    SetIso(0, 25);
  }
  static int P(int i, int j, int k) {
    const TData3D& d = Model().Data3D;
    return NodeNumber(i, j, k, d.NY, d.NZ);
  }
  static double Last(int i, int j, int k) {
    const ProblemModel& m = Model();
    return m.Data3D.TN3D[m.OutputTimeCount][P(i, j, k)];
  }
  static const VectorType& Coord(int i, int j, int k) {
    return Model().Data3D.RasterCoordinaten[i - 1][j - 1][k - 1];
  }
};

inline const char* MethodName(int method) {
  return method == kMethodDouglasGunn ? "DouglasGunn" : method == kMethodLOD ? "LOD" : "Explicit";
}

class Calc3DSchemeTest : public Calc3DTest, public ::testing::WithParamInterface<int> {};

}  // namespace kalorvisto::test
