#pragma once
// The 3D project file ".Kalorvisto3D": labelled sections ("&Mesh properties",
// "&Material properties", ...) closed by "&End", holding the whole input of a
// block problem. The face input the layout of older versions does not hold
// (the second sine, the modified hydrocarbon durations, the RABT-ZTV
// tunnel kinds) stands in a last section of its own, which older versions
// pass over; a file without it reads with their defaults, and one with
// anything else after the sections of older layouts is refused.
#include <string>
#include <string_view>
#include <vector>

namespace kalorvisto {

struct TData3D;

// Writes the current model; a name without extension gets ".Kalorvisto3D".
// Clears ResultsValid. A path above 255 characters is refused with text 1006;
// a file in use or read-only shows texts 945 and 947; a file that cannot be
// created or written shows texts 946 and 947. Those failures set
// OperationFailed and leave an old file untouched (the file is written to a
// temporary file in the same folder and renamed over it).
void SaveProject3D(const std::string& fileName);

// Resets the model (NewProblem, six default faces) and fills it from the
// file; Is3D := True, ResultsValid := False. A file that cannot be opened
// shows text 938 and sets OperationFailed; unreadable content (a token that
// is no number of its field's kind, a line with more or fewer values than
// its record, a count outside the model's limits, node counts that do not
// follow from the mesh blocks, mesh blocks over the node limit) is refused
// naming its line, a 1D project file with text 9511; both set ReadFailed and
// give the model back as it was before the call. A temperature below absolute zero and a NUL byte are
// refused naming their line, and so is a file that ends inside a part
// (before its "&End") or before the last part of older layouts. A step count
// outside 1000..25,000,000 is brought to the nearest bound, with a warning,
// and the problem is then changed (ProblemModified). An empty line and then
// "&End" closes the graphics part as "&End" alone does. The RWS tables with
// cooling phase, which the file does not hold, are built from each face's
// fire duration and start temperature.
void LoadProject3D(const std::string& fileName);

// The bytes SaveProject3D writes for the current model (after the writer's
// adjustments of the model).
std::string Project3DText();
// The lines of the file that hold the view choices of the model (the
// categories shown, the section plane, the outer plane), as SaveProject3D
// would write them; the model is left as it is.
std::string ViewChoicesText3D(const TData3D& d);
// LoadProject3D on bytes in memory (after the file was opened).
void LoadProject3DFromText(std::string_view text);

// False, after text 1006, when path is longer than 255 characters.
bool CheckPathLength(const std::string& path);

// The filters of the main window's open and save dialogs.
struct ProjectFileFilter {
  std::string Description;  // "Kalorvisto (*.Kalorvisto)"
  std::string Pattern;      // "*.Kalorvisto"
};
struct ProjectFileFilterData {
  // The whole filter in the "description|pattern|description|pattern" form.
  std::string Filter;
  std::vector<ProjectFileFilter> Entries;  // 1D project files, 3D project files
  std::string DefaultExtension;            // "Kalorvisto" (no point)
};
// The data the window layer sets on both dialogs.
ProjectFileFilterData SetProjectFileFilters();

}  // namespace kalorvisto
