/*
 * Takes a directory as an open descriptor and writes files into it relative to that descriptor.
 * Take makes or opens the directory, judges what it opened and keeps the descriptor only when the
 * checks pass; Write needs that descriptor and refuses with EINVAL without it. A file is written
 * under a passing name, synced, then renamed into place.
 */
#include "report/picture_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "shell/atomic_file.h"

namespace kalorvisto {
namespace {

// A name for a picture on its way, beside it in the folder: hidden, and
// not to be taken for a picture of the page.
std::string PendingName(const std::string& name) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 engine{std::random_device{}()};
  // Both ends of the range count, and sizeof includes the closing null: 62 characters give 63, so
  // the last index is 61.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
  std::string s = "." + name + ".kalorvisto-";
  for (int k = 0; k < 6; ++k) s += kChars[pick(engine)];
  return s;
}

// A write may take fewer bytes than asked, so the loop drops what was taken and goes on with the
// rest; an interrupted call is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

PictureFolder::~PictureFolder() {
  if (fd_ >= 0) ::close(fd_);
}

PictureFolderFault PictureFolder::Take(const std::string& path) {
  if (fd_ >= 0) {
    ::close(fd_);
    // Given up before the first check, so a Take that fails leaves no folder held.
    fd_ = -1;
  }
  bool follow = false;
  if (::mkdir(path.c_str(), 0755) != 0) {
    if (errno != EEXIST) return PictureFolderFault::CannotMake;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return PictureFolderFault::CannotMake;
    if (S_ISLNK(st.st_mode)) {
      if (!LinkMayBeFollowed(path)) return PictureFolderFault::UnsafeLink;
      follow = true;
    } else if (!S_ISDIR(st.st_mode)) {
      return PictureFolderFault::NotFolder;
    }
  }
  // Unless a link was accepted above, one put in the folder's place since the lstat makes this
  // open fail.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) return errno == ENOTDIR || errno == ELOOP ? PictureFolderFault::NotFolder : PictureFolderFault::CannotMake;
  // What is held is judged, not what the name stood for a moment before.
  struct stat held {};
  PictureFolderFault fault = PictureFolderFault::None;
  if (::fstat(fd, &held) != 0 || !S_ISDIR(held.st_mode)) fault = PictureFolderFault::NotFolder;
  else if (held.st_uid != ::geteuid()) fault = PictureFolderFault::NotOwn;
  else if ((held.st_mode & (S_IWGRP | S_IWOTH)) != 0) fault = PictureFolderFault::OthersMayWrite;
  if (fault != PictureFolderFault::None) {
    ::close(fd);
    return fault;
  }
  fd_ = fd;
  return PictureFolderFault::None;
}

bool PictureFolder::Write(const std::string& name, std::string_view bytes) {
  if (fd_ < 0 || name.empty() || name.find('/') != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  std::string pending;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    pending = PendingName(name);
    fd = ::openat(fd_, pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a passing name already in use is worth another draw; other errors end the attempt.
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Kept aside because the close and the unlink below may change errno before the caller reads it.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The rename takes the place of the name itself: a link standing there
  // is replaced, not written through.
  if (ok && ::renameat(fd_, pending.c_str(), fd_, name.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlinkat(fd_, pending.c_str(), 0);
    errno = error;
  }
  return ok;
}

}  // namespace kalorvisto
