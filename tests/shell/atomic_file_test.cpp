#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <vector>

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
  ::waitpid(child, &status, 0);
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
  TempFolder folder;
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
  ::waitpid(child, &status, 0);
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

// Runs body in a child process in which the system calls `calls` fail with
// EPERM, as on a file system that refuses them. Gives the body's exit code,
// or -1 when the filter cannot be installed.
int WithFailingCalls(std::initializer_list<int> calls, int (*body)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<sock_filter> filter;
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (int nr : calls) {
      filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
      filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

std::string g_failFolder;

// A permission change that fails fails the save: the old file stays, with
// its permissions, instead of a new one that only its owner may read.
TEST(AtomicFileTest, AFailedPermissionChangeFailsTheSave) {
  TempFolder folder;
  g_failFolder = folder.Path();
  WriteFile(folder.File("p.Kalorvisto"), "old");
  ::chmod(folder.File("p.Kalorvisto").c_str(), 0644);
  const int code = WithFailingCalls({SYS_fchmod, SYS_fchmodat}, [] {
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

}  // namespace
}  // namespace kalorvisto
