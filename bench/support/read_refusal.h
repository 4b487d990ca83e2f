#pragma once
// Why a benchmark could not read its project: the refusal the program would
// show, which the reader recorded (no window shows it here).
#include <string>

#include "platform/message_box.h"

namespace kalorvisto {

// The text of the last error message recorded since RecordedMessages() was
// cleared, "" when there is none.
inline std::string ReadRefusal() {
  const auto& messages = RecordedMessages();
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->kind == MsgKind::Error) return it->text;
  return {};
}

}  // namespace kalorvisto
