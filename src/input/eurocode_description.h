#pragma once
// The question before an EN 1992-1-2 fill replaces a description: every
// fill writes its two lines as the description of the layer or the 3D
// category it fills, and a description of the user's own goes only after he
// agrees, as its density does.
#include <string>
#include <vector>

namespace kalorvisto {

enum EurocodeDescriptionText : int {
  kTxtEurocodeDescriptionIs = 3404,       // ' is "'
  kTxtEurocodeDescribedAs = 3405,         // '"; ... is described as "'
  kTxtEurocodeReplaceDescription = 3406,  // '". Replace the description?'
};

// True when `description` holds no text or the fill's lines already (blank
// lines at its end describe nothing), or the user agrees to the question
// holderText + holder + 3404 + description + 3405 + fill + 3406 (the lines
// joined by " / ", Yes and No). No keeps the description.
bool AgreeToEurocodeDescription(int holderText, int holder, const std::vector<std::string>& description,
                                const std::vector<std::string>& fill);

}  // namespace kalorvisto
