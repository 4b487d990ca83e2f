// The graph window offscreen: every kind draws, copies to the clipboard and
// prints to PDF; axis limits set with the dialog hold at repaints; one window
// at a time; the size file follows the window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <set>
#include <qcustomplot.h>

#include "case_name.h"
#include "graphs/graph_files.h"
#include "graphs/graph_fixture.h"
#include "graphs/graph_kinds.h"
#include "graphs/ui/axis_dialogs.h"
#include "graphs/ui/graph_window.h"
#include "graphs/ui/plot_print_dialog.h"
#include "graphs/ui/plot_view.h"
#include "platform/message_box.h"
#include "platform/ui/print_file_field.h"
#include "platform/ui/window_links.h"
#include "report/report_export_names.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

class GraphWindowTest : public testing::FireProblemSuite {
 protected:
  void TearDown() override {
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Grid point 17 of a 3D mesh at (1.5, 0.25, 2), of material category 2
  // drawn in green.
  static void PickableNode() {
    TData3D& d = Model().Data3D;
    d.Points.assign(18, VectorType{});
    d.Points[17] = {1.5, 0.25, 2};
    d.CategorieNummer.assign(18, 1);
    d.CategorieNummer[17] = 2;
    d.CategorieKleuren.assign(15, 0x000000FF);
    d.CategorieKleuren[1] = 0x00008000;
  }
  static TForm2* Open(int kind) {
    Model().GraphKind = kind;
    TForm2* w = OpenGraphWindow(nullptr);
    w->resize(900, 680);
    w->FormPaint();
    return w;
  }
  // Distinct colours in the picture: a drawn graph has many.
  static int Colours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
    return seen.size();
  }
};

// The help button opens the window's help topic through the links; the
// side of a graph opened beside the boundary form is the one the form shows,
// asked through the links too.
TEST_F(GraphWindowTest, HelpAndTheBoundaryFormsSideComeThroughTheLinks) {
  std::vector<int> contexts;
  Links().showHelp = [&contexts](int context) { contexts.push_back(context); };
  TForm2* w = Open(3);
  QPushButton* help = nullptr;
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text().toStdString() == Txt(33)) help = b;
  ASSERT_TRUE(help);
  help->click();
  EXPECT_EQ(contexts, std::vector<int>{170});
  Links().showHelp = nullptr;
  CloseGraphWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  Model().GraphSide = 0;
  Links().boundaryFormExists = [] { return true; };
  Links().boundaryFormVisible = [] { return true; };
  Links().boundaryFormSide = [] { return 1; };
  w = Open(3);
  EXPECT_EQ(w->State().CurrentSide(), 1);
  Links().boundaryFormExists = nullptr;
  Links().boundaryFormVisible = nullptr;
  Links().boundaryFormSide = nullptr;
  EXPECT_EQ(w->State().CurrentSide(), 0);
}

TEST_F(GraphWindowTest, EveryKindDrawsOffScreen) {
  Model().BoundaryConditions[1].TEMPVERLOOP = kCourseSine;
  Model().BoundaryConditions[0].VERLOOPSTRALING = kRadHalfSine;
  TemperatuurPerKnoop() = {{0, 20}, {30, 200}, {60, 450}, {90, 600}, {120, 700}};
  const QString outDir = qEnvironmentVariable("KALORVISTO_GRAPH_PNG");
  for (int kind : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}) {
    Model().GraphSide = kind == 3 ? 0 : Model().GraphSide;
    TForm2* w = Open(kind);
    if (kind == 12) {
      PickableNode();
      w->SetNode(17);
    }
    const QImage img = w->RenderPlotImage(800, 560);
    ASSERT_FALSE(img.isNull()) << kind;
    EXPECT_EQ(img.size(), QSize(800, 560));
    EXPECT_GT(Colours(img), 8) << kind;
    EXPECT_EQ(w->CurrentPlot(), kind == 2 ? w->XYPlot2 : w->XYPlot);
    if (!outDir.isEmpty()) {
      QDir().mkpath(outDir);
      img.save(outDir + QStringLiteral("/kind%1.png").arg(kind, 2, 10, QChar('0')));
      w->grab().save(outDir + QStringLiteral("/window%1.png").arg(kind, 2, 10, QChar('0')));
    }
  }
  if (!outDir.isEmpty()) {
    TForm2* w = Open(1);
    w->PushBtn1->click();
    w->SetTabIndex(1);
    w->TabControl1Change();
    w->RenderPlotImage(800, 560).save(outDir + "/kind01-equivalent.png");
    w->SetPushBtn2Down(true);
    w->PushBtn2PushBtnChanged();
    w->RenderPlotImage(800, 560).save(outDir + "/kind01-stress.png");
    w->SetTabIndex(4);
    w->TabControl1Change();
    w->RenderPlotImage(800, 560).save(outDir + "/kind01-stress-all.png");
    TForm2* p = Open(2);
    p->SetTabIndex(3);
    p->TabControl1Change();
    p->RenderPlotImage(800, 560).save(outDir + "/kind02-all.png");
  }
}

// With the longer Dutch captions the toolbar leaves no room for the two
// check boxes on its line: they get a line of their own, whole and above
// the result choices.
TEST_F(GraphWindowTest, CheckBoxesStayWholeWhenTheToolbarIsLong) {
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    TForm2* w = Open(1);
    w->show();
    w->resize(900, 680);
    w->FormPaint();
    QCoreApplication::processEvents();
    for (QWidget* box : {static_cast<QWidget*>(w->CheckBox1), static_cast<QWidget*>(w->CheckBox3)}) {
      ASSERT_TRUE(box->isVisibleTo(w)) << dutch;
      const QRect r(box->mapTo(w, QPoint(0, 0)), box->size());
      EXPECT_TRUE(w->rect().contains(r)) << dutch;
      EXPECT_GE(box->width(), box->sizeHint().width()) << dutch;
      const QRect choices(w->RadioGroup1->mapTo(w, QPoint(0, 0)), w->RadioGroup1->size());
      EXPECT_FALSE(r.intersects(choices)) << dutch;
    }
    const QRect legend(w->CheckBox1->mapTo(w, QPoint(0, 0)), w->CheckBox1->size());
    const QRect vector(w->CheckBox3->mapTo(w, QPoint(0, 0)), w->CheckBox3->size());
    EXPECT_FALSE(legend.intersects(vector)) << dutch;
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetLanguage(false);
}

// An open graph follows a language switch at once: its tabs, axis captions
// and legends, on the tab it shows.
TEST_F(GraphWindowTest, LanguageSwitchReachesTheOpenGraph) {
  for (const bool toDutch : {false, true}) {
    SCOPED_TRACE(toDutch ? "to Dutch" : "to English");
    SetLanguage(!toDutch);
    TForm2* w = Open(1);
    w->show();
    w->resize(900, 680);
    w->FormPaint();
    QCoreApplication::processEvents();
    w->SetTabIndex(1);
    w->TabControl1Change();
    SetLanguage(toDutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &change);
    EXPECT_EQ(w->TabIndex(), 1);
    EXPECT_EQ(w->TabControl1->tabText(w->TabControl1->count() - 1).toStdString(), TextIn(162, toDutch));
    EXPECT_EQ(w->TabControl1->tabText(0).toStdString().rfind(TextIn(160, toDutch), 0), 0u);
    EXPECT_EQ(w->XYPlot->xAxis->label().toStdString(), TextIn(159, toDutch) + " [m]");
    EXPECT_EQ(w->XYPlot->yAxis->label().toStdString(), TextIn(158, toDutch) + " [°C]");
    EXPECT_EQ(w->State().Setup().runTime[0].legend.rfind(TextIn(161, toDutch), 0), 0u);
    EXPECT_EQ(w->windowTitle().toStdString(), TextIn(152, toDutch));
    // The captions of the new language are laid out whole.
    for (QWidget* box : {static_cast<QWidget*>(w->CheckBox1), static_cast<QWidget*>(w->CheckBox3),
                         static_cast<QWidget*>(w->RadioGroup1)})
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->metaObject()->className();
    // The heat fluxes' legends, set up once for the result choice.
    w->SetResultKindItem(2);
    w->RadioGroup1Click();
    SetLanguage(!toDutch);
    QCoreApplication::sendEvent(w, &change);
    EXPECT_EQ(w->State().Setup().line(Line::L1).legend, TextIn(1143, !toDutch));
    EXPECT_EQ(w->State().TitleOf(1).text, TextIn(1145, !toDutch));
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetLanguage(false);
}

// The history of a 3D grid point: the captions the window composes for the
// point handed over by the 3D view (its number and coordinates, its
// category in the category's colour) follow a language switch.
TEST_F(GraphWindowTest, NodeHistoryCaptionsFollowTheLanguage) {
  PickableNode();
  TemperatuurPerKnoop() = {{0, 20}, {30, 200}, {60, 450}};
  TForm2* w = Open(12);
  ASSERT_TRUE(Links().setGraphNode);
  Links().setGraphNode(17);
  for (const bool dutch : {false, true, false}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &change);
    const std::string node = TextIn(936, dutch) + "17; " + TextIn(937, dutch) + ": (" + FormatNumber(1.5, 8, 8, 4) +
                             "," + FormatNumber(0.25, 8, 8, 4) + "," + FormatNumber(2, 8, 8, 4) + ")";
    const std::string category = TextIn(773, dutch) + "2";
    EXPECT_EQ(w->Label4->text().toStdString(), node);
    EXPECT_EQ(w->Label5->text().toStdString(), category);
    EXPECT_EQ(w->Label5->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(w->State().TitleOf(1).text, node + " - " + category);
    EXPECT_EQ(w->State().TitleOf(1).colour, (Rgb{0, 128, 0}));
  }
}

// The highest value of a fitted value axis stands clear of the plot's top
// edge, where its marker would be cut by the frame.
TEST_F(GraphWindowTest, HighestValueStandsClearOfTheFrame) {
  for (const int kind : {1, 13}) {
    TForm2* w = Open(kind);
    w->show();
    QCoreApplication::processEvents();
    double lo = 0, hi = 0;
    ASSERT_TRUE(DataRangeY(w->State().Setup(), 1, lo, hi)) << kind;
    ASSERT_GT(hi, lo);
    const double top = w->XYPlot->axisRect()->top();
    EXPECT_GE(w->XYPlot->yAxis->coordToPixel(hi) - top, 6) << kind;
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The equivalent-load box: its numbers in one column in both languages, and
// a larger text in a maximized window than at the design size.
TEST_F(GraphWindowTest, EquivalentLoadBoxLinesUpAndGrowsWithTheWindow) {
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    SetLanguage(dutch);
    TForm2* w = Open(1);
    w->show();
    w->PushBtn1->click();
    w->SetTabIndex(1);
    w->TabControl1Change();
    QCoreApplication::processEvents();
    const std::vector<std::string> lines = w->State().InfoLines();
    ASSERT_GE(lines.size(), 3u);
    const InfoBoxPlacement small = PlaceInfoBox(w->XYPlot, lines);
    EXPECT_TRUE(small.shown);
    std::set<int> colons, ends;
    for (const InfoBoxLine& line : small.layout.lines)
      if (!line.heading) colons.insert(line.colonX), ends.insert(line.valueRight);
    EXPECT_EQ(colons.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    w->resize(1900, 1000);
    w->FormPaint();
    QCoreApplication::processEvents();
    const InfoBoxPlacement large = PlaceInfoBox(w->XYPlot, lines);
    EXPECT_TRUE(large.shown);
    EXPECT_GT(large.font.pointSize(), small.font.pointSize());
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetLanguage(false);
}

TEST_F(GraphWindowTest, OpeningAgainLeavesOneWorkingWindow) {
  TForm2* first = Open(1);
  QPointer<TForm2> old = first;
  TForm2* second = Open(13);
  EXPECT_EQ(Form2, second);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(Form2, second);
  second->SetResultKindItem(0);
  second->RadioGroup1Click();
  EXPECT_EQ(Model().GraphKind, 1);
  EXPECT_FALSE(second->RenderPlotImage(400, 300).isNull());
}

TEST_F(GraphWindowTest, IsOneMdiChildOfTheMainWindowsArea) {
  QMdiArea area;
  area.resize(1200, 900);
  Model().GraphKind = 1;
  OpenGraphWindow(&area);
  Model().GraphKind = 2;
  TForm2* second = OpenGraphWindow(&area);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.subWindowList().front()->widget(), second);
  CloseGraphWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_TRUE(Form2.isNull());
}

TEST_F(GraphWindowTest, AxisLimitsFromTheDialogHoldAtRepaints) {
  TForm2* w = Open(1);
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.Load(w->State().Setup(), 1);
  EXPECT_EQ(dlg.rseMinX->text(), "   0.000");
  dlg.cbAutoY->setChecked(false);
  dlg.cbAutoX->setChecked(false);
  dlg.rseMinY->setText("100");
  dlg.rseMaxY->setText("400");
  dlg.Apply(w->State().Setup(), 1);
  w->Refresh();
  w->XYPlot->replot();
  w->grab();
  w->RenderPlotImage(640, 480);
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().lower, 100);
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().upper, 400);
  // The report's explicit layout call fits the value axis to the data again.
  w->FormPaint();
  double lo = 0, hi = 0;
  ASSERT_TRUE(DataRangeY(w->State().Setup(), 1, lo, hi));
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().lower, lo);
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().upper, hi + 0.05 * (hi - lo));  // room above the highest value
}

TEST_F(GraphWindowTest, LimitsOutliveTheAxisPropertiesDialog) {
  TForm2* w = Open(1);
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.Load(w->State().Setup(), 1);
  dlg.cbAutoY->setChecked(false);
  dlg.cbAutoX->setChecked(false);
  dlg.rseMinY->setText("100");
  dlg.rseMaxY->setText("400");
  dlg.Apply(w->State().Setup(), 1);
  w->Refresh();
  // The properties dialog is modal: it is closed as soon as it shows.
  QTimer::singleShot(0, [] { FAxisPrptsDlg().reject(); });
  w->ShowAxisProperties();
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().lower, 100);
  EXPECT_DOUBLE_EQ(w->XYPlot->yAxis->range().upper, 400);
}

TEST_F(GraphWindowTest, EachTransitionPlaneIsItsOwnLineOverTheAxisHeight) {
  TForm2* w = Open(1);
  w->State().Setup().plot1.left.SetRange(100, 400);  // narrower than the data
  w->Refresh();
  QList<QCPItemStraightLine*> planes;
  for (int i = 0; i < w->XYPlot->itemCount(); ++i)
    if (auto* line = qobject_cast<QCPItemStraightLine*>(w->XYPlot->item(i))) planes << line;
  ASSERT_EQ(planes.size(), Model().LayerCount + 1);
  double place = 0;
  for (int k = 0; k < planes.size(); ++k) {
    if (k > 0) place += Model().LayerThickness[k];
    EXPECT_DOUBLE_EQ(planes[k]->point1->coords().x(), place);
    EXPECT_DOUBLE_EQ(planes[k]->point2->coords().x(), place);  // vertical
  }
  // No curve carries them: nothing joins the planes along the old maximum.
  for (int i = 0; i < w->XYPlot->plottableCount(); ++i) {
    auto* curve = qobject_cast<QCPCurve*>(w->XYPlot->plottable(i));
    if (!curve || curve->dataCount() == 0) continue;
    EXPECT_NE(curve->name(), "Transition planes");
  }
}

// The profile curves the window draws in each kind-1 view pass every node
// of their output time: each curve through the nodes of one output time,
// one curve per output time shown.
TEST_F(GraphWindowTest, ProfileCurvesPassEveryComputedNode) {
  ProblemModel& m = Model();
  const std::vector<double> places = NodePlaces1D();
  const struct {
    const char* name;
    bool allTimes, equivalent, restrained;
  } views[] = {{"temperatures", false, false, false},
               {"temperatures at all times", true, false, false},
               {"equivalent load", false, true, false},
               {"restrained stresses", false, false, true},
               {"restrained stresses at all times", true, false, true}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    TForm2* w = Open(1);
    if (v.equivalent) w->PushBtn1->click();
    if (v.restrained) {
      w->SetPushBtn2Down(true);
      w->PushBtn2PushBtnChanged();
    }
    w->SetTabIndex(v.allTimes ? 4 : 0);
    w->TabControl1Change();
    w->XYPlot->replot();
    std::set<int> rows;
    for (int i = 0; i < w->XYPlot->plottableCount(); ++i) {
      auto* curve = qobject_cast<QCPCurve*>(w->XYPlot->plottable(i));
      // The profiles; the equivalent-load lines and the zero line have two
      // points.
      if (!curve || !curve->visible() || curve->lineStyle() != QCPCurve::lsLine || curve->dataCount() <= 2) continue;
      std::vector<XY> drawn;
      for (auto p = curve->data()->constBegin(); p != curve->data()->constEnd(); ++p)
        drawn.push_back({p->key, p->value});
      bool passes = false;
      for (int row = 1; row <= m.OutputTimeCount && !passes; ++row) {
        const std::function<double(int)> value = [&](int k) {
          return v.restrained ? -m.RestrainedStresses[row][k] : static_cast<double>(m.Temperatures1D[row][k]);
        };
        passes = testing::PassesEveryNode(drawn, places, m.NodeCount, value,
                                          v.restrained ? kProfileStressTolerance : kProfileTemperatureTolerance);
        if (passes) rows.insert(row);
      }
      EXPECT_TRUE(passes) << curve->name().toStdString();
    }
    const std::set<int> expected = v.allTimes ? std::set<int>{1, 2, 3, 4} : std::set<int>{1};
    EXPECT_EQ(rows, expected);
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The axes' tick labels read in the decimal separator chosen, as every
// number on screen does, and group no thousands (1100 never as 1.100).
TEST_F(GraphWindowTest, TickLabelsTakeTheChosenSeparator) {
  const struct {
    int choice;
    char separator;
  } cases[] = {{1, '.'}, {2, ','}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separator);
    NumberFormatSettings().DecimalSeparatorChoice = c.choice;
    ApplyNumberFormatSettings();
    TForm2* w = Open(1);
    w->XYPlot->replot();
    const char other = c.separator == ',' ? '.' : ',';
    bool fractionSeen = false;
    for (QCPAxis* axis : {w->XYPlot->xAxis, w->XYPlot->yAxis}) {
      const QVector<QString> labels = axis->tickVectorLabels();
      const QVector<double> ticks = axis->tickVector();
      ASSERT_EQ(labels.size(), ticks.size());
      for (int i = 0; i < labels.size(); ++i) {
        const std::string label = labels[i].toStdString();
        EXPECT_EQ(label.find(other), std::string::npos) << label;
        EXPECT_NEAR(TextToNumber(label), ticks[i], 1e-9 * std::max(1.0, std::fabs(ticks[i]))) << label;
        fractionSeen |= label.find(c.separator) != std::string::npos;
      }
    }
    EXPECT_TRUE(fractionSeen) << "the place axis of the 1D profile has fractional ticks";
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ResetNumberText();
}

TEST_F(GraphWindowTest, EdgeMarkersAreDrawnWhole) {
  // The heat fluxes start at time 0 on the left axis: the first markers
  // reach over the axis line into the frame.
  TForm2* w = Open(13);
  const QImage img = w->RenderPlotImage().convertToFormat(QImage::Format_RGB32);
  const QRect field = w->XYPlot->axisRect()->rect();
  const XY first = w->State().Setup().line(Line::L1).points.front();
  ASSERT_EQ(first.x, w->State().Setup().plot1.bottom.min);
  const int y = static_cast<int>(std::lround(w->XYPlot->yAxis->coordToPixel(first.y)));
  const QColor frame = ToQColor(w->State().Setup().plot1.frame);
  EXPECT_NE(img.pixelColor(field.left() - 2, y), frame);
  EXPECT_EQ(img.pixelColor(1, y), frame);  // the frame itself
}

TEST_F(GraphWindowTest, FitToDataFitsOnceAndThenHolds) {
  TForm2* w = Open(13);
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.Load(w->State().Setup(), 1);
  dlg.cbAutoY->setChecked(true);
  dlg.cbAutoX->setChecked(false);
  EXPECT_FALSE(dlg.rseMinY->isEnabled());
  dlg.rseMaxX->setText("30");
  dlg.Apply(w->State().Setup(), 1);
  const PlotModel& pm = w->State().Setup().plot1;
  EXPECT_FALSE(pm.left.autoMin || pm.left.autoMax || pm.bottom.autoMin || pm.bottom.autoMax);
  EXPECT_EQ(pm.bottom.max, 30);
  double lo = 0, hi = 0;
  ASSERT_TRUE(DataRangeY(w->State().Setup(), 1, lo, hi));
  EXPECT_EQ(pm.left.min, lo);
  EXPECT_EQ(pm.left.max, hi);
  dlg.rseMinX->setText("");
  dlg.Spin(dlg.rseMinX, 1.0);
  EXPECT_EQ(dlg.rseMinX->text(), "   1.000");
}

TEST_F(GraphWindowTest, CopiesToTheClipboardAsBitmapOrVector) {
  TForm2* w = Open(1);
  Model().VectorFormatToClipboard = false;
  w->CopyToClipboard();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  Model().VectorFormatToClipboard = true;
  w->CopyToClipboard();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));
  EXPECT_TRUE(data->data("application/pdf").startsWith("%PDF"));
  EXPECT_TRUE(data->hasImage());
}

TEST_F(GraphWindowTest, PrintsToPdf) {
  QTemporaryDir dir;
  TForm2* w = Open(2);
  // Through the print dialog's page layout, as the window's Print does.
  TMFPrintDlg& dlg = MFPrintDlg();
  dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
  dlg.Printer().setOutputFileName(dir.filePath("dialog.pdf"));
  ASSERT_TRUE(dlg.Prepare(w->CurrentPlot()));
  EXPECT_EQ(dlg.Printer().pageLayout().orientation(),
            dlg.pltw > dlg.plth ? QPageLayout::Landscape : QPageLayout::Portrait);
  const IRect page = dlg.PageRect(), plot = dlg.PlotRect();
  EXPECT_GE(plot.left, page.left);
  EXPECT_LE(plot.right, page.right);
  ASSERT_TRUE(dlg.PrintOn(dlg.Printer()));
  EXPECT_GT(QFileInfo(dir.filePath("dialog.pdf")).size(), 2000);
}

// The plot print dialog on a PDF printer without a file, prepared for the
// plot of the graph window `w`.
TMFPrintDlg& PdfPrintDialogFor(TForm2* w) {
  TMFPrintDlg& dlg = MFPrintDlg();
  dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
  dlg.Printer().setOutputFileName(QString());
  EXPECT_TRUE(dlg.Prepare(w->CurrentPlot()));
  return dlg;
}

TEST_F(GraphWindowTest, PdfPrinterWithoutAFileAsksForOneAndReportsFailure) {
  QTemporaryDir dir;
  TMFPrintDlg& dlg = PdfPrintDialogFor(Open(1));
  const auto choose = dlg.ChoosePdfFile;
  RecordedMessages().clear();
  struct Case {
    QString chosen;
    bool printed;
    size_t messages;
  };
  const Case cases[] = {
      {dir.filePath("asked.pdf"), true, 0},        // written to the file chosen
      {QString(), false, 0},                       // none chosen: nothing, quietly
      {dir.filePath("no/such/dir/x.pdf"), false, 1},  // cannot be written: said so
  };
  for (const Case& c : cases) {
    dlg.ChoosePdfFile = [&c] { return c.chosen; };
    RecordedMessages().clear();
    EXPECT_EQ(dlg.PrintAccepted(), c.printed) << c.chosen.toStdString();
    EXPECT_EQ(RecordedMessages().size(), c.messages) << c.chosen.toStdString();
    EXPECT_TRUE(dlg.Printer().outputFileName().isEmpty());  // asked again next time
  }
  EXPECT_GT(QFileInfo(dir.filePath("asked.pdf")).size(), 2000);
  EXPECT_NE(RecordedMessages().front().text.find(dir.filePath("no/such/dir/x.pdf").toStdString()), std::string::npos);
  dlg.ChoosePdfFile = choose;
}

// The graph's PDF goes through the safe writer: a link another user planted
// under the chosen name in a shared sticky folder is not followed, neither
// one to a file (which keeps its text) nor a dangling one (which makes no
// file where it points); the message says why.
TEST_F(GraphWindowTest, APdfPrintOverAPlantedLinkIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  QTemporaryDir dir;
  TMFPrintDlg& dlg = PdfPrintDialogFor(Open(1));
  const auto choose = dlg.ChoosePdfFile;
  const QString shared = dir.filePath("shared");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString victim = dir.filePath("precious");
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the victim's own text");
  }
  for (bool dangling : {false, true}) {
    const QString target = dangling ? dir.filePath("nothing-yet") : victim;
    const QString link = shared + (dangling ? "/dangling.pdf" : "/figure.pdf");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    dlg.ChoosePdfFile = [&link] { return link; };
    RecordedMessages().clear();
    EXPECT_FALSE(dlg.PrintAccepted());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, Txt(9801) + link.toStdString() + "\n" + Txt(9730));
    if (dangling) EXPECT_FALSE(QFileInfo::exists(target));
    else EXPECT_EQ(QFileInfo(victim).size(), 21);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
  }
  dlg.ChoosePdfFile = choose;
}

// "Printer..." confirmed for the figure's own PDF, where another user
// planted a dangling link under that name in the shared project folder:
// nothing is made where the link points and the link stays, the refusal is
// said, and the dialog stays open for another name.
TEST_F(GraphWindowTest, ThePrinterDialogOpensNoPlantedLinkUnderTheFiguresName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  QTemporaryDir dir;
  const QString shared = dir.filePath("shared"), target = dir.filePath("elsewhere-made");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  TForm2* w = Open(2);
  Model().ProjectName = (shared + "/wall.Kalorvisto").toStdString();
  TMFPrintDlg& dlg = MFPrintDlg();
  dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
  dlg.Printer().setOutputFileName(QString());
  ASSERT_TRUE(dlg.Prepare(w->CurrentPlot()));
  const QString link = dlg.DefaultPdfFile();
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  RecordedMessages().clear();
  bool shown = false, stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    shown = true;
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    stayedOpen = d->isVisible();
    if (stayedOpen) d->reject();
  });
  dlg.btSetPrinter->click();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_NE(RecordedMessages()[0].text.find(link.toStdString()), std::string::npos);
  EXPECT_NE(RecordedMessages()[0].text.find(Txt(9730)), std::string::npos);
  // Cancelled, the print still asks for a file.
  EXPECT_TRUE(dlg.Printer().outputFileName().isEmpty());
}

// The print dialog names itself and what it prints on, in the language in
// force, not just "PDF".
TEST_F(GraphWindowTest, PrintDialogCaptionNamesItselfAndItsPrinter) {
  TForm2* w = Open(13);
  TMFPrintDlg& dlg = MFPrintDlg();
  dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
  dlg.Printer().setOutputFileName(QString());
  const struct {
    bool dutch;
    const char* caption;
  } cases[] = {{false, "Printing of the figure - PDF file"}, {true, "Afdrukken van de figuur - PDF-bestand"}};
  for (const auto& c : cases) {
    SetLanguage(c.dutch);
    ASSERT_TRUE(dlg.Prepare(w->CurrentPlot()));
    EXPECT_EQ(dlg.windowTitle().toStdString(), c.caption);
  }
  SetLanguage(false);
}

// "Printer..." opens the platform's print dialog on the dialog's own printer,
// listing the installed printers; without any the plot goes to a PDF file.
TEST_F(GraphWindowTest, PrinterButtonOpensThePrintDialogWithTheInstalledPrinters) {
  QTemporaryDir dir;
  TForm2* w = Open(2);
  TMFPrintDlg& dlg = MFPrintDlg();
  dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
  dlg.Printer().setOutputFileName(dir.filePath("chosen.pdf"));
  ASSERT_TRUE(dlg.Prepare(w->CurrentPlot()));
  for (bool confirm : {false, true}) {
    bool shown = false, samePrinter = false;
    QString okText;
    QStringList listed;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      shown = true;
      samePrinter = d->printer() == &dlg.Printer();
      if (auto* box = d->findChild<QDialogButtonBox*>()) okText = box->button(QDialogButtonBox::Ok)->text();
      for (auto* combo : d->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) listed << combo->itemText(i);
      confirm ? d->accept() : d->reject();
    });
    dlg.setWindowTitle("before");
    dlg.btSetPrinter->click();
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(samePrinter);
    EXPECT_EQ(okText.toStdString(), Txt(1179)) << "it chooses; the plot dialog prints";
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) EXPECT_TRUE(listed.contains(p.printerName()));
    EXPECT_EQ(dlg.windowTitle(), confirm ? dlg.PrinterCaption() : QString("before"));
  }
  // Kept on the PDF file it showed, the print goes there.
  EXPECT_EQ(dlg.Printer().outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(dlg.PrinterCaption(), "Printing of the figure - PDF file");
  ASSERT_TRUE(dlg.PrintAccepted());
  EXPECT_GT(QFileInfo(dlg.Printer().outputFileName()).size(), 2000);

  // Without a file yet it offers the figure's own PDF beside the project,
  // not the report's (which has the project's name alone); cancelled, the
  // print still asks for one.
  Model().ProjectName = dir.filePath("wall.Kalorvisto").toStdString();
  dlg.Printer().setOutputFileName(QString());
  QString offered, field;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      offered = d->printer()->outputFileName();
      field = PrintFileField(*d);
      d->reject();
    }
  });
  dlg.btSetPrinter->click();
  EXPECT_EQ(offered, dir.filePath("wall-figure2.pdf"));
  EXPECT_EQ(field, QDir::toNativeSeparators(dir.filePath("wall-figure2.pdf")));
  EXPECT_NE(offered.toStdString(), ReportPrintFileName(dir.filePath("wall.TMU").toStdString(), Model().ProjectName, ""));
  EXPECT_EQ(dlg.DefaultPdfFile(), dir.filePath("wall-figure2.pdf"));
  SetLanguage(true);
  EXPECT_EQ(dlg.DefaultPdfFile(), dir.filePath("wall-figuur2.pdf"));
  SetLanguage(false);
  EXPECT_TRUE(dlg.Printer().outputFileName().isEmpty());
}

TEST_F(GraphWindowTest, ReadOutFieldsAndTabs) {
  TForm2* w = Open(1);
  w->SetPlaceText("0.1a");
  EXPECT_EQ(w->MaskEdit1->text(), "0.1");
  EXPECT_FALSE(w->Label10->text().isEmpty());
  w->SetTabIndex(Model().OutputTimeCount);
  w->TabControl1Change();
  EXPECT_TRUE(w->MaskEdit1->text().isEmpty());
  EXPECT_FALSE(w->Panel3->isVisibleTo(w));
  EXPECT_FALSE(w->PushBtn1->isEnabled());
}

TEST_F(GraphWindowTest, SizeFileIsWrittenOnCloseAndReadAtOpening) {
  QTemporaryDir dir;
  Model().ProjectName = dir.filePath("wall.Kalorvisto").toStdString();
  Model().GraphForInput = false;
  TForm2* w = Open(13);
  w->setGeometry(40, 50, 700, 500);
  CloseGraphWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::optional<WindowRect> r = ReadGraphSizeFile(Model().ProjectName, false);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->width, 700);
  EXPECT_EQ(r->height, 500);
  ASSERT_TRUE(WriteGraphSizeFile(Model().ProjectName, false, {60, 70, 100, 600}));
  TForm2* again = Open(13);
  again->FormPaint();
  EXPECT_EQ(again->geometry().top(), 60);
  EXPECT_GE(again->width(), 200);  // a width below a quarter of the screen is widened
}

TEST_F(GraphWindowTest, StressButtonsHiddenWithACavityAndForTables) {
  Model().LayerCavity[2] = true;
  TForm2* w = Open(1);
  EXPECT_TRUE(w->PushBtn1->isVisibleTo(w));
  EXPECT_FALSE(w->PushBtn2->isVisibleTo(w));
  Model().LayerCavity[2] = false;
  TForm2* t = Open(5);
  EXPECT_FALSE(t->PushBtn1->isVisibleTo(t));
  EXPECT_FALSE(t->RadioGroup1->isVisibleTo(t));
}

// The legend box hides no curve: on the tabs where many curves end high at
// the right (all planes, all output times) it leaves the top right corner,
// in both languages and at the window's own size and a small one.
struct LegendCase {
  const char* name;
  int kind;
  int tab;  // from the end: 1 is the last tab
  bool dutch;
};

class GraphLegendTest : public GraphWindowTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(GraphLegendTest, LegendBoxHidesNoCurve) {
  const LegendCase c = GetParam();
  SetLanguage(c.dutch);
  TForm2* w = Open(c.kind);
  if (w->TabControl1->count() > 0) {
    w->SetTabIndex(w->TabControl1->count() - c.tab);
    w->TabControl1Change();
  }
  for (const QSize size : {QSize(900, 680), QSize(640, 480)}) {
    SCOPED_TRACE(size.width());
    w->resize(size);
    w->FormPaint();
    QCoreApplication::processEvents();
    QCustomPlot* plot = w->CurrentPlot();
    plot->replot();
    const int which = c.kind == 2 ? 2 : 1;
    const QRect box = PlaceLegendBox(plot, w->State(), which).box;
    const QString outDir = qEnvironmentVariable("KALORVISTO_GRAPH_PNG");
    if (!outDir.isEmpty())
      w->RenderPlotImage().save(outDir + "/legend-" + QString::fromStdString(CaseName(c.name)) +
                                QString::number(size.width()) + ".png");
    ASSERT_FALSE(box.isNull()) << plot->width() << "x" << plot->height();
    for (const PlotSeries* s : w->State().Setup().SeriesOf(which)) {
      if (!s->active || s->planeLines || !s->lineVisible) continue;
      for (size_t k = 1; k < s->points.size(); ++k) {
        const QPointF a(plot->xAxis->coordToPixel(s->points[k - 1].x), plot->yAxis->coordToPixel(s->points[k - 1].y));
        const QPointF b(plot->xAxis->coordToPixel(s->points[k].x), plot->yAxis->coordToPixel(s->points[k].y));
        const int steps = std::max(1, static_cast<int>(QLineF(a, b).length()));
        for (int j = 0; j <= steps; ++j) {
          const QPointF p = a + (b - a) * (static_cast<double>(j) / steps);
          ASSERT_FALSE(box.contains(p.toPoint())) << s->legend << " point " << k;
        }
      }
    }
  }
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(Tabs, GraphLegendTest,
                         ::testing::Values(LegendCase{"all planes English", 2, 1, false},
                                           LegendCase{"all planes Dutch", 2, 1, true},
                                           LegendCase{"one plane English", 2, 2, false},
                                           LegendCase{"all output times English", 1, 1, false},
                                           LegendCase{"all output times Dutch", 1, 1, true},
                                           LegendCase{"heat fluxes English", 13, 1, false}),
                         [](const ::testing::TestParamInfo<LegendCase>& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace kalorvisto
