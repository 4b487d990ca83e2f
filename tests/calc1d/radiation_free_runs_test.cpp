// Runs of the implicit and Crank-Nicolson schemes in which no temperature
// radiates (no flame or back radiation, no cavity, or a cavity whose faces
// emit nothing) give exactly the numbers of their cells' heat balances
// without a radiation term: every stored profile, series row and flux bit
// for bit. (The layer face's cell of the half intervals of both layers, and
// the conduction through the two halves of an interval in series, took the
// fire face 1.25 °C below the former rows after an hour; the rows taken
// at the end of the step that reaches their output times, a step before
// the one that passes them, 0.01 to 0.03 °C. The loop's landing on the
// courses' turns and each scheme taking the courses at its step's ends, the
// implicit one at the end instead of the start, moved them by up to
// 0.07 °C, and by 0.4 °C under the incident half sine, a step's worth of
// whose heat the steps taken at their start had lost: each nearer the fine
// solution, the imposed face at an hour now ISO 834's own 945.34 °C.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "platform/progress.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

// FNV-1a over the bits of every result the run stores.
class ResultHash {
 public:
  void Add(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b) {
      h_ ^= (bits >> (8 * b)) & 0xFFu;
      h_ *= 0x100000001B3ull;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

std::uint64_t HashOfTheRun() {
  const ProblemModel& m = Model();
  ResultHash h;
  for (int k = 1; k <= m.OutputTimeCount; ++k)
    for (int i = 1; i <= m.NodeCount; ++i) h.Add(m.Temperatures1D[k][i]);
  const int rows = 1 + (m.StoredProfileCount - 1) / m.StoreInterval;
  for (int r = 1; r <= rows; ++r)
    for (int p = 1; p <= m.LayerCount + 1; ++p) h.Add(m.InterfaceTemperatures[r][p]);
  for (int k = 0; k < m.StoredProfileCount; ++k) {
    h.Add(m.HeatFluxLeft[k]);
    h.Add(m.HeatFluxRight[k]);
    h.Add(m.RadiationFluxLeft[k]);
    h.Add(m.RadiationFluxRight[k]);
  }
  return h.value();
}

struct FreeCase {
  const char* name;
  Scheme1D scheme;
  std::uint64_t hash;
  float fireFace;  // the left surface at the last output time
};
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

class RadiationFreeRunTest : public Calc1DTest, public ::testing::WithParamInterface<FreeCase> {
 protected:
  // Concrete after EN 1992-1-2 with water behind a dry cover, ISO 834 on the
  // left, a constant room on the right, both with convection only.
  static void ConcreteWall() {
    ProblemModel& m = Model();
    for (int l : {1, 2}) {
      SetLayer(l, l == 1 ? 0.03 : 0.2, kEurocodeDensity, 1, 1, 20);
      StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
      StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
    }
    m.LayerWater[2] = true;
    m.LayerCount = 2;
    auto& left = m.BoundaryConditions[0];
    left.TEMPVERLOOP = kCourseISO834;
    left.IsoQDUUR = 120;
    left.Alfa = 25;
    m.BoundaryConditions[1].Alfa = 8;
    SetControl(60, 6000, 3);
  }
  void Build() {
    ProblemModel& m = Model();
    const std::string name = GetParam().name;
    ConcreteWall();
    auto& left = m.BoundaryConditions[0];
    if (name.starts_with("IncidentLoad")) {
      // An incident load without back radiation: a flux that no surface
      // temperature changes.
      left.TypeRandvoorwaarde = kLoadBoth;
      left.VERLOOPSTRALING = kRadHalfSine;
      left.HalfSinusStralingsverloop = {60, 40, 50};
      m.SurfaceEmissivityLeft = 0.8;
    } else if (name.starts_with("Imposed")) {
      left.DirectOpgelegdeTemp = true;
      m.FlameRadiationLeft = true;  // an imposed surface takes no flame radiation
    } else if (name.starts_with("DarkCavity")) {
      // Faces that emit nothing exchange no radiation across the air.
      SetCavity(3, 0.02, false, 0, 0, 20);
      SetLayer(4, 0.05, 2400, 1.6, 1000, 20);
      m.LayerCount = 4;
    }
  }
};

TEST_P(RadiationFreeRunTest, GivesTheNumbersItGaveBefore) {
  Build();
  SetMethod(GetParam().scheme);
  CalculateTemperatures1D(NullProgress());
  ASSERT_FALSE(Model().StopRequested);
  EXPECT_EQ(Model().Temperatures1D[3][1], GetParam().fireFace);
  EXPECT_EQ(HashOfTheRun(), GetParam().hash) << std::hex << HashOfTheRun();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RadiationFreeRunTest,
    ::testing::Values(FreeCase{"ConvectionImplicit", Scheme1D::Implicit, 0x36db09a2984f8b36, 377.826172f},
                      FreeCase{"ConvectionCrankNicolson", Scheme1D::CrankNicolson, 0xdf2a5637302fe14d, 377.829529f},
                      FreeCase{"IncidentLoadImplicit", Scheme1D::Implicit, 0x6e1ccce7dfa6fad1, 395.754303f},
                      FreeCase{"IncidentLoadCrankNicolson", Scheme1D::CrankNicolson, 0xa0f436013055947c, 395.728546f},
                      FreeCase{"ImposedImplicit", Scheme1D::Implicit, 0xf2fe838daf71aebf, 945.340027f},
                      FreeCase{"ImposedCrankNicolson", Scheme1D::CrankNicolson, 0xb347c8a3558cc47e, 945.340027f},
                      FreeCase{"DarkCavityImplicit", Scheme1D::Implicit, 0xf0745ba924403021, 377.826172f},
                      FreeCase{"DarkCavityCrankNicolson", Scheme1D::CrankNicolson, 0xaeb6aeb359e0c049, 377.829529f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
