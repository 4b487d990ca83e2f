#pragma once
// A private folder per test and small file helpers for the project-file
// tests.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::testing {

// The shipped example and a small 3D block of the fuzz seeds, which the
// project-file tests read and damage.
inline const std::string kSource = KALORVISTO_SOURCE_DIR;
inline const std::string kExample1D = kSource + "/resources/examples/Example.Kalorvisto";
inline const std::string kBlock3D = kSource + "/fuzz/corpus/fuzz_project3d/small_block.Kalorvisto3D";

class TempFolder {
 public:
  // A new folder in `base`, by default the temporary folder.
  explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string tmpl = (base / "kalorvisto-files-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }
  // Every entry of the folder, by name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The lines of a file text (CR LF ends).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The lines of a 1D text that the layout of older versions has: the input
// they do not hold follows them, opened by its label (the whole text when
// it has none).
inline std::size_t OlderLayoutLines(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  while (n < lines.size() && lines[n] != "&Further input") ++n;
  return n;
}

// The word of a 1D file that ends after the records of older layouts,
// before the input that follows them.
inline const char* const kNoFurtherInputWord =
    "The file holds no data on the second sine, the periods of half sine shaped radiation, the place-step interval "
    "of the report and the Crank-Nicolson method (the layout of older versions). What it does not hold of them is "
    "taken as in a new problem: one sine, the periods and the interval of a new problem, and the implicit method "
    "instead of the Crank-Nicolson method, unless the file chooses the explicit one. Check these values: a file "
    "that was cut off reads like this too.";

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Holds an exclusive flock on a file, as another program would.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_;
};

// A fresh model and message record in English.
inline void FreshModel() {
  ResetModel();
  SetLanguage(false);
  RecordedMessages().clear();
}

// A fresh model and a private folder for each test.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshModel(); }
  TempFolder folder_;
};

inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> t;
  for (const auto& m : RecordedMessages()) t.push_back(m.text);
  return t;
}

}  // namespace kalorvisto::testing
