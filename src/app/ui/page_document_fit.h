#pragma once
// A page of the built-in browser, imported but not yet laid out, made to
// fit what the text layout reaches (app/page_text_extent.h): its lengths
// and pictures are capped, its fonts too, the spacing between its letters
// and words is kept within the size of their font, a paragraph in a table
// too wide on one line is split, and when its text would still lie too far
// down, its narrow table columns are widened and, only when that does not
// do, the page is cut.
class QTextDocument;

namespace kalorvisto {

// Changes `page` in place; it must not have been laid out yet, or its
// layout would already have gone beyond its reach. True when the page was
// cut: what it shows must then say so.
bool FitPageDocument(QTextDocument* page);

}  // namespace kalorvisto
