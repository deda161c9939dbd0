/*
 * Turns a few stored sizes into the closed outline of a slot: a half profile is swept into two
 * round ends, extruded into two straight sides, and the pieces are joined into one mesh. The
 * constructor, SetParameters and AfterRead all end in BuildMesh, which refills the same mesh
 * object, so pointers handed out by GetMesh stay good. ReadData fills in fields without building,
 * so AfterRead has to follow it before the mesh matches what was read. Placement is kept apart
 * from shape: new matrices pass the finite test in SetTransformMatrix, and GetWorldMesh applies
 * the transform to a copy.
 */
#include "xAbutmentNotch.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshSubdivision.h"
#include "xPrimitiveMeshes.h"
#include "xProfileBands.h"
#include "xUndoManager.h"

#include <QDomDocument>
#include <QDomElement>

#include <vtkLinearExtrusionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool IsFinite(vtkMatrix4x4* matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(matrix->GetElement(i, j))) return false;
  return true;
}

// The dimensions as the build takes them: the rounding at most half the thickness and at most the
// height (a wider one folds the surface through the plane y = 0 or above the top), the straight
// part never negative.  The stored values are not touched.
struct BuildSizes {
  double thickness = 0, height = 0, radius = 0, straight = 0;
  bool Empty() const { return !(thickness > 0) || !(height > 0); }
};

// A size that is NaN or infinite counts as 0, so a bad Thickness or Height ends as an empty notch.
// The default values (Thickness 1, Width 3, Height 4, Roundness 0.5) give radius 0.5 and straight
// 3 - 2 * 0.5 = 2.
BuildSizes SizesFor(const xAbutmentNotchParameters& values) {
  BuildSizes s;
  s.thickness = std::isfinite(values.Thickness) ? std::max(0.0, double(values.Thickness)) : 0.0;
  s.height = std::isfinite(values.Height) ? std::max(0.0, double(values.Height)) : 0.0;
  const double r = std::isfinite(values.Roundness) ? double(values.Roundness) : 0.0;
  // Thickness and height are brought to at least 0 first, because std::clamp needs an upper bound
  // that is not below its lower one.
  s.radius = std::clamp(r, 0.0, std::min(0.5 * s.thickness, s.height));
  const double w = std::isfinite(values.Width) ? double(values.Width) : 0.0;
  // Uses the clamped radius, not the stored Roundness: with Thickness 1, Width 3 and Roundness 2
  // the radius is 0.5 and the straight part 2, where the stored value would give -1.
  s.straight = std::max(0.0, w - 2.0 * s.radius);
  return s;
}

// Scales about the origin first and shifts along x after, so dx is not mirrored by sx. A scale of
// -1 on one axis turns the triangles inside out; the callers flip them to make up for it.
void MovePoints(vtkPolyData* mesh, double dx, double sx, double sy) {
  vtkPoints* points = mesh->GetPoints();
  if (!points) return;
  double p[3];
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    points->GetPoint(i, p);
    points->SetPoint(i, sx * p[0] + dx, sy * p[1], p[2]);
  }
  // vtkPoints::SetPoint does not raise the modification time, so without this call cached bounds
  // and filters would go on using the old positions.
  points->Modified();
}

}  // namespace

xAbutmentNotch::xAbutmentNotch()
    : mesh(vtkSmartPointer<vtkPolyData>::New()), transform(vtkSmartPointer<vtkTransform>::New()) {
  // Anything concatenated onto the transform later then acts after the present placement, in the
  // outer frame rather than the notch's own.
  transform->PostMultiply();
  BuildMesh();
}

xAbutmentNotch::~xAbutmentNotch() {
  // The undo records refer to this object, so they have to go before it does. There may be no undo
  // manager, hence the test.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void xAbutmentNotch::SetParameters(const xAbutmentNotchParameters& values) {
  parameters = values;
  BuildMesh();
}

vtkTransform* xAbutmentNotch::GetTransform(int index) const {
  (void)index;
  return transform;
}

bool xAbutmentNotch::SetTransformMatrix(vtkMatrix4x4* matrix) {
  if (!matrix || !IsFinite(matrix)) return false;
  transform->SetMatrix(matrix);
  return true;
}

void xAbutmentNotch::SetTransform(vtkTransform* source, int index) {
  (void)index;
  if (!source) return;
  source->Update();
  // The result is dropped: a source with a matrix that is not finite leaves the old placement
  // without telling the caller.
  SetTransformMatrix(source->GetMatrix());
}

void xAbutmentNotch::GetWorldMesh(vtkPolyData* target) const {
  if (!target) return;
  CopyMesh(mesh, target, false, false);
  if (target->GetNumberOfPoints() == 0) return;
  // Placed before it is subdivided, so the edge limit holds for lengths after the transform, even
  // if that transform scales.
  TransformMesh(target, transform, false);
  SubdivideMesh(target, target, kWorldEdgeLength);
}

void xAbutmentNotch::BuildProfile(const xAbutmentNotchParameters& values, int resolution, vtkPolyData* profile) {
  ClearMesh(profile);
  const BuildSizes s = SizesFor(values);
  if (s.Empty()) return;
  const double t2 = 0.5 * s.thickness, r = s.radius;
  // At least 2 points, since the angle step below divides by n - 1.
  const int n = std::max(2, resolution);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const auto add = [&points](double y, double z) {
    // A point on the one before it (the rounding starting at the centre, or reaching the top)
    // would make a zero-length edge.
    const vtkIdType count = points->GetNumberOfPoints();
    if (count > 0) {
      double last[3];
      points->GetPoint(count - 1, last);
      if (std::abs(last[1] - y) < 1e-9 && std::abs(last[2] - z) < 1e-9) return;
    }
    points->InsertNextPoint(0, y, z);
  };
  add(0, 0);
  if (r > 0) {
    for (int i = 0; i < n; ++i) {
      // The angle runs from 90 degrees down to 0, from (t2 - r, 0) on the base to (t2, r) on the
      // side wall. With t2 = r = 0.5 the arc starts at (0, 0), which add drops as a repeat of the
      // centre, and ends at (0.5, 0.5).
      const double a = (n - 1 - i) * (0.5 * kPi) / (n - 1);
      add(t2 - (1 - std::cos(a)) * r, (1 - std::sin(a)) * r);
    }
  } else {
    add(t2, 0);
  }
  add(t2, s.height);
  add(0, s.height);
  profile->SetPoints(points);
  SetLinesFromPoints(profile, false);
}

void xAbutmentNotch::BuildMesh() {
  const BuildSizes s = SizesFor(parameters);
  vtkNew<vtkPolyData> profile;
  BuildProfile(parameters, resolution, profile);
  // The mesh is emptied rather than replaced, and marked so that whatever draws it sees the
  // change.
  if (s.Empty() || profile->GetNumberOfPoints() < 2) {
    ClearMesh(mesh);
    mesh->Modified();
    return;
  }
  // The ends move out by half the straight part to each side. For the default sizes that is 1, and
  // with end radius 0.5 the slot spans x from -1.5 to 1.5, the Width of 3.
  const double half = 0.5 * s.straight;
  std::vector<vtkSmartPointer<vtkPolyData>> parts;
  // The two half-round ends: the profile swept half a turn about z lies on x <= 0.
  auto end = vtkSmartPointer<vtkPolyData>::New();
  SweepProfileAroundAxis(profile, end, unsigned(resolution), 180.0);
  auto otherEnd = vtkSmartPointer<vtkPolyData>::New();
  // Copied while the end still sits at the origin: mirrored after the shift, the copy would carry
  // the shift along and land in the wrong place.
  CopyMesh(end, otherEnd, false, false);
  // Mirroring in x reverses the winding; flipping the triangles keeps the normals of both ends on
  // the same side of the surface.
  FlipTriangles(otherEnd);
  MovePoints(otherEnd, half, -1, 1);
  MovePoints(end, -half, 1, 1);
  parts.push_back(end);
  parts.push_back(otherEnd);
  // The straight sides between them (none when the ends meet).
  if (s.straight > 0) {
    // The profile lies in x = 0, so the extrusion covers x from 0 to straight, and the shift by
    // -half below sets it exactly between the two ends. The second side is the first mirrored in
    // y, copied before the shift for that reason.
    vtkNew<vtkLinearExtrusionFilter> extrude;
    extrude->SetInputData(profile);
    extrude->SetExtrusionTypeToVectorExtrusion();
    extrude->SetVector(1, 0, 0);
    extrude->SetScaleFactor(s.straight);
    extrude->CappingOn();
    vtkNew<vtkTriangleFilter> triangles;
    // The extrusion filter puts out triangle strips; they are turned into plain triangles before
    // the cleaning and joining.
    triangles->SetInputConnection(extrude->GetOutputPort());
    triangles->Update();
    auto side = vtkSmartPointer<vtkPolyData>::New();
    CleanMesh(triangles->GetOutput(), side, false, false, false, "Mesh Clean");
    auto otherSide = vtkSmartPointer<vtkPolyData>::New();
    CopyMesh(side, otherSide, false, false);
    FlipTriangles(otherSide);
    MovePoints(otherSide, -half, 1, -1);
    MovePoints(side, -half, 1, 1);
    parts.push_back(side);
    parts.push_back(otherSide);
  }
  std::vector<vtkPolyData*> list;
  for (const auto& part : parts) list.push_back(part);
  vtkNew<vtkPolyData> joined;
  AppendMeshes(list, joined, false, false, false);
  // In place: representations drawing the mesh follow it.
  mesh->DeepCopy(joined);
  mesh->Modified();
}

QDomElement xAbutmentNotch::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  (void)project;
  QDomElement element = document.createElement(QStringLiteral("AbutmentNotch"));
  parent.appendChild(element);
  WriteArray32(document, element, QStringLiteral("Thickness"), &parameters.Thickness, 1);
  WriteArray32(document, element, QStringLiteral("Width"), &parameters.Width, 1);
  WriteArray32(document, element, QStringLiteral("Height"), &parameters.Height, 1);
  WriteArray32(document, element, QStringLiteral("Roundness"), &parameters.Roundness, 1);
  WriteBytes(document, element, QStringLiteral("Subtract"), &parameters.Subtract, 1);
  // The 16 doubles are in the matrix's row order, the same order in which ReadData hands them to
  // DeepCopy.
  WriteArray64(document, element, QStringLiteral("Transform"), transform->GetMatrix()->GetData(), 16);
  return element;
}

// Called for the element and then for its descendants. A tag not named here, the outer
// AbutmentNotch among them, counts as read and its children are still visited. A failure stops the
// walk, but values taken before it stay.
bool xAbutmentNotch::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  bool ok = true;
  if (tag == QLatin1String("Thickness")) ok = ReadValues(element, &parameters.Thickness, 1, 4);
  else if (tag == QLatin1String("Width")) ok = ReadValues(element, &parameters.Width, 1, 4);
  else if (tag == QLatin1String("Height")) ok = ReadValues(element, &parameters.Height, 1, 4);
  else if (tag == QLatin1String("Roundness")) ok = ReadValues(element, &parameters.Roundness, 1, 4);
  else if (tag == QLatin1String("Subtract")) {
    // Read aside so that a failed read leaves the stored flag alone; any byte other than 0 is kept
    // as 1.
    unsigned char value = 1;
    ok = ReadValues(element, &value, 1, 1);
    if (ok) parameters.Subtract = value ? 1 : 0;
  } else if (tag == QLatin1String("Transform")) {
    double values[16];
    ok = ReadValues(element, values, 16, 8);
    vtkNew<vtkMatrix4x4> matrix;
    if (ok) matrix->DeepCopy(values);
    // A placement that is not finite is not taken: the notch keeps the one it had.
    if (ok && !SetTransformMatrix(matrix))
      if (xCADLog* log = GetCADLog()) log->Write("AbutmentNotch: a transform that is not finite was not taken");
  }
  if (!ok) {
    if (xCADLog* log = GetCADLog()) log->Write("AbutmentNotch: \"" + tag.toStdString() + "\" could not be read");
    return false;
  }
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadData(child, project)) return false;
  return true;
}

void xAbutmentNotch::AfterRead(xLoadProject* project) {
  (void)project;
  // One build for the whole record, once the sizes are all in, instead of one for each value.
  BuildMesh();
}
