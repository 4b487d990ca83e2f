// The shell's small services without a window: the version check's reading
// of an answer, the number-format examples, the screen-format percentage,
// menu-hint lines, the touch keyboard's zoom, the limits text and where the
// desktop keeps its wallpaper.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "shell/limits_text.h"
#include "shell/model.h"
#include "shell/menu_hint.h"
#include "shell/number_format_choice.h"
#include "shell/number_text.h"
#include "shell/screen_format.h"
#include "shell/text_table.h"
#include "shell/version_check.h"
#include "shell/workspace_background.h"

namespace kalorvisto {
namespace {

class PeripheryTest : public ::testing::Test {
 protected:
  // The language, number format and settings store are shared by the whole process, so each test
  // starts from a reset. BackgroundChoiceIsStoredAndReadBack, for one, expects an empty store at
  // its first read.
  void SetUp() override {
    ResetNumberText();
    ResetInMemorySettings();
    SetLanguage(false);
  }
};

TEST_F(PeripheryTest, VersionAnswersAreJudgedByStatusAndFirstNumber) {
  struct Case {
    bool transferred;
    int status;
    const char* body;
    VersionOutcome outcome;
  } cases[] = {
      {true, 200, "5.31\nnew release", VersionOutcome::Newer},
      {true, 200, "  5.30 ", VersionOutcome::Latest},
      {true, 200, "5.20", VersionOutcome::Latest},
      {true, 200, "\xEF\xBB\xBF" "6", VersionOutcome::Newer},
      // A server's error page is a failed check, never version 404.
      {true, 404, "404 Not Found", VersionOutcome::NoConnection},
      {true, 500, "5.99", VersionOutcome::NoConnection},
      // An answer of success whose first item is no number.
      {true, 200, "<html><body>moved</body></html>", VersionOutcome::Unreadable},
      {true, 200, "", VersionOutcome::Unreadable},
      {true, 200, "5,31", VersionOutcome::Unreadable},
      // No answer in time.
      {false, 0, "", VersionOutcome::NoConnection},
  };
  for (const Case& c : cases) {
    const VersionVerdict v = JudgeVersionAnswer(c.transferred, c.status, c.body, ProgramVersion);
    EXPECT_EQ(v.outcome, c.outcome) << c.status << " '" << c.body << "'";
  }
  EXPECT_DOUBLE_EQ(JudgeVersionAnswer(true, 200, "5.31", "5.30").published, 5.31);
}

// Five characters means the leading blank counts: " 5.31" is a blank and four more.
TEST_F(PeripheryTest, NewerVersionQuestionWritesTheNumberInFiveCharacters) {
  const std::string q = NewerVersionQuestion(5.31, "5.30");
  EXPECT_EQ(q, Txt(64) + "5.30--" + Txt(65) + " 5.31" + Txt(66));
  NumberFormatSettings().DecimalSeparatorChoice = 2;
  // The chosen separator comes into force only through this call; 2 is the comma.
  ApplyNumberFormatSettings();
  EXPECT_NE(NewerVersionQuestion(5.31, "5.30").find(" 5,31"), std::string::npos);
}

// The stored address has no slash at its end, so the slash before each page name is added when the
// address is built.
TEST_F(PeripheryTest, WebAddressesComeFromTheSettings) {
  WriteStringSetting("MakerWebSite", "MakerWebSite", "http://127.0.0.1:8080");
  WriteStringSetting("MakerEmailAddress", "MakerEmailAddress", "someone@example.org");
  EXPECT_EQ(VersionFileUrl(), "http://127.0.0.1:8080/VersieDravik.txt");
  EXPECT_EQ(HomePageUrl(true), "http://127.0.0.1:8080/IndexDutch.html");
  EXPECT_EQ(HomePageUrl(false), "http://127.0.0.1:8080/");
  const std::string mail = FeedbackMailLink("5.30");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(mail.rfind("mailto:someone@example.org?Subject=", 0), 0u);
  EXPECT_EQ(mail.find(' '), std::string::npos);  // one link, blanks encoded
  // %29 is an encoded closing parenthesis, expected right after the version.
  EXPECT_NE(mail.find("5.30%29"), std::string::npos);
}

// Items and formats are numbered differently: items 1 and 2 stand for formats 2 and 1. The loop
// checks that the two functions undo each other.
TEST_F(PeripheryTest, NumberFormatItemsMapToOutputFormats) {
  for (int item = 0; item < 3; ++item) EXPECT_EQ(ItemOfOutputFormat(OutputFormatOfItem(item)), item);
  EXPECT_EQ(OutputFormatOfItem(0), 0);
  EXPECT_EQ(OutputFormatOfItem(1), 2);
  EXPECT_EQ(OutputFormatOfItem(2), 1);
}

TEST_F(PeripheryTest, NumberExamplesFollowSeparatorAndAlignmentAndLeaveTheProgramAlone) {
  NumberFormatSettings().AlignLeft = false;
  ApplyNumberFormatSettings();
  // The first argument picks the separator for the examples, 1 the point and 2 the comma. The last
  // one is the value the automatic example shows, 3.14 for false and 3.14E003 for true.
  NumberExamples e = MakeNumberExamples(1, 1, AnimatedExampleValue(false));
  EXPECT_EQ(e.fixed, "3141.593");
  EXPECT_EQ(e.scientific, " 3.141593E+03");
  EXPECT_EQ(e.automatic, "    3.14");
  EXPECT_EQ(e.redItem, 1);
  EXPECT_EQ(MakeNumberExamples(1, 1, AnimatedExampleValue(true)).automatic, "3.14E003");
  // Alignment works without an apply, unlike the separator: the blanks move from the front of 3.14
  // to its end.
  NumberFormatSettings().AlignLeft = true;
  EXPECT_EQ(MakeNumberExamples(1, 0, AnimatedExampleValue(false)).automatic, "3.14    ");
  // These examples are written with commas, so a separator left in force by them would show up in
  // the checks below.
  e = MakeNumberExamples(2, 2, AnimatedExampleValue(false));
  EXPECT_EQ(e.fixed, "3141,593");
  EXPECT_EQ(e.scientific, " 3,141593E+03");
  // The program's own separator and format are as before.
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(NumberFormatSettings().OutputFormat, 0);
}

// Both bounds, 80 and 150, are accepted. A refused number puts the nearest bound in the field,
// while unreadable text puts 80 there, even twenty digits that are too large to read.
TEST_F(PeripheryTest, ScreenPercentageIsCheckedAgainstItsBounds) {
  struct Case {
    const char* text;
    bool accepted;
    const char* field;
    const char* bound;
  } cases[] = {
      {"80", true, "80", ""},   {"150", true, "150", ""}, {" 125 ", true, "125", ""},
      {"79", false, "80", " 80 % "}, {"151", false, "150", " 150 % "}, {"-5", false, "80", " 80 % "},
      // Text that is no whole number is out of range, not a failure.
      {"", false, "80", " 80 % "}, {"abc", false, "80", " 80 % "}, {"12.5", false, "80", " 80 % "},
      {"99999999999999999999", false, "80", " 80 % "},
  };
  for (const Case& c : cases) {
    const PercentageCheck check = CheckScreenPercentage(c.text);
    EXPECT_EQ(check.accepted, c.accepted) << c.text;
    EXPECT_EQ(check.fieldText, c.field) << c.text;
    if (!c.accepted) EXPECT_NE(check.message.find(c.bound), std::string::npos) << c.text;
  }
  // The height is the percentage of 1080: 1080 * 125 / 100 = 1350.
  EXPECT_EQ(ChosenScreenHeight(125), 1350);
  EXPECT_EQ(ChosenScreenHeight(100), 1080);
  EXPECT_EQ(ChosenScreenHeight(120), 1296);
  EXPECT_EQ(MenuFontFor(1.2).family, "Times New Roman");
  EXPECT_EQ(MenuFontFor(1.0).family, "Segoe UI");
  EXPECT_EQ(MenuFontFor(1.0).pointSize, 9);
}

TEST_F(PeripheryTest, KeyboardZoomStepsAndPlace) {
  // Zooming down from 1.0 changes nothing, as 1.0 is the smallest zoom.
  KeyboardZoom z = ZoomKeyboardDown(1.0, {550, 180}, 1600, 1000);
  EXPECT_DOUBLE_EQ(z.zoom, 1.0);
  EXPECT_EQ(z.size.width, 550);
  // One step up multiplies by 1.1: 550 becomes 605 and 180 becomes 198.
  z = ZoomKeyboardUp(1.0, {550, 180}, 1600, 1000);
  EXPECT_EQ(z.size.width, 605);
  EXPECT_EQ(z.size.height, 198);
  // A window narrower than the zoomed keyboard keeps the size, not the zoom.
  z = ZoomKeyboardUp(1.0, {550, 180}, 600, 1000);
  EXPECT_NEAR(z.zoom, 1.1, 1e-12);
  EXPECT_EQ(z.size.width, 550);
  // A margin of 10 is kept at the right and bottom, and the last argument is left free below: 1600
  // - 550 - 10 = 1040 and 1000 - 180 - 24 - 10 = 786.
  const KeyboardPlace p = PlaceKeyboard({550, 180}, 1600, 1000, 24);
  EXPECT_EQ(p.left, 1040);
  EXPECT_EQ(p.top, 786);
}

// Empty parts are dropped, so doubled bars or breaks add no blank line. Blanks never split a line.
TEST_F(PeripheryTest, MenuHintLinesSplitOnBarsAndLineBreaks) {
  const std::vector<std::string> two = {"A", "B"};
  EXPECT_EQ(MenuHintLines("A|B"), two);
  EXPECT_EQ(MenuHintLines("A||B"), two);
  EXPECT_EQ(MenuHintLines("A\r\n\r\nB"), two);
  EXPECT_EQ(MenuHintLines("A\nB"), two);
  EXPECT_EQ(MenuHintLines("A\rB"), two);
  EXPECT_EQ(MenuHintLines("one line with blanks"), std::vector<std::string>{"one line with blanks"});
  // The top lies 20 below the given 200, the right edge is 100 + 50 + 8, and the height of 30 is
  // two lines of 14 plus 2.
  const HintRect r = MenuHintRect(100, 200, 50, 14, 2);
  EXPECT_EQ(r.top, 220);
  EXPECT_EQ(r.right, 158);
  EXPECT_EQ(r.bottom, 250);
}

TEST_F(PeripheryTest, LimitsTextFollowsTheNumberFormat) {
  std::vector<std::string> lines = LimitsLines(8000000000ull, 1234);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[1], std::string(78, '-'));
  EXPECT_EQ(lines[3], Txt(414) + "25");
  // Eight thousand million does not fit in 32 bits, so this also checks that the count is not cut
  // off.
  EXPECT_EQ(lines[15], Txt(422) + "8000000000");
  EXPECT_EQ(lines[16], Txt(423) + "1234");
  // The output format is looked up when the text is made, so no apply is needed here.
  NumberFormatSettings().OutputFormat = 1;
  lines = LimitsLines(0, 0);
  EXPECT_EQ(lines[6], Txt(417) + "2628000.00");
}

TEST_F(PeripheryTest, WallpaperIsFoundWhereTheDesktopSaysIt) {
  // The quotes and line break around the answer go, the file scheme is removed and %20 becomes a
  // blank. An empty or http address gives no wallpaper.
  EXPECT_EQ(WallpaperFromGSettings("'file:///usr/share/backgrounds/my%20sea.jpg'\n"),
            std::optional<std::string>("/usr/share/backgrounds/my sea.jpg"));
  EXPECT_EQ(WallpaperFromGSettings("''"), std::nullopt);
  EXPECT_EQ(WallpaperFromGSettings("'http://example.org/x.jpg'"), std::nullopt);
  // The first Image key belongs to a section that is not a wallpaper's, so taking the first one
  // found would give the wrong picture.
  const std::string plasma =
      "[Containments][1][General]\nImage=nothing\n[Containments][1][Wallpaper][org.kde.image][General]\n"
      "Image=file:///home/u/Pictures/lake.png\n";
  EXPECT_EQ(WallpaperFromPlasmaConfig(plasma), std::optional<std::string>("/home/u/Pictures/lake.png"));
  // The default picture comes from the folder in the last argument; an own picture uses its name,
  // trimmed, and a clean workspace ignores the name.
  EXPECT_EQ(BackgroundFileOf(kDefaultPicture, "", "/opt/k"), std::optional<std::string>("/opt/k/DravikBackGround.JPG"));
  EXPECT_EQ(BackgroundFileOf(kOwnPicture, " /p/a.png ", "/opt/k"), std::optional<std::string>("/p/a.png"));
  EXPECT_EQ(BackgroundFileOf(kCleanWorkspace, "/p/a.png", "/opt/k"), std::nullopt);
}

TEST_F(PeripheryTest, BackgroundChoiceIsStoredAndReadBack) {
  BackgroundSettings s = ReadBackgroundSettings(kDesktopWallpaper, "/cur", "");
  EXPECT_FALSE(s.stored);
  EXPECT_EQ(s.kind, kDesktopWallpaper);
  WriteBackgroundSettings(kOwnPicture, "/cur", "/p/a.png");
  // Different defaults are passed this time, so the checks can only pass on stored values.
  s = ReadBackgroundSettings(kDesktopWallpaper, "/other", "");
  EXPECT_TRUE(s.stored);
  EXPECT_EQ(s.kind, kOwnPicture);
  EXPECT_EQ(s.directory, "/cur");
  EXPECT_EQ(s.name, "/p/a.png");
  // A clean workspace writes no name: the last picture stays remembered.
  WriteBackgroundSettings(kCleanWorkspace, "/cur", "");
  EXPECT_EQ(ReadBackgroundSettings(3, "", "").name, "/p/a.png");
}

}  // namespace
}  // namespace kalorvisto
