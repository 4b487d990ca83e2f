/*
 * Builds the file names proposed for exports, prints and copies of a report or figure, by path
 * arithmetic on the names of the report and the project. An empty result means that no name can be
 * derived, and the print and hand-over names then fall back to a fixed base name. Only the user
 * folder proposal looks at the disk.
 */
#include "report/report_export_names.h"

#include <filesystem>

namespace kalorvisto {

namespace fs = std::filesystem;

std::string ExportFileName(const std::string& reportFile, const std::string& extension) {
  if (reportFile.empty()) return {};
  fs::path p(reportFile);
  // A path that ends in a slash names a folder, so it counts as a report without a name.
  if (p.filename().empty() || p.stem().empty()) return {};
  // Only the last extension is replaced: with ".pdf", "Wall.v2.rtf" becomes "Wall.v2.pdf".
  p.replace_extension(extension);
  return p.string();
}

std::string WithExportExtension(const std::string& chosen, const std::string& extension) {
  if (chosen.empty()) return {};
  fs::path p(chosen);
  // Whatever follows the last dot counts as an extension, so "Wall" gets ".pdf" but "Wall.v2"
  // stays as typed.
  if (p.extension().empty()) p += extension;
  return p.string();
}

std::string HandOverCopyName(const std::string& reportFile) {
  const std::string named = ExportFileName(reportFile, ".rtf");
  if (named.empty()) return "Kalorvisto.rtf";
  return fs::path(named).filename().string();
}

std::string UnnamedReportProposal(const std::string& projectFile, const std::string& currentFolder,
                                  const std::string& extension) {
  const fs::path project(projectFile);
  const fs::path folder = !projectFile.empty() && !project.stem().empty() && project.has_parent_path()
                              ? project.parent_path()
                              : fs::path(currentFolder);
  return (folder / ("Kalorvisto" + extension)).string();
}

std::string ReportPrintFileName(const std::string& reportFile, const std::string& projectFile,
                                const std::string& currentFolder) {
  if (std::string named = ExportFileName(reportFile, ".pdf"); !named.empty()) return named;
  return UnnamedReportProposal(projectFile, currentFolder, ".pdf");
}

std::string UserFolderProposal(const std::string& reportFile, const std::string& madeName,
                               const std::string& programFolder, const std::string& userFolder) {
  const fs::path report(reportFile);
  if (reportFile.empty() || !report.has_parent_path() || programFolder.empty()) return {};
  // One folder under any of its names (a link, "." in the path).
  std::error_code ec;
  // Compares the folders on disk, not their spelling. If the comparison fails, for instance
  // because a folder does not exist, the result is empty and nothing is thrown.
  if (!fs::equivalent(report.parent_path(), programFolder, ec)) return {};
  return (fs::path(userFolder) / madeName).string();
}

std::string FigurePrintFileName(const std::string& projectFile, const std::string& figureWord, int graphKind,
                                const std::string& currentFolder) {
  const std::string figure = figureWord + std::to_string(graphKind) + ".pdf";
  const fs::path project(projectFile);
  if (projectFile.empty() || project.stem().empty()) return (fs::path(currentFolder) / figure).string();
  // A project name without a folder still gives its stem to the figure, but the file goes to the
  // current folder.
  const fs::path folder = project.has_parent_path() ? project.parent_path() : fs::path(currentFolder);
  return (folder / (project.stem().string() + "-" + figure)).string();
}

std::string HtmlPictureFolderName(const std::string& htmlFile) {
  return fs::path(htmlFile).stem().string() + "_files";
}

}  // namespace kalorvisto
