#pragma once
// What confirming the dimension dialog does to the problem: the dimension
// and fresh default boundary records for two sides or six faces. The rest of
// the model stays as it is.
#include <string>

namespace kalorvisto {

// Item 0 chooses 1D, item 1 3D; any other index changes nothing. Returns
// whether a dimension was chosen.
bool ApplyDimensionChoice(int itemIndex);
// The item the dialog shows selected for the current dimension.
int DimensionChoiceItem();
// The caption of the main window's layers item for a dimension.
std::string LayersItemCaption(bool is3D);
// The dimension indicator the dialog leaves: "3- " or "1- " and text 738.
std::string DimensionChoiceIndicator(bool is3D);
// The caption of a dialog item: "1- " or "3- " and text 738.
std::string DimensionItemText(int itemIndex);

}  // namespace kalorvisto
