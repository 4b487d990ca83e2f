#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "project_test_support.h"
#include "shell/file_in_use.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opening a pipe for reading waits for a writer: a name that is not a
// regular file is refused before it is opened, for reading and for writing.
TEST(AtomicFileTest, NamesThatAreNotRegularFilesAreNeverOpened) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe.Kalorvisto");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string text = "left over";
  EXPECT_EQ(ReadWholeFile(fifo, text), FileReadResult::CannotOpen);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(FileInUse(fifo));
  EXPECT_EQ(ReplaceFileContents(fifo, "new"), FileWriteResult::NotRegularFile);
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(ReplaceFileContents(folder.Path(), "new"), FileWriteResult::NotRegularFile);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"pipe.Kalorvisto"});
}

// A save killed between creating its temporary file and the rename leaves
// the file behind; the next save of the same file removes it, but not the
// file of a save still at work (it holds a lock) nor that of another file.
TEST(AtomicFileTest, TheNextSaveRemovesTheTemporaryFileOfAKilledOne) {
  TempFolder folder;
  const std::string path = folder.File("p.Kalorvisto");
  const std::string prefix = TemporarySavePrefix("p.Kalorvisto");
  EXPECT_EQ(prefix, ".p.Kalorvisto.kalorvisto-save-");
  const std::string stale = folder.File(prefix + "Ab12Cd");
  const std::string working = folder.File(prefix + "Xy34Zw");
  const std::string otherFile = folder.File(TemporarySavePrefix("q.Kalorvisto") + "Ab12Cd");
  for (const auto& f : {stale, working, otherFile}) WriteFile(f, "half a project");
  FileLock busy(working);

  ASSERT_EQ(ReplaceFileContents(path, "whole project"), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(path), "whole project");
  auto names = folder.Entries();
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {prefix + "Xy34Zw", TemporarySavePrefix("q.Kalorvisto") + "Ab12Cd",
                                       "p.Kalorvisto"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A link is kept and the file it names is written, also when that file
// does not exist yet.
TEST(AtomicFileTest, SymbolicLinksAreFollowedToTheFileTheyName) {
  TempFolder folder;
  const struct {
    const char* what;
    bool targetExists;
  } cases[] = {{"to an existing file", true}, {"to a file still to be made", false}};
  for (const auto& c : cases) {
    const std::string target = folder.File(std::string("target ") + c.what);
    const std::string link = folder.File(std::string("link ") + c.what);
    if (c.targetExists) WriteFile(target, "old");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(ReplaceFileContents(link, "new"), FileWriteResult::Ok) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
    EXPECT_EQ(ReadFile(target), "new") << c.what;
  }
}

// Runs `body` as a user whom the folder's permissions bind: the test user
// itself, or, under root (who may write anywhere), the user "nobody" in a
// child process. Gives the body's exit code.
int AsOrdinaryUser(const TempFolder& folder, int (*body)(const std::string&)) {
  if (::geteuid() != 0) return body(folder.Path());
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return -1;
  for (const auto& name : folder.Entries()) {
    const std::string f = folder.File(name);
    if (::chown(f.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -1;
  }
  if (::chown(folder.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    ::_exit(body(folder.Path()));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder in which no new file may be made: a writable file there is still
// saved, written in place as before; a read-only one is refused untouched.
TEST(AtomicFileTest, AFolderWithoutRoomForANewFileStillTakesAWritableFile) {
  TempFolder folder;
  WriteFile(folder.File("writable"), "old contents, longer than the new ones");
  WriteFile(folder.File("read-only"), "old");
  ::chmod(folder.File("writable").c_str(), 0644);
  ::chmod(folder.File("read-only").c_str(), 0444);
  const int code = AsOrdinaryUser(folder, [](const std::string& dir) {
    if (::chmod(dir.c_str(), 0555) != 0) return 101;
    const FileWriteResult writable = ReplaceFileContents(dir + "/writable", "new");
    const FileWriteResult readOnly = ReplaceFileContents(dir + "/read-only", "new");
    const FileWriteResult missing = ReplaceFileContents(dir + "/missing", "new");
    ::chmod(dir.c_str(), 0755);
    return static_cast<int>(writable) * 100 + static_cast<int>(readOnly) * 10 + static_cast<int>(missing);
  });
  if (code < 0) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code / 100, static_cast<int>(FileWriteResult::Ok));
  EXPECT_EQ(code / 10 % 10, static_cast<int>(FileWriteResult::CannotCreate));
  EXPECT_EQ(code % 10, static_cast<int>(FileWriteResult::CannotCreate));
  EXPECT_EQ(ReadFile(folder.File("writable")), "new");
  EXPECT_EQ(ReadFile(folder.File("read-only")), "old");
  EXPECT_EQ(folder.Entries().size(), 2u);
}

}  // namespace
}  // namespace kalorvisto
