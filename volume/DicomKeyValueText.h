#pragma once
// The key=value text of the DICOM dumps: one "key=value" line per attribute, dates and times
// split into numbered parts.  In a DICOMDIR dump each key carries the number of its directory
// record directly after its name (record 0 means no number).

#include <string>

namespace vl::dicom {

class DicomKeyValueText {
 public:
  void SetRecord(int record) { record_ = record; }

  // "key=value"; line breaks inside the value become blanks, so a value can never start a line
  // of its own (and pass for another key).
  void AddText(const char* key, const std::string& value);
  void AddLine(const std::string& key, const std::string& value);

  // "KeyYear=2019", "KeyMonth=8", "KeyDay=22"; empty values when absent or unreadable.
  void AddDate(const char* key, bool present, const std::string& value);

  // "KeyHour=7", "KeyMinute=5", "KeySecond=31"; empty values when absent or unreadable.
  void AddTime(const char* key, bool present, const std::string& value);

  const std::string& Text() const { return text_; }

  // Copies the text and its NUL into a buffer of `size` bytes; false (and an empty text, when
  // there is room for the NUL) when it does not fit.
  bool CopyTo(char* target, int size) const;

 private:
  std::string Key(const char* name, const char* part = "") const;

  int record_ = 0;
  std::string text_;
};

}  // namespace vl::dicom
