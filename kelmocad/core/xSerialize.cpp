/*
 * Stores arrays of numbers as XML elements holding a count and Base64 text, reads them back, and
 * walks a record's child elements. The three public writers differ only in the value width and
 * share WriteArray; the readers share Decode. ReadValues suits a caller that already knows the
 * count and has made room for it, while ReadIntArray takes the count from the element and sizes
 * the vector itself.
 */
#include "xSerialize.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

QDomElement WriteArray(QDomDocument& document, QDomElement& parent, const QString& name, const void* values,
                       int count, int width) {
  QDomElement element = document.createElement(name);
  element.setAttribute(QStringLiteral("Size"), QString::number(count));
  const int bytes = count > 0 ? count * width : 0;
  // fromRawData wraps the caller's memory without copying it, so `values` has to stay valid until
  // toBase64 has built its own text.
  const QByteArray raw = QByteArray::fromRawData(static_cast<const char*>(values), bytes);
  element.appendChild(document.createTextNode(QString::fromLatin1(raw.toBase64())));
  parent.appendChild(element);
  return element;
}

QByteArray Decode(const QDomElement& element) { return QByteArray::fromBase64(element.text().toLatin1()); }

}  // namespace

bool xSerialize::ReadChildren(xSerialize* record, const QDomElement& element, xLoadProject* project,
                              bool afterRead) {
  if (!record) return false;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!record->ReadData(child, project)) return false;
  if (afterRead) record->AfterRead(project);
  return true;
}

QDomElement xSerialize::WriteArray32(QDomDocument& document, QDomElement& parent, const QString& name,
                                     const void* values, int count) {
  return WriteArray(document, parent, name, values, count, 4);
}

QDomElement xSerialize::WriteArray64(QDomDocument& document, QDomElement& parent, const QString& name,
                                     const void* values, int count) {
  return WriteArray(document, parent, name, values, count, 8);
}

QDomElement xSerialize::WriteBytes(QDomDocument& document, QDomElement& parent, const QString& name,
                                   const void* values, int count) {
  return WriteArray(document, parent, name, values, count, 1);
}

std::int64_t xSerialize::ReadBase64Bytes(const QDomElement& element, void* destination, std::int64_t capacity) {
  const QByteArray bytes = Decode(element);
  // An element of 12 bytes read with capacity 8 stores 8 bytes but returns 12, which is how
  // ReadValues notices the excess. A negative capacity counts as 0.
  const std::int64_t stored = std::min<std::int64_t>(bytes.size(), std::max<std::int64_t>(capacity, 0));
  if (stored > 0 && destination) std::memcpy(destination, bytes.constData(), static_cast<size_t>(stored));
  return bytes.size();
}

bool xSerialize::ReadValues(const QDomElement& element, void* destination, int count, int width) {
  if (count < 0 || width <= 0) return false;
  // Widened before the multiplication, because count * width can exceed an int.
  const std::int64_t needed = static_cast<std::int64_t>(count) * width;
  return ReadBase64Bytes(element, destination, needed) == needed;
}

bool xSerialize::ReadIntArray(const QDomElement& element, std::vector<std::int32_t>& values) {
  if (!element.hasAttribute(QStringLiteral("Size"))) return false;
  bool number = false;
  const qlonglong size = element.attribute(QStringLiteral("Size")).toLongLong(&number);
  if (!number || size < 0) return false;
  const QByteArray bytes = Decode(element);
  // Dividing the byte count, rather than multiplying `size`, keeps a huge "Size" from overflowing:
  // 10 decoded bytes back at most 2 values.
  if (size > bytes.size() / 4) return false;
  values.resize(static_cast<size_t>(size));
  if (size > 0) std::memcpy(values.data(), bytes.constData(), static_cast<size_t>(size) * 4);
  return true;
}
