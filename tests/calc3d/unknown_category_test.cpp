// A node whose category the problem does not have: the run refuses it before
// its first step, and the explicit scheme's time-step advice, which comes
// without that check, gives a count without reading past the tables. A new
// problem has its one category, so the advice for a fresh 3D problem reads
// a category that is there.
#include <gtest/gtest.h>

#include "calc3d/calc3d.h"
#include "calc3d/calc3d_fixture.h"
#include "model3d/mesh_grid.h"

namespace kalorvisto::test {
namespace {

TEST_F(Calc3DTest, ANodeOfACategoryThatIsNotThereIsRefusedAndTheAdviceReadsNoFurther) {
  SetMesh({{0.04}, {4}}, {{0.04}, {4}}, {{0.04}, {4}});
  AddCategory(2300, 1.6, 1000, 20);
  SetControl(kMethodExplicit3D, 60, 1000, 1);
  TData3D& d = Model().Data3D;
  const int alone = StableExplicitTimeStepCount3D();
  ASSERT_GT(alone, 0);
  d.CategorieNummer[d.NX * d.NY * d.NZ / 2] = 7;  // no category 7
  EXPECT_FALSE(CheckRunInput3D());
  // The node without a material conducts nothing: the limit of the others.
  EXPECT_EQ(StableExplicitTimeStepCount3D(), alone);
}

TEST(NewProblem3DTest, HasTheOneCategoryItsNodesAreGiven) {
  ResetModel();
  Model().Is3D = true;
  NewProblem();
  const TData3D& d = Model().Data3D;
  ASSERT_GE(d.NCategorien, 1);
  for (const std::size_t size : {d.SM.size(), d.StartTemp.size(), d.LabdaN.size(), d.SWN.size(), d.Labda.size(),
                                 d.SW.size(), d.CategorieBeschrijvingen.size()})
    EXPECT_GE(size, 2u);
  bool failed = false;
  GenerateGrid(-1, failed);
  ASSERT_FALSE(failed);
  Model().CalculationMethod = kMethodExplicit3D;
  EXPECT_GE(StableExplicitTimeStepCount3D(), 0);
}

}  // namespace
}  // namespace kalorvisto::test
