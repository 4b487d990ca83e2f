#include "input/eurocode_description.h"

#include "platform/message_box.h"
#include "shell/shown_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

// Lines the memo shows and the model holds alike: blank lines at the end
// describe nothing.
std::vector<std::string> Described(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos) lines.pop_back();
  return lines;
}

// The lines as a message shows them: a description read from a file may
// hold control characters (an escape) or bytes of its own code page.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += (s.empty() ? "" : " / ") + ShownFileText(l);
  return s;
}

}  // namespace

bool AgreeToEurocodeDescription(int holderText, int holder, const std::vector<std::string>& description,
                                const std::vector<std::string>& fill) {
  const std::vector<std::string> own = Described(description);
  if (own.empty() || own == Described(fill)) return true;
  return ShowMessageBox(Txt(holderText) + std::to_string(holder) + Txt(kTxtEurocodeDescriptionIs) + Joined(own) +
                            Txt(kTxtEurocodeDescribedAs) + Joined(fill) + Txt(kTxtEurocodeReplaceDescription),
                        MsgKind::Confirmation, MbYes | MbNo) == mrYes;
}

}  // namespace kalorvisto
