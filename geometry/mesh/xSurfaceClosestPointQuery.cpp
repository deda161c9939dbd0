/*
 * The constructor copies the mesh's points, triangle ids and unit face normals into flat arrays
 * and builds the adjacency and the locator once. A query then goes from the locator's hit to a
 * triangle index, to barycentric weights that tell face, edge and corner apart, and to the normal
 * that decides the sign. During a query the scratch triangle of the given slot is the only member
 * data written to, so two queries running at once must not use the same slot. A constructor that
 * returns early leaves the locator null, and FindClosestPoint takes that as a mesh without
 * triangles.
 */
#include "xSurfaceClosestPointQuery.h"

#include "vtkCellLocator2.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"
#include "xThreadSlotPool.h"
#include "xTriangleCells.h"

#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Compared with barycentric weights, so it is a fraction of the triangle's height and not a
// length: in a triangle 1000 high, a point within 0.001 of an edge counts as lying on it.
constexpr double kFeatureTolerance = 1e-6;

// The angle between the two directions, 0 to pi (pi/2 when either is zero).
double AngleBetween(const float a[3], const double b[3]) {
  const double ad[3] = {a[0], a[1], a[2]};
  double cross[3];
  vtkMath::Cross(ad, b, cross);
  // atan2 needs no unit vectors and stays accurate near 0 and pi, where the arc cosine of a dot
  // product loses digits.
  return std::atan2(vtkMath::Norm(cross), vtkMath::Dot(ad, b));
}

}  // namespace

xSurfaceClosestPointQuery::xSurfaceClosestPointQuery(vtkPolyData* mesh_)
    : mesh(mesh_), topology(std::make_unique<xMeshTopology>()) {
  // The scratch triangles are made before the early returns below, so GetSlotCount is right even
  // for a mesh without triangles.
  const int slotCount = xThreadSlotPool().GetSlotCount();
  for (int s = 0; s < slotCount; ++s) {
    auto triangle = vtkSmartPointer<vtkTriangle>::New();
    triangle->GetPoints()->SetDataTypeToFloat();
    triangle->GetPoints()->SetNumberOfPoints(3);
    scratch.push_back(triangle);
  }
  if (!mesh || !mesh->GetPoints() || !mesh->GetPolys()) return;
  xTriangleCells cells(mesh->GetPolys());
  if (!cells.IsTriangles() || cells.NumberOfTriangles() == 0) return;

  const vtkIdType np = mesh->GetNumberOfPoints();
  points.resize(3 * static_cast<std::size_t>(np));
  for (vtkIdType i = 0; i < np; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) points[3 * i + k] = static_cast<float>(p[k]);
  }
  const vtkIdType nt = cells.NumberOfTriangles();
  // A copy is needed because the adapter's pointers may lead into its own widened buffer, which
  // ends with this constructor.
  polys.assign(cells.Data(), cells.Data() + 3 * nt);
  cellNormals.resize(3 * static_cast<std::size_t>(nt));
  for (vtkIdType t = 0; t < nt; ++t) {
    const float* p0 = &points[3 * polys[3 * t]];
    const float* p1 = &points[3 * polys[3 * t + 1]];
    const float* p2 = &points[3 * polys[3 * t + 2]];
    float* n = &cellNormals[3 * t];
    const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A degenerate triangle keeps a zero normal instead of dividing by zero, and so adds nothing
    // to the sums over an edge.
    if (length > 0) {
      for (int k = 0; k < 3; ++k) n[k] /= length;
    }
  }
  topology->Build(mesh);
  // With 2 vertex cells and 3 lines, cell id 5 is triangle 0.
  firstPoly = mesh->GetNumberOfVerts() + mesh->GetNumberOfLines();
  locator = vtkSmartPointer<vtkCellLocator2>::New();
  locator->SetDataSet(mesh);
  // Built here: the locator's lazy build is not safe under concurrent queries.
  locator->BuildLocator();
}

xSurfaceClosestPointQuery::~xSurfaceClosestPointQuery() = default;

double xSurfaceClosestPointQuery::FindClosestPoint(const double point[3], double closest[3],
                                                   int slot) const {
  // Set first, so that the failing returns below leave closest equal to point.
  std::copy(point, point + 3, closest);
  if (!locator || slot < 0 || slot >= GetSlotCount()) return DBL_MAX;
  vtkIdType cellId = -1;
  int subId = 0;
  double dist2 = DBL_MAX;
  double found[3];
  locator->FindClosestPoint(point, found, nullptr, cellId, subId, dist2, slot);
  const vtkIdType t = cellId - firstPoly;
  // A hit on a vertex or line cell makes t negative, and one on a cell after the polygons lies
  // past the end of polys; both count as nothing found.
  if (cellId < 0 || t < 0 || 3 * t >= static_cast<vtkIdType>(polys.size())) return DBL_MAX;
  std::copy(found, found + 3, closest);

  // The closest feature: its barycentric weights in the scratch triangle of this slot.
  vtkTriangle* triangle = scratch[static_cast<std::size_t>(slot)];
  for (int k = 0; k < 3; ++k) {
    const vtkIdType id = polys[3 * t + k];
    triangle->GetPointIds()->SetId(k, id);
    triangle->GetPoints()->SetPoint(k, points[3 * id], points[3 * id + 1], points[3 * id + 2]);
  }
  double pcoords[3], weights[3], projected[3], d2 = 0;
  int sub = 0;
  triangle->EvaluatePosition(found, projected, sub, pcoords, d2, weights);
  int zeros = 0, smallest = 0;
  for (int k = 0; k < 3; ++k) {
    // Rounding can leave a weight slightly negative, such as -1e-9; its absolute value makes it
    // count as zero.
    weights[k] = std::fabs(weights[k]);
    if (weights[k] < kFeatureTolerance) ++zeros;
    if (weights[k] < weights[smallest]) smallest = k;
  }
  // The candidate normals of the closest feature; the one at the smallest angle to the offset
  // from the surface decides the side, so that a feature found at the edge of the tolerance
  // still gets the normal that faces the point.
  const double offset[3] = {point[0] - found[0], point[1] - found[1], point[2] - found[2]};
  float normal[3] = {cellNormals[3 * t], cellNormals[3 * t + 1], cellNormals[3 * t + 2]};
  // 1e38 exceeds any angle, so on an edge or corner the first candidate considered replaces the
  // face normal. Inside a triangle no candidate is considered and the face normal stays.
  double bestAngle = zeros == 0 ? 0.0 : 1e38;
  const auto consider = [&](const float candidate[3]) {
    const double angle = AngleBetween(candidate, offset);
    // One candidate within a right angle of the offset is enough for a positive side; the result
    // is negative only if the best one points away. On a tie the earlier candidate stays.
    if (angle < bestAngle) {
      bestAngle = angle;
      std::copy(candidate, candidate + 3, normal);
    }
  };
  const auto considerCorner = [&](int corner) {
    float pseudo[3];
    ComputeVertexPseudoNormal(corner, pseudo, *topology, triangle, polys.data(), points.data(),
                              cellNormals.data());
    consider(pseudo);
  };
  // Weights (0.4, 0, 0.6) give smallest = 1, hence from = 2 and to = 0, the edge opposite corner
  // 1.
  if (zeros == 1) {
    // On the edge opposite the smallest weight: the normalised sum of the normals of its
    // triangles first, then the pseudo-normals of its two ends.
    const int from = (smallest + 1) % 3, to = (smallest + 2) % 3;
    std::vector<vtkIdType> sharing;
    GetEdgeTriangles(static_cast<std::int32_t>(polys[3 * t + from]),
                     static_cast<std::int32_t>(polys[3 * t + to]), sharing, *topology);
    float edge[3] = {0.0f, 0.0f, 0.0f};
    for (const vtkIdType c : sharing)
      for (int k = 0; k < 3; ++k) edge[k] += cellNormals[3 * c + k];
    const float length = std::sqrt(edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2]);
    // Two faces folded flat onto each other cancel to a zero sum; then only the pseudo-normals of
    // the ends compete.
    if (length > 0) {
      for (float& e : edge) e /= length;
      consider(edge);
    }
    considerCorner(from);
    considerCorner(to);
  } else if (zeros >= 2) {
    for (int corner = 0; corner < 3; ++corner) considerCorner(corner);
  }
  const double distance = std::sqrt(dist2);
  double side = 0;
  // Only the sign of side is used. For a point 2 below a face with normal (0, 0, 1), side is -2
  // and dist2 is 4, so the result is -2; a side of exactly 0 counts as in front.
  for (int k = 0; k < 3; ++k) side += (point[k] - found[k]) * static_cast<double>(normal[k]);
  return side < 0 ? -distance : distance;
}
