#pragma once
// What the rich-text tests share: the golden reports of the report writer
// and reading a file's bytes.
#include <fstream>
#include <sstream>
#include <string>

namespace kalorvisto::rtf_test {

inline const char* const kGoldenReports[] = {"wall_en_fixed.tmu", "wall_nl_exponent.tmu",
                                             "cavity_en_fixed_right.tmu", "stress_en_fixed.tmu",
                                             "block3d_echo_en.tmu"};

inline std::string GoldenPath(const std::string& name) {
  return std::string(KALORVISTO_SOURCE_DIR) + "/tests/report/data/" + name;
}

// The bytes of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace kalorvisto::rtf_test
