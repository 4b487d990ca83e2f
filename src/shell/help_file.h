#pragma once
// The help file of the current language and where it is looked for.
#include <string>

namespace kalorvisto {

// "DravikHelpNl.chm" in Dutch, else "DravikHelpEng.chm".
std::string HelpFileName(bool dutch);
// The help file of the language: found in the current folder, else in the
// "HELP" folder of the start folder; when found nowhere the relative
// fallback "./Help/<name>", which the help viewer reports as missing.
std::string ChooseHelpFile(bool dutch, const std::string& currentFolder, const std::string& startDirectory);

}  // namespace kalorvisto
