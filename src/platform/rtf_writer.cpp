/*
 * Writes a document as RTF in two passes: the first collects the fonts and colours used by runs
 * and paragraph marks, the second writes both tables and then the paragraphs that refer to them by
 * number. Text is escaped one code point at a time, and character formats are written only where
 * they change. Paragraph breaks, sizes and escapes follow what the reader in rtf_reader.cpp does
 * with them, so a change on one side needs a look at the other.
 */
#include "platform/rtf_writer.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/cp1252.h"

namespace kalorvisto::rtf {
namespace {

constexpr const char* kEol = "\r\n";

// One code point of text in the code page, escaped where the reader needs it.
void AppendEscaped(std::string& out, char32_t cp, bool inFontName) {
  if (cp == '\\' || cp == '{' || cp == '}') {
    if (inFontName) return;
    out += '\\';
    out += char(cp);
    return;
  }
  // A semicolon would end the name early in the font table, so it is left out.
  if (cp == ';' && inFontName) return;
  if (!inFontName) {
    if (cp == '\t') { out += "\\tab "; return; }
    if (cp == '\v' || cp == 0x2028) { out += "\\line "; return; }
    if (cp == 0xA0) { out += "\\~"; return; }
  }
  if (cp < 0x20) return;
  if (cp < 0x80) {
    out += char(cp);
    return;
  }
  static const char* const kHex = "0123456789abcdef";
  unsigned char byte = 0;
  if (UnicodeToCp1252(cp, byte)) {
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    return;
  }
  auto unit = [&](unsigned u) {
    out += "\\u" + std::to_string(int(int16_t(uint16_t(u)))) + "?";
  };
  if (cp > 0xFFFF) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

std::string EscapeText(const std::string& utf8, bool inFontName = false) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) AppendEscaped(out, NextUtf8CodePoint(utf8, i), inFontName);
  return out;
}

class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::string Write() {
    // Must come first: SwitchFormat looks numbers up with at(), which throws for a font or colour
    // not collected.
    CollectTables();
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deftab720";
    out += kEol;
    out += "{\\fonttbl";
    for (std::size_t n = 0; n < fonts_.size(); ++n)
      out += "{\\f" + std::to_string(n) + "\\fnil\\fcharset0 " + EscapeText(fonts_[n], true) + ";}";
    out += "}";
    out += kEol;
    // The lone semicolon is entry 0, the automatic colour, which is why collected colours count
    // from 1.
    out += "{\\colortbl;";
    for (uint32_t c : colours_)
      out += "\\red" + std::to_string(c >> 16 & 255) + "\\green" + std::to_string(c >> 8 & 255) + "\\blue" +
             std::to_string(c & 255) + ";";
    out += "}";
    out += kEol;
    for (std::size_t p = 0; p < doc_.paragraphs.size(); ++p) {
      const Paragraph& para = doc_.paragraphs[p];
      // Each paragraph starts from \pard, because indents and alignment would otherwise carry over
      // from the one before.
      out += ParagraphWords(para.format);
      for (const auto& run : para.runs) {
        const std::string body = run.isPicture ? PictureGroup(run.picture) : EscapeText(run.text);
        if (body.empty()) continue;  // nothing of it can be written
        SwitchFormat(out, run.format);
        out += body;
      }
      // The reader takes the mark's format from what is in force at \par or at the closing brace,
      // so it is set just before.
      SwitchFormat(out, para.markFormat);
      // No \par after the last paragraph: the reader ends it at the closing brace and would add an
      // empty one.
      if (p + 1 < doc_.paragraphs.size()) {
        out += "\\par";
        out += kEol;
      }
    }
    out += "}";
    out += kEol;
    return out;
  }

 private:
  void CollectTables() {
    auto addFormat = [&](const CharFormat& f) {
      // A text that names no font gets an entry without a name, which reads
      // back as no font named.
      if (fontIndex_.emplace(f.fontName, fonts_.size()).second) fonts_.push_back(f.fontName);
      if (f.hasColour && colourIndex_.emplace(f.colour, colours_.size() + 1).second) colours_.push_back(f.colour);
    };
    for (const auto& p : doc_.paragraphs) {
      for (const auto& r : p.runs) addFormat(r.format);
      addFormat(p.markFormat);
    }
  }

  static std::string ParagraphWords(const ParaFormat& f) {
    std::string s = "\\pard";
    switch (f.align) {
      case Align::Left: break;
      case Align::Right: s += "\\qr"; break;
      case Align::Center: s += "\\qc"; break;
      case Align::Justify: s += "\\qj"; break;
    }
    if (f.firstIndent) s += "\\fi" + std::to_string(f.firstIndent);
    if (f.leftIndent) s += "\\li" + std::to_string(f.leftIndent);
    if (f.rightIndent) s += "\\ri" + std::to_string(f.rightIndent);
    // The space ends the control word; without it, text that begins with a digit or a space would
    // be altered.
    return s + " ";
  }

  // \plain clears everything first, so only the attributes that are on need writing.
  void SwitchFormat(std::string& out, const CharFormat& f) {
    if (current_ && *current_ == f) return;
    out += "\\plain\\f" + std::to_string(fontIndex_.at(f.fontName));
    // At least 1, since the reader ignores \fs0.
    out += "\\fs" + std::to_string(std::max(f.halfPoints, 1));
    if (f.hasColour) out += "\\cf" + std::to_string(colourIndex_.at(f.colour));
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.underline) out += "\\ul";
    if (f.strike) out += "\\strike";
    if (f.vertical > 0) out += "\\super";
    if (f.vertical < 0) out += "\\sub";
    out += " ";
    current_ = f;
  }

  static std::string PictureGroup(const Picture& pic) {
    std::string s = "{\\pict";
    switch (pic.kind) {
      case PictureKind::Png: case PictureKind::Other: s += "\\pngblip"; break;
      case PictureKind::Jpeg: s += "\\jpegblip"; break;
      case PictureKind::Dib: s += "\\dibitmap0"; break;
      case PictureKind::Wmf: s += "\\wmetafile8"; break;
      case PictureKind::Emf: s += "\\emfblip"; break;
    }
    s += "\\picw" + std::to_string(pic.pixelWidth) + "\\pich" + std::to_string(pic.pixelHeight);
    if (pic.widthTwips > 0) s += "\\picwgoal" + std::to_string(pic.widthTwips);
    if (pic.heightTwips > 0) s += "\\pichgoal" + std::to_string(pic.heightTwips);
    s += kEol;
    static const char* const kHex = "0123456789abcdef";
    // A picture of kind Other keeps its place and size, but its data is not written.
    if (pic.kind != PictureKind::Other) {
      for (std::size_t i = 0; i < pic.data.size(); ++i) {
        s += kHex[pic.data[i] >> 4];
        s += kHex[pic.data[i] & 15];
        // A line holds 64 bytes, 128 digits.
        if (i % 64 == 63) s += kEol;
      }
    }
    return s + "}";
  }

  const Document& doc_;
  std::vector<std::string> fonts_;
  std::map<std::string, std::size_t> fontIndex_;
  std::vector<uint32_t> colours_;
  std::map<uint32_t, std::size_t> colourIndex_;
  // Empty until the first switch, so the first format is written out in full.
  std::optional<CharFormat> current_;
};

}  // namespace

std::string WriteRtf(const Document& doc) { return Writer(doc).Write(); }

}  // namespace kalorvisto::rtf
