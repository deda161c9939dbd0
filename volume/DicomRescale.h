#pragma once
// The rescale of stored 16-bit pixel values by slope and intercept, as the volume keeps them.

#include "DicomExport.h"

#include <cstdint>

// Rewrites `count` signed 16-bit values in place: when the slope is not 0, the value times the
// slope, truncated toward zero, is stored back as 16 bits; then that value plus the intercept,
// truncated toward zero, is stored as 16 bits.  Both stores keep the low 16 bits of the result.
// Null values or a count below 1 do nothing.
VL_DICOM_EXPORT void RescaleShortIntData(int16_t* values, double slope, double intercept, int count);

namespace vl {

// One 16-bit word of the rescale above.  The word (and the intermediate word after the slope) is
// read as a signed value, or as an unsigned one for PET data, whose counts go above 32,767.
uint16_t RescaleDicomWord(uint16_t word, bool unsignedValues, double slope, double intercept);

}  // namespace vl
