#pragma once
// A page of the built-in browser, imported but not yet laid out, made to
// fit what the text layout reaches (app/page_text_extent.h): its fonts are
// capped, the spacing between its letters and words is kept within the
// size of their font, and a paragraph in a table too wide on one line is
// split. Its text stays as it is.
class QTextDocument;

namespace kalorvisto {

// Changes `page` in place; it must not have been laid out yet, or its
// layout would already have gone beyond its reach.
void FitPageDocument(QTextDocument* page);

}  // namespace kalorvisto
