#include "xCrownShrink.h"

QDomElement xCrownShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownShrink"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ShrinkedId"), &ShrinkedId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownShrinkId"), &CrownShrinkId, 1);
  if (Secondary) Secondary->WriteData(doc, element, project);
  return element;
}

bool xCrownShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkedId")) return ReadValues(element, &ShrinkedId, 1, 4);
  if (tag == QLatin1String("CrownShrinkId")) return ReadValues(element, &CrownShrinkId, 1, 4);
  if (tag == QLatin1String("CrownShrink")) {
    Secondary = std::make_unique<xCrownShrink>();
    return ReadChildren(Secondary.get(), element, project, false);
  }
  return true;
}
