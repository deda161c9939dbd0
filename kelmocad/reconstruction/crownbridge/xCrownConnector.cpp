/*
 * Holds the link between two neighbouring crowns of a bridge: where it meets each crown, the
 * normals and contours that shape it, and the plane shown at its middle. The crowns are known by
 * id and looked up in the document whenever they are needed. Every constructor first makes the
 * empty meshes and the plane label, which reading and writing then use without a check. The
 * connection points come from a curve along the crowns, and the centre normal follows from them
 * and the two side normals. The record keeps small values inline, while points and meshes go
 * through the project.
 */
#include "xCrownConnector.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPrimitiveMeshes.h"
#include "xSaveProject.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <limits>

namespace {

using V = std::array<double, 3>;

// The geometry below is computed in double; Vec3f is the storage form, so rounding to float
// happens once, on the way out.
V Of(const Vec3f& v) { return {v[0], v[1], v[2]}; }
Vec3f F(const V& v) { return {float(v[0]), float(v[1]), float(v[2])}; }
V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Add(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V Mul(const V& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const V& a) { return std::sqrt(Dot(a, a)); }
V Cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector comes back as zero instead of dividing by zero, so a caller that needs a direction
// has to test the length itself.
V Unit(const V& a) {
  const double length = Length(a);
  return length > 0 ? Mul(a, 1.0 / length) : a;
}

// No crown pointer is kept between calls: a crown removed from the document gives null here, not a
// dangling pointer.
xMeshLabel* FindCrown(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

// The crown's surface point nearest to the world point, in world coordinates; the point itself
// without a crown or triangles.
Vec3f OntoCrown(xMeshLabel* crown, const Vec3f& point) {
  if (!crown) return point;
  double local[3];
  const double world[3] = {point[0], point[1], point[2]};
  // The query takes a world point but answers in the crown's own coordinates, hence the transform
  // below; a negative result means that nothing was found.
  if (crown->FindClosestSurfacePoint(world, local, 0) < 0) return point;
  double placed[3];
  crown->GetTransform()->TransformPoint(local, placed);
  return {float(placed[0]), float(placed[1]), float(placed[2])};
}

void WriteVector(QDomDocument& doc, QDomElement& element, const QString& name, const Vec3f& v) {
  xSerialize::WriteArray32(doc, element, name, v.data(), 3);
}

}  // namespace

xCrownConnector::xCrownConnector() { MakeShapes(); }

xCrownConnector::xCrownConnector(int leftId, int rightId) : LeftId(leftId), RightId(rightId) { MakeShapes(); }

// A missing crown is stored as id -1. InsDirPer is derived from InsDir, so the left crown's
// direction has to be read first; without a left crown it is derived from InsDir's initial value.
// The constructor that takes ids does neither.
xCrownConnector::xCrownConnector(const xMeshLabel* left, const xMeshLabel* right)
    : LeftId(left ? left->GetId() : -1), RightId(right ? right->GetId() : -1) {
  MakeShapes();
  if (left) left->GetUndercutDirF(InsDir.data());
  RotateZToDirection(InsDir.data(), InsDirPer.data());
}

xCrownConnector::~xCrownConnector() = default;

// The meshes get points, polygons and lines at once, so that ReadData can fill them in place and
// no user meets a null array.
void xCrownConnector::MakeShapes() {
  for (vtkSmartPointer<vtkPolyData>* mesh :
       {&ConnectionMesh, &ReducedConnectionMesh, &LeftContour, &RightContour, &MiddleContour}) {
    *mesh = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    (*mesh)->SetPoints(points);
    (*mesh)->SetPolys(vtkSmartPointer<vtkCellArray>::New());
    (*mesh)->SetLines(vtkSmartPointer<vtkCellArray>::New());
  }
  // The disk is built around the origin and placed by its label's transform alone, which is why
  // the record stores the transform and not the disk.
  auto disk = vtkSmartPointer<vtkPolyData>::New();
  const float origin[3] = {0, 0, 0};
  MakeDiskMesh(disk, origin, PlaneRadius, 100);
  MiddlePlaneLabel = std::make_shared<xMeshLabel>(QStringLiteral("Plane"), 0, -1, disk, false);
  MiddlePlaneLabel->SetVisible(false, false);
  MiddlePlaneLabel->SetRenderOverlay(true);
}

xMeshLabel* xCrownConnector::GetLeftCrown() const { return FindCrown(LeftId); }
xMeshLabel* xCrownConnector::GetRightCrown() const { return FindCrown(RightId); }

// Built from the crowns' current names, so renaming a crown shows at once; a missing crown leaves
// its side of the hyphen empty.
QString xCrownConnector::GetName() const {
  const xMeshLabel* left = GetLeftCrown();
  const xMeshLabel* right = GetRightCrown();
  return (left ? left->GetName() : QString()) + "-" + (right ? right->GetName() : QString());
}

// Connector i takes curve points 2i+1 and 2i+2: points 1 and 2 for i = 0, points 3 and 4 for i =
// 1, which needs at least five points. Point 0 is not used. An index out of range leaves the
// earlier connection points and normal as they were.
void xCrownConnector::InitializeConnectionPoints(int i, const std::vector<Vec3f>&,
                                                 const std::vector<Vec3f>& curvePoints) {
  if (i < 0 || size_t(2 * i + 2) >= curvePoints.size()) return;
  const Vec3f p0 = OntoCrown(GetLeftCrown(), curvePoints[size_t(2 * i + 1)]);
  const Vec3f p2 = OntoCrown(GetRightCrown(), curvePoints[size_t(2 * i + 2)]);
  // The middle is half way between the two surface points and is not moved onto a crown.
  const V middle = Mul(Add(Of(p0), Of(p2)), 0.5);
  ConnectionPoints = {p0, F(middle), p2};
  // LeftNormal and RightNormal are inputs here, so they must be set before this call.
  CenterNormal = CenterNormalOf(p0, p2, LeftNormal, RightNormal);
}

// Each side normal defines a plane through its connection point. The result is the normal of the
// plane that holds both the line where those two planes meet and the midpoint p1. With p0 (0,0,0),
// p2 (2,0,0), left (1,1,0) and right (-1,1,0), the line passes through (1,-1,0) along z and the
// result is (-1,0,0). The chord's direction is the fallback.
Vec3f xCrownConnector::CenterNormalOf(const Vec3f& p0f, const Vec3f& p2f, const Vec3f& leftf, const Vec3f& rightf) {
  const V p0 = Of(p0f), p2 = Of(p2f), l = Of(leftf), r = Of(rightf);
  const V p1 = Mul(Add(p0, p2), 0.5);
  // The chord weighted by the inverse squared lengths of its two halves (equal at the midpoint).
  const V a = Sub(p1, p0), b = Sub(p2, p1);
  const double la = Dot(a, a), lb = Dot(b, b);
  // Coincident points have no chord, so the fallback is then the zero vector.
  V normal = (la > 0 && lb > 0) ? Unit(Add(Mul(Unit(b), 1.0 / lb), Mul(Unit(a), 1.0 / la))) : V{0, 0, 0};
  const V d = Cross(l, r);
  const double smallest = std::numeric_limits<float>::min();
  // Parallel side normals give planes without a single common line, so the chord decides: left
  // (1,0,0) and right (-1,0,0) end here.
  if (Length(d) < smallest) return F(normal);
  const double dl = -Dot(l, p0), dr = -Dot(r, p2);
  // A point on the line is found by setting one coordinate to 0 and solving for the other two.
  // That divides by the matching component of d, so the largest one is chosen to keep the division
  // well away from zero.
  int axis = 0;
  double largest = std::abs(d[0]);
  if (std::abs(d[1]) > largest && std::abs(d[1]) > smallest) axis = 1, largest = std::abs(d[1]);
  if (std::abs(d[2]) > largest && std::abs(d[2]) > smallest) axis = 2;
  V x0{0, 0, 0};
  if (axis == 0) x0 = {0, (l[2] * dr - r[2] * dl) / d[0], (r[1] * dl - l[1] * dr) / d[0]};
  if (axis == 1) x0 = {(r[2] * dl - l[2] * dr) / d[1], 0, (l[0] * dr - r[0] * dl) / d[1]};
  if (axis == 2) x0 = {(l[1] * dr - r[1] * dl) / d[2], (r[0] * dl - l[0] * dr) / d[2], 0};
  // Two different points of the line, seen from p1, span the plane sought. If p1 lies on the line
  // itself they are parallel, the cross product is zero and the chord is used.
  const V u = Sub(Add(x0, Mul(d, 2)), p1), v = Sub(Add(x0, Mul(d, 4)), p1);
  const V across = Cross(u, v);
  return Length(across) > 0 ? F(Unit(across)) : F(normal);
}

QDomElement xCrownConnector::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownConnector"));
  parent.appendChild(element);
  WriteVector(doc, element, QStringLiteral("InsDir"), InsDir);
  WriteVector(doc, element, QStringLiteral("InsDirPer"), InsDirPer);
  WriteVector(doc, element, QStringLiteral("RightNormal"), RightNormal);
  WriteVector(doc, element, QStringLiteral("LeftNormal"), LeftNormal);
  WriteVector(doc, element, QStringLiteral("CenterNormal"), CenterNormal);
  WriteVector(doc, element, QStringLiteral("CenterInitialNormal"), CenterInitialNormal);
  WriteVector(doc, element, QStringLiteral("RightTangent"), RightTangent);
  WriteVector(doc, element, QStringLiteral("LeftTangent"), LeftTangent);
  WriteVector(doc, element, QStringLiteral("CenterTangent"), CenterTangent);
  WriteArray32(doc, element, QStringLiteral("MajorAxis"), &MajorAxis, 1);
  WriteArray32(doc, element, QStringLiteral("MinorAxis"), &MinorAxis, 1);
  // Without a project there is nowhere to put bulk data, so the points and meshes are left out of
  // the record.
  if (project) {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    for (const Vec3f& p : ConnectionPoints) points->InsertNextPoint(p.data());
    const std::int64_t offset = project->AppendPoints(points);
    // The element holds just the 64-bit offset of the points in the project's data.
    WriteArray64(doc, element, QStringLiteral("ConnectionPoints"), &offset, 1);
    const std::pair<const char*, vtkPolyData*> meshes[] = {
        {"ConnectionMesh", ConnectionMesh}, {"ReducedConnectionMesh", ReducedConnectionMesh},
        {"LeftContour", LeftContour},       {"RightContour", RightContour},
        {"MiddleContour", MiddleContour}};
    for (const auto& mesh : meshes) WritePolyDataElement(doc, element, QString::fromLatin1(mesh.first), mesh.second, project);
  }
  WriteArray32(doc, element, QStringLiteral("LeftCrownId"), &LeftId, 1);
  WriteArray32(doc, element, QStringLiteral("RightCrownId"), &RightId, 1);
  const char on = enabled ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Enabled"), &on, 1);
  WriteTransformElement(doc, element, QStringLiteral("MiddlePlaneLabelTransform"), MiddlePlaneLabel->GetTransform());
  return element;
}

// Handles one element per call and chooses by its tag, so the order of the elements does not
// matter and a missing one leaves its field unchanged.
bool xCrownConnector::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  const std::pair<const char*, Vec3f*> vectors[] = {
      {"InsDir", &InsDir},           {"InsDirPer", &InsDirPer},     {"RightNormal", &RightNormal},
      {"LeftNormal", &LeftNormal},   {"CenterNormal", &CenterNormal}, {"CenterInitialNormal", &CenterInitialNormal},
      {"RightTangent", &RightTangent}, {"LeftTangent", &LeftTangent}, {"CenterTangent", &CenterTangent}};
  for (const auto& vector : vectors)
    if (tag == QLatin1String(vector.first)) return ReadValues(element, vector.second->data(), 3, 4);
  // WriteData uses the longer tag; the shorter one is accepted on reading as well.
  if (tag == QLatin1String("LeftCrownId") || tag == QLatin1String("LeftId")) return ReadValues(element, &LeftId, 1, 4);
  if (tag == QLatin1String("RightCrownId") || tag == QLatin1String("RightId")) return ReadValues(element, &RightId, 1, 4);
  if (tag == QLatin1String("MajorAxis")) return ReadValues(element, &MajorAxis, 1, 4);
  if (tag == QLatin1String("MinorAxis")) return ReadValues(element, &MinorAxis, 1, 4);
  if (tag == QLatin1String("ConnectionPoints")) {
    // Older records held the three points inline.
    std::vector<Vec3f> inline3(3);
    // The inline form is tried first, into a separate vector, so a failed attempt leaves
    // ConnectionPoints untouched before the offset is tried.
    if (ReadValues(element, inline3.data(), 9, 4)) {
      ConnectionPoints = std::move(inline3);
      return true;
    }
    vtkNew<vtkPoints> points;
    if (!project || !project->ReadPointsAt(element, points)) return false;
    ConnectionPoints.clear();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      ConnectionPoints.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    return true;
  }
  const std::pair<const char*, vtkPolyData*> meshes[] = {
      {"ConnectionMesh", ConnectionMesh}, {"ReducedConnectionMesh", ReducedConnectionMesh},
      {"LeftContour", LeftContour},       {"RightContour", RightContour},
      {"MiddleContour", MiddleContour}};
  for (const auto& mesh : meshes)
    if (tag == QLatin1String(mesh.first)) {
      // The contours are different: losing one returns false.
      const bool read = project && project->ReadPolyDataAt(element, mesh.second);
      // The connection surfaces are rebuilt from the contours: a lost one does not stop the load.
      return read || tag == QLatin1String("ConnectionMesh") || tag == QLatin1String("ReducedConnectionMesh");
    }
  if (tag == QLatin1String("MiddlePlaneLabelTransform")) {
    vtkNew<vtkTransform> transform;
    // The matrix is copied into the label's own transform; if it cannot be read, the plane stays
    // where it is and loading goes on.
    if (ReadTransformElement(element, transform)) MiddlePlaneLabel->GetTransform()->SetMatrix(transform->GetMatrix());
    return true;
  }
  if (tag == QLatin1String("Enabled")) {
    char on = 0;
    if (!ReadValues(element, &on, 1, 1)) return false;
    enabled = on != 0;
    return true;
  }
  // A container (the record's own element among them): its children are visited.
  return ReadChildren(this, element, project, false);
}
