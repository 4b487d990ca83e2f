#include "platform/cpu_count.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace kalorvisto {
namespace {

// The whole of a small file; false when it cannot be read.
bool ReadSmallFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The first whole number of a text (leading blanks passed over); false
// when the text does not start with one.
bool LeadingNumber(std::string_view text, long long& v) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  const char* first = text.data() + p;
  const char* last = text.data() + text.size();
  const auto r = std::from_chars(first, last, v);
  return r.ec == std::errc() && r.ptr != first;
}

// The group's path and each group above it, up to the hierarchy's root ("").
std::vector<std::string> GroupAndParents(std::string path) {
  std::vector<std::string> levels;
  while (!path.empty() && path.back() == '/') path.pop_back();
  while (true) {
    levels.push_back(path);
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || path.empty()) break;
    path.erase(slash);
  }
  if (levels.back() != "") levels.push_back("");
  return levels;
}

// The lowest limit over the levels; 0 when none is set.
int Lower(int limit, int found) {
  if (found <= 0) return limit;
  return limit <= 0 ? found : std::min(limit, found);
}

int CpusFromCgroupV1(const std::string& dir) {
  std::string quota, period;
  long long q = 0, p = 0;
  if (!ReadSmallFile(dir + "/cpu.cfs_quota_us", quota) || !ReadSmallFile(dir + "/cpu.cfs_period_us", period) ||
      !LeadingNumber(quota, q) || !LeadingNumber(period, p))
    return 0;
  return CpusFromQuota(q, p);
}

int AffinityCpuCount() {
  // Masks larger than the default set are asked for when the machine has
  // more processors than it holds.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    if (sched_getaffinity(0, size, set) == 0) {
      const int count = CPU_COUNT_S(size, set);
      CPU_FREE(set);
      return count;
    }
    CPU_FREE(set);
    if (errno != EINVAL) break;
  }
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int CpusFromQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long cpus = (quota + period - 1) / period;
  return static_cast<int>(std::clamp<long long>(cpus, 1, 1 << 20));
}

int CpusFromCgroupV2Max(std::string_view text) {
  long long quota = 0, period = 100000;
  if (!LeadingNumber(text, quota)) return 0;  // "max": no limit
  std::size_t p = text.find_first_of(" \t");
  if (p != std::string_view::npos) {
    long long given = 0;
    if (LeadingNumber(text.substr(p), given)) period = given;
  }
  return CpusFromQuota(quota, period);
}

int CgroupCpuLimit(const std::string& root) {
  std::string groups;
  if (!ReadSmallFile(root + "/proc/self/cgroup", groups)) return 0;
  const std::string mount = root + "/sys/fs/cgroup";
  int limit = 0;
  std::istringstream lines(groups);
  std::string line;
  while (std::getline(lines, line)) {
    // "hierarchy-id:controllers:path"; cgroup v2 has id 0 and no controllers.
    const auto c1 = line.find(':');
    const auto c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    const std::string controllers = line.substr(c1 + 1, c2 - c1 - 1);
    const std::string path = line.substr(c2 + 1);
    if (controllers.empty()) {
      for (const std::string& level : GroupAndParents(path)) {
        std::string max;
        if (ReadSmallFile(mount + level + "/cpu.max", max)) limit = Lower(limit, CpusFromCgroupV2Max(max));
      }
      continue;
    }
    bool cpu = false;
    std::istringstream names(controllers);
    std::string name;
    while (std::getline(names, name, ',')) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // The hierarchy is mounted under its controllers' names, often also
    // under "cpu" alone.
    for (const std::string& base : {mount + "/" + controllers, mount + "/cpu"})
      for (const std::string& level : GroupAndParents(path)) limit = Lower(limit, CpusFromCgroupV1(base + level));
  }
  return limit;
}

int UsableCpuCount() {
  static const int usable = [] {
    int cpus = std::max(1, AffinityCpuCount());
    const int quota = CgroupCpuLimit("");
    if (quota > 0) cpus = std::min(cpus, quota);
    return std::max(1, cpus);
  }();
  return usable;
}

}  // namespace kalorvisto
