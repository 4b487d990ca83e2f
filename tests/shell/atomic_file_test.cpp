#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "failing_calls.h"
#include "killed_save.h"
#include "project_test_support.h"
#include "shell/file_in_use.h"
#include "child_process.h"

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
// the file behind; the next save in the same folder removes it, whatever
// file it belonged to, but not the file of a save still at work (it holds a
// lock) nor a file that only looks alike.
TEST(AtomicFileTest, TheNextSaveInTheFolderRemovesTheTemporaryFilesOfKilledOnes) {
  TempFolder folder;
  const std::string path = folder.File("p.Kalorvisto");
  const std::string prefix = TemporarySavePrefix("p.Kalorvisto");
  EXPECT_EQ(prefix, ".p.Kalorvisto.kalorvisto-save-");
  const std::string stale = folder.File(prefix + "Ab12Cd");
  const std::string working = folder.File(prefix + "Xy34Zw");
  const std::string otherFile = folder.File(TemporarySavePrefix("q.TMU") + "Ab12Cd");
  const std::string lookAlike = folder.File("p.Kalorvisto.kalorvisto-save-Ab12Cd");
  const std::string tooLong = folder.File(prefix + "Ab12Cd7");
  for (const auto& f : {stale, working, otherFile, lookAlike, tooLong}) WriteFile(f, "half a project");
  FileLock busy(working);

  ASSERT_EQ(ReplaceFileContents(path, "whole project"), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(path), "whole project");
  auto names = folder.Entries();
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {prefix + "Xy34Zw", "p.Kalorvisto.kalorvisto-save-Ab12Cd", prefix + "Ab12Cd7",
                                       "p.Kalorvisto"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  // The same when the folder is tidied on its own (a project opened there).
  WriteFile(stale, "half a project");
  RemoveStaleSaveTemporaries(folder.Path());
  EXPECT_EQ(folder.Entries().size(), expected.size());
}

// A new version written piece by piece and killed before it is complete
// leaves the old file whole; its temporary file goes at the next save in
// the folder.
TEST(AtomicFileTest, AKillBeforeTheCommitLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.File("r.TMU");
  WriteFile(path, "previous report");
  const pid_t child = ::fork();
  if (child == 0) {
    PendingFile report;
    if (report.Begin(path) != FileWriteResult::Ok || !report.Append("half of a new rep")) ::_exit(1);
    ::_exit(0);  // killed: no destructor, no commit
  }
  int status = 0;
  WaitForChild(child, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(path), "previous report");
  EXPECT_EQ(folder.Entries().size(), 2u);  // the report and the abandoned temporary file
  ASSERT_EQ(ReplaceFileContents(folder.File("other.Kalorvisto"), "x"), FileWriteResult::Ok);
  auto names = folder.Entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other.Kalorvisto", "r.TMU"}));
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

// The folder in which the tests that run a step as the user "nobody" make
// their folders, which that user must reach: the temporary folder when he
// can, else /tmp (a private temporary folder, mode 700 as TMPDIR may name
// one, is closed to him). Not root, the test runs its steps itself, in the
// temporary folder. Empty when there is no such user or he reaches neither.
std::string FolderNobodyReaches() {
  const std::string temporary = std::filesystem::temp_directory_path().string();
  if (::geteuid() != 0) return temporary;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return {};
  for (const std::string& base : {temporary, std::string("/tmp")}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
      ::_exit(::access(base.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (WaitForChild(child, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0) return base;
  }
  return {};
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
  WaitForChild(child, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user's own data folder for the test: where the copies of files
// written in place go when their folder takes no new file. Owned by whom
// the test runs as (AsOrdinaryUser gives it to "nobody" with the rest).
class PrivateDataFolder {
 public:
  explicit PrivateDataFolder(const std::string& base = std::filesystem::temp_directory_path().string())
      : data_(base) {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) old_ = old;
    hadOld_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
  }
  ~PrivateDataFolder() {
    if (hadOld_) {
      ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }
  const TempFolder& Folder() const { return data_; }

 private:
  TempFolder data_;
  std::string old_;
  bool hadOld_ = false;
};

// A folder in which no new file may be made: a writable file there is still
// saved, written in place as before; a read-only one is refused untouched.
TEST(AtomicFileTest, AFolderWithoutRoomForANewFileStillTakesAWritableFile) {
  const std::string base = FolderNobodyReaches();
  if (base.empty()) GTEST_SKIP() << "no ordinary user to run as, or no folder he reaches";
  PrivateDataFolder data(base);
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::chown(data.Folder().Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
      GTEST_SKIP() << "no user nobody";
  }
  TempFolder folder(base);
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

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

// The owner and group of a file stay when it is saved, also by root, who
// would otherwise become the owner of the new file.
TEST(AtomicFileTest, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  TempFolder folder;
  const std::string path = folder.File("theirs.Kalorvisto");
  WriteFile(path, "old");
  ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFileContents(path, "new"), FileWriteResult::Ok);
  const struct stat st = StatOf(path);
  EXPECT_EQ(st.st_uid, nobody->pw_uid);
  EXPECT_EQ(st.st_gid, nobody->pw_gid);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(path), "new");
}

// Who may not give a new file the old one's owner writes the old file in
// place, which keeps the owner; when that is not allowed either the save is
// refused and says why.
TEST(AtomicFileTest, AnOwnerThatCannotBeGivenIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
  const std::string base = FolderNobodyReaches();
  if (base.empty()) GTEST_SKIP() << "no user nobody, or no folder he reaches";
  TempFolder folder(base);
  WriteFile(folder.File("shared"), "old contents of a shared file");
  WriteFile(folder.File("root's"), "old");
  ::chmod(folder.File("shared").c_str(), 0666);
  ::chmod(folder.File("root's").c_str(), 0644);
  ::chmod(folder.Path().c_str(), 0777);
  const ino_t inode = StatOf(folder.File("shared")).st_ino;
  const pid_t child = ::fork();
  if (child == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    FileWriteProblem sharedProblem = FileWriteProblem::LinkLoop, rootsProblem = FileWriteProblem::None;
    const FileWriteResult shared = ReplaceFileContents(folder.File("shared"), "new", &sharedProblem);
    const FileWriteResult roots = ReplaceFileContents(folder.File("root's"), "new", &rootsProblem);
    ::_exit(shared == FileWriteResult::Ok && sharedProblem == FileWriteProblem::None &&
                    roots == FileWriteResult::CannotCreate && rootsProblem == FileWriteProblem::OwnerNotKept
                ? 0
                : 1);
  }
  int status = 0;
  WaitForChild(child, &status);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const struct stat st = StatOf(folder.File("shared"));
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(ReadFile(folder.File("shared")), "new");
  EXPECT_EQ(ReadFile(folder.File("root's")), "old");
  EXPECT_EQ(folder.Entries().size(), 2u);
}

// Every name of a file with hard links sees the new text.
TEST(AtomicFileTest, HardLinksAreNotSplit) {
  TempFolder folder;
  const std::string path = folder.File("a.Kalorvisto"), other = folder.File("b.Kalorvisto");
  WriteFile(path, "old text, longer than the new one");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  ASSERT_EQ(ReplaceFileContents(path, "new text"), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(path), "new text");
  EXPECT_EQ(ReadFile(other), "new text");
  EXPECT_EQ(StatOf(path).st_nlink, 2u);
  EXPECT_EQ(folder.Entries().size(), 2u);
}

// Links that lead round in a circle are refused, and stay links.
TEST(AtomicFileTest, ALinkLoopIsRefused) {
  TempFolder folder;
  const std::string a = folder.File("a.Kalorvisto"), b = folder.File("b.Kalorvisto");
  ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
  FileWriteProblem problem = FileWriteProblem::None;
  EXPECT_EQ(ReplaceFileContents(a, "new", &problem), FileWriteResult::NotRegularFile);
  EXPECT_EQ(problem, FileWriteProblem::LinkLoop);
  struct stat st {};
  ASSERT_EQ(::lstat(a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(folder.Entries().size(), 2u);
}

std::string g_failFolder;

// A permission change that fails fails the save: the old file stays, with
// its permissions, instead of a new one that only its owner may read.
TEST(AtomicFileTest, AFailedPermissionChangeFailsTheSave) {
  TempFolder folder;
  g_failFolder = folder.Path();
  WriteFile(folder.File("p.Kalorvisto"), "old");
  ::chmod(folder.File("p.Kalorvisto").c_str(), 0644);
  const int code = WithFailingCalls({SYS_fchmod, SYS_fchmodat}, EPERM, [] {
    FileWriteProblem problem = FileWriteProblem::None;
    const FileWriteResult r = ReplaceFileContents(g_failFolder + "/p.Kalorvisto", "new", &problem);
    return r == FileWriteResult::WriteFailed && problem == FileWriteProblem::PermissionsNotKept ? 0 : 1;
  });
  if (code < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(folder.File("p.Kalorvisto")), "old");
  EXPECT_EQ(StatOf(folder.File("p.Kalorvisto")).st_mode & 07777, 0644u);
  EXPECT_EQ(folder.Entries().size(), 1u);
}

// A file that another program replaces or changes while a new version is
// being written is left as that program wrote it, whether the new version
// would have been renamed over it or written into it.
TEST(AtomicFileTest, AFileChangedDuringTheSaveIsNotOverwritten) {
  TempFolder folder;
  const struct {
    const char* what;
    bool hardLinked, replace;
  } cases[] = {{"replaced", false, true}, {"changed", false, false}, {"hard-linked and changed", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File(std::string(c.what) + ".Kalorvisto");
    WriteFile(path, "old");
    if (c.hardLinked) ASSERT_EQ(::link(path.c_str(), (path + ".2").c_str()), 0);
    PendingFile file;
    ASSERT_EQ(file.Begin(path), FileWriteResult::Ok);
    ASSERT_TRUE(file.Append("ours"));
    if (c.replace) {
      WriteFile(path + ".theirs", "theirs");
      ASSERT_EQ(::rename((path + ".theirs").c_str(), path.c_str()), 0);
    } else {
      WriteFile(path, "theirs, longer");
    }
    FileWriteProblem problem = FileWriteProblem::None;
    EXPECT_EQ(file.Commit(&problem), FileWriteResult::WriteFailed);
    EXPECT_EQ(problem, FileWriteProblem::ChangedMeanwhile);
    EXPECT_EQ(ReadFile(path), c.replace ? "theirs" : "theirs, longer");
  }
  EXPECT_EQ(folder.Entries().size(), 4u);  // three files and one second name
}


// ---- links in shared folders --------------------------------------------

struct SharedLinkCase {
  const char* name;
  bool sticky;          // the folder is sticky and writable for everyone (/tmp)
  bool linkOfOther;     // the link belongs to another user than the saver
  bool folderOfLinker;  // the folder belongs to the link's owner
  bool followed;
};

void PrintTo(const SharedLinkCase& c, std::ostream* os) { *os << c.name; }

class SharedFolderLinkTest : public ::testing::TestWithParam<SharedLinkCase> {};

// In a sticky folder that everybody may write in, a link is followed only
// when it belongs to the user or to the folder's owner, as the system itself
// follows links there: a link planted by another user (beside a project in
// /tmp, named like its report) must not make the save overwrite the file it
// names. Elsewhere every link is followed.
TEST_P(SharedFolderLinkTest, ALinkIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  const SharedLinkCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  TempFolder shared, elsewhere;
  ASSERT_EQ(::chmod(shared.Path().c_str(), c.sticky ? 01777 : 0777), 0);
  if (c.folderOfLinker) ASSERT_EQ(::chown(shared.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const std::string victim = elsewhere.File("precious");
  WriteFile(victim, "the victim's own text");
  const std::string link = shared.File("wall.TMU");
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  if (c.linkOfOther) ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

  FileWriteProblem problem = FileWriteProblem::None;
  PendingFile report;
  const FileWriteResult begun = report.Begin(link, &problem);
  if (c.followed) {
    ASSERT_EQ(begun, FileWriteResult::Ok);
    ASSERT_TRUE(report.Append("a report"));
    ASSERT_EQ(report.Commit(), FileWriteResult::Ok);
    EXPECT_EQ(ReadFile(victim), "a report");
  } else {
    EXPECT_EQ(begun, FileWriteResult::NotRegularFile);
    EXPECT_EQ(problem, FileWriteProblem::UnsafeLink);
    EXPECT_EQ(ReplaceFileContents(link, "a report", &problem), FileWriteResult::NotRegularFile);
    EXPECT_EQ(problem, FileWriteProblem::UnsafeLink);
    EXPECT_EQ(ReadFile(victim), "the victim's own text");
    EXPECT_EQ(FileWriteProblemText(problem), kUnsafeLinkText);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(shared.Entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SharedFolderLinkTest,
    ::testing::Values(SharedLinkCase{"OfAnotherUserInASharedFolder", true, true, false, false},
                      SharedLinkCase{"OfTheUserInASharedFolder", true, false, false, true},
                      SharedLinkCase{"OfTheSharedFoldersOwner", true, true, true, true},
                      SharedLinkCase{"OfAnotherUserInAFolderWithoutStickyBit", false, true, false, true}),
    [](const ::testing::TestParamInfo<SharedLinkCase>& info) { return std::string(info.param.name); });

// The temporary files of killed saves that another user left in a shared
// folder are theirs: the tidying of the folder leaves them.
TEST(AtomicFileTest, StaleTemporariesOfOtherUsersStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  TempFolder folder;
  const std::string mine = folder.File(TemporarySavePrefix("p.Kalorvisto") + "Ab12Cd");
  const std::string theirs = folder.File(TemporarySavePrefix("q.Kalorvisto") + "Ab12Cd");
  WriteFile(mine, "half of my project");
  WriteFile(theirs, "half of their project");
  ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  RemoveStaleSaveTemporaries(folder.Path());
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{TemporarySavePrefix("q.Kalorvisto") + "Ab12Cd"});
}

// ---- names at the length limit ----------------------------------------------

// A name of `bytes` bytes: "é" (two bytes) repeated, and an ASCII tail.
std::string NameOfLength(std::size_t bytes) {
  const std::string tail = ".Kalorvisto";
  std::string name;
  while (name.size() + 2 + tail.size() <= bytes) name += "\xC3\xA9";
  while (name.size() + tail.size() < bytes) name += 'w';
  return name + tail;
}

class LongNameTest : public ::testing::TestWithParam<std::size_t> {};

// Every name the file system takes can be saved, however little room it
// leaves for the temporary file's name, and a killed save's temporary file
// of such a name is still found and removed. The temporary names are cut at
// a character, so that they stay UTF-8.
TEST_P(LongNameTest, NamesUpToTheLimitAreSaved) {
  const std::size_t bytes = GetParam();
  TempFolder folder;
  const std::string name = NameOfLength(bytes);
  ASSERT_EQ(name.size(), bytes);
  const std::string prefix = TemporarySavePrefix(name);
  EXPECT_LE(prefix.size() + 6, 255u);
  EXPECT_EQ(prefix.rfind(".kalorvisto-save-"), prefix.size() - 17);
  EXPECT_NE(static_cast<unsigned char>(prefix[prefix.size() - 18]), 0xC3u) << "a character cut in two";
  const std::string stale = folder.File(prefix + "Ab12Cd");
  WriteFile(stale, "half a project");
  ASSERT_EQ(ReadFile(stale), "half a project");

  FileWriteProblem problem = FileWriteProblem::None;
  ASSERT_EQ(ReplaceFileContents(folder.File(name), "whole project", &problem), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(folder.File(name)), "whole project");
  ASSERT_EQ(ReplaceFileContents(folder.File(name), "saved again", &problem), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(folder.File(name)), "saved again");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Bytes, LongNameTest, ::testing::Values(231u, 232u, 240u, 254u, 255u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "OfLength" + std::to_string(info.param);
                         });

// A name longer than any the file system takes is said to be too long.
TEST(AtomicFileTest, ANameLongerThanTheLimitIsSaidToBeTooLong) {
  TempFolder folder;
  FileWriteProblem problem = FileWriteProblem::None;
  EXPECT_EQ(ReplaceFileContents(folder.File(NameOfLength(256)), "x", &problem), FileWriteResult::CannotCreate);
  EXPECT_EQ(problem, FileWriteProblem::NameTooLong);
  EXPECT_EQ(FileWriteProblemText(problem), kNameTooLongText);
  EXPECT_TRUE(folder.Entries().empty());
}

// ---- the program's own writes -----------------------------------------------

// What this program wrote through the safe writer is known as its own, by
// either road of the writer, until another program changes the file.
TEST(AtomicFileTest, TheProgramsOwnWritesAreKnownUntilAnotherProgramWrites) {
  TempFolder folder;
  const std::string path = folder.File("p.Kalorvisto"), linked = folder.File("q.Kalorvisto");
  WriteFile(path, "written by another program");
  EXPECT_FALSE(IsOwnWrite(StampOfFile(path)));
  ASSERT_EQ(ReplaceFileContents(path, "ours"), FileWriteResult::Ok);
  EXPECT_TRUE(IsOwnWrite(StampOfFile(path)));
  ::usleep(20000);  // a later modification time on any file system
  WriteFile(path, "theirs");
  EXPECT_FALSE(IsOwnWrite(StampOfFile(path)));
  // In place (hard links).
  ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
  ASSERT_EQ(ReplaceFileContents(linked, "ours again"), FileWriteResult::Ok);
  EXPECT_TRUE(IsOwnWrite(StampOfFile(path)));
  EXPECT_FALSE(IsOwnWrite(FileStamp{}));
}

// ---- saves written in place under a kill -------------------------------------

const char* StageName(InPlaceStage stage) {
  switch (stage) {
    case InPlaceStage::CopyKept: return "AfterTheCopyIsKept";
    case InPlaceStage::HalfWritten: return "HalfWayThroughTheNewText";
    case InPlaceStage::NewTextWritten: return "InTheLastSync";
    case InPlaceStage::NewTextSynced: return "AfterTheNewTextIsSynced";
  }
  return "?";
}

class InPlaceKillTest : public ::testing::TestWithParam<InPlaceStage> {};
}  // namespace
void PrintTo(InPlaceStage stage, std::ostream* os) { *os << StageName(stage); }
namespace {

// Whether a save killed at this stage leaves the new text whole in the file.
bool NewTextWholeAt(InPlaceStage stage) {
  return stage == InPlaceStage::NewTextWritten || stage == InPlaceStage::NewTextSynced;
}

// A file with two names is written in place. Killed before its new text is
// whole, it keeps its old text or, cut, leaves a complete copy of the old
// one beside it, which is found and can be put back; the next save that
// completes removes the copy. Killed once the new text is whole (in the last
// sync or after it), the file holds the new text and nothing is offered: the
// copy left beside it goes at that look.
TEST_P(InPlaceKillTest, AKillLeavesTheOldOrTheNewTextRecoverable) {
  PrivateDataFolder data;
  TempFolder folder;
  const std::string path = folder.File("material.TempData"), other = folder.File("same.TempData");
  const std::string oldText(300000, 'o'), newText(200000, 'n');
  WriteFile(path, oldText);
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  ASSERT_TRUE(SaveKilledAt(path, newText, GetParam()));
  auto names = [&] {
    auto entries = folder.Entries();
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  const std::vector<std::string> twoNames = {"material.TempData", "same.TempData"};

  const std::string now = ReadFile(path);
  if (NewTextWholeAt(GetParam())) {
    EXPECT_EQ(now, newText);
    EXPECT_EQ(folder.Entries().size(), 3u) << "the killed save left its copy";
    EXPECT_TRUE(InterruptedSaveCopy(other).empty());
    EXPECT_EQ(names(), twoNames);
    EXPECT_EQ(ReadFile(path), newText);
    return;
  }
  const std::string copy = InterruptedSaveCopy(path);
  ASSERT_FALSE(copy.empty()) << "no copy left by the interrupted save";
  EXPECT_EQ(FolderOfPath(copy), folder.Path());
  EXPECT_EQ(ReadFile(copy), oldText);
  EXPECT_EQ(InterruptedSaveCopy(other), copy) << "found by either name";
  if (GetParam() == InPlaceStage::HalfWritten) {
    EXPECT_NE(now, oldText);
    EXPECT_NE(now, newText);
  }
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy is the user's alone";

  ASSERT_EQ(RestoreInterruptedSaveCopy(other, copy), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(path), oldText);
  EXPECT_EQ(ReadFile(other), oldText);
  EXPECT_TRUE(InterruptedSaveCopy(path).empty());

  // Killed again, then saved whole: no copy stays.
  ASSERT_TRUE(SaveKilledAt(path, newText, GetParam()));
  ASSERT_EQ(ReplaceFileContents(path, "third text"), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(other), "third text");
  EXPECT_TRUE(InterruptedSaveCopy(path).empty());
  EXPECT_EQ(names(), twoNames);
}

INSTANTIATE_TEST_SUITE_P(Stages, InPlaceKillTest,
                         ::testing::Values(InPlaceStage::CopyKept, InPlaceStage::HalfWritten,
                                           InPlaceStage::NewTextWritten, InPlaceStage::NewTextSynced),
                         [](const ::testing::TestParamInfo<InPlaceStage>& info) {
                           return std::string(StageName(info.param));
                         });

// A save at work holds its copy: another look meanwhile (a second program
// opening the file) does not take it for the trace of an interrupted save.
TEST(AtomicFileTest, TheCopyOfASaveAtWorkIsNotTakenForAnInterruptedOne) {
  PrivateDataFolder data;
  TempFolder folder;
  static std::string s_path;
  s_path = folder.File("a.Kalorvisto");
  WriteFile(s_path, "old text");
  ASSERT_EQ(::link(s_path.c_str(), folder.File("b.Kalorvisto").c_str()), 0);
  static bool s_seenWhileAtWork = true;
  SetInPlaceStageHook([](InPlaceStage stage) {
    if (stage == InPlaceStage::HalfWritten) s_seenWhileAtWork = !InterruptedSaveCopy(s_path).empty();
  });
  EXPECT_EQ(ReplaceFileContents(s_path, "new text"), FileWriteResult::Ok);
  SetInPlaceStageHook(nullptr);
  EXPECT_FALSE(s_seenWhileAtWork);
  EXPECT_EQ(ReadFile(s_path), "new text");
}

// A second save of a file while a save of it is at work (written in place,
// its copy held) is refused, and says why: not that the file is in use or
// read-only. The save at work completes.
TEST(AtomicFileTest, ASaveWhileAnotherSaveOfTheFileIsAtWorkIsRefusedAsSuch) {
  PrivateDataFolder data;
  TempFolder folder;
  static std::string s_path;
  s_path = folder.File("a.Kalorvisto");
  WriteFile(s_path, "old text");
  ASSERT_EQ(::link(s_path.c_str(), folder.File("b.Kalorvisto").c_str()), 0);
  static FileWriteResult s_second = FileWriteResult::Ok;
  static FileWriteProblem s_why = FileWriteProblem::None;
  SetInPlaceStageHook([](InPlaceStage stage) {
    if (stage == InPlaceStage::HalfWritten) s_second = ReplaceFileContents(s_path, "second text", &s_why);
  });
  EXPECT_EQ(ReplaceFileContents(s_path, "new text"), FileWriteResult::Ok);
  SetInPlaceStageHook(nullptr);
  EXPECT_EQ(s_second, FileWriteResult::CannotCreate);
  EXPECT_EQ(s_why, FileWriteProblem::SaveUnderWay);
  EXPECT_EQ(FileWriteProblemText(s_why), kSaveUnderWayText);
  EXPECT_EQ(ReadFile(s_path), "new text");
  EXPECT_TRUE(InterruptedSaveCopy(s_path).empty());
}

// The copies of the old text beside the file, by name.
std::vector<std::string> CopiesBeside(const TempFolder& folder) {
  std::vector<std::string> copies;
  for (const std::string& name : folder.Entries())
    if (name.find(".kalorvisto-old-") != std::string::npos) copies.push_back(name);
  return copies;
}

// A save killed after its last write and before its sync leaves the new text
// whole in the file, but perhaps only in the system's memory: a power cut
// then can still cut the file. The copy of the old text goes only once the
// file is synced, at an opening and at the next save alike; where the sync
// fails, the copy stays, nothing is offered at the opening, and the save
// fails and says so.
TEST(AtomicFileTest, TheCopyOfAWholeNewTextGoesOnlyOnceTheFileIsSynced) {
  PrivateDataFolder data;
  TempFolder folder;
  static std::string s_path;
  s_path = folder.File("wall.Kalorvisto");
  const std::string newText(100000, 'n');
  WriteFile(s_path, std::string(120000, 'o'));
  ASSERT_EQ(::link(s_path.c_str(), folder.File("same.Kalorvisto").c_str()), 0);
  ASSERT_TRUE(SaveKilledAt(s_path, newText, InPlaceStage::NewTextWritten));
  ASSERT_EQ(ReadFile(s_path), newText);
  const auto copies = CopiesBeside(folder);
  ASSERT_EQ(copies.size(), 1u);

  const int opened = WithFailingCalls({SYS_fsync, SYS_fdatasync}, EIO, [] {
    return InterruptedSaveCopy(s_path).empty() ? 0 : 1;
  });
  if (opened < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(opened, 0) << "a whole text is never offered to be replaced";
  EXPECT_EQ(CopiesBeside(folder), copies) << "the copy went before the file was synced";

  const int saved = WithFailingCalls({SYS_fsync, SYS_fdatasync}, EIO, [] {
    FileWriteProblem why = FileWriteProblem::None;
    const FileWriteResult r = ReplaceFileContents(s_path, "third text", &why);
    return static_cast<int>(r) * 10 + static_cast<int>(why);
  });
  EXPECT_EQ(saved, static_cast<int>(FileWriteResult::WriteFailed) * 10 + static_cast<int>(FileWriteProblem::DeviceError));
  EXPECT_EQ(CopiesBeside(folder), copies) << "the save removed the copy before the file was synced";
  EXPECT_EQ(ReadFile(s_path), newText);

  // Synced, the copy goes.
  EXPECT_TRUE(InterruptedSaveCopy(s_path).empty());
  EXPECT_TRUE(CopiesBeside(folder).empty());
}

// A folder that takes no new file keeps the copy in the user's own folder
// for such copies; a kill there leaves it to be found all the same. Where
// no copy can be kept at all, the file is not written.
TEST(AtomicFileTest, AFolderWithoutRoomKeepsTheCopyInTheUsersOwnFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "root may write in any folder: the test makes one that the saver may not";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  const std::string base = FolderNobodyReaches();
  if (base.empty()) GTEST_SKIP() << "no folder the user nobody reaches";
  PrivateDataFolder data(base);
  TempFolder folder(base);
  ASSERT_EQ(::chown(data.Folder().Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const std::string path = folder.File("p.Kalorvisto");
  WriteFile(path, "old text of the project");
  ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);  // root's: no new file of nobody's
  static std::string s_path;
  s_path = path;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    if (!SaveKilledAt(s_path, "new", InPlaceStage::HalfWritten)) ::_exit(1);
    const std::string copy = InterruptedSaveCopy(s_path);
    if (copy.empty() || FolderOfPath(copy) != SaveCopyFolder()) ::_exit(2);
    if (ReadFile(copy) != "old text of the project") ::_exit(3);
    if (ReplaceFileContents(s_path, "whole new text") != FileWriteResult::Ok) ::_exit(4);
    if (!InterruptedSaveCopy(s_path).empty()) ::_exit(5);
    // No folder for copies: refused, untouched.
    ::setenv("XDG_DATA_HOME", "/proc/no-such-folder", 1);
    FileWriteProblem problem = FileWriteProblem::None;
    if (ReplaceFileContents(s_path, "refused", &problem) != FileWriteResult::CannotCreate ||
        problem != FileWriteProblem::NoRoomForCopy)
      ::_exit(6);
    ::_exit(0);
  }
  int status = 0;
  WaitForChild(child, &status);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 100) << "cannot run as nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(path), "whole new text");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"p.Kalorvisto"});
}


// ---- a second save after an interrupted one -----------------------------------

// What the second save of a file whose save in place was killed half-way
// does: killed too at a stage, or failing in its write (and undone).
struct SecondSaveCase {
  const char* name;
  bool killed;
  InPlaceStage stage;
};
void PrintTo(const SecondSaveCase& c, std::ostream* os) { *os << c.name; }

// Saves `text` over `path` in a child process in which every write fails
// from the half of the new text on, as on a disk that is full after all;
// `alsoBack` makes writing back fail too. Gives the result and problem as
// 10 * result + problem, or -1.
int SaveFailingHalfWay(const std::string& path, const std::string& text, bool alsoBack, int error = ENOSPC,
                       bool syncFails = false) {
  static bool s_alsoBack, s_syncFails;
  static int s_error;
  s_alsoBack = alsoBack;
  s_syncFails = syncFails;
  s_error = error;
  const pid_t child = ::fork();
  if (child == 0) {
    SetInPlaceStageHook([](InPlaceStage stage) {
      if (stage != InPlaceStage::HalfWritten) return;
      const bool installed = s_syncFails ? FailCallsFromNow({SYS_fsync}, s_error)
                             : s_alsoBack ? FailCallsFromNow({SYS_write, SYS_pwrite64}, s_error)
                                          : FailCallsFromNow({SYS_write}, s_error);
      if (!installed) ::_exit(100);
    });
    FileWriteProblem problem = FileWriteProblem::None;
    const FileWriteResult r = ReplaceFileContents(path, text, &problem);
    ::_exit(static_cast<int>(r) * 10 + static_cast<int>(problem));
  }
  int status = 0;
  WaitForChild(child, &status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

class SecondSaveTest : public ::testing::TestWithParam<SecondSaveCase> {};

// The copy an interrupted save left holds the last whole text; the file may
// be cut since. A second save that does not complete (killed before its new
// text is whole, or failing and undone) leaves that copy's text as it is,
// instead of putting a copy of the cut file in its place; the next save
// that completes removes it. One killed once its new text is whole leaves
// that text as the last whole one, and no copy is offered.
TEST_P(SecondSaveTest, TheFirstCopyStaysUntilASaveCompletes) {
  const SecondSaveCase& c = GetParam();
  PrivateDataFolder data;
  TempFolder folder;
  const std::string path = folder.File("wall.Kalorvisto");
  const std::string oldText(300000, 'o'), newText(200000, 'n'), thirdText(250000, 't');
  WriteFile(path, oldText);
  ASSERT_EQ(::link(path.c_str(), folder.File("same.Kalorvisto").c_str()), 0);
  ASSERT_TRUE(SaveKilledAt(path, newText, InPlaceStage::HalfWritten));
  const std::string copy = InterruptedSaveCopy(path);
  ASSERT_FALSE(copy.empty());
  const std::string cut = ReadFile(path);
  ASSERT_NE(cut, oldText);

  if (c.killed) {
    ASSERT_TRUE(SaveKilledAt(path, thirdText, c.stage));
  } else {
    const int code = SaveFailingHalfWay(path, thirdText, false);
    if (code < 0) GTEST_SKIP() << "no system-call filter here";
    EXPECT_EQ(code, static_cast<int>(FileWriteResult::DiskFull) * 10);
    EXPECT_EQ(ReadFile(path), cut) << "the failed save is undone";
  }
  if (c.killed && NewTextWholeAt(c.stage)) {
    EXPECT_EQ(ReadFile(path), thirdText);
    EXPECT_TRUE(InterruptedSaveCopy(path).empty());
    // The killed save's backup of the cut text goes as its temporary file,
    // at the next save or opening in the folder.
    RemoveStaleSaveTemporaries(folder.Path());
    EXPECT_EQ(folder.Entries().size(), 2u);
    return;
  }
  const std::string kept = InterruptedSaveCopy(path);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(ReadFile(kept), oldText);

  ASSERT_EQ(RestoreInterruptedSaveCopy(path, kept), FileWriteResult::Ok);
  EXPECT_EQ(ReadFile(path), oldText);
  ASSERT_TRUE(SaveKilledAt(path, newText, InPlaceStage::HalfWritten));
  ASSERT_EQ(ReplaceFileContents(path, "whole"), FileWriteResult::Ok);
  EXPECT_TRUE(InterruptedSaveCopy(path).empty());
  EXPECT_EQ(folder.Entries().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SecondSaveTest,
    ::testing::Values(SecondSaveCase{"KilledAfterItsCopy", true, InPlaceStage::CopyKept},
                      SecondSaveCase{"KilledHalfWay", true, InPlaceStage::HalfWritten},
                      SecondSaveCase{"KilledInItsLastSync", true, InPlaceStage::NewTextWritten},
                      SecondSaveCase{"KilledAfterTheNewTextIsSynced", true, InPlaceStage::NewTextSynced},
                      SecondSaveCase{"FailingInItsWrite", false, InPlaceStage::HalfWritten}),
    [](const ::testing::TestParamInfo<SecondSaveCase>& info) { return std::string(info.param.name); });

// ---- two saves in a row, each killed at a stage ------------------------------

struct TwoKills {
  InPlaceStage first, second;
};
void PrintTo(const TwoKills& k, std::ostream* os) { *os << StageName(k.first) << "Then" << StageName(k.second); }

class TwoKilledSavesTest : public ::testing::TestWithParam<TwoKills> {};

// Three texts, the first whole in the file, the other two each saved in
// place by a save killed at a stage. The last text the file held whole is
// the one before it when a save was killed before its new text was whole,
// else that new text. A cut file offers a copy of that last whole text, and
// putting it back gives it; a whole file holds it, and a copy offered then
// holds it too (a save killed right after it kept its copy).
TEST_P(TwoKilledSavesTest, TheCopyOfferedIsTheLastTextTheFileHeldWhole) {
  const TwoKills& k = GetParam();
  PrivateDataFolder data;
  TempFolder folder;
  const std::string path = folder.File("wall.Kalorvisto");
  const std::string first(300000, 'a'), second(200000, 'b'), third(250000, 'c');
  WriteFile(path, first);
  ASSERT_EQ(::link(path.c_str(), folder.File("same.Kalorvisto").c_str()), 0);
  std::string lastWhole = first;
  bool cut = false;
  for (const auto& [text, stage] : {std::pair{&second, k.first}, std::pair{&third, k.second}}) {
    ASSERT_TRUE(SaveKilledAt(path, *text, stage));
    if (NewTextWholeAt(stage)) {
      lastWhole = *text;
      cut = false;
    } else if (stage == InPlaceStage::HalfWritten) {
      cut = true;
    }
  }

  const std::string copy = InterruptedSaveCopy(path);
  if (!cut) {
    EXPECT_EQ(ReadFile(path), lastWhole);
    if (!copy.empty()) EXPECT_EQ(ReadFile(copy), lastWhole);
    return;
  }
  EXPECT_NE(ReadFile(path), lastWhole);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(ReadFile(copy).size(), lastWhole.size());
  EXPECT_TRUE(ReadFile(copy) == lastWhole) << "the copy is not the last whole text";
  ASSERT_EQ(RestoreInterruptedSaveCopy(path, copy), FileWriteResult::Ok);
  EXPECT_TRUE(ReadFile(path) == lastWhole);
  EXPECT_TRUE(InterruptedSaveCopy(path).empty());
  RemoveStaleSaveTemporaries(folder.Path());  // as the next opening there does
  EXPECT_EQ(folder.Entries().size(), 2u);
}

std::vector<TwoKills> EveryPairOfStages() {
  const InPlaceStage stages[] = {InPlaceStage::CopyKept, InPlaceStage::HalfWritten, InPlaceStage::NewTextWritten,
                                 InPlaceStage::NewTextSynced};
  std::vector<TwoKills> pairs;
  for (InPlaceStage a : stages)
    for (InPlaceStage b : stages) pairs.push_back({a, b});
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(Stages, TwoKilledSavesTest, ::testing::ValuesIn(EveryPairOfStages()),
                         [](const ::testing::TestParamInfo<TwoKills>& info) {
                           return std::string(StageName(info.param.first)) + "Then" + StageName(info.param.second);
                         });

// ---- a write in place that fails ---------------------------------------------

struct FailedWriteCase {
  const char* name;
  int error;
  bool syncFails;  // the write goes through, the sync of the file fails
  bool backFails;  // writing the old text back fails too
  FileWriteResult result;
  FileWriteProblem problem;
};
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWriteInPlaceTest : public ::testing::TestWithParam<FailedWriteCase> {};

// A save in place whose write or sync fails after the room was claimed puts
// the old text back, modification time and all, before it says that the
// data is not saved (naming an input/output error of the disk as such);
// where even that fails, the copy of the old text stays and the message
// says that the next opening offers it.
TEST_P(FailedWriteInPlaceTest, TheOldTextIsPutBackOrTheCopyIsSaidToStay) {
  const FailedWriteCase& c = GetParam();
  PrivateDataFolder data;
  TempFolder folder;
  const std::string path = folder.File("concrete.TempData");
  const std::string oldText(150000, 'o'), newText(300000, 'n');
  WriteFile(path, oldText);
  ASSERT_EQ(::link(path.c_str(), folder.File("same.TempData").c_str()), 0);
  const FileStamp before = StampOfFile(path);
  const int code = SaveFailingHalfWay(path, newText, c.backFails, c.error, c.syncFails);
  if (code < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code / 10, static_cast<int>(c.result));
  EXPECT_EQ(code % 10, static_cast<int>(c.problem));
  const std::string copy = InterruptedSaveCopy(path);
  if (c.problem != FileWriteProblem::CutCopyKept) {
    EXPECT_EQ(ReadFile(path), oldText);
    EXPECT_EQ(StampOfFile(path), before);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(folder.Entries().size(), 2u);
  } else {
    EXPECT_NE(ReadFile(path), oldText);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(ReadFile(copy), oldText);
    EXPECT_EQ(FileWriteProblemText(c.problem), kCutCopyKeptText);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWriteInPlaceTest,
    ::testing::Values(FailedWriteCase{"WriteFindsTheDiskFull", ENOSPC, false, false, FileWriteResult::DiskFull,
                                      FileWriteProblem::None},
                      FailedWriteCase{"WriteFails", EIO, false, false, FileWriteResult::WriteFailed,
                                      FileWriteProblem::DeviceError},
                      FailedWriteCase{"SyncFails", EIO, true, false, FileWriteResult::WriteFailed,
                                      FileWriteProblem::DeviceError},
                      FailedWriteCase{"WriteIsRefused", EPERM, false, false, FileWriteResult::WriteFailed,
                                      FileWriteProblem::None},
                      FailedWriteCase{"WritingBackFailsToo", ENOSPC, false, true, FileWriteResult::DiskFull,
                                      FileWriteProblem::CutCopyKept}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return std::string(info.param.name); });

// A save in place refused for a full disk (here: no room for the copy of the
// old text) gives back the room it claimed for the new text beyond the end
// of the file, and leaves the file as it was.
TEST(AtomicFileTest, ASaveRefusedForAFullDiskGivesBackTheRoomItClaimed) {
  PrivateDataFolder data;
  TempFolder folder;
  static std::string s_path;
  s_path = folder.File("slab.Kalorvisto3D");
  const std::string oldText(10000, 'o');
  WriteFile(s_path, oldText);
  ASSERT_EQ(::link(s_path.c_str(), folder.File("same.Kalorvisto3D").c_str()), 0);
  const FileStamp before = StampOfFile(s_path);
  // The copy claims the old text's size; the file the new text's.
  const int code = WithFailingCalls(
      {SYS_fallocate}, ENOSPC,
      [] { return static_cast<int>(ReplaceFileContents(s_path, std::string(4 << 20, 'n'))); }, 3,
      static_cast<unsigned>(oldText.size()));
  if (code < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, static_cast<int>(FileWriteResult::DiskFull));
  EXPECT_EQ(ReadFile(s_path), oldText);
  EXPECT_EQ(StampOfFile(s_path), before);
  EXPECT_LT(StatOf(s_path).st_blocks * 512, 1 << 20) << "the room for the new text is still held";
  EXPECT_EQ(folder.Entries().size(), 2u);
}

// ---- the copy's name taken in a shared folder ---------------------------------

struct TakenNameCase {
  const char* name;
  mode_t kind;  // what another user planted under the copy's name
};
void PrintTo(const TakenNameCase& c, std::ostream* os) { *os << c.name; }

class TakenCopyNameTest : public ::testing::TestWithParam<TakenNameCase> {};

// In a shared sticky folder another user can plant an entry under the name
// the copy of a file's old text would get beside it. The save in place then
// keeps the copy in the user's own folder for such copies, where a kill
// leaves it to be found; the planted entry stays as it is.
TEST_P(TakenCopyNameTest, TheCopyGoesToTheUsersOwnFolder) {
  const TakenNameCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs the entry of another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  const uid_t planter = 4242;
  const std::string base = FolderNobodyReaches();
  if (base.empty()) GTEST_SKIP() << "no folder the user nobody reaches";
  PrivateDataFolder data(base);
  ASSERT_EQ(::chown(data.Folder().Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  TempFolder shared(base);
  ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
  static std::string s_path;
  s_path = shared.File("wall.Kalorvisto");
  WriteFile(s_path, "old text of the wall");
  ASSERT_EQ(::chown(s_path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::link(s_path.c_str(), shared.File("same.Kalorvisto").c_str()), 0);  // written in place
  // The name the copy of this save gets beside the file, as a save killed
  // half-way shows it; its text is put back.
  ASSERT_TRUE(SaveKilledAt(s_path, "new text, cut", InPlaceStage::HalfWritten));
  const std::string planted = InterruptedSaveCopy(s_path);
  ASSERT_EQ(FolderOfPath(planted), shared.Path());
  ASSERT_EQ(RestoreInterruptedSaveCopy(s_path, planted), FileWriteResult::Ok);
  ASSERT_EQ(ReadFile(s_path), "old text of the wall");
  if (c.kind == S_IFDIR) {
    ASSERT_EQ(::mkdir(planted.c_str(), 0755), 0);
  } else if (c.kind == S_IFLNK) {
    ASSERT_EQ(::symlink("/etc/hostname", planted.c_str()), 0);
  } else {
    WriteFile(planted, "planted");
  }
  ASSERT_EQ(::lchown(planted.c_str(), planter, planter), 0);

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    if (!SaveKilledAt(s_path, "new text, cut", InPlaceStage::HalfWritten)) ::_exit(1);
    const std::string copy = InterruptedSaveCopy(s_path);
    if (copy.empty() || FolderOfPath(copy) != SaveCopyFolder()) ::_exit(2);
    if (ReadFile(copy) != "old text of the wall") ::_exit(3);
    if (ReplaceFileContents(s_path, "whole new text") != FileWriteResult::Ok) ::_exit(4);
    if (!InterruptedSaveCopy(s_path).empty()) ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  WaitForChild(child, &status);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 100) << "cannot run as nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(s_path), "whole new text");
  struct stat plantedNow {};
  ASSERT_EQ(::lstat(planted.c_str(), &plantedNow), 0);
  EXPECT_EQ(plantedNow.st_mode & S_IFMT, c.kind);
  EXPECT_EQ(plantedNow.st_uid, planter);
  EXPECT_EQ(shared.Entries().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Entries, TakenCopyNameTest,
                         ::testing::Values(TakenNameCase{"AFileOfAnotherUser", S_IFREG},
                                           TakenNameCase{"AFolderOfAnotherUser", S_IFDIR},
                                           TakenNameCase{"ALinkOfAnotherUser", S_IFLNK}),
                         [](const ::testing::TestParamInfo<TakenNameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kalorvisto
