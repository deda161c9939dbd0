#include "xMillingSimulation.h"

#include "CrestLines.h"
#include "CurvatureData.h"
#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"
#include "xCrestPoints.h"
#include "xGeometryLog.h"
#include "xMeshCleaning.h"
#include "xMeshGeometry.h"
#include "xMeshNormals.h"
#include "xMeshSmoothing.h"
#include "xMillingKernels.h"
#include "xPointSequenceResampling.h"
#include "xPrimitiveMeshes.h"
#include "xTriangleCells.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDirection[3] = {-1.0, 0.0, 0.0};  // the milling direction in the volume's frame
constexpr double kKeepAngle = kPi / 8;               // 22.5 degrees: the tool follows the normal
// Faces meeting at 60 degrees or more are a crease the tool is led along whole: a die's shoulder
// is one, while the folds a lightened mesh leaves on a smooth wall (up to about 50) stay under it.
constexpr double kCreaseAngle = 60.0;

vtkSmartPointer<vtkStaticPointLocator2> PointLocator(vtkPolyData* points) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  locator->SetDataSet(points);
  locator->BuildLocator();
  return locator;
}

double Distance2ToNearest(vtkStaticPointLocator2* locator, vtkPolyData* points, const float p[3]) {
  const double x[3] = {p[0], p[1], p[2]};
  const vtkIdType id = locator->FindClosestPoint(x);
  if (id < 0) return 1e300;
  double q[3];
  points->GetPoint(id, q);
  return vtkMath::Distance2BetweenPoints(x, q);
}

// Rotates v about the unit axis by angle (radians).
void Rotate(const double v[3], const double axis[3], double angle, double out[3]) {
  const double c = std::cos(angle), s = std::sin(angle);
  double cross[3];
  vtkMath::Cross(axis, v, cross);
  const double dot = vtkMath::Dot(axis, v);
  for (int i = 0; i < 3; ++i) out[i] = v[i] * c + cross[i] * s + axis[i] * dot * (1 - c);
}

// The tool of the placement, with its axis along the milling direction and a cell locator on it.
struct PlacementContext {
  double r = 0, corner = 0, t1 = 0, t2 = 0, offset = 0;
  vtkSmartPointer<vtkLinearTransform> inverse;
  vtkSmartPointer<vtkPolyData> tool;
  vtkSmartPointer<vtkCellLocator2> locator;
};

void BuildTool(PlacementContext& context, float r, float k, bool flat) {
  auto tool = vtkSmartPointer<vtkPolyData>::New();
  const float centre[3] = {0.f, 0.f, 0.f};
  if (flat)
    MakeRoundedCylinderMesh(tool, centre, r, 2.f * r, k, 30, 360);
  else
    MakeSphereMesh(tool, centre, r, 100);
  // +z, the tool's axis, onto the milling direction (-1, 0, 0).
  auto turn = vtkSmartPointer<vtkTransform>::New();
  turn->RotateY(-90.0);
  auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  filter->SetInputData(tool);
  filter->SetTransform(turn);
  filter->Update();
  context.tool = filter->GetOutput();
  context.locator = vtkSmartPointer<vtkCellLocator2>::New();
  context.locator->SetDataSet(context.tool);
  context.locator->BuildLocator();
}

// The point of the tool's surface (axis along the milling direction, centred at the origin)
// that the ray from its centre along the unit n meets, worked out on the shape itself: the answer
// for the rays the mesh cast cannot decide (those through a vertex or an edge of the tool mesh).
void ToolSurfacePoint(const PlacementContext& context, const double n[3], double x[3]) {
  const double r = context.r;
  const double along = std::fabs(vtkMath::Dot(n, kDirection));
  const double across = std::sqrt(std::max(0.0, 1.0 - along * along));
  double s = r;  // the ball, or a ray of the flat tool that meets its rounded rim
  if (context.t1 < kPi) {
    s = std::min(along > 0 ? r / along : 1e300, across > 0 ? r / across : 1e300);
    const double c = context.corner, inner = r - c;
    if (c > 0 && s * along > inner && s * across > inner) {
      // The rim's arc: |s (along, across) - (inner, inner)| = c, the far root.
      const double b = inner * (along + across);
      const double q = b * b - (2 * inner * inner - c * c);
      s = b + std::sqrt(std::max(0.0, q));
    }
  }
  for (int i = 0; i < 3; ++i) x[i] = s * n[i];
}

// Appends the tool placement for surface point P with normal n (mesh coordinates).
void PlaceTool(const PlacementContext& context, const float point[3], const float normal[3],
               std::vector<float>& positions, std::vector<float>& axes) {
  double P[3], n[3];
  for (int i = 0; i < 3; ++i) {
    n[i] = normal[i];
    P[i] = point[i] + context.offset * n[i];
  }
  context.inverse->TransformPoint(P, P);
  context.inverse->TransformNormal(n, n);
  NormalizeVector3(n);
  double position[3] = {P[0], P[1], P[2]}, axis[3] = {n[0], n[1], n[2]};
  const double alpha = AngleBetweenVectors(n, kDirection);
  if (alpha > kKeepAngle) {
    if (alpha > context.t1) {
      double about[3];
      vtkMath::Cross(kDirection, n, about);
      // A normal opposite to d gives no axis: the direction is kept (no turn).
      if (NormalizeVector3(about) > 0) {
        Rotate(kDirection, about, context.t2, n);
      } else {
        for (int i = 0; i < 3; ++i) n[i] = kDirection[i];
      }
    }
    // The tool's surface point facing n.  The segment reaches 4r, beyond any point of the tool
    // (at most sqrt(2) r from its centre), so that the crossing lies inside the part of the
    // segment the locator reports (1 % to 99 % of its length).
    const double from[3] = {0, 0, 0};
    const double to[3] = {4 * context.r * n[0], 4 * context.r * n[1], 4 * context.r * n[2]};
    double t = 0, x[3], pcoords[3];
    int subId = 0;
    vtkIdType cellId = -1;
    auto triangle = vtkSmartPointer<vtkTriangle>::New();
    double hit[3];
    if (context.locator->IntersectWithLine(from, to, 0.0, t, hit, pcoords, subId, cellId, triangle, 0)) {
      for (int i = 0; i < 3; ++i) x[i] = hit[i];
    } else {
      ToolSurfacePoint(context, n, x);
    }
    for (int i = 0; i < 3; ++i) {
      position[i] = P[i] + context.r * kDirection[i] - x[i];
      axis[i] = kDirection[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    positions.push_back(static_cast<float>(position[i]));
    axes.push_back(static_cast<float>(axis[i]));
  }
}

}  // namespace

bool ComputeMillingToolPath(float diameter, float cornerFraction, float normalOffset, std::uint8_t flatTool,
                            vtkPolyData* mesh, vtkLinearTransform* transform, float margin, vtkPolyData* path,
                            xMillingToolPath& out) {
  out = xMillingToolPath();
  if (!mesh || mesh->GetNumberOfPolys() == 0 || mesh->GetNumberOfPoints() == 0) return false;
  if (!xTriangleCells(mesh->GetPolys()).IsTriangles()) return false;  // the normals read triples
  if (path && path->GetNumberOfPoints() == 0) path = nullptr;
  const bool flat = flatTool != 0;

  // The placement reads smoothed point normals.
  ComputeMeshNormals(mesh);
  SmoothMesh(mesh, false, true, false, 2, 1, {});

  PlacementContext context;
  auto inverse = vtkSmartPointer<vtkTransform>::New();
  if (transform) inverse->SetMatrix(transform->GetMatrix());
  inverse->Inverse();
  context.inverse = inverse;

  auto boundary = vtkSmartPointer<vtkPolyData>::New();
  ExtractBoundaryLoops(mesh, boundary);
  vtkSmartPointer<vtkStaticPointLocator2> boundaryLocator, pathLocator;
  if (boundary->GetNumberOfPoints() > 0) boundaryLocator = PointLocator(boundary);
  if (path) pathLocator = PointLocator(path);

  const float r = (diameter + 0.05f) * 0.5f;
  const float c = cornerFraction * r;
  context.r = r;
  context.corner = c;
  context.offset = normalOffset;
  if (flat) {
    context.t1 = std::atan2(static_cast<double>(r), static_cast<double>(r - c));
    context.t2 = (context.t1 + std::atan2(static_cast<double>(r - c), static_cast<double>(r))) / 2;
  } else {
    context.t1 = context.t2 = kPi;
  }
  BuildTool(context, r, cornerFraction, flat);
  out.Radius = r;
  out.Length = flat ? 2.f * r : 0.f;
  out.CornerRadius = c;

  std::vector<float> crestPositions, crestNormals;
  const std::unique_ptr<CurvatureData> crest = ComputeCrestPoints(mesh, crestPositions, crestNormals, 0, 10, 20, kCreaseAngle);
  std::vector<std::int64_t> selected;
  if (crest) {
    const CrestLines& valleys = *crest->MinLines;
    const double border2 = (static_cast<double>(margin) + 0.1) * (static_cast<double>(margin) + 0.1);
    for (std::int64_t i = 0; i < valleys.NumberOfPoints; ++i) {
      const float* p = &crestPositions[static_cast<size_t>(3 * i)];
      if (!(CrestLineStrength(valleys, valleys.LineIds[static_cast<size_t>(i)]) > 2.0f)) continue;
      if (boundaryLocator && Distance2ToNearest(boundaryLocator, boundary, p) < border2) continue;
      if (pathLocator && Distance2ToNearest(pathLocator, path, p) < 0.1 * 0.1) continue;
      selected.push_back(i);
    }
  }
  const vtkIdType pathCount = path ? path->GetNumberOfPoints() : 0;
  out.Positions.reserve(static_cast<size_t>(3 * (selected.size() + pathCount)));
  out.Axes.reserve(out.Positions.capacity());
  for (const std::int64_t i : selected)
    PlaceTool(context, &crestPositions[static_cast<size_t>(3 * i)], &crestNormals[static_cast<size_t>(3 * i)],
              out.Positions, out.Axes);
  out.CrestPositions = out.Count();

  if (!path) return true;
  vtkDataArray* pathNormals = path->GetPointData()->GetNormals();
  if (pathNormals && pathNormals->GetNumberOfComponents() == 3 && pathNormals->GetNumberOfTuples() == pathCount) {
    const double offset = static_cast<double>(normalOffset) + 0.05;
    for (vtkIdType i = 0; i < pathCount; ++i) {
      double p[3], n[3];
      path->GetPoint(i, p);
      pathNormals->GetTuple(i, n);
      NormalizeVector3(n);
      for (int a = 0; a < 3; ++a) p[a] += offset * n[a];
      context.inverse->TransformNormal(n, n);
      context.inverse->TransformPoint(p, p);
      for (int a = 0; a < 3; ++a) {
        out.Positions.push_back(static_cast<float>(p[a]));
        out.Axes.push_back(static_cast<float>(n[a]));
      }
    }
    return true;
  }
  // No normals on the path: those of the nearest mesh points, smoothed along the path.
  auto meshLocator = PointLocator(mesh);
  vtkDataArray* meshNormals = mesh->GetPointData()->GetNormals();
  std::vector<float> normals(static_cast<size_t>(3 * pathCount), 0.f);
  for (vtkIdType i = 0; i < pathCount; ++i) {
    double p[3];
    path->GetPoint(i, p);
    const vtkIdType nearest = meshLocator->FindClosestPoint(p);
    if (nearest < 0) continue;
    double n[3];
    meshNormals->GetTuple(nearest, n);
    for (int a = 0; a < 3; ++a) normals[static_cast<size_t>(3 * i + a)] = static_cast<float>(n[a]);
  }
  SmoothPointArray(normals.data(), pathCount, 10, 10, true);
  for (vtkIdType i = 0; i < pathCount; ++i) {
    double p[3];
    path->GetPoint(i, p);
    const float point[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    float* n = &normals[static_cast<size_t>(3 * i)];
    NormalizeVectorF(n);
    PlaceTool(context, point, n, out.Positions, out.Axes);
  }
  return true;
}

bool SimulateMilling(float diameter, float cornerFraction, float normalOffset, std::uint8_t flatTool,
                     vtkPolyData* mesh, vtkImageData* volume, vtkLinearTransform* transform, double fillValue,
                     float margin, vtkPolyData* path, xMillingToolPath* used) {
  vtkDataArray* scalars = volume ? volume->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetDataType() != VTK_DOUBLE || scalars->GetNumberOfComponents() != 1) {
    WriteGeometryLog("SimulateMilling: the volume has no double scalars; nothing milled");
    return false;
  }
  xMillingToolPath toolPath;
  if (!ComputeMillingToolPath(diameter, cornerFraction, normalOffset, flatTool, mesh, transform, margin, path,
                              toolPath)) {
    WriteGeometryLog("SimulateMilling: the mesh has no triangles, or cells that are not triangles; nothing milled");
    return false;
  }
  WriteGeometryLog("SimulateMilling::Positions::" + std::to_string(toolPath.Count()));
  int dims[3];
  double origin[3], spacing[3];
  volume->GetDimensions(dims);
  volume->GetOrigin(origin);
  volume->GetSpacing(spacing);
  const std::vector<int> reserved(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
  const bool milled = ApplyMillingTool(toolPath.Radius, toolPath.Length, toolPath.CornerRadius,
                                       toolPath.Positions.data(), reserved.data(), toolPath.Axes.data(),
                                       toolPath.Count(), static_cast<double*>(scalars->GetVoidPointer(0)), dims,
                                       origin, spacing, fillValue);
  if (milled) {
    scalars->Modified();
    volume->Modified();
  }
  if (used) *used = std::move(toolPath);
  return milled;
}

bool SmoothMilledVolume(const std::uint8_t* mask, double* volume, const int dims[3], int a, int b) {
  if (a == 0 && b == 0) return true;
  return SmoothVolume(volume, mask, dims, a, b);
}
