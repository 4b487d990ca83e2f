#include "shell/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/settings.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr double kZeroThreshold = 1e-28;
// "outside the range of numbers": a message's word for a value beyond them.
constexpr int kOutsideTheNumbersText = 5600;
constexpr const char* kStartNumberChars = " +,-.0123456789Ee";

char gLocaleSeparator = '.';
char gDecimalSeparator = '.';
std::string gNumberChars = kStartNumberChars;
const std::string kIntegerChars = " 0123456789";

NumberFormatSettingsTyp gSettings;
std::function<void()> gRefresh;

// A finite, non-negative value as decimal digits: value = 0.d1d2d3... x 10^exp
// with d1 not zero; no digits for zero. Seventeen significant digits identify
// every Double; the rounding to fewer digits then works on this decimal text
// with halves going up, so 0.125 with two decimals gives 0.13.
struct Decimal {
  std::string digits;
  int exp = 0;
};

Decimal ToDecimal(double v) {
  Decimal d;
  if (v == 0) return d;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16e", v);
  // d.dddddddddddddddde[+-]XX
  d.digits += buf[0];
  const char* p = buf + 2;
  while (*p >= '0' && *p <= '9') d.digits += *p++;
  d.exp = std::atoi(p + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the first n significant digits, rounding half up; n may be 0 or
// negative (the value lies below the last kept place).
Decimal RoundDigits(Decimal d, int n) {
  if (n >= static_cast<int>(d.digits.size())) return d;
  if (n < 0) return Decimal{};
  bool up = d.digits[n] >= '5';
  d.digits.resize(n);
  if (up) {
    int i = n - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      if (d.digits.empty()) d.digits = "1";
      ++d.exp;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
  return d;
}

char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string ExponentText(int e, int minDigits, bool plusSign) {
  std::string digits = std::to_string(std::abs(e));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return (e < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

std::string NonFinite(double x) { return std::isnan(x) ? "NAN" : (x < 0 ? "-INF" : "INF"); }

// The exponent patterns by width code: decimals of the mantissa and the
// least number of exponent digits.
bool ExponentPattern(int code, int& decimals, int& expDigits) {
  if (code >= 4 && code <= 7) { decimals = 1; expDigits = 2; return true; }
  switch (code) {
    case 8: decimals = 2; expDigits = 1; return true;
    case 9: decimals = 2; expDigits = 2; return true;
    case 10: decimals = 3; expDigits = 2; return true;
    case 11: decimals = 4; expDigits = 2; return true;
    case 12: decimals = 5; expDigits = 2; return true;
    case 13: decimals = 6; expDigits = 2; return true;
    default: return false;
  }
}

std::string FormatExponent(double x, int code) {
  int decimals, expDigits;
  if (!ExponentPattern(code, decimals, expDigits)) return "0";
  if (!std::isfinite(x)) return NonFinite(x);
  Decimal r = RoundDigits(ToDecimal(std::fabs(x)), 1 + decimals);
  std::string s(1, x < 0 ? '-' : ' ');
  s += DigitAt(r, 0);
  s += gDecimalSeparator;
  for (int i = 1; i <= decimals; ++i) s += DigitAt(r, i);
  s += 'E';
  s += ExponentText(r.digits.empty() ? 0 : r.exp - 1, expDigits, true);
  return s;
}

std::string FormatFixed(double x, int decimals) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (decimals < 0) decimals = 0;
  Decimal d = ToDecimal(std::fabs(x));
  Decimal r = RoundDigits(d, d.exp + decimals);
  std::string s;
  if (x < 0 && !r.digits.empty()) s += '-';
  if (r.exp > 0) {
    for (int i = 0; i < r.exp; ++i) s += DigitAt(r, i);
  } else {
    s += '0';
  }
  if (decimals > 0) {
    s += gDecimalSeparator;
    for (int i = 0; i < decimals; ++i) s += DigitAt(r, r.exp + i);
  }
  return s;
}

std::string FormatGeneral(double x, int precision) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (precision > 18) precision = 15;
  if (precision < 1) precision = 1;
  Decimal r = RoundDigits(ToDecimal(std::fabs(x)), precision);
  if (r.digits.empty()) return "0";
  std::string s = x < 0 ? "-" : "";
  const int n = static_cast<int>(r.digits.size());
  if (r.exp >= -3 && r.exp <= precision) {
    if (r.exp > 0) {
      for (int i = 0; i < r.exp; ++i) s += DigitAt(r, i);
      if (n > r.exp) s += gDecimalSeparator + r.digits.substr(r.exp);
    } else {
      s += '0';
      s += gDecimalSeparator;
      s.append(-r.exp, '0');
      s += r.digits;
    }
  } else {
    s += r.digits[0];
    if (n > 1) s += gDecimalSeparator + r.digits.substr(1);
    s += 'E';
    s += ExponentText(r.exp - 1, 3, false);
  }
  return s;
}

std::string Pad(std::string s, int width, bool left) {
  if (width > static_cast<int>(s.size())) {
    std::string blanks(width - s.size(), ' ');
    s = left ? s + blanks : blanks + s;
  }
  return s;
}

std::string ZeroText(int code) {
  const char* tail = nullptr;
  if (code >= 4 && code <= 7) tail = "0E+00";
  else if (code == 8 || code == 9) tail = "00E+00";
  else if (code == 10) tail = "000E+00";
  else if (code == 11) tail = "0000E+00";
  else if (code == 12) tail = "00000E+00";
  else if (code == 13) tail = "000000E+00";
  if (tail == nullptr) return "0";
  return std::string(" 0") + gDecimalSeparator + tail;
}

// The characters of typed numbers once a conversion or a settings load has
// fixed the separator. Both separators stay allowed, whichever is chosen: the
// reading takes either as the decimal separator, whereas dropping the other
// one while typing would make "0.05" typed with the comma chosen read as 5.
void SetNumberChars(bool withHash) { gNumberChars = withHash ? " #+,-.0123456789Ee" : kStartNumberChars; }

bool Allowed(const std::string& set, char c) {
  return static_cast<unsigned char>(c) < 0x80 && set.find(c) != std::string::npos;
}

// The standard conversion with the current separator: optional sign, digits
// with at most one separator, an optional exponent with at least one digit.
bool ParseNumber(const std::string& t, double& value) {
  std::string plain;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') plain += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool separatorSeen = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      ++mantissaDigits;
    } else if (c == gDecimalSeparator && !separatorSeen) {
      plain += '.';
      separatorSeen = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    int expDigits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits) plain += t[i];
    if (expDigits == 0) return false;
  }
  if (i != t.size()) return false;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is below the zero threshold anyway; too large is
    // a failure like any other.
    std::size_t e = plain.find('e');
    if (e != std::string::npos && plain.find('-', e) != std::string::npos) {
      value = 0;
      return true;
    }
    return false;
  }
  return ec == std::errc() && ptr == plain.data() + plain.size() && std::isfinite(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks and control characters around it.
std::string_view Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string_view(s.data() + b, e - b);
}

int InRangeOrDefault(int value, int low, int high, int dflt) { return value >= low && value <= high ? value : dflt; }

}  // namespace

char DecimalSeparator() { return gDecimalSeparator; }

char LocaleSeparator() { return gLocaleSeparator; }

void SetLocaleSeparator(char c) {
  // Number text knows the point and the comma only; a locale with another
  // separator writes the point.
  gLocaleSeparator = c == ',' ? ',' : '.';
  if (gSettings.DecimalSeparatorChoice != 1 && gSettings.DecimalSeparatorChoice != 2)
    gDecimalSeparator = gLocaleSeparator;
}

const std::string& NumberChars() { return gNumberChars; }

const std::string& IntegerChars() { return kIntegerChars; }

NumberFormatSettingsTyp& NumberFormatSettings() { return gSettings; }

double TextToNumber(const std::string& s) {
  gNumberChars = " #+,-.0123456789Ee";
  const double result = NumberOfText(s).value_or(0.0);
  SetNumberChars(true);
  return result;
}

std::optional<double> NumberOfText(const std::string& s) {
  // Either separator is the decimal one: the first of the other becomes the
  // chosen one, and a second separator of either kind reads as no number.
  std::string t(Trimmed(s));
  const char other = gDecimalSeparator == '.' ? ',' : '.';
  if (const std::size_t at = t.find(other); at != std::string::npos) t[at] = gDecimalSeparator;
  double value = 0;
  if (!ParseNumber(t, value)) return std::nullopt;
  return std::fabs(value) < kZeroThreshold ? 0.0 : value;
}

std::optional<ThousandsReadings> ReadingsWithThousands(const std::string& s) {
  const std::string_view t = Trimmed(s);
  const char chosen = gDecimalSeparator;
  const char other = chosen == '.' ? ',' : '.';
  std::size_t i = 0;
  std::string sign;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') sign = "-";
    ++i;
  }
  // One to three leading digits; a fourth makes no group of thousands.
  const std::size_t lead = i;
  while (i < t.size() && IsDigit(t[i]) && i - lead < 4) ++i;
  if (i == lead || i - lead > 3 || t[lead] == '0') return std::nullopt;
  const std::string_view leading = t.substr(lead, i - lead);
  std::string groups;
  while (i < t.size() && t[i] == other) {
    if (i + 4 > t.size() || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2]) || !IsDigit(t[i + 3])) return std::nullopt;
    groups.append(t.substr(i + 1, 3));
    i += 4;
  }
  if (groups.empty()) return std::nullopt;
  std::string fraction;
  const bool decimalPart = i < t.size() && t[i] == chosen;
  if (decimalPart)
    for (++i; i < t.size() && IsDigit(t[i]); ++i) fraction += t[i];
  if (i != t.size()) return std::nullopt;
  auto read = [](const std::string& text, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
  };
  ThousandsReadings r;
  if (!read(sign + std::string(leading) + groups + (fraction.empty() ? "" : "." + fraction), r.grouped))
    return std::nullopt;
  double value = 0;
  if (groups.size() == 3 && !decimalPart && read(sign + std::string(leading) + "." + groups, value)) r.decimal = value;
  return r;
}

void FormatNumber(double x, int widthCode, int width, int decimals, std::string& s) {
  // A format outside its range would leave the caller's old text standing;
  // it takes the default, the exponent format.
  const int format = InRangeOrDefault(gSettings.OutputFormat, 0, 2, 0);
  switch (format) {
    case 0:
      s = FormatExponent(x, widthCode);
      if (x == 0) s = ZeroText(widthCode);
      break;
    case 1:
      s = Pad(FormatFixed(x, decimals), width, gSettings.AlignLeft);
      break;
    case 2:
      s = Pad(FormatGeneral(x, decimals), width, gSettings.AlignLeft);
      break;
  }
}

std::string FormatNumber(double x, int widthCode, int width, int decimals) {
  std::string s;
  FormatNumber(x, widthCode, width, decimals, s);
  return s;
}

std::string NumberForMessage(double x, int widthCode, int width, int decimals) {
  if (!std::isfinite(x)) return Txt(kOutsideTheNumbersText);
  const std::string s = FormatNumber(x, widthCode, width, decimals);
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return s;
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

NumberPattern PatternShowingEach(const std::vector<double>& values, NumberPattern pattern) {
  auto showsEach = [&values](const NumberPattern& p) {
    return std::all_of(values.begin(), values.end(), [&p](double v) {
      const double read = TextToNumber(FormatNumber(v, p.widthCode, p.width, p.decimals));
      return std::fabs(read - v) <= 1e-9 * std::max(std::fabs(v), 1.0);
    });
  };
  if (showsEach(pattern)) return pattern;
  NumberPattern p = pattern;
  if (InRangeOrDefault(gSettings.OutputFormat, 0, 2, 0) == 0) {
    // Width codes 9..13 hold 2..6 decimals of the mantissa.
    int decimals = 0, expDigits = 0;
    if (!ExponentPattern(pattern.widthCode, decimals, expDigits)) decimals = 0;
    for (int d = std::max(decimals + 1, 2); d <= 6; ++d) {
      p.widthCode = 7 + d;
      if (showsEach(p)) break;
    }
  } else {
    const int most = gSettings.OutputFormat == 1 ? 6 : 7;
    for (int d = pattern.decimals + 1; d <= most; ++d) {
      p.decimals = d;
      if (showsEach(p)) break;
    }
  }
  return p;
}

void StripToNumberChars(std::string& s) {
  std::string kept;
  for (char c : s) {
    if (Allowed(gNumberChars, c)) kept += c;
  }
  s = std::move(kept);
}

void StripToIntegerChars(std::string& s) {
  std::string kept;
  for (char c : s) {
    if (Allowed(kIntegerChars, c)) kept += c;
  }
  s = std::move(kept);
}

void ApplyNumberFormatSettings() {
  // Values outside their range take their defaults rather than leaving the
  // separator or the format of before in force.
  gSettings.OutputFormat = InRangeOrDefault(gSettings.OutputFormat, 0, 2, 0);
  gSettings.DecimalSeparatorChoice = InRangeOrDefault(gSettings.DecimalSeparatorChoice, 0, 2, 0);
  switch (gSettings.DecimalSeparatorChoice) {
    case 1: gDecimalSeparator = '.'; break;
    case 2: gDecimalSeparator = ','; break;
    default: gDecimalSeparator = gLocaleSeparator; break;
  }
  SetNumberChars(false);
}

void SetNumberFormatRefresh(std::function<void()> refresh) { gRefresh = std::move(refresh); }

void LoadNumberFormatSettings() {
  gSettings.OutputFormat = ReadIntSetting("UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat", 0, 0);
  gSettings.AlignLeft = ReadBoolSetting("Uitlijnen", "Uitlijnen", true, true);
  gSettings.DecimalSeparatorChoice = ReadIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", 0, 0);
  ApplyNumberFormatSettings();
  if (gRefresh) gRefresh();
}

void SaveNumberFormatSettings() {
  gSettings.OutputFormat = InRangeOrDefault(gSettings.OutputFormat, 0, 2, 0);
  gSettings.DecimalSeparatorChoice = InRangeOrDefault(gSettings.DecimalSeparatorChoice, 0, 2, 0);
  WriteIntSetting("UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat", gSettings.OutputFormat);
  WriteBoolSetting("Uitlijnen", "Uitlijnen", gSettings.AlignLeft);
  WriteIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", gSettings.DecimalSeparatorChoice);
  ApplyNumberFormatSettings();
  if (gRefresh) gRefresh();
}

void ResetNumberText() {
  gSettings = NumberFormatSettingsTyp{};
  gLocaleSeparator = '.';
  gDecimalSeparator = '.';
  gNumberChars = kStartNumberChars;
  gRefresh = nullptr;
}

}  // namespace kalorvisto
