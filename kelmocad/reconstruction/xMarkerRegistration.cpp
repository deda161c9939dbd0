#include "xMarkerRegistration.h"

#include "xVectorEntry.h"

#include <cstdint>

QDomElement xMarkerRegistration::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("MarkerRegistration"));
  parent.appendChild(element);
  const std::int32_t upper = upperJaw ? 1 : 0, done = registered ? 1 : 0;
  WriteArray32(doc, element, QStringLiteral("UpperJaw"), &upper, 1);
  WriteArray32(doc, element, QStringLiteral("Registered"), &done, 1);
  WriteVec3Element(doc, element, QStringLiteral("Position"), position);
  WriteVec3Element(doc, element, QStringLiteral("Direction"), direction);
  return element;
}

bool xMarkerRegistration::ReadData(const QDomElement& element, xLoadProject*) {
  const QString tag = element.tagName();
  std::int32_t value = 0;
  if (tag == QLatin1String("UpperJaw") || tag == QLatin1String("Registered")) {
    if (!ReadValues(element, &value, 1, 4)) return false;
    (tag == QLatin1String("UpperJaw") ? upperJaw : registered) = value != 0;
    return true;
  }
  float* target = tag == QLatin1String("Position") ? position.data()
                  : tag == QLatin1String("Direction") ? direction.data() : nullptr;
  if (!target) return true;
  xVectorEntry entry(target);
  return ReadChildren(&entry, element, nullptr, false);
}
