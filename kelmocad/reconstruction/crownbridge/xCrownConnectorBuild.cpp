// The shape of a crown connector: its frame, the crown contours, the middle contour and plane,
// and the connection surface between them (xCrownConnector::Build and BuildConnection).
// TBB first: Qt's keyword macros must not stand before its headers.
#include <tbb/parallel_for.h>

#include "xCrownConnector.h"

#include "vtkCellLocator2.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkParametricHermiteSpline.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPrimitiveMeshes.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyLine.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Points = std::vector<Vec3f>;

Vec3f Sub(const Vec3f& a, const Vec3f& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// A zero vector comes back unchanged, because vtkMath::Normalize divides only by a non-zero
// length. Callers can therefore pass a difference of two equal points without producing NaN.
Vec3f Unit(Vec3f v) {
  vtkMath::Normalize(v.data());
  return v;
}
Vec3f Cross(const Vec3f& a, const Vec3f& b) {
  Vec3f out;
  vtkMath::Cross(a.data(), b.data(), out.data());
  return out;
}

Points FromVtk(vtkPoints* points) {
  Points out(size_t(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    out[size_t(i)] = {float(p[0]), float(p[1]), float(p[2])};
  }
  return out;
}

vtkSmartPointer<vtkPoints> ToVtk(const Points& points) {
  auto out = vtkSmartPointer<vtkPoints>::New();
  out->SetDataTypeToFloat();
  out->SetNumberOfPoints(vtkIdType(points.size()));
  for (size_t i = 0; i < points.size(); ++i) out->SetPoint(vtkIdType(i), points[i].data());
  return out;
}

// A direction carried by the object's transform into world coordinates.
Vec3f ToWorldDirection(vtkTransform* transform, const Vec3f& v) {
  Vec3f out = v;
  // TransformVector applies only the linear part, so a translated crown leaves directions as they
  // are. The result is not normalised again: a scale in the transform would show in its length.
  if (transform) transform->TransformVector(v.data(), out.data());
  return out;
}

// Rotation by `degrees` about `axis` (right-hand rule, as VTK's RotateWXYZ).
Vec3f Rotated(const Vec3f& v, const Vec3f& axis, double degrees) {
  vtkNew<vtkTransform> rotation;
  // A zero axis makes RotateWXYZ a no-op, so v is returned as it came. BuildConnection relies on
  // this when a vector already lies along its target and the cross product vanishes.
  rotation->RotateWXYZ(degrees, axis[0], axis[1], axis[2]);
  Vec3f out;
  rotation->TransformVector(v.data(), out.data());
  return out;
}

// Points with no cells (the contour meshes).
void SetBarePoints(vtkPolyData* mesh, const Points& points) {
  mesh->Initialize();
  mesh->SetPoints(ToVtk(points));
  mesh->SetPolys(vtkSmartPointer<vtkCellArray>::New());
  mesh->SetLines(vtkSmartPointer<vtkCellArray>::New());
  mesh->Modified();
}

// The crown's surface normal at the surface point nearest to a world point within 2 mm, in
// world coordinates: the face normal inside a triangle, the normalised sum of the two vertex
// normals on an edge, the vertex normal at a corner.  Zero when no surface is that near.
Vec3f SurfaceNormalNear(xMeshLabel& crown, const Vec3f& world) {
  vtkCellLocator2* locator = crown.GetCellLocator();
  if (!locator) return {0, 0, 0};
  double local[3] = {world[0], world[1], world[2]};
  // The locator works in the crown's own coordinates, so the query goes through the inverse
  // transform first and the normal found goes back through the forward one at the end.
  crown.GetTransformInv()->TransformPoint(local, local);
  double closest[3], dist2 = 0;
  vtkNew<vtkTriangle> triangle;
  vtkIdType cell = -1;
  int subId = 0, inside = 0;
  if (locator->FindClosestPointWithinRadius(local, 2.0, closest, triangle, cell, subId, dist2, inside, 0) != 1 ||
      cell < 0)
    return {0, 0, 0};
  double corners[3][3], weights[3], pcoords[3], unused[3], distance = 0;
  for (int k = 0; k < 3; ++k) triangle->GetPoints()->GetPoint(k, corners[k]);
  triangle->EvaluatePosition(closest, unused, subId, pcoords, distance, weights);
  int nonZero = 0;
  // Barycentric weights under 1e-6 count as zero, which settles where the closest point lies.
  // Weights (0.2, 0.3, 0.5) leave three and take the face normal, (0.5, 0.5, 0) leaves two and
  // sums the normals of that edge, and (1, 0, 0) leaves the one vertex.
  for (double& w : weights) {
    if (w < 1e-6) w = 0;
    nonZero += w > 0 ? 1 : 0;
  }
  Vec3f normal{0, 0, 0};
  if (nonZero == 3) {
    crown.GetCellNormal(cell, normal.data());
  } else {
    for (int k = 0; k < 3; ++k)
      if (weights[k] > 0) {
        Vec3f n;
        crown.GetPointNormal(triangle->GetPointId(k), n.data());
        for (int a = 0; a < 3; ++a) normal[size_t(a)] += n[size_t(a)];
      }
    normal = Unit(normal);
  }
  return ToWorldDirection(crown.GetTransform(), normal);
}

// Length of the middle tangent for a column whose left and right contour points are s apart, where
// s is a squared distance. The line joins both constants without a jump: 0.5 at s = 0.3, 0.75 at s
// = 0.65, 1 at s = 1.
double Ramp(double s) {
  if (s <= 0.3) return 0.5;
  if (s >= 1.0) return 1.0;
  return 0.7142857142857143 * s + 0.2857142857142857;
}

}  // namespace

// One pass finds both the start point and the sense of rotation. Loops set up here with matching
// references can be joined index by index, which is how BuildSplineGrid pairs the left, middle and
// right contours. Fewer than three points are left untouched.
void xCrownConnector::OrientPointLoop(Points& loop, const Vec3f& normal, const Vec3f& reference) {
  if (loop.size() < 3) return;
  double centroid[3] = {0, 0, 0};
  for (const Vec3f& p : loop)
    for (int a = 0; a < 3; ++a) centroid[a] += p[size_t(a)] / double(loop.size());
  const Vec3f c{float(centroid[0]), float(centroid[1]), float(centroid[2])};
  const Vec3f n = Unit(normal);
  auto inPlane = [&n](const Vec3f& v) {
    const float along = vtkMath::Dot(v.data(), n.data());
    return Vec3f{v[0] - along * n[0], v[1] - along * n[1], v[2] - along * n[2]};
  };
  const Vec3f r = inPlane(reference);
  size_t start = 0;
  float best = std::numeric_limits<float>::max();
  double turning = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec3f d = inPlane(Sub(loop[i], c));
    const float angle = AngleBetweenVectorsF(d.data(), r.data());
    // The strict comparison keeps the first of several equally near points.
    if (angle < best) best = angle, start = i;
    const Vec3f next = inPlane(Sub(loop[(i + 1) % loop.size()], c));
    const Vec3f area = Cross(d, next);
    // Sums twice the signed area of the triangles centroid, point, next point, seen along n. The
    // total is positive for a counterclockwise loop, and single concave stretches do not upset it.
    turning += vtkMath::Dot(area.data(), n.data());
  }
  std::rotate(loop.begin(), loop.begin() + long(start), loop.end());
  // Counterclockwise about the normal; the start stays first.
  if (turning < 0) std::reverse(loop.begin() + 1, loop.end());
}

bool xCrownConnector::ComputeGeodesicContour(xMeshLabel* crown, const Vec3f& p, float dist, const Vec3f& normal,
                                             const Vec3f& reference, Points& out) {
  out.clear();
  if (!crown || !crown->GetMesh() || crown->GetMesh()->GetNumberOfPolys() == 0) return false;
  vtkPolyData* mesh = crown->GetMesh();
  const vtkIdType seed = crown->FindClosestPointF(p.data(), true);
  if (seed < 0) return false;
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(seed);
  vtkNew<vtkIdList> excluded;
  const std::vector<std::uint8_t>& mask = crown->GetProtectionMask();
  // The seed stays out of the exclusion list even when it is protected itself, since the march has
  // to start from it. The second bound ignores mask entries beyond the mesh's points.
  for (size_t i = 0; i < mask.size() && vtkIdType(i) < mesh->GetNumberOfPoints(); ++i)
    if (mask[i] != 0 && vtkIdType(i) != seed) excluded->InsertNextId(vtkIdType(i));

  vtkNew<vtkFastMarchingGeodesicDistance> marching;
  marching->SetInputData(mesh);
  marching->SetSeeds(seeds);
  marching->SetFieldDataName("Weights");
  // The march goes 0.1 past dist so that the contour falls between points with real distances on
  // both sides, not at the edge of the visited region.
  marching->SetDistanceStopCriterion(dist + 0.1f);
  marching->SetNotVisitedValue(-1.0f);
  marching->SetExclusionPointIds(excluded);
  marching->SetGenerateDistanceArray(1);
  marching->Update();
  vtkSmartPointer<vtkPolyData> field = vtkSmartPointer<vtkPolyData>::New();
  field->ShallowCopy(marching->GetOutput());
  auto* values = vtkFloatArray::SafeDownCast(field->GetPointData()->GetArray("Weights"));
  if (!values) return false;
  // A copy, so that the crown's own mesh keeps its point data.
  vtkNew<vtkFloatArray> shifted;
  shifted->DeepCopy(values);
  shifted->SetName("Weights");
  for (vtkIdType i = 0; i < shifted->GetNumberOfTuples(); ++i) {
    float v = shifted->GetValue(i);
    // Points not reached carry -1 and would pass for points near the seed, so they are moved just
    // outside. With dist = 1.75, a point at 1.5 becomes -0.25 (inside), and an unreached one
    // becomes 1.85 and then 0.1 (outside).
    if (v < 0) v = dist + 0.1f;
    shifted->SetValue(i, v - dist);
  }
  field->GetPointData()->RemoveArray("Weights");
  field->GetPointData()->SetScalars(shifted);

  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(field);
  clip->SetValue(0.0);
  // vtkClipPolyData's main output keeps the values above the clip value. The disk around the seed
  // has the negative ones, so it is the second, clipped output that is needed, and that is filled
  // only with this switch on.
  clip->GenerateClippedOutputOn();
  clip->Update();
  vtkNew<vtkPolyData> disk;
  CopyMesh(clip->GetClippedOutput(), disk, false, false);
  RemoveUnusedPoints(disk);
  // Distances were measured in the crown's own coordinates. From here on the disk is in world
  // coordinates, as the normal and reference passed to OrientPointLoop must be.
  TransformMesh(disk, crown->GetTransform(), false);
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(disk, loops);
  // A disk without a rim gives no contour, for example when dist reaches over the whole of a
  // closed mesh.
  if (!loops->GetLines() || loops->GetLines()->GetNumberOfCells() == 0) return false;
  // Holes left by protected points are smaller than the rim around the seed: the longest loop.
  vtkNew<vtkIdList> ids, longest;
  for (vtkIdType c = 0; c < loops->GetLines()->GetNumberOfCells(); ++c) {
    loops->GetLines()->GetCellAtId(c, ids);
    if (ids->GetNumberOfIds() > longest->GetNumberOfIds()) longest->DeepCopy(ids);
  }
  Points loop;
  for (vtkIdType k = 0; k < longest->GetNumberOfIds(); ++k) {
    double q[3];
    loops->GetPoint(longest->GetId(k), q);
    loop.push_back({float(q[0]), float(q[1]), float(q[2])});
  }
  // A repeated closing point would count twice in the centroid and stay behind as a duplicate
  // after the loop is rotated.
  if (loop.size() > 1 && loop.front() == loop.back()) loop.pop_back();
  if (loop.size() < 3) return false;
  // Orientation comes before resampling, so that sample 0 starts at the point facing the
  // reference.
  OrientPointLoop(loop, normal, reference);
  vtkSmartPointer<vtkPoints> source = ToVtk(loop);
  vtkNew<vtkPoints> resampled;
  resampled->SetDataTypeToFloat();
  // Asks for 257 samples along the closed line and keeps the first 256, so the closing sample is
  // not stored as a second copy of the start.
  ResamplePolyline(source, ContourResolution + 1, resampled, true);
  out = FromVtk(resampled);
  out.resize(size_t(ContourResolution));
  return true;
}

void xCrownConnector::BuildEllipseContour(float a, float b, int count, const Vec3f& from, const Vec3f& to,
                                          const Vec3f& centre, const Vec3f& normal, const Vec3f& reference,
                                          Points& out) {
  vtkNew<vtkPolyData> disk;
  const float origin[3] = {0, 0, 0};
  MakeEllipseDiskMesh(disk, origin, a, b, count);
  vtkNew<vtkTransform> rotation;
  RotationBetweenVectorsF(from.data(), to.data(), rotation);
  Points points = FromVtk(disk->GetPoints());
  double centroid[3] = {0, 0, 0};
  for (Vec3f& p : points) {
    rotation->TransformPoint(p.data(), p.data());
    for (int k = 0; k < 3; ++k) centroid[k] += p[size_t(k)] / double(points.size());
  }
  // Shifts the turned points so that their mean falls on the requested centre, wherever the disk
  // mesh had it.
  for (Vec3f& p : points)
    for (int k = 0; k < 3; ++k) p[size_t(k)] += float(centre[size_t(k)] - centroid[k]);
  // The disk's first point is not part of the rim and is skipped.
  out.assign(points.begin() + 1, points.end());
  OrientPointLoop(out, normal, reference);
}

bool xCrownConnector::Build(float a, float b) {
  if (!GetDocument()) return false;
  xMeshLabel* left = GetLeftCrown();
  xMeshLabel* right = GetRightCrown();
  if (!left || !right || ConnectionPoints.size() != 3 || ConnectionPoints[0] == ConnectionPoints[2]) return false;
  // With both semi-axes at 1.2, d is 1.5 and the crown contours lie at a geodesic distance of 1.5
  // + 0.25 = 1.75, outside the ellipse's own radius.
  const float d = std::max(a, b) + 0.3f;
  MajorAxis = a;
  MinorAxis = b;
  const Vec3f p0 = ConnectionPoints[0], p1 = ConnectionPoints[1], p2 = ConnectionPoints[2];

  Vec3f n;
  left->GetPointNormal(left->FindClosestPointF(p0.data(), true), n.data());
  LeftNormal = ToWorldDirection(left->GetTransform(), n);
  right->GetPointNormal(right->FindClosestPointF(p2.data(), true), n.data());
  RightNormal = ToWorldDirection(right->GetTransform(), n);
  // Turned to point into the right crown, so that all three tangents of the centre curve run from
  // left to right. Unturned, the curve would arrive at P2 heading backwards.
  for (float& c : RightNormal) c = -c;

  // Centre curve: Hermite through the three points, by point index.
  vtkNew<vtkParametricHermiteSpline> curve;
  curve->SetPoints(ToVtk({p0, p1, p2}));
  curve->SetTangents(ToVtk({LeftNormal, CenterNormal, RightNormal}));
  // With parameters by point index, P1 sits at exactly 0.5 whatever the two chord lengths are. The
  // odd sample count puts sample 50 (50 / 100) there, which is where CenterTangent is read.
  curve->ParameterizeByLengthOff();
  if (!curve->Initialize()) return false;
  Points samples(static_cast<size_t>(CenterCurveSamples));
  // Evaluate reads the curve only once it is initialised.
  tbb::parallel_for(0, CenterCurveSamples, [&](int j) {
    curve->Evaluate(float(j) / float(CenterCurveSamples - 1), samples[size_t(j)].data());
  });
  vtkSmartPointer<vtkPoints> line = ToVtk(samples);
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(CenterCurveSamples);
  for (int j = 0; j < CenterCurveSamples; ++j) lines->InsertCellPoint(j);
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  normals->SetNumberOfTuples(CenterCurveSamples);
  // Sliding normals are carried along the curve without needless twist, so the three tangents
  // taken from them refer to matching sides of the curve.
  if (!vtkPolyLine::GenerateSlidingNormals(line, lines, normals)) return false;
  auto normalAt = [&normals](int j) {
    float v[3];
    normals->GetTypedTuple(j, v);
    return Vec3f{v[0], v[1], v[2]};
  };
  LeftTangent = normalAt(0);
  CenterTangent = normalAt((CenterCurveSamples - 1) / 2);
  RightTangent = normalAt(CenterCurveSamples - 1);

  // Twist the frame so that the middle tangent meets the horizontal part of the centre normal.
  const Vec3f flat = Unit({CenterNormal[0], CenterNormal[1], 0});
  double theta = AngleBetweenVectorsF(CenterTangent.data(), flat.data());
  const Vec3f side = Cross(CenterTangent, flat);
  // The angle between two vectors has no sign. It is taken from the side of CenterNormal on which
  // the cross product lies: more than 90 degrees away means turning the other way about
  // CenterNormal.
  if (AngleBetweenVectorsF(CenterNormal.data(), side.data()) > 1.5707963267948966) theta = -theta;
  const double degrees = theta * 180.0 / 3.141592653589793;
  // The same angle turns all three tangents, each about its own normal, which keeps them matched
  // to one another.
  LeftTangent = Rotated(LeftTangent, LeftNormal, degrees);
  CenterTangent = Rotated(CenterTangent, CenterNormal, degrees);
  RightTangent = Rotated(RightTangent, RightNormal, degrees);

  // Both crown loops are held locally until each has been found, so a failed search leaves the
  // stored contours as they were.
  Points leftLoop, rightLoop, middle;
  if (!ComputeGeodesicContour(left, p0, d + ContourOffset, LeftNormal, LeftTangent, leftLoop) ||
      !ComputeGeodesicContour(right, p2, d + ContourOffset, RightNormal, RightTangent, rightLoop))
    return false;
  for (const auto& side : {std::make_pair(left, &leftLoop), std::make_pair(right, &rightLoop)}) {
    vtkSmartPointer<vtkPoints> points = ToVtk(*side.second);
    side.first->MapPointsWithTransform(points, 3, 10, true);
    *side.second = FromVtk(points);
  }
  // The disk is built facing +z and turned onto CenterNormal. CenterTangent as the reference sets
  // its point 0 to correspond to point 0 of the crown loops.
  BuildEllipseContour(a, b, ContourResolution, {0, 0, 1}, CenterNormal, p1, CenterNormal, CenterTangent, middle);
  SetBarePoints(LeftContour, leftLoop);
  SetBarePoints(RightContour, rightLoop);
  SetBarePoints(MiddleContour, middle);

  vtkNew<vtkTransform> plane;
  // Post-multiplication makes the translation act after the alignment, so the plane's origin lands
  // on P1 itself and not on a rotated copy of it.
  plane->PostMultiply();
  const float x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  SetupAlignTransform(x, z, CenterTangent.data(), CenterNormal.data(), plane);
  plane->Translate(p1[0], p1[1], p1[2]);
  // Overwrites any position the user gave the plane. The matrix must be set before
  // BuildConnection, which reads its middle direction from this transform.
  GetMiddlePlane()->GetTransform()->SetMatrix(plane->GetMatrix());
  return BuildConnection();
}

bool xCrownConnector::BuildConnection() {
  if (!GetDocument()) return false;
  xMeshLabel* left = GetLeftCrown();
  xMeshLabel* right = GetRightCrown();
  const int c = ContourResolution;
  if (!left || !right || LeftContour->GetNumberOfPoints() != c || RightContour->GetNumberOfPoints() != c ||
      MiddleContour->GetNumberOfPoints() != c)
    return false;
  const Points L = FromVtk(LeftContour->GetPoints()), R = FromVtk(RightContour->GetPoints());
  const Points M = FromVtk(MiddleContour->GetPoints());
  std::vector<float> s(static_cast<size_t>(c));
  // Squared distances between points of equal index. They control both the turning of the end
  // control points below and the middle tangents in BuildSplineGrid.
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(vtkMath::Distance2BetweenPoints(L[i].data(), R[i].data()));
  const float smin = *std::min_element(s.begin(), s.end()), smax = *std::max_element(s.begin(), s.end());
  // Limits at 5 and 15 percent of the range: squared gaps from 1 to 5 give lo = 1.2 and hi = 1.6.
  const float lo = smin + 0.05f * (smax - smin), hi = smin + 0.15f * (smax - smin);

  // The end control points of one side: from the contour laid on its crown towards the middle,
  // turned towards the crown's surface direction where the crowns come close.
  auto endPoints = [&](xMeshLabel& crown, const Points& contour, bool leftSide) {
    Points normalsAt(contour.size());
    for (size_t i = 0; i < contour.size(); ++i) normalsAt[i] = SurfaceNormalNear(crown, contour[i]);
    vtkSmartPointer<vtkPoints> laid = ToVtk(contour);
    // Works on a copy, so repeated calls start from the same stored contours and do not drift.
    crown.MapPointsWithTransform(laid, 1, 10, true);
    const Points on = FromVtk(laid);
    vtkSmartPointer<vtkPoints> smoothN = ToVtk(normalsAt);
    // The normals pass through the point smoother as if they were positions. They may lose unit
    // length, which does no harm as only the directions of the binormals are used later.
    SmoothPoints(smoothN, 1, 10, false);
    normalsAt = FromVtk(smoothN);
    Points binormals(on.size());
    for (size_t i = 0; i < on.size(); ++i) {
      const Vec3f step = Unit(Sub(on[(i + 1) % on.size()], on[i]));
      // Both orders give a direction along the crown's surface towards the inside of the loop. At
      // a point on +x of a left loop with normal +z and step +y, the product is -x. The right loop
      // runs counterclockwise about the inward normal, so its surface normal is -z there and the
      // swapped order again gives -x.
      binormals[i] = leftSide ? Cross(normalsAt[i], step) : Cross(step, normalsAt[i]);
    }
    vtkSmartPointer<vtkPoints> smoothB = ToVtk(binormals);
    SmoothPoints(smoothB, 1, 10, false);
    binormals = FromVtk(smoothB);
    Points q(on.size());
    for (size_t i = 0; i < on.size(); ++i) {
      const Vec3f v = Sub(M[i], on[i]);
      double alpha = AngleBetweenVectorsF(v.data(), binormals[i].data());
      const Vec3f axis = Unit(Cross(v, binormals[i]));
      // Up to lo the vector keeps pointing at the middle contour; from hi on it is turned fully
      // onto the binormal. Between them the angle grows linearly: lo = 1.2, hi = 1.6 and s = 1.4
      // give half of it. If all gaps are equal, lo equals hi and the first branch takes every
      // point, so the division is never by zero.
      if (s[i] <= lo) alpha = 0;
      else if (s[i] < hi) alpha = alpha * (s[i] - lo) / (hi - lo);
      const Vec3f turned = Rotated(v, axis, alpha * 57.29578);
      // The turned vector keeps the length of v, so the control point lies a quarter of the way to
      // the middle contour's distance from the crown.
      for (int k = 0; k < 3; ++k) q[i][size_t(k)] = on[i][size_t(k)] + ContourOffset * turned[size_t(k)];
    }
    return q;
  };
  const Points QL = endPoints(*left, L, true);
  const Points QR = endPoints(*right, R, false);

  // The middle plane as the user left it steers the surface.
  const Vec3f savedNormal = CenterNormal, savedTangent = CenterTangent;
  // Build aligns the plane's z axis with CenterNormal, so a plane left alone gives that same
  // direction, and a tilted one bends every column's middle tangent.
  CenterNormal = ToWorldDirection(GetMiddlePlane()->GetTransform(), {0, 0, 1});
  CenterTangent = ToWorldDirection(GetMiddlePlane()->GetTransform(), {1, 0, 0});
  const Vec3f middleDirection = Unit(CenterNormal);
  std::vector<Vec3f> grid;
  BuildSplineGrid(L, M, R, QL, QR, s, middleDirection, grid);
  // The stored frame stays as Build made it; the plane's directions serve for this surface only.
  CenterNormal = savedNormal;
  CenterTangent = savedTangent;

  BuildTubeMesh(grid, c, SplineSamples, ConnectionMesh);
  BuildReducedTubeMesh(grid, c, SplineSamples, 0.75f, ReducedConnectionMesh);
  return true;
}

void xCrownConnector::BuildSplineGrid(const Points& L, const Points& M, const Points& R, const Points& QL,
                                      const Points& QR, const std::vector<float>& s, const Vec3f& middleDirection,
                                      std::vector<Vec3f>& grid) {
  const int c = int(L.size()), h = SplineSamples;
  grid.assign(size_t(c * h), Vec3f{0, 0, 0});
  // Each task has its own spline and writes only the entries of column i, so the columns need no
  // locking.
  tbb::parallel_for(0, c, [&](int i) {
    const size_t k = size_t(i);
    const float m = float(Ramp(s[k]));
    const Vec3f start = Unit(Sub(QL[k], L[k]));
    // Taken from the control point to the contour point, the reverse of the left side, because the
    // curve arrives at the right crown instead of leaving it.
    const Vec3f end = Unit(Sub(R[k], QR[k]));
    const Vec3f middle{m * middleDirection[0], m * middleDirection[1], m * middleDirection[2]};
    vtkNew<vtkParametricHermiteSpline> spline;
    spline->SetPoints(ToVtk({L[k], M[k], R[k]}));
    spline->SetTangents(ToVtk({start, middle, end}));
    // By length, the 25 samples spread evenly along a column even when the middle contour is much
    // nearer to one crown than to the other.
    spline->ParameterizeByLengthOn();
    if (!spline->Initialize()) return;
    for (int j = 0; j < h; ++j) spline->Evaluate(float(j) / float(h - 1), grid[size_t(j * c + i)].data());
  });
}

// The first and last grid rows lie on the crown contours and are left out. With 256 columns and 25
// rows this gives 256 * 23 = 5888 points and 256 * 22 * 2 = 11264 triangles. Too few columns or
// rows, or a short grid, give an empty mesh.
void xCrownConnector::BuildTubeMesh(const std::vector<Vec3f>& grid, int c, int h, vtkPolyData* out) {
  const int g = h - 2;
  out->Initialize();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> triangles;
  if (c >= 3 && g >= 2 && grid.size() >= size_t(c * h)) {
    points->SetNumberOfPoints(vtkIdType(c) * g);
    for (int i = 0; i < c; ++i)
      for (int k = 0; k < g; ++k) points->SetPoint(vtkIdType(i) * g + k, grid[size_t((k + 1) * c + i)].data());
    for (int i = 0; i < c; ++i) {
      // Column 0 is joined to the last one, which closes the tube without duplicate seam points.
      const vtkIdType p = i == 0 ? c - 1 : i - 1;
      for (int k = 0; k + 1 < g; ++k) {
        // The two triangles run along their shared diagonal in opposite directions, so their
        // facing agrees. They face outwards as long as the columns run counterclockwise about the
        // left-to-right direction, which the loops' orientation provides.
        const vtkIdType first[3] = {p * g + k, vtkIdType(i) * g + k, vtkIdType(i) * g + k + 1};
        const vtkIdType second[3] = {p * g + k + 1, p * g + k, vtkIdType(i) * g + k + 1};
        triangles->InsertNextCell(3, first);
        triangles->InsertNextCell(3, second);
      }
    }
  }
  out->SetPoints(points);
  out->SetPolys(triangles);
  if (triangles->GetNumberOfCells() > 0) ComputeMeshNormals(out);
  out->Modified();
}

void xCrownConnector::BuildReducedTubeMesh(const std::vector<Vec3f>& grid, int c, int h, float factor,
                                           vtkPolyData* out) {
  // A factor of 0.75 gives step 4, so 64 of 256 columns remain: 0, 4, up to 252. The factor must
  // stay below 1. Fractions are cut off: 0.6 gives 2.5 and so step 2.
  const int step = factor > 0 ? int(1.0f / (1.0f - factor)) : 1;
  const int kept = c / step;
  std::vector<Vec3f> reduced(size_t(kept * h), Vec3f{0, 0, 0});
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < kept; ++i) reduced[size_t(j * kept + i)] = grid[size_t(j * c + i * step)];
  BuildTubeMesh(reduced, kept, h, out);
}
