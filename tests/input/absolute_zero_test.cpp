// A temperature below absolute zero is refused where the forms' plain code
// stores it: the layer's start temperature, the course table's
// temperatures, the temperature fields of the boundary form and the rest
// area of a 3D face. Absolute zero itself is a temperature.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/boundary_logic.h"
#include "input/bounds_test_support.h"
#include "input/face_load_logic.h"
#include "input/layers_logic.h"
#include "shell/model.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

class AbsoluteZeroInputTest : public InputTestBase {};

TEST_F(AbsoluteZeroInputTest, FieldsRefuseATemperatureBelowAbsoluteZeroAndKeepTheirValue) {
  const std::vector<std::string> refused{Txt(kTxtBelowAbsoluteZeroTyped)};
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  m.LayerStartTemperature[1] = 20;
  d.TempLucht[2] = 30;
  d.TempVast[2] = 40;
  struct Case {
    double value;
    bool taken;
  };
  for (const Case c : {Case{-273.16, false}, Case{-300, false}, Case{-1e300, false}, Case{-273.15, true},
                       Case{-20, true}}) {
    RecordedMessages().clear();
    const double layer = m.LayerStartTemperature[1], air = d.TempLucht[2], fixed = d.TempVast[2];
    EXPECT_EQ(StoreLayerStartTemperature(1, c.value), c.taken) << c.value;
    EXPECT_EQ(TemperatureFieldAccepts(c.value), c.taken) << c.value;
    StoreRestAirTemperature(d, 2, c.value);
    StoreRestFixedTemperature(d, 2, c.value);
    EXPECT_EQ(m.LayerStartTemperature[1], c.taken ? c.value : layer) << c.value;
    EXPECT_EQ(d.TempLucht[2], c.taken ? c.value : air) << c.value;
    EXPECT_EQ(d.TempVast[2], c.taken ? c.value : fixed) << c.value;
    EXPECT_EQ(Messages(), c.taken ? std::vector<std::string>{} : std::vector<std::string>(4, refused[0])) << c.value;
  }
}

TEST_F(AbsoluteZeroInputTest, ACourseTableWithATemperatureBelowAbsoluteZeroKeepsItsPoints) {
  WillekeurigTempVerloopTyp w{};
  w.NPUNTENL = 2;
  w.XBRANDL[1] = 0;
  w.YBRANDL[1] = 20;
  w.XBRANDL[2] = 10;
  w.YBRANDL[2] = 500;
  using Cells = std::vector<std::pair<std::string, std::string>>;
  EXPECT_FALSE(StoreTemperatureTable(w.XBRANDL, w.YBRANDL, w.NPUNTENL, Cells{{"0", "20"}, {"5", "-300"}}));
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(kTxtBelowAbsoluteZeroTyped)});
  EXPECT_EQ(w.XBRANDL[2], 10);
  EXPECT_EQ(w.YBRANDL[2], 500);
  // A cell beyond the point count is not part of the table.
  RecordedMessages().clear();
  w.NPUNTENL = 1;
  EXPECT_TRUE(StoreTemperatureTable(w.XBRANDL, w.YBRANDL, w.NPUNTENL, Cells{{"0", "-273.15"}, {"5", "-300"}}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(w.YBRANDL[1], -273.15);
}

}  // namespace
}  // namespace kalorvisto
