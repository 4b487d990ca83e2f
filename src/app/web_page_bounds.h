#pragma once
// What a page of the built-in browser may hold. The rich-text import of a
// page takes time that grows with the square of the pictures in one
// paragraph, of the items of one list and of the depth to which elements
// nest, and with its style rules times its elements; its layout with its
// text: a page of 16 MB may keep the window frozen for many minutes. A page
// is therefore shown only up to the element or the character that would
// pass a bound, and the window says that the page was cut there.
#include <cstddef>
#include <string_view>

namespace kalorvisto {

struct PageBounds {
  int elements = 0;   // start tags of any kind
  int pictures = 0;   // img elements
  int depth = 0;      // elements open one inside the other
  int listItems = 0;  // items of one list
  long long styleWork = 0;  // style rules times elements
  long long characters = 0;  // of the text between the tags
};
constexpr PageBounds kPageBounds{50000, 2000, 1000, 5000, 10000000, 4000000};

struct PageCut {
  std::size_t keep = 0;  // the bytes of the page that are shown
  bool cut = false;      // false: the whole page
};

// Where a page of HTML is cut so that what is shown stays within `bounds`:
// before the start tag of the first element past a bound. A comment holds
// no elements, and a cut never falls inside one nor inside a tag; whatever
// else looks like a start tag counts, also where the import would take it
// for text (in a style sheet, say), so that a page is cut early rather
// than late. Elements without contents (img, br, …), and those whose end
// the page may leave out (p, li, td, …), open nothing; an end tag closes
// what is open inside the element it ends. A style rule is a '{' in the
// text of a style element or in a link element (a style sheet the page
// holds itself); a page past its style work is cut where the element or the
// text of the style element that passes it begins. The characters of the
// text (of UTF-8, the text of a style element too, an entity as it is
// written) are cut after the last one within the bound.
PageCut CutPageAtBounds(std::string_view html, PageBounds bounds = kPageBounds);

// A plain text (UTF-8) cut after its first `characters` characters.
PageCut CutTextAtBound(std::string_view text, long long characters = kPageBounds.characters);

}  // namespace kalorvisto
