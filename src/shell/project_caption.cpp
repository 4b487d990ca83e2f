/*
 * Splits paths into folder, name and extension, and composes the window captions from numbered
 * texts, the program version and a path. Two position finders carry the path rules, so cutting,
 * replacing and testing an extension agree on where it begins. The captions are built anew on each
 * call and nothing is stored here.
 */
#include "shell/project_caption.h"

#include <cctype>

#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// With no separator the name starts at 0; a path ending in one gives its size, so the file name is
// empty.
std::size_t FileNameStart(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? 0 : sep + 1;
}

// A point in a folder name is no extension: in "C:/a.b/file" the last point is at 4, before the
// name at 7. A point that opens the name counts, so ".TMU" is all extension, which IsUntitled
// relies on.
std::size_t ExtensionStart(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < FileNameStart(path)) return std::string::npos;
  return dot;
}

// The parts of a caption stand apart: "-- " between the version and the
// dimension, two blanks before the path, never two words run together.
std::string VersionPart() { return Txt(59) + Txt(146) + ProgramVersion; }
std::string DimensionWords(const char* prefix) { return prefix + Txt(738); }

}  // namespace

std::string FileExtension(const std::string& path) {
  const std::size_t dot = ExtensionStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeExtension(const std::string& path, const std::string& ext) {
  return RemoveExtension(path) + ext;
}

std::string RemoveExtension(const std::string& path) {
  const std::size_t dot = ExtensionStart(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string FolderOf(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string FileNameOf(const std::string& path) { return path.substr(FileNameStart(path)); }

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

const char* ProjectExtension(bool is3D) { return is3D ? kProjectExtension3D : kProjectExtension1D; }

// A folder before a bare extension makes the name titled: "x/.TMU" leaves "x/".
bool IsUntitled(const std::string& projectName) { return RemoveExtension(projectName).empty(); }

std::string DimensionIndicator(bool is3D) { return std::string(is3D ? "3- " : "1- ") + Txt(738) + "  "; }

std::string BaseCaption() { return VersionPart() + " (64 bits)"; }

std::string ProjectCaption(bool is3D, const std::string& path) {
  return VersionPart() + " -- " + DimensionWords(is3D ? "3- " : "1- ") + " (64 bits)  " + path;
}

std::string CommandLineCaption(const std::string& path) { return BaseCaption() + "  " + path; }

std::string RecentFileCaption(bool is3D, const std::string& path) {
  return VersionPart() + " -- " + DimensionWords(is3D ? "3 " : "1 ") + "  " + path;
}

std::string DimensionChoiceCaption(bool is3D) { return Txt(59) + (is3D ? "3- " : "1- ") + Txt(738); }

std::string ExampleCaption() { return Txt(150); }

std::string CurrentCaption(bool is3D, const std::string& projectName, bool exampleLoaded) {
  // The example is tested first, so its title wins over any project name.
  if (exampleLoaded) return ExampleCaption();
  if (IsUntitled(projectName)) return BaseCaption();
  return ProjectCaption(is3D, ChangeExtension(projectName, ProjectExtension(is3D)));
}

}  // namespace kalorvisto
