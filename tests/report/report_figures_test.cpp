// Where the figure commands put their graphs: after or before the paragraph
// of the heading they belong to, only where that heading is found, also at
// the very start of the text; the sizes and the export names.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_test_support.h"
#include "report/report_export_names.h"
#include "report/report_figures.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr char16_t kPicture = u'\uFFFC';
constexpr char16_t kPar = u'\u2029';

// A text of paragraphs into which figures go as the editor puts them.
class FakeTarget : public FigureTarget {
 public:
  struct Placed {
    ReportFigure figure;
    int position;
    bool before;
  };
  explicit FakeTarget(std::u16string text) : text_(std::move(text)) {}
  std::u16string Text() const override { return text_; }
  Result Insert(int position, bool before, const ReportFigure& f) override {
    if (stopAfter_ >= 0 && static_cast<int>(placed_.size()) >= stopAfter_) return Result::Stop;
    placed_.push_back({f, position, before});
    if (skipKind_ == f.kind) return Result::Skipped;
    const std::u16string ins = before ? std::u16string{kPicture, kPar} : std::u16string{kPar, kPicture};
    text_.insert(static_cast<std::size_t>(position), ins);
    return Result::Inserted;
  }
  // The paragraphs of the text; a picture paragraph reads "#<kind>".
  std::vector<std::u16string> Paragraphs() const {
    std::vector<std::u16string> out(1);
    for (char16_t c : text_) {
      if (c == kPar) out.emplace_back();
      else out.back() += c;
    }
    return out;
  }
  std::u16string text_;
  std::vector<Placed> placed_;
  int stopAfter_ = -1;
  int skipKind_ = -1;
};

std::u16string U(const std::string& s) { return ToUtf16(s); }

std::u16string Lines(std::initializer_list<std::string> lines) {
  std::u16string t;
  for (const std::string& l : lines) {
    if (!t.empty() || &l != lines.begin()) t += kPar;
    t += U(l);
  }
  return t;
}

// The index of the first paragraph that contains `what`.
int ParagraphOf(const FakeTarget& t, const std::u16string& what) {
  const auto ps = t.Paragraphs();
  for (std::size_t i = 0; i < ps.size(); ++i)
    if (ps[i].find(what) != std::u16string::npos) return static_cast<int>(i);
  return -1;
}

bool IsPicture(const FakeTarget& t, int paragraph) {
  const auto ps = t.Paragraphs();
  return paragraph >= 0 && paragraph < static_cast<int>(ps.size()) && ps[static_cast<std::size_t>(paragraph)] ==
                                                                           std::u16string(1, kPicture);
}

class ReportFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    SetLanguage(false);
    ProblemModel& m = Model();
    m.Is3D = false;
    InitBoundaryConditions(false);
    ScreenScaling() = ScreenScalingTyp{};
  }
  static std::string Side(int s) { return Txt(97) + "  " + std::to_string(s) + "   ***"; }
};

TEST_F(ReportFiguresTest, FigureSizesFollowTheScreenAndTheScale) {
  ScreenScalingTyp& s = ScreenScaling();
  s.AutomatischeSchermVerhouding = true;
  s.ScreenHeight = 1080;
  double f = FigureScaleFactor(100);
  EXPECT_EQ(ScaledFigureSize(f, kBoundaryFigureWidth), 500);
  EXPECT_EQ(ScaledFigureSize(f, kBoundaryFigureHeight), 400);
  s.ScreenHeight = 1440;
  f = FigureScaleFactor(100);
  EXPECT_EQ(ScaledFigureSize(f, kBoundaryFigureWidth), 667);
  EXPECT_EQ(ScaledFigureSize(f, kBoundaryFigureHeight), 533);
  // The chosen height when not automatic; the percentage scales on top.
  s.AutomatischeSchermVerhouding = false;
  s.SchermHoogteVerhouding = 1080;
  EXPECT_EQ(ScaledFigureSize(FigureScaleFactor(50), kResultFigureWidth), 238);  // 237.5 to even
}

TEST_F(ReportFiguresTest, HeadingSearchAndParagraphBounds) {
  const std::u16string text = Lines({"  *** Conditions", "x *** Conditions at SIDE  1", "end"});
  EXPECT_EQ(TrimmedHeading("\t *** Conditions at SIDE  \r"), U("*** Conditions at SIDE"));
  const auto p = FindHeading(text, U("*** Conditions at SIDE"), 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(ParagraphStart(text, *p), 17);
  EXPECT_EQ(ParagraphEnd(text, *p), 44);
  EXPECT_FALSE(FindHeading(text, U("*** Conditions at SIDE"), *p + 1));
  EXPECT_FALSE(FindHeading(text, U("conditions"), 0));  // case-sensitive
  EXPECT_FALSE(FindHeading(text, U(""), 0));
  EXPECT_EQ(ParagraphEnd(text, static_cast<int>(text.size()) - 1), static_cast<int>(text.size()));
}

TEST_F(ReportFiguresTest, BoundaryFiguresGoAfterTheirSideOnlyForACourseThatHasOne) {
  ProblemModel& m = Model();
  m.BoundaryConditions[0].TypeRandvoorwaarde = kLoadGas;
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  // The right side: a constant gas temperature (no course figure) and a
  // table of incident radiation.
  m.BoundaryConditions[1].TypeRandvoorwaarde = kLoadBoth;
  m.BoundaryConditions[1].TEMPVERLOOP = kCourseConstant;
  m.BoundaryConditions[1].VERLOOPSTRALING = kRadTable;
  FakeTarget t(Lines({"head", Side(1), "left alfa", Side(2), "right alfa", "", Txt(123), "table"}));
  ASSERT_TRUE(InsertBoundaryConditionFigures(t, 1.0));
  ASSERT_EQ(t.placed_.size(), 2u);
  EXPECT_EQ(t.placed_[0].figure.kind, 3);
  EXPECT_EQ(t.placed_[0].figure.side, 0);
  EXPECT_EQ(t.placed_[0].figure.width, 500);
  EXPECT_EQ(t.placed_[1].figure.kind, 4);
  EXPECT_EQ(t.placed_[1].figure.side, 1);
  EXPECT_TRUE(IsPicture(t, ParagraphOf(t, U(Side(1))) + 1));
  EXPECT_FALSE(IsPicture(t, ParagraphOf(t, U(Side(2))) + 1));
  EXPECT_TRUE(IsPicture(t, ParagraphOf(t, TrimmedHeading(Txt(123))) + 1));
  EXPECT_EQ(t.Paragraphs().back(), U("table"));  // nothing else moved
}

TEST_F(ReportFiguresTest, AHeadingThatIsMissingGetsNoFigure) {
  ProblemModel& m = Model();
  m.StressAnalysis = true;
  m.OutputTimeCount = 2;
  m.LayerCount = 1;
  // No result table headings, no plane headings, no heat flux table.
  FakeTarget t(Lines({"head", "no results here", Txt(76) + "50.0"}));
  const std::u16string before = t.text_;
  ASSERT_TRUE(InsertResultFigures(t, 1.0));
  // Only the all-times graphs before the equivalent load, whose heading is there.
  ASSERT_EQ(t.placed_.size(), 2u);
  EXPECT_EQ(t.placed_[0].figure.tab, 2);
  EXPECT_FALSE(t.placed_[0].figure.stress);
  EXPECT_TRUE(t.placed_[1].figure.stress);
  // Missing side headings: no boundary figure anywhere.
  m.BoundaryConditions[0].TypeRandvoorwaarde = kLoadGas;
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  FakeTarget none(Lines({"head", "text"}));
  ASSERT_TRUE(InsertBoundaryConditionFigures(none, 1.0));
  EXPECT_TRUE(none.placed_.empty());
}

TEST_F(ReportFiguresTest, AHeadingAtTheVeryStartGetsItsFigureBeforeIt) {
  ProblemModel& m = Model();
  m.LayerCount = 2;
  m.ConductivityTable.Count[1] = 3;
  m.HeatCapacityTable.Count[1] = 2;
  m.ConductivityTable.Count[2] = 1;  // single points: no figure, the search still moves on
  m.HeatCapacityTable.Count[2] = 1;
  FakeTarget t(Lines({Txt(91), "  1  rows", "", Txt(91), "  2  rows"}));
  ASSERT_TRUE(InsertLayerPropertyFigures(t, 1.0));
  ASSERT_EQ(t.placed_.size(), 2u);
  EXPECT_EQ(t.placed_[0].position, 0);
  EXPECT_TRUE(t.placed_[0].before);
  const auto ps = t.Paragraphs();
  ASSERT_GE(ps.size(), 3u);
  EXPECT_TRUE(IsPicture(t, 0));
  EXPECT_TRUE(IsPicture(t, 1));
  EXPECT_EQ(ps[2], U(Txt(91)));
  EXPECT_EQ(t.placed_[0].figure.kind, 5);
  EXPECT_EQ(t.placed_[1].figure.kind, 6);
  EXPECT_EQ(t.placed_[1].figure.layer, 1);
  EXPECT_EQ(t.placed_[0].figure.width, 425);
}

TEST_F(ReportFiguresTest, ResultFiguresOfACalculatedReportLandNextToTheirHeadings) {
  // The golden stress report: one output time with stresses, one layer.
  const rtf::Document doc = rtf::ReadRtf(rtf_test::ReadBytes(rtf_test::GoldenPath("stress_en_fixed.tmu")));
  std::u16string text;
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    if (i) text += kPar;
    for (const rtf::Run& r : doc.paragraphs[i].runs) text += U(r.text);
  }
  ProblemModel& m = Model();
  m.StressAnalysis = true;
  m.OutputTimeCount = 1;
  m.LayerCount = 1;
  FakeTarget t(text);
  ASSERT_TRUE(InsertResultFigures(t, 1.0));
  std::vector<std::pair<int, int>> kinds;  // kind, tab
  for (const auto& p : t.placed_) kinds.emplace_back(p.figure.kind, p.figure.tab);
  // Profile and stresses at 60 minutes, all times with and without
  // stresses, plane 1 and the right side of layer 1; no heat flux table.
  const std::vector<std::pair<int, int>> expected{{1, 0}, {1, 0}, {1, 1}, {1, 1}, {2, 0}, {2, 1}};
  EXPECT_EQ(kinds, expected);
  EXPECT_FALSE(t.placed_[0].figure.stress);
  EXPECT_TRUE(t.placed_[1].figure.stress);
  const int table = ParagraphOf(t, TrimmedHeading(Txt(75)));
  EXPECT_TRUE(IsPicture(t, table - 2));
  EXPECT_TRUE(IsPicture(t, table - 1));
  EXPECT_TRUE(IsPicture(t, ParagraphOf(t, TrimmedHeading(Txt(76))) - 1));
  const int plane = ParagraphOf(t, U(Txt(142) + "  1"));
  EXPECT_TRUE(IsPicture(t, plane + 1));
  EXPECT_EQ(t.Paragraphs()[static_cast<std::size_t>(plane) + 2].find(U("(Place =0.000")), 0u);
  EXPECT_TRUE(IsPicture(t, ParagraphOf(t, U(Txt(1038) + "  1")) + 1));
}

TEST_F(ReportFiguresTest, HeatFluxFiguresAndAStopEndTheCommand) {
  ProblemModel& m = Model();
  m.LayerCount = 1;
  m.OutputTimeCount = 1;
  FakeTarget t(Lines({Txt(75), "rows", Txt(142) + "  1", "place", Txt(1038) + "  1", "place", "", Txt(1218), "",
                      "flux rows"}));
  ASSERT_TRUE(InsertResultFigures(t, 1.0));
  ASSERT_EQ(t.placed_.size(), 5u);
  EXPECT_EQ(t.placed_[3].figure.kind, 2);
  EXPECT_EQ(t.placed_[3].figure.tab, 2);  // all planes
  EXPECT_EQ(t.placed_[4].figure.kind, 13);
  const int flux = ParagraphOf(t, TrimmedHeading(Txt(1218)));
  EXPECT_TRUE(IsPicture(t, flux - 1));
  EXPECT_TRUE(IsPicture(t, flux + 1));
  // A stop after the first figure: nothing follows and the command says so.
  FakeTarget stopped(Lines({Txt(75), "rows", Txt(142) + "  1", "place"}));
  stopped.stopAfter_ = 1;
  EXPECT_FALSE(InsertResultFigures(stopped, 1.0));
  EXPECT_EQ(stopped.placed_.size(), 1u);
  // A skipped figure moves nothing: the next one still lands after its heading.
  FakeTarget skipped(Lines({Txt(75), "rows", Txt(142) + "  1", "place"}));
  skipped.skipKind_ = 1;
  ASSERT_TRUE(InsertResultFigures(skipped, 1.0));
  EXPECT_TRUE(IsPicture(skipped, ParagraphOf(skipped, U(Txt(142) + "  1")) + 1));
  EXPECT_FALSE(IsPicture(skipped, 0));
}

TEST_F(ReportFiguresTest, AThreeDimensionalReportGetsTheViewAfterTheResultsHeading) {
  Model().Is3D = true;
  FakeTarget t(Lines({"echo", Txt(79), "", "end"}));
  ASSERT_TRUE(InsertResultFigures(t, 1.0));
  ASSERT_EQ(t.placed_.size(), 1u);
  EXPECT_TRUE(t.placed_[0].figure.view3D);
  EXPECT_TRUE(IsPicture(t, ParagraphOf(t, TrimmedHeading(Txt(79))) + 1));
}

// A report keeps the language it was written in: the figure commands find
// its headings whatever the program's language is now, and put the same
// figures at the same places as in a program of the report's language.
enum class FigureCommand { Boundary, Layers, Results, Results3D };

struct ReportLanguageCase {
  const char* name;
  FigureCommand command;
  bool reportDutch;
};

class ReportLanguageTest : public ReportFiguresTest, public ::testing::WithParamInterface<ReportLanguageCase> {
 protected:
  // A report with every heading the commands look for, in one language.
  static std::u16string Report(bool dutch) {
    auto t = [dutch](int id) { return TextIn(id, dutch); };
    return Lines({"echo", t(97) + "  1   ***", "alfa", t(97) + "  2   ***", "alfa", "", t(123), "table", "",
                  t(91), "  1  rows", "", t(96), "  1  rows", t(79), "", t(75), "rows", t(76) + "50.0",
                  t(142) + "  1", "place", t(1038) + "  1", "place", "", t(1218), "", "flux rows"});
  }
  static std::vector<std::pair<int, int>> Placements(const ReportLanguageCase& c, bool programDutch) {
    SetLanguage(programDutch);
    FakeTarget t(Report(c.reportDutch));
    switch (c.command) {
      case FigureCommand::Boundary: EXPECT_TRUE(InsertBoundaryConditionFigures(t, 1.0)); break;
      case FigureCommand::Layers: EXPECT_TRUE(InsertLayerPropertyFigures(t, 1.0)); break;
      case FigureCommand::Results:
      case FigureCommand::Results3D: EXPECT_TRUE(InsertResultFigures(t, 1.0)); break;
    }
    SetLanguage(false);
    std::vector<std::pair<int, int>> out;  // kind (100 the 3D view), position
    for (const auto& p : t.placed_) out.emplace_back(p.figure.view3D ? 100 : p.figure.kind, p.position);
    return out;
  }
};

TEST_P(ReportLanguageTest, FiguresFindTheHeadingsOfTheReportsOwnLanguage) {
  const ReportLanguageCase& c = GetParam();
  ProblemModel& m = Model();
  m.Is3D = c.command == FigureCommand::Results3D;
  m.LayerCount = 1;
  m.OutputTimeCount = 1;
  m.StressAnalysis = true;
  m.ConductivityTable.Count[1] = 2;
  m.EModulusTable.Count[1] = 2;
  m.BoundaryConditions[0].TypeRandvoorwaarde = kLoadGas;
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  m.BoundaryConditions[1].TypeRandvoorwaarde = kLoadRadiation;
  m.BoundaryConditions[1].VERLOOPSTRALING = kRadTable;
  const auto same = Placements(c, c.reportDutch);
  EXPECT_FALSE(same.empty());
  EXPECT_EQ(Placements(c, !c.reportDutch), same);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, ReportLanguageTest,
    ::testing::Values(ReportLanguageCase{"boundary figures of a Dutch report", FigureCommand::Boundary, true},
                      ReportLanguageCase{"boundary figures of an English report", FigureCommand::Boundary, false},
                      ReportLanguageCase{"layer figures of a Dutch report", FigureCommand::Layers, true},
                      ReportLanguageCase{"layer figures of an English report", FigureCommand::Layers, false},
                      ReportLanguageCase{"result figures of a Dutch report", FigureCommand::Results, true},
                      ReportLanguageCase{"result figures of an English report", FigureCommand::Results, false},
                      ReportLanguageCase{"3D view of a Dutch report", FigureCommand::Results3D, true},
                      ReportLanguageCase{"3D view of an English report", FigureCommand::Results3D, false}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(ReportFiguresTest, AReportsLanguageIsThatOfItsHeadings) {
  SetLanguage(true);
  EXPECT_FALSE(ReportWrittenInDutch(Lines({TextIn(75, false), TextIn(79, false)})));
  SetLanguage(false);
  EXPECT_TRUE(ReportWrittenInDutch(Lines({TextIn(75, true), "x", TextIn(1218, true)})));
  // No heading at all: the program's language.
  EXPECT_FALSE(ReportWrittenInDutch(Lines({"a text of the user's"})));
  SetLanguage(true);
  EXPECT_TRUE(ReportWrittenInDutch(Lines({"a text of the user's"})));
  SetLanguage(false);
}

TEST(ReportExportNames, NamesBesideTheReportOrNone) {
  const struct {
    const char* report;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"/p/Wall.TMU", ".pdf", "/p/Wall.pdf"},
      {"/p/Wall.TMU", ".html", "/p/Wall.html"},
      {"/p/a.b/Wall", ".pdf", "/p/a.b/Wall.pdf"},
      {"/p/Wall.x.TMU", ".pdf", "/p/Wall.x.pdf"},
      {"", ".pdf", ""},  // untitled: the name is asked for
      {"/p/", ".pdf", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportFileName(c.report, c.ext), c.expected) << c.report;
  EXPECT_EQ(HandOverCopyName("/p/Wall.TMU"), "Wall.rtf");
  EXPECT_EQ(HandOverCopyName(""), "Kalorvisto.rtf");
  EXPECT_EQ(WithExportExtension("/q/out", ".pdf"), "/q/out.pdf");
  EXPECT_EQ(WithExportExtension("/q/out.PDF", ".pdf"), "/q/out.PDF");
  EXPECT_EQ(WithExportExtension("", ".pdf"), "");
  EXPECT_EQ(HtmlPictureFolderName("/p/Wall.html"), "Wall_files");
}

// A print to a file proposes a file name, never the printed title: the
// report's own PDF beside it, a figure's name of its own beside the project,
// so that the one never takes the other's place.
struct PrintFileCase {
  const char* what;
  const char* report;
  const char* project;
  const char* reportPdf;
  const char* figurePdf;  // of graph kind 3
};

class PrintFileNameTest : public ::testing::TestWithParam<PrintFileCase> {};

TEST_P(PrintFileNameTest, ReportAndFigureProposeTheirOwnNames) {
  const PrintFileCase& k = GetParam();
  EXPECT_EQ(ReportPrintFileName(k.report, k.project, "/cwd"), k.reportPdf);
  EXPECT_EQ(FigurePrintFileName(k.project, "figure", 3, "/cwd"), k.figurePdf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintFileNameTest,
    ::testing::Values(
        PrintFileCase{"report and project named", "/p/Wall.TMU", "/p/Wall.kal", "/p/Wall.pdf", "/p/Wall-figure3.pdf"},
        PrintFileCase{"report elsewhere than the project", "/r/Other.TMU", "/p/Wall.kal", "/r/Other.pdf",
                      "/p/Wall-figure3.pdf"},
        PrintFileCase{"untitled report of a named project", "", "/p/Wall.kal", "/p/Kalorvisto.pdf",
                      "/p/Wall-figure3.pdf"},
        PrintFileCase{"nothing named", "", "", "/cwd/Kalorvisto.pdf", "/cwd/figure3.pdf"},
        PrintFileCase{"project without a folder", "", "Wall.kal", "/cwd/Kalorvisto.pdf", "/cwd/Wall-figure3.pdf"}),
    [](const auto& info) { return CaseName(info.param.what); });

// The example's report lies in the program's own folder of the example,
// which is no place for a file of the user's: what is made of it is
// proposed in the user's folder. A report anywhere else proposes nothing
// there, also one in a folder beside the program's or below it.
TEST(ReportExportNames, TheExamplesFilesAreProposedInTheUsersFolder) {
  namespace fs = std::filesystem;
  std::string made = (fs::temp_directory_path() / "kalorvisto-proposal-XXXXXX").string();
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  const fs::path root(made);
  const fs::path program = root / "Examples", user = root / "projects";
  fs::create_directories(program / "sub");
  fs::create_directories(root / "Examples2");
  fs::create_directories(user);
  fs::create_directory_symlink(program, root / "link");
  const struct {
    std::string report;
    std::string expected;
  } cases[] = {
      {(program / "Example.TMU").string(), (user / "Example.pdf").string()},
      {program.string() + "/./Example.TMU", (user / "Example.pdf").string()},
      {(root / "link" / "Example.TMU").string(), (user / "Example.pdf").string()},  // the same folder
      {(program / "sub" / "Example.TMU").string(), ""},
      {(root / "Examples2" / "Example.TMU").string(), ""},
      {(user / "Example.TMU").string(), ""},
      {"Example.TMU", ""},  // no folder: not the program's
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserFolderProposal(c.report, "Example.pdf", program.string(), user.string()), c.expected) << c.report;
  // A program folder that is not there holds no report.
  EXPECT_EQ(UserFolderProposal((root / "gone" / "Example.TMU").string(), "Example.pdf", (root / "gone").string(),
                               user.string()),
            "");
  fs::remove_all(root);
}

}  // namespace
}  // namespace kalorvisto
