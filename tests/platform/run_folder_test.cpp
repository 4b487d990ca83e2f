// The folders of a run: private, reached through the folder held, removed
// with their files at the end, on SIGTERM, and by a later run when the run
// that made them was killed; never a folder the program did not make, nor
// anything in it the program did not put there.
#include "platform/run_folder.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "child_process.h"
#include "file_bytes.h"
#include "shell/atomic_file.h"

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

// What a folder holds, its sub-folders' entries and each file's text, by
// relative name.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> held;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    held[fs::relative(e.path(), folder).string()] = e.is_directory() ? "<folder>" : FileBytes(e.path());
  return held;
}

// In a child: ends it when the test process ends, so that a test that
// stops early leaves no child waiting behind.
void EndWithTheTest() {
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
}

// How the child process of a run treats SIGHUP when it makes its folder.
enum class Hangup { Default, Ignored };

// Runs each test with a temporary folder of its own.
class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "run-folder-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tmp_ = pattern;
    const char* old = std::getenv("TMPDIR");
    if (old != nullptr) oldTmp_ = old;
    ::setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp_) ::setenv("TMPDIR", oldTmp_->c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }
  // A child process that makes a run folder with a file in it, tells its
  // name through a pipe and waits to be ended. Whatever the test run does
  // with SIGHUP (nohup ignores it), the child starts with `hangup`.
  pid_t ChildWithFolder(std::string& name, Hangup hangup = Hangup::Default) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      EndWithTheTest();
      ::signal(SIGHUP, hangup == Hangup::Ignored ? SIG_IGN : SIG_DFL);
      RunFolder folder("child");
      if (!folder.Make()) ::_exit(2);
      std::ofstream(folder.PathOf("page")) << "a page";
      const std::string made = folder.Name() + "\n";
      if (::write(fds[1], made.data(), made.size()) < 0) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    name = ReadLineFrom(fds[0]);
    ::close(fds[0]);
    return child;
  }
  // The folder of a run killed (and waited for), with its file "page".
  std::string FolderOfAKilledRun() {
    std::string name;
    const pid_t child = ChildWithFolder(name);
    if (child <= 0) return {};
    ::kill(child, SIGKILL);
    WaitForChild(child);
    return name;
  }
  fs::path tmp_;
  std::optional<std::string> oldTmp_;
};

TEST_F(RunFolderTest, IsTheUsersAloneAndGoesWithItsFiles) {
  std::string name;
  {
    RunFolder folder("test");
    ASSERT_TRUE(folder.Make());
    name = folder.Name();
    EXPECT_EQ(fs::path(name).parent_path(), tmp_);
    EXPECT_EQ(fs::path(name).filename().string().rfind("kalorvisto-" + std::to_string(::getpid()) + "-test-", 0), 0u)
        << name;
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string file = folder.PathOf("report.TMU");
    std::ofstream(file) << "text";
    EXPECT_TRUE(folder.Holds(file));
    EXPECT_TRUE(folder.Holds(name + "/report.TMU"));
    EXPECT_FALSE(folder.Holds(name + "-other/report.TMU"));
    EXPECT_EQ(folder.ShownName(file), name + "/report.TMU");
    EXPECT_EQ(FileBytes(name + "/report.TMU"), "text");
    ASSERT_TRUE(folder.Make());  // the folder held is kept
    EXPECT_EQ(folder.Name(), name);
  }
  EXPECT_FALSE(fs::exists(name));
}

// Where the temporary folder lets others rename its entries (world-writable
// without the sticky bit), the folder's name may be swapped for a link to a
// folder of another's: the files still go into the folder held, and the
// other folder keeps what it holds.
TEST_F(RunFolderTest, AFolderSwappedForALinkLeadsNoFileElsewhere) {
  ASSERT_EQ(::chmod(tmp_.c_str(), 0777), 0);
  const fs::path victim = tmp_ / "victim";
  fs::create_directories(victim);
  std::ofstream(victim / "untitled.TMU") << "the victim's own text";
  RunFolder folder("test");
  ASSERT_TRUE(folder.Make());
  const std::string name = folder.Name();
  fs::rename(name, name + "-moved");
  fs::create_directory_symlink(victim, name);
  ASSERT_TRUE(folder.Make());
  std::ofstream(folder.PathOf("untitled.TMU")) << "the report";
  EXPECT_EQ(FileBytes(victim / "untitled.TMU"), "the victim's own text");
  EXPECT_EQ(FileBytes(name + "-moved/untitled.TMU"), "the report");
  folder.Remove();
  EXPECT_TRUE(fs::is_symlink(name));  // not the folder's: left where it is
  EXPECT_EQ(FileBytes(victim / "untitled.TMU"), "the victim's own text");
}

// A folder removed behind the program's back is replaced by a new one; what
// has its old name now is not touched.
TEST_F(RunFolderTest, AFolderRemovedMeanwhileIsMadeAnew) {
  RunFolder folder("test");
  ASSERT_TRUE(folder.Make());
  const std::string old = folder.Name();
  fs::remove_all(old);
  fs::create_directory(old);
  std::ofstream(fs::path(old) / "theirs") << "x";
  ASSERT_TRUE(folder.Make());
  EXPECT_NE(folder.Name(), old);
  folder.Remove();
  EXPECT_TRUE(fs::exists(fs::path(old) / "theirs"));
}

struct TemporaryFolderCase {
  const char* name;
  bool makeFile;  // the temporary folder's name is a file, else missing
  RunFolderFault fault;
};

class RunFolderFaultTest : public RunFolderTest, public ::testing::WithParamInterface<TemporaryFolderCase> {};

TEST_P(RunFolderFaultTest, SaysWhatIsWrongWithTheTemporaryFolder) {
  const fs::path bad = tmp_ / "tmp";
  if (GetParam().makeFile) std::ofstream(bad) << "a file";
  ::setenv("TMPDIR", bad.c_str(), 1);
  RunFolder folder("test");
  EXPECT_FALSE(folder.Make());
  EXPECT_FALSE(folder.Held());
  EXPECT_EQ(folder.Fault(), GetParam().fault);
  EXPECT_EQ(folder.TemporaryFolderTried(), bad.string());
  EXPECT_TRUE(folder.PathOf("x").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunFolderFaultTest,
                         ::testing::Values(TemporaryFolderCase{"Missing", false, RunFolderFault::TemporaryFolderMissing},
                                           TemporaryFolderCase{"AFile", true, RunFolderFault::TemporaryFolderNotFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A logout ends the program with SIGTERM (or SIGHUP): its folders go, and
// the program still ends by that signal. Started to ignore SIGHUP (under
// nohup), the program keeps ignoring it; a SIGTERM still ends it tidily.
struct EndSignalCase {
  const char* name;
  Hangup hangup;
  int first;  // sent first; a SIGTERM follows when it is to be ignored
  int endedBy;
};
void PrintTo(const EndSignalCase& c, std::ostream* os) { *os << c.name; }

class EndSignalTest : public RunFolderTest, public ::testing::WithParamInterface<EndSignalCase> {};

TEST_P(EndSignalTest, RemovesTheFoldersOfTheRun) {
  const EndSignalCase& c = GetParam();
  std::string name;
  const pid_t child = ChildWithFolder(name, c.hangup);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(fs::exists(fs::path(name) / "page")) << name;
  ::kill(child, c.first);
  // An ignored signal is dropped as it is sent: the one that follows is
  // the first the child sees.
  if (c.endedBy != c.first) ::kill(child, c.endedBy);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status)) << "the child did not end";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy) << status;
  EXPECT_FALSE(fs::exists(name));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest,
                         ::testing::Values(EndSignalCase{"Sigterm", Hangup::Default, SIGTERM, SIGTERM},
                                           EndSignalCase{"Sighup", Hangup::Default, SIGHUP, SIGHUP},
                                           EndSignalCase{"SighupIgnored", Hangup::Ignored, SIGHUP, SIGTERM},
                                           EndSignalCase{"SigtermWithSighupIgnored", Hangup::Ignored, SIGTERM, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill leaves the folder; the next run removes it, but never a folder of
// a run at work, another's, one of another kind or what a link points to.
TEST_F(RunFolderTest, ALaterRunRemovesTheFoldersOfKilledRunsOnly) {
  const std::string killed = FolderOfAKilledRun();
  ASSERT_TRUE(fs::exists(fs::path(killed) / "page")) << killed;
  std::string live;
  const pid_t working = ChildWithFolder(live);
  ASSERT_GT(working, 0);

  RunFolder ours("test");
  ASSERT_TRUE(ours.Make());
  std::ofstream(ours.PathOf("page")) << "ours";
  // Named as a run at work would name its folder while it makes it.
  const fs::path making = tmp_ / "kalorvisto-1-report-abcdef";
  fs::create_directory(making);
  fs::permissions(making, fs::perms::owner_all);
  // Not a run folder of this program's.
  const fs::path other = tmp_ / "kalorvisto-preview-abcdef";
  fs::create_directory(other);
  // A link named like the folder of a killed run.
  const fs::path victim = tmp_ / "victim";
  fs::create_directory(victim);
  std::ofstream(victim / "precious") << "x";
  fs::create_directory_symlink(victim, tmp_ / "kalorvisto-999991-link-abcdef");
  // Another user's folder of a run that ended is theirs to tidy.
  const std::string theirs = FolderOfAKilledRun();
  const bool asRoot = ::geteuid() == 0 && ::chown(theirs.c_str(), 65534, 65534) == 0;

  RemoveFoldersOfEndedRuns();
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(fs::path(live) / "page"));
  EXPECT_EQ(FileBytes(ours.PathOf("page")), "ours");
  EXPECT_TRUE(fs::exists(making));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(victim / "precious"));
  EXPECT_EQ(fs::exists(fs::path(theirs) / "page"), asRoot);
  ::kill(working, SIGKILL);
  WaitForChild(working);
}

// A run killed and not yet waited for (a zombie, as under a parent that
// does not reap) has ended: its folder goes at once, not a start later.
TEST_F(RunFolderTest, TheFolderOfAKilledRunNotYetWaitedForGoes) {
  std::string name;
  const pid_t child = ChildWithFolder(name);
  ASSERT_GT(child, 0);
  ::kill(child, SIGKILL);
  ASSERT_TRUE(WaitUntilEnded(child));
  RemoveFoldersOfEndedRuns();
  EXPECT_FALSE(fs::exists(name));
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status));
  EXPECT_TRUE(WIFSIGNALED(status));
}

// Folders that look like run folders, or were run folders once, but that
// the program cannot tell it made: a start leaves each as it is, with
// everything in it.
struct LookAlikeCase {
  const char* name;
  enum Kind {
    UsersOwnFolder,      // the user's, named like a run folder
    UsersPrivateFolder,  // the same, for the user alone
    CopyOfARunFolder,    // a killed run's folder copied, marker and all
    RenamedRunFolder,    // a killed run's folder under another run folder's name
    MarkerOthersRead,    // a killed run's folder whose marker others may read
    FolderOthersEnter,   // a killed run's folder that others may enter
  } kind;
};
void PrintTo(const LookAlikeCase& c, std::ostream* os) { *os << c.name; }

class LookAlikeTest : public RunFolderTest, public ::testing::WithParamInterface<LookAlikeCase> {};

TEST_P(LookAlikeTest, SurvivesAStartWithAllItHolds) {
  const LookAlikeCase& c = GetParam();
  const fs::path folder = tmp_ / "kalorvisto-999992-notes-backup";
  auto fill = [&] {
    std::ofstream(folder / "notes.txt") << "the user's notes";
    fs::create_directory(folder / "older");
    std::ofstream(folder / "older" / "notes.txt") << "older notes";
  };
  switch (c.kind) {
    case LookAlikeCase::UsersOwnFolder:
    case LookAlikeCase::UsersPrivateFolder:
      fs::create_directory(folder);
      fill();
      if (c.kind == LookAlikeCase::UsersPrivateFolder) fs::permissions(folder, fs::perms::owner_all);
      break;
    case LookAlikeCase::CopyOfARunFolder: {
      const std::string killed = FolderOfAKilledRun();
      fs::copy(killed, folder, fs::copy_options::recursive);
      fs::permissions(folder, fs::perms::owner_all);
      fs::remove_all(killed);
      break;
    }
    case LookAlikeCase::RenamedRunFolder:
    case LookAlikeCase::MarkerOthersRead:
    case LookAlikeCase::FolderOthersEnter: {
      const std::string killed = FolderOfAKilledRun();
      if (c.kind == LookAlikeCase::RenamedRunFolder) fs::rename(killed, folder);
      const fs::path at = c.kind == LookAlikeCase::RenamedRunFolder ? folder : fs::path(killed);
      if (c.kind == LookAlikeCase::MarkerOthersRead)
        fs::permissions(at / ".kalorvisto-run-folder", fs::perms::others_read, fs::perm_options::add);
      if (c.kind == LookAlikeCase::FolderOthersEnter)
        fs::permissions(at, fs::perms::others_exec, fs::perm_options::add);
      if (at != folder) {
        // Judged under its own name; the table's folder is it.
        const auto before = Contents(at);
        RemoveFoldersOfEndedRuns();
        ASSERT_TRUE(fs::exists(at));
        EXPECT_EQ(Contents(at), before);
        return;
      }
      break;
    }
  }
  const auto before = Contents(folder);
  ASSERT_FALSE(before.empty());
  RemoveFoldersOfEndedRuns();
  ASSERT_TRUE(fs::exists(folder));
  EXPECT_EQ(Contents(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LookAlikeTest,
    ::testing::Values(LookAlikeCase{"UsersOwnFolder", LookAlikeCase::UsersOwnFolder},
                      LookAlikeCase{"UsersPrivateFolder", LookAlikeCase::UsersPrivateFolder},
                      LookAlikeCase{"CopyOfARunFolder", LookAlikeCase::CopyOfARunFolder},
                      LookAlikeCase{"RenamedRunFolder", LookAlikeCase::RenamedRunFolder},
                      LookAlikeCase{"MarkerOthersRead", LookAlikeCase::MarkerOthersRead},
                      LookAlikeCase{"FolderOthersEnter", LookAlikeCase::FolderOthersEnter}),
    [](const auto& info) { return std::string(info.param.name); });

// However a run folder is removed (the run's own end, a SIGTERM, a later
// start after a kill), only the program's files go: the ones it named, with
// the temporary files a save killed beside them left. What the user put in
// it stays, and so does the folder then.
enum class Removal { RunsEnd, Sigterm, LaterStart };

class OwnFilesTest : public RunFolderTest, public ::testing::WithParamInterface<Removal> {
 protected:
  // Puts the user's own things into the folder.
  static void AddTheUsers(const fs::path& folder) {
    std::ofstream(folder / "mine.rtf") << "the user's text";
    fs::create_directory(folder / "notes");
    std::ofstream(folder / "notes" / "a.txt") << "a note";
  }
  static std::map<std::string, std::string> TheUsers() {
    return {{"mine.rtf", "the user's text"}, {"notes", "<folder>"}, {"notes/a.txt", "a note"}};
  }
};

TEST_P(OwnFilesTest, OnlyTheProgramsFilesGo) {
  std::string name;
  if (GetParam() == Removal::RunsEnd) {
    RunFolder folder("test");
    ASSERT_TRUE(folder.Make());
    name = folder.Name();
    std::ofstream(folder.PathOf("untitled.TMU")) << "report";
    std::ofstream(folder.PathOf(std::string()) + ".untitled.TMU.kalorvisto-save-Ab12Cd") << "half a report";
    AddTheUsers(name);
    folder.Remove();
  } else {
    const pid_t child = ChildWithFolder(name);
    ASSERT_GT(child, 0);
    std::ofstream(fs::path(name) / ".page.kalorvisto-save-Ab12Cd") << "half a page";
    AddTheUsers(name);
    ::kill(child, GetParam() == Removal::Sigterm ? SIGTERM : SIGKILL);
    ASSERT_TRUE(WaitForChild(child));
    if (GetParam() == Removal::LaterStart) RemoveFoldersOfEndedRuns();
  }
  ASSERT_TRUE(fs::exists(name));
  EXPECT_EQ(Contents(name), TheUsers());
}

INSTANTIATE_TEST_SUITE_P(Ways, OwnFilesTest,
                         ::testing::Values(Removal::RunsEnd, Removal::Sigterm, Removal::LaterStart),
                         [](const auto& info) {
                           return std::string(info.param == Removal::RunsEnd   ? "RunsEnd"
                                              : info.param == Removal::Sigterm ? "Sigterm"
                                                                               : "LaterStart");
                         });

// A save into a run folder killed before it could put its file in place
// leaves its temporary file; the next start removes it with the folder,
// also where the file's name is so long that the temporary's is cut short.
TEST_F(RunFolderTest, ASavesLeftOverTemporaryGoesWithTheFolder) {
  for (const std::string file : {std::string("untitled.TMU"), std::string(240, 'r') + ".TMU"}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      EndWithTheTest();
      RunFolder folder("report");
      PendingFile save;
      if (!folder.Make() || save.Begin(folder.PathOf(file)) != FileWriteResult::Ok || !save.Append("half")) ::_exit(2);
      const std::string made = folder.Name() + "\n";
      if (::write(fds[1], made.data(), made.size()) < 0) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    const std::string name = ReadLineFrom(fds[0]);
    ::close(fds[0]);
    ASSERT_FALSE(name.empty());
    ::kill(child, SIGKILL);
    ASSERT_TRUE(WaitForChild(child));
    ASSERT_EQ(Contents(name).size(), 2u) << file.size();  // the marker and the save's temporary
    RemoveFoldersOfEndedRuns();
    EXPECT_FALSE(fs::exists(name)) << file.size();
  }
}

}  // namespace
}  // namespace kalorvisto
