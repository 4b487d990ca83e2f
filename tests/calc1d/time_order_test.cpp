// The order in time of the implicit schemes: on a mesh held fixed, so that
// only the step changes, the error of a run against one of many more steps
// falls about twofold per halved step in the implicit scheme and fourfold
// in Crank-Nicolson's, under a rising fire with the flames' radiation on a
// slab of constant properties or ones that follow tables (no peak in c,
// no water: nothing that keeps the scheme from its order).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

struct OrderCase {
  const char* name;
  Scheme1D scheme;
  bool conductivityTable;  // λ 1.33 → 0.6 W/(m °C), else 1.33 throughout
  bool capacityTable;      // c 900 → 1100 J/(kg °C) as well, else 1000 throughout
  double ratio;            // the least fall of the error per halved step over the finer pairs
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class TimeOrderTest : public Calc1DTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  // 200 mm of concrete, λ 1.33 W/(m °C) or falling to 0.6 from 20 to
  // 1200 °C, c 1000, ρ 2300; ISO 834 for an hour with α 25 and the flames'
  // radiation, room air behind.
  static void Slab(bool conductivityTable, bool capacityTable) {
    ProblemModel& m = Model();
    m.LayerCount = 1;
    SetLayer(1, 0.2, 2300, 1.33, 1000, 20);
    if (conductivityTable) StoreLayerTable(m.ConductivityTable, 1, {{20, 1.33}, {600, 0.8}, {1200, 0.6}});
    if (capacityTable) StoreLayerTable(m.HeatCapacityTable, 1, {{20, 900}, {400, 1050}, {1200, 1100}});
    SetIsoFireWithRadiation();
    m.BoundaryConditions[1].Alfa = 9;
    SetControl(60, 1000, 2);
    m.StabilityParameter = 3;
  }
  // The rows at 30 and 60 minutes of `steps` steps on 40 intervals of 5 mm.
  static std::vector<std::vector<double>> Rows(Scheme1D s, int steps) {
    ProblemModel& m = Model();
    SchemeOptions1D options;
    options.placeSteps[1] = 40;
    options.timeStep = 3600.0 / steps;
    options.times = {1800, 3600};
    m.TimeStepCount = steps;
    const SchemeRows1D rows = RunScheme1D(m, s, options, NullProgress());
    EXPECT_TRUE(rows.finished) << SchemeName(s) << " at " << steps;
    EXPECT_EQ(rows.nodeCount, 41);
    return rows.rows;
  }
};

TEST_P(TimeOrderTest, ErrorFallsWithTheSchemesOrder) {
  const Scheme1D s = GetParam().scheme;
  Slab(GetParam().conductivityTable, GetParam().capacityTable);
  const std::vector<std::vector<double>> converged = Rows(s, 64000);
  const int counts[] = {250, 500, 1000, 2000, 4000};
  std::vector<double> errors;
  for (const int steps : counts) {
    const std::vector<std::vector<double>> rows = Rows(s, steps);
    double worst = 0;
    for (std::size_t k = 0; k < rows.size(); ++k)
      for (int i = 1; i <= 41; ++i) worst = std::max(worst, std::fabs(rows[k][i] - converged[k][i]));
    errors.push_back(worst);
    if (std::getenv("KALORVISTO_PRINT_ESTIMATES")) std::printf("%s %5d steps: %.6f\n", GetParam().name, steps, worst);
  }
  // The coarsest pair may still be on its way to the order.
  for (std::size_t j = 2; j < errors.size(); ++j)
    EXPECT_GE(errors[j - 1] / errors[j], GetParam().ratio)
        << GetParam().name << ": " << counts[j - 1] << " steps " << errors[j - 1] << " °C off, " << counts[j] << " steps "
        << errors[j] << " °C";
}

const auto kOrderCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Slabs, TimeOrderTest,
                         ::testing::Values(OrderCase{"ImplicitConstant", Scheme1D::Implicit, false, false, 1.7},
                                           OrderCase{"ImplicitTables", Scheme1D::Implicit, true, true, 1.7},
                                           OrderCase{"CrankNicolsonConstant", Scheme1D::CrankNicolson, false, false, 3.0},
                                           OrderCase{"CrankNicolsonConductivityTable", Scheme1D::CrankNicolson, true, false, 3.0},
                                           OrderCase{"CrankNicolsonTables", Scheme1D::CrankNicolson, true, true, 3.0}),
                         kOrderCaseName);

}  // namespace
}  // namespace kalorvisto::test
