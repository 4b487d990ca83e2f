#pragma once
// The input logic of the 3D model form, without windows: the mesh blocks of
// each direction and their checks, the category of a node as typed into the
// node table, the compact per-category node index, the material categories
// (count, tables, density, description, copy), the checks of OK, the
// category material file applied all or nothing and the EN 1992-1-2 fill of
// a category table. Everything works on a TData3D record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model3d/data3d.h"
#include "shell/folder_settings.h"
#include "shell/form_copy.h"
#include "shell/material_file.h"

namespace kalorvisto {

constexpr int kMaxCategories3D = 15;
constexpr int kMaxCategoryPoints = 25;
constexpr int kMaxCategoryDescriptionLines = 10;
// The density the specific-heat fill of EN 1992-1-2 puts in [kg/m³].
constexpr double kEurocodeDensity3D = 2400.0;

// Texts of the form's own messages and of the gaps its checks close.
enum Model3DInputText : int {
  kTxtNoWizardYet = 9601,
  kTxtNo3DViewYet = 9602,
  kTxtNoGraphWindow = 9603,
  kTxtNodeCategoryRange = 9604,     // + "1 - " + NCategorien
  kTxtSpecificHeatNotPositive = 9605,
  kTxtCategoryFileUnreadable = 9606,  // + reason + file name
  kTxtCategoryFileCannotOpen = 9607,
  kTxtCategoryFileNoDensity = 9608,
  kTxtCategoryFileConductivity = 9609,
  kTxtCategoryFileSpecificHeat = 9610,
  kTxtCategoryFileTooManyPoints = 9611,
  kTxtNodeGone = 9612,
  kTxtNodeCategoryNodes = 9613,     // "Nodes of category", the list's header
  kTxtIntervalsNotWhole = 9614,     // a block's intervals typed as no whole number
  kTxtLowerCategories = 9675,       // + count + 9676 [+ 9680] + 9677
  kTxtLowerCategoriesDrops = 9676,
  kTxtGoOnNevertheless = 9677,
  kTxtLowerPoints = 9678,           // + count + 9679 + 9677
  kTxtLowerPointsDrops = 9679,
  kTxtLowerDropsVolumes = 9680,
  kTxtNodeCategoryHeld = 9681,      // + NCategorien + 9682 + category + "."
  kTxtNodeCategoryHeldAt = 9682,
  // The question before the EN 1992-1-2 density replaces a category's own.
  kTxtEurocodeDensityOfCategory = 3850,  // + c + 3401 + density + 3402
  // ... and before its description replaces the category's own.
  kTxtEurocodeDescriptionOfCategory = 3851,  // + c + 3404 + description + 3405 + fill + 3406
};

// The leading whole number of a text: leading blanks and a sign allowed, 0
// when the text does not begin with digits; saturates at the int range.
int LeadingWholeNumber(const std::string& text);

// ---- mesh blocks (direction 0 X, 1 Y, 2 Z) ----------------------------------
int& BlockCount(TData3D& d, int direction);
int BlockCount(const TData3D& d, int direction);
std::vector<double>& BlockLengths(TData3D& d, int direction);
const std::vector<double>& BlockLengths(const TData3D& d, int direction);
std::vector<int>& BlockIntervals(TData3D& d, int direction);
const std::vector<int>& BlockIntervals(const TData3D& d, int direction);
// "X", "Y" or "Z".
std::string DirectionLetter(int direction);

// A typed block count: kept in 0..kMaxMeshBlocks (a count below 1 is refused
// by the block check); the block arrays follow it, new blocks 0.
void SetBlockCount(TData3D& d, int direction, int count);
// Sizes the block arrays of a direction to its count (new entries 0).
void SizeBlockArrays(TData3D& d, int direction);
// The check of one direction's stored blocks: the message of the first
// fault (texts 949/950 for a count below 1; 951-953 for a block without
// intervals, fewer than its 2 grid points, tested first; 954-956 for a length of 0 or below), or "".
std::string BlockCheckMessage(const TData3D& d, int direction);
// NX.. from 1 + the intervals and MaxXCoord.. from the lengths of every
// direction. The minimum coordinates are not touched.
void ComputeMeshTotals(TData3D& d);
// The derived columns of a block row: the interval length (5 decimals, empty
// when it cannot be formed) and the running total (3 decimals).
std::string IntervalLengthText(double length, int intervals);

// ---- node categories --------------------------------------------------------
enum class NodeCategoryInput { Ok, NotWhole, OutOfRange };
// A category typed into the node table: the whole text must be a whole
// number (blanks around it allowed) from 1 to nCategorien.
NodeCategoryInput ParseNodeCategory(const std::string& text, int nCategorien, int& category);
// The message of a refused node category.
std::string NodeCategoryRefusal(int nCategorien);
// The first node (1-based) whose category lies outside 1..NCategorien, or 0.
int64_t FirstNodeOutsideCategories(const TData3D& d);
// A number typed for a node's category outside 1..nCategorien is held at the
// nearest end (above: the highest category, below: 1).
int HeldNodeCategory(const std::string& text, int nCategorien);
// The message that says a node category was held in range.
std::string NodeCategoryHeldMessage(int nCategorien, int category);
// "^Gelijk^": every node gets the category of node 1.
void CopyFirstNodeCategory(TData3D& d);

// The nodes of one category in ascending order without a list of them: the
// count per chunk of nodes is kept, and a row is found by its chunk and a
// short scan, so 16,000,000 nodes need a few thousand counters.
class CategoryNodeIndex {
 public:
  void Build(const TData3D& d, int category);
  void Clear();
  std::size_t Count() const { return total_; }
  int Category() const { return category_; }
  // The node number of row r (0-based, r < Count()).
  uint32_t NodeAt(const TData3D& d, std::size_t r) const;

 private:
  static constexpr std::size_t kChunk = 4096;
  int category_ = 0;
  std::size_t total_ = 0;
  std::size_t nodes_ = 0;
  std::vector<uint32_t> before_;  // nodes of the category before chunk c
};

// ---- material categories ----------------------------------------------------
// The caption of a category's tab: text 782 and the number, one blank
// between them in either language ("Categorie 2", "Category 2").
std::string CategoryTabCaption(int category);
// Per-category arrays sized NCategorien + 1 (entry 0 unused, growth keeps the
// old entries and adds zeros), each pair array at least its count + 1, and
// NCategorien itself kept in 1..15.
void SizeCategoryArrays3D(TData3D& d);
// A new category count (1..15): the arrays follow, TekenenCategorie gets one
// True per category, and a single category drops the wizard volumes.
void SetCategoryCount(TData3D& d, int count);
// A typed point count of a table: 1..25, the pair array keeps its points.
void SetCategoryPointCount(TData3D& d, int category, bool conductivity, int count);
// Stores the text cells (temperature, value) of a category table; the count
// is brought into 1..25. For the specific heat a value of 0 or below keeps
// the stored one; the result tells whether any was refused.
bool StoreCategoryTable(TData3D& d, int category, bool conductivity,
                        const std::vector<std::pair<std::string, std::string>>& cells, int count);
// The density of a category; a value of 0 or below is refused (false) and
// the old one stays.
bool SetCategoryDensity(TData3D& d, int category, double density);
// Up to 10 lines of a description are kept.
void SetCategoryDescription(TData3D& d, int category, const std::vector<std::string>& lines);
std::vector<std::string> CategoryDescription(const TData3D& d, int category);
// Copies tables, density, start temperature and description from one
// category to another; the colour and drawing switch stay. False when from
// is not a category.
bool CopyCategory(TData3D& d, int from, int to);

// ---- counts that would drop data --------------------------------------------
// Lowering the category count to `count` drops data that a user entered: a
// category above it holds more than the empty start (one point of 0 in each
// table, density 0, start temperature 0, no description), or a single
// category would drop the wizard's volumes.
bool CategoryCountDropsData(const TData3D& d, int count);
// The question before such a lowering (texts 9675-9677, 9680).
std::string CategoryCountQuestion(const TData3D& d, int count);
// Lowering a table's point count to `count` drops points above it that are
// not 0 in both columns.
bool PointCountDropsData(const TData3D& d, int category, bool conductivity, int count);
std::string PointCountQuestion(int count);

// What the model form and its wizard edit in the record, taken when the
// form opens and put back by its Cancel. The input, which the question
// about unconfirmed input compares: the blocks, the categories with their
// tables, descriptions and base category, the node categories and the
// volumes. Given back along with it: which categories are drawn (a display
// choice) and the node coordinates with what the mesh view derives along,
// made from the blocks. Coordinates taken that do not fit the blocks put
// back are rebuilt for them.
struct Model3DFormState {
  FormCopy<MeshBlocks, MaterialCategories, CategoryDescriptions, NodeCategories, CategoryVolumes> input;
  FormCopy<CategoryDrawing, MeshDrawing> drawing;
  // The parts of the problem the form edits.
  static constexpr unsigned kParts = decltype(input)::kParts | decltype(drawing)::kParts;
};
Model3DFormState TakeModel3DFormState(const TData3D& d);
void RestoreModel3DFormState(TData3D& d, const Model3DFormState& s);
// The record holds the input of the state (the drawing switches aside).
bool Model3DFormInputAsIn(const TData3D& d, const Model3DFormState& s);

// ---- checks of OK ------------------------------------------------------------
// Texts 913, 914, 915 for the first conductivity, specific-heat or density
// value of 0 or below over all categories; "" when none.
std::string CheckCategoryPropertiesNonZero(const TData3D& d, int* failedCategory = nullptr);
// Everything OK checks: every direction's blocks, every category, and the
// category of every node. "" when the model passes.
struct Model3DCheck {
  std::string Message;
  int Direction = -1;  // the direction that failed, or -1
  int Category = 0;    // the category that failed, or 0
  int64_t Node = 0;    // the node that failed, or 0
};
Model3DCheck CheckModel3DInput(const TData3D& d);

// ---- mesh generation ----------------------------------------------------------
// "Genereer raster": checks the blocks of every direction (the first fault's
// message is shown), resets the generation switches, makes every node
// visible and gives every node the base category (BasisMatCat, kept in
// 1..NCategorien). With resetCategoryVisibility every category is drawn.
// False when the blocks were refused or the grid could not be generated.
bool GenerateMeshFromBlocks(TData3D& d, bool resetCategoryVisibility);

// ---- the category material file ----------------------------------------------
struct CategoryFileContents {
  MaterialFileData Data;
  bool Truncated = false;  // a table held more than 25 points; the first 25 are taken
};
// Reads a category (or layer) material file whole. On failure shows
// text 9606 with the reason and the file name and returns false; out is
// then untouched.
bool ReadCategoryFile(const std::string& fileName, CategoryFileContents& out);
// Puts a file's contents into category c: description, density, both tables.
void ApplyCategoryFile(TData3D& d, int category, const MaterialFileData& data);
// The file's contents from category c (the fields as the model holds them).
MaterialFileData CategoryFileData(const TData3D& d, int category);

// ---- the EN 1992-1-2 fill ------------------------------------------------------
struct CategoryEurocodeFill {
  std::vector<TablePair> Points;
  std::vector<std::string> Description;  // the two lines
  bool SetsDensity = false;              // the specific heat puts 2400 in the density
  bool MoistureLimited = false;          // u was above 3 and is taken as 3
  double Moisture = 0;
};
// conductivity: 13 points with the aggregate (0 siliceous, 1 calcareous);
// specific heat: 15 points with the moisture content, limited to 3 % (text
// 668 shown then).
CategoryEurocodeFill MakeCategoryEurocodeFill(bool conductivity, int aggregate, const std::string& moistureText);

}  // namespace kalorvisto
