#pragma once
// The main window's caption and dimension texts, and the project-name rules
// every command shares: a name is untitled when nothing is left of it
// without its extension (".TMU" after a report of an untitled problem), and
// a command that needs the project file first gives the name the extension
// of the dimension.
#include <string>

namespace kalorvisto {

inline constexpr const char* kProjectExtension1D = ".Kalorvisto";
inline constexpr const char* kProjectExtension3D = ".Kalorvisto3D";
inline constexpr const char* kReportExtension = ".TMU";

// The extension part of a path (from the last '.' of its file name on),
// empty when the file name has none.
std::string FileExtension(const std::string& path);
// The path with its extension replaced by ext (appended when it has none).
std::string ChangeExtension(const std::string& path, const std::string& ext);
// The path without its extension.
std::string RemoveExtension(const std::string& path);
// The folder of a path with its trailing separator; empty when it has none.
std::string FolderOf(const std::string& path);
// The file name of a path without its folder.
std::string FileNameOf(const std::string& path);
// Case-blind comparison of two ASCII texts (extensions).
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

// The project extension of the dimension.
const char* ProjectExtension(bool is3D);
// The problem has no project file yet.
bool IsUntitled(const std::string& projectName);

// "3- " or "1- ", text 738 and two blanks: the dimension indicator.
std::string DimensionIndicator(bool is3D);
// The caption without a project: texts 59 and 146, the version and
// " (64 bits)".
std::string BaseCaption();
// The project caption: texts 59 and 146, the version, " -- ", the dimension
// ("3- " or "1- " and text 738), " (64 bits)", two blanks and the path.
std::string ProjectCaption(bool is3D, const std::string& path);
// The caption after a project named on the command line was read.
std::string CommandLineCaption(const std::string& path);
// The caption after a project was opened from the recent-files list.
std::string RecentFileCaption(bool is3D, const std::string& path);
// The caption the dimension dialog gives the main window.
std::string DimensionChoiceCaption(bool is3D);
// The caption while the example problem is loaded: text 150.
std::string ExampleCaption();
// The caption the main window composes anew in the current language: the
// example's title while the example is loaded, else the project caption of
// a titled problem (path with the dimension's extension), else the base.
std::string CurrentCaption(bool is3D, const std::string& projectName, bool exampleLoaded);

}  // namespace kalorvisto
