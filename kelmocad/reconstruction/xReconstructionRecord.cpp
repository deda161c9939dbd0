#include "xReconstructionRecord.h"

#include <cstdint>

QDomElement xReconstructionRecord::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(elementName);
  parent.appendChild(element);
  const std::int32_t kind = GetKind();
  WriteArray32(doc, element, QStringLiteral("Kind"), &kind, 1);
  return element;
}

bool xReconstructionRecord::ReadData(const QDomElement& element, xLoadProject*) {
  if (element.tagName() == QLatin1String("Kind")) {
    std::int32_t kind = 0;
    if (!ReadValues(element, &kind, 1, 4)) return false;
    SetKind(kind);
  }
  return true;
}
