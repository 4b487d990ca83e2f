// A cavity ticked in the layers form on a layer with data of its own, a run,
// and the cavity unticked afterwards in the form opened again: the layer
// gets back what it held before the run, its own density among it, and a
// save after the run writes what one before it wrote. (The form itself
// shows a radiation-only cavity's tables empty and stores them so at its
// OK; what it stored is what comes back.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTableWidget>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "input/bounds_test_support.h"
#include "input/ui/layers_form.h"
#include "input/ui/layers_table_grid.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/text_table.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

class CavityAfterRunTest : public InputTestBase, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    SetMessageBoxPresenter({});
    area_ = new QMdiArea;
    area_->resize(1500, 950);
    area_->show();
  }
  void TearDown() override {
    DeleteUnasked(Form4);
    delete area_;
    QApplication::processEvents();
  }
  TForm4* Open() {
    TForm4* f = OpenLayersForm(area_);
    f->SubWindow()->resize(1400, 900);
    return f;
  }
  static void SetCell(LayerTableGrid* g, int row, int col, const std::string& text) {
    g->Grid()->item(row - 1, col)->setText(QString::fromStdString(text));
  }
  static double Cell(LayerTableGrid* g, int row, int col) {
    auto* item = g->Grid()->item(row - 1, col);
    return item ? TextToNumber(item->text().toStdString()) : -1;
  }
  static void TickCavity(TForm4* f, bool ticked) {
    f->CheckBox2->setChecked(ticked);
    f->CheckBox2Click();
  }
  QMdiArea* area_ = nullptr;
};

TEST_P(CavityAfterRunTest, UntickingAfterARunGivesBackWhatTheLayerHeld) {
  // Three layers; the middle one gets a table of three conductivity points,
  // two specific-heat points and a density of its own.
  TForm4* f = Open();
  SetRecordedAnswer(mrYes);
  f->SpinEdit1->setValue(3);
  SetRecordedAnswer(mrNo);
  ASSERT_EQ(Model().LayerCount, 3);
  f->ChooseLayer(2);
  f->HyperGrid1->CountField()->setValue(3);
  for (int r = 1; r <= 3; ++r) {
    SetCell(f->HyperGrid1, r, 1, std::to_string(400 * r - 380));
    SetCell(f->HyperGrid1, r, 2, std::to_string(1.8 - 0.4 * r));
  }
  f->HyperGrid2->CountField()->setValue(2);
  SetCell(f->HyperGrid2, 1, 1, "20");
  SetCell(f->HyperGrid2, 1, 2, "880");
  SetCell(f->HyperGrid2, 2, 1, "1000");
  SetCell(f->HyperGrid2, 2, 2, "1150");
  f->MaskEdit3->setText(QString::fromStdString(FormatNumber(2150, 8, 8, 3)));
  f->MaskEdit3Exit();
  f->ChooseLayer(3);
  f->ChooseLayer(2);
  ProblemModel& m = Model();
  ASSERT_EQ(m.ConductivityTable.Count[2], 3);

  // The cavity, confirmed with OK, and a run.
  TickCavity(f, true);
  ASSERT_TRUE(m.LayerCavity[2]);
  f->BitBtn1Click();
  QApplication::processEvents();
  ASSERT_TRUE(Form4.isNull()) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  m.Explicit1D = GetParam() == Scheme1D::Explicit;
  m.CrankNicolson1D = GetParam() == Scheme1D::CrankNicolson;
  const std::string saved = Project1DText();
  const LayerTable givenConductivity = m.ConductivityTable;
  const LayerTable givenHeatCapacity = m.HeatCapacityTable;
  CalculateTemperatures1D(GetParam(), NullProgress());
  ASSERT_FALSE(m.StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  // A save after the run writes what was there before it.
  EXPECT_EQ(Project1DText(), saved);
  EXPECT_EQ(m.LayerDensity[2], 2150);

  // The form opened again: unticking gives back the layer's own data, in
  // the model and in the form.
  f = Open();
  f->ChooseLayer(2);
  ASSERT_TRUE(f->CheckBox2->isChecked());
  TickCavity(f, false);
  EXPECT_FALSE(m.LayerCavity[2]);
  EXPECT_EQ(m.LayerDensity[2], 2150);
  EXPECT_EQ(f->MaskEdit3->text().toStdString(), FormatNumber(2150, 8, 8, 3));
  const int lambdaPoints = givenConductivity.Count[2], cPoints = givenHeatCapacity.Count[2];
  EXPECT_EQ(m.ConductivityTable.Count[2], lambdaPoints);
  EXPECT_EQ(m.HeatCapacityTable.Count[2], cPoints);
  for (int p = 1; p <= lambdaPoints; ++p) EXPECT_EQ(m.ConductivityTable.Point(2, p), givenConductivity.Point(2, p)) << p;
  for (int p = 1; p <= cPoints; ++p) EXPECT_EQ(m.HeatCapacityTable.Point(2, p), givenHeatCapacity.Point(2, p)) << p;
  ASSERT_EQ(f->HyperGrid1->Grid()->rowCount(), lambdaPoints);
  EXPECT_DOUBLE_EQ(Cell(f->HyperGrid1, 1, 2), givenConductivity.Point(2, 1).V);
  // No air: the run's 0.024 W/(m °C), 1000 J/(kg °C) and 1.29 kg/m³ stay in
  // the run.
  EXPECT_NE(m.ConductivityTable.Point(2, 1).V, 0.024);
  EXPECT_NE(m.HeatCapacityTable.Point(2, 1).V, 1000);
}

INSTANTIATE_TEST_SUITE_P(Schemes, CavityAfterRunTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) {
                           switch (info.param) {
                             case Scheme1D::Implicit: return std::string("Implicit");
                             case Scheme1D::CrankNicolson: return std::string("CrankNicolson");
                             default: return std::string("Explicit");
                           }
                         });

}  // namespace
}  // namespace kalorvisto
