#pragma once
// The project named on the program's command line.
#include <string>

namespace kalorvisto {

// The first argument after the ones the application took for itself, as the
// system gives its bytes: a name that is not valid UTF-8 (a Latin-1 "café")
// must open the file of that very name and save to it, not to a name with
// replacement characters. Empty when there is none.
std::string CommandLineProject(int argc, char** argv);

}  // namespace kalorvisto
