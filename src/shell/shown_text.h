#pragma once
// Text of a file or of the problem as a message shows it. A message is
// UTF-8, and a raw byte of a file would make it no text at all, a control
// character (an escape, a NUL) would reach the message box as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace kalorvisto {

// The first `shownBytes` bytes of value (all of it by default), with "…"
// where it goes on: a UTF-8 character (as this program writes text) is
// shown as it is, cut where a character starts; any other byte is the
// file's own Windows-1252 character; a byte that stands for no character
// there, and a control character (a tab too), is shown as its code in
// hexadecimal, "<1B>".
std::string ShownFileText(std::string_view value, std::size_t shownBytes = std::string_view::npos);

}  // namespace kalorvisto
