#pragma once
// The number a field of an input form holds. TextToNumber reads text that is
// no number as 0; a field must not take "2x0" as 0 without a word, so its
// exit asks here first and refuses text that is no number.
#include <optional>
#include <string>

namespace kalorvisto {

// The value of the text as TextToNumber reads it, or nothing when the text
// holds no number: empty text, a lone sign, letters, a second separator, an
// exponent without digits or a value beyond the range of a Double. Nothing
// too for text that may group thousands (ReadingsWithThousands): the user
// who typed "2.400" with the comma chosen may mean 2400 as well as 2.4.
std::optional<double> FieldValue(const std::string& text);
// The value of a text the program wrote itself, which groups no thousands:
// "1.000" written while the point was the separator reads as 1, whichever
// separator is chosen since.
std::optional<double> WrittenFieldValue(const std::string& text);

// Shows the message of a field that refuses text holding no number: the
// field's own refusal (text id), or the general one when it has none (0).
void RefuseNoNumber(int refusalText = 0);
// The same for the text refused: a text that may group thousands is refused
// with what it reads as ("2.400" reads two ways: 2,4 or 2400), whatever the
// field's own refusal.
void RefuseNoNumber(const std::string& text, int refusalText = 0);

}  // namespace kalorvisto
