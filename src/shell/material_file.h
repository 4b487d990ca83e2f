#pragma once
// The material property file ".TempData" of one layer or one 3D material
// category: a description, the density and the temperature tables, each table
// after its heading line and without a point count. A category file ends
// after the "E-modulus" heading (it holds the first two tables only).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model3d/data3d.h"

namespace kalorvisto {

// Table order in the file.
enum MaterialTable : int {
  kMatConductivity = 0, kMatSpecificHeat = 1, kMatEModulus = 2, kMatExpansion = 3, kMatStrength = 4
};
constexpr int kMaterialTableCount = 5;
// The most points a table may hold (the form's limit).
constexpr int kMaxMaterialPoints = 50;

struct MaterialFileData {
  std::vector<std::string> Description;  // the description lines
  double Density = 0;                    // [kg/m³]
  // Points (temperature, value) from index 0, in file order.
  std::array<std::vector<TablePair>, kMaterialTableCount> Tables;
};

enum class MaterialFileKind {
  Layer,       // all five tables
  Category3D,  // conductivity and specific heat, ending with "E-modulus"
};

// The bytes of the file.
std::string MaterialFileText(const MaterialFileData& data, MaterialFileKind kind);

// Writes the file (to a temporary file renamed over the old one). A file in
// use shows texts 945 and 947, a file that cannot be created or written texts
// 946 and 947; the old file is then untouched. True on success.
bool WriteMaterialFile(const std::string& fileName, const MaterialFileData& data, MaterialFileKind kind);

// What a read filled. Reading stops at the first error; what was filled
// before it stays: the description (always emptied first, then the lines
// read), the density once read, and the tables completed before the error.
// Tables not completed keep their former contents in data.
struct MaterialReadResult {
  bool Opened = false;       // the file could be opened
  bool DensityRead = false;
  int TablesRead = 0;        // tables completed, in file order
  bool Complete = false;     // read to its end without an error
  // The line, from 1, that ended the read because it holds no point (no
  // blank after its first character, or a part that reads as no number);
  // 0 when the read ended otherwise. PointLineShown is its text as a message
  // shows it.
  std::size_t PointLine = 0;
  std::string PointLineShown;
};
// Why a read ended at a point line, for the message of the form that read
// it ("line 7 holds "abc def", where a point ... must stand."); empty when
// it did not end at one.
std::string MaterialPointLineText(const MaterialReadResult& result);
// Shows nothing (the forms report nothing on material files), except the
// question on a file whose save was interrupted (OfferInterruptedSaveCopy).
MaterialReadResult ReadMaterialFile(const std::string& fileName, MaterialFileData& data, MaterialFileKind kind);
MaterialReadResult ReadMaterialText(std::string_view text, MaterialFileData& data, MaterialFileKind kind);

// The file name a save dialog's answer becomes: its extension (from the last
// dot of the file name on) replaced by ".TempData", or ".TempData" appended.
std::string MaterialFileNameFor(const std::string& chosen);

}  // namespace kalorvisto
