/*
 * Reads attribute values through DCMTK. The lookups and parsers report failure as false and leave
 * the caller's output untouched, so defaults set beforehand survive. The Find functions go from a
 * tag to a value; the Parse functions take text such as FindText delivers and split its first
 * value into date or time parts.
 */
#include "DicomAttributes.h"

#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcvrda.h>
#include <dcmtk/dcmdata/dcvrtm.h>
#include <dcmtk/ofstd/ofstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vl::dicom {

namespace {

// The element still belongs to the item, so the pointer must not be deleted or outlive it.
DcmElement* FindElement(DcmItem& item, const DcmTagKey& tag, Scope scope) {
  DcmElement* element = nullptr;
  if (item.findAndGetElement(tag, element, scope == Scope::Nested).bad()) return nullptr;
  return element;
}

// Without a backslash, find gives npos and substr keeps the whole text.
std::string FirstValue(const std::string& value) {
  return value.substr(0, value.find('\\'));
}

}  // namespace

bool FindText(DcmItem& item, const DcmTagKey& tag, Scope scope, std::string& value) {
  DcmElement* element = FindElement(item, tag, scope);
  if (element == nullptr) return false;
  OFString text;
  if (element->getOFStringArray(text).bad()) return false;
  value.assign(text.c_str(), text.length());
  return true;
}

// An absent attribute and an empty one look alike here; FindText tells them apart.
std::string Text(DcmItem& item, const DcmTagKey& tag, Scope scope) {
  std::string value;
  FindText(item, tag, scope, value);
  return value;
}

bool FindNumber(DcmItem& item, const DcmTagKey& tag, unsigned long index, Scope scope, double& value) {
  DcmElement* element = FindElement(item, tag, scope);
  // A number element without a value has a multiplicity of 0, so even index 0 fails here.
  if (element == nullptr || index >= element->getVM()) return false;
  Float64 f64 = 0;
  if (element->getFloat64(f64, index).good()) {
    value = f64;
    return true;
  }
  Float32 f32 = 0;
  if (element->getFloat32(f32, index).good()) {
    value = f32;
    return true;
  }
  // Integer strings and binary integers: read the text form of that value (C locale).
  OFString text;
  if (element->getOFString(text, index).bad()) return false;
  OFBool ok = OFFalse;
  // The flag separates a real 0 from text that is no number.
  const double parsed = OFStandard::atof(text.c_str(), &ok);
  if (!ok) return false;
  value = parsed;
  return true;
}

bool FindUint16(DcmItem& item, const DcmTagKey& tag, Scope scope, uint16_t& value) {
  Uint16 v = 0;
  if (item.findAndGetUint16(tag, v, 0, scope == Scope::Nested).bad()) return false;
  value = v;
  return true;
}

void CopyText(const std::string& value, char* target, size_t size) {
  if (target == nullptr || size == 0) return;
  // One byte is kept for the NUL: a size of 8 takes at most 7 bytes of the value.
  const size_t n = std::min(value.size(), size - 1);
  std::memcpy(target, value.data(), n);
  target[n] = '\0';
}

bool ParseDate(const std::string& value, int& year, int& month, int& day) {
  OFDate date;
  if (DcmDate::getOFDateFromString(OFString(FirstValue(value).c_str()), date).bad()) return false;
  year = static_cast<int>(date.getYear());
  month = static_cast<int>(date.getMonth());
  day = static_cast<int>(date.getDay());
  return true;
}

bool ParseTime(const std::string& value, int& hour, int& minute, int& second) {
  OFTime time;
  if (DcmTime::getOFTimeFromString(OFString(FirstValue(value).c_str()), time).bad()) return false;
  hour = static_cast<int>(time.getHour());
  minute = static_cast<int>(time.getMinute());
  // The seconds come with their fraction, so "101530.75" gives 30.
  second = static_cast<int>(std::floor(time.getSecond()));
  return true;
}

bool ParseTimeOfDay(const std::string& value, double& seconds) {
  OFTime time;
  if (DcmTime::getOFTimeFromString(OFString(FirstValue(value).c_str()), time).bad()) return false;
  // Counted from midnight: "101530.5" gives 36000 + 900 + 30.5 = 36930.5.
  seconds = time.getTimeInSeconds();
  return true;
}

}  // namespace vl::dicom
