// Where a page of the built-in browser is cut: before the first element
// past a bound (pictures, elements, nesting, the items of one list), never
// inside a comment or a tag, and not at all for a page within the bounds.
#include "app/web_page_bounds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kalorvisto {
namespace {

// Small bounds, so that each case reads at a glance: 40 elements, 3
// pictures, 4 open one inside the other, 5 items of one list, style rules
// times elements 20, 1000 characters of text.
constexpr PageBounds kSmall{40, 3, 4, 5, 20, 1000};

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

}  // namespace
}  // namespace kalorvisto
