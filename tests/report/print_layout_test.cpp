// Page arithmetic of the rich-text printer: units, margins against the
// printable area, header/footer columns, macros, logo and frame lines.
#include <gtest/gtest.h>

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
