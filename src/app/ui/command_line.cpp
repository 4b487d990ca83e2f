#include "app/ui/command_line.h"

#include <filesystem>
#include <system_error>

namespace kalorvisto {

// QApplication::arguments() decodes the arguments into text, which replaces
// bytes that are no UTF-8; argv (with the application's own options taken
// out by QApplication) keeps them.
std::string CommandLineProject(int argc, char** argv) {
  if (argc <= 1 || argv[1] == nullptr || argv[1][0] == '\0') return {};
  return WithWorkingFolder(argv[1]);
}

std::string WithWorkingFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path given(name);
  if (given.is_absolute()) return name;
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  if (ec) return name;
  // "./" adds nothing; ".." is kept, since a folder linked elsewhere has
  // another parent than its name says.
  fs::path whole = folder;
  for (const fs::path& part : given)
    if (part != "." && !part.empty()) whole /= part;
  return whole.string();
}

}  // namespace kalorvisto
