#include "xEmergencyProfile.h"

#include "xBottomSurface.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSplineConnect.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

namespace {

constexpr int kControlSplines = 10;
constexpr int kControlContours = 1;
constexpr int kResolution = 25;
// The top curve is sampled this many times per bottom point before the two are matched, so that
// the final samples follow its shape and not its drawn vertices.
constexpr int kTopOversampling = 4;

vtkSmartPointer<vtkPoints> FloatPoints() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  return points;
}

// An open float copy of a curve (a repeated first point dropped: it is closed again later).
vtkSmartPointer<vtkPoints> OpenCopy(vtkPoints* curve) {
  auto copy = FloatPoints();
  if (!curve) return copy;
  copy->SetNumberOfPoints(curve->GetNumberOfPoints());
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) copy->SetPoint(i, curve->GetPoint(i));
  if (IsPointLoopClosed(copy)) OpenPointLoop(copy);
  return copy;
}

}  // namespace

xEmergencyProfile::xEmergencyProfile()
    : bottomPoints(FloatPoints()), topPoints(FloatPoints()), storedMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xEmergencyProfile::xEmergencyProfile(vtkPoints* bottomCurve, vtkPoints* topCurve, const float axis[3])
    : xEmergencyProfile() {
  vtkSmartPointer<vtkPoints> bottom = OpenCopy(bottomCurve);
  vtkSmartPointer<vtkPoints> top = OpenCopy(topCurve);
  const vtkIdType n = bottom->GetNumberOfPoints();
  if (n < 3 || top->GetNumberOfPoints() < 3) return;
  // Dense, even samples of the closed top curve; the resampling returns them closed (the last on
  // the first), opened here so that the orientation sees each point once.
  vtkSmartPointer<vtkPoints> dense = FloatPoints();
  ResamplePolyline(top, static_cast<int>(kTopOversampling * n + 1), dense, true);
  OpenPointLoop(dense);
  // One winding about the axis, in the frame centred on the bottom curve's centroid, and each
  // curve started at its point nearest the frame's x direction: equal relative lengths face
  // each other from there on.
  std::vector<vtkPoints*> loops{bottom, dense};
  OrientLoopsInPlane(loops, nullptr, axis, nullptr, false, true);
  ClosePointLoop(bottom);
  ClosePointLoop(dense);
  // The top curve gets the bottom's point count, point i at bottom point i's relative length.
  ResampleLikeSequence(bottom, dense, false, axis, nullptr);
  bottomPoints->DeepCopy(bottom);
  topPoints->DeepCopy(dense);

  connect = std::make_unique<xSplineConnect>(bottomPoints, topPoints, axis, kControlSplines, kControlContours,
                                             kResolution);
  connect->SetEndShapeFactor(bottomShape);
  connect->SetStartShapeFactor(topShape);
  connect->Update();
}

xEmergencyProfile::~xEmergencyProfile() = default;

xMeshLabel* xEmergencyProfile::GetMeshLabel() const { return createdId < 0 ? nullptr : FindDocumentMesh(createdId); }

vtkPolyData* xEmergencyProfile::GetProfileMesh() const {
  return connect ? static_cast<vtkPolyData*>(connect->GetMesh()) : storedMesh.Get();
}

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
  connect->SetEndShapeFactor(bottomShape);
  connect->SetStartShapeFactor(topShape);
  connect->Update();
}

QDomElement xEmergencyProfile::WriteBoundary(QDomDocument& doc, QDomElement& parent) const {
  WritePointsVec3ListElement(doc, parent, QStringLiteral("EmergenceProfileBoundary"), topPoints);
  return parent;
}

QDomElement xEmergencyProfile::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("EmergencyProfile"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("TopShape"), &topShape, 1);
  WriteArray32(doc, element, QStringLiteral("BottomShape"), &bottomShape, 1);
  // The curves and the tube's point sets live in the data file: without one they are not written.
  if (project) {
    const std::int64_t bottomOffset = project->AppendPoints(bottomPoints);
    WriteArray64(doc, element, QStringLiteral("BottomPoints"), &bottomOffset, 1);
    const std::int64_t topOffset = project->AppendPoints(topPoints);
    WriteArray64(doc, element, QStringLiteral("TopPoints"), &topOffset, 1);
  }
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &createdId, 1);
  if (project && !connect && storedMesh->GetNumberOfCells() > 0)
    WritePolyDataElement(doc, element, QStringLiteral("ProfileMesh"), storedMesh, project);
  if (project && connect) connect->WriteData(doc, element, project);
  return element;
}

bool xEmergencyProfile::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("TopShape")) return ReadValues(element, &topShape, 1, 4);
  if (tag == QLatin1String("BottomShape")) return ReadValues(element, &bottomShape, 1, 4);
  if (tag == QLatin1String("CreatedId")) return ReadValues(element, &createdId, 1, 4);
  if (tag == QLatin1String("BottomPoints") || tag == QLatin1String("TopPoints")) {
    auto points = FloatPoints();
    if (!project || !project->ReadPointsAt(element, points)) return false;
    (tag == QLatin1String("BottomPoints") ? bottomPoints : topPoints) = points;
    return true;
  }
  if (tag == QLatin1String("SplineConnect")) {
    auto tube = std::make_unique<xSplineConnect>();
    // A tube missing a ring would leave the editing tool and the rebuild indexing nothing.
    if (!ReadChildren(tube.get(), element, project, true) || !tube->IsComplete()) return false;
    connect = std::move(tube);
    return true;
  }
  if (tag == QLatin1String("ProfileMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    storedMesh = mesh;
    return true;
  }
  // The profile's own element or a wrapper: its children as if they stood here.
  return ReadChildren(this, element, project, false);
}
