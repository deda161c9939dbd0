/*
 * Builds simple shapes in three ways and hands each result to the caller's mesh. Disks, the plain
 * cylinder and the tube ring compute their points and index triples directly; the ringed and
 * rounded cylinders sweep an XZ profile about z and then move it into place; the remaining solids
 * and the plane come from VTK sources, triangulated where the source does not emit triangles
 * already. Arguments are checked before the mesh is touched, so a rejected call leaves it as it
 * was. The direct builders depend on a fixed point numbering, so their point loops and triangle
 * loops must be changed together.
 */
#include "xPrimitiveMeshes.h"

#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xProfileBands.h"
#include "xTriangleList.h"

#include <vtkCellArray.h>
#include <vtkConeSource.h>
#include <vtkCubeSource.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricTorus.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * vtkMath::Pi();

// The array is sized but not filled, and SetPoint does not check its index. Callers therefore have
// to write each index from 0 to count - 1, and a shape that gains points needs a larger count here
// first.
vtkSmartPointer<vtkPoints> FloatPoints(vtkIdType count) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(count);
  return points;
}

void Translate(vtkPolyData* mesh, const float centre[3]) {
  vtkNew<vtkTransform> move;
  move->Translate(centre[0], centre[1], centre[2]);
  TransformMesh(mesh, move, false);
}

// A profile in the XZ plane, one open polyline, swept a full turn about z.
void SweepProfile(vtkPolyData* mesh, const std::vector<std::array<float, 2>>& xz, int steps) {
  // The first number of each pair is the distance from the z axis and the second the height, with
  // y fixed at 0. The profile has to be built about the origin, because the sweep turns about z;
  // moving it to a centre comes afterwards.
  vtkNew<vtkPolyData> profile;
  auto points = FloatPoints(static_cast<vtkIdType>(xz.size()));
  for (size_t i = 0; i < xz.size(); ++i) {
    points->SetPoint(static_cast<vtkIdType>(i), xz[i][0], 0.0, xz[i][1]);
  }
  profile->SetPoints(points);
  // The points must be set before this call, which reads their number to build the line.
  SetLinesFromPoints(profile, false);
  SweepProfileAroundAxis(profile, mesh, static_cast<unsigned>(steps), 360.0);
}

// Point 0 is the centre and points 1 to n are the rim. Rim points take equal steps of the
// parameter angle, which for unequal radii are not equal steps of arc length. The callers
// guarantee n >= 3.
void MakeEllipseFan(vtkPolyData* mesh, const float c[3], float rx, float ry, int n) {
  auto points = FloatPoints(n + 1);
  points->SetPoint(0, c);
  for (int k = 0; k < n; ++k) {
    const float a = static_cast<float>(k * kTwoPi / n);
    points->SetPoint(k + 1, c[0] + rx * std::cos(a), c[1] + ry * std::sin(a), c[2]);
  }
  TriangleList triangles;
  triangles.reserve(static_cast<size_t>(n));
  // The wedge between the last rim point and the first cannot come from the loop, whose k + 1
  // would run past n. With n = 4 the triangles are (1, 4, 0), (2, 1, 0), (3, 2, 0) and (4, 3, 0),
  // each clockwise seen from +z, hence the face towards -z.
  triangles.push_back({1, n, 0});
  for (int k = 1; k < n; ++k) triangles.push_back({k + 1, k, 0});
  SetPointsAndTriangles(mesh, points, triangles);
}

}  // namespace

void MakeDiskMesh(vtkPolyData* mesh, const float centre[3], float radius, int segments) {
  if (!mesh || !centre || segments < 3) return;
  MakeEllipseFan(mesh, centre, radius, radius, segments);
}

void MakeEllipseDiskMesh(vtkPolyData* mesh, const float centre[3], float radiusX, float radiusY,
                         int segments) {
  if (!mesh || !centre || segments < 3) return;
  MakeEllipseFan(mesh, centre, radiusX, radiusY, segments);
}

void MakeCirclePolyline(vtkPolyData* mesh, const float centre[3], float radius, int count) {
  if (!mesh || !centre || count < 2) return;
  auto points = FloatPoints(count);
  vtkNew<vtkIdList> ids;
  for (int k = 0; k < count; ++k) {
    const double a = k * kTwoPi / count;
    points->SetPoint(k, centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a),
                     centre[2]);
    ids->InsertNextId(k);
  }
  // The repeated id closes the line without a duplicate point: count = 4 gives the cell 0, 1, 2,
  // 3, 0 over four points.
  ids->InsertNextId(0);
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(ids);
  ResetMesh(mesh);
  mesh->SetVerts(nullptr);
  mesh->SetPolys(nullptr);
  mesh->SetStrips(nullptr);
  mesh->SetPoints(points);
  mesh->SetLines(lines);
  mesh->Modified();
}

void MakeConeMesh(vtkPolyData* mesh, const float centre[3], float radius, float height,
                  int resolution) {
  if (!mesh || !centre || resolution < 3) return;
  vtkNew<vtkConeSource> cone;
  cone->SetCenter(centre[0], centre[1], centre[2]);
  cone->SetRadius(radius);
  cone->SetHeight(height);
  cone->SetDirection(0, 0, 1);
  cone->SetCapping(true);
  cone->SetResolution(resolution);
  // The cone's base is one polygon with resolution corners; the filter cuts it so that the mesh
  // holds triangles only.
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cone->GetOutputPort());
  triangles->Update();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
}

void MakeBoxMesh(vtkPolyData* mesh, const double bounds[6]) {
  if (!mesh || !bounds) return;
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(bounds);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
}

void MakeCylinderMesh(vtkPolyData* mesh, const float centre[3], float radius, float height,
                      int resolution, int rings) {
  if (!mesh || !centre || resolution < 3) return;
  // The centre is the middle of the axis, so the caps lie half the height below and above it.
  const float h2 = height / 2.0f;
  if (rings > 0) {
    std::vector<std::array<float, 2>> xz;
    // The profile starts and ends on the axis, which makes the sweep produce both caps as well as
    // the side. It runs from bottom to top, and that direction decides which way the triangles
    // face.
    xz.push_back({0.0f, -h2});
    xz.push_back({radius, -h2});
    for (int i = 0; i < rings; ++i) {
      // Dividing by rings + 1 keeps the extra rings off both rims: with rings = 3 and height = 8,
      // t is 0.25, 0.5 and 0.75, giving z = -2, 0 and 2.
      const float t = static_cast<float>(i + 1) / static_cast<float>(rings + 1);
      xz.push_back({radius, t * height - h2});
    }
    xz.push_back({radius, h2});
    xz.push_back({0.0f, h2});
    SweepProfile(mesh, xz, resolution);
    Translate(mesh, centre);
    return;
  }
  const int n = resolution;
  // Numbering: 0 is the bottom centre, 2k + 1 and 2k + 2 are the bottom and top rim points of step
  // k, and 2n + 1 is the top centre. Caps and side share the rim points, so the surface is closed
  // without merging.
  auto points = FloatPoints(2 * n + 2);
  points->SetPoint(0, centre[0], centre[1], centre[2] - h2);
  points->SetPoint(2 * n + 1, centre[0], centre[1], centre[2] + h2);
  for (int k = 0; k < n; ++k) {
    const float a = static_cast<float>(k * kTwoPi / n);
    const float x = centre[0] + radius * std::cos(a), y = centre[1] + radius * std::sin(a);
    points->SetPoint(2 * k + 1, x, y, centre[2] - h2);
    points->SetPoint(2 * k + 2, x, y, centre[2] + h2);
  }
  TriangleList triangles;
  triangles.reserve(static_cast<size_t>(4 * n));
  for (int k = 0; k < n; ++k) {
    // p is the step before k, wrapping to the last one at k = 0. Each step adds a bottom cap
    // triangle, two for the side and one for the top cap; with n = 3, k = 0 gives (1, 5, 0), (6,
    // 5, 1), (6, 1, 2) and (7, 6, 2).
    const int p = k == 0 ? n - 1 : k - 1;
    triangles.push_back({2 * k + 1, 2 * p + 1, 0});
    triangles.push_back({2 * p + 2, 2 * p + 1, 2 * k + 1});
    triangles.push_back({2 * p + 2, 2 * k + 1, 2 * k + 2});
    triangles.push_back({2 * n + 1, 2 * p + 2, 2 * k + 2});
  }
  SetPointsAndTriangles(mesh, points, triangles);
}

void MakeRoundedCylinderMesh(vtkPolyData* mesh, const float centre[3], float radius,
                             float height, float rounding, int arcPoints, int resolution) {
  if (!mesh || !centre || resolution < 3) return;
  // Both comparisons are exact, so only the precise values 0 and 1 take these shortcuts. The
  // sphere ignores height, rounding having used up the whole radius.
  if (rounding == 0.0f) {
    MakeCylinderMesh(mesh, centre, radius, height, resolution, 0);
    return;
  }
  if (rounding == 1.0f) {
    MakeSphereMesh(mesh, centre, radius, resolution);
    return;
  }
  // Fewer than two arc points would divide by zero in the arc's step.
  const int m = std::max(arcPoints, 2);
  // e is the radius of the rim arcs. With radius 10, height 20 and rounding 0.2 it is 2: the top
  // arc runs from (8, 10) to (10, 8) and the bottom one from (10, -8) to (8, -10). The straight
  // side is simply the segment joining the two arcs.
  const float e = radius * rounding;
  const float h2 = height / 2.0f;
  const double quarter = vtkMath::Pi() / 2.0;
  std::vector<std::array<float, 2>> xz;
  xz.push_back({0.0f, h2});
  for (int i = 0; i < m; ++i) {
    const double a = i * quarter / (m - 1);
    xz.push_back({static_cast<float>(radius - e + e * std::sin(a)),
                  static_cast<float>(h2 - e + e * std::cos(a))});
  }
  for (int j = 0; j < m; ++j) {
    // The angle runs backwards from a quarter turn to 0, so the bottom arc starts at the full
    // radius where the top arc ended and the profile stays one continuous line.
    const double b = (1.0 - static_cast<double>(j) / (m - 1)) * quarter;
    xz.push_back({static_cast<float>(radius - e + e * std::sin(b)),
                  static_cast<float>(-(h2 - e) - e * std::cos(b))});
  }
  xz.push_back({0.0f, -h2});
  SweepProfile(mesh, xz, resolution);
  // This profile runs from top to bottom, the other way round from the plain cylinder's.
  FlipTriangles(mesh);
  Translate(mesh, centre);
}

void MakeTubeRingMesh(vtkPolyData* mesh, const float centre[3], float outerRadius, float wall,
                      float height, int segments) {
  if (!mesh || !centre || segments < 3) return;
  const int n = segments;
  const float inner = outerRadius - wall;
  const float bottom = centre[2] - height / 2.0f, top = centre[2] + height / 2.0f;
  // Each step owns four points going round the wall's section: inner bottom, inner top, outer top,
  // outer bottom. The triangles below rely on this order.
  auto points = FloatPoints(4 * n);
  for (int k = 0; k < n; ++k) {
    const float a = static_cast<float>(k * kTwoPi / n);
    const float c = std::cos(a), s = std::sin(a);
    points->SetPoint(4 * k, centre[0] + inner * c, centre[1] + inner * s, bottom);
    points->SetPoint(4 * k + 1, centre[0] + inner * c, centre[1] + inner * s, top);
    points->SetPoint(4 * k + 2, centre[0] + outerRadius * c, centre[1] + outerRadius * s, top);
    points->SetPoint(4 * k + 3, centre[0] + outerRadius * c, centre[1] + outerRadius * s, bottom);
  }
  TriangleList triangles;
  triangles.reserve(static_cast<size_t>(8 * n));
  for (int k = 0; k < n; ++k) {
    // b is the first point of the previous step, wrapping at k = 0, and q that of the current one.
    // The four pairs of triangles cover the inner side, the top, the outer side and the bottom in
    // turn.
    const int b = 4 * (k == 0 ? n - 1 : k - 1);
    const int q = 4 * k;
    // Wound so that every face points out of the wall (towards the axis on the inner side).
    triangles.push_back({q + 1, q, b});
    triangles.push_back({b + 1, q + 1, b});
    triangles.push_back({q + 2, q + 1, b + 1});
    triangles.push_back({b + 2, q + 2, b + 1});
    triangles.push_back({q + 3, q + 2, b + 2});
    triangles.push_back({b + 3, q + 3, b + 2});
    triangles.push_back({q, q + 3, b + 3});
    triangles.push_back({b, q, b + 3});
  }
  SetPointsAndTriangles(mesh, points, triangles);
}

void MakeDashedRingMesh(vtkPolyData* mesh, float radius, float tubeDiameter, float dashFraction,
                        int resolution) {
  // The negated comparisons also reject NaN. A fraction of at most 1 keeps the count below at 1 or
  // more, which the division by it needs.
  if (!mesh || !(radius > 0.0f) || !(dashFraction > 0.0f) || dashFraction > 1.0f ||
      resolution < 1) {
    return;
  }
  const float circumference = static_cast<float>(kTwoPi) * radius;
  // The circumference cancels out, leaving 1 / dashFraction cut to a whole number and then raised
  // to a multiple of 4: 0.15 gives 6.67, then 6, then 8 dashes.
  int count = static_cast<int>(circumference / (circumference * dashFraction));
  if (count % 4 != 0) count += 4 - count % 4;
  const double g = kTwoPi / count;
  // resolution counts steps of the full circle, so a dash gets about resolution / count points: 84
  // with 8 dashes gives 10. The minimum of 2 keeps a dash a line and the division by n - 1 valid.
  const int n = std::max(static_cast<int>(g / (kTwoPi / resolution)), 2);
  const double l = g / 2.0;
  const double o = l / (n - 1);

  auto points = FloatPoints(static_cast<vtkIdType>(count) * n);
  vtkNew<vtkCellArray> lines;
  vtkNew<vtkIdList> ids;
  for (int i = 0; i < count; ++i) {
    ids->Reset();
    // Starting a quarter step in puts half a gap on either side of the dash. With 8 dashes a step
    // is 45 degrees and the first dash covers 11.25 to 33.75; as the count is a multiple of 4,
    // gaps are centred on the +x, +y, -x and -y directions.
    const double start = g / 4.0 + i * g;
    for (int k = 0; k < n; ++k) {
      const double a = start + k * o;
      const vtkIdType id = static_cast<vtkIdType>(i) * n + k;
      points->SetPoint(id, radius * std::cos(a), radius * std::sin(a), 0.0);
      ids->InsertNextId(id);
    }
    // One cell per dash lets the tube filter make a separate, capped tube of each instead of
    // bridging the gaps.
    lines->InsertNextCell(ids);
  }
  vtkNew<vtkPolyData> dashes;
  dashes->SetPoints(points);
  dashes->SetLines(lines);
  vtkNew<vtkTubeFilter> tubes;
  tubes->SetInputData(dashes);
  tubes->SetRadius(tubeDiameter / 2.0);
  tubes->SetNumberOfSides(50);
  tubes->SetCapping(true);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(tubes->GetOutputPort());
  triangles->Update();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
}

void MakePlaneMesh(vtkPolyData* mesh, const double centre[3], const double normal[3], float size,
                   int resolution) {
  if (!mesh || !centre || !normal || resolution < 1 || vtkMath::Norm(normal) == 0.0) return;
  // This unit plane serves only to find a direction: once turned to the normal, the vector from
  // its centre to corner 0 lies in the plane, whichever way the normal points. That avoids
  // choosing a helper axis that could be parallel to the normal.
  vtkNew<vtkPlaneSource> first;
  first->SetResolution(1, 1);
  first->SetCenter(centre[0], centre[1], centre[2]);
  first->SetNormal(normal[0], normal[1], normal[2]);
  first->Update();
  double corner[3];
  first->GetOutput()->GetPoint(0, corner);
  double e1[3] = {corner[0] - centre[0], corner[1] - centre[1], corner[2] - centre[2]};
  vtkMath::Normalize(e1);
  double n[3] = {normal[0], normal[1], normal[2]};
  vtkMath::Normalize(n);
  double e2[3];
  // e1, e2 and n form a right-handed set, so e1 x e2 gives n and the patch faces along the normal.
  // Swapping the operands would turn it over.
  vtkMath::Cross(n, e1, e2);
  vtkMath::Normalize(e2);

  const double half = size / 2.0;
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(centre[0], centre[1], centre[2]);
  plane->SetPoint1(centre[0] + half * e1[0], centre[1] + half * e1[1], centre[2] + half * e1[2]);
  plane->SetPoint2(centre[0] + half * e2[0], centre[1] + half * e2[1], centre[2] + half * e2[2]);
  plane->SetResolution(resolution, resolution);
  // Up to here the patch has a corner on centre; this shifts it so that its middle is there, and
  // so has to follow the origin and both points. With size 10 the sides are 5 long.
  plane->SetCenter(centre[0], centre[1], centre[2]);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
}

void MakeSphereMesh(vtkPolyData* mesh, const float centre[3], float radius, int resolution) {
  if (!mesh || !centre || resolution < 3) return;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(centre[0], centre[1], centre[2]);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  // The sphere source already emits triangles by default, so no triangle filter is needed.
  CopyMesh(sphere->GetOutput(), mesh, false, false);
}

void MakeTorusMesh(vtkPolyData* mesh, float ringRadius, float tubeDiameter, int resolution) {
  if (!mesh || resolution < 3) return;
  vtkNew<vtkParametricTorus> torus;
  torus->SetRingRadius(ringRadius);
  torus->SetCrossSectionRadius(tubeDiameter / 2.0);
  vtkNew<vtkParametricFunctionSource> source;
  source->SetParametricFunction(torus);
  source->SetUResolution(resolution);
  source->SetVResolution(resolution);
  source->SetWResolution(resolution);
  source->Update();
  // The source repeats the seam points in both directions, a hair apart; merged, the torus is
  // closed instead of open along two circles.
  CleanMesh(source->GetOutput(), mesh, false, false, false, "");
}

void SetLinesFromPoints(vtkPolyData* mesh, bool closed) {
  // A null mesh counts as having no points, so one test covers both cases.
  const vtkIdType n = mesh ? mesh->GetNumberOfPoints() : 0;
  if (n < 2) return;
  vtkNew<vtkIdList> ids;
  // The closed form needs one more id but no extra point: four points give 0, 1, 2, 3, 0.
  ids->SetNumberOfIds(closed ? n + 1 : n);
  for (vtkIdType i = 0; i < n; ++i) ids->SetId(i, i);
  if (closed) ids->SetId(n, 0);
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(ids);
  mesh->SetLines(lines);
  mesh->Modified();
}
