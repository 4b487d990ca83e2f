#pragma once
// Reading a file whole and replacing a file safely: the new contents go to a
// temporary file in the same folder, every write and the close are checked,
// and only then is the temporary file renamed over the old one, so a failure
// (a full disk, a missing folder) never leaves a half-written file behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace kalorvisto {

enum class FileWriteResult {
  Ok,
  CannotCreate,    // neither a temporary file in the folder nor the file itself could be written
  NotRegularFile,  // the name stands for a folder, a pipe, a device or the like
  DiskFull,        // no room left on the disk (or in the user's quota)
  WriteFailed,     // a write, the flush, the close or the rename failed
};

// The text every save shows when it found the disk full.
constexpr int kDiskFullText = 9512;

// Replaces (or creates) path with contents. On failure the old file is
// untouched and the temporary file removed. An existing file keeps its
// permissions; a symbolic link is followed to the file it names. The
// temporary file is named after the target (".<name>.kalorvisto-save-XXXXXX"),
// and one left behind by a save that was killed is removed by the next save
// of the same file. When the folder does not let a new file be made but the
// file itself may be written, the file is overwritten in place.
FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents);

// The beginning of the name of every temporary file of a save of `path`'s
// file name (without its folder).
std::string TemporarySavePrefix(const std::string& baseName);

enum class FileReadResult {
  Ok,
  CannotOpen,  // missing, not a regular file, or not readable
  TooLarge,    // larger than maxBytes
  ReadFailed,  // a read error after the file was opened
};

// The largest project or material file the readers accept.
constexpr std::size_t kMaxProjectFileBytes = std::size_t(1) << 30;

// Never opens (nor blocks on) a name that is not a regular file.
FileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                             std::size_t maxBytes = kMaxProjectFileBytes);

}  // namespace kalorvisto
