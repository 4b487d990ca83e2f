/*
 * Links the two dialog items to the shared model's Is3D flag, in both directions, and builds the
 * captions that depend on the dimension.
 */
#include "shell/dimension_choice.h"

#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

bool ApplyDimensionChoice(int itemIndex) {
  if (itemIndex != 0 && itemIndex != 1) return false;
  const bool is3D = itemIndex == 1;
  Model().Is3D = is3D;
  // Confirming the current dimension again also resets the boundary records.
  InitBoundaryConditions(is3D);
  return true;
}

int DimensionChoiceItem() { return Model().Is3D ? 1 : 0; }

std::string LayersItemCaption(bool is3D) { return Txt(is3D ? 740 : 19); }

std::string DimensionChoiceIndicator(bool is3D) { return std::string(is3D ? "3- " : "1- ") + Txt(738); }

std::string DimensionItemText(int itemIndex) { return DimensionChoiceIndicator(itemIndex == 1); }

}  // namespace kalorvisto
