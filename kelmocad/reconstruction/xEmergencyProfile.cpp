#include "xEmergencyProfile.h"

#include "xBottomSurface.h"
#include "xLoadProject.h"
#include "xBoundaryStitcher.h"
#include "xMeshLabel.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xEmergencyProfile::xEmergencyProfile() : profileMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xEmergencyProfile::xEmergencyProfile(vtkPoints* borderPoints, vtkPoints* linePoints, const float direction[3])
    : xEmergencyProfile() {
  xBoundaryStitcher(direction, 1.0f, 1).StitchLoops(borderPoints, linePoints, profileMesh);
}

xEmergencyProfile::~xEmergencyProfile() = default;

xMeshLabel* xEmergencyProfile::GetMeshLabel() const { return FindDocumentMesh(createdId); }

QDomElement xEmergencyProfile::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("EmergencyProfile"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &createdId, 1);
  if (project && profileMesh->GetNumberOfCells() > 0)
    WritePolyDataElement(doc, element, QStringLiteral("ProfileMesh"), profileMesh, project);
  return element;
}

bool xEmergencyProfile::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("CreatedId")) return ReadValues(element, &createdId, 1, 4);
  if (element.tagName() == QLatin1String("ProfileMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    profileMesh = mesh;
  }
  return true;
}
