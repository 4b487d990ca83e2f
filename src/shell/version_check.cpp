/*
 * Turns the answer to a version request into a verdict, words the question about a newer version,
 * and builds the maker's web and mail addresses. JudgeVersionAnswer sorts out failed transfers and
 * error statuses before FirstNumberOfVersionFile reads the body, then compares that number with
 * the own version. The addresses come from the settings with built-in defaults, and the URLs are
 * built on MakerWebSite, which sees to the closing slash.
 */
#include "shell/version_check.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {
constexpr const char* kDefaultSite = "https://www.kalorvisto.example/";
constexpr const char* kDefaultEmail = "info@kalorvisto.example";

std::string PercentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Goes byte by byte, so a two-byte UTF-8 character gives two escapes. The unsigned type keeps c
  // >> 4 within 0..15 and the argument of isalnum in its valid range.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::optional<double> FirstNumberOfVersionFile(const std::string& text) {
  std::size_t b = 0;
  // A byte-order mark may lead the file.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) b = 3;
  while (b < text.size() && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  // The item ends at the next white space; "12.50 beta" reads as 12.5.
  std::size_t e = b;
  while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e]))) ++e;
  if (b == e) return std::nullopt;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  if (*first == '+') ++first;
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole item has to be a number: "12.5a" and "12,5" are refused.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

VersionVerdict JudgeVersionAnswer(bool transferred, int httpStatus, const std::string& body,
                                  const std::string& ownVersion) {
  VersionVerdict v;
  // The verdict starts as NoConnection, so this return reports a failed check.
  if (!transferred || httpStatus < 200 || httpStatus > 299) return v;
  const std::optional<double> published = FirstNumberOfVersionFile(body);
  if (!published) {
    v.outcome = VersionOutcome::Unreadable;
    return v;
  }
  v.published = *published;
  // Equal numbers count as Latest.
  v.outcome = TextToNumber(ownVersion) < *published ? VersionOutcome::Newer : VersionOutcome::Latest;
  return v;
}

std::string NewerVersionQuestion(double published, const std::string& ownVersion) {
  char number[64];
  // Shorter numbers are padded on the left: 9.5 becomes " 9.50", 12.5 becomes "12.50".
  std::snprintf(number, sizeof number, "%5.2f", published);
  std::string n = number;
  for (char& c : n)
    if (c == '.') c = DecimalSeparator();
  return Txt(64) + ownVersion + "--" + Txt(65) + n + Txt(66);
}

bool& ClosingForUpdate() {
  // Starts false and lasts for the whole run; callers read and set it through the reference.
  static bool closing = false;
  return closing;
}

std::string MakerWebSite() {
  std::string site = ReadStringSetting("MakerWebSite", "MakerWebSite", kDefaultSite, kDefaultSite);
  if (site.empty()) site = kDefaultSite;
  // back() needs a text that is not empty, which the line above ensures.
  if (site.back() != '/') site += '/';
  return site;
}

std::string MakerEmailAddress() {
  std::string mail = ReadStringSetting("MakerEmailAddress", "MakerEmailAddress", kDefaultEmail, kDefaultEmail);
  return mail.empty() ? kDefaultEmail : mail;
}

std::string VersionFileUrl() { return MakerWebSite() + "VersieDravik.txt"; }

std::string LocalVersionFile() { return MapSystemFolder("C:\\Konstrav\\") + "VersieDravikCheck.txt"; }

std::string HomePageUrl(bool dutch) { return MakerWebSite() + (dutch ? "IndexDutch.html" : ""); }

std::string FeedbackMailLink(const std::string& ownVersion) {
  // Encoding turns a blank into %20 and an ampersand into %26, which would otherwise begin another
  // field of the link.
  return "mailto:" + MakerEmailAddress() + "?Subject=" + PercentEncode(Txt(727) + ownVersion + ")");
}

}  // namespace kalorvisto
