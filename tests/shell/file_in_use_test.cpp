#include "shell/file_in_use.h"

#include <gtest/gtest.h>

#include "project_test_support.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

TEST(FileInUseTest, TellsWhetherAFileMayBeWritten) {
  TempFolder folder;
  EXPECT_FALSE(FileInUse(folder.File("missing")));

  const std::string free = folder.File("free");
  WriteFile(free, "x");
  EXPECT_FALSE(FileInUse(free));

  const std::string readOnly = folder.File("read-only");
  WriteFile(readOnly, "x");
  ::chmod(readOnly.c_str(), 0444);
  EXPECT_TRUE(FileInUse(readOnly));

  EXPECT_TRUE(FileInUse(folder.Path()));  // a folder cannot be opened for writing

  const std::string locked = folder.File("locked");
  WriteFile(locked, "x");
  {
    FileLock lock(locked);
    EXPECT_TRUE(FileInUse(locked));
  }
  EXPECT_FALSE(FileInUse(locked));  // the lock is gone with the other program
}

}  // namespace
}  // namespace kalorvisto
