// The heat content of a specific-heat table and the temperature that holds
// a step's heat: the heat a node takes is kept across peaks, jumps and the
// table's ends, and where c is constant over a step the step's own
// temperature stands to the bit.
#include "calc1d/heat_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kalorvisto::test {
namespace {

struct Table {
  std::vector<double> T, V;
  HeatContent Heat() const { return HeatContent(T.data(), V.data(), static_cast<int>(T.size())); }
};

// Gypsum's two peaks; a jump of c at 300 °C between two points of one
// temperature.
const Table kPeaks = {{20, 100, 130, 160, 670, 700, 730}, {950, 950, 12000, 950, 950, 4000, 950}};
const Table kJump = {{20, 300, 300, 600}, {800, 800, 1600, 1200}};

// The heat between a and b of the table t: Simpson's rule between every two
// of its points that lie in the span (exact for a c linear there), c taken
// just inside each piece, so that a jump counts on its own side.
double Integral(const Table& t, const HeatContent& h, double a, double b) {
  std::vector<double> cuts = {a};
  for (const double x : t.T)
    if (x > a && x < b) cuts.push_back(x);
  cuts.push_back(b);
  double sum = 0;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double x0 = cuts[k], x1 = cuts[k + 1], e = 1e-9 * (x1 - x0);
    if (x1 <= x0) continue;
    sum += (x1 - x0) / 6 * (h.Capacity(x0 + e) + 4 * h.Capacity(0.5 * (x0 + x1)) + h.Capacity(x1 - e));
  }
  return sum;
}

TEST(HeatContentTest, ContentIsTheIntegralOfTheTable) {
  for (const Table* t : {&kPeaks, &kJump}) {
    const HeatContent h = t->Heat();
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{-50, 20}, {20, 125}, {90, 1000}, {280, 320}})
      EXPECT_NEAR(h.Content(b) - h.Content(a), Integral(*t, h, a, b), 1e-6 * Integral(*t, h, a, b)) << a << " to " << b;
  }
}

struct StepCase {
  const char* name;
  const Table* table;
  double T0, T1, coupling;
};

// A step from T0 whose solve gave T1 with c at T0: the temperature found
// holds c(T0)·(T1 − T0) plus what the coupling takes, within the span the
// heat reaches, and lies on the side of T0 that T1 does.
TEST(HeatContentTest, AdvanceKeepsTheStepsHeat) {
  const std::vector<StepCase> cases = {
      {"into the peak from below", &kPeaks, 110, 140, 0},
      {"across the whole peak", &kPeaks, 100, 300, 0},
      {"from the peak's top past its end", &kPeaks, 131, 133, 0},
      {"cooling back across the peak", &kPeaks, 200, 90, 0},
      {"over both peaks", &kPeaks, 20, 900, 0},
      {"beyond the table's end", &kPeaks, 720, 1200, 0},
      {"from below the table's start", &kPeaks, -40, 120, 0},
      {"across a jump", &kJump, 250, 350, 0},
      {"across a jump, cooling", &kJump, 350, 250, 0},
      {"into the peak with its own exchange", &kPeaks, 110, 140, 5000},
      {"past the peak with its own exchange", &kPeaks, 131, 180, 800},
  };
  for (const StepCase& c : cases) {
    const HeatContent h = c.table->Heat();
    const double c0 = h.Capacity(c.T0);
    const double T = h.Advance(c.T0, c0, c.T1, c.coupling, 3);
    const double stored = c0 * (c.T1 - c.T0) + c.coupling * (c.T1 - T);
    EXPECT_NEAR(h.Content(T) - h.Content(c.T0), stored, 1e-9 * (1 + std::fabs(stored))) << c.name;
    EXPECT_GT((T - c.T0) * (c.T1 - c.T0), 0.0) << c.name;
  }
}

// Where c is constant over the step (beyond either end, on a level stretch
// inside, or a table of one value) the solve's temperature stands as it is.
TEST(HeatContentTest, AConstantStretchLeavesTheStepsTemperature) {
  const Table one = {{20}, {880}};
  const struct {
    const char* name;
    const Table* table;
    double T0, T1;
  } cases[] = {
      {"level start of the table", &kPeaks, 25.123456789, 99.987654321},
      {"below the first point", &kPeaks, -12.3, 19.7},
      {"beyond the last point", &kPeaks, 731.1, 1099.9},
      {"level stretch between the peaks", &kPeaks, 170.01, 600.02},
      {"a table of one value", &one, 20.5, 1000.3},
  };
  for (const auto& c : cases) {
    const HeatContent h = c.table->Heat();
    const double c0 = h.Capacity(c.T0);
    EXPECT_EQ(h.Advance(c.T0, c0, c.T1, 0.0, 1), c.T1) << c.name;
    EXPECT_EQ(h.Advance(c.T0, c0, c.T1, 300.0, 1), c.T1) << c.name;
  }
}

// Tables that are not a function of the temperature (a point below the one
// before it) or hold a c that is not positive leave the step as it is.
TEST(HeatContentTest, ATableItDoesNotTakeLeavesTheStep) {
  const Table falling = {{20, 300, 200}, {800, 900, 1000}};
  const Table zero = {{20, 300}, {800, 0}};
  for (const Table* t : {&falling, &zero}) {
    const HeatContent h = t->Heat();
    EXPECT_TRUE(h.Constant());
    EXPECT_EQ(h.Advance(100, 800, 250.5), 250.5);
  }
}

// The sum of two materials' tables, each with its share (the cell of a
// layer face), holds the sum of their heat at every temperature.
TEST(HeatContentTest, SumHoldsTheHeatOfBothShares) {
  const HeatContent a = kPeaks.Heat(), b = kJump.Heat();
  const HeatContent sum = HeatContent::Sum(a, 2.5, b, 0.75);
  for (const double T : {-30.0, 20.0, 115.0, 130.0, 299.0, 300.0, 301.0, 650.0, 705.0, 2000.0})
    EXPECT_NEAR(sum.Content(T), 2.5 * a.Content(T) + 0.75 * b.Content(T), 1e-9 * std::fabs(sum.Content(T)) + 1e-6)
        << T;
  // A share of nothing leaves the other material's table.
  const HeatContent only = HeatContent::Sum(a, 3.0, b, 0.0);
  EXPECT_NEAR(only.Content(400), 3.0 * a.Content(400), 1e-9 * only.Content(400));
}

}  // namespace
}  // namespace kalorvisto::test
