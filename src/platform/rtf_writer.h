#pragma once
// Writes a plain document as rich text (RTF) that the program's own reader,
// LibreOffice and Word read: a font table of the families the text uses
// (under the names it asks for), a colour table whose entry 0 is the
// automatic colour, paragraph alignment and indents, character formats,
// Windows-1252 text with \'hh escapes, \uN? for what the code page lacks,
// and pictures with their shown size. Lines end with CR LF.
#include <string>

#include "platform/rtf_document.h"

namespace kalorvisto::rtf {

std::string WriteRtf(const Document& doc);

}  // namespace kalorvisto::rtf
