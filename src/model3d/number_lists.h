#pragma once
// Number list texts such as "3,4,7-10,2": items separated by commas, each a
// number or a range a-b (ascending or descending), giving the node or category
// numbers in list order with duplicates kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model3d/data3d.h"

namespace kalorvisto {

// The largest number of numbers a list may expand to.
constexpr std::size_t kMaxListNumbers = 16'777'216;

// Why a list was refused.
enum class NumberListError {
  None,
  TwoHyphens,    // an item holds more than one '-' (text 790)
  BadCharacter,  // a character other than ',', '-' and the digits (text 791)
  Zero,          // a number is 0, or an item or range end is empty (text 792)
  TooLarge,      // a number above the largest allowed (text 793 " <= " max)
  TooMany,       // the list expands to more than kMaxListNumbers numbers
};

// Parses text; numbers 1..maxNumber are allowed. On success numbers holds the
// list (numbers.size() the count) and None is returned. Shows nothing.
NumberListError ParseNumberListQuiet(const std::string& text, uint32_t maxNumber, TNGelijk& numbers);

// The message of a refusal, in the current language ("" for None).
std::string NumberListMessage(NumberListError error, uint32_t maxNumber);

// Parses text and shows the message of a refusal (error box, OK). failed
// tells whether it was refused; numbers[0..lastIndex] hold the numbers.
void ParseNumberList(const std::string& text, uint32_t maxNumber, bool& failed, int& lastIndex, TNGelijk& numbers);

// The 3D view settings window's lists: nodes 1..NX·NY·NZ, categories
// 1..NCategorien of Data3D. (The category generation reads its node list
// against the mesh of the record it works on, with ParseNumberList.)
void ParseNodeNumberList(const std::string& text, bool& failed, int& lastIndex, TNGelijk& numbers);
void ParseCategoryNumberList(const std::string& text, bool& failed, int& lastIndex, TNGelijk& numbers);

}  // namespace kalorvisto
