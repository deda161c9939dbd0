/*
 * Keeps a margin's point meshes, radius, transform and optional origin, and converts them to and
 * from project XML. The origin takes precedence over the line: once set, it alone makes the margin
 * defined and supplies the anchor, while the axis still comes from the line's points. Point edits
 * of the line and of the margin mesh share the same helpers, which change the mesh objects in
 * place. Reading takes one child element per call, chosen by its tag, and accepts the earlier form
 * beside the current one.
 */
#include "xMarginLine.h"

#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xVectorEntry.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

namespace {

// The "Vec3" children of a list element of the earlier form; false when a point does not read.
bool ReadVec3List(const QDomElement& element, std::vector<Vec3f>& points) {
  // Collected aside and moved out only at the end, so a failed read leaves the caller's list
  // untouched.
  std::vector<Vec3f> read;
  for (QDomElement child = element.firstChildElement(QStringLiteral("Vec3")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("Vec3"))) {
    Vec3f p{0.f, 0.f, 0.f};
    xVectorEntry entry(p.data());
    if (!xSerialize::ReadChildren(&entry, child, nullptr, false)) return false;
    read.push_back(p);
  }
  points = std::move(read);
  return true;
}

// The mesh object itself stays and only its contents change, so pointers handed out by the getters
// still show the new points.
void SetPoints(vtkPolyData* mesh, const std::vector<Vec3f>& points) {
  ClearMesh(mesh);
  vtkNew<vtkPoints> set;
  set->SetDataTypeToFloat();
  for (const Vec3f& p : points) set->InsertNextPoint(p[0], p[1], p[2]);
  mesh->SetPoints(set);
}

std::vector<Vec3f> PointList(vtkPolyData* mesh) {
  std::vector<Vec3f> points;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    points.push_back({float(p[0]), float(p[1]), float(p[2])});
  }
  return points;
}

void AddPoint(vtkPolyData* mesh, const Vec3f& p) {
  // A mesh that has never held a point has no point set yet.
  if (!mesh->GetPoints()) {
    vtkNew<vtkPoints> set;
    set->SetDataTypeToFloat();
    mesh->SetPoints(set);
  }
  mesh->GetPoints()->InsertNextPoint(p[0], p[1], p[2]);
  // Inserting a point does not raise the modification time, so without these two calls VTK would
  // go on using cached bounds and old renderings.
  mesh->GetPoints()->Modified();
  mesh->Modified();
}

vtkSmartPointer<xPolyData> EmptyMesh() {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  ClearMesh(mesh);
  return mesh;
}

}  // namespace

xMarginLine::xMarginLine()
    : seeds(vtkSmartPointer<xPolyData>::New()),
      line(vtkSmartPointer<xPolyData>::New()),
      marginMesh(EmptyMesh()),
      transform(vtkSmartPointer<vtkTransform>::New()) {}

xMarginLine::~xMarginLine() = default;

void xMarginLine::SetTransform(vtkTransform* value) {
  if (!value) return;
  // GetMatrix hands out the stored matrix without recomputing it, so pending changes must be
  // applied first.
  value->Update();
  transform->SetMatrix(value->GetMatrix());
}

void xMarginLine::SetAnnotationOrigin(float x, float y, float z) {
  if (!annotationOrigin) annotationOrigin = std::make_unique<Vec3f>();
  *annotationOrigin = {x, y, z};
}

bool xMarginLine::IsDefined() const { return annotationOrigin || line->GetNumberOfPoints() > 0; }

bool xMarginLine::HasMarginMesh() const { return annotationOrigin || marginMesh->GetNumberOfPoints() > 0; }

void xMarginLine::AddAnchorTo(Vec3f& sum) const {
  if (!IsDefined()) return;
  float anchor[3];
  if (annotationOrigin) {
    for (int k = 0; k < 3; ++k) anchor[k] = (*annotationOrigin)[size_t(k)];
  } else {
    // With no origin, IsDefined has already ensured that the line has at least one point to
    // average.
    ComputePointsCentroid(line->GetPoints(), anchor);
  }
  for (int k = 0; k < 3; ++k) sum[size_t(k)] += anchor[k];
}

Vec3f xMarginLine::GetAnchor() const {
  Vec3f anchor{0.f, 0.f, 0.f};
  AddAnchorTo(anchor);
  return anchor;
}

// Sums the unit normals of the triangles formed by the centroid and each two successive points.
// For (1,0,0), (0,1,0), (-1,0,0), (0,-1,0) the three pairs each give (0,0,1), the sum is (0,0,3)
// and the axis (0,0,1); run backwards, it is (0,0,-1). The pair from last point to first is not
// counted.
void xMarginLine::GetAxis(Vec3f& axis) const {
  if (!IsDefined()) return;
  vtkPoints* points = line->GetPoints();
  // An origin alone makes the margin defined, so the line may still be empty here.
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n < 2) return;
  float c[3];
  ComputePointsCentroid(points, c);
  float s[3] = {0.f, 0.f, 0.f};
  auto unitFrom = [&](vtkIdType i, float out[3]) {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) out[k] = float(p[k]) - c[k];
    vtkMath::Normalize(out);
  };
  for (vtkIdType i = 1; i < n; ++i) {
    float a[3], b[3], x[3];
    unitFrom(i - 1, a);
    unitFrom(i, b);
    vtkMath::Cross(a, b, x);
    // Every pair gets the same weight, however far apart its points are. A pair in line with the
    // centroid gives a zero vector and adds nothing; two points alone therefore yield the axis
    // (0,0,0).
    vtkMath::Normalize(x);
    for (int k = 0; k < 3; ++k) s[k] += x[k];
  }
  vtkMath::Normalize(s);
  axis = {s[0], s[1], s[2]};
}

std::vector<Vec3f> xMarginLine::GetLinePoints() const { return PointList(line); }

void xMarginLine::SetLinePoints(const std::vector<Vec3f>& points) { SetPoints(line, points); }

void xMarginLine::AddLinePoint(const Vec3f& point) { AddPoint(line, point); }

std::vector<Vec3f> xMarginLine::GetMarginMeshPoints() const { return PointList(marginMesh); }

void xMarginLine::SetMarginMeshPoints(const std::vector<Vec3f>& points) { SetPoints(marginMesh, points); }

void xMarginLine::AddMarginMeshPoint(const Vec3f& point) { AddPoint(marginMesh, point); }

// Unlike the point setters, this replaces the mesh objects, so pointers taken earlier from GetLine
// or GetMarginMesh must be fetched again.
void xMarginLine::ResetLineAndMarginMesh() {
  line = vtkSmartPointer<xPolyData>::New();
  marginMesh = EmptyMesh();
}

QDomElement xMarginLine::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("MarginLine"));
  parent.appendChild(element);
  WriteMeshElement(doc, element, QStringLiteral("MarginSeeds"), seeds);
  WriteMeshElement(doc, element, QStringLiteral("MarginLine"), line);
  if (project) WritePolyDataElement(doc, element, QStringLiteral("MarginMesh"), marginMesh, project);
  WriteArray32(doc, element, QStringLiteral("Radii"), &radius, 1);
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  if (annotationOrigin) WriteArray32(doc, element, QStringLiteral("AnnotationOrigin"), annotationOrigin->data(), 3);
  return element;
}

// Expects the children of the written element, not the element itself: both it and the curve
// inside it are tagged "MarginLine", and that tag is read here as the curve's mesh.
bool xMarginLine::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("MarginSeeds")) return ReadMeshElement(element, seeds);
  if (tag == QLatin1String("MarginLine")) return ReadMeshElement(element, line);
  if (tag == QLatin1String("MarginMesh")) return project && project->ReadPolyDataAt(element, marginMesh);
  if (tag == QLatin1String("Radii")) {
    float value[1] = {0.f};
    // Exactly one float is taken; further bytes are ignored.
    if (ReadBase64Bytes(element, value, sizeof value) < std::int64_t(sizeof value)) return false;
    radius = value[0];
    return true;
  }
  if (tag == QLatin1String("Transform")) return ReadTransformElement(element, transform);
  if (tag == QLatin1String("AnnotationOrigin")) {
    Vec3f origin{0.f, 0.f, 0.f};
    // Child elements mean the earlier form of the origin; otherwise the text must decode to at
    // least three floats.
    if (!element.firstChildElement().isNull()) {
      xVectorEntry entry(origin.data());
      if (!ReadChildren(&entry, element, nullptr, false)) return false;
    } else if (ReadBase64Bytes(element, origin.data(), sizeof origin) < std::int64_t(sizeof origin)) {
      return false;
    }
    // Set only after a complete read, so a failure leaves any former origin in place.
    SetAnnotationOrigin(origin[0], origin[1], origin[2]);
    return true;
  }
  // The earlier form.
  if (tag == QLatin1String("CurvePoints") || tag == QLatin1String("MarginMeshPoints")) {
    std::vector<Vec3f> points;
    if (!ReadVec3List(element, points)) return false;
    SetPoints(tag == QLatin1String("CurvePoints") ? line.Get() : marginMesh.Get(), points);
    return true;
  }
  // Accepted but not stored, since GetAxis works the axis out from the line's points.
  if (tag == QLatin1String("Direction")) return true;
  // Any other element: its children are read the same way.
  return ReadChildren(this, element, project, false);
}
