#pragma once
// The names of the files the report editor exports to.
#include <string>

namespace kalorvisto {

// The report's file name with its extension replaced by `extension` (".pdf",
// ".html"), in the report's folder; empty for a report without a name,
// which has to be asked for.
std::string ExportFileName(const std::string& reportFile, const std::string& extension);

// A name the user typed for an export: `extension` is added when the name
// has none.
std::string WithExportExtension(const std::string& chosen, const std::string& extension);

// The file name (no folder) of the rich-text copy handed to a word
// processor: the report's name with ".rtf", or "Kalorvisto.rtf" for a
// report without a name.
std::string HandOverCopyName(const std::string& reportFile);

// The folder of the pictures of an HTML export, relative to the HTML file:
// its name without extension and "_files".
std::string HtmlPictureFolderName(const std::string& htmlFile);

}  // namespace kalorvisto
