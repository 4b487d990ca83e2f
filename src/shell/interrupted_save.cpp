/*
 * Asks whether to restore the copy left by an interrupted save and does so on Yes, staying silent
 * when there is no copy.
 */
#include "shell/interrupted_save.h"

#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kInterruptedText = 9735;
constexpr int kCopyKeptText = 9736;
constexpr int kRestoreQuestionText = 9737;
constexpr int kRestoreFailedText = 9738;

}  // namespace

void OfferInterruptedSaveCopy(const std::string& fileName) {
  const std::string copy = InterruptedSaveCopy(fileName);
  if (copy.empty()) return;
  const std::string question =
      Txt(kInterruptedText) + fileName + Txt(kCopyKeptText) + copy + Txt(kRestoreQuestionText);
  // Any answer but Yes leaves both files alone.
  if (ShowMessageBox(question, MsgKind::Confirmation, MbYes | MbNo) != mrYes) return;
  // The message names the copy, so the user can still find it.
  if (RestoreInterruptedSaveCopy(fileName, copy) != FileWriteResult::Ok)
    ShowMessageBox(Txt(kRestoreFailedText) + copy, MsgKind::Error, MbOK);
}

}  // namespace kalorvisto
