#include "xEmergencyProfile.h"

#include "xBottomSurface.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSplineConnect.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>

namespace {

constexpr int kControlSplines = 10;
constexpr int kControlContours = 1;
constexpr int kResolution = 25;
constexpr float kStartShapeFactor = 0.0f;
constexpr float kEndShapeFactor = 1.0f;

// An open float copy of a row (a repeated first point dropped).
vtkSmartPointer<vtkPoints> OpenCopy(vtkPoints* row) {
  auto copy = vtkSmartPointer<vtkPoints>::New();
  copy->SetDataTypeToFloat();
  if (!row) return copy;
  copy->SetNumberOfPoints(row->GetNumberOfPoints());
  for (vtkIdType i = 0; i < row->GetNumberOfPoints(); ++i) copy->SetPoint(i, row->GetPoint(i));
  if (IsPointLoopClosed(copy)) OpenPointLoop(copy);
  return copy;
}

}  // namespace

xEmergencyProfile::xEmergencyProfile() : profileMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xEmergencyProfile::xEmergencyProfile(vtkPoints* borderPoints, vtkPoints* linePoints, const float direction[3])
    : xEmergencyProfile() {
  vtkSmartPointer<vtkPoints> border = OpenCopy(borderPoints);
  vtkSmartPointer<vtkPoints> line = OpenCopy(linePoints);
  if (border->GetNumberOfPoints() < 3 || line->GetNumberOfPoints() < 3) return;
  // One winding about the direction, both started at the point nearest the same in-plane
  // reference, so that equal relative lengths face each other.
  std::vector<vtkPoints*> rows{border, line};
  OrientLoopsInPlane(rows, nullptr, direction, nullptr, false, true);
  const int count = static_cast<int>(std::max(border->GetNumberOfPoints(), line->GetNumberOfPoints()));
  vtkNew<vtkPoints> start, end;
  // count + 1 samples along the closed loop: the last repeats the first.
  ResamplePolyline(border, count + 1, start, true);
  ResamplePolyline(line, count + 1, end, true);
  connect = std::make_unique<xSplineConnect>(start, end, direction, kControlSplines, kControlContours, kResolution);
  connect->SetStartShapeFactor(kStartShapeFactor);
  connect->SetEndShapeFactor(kEndShapeFactor);
  connect->BuildControlNet();
  connect->BuildSplines();
  connect->UpdateMesh();
  profileMesh->DeepCopy(connect->GetMesh());
}

xEmergencyProfile::~xEmergencyProfile() = default;

xMeshLabel* xEmergencyProfile::GetMeshLabel() const { return FindDocumentMesh(createdId); }

int xEmergencyProfile::GetPointsPerRing() const { return connect ? connect->GetNumberOfControlSplines() : 0; }

int xEmergencyProfile::GetFurtherRingCount() const { return connect ? connect->GetNumberOfControlContours() : -1; }

vtkPoints* xEmergencyProfile::GetRing(int r) const {
  if (!connect || r < 0) return nullptr;
  const int contours = connect->GetNumberOfControlContours();
  if (r < contours) return connect->GetControlContourPoints(r);
  return r == contours ? connect->GetEndSplinePoints() : nullptr;
}

void xEmergencyProfile::SetShapes(float top, float bottom) {
  topShape = top;
  bottomShape = bottom;
  if (!connect) return;
  connect->SetStartShapeFactor(kStartShapeFactor + bottom);
  connect->SetEndShapeFactor(kEndShapeFactor + top);
  connect->UpdateMesh();
  vtkPolyData* rebuilt = connect->GetMesh();
  // In place: whoever shows the surface keeps the same mesh object.
  if (profileMesh->GetNumberOfPoints() == rebuilt->GetNumberOfPoints() && profileMesh->GetPoints()) {
    profileMesh->GetPoints()->DeepCopy(rebuilt->GetPoints());
    profileMesh->GetPoints()->Modified();
  } else {
    profileMesh->DeepCopy(rebuilt);
  }
  profileMesh->Modified();
}

QDomElement xEmergencyProfile::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("EmergencyProfile"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &createdId, 1);
  WriteArray32(doc, element, QStringLiteral("TopShape"), &topShape, 1);
  WriteArray32(doc, element, QStringLiteral("BottomShape"), &bottomShape, 1);
  if (project && profileMesh->GetNumberOfCells() > 0)
    WritePolyDataElement(doc, element, QStringLiteral("ProfileMesh"), profileMesh, project);
  // The tube's point sets live in the data file: without one it is not written.
  if (project && connect) connect->WriteData(doc, element, project);
  return element;
}

bool xEmergencyProfile::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("CreatedId")) return ReadValues(element, &createdId, 1, 4);
  if (element.tagName() == QLatin1String("TopShape")) return ReadValues(element, &topShape, 1, 4);
  if (element.tagName() == QLatin1String("BottomShape")) return ReadValues(element, &bottomShape, 1, 4);
  if (element.tagName() == QLatin1String("SplineConnect")) {
    auto tube = std::make_unique<xSplineConnect>();
    if (!ReadChildren(tube.get(), element, project, true)) return false;
    connect = std::move(tube);
    return true;
  }
  if (element.tagName() == QLatin1String("ProfileMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    profileMesh = mesh;
  }
  return true;
}
