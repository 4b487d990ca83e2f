/*
 * Copies the fields of the layers form and the control form out of Model() and back, expanding one
 * field list per form with an assignment in either direction, so that every field taken is also
 * given back.
 */
#include "input/form_inputs.h"

namespace kalorvisto {

#define KALORVISTO_TAKE(name) in.name = m.name;
#define KALORVISTO_GIVE_BACK(name) m.name = in.name;

LayersFormInput TakeLayersFormInput() {
  const ProblemModel& m = Model();
  LayersFormInput in;
  KALORVISTO_LAYERS_FORM_FIELDS(KALORVISTO_TAKE)
  return in;
}

void GiveBackLayersFormInput(const LayersFormInput& in) {
  ProblemModel& m = Model();
  KALORVISTO_LAYERS_FORM_FIELDS(KALORVISTO_GIVE_BACK)
}

ControlFormInput TakeControlFormInput() {
  const ProblemModel& m = Model();
  ControlFormInput in;
  KALORVISTO_CONTROL_FORM_FIELDS(KALORVISTO_TAKE)
  return in;
}

void GiveBackControlFormInput(const ControlFormInput& in) {
  ProblemModel& m = Model();
  KALORVISTO_CONTROL_FORM_FIELDS(KALORVISTO_GIVE_BACK)
}

#undef KALORVISTO_TAKE
#undef KALORVISTO_GIVE_BACK

}  // namespace kalorvisto
