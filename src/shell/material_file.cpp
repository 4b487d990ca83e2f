#include "shell/material_file.h"

#include <optional>

#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/file_in_use.h"
#include "shell/file_numbers.h"
#include "shell/interrupted_save.h"
#include "shell/number_text.h"
#include "shell/project_file_common.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr const char* kHeader = "Kalorvisto material properties for a certain material";
constexpr const char* kSpecificMass = "Specific mass";
// The heading before each table, in file order.
constexpr const char* kHeadings[kMaterialTableCount] = {
    "Temperature   Heat conduction coefficients", "Temperature   Specific heat", "E-modulus",
    "Expansion coefficient", "Compression strength"};

int TablesOf(MaterialFileKind kind) { return kind == MaterialFileKind::Layer ? kMaterialTableCount : 2; }

constexpr int kPointLineText = 4055;

// A point line: split at the first blank from its second character on, the
// part before is the temperature, the part after (trimmed) the value; both
// must read as numbers.
bool ParsePoint(const std::string& line, TablePair& p) {
  const std::size_t blank = line.find(' ', 1);
  if (line.empty() || blank == std::string::npos) return false;
  const std::string temperature = line.substr(0, blank);
  const std::string value(TrimBlanks(std::string_view(line).substr(blank + 1)));
  // TextToNumber reads anything that is no number as 0, which would make a
  // damaged line the point (0, 0).
  const std::optional<double> T = NumberOfText(temperature), V = NumberOfText(value);
  if (!T || !V) return false;
  p = {*T, *V};
  return true;
}

}  // namespace

std::string MaterialFileText(const MaterialFileData& data, MaterialFileKind kind) {
  FileLineWriter w;
  w.Line(kHeader);
  for (const auto& line : data.Description) w.Line(line);
  w.Line(kSpecificMass);
  w.Double(data.Density).EndLine();
  const int tables = TablesOf(kind);
  for (int t = 0; t < tables; ++t) {
    w.Line(kHeadings[t]);
    for (const TablePair& p : data.Tables[t]) w.PointLine(p.T, p.V);
  }
  // A category file ends with the heading of the table it does not hold.
  if (kind == MaterialFileKind::Category3D) w.Line(kHeadings[kMatEModulus]);
  return w.Str();
}

bool WriteMaterialFile(const std::string& fileName, const MaterialFileData& data, MaterialFileKind kind) {
  if (FileInUse(fileName)) {
    ShowMessageBox(Txt(945) + Txt(947), MsgKind::Error, MbOK);
    return false;
  }
  FileWriteProblem problem = FileWriteProblem::None;
  switch (ReplaceFileContents(fileName, MaterialFileText(data, kind), &problem)) {
    case FileWriteResult::Ok:
      return true;
    case FileWriteResult::DiskFull:
      ShowMessageBox(Txt(kDiskFullText), MsgKind::Error, MbOK);
      return false;
    case FileWriteResult::CannotCreate:
    case FileWriteResult::NotRegularFile:
    case FileWriteResult::WriteFailed:
      break;
  }
  if (problem != FileWriteProblem::None) {
    ShowMessageBox(Txt(FileWriteProblemText(problem)), MsgKind::Error, MbOK);
    return false;
  }
  ShowMessageBox(Txt(946) + Txt(947), MsgKind::Error, MbOK);
  return false;
}

MaterialReadResult ReadMaterialText(std::string_view text, MaterialFileData& data, MaterialFileKind kind) {
  MaterialReadResult result;
  result.Opened = true;
  FileTextReader r(text);
  std::string line;
  if (!r.ReadLine(line)) return result;  // the header, whatever it says

  data.Description.clear();
  for (;;) {
    if (!r.ReadLine(line)) return result;
    if (line == kSpecificMass) break;
    data.Description.push_back(line);
  }
  double density = 0;
  if (!r.ReadDouble(density)) return result;
  r.SkipLine();
  data.Density = density;
  result.DensityRead = true;
  if (!r.ReadLine(line)) return result;  // the conduction heading, not tested

  const int tables = TablesOf(kind);
  for (int t = 0; t < tables; ++t) {
    // A layer file's last table runs to the end of the file; every other
    // table ends at the heading of the next one.
    const bool last = t == kMaterialTableCount - 1;
    std::vector<TablePair> points;
    for (;;) {
      const std::size_t at = r.Offset();
      if (!r.ReadLine(line)) {
        if (last) break;
        return result;
      }
      if (!last && line == kHeadings[t + 1]) break;
      if (last && TrimBlanks(line).empty()) continue;
      TablePair p;
      if (!ParsePoint(line, p)) {
        result.PointLine = r.LineNumberAt(at);
        result.PointLineShown = '"' + ShownValue(line) + '"';
        return result;
      }
      if (points.size() >= static_cast<std::size_t>(kMaxMaterialPoints)) return result;
      points.push_back(p);
    }
    data.Tables[t] = std::move(points);
    result.TablesRead = t + 1;
  }
  result.Complete = true;
  return result;
}

std::string MaterialPointLineText(const MaterialReadResult& result) {
  if (result.PointLine == 0) return {};
  return FillIn(Txt(kPointLineText), {std::to_string(result.PointLine), result.PointLineShown});
}

MaterialReadResult ReadMaterialFile(const std::string& fileName, MaterialFileData& data, MaterialFileKind kind) {
  OfferInterruptedSaveCopy(fileName);
  std::string text;
  if (ReadWholeFile(fileName, text) != FileReadResult::Ok) return {};
  return ReadMaterialText(text, data, kind);
}

std::string MaterialFileNameFor(const std::string& chosen) {
  const std::size_t sep = chosen.find_last_of("/\\");
  const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  const std::size_t dot = chosen.find_last_of('.');
  if (dot != std::string::npos && dot >= nameStart) return chosen.substr(0, dot) + ".TempData";
  return chosen + ".TempData";
}

}  // namespace kalorvisto
