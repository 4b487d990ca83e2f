#pragma once
// The program's own message box over QMessageBox: title and button captions
// from the text table in the current language, colours and weight by kind,
// drawn slightly translucent in "Times New Roman" sized by the scale factor.
#include <QMessageBox>
#include <memory>
#include <string>

#include "platform/message_box.h"

namespace kalorvisto {

// Builds the styled box for a message, ready to show.
std::unique_ptr<QMessageBox> CreateMessageBox(const std::string& msg, MsgKind kind, unsigned buttons,
                                              QWidget* parent = nullptr);

// The modal result (6 Yes, 7 No, 1 OK, 2 Cancel) of a button of the box;
// 2 when none was pressed.
int ModalResultOf(const QMessageBox& box, const QAbstractButton* pressed);

// Shows the box modally and returns the modal result; while a window that
// stays on top is shown, the box stays on top too, so that it comes in front.
int ShowQtMessageBox(const std::string& msg, MsgKind kind, unsigned buttons);

// Makes ShowMessageBox use the modal QMessageBox.
void InstallQtMessageBox();

}  // namespace kalorvisto
