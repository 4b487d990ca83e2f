#include "shell/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/settings.h"

namespace kalorvisto {
namespace {

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// Writes all of data at the file offset; errno tells why it stopped.
bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The rule by which the system follows a link in a sticky folder that
// everybody may write in: only a link of the user or of the folder's owner.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file a path stands for: symbolic links are followed, also to a name
// that does not exist yet, so that the save replaces (or creates) the file
// and keeps the link. `loop` tells of links that never end in a file,
// `unsafe` of a link the system would not follow (MayFollowLink).
std::string TargetOf(const std::string& path, bool& loop, bool& unsafe) {
  loop = false;
  unsafe = false;
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    if (!MayFollowLink(p, st)) {
      unsafe = true;
      return p;
    }
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return p;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    if (link[0] == '/') {
      p = link;
    } else {
      const std::size_t slash = p.rfind('/');
      p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + link;
    }
  }
  loop = true;
  return p;
}

// Puts a file's text and size on the disk; false when the system cannot.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Makes a finished rename survive a crash of the system.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr std::string_view kTemporaryMark = ".kalorvisto-save-";
constexpr std::size_t kTemplateLength = 6;  // the XXXXXX of mkostemp
// The mark of a copy of a file's old text kept during a save in place; the
// file's device and inode number follow it, then the size and check sum of
// the new text the save writes (CopyTail).
constexpr std::string_view kCopyMark = ".kalorvisto-old-";
// The longest name of a folder entry on the file systems of this platform.
constexpr std::size_t kMaxNameBytes = NAME_MAX;

// ".<name>.kalorvisto-save-" and six more characters.
bool IsSaveTemporaryName(const std::string& name) {
  if (name.size() < 1 + 1 + kTemporaryMark.size() + kTemplateLength || name[0] != '.') return false;
  const std::size_t mark = name.size() - kTemplateLength - kTemporaryMark.size();
  return name.compare(mark, kTemporaryMark.size(), kTemporaryMark) == 0;
}

// "." + the name, cut short so that `tail` still fits after it: at most the
// limit of a file name in all. Cut at the start of a character, so that a
// UTF-8 name stays UTF-8.
std::string HiddenNameWith(const std::string& baseName, std::string_view tail) {
  const std::size_t room = kMaxNameBytes - 1 - tail.size();
  std::size_t keep = std::min(baseName.size(), room);
  if (keep < baseName.size()) {
    while (keep > 1 && (static_cast<unsigned char>(baseName[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string name = "." + baseName.substr(0, keep);
  name.append(tail);
  return name;
}

// What tells a text apart from a cut one: its size and a check sum (64-bit
// FNV-1a) of its bytes.
struct TextCheck {
  unsigned long long size = 0, sum = 0;
};
constexpr unsigned long long kCheckStart = 0xcbf29ce484222325ULL;
unsigned long long AddToCheck(unsigned long long sum, std::string_view bytes) {
  for (const char c : bytes) sum = (sum ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return sum;
}
TextCheck CheckOf(std::string_view text) { return {text.size(), AddToCheck(kCheckStart, text)}; }

// Whether the file open on `fd` holds exactly the text of `check`.
bool FileHolds(int fd, const TextCheck& check) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<unsigned long long>(st.st_size) != check.size) return false;
  std::vector<char> buf(65536);
  unsigned long long sum = kCheckStart;
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buf.data(), buf.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    sum = AddToCheck(sum, std::string_view(buf.data(), static_cast<std::size_t>(n)));
    offset += n;
  }
  return static_cast<unsigned long long>(offset) == check.size && sum == check.sum;
}

// The same for a file by name (read without waiting on anything but a
// regular file).
bool FileHoldsText(const std::string& path, const TextCheck& check) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool holds = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && FileHolds(fd, check);
  ::close(fd);
  return holds;
}

// The device and inode number of a file as they stand in the names of the
// copies of its old text.
std::string FileNumbers(unsigned long long device, unsigned long long inode) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%llx-%llx", device, inode);
  return numbers;
}

// The end of the name of the copy of the old text of the file with these
// numbers that a save writing `written` keeps: the check of the new text in
// the name tells a later look whether that text reached the file whole (the
// save killed after its last write but before it removed the copy), in one
// step with the copy itself.
std::string CopyTail(const std::string& numbers, const TextCheck& written) {
  char check[64];
  std::snprintf(check, sizeof check, "-%llx-%llx", written.size, written.sum);
  return std::string(kCopyMark) + numbers + check;
}

// Whether the folder entry `name` is a copy of the old text of the file with
// these numbers; `written` gets the check of the text its save was writing,
// when the name holds one (the copies of earlier versions hold none).
bool IsCopyName(const std::string& name, const std::string& numbers, std::optional<TextCheck>& written) {
  written.reset();
  const std::size_t mark = name.rfind(kCopyMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos || mark == 0) return false;
  const std::string_view rest = std::string_view(name).substr(mark + kCopyMark.size());
  if (rest.substr(0, numbers.size()) != numbers) return false;
  const std::string_view check = rest.substr(numbers.size());
  if (check.empty()) return true;
  TextCheck c;
  char end = 0;
  if (std::sscanf(std::string(check).c_str(), "-%llx-%llx%c", &c.size, &c.sum, &end) != 2 ||
      CopyTail(numbers, c) != std::string(kCopyMark) + numbers + std::string(check))
    return false;
  written = c;
  return true;
}

long long ModifiedNs(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

// The stamps this program's own writes left, by device and inode.
std::mutex g_ownWritesMutex;
std::map<std::pair<unsigned long long, unsigned long long>, FileStamp>& OwnWrites() {
  static std::map<std::pair<unsigned long long, unsigned long long>, FileStamp> writes;
  return writes;
}

void RememberOwnWrite(const std::string& target) {
  const FileStamp stamp = StampOfFile(target);
  if (!stamp.exists) return;
  const std::lock_guard<std::mutex> lock(g_ownWritesMutex);
  OwnWrites()[{stamp.device, stamp.inode}] = stamp;
}

void (*g_stageHook)(InPlaceStage) = nullptr;
void Stage(InPlaceStage stage) {
  if (g_stageHook != nullptr) g_stageHook(stage);
}

// A copy of a file's old text found in a folder.
struct FoundCopy {
  std::string path;
  std::optional<TextCheck> written;  // the new text of the save that kept it
};

// The user's copies in `folder` of the old text of the file with these
// numbers; `unlockedOnly` passes over copies a save at work holds.
std::vector<FoundCopy> CopiesIn(const std::string& folder, const std::string& numbers, bool unlockedOnly) {
  std::vector<FoundCopy> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return copies;
  while (const dirent* entry = ::readdir(dir)) {
    FoundCopy found;
    if (!IsCopyName(entry->d_name, numbers, found.written)) continue;
    found.path = folder + "/" + entry->d_name;
    const int fd = ::open(found.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ours && (!unlockedOnly || ::flock(fd, LOCK_SH | LOCK_NB) == 0)) copies.push_back(std::move(found));
    ::close(fd);
  }
  ::closedir(dir);
  return copies;
}

// Removes the copies of the old text of the file (device, inode) kept
// beside it in `folder` or in the user's copy folder: the file has a whole
// text again.
void RemoveKeptCopies(const std::string& folder, unsigned long long device, unsigned long long inode) {
  const std::string numbers = FileNumbers(device, inode);
  for (const std::string& f : {folder, SaveCopyFolder()}) {
    bool removed = false;
    for (const FoundCopy& copy : CopiesIn(f, numbers, true)) removed = ::unlink(copy.path.c_str()) == 0 || removed;
    if (removed) SyncFolder(f);
  }
}

}  // namespace

void SetInPlaceStageHook(void (*hook)(InPlaceStage)) { g_stageHook = hook; }

std::string SaveCopyFolder() { return UserDataFolder() + "Save copies"; }

void RemoveStaleSaveTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsSaveTemporaryName(name)) continue;
    const std::string full = folder + "/" + name;
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(full.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

std::string FolderOfPath(const std::string& path) { return FolderOf(path); }

bool LinkMayBeFollowed(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || MayFollowLink(path, st);
}

bool IsOwnWrite(const FileStamp& stamp) {
  if (!stamp.exists) return false;
  const std::lock_guard<std::mutex> lock(g_ownWritesMutex);
  const auto it = OwnWrites().find({stamp.device, stamp.inode});
  return it != OwnWrites().end() && it->second == stamp;
}

FileStamp StampOfFile(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = ModifiedNs(st);
  return s;
}

namespace {

// A new temporary file for a save of `base` in `folder`, locked; -1 (errno
// set) when none can be made.
int NewTemporary(const std::string& folder, const std::string& base, std::string& name) {
  std::string tmpl = folder + "/" + TemporarySavePrefix(base) + "XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  name = buf.data();
  // Held until the rename: the next save must not take this file for stale.
  ::flock(fd, LOCK_EX);
  return fd;
}

// The copy of a file's old text that a save in place works with. `path` is
// the copy under its copy name, which an interrupted save leaves for the
// next opening to offer; `backup` the text the file held when this save
// began, from which a failed write is undone. They are one file unless an
// earlier interrupted save's copy was still there and the file does not
// hold that save's new text: that copy stays the copy (the file was cut
// since, so its text is the last whole one), and the file's present text
// goes to a temporary file of this save only.
struct OldCopy {
  std::string path;
  int fd = -1;
  std::string backupPath;  // when it is not `path`
  int backupFd = -1;
  int BackupFd() const { return backupFd >= 0 ? backupFd : fd; }
  // Closes both; the copy stays, the temporary backup goes.
  void Close() {
    if (backupFd >= 0) {
      ::unlink(backupPath.c_str());
      ::close(backupFd);
    }
    if (fd >= 0) ::close(fd);
    fd = backupFd = -1;
  }
  // The file holds a whole text again: this save's own copy goes, an
  // earlier one is left to the caller.
  void Drop() {
    if (backupFd < 0 && fd >= 0) {
      ::unlink(path.c_str());
      SyncFolder(FolderOf(path));
    }
    Close();
  }
};

// Whether `name` is free for a copy of the user's, or already one: an entry
// that is not the user's own regular file (another user may plant anything
// under a name in a shared folder) takes it.
bool NameFreeForCopy(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Keeps a complete copy of the old text of the file open on `fd` (`st`
// describes it) aside, synced, under its copy name for the new text
// `written`: beside the file in `folder`, or in the user's copy folder
// where that folder takes no new file or the name there is taken by
// another's entry. The copy stays locked while the save is at work, so that
// nobody takes it for the trace of an interrupted save meanwhile.
//
// A copy an earlier save left is the last whole text while the file is cut:
// it stays, renamed for `written`. When the file holds that earlier save's
// new text after all (it was killed after its last write, before it could
// remove the copy), the file's own text is the last whole one: that copy
// goes first, then the file's text is copied as if no save had been
// interrupted.
FileWriteResult KeepOldCopy(int fd, const struct stat& st, const std::string& folder, const std::string& base,
                            const TextCheck& written, OldCopy& copy, FileWriteProblem& why) {
  const std::string numbers = FileNumbers(st.st_dev, st.st_ino);
  const std::string copyName = HiddenNameWith(base, CopyTail(numbers, written));
  for (const std::string& f : {folder, SaveCopyFolder()}) {
    for (const FoundCopy& earlier : CopiesIn(f, numbers, false)) {
      const int earlierFd = ::open(earlier.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (earlierFd < 0) continue;
      if (::flock(earlierFd, LOCK_EX | LOCK_NB) != 0) {
        // Another save of this file is at work.
        ::close(earlierFd);
        if (copy.fd >= 0) ::close(copy.fd);
        copy.fd = -1;
        why = FileWriteProblem::SaveUnderWay;
        return FileWriteResult::CannotCreate;
      }
      if (earlier.written && FileHolds(fd, *earlier.written)) {
        // The earlier save's new text is whole, but was it killed before its
        // sync, it may not be on the disk yet: the copy goes only after it.
        if (::fsync(fd) != 0) {
          const int error = errno;
          ::close(earlierFd);
          copy.Close();
          if (error == EIO) why = FileWriteProblem::DeviceError;
          return IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
        }
        ::unlink(earlier.path.c_str());
        SyncFolder(f);
        ::close(earlierFd);
        continue;
      }
      if (copy.fd >= 0) {
        ::close(earlierFd);
        continue;
      }
      copy.path = earlier.path;
      copy.fd = earlierFd;
    }
  }
  const bool earlier = copy.fd >= 0;
  auto failEarly = [&](FileWriteResult r) {
    copy.Close();
    return r;
  };
  std::string where = folder, tmpName;
  int out = -1;
  if (earlier || NameFreeForCopy(folder + "/" + copyName)) {
    out = NewTemporary(where, base, tmpName);
  } else {
    errno = EEXIST;
  }
  if (out < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EEXIST)) {
    where = SaveCopyFolder();
    const std::string parent = FolderOf(where);
    ::mkdir(FolderOf(parent).c_str(), 0700);
    ::mkdir(parent.c_str(), 0700);
    ::mkdir(where.c_str(), 0700);
    RemoveStaleSaveTemporaries(where);
    out = NewTemporary(where, base, tmpName);
    if (out < 0 && !IsDiskFull(errno)) why = FileWriteProblem::NoRoomForCopy;
  }
  if (out < 0) return failEarly(IsDiskFull(errno) ? FileWriteResult::DiskFull : FileWriteResult::CannotCreate);
  auto fail = [&](int error) {
    ::unlink(tmpName.c_str());
    ::close(out);
    if (error == EIO) why = FileWriteProblem::DeviceError;
    return failEarly(IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed);
  };
  if (st.st_size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(st.st_size)) != 0 && IsDiskFull(errno))
    return fail(errno);
  std::vector<char> buf(65536);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buf.data(), buf.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    if (!WriteAll(out, std::string_view(buf.data(), static_cast<std::size_t>(n)))) return fail(errno);
    offset += n;
  }
  if (::fsync(out) != 0) return fail(errno);
  if (earlier) {
    copy.backupPath = tmpName;
    copy.backupFd = out;
    // Named for this save's new text, in one step.
    const std::string renamed = FolderOf(copy.path) + "/" + copyName;
    if (renamed != copy.path) {
      if (!NameFreeForCopy(renamed) || ::rename(copy.path.c_str(), renamed.c_str()) != 0) {
        copy.Close();
        return FileWriteResult::WriteFailed;
      }
      copy.path = renamed;
      SyncFolder(FolderOf(renamed));
    }
    return FileWriteResult::Ok;
  }
  copy.path = where + "/" + copyName;
  if (::rename(tmpName.c_str(), copy.path.c_str()) != 0) return fail(errno);
  SyncFolder(where);
  copy.fd = out;
  return FileWriteResult::Ok;
}

// Writes the text of `from` (size bytes) back over the file open on `fd`,
// synced, with the modification time `modified` it had: as if the save had
// never touched it. False when that fails too.
bool PutTextBack(int fd, int from, off_t size, const struct timespec& modified) {
  std::vector<char> buf(65536);
  off_t offset = 0;
  while (offset < size) {
    const ssize_t n = ::pread(from, buf.data(), buf.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(fd, buf.data() + done, static_cast<std::size_t>(n - done), offset + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    offset += n;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
  return ::ftruncate(fd, size) == 0 && ::futimens(fd, times) == 0 && ::fdatasync(fd) == 0;
}

// Gives back the room claimed beyond the end of the file open on `fd` for a
// text that was not written: cut to the size it has (which drops blocks
// reserved past the end), the modification time left as it was.
void GiveBackRoom(int fd, const struct stat& st) {
  if (::ftruncate(fd, st.st_size) != 0) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  ::futimens(fd, times);
}

}  // namespace

// ---- PendingFile ----------------------------------------------------------

PendingFile::~PendingFile() { Abandon(); }

void PendingFile::Abandon() {
  if (fd_ >= 0) {
    ::unlink(tmpName_.c_str());
    ::close(fd_);
  }
  fd_ = -1;
  tmpName_.clear();
  inPlace_.clear();
  inPlace_.shrink_to_fit();
  active_ = false;
  ownerInPlace_ = false;
  appendError_ = 0;
}

FileWriteResult PendingFile::Begin(const std::string& path, FileWriteProblem* problem) {
  Abandon();
  if (problem) *problem = FileWriteProblem::None;
  bool loop = false, unsafe = false;
  target_ = TargetOf(path, loop, unsafe);
  if (unsafe) {
    if (problem) *problem = FileWriteProblem::UnsafeLink;
    return FileWriteResult::NotRegularFile;
  }
  struct stat st {};
  existed_ = ::stat(target_.c_str(), &st) == 0;
  if (loop || (!existed_ && errno == ELOOP)) {
    if (problem) *problem = FileWriteProblem::LinkLoop;
    return FileWriteResult::NotRegularFile;
  }
  if (!existed_ && errno == ENAMETOOLONG) {
    if (problem) *problem = FileWriteProblem::NameTooLong;
    return FileWriteResult::CannotCreate;
  }
  if (existed_ && !S_ISREG(st.st_mode)) return FileWriteResult::NotRegularFile;
  if (existed_) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    modifiedNs_ = ModifiedNs(st);
    mode_ = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }

  folder_ = FolderOfPath(target_);
  const std::size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  RemoveStaleSaveTemporaries(folder_);

  // Every name of a file with hard links must see the new text: it is
  // written into the file itself.
  bool inPlace = existed_ && st.st_nlink > 1;
  if (!inPlace) {
    std::string name;
    fd_ = NewTemporary(folder_, base, name);
    if (fd_ < 0) {
      const int error = errno;
      if (IsDiskFull(error)) return FileWriteResult::DiskFull;
      if (!existed_ || (error != EACCES && error != EPERM && error != EROFS)) return FileWriteResult::CannotCreate;
      // The folder lets no new file be made; the file itself may still be
      // writable.
      inPlace = true;
    } else {
      tmpName_ = name;
      // The new file belongs to whom the old one belonged. Who may not give
      // it away writes the old file in place, which keeps owner and group.
      if (existed_ && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        ::unlink(tmpName_.c_str());
        ::close(fd_);
        fd_ = -1;
        tmpName_.clear();
        inPlace = true;
        ownerInPlace_ = true;
      }
    }
  }
  active_ = true;
  return FileWriteResult::Ok;
}

bool PendingFile::Append(std::string_view data) {
  if (!active_) {
    errno = EBADF;
    return false;
  }
  if (appendError_ != 0) {
    errno = appendError_;
    return false;
  }
  if (fd_ < 0) {
    try {
      inPlace_.append(data);
    } catch (const std::bad_alloc&) {
      appendError_ = ENOMEM;
      errno = ENOMEM;
      return false;
    }
    return true;
  }
  if (!WriteAll(fd_, data)) {
    appendError_ = errno == 0 ? EIO : errno;
    return false;
  }
  return true;
}

FileWriteResult PendingFile::Commit(FileWriteProblem* problem) {
  if (problem) *problem = FileWriteProblem::None;
  if (!active_) return FileWriteResult::WriteFailed;
  auto fail = [&](FileWriteResult r, FileWriteProblem why = FileWriteProblem::None) {
    if (problem) *problem = why;
    Abandon();
    return r;
  };
  auto failOn = [&](int error) {
    if (IsDiskFull(error)) return fail(FileWriteResult::DiskFull);
    return fail(FileWriteResult::WriteFailed, error == EIO ? FileWriteProblem::DeviceError : FileWriteProblem::None);
  };
  // Another program's change of the file since Begin is not written over.
  auto changedMeanwhile = [&](const struct stat* now) {
    if (now == nullptr) return existed_;
    if (!existed_) return true;
    return now->st_dev != device_ || now->st_ino != inode_ || now->st_size != size_ || ModifiedNs(*now) != modifiedNs_;
  };
  if (appendError_ != 0) return failOn(appendError_);

  if (fd_ >= 0) {
    if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0)
      return fail(FileWriteResult::WriteFailed, FileWriteProblem::PermissionsNotKept);
    if (::fsync(fd_) != 0) return failOn(errno);
    struct stat now {};
    const bool exists = ::stat(target_.c_str(), &now) == 0;
    if (changedMeanwhile(exists ? &now : nullptr))
      return fail(FileWriteResult::WriteFailed, FileWriteProblem::ChangedMeanwhile);
    if (::rename(tmpName_.c_str(), target_.c_str()) != 0) return failOn(errno);
    ::close(fd_);
    fd_ = -1;
    tmpName_.clear();
    active_ = false;
    SyncFolder(folder_);
    Written();
    return FileWriteResult::Ok;
  }

  // In place. Room for the whole text is claimed first, so that a full disk
  // is found before the old contents are touched. The name was a file, not
  // a link, when the save began: a link put there since is not followed,
  // and the file opened must be the one found then. It is opened for
  // reading too: its old text is copied aside first.
  const int fd = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (IsDiskFull(error)) return fail(FileWriteResult::DiskFull);
    return fail(FileWriteResult::CannotCreate,
                ownerInPlace_ ? FileWriteProblem::OwnerNotKept : FileWriteProblem::None);
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
    ::close(fd);
    return fail(FileWriteResult::NotRegularFile);
  }
  if (changedMeanwhile(&now)) {
    ::close(fd);
    return fail(FileWriteResult::WriteFailed, FileWriteProblem::ChangedMeanwhile);
  }
  const std::string_view contents = inPlace_;
  // From here on a refusal gives back the room claimed.
  auto refuse = [&](FileWriteResult r, FileWriteProblem why = FileWriteProblem::None) {
    GiveBackRoom(fd, now);
    ::close(fd);
    return fail(r, why);
  };
  if (!contents.empty() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(contents.size())) != 0 && IsDiskFull(errno))
    return refuse(FileWriteResult::DiskFull);
  // A kill while the file is written leaves it cut; the copy of its old
  // text, kept until the new text is synced, is then still there.
  const std::size_t base = target_.rfind('/');
  OldCopy copy;
  FileWriteProblem why = FileWriteProblem::None;
  const FileWriteResult kept =
      KeepOldCopy(fd, now, folder_, target_.substr(base == std::string::npos ? 0 : base + 1), CheckOf(contents),
                  copy, why);
  if (kept != FileWriteResult::Ok) return refuse(kept, why);
  Stage(InPlaceStage::CopyKept);
  const std::size_t half = contents.size() / 2;
  bool ok = WriteAll(fd, contents.substr(0, half));
  if (ok) Stage(InPlaceStage::HalfWritten);
  ok = ok && WriteAll(fd, contents.substr(half)) && ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0;
  if (ok) Stage(InPlaceStage::NewTextWritten);
  ok = ok && ::fsync(fd) == 0;
  const int error = errno;
  if (!ok) {
    // The old text goes back before the save says it failed. Where even
    // that fails the file may be cut: the copy stays, for the next opening
    // to offer, and the message says so.
    const bool back = PutTextBack(fd, copy.BackupFd(), now.st_size, now.st_mtim);
    ::close(fd);
    if (back) {
      copy.Drop();
      return failOn(error);
    }
    copy.Close();
    return fail(IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed,
                FileWriteProblem::CutCopyKept);
  }
  if (::close(fd) != 0) {
    copy.Close();
    return fail(FileWriteResult::WriteFailed, FileWriteProblem::CutCopyKept);
  }
  Stage(InPlaceStage::NewTextSynced);
  copy.Drop();
  Written();
  Abandon();
  return FileWriteResult::Ok;
}

void PendingFile::Written() {
  if (existed_) RemoveKeptCopies(folder_, device_, inode_);
  RememberOwnWrite(target_);
}

std::string TemporarySavePrefix(const std::string& baseName) {
  std::string withRoom = HiddenNameWith(baseName, std::string(kTemporaryMark) + std::string(kTemplateLength, 'X'));
  withRoom.resize(withRoom.size() - kTemplateLength);
  return withRoom;
}

std::string InterruptedSaveCopy(const std::string& path) {
  bool loop = false, unsafe = false;
  const std::string target = TargetOf(path, loop, unsafe);
  struct stat st {};
  if (loop || unsafe || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const std::string numbers = FileNumbers(st.st_dev, st.st_ino);
  for (const std::string& folder : {FolderOf(target), SaveCopyFolder()}) {
    for (const FoundCopy& copy : CopiesIn(folder, numbers, true)) {
      if (!copy.written || !FileHoldsText(target, *copy.written)) return copy.path;
      // The save wrote its new text whole and was killed before it removed
      // the copy: the file's text is the last whole one. Were the copy kept,
      // a later change of the file would make it look like a cut file's.
      // Killed before its last sync, the save may have left that text in
      // the system's memory only: it goes to the disk first, so that a
      // crash now cannot leave a cut file without its copy. A file that
      // cannot be synced keeps the copy (and nothing is offered: the text
      // the file holds is whole).
      if (!SyncFile(target)) return {};
      const int fd = ::open(copy.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(copy.path.c_str()) == 0) SyncFolder(folder);
      ::close(fd);
    }
  }
  return {};
}

FileWriteResult RestoreInterruptedSaveCopy(const std::string& path, const std::string& copy) {
  bool loop = false, unsafe = false;
  const std::string target = TargetOf(path, loop, unsafe);
  if (loop || unsafe) return FileWriteResult::NotRegularFile;
  // Held while the text goes back, as the save held it.
  const int copyFd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (copyFd < 0) return FileWriteResult::WriteFailed;
  struct stat copyStat {};
  if (::fstat(copyFd, &copyStat) != 0 || !S_ISREG(copyStat.st_mode) || copyStat.st_uid != ::geteuid() ||
      ::flock(copyFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(copyFd);
    return FileWriteResult::WriteFailed;
  }
  std::string text;
  if (ReadWholeFile(copy, text, std::numeric_limits<std::size_t>::max()) != FileReadResult::Ok) {
    ::close(copyFd);
    return FileWriteResult::WriteFailed;
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::close(copyFd);
    return IsDiskFull(errno) ? FileWriteResult::DiskFull : FileWriteResult::CannotCreate;
  }
  struct stat st {};
  // The copy belongs to this file only.
  std::optional<TextCheck> written;
  const std::size_t slash = copy.rfind('/');
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !IsCopyName(copy.substr(slash == std::string::npos ? 0 : slash + 1), FileNumbers(st.st_dev, st.st_ino),
                  written)) {
    ::close(fd);
    ::close(copyFd);
    return FileWriteResult::NotRegularFile;
  }
  bool ok = (text.empty() || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) == 0 ||
             !IsDiskFull(errno)) &&
            WriteAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::close(copyFd);
    return IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
  }
  ::unlink(copy.c_str());
  ::close(copyFd);
  SyncFolder(FolderOf(copy));
  RememberOwnWrite(target);
  return FileWriteResult::Ok;
}

FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                    FileWriteProblem* problem) {
  PendingFile file;
  const FileWriteResult begun = file.Begin(path, problem);
  if (begun != FileWriteResult::Ok) return begun;
  // A write that fails is told by Commit, which then abandons the file.
  file.Append(contents);
  return file.Commit(problem);
}

FileReadResult ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
  contents.clear();
  // Looked at before it is opened: opening a pipe or a device for reading
  // can wait for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileReadResult::CannotOpen;
  // Without waiting, should the name have been replaced by a pipe meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileReadResult::CannotOpen;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileReadResult::CannotOpen;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return FileReadResult::TooLarge;
  }
  contents.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return FileReadResult::ReadFailed;
    }
    if (n == 0) break;
    if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return FileReadResult::TooLarge;
    }
    contents.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return FileReadResult::Ok;
}

}  // namespace kalorvisto
