#include "xAbutmentParametric.h"

QDomElement xAbutmentParametric::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(GetElementName());
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ObjectId"), &objectId, 1);
  return element;
}

bool xAbutmentParametric::ReadData(const QDomElement& element, xLoadProject*) {
  if (element.tagName() == QLatin1String("ObjectId")) return ReadValues(element, &objectId, 1, 4);
  return true;
}
