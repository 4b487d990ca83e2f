#include "app/road_windows.h"

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// The question before a save over a file another program changed.
constexpr int kChangedSinceReadText = 9544;
// The question before a changed problem is replaced.
constexpr int kSaveChangesText = 9770;

}  // namespace

bool RoadWindows::AskOverwriteChangedFile(const std::string& path) {
  return ShowMessageBox(Txt(kChangedSinceReadText) + path, MsgKind::Confirmation, MbYes | MbNo) == mrYes;
}

int RoadWindows::AskSaveChanges() {
  return ShowMessageBox(Txt(kSaveChangesText), MsgKind::Warning, MbYes | MbNo | MbCancel);
}


}  // namespace kalorvisto
