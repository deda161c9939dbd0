#include "xImpressionShape.h"

QDomElement xImpressionShape::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("ImpressionShape"));
  parent.appendChild(element);
  return element;
}

bool xImpressionShape::ReadData(const QDomElement&, xLoadProject*) { return true; }

void xImpressionShape::AfterRead(xLoadProject*) { linked = true; }
