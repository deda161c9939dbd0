#include "xEmergencyProfile.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"

xMeshLabel* xEmergencyProfile::GetMeshLabel() const {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xMeshLabel*>(document->FindObject(createdId)) : nullptr;
}

QDomElement xEmergencyProfile::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("EmergencyProfile"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &createdId, 1);
  return element;
}

bool xEmergencyProfile::ReadData(const QDomElement& element, xLoadProject*) {
  if (element.tagName() == QLatin1String("CreatedId")) return ReadValues(element, &createdId, 1, 4);
  return true;
}
