#pragma once
// A temperature below absolute zero does not exist: the forms refuse it
// where it is typed, and the runs refuse input that holds one, however the
// problem was built.
#include <string>

#include "shell/model.h"

namespace kalorvisto {

enum TemperatureBoundTextId : int {
  kTxtBelowAbsoluteZeroTyped = 5200,  // the refusal of a field
  kTxtBelowAbsoluteZeroRun = 5201,    // the run's refusal: %1 the place
  kTxtBelowZeroLeftSide = 5203,
  kTxtBelowZeroRightSide = 5204,
  kTxtBelowZeroFace = 5205,           // %1 the face
  kTxtBelowZeroBackRadiation = 5207,
  kTxtBelowZeroRestArea = 5208,       // %1 the face
};

// Below absolute zero; a value that is no number is not.
inline bool BelowAbsoluteZero(double t) { return t < AbsoluteZero; }

// Shows the field's refusal when t lies below absolute zero and says so
// (the caller keeps the value it had).
bool RefuseBelowAbsoluteZero(double t);

// Shows the run's refusal for the place named (one of the place texts,
// filled with `number` where it has one).
void RefuseRunBelowAbsoluteZero(int placeText, int number = 0);

}  // namespace kalorvisto
