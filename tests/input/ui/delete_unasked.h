#pragma once
// An input form that a test leaves open, deleted at its end without the
// question whether to keep what it holds.
#include <QPointer>

namespace kalorvisto {

template <class Form>
void DeleteUnasked(QPointer<Form>& form) {
  if (form) {
    form->EmergencyClose = false;
    delete form.data();
  }
}

}  // namespace kalorvisto
