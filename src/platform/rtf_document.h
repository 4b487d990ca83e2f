#pragma once
// A rich-text document as plain data: paragraphs of runs of formatted text
// and pictures. The rich-text reader fills it, the writer writes it, and the
// window layer turns it into its text document and back. Positions count as
// the rich-edit control counts them: one per character (UTF-16 unit), one
// per paragraph mark and one per picture.
#include <cstdint>
#include <string>
#include <vector>

namespace kalorvisto::rtf {

enum class Align { Left, Right, Center, Justify };

struct CharFormat {
  std::string fontName;       // the family name as the text asks for it; empty: none given
  int halfPoints = 24;        // font size in half points
  bool hasColour = false;     // false: the automatic colour
  uint32_t colour = 0;        // 0xRRGGBB when hasColour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int vertical = 0;           // 1 superscript, -1 subscript
  bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
  Align align = Align::Left;
  int firstIndent = 0;  // twips, first line relative to the left indent (may be negative)
  int leftIndent = 0;   // twips
  int rightIndent = 0;  // twips
  bool operator==(const ParaFormat&) const = default;
};

// Other: a kind the window layer cannot show (it keeps only its size).
enum class PictureKind { Png, Jpeg, Dib, Wmf, Emf, Other };

struct Picture {
  PictureKind kind = PictureKind::Other;
  std::vector<uint8_t> data;  // the picture file (a DIB without its file header)
  int pixelWidth = 0;         // \picw, \pich: pixels; for metafiles hundredths of a millimetre
  int pixelHeight = 0;
  int widthTwips = 0;         // shown size, scaling applied; 0 when not given
  int heightTwips = 0;
  bool operator==(const Picture&) const = default;
};

// Text with one format, or one picture (then text is empty).
struct Run {
  CharFormat format;
  std::string text;  // UTF-8; '\t' tab, '\v' line break within the paragraph
  bool isPicture = false;
  Picture picture;
  bool operator==(const Run&) const = default;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  CharFormat markFormat;  // the format of its paragraph mark (the height of an empty line)
  bool operator==(const Paragraph&) const = default;
};

struct Document {
  std::vector<Paragraph> paragraphs;  // never empty once read: the last has no mark
  bool operator==(const Document&) const = default;
};

// A device-independent bitmap as a BMP file (the 14-byte file header added),
// so that a picture decoder can read it; empty when the header is not sane.
std::vector<uint8_t> DibToBmpFile(const std::vector<uint8_t>& dib);

}  // namespace kalorvisto::rtf
