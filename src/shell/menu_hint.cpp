/*
 * Turns a menu hint into lines by reducing every line end to "|" and splitting there, and computes
 * the rectangle that holds them.
 */
#include "shell/menu_hint.h"

namespace kalorvisto {
namespace {
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement is never replaced again.
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}
}  // namespace

std::string NormaliseHintText(const std::string& text) {
  std::string s = text;
  // CR LF goes first, or it would become two separators.
  ReplaceAll(s, "\r\n", "|");
  ReplaceAll(s, "\r", "|");
  ReplaceAll(s, "\n", "|");
  // Searching again from the start shrinks longer runs too: "|||" becomes "||", then "|".
  for (std::size_t p = s.find("||"); p != std::string::npos; p = s.find("||")) s.replace(p, 2, "|");
  return s;
}

void SplitHintLines(const std::string& text, char delimiter, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = text.find(delimiter, start);
    if (p == std::string::npos) {
      lines.push_back(text.substr(start));
      return;
    }
    lines.push_back(text.substr(start, p - start));
    start = p + 1;
  }
}

std::vector<std::string> MenuHintLines(const std::string& hint) {
  std::vector<std::string> lines;
  SplitHintLines(NormaliseHintText(hint), '|', lines);
  return lines;
}

// Cursor (100, 50), width 120 and two lines of 16 give left 100, top 70, right 228, bottom 104.
HintRect MenuHintRect(int cursorX, int cursorY, int maxLineWidth, int lineHeight, int lineCount) {
  HintRect r;
  r.left = cursorX;
  r.top = cursorY + 20;
  r.right = cursorX + maxLineWidth + 8;
  r.bottom = r.top + lineHeight * lineCount + 2;
  return r;
}

}  // namespace kalorvisto
