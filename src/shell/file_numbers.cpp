/*
 * Formats numbers and lines for text data files and reads them back. The writer appends to out_,
 * with lineStarted_ deciding whether a space goes before the next number, and ends lines with CR
 * LF. The reader moves one position, pos_, through text_ and cuts views out of that text; its
 * number readers cut a token and give it to the strict parsers, which accept a token only as a
 * whole and leave the caller's value alone on failure.
 */
#include "shell/file_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kalorvisto {

// The result is 23 characters wide: sign or space, 16 for the mantissa, E, the exponent's sign and
// four exponent digits. So -1.5 gives -1.50000000000000E+0000, and NaN is written as zero.
std::string FileDouble(double x) {
  if (std::isnan(x)) x = 0;
  if (std::isinf(x)) x = x > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  // s is "[-]d.ddddddddddddddde[+-]dd[d]"
  std::string out;
  out.reserve(23);
  std::size_t i = 0;
  if (s[0] == '-') {
    out += '-';
    i = 1;
  } else {
    out += ' ';
  }
  const std::size_t e = s.find('e');
  out.append(s.substr(i, e - i));
  out += 'E';
  out += s[e + 1];
  std::string_view digits = s.substr(e + 2);
  // to_chars gives two or three exponent digits for a double, so the count cannot wrap; 05 becomes
  // 0005.
  out.append(4 - digits.size(), '0');
  out.append(digits);
  return out;
}

void FileLineWriter::Separator() {
  if (lineStarted_) out_ += ' ';
  lineStarted_ = true;
}

FileLineWriter& FileLineWriter::Int(long long v) {
  Separator();
  out_ += std::to_string(v);
  return *this;
}

FileLineWriter& FileLineWriter::Double(double v) {
  Separator();
  out_ += FileDouble(v);
  return *this;
}

FileLineWriter& FileLineWriter::Bool(bool v) { return Int(v ? 1 : 0); }

FileLineWriter& FileLineWriter::Text(std::string_view s) {
  out_.append(s);
  lineStarted_ = true;
  return *this;
}

void FileLineWriter::EndLine() {
  out_ += "\r\n";
  lineStarted_ = false;
}

void FileLineWriter::Line(std::string_view s) {
  out_.append(s);
  EndLine();
}

void FileLineWriter::PointLine(double a, double b) {
  Double(a).Double(b);
  EndLine();
}

namespace {
// The cast keeps bytes from 128 up, as in UTF-8 text, from counting as blank where char is signed.
// Control characters and line breaks do count.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool HoldsNothing(std::string_view s) { return std::all_of(s.begin(), s.end(), IsBlank); }

bool ParseFileInt(std::string_view s, int& v) {
  if (s.empty()) return false;
  std::size_t i = 0;
  // from_chars takes no leading plus, so it is stepped over here.
  if (s[0] == '+') i = 1;
  if (i >= s.size()) return false;
  int value = 0;
  auto res = std::from_chars(s.data() + i, s.data() + s.size(), value);
  // The whole text must be used and fit an int: 12x and 2147483648 both fail.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  if (s[i] == '-' && i == 1) return false;  // "+-5"
  v = value;
  return true;
}

bool ParseFileDouble(std::string_view s, double& v) {
  if (s.empty()) return false;
  std::size_t i = 0;
  if (s[0] == '+') i = 1;
  if (i >= s.size() || (i == 1 && s[1] == '-')) return false;
  // Only digits, one point, a sign and an exponent: no "inf", "nan" or hex.
  const char first = s[i] == '-' ? (i + 1 < s.size() ? s[i + 1] : '\0') : s[i];
  if (!(first == '.' || (first >= '0' && first <= '9'))) return false;
  double value = 0;
  auto res = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value)) return false;
  v = value;
  return true;
}

// Looks at the form only, at any length, so 2147483648 passes here though ParseFileInt refuses it.
bool IsFileIntegerText(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFileNumberOutOfRange(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  if (s.empty() || !(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) return false;
  double value = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // 1E999 gives true; 1E999x does not, since text is left over.
  return res.ec == std::errc::result_out_of_range && res.ptr == s.data() + s.size();
}

bool FileTextReader::AtEnd() const {
  for (std::size_t p = pos_; p < text_.size(); ++p)
    if (!IsBlank(text_[p])) return false;
  return true;
}

std::size_t FileTextReader::LineNumber() const { return LineNumberAt(pos_); }

std::size_t FileTextReader::LineNumberAt(std::size_t offset) const {
  std::size_t line = 1;
  const std::size_t end = std::min(offset, text_.size());
  for (std::size_t i = 0; i < end; ++i)
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line;
  return line;
}

std::size_t FileTextReader::LineCount() const {
  if (text_.empty()) return 0;
  const char last = text_.back();
  // A closing line break starts no further line: two lines that both end in a break count as 3 - 1
  // = 2.
  return LineNumberAt(text_.size()) - (last == '\n' || last == '\r' ? 1 : 0);
}

void FileTextReader::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool FileTextReader::ReadLine(std::string& line) {
  std::string_view view;
  if (!ReadLine(view)) return false;
  line.assign(view);
  return true;
}

// Takes the line break along but leaves it out of the view; a break at the very end yields no
// extra empty line.
bool FileTextReader::ReadLine(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = pos_;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  }
  return true;
}

void FileTextReader::SkipLine() {
  std::string_view rest;
  ReadLine(rest);
}

// Passes over line breaks too, so the token may come from a later line.
bool FileTextReader::TokenView(std::string_view& token) {
  SkipBlanks();
  if (pos_ >= text_.size()) return false;
  std::size_t end = pos_;
  while (end < text_.size() && !IsBlank(text_[end])) ++end;
  token = text_.substr(pos_, end - pos_);
  pos_ = end;
  return true;
}

bool FileTextReader::ReadTokenInLine(std::string_view& token) {
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n' && IsBlank(text_[pos_])) ++pos_;
  if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') return false;
  return TokenView(token);
}

bool FileTextReader::RestOfLineBlank() const {
  for (std::size_t p = pos_; p < text_.size() && text_[p] != '\r' && text_[p] != '\n'; ++p)
    if (!IsBlank(text_[p])) return false;
  return true;
}

std::string_view FileTextReader::LineAt(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  std::size_t begin = offset;
  while (begin > 0 && text_[begin - 1] != '\r' && text_[begin - 1] != '\n') --begin;
  std::size_t end = offset;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
  return text_.substr(begin, end - begin);
}

bool FileTextReader::ReadTokenOfLine(std::string_view& token, bool* nextLine) {
  if (nextLine) *nextLine = false;
  const auto lineEnd = [&](std::size_t p) { return p >= text_.size() || text_[p] == '\r' || text_[p] == '\n'; };
  const auto skipInLine = [&] {
    while (!lineEnd(pos_) && IsBlank(text_[pos_])) ++pos_;
  };
  skipInLine();
  if (lineEnd(pos_)) {
    // Looks back from the line's end: a line that already held text is used up and the next one is
    // tried, while a wholly blank line counts as an empty entry.
    bool lineHeldToken = false;
    for (std::size_t p = pos_; p > 0 && text_[p - 1] != '\r' && text_[p - 1] != '\n'; --p)
      if (!IsBlank(text_[p - 1])) lineHeldToken = true;
    if (lineHeldToken) {
      SkipLine();
      skipInLine();
      if (nextLine) *nextLine = true;
    }
  }
  if (pos_ >= text_.size()) return false;
  if (lineEnd(pos_)) {
    // The position stays before the line break, so another call gives the empty token again until
    // the caller skips the line.
    token = {};
    return true;
  }
  return TokenView(token);
}

bool FileTextReader::ReadInt(int& v) {
  const std::size_t start = pos_;
  std::string_view t;
  if (TokenView(t) && ParseFileInt(t, v)) return true;
  // Puts back the blanks and the token, so the caller can read the same place another way.
  pos_ = start;
  return false;
}

bool FileTextReader::ReadDouble(double& v) {
  const std::size_t start = pos_;
  std::string_view t;
  if (TokenView(t) && ParseFileDouble(t, v)) return true;
  pos_ = start;
  return false;
}

}  // namespace kalorvisto
