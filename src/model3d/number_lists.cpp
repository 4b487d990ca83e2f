/*
 * Turns a typed list of numbers and ranges, such as "1,4-6", into the numbers themselves, in the
 * order typed and with duplicates kept. The quiet parser does the work and returns an error code;
 * the wrappers add the message box and take the upper limit from the model's node grid or category
 * count. On a failure the output keeps what was read before the failing item, so callers must look
 * at the error or failed flag first.
 */
#include "model3d/number_lists.h"

#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTwoHyphensText = 790;
constexpr int kBadCharacterText = 791;
constexpr int kZeroText = 792;
constexpr int kTooLargeText = 793;
constexpr int kTooManyText = 1990;

// The number of an item or range end; an empty text stands for 0. Long
// digit strings saturate far above any allowed number.
uint64_t ItemNumber(std::string_view s) {
  uint64_t v = 0;
  for (char ch : s) {
    v = v * 10 + static_cast<uint64_t>(ch - '0');
    // Stopping at 2^40 keeps the next multiplication by 10 well inside 64 bits, and the result
    // still exceeds every uint32_t limit, so it is refused as too large.
    if (v > (uint64_t(1) << 40)) return uint64_t(1) << 40;
  }
  return v;
}

NumberListError CheckNumber(uint64_t n, uint32_t maxNumber) {
  if (n == 0) return NumberListError::Zero;
  if (n > maxNumber) return NumberListError::TooLarge;
  return NumberListError::None;
}

}  // namespace

NumberListError ParseNumberListQuiet(const std::string& text, uint32_t maxNumber, TNGelijk& numbers) {
  numbers.clear();
  // The items: the text cut at its commas (an appended comma closes the last).
  std::vector<std::string_view> items;
  const std::string_view all(text);
  std::size_t start = 0;
  for (std::size_t p = 0; p <= all.size(); ++p) {
    if (p == all.size() || all[p] == ',') {
      items.push_back(all.substr(start, p - start));
      start = p + 1;
    }
  }
  // Hyphens are checked over the whole text before characters, and characters before values, so
  // "0,x,1--2" reports the two hyphens. ItemNumber relies on this: it subtracts '0' without
  // checking for a digit.
  for (std::string_view item : items) {
    std::size_t hyphens = 0;
    for (char ch : item) hyphens += ch == '-';
    if (hyphens > 1) return NumberListError::TwoHyphens;
  }
  for (char ch : text)
    if (!(ch == ',' || ch == '-' || (ch >= '0' && ch <= '9'))) return NumberListError::BadCharacter;

  for (std::string_view item : items) {
    const std::size_t hyphen = item.find('-');
    if (hyphen == std::string_view::npos) {
      const uint64_t n = ItemNumber(item);
      // An empty item counts as 0, so an empty text, "1,,2" and a trailing comma all end in Zero.
      if (NumberListError e = CheckNumber(n, maxNumber); e != NumberListError::None) return e;
      if (numbers.size() >= kMaxListNumbers) return NumberListError::TooMany;
      numbers.push_back(static_cast<uint32_t>(n));
      continue;
    }
    // A range runs from its first end to its second, so checking the two
    // ends in that order finds the first number that fails.
    const uint64_t a = ItemNumber(item.substr(0, hyphen));
    const uint64_t b = ItemNumber(item.substr(hyphen + 1));
    if (NumberListError e = CheckNumber(a, maxNumber); e != NumberListError::None) return e;
    if (NumberListError e = CheckNumber(b, maxNumber); e != NumberListError::None) return e;
    const uint64_t count = (a <= b ? b - a : a - b) + 1;
    // Tested before anything is appended, so a huge range adds no numbers at all.
    if (numbers.size() + count > kMaxListNumbers) return NumberListError::TooMany;
    if (a <= b) {
      for (uint64_t n = a; n <= b; ++n) numbers.push_back(static_cast<uint32_t>(n));
    } else {
      // A falling range keeps its direction: "6-4" gives 6, 5, 4. The unsigned countdown ends only
      // because b was checked to be at least 1; with b = 0 it would wrap round.
      for (uint64_t n = a; n >= b; --n) numbers.push_back(static_cast<uint32_t>(n));
    }
  }
  return NumberListError::None;
}

std::string NumberListMessage(NumberListError error, uint32_t maxNumber) {
  switch (error) {
    case NumberListError::None: return {};
    case NumberListError::TwoHyphens: return Txt(kTwoHyphensText);
    case NumberListError::BadCharacter: return Txt(kBadCharacterText);
    case NumberListError::Zero: return Txt(kZeroText);
    case NumberListError::TooLarge: return Txt(kTooLargeText) + " <= " + std::to_string(maxNumber);
    case NumberListError::TooMany: return Txt(kTooManyText);
  }
  return {};
}

void ParseNumberList(const std::string& text, uint32_t maxNumber, bool& failed, int& lastIndex, TNGelijk& numbers) {
  const NumberListError e = ParseNumberListQuiet(text, maxNumber, numbers);
  failed = e != NumberListError::None;
  // This is -1 when no number was stored; after a failure it still counts the kept ones, so "3,0"
  // gives 0.
  lastIndex = static_cast<int>(numbers.size()) - 1;
  if (failed) ShowMessageBox(NumberListMessage(e, maxNumber), MsgKind::Error, MbOK);
}

namespace {
uint32_t NodeMaximum() {
  const TData3D& d = Model().Data3D;
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  // A node count of 0 or one beyond 32 bits becomes the limit 0, which refuses every number.
  return n > 0 && n <= UINT32_MAX ? static_cast<uint32_t>(n) : 0;
}
}  // namespace

void ParseNodeNumberList(const std::string& text, bool& failed, int& lastIndex, TNGelijk& numbers) {
  ParseNumberList(text, NodeMaximum(), failed, lastIndex, numbers);
}

void ParseCategoryNumberList(const std::string& text, bool& failed, int& lastIndex, TNGelijk& numbers) {
  const int nc = Model().Data3D.NCategorien;
  ParseNumberList(text, nc > 0 ? static_cast<uint32_t>(nc) : 0u, failed, lastIndex, numbers);
}

}  // namespace kalorvisto
