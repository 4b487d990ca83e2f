#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <utility>

namespace kalorvisto {
namespace {

constexpr const char* kPrefix = "kalorvisto-";
constexpr std::size_t kRandomLength = 6;

// The file by which a folder tells that the program made it, and which files
// the program put into it. It starts with a record that ties it to the
// folder it was written in: "kalorvisto run folder", the folder's entry name,
// its device and its inode number, each on a line; the names of the
// program's files follow, each ended by a zero byte as that record is. A
// folder of the user's that merely has a run folder's name holds no such
// file, and a copy of a run folder (a backup, a folder restored) stands on
// another inode, so neither is ever taken for the program's.
constexpr const char* kMarkerName = ".kalorvisto-run-folder";
constexpr const char* kMarkerTitle = "kalorvisto run folder";
// Where a save replaces a file beside it, its temporary file and its copy of
// the old text are named after the file: ".<name>.kalorvisto-save-XXXXXX",
// ".<name>.kalorvisto-old-…", the name cut short where the whole would not
// fit a file name's limit. A kill during such a save leaves them behind.
constexpr const char* kCompanionMark = ".kalorvisto-";

// ---- the folders this process holds, for the end on a signal ---------------
//
// A handler of SIGTERM may do only what is safe in a signal handler: the
// table is fixed in size, and an entry is filled in before its folder
// descriptor is published.
struct HeldEntry {
  std::atomic<int> fd{-1};  // -1 free, -2 being filled in
  pid_t owner = 0;          // a forked child does not remove its parent's folders
  int marker = -1;          // the folder's marker, open
  char name[PATH_MAX] = {};
};
constexpr int kMaxHeld = 32;
HeldEntry g_held[kMaxHeld];

void Register(int fd, int marker, const std::string& name) {
  if (name.size() >= PATH_MAX) return;
  for (HeldEntry& e : g_held) {
    int expected = -1;
    if (!e.fd.compare_exchange_strong(expected, -2)) continue;
    e.owner = ::getpid();
    e.marker = marker;
    std::memcpy(e.name, name.c_str(), name.size() + 1);
    e.fd.store(fd);
    return;
  }
}

void Unregister(int fd) {
  for (HeldEntry& e : g_held) {
    int expected = fd;
    if (e.fd.compare_exchange_strong(expected, -1)) return;
  }
}

// ---- the program's own files in a folder ------------------------------------
//
// Written with system calls and fixed buffers alone: the end on a signal
// uses it too.

std::size_t Length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

bool StartsWith(const char* s, std::size_t n, const char* prefix, std::size_t p) {
  if (p > n) return false;
  for (std::size_t k = 0; k < p; ++k)
    if (s[k] != prefix[k]) return false;
  return true;
}

// Whether the folder entry `entry` is the program's file `recorded`, or a
// save's temporary file or copy of the old text beside it.
bool IsFileOrCompanion(const char* entry, const char* recorded, std::size_t recordedLength) {
  const std::size_t n = Length(entry);
  if (n == recordedLength && StartsWith(entry, n, recorded, recordedLength)) return true;
  const std::size_t markLength = Length(kCompanionMark);
  if (n < markLength + 3 || entry[0] != '.') return false;
  // The mark's last place: a name may hold the mark itself.
  std::size_t mark = n;
  for (std::size_t at = n - markLength + 1; at-- > 2;) {
    if (StartsWith(entry + at, n - at, kCompanionMark, markLength)) {
      mark = at;
      break;
    }
  }
  if (mark == n || mark + markLength == n) return false;
  const std::size_t stem = mark - 1;  // the name between the dot and the mark
  if (stem == recordedLength) return StartsWith(entry + 1, stem, recorded, recordedLength);
  // Cut short: only in a name as long as names may be.
  return stem < recordedLength && n + 4 > NAME_MAX && StartsWith(recorded, recordedLength, entry + 1, stem);
}

// Removes from the folder open as `fd` each entry that `owns` takes as the
// program's (a folder entry is never removed), until a pass removes nothing:
// removing while the folder is listed may skip entries.
template <class Owns>
void RemoveOwned(int fd, Owns owns) {
  alignas(8) char buffer[8192];
  for (int round = 0; round < 64; ++round) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    bool removed = false;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* d = reinterpret_cast<const struct dirent64*>(buffer + at);
        at += d->d_reclen;
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (d->d_type == DT_DIR || !owns(name)) continue;
        if (::unlinkat(fd, name, 0) == 0) removed = true;
      }
    }
    if (!removed) return;
  }
}

// Removes the files the marker open as `marker` names (its first record,
// the folder's own, aside) from the folder open as `fd`: the names are read
// piece by piece, each piece against the whole folder.
void RemoveRecordedFiles(int fd, int marker) {
  char names[4096];
  off_t offset = 0;
  bool first = true;
  for (;;) {
    const ssize_t got = ::pread(marker, names, sizeof names, offset);
    if (got <= 0) return;
    std::size_t whole = static_cast<std::size_t>(got);
    while (whole > 0 && names[whole - 1] != '\0') --whole;
    if (whole == 0) return;  // no record ends in a whole piece: not the program's marker
    offset += static_cast<off_t>(whole);
    std::size_t from = 0;
    if (first) {
      from = Length(names) + 1;
      first = false;
    }
    if (from < whole) {
      RemoveOwned(fd, [&](const char* entry) {
        if (Length(entry) == Length(kMarkerName) && StartsWith(entry, Length(entry), kMarkerName, Length(kMarkerName)))
          return false;
        for (std::size_t at = from; at < whole;) {
          const std::size_t length = Length(names + at);
          if (length > 0 && IsFileOrCompanion(entry, names + at, length)) return true;
          at += length + 1;
        }
        return false;
      });
    }
  }
}

std::atomic<bool> g_ending{false};

void RemoveHeldOnSignal(int signal) {
  const int saved = errno;
  // A second signal on another thread meanwhile leaves the end to the first.
  if (g_ending.exchange(true)) return;
  const pid_t self = ::getpid();
  for (HeldEntry& e : g_held) {
    const int fd = e.fd.load();
    if (fd < 0 || e.owner != self) continue;
    if (e.marker >= 0) {
      RemoveRecordedFiles(fd, e.marker);
      ::unlinkat(fd, kMarkerName, 0);
    }
    // Kept when it holds anything else.
    ::rmdir(e.name);
  }
  errno = saved;
  // The signal's own end follows, as without this handler.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A signal the process ignores (SIGHUP under nohup) stays ignored, and one
// another part of the process handles is left to it; the look is taken at
// each new folder.
void InstallSignalRemoval() {
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  for (int signal : {SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = RemoveHeldOnSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    ::sigaction(signal, &action, nullptr);
  }
}

bool SameFile(const struct stat& a, unsigned long long device, unsigned long long inode) {
  return a.st_dev == device && a.st_ino == inode;
}

// A name the user cannot have chosen before: six letters and digits.
std::string RandomPart() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  const std::lock_guard<std::mutex> lock(mutex);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
  std::string s;
  for (std::size_t k = 0; k < kRandomLength; ++k) s += kChars[pick(engine)];
  return s;
}

// The process number in a run folder's name "kalorvisto-<pid>-<purpose>-XXXXXX",
// or 0 when the name is no such folder's.
pid_t PidOfRunFolderName(const std::string& name) {
  const std::size_t prefix = std::strlen(kPrefix);
  if (name.compare(0, prefix, kPrefix) != 0) return 0;
  std::size_t at = prefix;
  long long pid = 0;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < (1LL << 31)) pid = pid * 10 + (name[at++] - '0');
  if (at == prefix || at >= name.size() || name[at] != '-' || pid <= 0 || pid >= (1LL << 31)) return 0;
  const std::size_t purpose = ++at;
  while (at < name.size() && name[at] >= 'a' && name[at] <= 'z') ++at;
  if (at == purpose || at >= name.size() || name[at] != '-') return 0;
  if (name.size() - at - 1 != kRandomLength) return 0;
  for (std::size_t k = at + 1; k < name.size(); ++k) {
    const char c = name[k];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
  }
  return static_cast<pid_t>(pid);
}

// The marker's first record for the folder `entry` on (device, inode).
std::string MarkerRecord(const std::string& entry, unsigned long long device, unsigned long long inode) {
  return std::string(kMarkerTitle) + "\n" + entry + "\n" + std::to_string(device) + "\n" + std::to_string(inode) +
         std::string(1, '\0');
}

bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the marker into the folder open as `fd`; its descriptor, or -1
// when it could not be written whole (the folder is then never taken for
// the program's by a later run).
int WriteMarker(int fd, const std::string& entry, unsigned long long device, unsigned long long inode) {
  const int marker = ::openat(fd, kMarkerName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600);
  if (marker < 0) return -1;
  if (::fchmod(marker, 0600) != 0 || !WriteWhole(marker, MarkerRecord(entry, device, inode))) {
    ::close(marker);
    ::unlinkat(fd, kMarkerName, 0);
    return -1;
  }
  return marker;
}

// The marker of the folder `entry` open as `fd` (on `folder`), open, when
// the folder holds one that the program wrote for it: a regular file of
// the user's alone with one name, whose first record names this very
// folder. -1 otherwise.
int OpenOwnMarker(int fd, const std::string& entry, const struct stat& folder) {
  const int marker = ::openat(fd, kMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (marker < 0) return -1;
  struct stat st {};
  const std::string record = MarkerRecord(entry, folder.st_dev, folder.st_ino);
  std::string head(record.size(), '\0');
  if (::fstat(marker, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0600 &&
      st.st_nlink == 1 && ::pread(marker, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
      head == record)
    return marker;
  ::close(marker);
  return -1;
}

// A name the folder's marker may record: one entry of the folder itself.
bool RecordableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name != kMarkerName && name.size() <= NAME_MAX &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string TemporaryFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env != nullptr && *env != '\0' ? env : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

RunFolder::RunFolder(std::string purpose) : purpose_(std::move(purpose)) {}

RunFolder::~RunFolder() { Remove(); }

bool RunFolder::Make() {
  if (fd_ >= 0) {
    // Removed (or, where it is reached by its name, replaced) behind the
    // program's back: whatever has its name now is not this folder, and is
    // neither used nor removed. A forked child makes folders of its own and
    // leaves its parent's alone.
    struct stat st {};
    if (owner_ == ::getpid() && ::fstat(fd_, &st) == 0 && st.st_nlink > 0 && !PathOf(std::string()).empty())
      return true;
    Drop();
  }
  fault_ = RunFolderFault::None;
  tried_ = TemporaryFolder();
  struct stat st {};
  if (::stat(tried_.c_str(), &st) != 0) {
    fault_ = errno == ENOENT ? RunFolderFault::TemporaryFolderMissing
             : errno == ENOTDIR ? RunFolderFault::TemporaryFolderNotFolder
                                : RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    fault_ = RunFolderFault::TemporaryFolderNotFolder;
    return false;
  }
  const int parent = ::open(tried_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) {
    fault_ = RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  const std::string stem = std::string(kPrefix) + std::to_string(::getpid()) + "-" + purpose_ + "-";
  std::string entry;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    entry = stem + RandomPart();
    if (::mkdirat(parent, entry.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    fd = ::openat(parent, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {};
    // Only a folder of the user's that nobody else may enter is used; one
    // that is not (swapped at once) is left where it is.
    if (fd >= 0 && (::fstat(fd, &made) != 0 || made.st_uid != ::geteuid() || (made.st_mode & 077) != 0)) {
      ::close(fd);
      fd = -1;
      break;
    }
    if (fd >= 0) {
      device_ = made.st_dev;
      inode_ = made.st_ino;
    }
  }
  ::close(parent);
  if (fd < 0) {
    fault_ = RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  // Locked for as long as this run holds the folder: a later run's clean-up
  // passes over it. The lock goes with the last descriptor of it, at the
  // latest when the process ends, also by a kill and before the process is
  // waited for. Only a folder held locked gets its marker: without one no
  // later run removes it, the lock could not tell it in use.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) marker_ = WriteMarker(fd, entry, device_, inode_);
  fd_ = fd;
  owner_ = ::getpid();
  name_ = (tried_ == "/" ? std::string() : tried_) + "/" + entry;
  // The system's own name of the open folder reaches the folder itself,
  // whatever becomes of its name; without it, the name is checked at each
  // use.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  struct stat through {};
  reach_ = ::stat(self.c_str(), &through) == 0 && SameFile(through, device_, inode_) ? self : std::string();
  Register(fd, marker_, name_);
  InstallSignalRemoval();
  return true;
}

std::string RunFolder::PathOf(const std::string& name) const {
  if (fd_ < 0 || name == kMarkerName) return {};
  std::string path;
  if (!reach_.empty()) {
    path = reach_ + "/" + name;
  } else {
    // The name must still stand for this very folder, not for a link or a
    // folder put in its place.
    struct stat st {};
    if (::lstat(name_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !SameFile(st, device_, inode_)) return {};
    path = name_ + "/" + name;
  }
  if (RecordableName(name) && files_.insert(name).second && marker_ >= 0)
    WriteWhole(marker_, name + std::string(1, '\0'));
  return path;
}

bool RunFolder::Holds(const std::string& path) const {
  if (fd_ < 0) return false;
  auto within = [&path](const std::string& prefix) {
    return !prefix.empty() && path.size() > prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 &&
           path[prefix.size()] == '/';
  };
  return within(reach_) || within(name_);
}

std::string RunFolder::ShownName(const std::string& path) const {
  const bool reached = !reach_.empty() && path.size() > reach_.size() && path.compare(0, reach_.size(), reach_) == 0 &&
                       path[reach_.size()] == '/';
  return reached ? name_ + path.substr(reach_.size()) : path;
}

void RunFolder::Remove() {
  if (fd_ < 0) return;
  // A forked child leaves its parent's folders alone.
  if (owner_ == ::getpid()) {
    // Only the program's own files go; whatever else the folder holds
    // keeps it.
    RemoveOwned(fd_, [this](const char* entry) {
      if (files_.count(entry) != 0) return true;
      if (entry[0] != '.') return false;  // no save's temporary
      for (const std::string& file : files_)
        if (IsFileOrCompanion(entry, file.c_str(), file.size())) return true;
      return false;
    });
    if (marker_ >= 0) ::unlinkat(fd_, kMarkerName, 0);
    struct stat st {};
    // The name is removed only while it is still this folder's.
    if (::lstat(name_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && SameFile(st, device_, inode_))
      ::rmdir(name_.c_str());
  }
  Drop();
}

void RunFolder::Drop() {
  if (fd_ < 0) return;
  Unregister(fd_);
  if (marker_ >= 0) ::close(marker_);
  marker_ = -1;
  ::close(fd_);
  fd_ = -1;
  name_.clear();
  reach_.clear();
  files_.clear();
}

void RemoveFoldersOfEndedRuns() {
  const std::string folder = TemporaryFolder();
  const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  const int listFd = ::dup(parent);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(parent);
    return;
  }
  auto private_folder = [](const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
  };
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (PidOfRunFolderName(name) == 0) continue;
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !private_folder(st)) continue;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    // Only a folder the program made, as its marker tells, and one that no
    // run holds: the lock of a run that ended (a kill, a crash; a process
    // not yet waited for too) is gone with it, whichever process now has
    // its number.
    const int marker = ::fstat(fd, &held) == 0 && SameFile(held, st.st_dev, st.st_ino) && private_folder(held)
                           ? OpenOwnMarker(fd, name, held)
                           : -1;
    if (marker >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveRecordedFiles(fd, marker);
      ::unlinkat(fd, kMarkerName, 0);
      // Kept, as the user's now, when it holds anything else.
      ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    }
    if (marker >= 0) ::close(marker);
    ::close(fd);
  }
  ::closedir(dir);
  ::close(parent);
}

}  // namespace kalorvisto
