#pragma once
// The number a field of an input form holds. TextToNumber reads text that is
// no number as 0; a field must not take "2x0" as 0 without a word, so its
// exit asks here first and refuses text that is no number.
#include <optional>
#include <string>

namespace kalorvisto {

// The value of the text as TextToNumber reads it, or nothing when the text
// holds no number: empty text, a lone sign, letters, a second separator, an
// exponent without digits or a value beyond the range of a Double.
std::optional<double> FieldValue(const std::string& text);

// Shows the message of a field that refuses text holding no number: the
// field's own refusal (text id), or the general one when it has none (0).
void RefuseNoNumber(int refusalText = 0);

}  // namespace kalorvisto
