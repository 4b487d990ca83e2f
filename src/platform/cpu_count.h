#pragma once
// How many processors this process may really run on: the ones its affinity
// mask allows, fewer when a control group limits its processor time. A pool
// with more threads than that only makes them wait for each other.
#include <string>
#include <string_view>

namespace kalorvisto {

// Processors the process may use: the affinity mask's count, lowered to a
// control-group quota where one is set; at least 1. Worked out at the first
// call and kept for the process.
int UsableCpuCount();

// The pieces of UsableCpuCount, apart so that they can be tried on small
// files.

// Processors a quota of `quota` microseconds per `period` gives, rounded up
// (1.5 processors' worth keeps two busy part of the time); 0 for no limit
// (a quota or period of zero or less).
int CpusFromQuota(long long quota, long long period);
// The processors a cgroup v2 "cpu.max" text gives ("max 100000": no limit,
// 0; "200000 100000": 2); 0 for a text that holds no limit.
int CpusFromCgroupV2Max(std::string_view text);
// The lowest processor limit the control groups of this process set, read
// below `root` ("" for the real root): /proc/self/cgroup names the groups,
// the cgroup v2 "cpu.max" or the cgroup v1 "cpu.cfs_quota_us" and
// "cpu.cfs_period_us" of each group and of the groups above it hold the
// quotas. 0 when no limit is set or nothing can be read.
int CgroupCpuLimit(const std::string& root);

}  // namespace kalorvisto
