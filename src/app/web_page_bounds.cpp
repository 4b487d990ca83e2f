#include "app/web_page_bounds.h"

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

// The place in text[from, to) after `allowed` more characters, or `to`
// when there are no more; *counted* takes the characters passed.
std::size_t AfterCharacters(std::string_view text, std::size_t from, std::size_t to, long long allowed,
                            long long* counted) {
  for (std::size_t k = from; k < to; ++k) {
    // A character starts at every byte that does not continue one.
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {
      if (*counted == allowed) return k;
      ++*counted;
    }
  }
  return to;
}

}  // namespace

PageCut CutTextAtBound(std::string_view text, long long characters) {
  long long counted = 0;
  const std::size_t keep = AfterCharacters(text, 0, text.size(), characters, &counted);
  return {keep, keep < text.size()};
}

PageCut CutPageAtBounds(std::string_view html, PageBounds bounds) {
  int elements = 0, pictures = 0, itemsOutsideLists = 0;
  long long rules = 0, characters = 0;
  auto styleWorkPassed = [&] { return rules * elements > bounds.styleWork; };
  std::vector<Open> open;
  std::unordered_map<std::string, int> openByName;
  auto cutAt = [](std::size_t at) { return PageCut{at, true}; };
  std::size_t at = 0;
  while (at < html.size()) {
    std::size_t lt = html.find('<', at);
    if (lt == std::string_view::npos) lt = html.size();
    if (const std::size_t end = AfterCharacters(html, at, lt, bounds.characters, &characters); end < lt)
      return cutAt(end);
    // The text of a style element is its style sheet.
    if (const auto style = openByName.find("style"); style != openByName.end() && style->second > 0) {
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
      at = AfterTag(html, lt);
      continue;
    }
    if (!IsLetter(next)) {
      // A declaration or a processing instruction; or a '<' of the text.
      at = next == '!' || next == '?' ? AfterTag(html, lt) : lt + 1;
      continue;
    }
    const std::string name = NameAt(html, lt + 1);
    bool selfClosed = false;
    const std::size_t after = AfterTag(html, lt, &selfClosed);
    if (++elements > bounds.elements) return cutAt(lt);
    if (name == "link") rules += Braces(html, lt, after);
    if (styleWorkPassed()) return cutAt(lt);
    if (name == "img" && ++pictures > bounds.pictures) return cutAt(lt);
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
    at = after;
  }
  return {html.size(), false};
}

}  // namespace kalorvisto
