#pragma once
// ShowMessageBox as the plain code sees it: the text, its kind and buttons go
// to whatever presenter is installed. The window layer installs the real modal
// box; without one (tests, the benchmark) the message is recorded and the
// default answer is given.
#include <functional>
#include <string>
#include <vector>

namespace kalorvisto {

// The platform's message-dialog kinds, with their values.
enum class MsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Button sets as bit flags.
enum MsgButton : unsigned { MbYes = 1u, MbNo = 2u, MbOK = 4u, MbCancel = 8u };

// Modal results returned by the box, with the platform's values.
enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

using MessageBoxPresenter = std::function<int(const std::string& msg, MsgKind kind, unsigned buttons)>;

// Shows the message through the installed presenter and returns the button
// pressed (6 Yes, 7 No, 1 OK, 2 Cancel).
int ShowMessageBox(const std::string& msg, MsgKind kind, unsigned buttons);

// Installs a presenter; an empty one goes back to the recording default.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// While one lives, ShowMessageBox presents and records nothing and gives the
// default answer (OK, or No to a question): for work done on the side, such
// as trial runs behind an estimate, whose refusals are not the user's.
class QuietMessageBoxes {
 public:
  QuietMessageBoxes();
  ~QuietMessageBoxes();
  QuietMessageBoxes(const QuietMessageBoxes&) = delete;
  QuietMessageBoxes& operator=(const QuietMessageBoxes&) = delete;
};

// What the recording default saw, for tests.
struct RecordedMessage {
  std::string text;
  MsgKind kind;
  unsigned buttons;
};
std::vector<RecordedMessage>& RecordedMessages();
// The answer the recording default gives to a Yes/No question (No unless set).
void SetRecordedAnswer(int answer);

// Title and button captions as the box chooses them (text ids), a plain
// function so that it is tested without a window.
struct MessageBoxTexts {
  int titleId = 0;                 // 0: empty title
  std::vector<int> captionIds;     // in the platform's button order
};
MessageBoxTexts ChooseMessageBoxTexts(MsgKind kind, unsigned buttons);

// The point size of the box's font at a scale factor of the windows:
// 11 x scale, halves to the even neighbour.
int MessageBoxFontSize(double scale);

}  // namespace kalorvisto
