// The 3D face pages of the boundary-conditions form, driven headless: the
// corner fractions, the entire-surface switch, the copy arrows, the virtual
// edge, the polygon page and the rest of the face, and what reaches the
// model and the saved project file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSettings>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sstream>

#include "case_name.h"
#include "file_bytes.h"
#include "input/bounds_test_support.h"
#include "input/face_load_logic.h"
#include "input/ui/boundary_face_pages.h"
#include "input/ui/boundary_form.h"
#include "platform/ui/window_links.h"
#include "model3d/model3d_input.h"
#include "shell/text_table.h"
#include "shell/project3d.h"
#include "input/ui/delete_unasked.h"
#include "model3d/ui/layout_check.h"

namespace kalorvisto {
namespace {

class FacePagesTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    // The links the process registered and the places the windows keep in
    // the settings last as long as the process: a test that replaces a link
    // gets the process's one back, and each test opens the form where a
    // fresh program does, whatever ran before it.
    savedLinks_ = Links();
    QSettings().clear();
    Model().Is3D = true;
    NewProblem();
    TData3D& d = Model().Data3D;
    d.MaxXCoord = 2, d.MaxYCoord = 1, d.MaxZCoord = 0.5;
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1500, 1000);
    area_->show();
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
    pages_ = form_->FacePages();
    ASSERT_TRUE(pages_);
  }
  void TearDown() override {
    DeleteUnasked(Randvoorwaarden);
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Links() = savedLinks_;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
  }
  static void Leave(QLineEdit* edit) { emit edit->editingFinished(); }
  static TData3D& D() { return Model().Data3D; }

  std::unique_ptr<QMdiArea> area_;
  TRandvoorwaarden* form_ = nullptr;
  BoundaryFacePages* pages_ = nullptr;
  WindowLinks savedLinks_;
};

TEST_F(FacePagesTest, CornerFractionsAreClampedAndDecideEntireOrPart) {
  EXPECT_TRUE(form_->Panel20->isVisible());
  EXPECT_EQ(pages_->Label42->text().toStdString(), "Entire surface");
  EXPECT_FALSE(pages_->CheckBox6->isVisible());
  EXPECT_TRUE(pages_->CheckBox6->isChecked());
  EXPECT_FALSE(pages_->Panel21->isVisible());

  Type(pages_->LabeledEdit[1], "1.5");  // α2
  EXPECT_EQ(D().Alfa[2][0], 1.0);
  EXPECT_EQ(TextToNumber(pages_->LabeledEdit[1]->text().toStdString()), 1.0);
  Type(pages_->LabeledEdit[1], "-0.2");
  EXPECT_EQ(D().Alfa[2][0], 0.0);

  Type(pages_->LabeledEdit[7], "0.5");  // β4
  EXPECT_EQ(D().Beta[4][0], 0.5);
  EXPECT_EQ(pages_->Label42->text().toStdString(), "Part of the Surface");
  EXPECT_TRUE(pages_->CheckBox6->isVisible());
  EXPECT_FALSE(pages_->CheckBox6->isChecked());
  EXPECT_TRUE(pages_->Panel21->isVisible());

  // 0.9999 is not the whole face.
  Type(pages_->LabeledEdit[7], "0");
  Type(pages_->LabeledEdit[2], "0.9999");  // α3
  EXPECT_EQ(pages_->Label42->text().toStdString(), "Part of the Surface");

  // Entire surface puts back the fractions of the whole face.
  pages_->CheckBox6->setChecked(true);
  pages_->CheckBox6Click();
  EXPECT_TRUE(IsEntireFace(D(), 0));
  EXPECT_FALSE(pages_->Panel21->isVisible());
  EXPECT_EQ(TextToNumber(pages_->LabeledEdit[2]->text().toStdString()), 1.0);
}

TEST_F(FacePagesTest, CopyArrowsCopyBetweenTheirEdits) {
  Type(pages_->LabeledEdit[0], "0.25");  // α1
  pages_->Arrow[0][1]->click();          // right half: α1 into α2
  EXPECT_EQ(D().Alfa[2][0], 0.25);
  Type(pages_->LabeledEdit[1], "0.75");
  pages_->Arrow[0][0]->click();  // left half: α2 into α1
  EXPECT_EQ(D().Alfa[1][0], 0.75);
  Type(pages_->LabeledEdit[6], "0.4");  // β3
  pages_->Arrow[3][1]->click();         // UpDown3: β3 into β4
  EXPECT_EQ(D().Beta[4][0], 0.4);
}

TEST_F(FacePagesTest, VirtualEdgeLeavesOnlyItsNoteAndRestoresTheCourse) {
  form_->ChooseSide(2);
  form_->ChooseCourse(kCourseISO834);
  pages_->CheckBox3->setChecked(true);
  pages_->CheckBox3Click();
  EXPECT_TRUE(Model().BoundaryConditions[2].VirtueleRand);
  EXPECT_TRUE(pages_->LabelEffect12->isVisible());
  EXPECT_FALSE(form_->GroupBox1->isVisible());
  EXPECT_FALSE(form_->GroupBox3->isVisible());
  EXPECT_FALSE(form_->Panel20->isVisible());
  EXPECT_TRUE(pages_->Label45->text().isEmpty());
  // The course buttons do nothing on a virtual edge.
  form_->ChooseCourse(kCourseBlock);
  EXPECT_EQ(Model().BoundaryConditions[2].TEMPVERLOOP, kCourseISO834);

  pages_->CheckBox3->setChecked(false);
  pages_->CheckBox3Click();
  EXPECT_FALSE(Model().BoundaryConditions[2].VirtueleRand);
  EXPECT_TRUE(form_->GroupBox1->isVisible());
  EXPECT_TRUE(form_->Panel20->isVisible());
  EXPECT_EQ(Model().BoundaryConditions[2].TEMPVERLOOP, kCourseISO834);
  EXPECT_EQ(Model().BoundaryConditions[2].TypeRandvoorwaarde, kLoadGas);
  EXPECT_FALSE(pages_->Label45->text().isEmpty());
}

TEST_F(FacePagesTest, PolygonCountKeepsTheStoredCountAndTakesThreeToFifty) {
  D().AantalPolygoonPunten[1] = 7;
  // Opening the form does not overwrite face 0's count.
  EXPECT_EQ(D().AantalPolygoonPunten[0], 0);
  form_->ChooseSide(1);
  EXPECT_EQ(pages_->Edit1->text().toStdString(), "7");
  EXPECT_EQ(pages_->StringGrid1->rowCount(), 7);
  for (const char* text : {"3", "50"}) {
    Type(pages_->Edit1, text);
    Leave(pages_->Edit1);
    EXPECT_EQ(pages_->Edit1->text().toStdString(), text);
    EXPECT_EQ(D().AantalPolygoonPunten[1], std::atoi(text)) << text;
    EXPECT_EQ(pages_->StringGrid1->rowCount(), std::atoi(text)) << text;
  }
  EXPECT_TRUE(Messages().empty());
  Type(pages_->Edit1, "4");
  Leave(pages_->Edit1);
  pages_->StringGrid1->item(2, 1)->setText("0.3");
  pages_->StringGrid1->item(2, 2)->setText("1.7");
  ASSERT_EQ(D().PolygoonPunten[1].size(), 4u);
  EXPECT_EQ(D().PolygoonPunten[1][2][0], 0.3);
  EXPECT_EQ(D().PolygoonPunten[1][2][1], 1.0);
  pages_->PageControl1->setCurrentIndex(1);
  EXPECT_EQ(D().TypeDeelOppervlak[1], 1);
  form_->ChooseSide(0);
  EXPECT_EQ(pages_->PageControl1->currentIndex(), 0);
}

// A count outside 3..50 is refused as the other count fields refuse theirs:
// the message names the number and the range, and the count, the grid and
// the points stay as they were. An empty field is no count: it shows the
// count again without a message.
struct RefusedCountCase {
  const char* typed;
  const char* said;  // the number the message names; none for no message
};

class PolygonCountRefusedTest : public FacePagesTest, public ::testing::WithParamInterface<RefusedCountCase> {};

TEST_P(PolygonCountRefusedTest, SaysSoAndChangesNothing) {
  form_->ChooseSide(1);
  Type(pages_->Edit1, "5");
  Leave(pages_->Edit1);
  pages_->StringGrid1->item(4, 1)->setText("0.6");
  ASSERT_EQ(D().AantalPolygoonPunten[1], 5);
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);  // a question about dropping points would be answered Yes

  Type(pages_->Edit1, GetParam().typed);
  Leave(pages_->Edit1);
  if (GetParam().said) {
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), CountOutOfRangeMessage(std::atoll(GetParam().said), 3, kMaxPolygonPoints));
  } else {
    EXPECT_TRUE(Messages().empty());
  }
  EXPECT_EQ(D().AantalPolygoonPunten[1], 5);
  EXPECT_EQ(pages_->Edit1->text().toStdString(), "5");
  EXPECT_EQ(pages_->StringGrid1->rowCount(), 5);
  ASSERT_EQ(D().PolygoonPunten[1].size(), 5u);
  EXPECT_EQ(D().PolygoonPunten[1][4][0], 0.6);
}

INSTANTIATE_TEST_SUITE_P(Counts, PolygonCountRefusedTest,
                         ::testing::Values(RefusedCountCase{"2", "2"}, RefusedCountCase{"0", "0"},
                                           RefusedCountCase{"51", "51"}, RefusedCountCase{"999", "999"},
                                           RefusedCountCase{"123456789", "123456789"},
                                           RefusedCountCase{"", nullptr}),
                         [](const auto& info) { return CaseName(std::string("typed ") + info.param.typed); });

// Only a typed polygon makes a polygon face: choosing the polygon page, or a
// count without points, leaves the face a quadrilateral face for OK, the
// report and the file; the first typed point makes it a polygon face with
// the count the page shows, and the quadrilateral page makes it a
// quadrilateral face again.
TEST_F(FacePagesTest, OnlyATypedPolygonMakesAPolygonFace) {
  auto partType = [](const std::string& text, int face) {
    const std::size_t at = text.find("Type border temperature conditions partly");
    std::istringstream in(text.substr(text.find('\n', at) + 1));
    int value = -1;
    for (int f = 0; f <= face; ++f) in >> value;
    return value;
  };
  form_->ChooseSide(1);
  pages_->PageControl1->setCurrentIndex(1);
  EXPECT_EQ(D().TypeDeelOppervlak[1], 0) << "the page alone";
  Type(pages_->Edit1, "4");
  Leave(pages_->Edit1);
  EXPECT_EQ(D().TypeDeelOppervlak[1], 0) << "a count without points";
  form_->ChooseSide(2);
  form_->ChooseSide(1);
  EXPECT_EQ(pages_->PageControl1->currentIndex(), 0) << "shown again as a quadrilateral face";
  EXPECT_EQ(partType(Project3DText(), 1), 0);
  form_->BitBtn1Click();
  for (const std::string& m : Messages()) EXPECT_EQ(m.find("polygon"), std::string::npos) << m;
  EXPECT_EQ(D().TypeDeelOppervlak[1], 0) << "what the report reads";

  form_ = OpenBoundaryConditionsForm(area_.get());
  pages_ = form_->FacePages();
  form_->ChooseSide(3);
  pages_->PageControl1->setCurrentIndex(1);
  pages_->StringGrid1->item(1, 2)->setText("0.5");
  EXPECT_EQ(D().TypeDeelOppervlak[3], 1) << "a typed point";
  EXPECT_EQ(D().AantalPolygoonPunten[3], 3) << "the count the page shows";
  std::string text = Project3DText();
  EXPECT_EQ(partType(text, 3), 1);
  pages_->PageControl1->setCurrentIndex(0);
  EXPECT_EQ(D().TypeDeelOppervlak[3], 0) << "the quadrilateral page";
  pages_->PageControl1->setCurrentIndex(1);
  EXPECT_EQ(D().TypeDeelOppervlak[3], 1) << "back on the page of its typed polygon";
  pages_->StringGrid1->item(1, 2)->setText("");
  EXPECT_EQ(D().TypeDeelOppervlak[3], 0) << "its only point cleared";
  pages_->StringGrid1->item(0, 1)->setText("0.25");
  RecordedMessages().clear();
  form_->BitBtn1Click();
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("\"Y-Z plane; X=Xmax\""), std::string::npos) << Messages().back();
}
// The polygon count is taken when typing ends: typing 30 over 10 points
// passes through 3 without dropping the points above it, and a lower count
// asks before it drops points that hold data.
TEST_F(FacePagesTest, PolygonCountIsTakenWholeAndLoweringAsksFirst) {
  form_->ChooseSide(1);
  Type(pages_->Edit1, "10");
  Leave(pages_->Edit1);
  ASSERT_EQ(D().AantalPolygoonPunten[1], 10);
  pages_->StringGrid1->item(8, 1)->setText("0.4");
  ASSERT_EQ(D().PolygoonPunten[1][8][0], 0.4);
  for (const char* typing : {"3", "30"}) Type(pages_->Edit1, typing);
  EXPECT_EQ(D().PolygoonPunten[1].size(), 10u);
  Leave(pages_->Edit1);
  EXPECT_EQ(D().AantalPolygoonPunten[1], 30);
  EXPECT_EQ(D().PolygoonPunten[1][8][0], 0.4);
  // Lowering to 5 drops point 9: No keeps it, Yes drops it.
  RecordedMessages().clear();
  for (int answer : {mrNo, mrYes}) {
    SetRecordedAnswer(answer);
    Type(pages_->Edit1, "5");
    Leave(pages_->Edit1);
    EXPECT_EQ(Messages().back(), Txt(9775) + "5" + Txt(9776) + Txt(9677));
    EXPECT_EQ(D().AantalPolygoonPunten[1], answer == mrYes ? 5 : 30);
    EXPECT_EQ(pages_->Edit1->text().toStdString(), answer == mrYes ? "5" : "30");
  }
  SetRecordedAnswer(mrNo);
  // Points without data go without a question.
  RecordedMessages().clear();
  Type(pages_->Edit1, "4");
  Leave(pages_->Edit1);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(D().AantalPolygoonPunten[1], 4);
}

// The calculation loads the quadrilateral of the corners: the polygon page
// draws the polygon typed over that quadrilateral, and OK says which part is
// loaded and that the polygon lasts for this session only.
TEST_F(FacePagesTest, APolygonIsDrawnOverTheQuadrilateralLoadedAndOkSaysSo) {
  form_->ChooseSide(1);
  Type(pages_->LabeledEdit[2], "0.5");  // α3
  Type(pages_->LabeledEdit[3], "0.5");  // α4: the left half is loaded
  pages_->PageControl1->setCurrentIndex(1);
  Type(pages_->Edit1, "3");
  Leave(pages_->Edit1);
  const double points[3][2] = {{0.9, 0.1}, {0.9, 0.9}, {0.6, 0.5}};
  for (int n = 0; n < 3; ++n) {
    pages_->StringGrid1->item(n, 1)->setText(QString::number(points[n][0]));
    pages_->StringGrid1->item(n, 2)->setText(QString::number(points[n][1]));
  }
  QCoreApplication::processEvents();
  ASSERT_TRUE(pages_->Image8->isVisible());
  EXPECT_FALSE(pages_->Label50->text().isEmpty());
  const QImage picture = pages_->Image8->grab().toImage();
  // The face rectangle lies 2 pixels inside the picture.
  auto at = [&](double a, double b) {
    return picture.pixelColor(QPoint(2 + static_cast<int>(a * (picture.width() - 4)),
                                     2 + static_cast<int>((1 - b) * (picture.height() - 4))));
  };
  EXPECT_EQ(at(0.25, 0.5), QColor(239, 228, 176)) << "the quadrilateral loaded";
  EXPECT_EQ(at(0.75, 0.8), QColor(255, 255, 255)) << "the face outside it";
  const QColor corner = at(0.9, 0.9);
  EXPECT_GT(corner.blue(), 150) << "a point of the polygon";
  EXPECT_LT(corner.red(), 100);

  // A virtual edge with the polygon page chosen carries no load: not named.
  D().TypeDeelOppervlak[4] = 1;
  Model().BoundaryConditions[4].VirtueleRand = true;
  form_->BitBtn1Click();
  ASSERT_FALSE(Messages().empty());
  const std::string said = Messages().back();
  EXPECT_NE(said.find("\"X-Y plane; Z=Zmax\" the quadrilateral of the corners is loaded"), std::string::npos) << said;
  EXPECT_NE(said.find("kept for this session only"), std::string::npos) << said;
  EXPECT_EQ(said.find("Y=0"), std::string::npos) << said;
}

// The polygon typed belongs to the problem it was typed for: after New or
// after opening another project the faces show no points of it, and New
// leaves no face on the polygon page.
TEST_F(FacePagesTest, NewAndOpenStartWithoutTheLastPolygon) {
  form_->ChooseSide(2);
  pages_->PageControl1->setCurrentIndex(1);
  Type(pages_->Edit1, "4");
  Leave(pages_->Edit1);
  pages_->StringGrid1->item(0, 1)->setText("0.5");
  pages_->StringGrid1->item(3, 2)->setText("0.75");
  form_->BitBtn1Click();
  ASSERT_EQ(D().TypeDeelOppervlak[2], 1);
  const std::string saved = Project3DText();

  auto reopenOnFace2 = [this] {
    DeleteUnasked(Randvoorwaarden);
    form_ = OpenBoundaryConditionsForm(area_.get());
    pages_ = form_->FacePages();
    form_->ChooseSide(2);
  };
  auto gridEmpty = [this] {
    for (int r = 0; r < pages_->StringGrid1->rowCount(); ++r)
      for (int c = 1; c <= 2; ++c)
        if (!pages_->StringGrid1->item(r, c)->text().isEmpty()) return false;
    return true;
  };

  NewProblem();
  for (int f = 0; f < 6; ++f) {
    EXPECT_TRUE(D().PolygoonPunten[f].empty()) << f;
    EXPECT_EQ(D().TypeDeelOppervlak[f], 0) << f;
    EXPECT_EQ(D().AantalPolygoonPunten[f], 0) << f;
  }
  reopenOnFace2();
  EXPECT_EQ(pages_->PageControl1->currentIndex(), 0);
  EXPECT_TRUE(gridEmpty());
  EXPECT_EQ(pages_->Edit1->text().toStdString(), "3");

  // The same project opened again: the file holds no polygon points, so
  // its face is the quadrilateral the file holds, with the point count it
  // keeps; no points of before, and the form's OK says nothing of a
  // polygon.
  pages_->PageControl1->setCurrentIndex(1);
  pages_->StringGrid1->item(1, 1)->setText("0.9");
  form_->BitBtn1Click();
  LoadProject3DFromText(saved);
  EXPECT_TRUE(D().PolygoonPunten[2].empty());
  EXPECT_EQ(D().TypeDeelOppervlak[2], 0);
  EXPECT_EQ(D().AantalPolygoonPunten[2], 4);
  reopenOnFace2();
  EXPECT_EQ(pages_->PageControl1->currentIndex(), 0);
  pages_->PageControl1->setCurrentIndex(1);
  EXPECT_EQ(pages_->StringGrid1->rowCount(), 4);
  EXPECT_TRUE(gridEmpty());
  EXPECT_EQ(D().TypeDeelOppervlak[2], 0);
  RecordedMessages().clear();
  form_->BitBtn1Click();
  for (const std::string& m : Messages()) EXPECT_EQ(m.find("olygon"), std::string::npos) << m;
}

TEST_F(FacePagesTest, OkWithoutAPolygonSaysNothingOfPolygons) {
  form_->ChooseSide(1);
  Type(pages_->LabeledEdit[2], "0.5");
  form_->BitBtn1Click();
  for (const std::string& m : Messages()) EXPECT_EQ(m.find("polygon"), std::string::npos) << m;
}

TEST_F(FacePagesTest, TypedValuesReachTheModelAndTheSavedFile) {
  form_->ChooseSide(3);
  Type(pages_->LabeledEdit[2], "0.6");  // α3
  Type(pages_->LabeledEdit[3], "0.6");  // α4
  ASSERT_TRUE(pages_->Panel21->isVisible());
  // Rest of the face: a transition coefficient that is no value is refused.
  Type(pages_->MaskEdit27, "0");
  Leave(pages_->MaskEdit27);
  EXPECT_EQ(Messages().back(), Txt(kTxtAlfaNotPositive));
  EXPECT_EQ(D().Alpha[3], 50.0);
  Type(pages_->MaskEdit27, "12.5");
  Type(pages_->MaskEdit31, "150");  // typed, not left: stored with the face
  pages_->RestItem[1]->click();
  Type(pages_->MaskEdit29, "400");
  // Another face stores the shown one, and then OK.
  form_->ChooseSide(4);
  EXPECT_EQ(D().Alpha[3], 12.5);
  EXPECT_EQ(D().TempLucht[3], 150.0);
  EXPECT_EQ(D().TempVast[3], 400.0);
  EXPECT_EQ(D().RestVanDeRand[3], 1);
  form_->ChooseSide(3);
  EXPECT_TRUE(pages_->RestItem[1]->isChecked());
  EXPECT_TRUE(pages_->Panel23->isVisible());
  EXPECT_FALSE(pages_->Panel22->isVisible());
  pages_->RestItem[2]->click();
  form_->BitBtn1Click();
  EXPECT_EQ(D().RestVanDeRand[3], 2);
  EXPECT_EQ(D().Alfa[3][3], 0.6);

  const std::string text = Project3DText();
  Model().Data3D.Alpha[3] = 0;
  LoadProject3DFromText(text);
  const TData3D& d = Model().Data3D;
  EXPECT_EQ(d.Alfa[3][3], 0.6);
  EXPECT_EQ(d.Alfa[4][3], 0.6);
  EXPECT_EQ(d.RestVanDeRand[3], 2);
  EXPECT_EQ(d.Alpha[3], 12.5);
  EXPECT_EQ(d.TempLucht[3], 150.0);
  EXPECT_EQ(d.TempVast[3], 400.0);
}

// A loaded part whose corners the file holds with more digits than the
// fields show (0.516666... of a 0.6 m face is 0.310 m, shown 0.517, which
// would be 0.3102 m): opening its page, switching the virtual edge off and
// on again, copying a corner shown rounded and pressing OK, with nothing
// typed, writes the file as it was read, and a copy makes both corners
// equal to the one copied.
TEST_F(FacePagesTest, ALoadedPartKeepsItsCornersThroughOkWithoutAnEdit) {
  TData3D& d = D();
  d.MaxYCoord = 0.6;
  const double corners[8] = {0.0, 0.31 / 0.6, 0.31 / 0.6, 0.0, 0.1 / 0.6, 0.1 / 0.6, 0.45 / 0.6, 0.45 / 0.6};
  for (int e = 0; e < 8; ++e) StoreCornerFraction(d, 2, e, corners[e]);
  // Each face with a course of its own, as a file written by the form has.
  for (TTempRandvoorwaarden& face : Model().BoundaryConditions) face.TEMPVERLOOP = kCourseISO834;
  DeleteUnasked(Randvoorwaarden);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string read = dir.filePath("part.Kalorvisto3D").toStdString();
  const std::string written = dir.filePath("again.Kalorvisto3D").toStdString();
  SaveProject3D(read);
  LoadProject3D(read);
  const double alpha2 = D().Alfa[2][2];  // as the file holds it
  ASSERT_NEAR(alpha2, 0.31 / 0.6, 1e-12);

  for (const bool viaTheVirtualEdge : {false, true}) {
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
    pages_ = form_->FacePages();
    form_->ChooseSide(2);  // X=0
    ASSERT_NE(TextToNumber(pages_->LabeledEdit[1]->text().toStdString()), alpha2);  // shown rounded
    if (viaTheVirtualEdge) {
      for (const bool on : {true, false}) {
        pages_->CheckBox3->setChecked(on);
        pages_->CheckBox3Click();
      }
    }
    const QPointer<QMdiSubWindow> sub = form_->SubWindow();
    ASSERT_TRUE(sub);
    form_->BitBtn1Click();
    EXPECT_FALSE(sub && sub->isVisible()) << viaTheVirtualEdge;  // OK took the form
    SaveProject3D(written);
    EXPECT_TRUE(FileBytes(written) == FileBytes(read)) << viaTheVirtualEdge;
    EXPECT_EQ(D().Alfa[2][2], alpha2) << viaTheVirtualEdge;
    DeleteUnasked(Randvoorwaarden);
  }

  form_ = OpenBoundaryConditionsForm(area_.get());
  pages_ = form_->FacePages();
  form_->ChooseSide(2);
  pages_->Arrow[0][0]->click();  // α2 (0.516666..., shown 0.517) into α1
  EXPECT_EQ(D().Alfa[1][2], alpha2);
  EXPECT_EQ(pages_->LabeledEdit[0]->text(), pages_->LabeledEdit[1]->text());
  form_->BitBtn1Click();
  EXPECT_EQ(D().Alfa[1][2], D().Alfa[2][2]);
}

// A corner fraction or a rest-of-face value typed as text that holds no
// number is refused as in every field: the message, and the value the face
// had before the edit, also after the fraction stored what it held on the
// way ("0.5" of "0.5.1").
TEST_F(FacePagesTest, TextThatIsNoNumberIsRefusedAndTheFaceKeepsItsValue) {
  Type(pages_->LabeledEdit[7], "0.5");  // β4: a part of the face, the rest panel shown
  Leave(pages_->LabeledEdit[7]);
  ASSERT_TRUE(pages_->Panel21->isVisible());
  QLineEdit* alpha2 = pages_->LabeledEdit[1];
  Type(alpha2, "0.25");
  Leave(alpha2);
  ASSERT_EQ(D().Alfa[2][0], 0.25);
  RecordedMessages().clear();
  alpha2->selectAll();
  QTest::keyClicks(alpha2, "0.5.1");
  Leave(alpha2);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
  EXPECT_EQ(D().Alfa[2][0], 0.25);
  EXPECT_EQ(TextToNumber(alpha2->text().toStdString()), 0.25);

  struct Case {
    QLineEdit* edit;
    double (*kept)();
  };
  const Case cases[] = {{pages_->MaskEdit27, [] { return D().Alpha[0]; }},
                        {pages_->MaskEdit31, [] { return D().TempLucht[0]; }}};
  for (const Case& c : cases) {
    const double before = c.kept();
    RecordedMessages().clear();
    Type(c.edit, "1O");  // a letter O
    Leave(c.edit);
    EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
    EXPECT_EQ(c.kept(), before);
    EXPECT_EQ(TextToNumber(c.edit->text().toStdString()), before);
  }
}

// The rest-of-face fields show their values rounded (8, 8, 3): focus that
// passes through them without an edit keeps every digit the face holds, the
// OK and the saved file included.
TEST_F(FacePagesTest, RestFieldsLeftWithoutAnEditKeepTheirDigits) {
  TData3D& d = Model().Data3D;
  d.Alpha[3] = 12.3456789;
  d.TempLucht[3] = 151.234567;
  d.TempVast[3] = 402.345678;
  form_->ChooseSide(3);
  Type(pages_->LabeledEdit[2], "0.6");
  Type(pages_->LabeledEdit[3], "0.6");
  ASSERT_TRUE(pages_->Panel21->isVisible());
  for (QLineEdit* e : {pages_->MaskEdit27, pages_->MaskEdit31}) Leave(e);
  pages_->RestItem[1]->click();
  Leave(pages_->MaskEdit29);
  pages_->RestItem[0]->click();
  form_->BitBtn1Click();
  EXPECT_EQ(D().Alpha[3], 12.3456789);
  EXPECT_EQ(D().TempLucht[3], 151.234567);
  EXPECT_EQ(D().TempVast[3], 402.345678);
}

// The captions of the polygon page and of the rest-of-face panel are in the
// language in force, and follow a switch of it.
TEST_F(FacePagesTest, CaptionsOfThePolygonPageAndTheRestPanelAreInEitherLanguage) {
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(form_, &change);
    EXPECT_EQ(pages_->Panel21->title().toStdString(), TextIn(9513, dutch)) << dutch;
    EXPECT_EQ(pages_->Label49->text().toStdString(), TextIn(9514, dutch)) << dutch;
    EXPECT_EQ(pages_->StringGrid1->horizontalHeaderItem(0)->text().toStdString(), TextIn(812, dutch) + " n");
  }
  EXPECT_EQ(TextIn(9513, false), "Boundary condition of the rest of the surface");
  EXPECT_EQ(TextIn(9513, true), "Randvoorwaarde rest oppervlak");
  SetLanguage(false);
}

TEST_F(FacePagesTest, CancelPutsBackTheFaceData) {
  Type(pages_->LabeledEdit[3], "0.3");
  pages_->CheckBox3->setChecked(true);
  pages_->CheckBox3Click();
  form_->BitBtn2Click();
  EXPECT_TRUE(IsEntireFace(Model().Data3D, 0));
  EXPECT_FALSE(Model().BoundaryConditions[0].VirtueleRand);
}

TEST_F(FacePagesTest, TheViewsDragEndShowsTheLoadedPartOfAPartialFace) {
  RegisterBoundaryFaceLinks();
  int redraws = 0;
  bool drawnWithPart = false;
  Links().redraw3DView = [&] {
    ++redraws;
    drawnWithPart = D().TekenDeelOppervl && D().KeuzePlotVlak == 1;
  };
  form_->ChooseSide(1);
  EXPECT_FALSE(Links().checkLoadedFacePart());
  EXPECT_EQ(redraws, 0);
  Type(pages_->LabeledEdit[2], "0.5");
  redraws = 0;
  EXPECT_TRUE(Links().checkLoadedFacePart());
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(drawnWithPart);
  EXPECT_FALSE(D().TekenDeelOppervl);  // set for that one redraw only
}

TEST_F(FacePagesTest, TheFormFitsTheWorkspaceOfA1000PixelScreenAndStaysPutWhileTyping) {
  // A 1000-pixel screen leaves the workspace some 870 pixels.
  for (const int height : {870, 700}) {
    DeleteUnasked(Randvoorwaarden);
    area_->resize(1600, height);
    QCoreApplication::processEvents();
    form_ = OpenBoundaryConditionsForm(area_.get());
    pages_ = form_->FacePages();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = form_->SubWindow();
    ASSERT_TRUE(sub);
    const QRect room(QPoint(0, 0), area_->viewport()->size());
    EXPECT_TRUE(room.contains(sub->geometry())) << height << ": " << sub->height();
    // OK and Cancel in sight, inside the workspace.
    for (QWidget* b : {static_cast<QWidget*>(form_->BitBtn1), static_cast<QWidget*>(form_->BitBtn2)}) {
      const QRect r(b->mapTo(area_->viewport(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(b->isVisible());
      EXPECT_TRUE(room.contains(r)) << height;
    }
    // Typing in a field low on the page moves neither the form nor the workspace.
    const QPoint place = sub->pos();
    pages_->LabeledEdit[5]->setFocus();
    Type(pages_->LabeledEdit[5], "0.5");
    Leave(pages_->LabeledEdit[5]);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->pos(), place) << height;
    EXPECT_TRUE(room.contains(sub->geometry())) << height;
  }
}

// A partly loaded face, with the fields of its part, and a virtual edge,
// with only its note, show every control whole and within reach, in both
// languages.
TEST_F(FacePagesTest, APartialFaceAndAVirtualEdgeShowWholeInBothLanguages) {
  for (bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form_, &change);
    form_->ChooseSide(0);
    Type(pages_->LabeledEdit[2], "0.6");
    Type(pages_->LabeledEdit[3], "0.7");
    Type(pages_->LabeledEdit[5], "0.8");
    form_->SubWindow()->resize(form_->SubWindow()->sizeHint().expandedTo(QSize(1200, 900)));
    QApplication::processEvents();
    EXPECT_TRUE(pages_->Panel21->isVisible());
    EXPECT_EQ(test::LayoutFaults(form_, area_.get()), std::vector<std::string>{}) << "partial face";
    form_->ChooseSide(2);
    pages_->CheckBox3->setChecked(true);
    pages_->CheckBox3Click();
    QApplication::processEvents();
    EXPECT_TRUE(pages_->LabelEffect12->isVisible());
    EXPECT_EQ(test::LayoutFaults(form_, area_.get()), std::vector<std::string>{}) << "virtual edge";
    pages_->CheckBox3->setChecked(false);
    pages_->CheckBox3Click();
  }
  SetLanguage(false);
}

}  // namespace
}  // namespace kalorvisto
