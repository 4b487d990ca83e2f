#include "report/report_export_names.h"

#include <filesystem>

namespace kalorvisto {

namespace fs = std::filesystem;

std::string ExportFileName(const std::string& reportFile, const std::string& extension) {
  if (reportFile.empty()) return {};
  fs::path p(reportFile);
  if (p.filename().empty() || p.stem().empty()) return {};
  p.replace_extension(extension);
  return p.string();
}

std::string WithExportExtension(const std::string& chosen, const std::string& extension) {
  if (chosen.empty()) return {};
  fs::path p(chosen);
  if (p.extension().empty()) p += extension;
  return p.string();
}

std::string HandOverCopyName(const std::string& reportFile) {
  const std::string named = ExportFileName(reportFile, ".rtf");
  if (named.empty()) return "Kalorvisto.rtf";
  return fs::path(named).filename().string();
}

std::string HtmlPictureFolderName(const std::string& htmlFile) {
  return fs::path(htmlFile).stem().string() + "_files";
}

}  // namespace kalorvisto
