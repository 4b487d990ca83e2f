#pragma once
// The version check without the network: what an answer of the maker's web
// site means, the question that announces a newer version, and the web
// addresses of the maker (settings, with the build's values as defaults).
#include <cstddef>
#include <optional>
#include <string>

namespace kalorvisto {

// The largest answer the version check takes: a version file is a line or
// two, so anything larger is not one and is not read into memory.
constexpr std::size_t kMaxVersionFileBytes = std::size_t(64) << 10;

// The outcome of one check.
enum class VersionOutcome {
  NoConnection,  // no answer, a time-out, or an answer other than success
  Unreadable,    // the version file's first item is not a number
  Latest,        // the own version is not below the published one
  Newer,         // a newer version is published
};
struct VersionVerdict {
  VersionOutcome outcome = VersionOutcome::NoConnection;
  double published = 0;
};

// The first item of a version file as a decimal number with a point;
// none when the first item is not such a number.
std::optional<double> FirstNumberOfVersionFile(const std::string& text);

// Judges one answer: transferred says whether the transfer ended without an
// error or time-out, httpStatus is the server's status code. Only a success
// (2xx) is read as a version file: an error page is a failed check, never a
// version number.
VersionVerdict JudgeVersionAnswer(bool transferred, int httpStatus, const std::string& body,
                                  const std::string& ownVersion);

// The question of a newer version (texts 64, 65, 66) with the published
// number in 5 characters and 2 decimals.
std::string NewerVersionQuestion(double published, const std::string& ownVersion);

// Set when the user agreed to close the program to fetch a newer version;
// the status indicator stays as it is while it is set.
bool& ClosingForUpdate();

// ---- the maker's web addresses ----
// The site's base address, ending in "/" ("MakerWebSite").
std::string MakerWebSite();
// The maker's e-mail address ("MakerEmailAddress").
std::string MakerEmailAddress();
// The version file on the site and its local copy in the suite folder.
std::string VersionFileUrl();
std::string LocalVersionFile();
// The home page of the language: "IndexDutch.html" in Dutch, the root else.
std::string HomePageUrl(bool dutch);
// "mailto:" + address + "?Subject=" + text 727 + version + ")"; the subject
// is percent-encoded so that the link stays one link.
std::string FeedbackMailLink(const std::string& ownVersion);

}  // namespace kalorvisto
