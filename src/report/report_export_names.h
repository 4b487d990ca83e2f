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

// The file a save or an export of a report without a name proposes:
// "Kalorvisto" with `extension` in the project's folder, or in
// `currentFolder` when the project has no name either.
std::string UnnamedReportProposal(const std::string& projectFile, const std::string& currentFolder,
                                  const std::string& extension);

// The PDF file a print of the report to a file proposes: the report's name
// with ".pdf" beside it; for a report without a name the
// UnnamedReportProposal. Never the printed title, which is no file name.
std::string ReportPrintFileName(const std::string& reportFile, const std::string& projectFile,
                                const std::string& currentFolder);

// Where a file made of the example's report (its PDF or HTML, a save of it
// under another name, a print of it to a file) is proposed: as `madeName`,
// a name without folder such as "Example.pdf", in `userFolder`. The
// example's report lies in the program's own folder of the example,
// `programFolder`, which is no place for a file of the user's. Empty for a
// report in any other folder, whose files go beside it.
std::string UserFolderProposal(const std::string& reportFile, const std::string& madeName,
                               const std::string& programFolder, const std::string& userFolder);

// The PDF file a print of a figure (a graph) to a file proposes: the
// project's name, `figureWord` and the graph kind, in the project's folder
// ("Wall-figure3.pdf"), so that it never takes the report's PDF name nor
// that of a figure of another kind; `figureWord` and the kind alone in
// `currentFolder` for a project without a name.
std::string FigurePrintFileName(const std::string& projectFile, const std::string& figureWord, int graphKind,
                                const std::string& currentFolder);

// The folder of the pictures of an HTML export, relative to the HTML file:
// its name without extension and "_files".
std::string HtmlPictureFolderName(const std::string& htmlFile);

}  // namespace kalorvisto
