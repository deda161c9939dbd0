#pragma once
// xSerialize: the read/write interface of every persistent CAD record.  WriteData appends the
// record's element under a parent and returns it; ReadData restores the record from one child
// element of its own element (false stops the whole load); AfterRead runs once after all child
// elements of the record were read, when the reader asks for it.
//
// The helpers write and read the project's array elements: element name, attribute "Size" (the
// number of values) and as text the Base64 of the values' raw little-endian bytes.

#include <QDomDocument>
#include <QDomElement>

#include <cstdint>
#include <vector>

class xLoadProject;
class xSaveProject;

class xSerialize {
 public:
  virtual ~xSerialize() = default;
  virtual bool ReadData(const QDomElement& element, xLoadProject* project) = 0;
  virtual QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) = 0;
  virtual void AfterRead(xLoadProject* /*project*/) {}

  // Calls record->ReadData for every child element of `element` in document order (other child
  // nodes are skipped); false at the first child that fails.  When all succeeded and `afterRead`
  // is set, calls record->AfterRead.
  static bool ReadChildren(xSerialize* record, const QDomElement& element, xLoadProject* project, bool afterRead);
  // The same for this record, with AfterRead.
  bool ReadChildren(const QDomElement& element, xLoadProject* project) {
    return ReadChildren(this, element, project, true);
  }

  // Array elements of 4-byte values (int32, float32), 8-byte values (int64, float64) and bytes.
  static QDomElement WriteArray32(QDomDocument& document, QDomElement& parent, const QString& name,
                                  const void* values, int count);
  static QDomElement WriteArray64(QDomDocument& document, QDomElement& parent, const QString& name,
                                  const void* values, int count);
  static QDomElement WriteBytes(QDomDocument& document, QDomElement& parent, const QString& name,
                                const void* values, int count);

  // Decodes the element's Base64 text into `destination`, storing at most `capacity` bytes (the
  // room the caller made for the element's values); characters outside the Base64 alphabet are
  // ignored.  Returns the number of bytes decoded (which may be more than were stored).
  static std::int64_t ReadBase64Bytes(const QDomElement& element, void* destination, std::int64_t capacity);
  // Reads exactly `count` values of `width` bytes; false when the element decodes to fewer or to
  // more (a damaged element that would not fit its member fails instead of being cut short).
  static bool ReadValues(const QDomElement& element, void* destination, int count, int width);
  // The int32 values of an array element, as many as its "Size" says.  False, `values` unchanged,
  // when "Size" is missing, not a number, negative or more than the text holds: nothing is
  // allocated for a size the data does not back.
  static bool ReadIntArray(const QDomElement& element, std::vector<std::int32_t>& values);
};
