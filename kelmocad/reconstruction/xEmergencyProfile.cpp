#include "xEmergencyProfile.h"

#include "xBottomSurface.h"
#include "xLoopStitcher.h"
#include "xMeshLabel.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xEmergencyProfile::xEmergencyProfile() : profileMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xEmergencyProfile::xEmergencyProfile(vtkPoints* borderPoints, vtkPoints* linePoints, const float direction[3])
    : xEmergencyProfile() {
  xLoopStitcher(direction, true, true).StitchRows(borderPoints, linePoints, profileMesh);
}

xEmergencyProfile::~xEmergencyProfile() = default;

xMeshLabel* xEmergencyProfile::GetMeshLabel() const { return FindDocumentMesh(createdId); }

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
