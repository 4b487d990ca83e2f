#pragma once
// Whether a file may be written now.
#include <string>

namespace kalorvisto {

// False when the file does not exist. True when it is not a regular file (a
// folder, a pipe, a device), when it cannot be opened for reading and writing
// (read-only, no permission), when it carries no write permission at all,
// or when another program holds a lock on it (a non-blocking exclusive flock fails). A program that writes
// the file without locking it is not noticed.
bool FileInUse(const std::string& fileName);

}  // namespace kalorvisto
