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
  CannotCreate,  // the temporary file could not be created in the folder
  WriteFailed,   // a write, the flush, the close or the rename failed
};

// Replaces (or creates) path with contents. On failure the old file is
// untouched and the temporary file removed. An existing file keeps its
// permissions; a symbolic link is followed to the file it names.
FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents);

enum class FileReadResult {
  Ok,
  CannotOpen,  // missing, not a regular file, or not readable
  TooLarge,    // larger than maxBytes
  ReadFailed,  // a read error after the file was opened
};

// The largest project or material file the readers accept.
constexpr std::size_t kMaxProjectFileBytes = std::size_t(1) << 30;

FileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                             std::size_t maxBytes = kMaxProjectFileBytes);

}  // namespace kalorvisto
