#pragma once
// The bytes of a file, for tests that compare a file byte for byte before
// and after a command (or look for a text in it); empty when the file cannot
// be read, so that a file that is not there compares as an empty one.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kalorvisto {

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace kalorvisto
