#pragma once
// The value encoding shared by the project files and the material file:
// Doubles in a fixed 23-character form with a point whatever the number
// format, integers in plain digits, Booleans as 1 and 0, lines ended by CR LF;
// and the token reader that reads them back.
#include <cstddef>
#include <string>
#include <string_view>

namespace kalorvisto {

// Exactly 23 characters: a blank or "-", one digit, ".", 14 digits, "E", the
// exponent's sign and four exponent digits; the mantissa rounded to 15
// significant digits (1.5 is " 1.50000000000000E+0000"). A value that is not
// a number is written as 0, an infinite one as the largest finite value.
std::string FileDouble(double x);

// Builds the text of a file line by line.
class FileLineWriter {
 public:
  // Appends one value to the current line; each value but the first of a
  // line is preceded by one blank.
  FileLineWriter& Int(long long v);
  FileLineWriter& Double(double v);
  FileLineWriter& Bool(bool v);
  FileLineWriter& Text(std::string_view s);  // raw text, no separator
  // Ends the current line with CR LF.
  void EndLine();
  // A whole line: the text, then CR LF.
  void Line(std::string_view s);
  // A table point alone on its line: the two values, then CR LF.
  void PointLine(double a, double b);
  const std::string& Str() const { return out_; }

 private:
  void Separator();
  std::string out_;
  bool lineStarted_ = false;
};

// Reads values as tokens (blanks and line ends between them are skipped) and
// whole lines. CR LF, LF and a lone CR all end a line. Every read reports
// whether it succeeded; a failed read leaves the position where the token
// began.
class FileTextReader {
 public:
  explicit FileTextReader(std::string_view text) : text_(text) {}

  // Nothing but blanks and line ends is left.
  bool AtEnd() const;
  // The number, from 1, of the line the position stands in (the line of the
  // token just read); counted only when a message needs it.
  std::size_t LineNumber() const;
  // Where the position stands, as an offset into the text, and the number
  // of the line that an offset stands in: a reader that may name a line
  // later keeps the offset, not the line number, which costs a count from
  // the start.
  std::size_t Offset() const { return pos_; }
  std::size_t LineNumberAt(std::size_t offset) const;
  // The number of the text's last line (a line end ends a line; it starts
  // none): 0 for an empty text.
  std::size_t LineCount() const;
  // Back to an offset the reader stood at before (Offset()).
  void MoveTo(std::size_t offset) { pos_ = offset < text_.size() ? offset : text_.size(); }

  // The rest of the current line (without its line end); the position moves
  // to the start of the next line. False at the very end of the text.
  bool ReadLine(std::string& line);
  // The same as a view of the text, without a copy.
  bool ReadLine(std::string_view& line);
  // Passes over the rest of the current line.
  void SkipLine();

  // An integer token: optional sign and decimal digits, within int range.
  bool ReadInt(int& v);
  // A number token with a point ("20", "-1.5", " 2.4E+0003"); finite only.
  bool ReadDouble(double& v);
  // The next token, across blanks and line ends; false when none is left.
  bool ReadToken(std::string_view& token) { return TokenView(token); }
  // The next token on the current line only: false, the position at the
  // line's end, when the line holds no more tokens.
  bool ReadTokenInLine(std::string_view& token);
  // Nothing but blanks is left on the current line.
  bool RestOfLineBlank() const;
  // The line an offset stands in, without its line end.
  std::string_view LineAt(std::size_t offset) const;
  // The position is past the last byte of the text (not only past its last
  // token).
  bool AtTextEnd() const { return pos_ >= text_.size(); }

  // The token of a value that stands alone or among others on its line (a
  // coded field): on the line where the position is or, when the rest of a
  // line that held a token is blank, on the next line, but never further. An
  // empty token, the position on that line, when the line holds nothing;
  // false at the end of the text. `nextLine`, when given, tells whether the
  // token was looked for on the next line.
  bool ReadTokenOfLine(std::string_view& token, bool* nextLine = nullptr);

 private:
  void SkipBlanks();
  // The next token as a view of the text (numbers are read without a copy).
  bool TokenView(std::string_view& token);
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Parses a whole text as a number with a point (the token rules above).
bool ParseFileDouble(std::string_view s, double& v);
bool ParseFileInt(std::string_view s, int& v);
// The text is an integer in the file's form (optional sign, decimal digits),
// whether or not it lies within int range.
bool IsFileIntegerText(std::string_view s);
// The text is a number in the file's form whose value lies beyond every
// finite double (or so close to 0 that no double holds it).
bool IsFileNumberOutOfRange(std::string_view s);

// The text with leading and trailing blanks (and tabs) removed.
std::string_view TrimBlanks(std::string_view s);

// The text holds nothing a reader takes: only blanks, line ends and other
// control characters, which the token reader and AtEnd pass over.
bool HoldsNothing(std::string_view s);

}  // namespace kalorvisto
