#include "DicomRescale.h"

#include <cmath>

namespace vl {

namespace {

// The low 16 bits of the truncated value, defined for every double (NaN and infinities give 0),
// where a plain conversion of an out-of-range double would be undefined.
uint16_t Low16(double value) {
  if (!std::isfinite(value)) return 0;
  const double wrapped = std::fmod(std::trunc(value), 65536.0);  // exact, in (-65536, 65536)
  return static_cast<uint16_t>(static_cast<int32_t>(wrapped) & 0xFFFF);
}

double Read(uint16_t word, bool unsignedValues) {
  return unsignedValues ? static_cast<double>(word) : static_cast<double>(static_cast<int16_t>(word));
}

}  // namespace

uint16_t RescaleDicomWord(uint16_t word, bool unsignedValues, double slope, double intercept) {
  if (slope != 0.0) word = Low16(Read(word, unsignedValues) * slope);
  return Low16(Read(word, unsignedValues) + intercept);
}

}  // namespace vl

void RescaleShortIntData(int16_t* values, double slope, double intercept, int count) {
  if (values == nullptr) return;
  for (int i = 0; i < count; ++i) {
    values[i] = static_cast<int16_t>(vl::RescaleDicomWord(static_cast<uint16_t>(values[i]), false, slope, intercept));
  }
}
