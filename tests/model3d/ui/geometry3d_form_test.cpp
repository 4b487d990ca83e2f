// The 3D model input form driven headless: block input and mesh generation,
// the node table and its checks, the category fields and their checks, copy,
// category files, the Eurocode fill and the material-category dialog of a
// node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <QGroupBox>
#include <QAbstractButton>

#include "../../case_name.h"
#include "layout_check.h"
#include "calc1d/eurocode.h"
#include "input/eurocode_description.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/model3d_test_support.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/eurocode3d_dialog.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/material_category_dialog.h"
#include "model3d/ui/node_panel.h"
#include "model3d/ui/node_table_model.h"
#include "platform/message_box.h"
#include "platform/ui/input_forms.h"
#include "platform/settings.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

std::string S(const QString& q) { return q.toStdString(); }

// The tables as (temperature, value) lists, to compare them whole.
std::vector<std::vector<std::pair<double, double>>> Pairs(const TCategorieEigenschappen& t) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (const auto& c : t) {
    out.emplace_back();
    for (const TablePair& p : c) out.back().emplace_back(p.T, p.V);
  }
  return out;
}

class Geometry3DFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshBlockProblem();
    SetMessageBoxPresenter({});
    SetRecordedAnswer(mrNo);
    Links() = WindowLinks{};
    ThreeConcreteCategories(Model().Data3D);
    area_ = new QMdiArea;
    area_->resize(1600, 1000);
    area_->show();
  }
  void TearDown() override {
    if (VolgensEurocode3D) delete VolgensEurocode3D.data();
    if (KalorvistoMateriaalCategorie) delete KalorvistoMateriaalCategorie.data();
    if (Geometrie3D) delete Geometrie3D.data();
    delete area_;
    QApplication::processEvents();
    Links() = WindowLinks{};
  }
  TGeometrie3D* Open() {
    TGeometrie3D* f = OpenGeometry3DForm(area_);
    f->SubWindow()->resize(1550, 950);
    return f;
  }
  static std::vector<std::string> Messages() {
    QApplication::processEvents();  // the node table says its refusal afterwards
    std::vector<std::string> out;
    for (const auto& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
  static QString NodeCell(TGeometrie3D* f, int node, int column) {
    return f->NodePart()->NodeTable()->data(f->NodePart()->NodeTable()->index(node - 1, column), Qt::DisplayRole).toString();
  }
  // Types into a cell of the block grid or of a category table as a user
  // does (row 1 = block or point 1), and what the cell shows.
  static void TypeCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row - 1, column);
    ASSERT_TRUE(item) << row << "," << column;
    item->setText(text);
  }
  static QString ShownCell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
  }
  // The category of node n (1-based) as typed into the node table.
  static bool TypeNodeCategory(TGeometrie3D* f, int node, const QString& text) {
    NodeTableModel* table = f->NodePart()->NodeTable();
    return table->setData(table->index(node - 1, 2), text, Qt::EditRole);
  }
  static std::vector<uint32_t> Listed(TGeometrie3D* f) {
    std::vector<uint32_t> out;
    auto* m = f->NodePart()->CategoryNodes();
    for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->data(m->index(r), Qt::DisplayRole).toString().toUInt());
    return out;
  }
  // Types a block count into the field digit by digit, as a user does, and
  // ends the typing (Enter or leaving the field).
  static void TypeBlockCount(TGeometrie3D* f, const QString& text) {
    f->Edit1->clear();
    for (int i = 1; i <= text.size(); ++i) f->Edit1->setText(text.left(i));
    emit f->Edit1->editingFinished();
  }
  // Two X blocks, one Y, one Z, and the mesh generated: 6 × 3 × 3 nodes.
  void BuildSmallMesh(TGeometrie3D* f) {
    TypeBlockCount(f, "2");
    TypeCell(f->StringGrid1, 1, 1, "0.2");
    TypeCell(f->StringGrid1, 1, 2, "2");
    TypeCell(f->StringGrid1, 2, 1, "0.3");
    TypeCell(f->StringGrid1, 2, 2, "3");
    f->TabControl2->setCurrentIndex(1);
    TypeCell(f->StringGrid1, 1, 2, "2");
    f->TabControl2->setCurrentIndex(2);
    TypeCell(f->StringGrid1, 1, 2, "2");
    f->BitBtn4Click();
  }

  QMdiArea* area_ = nullptr;
};

TEST_F(Geometry3DFormTest, BlocksMakeTheMeshAndTheNodeTableShowsIt) {
  TGeometrie3D* f = Open();
  EXPECT_EQ(S(f->windowTitle()), Txt(767));
  EXPECT_EQ(f->StringGrid1->rowCount(), 1);
  EXPECT_EQ(S(NodeCell(f, 1, 1)), Txt(1103));
  BuildSmallMesh(f);
  EXPECT_TRUE(Messages().empty());
  const TData3D& d = Model().Data3D;
  EXPECT_EQ(d.NX, 6);
  EXPECT_EQ(d.NY, 3);
  EXPECT_EQ(d.NZ, 3);
  EXPECT_DOUBLE_EQ(d.MaxXCoord, 0.5);
  EXPECT_EQ(f->NodePart()->NodeTable()->rowCount(), 54);
  EXPECT_EQ(S(f->Label26->text()), Txt(778) + "54");
  EXPECT_TRUE(f->Label26->isVisibleTo(f));
  // Node 54 is (6, 3, 3): x 0.5, y and z 0.1.
  EXPECT_EQ(S(NodeCell(f, 54, 1)),
            FormatNumber(0.5, 8, 8, 3) + "," + FormatNumber(0.1, 8, 8, 1) + "," + FormatNumber(0.1, 8, 8, 1));
  EXPECT_EQ(S(NodeCell(f, 54, 2)), "1");
  // The derived columns of the X blocks.
  f->TabControl2->setCurrentIndex(0);
  EXPECT_EQ(S(ShownCell(f->StringGrid1, 2, 3)), FormatNumber(0.1, 8, 8, 5));
  EXPECT_EQ(S(ShownCell(f->StringGrid1, 2, 4)), FormatNumber(0.5, 8, 8, 3));
  EXPECT_FALSE(f->StringGrid1->item(0, 3)->flags() & Qt::ItemIsEditable);
  // A cell typed with a character a number cannot hold is refused whole:
  // the block keeps its length, and the cell shows it.
  TypeCell(f->StringGrid1, 1, 1, "0.25a");
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
  EXPECT_EQ(d.BlokXCoord[0], 0.2);
  EXPECT_EQ(S(ShownCell(f->StringGrid1, 1, 1)), FormatNumber(0.2, 8, 8, 3));
  // The spin arrows change the block count, never below 1 (the block they
  // drop holds data: the user agrees).
  SetRecordedAnswer(mrYes);
  f->SpinDown->click();
  f->SpinDown->click();
  EXPECT_EQ(d.AantalBlokkenXRichting, 1);
  f->SpinUp->click();
  EXPECT_EQ(d.AantalBlokkenXRichting, 2);
  EXPECT_EQ(f->StringGrid1->rowCount(), 2);
  EXPECT_EQ(d.BlokXCoord[1], 0.0);  // a block added at the end starts empty
}

// The node table shows the coordinates of a mesh that is generated however
// it came to be, also in a form opened after the one that generated it;
// "First 'Generate grid'" stands only where the record holds no mesh of its
// blocks. So does the node count beside the generate button.
TEST_F(Geometry3DFormTest, AReopenedFormShowsTheCoordinatesOfTheMeshItsBlocksGave) {
  // The small mesh generated in a form that OK then closes.
  const auto confirmedMesh = [this] {
    TGeometrie3D* f = Open();
    BuildSmallMesh(f);
    f->BitBtn1Click();
    QApplication::processEvents();
  };
  const struct {
    const char* name;
    std::function<void()> before;  // the road to the form opened last
    bool generated;
  } cases[] = {
      {"GeneratedAndConfirmed", confirmedMesh, true},
      {"GeneratedAndClosedByTheBox",
       [&] {
         confirmedMesh();
         Open()->SubWindow()->close();
       },
       true},
      {"GeneratedOutsideTheForm", [] { ASSERT_TRUE(GenerateMeshFromBlocks(Model().Data3D, true)); }, true},
      {"NeverGenerated", [] {}, false},
      {"GeneratedAndCancelled",
       [this] {
         TGeometrie3D* f = Open();
         BuildSmallMesh(f);
         f->BitBtn2Click();
       },
       false},
      {"ABlockLongerSince",
       [&] {
         confirmedMesh();
         Model().Data3D.BlokXCoord[0] = 0.25;
       },
       false},
      {"MoreIntervalsSince",
       [&] {
         confirmedMesh();
         TGeometrie3D* f = Open();
         f->TabControl2->setCurrentIndex(2);
         TypeCell(f->StringGrid1, 1, 2, "4");
         f->BitBtn1Click();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshBlockProblem();
    ThreeConcreteCategories(Model().Data3D);
    c.before();
    QApplication::processEvents();
    ASSERT_TRUE(Geometrie3D.isNull());
    TGeometrie3D* f = Open();
    QApplication::processEvents();
    const TData3D& d = Model().Data3D;
    if (c.generated) {
      const VectorType& last = d.RasterCoordinaten.back().back().back();
      EXPECT_EQ(S(NodeCell(f, d.NodeTotal(), 1)), FormatNumber(last.x, 8, 8, 3) + "," + FormatNumber(last.y, 8, 8, 1) +
                                                       "," + FormatNumber(last.z, 8, 8, 1));
      EXPECT_EQ(S(f->Label26->text()), Txt(778) + std::to_string(d.NodeTotal()));
    } else {
      EXPECT_EQ(S(NodeCell(f, 1, 1)), Txt(1103));
    }
    EXPECT_EQ(f->Label26->isVisibleTo(f), c.generated);
    // Generated here, the mesh shows at once.
    f->BitBtn4Click();
    EXPECT_NE(S(NodeCell(f, 1, 1)), Txt(1103));
    EXPECT_TRUE(f->Label26->isVisibleTo(f));
    f->BitBtn2Click();
    QApplication::processEvents();
  }
}

TEST_F(Geometry3DFormTest, BlockFaultsAreReportedAndOkChecksEveryDirection) {
  TGeometrie3D* f = Open();
  f->TabControl2->setCurrentIndex(1);
  TypeCell(f->StringGrid1, 1, 2, "0");
  // Leaving the Y tab reports its block and the tab still changes.
  f->TabControl2->setCurrentIndex(2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(951) + " Y" + Txt(952) + "1" + Txt(953)}));
  EXPECT_EQ(f->Direction(), 2);
  EXPECT_EQ(Model().Data3D.NYBlok[0], 0);  // what was typed stays
  RecordedMessages().clear();
  f->TabControl2->setCurrentIndex(0);  // Z is fine
  EXPECT_TRUE(Messages().empty());
  // OK with X shown still finds the Y block and shows that direction.
  f->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(951) + " Y" + Txt(952) + "1" + Txt(953)}));
  EXPECT_EQ(f->Direction(), 1);
  EXPECT_FALSE(Geometrie3D.isNull());
  // A direction without blocks (as a file may bring it) is refused too.
  RecordedMessages().clear();
  SetBlockCount(Model().Data3D, 1, 0);
  f->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(949) + " Y" + Txt(950)}));
}

TEST_F(Geometry3DFormTest, NodeCategoriesAreCheckedWhenTheCellIsLeft) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  RecordedMessages().clear();
  for (const char* bad : {"7x", "", "a", "1.5"}) {
    EXPECT_FALSE(TypeNodeCategory(f, 5, bad)) << bad;
    EXPECT_EQ(Model().Data3D.CategorieNummer[5], 1) << bad;
  }
  const std::vector<std::string> msgs = Messages();
  ASSERT_EQ(msgs.size(), 4u);
  EXPECT_EQ(msgs[0], NodeCategoryRefusal(3));
  // A whole number outside the categories is held at the nearest one, and
  // the table says so.
  struct Held {
    const char* typed;
    int category;
  };
  for (const Held& h : {Held{"7", 3}, Held{"300", 3}, Held{"99999999999", 3}, Held{"0", 1}, Held{"-1", 1}}) {
    Model().Data3D.CategorieNummer[6] = 2;
    RecordedMessages().clear();
    EXPECT_TRUE(TypeNodeCategory(f, 6, h.typed)) << h.typed;
    EXPECT_EQ(Model().Data3D.CategorieNummer[6], h.category) << h.typed;
    EXPECT_EQ(Messages(), (std::vector<std::string>{NodeCategoryHeldMessage(3, h.category)})) << h.typed;
  }
  Model().Data3D.CategorieNummer[6] = 1;
  RecordedMessages().clear();
  EXPECT_TRUE(TypeNodeCategory(f, 5, "3"));
  EXPECT_TRUE(TypeNodeCategory(f, 54, " 2 "));
  EXPECT_EQ(Model().Data3D.CategorieNummer[5], 3);
  // The list of category 3 follows the table.
  f->NodePart()->ComboBox2->setCurrentIndex(2);
  f->ComboBox2Change();
  EXPECT_EQ(Listed(f), (std::vector<uint32_t>{5}));
  EXPECT_EQ(f->CategoryPart()->VisibleCategory(), 3);
  EXPECT_TRUE(TypeNodeCategory(f, 1, "3"));
  EXPECT_EQ(Listed(f), (std::vector<uint32_t>{1, 5}));
  f->NodePart()->ComboBox2->setCurrentIndex(0);
  f->ComboBox2Change();
  EXPECT_EQ(Listed(f).size(), 51u);
  EXPECT_EQ(Listed(f).back(), 53u);
  // "^Gelijk^" gives every node the category of node 1.
  f->NodePart()->Button1Click();
  for (int n = 1; n <= 54; ++n) ASSERT_EQ(Model().Data3D.CategorieNummer[n], 3);
  // A lowered category count leaves nodes outside; OK names the first one.
  SetRecordedAnswer(mrYes);
  f->CategoryPart()->SpinEdit1->setValue(2);
  RecordedMessages().clear();
  f->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(9403) + "1"}));
  EXPECT_FALSE(Geometrie3D.isNull());
}

TEST_F(Geometry3DFormTest, CategoryFieldsCheckAndClamp) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  EXPECT_EQ(f->CategoryPart()->TabControl1->count(), 3);
  f->CategoryPart()->ChooseCategory(2);
  // Density 0 is refused with text 789 and the old value stays.
  f->CategoryPart()->MaskEdit3->setText("0");
  f->CategoryPart()->MaskEdit3Exit();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(789)}));
  EXPECT_EQ(d.SM[2], 2400);
  EXPECT_EQ(S(f->CategoryPart()->MaskEdit3->text()), FormatNumber(2400, 8, 8, 3));
  // A specific heat of 0 keeps the old one too.
  RecordedMessages().clear();
  TypeCell(f->CategoryPart()->HyperGrid2, 1, 2, "0");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtSpecificHeatNotPositive)}));
  EXPECT_EQ(d.SW[2][1].V, 900);
  EXPECT_EQ(S(ShownCell(f->CategoryPart()->HyperGrid2, 1, 2)), FormatNumber(900, 8, 8, 3));
  // Point counts: 3 → 5 keeps the points and adds zeros; at most 25.
  f->CategoryPart()->SpinEdit2->setValue(3);
  TypeCell(f->CategoryPart()->HyperGrid1, 2, 2, "1.25");
  f->CategoryPart()->SpinEdit2->setValue(5);
  EXPECT_EQ(d.LabdaN[2], 5);
  EXPECT_EQ(d.Labda[2][2].V, 1.25);
  EXPECT_EQ(d.Labda[2][5].V, 0);
  EXPECT_EQ(f->CategoryPart()->HyperGrid1->rowCount(), 5);
  f->CategoryPart()->SpinEdit2->setValue(30);
  EXPECT_EQ(d.LabdaN[2], 25);
  // Leaving a shown value untouched never rounds it to the shown digits.
  d.SM[2] = 2345.678;
  f->FormActivate();
  f->CategoryPart()->MaskEdit3Exit();
  f->CategoryPart()->ChooseCategory(1);
  f->CategoryPart()->ChooseCategory(2);
  EXPECT_EQ(d.SM[2], 2345.678);
  // OK: the zero conductivity points of category 2 are refused, and the
  // form shows that category.
  f->CategoryPart()->ChooseCategory(1);
  RecordedMessages().clear();
  f->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(913)}));
  EXPECT_EQ(f->CategoryPart()->VisibleCategory(), 2);
  SetRecordedAnswer(mrYes);
  f->CategoryPart()->SpinEdit2->setValue(1);
  Model().ResultsValid = true;
  RecordedMessages().clear();
  f->BitBtn1Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Model().ResultsValid);
  QApplication::processEvents();
  EXPECT_TRUE(Geometrie3D.isNull());
}

// A block or table cell whose text reads as no number is refused as a field
// refuses it: the model keeps its value, the cell shows it again and the
// refusal is said once the edit has ended. Either decimal separator reads.
TEST_F(Geometry3DFormTest, CellsRefuseTextThatReadsAsNoNumberAndKeepTheValue) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  struct Cell {
    const char* name;
    bool integer;
    std::function<void(const QString&)> type;
    std::function<QString()> shown;
    std::function<double()> stored;
  };
  const std::vector<Cell> cells = {
      {"block length", false, [f](const QString& t) { TypeCell(f->StringGrid1, 1, 1, t); }, [f] { return ShownCell(f->StringGrid1, 1, 1); },
       [&d] { return d.BlokXCoord[0]; }},
      {"block intervals", true, [f](const QString& t) { TypeCell(f->StringGrid1, 1, 2, t); }, [f] { return ShownCell(f->StringGrid1, 1, 2); },
       [&d] { return static_cast<double>(d.NXBlok[0]); }},
      {"conductivity temperature", false, [f](const QString& t) { TypeCell(f->CategoryPart()->HyperGrid1, 1, 1, t); },
       [f] { return ShownCell(f->CategoryPart()->HyperGrid1, 1, 1); }, [&d] { return d.Labda[2][1].T; }},
      {"conductivity", false, [f](const QString& t) { TypeCell(f->CategoryPart()->HyperGrid1, 1, 2, t); },
       [f] { return ShownCell(f->CategoryPart()->HyperGrid1, 1, 2); }, [&d] { return d.Labda[2][1].V; }},
      {"specific heat", false, [f](const QString& t) { TypeCell(f->CategoryPart()->HyperGrid2, 1, 2, t); },
       [f] { return ShownCell(f->CategoryPart()->HyperGrid2, 1, 2); }, [&d] { return d.SW[2][1].V; }},
  };
  struct Typed {
    const char* text;
    std::optional<double> value;  // nothing: refused
  };
  // Letters are refused with the number, not dropped to take what is left
  // ("0.7x" is no 0.7, "5 mm" no 5).
  const std::vector<Typed> numbers = {{"1.234,5", {}}, {"abc", {}},    {"-", {}},      {"1E", {}},
                                      {"--1", {}},     {"0,25", 0.25}, {"0.25", 0.25}, {"2.5E-1", 0.25},
                                      {" 0,5 ", 0.5},  {"0.7x", {}},   {"5 mm", {}},   {"1a2", {}}};
  const std::vector<Typed> integers = {{"1 2", {}}, {"+", {}},   {"abc", {}}, {"7", 7},
                                       {" 3 ", 3},  {"4 st", {}}, {"x6", {}}};
  for (const Cell& cell : cells) {
    for (const Typed& typed : cell.integer ? integers : numbers) {
      cell.type(cell.integer ? "4" : "0.5");
      RecordedMessages().clear();
      const double before = cell.stored();
      ASSERT_EQ(before, cell.integer ? 4 : 0.5) << cell.name;
      cell.type(typed.text);
      const std::vector<std::string> said = Messages();
      if (typed.value) {
        EXPECT_TRUE(said.empty()) << cell.name << " " << typed.text;
        EXPECT_DOUBLE_EQ(cell.stored(), *typed.value) << cell.name << " " << typed.text;
      } else {
        EXPECT_EQ(said, std::vector<std::string>{Txt(9504)}) << cell.name << " " << typed.text;
        EXPECT_EQ(cell.stored(), before) << cell.name << " " << typed.text;
        EXPECT_EQ(TextToNumber(S(cell.shown())), before) << cell.name << " " << typed.text;
      }
    }
  }
  // The density and the start temperature refuse it as well, the emptied
  // field too, and show the value kept again.
  struct Field {
    const char* name;
    QLineEdit* edit;
    void (CategoryPanel::*exit)();
    double* stored;
  };
  CategoryPanel* categories = f->CategoryPart();
  for (const Field& field :
       {Field{"density", categories->MaskEdit3, &CategoryPanel::MaskEdit3Exit, &d.SM[2]},
        Field{"start temperature", categories->MaskEdit5, &CategoryPanel::MaskEdit5Exit, &d.StartTemp[2]}}) {
    for (const Typed& typed : {Typed{"1.234,5", {}}, Typed{"2 400", {}}, Typed{"-", {}}, Typed{"", {}}, Typed{"1E", {}},
                               Typed{"2,5E3", 2500}, Typed{"1800", 1800}}) {
      *field.stored = 2100;
      f->FormActivate();
      RecordedMessages().clear();
      field.edit->setText(typed.text);
      (categories->*field.exit)();
      const std::vector<std::string> said = Messages();
      const double kept = typed.value ? *typed.value : 2100;
      EXPECT_EQ(*field.stored, kept) << field.name << " " << typed.text;
      if (typed.value) {
        EXPECT_TRUE(said.empty()) << field.name << " " << typed.text;
      } else {
        EXPECT_EQ(said, std::vector<std::string>{Txt(9504)}) << field.name << " " << typed.text;
        EXPECT_EQ(S(field.edit->text()), FormatNumber(2100, 8, 8, 3)) << field.name << " " << typed.text;
      }
    }
  }
  // A refused density leaves the start temperature typed beside it to be
  // taken when the category is left.
  d.SM[2] = 2100;
  f->FormActivate();
  f->CategoryPart()->MaskEdit3->setText("-");
  f->CategoryPart()->MaskEdit5->setText("35");
  RecordedMessages().clear();
  f->CategoryPart()->ChooseCategory(1);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
  EXPECT_EQ(d.SM[2], 2100);
  EXPECT_EQ(d.StartTemp[2], 35);
  f->CategoryPart()->ChooseCategory(2);
  // The comma reads as the separator with the point chosen, and the other
  // way round.
  NumberFormatSettings().DecimalSeparatorChoice = 2;
  ApplyNumberFormatSettings();
  RecordedMessages().clear();
  TypeCell(f->CategoryPart()->HyperGrid1, 1, 2, "1.5");
  TypeCell(f->StringGrid1, 1, 1, "0,125");
  EXPECT_EQ(d.Labda[2][1].V, 1.5);
  EXPECT_EQ(d.BlokXCoord[0], 0.125);
  EXPECT_TRUE(Messages().empty());
}

// A number that may group thousands ("2.400" with the comma chosen) is
// refused in a block or table cell with what it reads as, as in the other
// forms; the intervals of a block take a whole number only, and a number
// that is none is refused, not cut ("2.5" was 25 once its point was dropped).
TEST_F(Geometry3DFormTest, CellsRefuseANumberThatMayGroupThousandsAndIntervalsThatAreNotWhole) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  const auto twoWays = [](const std::string& typed, const std::string& decimal, const std::string& grouped) {
    return Txt(9505) + typed + Txt(9506) + decimal + Txt(9507) + grouped + Txt(9508);
  };
  const std::string notWhole = Txt(kTxtIntervalsNotWhole);
  struct Case {
    const char* cell;
    int separatorChoice;  // 1 point, 2 comma
    const char* typed;
    std::optional<double> value;  // nothing: refused with `said`
    std::string said;
  };
  const std::vector<Case> cases = {
      {"length", 2, "2.400", {}, twoWays("2.400", "2,4", "2400")},
      {"length", 1, "1,000", {}, twoWays("1,000", "1", "1000")},
      {"length", 2, "12.345.678", {}, Txt(9505) + "12.345.678" + Txt(9509) + "12345678" + Txt(9508)},
      {"length", 2, "2,400", 2.4, ""},
      {"length", 2, "0.400", 0.4, ""},
      {"length", 1, "22,50", 22.5, ""},
      {"conductivity", 2, "1.500", {}, twoWays("1.500", "1,5", "1500")},
      {"conductivity", 1, "1.500", 1.5, ""},
      {"specific heat", 1, "1,100", {}, twoWays("1,100", "1.1", "1100")},
      {"specific heat", 2, "1100,5", 1100.5, ""},
      {"intervals", 2, "3.000", {}, twoWays("3.000", "3", "3000")},
      {"intervals", 1, "2.5", {}, notWhole},
      {"intervals", 2, "2,5", {}, notWhole},
      {"intervals", 1, "1e30", 2147483647.0, ""},  // held at the int range; the node limit refuses it
      {"intervals", 1, "6,0", 6, ""},
      {"intervals", 1, "-3", -3, ""},  // the block check names it
  };
  struct Cell {
    QTableWidget* grid;
    int column;
    std::function<double()> stored;
  };
  const std::map<std::string, Cell> cells = {
      {"length", {f->StringGrid1, 1, [&d] { return d.BlokXCoord[0]; }}},
      {"intervals", {f->StringGrid1, 2, [&d] { return static_cast<double>(d.NXBlok[0]); }}},
      {"conductivity", {f->CategoryPart()->HyperGrid1, 2, [&d] { return d.Labda[2][1].V; }}},
      {"specific heat", {f->CategoryPart()->HyperGrid2, 2, [&d] { return d.SW[2][1].V; }}},
  };
  for (const Case& c : cases) {
    const Cell& cell = cells.at(c.cell);
    NumberFormatSettings().DecimalSeparatorChoice = c.separatorChoice;
    ApplyNumberFormatSettings();
    TypeCell(cell.grid, 1, cell.column, "4");
    RecordedMessages().clear();
    TypeCell(cell.grid, 1, cell.column, c.typed);
    const std::vector<std::string> said = Messages();
    if (c.value) {
      EXPECT_TRUE(said.empty()) << c.cell << " " << c.typed;
      EXPECT_DOUBLE_EQ(cell.stored(), *c.value) << c.cell << " " << c.typed;
    } else {
      EXPECT_EQ(said, std::vector<std::string>{c.said}) << c.cell << " " << c.typed;
      EXPECT_EQ(cell.stored(), 4) << c.cell << " " << c.typed;
      EXPECT_EQ(TextToNumber(S(ShownCell(cell.grid, 1, cell.column))), 4) << c.cell << " " << c.typed;
    }
  }
  EXPECT_EQ(notWhole, "The number of distances has to be a whole number; the previous value is kept.");
}

// Typed by keys as a user types, the letters stay in the cell's editor until
// the edit ends; then the edit is refused whole and the cell shows its value.
TEST_F(Geometry3DFormTest, LettersTypedIntoACellStayUntilTheEditIsRefused) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  struct Cell {
    QTableWidget* grid;
    int column;
    const char* typed;
    std::function<double()> stored;
  };
  const Cell cells[] = {
      {f->StringGrid1, 1, "5 mm", [&d] { return d.BlokXCoord[0]; }},
      {f->StringGrid1, 2, "8 st", [&d] { return static_cast<double>(d.NXBlok[0]); }},
      {f->CategoryPart()->HyperGrid1, 1, "20 C", [&d] { return d.Labda[2][1].T; }},
      {f->CategoryPart()->HyperGrid2, 2, "1000 J", [&d] { return d.SW[2][1].V; }},
  };
  for (const Cell& cell : cells) {
    const double before = cell.stored();
    const QString shown = ShownCell(cell.grid, 1, cell.column);
    const QModelIndex at = cell.grid->model()->index(0, cell.column);
    cell.grid->setFocus();
    cell.grid->setCurrentIndex(at);
    cell.grid->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(cell.grid->indexWidget(at));
    ASSERT_TRUE(editor) << cell.typed;
    editor->selectAll();
    QTest::keyClicks(editor, cell.typed);
    EXPECT_EQ(S(editor->text()), cell.typed);
    RecordedMessages().clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // Enter ends the edit from the event loop
    EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)}) << cell.typed;
    EXPECT_EQ(cell.stored(), before) << cell.typed;
    EXPECT_EQ(ShownCell(cell.grid, 1, cell.column), shown) << cell.typed;
  }
}

TEST_F(Geometry3DFormTest, CountTabsCopyAndDescription) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(3);
  f->CategoryPart()->Memo1->setPlainText("one\ntwo");
  EXPECT_EQ(CategoryDescription(d, 3), (std::vector<std::string>{"one", "two"}));
  // Changing the count leaves category 1 selected and shown.
  f->CategoryPart()->SpinEdit1->setValue(4);
  EXPECT_EQ(f->CategoryPart()->TabControl1->count(), 4);
  EXPECT_EQ(f->CategoryPart()->VisibleCategory(), 1);
  EXPECT_EQ(d.TekenenCategorie.size(), 4u);
  // Copy from a category that does not exist: text 241.
  f->CategoryPart()->SpinEdit1->setValue(3);
  f->CategoryPart()->ChooseCategory(1);
  f->CategoryPart()->MaskEdit6->setText("4");
  f->CategoryPart()->Button2Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(241)}));
  f->CategoryPart()->MaskEdit6->setText("3");
  const TColor colour = d.CategorieKleuren[0];
  f->CategoryPart()->Button2Click();
  EXPECT_EQ(CategoryDescription(d, 1), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(S(f->CategoryPart()->Memo1->toPlainText()), "one\ntwo");
  EXPECT_EQ(d.CategorieKleuren[0], colour);
  // One category: the wizard and the copy go away, the base list holds 1.
  SetRecordedAnswer(mrYes);
  f->CategoryPart()->SpinEdit1->setValue(1);
  EXPECT_FALSE(f->NodePart()->BitBtn7->isEnabled());
  EXPECT_FALSE(f->CategoryPart()->Panel6->isVisibleTo(f));
  EXPECT_FALSE(f->ComboBox1->isEnabled());
  EXPECT_EQ(f->ComboBox1->count(), 1);
  // Missing windows answer with a clear message.
  RecordedMessages().clear();
  f->BitBtn7Click();
  f->SpeedButton10Click();
  f->OpenPicture(5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtNoWizardYet), Txt(kTxtNo3DViewYet), Txt(kTxtNoGraphWindow)}));
  // With the graph window present the picture sets the choice first.
  int opened = 0;
  Links().openGraphWindow = [&](QWidget*) { ++opened; };
  f->OpenPicture(6);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Model().GraphKind, 6);
  EXPECT_EQ(Model().GraphLayer, 1);
}

TEST_F(Geometry3DFormTest, BaseCategoryOpensOnItsTab) {
  TData3D& d = Model().Data3D;
  d.BasisMatCat = 2;
  d.SM[2] = 1800;
  TGeometrie3D* f = Open();
  EXPECT_EQ(f->CategoryPart()->VisibleCategory(), 2);
  EXPECT_EQ(S(f->CategoryPart()->MaskEdit3->text()), FormatNumber(1800, 8, 8, 3));
  const auto before = d.SM;
  f->BitBtn1Click();
  EXPECT_EQ(d.SM, before);
}

TEST_F(Geometry3DFormTest, MaterialFilesSaveLoadAndADamagedFileChangesNothing) {
  QTemporaryDir dir;
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(1);
  f->CategoryPart()->Memo1->setPlainText("beton");
  f->CategoryPart()->SpinEdit2->setValue(2);
  TypeCell(f->CategoryPart()->HyperGrid1, 1, 1, "-20");
  TypeCell(f->CategoryPart()->HyperGrid1, 1, 2, "1.6");
  TypeCell(f->CategoryPart()->HyperGrid1, 2, 1, "100");
  TypeCell(f->CategoryPart()->HyperGrid1, 2, 2, "1.4");
  const std::string file = S(dir.filePath("beton.txt"));
  QString answer = QString::fromStdString(file);
  f->ChooseMaterialFile = [&](bool) { return answer; };
  f->BitBtn17Click();
  const std::string written = S(dir.filePath("beton.TempData"));
  ASSERT_TRUE(std::ifstream(written).good());
  EXPECT_EQ(ReadMaterialFolder(), S(dir.path()) + "/");

  f->CategoryPart()->ChooseCategory(3);
  answer = QString::fromStdString(written);
  f->BitBtn16Click();
  EXPECT_EQ(d.LabdaN[3], 2);
  EXPECT_EQ(d.Labda[3][1].T, -20);
  EXPECT_EQ(d.Labda[3][2].V, 1.4);
  EXPECT_EQ(CategoryDescription(d, 3), (std::vector<std::string>{"beton"}));
  EXPECT_EQ(S(f->windowTitle()), Txt(59) + written);
  EXPECT_EQ(f->CategoryPart()->HyperGrid1->rowCount(), 2);

  // A file that breaks off in its conductivity changes nothing.
  const std::string damaged = S(dir.filePath("damaged.TempData"));
  {
    std::ifstream in(written, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(damaged, std::ios::binary) << text.substr(0, text.find("Temperature   Specific"));
  }
  f->CategoryPart()->ChooseCategory(2);
  const auto labda = Pairs(d.Labda), sw = Pairs(d.SW);
  const auto sm = d.SM;
  const QString memo = f->CategoryPart()->Memo1->toPlainText();
  RecordedMessages().clear();
  EXPECT_FALSE(f->LoadMaterialFromFile(damaged));
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtCategoryFileUnreadable) +
                                                  Txt(kTxtCategoryFileConductivity) + "\n" + damaged}));
  EXPECT_EQ(Pairs(d.Labda), labda);
  EXPECT_EQ(Pairs(d.SW), sw);
  EXPECT_EQ(d.SM, sm);
  EXPECT_EQ(f->CategoryPart()->Memo1->toPlainText(), memo);

  // A write into a folder that does not exist says so.
  RecordedMessages().clear();
  EXPECT_FALSE(f->CategoryPart()->SaveMaterialToFile(S(dir.filePath("no/such/x.TempData"))));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(Geometry3DFormTest, EurocodeFillsTheVisibleCategoryOfAnOpenFormOnly) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  f->OpenEurocode(1);
  ASSERT_TRUE(VolgensEurocode3D);
  VolgensEurocode3D->Calcareous->setChecked(true);
  VolgensEurocode3D->BitBtn1Click();
  VolgensEurocode3D->BitBtn1Click();  // twice gives the same
  EXPECT_EQ(d.LabdaN[2], 13);
  EXPECT_NEAR(d.Labda[2][1].V, 1.333028, 1e-6);
  EXPECT_NEAR(d.Labda[2][13].V, 0.5488, 1e-6);
  EXPECT_EQ(CategoryDescription(d, 2), (std::vector<std::string>{Txt(862), Txt(676)}));
  EXPECT_EQ(f->CategoryPart()->HyperGrid1->rowCount(), 13);

  f->OpenEurocode(2);
  ASSERT_TRUE(VolgensEurocode3D);
  EXPECT_EQ(S(VolgensEurocode3D->LabelEffect1->text()), Txt(168));  // the specific heat
  f->CategoryPart()->MaskEdit3->setText("1000");
  SetRecordedAnswer(mrYes);
  VolgensEurocode3D->Edit1->setText("5");
  VolgensEurocode3D->BitBtn1Click();
  SetRecordedAnswer(mrNo);
  // The limit of the moisture, the density and the description of the
  // calcareous fill, which the siliceous one replaces.
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages().front(), Txt(668));
  EXPECT_EQ(CategoryDescription(d, 2), (std::vector<std::string>{Txt(862), Txt(675)}));
  EXPECT_EQ(d.SWN[2], 15);
  EXPECT_NEAR(d.SW[2][3].V, 2020, 1e-9);
  EXPECT_EQ(d.SM[2], 2400);

  // The dialog goes with its form; one standing without a form fills
  // nothing and closes.
  f->BitBtn2Click();
  QApplication::processEvents();
  ASSERT_TRUE(Geometrie3D.isNull());
  EXPECT_TRUE(VolgensEurocode3D.isNull());
  const auto sw = Pairs(d.SW);
  OpenEurocode3DDialog(area_, false)->Edit1->setText("0");
  VolgensEurocode3D->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_EQ(Pairs(d.SW), sw);
  EXPECT_TRUE(VolgensEurocode3D.isNull());
}

// The Eurocode dialog fills the form that opened it: it closes with that
// form, however the form closes, so that it never fills a form opened
// later (on another problem, perhaps).
TEST_F(Geometry3DFormTest, TheEurocodeDialogClosesWithItsForm) {
  struct Road {
    const char* name;
    std::function<void(TGeometrie3D*)> close;
  };
  const Road roads[] = {
      {"Cancel", [](TGeometrie3D* f) { f->BitBtn2Click(); }},
      {"CloseBox", [](TGeometrie3D* f) { f->SubWindow()->close(); }},
      {"OK", [](TGeometrie3D* f) { f->BitBtn1Click(); }},
      {"OpenedAnew", [this](TGeometrie3D*) { ASSERT_TRUE(OpenGeometry3DForm(area_)); }},
  };
  for (const Road& road : roads) {
    for (const int code : {1, 2}) {
      TGeometrie3D* f = Open();
      f->OpenEurocode(code);
      ASSERT_TRUE(VolgensEurocode3D) << road.name;
      road.close(f);
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(Messages().empty()) << road.name;
      EXPECT_TRUE(VolgensEurocode3D.isNull()) << road.name << " " << code;
      EXPECT_EQ(Geometrie3D.isNull(), std::string(road.name) != "OpenedAnew") << road.name;
      for (QMdiSubWindow* w : area_->subWindowList())
        EXPECT_FALSE(w->isVisible() && w->widget() != Geometrie3D.data()) << road.name << " " << S(w->windowTitle());
      if (Geometrie3D) {
        Geometrie3D->BitBtn2Click();
        QApplication::processEvents();
      }
    }
  }
}

// The specific-heat fill comes with the concrete's density of 2400 kg/m3: a
// category holding another one, typed or stored, is asked first with the
// question the layers form asks; No keeps the density and fills the table
// all the same. The conductivity fill never asks.
TEST_F(Geometry3DFormTest, EurocodeSpecificHeatAsksBeforeItReplacesAnotherDensity) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  auto question = [](const std::string& density) {
    return Txt(kTxtEurocodeDensityOfCategory) + "2" + Txt(kTxtEurocodeDensityIs) + density +
           Txt(kTxtEurocodeDensityReplace);
  };
  f->OpenEurocode(2);
  ASSERT_TRUE(VolgensEurocode3D);
  for (const bool dutch : {true, false}) {
    SetLanguage(dutch);
    for (const int answer : {mrNo, mrYes}) {
      // No description of the category's own: only the density is asked
      // about.
      f->CategoryPart()->Memo1->clear();
      f->CategoryPart()->MaskEdit3->setText("2300");  // typed, not left
      d.SW[2] = {{}, {20, 900}};
      d.SWN[2] = 1;
      RecordedMessages().clear();
      SetRecordedAnswer(answer);
      VolgensEurocode3D->BitBtn1Click();
      SetRecordedAnswer(mrNo);
      EXPECT_EQ(Messages(), std::vector<std::string>{question("2.30E+3")}) << dutch << answer;
      EXPECT_EQ(d.SWN[2], 15);
      EXPECT_EQ(CategoryDescription(d, 2), (std::vector<std::string>{Txt(862), Txt(675)}));
      const double density = answer == mrYes ? 2400 : 2300;
      EXPECT_EQ(d.SM[2], density) << dutch << answer;
      EXPECT_EQ(TextToNumber(S(f->CategoryPart()->MaskEdit3->text())), density) << dutch << answer;
    }
  }
  EXPECT_EQ(Txt(kTxtEurocodeDensityOfCategory), "The specific mass of category ");
  // A density the category holds from elsewhere (a material file, the
  // model read) is asked about as well.
  d.SM[2] = 1800;
  f->FormActivate();
  RecordedMessages().clear();
  VolgensEurocode3D->BitBtn1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{question("1.80E+3")});
  EXPECT_EQ(d.SM[2], 1800);
  // A category of 2400 kg/m3 is not asked, nor is the conductivity fill.
  d.SM[2] = 2400;
  f->FormActivate();
  RecordedMessages().clear();
  VolgensEurocode3D->BitBtn1Click();
  f->CategoryPart()->MaskEdit3->setText("2300");
  f->OpenEurocode(1);
  VolgensEurocode3D->BitBtn1Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.SM[2], 2300);
  // The question comes with the filled table in sight, as in the layers form.
  int rowsWhenAsked = 0;
  SetMessageBoxPresenter([&](const std::string&, MsgKind, unsigned) {
    rowsWhenAsked = f->CategoryPart()->HyperGrid2->rowCount();
    return mrNo;
  });
  d.SW[2] = {{}, {20, 900}};
  d.SWN[2] = 1;
  f->FormActivate();
  f->OpenEurocode(2);
  VolgensEurocode3D->BitBtn1Click();
  SetMessageBoxPresenter({});
  EXPECT_EQ(rowsWhenAsked, 15);
  EXPECT_EQ(d.SM[2], 2300);
}

// A moisture content that reads as no number, or two ways, fills nothing
// (not the table of 0 %): it is refused as the layers' dialog refuses it.
TEST_F(Geometry3DFormTest, EurocodeRefusesAMoistureThatIsNoNumber) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  f->CategoryPart()->ChooseCategory(2);
  f->OpenEurocode(2);
  ASSERT_TRUE(VolgensEurocode3D);
  for (const char* typed : {"-", "abc", "1,500"}) {
    d.SW[2] = {{}, {20, 900}};
    d.SWN[2] = 1;
    VolgensEurocode3D->Edit1->setText(typed);
    RecordedMessages().clear();
    VolgensEurocode3D->BitBtn1Click();
    ASSERT_EQ(Messages().size(), 1u) << typed;
    EXPECT_EQ(d.SWN[2], 1) << typed;
    EXPECT_EQ(d.SW[2][1].V, 900) << typed;
  }
  // The readings of a number that may group thousands are shown.
  EXPECT_NE(Messages()[0].find("1500"), std::string::npos) << Messages()[0];
  VolgensEurocode3D->Edit1->setText("1.5");
  RecordedMessages().clear();
  VolgensEurocode3D->BitBtn1Click();
  EXPECT_EQ(d.SWN[2], 15);
}

// Every fill writes its two lines as the category's description: the
// category's own description is asked about first, with the question the
// layers form asks, after the density; No keeps it and fills the table all
// the same. An empty description, or the fill's own lines, are not asked
// about.
TEST_F(Geometry3DFormTest, EurocodeAsksBeforeItReplacesTheCategorysOwnDescription) {
  TGeometrie3D* f = Open();
  TData3D& d = Model().Data3D;
  CategoryPanel* categories = f->CategoryPart();
  categories->ChooseCategory(3);
  f->OpenEurocode(1);
  ASSERT_TRUE(VolgensEurocode3D);
  const std::vector<std::string> fill = {Txt(862), Txt(675)};
  RecordedMessages().clear();
  VolgensEurocode3D->BitBtn1Click();  // the description is empty
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(CategoryDescription(d, 3), fill);
  EXPECT_EQ(S(categories->Memo1->toPlainText()), Txt(862) + "\n" + Txt(675));
  VolgensEurocode3D->BitBtn1Click();  // it is the fill's own
  EXPECT_TRUE(Messages().empty());

  const std::string own = "Column C45/55, cover 40 mm";
  const std::string question = Txt(kTxtEurocodeDescriptionOfCategory) + "3" + Txt(kTxtEurocodeDescriptionIs) + own +
                               " / mesh 150 mm" + Txt(kTxtEurocodeDescribedAs) + Txt(862) + " / " + Txt(675) +
                               Txt(kTxtEurocodeReplaceDescription);
  for (const int answer : {mrNo, mrYes}) {
    categories->Memo1->setPlainText(QString::fromStdString(own + "\nmesh 150 mm\n"));
    d.LabdaN[3] = 1;
    categories->ChooseCategory(3);
    RecordedMessages().clear();
    SetRecordedAnswer(answer);
    VolgensEurocode3D->BitBtn1Click();
    SetRecordedAnswer(mrNo);
    EXPECT_EQ(Messages(), std::vector<std::string>{question}) << answer;
    EXPECT_EQ(d.LabdaN[3], 13) << answer;
    // No keeps the description as it stands, its blank last line too.
    const std::vector<std::string> kept = {own, "mesh 150 mm", ""};
    EXPECT_EQ(CategoryDescription(d, 3), answer == mrYes ? fill : kept) << answer;
    EXPECT_EQ(S(categories->Memo1->toPlainText()),
              answer == mrYes ? Txt(862) + "\n" + Txt(675) : own + "\nmesh 150 mm\n")
        << answer;
  }

  // The specific heat asks about the density first, then the description,
  // with the filled table in sight; No to both keeps both.
  f->OpenEurocode(2);
  ASSERT_TRUE(VolgensEurocode3D);
  categories->Memo1->setPlainText(QString::fromStdString(own));
  categories->MaskEdit3->setText("2300");
  std::vector<std::string> asked;
  std::vector<int> rowsWhenAsked;
  SetMessageBoxPresenter([&](const std::string& msg, MsgKind, unsigned) {
    asked.push_back(msg);
    rowsWhenAsked.push_back(categories->HyperGrid2->rowCount());
    return mrNo;
  });
  VolgensEurocode3D->BitBtn1Click();
  SetMessageBoxPresenter({});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].rfind(Txt(kTxtEurocodeDensityOfCategory) + "3", 0), 0u) << asked[0];
  EXPECT_EQ(asked[1], Txt(kTxtEurocodeDescriptionOfCategory) + "3" + Txt(kTxtEurocodeDescriptionIs) + own +
                               Txt(kTxtEurocodeDescribedAs) + Txt(862) + " / " + Txt(675) +
                               Txt(kTxtEurocodeReplaceDescription));
  EXPECT_EQ(rowsWhenAsked, (std::vector<int>{15, 15}));
  EXPECT_EQ(d.SWN[3], 15);
  EXPECT_EQ(d.SM[3], 2300);
  EXPECT_EQ(CategoryDescription(d, 3), std::vector<std::string>{own});
  SetLanguage(true);
  EXPECT_EQ(Txt(kTxtEurocodeDescriptionOfCategory), "De beschrijving van categorie ");
  SetLanguage(false);
}

TEST_F(Geometry3DFormTest, NodeDialogWritesTheNodeItWasOpenedFor) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  int redraws = 0;
  Links().redraw3DView = [&] { ++redraws; };
  TKalorvistoMateriaalCategorie* dlg = OpenMaterialCategoryDialog(area_, 7);
  EXPECT_EQ(S(dlg->Label2->text()), Txt(941) + "1");
  EXPECT_EQ(dlg->ComboBox1->count(), 3);
  dlg->ComboBox1->setEditText("4");
  dlg->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(943)}));
  dlg->ComboBox1->setCurrentIndex(1);
  dlg->BitBtn1Click();
  QApplication::processEvents();
  const TData3D& d = Model().Data3D;
  EXPECT_EQ(d.CategorieNummer[7], 2);
  for (int n = 1; n <= 54; ++n)
    if (n != 7) ASSERT_EQ(d.CategorieNummer[n], 1) << n;
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(KalorvistoMateriaalCategorie.isNull());

  // A mesh generated anew since the pick: the node is no longer that place.
  dlg = OpenMaterialCategoryDialog(area_, 54);
  f->TabControl2->setCurrentIndex(1);
  TypeCell(f->StringGrid1, 1, 2, "4");
  f->BitBtn4Click();
  RecordedMessages().clear();
  dlg->ComboBox1->setCurrentIndex(2);
  dlg->BitBtn1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtNodeGone)}));
  EXPECT_EQ(d.CategorieNummer[54], 1);
}

// After New the form shows the new problem's nodes in the new problem's
// category, also after a calculation prepared the mesh first (growing the
// node array), and its OK takes them: none of the replaced model's node
// categories is left, and no node is without one.
TEST_F(Geometry3DFormTest, AfterNewTheFormShowsAndTakesTheNewProblemsNodeCategories) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  TData3D& d = Model().Data3D;
  for (int n = 1; n <= 54; ++n) d.CategorieNummer[n] = static_cast<uint8_t>(n % 3 + 1);
  f->BitBtn1Click();
  QApplication::processEvents();
  ASSERT_TRUE(Geometrie3D.isNull());

  NewProblem();
  // The calculation's preparation of the mesh, as F9 runs it first.
  d.CategorieNummer.resize(static_cast<std::size_t>(d.NodeTotal()) + 1);
  bool failed = true;
  GenerateGrid(d, -1, failed);
  ASSERT_FALSE(failed);
  f = Open();
  QApplication::processEvents();
  const int n = d.NodeTotal();
  ASSERT_GT(n, 54);
  for (int node : {1, 2, 3, 54, 55, n}) EXPECT_EQ(NodeCell(f, node, 2).trimmed(), "1") << node;
  RecordedMessages().clear();
  f->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_TRUE(Geometrie3D.isNull());
  ASSERT_EQ(d.CategorieNummer.size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(std::count(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), uint8_t{1}), n);
}

// The node dialog names the node it changes, with its coordinates, and
// its caption names it too. A category chosen in it and not confirmed is
// input that a command asks about before it saves, calculates or replaces
// the problem: Yes gives the node the category, No leaves it, Cancel keeps
// the dialog and the command does nothing. The category the node has, or
// no choice at all, holds nothing.
TEST_F(Geometry3DFormTest, TheNodeDialogSaysWhichNodeAndAsksAboutACategoryNotConfirmed) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);  // 6 × 3 × 3 nodes: node 17 is (i, j, k) = (2, 3, 2)
  f->BitBtn1Click();
  QApplication::processEvents();
  const TData3D& d = Model().Data3D;
  const VectorType& p = d.RasterCoordinaten[1][2][1];
  const auto trimmed = [](double v) { return QString::fromStdString(FormatNumber(v, 8, 8, 4)).trimmed(); };
  for (const bool dutch : {true, false}) {
    SetLanguage(dutch);
    TKalorvistoMateriaalCategorie* dlg = OpenMaterialCategoryDialog(area_, 17);
    EXPECT_EQ(S(dlg->Label1->text()), Txt(936) + "17; " + Txt(937) + ": (" + S(trimmed(p.x)) + "; " +
                                          S(trimmed(p.y)) + "; " + S(trimmed(p.z)) + ")");
    EXPECT_TRUE(dlg->windowTitle().endsWith(QString::fromStdString(Txt(936)) + "17")) << S(dlg->windowTitle());
    EXPECT_TRUE(dlg->windowTitle().startsWith(QString::fromStdString(Txt(944))));
    CloseOpenSingleChild(KalorvistoMateriaalCategorie);
  }
  SetLanguage(false);

  const struct {
    const char* name;
    int chosen;      // box index chosen, or -1 for none
    int answer;      // to the question, when one is asked
    bool asked;
    bool goesOn;     // the command goes on
    int category;    // node 17 afterwards
    bool dialogStays;
  } cases[] = {
      {"Untouched", -1, mrYes, false, true, 1, true},
      {"TheCategoryItHas", 0, mrYes, false, true, 1, true},
      {"TakenByYes", 2, mrYes, true, true, 3, false},
      {"GivenUpByNo", 2, mrNo, true, true, 1, false},
      {"KeptByCancel", 1, mrCancel, true, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model().Data3D.CategorieNummer[17] = 1;
    TKalorvistoMateriaalCategorie* dlg = OpenMaterialCategoryDialog(area_, 17);
    if (c.chosen >= 0) {
      dlg->ComboBox1->setCurrentIndex(c.chosen == 0 ? 1 : 0);  // a choice, then the one of the case
      dlg->ComboBox1->setCurrentIndex(c.chosen);
    }
    const std::string question = S(UnconfirmedInputQuestion(dlg->windowTitle()));
    RecordedMessages().clear();
    SetRecordedAnswer(c.answer);
    EXPECT_EQ(SettleInputForms(), c.goesOn);
    QApplication::processEvents();
    const std::vector<std::string> asked = Messages();
    EXPECT_EQ(!asked.empty(), c.asked);
    if (!asked.empty()) EXPECT_EQ(asked[0], question);
    EXPECT_EQ(d.CategorieNummer[17], c.category);
    EXPECT_EQ(!KalorvistoMateriaalCategorie.isNull(), c.dialogStays);
    CloseOpenSingleChild(KalorvistoMateriaalCategorie);
    QApplication::processEvents();
  }
  SetRecordedAnswer(mrNo);
}

// A node given another category in the node dialog of the 3D view is a
// changed problem: the stored results are no longer its results and the
// change is to be saved. The category it already has changes nothing.
TEST_F(Geometry3DFormTest, ANodeCategoryChangedInItsDialogChangesTheProblemAndItsResults) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  f->BitBtn1Click();
  QApplication::processEvents();
  ProblemModel& m = Model();
  m.ResultsValid = true;
  m.ProblemModified = false;
  TKalorvistoMateriaalCategorie* dlg = OpenMaterialCategoryDialog(area_, 7);
  dlg->ComboBox1->setCurrentIndex(0);  // category 1, as the node has
  dlg->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_FALSE(m.ProblemModified);
  dlg = OpenMaterialCategoryDialog(area_, 7);
  dlg->ComboBox1->setCurrentIndex(1);
  dlg->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_EQ(m.Data3D.CategorieNummer[7], 2);
  EXPECT_FALSE(m.ResultsValid);
  EXPECT_TRUE(m.ProblemModified);
}

// Generate grid gives every node the base category and then the volumes
// the model holds once more, as "Generate ALL volumes at once" does: the
// nodes the report lists under a volume's category are those the
// calculation takes in it, and a message says so. A volume whose check
// fails is left out, after its own message.
TEST_F(Geometry3DFormTest, GenerateGridAppliesTheStoredVolumesAgainAndSaysSo) {
  TData3D& d = Model().Data3D;
  // A rod of category 2 along Z at x = 0.3, y = 0.05, and a layer of
  // category 3 over x = 0.4 and 0.5 (the small mesh: x 0..0.5 in 0.1, y and
  // z in 0.05 steps).
  d.NVolumesCilinder = 1;
  d.CilinderVorm.Coordinaten = {{VectorType{0.3, 0.05, 0}, VectorType{0.3, 0.05, 0.1}}};
  d.CilinderVorm.Straal = {0.01};
  d.CilinderCategorie = {2};
  d.NVolumesLagen = 1;
  d.LagenVorm.Richting = {0};
  d.LagenVorm.LaagsteWaarde = {0.35};
  d.LagenVorm.HoogsteWaarde = {0.55};
  d.LagenVormCategorie = {3};
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  auto count = [&d](int c) { return std::count(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), c); };
  EXPECT_EQ(count(2), 3);
  EXPECT_EQ(count(3), 18);
  EXPECT_EQ(count(1), 54 - 21);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(2300) + "1" + Txt(2301) + Txt(838) + Txt(2302) + Txt(2303) +
                                                  "1, " + Txt(2305) + "1" + Txt(2306)}));
  // Every category is drawn, and no volume outline stays switched on.
  EXPECT_EQ(d.TekenenCategorie, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(d.LagenGeneren || d.CilinderGeneren || d.Volume8PuntenGeneren || d.AllesTegelijkGenereren);

  // A cylinder of radius 0 is refused with its own message; the layer is
  // applied still.
  d.CilinderVorm.Straal = {0};
  RecordedMessages().clear();
  f->BitBtn4Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Straal van cylinder nr. 1 moet groter dan nul zijn",
                                                  Txt(2300) + "1" + Txt(2301) + Txt(838) + Txt(2302) + Txt(2303) +
                                                      "1" + Txt(2306)}));
  EXPECT_EQ(count(2), 0);
  EXPECT_EQ(count(3), 18);

  // Without volumes the grid is the base category alone, and nothing is said.
  d.NVolumesCilinder = d.NVolumesLagen = 0;
  RecordedMessages().clear();
  f->BitBtn4Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(count(1), 54);
}

TEST_F(Geometry3DFormTest, AMillionNodesOpenAndScrollWithoutRowsOfTheirOwn) {
  TData3D& d = Model().Data3D;
  d.NXBlok = d.NYBlok = d.NZBlok = {99};
  ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  d.CategorieNummer[1'000'000] = 2;
  TGeometrie3D* f = Open();
  EXPECT_EQ(f->NodePart()->NodeTable()->rowCount(), 1'000'000);
  QTableView* nodes = f->NodePart()->StringGrid2;
  nodes->scrollToBottom();
  QApplication::processEvents();
  EXPECT_EQ(nodes->verticalScrollBar()->value(), nodes->verticalScrollBar()->maximum());
  EXPECT_EQ(S(NodeCell(f, 1'000'000, 0)), "1000000");
  EXPECT_EQ(S(NodeCell(f, 1'000'000, 2)), "2");
  f->NodePart()->ComboBox2->setCurrentIndex(1);
  f->ComboBox2Change();
  EXPECT_EQ(Listed(f), (std::vector<uint32_t>{1'000'000}));
}

TEST_F(Geometry3DFormTest, TextsFollowTheLanguage) {
  TGeometrie3D* f = Open();
  SetLanguage(true);
  f->FormActivate();
  EXPECT_EQ(S(f->windowTitle()), TextIn(767, true));
  EXPECT_EQ(S(f->BitBtn4->text()), TextIn(771, true));
  EXPECT_EQ(S(f->CategoryPart()->TabControl1->tabText(0)), "Categorie 1");
  SetLanguage(false);
  f->FormActivate();
  EXPECT_EQ(S(f->CategoryPart()->TabControl1->tabText(0)), "Category 1");
  for (int id : {767, 771, 778, 913, 949, 962, 1103, 941, 942, 943, 944, static_cast<int>(kTxtNodeGone)})
    EXPECT_FALSE(TextIn(id, true).empty() || TextIn(id, false).empty()) << id;
}

// Every caption a window shows: its title, labels, buttons, group titles,
// tabs and table headers.
std::vector<std::string> Captions(QWidget* window) {
  std::vector<std::string> out{S(window->windowTitle())};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(w)) out.push_back(S(l->text()));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out.push_back(S(b->text()));
    if (auto* g = qobject_cast<QGroupBox*>(w)) out.push_back(S(g->title()));
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) out.push_back(S(t->tabText(i)));
    if (auto* t = qobject_cast<QTableWidget*>(w))
      for (int c = 0; c < t->columnCount(); ++c)
        if (t->horizontalHeaderItem(c)) out.push_back(S(t->horizontalHeaderItem(c)->text()));
  }
  out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
  return out;
}

// A caption that is a name of the program's code rather than a text of the
// table: a word run into a number ("Categorie1", "Label3") or a run of
// capitalised words without a blank ("VolgensEurocode3D").
bool LooksLikeAComponentName(const std::string& caption) {
  static const std::regex wordAndNumber("^[A-Za-z]+[0-9]+$");
  static const std::regex joinedWords("^T?[A-Z][a-z]+([A-Z][a-z]*)+[0-9A-Z]*$");
  return std::regex_match(caption, wordAndNumber) || std::regex_match(caption, joinedWords);
}

// The windows of the 3D model input show every caption from the text table
// in the language chosen: none is a component name, and the Eurocode
// dialog, whose every caption has a text of its own in each language, shows
// no caption alike in Dutch and English (an untranslated word, as a Dutch
// "Pastoe" on the English dialog was).
TEST_F(Geometry3DFormTest, NoCaptionOfTheModelWindowsIsAComponentName) {
  std::map<bool, std::vector<std::string>> eurocode, specificHeat;
  for (const bool dutch : {true, false}) {
    SetLanguage(dutch);
    TGeometrie3D* f = Open();
    QApplication::processEvents();
    std::vector<std::pair<std::string, std::vector<std::string>>> windows{{"model form", Captions(f)}};
    for (const bool conductivity : {true, false}) {
      TVolgensEurocode3D* ec = OpenEurocode3DDialog(area_, conductivity);
      QApplication::processEvents();
      const std::vector<std::string> captions = Captions(ec);
      windows.push_back({"Eurocode dialog", captions});
      eurocode[dutch].insert(eurocode[dutch].end(), captions.begin(), captions.end());
      if (!conductivity) specificHeat[dutch] = captions;
      CloseOpenSingleChild(VolgensEurocode3D);
    }
    windows.push_back({"node dialog", Captions(OpenMaterialCategoryDialog(area_, 1))});
    CloseOpenSingleChild(KalorvistoMateriaalCategorie);
    for (const auto& [window, captions] : windows)
      for (const std::string& c : captions)
        EXPECT_FALSE(LooksLikeAComponentName(c)) << window << (dutch ? " (Dutch): " : " (English): ") << c;
    EXPECT_EQ(eurocode[dutch].front(), Txt(715) + "Eurocode EN 1992-1-2");
    EXPECT_NE(std::find(eurocode[dutch].begin(), eurocode[dutch].end(), Txt(673)), eurocode[dutch].end());
    delete Geometrie3D.data();
    QApplication::processEvents();
  }
  // A language switched while the dialog is open reaches it at once.
  TVolgensEurocode3D* ec = OpenEurocode3DDialog(area_, false);
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(ec, &change);
  EXPECT_EQ(Captions(ec), specificHeat[true]);
  CloseOpenSingleChild(VolgensEurocode3D);
  SetLanguage(false);
  ASSERT_EQ(eurocode[true].size(), eurocode[false].size());
  for (std::size_t i = 0; i < eurocode[true].size(); ++i)
    EXPECT_NE(eurocode[true][i], eurocode[false][i]) << "the same in both languages: " << eurocode[true][i];
  EXPECT_FALSE(LooksLikeAComponentName("Categorie 1"));
  EXPECT_TRUE(LooksLikeAComponentName("Categorie1"));
  EXPECT_TRUE(LooksLikeAComponentName("VolgensEurocode3D"));
}

TEST_F(Geometry3DFormTest, ALanguageSwitchedWhileOpenRenewsEveryCaption) {
  TGeometrie3D* f = Open();
  f->CategoryPart()->MaskEdit3->setText("1800");  // typed, not yet left
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(f, &change);
  EXPECT_EQ(S(f->BitBtn2->text()), TextIn(290, true));
  EXPECT_EQ(S(f->Label21->text()), TextIn(948, true) + "X-" + TextIn(770, true));
  EXPECT_EQ(S(f->CategoryPart()->Label6->text()), TextIn(773, true) + "1");
  EXPECT_EQ(S(f->StringGrid1->horizontalHeaderItem(2)->text()), TextIn(960, true));
  // What was typed before the switch is kept, not overwritten by the model.
  EXPECT_DOUBLE_EQ(Model().Data3D.SM[1], 1800);
}

// In both languages every direction tab and every block-grid header fits:
// the mesh part is made as wide as its grid needs.
TEST_F(Geometry3DFormTest, MeshPartShowsEveryTabAndHeaderWhole) {
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    TGeometrie3D* f = Open();
    QApplication::processEvents();
    QTabBar* tabs = f->TabControl2;
    for (int i = 0; i < tabs->count(); ++i)
      EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << dutch << " tab " << i;
    QTableWidget* grid = f->StringGrid1;
    const QFontMetrics fm(grid->horizontalHeader()->font());
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
      const QStringList words = grid->horizontalHeaderItem(c)->text().split(' ');
      int widestWord = 0;
      for (const QString& w : words) widestWord = std::max(widestWord, fm.horizontalAdvance(w));
      EXPECT_GE(grid->columnWidth(c), widestWord) << dutch << " column " << c;
      total += grid->columnWidth(c);
    }
    EXPECT_LE(total, grid->viewport()->width() + 1) << dutch;
    // Still whole when many blocks bring a scroll bar.
    TypeBlockCount(f, "60");
    QApplication::processEvents();
    EXPECT_LE(total, grid->viewport()->width() + 1) << dutch << " with a scroll bar";
    delete Geometrie3D.data();
  }
}

// The node table shows its column captions whole in either language, also
// when the screen format enlarges the fonts (125 %).
TEST_F(Geometry3DFormTest, NodeTableCaptionsAreWholeAtEveryScreenFormat) {
  const ScreenScalingTyp kept = ScreenScaling();
  Model().ScreenState.HDPI_Aware = false;
  ScreenScaling().AutomatischeSchermVerhouding = false;
  ScreenScaling().ScreenHeight = 1080;
  for (const int chosen : {1080, 1350})
    for (const bool dutch : {false, true}) {
      ScreenScaling().SchermHoogteVerhouding = chosen;
      SetLanguage(dutch);
      TGeometrie3D* f = Open();
      QApplication::processEvents();
      f->FormActivate();
      QHeaderView* header = f->NodePart()->StringGrid2->horizontalHeader();
      for (int c = 0; c < 3; ++c) {
        const QString caption = f->NodePart()->StringGrid2->model()->headerData(c, Qt::Horizontal).toString();
        const int text = header->fontMetrics().horizontalAdvance(caption);
        EXPECT_GE(f->NodePart()->StringGrid2->columnWidth(c), text + 8) << chosen << " " << dutch << " " << S(caption);
      }
      delete Geometrie3D.data();
    }
  ScreenScaling() = kept;
}

// On a screen 1080 or 1000 pixels high, at 100 and 125 %, in both
// languages, the form opened in the workspace of the maximized main window
// shows every control and every column caption whole and within reach,
// nothing behind a sideways scroll bar (the mesh part goes above the node
// part where the three do not fit in a row); the node table shows its
// category column whole beside its scroll bar.
class Geometry3DFormLayout : public Geometry3DFormTest, public ::testing::WithParamInterface<test::ScreenFormat> {};

TEST_P(Geometry3DFormLayout, EveryControlIsWholeAndWithinReach) {
  const test::ScreenFormat& format = GetParam();
  test::ScreenFormatScope scope(format);
  SetLanguage(format.dutch);
  TData3D& d = Model().Data3D;
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {1.0};
  d.NXBlok = d.NYBlok = d.NZBlok = {9};
  area_->resize(format.WorkspaceWidth(), format.WorkspaceHeight());
  QApplication::processEvents();
  TGeometrie3D* f = OpenGeometry3DForm(area_);
  f->BitBtn4Click();  // 1000 nodes: the node table scrolls
  QApplication::processEvents();
  // With KALORVISTO_SCREENSHOTS set to a folder, the workspace is pictured there.
  if (const char* out = std::getenv("KALORVISTO_SCREENSHOTS"))
    area_->grab().save(QString(out) + "/model3d-" + format.name + ".png");
  EXPECT_EQ(test::LayoutFaults(f, area_), std::vector<std::string>{});
  QTableView* nodes = f->NodePart()->StringGrid2;
  ASSERT_GT(nodes->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(nodes->horizontalScrollBar()->maximum(), 0) << "a column hides behind the scroll bar";
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    const QString caption = nodes->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(nodes->columnWidth(c), nodes->horizontalHeader()->fontMetrics().horizontalAdvance(caption) + 8)
        << S(caption);
    total += nodes->columnWidth(c);
  }
  EXPECT_LE(total, nodes->viewport()->width());
  for (QTableWidget* table : {f->CategoryPart()->HyperGrid1, f->CategoryPart()->HyperGrid2})
    for (int c = 0; c < table->columnCount(); ++c) {
      const QString caption = table->horizontalHeaderItem(c)->text();
      int widest = 0;
      for (const QString& word : caption.split(' '))
        widest = std::max(widest, table->horizontalHeader()->fontMetrics().horizontalAdvance(word));
      EXPECT_GE(table->columnWidth(c), widest + 6) << S(caption);
    }
  // Switched to the other language while it is open, the form still shows
  // everything whole.
  SetLanguage(!format.dutch);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(f, &change);
  // The new captions' layout requests reach the scroll area's body in two rounds.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(test::LayoutFaults(f, area_), std::vector<std::string>{}) << "after the language switch";
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, Geometry3DFormLayout, ::testing::ValuesIn(test::kScreenFormats),
                         [](const ::testing::TestParamInfo<test::ScreenFormat>& info) { return std::string(info.param.name); });

TEST_F(Geometry3DFormTest, TheFormComesBackWhereItWasLeft) {
  TGeometrie3D* f = Open();
  f->SubWindow()->move(40, 30);
  f->BitBtn2Click();
  QApplication::processEvents();
  ASSERT_TRUE(Geometrie3D.isNull());
  TGeometrie3D* again = OpenGeometry3DForm(area_);
  EXPECT_EQ(again->SubWindow()->pos(), QPoint(40, 30));
}

// Types a count into a spin field as a user does: the old text selected and
// replaced key by key, then Enter.
void TypeCount(QSpinBox* spin, const QString& text) {
  spin->setFocus();
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClicks(spin, text);
  QTest::keyClick(spin, Qt::Key_Return);
}

TEST_F(Geometry3DFormTest, TypedCountsOutsideTheirRangeChangeNothingAndSaySo) {
  TData3D& d = Model().Data3D;
  d.LabdaN[1] = 13;
  d.Labda[1].resize(14);
  for (int p = 1; p <= 13; ++p) d.Labda[1][p] = {20.0 * p, 1.0 + p};
  SetCategoryDescription(d, 3, {"steel"});
  TGeometrie3D* f = Open();
  f->CategoryPart()->ChooseCategory(1);
  const auto labda = Pairs(d.Labda);
  // 16 categories: not 1 on the way to 16, but a message and nothing lost.
  RecordedMessages().clear();
  TypeCount(f->CategoryPart()->SpinEdit1, "16");
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(16, 1, 15)}));
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(f->CategoryPart()->SpinEdit1->value(), 3);
  EXPECT_EQ(f->CategoryPart()->TabControl1->count(), 3);
  EXPECT_EQ(CategoryDescription(d, 3), (std::vector<std::string>{"steel"}));
  // 30 points: the 13-point table stays whole.
  RecordedMessages().clear();
  TypeCount(f->CategoryPart()->SpinEdit2, "30");
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(30, 1, 25)}));
  EXPECT_EQ(d.LabdaN[1], 13);
  EXPECT_EQ(f->CategoryPart()->HyperGrid1->rowCount(), 13);
  EXPECT_EQ(Pairs(d.Labda), labda);
  // A count in range typed digit by digit is taken once, whole.
  RecordedMessages().clear();
  TypeCount(f->CategoryPart()->SpinEdit2, "20");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.LabdaN[1], 20);
  EXPECT_EQ(d.Labda[1][13].V, 14.0);
  TypeCount(f->CategoryPart()->SpinEdit1, "12");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.NCategorien, 12);
  EXPECT_EQ(CategoryDescription(d, 3), (std::vector<std::string>{"steel"}));
}

// Enter in a count field takes the count and nothing more: the form stays
// open and its OK check does not run, with material data incomplete or not.
TEST_F(Geometry3DFormTest, EnterInACountFieldOnlyTakesTheCount) {
  TGeometrie3D* f = Open();
  area_->setActiveSubWindow(f->SubWindow());
  BuildSmallMesh(f);
  QApplication::processEvents();
  RecordedMessages().clear();
  for (bool complete : {true, false}) {
    Model().Data3D.Labda[1][1] = {20, complete ? 1.5 : 0.0};
    f->Edit1->setFocus();
    f->Edit1->setText(complete ? "3" : "1");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->StringGrid1->rowCount(), complete ? 3 : 1) << complete;
    EXPECT_TRUE(Messages().empty()) << complete;
    ASSERT_FALSE(Geometrie3D.isNull()) << complete;
    EXPECT_TRUE(f->SubWindow()->isVisible()) << complete;
    for (QSpinBox* spin :
         {static_cast<QSpinBox*>(f->CategoryPart()->SpinEdit1), static_cast<QSpinBox*>(f->CategoryPart()->SpinEdit2)}) {
      TypeCount(spin, "4");
      EXPECT_TRUE(Messages().empty()) << complete;
      ASSERT_FALSE(Geometrie3D.isNull()) << complete;
    }
  }
}

// The block count is taken when typing ends: clearing the field to type
// another count drops nothing on the way; a count out of range says so and
// changes nothing; a lower count asks before it drops blocks that hold data.
struct BlockCountCase {
  const char* name;
  const char* typed;
  int answer;          // to the question before blocks holding data go
  int expectedCount;
  bool asked;
  bool outOfRange;
};
// The case's name in test listings, never its bytes.
void PrintTo(const BlockCountCase& c, std::ostream* os) { *os << c.name; }

class Geometry3DBlockCountTest : public Geometry3DFormTest, public ::testing::WithParamInterface<BlockCountCase> {};

TEST_P(Geometry3DBlockCountTest, TypedBlockCountKeepsTheBlocksUntilItIsTaken) {
  const BlockCountCase& c = GetParam();
  TGeometrie3D* f = Open();
  TypeBlockCount(f, "2");
  TypeCell(f->StringGrid1, 1, 1, "0.2");
  TypeCell(f->StringGrid1, 1, 2, "2");
  TypeCell(f->StringGrid1, 2, 1, "0.3");
  TypeCell(f->StringGrid1, 2, 2, "3");
  TData3D& d = Model().Data3D;
  RecordedMessages().clear();
  SetRecordedAnswer(c.answer);
  // Emptied as one does before typing, then typed: nothing happens yet.
  f->Edit1->clear();
  EXPECT_EQ(BlockCount(d, 0), 2);
  const QString typed = QString::fromStdString(c.typed);
  for (int i = 1; i <= typed.size(); ++i) f->Edit1->setText(typed.left(i));
  EXPECT_EQ(BlockCount(d, 0), 2);
  emit f->Edit1->editingFinished();
  const std::vector<std::string> messages = Messages();
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(BlockCount(d, 0), c.expectedCount);
  EXPECT_EQ(f->StringGrid1->rowCount(), c.expectedCount);
  EXPECT_EQ(S(f->Edit1->text()), std::to_string(c.expectedCount));
  std::vector<std::string> expected;
  if (c.asked) expected.push_back(Txt(9771) + c.typed + Txt(9772) + Txt(9677));
  if (c.outOfRange) expected.push_back(CountOutOfRangeMessage(std::stoll(c.typed), 1, kMaxMeshBlocks));
  EXPECT_EQ(messages, expected);
  // The blocks that stay keep their length and intervals.
  EXPECT_DOUBLE_EQ(BlockLengths(d, 0)[0], 0.2);
  EXPECT_EQ(BlockIntervals(d, 0)[0], 2);
  if (c.expectedCount >= 2) {
    EXPECT_DOUBLE_EQ(BlockLengths(d, 0)[1], 0.3);
    EXPECT_EQ(BlockIntervals(d, 0)[1], 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Geometry3DBlockCountTest,
    ::testing::Values(BlockCountCase{"More", "3", mrNo, 3, false, false},
                      BlockCountCase{"Zero", "0", mrYes, 2, false, true},
                      BlockCountCase{"AboveTheMaximum", "10001", mrYes, 2, false, true},
                      BlockCountCase{"FewerKept", "1", mrNo, 2, true, false},
                      BlockCountCase{"FewerConfirmed", "1", mrYes, 1, true, false}),
    [](const ::testing::TestParamInfo<BlockCountCase>& info) { return std::string(info.param.name); });

TEST_F(Geometry3DFormTest, LoweringACountAsksBeforeItDropsData) {
  TData3D& d = Model().Data3D;
  d.LabdaN[1] = 13;
  d.Labda[1].resize(14);
  for (int p = 1; p <= 13; ++p) d.Labda[1][p] = {20.0 * p, 1.0 + p};
  d.NVolumesLagen = 1;
  TGeometrie3D* f = Open();
  f->CategoryPart()->ChooseCategory(1);
  // No keeps the points and the count.
  RecordedMessages().clear();
  SetRecordedAnswer(mrNo);
  TypeCount(f->CategoryPart()->SpinEdit2, "3");
  EXPECT_EQ(Messages(), (std::vector<std::string>{PointCountQuestion(3)}));
  EXPECT_EQ(d.LabdaN[1], 13);
  EXPECT_EQ(f->CategoryPart()->SpinEdit2->value(), 13);
  EXPECT_EQ(f->CategoryPart()->HyperGrid1->rowCount(), 13);
  f->CategoryPart()->StoreTable(true);
  EXPECT_EQ(d.Labda[1][13].V, 14.0);
  RecordedMessages().clear();
  TypeCount(f->CategoryPart()->SpinEdit1, "1");
  EXPECT_EQ(Messages(), (std::vector<std::string>{CategoryCountQuestion(d, 1)}));
  EXPECT_NE(Messages()[0].find(Txt(kTxtLowerDropsVolumes)), std::string::npos);
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(d.NVolumesLagen, 1);
  EXPECT_EQ(f->CategoryPart()->SpinEdit1->value(), 3);
  EXPECT_EQ(d.SM[3], 2400);
  // Yes drops them.
  SetRecordedAnswer(mrYes);
  TypeCount(f->CategoryPart()->SpinEdit2, "3");
  f->CategoryPart()->StoreTable(true);
  EXPECT_EQ(d.LabdaN[1], 3);
  EXPECT_EQ(d.Labda[1].size(), 4u);
  // Points or categories that hold nothing go without a question.
  RecordedMessages().clear();
  TypeCount(f->CategoryPart()->SpinEdit1, "5");
  TypeCount(f->CategoryPart()->SpinEdit1, "3");
  TypeCount(f->CategoryPart()->SpinEdit2, "6");
  TypeCount(f->CategoryPart()->SpinEdit2, "3");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(d.LabdaN[1], 3);
}

TEST_F(Geometry3DFormTest, CancelPutsBackWhatTheFormFound) {
  TData3D& d = Model().Data3D;
  d.LabdaN[2] = 13;
  d.Labda[2].resize(14);
  for (int p = 1; p <= 13; ++p) d.Labda[2][p] = {20.0 * p, 1.0 + p};
  SetCategoryDescription(d, 3, {"steel"});
  d.SM[3] = 7850;
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  ASSERT_TRUE(TypeNodeCategory(f, 5, "3"));
  f->BitBtn1Click();
  QApplication::processEvents();
  ASSERT_TRUE(Geometrie3D.isNull());
  const TData3D before = d;
  f = Open();
  SetRecordedAnswer(mrYes);
  f->CategoryPart()->ChooseCategory(2);
  TypeCount(f->CategoryPart()->SpinEdit2, "3");
  f->CategoryPart()->ChooseCategory(1);
  TypeCount(f->CategoryPart()->SpinEdit1, "1");
  ASSERT_EQ(d.NCategorien, 1);
  TypeBlockCount(f, "3");
  TypeCell(f->StringGrid1, 3, 1, "0.1");
  TypeCell(f->StringGrid1, 3, 2, "2");
  f->BitBtn4Click();
  ASSERT_EQ(d.NX, 8);
  f->BitBtn2Click();
  QApplication::processEvents();
  EXPECT_TRUE(Geometrie3D.isNull());
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(Pairs(d.Labda), Pairs(before.Labda));
  EXPECT_EQ(d.LabdaN, before.LabdaN);
  EXPECT_EQ(d.SM, before.SM);
  EXPECT_EQ(CategoryDescription(d, 3), (std::vector<std::string>{"steel"}));
  EXPECT_EQ(d.AantalBlokkenXRichting, 2);
  EXPECT_EQ(d.NX, 6);
  EXPECT_EQ(d.CategorieNummer, before.CategorieNummer);
  EXPECT_EQ(d.CategorieNummer[5], 3);
  // The coordinates follow the blocks put back.
  ASSERT_EQ(d.RasterCoordinaten.size(), 6u);
  EXPECT_DOUBLE_EQ(d.RasterCoordinaten[5][0][0].x, 0.5);
  EXPECT_EQ(d.TekenenKnopen.size(), 54u);
}

// Every way of closing the form but OK gives the model back as the form
// found it, also with something still being typed: a count, a density or a
// cell whose editor is open is not taken after the model is given back (a
// press on Cancel ends the typing first, as any click does), nothing more is
// said, and the form opens again on the blocks it had, ready to generate.
struct PendingInput {
  const char* name;
  std::function<void(TGeometrie3D*)> type;
};
struct CloseRoad {
  const char* name;
  std::function<void(TGeometrie3D*, QMdiArea*)> close;
};
void PrintTo(const PendingInput& c, std::ostream* os) { *os << c.name; }
void PrintTo(const CloseRoad& c, std::ostream* os) { *os << c.name; }

void TypeInto(QWidget* field, const QString& text) {
  field->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->selectAll();
  QTest::keyClicks(field, text);
}
void TypeIntoCell(QAbstractItemView* view, const QModelIndex& at, const QString& text) {
  view->setFocus();
  view->setCurrentIndex(at);
  view->edit(at);
  QWidget* editor = view->indexWidget(at);
  ASSERT_TRUE(editor);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  QTest::keyClicks(editor, text);
}

const PendingInput kPendingInputs[] = {
    {"BlockCount", [](TGeometrie3D* f) { TypeInto(f->Edit1, "2"); }},
    {"CategoryCount", [](TGeometrie3D* f) { TypeInto(f->CategoryPart()->SpinEdit1, "5"); }},
    {"CategoryCountOutOfRange", [](TGeometrie3D* f) { TypeInto(f->CategoryPart()->SpinEdit1, "40"); }},
    {"PointCount", [](TGeometrie3D* f) { TypeInto(f->CategoryPart()->SpinEdit2, "4"); }},
    {"Density", [](TGeometrie3D* f) { TypeInto(f->CategoryPart()->MaskEdit3, "1800"); }},
    {"ConductivityCell",
     [](TGeometrie3D* f) {
       QTableWidget* table = f->CategoryPart()->HyperGrid1;
       TypeIntoCell(table, table->model()->index(0, 2), "7");
     }},
    {"BlockLengthCell",
     [](TGeometrie3D* f) { TypeIntoCell(f->StringGrid1, f->StringGrid1->model()->index(0, 1), "9"); }},
    {"NodeCategoryCell",
     [](TGeometrie3D* f) { TypeIntoCell(f->NodePart()->StringGrid2, f->NodePart()->NodeTable()->index(1, 2), "2"); }},
};

const CloseRoad kCloseRoads[] = {
    {"CancelClicked", [](TGeometrie3D* f, QMdiArea*) { QTest::mouseClick(f->BitBtn2, Qt::LeftButton); }},
    // The first Escape in an open cell editor only gives the cell back.
    {"Escape",
     [](TGeometrie3D*, QMdiArea*) {
       for (int i = 0; i < 2 && Geometrie3D && Geometrie3D->isVisible(); ++i)
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
     }},
    {"CloseBox", [](TGeometrie3D* f, QMdiArea*) { f->SubWindow()->close(); }},
    // Opened anew, the form first asks about what it holds; No gives it up,
    // as Cancel does.
    {"OpenedAnewFromTheMainWindow",
     [](TGeometrie3D* f, QMdiArea* area) {
       const QString question = UnconfirmedInputQuestion(f->windowTitle());
       SetRecordedAnswer(mrNo);
       OpenGeometry3DForm(area);
       SetRecordedAnswer(mrYes);
       auto& asked = RecordedMessages();
       asked.erase(std::remove_if(asked.begin(), asked.end(),
                                  [&](const RecordedMessage& m) { return m.text == question.toStdString(); }),
                   asked.end());
     }},
};

class Geometry3DCloseTest : public Geometry3DFormTest,
                            public ::testing::WithParamInterface<std::tuple<PendingInput, CloseRoad>> {};

TEST_P(Geometry3DCloseTest, EveryCloseButOkGivesTheModelBackUntyped) {
  const auto& [input, road] = GetParam();
  TData3D& d = Model().Data3D;
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
  d.NXBlok = d.NYBlok = d.NZBlok = {2};
  ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  d.LabdaN[1] = 3;
  d.Labda[1] = {{}, {20, 1.5}, {200, 1.2}, {400, 0.9}};
  Model().ProblemModified = false;
  const TData3D before = d;
  area_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_));
  TGeometrie3D* f = Open();
  area_->setActiveSubWindow(f->SubWindow());
  QApplication::processEvents();
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);  // were a count to be asked about, it would be dropped
  input.type(f);
  road.close(f, area_);
  QApplication::processEvents();
  EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(d.AantalBlokkenXRichting, 1);
  EXPECT_EQ(d.BlokXCoord, before.BlokXCoord);
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(d.LabdaN, before.LabdaN);
  EXPECT_EQ(Pairs(d.Labda), Pairs(before.Labda));
  EXPECT_EQ(d.SM, before.SM);
  EXPECT_EQ(d.CategorieNummer, before.CategorieNummer);
  EXPECT_FALSE(Model().ProblemModified);
  // The form opens again on its one block and generates the mesh.
  TGeometrie3D* again = Geometrie3D ? Geometrie3D.data() : Open();
  QApplication::processEvents();
  EXPECT_EQ(again->StringGrid1->rowCount(), 1);
  RecordedMessages().clear();
  again->BitBtn4Click();
  EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(d.NX, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Geometry3DCloseTest, ::testing::Combine(::testing::ValuesIn(kPendingInputs), ::testing::ValuesIn(kCloseRoads)),
    [](const ::testing::TestParamInfo<std::tuple<PendingInput, CloseRoad>>& info) {
      return CaseName(std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name);
    });

// A problem replaced while the form stays open (New, Open) is not given the
// state of the one before when the form is then cancelled.
TEST_F(Geometry3DFormTest, CancelAfterTheProblemWasReplacedKeepsTheNewProblem) {
  TGeometrie3D* f = Open();
  BuildSmallMesh(f);
  NewProblem();
  TData3D& d = Model().Data3D;
  d.AantalBlokkenXRichting = 3;
  d.BlokXCoord = {0.1, 0.1, 0.1};
  d.NXBlok = {2, 2, 2};
  f->SubWindow()->close();
  QApplication::processEvents();
  EXPECT_EQ(d.AantalBlokkenXRichting, 3);
  EXPECT_EQ(d.BlokXCoord, (std::vector<double>{0.1, 0.1, 0.1}));
  // Activated on the new problem, the form gives back that one.
  f = Open();
  NewProblem();
  d.AantalBlokkenXRichting = 2;
  d.BlokXCoord = {0.4, 0.4};
  d.NXBlok = {2, 2};
  f->FormActivate();
  SetRecordedAnswer(mrYes);
  TypeBlockCount(f, "1");
  ASSERT_EQ(d.AantalBlokkenXRichting, 1);
  f->BitBtn2Click();
  QApplication::processEvents();
  EXPECT_EQ(d.AantalBlokkenXRichting, 2);
  EXPECT_EQ(d.BlokXCoord, (std::vector<double>{0.4, 0.4}));
}

// A mesh generated while the form stays open is input the form has not
// confirmed: no stored result is of it, the form holds it for the commands to
// ask about, and the problem changes at OK; Cancel gives the problem back as
// the form found it. A change made before the form stays a change.
TEST_F(Geometry3DFormTest, AGeneratedMeshIsTheFormsInputUntilOkOrCancel) {
  Model().ProjectName = "/tmp/beam.Kalorvisto3D";
  Model().ProblemModified = false;
  TGeometrie3D* f = Open();
  EXPECT_FALSE(f->HoldsUnconfirmedInput());
  BuildSmallMesh(f);
  EXPECT_TRUE(f->HoldsUnconfirmedInput());
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_FALSE(Model().ResultsValid);
  f->BitBtn2Click();
  QApplication::processEvents();
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_EQ(Model().Data3D.AantalBlokkenXRichting, 1);

  f = Open();
  BuildSmallMesh(f);
  f->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_TRUE(Model().ProblemModified);
  EXPECT_EQ(Model().Data3D.AantalBlokkenXRichting, 2);

  f = Open();
  f->BitBtn2Click();
  QApplication::processEvents();
  EXPECT_TRUE(Model().ProblemModified) << "a change made before the form stays a change";
}

TEST_F(Geometry3DFormTest, TheFormComesBackWhollyWithinTheWorkspace) {
  // Left far to the right and low on a larger workspace, it comes back on a
  // smaller one wholly inside it, as large as it allows.
  TGeometrie3D* f = Open();
  f->SubWindow()->move(900, 700);
  f->BitBtn2Click();
  QApplication::processEvents();
  area_->resize(1300, 850);
  QApplication::processEvents();
  TGeometrie3D* again = OpenGeometry3DForm(area_);
  QApplication::processEvents();
  const QRect room(QPoint(0, 0), area_->viewport()->size());
  EXPECT_TRUE(room.contains(again->SubWindow()->geometry())) << again->SubWindow()->geometry().x() << ","
                                                             << again->SubWindow()->geometry().y();
}

TEST_F(Geometry3DFormTest, AMaximizedWindowStaysBehindTheOpeningForm) {
  QMdiSubWindow* big = AddWorkspaceChild(area_, new QLabel("report"), nullptr);
  big->showMaximized();
  QApplication::processEvents();
  TGeometrie3D* f = OpenGeometry3DForm(area_);
  QApplication::processEvents();
  EXPECT_FALSE(f->SubWindow()->isMaximized());
  EXPECT_TRUE(big->isMaximized());
  EXPECT_EQ(area_->activeSubWindow(), f->SubWindow());
  EXPECT_TRUE(QRect(QPoint(0, 0), area_->viewport()->size()).contains(f->SubWindow()->geometry()));
}

TEST_F(Geometry3DFormTest, TheWizardGoesWithItsForm) {
  Links().openCategoryWizard = [this] { OpenCategoryWizard(area_); };
  TGeometrie3D* f = Open();
  QApplication::processEvents();
  Links().openCategoryWizard();
  QApplication::processEvents();
  ASSERT_FALSE(GeneratieCategorien.isNull());
  f->BitBtn2Click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Geometrie3D.isNull());
  EXPECT_TRUE(GeneratieCategorien.isNull());
  for (QMdiSubWindow* w : area_->subWindowList()) EXPECT_FALSE(w->isVisible()) << S(w->windowTitle());
}

// A wizard that goes because its model form closes leaves what it stored
// to the form: the form's OK keeps the categories generated meanwhile, its
// Cancel gives back the model as the form found it.
TEST_F(Geometry3DFormTest, AWizardClosedWithItsFormLeavesItsDataToTheForm) {
  Links().openCategoryWizard = [this] { OpenCategoryWizard(area_); };
  TData3D& d = Model().Data3D;
  for (const bool ok : {true, false}) {
    TGeometrie3D* f = Open();
    BuildSmallMesh(f);
    const std::vector<uint8_t> before = d.CategorieNummer;
    Links().openCategoryWizard();
    ASSERT_FALSE(GeneratieCategorien.isNull());
    TGeneratieCategorien* w = GeneratieCategorien;
    w->SpinEdit3->setValue(1);
    d.LagenVorm.Richting[0] = 0;
    w->ShowLayer();
    w->StringGrid3->item(0, 0)->setText("0.35");
    w->StringGrid3->item(0, 1)->setText("0.55");
    const int category = ok ? 3 : 2;
    w->ComboBox4->setCurrentText(QString::number(category));
    w->BitBtn10Click();
    const auto inLayer = std::count(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), category);
    ASSERT_EQ(inLayer, 18) << ok;
    if (ok) f->BitBtn1Click();
    else f->BitBtn2Click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GeneratieCategorien.isNull());
    if (ok) {
      EXPECT_EQ(d.NVolumesLagen, 1);
      EXPECT_EQ(std::count(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), 3), 18);
    } else {
      EXPECT_EQ(d.LagenVormCategorie, (std::vector<uint8_t>{3}));  // the one the first OK kept
      EXPECT_EQ(d.CategorieNummer, before);
      EXPECT_EQ(std::count(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), 2), 0);
    }
  }
}

// The wizard button with a wizard already open, behind the form or
// minimized, brings that wizard to the front with the cells typed into it,
// stored or not.
TEST_F(Geometry3DFormTest, TheWizardButtonBringsTheOpenWizardBackWithItsCells) {
  Links().openCategoryWizard = [this] { OpenCategoryWizard(area_); };
  for (const bool minimized : {false, true}) {
    SCOPED_TRACE(minimized ? "minimized" : "behind the form");
    TGeometrie3D* f = Open();
    BuildSmallMesh(f);
    f->BitBtn7Click();
    QApplication::processEvents();
    ASSERT_FALSE(GeneratieCategorien.isNull());
    QPointer<TGeneratieCategorien> w = GeneratieCategorien;
    w->SpinEdit3->setValue(1);
    w->StringGrid3->item(0, 0)->setText("0.35");
    w->StringGrid3->item(0, 1)->setText("0.55");
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    if (minimized) sub->showMinimized();
    area_->setActiveSubWindow(f->SubWindow());
    QApplication::processEvents();
    ASSERT_NE(area_->activeSubWindow(), sub);

    f->BitBtn7Click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull()) << "the open wizard was replaced";
    EXPECT_EQ(GeneratieCategorien.data(), w.data());
    EXPECT_EQ(area_->activeSubWindow(), sub);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(S(w->StringGrid3->item(0, 0)->text()), "0.35");
    EXPECT_EQ(S(w->StringGrid3->item(0, 1)->text()), "0.55");
    EXPECT_EQ(w->SpinEdit3->value(), 1);
    f->BitBtn2Click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(GeneratieCategorien.isNull());
  }
}

TEST_F(Geometry3DFormTest, CategoryLabelsAreWholeOnTheWorkspaceOfASmallerScreen) {
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    area_->resize(1600, 900);
    TGeometrie3D* f = OpenGeometry3DForm(area_);
    QApplication::processEvents();
    for (QLabel* l : {f->CategoryPart()->Label10, f->CategoryPart()->Label11, f->CategoryPart()->Label12}) {
      ASSERT_TRUE(l->isVisible());
      EXPECT_GE(l->width(), l->sizeHint().width()) << dutch << " " << S(l->text());
    }
    delete Geometrie3D.data();
  }
}

}  // namespace
}  // namespace kalorvisto
