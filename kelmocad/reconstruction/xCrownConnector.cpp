/*
 * Saves a connector's two crown ids and its on/off flag as children of one CrownConnector element,
 * and takes them back one child per call, matched by tag name.
 */
#include "xCrownConnector.h"

QDomElement xCrownConnector::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("CrownConnector"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("LeftId"), &LeftId, 1);
  WriteArray32(doc, element, QStringLiteral("RightId"), &RightId, 1);
  const char on = enabled ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Enabled"), &on, 1);
  return element;
}

bool xCrownConnector::ReadData(const QDomElement& element, xLoadProject*) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("LeftId")) return ReadValues(element, &LeftId, 1, 4);
  if (tag == QLatin1String("RightId")) return ReadValues(element, &RightId, 1, 4);
  if (tag == QLatin1String("Enabled")) {
    char on = 0;
    // A failed read returns before enabled changes; any nonzero byte counts as on.
    if (!ReadValues(element, &on, 1, 1)) return false;
    enabled = on != 0;
  }
  return true;
}
