#include "CXmlNumberText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace vl {
namespace {

// glibc's *_l conversions take the locale explicitly, so no thread's locale is switched.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

bool ReadIntText(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = strtol_l(text, &end, 10, CLocale());
  if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = int(parsed);
  return true;
}

bool ReadDoubleText(const char* text, double& value) {
  char* end = nullptr;
  const double parsed = strtod_l(text, &end, CLocale());
  if (end == text) return false;
  value = parsed;
  return true;
}

double ReadLeadingDouble(const char* text) { return strtod_l(text, nullptr, CLocale()); }

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(value);
}

std::string IntText(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string DoubleText(double value) {
  // to_chars with a precision formats as printf does in the C locale.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

void AppendArrayNumber(std::string& out, double value, int digits) {
  if (std::isnan(value)) {
    out += std::signbit(value) ? "-nan" : "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // Rounded to `digits` significant digits: "[-]d.ddd...e[+-]xx".
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, digits - 1);
  *result.ptr = '\0';
  const char* p = buffer;
  if (*p == '-') out += *p++;
  std::string mantissa;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  const int exponent = std::atoi(p + 1);  // to_chars writes "e+20" / "e-02"

  auto fraction = [](std::string s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
  };
  if (exponent >= -1 && exponent <= digits - 1) {
    if (exponent == -1) {
      out += "0.";
      out += fraction(mantissa);
    } else {
      out.append(mantissa, 0, size_t(exponent) + 1);
      if (exponent < digits - 1) {
        out += '.';
        out += fraction(mantissa.substr(size_t(exponent) + 1));
      }
    }
    return;
  }
  out += mantissa[0];
  out += '.';
  out += fraction(mantissa.substr(1));
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

}  // namespace vl
