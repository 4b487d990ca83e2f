// Page arithmetic of the rich-text printer: units, margins against the
// printable area, header/footer columns, macros, logo and frame lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/print_layout.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

// A4 at 600 dpi with 0.25 inch unprintable edges left/top and 0.2 inch right/bottom.
PrinterMetrics A4WithGutters() {
  PrinterMetrics m;
  m.dpiX = m.dpiY = 600;
  m.physicalWidth = 4961;
  m.physicalHeight = 7016;
  m.offsetX = 150;
  m.offsetY = 150;
  m.printableWidth = 4961 - 150 - 120;
  m.printableHeight = 7016 - 150 - 120;
  return m;
}

// Every character is 10 pixels wide.
int TenPerChar(const std::string& s) { return static_cast<int>(s.size()) * 10; }

TEST(PrintUnits, ConversionsRoundHalfToEven) {
  EXPECT_EQ(UnitsToPixels(25.4, TMeasureUnit::muMillimeters, 600), 600);
  EXPECT_EQ(UnitsToPixels(1.0, TMeasureUnit::muInches, 300), 300);
  // 0.5 px and 2.5 px go to the even neighbour.
  EXPECT_EQ(UnitsToPixels(0.5, TMeasureUnit::muInches, 1), 0);
  EXPECT_EQ(UnitsToPixels(2.5, TMeasureUnit::muInches, 1), 2);
  EXPECT_DOUBLE_EQ(PixelsToUnits(300, TMeasureUnit::muMillimeters, 600), 12.7);
  EXPECT_DOUBLE_EQ(ConvertLength(1, TMeasureUnit::muInches, TMeasureUnit::muMillimeters), 25.4);
}

TEST(PrintUnits, ChangingToInchesConvertsLengthsAndFormats) {
  ResetNumberText();
  RichPrintLayout l;
  l.SetMetrics(A4WithGutters());
  l.SetMarginLeft(25);
  l.SetMeasureUnit(TMeasureUnit::muInches);
  EXPECT_NEAR(l.MarginLeft(), 0.98425, 1e-5);
  EXPECT_EQ(l.HeaderFormat, ">   3.937");
  EXPECT_EQ(l.FooterFormat, ">   3.937");
  EXPECT_NEAR(l.BorderOffset, 2.0 / 25.4, 1e-12);
  EXPECT_NEAR(l.LogoWidth, 25 / 25.4, 1e-12);
  l.SetMeasureUnit(TMeasureUnit::muMillimeters);
  EXPECT_NEAR(l.MarginLeft(), 25, 1e-9);
  EXPECT_EQ(l.HeaderFormat, "> 100.000");
}

TEST(PrintMargins, ClampedToPrintableAreaAndRefusedWhilePrinting) {
  RichPrintLayout l;
  l.SetMetrics(A4WithGutters());
  EXPECT_NEAR(l.GutterLeft(), 6.35, 1e-9);
  EXPECT_NEAR(l.GutterRight(), 5.08, 1e-9);
  l.SetMarginLeft(1);  // inside the unprintable edge
  EXPECT_NEAR(l.MarginLeft(), 6.35, 1e-9);
  l.SetMarginTop(1000);
  EXPECT_NEAR(l.MarginTop(), l.PhysicalPageHeight() - l.GutterBottom(), 1e-9);
  l.SetPrinting(true);
  EXPECT_THROW(l.SetMarginRight(20), ELinePrinter);
  try {
    l.SetMarginBottom(20);
  } catch (const ELinePrinter& e) {
    EXPECT_STREQ(e.what(), "Unable to change bottom margin while printing");
  }
}

TEST(PrintGeometry, TextAreaHeaderFooterLogoAndFrame) {
  RichPrintLayout l;
  PrinterMetrics m;  // A4 at 600 dpi, no gutters
  l.SetMetrics(m);
  l.SetMarginTop(30);
  l.SetMarginBottom(25);
  l.SetMarginLeft(25);
  l.SetMarginRight(15);
  const int lh = 100;
  EXPECT_EQ(l.LeftMarginPixels(), 591);   // 25 mm
  EXPECT_EQ(l.TopMarginPixels(), 709);    // 30 mm
  EXPECT_EQ(l.BottomMarginPixels(lh), 591);
  EXPECT_EQ(l.BottomMarginPixels(700), 700);  // at least one line
  EXPECT_EQ(l.AvailablePageWidthPixels(), 4961 - 591 - 354);
  EXPECT_EQ(l.AvailablePageHeightPixels(lh), 7016 - 709 - 591);
  EXPECT_EQ(l.HeaderLineTop(lh), 304);  // Round(609 / 2) = 304 (half to even)
  EXPECT_EQ(l.FooterLineTop(lh), 709 + l.AvailablePageHeightPixels(lh) + (591 - lh) / 2);

  l.LogoTop = 0;
  l.LogoLeft = 0;
  l.LogoWidth = 25;
  l.LogoHeight = 20;
  IRectPx logo = l.ComputeLogoRect(lh);
  EXPECT_EQ(logo.top, (709 - lh) / 2 + lh);
  EXPECT_EQ(logo.left, 591);
  EXPECT_EQ(logo.right - logo.left,
            static_cast<int>(std::nearbyint(25 / l.PhysicalPageWidth() * l.AvailablePageWidthPixels())));

  l.PageBorders = pbAll;
  l.BorderOffset = 2;  // 47 px at 600 dpi
  auto lines = l.FrameLines(lh);
  ASSERT_EQ(lines.size(), 4u);
  const int o = 47, w = l.AvailablePageWidthPixels(), h = l.AvailablePageHeightPixels(lh);
  EXPECT_EQ(lines[0].y1, 709 - o);           // top: one offset above
  EXPECT_EQ(lines[1].y1, 709 + h + 2 * o);   // bottom: two offsets below
  EXPECT_EQ(lines[2].x1, 591 - o);           // left
  EXPECT_EQ(lines[3].x1, 591 + w + o);       // right
  EXPECT_EQ(lines[0].penWidth, 2);
  l.PageBorders = pbLeft;
  EXPECT_EQ(l.FrameLines(lh).size(), 1u);
}

TEST(PrintGeometry, TextAreaStartsBelowADrawnLogoWithAGap) {
  // The editor's page: 30 mm top margin, a 25 x 20 mm logo under a header
  // line of 12 pt Courier at 600 dpi, 2 mm border offset (47 px).
  RichPrintLayout l;
  l.SetMetrics(PrinterMetrics{});
  l.SetMarginTop(30);
  l.SetMarginBottom(15.9173333333333);
  const int lh = 113, gap = 2 * 47;
  const int marginTop = l.TopMarginPixels();
  const int bottom = marginTop + l.AvailablePageHeightPixels(lh);
  EXPECT_EQ(l.TextTopPixels(lh, false), marginTop);
  EXPECT_EQ(l.TextHeightPixels(lh, false), l.AvailablePageHeightPixels(lh));
  struct Case {
    double logoTop, logoHeight;
  } cases[] = {{0, 20}, {5, 20}, {0, 40}, {0, 1}};
  for (const Case& c : cases) {
    l.LogoTop = c.logoTop;
    l.LogoHeight = c.logoHeight;
    const IRectPx logo = l.ComputeLogoRect(lh);
    const int top = l.TextTopPixels(lh, true);
    EXPECT_EQ(top, std::max(marginTop, logo.bottom + gap)) << c.logoTop << " " << c.logoHeight;
    EXPECT_EQ(top + l.TextHeightPixels(lh, true), bottom) << "the bottom stays on the margin";
    // The top frame line runs between the logo and the text.
    l.PageBorders = pbTop;
    const std::vector<FrameLine> lines = l.FrameLines(lh, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y1, top - 47);
    EXPECT_GT(lines[0].y1, logo.bottom);
  }
  // The editor's own logo reaches past the top margin, so the gap is not
  // there by itself.
  l.LogoTop = 0;
  l.LogoHeight = 20;
  EXPECT_GT(l.ComputeLogoRect(lh).bottom + gap, marginTop);

  // On paper the text starts at the same height whatever the printer's
  // unprintable edge, so paper and a PDF file break into the same pages.
  RichPrintLayout g;
  g.SetMetrics(A4WithGutters());
  g.SetMarginTop(30);
  g.SetMarginBottom(15.9173333333333);
  const int edge = A4WithGutters().offsetY;
  EXPECT_NEAR(g.HeaderLineTop(lh) + edge, l.HeaderLineTop(lh), 1);
  EXPECT_NEAR(g.ComputeLogoRect(lh).bottom + edge, l.ComputeLogoRect(lh).bottom, 1);
  EXPECT_NEAR(g.TextTopPixels(lh, true) + edge, l.TextTopPixels(lh, true), 1);
  EXPECT_NEAR(g.TextHeightPixels(lh, true), l.TextHeightPixels(lh, true), 1);
}

TEST(PrintColumns, FitTextCutsAtAWholeWord) {
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  } cases[] = {
      {"Kalorvisto -- Calculation of temperature distribution -- ", 350, "Kalorvisto -- Calculation of"},
      {"one two three", 70, "one two"},   // the cut falls on a blank
      {"one two three", 80, "one two"},   // the blank before the cut goes too
      {"one two three", 65, "one"},
      {"one two three", 130, "one two three"},
      {"ab  cd", 35, "ab"},
      {"trailing  ", 100, "trailing  "},  // a text that fits stays as it is
      {"Wide text", 20, "Wi"},            // no whole word fits: what fits of the first
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.text, c.width, TenPerChar), c.fitted) << c.text << " " << c.width;
  // At any column width the header ends at a word, once a word fits.
  const std::string header = "Kalorvisto -- Calculation of temperature distribution -- ";
  for (int width = 100; width <= 600; width += 5) {
    const std::string fitted = FitText(header, width, TenPerChar);
    ASSERT_EQ(header.compare(0, fitted.size(), fitted), 0) << width;
    EXPECT_LE(TenPerChar(fitted), width);
    if (fitted.size() < header.size()) EXPECT_EQ(header[fitted.size()], ' ') << width << ": " << fitted;
  }
}

TEST(PrintColumns, FormatParsing) {
  ResetNumberText();
  struct Case {
    const char* format;
    ColumnAlign align;
    double width;
  } cases[] = {
      {"", ColumnAlign::Left, 0},        {"<", ColumnAlign::Left, 0},      {">", ColumnAlign::Right, 0},
      {"^40", ColumnAlign::Centre, 40},  {">  90", ColumnAlign::Right, 90}, {"50", ColumnAlign::Left, 50},
      {">abc", ColumnAlign::Right, 0},   {"<1.5", ColumnAlign::Left, 1.5},
  };
  for (const Case& c : cases) {
    ColumnFormat f = ParseColumnFormat(c.format);
    EXPECT_EQ(f.align, c.align) << c.format;
    EXPECT_DOUBLE_EQ(f.width, c.width) << c.format;
  }
  SetLocaleSeparator(',');
  EXPECT_DOUBLE_EQ(ParseColumnFormat("<1,5").width, 1.5);
  EXPECT_DOUBLE_EQ(ParseColumnFormat("<1.5").width, 0);  // not the system's notation
  ResetNumberText();
  EXPECT_EQ(SplitColumns(""), std::vector<std::string>{""});
  EXPECT_EQ(SplitColumns("a||b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(PrintMacros, ExpandInOrderAndGuardSelfReference) {
  MacroValues v;
  v.page = 7;
  v.line = 0;
  v.date = "15-12-2025";
  v.time = "10:11:12";
  v.title = "Wall";
  EXPECT_EQ(ExpandHeaderMacros("Page {$PAGE}", v), "Page 7");
  EXPECT_EQ(ExpandHeaderMacros("Pagina {$PAGE} van {$TITLE}, {$DATE} {$TIME} r{$LINE}", v),
            "Pagina 7 van Wall, 15-12-2025 10:11:12 r0");
  EXPECT_EQ(ExpandHeaderMacros("{$PAGE}{$PAGE}", v), "77");
  // A title holding a macro is not expanded further (title is last) ...
  v.title = "{$PAGE}";
  EXPECT_EQ(ExpandHeaderMacros("{$TITLE}", v), "{$PAGE}");
  // ... and a value that holds its own macro replaces nothing.
  EXPECT_EQ(ReplaceMacro("{$X}", "a{$X}", "1{$X}2"), "1{$X}2");
  EXPECT_EQ(ReplaceMacro("{$X}", "", "1{$X}2{$X}"), "12");
}

TEST(PrintColumns, LineLayoutFitsAlignsAndDropsExtraColumns) {
  RichPrintLayout l;
  l.SetMetrics(PrinterMetrics{});
  l.SetMarginLeft(25);
  const int left = l.LeftMarginPixels();
  MacroValues v;
  v.page = 3;
  // Right-aligned in a 90 mm column (2126 px): inset 6 px to the left.
  auto placed = l.LayoutTableLine("Page {$PAGE}", ">  90", v, TenPerChar);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "Page 3");
  EXPECT_EQ(placed[0].x, left + 2126 - 60 - 6);
  // Two texts, one format column: only the first prints.
  placed = l.LayoutTableLine("A|B", "<10", v, TenPerChar);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "A");
  EXPECT_EQ(placed[0].x, left + 6);
  // Width 0 still shows the first character; a wide text is cut to fit.
  placed = l.LayoutTableLine("Hello|Wide text here|x", "0|^1|>1", v, TenPerChar);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].text, "H");
  EXPECT_EQ(placed[1].text, "Wi");  // 1 mm is 24 px
  EXPECT_EQ(placed[1].x, left + (24 - 20) / 2);  // the 0 mm column takes no room
  EXPECT_EQ(placed[2].x, left + 24 + (24 - 10) - 6);
}

TEST(PrintColumns, TheLastColumnHoldsItsWholeText) {
  RichPrintLayout l;
  l.SetMetrics(PrinterMetrics{});
  l.SetMarginLeft(25);
  l.SetMarginRight(15);
  const int left = l.LeftMarginPixels();
  const int room = l.AvailablePageWidthPixels();
  MacroValues v;
  // Courier New 10 points at 600 dots per inch: 50 pixels a character.
  auto courier = [](const std::string& t) { return static_cast<int>(t.size()) * 50; };
  // The editor's 90 mm header column and the default header text: the text
  // is wider than the column, so the column reaches to the right margin and
  // the whole text stands there, right-aligned.
  const std::string header = "Kalorvisto -- Calculation of temperature distribution -- ";
  v.title = header;
  ASSERT_GT(courier(header), 2126);
  ASSERT_LT(courier(header), room);
  auto placed = l.LayoutTableLine("{$TITLE}", ">  90", v, courier);
  const std::string whole = header.substr(0, header.size() - 1);  // without its last blank
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, whole);
  EXPECT_EQ(placed[0].line, 0);
  EXPECT_EQ(placed[0].x + courier(whole), left + room - 6);
  // Wider than the whole line: whole words on as many lines as it takes,
  // each within the margins, nothing lost.
  std::string longer;
  for (int i = 0; i < 12; ++i) longer += "temperature distribution ";
  v.title = longer;
  placed = l.LayoutTableLine("{$TITLE}", "<  90", v, courier);
  ASSERT_GT(placed.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].line, static_cast<int>(i));
    EXPECT_GE(placed[i].x, left);
    EXPECT_LE(placed[i].x + courier(placed[i].text), left + room);
    EXPECT_NE(placed[i].text.back(), ' ');
    joined += (i ? " " : "") + placed[i].text;
  }
  EXPECT_EQ(joined + " ", longer);
  // A text that fits keeps its own column; columns before the last are cut.
  v.title = "Kalorvisto";
  placed = l.LayoutTableLine("{$TITLE}", ">  90", v, courier);
  EXPECT_EQ(placed[0].x, left + 2126 - 500 - 6);
  placed = l.LayoutTableLine("Wide text here|x", "^1|>1", v, TenPerChar);
  EXPECT_EQ(placed[0].text, "Wi");
}

TEST(PrintColumns, WrapTextBreaksAtWordsAndCutsOnlyAWordTooLong) {
  EXPECT_EQ(WrapText("", 50, TenPerChar), std::vector<std::string>{});
  EXPECT_EQ(WrapText("ab cd ef", 50, TenPerChar), (std::vector<std::string>{"ab cd", "ef"}));
  EXPECT_EQ(WrapText("  ab   cd  ", 20, TenPerChar), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(WrapText("abcdefgh ij", 30, TenPerChar), (std::vector<std::string>{"abc", "def", "gh", "ij"}));
}

TEST(PrintColumns, FitTextKeepsWholeUtf8Characters) {
  // "ëëë" is six bytes; three characters of 10 px.
  auto perChar = [](const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 10;
  };
  EXPECT_EQ(FitText("\xC3\xAB\xC3\xAB\xC3\xAB", 25, perChar), "\xC3\xAB\xC3\xAB");
  EXPECT_EQ(FitText("\xC3\xAB\xC3\xAB", 0, perChar), "\xC3\xAB");
  EXPECT_EQ(FitText("", 0, perChar), "");
}

}  // namespace
}  // namespace kalorvisto
