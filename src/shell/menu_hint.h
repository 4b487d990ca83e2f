#pragma once
// Menu-item hints as text: the lines a hint shows ("|", CR LF, CR and LF
// all separate lines; a doubled separator makes no empty line) and where the
// hint window stands beside the mouse cursor.
#include <string>
#include <vector>

namespace kalorvisto {

// Every CR LF, then every CR, then every LF becomes "|"; then each "||"
// collapses to "|".
std::string NormaliseHintText(const std::string& text);
// The parts of text between the delimiter's occurrences (blanks do not
// split).
void SplitHintLines(const std::string& text, char delimiter, std::vector<std::string>& lines);
// Both together: the lines a menu item's hint shows.
std::vector<std::string> MenuHintLines(const std::string& hint);

// The hint window's rectangle for a text of lineCount lines, each
// lineHeight high and at most maxLineWidth wide, at the cursor.
struct HintRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
HintRect MenuHintRect(int cursorX, int cursorY, int maxLineWidth, int lineHeight, int lineCount);

}  // namespace kalorvisto
