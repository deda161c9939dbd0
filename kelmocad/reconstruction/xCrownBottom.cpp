#include "xCrownBottom.h"

QDomElement xCrownBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownBottom"));
  parent.appendChild(element);
  WriteIds(doc, element);
  WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &stitchingOffset, 1);
  if (EmergencyProfile) EmergencyProfile->WriteData(doc, element, project);
  return element;
}

bool xCrownBottom::ReadData(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  if (!ReadId(element, known)) return false;
  if (!known && element.tagName() == QLatin1String("EmergencyProfile")) {
    auto profile = std::make_shared<xEmergencyProfile>();
    if (!ReadChildren(profile.get(), element, project, false)) return false;
    EmergencyProfile = std::move(profile);
    return true;
  }
  if (!known && element.tagName() == QLatin1String("StitchingOffset")) return ReadValues(element, &stitchingOffset, 1, 4);
  return true;
}
