// Numbers typed key by key into the number fields and table cells of the
// input forms, with the point or the comma chosen as decimal separator:
// either separator is the decimal separator, and text that reads as no
// number is refused with a message; a number never changes by a factor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "input/bounds_test_support.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/layers_form.h"
#include "input/ui/layers_table_grid.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

// Where the number is typed: the field (or cell) and the model value it
// reaches.
enum class FieldKind { LayerThickness, ConductivityCell, StabilityParameter, OutputTimeCell, SineMean, CourseCell };

struct TypedCase {
  char separator;
  const char* typed;
  double taken;  // 0: refused, the value stays
};

struct TypedFieldCase {
  FieldKind kind;
  TypedCase typed;
};

const char* KindName(FieldKind k) {
  switch (k) {
    case FieldKind::LayerThickness: return "LayerThickness";
    case FieldKind::ConductivityCell: return "ConductivityCell";
    case FieldKind::StabilityParameter: return "StabilityParameter";
    case FieldKind::OutputTimeCell: return "OutputTimeCell";
    case FieldKind::SineMean: return "SineMean";
    case FieldKind::CourseCell: return "CourseCell";
  }
  return "";
}

std::string CaseName(const TypedFieldCase& c) {
  std::string typed;
  for (const char* p = c.typed.typed; *p; ++p) {
    if (*p == '.') typed += "Point";
    else if (*p == ',') typed += "Comma";
    else if (*p == '-') typed += "Minus";
    else if (*p == ' ') typed += "Blank";
    else typed += *p;
  }
  return std::string(KindName(c.kind)) + (c.typed.separator == ',' ? "_WithComma_" : "_WithPoint_") + typed;
}
void PrintTo(const TypedFieldCase& c, std::ostream* os) { *os << CaseName(c); }

class TypedNumberFieldTest : public InputTestBase, public ::testing::WithParamInterface<TypedFieldCase> {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    NumberFormatSettings().DecimalSeparatorChoice = GetParam().typed.separator == ',' ? 2 : 1;
    ApplyNumberFormatSettings();
    Model().Explicit1D = true;  // the stability parameter is shown
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1500, 1000);
    area_->show();
    area_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  }
  void TearDown() override {
    DeleteUnasked(Form4);
    DeleteUnasked(Stuurgrootheden);
    DeleteUnasked(Randvoorwaarden);
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ResetNumberText();
  }

  // Typed into a field key by key, then the field left by a click elsewhere.
  static void TypeIntoField(QLineEdit* edit, QWidget* elsewhere, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    elsewhere->setFocus();
  }
  // Typed into a cell's editor key by key, then Enter.
  static void TypeIntoCell(QTableWidget* table, int row, int column, const char* text) {
    table->setFocus();
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the edit is committed once the key is handled
  }

  // Opens the form of the kind, types, and gives the value the model holds.
  double TypeAndRead(FieldKind kind, const char* text) {
    ProblemModel& m = Model();
    switch (kind) {
      case FieldKind::LayerThickness: {
        TForm4* f = OpenLayersForm(area_.get());
        TypeIntoField(f->MaskEdit4, f->MaskEdit3, text);
        return m.LayerThickness[1];
      }
      case FieldKind::ConductivityCell: {
        TForm4* f = OpenLayersForm(area_.get());
        TypeIntoCell(f->HyperGrid1->Grid(), 0, 2, text);
        return m.ConductivityTable.Point(1, 1).V;
      }
      case FieldKind::StabilityParameter: {
        TStuurgrootheden* f = OpenControlQuantitiesForm(area_.get());
        TypeIntoField(f->MaskEdit1, f->SpinEdit2, text);
        return m.StabilityParameter;
      }
      case FieldKind::OutputTimeCell: {
        TStuurgrootheden* f = OpenControlQuantitiesForm(area_.get());
        TypeIntoCell(f->HyperGrid1, 0, 1, text);
        return m.OutputTimes[1];
      }
      case FieldKind::SineMean: {
        TRandvoorwaarden* f = OpenBoundaryConditionsForm(area_.get());
        f->ChooseCourse(kCourseSine);
        TypeIntoField(f->MaskEdit11, f->MaskEdit9, text);
        return m.BoundaryConditions[0].SinusvormigTempVerloop.TempGemSinus;
      }
      case FieldKind::CourseCell: {
        TRandvoorwaarden* f = OpenBoundaryConditionsForm(area_.get());
        f->ChooseCourse(kCourseTable);
        f->SpinEdit2->setValue(1);
        TypeIntoCell(f->HyperGrid1, 0, 2, text);
        f->HyperGrid1Exit();
        return m.BoundaryConditions[0].WillekeurigTempVerloop.YBRANDL[1];
      }
    }
    return 0;
  }

  double Before(FieldKind kind) const {
    const ProblemModel& m = Model();
    switch (kind) {
      case FieldKind::LayerThickness: return m.LayerThickness[1];
      case FieldKind::ConductivityCell: return m.ConductivityTable.Point(1, 1).V;
      case FieldKind::StabilityParameter: return m.StabilityParameter;
      case FieldKind::OutputTimeCell: return m.OutputTimes[1];
      case FieldKind::SineMean: return m.BoundaryConditions[0].SinusvormigTempVerloop.TempGemSinus;
      case FieldKind::CourseCell: return m.BoundaryConditions[0].WillekeurigTempVerloop.YBRANDL[1];
    }
    return 0;
  }

  std::unique_ptr<QMdiArea> area_;
};

TEST_P(TypedNumberFieldTest, TakesTheNumberTypedWithEitherSeparatorOrRefusesIt) {
  const TypedFieldCase& c = GetParam();
  const double before = Before(c.kind);
  RecordedMessages().clear();
  const double after = TypeAndRead(c.kind, c.typed.typed);
  QApplication::processEvents();  // a refusal of a cell is said after the edit
  if (c.typed.taken != 0) {
    EXPECT_DOUBLE_EQ(after, c.typed.taken);
    EXPECT_TRUE(Messages().empty());
  } else {
    EXPECT_EQ(after, before);
    ASSERT_EQ(Messages().size(), 1u);
    // A text that may group thousands says what it reads as.
    if (ReadingsWithThousands(c.typed.typed)) EXPECT_EQ(Messages()[0].rfind(Txt(9505), 0), 0u) << Messages()[0];
  }
}

std::vector<TypedFieldCase> TypedFieldCases() {
  // Every kind takes a value between 2 and 100 (the stability parameter
  // refuses one below 2).
  const TypedCase typed[] = {
      {',', "2.5", 2.5},    {',', "2,5", 2.5},    {'.', "2,5", 2.5},   {'.', "2.5", 2.5},
      {',', "3.25e1", 32.5}, {'.', "0,325E2", 32.5}, {',', "1.234,5", 0}, {'.', "2.5.1", 0},
      // The other separator before three digits may group thousands ("2.400"
      // is 2400 to a Dutch engineer): refused with both readings; with fewer
      // or more digits after it, or the chosen separator, it reads one way.
      {',', "2.400", 0},    {'.', "1,000", 0},    {',', "12.345.678", 0}, {',', "22.50", 22.5},
      {'.', "3,1415", 3.1415}, {',', "2,400", 2.4}, {'.', "2.400", 2.4},
  };
  std::vector<TypedFieldCase> cases;
  for (FieldKind k : {FieldKind::LayerThickness, FieldKind::ConductivityCell, FieldKind::StabilityParameter,
                      FieldKind::OutputTimeCell, FieldKind::SineMean, FieldKind::CourseCell})
    for (const TypedCase& t : typed) cases.push_back({k, t});
  return cases;
}

// A cell typed with letters in it keeps its value and says why; the letters
// are not dropped unseen to take the number left ("5 mm" as 5).
class TypedLettersInACellTest : public TypedNumberFieldTest {};

TEST_P(TypedLettersInACellTest, AreRefusedWithTheMessage) {
  const FieldKind kind = GetParam().kind;
  const double before = Before(kind);
  RecordedMessages().clear();
  const double after = TypeAndRead(kind, GetParam().typed.typed);
  QApplication::processEvents();  // a refusal of a cell is said after the edit
  EXPECT_EQ(after, before);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
}

INSTANTIATE_TEST_SUITE_P(Cells, TypedLettersInACellTest,
                         ::testing::Values(TypedFieldCase{FieldKind::ConductivityCell, {'.', "5 mm", 0}},
                                           TypedFieldCase{FieldKind::OutputTimeCell, {',', "90 min", 0}},
                                           TypedFieldCase{FieldKind::CourseCell, {'.', "1a2", 0}}),
                         [](const ::testing::TestParamInfo<TypedFieldCase>& info) { return CaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(Fields, TypedNumberFieldTest, ::testing::ValuesIn(TypedFieldCases()),
                         [](const ::testing::TestParamInfo<TypedFieldCase>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace kalorvisto
