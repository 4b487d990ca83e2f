/*
 * Turns RTF bytes into paragraphs of formatted runs in one forward pass. Read walks the bytes and
 * sends braces, control sequences and plain bytes to their own methods; each open group has a
 * State on a stack, whose destination decides whether a byte is text, a font name, a colour,
 * picture data or nothing. Text gathers as UTF-16 units of one format and becomes a run when the
 * format changes, a picture comes or the paragraph ends. Font and colour numbers are looked up as
 * text is added, so the tables have to come before the text that uses them.
 */
#include "platform/rtf_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <optional>

#include "platform/cp1252.h"

namespace kalorvisto::rtf {
namespace {

// Groups nested deeper than this are skipped whole: no real document nests
// so deep, and the state stack stays small for any input.
constexpr std::size_t kMaxDepth = 400;

// Where the bytes of a group go. A nested group copies it from its parent, so everything inside a
// skipped group is skipped too.
enum class Dest { Normal, Skip, FontTable, ColourTable, Picture };

// An entry stays automatic until \red, \green or \blue sets a part of it, so the empty first entry
// of "{\colortbl;" means the automatic colour.
struct Colour {
  bool automatic = true;
  uint32_t rgb = 0;
};

// What a group carries; a closing brace restores the state before it.
struct State {
  Dest dest = Dest::Normal;
  CharFormat chr;      // fontName and colour resolved when text is added
  // -1 matches no entry of the font table, as CommitFontName stores no negative number; the text
  // then names no font.
  int fontNumber = -1;
  int colourNumber = -1;
  ParaFormat para;
  int uc = 1;          // bytes of fallback after \uN
  bool ignorable = false;  // the group began with \*
};

struct PendingPicture {
  Picture pic;
  // Goal sizes are in twips, 0 when not given; scales are in percent.
  int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
  // The high digit waiting for its partner, or -1 between bytes. It is kept here because line
  // breaks may split a pair.
  int hexNibble = -1;
  bool metafileUnits = false;  // \picw/\pich in hundredths of a millimetre
};

// Appends one code point in one to four bytes. U+2014 takes the three-byte branch: E2, 80, 94.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// UTF-16 units to UTF-8; a lone surrogate becomes U+FFFD (one unit still).
std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all hexadecimal.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Plain range tests, so the locale has no say and a byte above 0x7F is no letter.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Destinations whose contents are not part of the text.
bool IsSkippedDestination(const std::string& w) {
  static const char* const kSkipped[] = {
      "stylesheet", "info",      "header",     "headerl",   "headerr",   "headerf",     "footer",
      "footerl",    "footerr",   "footerf",    "footnote",  "annotation", "pntext",     "pntxta",
      "pntxtb",     "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl",
      "nonshppict", "template",  "objdata",    "fldinst",   "themedata", "colorschememapping",
      "datastore",  "latentstyles", "generator", "userprops", "docvar",  "mmathPr",    "pgdsctbl",
      "listtext",   "atnid",     "atnauthor",  "atndate",   "bkmkstart", "bkmkend",    "xe", "tc", "txe"};
  for (const char* s : kSkipped)
    if (w == s) return true;
  return false;
}

// Good for one Read: the position, tables and pending text are not reset. It keeps a reference to
// the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : in_(bytes) {}

  Document Read() {
    std::size_t i = 0;
    while (i < in_.size() && in_[i] != '{') ++i;  // anything before the document
    pos_ = i;
    // The base state is there even when no brace is found, and Read does not pop it, so Top() has
    // an element throughout, also in the last EndParagraph.
    stack_.push_back(State{});
    bool opened = false;
    while (pos_ < in_.size()) {
      const unsigned char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        fallback_ = 0;
        if (!opened) {
          opened = true;
          continue;  // the document group holds the base state
        }
        OpenGroup();
      } else if (c == '}') {
        ++pos_;
        fallback_ = 0;
        if (stack_.size() == 1) break;  // the document is closed; anything after it is not read
        CloseGroup();
      } else if (c == '\\') {
        ControlSequence();
      } else {
        ++pos_;
        PlainByte(c);
      }
    }
    // The last paragraph needs no \par of its own: "a\par b" gives two paragraphs, and a text that
    // ends in \par gets an empty one after it.
    EndParagraph();
    Document doc;
    doc.paragraphs = std::move(paragraphs_);
    return doc;
  }

 private:
  State& Top() { return stack_.back(); }

  void OpenGroup() {
    if (stack_.size() >= kMaxDepth) {
      SkipGroupBody();
      return;
    }
    State s = Top();
    // The mark belongs to the group that holds the \* and must not pass to the groups inside it.
    s.ignorable = false;
    stack_.push_back(s);
  }

  // Skips to the brace that closes the group just opened (for groups nested
  // past the limit); \bin data is stepped over as bytes.
  void SkipGroupBody() {
    int depth = 1;
    while (pos_ < in_.size() && depth > 0) {
      const unsigned char c = in_[pos_++];
      if (c == '{') ++depth;
      else if (c == '}') --depth;
      else if (c == '\\' && pos_ < in_.size()) ++pos_;
    }
  }

  void CloseGroup() {
    // Taken before the pop, because the destination goes with the state. After the pop, Top() is
    // the surrounding group.
    const Dest closing = Top().dest;
    stack_.pop_back();
    if (closing == Dest::FontTable) CommitFontName();
    if (closing == Dest::Picture && picture_) {
      if (Top().dest == Dest::Normal) AddPicture();
      picture_.reset();
    }
  }

  // ---- text -----------------------------------------------------------------

  void PlainByte(unsigned char c) {
    // A bare line break is only layout in RTF; it also does not count as a fallback character.
    if (c == '\r' || c == '\n') return;
    if (fallback_ > 0) {
      --fallback_;
      return;
    }
    switch (Top().dest) {
      case Dest::Skip:
        return;
      case Dest::FontTable:
        if (c == ';') CommitFontName();
        else fontNameBuf_.push_back(char16_t(Cp1252Unit(c)));
        return;
      case Dest::ColourTable:
        // The semicolon ends an entry, also an empty one, so position equals colour number:
        // "{\colortbl;\red255\green0\blue0;}" makes entry 0 automatic and entry 1 0xFF0000.
        if (c == ';') {
          colours_.push_back(pendingColour_);
          pendingColour_ = Colour{};
        }
        return;
      case Dest::Picture:
        PictureHex(c);
        return;
      case Dest::Normal:
        if (c == '\t') AddUnit(u'\t');
        else if (c >= 0x20) AddUnit(Cp1252Unit(c));
        return;
    }
  }

  static char16_t Cp1252Unit(unsigned char c) {
    const char32_t cp = Cp1252ToUnicode(c);
    return char16_t(cp == 0 ? c : cp);  // an undefined byte keeps its value, as the platform maps it
  }

  // Resolves the numbers of the current group to a font name and a colour. An unknown font gives
  // an empty name; a colour number outside the table, or one of an automatic entry, gives no
  // colour.
  CharFormat Effective() {
    CharFormat f = Top().chr;
    auto font = fonts_.find(Top().fontNumber);
    f.fontName = font != fonts_.end() ? font->second : std::string();
    const int cn = Top().colourNumber;
    if (cn >= 0 && cn < int(colours_.size()) && !colours_[cn].automatic) {
      f.hasColour = true;
      f.colour = colours_[cn].rgb;
    } else {
      f.hasColour = false;
      f.colour = 0;
    }
    return f;
  }

  void AddUnit(char16_t u) {
    if (u < 0x20 && u != '\t' && u != '\v') return;  // no other control character is text
    if (Top().dest == Dest::FontTable) {
      fontNameBuf_.push_back(u);
      return;
    }
    if (Top().dest != Dest::Normal) return;
    const CharFormat f = Effective();
    // The flush has to come before pendingFormat_ is replaced, as it labels the waiting text with
    // the old format. A surrogate pair split by a format change turns into two U+FFFD.
    if (!pendingText_.empty() && !(f == pendingFormat_)) FlushText();
    pendingFormat_ = f;
    pendingText_.push_back(u);
  }

  void FlushText() {
    if (pendingText_.empty()) return;
    Run r;
    r.format = pendingFormat_;
    r.text = Utf16ToUtf8(pendingText_);
    pendingText_.clear();
    current_.runs.push_back(std::move(r));
  }

  // The paragraph takes the alignment and indents in force at its end, so a \qc after its text
  // still counts. They stay in force for the next paragraph until \pard or another such word
  // changes them.
  void EndParagraph() {
    FlushText();
    current_.format = Top().para;
    current_.markFormat = Effective();
    paragraphs_.push_back(std::move(current_));
    // The moved-from paragraph is replaced, so the next one starts with no runs.
    current_ = Paragraph{};
  }

  // Runs after CloseGroup has popped the picture's group, so Effective() gives the format of the
  // text around the picture.
  void AddPicture() {
    PendingPicture& p = *picture_;
    Picture pic = std::move(p.pic);
    // A goal size wins over the pixel size, and the scale applies to either. 100 pixels make 1500
    // twips, at 50 percent 750; a metafile width of 2540 makes 1440 twips, one inch. With neither
    // size the result is 0, meaning unknown.
    auto twipsOf = [&](int goal, int pixels, int scale) -> int {
      long long t = 0;
      if (goal > 0) t = goal;
      // A metafile less than a twip wide still shows as one: a size that
      // rounded to nothing would read back, once written as a goal-less
      // picture, as pixels of 15 twips.
      else if (pixels > 0) t = p.metafileUnits ? std::max(1LL, (long long)pixels * 1440 / 2540) : (long long)pixels * 15;
      if (t <= 0) return 0;
      t = t * std::clamp(scale, 1, 10000) / 100;
      return int(std::clamp<long long>(t, 1, 31680 * 20));  // at most 22 metres of paper
    };
    pic.widthTwips = twipsOf(p.goalW, pic.pixelWidth, p.scaleX);
    pic.heightTwips = twipsOf(p.goalH, pic.pixelHeight, p.scaleY);
    // Text read before the picture must become a run first, or it would land behind it.
    FlushText();
    Run r;
    r.format = Effective();
    r.isPicture = true;
    r.picture = std::move(pic);
    current_.runs.push_back(std::move(r));
  }

  // Digits come high half first: '4' then 'D' give 0x4D. Anything that is no hex digit is passed
  // over without losing a waiting half.
  void PictureHex(unsigned char c) {
    const int v = HexValue(c);
    if (v < 0 || !picture_) return;
    if (picture_->hexNibble < 0) {
      picture_->hexNibble = v;
    } else {
      picture_->pic.data.push_back(uint8_t(picture_->hexNibble << 4 | v));
      picture_->hexNibble = -1;
    }
  }

  void CommitFontName() {
    if (fontNumber_ >= 0) {
      // Braces, backslashes and control characters cannot be written back
      // in a font table: a name never holds them.
      std::u16string kept;
      for (char16_t u : fontNameBuf_)
        if (u >= 0x20 && u != '{' && u != '}' && u != '\\' && u != ';') kept.push_back(u);
      std::string name = Utf16ToUtf8(kept);
      const auto b = name.find_first_not_of(' ');
      const auto e = name.find_last_not_of(' ');
      name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
      // An empty name never replaces one already stored. In "{\fonttbl\f0 Arial;}" the semicolon
      // stores "Arial", and the closing brace commits again with an empty buffer.
      if (!name.empty() || fonts_.find(fontNumber_) == fonts_.end()) fonts_[fontNumber_] = name;
    }
    // Cleared also when no \f has come yet, so stray text does not run into the first name.
    fontNameBuf_.clear();
  }

  // ---- control words and symbols ------------------------------------------

  void ControlSequence() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const unsigned char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
    std::string word = in_.substr(start, pos_ - start);
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;  // an over-long word is cut
    // Absent and 0 must stay apart: \b turns bold on, \b0 turns it off.
    std::optional<int> param;
    if (pos_ < in_.size() && (in_[pos_] == '-' || IsDigit(in_[pos_]))) {
      const bool negative = in_[pos_] == '-';
      if (negative) ++pos_;
      long long v = 0;
      bool any = false;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // Capped at 2^40 at each digit, so a number of any length cannot overflow; the clamp below
        // then brings it into int range.
        v = std::min<long long>(v * 10 + (in_[pos_] - '0'), 1LL << 40);
        ++pos_;
        any = true;
      }
      if (any || !negative) {
        v = negative ? -v : v;
        param = int(std::clamp<long long>(v, INT_MIN, INT_MAX));
      }
    }
    // One space ends the control word and is not text; a second one is.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // Handled ahead of the fallback count and the destination: the raw bytes may hold braces and
    // backslashes and have to be stepped over in every case.
    if (word == "bin") {
      Binary(param.value_or(0));
      return;
    }
    if (fallback_ > 0) {  // a control word stands for one fallback character
      --fallback_;
      return;
    }
    Word(word, param);
  }

  void Binary(int count) {
    // A negative count becomes 0 and one past the end is cut to the bytes left, so pos_ cannot
    // pass the end.
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), in_.size() - pos_);
    if (Top().dest == Dest::Picture && picture_)
      picture_->pic.data.insert(picture_->pic.data.end(), in_.begin() + pos_, in_.begin() + pos_ + n);
    pos_ += n;
  }

  void ControlSymbol(unsigned char c) {
    if (c == '\'') {
      int v = -1;
      if (pos_ + 1 < in_.size()) {
        const int h = HexValue(in_[pos_]), l = HexValue(in_[pos_ + 1]);
        if (h >= 0 && l >= 0) v = h << 4 | l;
      }
      // Without two hex digits only the quote is consumed, and what follows is read as usual.
      if (v >= 0) pos_ += 2;
      if (fallback_ > 0) {
        --fallback_;
        return;
      }
      if (v < 0) return;
      if (Top().dest == Dest::ColourTable || Top().dest == Dest::Picture) return;
      AddUnit(Cp1252Unit(uint8_t(v)));
      return;
    }
    if (c == '*') {
      // Judged by Word at the next control word of this group.
      Top().ignorable = true;
      return;
    }
    if (fallback_ > 0) {
      --fallback_;
      return;
    }
    switch (c) {
      case '\\': case '{': case '}':
        if (Top().dest == Dest::Picture) return;
        AddUnit(c);
        return;
      case '~': AddUnit(u'\u00A0'); return;
      case '_': AddUnit(u'\u2011'); return;
      // A backslash before a line break acts as \par. With CR LF the CR ends the paragraph and
      // PlainByte drops the LF, so there is only one.
      case '\r': case '\n':
        if (Top().dest == Dest::Normal) EndParagraph();
        return;
      case '\t': AddUnit(u'\t'); return;
      default: return;  // \- optional hyphen, \| \: and the unknown
    }
  }

  // Acts on one control word by destination first, then as text formatting. Switches such as \b
  // are on without a number or with any but 0. The reference s stays valid because nothing called
  // from here pushes or pops a state.
  void Word(const std::string& w, std::optional<int> param) {
    State& s = Top();
    // A group that began with \* and a word we do not read is skipped whole.
    if (s.ignorable) {
      s.ignorable = false;
      // \shppict is let in while its twin \nonshppict is a skipped destination, so a picture
      // stored in both forms arrives once.
      if (w != "shppict" && w != "fldrslt") {
        s.dest = Dest::Skip;
        return;
      }
    }
    if (s.dest == Dest::Skip) return;
    const int n = param.value_or(0);
    if (w == "u") {  // in the text and in font names
      // The number is a signed 16-bit value: -3913 + 65536 = 61623, which is U+F0B7.
      AddUnit(char16_t(n < 0 ? n + 65536 : n));
      fallback_ = s.uc;
      return;
    }
    if (w == "uc") {
      s.uc = std::clamp(n, 0, 10);
      return;
    }
    if (s.dest == Dest::FontTable) {
      if (w == "f") {
        // Stores the previous font first, in case its name had no semicolon; its number is about
        // to be overwritten.
        CommitFontName();
        fontNumber_ = n;
      }
      return;  // family, charset, pitch: the name is what counts
    }
    if (s.dest == Dest::ColourTable) {
      const uint32_t v = uint32_t(std::clamp(n, 0, 255));
      if (w == "red") pendingColour_.rgb = (pendingColour_.rgb & 0x00FFFF) | v << 16;
      else if (w == "green") pendingColour_.rgb = (pendingColour_.rgb & 0xFF00FF) | v << 8;
      else if (w == "blue") pendingColour_.rgb = (pendingColour_.rgb & 0xFFFF00) | v;
      else return;
      pendingColour_.automatic = false;
      return;
    }
    if (s.dest == Dest::Picture) {
      PictureWord(w, param);
      return;
    }
    // ---- the text itself ----
    if (w == "par" || w == "sect" || w == "page" || w == "row") EndParagraph();
    else if (w == "line") AddUnit(u'\v');
    else if (w == "tab" || w == "cell") AddUnit(u'\t');
    else if (w == "pard") s.para = ParaFormat{};
    else if (w == "plain") {
      s.chr = CharFormat{};
      // \plain returns to the document's default font, not to no font.
      s.fontNumber = defaultFont_;
      s.colourNumber = -1;
    } else if (w == "ql") s.para.align = Align::Left;
    else if (w == "qr") s.para.align = Align::Right;
    else if (w == "qc") s.para.align = Align::Center;
    else if (w == "qj") s.para.align = Align::Justify;
    else if (w == "fi") s.para.firstIndent = n;
    else if (w == "li" || w == "lin") s.para.leftIndent = n;
    else if (w == "ri" || w == "rin") s.para.rightIndent = n;
    else if (w == "b") s.chr.bold = !param || n != 0;
    else if (w == "i") s.chr.italic = !param || n != 0;
    else if (w == "strike" || w == "striked") s.chr.strike = !param || n != 0;
    else if (w == "ulnone") s.chr.underline = false;
    else if (w.rfind("ul", 0) == 0 && w.size() <= 8 && w != "ulc") s.chr.underline = !param || n != 0;
    else if (w == "fs") { if (n > 0) s.chr.halfPoints = std::min(n, 3276); }
    else if (w == "f") s.fontNumber = n;
    else if (w == "cf") s.colourNumber = n;
    else if (w == "super") s.chr.vertical = 1;
    else if (w == "sub") s.chr.vertical = -1;
    else if (w == "nosupersub") s.chr.vertical = 0;
    else if (w == "deff") {
      defaultFont_ = n;
      // In the document group \deff sets the font at once; in an inner group it does not override
      // a font already chosen.
      if (stack_.size() == 1 || s.fontNumber < 0) s.fontNumber = n;
    } else if (w == "fonttbl") s.dest = Dest::FontTable;
    else if (w == "colortbl") {
      s.dest = Dest::ColourTable;
      colours_.clear();
      pendingColour_ = Colour{};
    } else if (w == "pict") {
      s.dest = Dest::Picture;
      picture_ = PendingPicture{};
    } else if (IsSkippedDestination(w)) s.dest = Dest::Skip;
    else if (const char16_t u = Symbol(w)) AddUnit(u);
    // every other word is skipped
  }

  // Returns 0 for an unknown word, which the caller takes as no symbol.
  static char16_t Symbol(const std::string& w) {
    static const std::map<std::string, char16_t> kSymbols = {
        {"emdash", u'\u2014'},    {"endash", u'\u2013'},    {"bullet", u'\u2022'}, {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"emspace", u'\u2003'},   {"enspace", u'\u2002'},   {"qmspace", u'\u2005'}};
    auto it = kSymbols.find(w);
    return it == kSymbols.end() ? 0 : it->second;
  }

  // The words may come in any order, since the size is only worked out when the group closes.
  void PictureWord(const std::string& w, std::optional<int> param) {
    if (!picture_) return;
    PendingPicture& p = *picture_;
    const int n = param.value_or(0);
    if (w == "pngblip") p.pic.kind = PictureKind::Png;
    else if (w == "jpegblip") p.pic.kind = PictureKind::Jpeg;
    else if (w == "dibitmap") p.pic.kind = PictureKind::Dib;
    else if (w == "wmetafile" || w == "emfblip") {
      p.pic.kind = w == "emfblip" ? PictureKind::Emf : PictureKind::Wmf;
      p.metafileUnits = true;
    } else if (w == "pmmetafile" || w == "macpict") {
      p.pic.kind = PictureKind::Other;
      p.metafileUnits = true;
    } else if (w == "wbitmap") p.pic.kind = PictureKind::Other;
    else if (w == "picw") p.pic.pixelWidth = std::max(n, 0);
    else if (w == "pich") p.pic.pixelHeight = std::max(n, 0);
    else if (w == "picwgoal") p.goalW = std::max(n, 0);
    else if (w == "pichgoal") p.goalH = std::max(n, 0);
    else if (w == "picscalex") p.scaleX = n;
    else if (w == "picscaley") p.scaleY = n;
  }

  const std::string& in_;
  std::size_t pos_ = 0;
  std::vector<State> stack_;
  std::vector<Paragraph> paragraphs_;
  Paragraph current_;
  std::u16string pendingText_;
  // Means something only while pendingText_ is not empty.
  CharFormat pendingFormat_;
  int fallback_ = 0;  // fallback bytes still to skip after \uN
  std::map<int, std::string> fonts_;
  int fontNumber_ = -1;
  std::u16string fontNameBuf_;
  int defaultFont_ = 0;
  std::vector<Colour> colours_;
  Colour pendingColour_;
  std::optional<PendingPicture> picture_;
};

}  // namespace

// Input of blanks alone leaves i at the size, a position compare accepts; the answer is then
// false.
bool LooksLikeRtf(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t')) ++i;
  return bytes.compare(i, 5, "{\\rtf") == 0;
}

Document ReadRtf(const std::string& bytes) { return Reader(bytes).Read(); }

}  // namespace kalorvisto::rtf
