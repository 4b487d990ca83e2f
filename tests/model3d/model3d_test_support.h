#pragma once
// What the tests of the 3D model input and its windows share: a new 3D
// problem in English with fresh settings and number format and nothing said
// yet, and three categories of one concrete-like material to start from.
#include "model3d/model3d_input.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

inline void FreshBlockProblem() {
  ResetModel();
  Model().Is3D = true;
  NewProblem();
  ResetNumberText();
  ResetInMemorySettings();
  SetLanguage(false);
  RecordedMessages().clear();
}

// Categories 1 to 3, each of 2400 kg/m³ with λ 1.5 W/(m K) and c 900 J/(kg K)
// at 20 °C.
inline void ThreeConcreteCategories(TData3D& d) {
  d.NCategorien = 3;
  SizeCategoryArrays3D(d);
  for (int c = 1; c <= 3; ++c) {
    d.Labda[c][1] = {20, 1.5};
    d.SW[c][1] = {20, 900};
    d.SM[c] = 2400;
  }
}

}  // namespace kalorvisto
