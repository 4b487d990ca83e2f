#pragma once
// The bilingual text table. Every text the user sees has an id n; its Dutch
// text sits at 10000 + n and its English text at 20000 + n. The table is
// compiled into the program from resources/texts*.tsv.
#include <initializer_list>
#include <string>

namespace kalorvisto {

constexpr int kDutchBase = 10000;
constexpr int kEnglishBase = 20000;

// The language base added to every id: 10000 Dutch, 20000 English. Set by
// ApplyLanguageTexts (and SetLanguage for the plain code and tests).
extern int LanguageBase;
// The user interface is Dutch.
extern bool IsDutch;

// Sets IsDutch and the matching LanguageBase.
void SetLanguage(bool dutch);

// The text at LanguageBase + id in the current language, UTF-8; empty when
// the id or its language is absent. Blanks are never trimmed.
std::string LoadTextTableEntry(int id);

// The text of an id in a given language, whatever the current one.
std::string TextIn(int id, bool dutch);

// Texts short for LoadTextTableEntry, as most callers want them.
inline std::string Txt(int id) { return LoadTextTableEntry(id); }

// text with %1, %2, … replaced by the arguments in turn (each mark once).
std::string FillIn(std::string text, std::initializer_list<std::string> args);

// A count as the texts write such numbers: from five digits on in groups of
// three, with the language's separator (Dutch 25.000.000, English
// 25,000,000); shorter ones as they are (1000).
std::string CountText(long long n);

// The refusal of the input forms' count fields of entries (the layers, the
// points of a layer table or a course table, the output times, the mesh
// blocks, the material categories, the wizard's volumes and the polygon
// points) for a typed count outside lo..hi, which leaves the count as it
// was: "The value entered n lies outside the range of lo to hi; nothing has
// been changed."
std::string CountOutOfRangeMessage(long long typed, int lo, int hi);

}  // namespace kalorvisto
