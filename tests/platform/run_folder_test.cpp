// The folders of a run: private, reached through the folder held, removed
// with their files at the end, on SIGTERM, and by a later run when the run
// that made them was killed.
#include "platform/run_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  // name through a pipe and waits to be ended.
  pid_t ChildWithFolder(std::string& name) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      RunFolder folder("child");
      if (!folder.Make()) ::_exit(2);
      std::ofstream(folder.PathOf("page")) << "a page";
      const std::string made = folder.Name() + "\n";
      if (::write(fds[1], made.data(), made.size()) < 0) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char buf[4096];
    std::string got;
    ssize_t n = 0;
    while (got.find('\n') == std::string::npos && (n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, n);
    ::close(fds[0]);
    name = got.substr(0, got.find('\n'));
    return child;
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
    EXPECT_EQ(Text(name + "/report.TMU"), "text");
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
  EXPECT_EQ(Text(victim / "untitled.TMU"), "the victim's own text");
  EXPECT_EQ(Text(name + "-moved/untitled.TMU"), "the report");
  folder.Remove();
  EXPECT_TRUE(fs::is_symlink(name));  // not the folder's: left where it is
  EXPECT_EQ(Text(victim / "untitled.TMU"), "the victim's own text");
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
// the program still ends by that signal.
TEST_F(RunFolderTest, SigtermRemovesTheFoldersOfTheRun) {
  for (int signal : {SIGTERM, SIGHUP}) {
    std::string name;
    const pid_t child = ChildWithFolder(name);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(fs::exists(fs::path(name) / "page")) << name;
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(fs::exists(name)) << signal;
  }
}

// A kill leaves the folder; the next run removes it, but never a folder of
// a run at work, another's, one of another kind or what a link points to.
TEST_F(RunFolderTest, ALaterRunRemovesTheFoldersOfKilledRunsOnly) {
  std::string killed;
  const pid_t child = ChildWithFolder(killed);
  ASSERT_GT(child, 0);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(fs::exists(fs::path(killed) / "page"));

  RunFolder ours("test");
  ASSERT_TRUE(ours.Make());
  std::ofstream(ours.PathOf("page")) << "ours";
  // A run at work (process 1 lives) while its folder is being made.
  const fs::path working = tmp_ / "kalorvisto-1-report-abcdef";
  fs::create_directory(working);
  // Not a run folder of this program's.
  const fs::path other = tmp_ / "kalorvisto-preview-abcdef";
  fs::create_directory(other);
  // A link named like the folder of a killed run.
  const fs::path victim = tmp_ / "victim";
  fs::create_directory(victim);
  std::ofstream(victim / "precious") << "x";
  fs::create_directory_symlink(victim, tmp_ / ("kalorvisto-" + std::to_string(child) + "-link-abcdef"));
  // Another user's folder of a run that ended is theirs to tidy.
  const fs::path theirs = tmp_ / ("kalorvisto-" + std::to_string(child) + "-report-zzzzzz");
  fs::create_directory(theirs);
  const bool asRoot = ::geteuid() == 0 && ::chown(theirs.c_str(), 65534, 65534) == 0;

  RemoveFoldersOfEndedRuns();
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(Text(ours.PathOf("page")), "ours");
  EXPECT_TRUE(fs::exists(working));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(victim / "precious"));
  EXPECT_EQ(fs::exists(theirs), asRoot);
}

}  // namespace
}  // namespace kalorvisto
