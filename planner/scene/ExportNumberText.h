#pragma once
// Number text for the export files, always with a decimal point: the program runs with the
// user's locale (a German one prints 1,5 through printf), while STL and OBJ readers expect 1.5.
// std::to_chars formats as printf does in the "C" locale, without touching the process locale.

#include <charconv>
#include <string>

namespace exporttext {

// printf "%g" (six significant digits).
inline void AppendG(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
  out.append(buffer, result.ptr);
}

// printf "%f" (six decimals).
inline void AppendF(std::string& out, double value) {
  char buffer[352];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
  out.append(buffer, result.ptr);
}

// printf "%e" (six decimals, at least two exponent digits).
inline void AppendE(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 6);
  out.append(buffer, result.ptr);
}

// printf "%i".
inline void AppendI(std::string& out, long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, result.ptr);
}

}  // namespace exporttext
