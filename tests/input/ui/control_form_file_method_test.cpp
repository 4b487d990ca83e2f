// The method the control-quantities form shows after a 1D file was read is
// the method a run takes, and its Cancel changes nothing. A file with both
// the explicit and the Crank-Nicolson switch on ran explicit while the form
// showed Crank-Nicolson, and Cancel left Crank-Nicolson in the problem: such
// a file is refused and the problem open before stays, with its method.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/bounds_test_support.h"

#include <QMdiArea>
#include <QRadioButton>

#include "calc1d/calc1d.h"
#include "input/ui/control_form.h"
#include "input/ui/delete_unasked.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project1d.h"

namespace kalorvisto {
namespace {

const std::string kExample = std::string(KALORVISTO_SOURCE_DIR) + "/resources/examples/Example.Kalorvisto";

// The form's choice of the scheme: explicit, implicit, Crank-Nicolson.
int ItemOf(Scheme1D scheme) {
  switch (scheme) {
    case Scheme1D::Explicit: return 0;
    case Scheme1D::Implicit: return 1;
    case Scheme1D::CrankNicolson: return 2;
  }
  return -1;
}

struct Before {
  const char* name;
  bool explicitMethod, crankNicolson;
};

class ControlFormFileMethodTest : public InputTestBase {};

TEST_F(ControlFormFileMethodTest, TheFormShowsTheMethodOfTheRunAndCancelChangesNothing) {
  // The example (Crank-Nicolson) with the explicit switch on as well, as the
  // writer writes a problem holding both.
  LoadProject1D(kExample);
  ASSERT_FALSE(Model().ReadFailed);
  ASSERT_TRUE(Model().CrankNicolson1D);
  Model().Explicit1D = true;
  const std::string bothOn = Project1DText();
  Model().Explicit1D = false;
  const std::string crankNicolsonOnly = Project1DText();

  const Before befores[] = {{"implicit", false, false}, {"explicit", true, false}, {"Crank-Nicolson", false, true}};
  for (const std::string* file : {&bothOn, &crankNicolsonOnly}) {
    for (const Before& before : befores) {
      SCOPED_TRACE(std::string(file == &bothOn ? "both switches on" : "Crank-Nicolson only") + ", " + before.name +
                   " before");
      ResetModel();
      Model().Is3D = false;
      NewProblem();
      Model().Explicit1D = before.explicitMethod;
      Model().CrankNicolson1D = before.crankNicolson;
      RecordedMessages().clear();
      LoadProject1DFromText(*file);
      EXPECT_EQ(Model().ReadFailed, file == &bothOn);
      const Scheme1D run = ChosenScheme1D();
      const bool explicitRead = Model().Explicit1D, crankNicolsonRead = Model().CrankNicolson1D;
      if (file == &bothOn) {
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(explicitRead, before.explicitMethod) << "the problem found stays";
        EXPECT_EQ(crankNicolsonRead, before.crankNicolson);
      } else {
        EXPECT_EQ(run, Scheme1D::CrankNicolson);
      }

      QMdiArea area;
      area.show();
      QPointer<TStuurgrootheden> form = OpenControlQuantitiesForm(&area);
      ASSERT_TRUE(form);
      for (int item = 0; item < 3; ++item)
        EXPECT_EQ(form->MethodItem[item]->isChecked(), item == ItemOf(run)) << "item " << item;
      EXPECT_EQ(ChosenScheme1D(), run) << "the form opened";
      form->BitBtn2Click();  // Cancel
      DeleteUnasked(form);
      EXPECT_EQ(Model().Explicit1D, explicitRead);
      EXPECT_EQ(Model().CrankNicolson1D, crankNicolsonRead);
      EXPECT_EQ(ChosenScheme1D(), run);
    }
  }
}

}  // namespace
}  // namespace kalorvisto
