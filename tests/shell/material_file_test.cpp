/*
 * Checks how material data becomes file text and how that text is read back, for the layer side
 * with its five tables and the category side with the first two. Most cases build a text in memory
 * or on disk, read it into data that already holds other values, and look at both the result
 * record and the data. What the read did not reach must still hold those values, so a partly read
 * file shows exactly where the read stopped. The last test covers failed writes, the messages they
 * give and the file they leave.
 */
#include "shell/material_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "project_test_support.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

// Each table gets a point of its own, (-20, 1.5) for table 0, (-19, 3) for table 1 and so on, so a
// table read into the wrong place shows in the comparison.
MaterialFileData OnePointPerTable() {
  MaterialFileData d;
  d.Description = {"Concrete C30/37"};
  d.Density = 2400;
  for (int t = 0; t < kMaterialTableCount; ++t) d.Tables[t] = {{-20.0 + t, 1.5 * (t + 1)}};
  return d;
}

// Former contents the read must keep where it does not complete a table.
MaterialFileData Former() {
  MaterialFileData d;
  // A table that was kept is known by its two points and the 99 in the first, a temperature no
  // file text in these tests contains.
  for (int t = 0; t < kMaterialTableCount; ++t) d.Tables[t] = {{99, 99}, {98, 98}};
  d.Density = 1;
  return d;
}

class MaterialFileTest : public FileTest {};

TEST_F(MaterialFileTest, LayerFileRoundTrips) {
  MaterialFileData d = OnePointPerTable();
  // An empty line and one with blanks at both ends must come back as they are: the description is
  // neither trimmed nor cut at an empty line.
  d.Description.push_back("");
  d.Description.push_back("  indented ");
  d.Tables[kMatStrength].push_back({800, 0.0});
  const std::string path = folder_.File("c.TempData");
  ASSERT_TRUE(WriteMaterialFile(path, d, MaterialFileKind::Layer));
  const std::string text = ReadFile(path);
  const auto lines = Lines(text);
  EXPECT_EQ(lines[0], "Kalorvisto material properties for a certain material");
  EXPECT_EQ(lines[4], "Specific mass");
  // A positive number starts with a blank where a negative one has its minus sign, as the -20 two
  // lines on shows.
  EXPECT_EQ(lines[5], " 2.40000000000000E+0003");
  EXPECT_EQ(lines[6], "Temperature   Heat conduction coefficients");
  EXPECT_EQ(lines[7], "-2.00000000000000E+0001  1.50000000000000E+0000");

  MaterialFileData back = Former();
  const MaterialReadResult r = ReadMaterialFile(path, back, MaterialFileKind::Layer);
  EXPECT_TRUE(r.Complete);
  EXPECT_EQ(r.TablesRead, 5);
  EXPECT_EQ(back.Description, d.Description);
  EXPECT_EQ(back.Density, 2400);
  for (int t = 0; t < kMaterialTableCount; ++t) {
    ASSERT_EQ(back.Tables[t].size(), d.Tables[t].size()) << t;
    EXPECT_EQ(back.Tables[t][0].T, d.Tables[t][0].T);
    EXPECT_EQ(back.Tables[t][0].V, d.Tables[t][0].V);
  }
  // The loop compares only the first point of each table. Writing the read data again and getting
  // the same text covers the rest, such as the second strength point.
  EXPECT_EQ(MaterialFileText(back, MaterialFileKind::Layer), text);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(MaterialFileTest, OnePointPerTableWritesTwelveLinesAfterTheDescription) {
  const auto lines = Lines(MaterialFileText(OnePointPerTable(), MaterialFileKind::Layer));
  // The header, one description line, then twelve: the density heading and its value, and for each
  // of the five tables a heading and one point.
  EXPECT_EQ(lines.size(), 1u + 1u + 12u);
}

TEST_F(MaterialFileTest, CategoryFileEndsAfterTheEModulusHeading) {
  MaterialFileData d;
  d.Description = {"Steel"};
  d.Density = 7850;
  d.Tables[kMatConductivity] = {{-20, 1.6}, {500, 30}};
  d.Tables[kMatSpecificHeat] = {{20, 450}, {600, 760}, {900, 650}};
  d.Tables[kMatEModulus] = {{20, 210000}};  // not written by the category side
  const std::string text = MaterialFileText(d, MaterialFileKind::Category3D);
  const auto lines = Lines(text);
  // Header, description, density heading and value make 4 lines, conductivity 1 + 2, specific heat
  // 1 + 3, and the closing heading 1: 12 in all.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "-2.00000000000000E+0001  1.60000000000000E+0000");
  EXPECT_EQ(lines[7], "Temperature   Specific heat");
  EXPECT_EQ(lines[11], "E-modulus");

  // Read by the category side: complete.
  MaterialFileData cat = Former();
  EXPECT_TRUE(ReadMaterialText(text, cat, MaterialFileKind::Category3D).Complete);
  EXPECT_EQ(cat.Tables[kMatSpecificHeat].size(), 3u);
  EXPECT_EQ(cat.Tables[kMatConductivity][0].T, -20);
  // Read by the layer side: the first two tables, the others keep their contents.
  MaterialFileData layer = Former();
  // The text ends where the first E-modulus point would stand, so the layer read is incomplete.
  // The density and the two finished tables are stored all the same: an incomplete read does not
  // put back what it had already filled.
  const MaterialReadResult r = ReadMaterialText(text, layer, MaterialFileKind::Layer);
  EXPECT_FALSE(r.Complete);
  EXPECT_EQ(r.TablesRead, 2);
  EXPECT_EQ(layer.Density, 7850);
  EXPECT_EQ(layer.Tables[kMatSpecificHeat][2].V, 650);
  EXPECT_EQ(layer.Tables[kMatEModulus].size(), 2u);
  EXPECT_EQ(layer.Tables[kMatEModulus][0].T, 99);
}

TEST_F(MaterialFileTest, LayerFileReadByTheCategorySideIgnoresTheRest) {
  MaterialFileData d = OnePointPerTable();
  MaterialFileData cat = Former();
  const MaterialReadResult r = ReadMaterialText(MaterialFileText(d, MaterialFileKind::Layer), cat,
                                                MaterialFileKind::Category3D);
  EXPECT_TRUE(r.Complete);
  EXPECT_EQ(cat.Tables[kMatSpecificHeat].size(), 1u);
  EXPECT_EQ(cat.Tables[kMatEModulus][0].T, 99);
}

TEST_F(MaterialFileTest, HandWrittenLinesAndTheirErrors) {
  // The first line and the table heading hold arbitrary words here, and the read still completes.
  // The head ends just before the first conductivity point, so each case below supplies that
  // table's points itself.
  const std::string head = "any first line\r\nline one\r\nSpecific mass\r\n2400\r\nheading\r\n";
  const std::string rest =
      "Temperature   Specific heat\r\n20 1000\r\nE-modulus\r\n20 30000\r\nExpansion coefficient\r\n20 1\r\n"
      "Compression strength\r\n20 40\r\n";
  {
    MaterialFileData d = Former();
    const MaterialReadResult r = ReadMaterialText(head + "20 1.5\r\n-5 2,5\r\n" + rest + "\r\n\r\n", d,
                                                  MaterialFileKind::Layer);
    EXPECT_TRUE(r.Complete);
    ASSERT_EQ(d.Tables[kMatConductivity].size(), 2u);
    EXPECT_EQ(d.Tables[kMatConductivity][0].T, 20);
    EXPECT_EQ(d.Tables[kMatConductivity][0].V, 1.5);
    EXPECT_EQ(d.Tables[kMatConductivity][1].T, -5);
    EXPECT_EQ(d.Tables[kMatConductivity][1].V, 2.5);  // either separator
    EXPECT_EQ(d.Tables[kMatStrength].size(), 1u);     // trailing empty lines add no point
    EXPECT_EQ(d.Description, std::vector<std::string>{"line one"});
  }
  // A point line without a blank after its first character ends the read.
  {
    MaterialFileData d = Former();
    // The rest of the text is well formed, yet no later table is read: the read stops at the bad
    // line and does not skip it. The density stands before that line and is already stored.
    const MaterialReadResult r = ReadMaterialText(head + "20\r\n" + rest, d, MaterialFileKind::Layer);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.TablesRead, 0);
    EXPECT_TRUE(r.DensityRead);
    EXPECT_EQ(d.Density, 2400);
    EXPECT_EQ(d.Tables[kMatConductivity][0].T, 99);
  }
  // A density that is not a number: the description stays, nothing else.
  {
    MaterialFileData d = Former();
    const MaterialReadResult r =
        ReadMaterialText("x\r\nkept\r\nSpecific mass\r\nheavy\r\n", d, MaterialFileKind::Layer);
    EXPECT_FALSE(r.DensityRead);
    EXPECT_EQ(d.Description, std::vector<std::string>{"kept"});
    EXPECT_EQ(d.Density, 1);
  }
  // The end of the file before "Specific mass".
  {
    MaterialFileData d = Former();
    EXPECT_FALSE(ReadMaterialText("x\r\nonly a description\r\n", d, MaterialFileKind::Layer).DensityRead);
  }
  // More points than a grid holds: that table is not filled.
  {
    std::string many;
    // The loop includes its upper bound, so the text has one point more than the limit.
    for (int p = 0; p <= kMaxMaterialPoints; ++p) many += std::to_string(p) + " 1.0\r\n";
    MaterialFileData d = Former();
    const MaterialReadResult r = ReadMaterialText(head + many + rest, d, MaterialFileKind::Layer);
    EXPECT_EQ(r.TablesRead, 0);
    // The former two points remain, rather than as many of the file's points as would fit.
    EXPECT_EQ(d.Tables[kMatConductivity].size(), 2u);
  }
}

// A point line whose temperature or value reads as no number became the
// point (0, 0) without a word: it ends the read, naming the line, and the
// table it stands in and the later ones keep their former contents; what
// TextToNumber reads as a number (either separator, an exponent, a sign)
// still reads. The line stands in the first table and in the last one.
TEST_F(MaterialFileTest, APointLineThatReadsAsNoNumberIsRefusedNamingTheLine) {
  const std::string head = "header\r\nline one\r\nSpecific mass\r\n2400\r\nTemperature   Heat conduction coefficients\r\n";
  const std::string middle =
      "Temperature   Specific heat\r\n20 1000\r\nE-modulus\r\n20 30000\r\nExpansion coefficient\r\n20 1\r\n"
      "Compression strength\r\n";
  // For a refused line t and v are not looked at. An exponent too large, 1e999, is refused, while
  // one too small, 1e-999, reads as 0; a third number on the line or both separators in one number
  // are refused as well.
  const struct {
    const char* line;
    bool read;
    double t, v;
  } cases[] = {
      {"abc def", false, 0, 0},     {"20 abc", false, 0, 0},        {"abc 1.5", false, 0, 0},
      {"20 1.5 3", false, 0, 0},     {"1.2.3 4", false, 0, 0},       {"20 -", false, 0, 0},
      {"- 5", false, 0, 0},          {"20 1e", false, 0, 0},         {"20 1e999", false, 0, 0},
      {"20 1,234.5", false, 0, 0},   {"20 0x10", false, 0, 0},       {"20 1.5", true, 20, 1.5},
      {"-5 2,5", true, -5, 2.5},     {"+20 +1.5E+0001", true, 20, 15},
      {" 2.00000000000000E+0001  1.50000000000000E+0000", true, 20, 1.5},
      {"20 1e-999", true, 20, 0},    {"20 .5", true, 20, 0.5},       {"20   7  ", true, 20, 7},
  };
  for (const auto& c : cases) {
    for (const bool inLastTable : {false, true}) {
      SCOPED_TRACE(std::string("\"") + c.line + (inLastTable ? "\" in the last table" : "\" in the first table"));
      // In the first-table text the strength table still gets its point 20 40, so only the line
      // under test can stop the read.
      const std::string text = inLastTable ? head + "20 1.6\r\n" + middle + "20 40\r\n" + c.line + "\r\n"
                                           : head + c.line + "\r\n" + middle + "20 40\r\n";
      MaterialFileData d = Former();
      const MaterialReadResult r = ReadMaterialText(text, d, MaterialFileKind::Layer);
      const int table = inLastTable ? kMatStrength : kMatConductivity;
      if (c.read) {
        EXPECT_TRUE(r.Complete);
        // Lines are counted from 1, which leaves 0 free to mean that no point line was refused.
        EXPECT_EQ(r.PointLine, 0u);
        ASSERT_FALSE(d.Tables[table].empty());
        EXPECT_EQ(d.Tables[table].back().T, c.t);
        EXPECT_EQ(d.Tables[table].back().V, c.v);
        continue;
      }
      EXPECT_FALSE(r.Complete);
      EXPECT_EQ(r.TablesRead, table);
      const std::size_t line = inLastTable ? 15 : 6;
      EXPECT_EQ(r.PointLine, line);
      EXPECT_EQ(MaterialPointLineText(r), "line " + std::to_string(line) + " holds \"" + c.line +
                                              "\", where a point must stand: a temperature and a value, separated "
                                              "by a blank.");
      EXPECT_EQ(d.Tables[table].size(), 2u) << "the former contents";
      // In the last table the good point 20 40 comes before the refused line, and together with a
      // point (0, 0) it would also make two. The 99 proves that the points gathered so far were
      // dropped and the old table kept.
      EXPECT_EQ(d.Tables[table][0].T, 99);
    }
  }
  // A line without a blank after its first character is named too; a read
  // that ends otherwise names no line.
  MaterialFileData d = Former();
  MaterialReadResult r = ReadMaterialText(head + "20\r\n", d, MaterialFileKind::Layer);
  EXPECT_EQ(r.PointLine, 6u);
  // Here the text ends after a good point, within the first table: incomplete, but with no line to
  // blame.
  r = ReadMaterialText(head + "20 1.5\r\n", d, MaterialFileKind::Layer);
  EXPECT_FALSE(r.Complete);
  EXPECT_EQ(r.PointLine, 0u);
  EXPECT_EQ(MaterialPointLineText(r), "");
}

TEST_F(MaterialFileTest, ADescriptionLineSpecificMassEndsTheDescription) {
  MaterialFileData d = OnePointPerTable();
  // The writer puts description lines out as they stand, and the reader takes the first line with
  // this text as the density heading. The description before it is still stored.
  d.Description = {"first", "Specific mass", "after"};
  MaterialFileData back = Former();
  const MaterialReadResult r = ReadMaterialText(MaterialFileText(d, MaterialFileKind::Layer), back,
                                                MaterialFileKind::Layer);
  EXPECT_EQ(back.Description, std::vector<std::string>{"first"});
  EXPECT_FALSE(r.DensityRead);  // "after" is taken for the density
}

TEST_F(MaterialFileTest, WriteFailuresAreReported) {
  const std::string locked = folder_.File("l.TempData");
  WriteFile(locked, "old");
  {
    // The lock is held only inside this block, so that the check after it can read the file and
    // find its old text untouched.
    FileLock lock(locked);
    EXPECT_FALSE(WriteMaterialFile(locked, OnePointPerTable(), MaterialFileKind::Layer));
  }
  EXPECT_EQ(ReadFile(locked), "old");
  EXPECT_FALSE(WriteMaterialFile(folder_.File("no/folder.TempData"), OnePointPerTable(), MaterialFileKind::Layer));
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{"The file is in use; the data is not saved, try an other name for this data file.",
                                      "No access to the file; the data is not saved, try an other name for this data file."}));
  MaterialFileData d = Former();
  EXPECT_FALSE(ReadMaterialFile(folder_.File("missing.TempData"), d, MaterialFileKind::Layer).Opened);
  EXPECT_EQ(MessageTexts().size(), 2u);  // reading reports nothing
  // A failure with a reason of its own says it.
  const std::string a = folder_.File("a.TempData"), b = folder_.File("b.TempData");
  // Two links that point at each other never lead to a file, so opening fails for a reason that is
  // neither a lock nor a missing folder. The first link can be made before its target exists.
  ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
  EXPECT_FALSE(WriteMaterialFile(a, OnePointPerTable(), MaterialFileKind::Layer));
  ASSERT_EQ(MessageTexts().size(), 3u);
  EXPECT_EQ(MessageTexts()[2], Txt(9540));
}

}  // namespace
}  // namespace kalorvisto
