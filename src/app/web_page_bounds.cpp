#include "app/web_page_bounds.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalorvisto {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameCharacter(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool OneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Elements that hold nothing: they never stay open.
bool IsEmptyElement(const std::string& name) {
  return OneOf(name, {"area", "base", "br", "col", "embed", "frame", "hr", "img", "input", "keygen", "link", "meta",
                      "param", "source", "track", "wbr"});
}

// Elements whose end tag a page may leave out, each ended by the next of
// its kind: counted as opening nothing, so that a page that leaves their
// ends out does not seem to nest.
bool EndMayBeLeftOut(const std::string& name) {
  return OneOf(name, {"p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup", "thead", "tbody", "tfoot",
                      "colgroup", "caption", "rt", "rp", "html", "head", "body"});
}

bool IsList(const std::string& name) { return OneOf(name, {"ul", "ol", "menu", "dir"}); }

// Whether `html` at `at` begins with `word` (lower case), ignoring case.
bool StartsWithAt(std::string_view html, std::size_t at, std::string_view word) {
  if (html.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Lower(html[at + k]) != word[k]) return false;
  return true;
}

// The place after the '>' that ends the tag begun at `at`, quoted
// attribute values passed over; the end of the page when none ends it.
// `selfClosed` tells whether the tag ends in "/>".
std::size_t AfterTag(std::string_view html, std::size_t at, bool* selfClosed = nullptr) {
  char quote = 0;
  for (std::size_t k = at + 1; k < html.size(); ++k) {
    const char c = html[k];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (selfClosed != nullptr) *selfClosed = html[k - 1] == '/';
      return k + 1;
    }
  }
  return html.size();
}

std::string NameAt(std::string_view html, std::size_t from) {
  std::string name;
  for (std::size_t k = from; k < html.size() && IsNameCharacter(html[k]); ++k) name += Lower(html[k]);
  return name;
}

struct Open {
  std::string name;
  int items = 0;  // of a list: its items so far
};

long long Braces(std::string_view html, std::size_t from, std::size_t to) {
  long long n = 0;
  for (std::size_t k = from; k < to; ++k) n += html[k] == '{';
  return n;
}

// Elements that begin a new block of the layout where they start and end:
// a line never runs on across their tags.
bool BeginsBlock(const std::string& name) {
  return OneOf(name, {"address", "blockquote", "body", "br", "caption", "center", "dd", "div", "dl", "dt", "h1", "h2",
                      "h3", "h4", "h5", "h6", "head", "hr", "html", "li", "menu", "dir", "ol", "p", "pre", "table",
                      "tbody", "td", "tfoot", "th", "thead", "title", "tr", "ul"});
}

// The bytes of the entity ("&amp;", "&#233;") that begins at `at`, as the
// import takes one: a ';' within the ten bytes after the '&', only letters,
// digits or '#' before it; 1 when there is none.
std::size_t EntityLength(std::string_view text, std::size_t at, std::size_t to) {
  for (std::size_t k = at + 1; k < to && k <= at + 10; ++k) {
    if (text[k] == ';') return k > at + 1 ? k - at + 1 : 1;
    if (!IsNameCharacter(text[k]) && text[k] != '#') return 1;
  }
  return 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// What the text so far holds: its characters, and those of the run it ends in.
struct TextCount {
  long long characters = 0;
  long long run = 0;
};

// How a stretch of text is counted.
struct TextRules {
  long long characters = 0;  // the bound of all the text
  long long weight = 1;      // what one character counts for
  bool runs = true;          // the text is laid out: its runs are broken
  long long run = 0;         // the bound of a run
  bool entities = true;      // no break inside an entity
};

// Counts the characters of text[from, to) on `count`: the place after the
// last one within the bound, `to` when all are. A run passing its bound
// gets a break (in `breaks`) before its character past the bound.
std::size_t CountText(std::string_view text, std::size_t from, std::size_t to, const TextRules& rules,
                      TextCount* count, std::vector<std::size_t>* breaks) {
  std::size_t k = from;
  while (k < to) {
    // A character starts at every byte that does not continue one; an
    // entity is as many characters as it is written with, all of one byte.
    std::size_t length = 1;
    long long characters = 1;
    if (rules.entities && text[k] == '&') {
      length = EntityLength(text, k, to);
      characters = static_cast<long long>(length);
    } else {
      while (k + length < to && (static_cast<unsigned char>(text[k + length]) & 0xC0) == 0x80) ++length;
    }
    if (count->characters + characters * rules.weight > rules.characters)
      return k + static_cast<std::size_t>((rules.characters - count->characters) / rules.weight);
    if (rules.runs) {
      if (IsBlank(text[k]) || text.substr(k, length) == kRunBreak) {
        count->run = 0;
      } else {
        if (count->run > 0 && count->run + characters > rules.run) {
          breaks->push_back(k);
          count->run = 0;
        }
        count->run += characters;
      }
    }
    count->characters += characters * rules.weight;
    k += length;
  }
  return to;
}

}  // namespace

PageCut CutTextAtBound(std::string_view text, long long characters, int run) {
  PageCut cut;
  TextCount count;
  const TextRules rules{characters, 1, true, run, false};
  cut.keep = CountText(text, 0, text.size(), rules, &count, &cut.breaks);
  cut.cut = cut.keep < text.size();
  return cut;
}

std::string ShownPart(std::string_view page, const PageCut& cut) {
  std::string shown;
  shown.reserve(cut.keep + cut.breaks.size() * kRunBreak.size());
  std::size_t from = 0;
  for (const std::size_t at : cut.breaks) {
    shown.append(page.substr(from, at - from));
    shown.append(kRunBreak);
    from = at;
  }
  shown.append(page.substr(from, cut.keep - from));
  return shown;
}

PageCut CutPageAtBounds(std::string_view html, PageBounds bounds) {
  PageCut shown;
  int elements = 0, pictures = 0, itemsOutsideLists = 0;
  long long rules = 0, weightedElements = 0;
  TextCount text;
  auto styleWorkPassed = [&] { return rules * elements > bounds.styleWork; };
  std::vector<Open> open;
  std::unordered_map<std::string, int> openByName;
  auto opened = [&openByName](const char* name) {
    const auto known = openByName.find(name);
    return known == openByName.end() ? 0 : known->second;
  };
  // The import lays out no text of these.
  auto laidOut = [&opened] { return opened("style") + opened("script") + opened("title") == 0; };
  // The layout of a table lays its contents out twice: once to learn how
  // wide its columns want to be, once at the widths they get.
  auto weight = [&opened] { return 1LL << std::min(opened("table"), 40); };
  auto cutAt = [&shown](std::size_t at) {
    shown.keep = at;
    shown.cut = true;
    return std::move(shown);
  };
  // Counts the text in html[from, to); false when its characters pass
  // their bound, the page then shown up to *end.
  auto countText = [&](std::size_t from, std::size_t to, std::size_t* end) {
    const TextRules rules{bounds.characters, weight(), laidOut(), bounds.run, true};
    *end = CountText(html, from, to, rules, &text, &shown.breaks);
    return *end == to;
  };
  std::size_t at = 0;
  while (at < html.size()) {
    std::size_t lt = html.find('<', at);
    if (lt == std::string_view::npos) lt = html.size();
    if (std::size_t end = 0; !countText(at, lt, &end)) return cutAt(end);
    // The text of a style element is its style sheet.
    if (opened("style") > 0) {
      rules += Braces(html, at, lt);
      if (styleWorkPassed()) return cutAt(at);
    }
    if (lt + 1 >= html.size()) break;
    const char next = html[lt + 1];
    if (StartsWithAt(html, lt, "<!--")) {
      const std::size_t end = html.find("-->", lt + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    if (next == '/') {
      // Closes the element it names with everything still open inside it;
      // an end tag of nothing open changes nothing.
      const std::string name = NameAt(html, lt + 2);
      auto known = openByName.find(name);
      if (known != openByName.end() && known->second > 0) {
        for (;;) {
          const std::string top = std::move(open.back().name);
          open.pop_back();
          --openByName[top];
          if (top == name) break;
        }
      }
      if (BeginsBlock(name)) text.run = 0;
      at = AfterTag(html, lt);
      continue;
    }
    if (!IsLetter(next)) {
      // A declaration or a processing instruction; or a '<' of the text.
      if (next == '!' || next == '?') {
        at = AfterTag(html, lt);
      } else {
        if (std::size_t end = 0; !countText(lt, lt + 1, &end)) return cutAt(end);
        at = lt + 1;
      }
      continue;
    }
    const std::string name = NameAt(html, lt + 1);
    bool selfClosed = false;
    const std::size_t after = AfterTag(html, lt, &selfClosed);
    ++elements;
    if ((weightedElements += weight()) > bounds.elements) return cutAt(lt);
    if (name == "link") rules += Braces(html, lt, after);
    if (styleWorkPassed()) return cutAt(lt);
    if (name == "img" && ++pictures > bounds.pictures) return cutAt(lt);
    if (name == "table" && opened("table") + 1 > bounds.tables) return cutAt(lt);
    if (name == "li") {
      int* items = &itemsOutsideLists;
      for (auto e = open.rbegin(); e != open.rend(); ++e) {
        if (IsList(e->name)) {
          items = &e->items;
          break;
        }
      }
      if (++*items > bounds.listItems) return cutAt(lt);
    }
    if (!selfClosed && !IsEmptyElement(name) && !EndMayBeLeftOut(name)) {
      if (static_cast<int>(open.size()) + 1 > bounds.depth) return cutAt(lt);
      open.push_back({name});
      ++openByName[name];
    }
    if (BeginsBlock(name)) text.run = 0;
    at = after;
  }
  shown.keep = html.size();
  return shown;
}

}  // namespace kalorvisto
