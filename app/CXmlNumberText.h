#pragma once
// Number texts of CXml values, always in the C locale whatever the process locale is.

#include <string>

namespace vl {

// "%d" on a zero-terminated text: white space, an optional sign and decimal digits; the rest is
// ignored.  False without digits or outside the int range.
bool ReadIntText(const char* text, int& value);

// "%lg" on a zero-terminated text ('1,5' reads 1).  False when no number starts the text.
bool ReadDoubleText(const char* text, double& value);

// atof: the number the text starts with, 0 when there is none.
double ReadLeadingDouble(const char* text);

// Truncates toward zero and clamps to the int range (NaN gives 0).
int TruncateToInt(double value);

// "%d" and "%1.15g".
std::string IntText(int value);
std::string DoubleText(double value);

// Appends one number of a CXml array text with `digits` significant digits: fixed notation for
// 0.1 <= |x| < 10^digits and zero, exponent notation otherwise; trailing zeros of the fraction
// are dropped but the point stays ('1.', '0.5', '1.e+20'); a number whose digits all stand before
// the point gets none ('2147483647').
void AppendArrayNumber(std::string& out, double value, int digits);

}  // namespace vl
