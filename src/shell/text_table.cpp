/*
 * Looks up the program's texts by id and language and builds messages from them. The embedded
 * bytes are parsed at the first lookup into one map keyed by language base plus id; both languages
 * stay in it, so a switch only changes the base that later lookups add. LanguageBase and IsDutch
 * are shared state: LoadTextTableEntry reads the one and CountText the other, so they have to
 * change together, as SetLanguage does.
 */
#include "shell/text_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalorvisto::detail {
extern const unsigned char kTextTableBytes[];
extern const std::size_t kTextTableSize;
}  // namespace kalorvisto::detail

namespace kalorvisto {

int LanguageBase = kEnglishBase;
bool IsDutch = false;

void SetLanguage(bool dutch) {
  IsDutch = dutch;
  LanguageBase = dutch ? kDutchBase : kEnglishBase;
}

namespace {

// Texts in the table files escape only what a tab-separated line cannot hold.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      char c = field[i + 1];
      if (c == 'n') { out += '\n'; ++i; continue; }
      if (c == 'r') { out += '\r'; ++i; continue; }
      if (c == 't') { out += '\t'; ++i; continue; }
      if (c == '\\') { out += '\\'; ++i; continue; }
    }
    // A backslash before any other character, or at the very end, is kept as it stands.
    out += field[i];
  }
  return out;
}

const std::unordered_map<int, std::string>& Table() {
  // The initialiser of a local static runs once, even when threads arrive together; after that the
  // map is only read.
  static const std::unordered_map<int, std::string> table = [] {
    std::unordered_map<int, std::string> t;
    std::string_view all(reinterpret_cast<const char*>(detail::kTextTableBytes), detail::kTextTableSize);
    std::size_t pos = 0;
    while (pos < all.size()) {
      std::size_t end = all.find('\n', pos);
      if (end == std::string_view::npos) end = all.size();
      std::string_view line = all.substr(pos, end - pos);
      pos = end + 1;
      // Without this a file with CR LF line ends would leave a carriage return at the end of the
      // last field.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      std::size_t tab1 = line.find('\t');
      if (tab1 == std::string_view::npos) continue;
      std::size_t tab2 = line.find('\t', tab1 + 1);
      int id = std::atoi(std::string(line.substr(0, tab1)).c_str());
      // For 35, tab, Ja, tab, Yes the tabs are at 2 and 5, so the Dutch text has 5 - 2 - 1 = 2
      // characters. English takes all that follows the second tab.
      std::string_view dutch = line.substr(tab1 + 1, (tab2 == std::string_view::npos ? line.size() : tab2) - tab1 - 1);
      std::string_view english = tab2 == std::string_view::npos ? std::string_view{} : line.substr(tab2 + 1);
      // An empty field is an absent language.
      if (!dutch.empty()) t[kDutchBase + id] = Unescape(dutch);
      // A later line with the same id replaces the earlier text.
      if (!english.empty()) t[kEnglishBase + id] = Unescape(english);
    }
    return t;
  }();
  return table;
}

// An id outside 0..9999 would reach into the other language's range (Dutch
// 10000 + 10000 is English 0): it has no text.
std::string Lookup(int base, int id) {
  if (id < 0 || id >= kEnglishBase - kDutchBase) return std::string();
  auto it = Table().find(base + id);
  return it == Table().end() ? std::string() : it->second;
}

}  // namespace

std::string TextIn(int id, bool dutch) { return Lookup(dutch ? kDutchBase : kEnglishBase, id); }

std::string LoadTextTableEntry(int id) { return Lookup(LanguageBase, id); }

std::string CountText(long long n) {
  // Negating the lowest long long would overflow, so n + 1 is negated and the 1 added back
  // unsigned: -5 gives 4 + 1.
  const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
  std::string text = n < 0 ? "-" : "";
  const std::size_t size = digits.size();
  for (std::size_t i = 0; i < size; ++i) {
    // A separator goes in where the digits still to come are a multiple of three: in 25000 that is
    // at i = 2, with 3 left.
    if (size > 4 && i > 0 && (size - i) % 3 == 0) text += IsDutch ? '.' : ',';
    text += digits[i];
  }
  return text;
}

std::string CountOutOfRangeMessage(long long typed, int lo, int hi) {
  return Txt(9671) + std::to_string(typed) + Txt(9672) + std::to_string(lo) + Txt(9673) + std::to_string(hi) +
         Txt(9674);
}

std::string FillIn(std::string text, std::initializer_list<std::string> args) {
  // Every mark is looked for in the table's own text, never in what an
  // argument brought in: a file's text that holds "%3" is shown as it is.
  struct Mark {
    std::size_t at, length;
    // Points into args, whose strings live until the call returns.
    const std::string* arg;
  };
  std::vector<Mark> marks;
  int n = 1;
  for (const std::string& a : args) {
    const std::string mark = "%" + std::to_string(n++);
    const std::size_t at = text.find(mark);
    // An argument whose mark is not in the text is left out.
    if (at != std::string::npos) marks.push_back({at, mark.size(), &a});
  }
  // A translation may put %2 before %1, while the loop below copies the text strictly from left to
  // right.
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
  std::string out;
  std::size_t from = 0;
  for (const Mark& k : marks) {
    if (k.at < from) continue;  // inside a mark already filled ("%1" of "%12")
    out.append(text, from, k.at - from);
    out += *k.arg;
    from = k.at + k.length;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace kalorvisto
