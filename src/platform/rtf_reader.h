#pragma once
// Reads rich text (RTF) into a plain document, as the platform's rich-edit
// control loads it: the report files of the program, our own saved files and
// rich text of other programs. It is tolerant: what it does not know it
// skips, it never stops early, and a document that lacks its closing brace
// keeps everything read up to the end of the bytes. Text outside Unicode
// escapes is Windows-1252.
#include <string>

#include "platform/rtf_document.h"

namespace kalorvisto::rtf {

// The bytes begin (after blanks and line breaks) with "{\rtf".
bool LooksLikeRtf(const std::string& bytes);

// The document the bytes hold; never fails (at worst an empty paragraph).
Document ReadRtf(const std::string& bytes);

}  // namespace kalorvisto::rtf
