// The example problem shipped with the program: a tunnel lining of two
// concrete layers under the RWS fire, with the stress evaluation. The test
// builds it with the program's own writer; with KALORVISTO_WRITE_EXAMPLE set
// it writes resources/examples/Example.Kalorvisto anew. It checks that the
// shipped file is the one the builder makes and that it calculates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/text_table.h"
#include "file_bytes.h"
#include "support/layer_tables.h"

namespace kalorvisto {
namespace {

// The path starts at the source directory compiled into the test, so it doesn't depend on the
// working directory. Both the comparison and the rewrite use it.
const std::string kShipped = std::string(KALORVISTO_SOURCE_DIR) + "/resources/examples/Example.Kalorvisto";

// Fills the shared model that Project1DText then turns into text. Changing a stored value here can
// make the shipped file differ, and it must then be written anew.
void BuildExample() {
  ResetModel();
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  // Entry 0 becomes the fire side and entry 1 the ground side. Sizing comes first because
  // references to both entries are taken further down.
  m.BoundaryConditions.resize(2);
  m.ProblemDescription = {
      "Example: segmented tunnel lining of C45/55 concrete, 0.40 m thick, in a fire.",
      "Inner face: the RWS fire curve for two hours, with flame radiation.",
      "Outer face against the ground at 10 degrees C.",
      "The stress evaluation gives the restrained stresses and the equivalent",
      "temperature load (normal force and moment) at every output time."};
  m.LayerCount = 2;
  // Layers count from 1, so the leading 0 is only padding. The two real values add up to 0.05 +
  // 0.35 = 0.40 m, the thickness named in the description.
  const double thickness[] = {0, 0.05, 0.35};
  for (int l = 1; l <= 2; ++l) {
    m.LayerThickness[l] = thickness[l];
    m.LayerDensity[l] = kEurocodeDensity;
    m.LayerStartTemperature[l] = 10;
    m.LayerCavity[l] = false;
    m.LayerWater[l] = false;
    // Both layers get the same material arguments and differ only in thickness. The 45 and 1.5
    // also appear in the description texts, which are typed by hand and must be kept in step.
    StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 45, 1.5, true));
    StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 45, 1.5, true));
    StoreLayerTable(m.EModulusTable, l, EurocodeTable(kEcEModulus, Aggregate::Siliceous, 45, 1.5, true));
    StoreLayerTable(m.ExpansionTable, l, EurocodeTable(kEcExpansion, Aggregate::Siliceous, 45, 1.5, true));
    StoreLayerTable(m.StrengthTable, l, EurocodeTable(kEcStrength, Aggregate::Siliceous, 45, 1.5, true));
  }
  if (m.LayerDescriptions.size() < 3) m.LayerDescriptions.resize(kMaxLayers + 1);
  m.LayerDescriptions[1].Lines[1] = "Concrete cover on the fire side, C45/55, siliceous, 1.5 % moisture";
  m.LayerDescriptions[1].Count = 1;
  m.LayerDescriptions[2].Lines[1] = "Concrete core of the segment, C45/55, siliceous, 1.5 % moisture";
  m.LayerDescriptions[2].Count = 1;

  auto& fire = m.BoundaryConditions[0];
  fire.TypeRandvoorwaarde = kLoadGas;
  fire.TEMPVERLOOP = kCourseRWS;
  fire.Alfa = 50;
  fire.TEMPTNUL = 10;
  m.FlameRadiationLeft = true;
  m.SurfaceEmissivityLeft = 0.7;
  m.FlameEmissivityLeft = 1.0;
  auto& ground = m.BoundaryConditions[1];
  ground.TypeRandvoorwaarde = kLoadGas;
  ground.TEMPVERLOOP = kCourseConstant;
  ground.ConstanteTemp = 10;
  ground.TEMPTNUL = 10;
  ground.Alfa = 8;
  m.FlameRadiationRight = false;

  m.StressAnalysis = true;
  // Half of the 0.40 m total, so the reference lies at mid-thickness; it doesn't follow the layer
  // thicknesses by itself.
  m.ReferencePoint = 0.20;
  m.ExternalNormalForce = -2000;
  m.ExternalMoment = 0;

  m.EndTime = 120;
  m.OutputTimeCount = 6;
  // Slot 0 is skipped by the loop, which copies slots 1 to 6. The last time equals EndTime.
  const double times[] = {0, 10, 30, 45, 60, 90, 120};
  for (int k = 1; k <= 6; ++k) m.OutputTimes[k] = times[k];
  // Two hours are 120 minutes or 7200 seconds, so the steps average one second.
  m.TimeStepCount = 7200;
  m.StabilityParameter = 3.0;
  m.Explicit1D = false;
  m.CrankNicolson1D = true;
  m.ReportPlaceInterval = 5;
}

class ExampleProjectTest : public ::testing::Test {
 protected:
  // Clears messages left by an earlier test, since the calculation test fails on each one it finds
  // recorded.
  void SetUp() override {
    ResetNumberText();
    SetLanguage(false);
    RecordedMessages().clear();
  }
};

TEST_F(ExampleProjectTest, ShippedFileIsTheBuiltExample) {
  BuildExample();
  const std::string built = Project1DText();
  // Only the presence of the variable counts, so even a value of 0 triggers the rewrite. The
  // stream closes at the end of this block, which flushes the file before it is read back below.
  if (std::getenv("KALORVISTO_WRITE_EXAMPLE")) {
    std::ofstream out(kShipped, std::ios::binary);
    out << built;
  }
  EXPECT_EQ(FileBytes(kShipped), built) << "rebuild with KALORVISTO_WRITE_EXAMPLE=1";
}

TEST_F(ExampleProjectTest, ShippedFileLoadsAndCalculatesWithStresses) {
  // The model is shared, so values left by BuildExample could otherwise hide something the file
  // fails to load.
  ResetModel();
  ProblemModel& m = Model();
  LoadProject1D(kShipped);
  ASSERT_FALSE(m.ReadFailed);
  ASSERT_FALSE(m.OperationFailed);
  EXPECT_FALSE(m.Is3D);
  EXPECT_EQ(m.LayerCount, 2);
  EXPECT_TRUE(m.StressAnalysis);
  EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseRWS);
  CalculateTemperatures1D(NullProgress());
  EXPECT_FALSE(m.StopRequested);
  for (const auto& msg : RecordedMessages()) ADD_FAILURE() << "message during the run: " << msg.text;
  // At its own count the run is within the warning bound by its own estimate.
  EXPECT_TRUE(m.ErrorEstimate1D.Valid);
  EXPECT_LE(m.ErrorEstimate1D.Largest, kErrorWarningBound);
  // Slots 0 to 6 make seven. This is an ASSERT because index 6, the 120-minute result, is read
  // next.
  ASSERT_EQ(m.Temperatures1D.size(), 7u);
  // The fire side heats far above the ground side after two hours.
  const auto& last = m.Temperatures1D[6];
  // Nodes count from 1 at the fire side to NodeCount at the ground side, which starts at 10
  // degrees and may warm by less than 20.
  EXPECT_GT(last[1], 1000.0f);
  EXPECT_LT(last[m.NodeCount], 30.0f);
}

}  // namespace
}  // namespace kalorvisto
