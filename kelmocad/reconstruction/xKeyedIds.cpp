#include "xKeyedIds.h"

#include "xProjectElements.h"
#include "xSerialize.h"

#include <cstdint>

void WriteKeyedIds(QDomDocument& doc, QDomElement& element, const QString& list, const QString& entry,
                   const std::map<int, int>& ids) {
  if (ids.empty()) return;
  QDomElement holder = WriteCountElement(doc, element, list, static_cast<int>(ids.size()));
  for (const auto& e : ids) {
    const std::int32_t id = e.second;
    xSerialize::WriteArray32(doc, holder, entry, &id, 1).setAttribute(QStringLiteral("Key"), e.first);
  }
}

bool ReadKeyedId(const QDomElement& entry, std::map<int, int>& ids) {
  std::int32_t id = -1;
  if (!xSerialize::ReadValues(entry, &id, 1, 4)) return false;
  ids[entry.attribute(QStringLiteral("Key")).toInt()] = id;
  return true;
}
