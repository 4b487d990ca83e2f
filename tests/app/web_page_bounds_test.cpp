// Where a page of the built-in browser is cut: before the first element
// past a bound (pictures, elements, nesting, tables, the items of one list),
// never inside a comment or a tag, and not at all for a page within the
// bounds; and where a run of text too long to lay out gets a break.
#include "app/web_page_bounds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kalorvisto {
namespace {

// Small bounds, so that each case reads at a glance: 40 elements, 3
// pictures, 4 open one inside the other, 5 items of one list, style rules
// times elements 20, 1000 characters of text, 2 tables one inside the
// other, runs of 1000 characters.
constexpr PageBounds kSmall{40, 3, 4, 5, 20, 1000, 2, 1000};

std::string Times(int n, const std::string& piece) {
  std::string s;
  for (int k = 0; k < n; ++k) s += piece;
  return s;
}

struct CutCase {
  const char* name;
  std::string page;
  // The page up to where it is shown; the whole page when empty.
  std::string shown;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class PageCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(PageCutTest, ShowsThePageUpToTheFirstElementPastABound) {
  const CutCase& c = GetParam();
  const PageCut cut = CutPageAtBounds(c.page, kSmall);
  const std::string expected = c.shown.empty() ? c.page : c.shown;
  EXPECT_EQ(cut.cut, !c.shown.empty());
  EXPECT_EQ(c.page.substr(0, cut.keep), expected);
}

const std::string kPicture = "<img src=\"http://x/p.png\">";

INSTANTIATE_TEST_SUITE_P(
    Pages, PageCutTest,
    ::testing::Values(
        // Within the bounds: shown whole.
        CutCase{"AnOrdinaryPage",
                "<html><head><title>t</title><style>p { color: red }</style></head><body><h1>Home</h1>"
                "<p>text " + Times(3, kPicture) + "<ul><li>one<li>two</ul></body></html>",
                ""},
        CutCase{"PicturesAtTheBound", "<p>" + Times(3, kPicture) + "</p>", ""},
        CutCase{"ATextWithoutElements", std::string(500, 'w') + " 3 < 4 and 5 > 4", ""},
        // Past a bound: cut before the element that passes it.
        CutCase{"OnePictureTooMany", "<p>" + Times(4, kPicture) + "</p>", "<p>" + Times(3, kPicture)},
        CutCase{"PictureNamesInCapitals", "<p><IMG src=a><Img src=b><iMg src=c><IMG src=d></p>",
                "<p><IMG src=a><Img src=b><iMg src=c>"},
        CutCase{"OneElementTooMany", Times(41, "<b>w</b>"), Times(40, "<b>w</b>")},
        CutCase{"EmptyElementsCount", Times(41, "<br>"), Times(40, "<br>")},
        // Nesting: only elements left open count.
        CutCase{"NestedTooDeep", Times(5, "<div>") + "w" + Times(5, "</div>"), Times(4, "<div>")},
        CutCase{"ClosedElementsDoNotNest", Times(6, "<div>w</div>"), ""},
        CutCase{"AnEndTagClosesWhatIsOpenInside", Times(3, "<div><b><i><u></div>"), ""},
        CutCase{"AnEndTagOfNothingOpenChangesNothing", "</div></div>" + Times(5, "<span>"),
                "</div></div>" + Times(4, "<span>")},
        CutCase{"SelfClosedElementsOpenNothing", Times(6, "<div/>"), ""},
        CutCase{"ElementsWhoseEndMayBeLeftOut", "<table>" + Times(5, "<tr><td>w") + "</table>" + Times(5, "<p>w"), ""},
        // The items of one list.
        CutCase{"OneListItemTooMany", "<ul>" + Times(6, "<li>w") + "</ul>", "<ul>" + Times(5, "<li>w")},
        CutCase{"ItemsOfTwoListsCountApart", "<ul>" + Times(5, "<li>w") + "</ul><ol>" + Times(5, "<li>w") + "</ol>", ""},
        CutCase{"ItemsOfAListInsideAnItem", "<ul><li><ol>" + Times(4, "<li>w") + "</ol>" + Times(4, "<li>w") + "</ul>",
                ""},
        // Style rules times elements.
        CutCase{"StyleRulesOverManyElements", "<style>" + Times(5, "a{}") + "</style>" + Times(5, "<p>w"),
                "<style>" + Times(5, "a{}") + "</style>" + Times(3, "<p>w")},
        CutCase{"AStyleSheetAfterTheElements", Times(5, "<p>w") + "<style>" + Times(5, "a{}") + "</style>",
                Times(5, "<p>w") + "<style>"},
        CutCase{"AStyleSheetOfALink", "<link rel=stylesheet href=\"data:text/css," + Times(7, "a{}") + "\">" + Times(3, "<p>w"),
                "<link rel=stylesheet href=\"data:text/css," + Times(7, "a{}") + "\"><p>w"},
        CutCase{"BracesOfTheTextAreNoRules", "<p>" + Times(30, "{}") + Times(10, "<b>w</b>"), ""},
        // The characters of the text.
        CutCase{"OneCharacterTooMany", "<p>" + std::string(1001, 'w') + "</p>", "<p>" + std::string(1000, 'w')},
        CutCase{"TextAtTheBound", "<p>" + std::string(1000, 'w') + "</p>", ""},
        CutCase{"CharactersNotBytes", "<p>" + Times(1001, "\xC3\xA9") + "</p>", "<p>" + Times(1000, "\xC3\xA9")},
        CutCase{"TheTextOfAllElementsTogether", Times(3, "<p>" + std::string(400, 'w')),
                Times(2, "<p>" + std::string(400, 'w')) + "<p>" + std::string(200, 'w')},
        // Tables one inside the other, and what lies in them.
        CutCase{"TablesAtTheBound", Times(2, "<table><tr><td>") + "w" + Times(2, "</td></tr></table>"), ""},
        CutCase{"OneTableTooDeep", Times(3, "<table><tr><td>") + "w" + Times(3, "</td></tr></table>"),
                Times(2, "<table><tr><td>")},
        CutCase{"TablesOneAfterTheOtherDoNotNest", Times(5, "<table><tr><td>w</td></tr></table>"), ""},
        CutCase{"UnendedTablesNest", Times(3, "<table><tr><td>w"), Times(2, "<table><tr><td>w")},
        CutCase{"ElementsInATableCountTwice", "<table><tr><td>" + Times(20, "<b>w</b>"),
                "<table><tr><td>" + Times(17, "<b>w</b>")},
        CutCase{"CharactersInATableInATableCountFourTimes", Times(2, "<table><tr><td>") + std::string(300, 'w'),
                Times(2, "<table><tr><td>") + std::string(250, 'w')},
        CutCase{"CharactersAfterATableCountOnce", "<table><tr><td>" + std::string(400, 'w') + "</td></tr></table>" +
                std::string(300, 'w'),
                "<table><tr><td>" + std::string(400, 'w') + "</td></tr></table>" + std::string(200, 'w')},
        // Comments and tags.
        CutCase{"ACommentHoldsNoElements", "<p>w<!-- " + Times(20, kPicture) + " --></p>", ""},
        CutCase{"AnUnendedCommentHoldsNoElements", "<p>w<!-- " + Times(20, kPicture), ""},
        CutCase{"AQuotedGreaterThanIsNoEndOfTag",
                "<p>" + Times(3, "<img alt=\"a > <img b\" src=x>") + "<img src=y>",
                "<p>" + Times(3, "<img alt=\"a > <img b\" src=x>")}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A plain text is cut after its last character within the bound, never
// inside a character.
TEST(PageBoundsTest, APlainTextIsCutAfterItsLastCharacterWithinTheBound) {
  const std::string text = "ab\xC3\xA9" "cd";  // five characters, six bytes
  struct Case {
    long long characters;
    std::size_t keep;
    bool cut;
  };
  for (const Case& c : {Case{5, 6, false}, Case{9, 6, false}, Case{4, 5, true}, Case{3, 4, true}, Case{2, 2, true},
                        Case{0, 0, true}}) {
    const PageCut cut = CutTextAtBound(text, c.characters);
    EXPECT_EQ(cut.keep, c.keep) << c.characters;
    EXPECT_EQ(cut.cut, c.cut) << c.characters;
  }
  EXPECT_FALSE(CutTextAtBound("").cut);
}

// Bounds under which only the runs of text matter: a run of at most 8
// characters.
constexpr PageBounds kShortRuns{1000, 1000, 1000, 1000, 1000000, 1000000, 10, 8};

// The page as it is shown, each break written as '|'.
std::string ShownWithBreaks(const std::string& page, const PageCut& cut) {
  std::string shown = ShownPart(page, cut);
  for (std::size_t at = shown.find(kRunBreak); at != std::string::npos; at = shown.find(kRunBreak, at))
    shown.replace(at, kRunBreak.size(), "|");
  return shown;
}

struct RunCase {
  const char* name;
  std::string page;
  std::string shown;  // with '|' for a break; the page itself when empty
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class PageRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(PageRunTest, BreaksARunOfTextAfterItsLastCharacterWithinTheBound) {
  const RunCase& c = GetParam();
  const PageCut cut = CutPageAtBounds(c.page, kShortRuns);
  EXPECT_FALSE(cut.cut);
  EXPECT_EQ(ShownWithBreaks(c.page, cut), c.shown.empty() ? c.page : c.shown);
}

const std::string kE = "\xC3\xA9";  // one character, two bytes

INSTANTIATE_TEST_SUITE_P(
    Pages, PageRunTest,
    ::testing::Values(
        RunCase{"ARunAtTheBound", "<p>wwwwwwww</p>", ""},
        RunCase{"ARunPastTheBound", "<p>" + std::string(20, 'w') + "</p>", "<p>wwwwwwww|wwwwwwww|wwww</p>"},
        RunCase{"BlanksEndARun", "<p>wwwwww wwwwww\twwwwww\r\nwwwwww</p>", ""},
        // (The page's own zero-width space shows as a break.)
        RunCase{"AZeroWidthSpaceOfThePageEndsARun", "wwwwww" + std::string(kRunBreak) + "wwwwww", "wwwwww|wwwwww"},
        RunCase{"BlockTagsEndARun", "<div>wwwwww</div><div>wwwwww<p>wwwwww<br>wwwwww<td>wwwwww</td>wwwwww", ""},
        RunCase{"InlineTagsAreInsideARun", "<p>wwww<b>wwww</b>wwww</p>", "<p>wwww<b>wwww</b>|wwww</p>"},
        RunCase{"ACommentIsInsideARun", "wwww<!-- x -->wwww<!-- x -->wwww", "wwww<!-- x -->wwww<!-- x -->|wwww"},
        // A no-break space is no break; an entity is not broken, and
        // counts as it is written.
        RunCase{"ANoBreakSpaceIsInsideARun", "<p>wwww&nbsp;wwww</p>", "<p>wwww|&nbsp;ww|ww</p>"},
        RunCase{"CharactersNotBytes", Times(10, kE), Times(8, kE) + "|" + Times(2, kE)},
        RunCase{"ALessThanOfTheText", "<p>1<2<3<4<5<6</p>", "<p>1<2<3<4<|5<6</p>"},
        // Text that is not laid out is not broken.
        RunCase{"StyleScriptAndTitleHoldNoRuns",
                "<title>" + std::string(20, 't') + "</title><style>" + std::string(20, 's') + "</style><script>" +
                    std::string(20, 'j') + "</script>" + std::string(10, 'w'),
                "<title>" + std::string(20, 't') + "</title><style>" + std::string(20, 's') + "</style><script>" +
                    std::string(20, 'j') + "</script>" + "wwwwwwww|ww"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A page cut at a bound has its breaks only in what is shown.
TEST(PageBoundsTest, APageCutAtABoundIsBrokenOnlyWhereItIsShown) {
  PageBounds bounds = kShortRuns;
  bounds.characters = 20;
  const std::string page = "<p>" + std::string(30, 'w') + "</p>";
  const PageCut cut = CutPageAtBounds(page, bounds);
  ASSERT_TRUE(cut.cut);
  EXPECT_EQ(ShownWithBreaks(page, cut), "<p>wwwwwwww|wwwwwwww|wwww");
}

// A plain text is broken between its blanks the same, and only where it is
// shown.
TEST(PageBoundsTest, APlainTextsRunsAreBrokenBetweenBlanks) {
  struct Case {
    std::string text;
    long long characters;
    std::string shown;
    bool cut;
  };
  for (const Case& c : {Case{"wwwwwwwwwwww wwww\nwwwwwwww", 100, "wwwwwwww|wwww wwww\nwwwwwwww", false},
                        Case{"&nbsp;&nbsp;", 100, "&nbsp;&n|bsp;", false},  // no entities in a plain text
                        Case{Times(10, kE), 100, Times(8, kE) + "|" + Times(2, kE), false},
                        Case{std::string(30, 'w'), 12, "wwwwwwww|wwww", true}}) {
    const PageCut cut = CutTextAtBound(c.text, c.characters, 8);
    EXPECT_EQ(ShownWithBreaks(c.text, cut), c.shown) << c.text;
    EXPECT_EQ(cut.cut, c.cut) << c.text;
  }
}

// The program's own bounds let an ordinary large page through and keep a
// page far past them (the pictures of one paragraph, here) to the bound.
TEST(PageBoundsTest, TheProgramsBoundsCutAPageOfManyPictures) {
  const std::string picture = "<img src=\"http://127.0.0.1:1/p.png\">";
  const std::string page = "<p>" + Times(20000, picture) + "</p>";
  const PageCut cut = CutPageAtBounds(page);
  ASSERT_TRUE(cut.cut);
  EXPECT_EQ(cut.keep, 3 + kPageBounds.pictures * picture.size());
  const std::string ordinary = Times(2000, "<h2>Part</h2><p>Some <b>text</b> and a <a href=x>link</a>.</p>");
  EXPECT_FALSE(CutPageAtBounds(ordinary).cut);
}

// The program's own bounds: tables nested far too deep are cut at the
// bound, a word of millions of characters is shown whole, broken; a page
// in layout tables, its long addresses and all, stays as it is.
TEST(PageBoundsTest, TheProgramsBoundsCutDeepTablesAndBreakLongWordsOnly) {
  const std::string nested = Times(330, "<table><tr><td>") + "w" + Times(330, "</td></tr></table>");
  const PageCut tables = CutPageAtBounds(nested);
  ASSERT_TRUE(tables.cut);
  EXPECT_EQ(nested.substr(0, tables.keep), Times(kPageBounds.tables, "<table><tr><td>"));

  const std::string word = "<p>" + std::string(3999000, 'w') + "</p>";
  const PageCut broken = CutPageAtBounds(word);
  EXPECT_FALSE(broken.cut);
  ASSERT_EQ(broken.breaks.size(), 3999000 / kPageBounds.run - 1);
  EXPECT_EQ(broken.breaks.front(), 3 + static_cast<std::size_t>(kPageBounds.run));
  EXPECT_EQ(ShownPart(word, broken).size(), word.size() + broken.breaks.size() * kRunBreak.size());

  const std::string address = "<a href=\"x\">http://example.com/" + std::string(900, 'a') + "</a>";
  const std::string layout = "<table><tr><td>menu</td><td><table><tr><td><table>" +
                             Times(300, "<tr><td><p>Some <b>text</b>, " + address + ".</p></td></tr>") +
                             "</table></td></tr></table></td></tr></table>";
  const PageCut ordinary = CutPageAtBounds(layout);
  EXPECT_FALSE(ordinary.cut);
  EXPECT_TRUE(ordinary.breaks.empty());
}

}  // namespace
}  // namespace kalorvisto
