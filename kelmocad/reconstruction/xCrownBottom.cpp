#include "xCrownBottom.h"

QDomElement xCrownBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("CrownBottom"));
  parent.appendChild(element);
  WriteIds(doc, element);
  WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &stitchingOffset, 1);
  return element;
}

bool xCrownBottom::ReadData(const QDomElement& element, xLoadProject*) {
  bool known = false;
  if (!ReadId(element, known)) return false;
  if (!known && element.tagName() == QLatin1String("StitchingOffset")) return ReadValues(element, &stitchingOffset, 1, 4);
  return true;
}
