/*
 * Reads the number in a form field strictly and words the refusal when there is none. FieldValue
 * turns away text that may group thousands before parsing it, while WrittenFieldValue skips that
 * test. A caller left without a value hands the same text to RefuseNoNumber, which repeats the
 * thousands test to choose between showing the possible readings and the plain refusal.
 */
#include "input/field_value.h"

#include <charconv>
#include <system_error>

#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtNotANumber = 9504;
constexpr int kTxtInputQuoted = 9505;          // + text + 9506 + reading + 9507 + reading + 9508
constexpr int kTxtReadsTwoWays = 9506;
constexpr int kTxtOr = 9507;
constexpr int kTxtTypeWithoutThousands = 9508;
constexpr int kTxtOnlyWithThousands = 9509;    // 9505 + text + this + reading + 9508


// The casts to unsigned keep bytes above 127, as in UTF-8 letters, from comparing as negative and
// being cut off.
std::string Trimmed(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// A reading as the user would type it: every digit it needs, the chosen
// separator, no thousands separators.
std::string Reading(double x) {
  char buf[40];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // with a point whatever the locale; hence the swap below.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
  for (char& c : s)
    if (c == '.') c = DecimalSeparator();
  return s;
}

// The refusal of a text that may group thousands; empty for any other.
std::string ThousandsRefusal(const std::string& text) {
  const std::optional<ThousandsReadings> r = ReadingsWithThousands(text);
  if (!r) return {};
  const std::string quoted = Txt(kTxtInputQuoted) + Trimmed(text);
  // "2.400" with the comma chosen reads as 2,4 or 2400, so both are offered.
  if (r->decimal)
    return quoted + Txt(kTxtReadsTwoWays) + Reading(*r->decimal) + Txt(kTxtOr) + Reading(r->grouped) +
           Txt(kTxtTypeWithoutThousands);
  return quoted + Txt(kTxtOnlyWithThousands) + Reading(r->grouped) + Txt(kTxtTypeWithoutThousands);
}

}  // namespace

std::optional<double> WrittenFieldValue(const std::string& text) { return NumberOfText(text); }

std::optional<double> FieldValue(const std::string& text) {
  if (ReadingsWithThousands(text)) return std::nullopt;
  return WrittenFieldValue(text);
}

void RefuseNoNumber(int refusalText) {
  ShowMessageBox(Txt(refusalText > 0 ? refusalText : kTxtNotANumber), MsgKind::Error, MbOK);
}

void RefuseNoNumber(const std::string& text, int refusalText) {
  const std::string readings = ThousandsRefusal(text);
  if (readings.empty()) RefuseNoNumber(refusalText);
  else ShowMessageBox(readings, MsgKind::Error, MbOK);
}

}  // namespace kalorvisto
