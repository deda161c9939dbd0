/*
 * Spans a triangle surface between a start and an end curve. BuildControlNet lays a grid of
 * control points between them, held twice: by spline running from curve to curve, and by contour
 * running round. UpdateMesh then evaluates the closed contour splines and the end spline at the
 * parameter of a start curve point and draws one mesh column through the results. BuildSplines
 * must have run before UpdateMesh, since the splines hold the point sets that are edited. A record
 * is read piece by piece through ReadData, and IsComplete tells whether the point sets fit the
 * counts.
 */
#include "xSplineConnect.h"

#include "xLoadProject.h"
#include "xPolyLineInterpolation.h"
#include "xPolyLineInterpolationRecord.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSplineInterpolation.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cstdint>

namespace {

// A spline by point index (the working splines of the net and the columns).
vtkSmartPointer<xSplineInterpolation> IndexSpline(vtkPoints* points) {
  // Parameterized by index, point m of M sits at parameter m / (M - 1) however far apart the
  // points lie. BuildControlNet and UpdateMesh rely on this to start and stop exactly on a chosen
  // point.
  auto spline = vtkSmartPointer<xSplineInterpolation>::New();
  spline->SetSplineType(1);
  spline->SetParameterizeByLength(0);
  spline->SetClosed(0);
  spline->SetPoints(points);
  return spline;
}

// Parameterized by length, unlike IndexSpline, so that a contour can be evaluated at a start curve
// parameter. The spline is given the point set itself, which is why later edits of the set reach
// it once it is marked modified.
vtkSmartPointer<xSplineInterpolation> CardinalSpline(vtkPoints* points, bool closed) {
  auto spline = vtkSmartPointer<xSplineInterpolation>::New();
  spline->SetSplineType(1);
  spline->SetClosed(closed ? 1 : 0);
  spline->SetParameterizeByLength(1);
  spline->SetPoints(points);
  return spline;
}

// SetNumberOfPoints leaves the coordinates uninitialized, so they are zeroed here; a set that is
// not filled later then holds the origin rather than random values.
vtkSmartPointer<vtkPoints> FloatPoints(vtkIdType count) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) points->SetPoint(i, 0, 0, 0);
  return points;
}

void SetPoint(vtkPoints* points, vtkIdType i, const float p[3]) { points->SetPoint(i, p[0], p[1], p[2]); }

// A non-negative base-10 attribute; false when it is missing or no such number.
bool ReadIndexAttribute(const QDomElement& element, const char* name, int& value) {
  // A missing attribute leaves value untouched, but a bad one overwrites it: "-3" leaves -3 and
  // text that is no number leaves 0. Callers must go by the return value.
  if (!element.hasAttribute(name)) return false;
  bool ok = false;
  value = element.attribute(name).toInt(&ok, 10);
  return ok && value >= 0;
}

// Counts beyond this are no record a project writes: refused before anything is allocated.
constexpr int kMaxCount = 1 << 16;

}  // namespace

xSplineConnect::xSplineConnect()
    : startCurve(std::make_shared<xPolyLineInterpolation>()),
      endCurve(std::make_shared<xPolyLineInterpolation>()),
      endSplinePoints(FloatPoints(0)),
      mesh(vtkSmartPointer<xPolyData>::New()) {}

// Counts below 1 are raised to 1, which keeps the divisions by the counts valid. The point sets
// are allocated at full size first, because BuildControlNet writes into them by index. The mesh
// gets its triangles here but its positions only with Update or UpdateMesh.
xSplineConnect::xSplineConnect(vtkPoints* startPoints, vtkPoints* endPoints, const float axisIn[3], int n, int c,
                               int r)
    : controlSplineCount(std::max(n, 1)),
      controlContourCount(std::max(c, 1)),
      resolution(std::max(r, 1)),
      endSplinePoints(FloatPoints(0)),
      mesh(vtkSmartPointer<xPolyData>::New()) {
  startCurve = std::make_shared<xPolyLineInterpolation>(startPoints, false, axisIn, nullptr);
  endCurve = std::make_shared<xPolyLineInterpolation>(endPoints, false, axisIn, nullptr);
  std::copy(axisIn, axisIn + 3, axis.begin());
  endSplinePoints = FloatPoints(controlSplineCount);
  for (int i = 0; i < controlSplineCount; ++i) {
    float p[3] = {0, 0, 0};
    // The parameter stops short of 1 because the end spline is closed: with 4 control splines the
    // stations are 0, 0.25, 0.5 and 0.75, and a station at 1 would repeat the first.
    endCurve->Evaluate(static_cast<float>(i) / static_cast<float>(controlSplineCount), p);
    SetPoint(endSplinePoints, i, p);
  }
  for (int i = 0; i < controlSplineCount; ++i) controlSplinePoints.push_back(FloatPoints(controlContourCount + 4));
  for (int k = 0; k < controlContourCount; ++k) controlContourPoints.push_back(FloatPoints(controlSplineCount));
  // The arrays already have their final size, so ReadPointsArray may accept indices into them.
  splinesCounted = contoursCounted = true;
  BuildSplines();
  BuildControlNet();
}

xSplineConnect::~xSplineConnect() = default;

vtkPoints* xSplineConnect::GetControlSplinePoints(int i) const {
  return i >= 0 && i < static_cast<int>(controlSplinePoints.size()) ? controlSplinePoints[size_t(i)].Get() : nullptr;
}

vtkPoints* xSplineConnect::GetControlContourPoints(int k) const {
  return k >= 0 && k < static_cast<int>(controlContourPoints.size()) ? controlContourPoints[size_t(k)].Get() : nullptr;
}

// Splits p - a into V along the axis and L across it, and returns a - V + f * L: the axial part is
// mirrored at a, the lateral part scaled. With a at the origin, axis (0, 0, 1), p = (3, 0, 2) and
// f = 0.5 the handle is (1.5, 0, -2). The step from handle to p is 2V + (1 - f) * L, so at f = 1
// it runs purely along the axis.
void xSplineConnect::AxialHandlePoint(const float p[3], const float a[3], const float axisIn[3], float f,
                                      float out[3]) {
  const float D[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  const float aa = axisIn[0] * axisIn[0] + axisIn[1] * axisIn[1] + axisIn[2] * axisIn[2];
  // Dividing by the squared length lets the axis have a length other than 1. A zero axis gives k =
  // 0, so V vanishes and the handle becomes a + f * (p - a).
  const float k = aa > 0 ? (D[0] * axisIn[0] + D[1] * axisIn[1] + D[2] * axisIn[2]) / aa : 0.0f;
  for (int c = 0; c < 3; ++c) {
    const float V = k * axisIn[c];
    out[c] = a[c] - V + f * (D[c] - V);
  }
}

// Null sets are skipped, so after an incomplete read a spline's position in its list need not
// match the index of its set; IsComplete rules that case out beforehand.
void xSplineConnect::BuildSplines() {
  endSpline = CardinalSpline(endSplinePoints, true);
  contourSplines.clear();
  for (const auto& points : controlContourPoints)
    if (points) contourSplines.push_back(CardinalSpline(points, true));
  controlSplines.clear();
  for (const auto& points : controlSplinePoints)
    if (points) controlSplines.push_back(CardinalSpline(points, false));
}

// Overwrites the control points with a fresh net and replaces the mesh, so earlier edits of the
// net are lost. With a curve of fewer than two points it returns early and leaves net and mesh as
// they were. The control sets must already have their full sizes.
void xSplineConnect::BuildControlNet() {
  const int n = controlSplineCount;
  const int c = controlContourCount;
  if (!startCurve || !endCurve || startCurve->GetNumberOfPoints() < 2 || endCurve->GetNumberOfPoints() < 2) return;
  vtkSmartPointer<vtkPoints> four = FloatPoints(4);
  vtkSmartPointer<xSplineInterpolation> working = IndexSpline(four);
  const float* ax = axis.data();
  for (int i = 0; i < n; ++i) {
    std::int64_t idx = 0;
    const float* a = startCurve->GetNearestPoint(static_cast<float>(i) / static_cast<float>(n), idx);
    // The curves are paired by point index, and the end curve may be the shorter one: index 120 on
    // an end curve of 100 points becomes 99.
    idx = std::min<std::int64_t>(idx, endCurve->GetNumberOfPoints() - 1);
    const float* b = endCurve->GetPoint(idx);
    float h[3];
    // The working spline uses the factor 1 at both ends; the shape factors enter only in the
    // handles stored in the net.
    AxialHandlePoint(b, a, ax, 1.0f, h);
    SetPoint(four, 0, h);
    SetPoint(four, 1, a);
    SetPoint(four, 2, b);
    AxialHandlePoint(a, b, ax, 1.0f, h);
    SetPoint(four, 3, h);
    // vtkPoints::SetPoint does not change the modification time, so points and spline are marked
    // by hand; otherwise the spline could keep the coefficients of the previous station.
    four->Modified();
    working->Modified();
    vtkPoints* net = controlSplinePoints[size_t(i)];
    for (int k = 0; k < c; ++k) {
      float p[3];
      // Of the four points, a and b sit at 1/3 and 2/3, so the control points are spread evenly in
      // parameter between them. With c = 1 the only one is at (1/2 + 1) / 3 = 0.5; with c = 3 the
      // first is at 1.25 / 3, about 0.417.
      working->Evaluate((static_cast<float>(k + 1) / static_cast<float>(c + 1) + 1.0f) / 3.0f, p);
      // A net holds c + 4 points: handle, a, the c control points at 2 to c + 1, b, handle. With c
      // = 1 the same p serves both end handles, which is why these are two separate tests.
      if (k == 0) {
        AxialHandlePoint(p, a, ax, startShapeFactor, h);
        SetPoint(net, 0, h);
        SetPoint(net, 1, a);
      }
      SetPoint(net, k + 2, p);
      // The same position is stored in the spline's net and in the contour. Nothing in Update
      // copies one to the other, so code that moves a control point has to write both.
      SetPoint(controlContourPoints[size_t(k)], i, p);
      if (k == c - 1) {
        SetPoint(net, c + 2, b);
        AxialHandlePoint(p, b, ax, endShapeFactor, h);
        SetPoint(net, c + 3, h);
      }
    }
    net->Modified();
  }
  for (const auto& points : controlContourPoints) points->Modified();

  // Rows along the start curve (closed round), columns of Resolution segments.
  const vtkIdType N = startCurve->GetNumberOfPoints();
  const vtkIdType R = resolution;
  // The last curve point gets no row, since the surface closes from row N - 2 back to row 0. With
  // N = 5 and R = 2 there are 4 rows of 3 points, 12 in all, and 2 * 4 * 2 = 16 triangles.
  vtkSmartPointer<vtkPoints> points = FloatPoints((N - 1) * (R + 1));
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType i = 0; i + 1 < N; ++i) {
    const vtkIdType q = i == 0 ? N - 2 : i - 1;
    for (vtkIdType j = 1; j <= R; ++j) {
      // Both triangles share the diagonal from (i, j) to (q, j - 1) and run along it in opposite
      // directions, which keeps the orientation uniform over the surface.
      const vtkIdType t1[3] = {i * (R + 1) + j, i * (R + 1) + j - 1, q * (R + 1) + j - 1};
      const vtkIdType t2[3] = {q * (R + 1) + j, i * (R + 1) + j, q * (R + 1) + j - 1};
      triangles->InsertNextCell(3, t1);
      triangles->InsertNextCell(3, t2);
    }
  }
  // The new points are still at the origin here; UpdateMesh moves them and leaves the triangles
  // alone.
  mesh->Initialize();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
}

// Takes its positions from the start curve, the contour splines and the end spline, not from the
// control spline nets. It only moves existing points, so it does nothing while the mesh is empty
// or the splines have not been built.
void xSplineConnect::UpdateMesh() {
  if (!startCurve || !endSpline || mesh->GetNumberOfPoints() == 0) return;
  const int c = static_cast<int>(contourSplines.size());
  if (c == 0) return;
  endSpline->Modified();
  for (const auto& spline : contourSplines) spline->Modified();
  vtkSmartPointer<vtkPoints> column = FloatPoints(c + 4);
  vtkSmartPointer<xSplineInterpolation> working = IndexSpline(column);
  const vtkIdType N = startCurve->GetNumberOfPoints();
  const vtkIdType R = resolution;
  // A start curve or resolution that no longer fits the mesh would make the writes below run past
  // its points or miss some.
  if (mesh->GetNumberOfPoints() != (N - 1) * (R + 1)) return;
  const std::vector<float>& lengths = startCurve->GetParameters();
  const float* ax = axis.data();
  vtkPoints* out = mesh->GetPoints();
  for (vtkIdType i = 0; i + 1 < N; ++i) {
    // The parameter list has no entry for the first point, whose parameter is 0; the entry for
    // point i is at i - 1.
    const float t = i == 0 ? 0.0f : lengths[size_t(i - 1)];
    const float* u = startCurve->GetPoint(i);
    float e[3];
    endSpline->Evaluate(t, e);
    float first[3];
    float last[3];
    for (int k = 0; k < c; ++k) {
      float g[3];
      contourSplines[size_t(k)]->Evaluate(t, g);
      SetPoint(column, k + 2, g);
      if (k == 0) std::copy(g, g + 3, first);
      if (k == c - 1) std::copy(g, g + 3, last);
    }
    float h[3];
    AxialHandlePoint(first, u, ax, startShapeFactor, h);
    SetPoint(column, 0, h);
    SetPoint(column, 1, u);
    SetPoint(column, c + 2, e);
    AxialHandlePoint(last, e, ax, endShapeFactor, h);
    SetPoint(column, c + 3, h);
    column->Modified();
    working->Modified();
    // The column has c + 4 points, so d is the parameter of u and (c + 2) * d that of e; the
    // handles shape the curve but are not sampled. With c = 2 and R = 4 the samples run from 0.2
    // to 0.8 in steps of 0.15.
    const float d = 1.0f / static_cast<float>(c + 3);
    for (vtkIdType j = 0; j <= R; ++j) {
      float p[3];
      working->Evaluate(d + static_cast<float>(j) * static_cast<float>(c + 1) / static_cast<float>(c + 3) /
                                static_cast<float>(R),
                        p);
      SetPoint(out, i * (R + 1) + j, p);
    }
  }
  out->Modified();
  mesh->Modified();
}

// To be called after control points were moved or a shape factor changed: it renews the two
// handles of each net from their neighbours, then the mesh. The points between the handles stay as
// they are.
void xSplineConnect::Update() {
  const int c = controlContourCount;
  const float* ax = axis.data();
  // vtkPoints hands out doubles; the handles are built in floats like the net.
  auto At = [](vtkPoints* points, vtkIdType i, float out[3]) {
    double d[3];
    points->GetPoint(i, d);
    std::copy(d, d + 3, out);
  };
  for (const auto& net : controlSplinePoints) {
    // Nets that are missing or have another size, as a partly read record can leave them, are
    // skipped because the fixed indices below would not fit.
    if (!net || c < 1 || net->GetNumberOfPoints() != c + 4) continue;
    float a[3], p[3], b[3], h[3];
    At(net, 1, a);
    At(net, 2, p);
    AxialHandlePoint(p, a, ax, startShapeFactor, h);
    SetPoint(net, 0, h);
    At(net, c + 1, p);
    At(net, c + 2, b);
    AxialHandlePoint(p, b, ax, endShapeFactor, h);
    SetPoint(net, c + 3, h);
    net->Modified();
  }
  for (const auto& spline : controlSplines) spline->Modified();
  UpdateMesh();
}

// Checks the counts against the sizes of the sets, which ReadData takes from separate elements
// without comparing them. It looks at neither the curves, the mesh nor the splines, so a true
// result does not mean that UpdateMesh can run.
bool xSplineConnect::IsComplete() const {
  const int n = controlSplineCount;
  const int c = controlContourCount;
  if (n < 1 || c < 1 || resolution < 1 || !endSplinePoints || endSplinePoints->GetNumberOfPoints() != n) return false;
  if (controlContourPoints.size() != size_t(c) || controlSplinePoints.size() != size_t(n)) return false;
  for (const auto& points : controlContourPoints)
    if (!points || points->GetNumberOfPoints() != n) return false;
  for (const auto& points : controlSplinePoints)
    if (!points || points->GetNumberOfPoints() != c + 4) return false;
  return true;
}

QDomElement xSplineConnect::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("SplineConnect"));
  parent.appendChild(element);
  const std::int32_t counts[3] = {controlSplineCount, controlContourCount, resolution};
  WriteArray32(doc, element, QStringLiteral("NumOfControlSplines"), &counts[0], 1);
  WriteArray32(doc, element, QStringLiteral("NumOfControlContours"), &counts[1], 1);
  WriteArray32(doc, element, QStringLiteral("Resolution"), &counts[2], 1);
  WriteArray32(doc, element, QStringLiteral("StartShapeFactor"), &startShapeFactor, 1);
  WriteArray32(doc, element, QStringLiteral("EndShapeFactor"), &endShapeFactor, 1);
  WriteArray32(doc, element, QStringLiteral("Axis"), axis.data(), 3);
  // The "Start" attribute is the only thing that tells the two curve records apart when they are
  // read back.
  if (startCurve) xPolyLineInterpolationRecord(startCurve).WriteData(doc, element, project).setAttribute("Start", "1");
  if (endCurve) xPolyLineInterpolationRecord(endCurve).WriteData(doc, element, project).setAttribute("Start", "0");
  // "Count" sizes the array on reading and "Idx" picks the slot, so both are required there.
  // Without a project there is no data file to append to, and the offset is written as -1.
  auto WriteSets = [&](const QString& name, const QString& child, const std::vector<vtkSmartPointer<vtkPoints>>& sets) {
    QDomElement group = doc.createElement(name);
    element.appendChild(group);
    group.setAttribute("Count", static_cast<int>(sets.size()));
    for (size_t i = 0; i < sets.size(); ++i) {
      const std::int64_t offset = project ? project->AppendPoints(sets[i]) : -1;
      WriteArray64(doc, group, child, &offset, 1).setAttribute("Idx", static_cast<int>(i));
    }
  };
  WriteSets(QStringLiteral("ControlSplinesPts"), QStringLiteral("ControlSplinePts"), controlSplinePoints);
  WriteSets(QStringLiteral("ControlContoursPts"), QStringLiteral("ControlContourPts"), controlContourPoints);
  const std::int64_t endOffset = project ? project->AppendPoints(endSplinePoints) : -1;
  WriteArray64(doc, element, QStringLiteral("EndSplinePts"), &endOffset, 1);
  if (project) {
    WritePolyDataElement(doc, element, QStringLiteral("Mesh"), mesh, project);
  } else {
    const std::int64_t none = -1;
    WriteArray64(doc, element, QStringLiteral("Mesh"), &none, 1);
  }
  return element;
}

bool xSplineConnect::ReadPointsArray(const QDomElement& element, std::vector<vtkSmartPointer<vtkPoints>>& array,
                                     bool& counted, xLoadProject* project) const {
  // A set outside its parent's count, or one without a counted parent, would write past the
  // array: the record is refused instead.
  const QDomElement parent = element.parentNode().toElement();
  int idx = -1;
  if (!counted || !parent.hasAttribute("Count") || !ReadIndexAttribute(element, "Idx", idx) ||
      idx >= static_cast<int>(array.size()))
    return false;
  // The points are read into a new set and stored only on success, so a failed read leaves the
  // slot as it was.
  auto points = FloatPoints(0);
  if (!project || !project->ReadPointsAt(element, points)) return false;
  array[size_t(idx)] = points;
  return true;
}

// Handles one element by its tag and passes containers on to their children. It fills values and
// point sets but builds no splines, so BuildSplines has to follow before the mesh can be updated.
bool xSplineConnect::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("NumOfControlSplines")) return ReadValues(element, &controlSplineCount, 1, 4);
  if (tag == QLatin1String("NumOfControlContours")) return ReadValues(element, &controlContourCount, 1, 4);
  if (tag == QLatin1String("Resolution")) return ReadValues(element, &resolution, 1, 4);
  if (tag == QLatin1String("StartShapeFactor")) return ReadValues(element, &startShapeFactor, 1, 4);
  if (tag == QLatin1String("EndShapeFactor")) return ReadValues(element, &endShapeFactor, 1, 4);
  if (tag == QLatin1String("Axis")) return ReadValues(element, axis.data(), 3, 4);
  if (tag == QLatin1String("Mesh")) return project && project->ReadPolyDataAt(element, mesh);
  if (tag == QLatin1String("EndSplinePts")) return project && project->ReadPointsAt(element, endSplinePoints);
  if (tag == QLatin1String("PolyLineInterpolation")) {
    // "Start" is base 10; a missing or unreadable one names the end curve.
    const int start = element.hasAttribute("Start") ? element.attribute("Start").toInt(nullptr, 10) : 0;
    xPolyLineInterpolationRecord record;
    const bool read = record.ReadData(element, project);
    // A record that was read but holds no interpolation leaves the present curve in place.
    if (read && record.GetInterpolation()) (start != 0 ? startCurve : endCurve) = record.GetInterpolation();
    return read;
  }
  if (tag == QLatin1String("ControlSplinesPts") || tag == QLatin1String("ControlContoursPts")) {
    const bool splines = tag == QLatin1String("ControlSplinesPts");
    int count = 0;
    if (!ReadIndexAttribute(element, "Count", count) || count > kMaxCount) return false;
    auto& array = splines ? controlSplinePoints : controlContourPoints;
    // The slots start out null, so a set that never arrives stays visible to IsComplete. Sizing
    // and the counted flag must come before the children are read, because ReadPointsArray checks
    // both.
    array.assign(size_t(count), nullptr);
    (splines ? splinesCounted : contoursCounted) = true;
    return ReadChildren(this, element, project, false);
  }
  if (tag == QLatin1String("ControlSplinePts")) return ReadPointsArray(element, controlSplinePoints, splinesCounted, project);
  if (tag == QLatin1String("ControlContourPts"))
    return ReadPointsArray(element, controlContourPoints, contoursCounted, project);
  return ReadChildren(this, element, project, false);
}
