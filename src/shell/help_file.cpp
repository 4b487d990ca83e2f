/*
 * Picks the help file by language and returns the first existing candidate, else a relative path.
 */
#include "shell/help_file.h"

#include <filesystem>
#include <system_error>

namespace kalorvisto {

std::string HelpFileName(bool dutch) { return dutch ? "DravikHelpNl.chm" : "DravikHelpEng.chm"; }

std::string ChooseHelpFile(bool dutch, const std::string& currentFolder, const std::string& startDirectory) {
  namespace fs = std::filesystem;
  const std::string name = HelpFileName(dutch);
  std::error_code ec;
  for (const fs::path folder : {fs::path(currentFolder), fs::path(startDirectory) / "HELP"}) {
    const fs::path candidate = folder / name;
    // An empty current folder is passed over, since the bare name would be looked up in the
    // working directory; ec keeps a failed test from throwing.
    if (!folder.empty() && fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "./Help/" + name;
}

}  // namespace kalorvisto
