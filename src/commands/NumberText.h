#pragma once

// The numbers of the parameters dialog as text and back. Reading is the same whatever the
// system's locale: the decimal point is always ".".

#include <cstdint>
#include <string>
#include <string_view>

namespace foliant {

// Decimal digits with no grouping, after a space for zero or more and "-" below zero.
std::string NumberToText(std::int64_t value);

// The number at the start of text; spaces, tabs and line feeds are skipped wherever they stand,
// reading stops at the first character that cannot continue the number, and a text without a
// number reads as 0. A number too large for a double reads as an infinity.
double TextToNumber(std::string_view text);

// value rounded to the nearest whole number, half-way to the even neighbour; false when the
// result is outside [low, high] or value is not a number.
bool RoundToField(double value, std::int64_t low, std::int64_t high, std::int64_t& out);

} // namespace foliant
