#include "input/field_value.h"

#include <charconv>
#include <cmath>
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

bool Digit(char c) { return c >= '0' && c <= '9'; }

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
  if (r->decimal)
    return quoted + Txt(kTxtReadsTwoWays) + Reading(*r->decimal) + Txt(kTxtOr) + Reading(r->grouped) +
           Txt(kTxtTypeWithoutThousands);
  return quoted + Txt(kTxtOnlyWithThousands) + Reading(r->grouped) + Txt(kTxtTypeWithoutThousands);
}

}  // namespace

std::optional<double> WrittenFieldValue(const std::string& text) {
  const std::string t = Trimmed(text);
  // The form TextToNumber reads: a sign, digits with one separator (either
  // one), an exponent with digits.
  std::string plain;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') plain += '-';
    ++i;
  }
  int digits = 0;
  bool separator = false;
  for (; i < t.size(); ++i) {
    if (Digit(t[i])) {
      plain += t[i];
      ++digits;
    } else if ((t[i] == '.' || t[i] == ',') && !separator) {
      plain += '.';
      separator = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    int exponentDigits = 0;
    for (; i < t.size() && Digit(t[i]); ++i, ++exponentDigits) plain += t[i];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Too small to hold is 0 for TextToNumber too; too large is no value.
  const bool tooSmall = ec == std::errc::result_out_of_range && plain.find("e-") != std::string::npos;
  if (!tooSmall && (ec != std::errc() || !std::isfinite(value))) return std::nullopt;
  return TextToNumber(t);
}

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
