/*
 * Each message goes one of three ways: while a QuietMessageBoxes object lives a default answer
 * comes back at once, otherwise an installed presenter answers, and with none the message is
 * recorded and answered from its button flags. The presenter, the quiet depth, the recorded list
 * and the preset answer are process-wide state, while the choice of captions and font size depends
 * on the arguments alone.
 */
#include "platform/message_box.h"

#include <cmath>
#include <utility>

namespace kalorvisto {
namespace {

int gRecordedAnswer = mrNo;
// A depth rather than a flag, so that nested quiet scopes stay quiet until the outermost one ends.
int gQuietDepth = 0;

MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

int RecordingPresenter(const std::string& msg, MsgKind kind, unsigned buttons) {
  RecordedMessages().push_back({msg, kind, buttons});
  if ((buttons & MbYes) && (buttons & MbNo)) return gRecordedAnswer;
  if (buttons & MbOK) return mrOK;
  return mrCancel;
}

}  // namespace

std::vector<RecordedMessage>& RecordedMessages() {
  static std::vector<RecordedMessage> messages;
  return messages;
}

void SetRecordedAnswer(int answer) { gRecordedAnswer = answer; }

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

QuietMessageBoxes::QuietMessageBoxes() { ++gQuietDepth; }
QuietMessageBoxes::~QuietMessageBoxes() { --gQuietDepth; }

int ShowMessageBox(const std::string& msg, MsgKind kind, unsigned buttons) {
  if (gQuietDepth > 0) {
    if ((buttons & MbYes) && (buttons & MbNo)) return mrNo;
    return (buttons & MbOK) ? mrOK : mrCancel;
  }
  if (Presenter()) return Presenter()(msg, kind, buttons);
  return RecordingPresenter(msg, kind, buttons);
}

MessageBoxTexts ChooseMessageBoxTexts(MsgKind kind, unsigned buttons) {
  const bool yesNo = (buttons & MbYes) && (buttons & MbNo);
  const bool okCancel = (buttons & MbOK) && (buttons & MbCancel);
  const bool ok = buttons & MbOK;
  // Yes, No and Cancel: the question before a changed problem is replaced.
  const bool yesNoCancel = yesNo && (buttons & MbCancel);
  switch (kind) {
    case MsgKind::Warning:
      // The fullest set is tested first: Yes, No and Cancel together (11) also satisfy yesNo,
      // which would drop the third caption.
      if (yesNoCancel) return {1133, {1134, 1135, 290}};
      if (yesNo) return {1133, {1134, 1135}};
      if (okCancel) return {1133, {1132, 290}};
      return {1133, {1132}};
    case MsgKind::Error:
      if (ok) return {724, {1132}};
      if (yesNo) return {724, {1134, 1135}};
      return {724, {}};
    case MsgKind::Information:
      if (yesNo) return {1131, {1134, 1135}};
      if (ok) return {1136, {1132}};
      return {0, {}};
    case MsgKind::Confirmation:
      if (yesNo) return {1131, {1134, 1135}};
      return {1131, {1132}};
    case MsgKind::Custom:
      break;
  }
  return {0, {}};
}

// At scale 1.5 the product 16.5 gives 16, at 2.5 the product 27.5 gives 28, under the default
// rounding mode.
int MessageBoxFontSize(double scale) { return static_cast<int>(std::nearbyint(11.0 * scale)); }

}  // namespace kalorvisto
