/*
 * Turns what is typed for the 3D model into a TData3D record, and checks it before a mesh is made.
 * Mesh blocks are sized, tested and totalled per direction, then handed to GenerateGrid, which
 * builds the nodes from them. Functions that change a material category first call
 * SizeCategoryArrays3D, which establishes the array sizes the unchecked accesses after it rely on.
 * Categories, table points, description lines and nodes count from 1 with slot 0 unused, whereas
 * cell lists and file tables count from 0. The tests for lost data only read the record; the
 * setters cut without asking, so a question has to come before them.
 */
#include "model3d/model3d_input.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "calc1d/eurocode.h"
#include "model3d/category_generation.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Reads leading blanks, one optional sign and the digits that follow, and ignores the rest: "
// -12abc" gives -12. Text without a digit at that place gives 0, so a caller that must tell "0"
// from "abc" has to check the text itself, as ParseNodeCategory does.
int LeadingWholeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  bool any = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    any = true;
    // Once v has reached INT_MAX further digits are skipped, so v stays far inside a long long
    // however long the text is. The cap after the loop makes the result -INT_MAX..INT_MAX, and the
    // negation cannot overflow.
    if (v < INT_MAX) v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (!any) return 0;
  v = std::min<long long>(v, INT_MAX);
  return static_cast<int>(negative ? -v : v);
}

// ---- mesh blocks ---------------------------------------------------------------

int& BlockCount(TData3D& d, int direction) {
  // Any direction other than 0 or 1 selects Z; there is no range check here or in the two
  // accessors below.
  return direction == 0 ? d.AantalBlokkenXRichting : direction == 1 ? d.AantalBlokkenYRichting : d.AantalBlokkenZRichting;
}
// The const form casts only to reuse the selection above; it returns a copy of the count, so the
// record is not written.
int BlockCount(const TData3D& d, int direction) { return BlockCount(const_cast<TData3D&>(d), direction); }
std::vector<double>& BlockLengths(TData3D& d, int direction) {
  return direction == 0 ? d.BlokXCoord : direction == 1 ? d.BlokYCoord : d.BlokZCoord;
}
const std::vector<double>& BlockLengths(const TData3D& d, int direction) {
  return BlockLengths(const_cast<TData3D&>(d), direction);
}
std::vector<int>& BlockIntervals(TData3D& d, int direction) {
  return direction == 0 ? d.NXBlok : direction == 1 ? d.NYBlok : d.NZBlok;
}
const std::vector<int>& BlockIntervals(const TData3D& d, int direction) {
  return BlockIntervals(const_cast<TData3D&>(d), direction);
}
std::string DirectionLetter(int direction) { return direction == 0 ? "X" : direction == 1 ? "Y" : "Z"; }

// Makes the lengths and intervals as long as the block count, held in 0..kMaxMeshBlocks; the count
// itself is not corrected. Added blocks get length 0 and 0 intervals, which BlockCheckMessage
// refuses until they are filled in.
void SizeBlockArrays(TData3D& d, int direction) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(BlockCount(d, direction), 0, kMaxMeshBlocks));
  BlockLengths(d, direction).resize(n, 0.0);
  BlockIntervals(d, direction).resize(n, 0);
}

// Lowering the count discards the values of the blocks cut off; raising it again brings back
// zeros, not the old values.
void SetBlockCount(TData3D& d, int direction, int count) {
  BlockCount(d, direction) = std::clamp(count, 0, kMaxMeshBlocks);
  SizeBlockArrays(d, direction);
}

// Returns the text of the first fault along the direction, or an empty string when there is none.
// An entry missing from a short array reads as 0 and is therefore refused like an empty one.
// Limits on the mesh as a whole, such as kMaxNodes3D, are left to MeshExtentFromBlocks.
std::string BlockCheckMessage(const TData3D& d, int direction) {
  const std::string letter = DirectionLetter(direction);
  const int count = BlockCount(d, direction);
  if (count < 1) return Txt(949) + " " + letter + Txt(950);
  const auto& lengths = BlockLengths(d, direction);
  const auto& intervals = BlockIntervals(d, direction);
  for (int b = 0; b < count; ++b) {
    const int n = b < static_cast<int>(intervals.size()) ? intervals[b] : 0;
    const double len = b < static_cast<int>(lengths.size()) ? lengths[b] : 0.0;
    // A block of one interval has its two grid points, which is all the
    // calculation needs along an axis.
    if (n < 1) return Txt(951) + " " + letter + Txt(952) + std::to_string(b + 1) + Txt(953);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(len > 0)) return Txt(954) + letter + Txt(955) + std::to_string(b + 1) + Txt(956);
  }
  return {};
}

// Sums the blocks as they stand, even half-filled ones, without refusing anything, unlike
// MeshExtentFromBlocks. Neighbouring blocks share their border node, hence the start at 1: blocks
// of 4 and 6 intervals give 11 nodes. Missing entries add nothing and negative intervals count as
// 0.
void ComputeMeshTotals(TData3D& d) {
  int* counts[3] = {&d.NX, &d.NY, &d.NZ};
  double* maxima[3] = {&d.MaxXCoord, &d.MaxYCoord, &d.MaxZCoord};
  for (int dir = 0; dir < 3; ++dir) {
    const int count = std::max(0, BlockCount(d, dir));
    const auto& lengths = BlockLengths(d, dir);
    const auto& intervals = BlockIntervals(d, dir);
    long long n = 1;
    double total = 0;
    for (int b = 0; b < count; ++b) {
      if (b < static_cast<int>(intervals.size())) n += std::max(0, intervals[b]);
      if (b < static_cast<int>(lengths.size())) total += lengths[b];
    }
    *counts[dir] = static_cast<int>(std::min<long long>(n, INT_MAX));
    *maxima[dir] = total;
  }
}

// Gives no text while the spacing is undefined: without intervals, or when the quotient is zero,
// negative or not a number.
std::string IntervalLengthText(double length, int intervals) {
  if (intervals < 1) return {};
  const double q = length / intervals;
  if (!(q > 0)) return {};
  return FormatNumber(q, 8, 8, 5);
}

// ---- node categories ----------------------------------------------------------------

NodeCategoryInput ParseNodeCategory(const std::string& text, int nCategorien, int& category) {
  // The whole text apart from outer blanks must be a number, and category is written only on Ok.
  // With 5 categories "+3" gives 3, "3.5" is NotWhole, and "-3" and "6" are OutOfRange.
  std::size_t a = text.find_first_not_of(' ');
  std::size_t b = text.find_last_not_of(' ');
  if (a == std::string::npos) return NodeCategoryInput::NotWhole;
  const std::string t = text.substr(a, b - a + 1);
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') i = 1;
  if (i == t.size()) return NodeCategoryInput::NotWhole;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return NodeCategoryInput::NotWhole;
  // Only a sign and digits are left here, so nothing is cut off in reading. A number too long for
  // an int comes back as INT_MAX and fails the range test instead of wrapping round to a valid
  // category.
  const int v = LeadingWholeNumber(t);
  if (v < 1 || v > nCategorien) return NodeCategoryInput::OutOfRange;
  category = v;
  return NodeCategoryInput::Ok;
}

std::string NodeCategoryRefusal(int nCategorien) {
  return Txt(kTxtNodeCategoryRange) + "1 - " + std::to_string(std::max(1, nCategorien));
}

// Returns the lowest node number whose category is not in 1..NCategorien, or 0 when there is none;
// 0 is free for this because nodes count from 1. If the array is too short, the first node without
// an entry is the one reported.
int64_t FirstNodeOutsideCategories(const TData3D& d) {
  const int64_t n = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  const int nc = d.NCategorien;
  for (int64_t p = 1; p <= n; ++p) {
    if (p >= static_cast<int64_t>(d.CategorieNummer.size())) return p;
    const int c = d.CategorieNummer[static_cast<std::size_t>(p)];
    if (c < 1 || c > nc) return p;
  }
  return 0;
}

// Never refuses, but moves the typed number to the nearest category: with 5 categories "9" becomes
// 5, and "0" or text without digits becomes 1.
int HeldNodeCategory(const std::string& text, int nCategorien) {
  return std::clamp(LeadingWholeNumber(text), 1, std::max(1, nCategorien));
}

std::string NodeCategoryHeldMessage(int nCategorien, int category) {
  return Txt(kTxtNodeCategoryHeld) + std::to_string(std::max(1, nCategorien)) + Txt(kTxtNodeCategoryHeldAt) +
         std::to_string(category) + ".";
}

void CopyFirstNodeCategory(TData3D& d) {
  // Below two entries there is no node 1 to copy from.
  if (d.CategorieNummer.size() < 2) return;
  std::fill(d.CategorieNummer.begin() + 1, d.CategorieNummer.end(), d.CategorieNummer[1]);
}

void CategoryNodeIndex::Clear() {
  category_ = 0;
  total_ = 0;
  nodes_ = 0;
  before_.clear();
}

// Stores for every chunk of kChunk nodes how many nodes of the category come before it, so that
// NodeAt has to search one chunk only. Chunks holding 3, 0 and 2 such nodes give before_ = 0, 3,
// 3, 5. The index is a snapshot: it must be built again after node categories or the mesh change.
void CategoryNodeIndex::Build(const TData3D& d, int category) {
  Clear();
  category_ = category;
  const int64_t n = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  nodes_ = static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(d.CategorieNummer.size()) - 1));
  // Node categories are stored in one byte, so a number outside 1..255 cannot occur among them.
  // The index then stays empty with total_ 0, and NodeAt answers 0 for every row.
  if (category < 1 || category > 255) return;
  const uint8_t c = static_cast<uint8_t>(category);
  const uint8_t* cat = d.CategorieNummer.data() + 1;  // node 1 at cat[0]
  before_.reserve(nodes_ / kChunk + 2);
  std::size_t running = 0;
  for (std::size_t start = 0; start < nodes_; start += kChunk) {
    before_.push_back(static_cast<uint32_t>(running));
    const std::size_t end = std::min(nodes_, start + kChunk);
    running += static_cast<std::size_t>(std::count(cat + start, cat + end, c));
  }
  // The closing entry is the total. NodeAt leaves it out of its search, since no chunk begins
  // there.
  before_.push_back(static_cast<uint32_t>(running));
  total_ = running;
}

// Finds the node number shown in row r, counted from 0, among the nodes of the category; 0 means
// there is no such row. The size test keeps the scan within the array if it has become shorter
// since Build.
uint32_t CategoryNodeIndex::NodeAt(const TData3D& d, std::size_t r) const {
  if (r >= total_ || d.CategorieNummer.size() < nodes_ + 1) return 0;
  // The last chunk whose count before it is at most r holds row r.
  const auto it = std::upper_bound(before_.begin(), before_.end() - 1, static_cast<uint32_t>(r));
  // With before_ = 0, 3, 3, 5 and r = 3, the search over 0, 3, 3 ends past the last 3, which gives
  // chunk 2 and skips the chunk without matches. There, left = 3 - 3 = 0 selects the first match.
  const std::size_t chunk = static_cast<std::size_t>(it - before_.begin()) - 1;
  std::size_t left = r - before_[chunk];
  const uint8_t c = static_cast<uint8_t>(category_);
  const uint8_t* cat = d.CategorieNummer.data() + 1;
  const std::size_t end = std::min(nodes_, (chunk + 1) * kChunk);
  for (std::size_t p = chunk * kChunk; p < end; ++p) {
    if (cat[p] != c) continue;
    if (left == 0) return static_cast<uint32_t>(p + 1);
    --left;
  }
  // Reached only when the categories have changed since Build, because the counts otherwise
  // promise a match within the chunk.
  return 0;
}

// ---- material categories ---------------------------------------------------------------

namespace {

// Neither this nor CountOf checks c, so the arrays must have been sized and c tested against
// 1..NCategorien beforehand.
std::vector<TablePair>& PairsOf(TData3D& d, int c, bool conductivity) {
  return conductivity ? d.Labda[static_cast<std::size_t>(c)] : d.SW[static_cast<std::size_t>(c)];
}
uint8_t& CountOf(TData3D& d, int c, bool conductivity) {
  return conductivity ? d.LabdaN[static_cast<std::size_t>(c)] : d.SWN[static_cast<std::size_t>(c)];
}

}  // namespace

std::string CategoryTabCaption(int category) {
  // Trailing blanks of the text are removed so that exactly one space stands before the number.
  std::string caption = Txt(782);
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  return caption + " " + std::to_string(category);
}

// Establishes what the other category functions build on: NCategorien within 1..kMaxCategories3D,
// arrays of NCategorien + 1 entries, at least one point in each table, and room for every counted
// point plus the unused slot 0. Values within the new size are kept, so it can be called
// repeatedly.
void SizeCategoryArrays3D(TData3D& d) {
  d.NCategorien = std::clamp(d.NCategorien, 1, kMaxCategories3D);
  const std::size_t n1 = static_cast<std::size_t>(d.NCategorien) + 1;
  d.LabdaN.resize(n1, 0);
  d.SWN.resize(n1, 0);
  d.SM.resize(n1, 0.0);
  d.StartTemp.resize(n1, 0.0);
  d.Labda.resize(n1);
  d.SW.resize(n1);
  d.CategorieBeschrijvingen.resize(n1);
  // The colours are only ever grown, to the largest number of categories, so lowering the category
  // count does not lose them.
  if (d.CategorieKleuren.size() < static_cast<std::size_t>(kMaxCategories3D)) d.CategorieKleuren.resize(kMaxCategories3D, 0);
  for (int c = 1; c <= d.NCategorien; ++c) {
    for (bool cond : {true, false}) {
      uint8_t& count = CountOf(d, c, cond);
      if (count < 1) count = 1;
      auto& pairs = PairsOf(d, c, cond);
      if (pairs.size() < static_cast<std::size_t>(count) + 1) pairs.resize(static_cast<std::size_t>(count) + 1);
    }
  }
}

void SetCategoryCount(TData3D& d, int count) {
  const int old = d.NCategorien;
  d.NCategorien = std::clamp(count, 1, kMaxCategories3D);
  // A category above the new count is cut off; raised again it comes back
  // empty (one point of value 0 in each table, density 0).
  if (d.NCategorien < old) {
    const std::size_t n1 = static_cast<std::size_t>(d.NCategorien) + 1;
    if (d.LabdaN.size() > n1) d.LabdaN.resize(n1);
    if (d.SWN.size() > n1) d.SWN.resize(n1);
    if (d.SM.size() > n1) d.SM.resize(n1);
    if (d.StartTemp.size() > n1) d.StartTemp.resize(n1);
    if (d.Labda.size() > n1) d.Labda.resize(n1);
    if (d.SW.size() > n1) d.SW.resize(n1);
    if (d.CategorieBeschrijvingen.size() > n1) d.CategorieBeschrijvingen.resize(n1);
  }
  SizeCategoryArrays3D(d);
  // One entry per category without an unused slot 0, unlike the property arrays. Any earlier
  // choice of visible categories is lost here, even when the count stays the same.
  d.TekenenCategorie.assign(static_cast<std::size_t>(d.NCategorien), true);
  // With a single category the volumes have nothing to tell apart. Only their counts go to 0, and
  // DropsVolumes lets the caller announce this beforehand.
  if (d.NCategorien == 1) d.NVolumesLagen = d.NVolumes8Point = d.NVolumesCilinder = 0;
}

namespace {

// Looks at points from..to inclusive; points that are not stored count as empty, and so does a
// stored point with both values 0.
bool PointsHoldData(const std::vector<TablePair>& pairs, int from, int to) {
  for (int p = std::max(1, from); p <= to && p < static_cast<int>(pairs.size()); ++p)
    if (pairs[static_cast<std::size_t>(p)].T != 0 || pairs[static_cast<std::size_t>(p)].V != 0) return true;
  return false;
}

// Reads an entry, or gives the zero value of its type when the index lies outside the array, so
// short arrays need no test of their own.
template <class V>
auto At(const V& v, int i) -> typename V::value_type {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : typename V::value_type{};
}

bool CategoryHoldsData(const TData3D& d, int c) {
  if (c >= static_cast<int>(d.Labda.size()) || c >= static_cast<int>(d.SW.size())) return false;
  if (PointsHoldData(d.Labda[static_cast<std::size_t>(c)], 1, At(d.LabdaN, c)) ||
      PointsHoldData(d.SW[static_cast<std::size_t>(c)], 1, At(d.SWN, c)))
    return true;
  if (At(d.SM, c) != 0 || At(d.StartTemp, c) != 0) return true;
  if (c < static_cast<int>(d.CategorieBeschrijvingen.size())) {
    const LaagBeschrijving& b = d.CategorieBeschrijvingen[static_cast<std::size_t>(c)];
    for (int l = 1; l <= std::min(b.Count, kMaxCategoryDescriptionLines); ++l)
      if (!b.Lines[static_cast<std::size_t>(l)].empty()) return true;
  }
  return false;
}

bool DropsVolumes(const TData3D& d, int count) {
  return count <= 1 && (d.NVolumesLagen > 0 || d.NVolumes8Point > 0 || d.NVolumesCilinder > 0);
}

}  // namespace

// Tells whether SetCategoryCount with this count would lose something filled in. Going from 5 to 3
// examines categories 4 and 5; an equal or higher count drops nothing.
bool CategoryCountDropsData(const TData3D& d, int count) {
  if (count >= d.NCategorien) return false;
  if (DropsVolumes(d, count)) return true;
  for (int c = std::max(count, 0) + 1; c <= d.NCategorien; ++c)
    if (CategoryHoldsData(d, c)) return true;
  return false;
}

std::string CategoryCountQuestion(const TData3D& d, int count) {
  std::string q = Txt(kTxtLowerCategories) + std::to_string(count) + Txt(kTxtLowerCategoriesDrops);
  if (DropsVolumes(d, count)) q += Txt(kTxtLowerDropsVolumes);
  return q + Txt(kTxtGoOnNevertheless);
}

// Examines the points above the new count up to the present one: going from 6 to 4 looks at points
// 5 and 6. When the count is not lowered that range is empty and the answer is false.
bool PointCountDropsData(const TData3D& d, int category, bool conductivity, int count) {
  if (category < 1) return false;
  const auto& tables = conductivity ? d.Labda : d.SW;
  const auto& counts = conductivity ? d.LabdaN : d.SWN;
  if (category >= static_cast<int>(tables.size())) return false;
  return PointsHoldData(tables[static_cast<std::size_t>(category)], count + 1, At(counts, category));
}

std::string PointCountQuestion(int count) {
  return Txt(kTxtLowerPoints) + std::to_string(count) + Txt(kTxtLowerPointsDrops) + Txt(kTxtGoOnNevertheless);
}

Model3DFormState TakeModel3DFormState(const TData3D& d) {
  return {decltype(Model3DFormState::input)::Of(d), decltype(Model3DFormState::drawing)::Of(d)};
}

// Only the input part is compared; a change in the drawing part alone does not count as changed
// input.
bool Model3DFormInputAsIn(const TData3D& d, const Model3DFormState& s) { return s.input.SameAs(d); }

void RestoreModel3DFormState(TData3D& d, const Model3DFormState& s) {
  // The saved values must be back first, because the test below compares the coordinate array with
  // the restored NX, NY and NZ.
  s.input.GiveBackTo(d);
  s.drawing.GiveBackTo(d);
  // A mesh generated meanwhile belongs to other blocks: the coordinates and
  // the node arrays follow the blocks put back, the categories stay.
  const bool coordinatesMatch = static_cast<int>(d.RasterCoordinaten.size()) == d.NX && d.NX > 0 &&
                                static_cast<int>(d.RasterCoordinaten[0].size()) == d.NY && d.NY > 0 &&
                                static_cast<int>(d.RasterCoordinaten[0][0].size()) == d.NZ;
  // An empty coordinate array means no mesh has been generated, so none is made here either.
  if (!coordinatesMatch && !d.RasterCoordinaten.empty()) {
    MeshExtent e;
    // Tested beforehand because GenerateGrid would show an error box for blocks that make no mesh;
    // here such blocks just leave the node arrays alone.
    if (MeshExtentFromBlocks(d, e)) {
      // GenerateGrid with -1 still replaces categories of 0 by the base category, so the array is
      // copied and put back afterwards. The resize then fits it to the mesh, with category 1 for
      // nodes beyond the old end.
      const std::vector<uint8_t> categories = d.CategorieNummer;
      bool failed = false;
      GenerateGrid(d, -1, failed);
      d.CategorieNummer = categories;
      d.CategorieNummer.resize(static_cast<std::size_t>(d.NodeTotal()) + 1, 1);
      d.TekenenKnopen.assign(static_cast<std::size_t>(d.NodeTotal()), true);
    }
  }
}

// A lower count leaves the pairs beyond it in storage, so they reappear if the count is raised
// before StoreCategoryTable or another function shortens the table.
void SetCategoryPointCount(TData3D& d, int category, bool conductivity, int count) {
  SizeCategoryArrays3D(d);
  if (category < 1 || category > d.NCategorien) return;
  const int n = std::clamp(count, 1, kMaxCategoryPoints);
  CountOf(d, category, conductivity) = static_cast<uint8_t>(n);
  auto& pairs = PairsOf(d, category, conductivity);
  if (pairs.size() < static_cast<std::size_t>(n) + 1) pairs.resize(static_cast<std::size_t>(n) + 1);
}

// Writes the typed cells into points 1..count and returns false when a specific heat was refused.
// The temperature of such a point is stored all the same, and points without a cell keep their
// values.
bool StoreCategoryTable(TData3D& d, int category, bool conductivity,
                        const std::vector<std::pair<std::string, std::string>>& cells, int count) {
  SizeCategoryArrays3D(d);
  if (category < 1 || category > d.NCategorien) return false;
  const int n = std::clamp(count, 1, kMaxCategoryPoints);
  CountOf(d, category, conductivity) = static_cast<uint8_t>(n);
  auto& pairs = PairsOf(d, category, conductivity);
  pairs.resize(static_cast<std::size_t>(n) + 1);
  bool refused = false;
  for (int p = 1; p <= n; ++p) {
    if (p > static_cast<int>(cells.size())) break;
    const double T = TextToNumber(cells[p - 1].first);
    const double v = TextToNumber(cells[p - 1].second);
    pairs[p].T = T;
    // A specific heat of 0 or below would divide the heat balance by zero:
    // the stored value stays.
    if (!conductivity && !(v > 0)) {
      // Only a value that differs from the stored one counts as refused. With 1000 stored, a cell
      // reading 0 keeps 1000 and makes the result false; in a new point that already holds 0, it
      // does not.
      if (pairs[p].V != v) refused = true;
      continue;
    }
    pairs[p].V = v;
  }
  return !refused;
}

bool SetCategoryDensity(TData3D& d, int category, double density) {
  SizeCategoryArrays3D(d);
  if (category < 1 || category > d.NCategorien) return false;
  // The negated test refuses NaN along with zero and negative values; the stored density then
  // stays.
  if (!(density > 0)) return false;
  d.SM[static_cast<std::size_t>(category)] = density;
  return true;
}

// Replaces the whole description, so no line of a longer earlier text remains. Lines above
// kMaxCategoryDescriptionLines are dropped.
void SetCategoryDescription(TData3D& d, int category, const std::vector<std::string>& lines) {
  SizeCategoryArrays3D(d);
  if (category < 1 || category > d.NCategorien) return;
  LaagBeschrijving& b = d.CategorieBeschrijvingen[static_cast<std::size_t>(category)];
  b = LaagBeschrijving{};
  b.Count = std::min<int>(static_cast<int>(lines.size()), kMaxCategoryDescriptionLines);
  for (int i = 1; i <= b.Count; ++i) b.Lines[i] = lines[i - 1];
}

std::vector<std::string> CategoryDescription(const TData3D& d, int category) {
  std::vector<std::string> lines;
  if (category < 1 || category >= static_cast<int>(d.CategorieBeschrijvingen.size())) return lines;
  const LaagBeschrijving& b = d.CategorieBeschrijvingen[static_cast<std::size_t>(category)];
  // At least one line is returned for an existing category, even when its count is 0.
  const int n = std::clamp(b.Count, 1, kMaxCategoryDescriptionLines);
  for (int i = 1; i <= n; ++i) lines.push_back(b.Lines[i]);
  return lines;
}

bool CopyCategory(TData3D& d, int from, int to) {
  SizeCategoryArrays3D(d);
  if (from < 1 || from > d.NCategorien || to < 1 || to > d.NCategorien) return false;
  // Needed as more than a shortcut: the assigns below may not read from the vector they are
  // writing to.
  if (from == to) return true;
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  d.LabdaN[t] = d.LabdaN[f];
  d.SWN[t] = d.SWN[f];
  // Only the points in use are copied, not pairs left in storage above the source's count. The
  // resizes after it give each table exactly its count + 1 entries.
  d.Labda[t].assign(d.Labda[f].begin(), d.Labda[f].begin() + std::min<std::size_t>(d.Labda[f].size(), d.LabdaN[f] + 1u));
  d.SW[t].assign(d.SW[f].begin(), d.SW[f].begin() + std::min<std::size_t>(d.SW[f].size(), d.SWN[f] + 1u));
  d.Labda[t].resize(d.LabdaN[t] + 1u);
  d.SW[t].resize(d.SWN[t] + 1u);
  d.SM[t] = d.SM[f];
  d.StartTemp[t] = d.StartTemp[f];
  d.CategorieBeschrijvingen[t] = d.CategorieBeschrijvingen[f];
  return true;
}

// ---- checks of OK -------------------------------------------------------------------------

std::string CheckCategoryPropertiesNonZero(const TData3D& d, int* failedCategory) {
  // A missing table or point reads as 0 and so fails the check, the same as a value that was never
  // filled in.
  auto valueAt = [](const TCategorieEigenschappen& t, int c, int p) {
    if (c >= static_cast<int>(t.size()) || p >= static_cast<int>(t[c].size())) return 0.0;
    return t[c][p].V;
  };
  auto countAt = [](const std::vector<uint8_t>& n, int c) { return c < static_cast<int>(n.size()) ? n[c] : 0; };
  for (int c = 1; c <= d.NCategorien; ++c) {
    std::string msg;
    // A count of 0 is still checked as one point, so a category without a table cannot pass
    // unnoticed.
    const int nl = std::max(1, static_cast<int>(countAt(d.LabdaN, c)));
    const int ns = std::max(1, static_cast<int>(countAt(d.SWN, c)));
    for (int p = 1; p <= nl && msg.empty(); ++p)
      if (!(valueAt(d.Labda, c, p) > 0)) msg = Txt(913);
    for (int p = 1; p <= ns && msg.empty(); ++p)
      if (!(valueAt(d.SW, c, p) > 0)) msg = Txt(914);
    if (msg.empty() && !(c < static_cast<int>(d.SM.size()) && d.SM[c] > 0)) msg = Txt(915);
    if (!msg.empty()) {
      if (failedCategory) *failedCategory = c;
      return msg;
    }
  }
  return {};
}

// Stops at the first fault and reports where it is: the category, else the direction, else the
// node. An empty Message means that nothing was found; no message box is shown here.
Model3DCheck CheckModel3DInput(const TData3D& d) {
  Model3DCheck r;
  int c = 0;
  r.Message = CheckCategoryPropertiesNonZero(d, &c);
  if (!r.Message.empty()) {
    r.Category = c;
    return r;
  }
  for (int dir = 0; dir < 3; ++dir) {
    r.Message = BlockCheckMessage(d, dir);
    if (!r.Message.empty()) {
      r.Direction = dir;
      return r;
    }
  }
  // Only a generated mesh has node categories to check.
  const int64_t n = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  if (static_cast<int64_t>(d.CategorieNummer.size()) >= n + 1) {
    r.Node = FirstNodeOutsideCategories(d);
    if (r.Node > 0) r.Message = Txt(9403) + std::to_string(r.Node);
  }
  return r;
}

// ---- mesh generation ----------------------------------------------------------------------

bool GenerateMeshFromBlocks(TData3D& d, bool resetCategoryVisibility) {
  // Sizing comes first so that the totals and checks work on arrays that match the block counts.
  // The totals are written before the checks, so they follow the blocks even when the mesh is
  // refused.
  for (int dir = 0; dir < 3; ++dir) SizeBlockArrays(d, dir);
  ComputeMeshTotals(d);
  // Every direction is checked, not only the one shown: a direction whose
  // blocks were never looked at again must not make a mesh either.
  for (int dir = 0; dir < 3; ++dir) {
    const std::string msg = BlockCheckMessage(d, dir);
    if (!msg.empty()) {
      ShowMessageBox(msg, MsgKind::Error, MbOK);
      return false;
    }
  }
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = false;
  if (d.PrismaVormCategorie.empty()) d.PrismaVormCategorie.assign(1, 1);
  SizeCategoryArrays3D(d);
  // Relies on the call above having made NCategorien at least 1, as std::clamp needs a lower bound
  // not above the upper one.
  d.BasisMatCat = std::clamp(d.BasisMatCat, 1, d.NCategorien);
  MeshExtent extent;
  // Blocks can pass the checks above and still give too many nodes together. Nothing is allocated
  // for them here, and GenerateGrid then shows the error and sets failed.
  if (MeshExtentFromBlocks(d, extent))
    d.TekenenKnopen.assign(static_cast<std::size_t>(extent.NX) * extent.NY * extent.NZ, true);
  bool failed = false;
  // Passing the base category overwrites the category of every node, unlike the -1 in
  // RestoreModel3DFormState, which keeps them.
  GenerateGrid(d, d.BasisMatCat, failed);
  if (failed) return false;
  if (resetCategoryVisibility) d.TekenenCategorie.assign(static_cast<std::size_t>(d.NCategorien), true);
  return true;
}

// ---- the category material file ------------------------------------------------------------

bool ReadCategoryFile(const std::string& fileName, CategoryFileContents& out) {
  MaterialFileData read;
  const MaterialReadResult r = ReadMaterialFile(fileName, read, MaterialFileKind::Category3D);
  int reason = 0;
  // The tests go from the file as a whole to its last table, so the reason given is the first part
  // that failed.
  if (!r.Opened) reason = kTxtCategoryFileCannotOpen;
  else if (!r.DensityRead) reason = kTxtCategoryFileNoDensity;
  else if (r.TablesRead < 1 || read.Tables[kMatConductivity].empty()) reason = kTxtCategoryFileConductivity;
  else if (!r.Complete || read.Tables[kMatSpecificHeat].empty()) reason = kTxtCategoryFileSpecificHeat;
  if (reason != 0) {
    // When the reader has a text about a particular point line, it takes the place of the general
    // reason.
    const std::string pointLine = MaterialPointLineText(r);
    ShowMessageBox(Txt(kTxtCategoryFileUnreadable) + (pointLine.empty() ? Txt(reason) : pointLine) + "\n" + fileName,
                   MsgKind::Error, MbOK);
    return false;
  }
  CategoryFileContents result;
  // Each table is cut to kMaxCategoryPoints on its own. That is a warning and not a failure: the
  // first points are kept and the function still returns true. out is left untouched on failure.
  for (int t : {kMatConductivity, kMatSpecificHeat}) {
    if (read.Tables[t].size() > static_cast<std::size_t>(kMaxCategoryPoints)) {
      read.Tables[t].resize(kMaxCategoryPoints);
      result.Truncated = true;
    }
  }
  result.Data = std::move(read);
  if (result.Truncated) ShowMessageBox(Txt(kTxtCategoryFileTooManyPoints), MsgKind::Warning, MbOK);
  out = std::move(result);
  return true;
}

// Takes the file's values as they are, without the refusals of StoreCategoryTable and
// SetCategoryDensity. The start temperature of the category is not changed.
void ApplyCategoryFile(TData3D& d, int category, const MaterialFileData& data) {
  SizeCategoryArrays3D(d);
  if (category < 1 || category > d.NCategorien) return;
  const auto c = static_cast<std::size_t>(category);
  SetCategoryDescription(d, category, data.Description);
  d.SM[c] = data.Density;
  for (bool cond : {true, false}) {
    const auto& pts = data.Tables[cond ? kMatConductivity : kMatSpecificHeat];
    const int n = std::clamp(static_cast<int>(pts.size()), 1, kMaxCategoryPoints);
    CountOf(d, category, cond) = static_cast<uint8_t>(n);
    auto& pairs = PairsOf(d, category, cond);
    // Starts from blank pairs so that nothing of the former table remains; an empty file table
    // leaves one blank point, as each table needs at least one.
    pairs.assign(static_cast<std::size_t>(n) + 1, TablePair{});
    for (int p = 1; p <= n && p <= static_cast<int>(pts.size()); ++p) pairs[p] = pts[p - 1];
  }
}

// The reverse of ApplyCategoryFile: points 1..count become file entries from 0. A category outside
// the record gives default data, and points that are counted but not stored are left out.
MaterialFileData CategoryFileData(const TData3D& d, int category) {
  MaterialFileData data;
  if (category < 1 || category >= static_cast<int>(d.SM.size())) return data;
  const auto c = static_cast<std::size_t>(category);
  data.Description = CategoryDescription(d, category);
  data.Density = d.SM[c];
  auto take = [&](const TCategorieEigenschappen& t, const std::vector<uint8_t>& n, int slot) {
    if (c >= t.size() || c >= n.size()) return;
    for (std::size_t p = 1; p <= n[c] && p < t[c].size(); ++p) data.Tables[slot].push_back(t[c][p]);
  };
  take(d.Labda, d.LabdaN, kMatConductivity);
  take(d.SW, d.SWN, kMatSpecificHeat);
  return data;
}

// ---- the EN 1992-1-2 fill ---------------------------------------------------------------------

CategoryEurocodeFill MakeCategoryEurocodeFill(bool conductivity, int aggregate, const std::string& moistureText) {
  CategoryEurocodeFill fill;
  const Aggregate agg = aggregate == 1 ? Aggregate::Calcareous : Aggregate::Siliceous;
  if (!conductivity) {
    fill.Moisture = TextToNumber(moistureText);
    // A moisture of 4.5 is brought down to 3.0, with a warning and MoistureLimited set, so the
    // caller can show the value really used. For conductivity the text is not read at all and
    // Moisture keeps its default.
    if (fill.Moisture > 3.0) {
      ShowMessageBox(Txt(668), MsgKind::Warning, MbOK);
      fill.Moisture = 3.0;
      fill.MoistureLimited = true;
    }
    fill.SetsDensity = true;
  }
  fill.Points = EurocodeTable(conductivity ? kEcConductivity : kEcSpecificHeat, agg, 0.0, fill.Moisture, false);
  // The second line names the aggregate by the same rule as agg above, 1 for calcareous and
  // anything else for siliceous; the two choices must stay in step.
  fill.Description = {Txt(862), Txt(aggregate == 1 ? 676 : 675)};
  return fill;
}

}  // namespace kalorvisto
