/*
 * Turns three control points into a sampled polyline. UpdateGeometry rebuilds the control mesh's
 * lines and the arc mesh together, and GetPoints and GetDisplayMesh then prefer the arc mesh while
 * it is filled. A loaded arc is not derived again in ReadData: it comes from its own stored
 * record, just as WriteData saved it.
 */
#include "xArc2DLabel.h"

#include "xLoadProject.h"
#include "xMeshGeometry.h"
#include "xSaveProject.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A zero vector stays zero instead of being divided by its length.
void Normalise(double v[3]) {
  const double length = vtkMath::Norm(v);
  if (length > 0)
    for (int k = 0; k < 3; ++k) v[k] /= length;
}

// v rotated by `angle` about the unit axis (as the quaternion rotation does).
void Rotate(const double v[3], const double axis[3], double angle, double out[3]) {
  // Quaternion in the order w, x, y, z. A unit axis makes it a unit quaternion, which the VTK call
  // requires: angle pi about z gives (0, 0, 0, 1) and turns (1, 0, 0) into (-1, 0, 0).
  const double q[4] = {std::cos(angle / 2), std::sin(angle / 2) * axis[0], std::sin(angle / 2) * axis[1],
                       std::sin(angle / 2) * axis[2]};
  vtkMath::RotateVectorByNormalizedQuaternion(v, q, out);
}

}  // namespace

xArc2DLabel::xArc2DLabel() : arcMesh(vtkSmartPointer<xPolyData>::New()) {}

xArc2DLabel::xArc2DLabel(const xArc2DLabel& other)
    : xVisual2DObject(other), arcMesh(vtkSmartPointer<xPolyData>::New()), sampleCount(other.sampleCount) {
  // A deep copy, so that rebuilding one label's arc leaves the other's alone.
  arcMesh->DeepCopy(other.arcMesh);
  RefreshDisplay();
}

bool xArc2DLabel::IsComplete() const { return GetControlMesh()->GetPoints()->GetNumberOfPoints() == 3; }

void xArc2DLabel::GetLastPoint(float point[3]) const {
  vtkPoints* points = GetControlMesh()->GetPoints();
  if (points->GetNumberOfPoints() < 2) {
    xVisual2DObject::GetLastPoint(point);
    return;
  }
  double p[3];
  points->GetPoint(1, p);
  for (int k = 0; k < 3; ++k) point[k] = float(p[k]);
}

vtkPoints* xArc2DLabel::GetPoints() const {
  return arcMesh->GetPoints() ? arcMesh->GetPoints() : GetControlMesh()->GetPoints();
}

vtkPolyData* xArc2DLabel::GetDisplayMesh() const {
  return arcMesh->GetLines() && arcMesh->GetLines()->GetNumberOfCells() > 0 ? static_cast<vtkPolyData*>(arcMesh)
                                                                            : GetControlMesh();
}

void xArc2DLabel::UpdateGeometry() {
  xPolyData* control = GetControlMesh();
  vtkPoints* points = control->GetPoints();
  const vtkIdType n = points->GetNumberOfPoints();
  auto controlLines = vtkSmartPointer<vtkCellArray>::New();
  if (n < 3) {
    if (n == 2) {
      const vtkIdType ids[2] = {0, 1};
      controlLines->InsertNextCell(2, ids);
    }
    control->SetLines(controlLines);
    control->Modified();
    // Dropping the old arc makes GetPoints and GetDisplayMesh fall back on the control mesh when a
    // corner is missing.
    arcMesh->Initialize();
    RefreshDisplay();
    return;
  }
  // The line array is empty here, which removes the straight start-to-end segment drawn while
  // there were two points.
  control->SetLines(controlLines);
  control->Modified();

  double p0[3], p1[3], p2[3];
  points->GetPoint(0, p0);
  points->GetPoint(1, p1);
  points->GetPoint(2, p2);
  const float f0[3] = {float(p0[0]), float(p0[1]), float(p0[2])};
  const float f1[3] = {float(p1[0]), float(p1[1]), float(p1[2])};
  const float f2[3] = {float(p2[0]), float(p2[1]), float(p2[2])};
  float radius = 0, centreF[3] = {0, 0, 0};
  // A radius that overflows single precision, as with almost collinear corners, counts as no
  // circle and takes the straight branch.
  const bool circle = CircumcircleF(f0, f1, f2, &radius, centreF) && std::isfinite(radius);

  auto samples = vtkSmartPointer<vtkPoints>::New();
  samples->SetDataTypeToFloat();
  samples->SetNumberOfPoints(sampleCount);
  // The divisor that makes the last sample land on the full sweep: with 100 samples, index 99
  // gives 99 / 99 = 1. A single sample divides by 1, not 0.
  const double last = sampleCount > 1 ? sampleCount - 1 : 1;
  if (circle) {
    const double c[3] = {centreF[0], centreF[1], centreF[2]};
    double a[3], b[3], ab[3];
    vtkMath::Subtract(p0, c, a);
    vtkMath::Subtract(p1, c, b);
    vtkMath::Cross(a, b, ab);
    // The plane's normal, oriented by the corner order: turning about its opposite leads from
    // the start through the third point to the end.  The sweep is measured about that axis, so
    // an end (nearly) opposite the start needs no axis of its own: a x b, tiny and of no
    // reliable direction in single precision there, only decides the sign of a sine near 0.
    double u[3], v[3], w[3];
    vtkMath::Subtract(p1, p0, u);
    vtkMath::Subtract(p2, p0, v);
    Normalise(u);
    Normalise(v);
    vtkMath::Cross(u, v, w);
    Normalise(w);
    for (double& x : w) x = -x;
    // Example: start (1,0,0), end (0,1,0), third point (-1,0,0), centre at the origin. Then a x b
    // is (0,0,1) and w is (0,0,-1), so atan2(-1, 0) gives -pi/2, raised below to 3 pi/2. Turning
    // by that about -z passes (0,-1,0) and (-1,0,0) before reaching the end.
    double sweep = std::atan2(vtkMath::Dot(ab, w), vtkMath::Dot(a, b));
    if (sweep < 0) sweep += 2 * kPi;
    for (int i = 0; i < sampleCount; ++i) {
      double r[3];
      // Turned from the start offset rather than from the previous sample, so rounding does not
      // build up along the arc.
      Rotate(a, w, i * sweep / last, r);
      samples->SetPoint(i, c[0] + r[0], c[1] + r[1], c[2] + r[2]);
    }
  } else {
    for (int i = 0; i < sampleCount; ++i) {
      const double s = i / last;
      samples->SetPoint(i, p0[0] + s * (p1[0] - p0[0]), p0[1] + s * (p1[1] - p0[1]), p0[2] + s * (p1[2] - p0[2]));
    }
  }
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  // This opens a cell of a declared size, so exactly sampleCount point ids must follow.
  lines->InsertNextCell(sampleCount);
  for (int i = 0; i < sampleCount; ++i) lines->InsertCellPoint(i);
  arcMesh->Initialize();
  arcMesh->SetPoints(samples);
  arcMesh->SetLines(lines);
  arcMesh->Modified();
  RefreshDisplay();
}

bool xArc2DLabel::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("Arc")) {
    if (!ReadLinesInto(element, project, arcMesh)) return false;
    RefreshDisplay();
    return ReadChildren(this, element, project, false);
  }
  return xVisual2DObject::ReadData(element, project);
}

QDomElement xArc2DLabel::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("Arc2DLabel"));
  parent.appendChild(element);
  xVisual2DObject::WriteData(document, element, project);
  // The samples go to the project and the element keeps their offset; without a project the offset
  // is 0.
  const std::int64_t offset = project ? project->AppendLines(arcMesh) : 0;
  WriteArray64(document, element, QStringLiteral("Arc"), &offset, 1);
  return element;
}
