#pragma once
// What a page of the built-in browser may hold. The rich-text import of a
// page takes time that grows with the square of the pictures in one
// paragraph, of the items of one list and of the depth to which elements
// nest, and with its style rules times its elements; its layout with its
// elements and its text, doubled for every table they lie in (a table lays
// its contents out twice), and with the square of the length of a word that
// does not fit a line: a page of 16 MB may keep the window frozen for many
// minutes, a page of a few hundred bytes of tables nested 25 deep for more
// than one. A page is therefore shown only up to the element or the
// character that would pass a bound, and the window says that the page was
// cut there; a word too long is broken instead, which shows all of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalorvisto {

// The elements and the characters inside a table count twice, inside a
// table in a table four times, and so on.
struct PageBounds {
  int elements = 0;   // start tags of any kind
  int pictures = 0;   // img elements
  int depth = 0;      // elements open one inside the other
  int listItems = 0;  // items of one list
  long long styleWork = 0;  // style rules times elements
  long long characters = 0;  // of the text between the tags
  int tables = 0;     // tables open one inside the other
  int run = 0;        // characters of the text without a break opportunity
};
constexpr PageBounds kPageBounds{50000, 2000, 1000, 5000, 10000000, 4000000, 10, 1000};

struct PageCut {
  std::size_t keep = 0;  // the bytes of the page that are shown
  bool cut = false;      // false: the whole page
  // The places (bytes of the page, ascending, each before keep) that get a
  // break opportunity, so that no run of text is longer than its bound.
  std::vector<std::size_t> breaks;
};

// The break opportunity put into a run of text too long: a zero-width
// space (UTF-8), which shows as nothing.
inline constexpr std::string_view kRunBreak = "\xE2\x80\x8B";

// Where a page of HTML is cut so that what is shown stays within `bounds`:
// before the start tag of the first element past a bound. A comment holds
// no elements, and a cut never falls inside one nor inside a tag; whatever
// else looks like a start tag counts, also where the import would take it
// for text (in a style sheet, say), so that a page is cut early rather
// than late. Elements without contents (img, br, …), and those whose end
// the page may leave out (p, li, td, …), open nothing; an end tag closes
// what is open inside the element it ends. The tables around an element or
// a character are the table elements open. A style rule is a '{' in the
// text of a style element or in a link element (a style sheet the page
// holds itself); a page past its style work is cut where the element or the
// text of the style element that passes it begins. The characters of the
// text (of UTF-8, the text of a style element too, an entity as it is
// written) are cut after the last one within the bound.
// A run of text is what lies between two break opportunities: a blank (a
// space, tab, line end or form feed, not a no-break space), a zero-width
// space, or the start or end tag of an element that begins a new block
// (p, div, br, li, td, …); the tags of other elements (b, a, span, …) are
// inside a run. Other places where a line may break (after a hyphen,
// between ideographs) count as inside a run, so that a run is broken early
// rather than late; the text of style, script and title elements, which is
// not laid out, is no run. A run passing its bound gets a break before its
// character past the bound, never inside an entity.
PageCut CutPageAtBounds(std::string_view html, PageBounds bounds = kPageBounds);

// A plain text (UTF-8) cut after its first `characters` characters; its
// runs, between blanks, broken after every `run` characters.
PageCut CutTextAtBound(std::string_view text, long long characters = kPageBounds.characters,
                       int run = kPageBounds.run);

// The part of `page` that is shown, with a kRunBreak at every break.
std::string ShownPart(std::string_view page, const PageCut& cut);

}  // namespace kalorvisto
