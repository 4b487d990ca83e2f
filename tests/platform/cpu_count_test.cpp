/*
 * Checks how a processor limit is derived from Linux control groups, from the bare arithmetic up
 * to the count for the running process. The first tests pass quotas and cpu.max text straight to
 * the parsing functions, where 0 stands for no limit. The CgroupTree tests write small proc and
 * sys trees under a temporary root and have CgroupCpuLimit read them from there, so the machine's
 * own groups play no part. The last test alone asks the real system.
 */
#include "platform/cpu_count.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace kalorvisto;
namespace fs = std::filesystem;

namespace {

// A file tree that stands in for /proc and /sys/fs/cgroup.
class CgroupTree : public ::testing::Test {
 protected:
  // Process id and test name keep tests that run at the same time apart; removing the directory
  // first clears what an aborted run with the same id left.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kalorvisto-cgroup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    const fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Limit() reads it. A second Write to a path replaces its content.
    std::ofstream(p) << text;
  }
  int Limit() const { return CgroupCpuLimit(root_.string()); }
  fs::path root_;
};

TEST(CpuCount, QuotaGivesWholeProcessorsRoundedUp) {
  struct Case {
    long long quota, period;
    // 150000/100000 is 1.5 and gives 2; a quota or period of zero or below gives 0 rather than a
    // division.
    int cpus;
  } cases[] = {{200000, 100000, 2}, {150000, 100000, 2}, {50000, 100000, 1}, {100000, 100000, 1},
               {-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},     {800000, 100000, 8}};
  for (const Case& c : cases) EXPECT_EQ(CpusFromQuota(c.quota, c.period), c.cpus) << c.quota << "/" << c.period;
}

TEST(CpuCount, CgroupV2MaxText) {
  EXPECT_EQ(CpusFromCgroupV2Max("max 100000\n"), 0);
  EXPECT_EQ(CpusFromCgroupV2Max("max\n"), 0);
  EXPECT_EQ(CpusFromCgroupV2Max("200000 100000\n"), 2);
  EXPECT_EQ(CpusFromCgroupV2Max("250000 100000"), 3);
  EXPECT_EQ(CpusFromCgroupV2Max("300000"), 3);  // the period defaults to 100 ms
  EXPECT_EQ(CpusFromCgroupV2Max(""), 0);
  EXPECT_EQ(CpusFromCgroupV2Max("garbage"), 0);
}

TEST_F(CgroupTree, V2QuotaOfTheGroupOrOfAGroupAboveIt) {
  Write("proc/self/cgroup", "0::/batch/job7\n");
  // The job's own group sets no limit, so the 3 can only come from its parent.
  Write("sys/fs/cgroup/batch/job7/cpu.max", "max 100000\n");
  Write("sys/fs/cgroup/batch/cpu.max", "300000 100000\n");
  EXPECT_EQ(Limit(), 3);
  // The lowest of the levels holds.
  Write("sys/fs/cgroup/batch/job7/cpu.max", "100000 100000\n");
  EXPECT_EQ(Limit(), 1);
}

TEST_F(CgroupTree, V2InItsOwnNamespaceReadsTheMountRoot) {
  Write("proc/self/cgroup", "0::/\n");
  Write("sys/fs/cgroup/cpu.max", "400000 100000\n");
  EXPECT_EQ(Limit(), 4);
}

TEST_F(CgroupTree, V1QuotaUnderTheControllersMount) {
  // The joined controller list is also the directory name under the mount.
  Write("proc/self/cgroup", "4:memory:/x\n3:cpu,cpuacct:/docker/abc\n0::/\n");
  Write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "200000\n");
  Write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(Limit(), 2);
}

TEST_F(CgroupTree, V1PathNotSeenInsideAContainerFallsBackToTheMountRoot) {
  Write("proc/self/cgroup", "1:cpu:/host/path/of/container\n");
  Write("sys/fs/cgroup/cpu/cpu.cfs_quota_us", "150000\n");
  Write("sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(Limit(), 2);
}

TEST_F(CgroupTree, NoLimitSetOrNothingReadable) {
  EXPECT_EQ(Limit(), 0);  // no /proc/self/cgroup at all
  Write("proc/self/cgroup", "2:cpuacct:/\n1:cpu:/\n0::/\n");
  Write("sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n");
  Write("sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n");
  Write("sys/fs/cgroup/cpu.max", "max 100000\n");
  EXPECT_EQ(Limit(), 0);
  // A controller named like cpu but another one is not read.
  Write("proc/self/cgroup", "2:cpuacct:/\n");
  // Read by mistake, this quota would give 1.
  Write("sys/fs/cgroup/cpuacct/cpu.cfs_quota_us", "100000\n");
  Write("sys/fs/cgroup/cpuacct/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(Limit(), 0);
}

TEST(CpuCount, NeverMoreThanTheAffinityMaskAllows) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const int usable = UsableCpuCount();
  EXPECT_GE(usable, 1);
  // An upper bound only, as a group quota may lower the count further.
  EXPECT_LE(usable, CPU_COUNT(&set));
}

}  // namespace
