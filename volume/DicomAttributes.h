#pragma once
// Small lookups of DICOM attribute values on DCMTK data sets, shared by the readers of this
// folder.  "Nested" lookups search the sequences too and take the first element found in
// depth-first order; the others look at the given item's own elements only.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dctagkey.h>

#include <string>

namespace vl::dicom {

enum class Scope { TopLevel, Nested };

// The whole value as stored (all values joined by backslashes); nullopt-like false when the
// attribute is absent or holds no text form (sequences).
bool FindText(DcmItem& item, const DcmTagKey& tag, Scope scope, std::string& value);

// The value, or an empty text when absent.
std::string Text(DcmItem& item, const DcmTagKey& tag, Scope scope);

// Value number `index` (0-based) as a double: binary floats and decimal strings directly,
// integer strings and binary integers converted.  False when absent or not a number.
bool FindNumber(DcmItem& item, const DcmTagKey& tag, unsigned long index, Scope scope, double& value);

// An unsigned 16-bit value (US); false when absent or of another kind.
bool FindUint16(DcmItem& item, const DcmTagKey& tag, Scope scope, uint16_t& value);

// Copies at most size - 1 bytes of `value` and a NUL into `target` (size >= 1).
void CopyText(const std::string& value, char* target, size_t size);

template <size_t N>
void CopyText(const std::string& value, char (&target)[N]) {
  CopyText(value, target, N);
}

// Parts of a DICOM date (the first value; the old dotted form is accepted too).
bool ParseDate(const std::string& value, int& year, int& month, int& day);

// Parts of a DICOM time (the first value; seconds truncated toward zero).
bool ParseTime(const std::string& value, int& hour, int& minute, int& second);

// Seconds of the day of a DICOM time, fractions kept.
bool ParseTimeOfDay(const std::string& value, double& seconds);

}  // namespace vl::dicom
