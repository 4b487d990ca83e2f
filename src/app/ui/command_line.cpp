#include "app/ui/command_line.h"

namespace kalorvisto {

// QApplication::arguments() decodes the arguments into text, which replaces
// bytes that are no UTF-8; argv (with the application's own options taken
// out by QApplication) keeps them.
std::string CommandLineProject(int argc, char** argv) {
  return argc > 1 && argv[1] != nullptr ? std::string(argv[1]) : std::string();
}

}  // namespace kalorvisto
