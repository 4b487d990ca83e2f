/*
 * Checks the wording of elapsed and estimated times, the whole percentage of a gauge and the order
 * in which folders are searched for a help file. The time tests set the language first, since it
 * is shared state and their expected texts come from the same table.
 */
#include "shell/progress_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/help_file.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Zero minutes still appear once there are hours: 3630 is 3600 + 0 * 60 + 30.
TEST(ProgressText, ElapsedTimeShowsOnlyTheUnitsNeeded) {
  SetLanguage(false);
  EXPECT_EQ(ElapsedTimeText(3630), Txt(1168) + "1 [hour]: 0 [min]: 30 [s]");
  EXPECT_EQ(ElapsedTimeText(125), Txt(1168) + "2 [min]: 5 [s]");
  EXPECT_EQ(ElapsedTimeText(45), Txt(1168) + "45 [s]");
  EXPECT_EQ(ElapsedTimeText(0), Txt(1168) + "0 [s]");
}

TEST(ProgressText, EstimateDividesTheElapsedTimeByTheFractionDone) {
  SetLanguage(false);
  // 3.0 / 0.025 = 120 seconds.
  const std::string text = DurationEstimateText(3.0, 0.025, 120.0);
  EXPECT_EQ(text, Txt(940) + FormatNumber(120.0, 5, 5, 0) + " [s]; " + Txt(973) + "= " +
                      FormatNumber(120.0, 7, 7, 2) + " [min]");
}

// 99.9 percent shows as 99, so 100 appears only when the work is done.
TEST(ProgressText, GaugeTruncatesAndStaysInRange) {
  EXPECT_EQ(GaugePercent(0.999), 99);
  EXPECT_EQ(GaugePercent(1.0), 100);
  EXPECT_EQ(GaugePercent(1.5), 100);
  EXPECT_EQ(GaugePercent(-0.1), 0);
}

TEST(HelpFile, FoundInTheCurrentFolderThenInTheHelpFolderElseTheFallback) {
  namespace fs = std::filesystem;
  // The process number keeps simultaneous runs apart.
  const fs::path root = fs::temp_directory_path() / ("help_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "cwd");
  fs::create_directories(root / "start" / "HELP");
  const std::string cwd = (root / "cwd").string(), start = (root / "start").string();
  EXPECT_EQ(ChooseHelpFile(false, cwd, start), "./Help/DravikHelpEng.chm");
  // The temporary stream closes at the semicolon, so the file exists before the next lookup.
  std::ofstream(root / "start" / "HELP" / "DravikHelpNl.chm") << "x";
  EXPECT_EQ(ChooseHelpFile(true, cwd, start), (root / "start" / "HELP" / "DravikHelpNl.chm").string());
  std::ofstream(root / "cwd" / "DravikHelpNl.chm") << "x";
  EXPECT_EQ(ChooseHelpFile(true, cwd, start), (root / "cwd" / "DravikHelpNl.chm").string());
  EXPECT_EQ(ChooseHelpFile(false, cwd, start), "./Help/DravikHelpEng.chm");
  fs::remove_all(root);
}

}  // namespace
}  // namespace kalorvisto
