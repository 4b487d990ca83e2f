#pragma once
// The program as it starts, for the tests of its main window: every test
// begins from a fresh model, settings and number format, in English, Qt's
// own texts included, with nothing said yet, whatever the test before it
// left behind.
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/qt_translation.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

inline void FreshProgramState() {
  ResetModel();
  ResetInMemorySettings();
  ResetNumberText();
  SetLanguage(false);
  // Qt's Dutch translation, which a test that ended in Dutch left installed,
  // would be removed by the first main window as it starts in English: its
  // language change, queued for the windows, would reach the test's own
  // windows as a switch nobody made.
  ApplyQtLanguage(false);
  RecordedMessages().clear();
}

}  // namespace kalorvisto
