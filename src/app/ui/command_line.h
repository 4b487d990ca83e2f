#pragma once
// The project named on the program's command line.
#include <string>

namespace kalorvisto {

// The first argument after the ones the application took for itself, as the
// system gives its bytes: a name that is not valid UTF-8 (a Latin-1 "café")
// must open the file of that very name and save to it, not to a name with
// replacement characters. A name without its folder is taken in the folder
// the program started in (WithWorkingFolder). Empty when there is none.
std::string CommandLineProject(int argc, char** argv);

// The name with the current folder before it, unless it starts at the root
// already: every later dialog and save then knows the project's folder.
std::string WithWorkingFolder(const std::string& name);

}  // namespace kalorvisto
