/*
 * Builds a dump line by line in one string and copies it out whole or not at all. The record
 * number set last goes into the keys of the text, date and time lines that follow, so it must be
 * set before them.
 */
#include "DicomKeyValueText.h"

#include "DicomAttributes.h"

#include <cstring>

namespace vl::dicom {

// With record 3, "StudyDate" and "Year" give "StudyDateYear3".
std::string DicomKeyValueText::Key(const char* name, const char* part) const {
  std::string key = std::string(name) + part;
  if (record_ != 0) key += std::to_string(record_);
  return key;
}

// Takes the key as it stands, without adding the record number; the other Add methods pass it
// through Key first.
void DicomKeyValueText::AddLine(const std::string& key, const std::string& value) {
  text_ += key;
  text_ += '=';
  for (const char c : value) text_ += (c == '\n' || c == '\r' || c == '\0') ? ' ' : c;
  text_ += '\n';
}

void DicomKeyValueText::AddText(const char* key, const std::string& value) { AddLine(Key(key), value); }

void DicomKeyValueText::AddDate(const char* key, bool present, const std::string& value) {
  int year = 0, month = 0, day = 0;
  // One unreadable date empties all three lines, but they are still written, so the set of keys
  // stays the same.
  const bool ok = present && ParseDate(value, year, month, day);
  AddLine(Key(key, "Year"), ok ? std::to_string(year) : std::string());
  AddLine(Key(key, "Month"), ok ? std::to_string(month) : std::string());
  AddLine(Key(key, "Day"), ok ? std::to_string(day) : std::string());
}

void DicomKeyValueText::AddTime(const char* key, bool present, const std::string& value) {
  int hour = 0, minute = 0, second = 0;
  const bool ok = present && ParseTime(value, hour, minute, second);
  AddLine(Key(key, "Hour"), ok ? std::to_string(hour) : std::string());
  AddLine(Key(key, "Minute"), ok ? std::to_string(minute) : std::string());
  AddLine(Key(key, "Second"), ok ? std::to_string(second) : std::string());
}

bool DicomKeyValueText::CopyTo(char* target, int size) const {
  if (target == nullptr || size < 1) return false;
  // The NUL counts too: 9 characters need a size of 10.
  if (text_.size() + 1 > static_cast<size_t>(size)) {
    target[0] = '\0';
    return false;
  }
  std::memcpy(target, text_.c_str(), text_.size() + 1);
  return true;
}

}  // namespace vl::dicom
