#pragma once
// The program as it starts, for the tests of its main window: every test
// begins from a fresh model, settings and number format, in English, with
// nothing said yet, whatever the test before it left behind.
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

inline void FreshProgramState() {
  ResetModel();
  ResetInMemorySettings();
  ResetNumberText();
  SetLanguage(false);
  RecordedMessages().clear();
}

}  // namespace kalorvisto
