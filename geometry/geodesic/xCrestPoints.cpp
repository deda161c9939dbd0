/*
 * Finds the valley crest points of a mesh, moves them onto the mesh and smooths them along their
 * lines. ComputeCrestPoints takes the lines from Crest, copies the mesh into flat float arrays,
 * places the points in parallel and then smooths positions and normals between line neighbours.
 * SelectStrongCrestPoints runs all of that first and only then drops the points of weak lines.
 * Until that selection, crest point i owns entries 3i to 3i + 2 of both output arrays.
 */
#include "xCrestPoints.h"

#include "Crest.h"
#include "CrestLines.h"
#include "CurvatureData.h"
#include "vtkStaticPointLocator2.h"
#include "xGeometryLog.h"
#include "xMeshGeometry.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace {

// Flat copies that the placing threads only read, so that they need no VTK cell traversal, which
// keeps its position inside the cell array. Triangle 2 has its ids and its normal at entries 6, 7
// and 8.
struct MeshView {
  std::vector<float> points;       // x, y, z per point
  std::vector<float> pointNormals;  // x, y, z per point
  std::vector<float> cellNormals;   // x, y, z per triangle
  std::vector<vtkIdType> triangles;  // three ids per triangle
};

// Expects three components per tuple, since GetTuple writes into t[3]. Other value types are
// narrowed to float.
void ReadTuples(vtkDataArray* array, std::vector<float>& out) {
  const vtkIdType n = array->GetNumberOfTuples();
  out.resize(static_cast<size_t>(3 * n));
  for (vtkIdType i = 0; i < n; ++i) {
    double t[3];
    array->GetTuple(i, t);
    for (int c = 0; c < 3; ++c) out[static_cast<size_t>(3 * i + c)] = static_cast<float>(t[c]);
  }
}

// Takes the first three ids of each polygon, so the mesh must consist of triangles, and it must
// have point normals.
void ReadMesh(vtkPolyData* mesh, MeshView& view) {
  ReadTuples(mesh->GetPoints()->GetData(), view.points);
  ReadTuples(mesh->GetPointData()->GetNormals(), view.pointNormals);
  vtkCellArray* polys = mesh->GetPolys();
  view.triangles.clear();
  view.triangles.reserve(static_cast<size_t>(3 * polys->GetNumberOfCells()));
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
    for (int k = 0; k < 3; ++k) view.triangles.push_back(ids[k]);
  vtkDataArray* cellNormals = mesh->GetCellData()->GetNormals();
  // Cell data also counts vertex cells, lines and strips. If the tuple count differs from the
  // polygon count, tuple t need not belong to triangle t, so the normals are computed from the
  // corners instead.
  if (cellNormals && cellNormals->GetNumberOfComponents() == 3 &&
      cellNormals->GetNumberOfTuples() == polys->GetNumberOfCells()) {
    ReadTuples(cellNormals, view.cellNormals);
  } else {
    view.cellNormals.assign(static_cast<size_t>(3 * polys->GetNumberOfCells()), 0.f);
    for (size_t t = 0; 3 * t < view.triangles.size(); ++t) {
      const float* a = &view.points[static_cast<size_t>(3 * view.triangles[3 * t])];
      const float* b = &view.points[static_cast<size_t>(3 * view.triangles[3 * t + 1])];
      const float* c = &view.points[static_cast<size_t>(3 * view.triangles[3 * t + 2])];
      TriangleNormalF(a, b, c, &view.cellNormals[3 * t]);
    }
  }
}

// The angle between the cell normals of the two triangles of edge (a, b), or -1 when the edge is
// not shared by exactly two.
float EdgeAngle(vtkIdType a, vtkIdType b, const xMeshTopology& topology, const MeshView& view,
                std::vector<vtkIdType>& scratch) {
  // The caller's buffer is reused to save an allocation per edge; it must be emptied, or the size
  // test below would count triangles of the previous edge.
  scratch.clear();
  GetEdgeTriangles(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), scratch, topology);
  if (scratch.size() != 2) return -1.f;
  return AngleBetweenVectorsF(&view.cellNormals[static_cast<size_t>(3 * scratch[0])],
                              &view.cellNormals[static_cast<size_t>(3 * scratch[1])]);
}

// The sharpest edge over every edge of every triangle around vertex v; false when no edge has a
// positive angle.
bool SharpestEdgeAround(vtkIdType v, const xMeshTopology& topology, const MeshView& view, vtkIdType edge[2],
                        float& angle, std::vector<vtkIdType>& scratch) {
  // FLT_MIN is the smallest normal positive float, so neither the -1 of an unshared edge nor an
  // angle of 0 can win. When nothing is found, angle is set to FLT_MIN.
  float best = FLT_MIN;
  bool found = false;
  for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
    const vtkIdType* t = &view.triangles[static_cast<size_t>(3 * topology.CellIds[static_cast<size_t>(k)])];
    // Takes in the edge opposite v as well as the two that meet at it. Edges between two of these
    // triangles are tested twice, which does not change the result, because only a strictly larger
    // angle replaces the best.
    for (int e = 0; e < 3; ++e) {
      const vtkIdType a = t[e], b = t[(e + 1) % 3];
      const float edgeAngle = EdgeAngle(a, b, topology, view, scratch);
      if (edgeAngle > best) {
        best = edgeAngle;
        edge[0] = a;
        edge[1] = b;
        found = true;
      }
    }
  }
  angle = best;
  return found;
}

// Places crest point p on the mesh (Algorithms: snap to the sharpest edge near it, or to the
// nearest vertex).
void PlaceCrestPoint(const float p[3], vtkIdType v, bool snap, const xMeshTopology& topology, const MeshView& view,
                     float position[3], float normal[3], std::vector<vtkIdType>& scratch) {
  // Two stages: find the edge nearest to p among the triangles around v, then search around both
  // ends of that edge for the sharpest one. The crease may thus lie one ring further out than v's
  // own triangles.
  if (snap) {
    float nearest = FLT_MAX;
    vtkIdType near[2] = {-1, -1};
    for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
      const vtkIdType* t = &view.triangles[static_cast<size_t>(3 * topology.CellIds[static_cast<size_t>(k)])];
      for (int e = 0; e < 3; ++e) {
        const float d = PointSegmentDistance2ClampedF(p, &view.points[static_cast<size_t>(3 * t[e])],
                                                      &view.points[static_cast<size_t>(3 * t[(e + 1) % 3])]);
        if (d < nearest) {
          nearest = d;
          near[0] = t[e];
          near[1] = t[(e + 1) % 3];
        }
      }
    }
    vtkIdType sharp[2] = {-1, -1}, other[2] = {-1, -1};
    float angle0 = 0.f, angle1 = 0.f;
    bool found = false;
    // near stays at -1 when v belongs to no triangle. Otherwise the second end wins only with a
    // strictly larger angle: 0.5 and 0.9 take the second edge, 0.5 and 0.5 keep the first.
    if (near[0] >= 0) {
      found = SharpestEdgeAround(near[0], topology, view, sharp, angle0, scratch);
      if (SharpestEdgeAround(near[1], topology, view, other, angle1, scratch) && (!found || angle1 > angle0)) {
        sharp[0] = other[0];
        sharp[1] = other[1];
        found = true;
      }
    }
    if (found) {
      const float* a = &view.points[static_cast<size_t>(3 * sharp[0])];
      const float* b = &view.points[static_cast<size_t>(3 * sharp[1])];
      float direction[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      NormalizeVectorF(direction);
      // The direction has unit length, so this is the distance from a to the foot of p on the
      // edge's line. With a = (0, 0, 0), b = (2, 0, 0) and p = (0.5, 0.3, 0) it is 0.5, and the
      // point goes to (0.5, 0, 0).
      const float along = (p[0] - a[0]) * direction[0] + (p[1] - a[1]) * direction[1] + (p[2] - a[2]) * direction[2];
      for (int c = 0; c < 3; ++c) {
        position[c] = a[c] + along * direction[c];
        normal[c] = view.pointNormals[static_cast<size_t>(3 * sharp[0] + c)] +
                    view.pointNormals[static_cast<size_t>(3 * sharp[1] + c)];
      }
      NormalizeVectorF(normal);
      return;
    }
  }
  // Reached when snapping is off, when v has no triangles or when no edge nearby has a positive
  // angle.
  for (int c = 0; c < 3; ++c) {
    position[c] = view.points[static_cast<size_t>(3 * v + c)];
    normal[c] = view.pointNormals[static_cast<size_t>(3 * v + c)];
  }
}

using Adjacency = std::unordered_map<std::int64_t, std::vector<std::int64_t>>;

// Each edge has three entries, of which the first two are its point ids. It is entered in both
// directions; a point without edges gets no entry and so is never smoothed.
Adjacency CrestAdjacency(const CrestLines& lines) {
  Adjacency adjacency;
  for (std::int64_t e = 0; e < lines.NumberOfEdges; ++e) {
    const std::int64_t a = lines.Edges[static_cast<size_t>(3 * e)];
    const std::int64_t b = lines.Edges[static_cast<size_t>(3 * e + 1)];
    adjacency[a].push_back(b);
    adjacency[b].push_back(a);
  }
  for (auto& entry : adjacency)
    entry.second.erase(std::unique(entry.second.begin(), entry.second.end()), entry.second.end());
  return adjacency;
}

// passes of: every point with other than one neighbour takes the mean of its own and its
// neighbours' values (mean) or the normalised sum of its neighbours' values (!mean), all read
// from the values before the pass.
void SmoothAlongLines(std::vector<float>& values, const Adjacency& adjacency, int passes, bool mean) {
  for (int pass = 0; pass < passes; ++pass) {
    // Reading from a copy makes the result independent of the map's unspecified order.
    const std::vector<float> before = values;
    for (const auto& entry : adjacency) {
      // Line ends stay where they are; averaging them with their one neighbour would shorten the
      // line on every pass.
      if (entry.second.size() == 1) continue;
      float sum[3] = {0.f, 0.f, 0.f};
      if (mean)
        for (int c = 0; c < 3; ++c) sum[c] = before[static_cast<size_t>(3 * entry.first + c)];
      for (const std::int64_t n : entry.second)
        for (int c = 0; c < 3; ++c) sum[c] += before[static_cast<size_t>(3 * n + c)];
      if (mean) {
        // The point itself counts too: a value of 1 between neighbours 0 and 5 becomes (1 + 0 + 5)
        // / 3 = 2.
        const float count = static_cast<float>(entry.second.size() + 1);
        for (int c = 0; c < 3; ++c) sum[c] /= count;
      } else {
        NormalizeVectorF(sum);
      }
      for (int c = 0; c < 3; ++c) values[static_cast<size_t>(3 * entry.first + c)] = sum[c];
    }
  }
}

}  // namespace

// Each line has three measures and the first is its strength. An id outside the table gives 0
// instead of reading past the end.
float CrestLineStrength(const CrestLines& lines, std::int64_t line) {
  const size_t at = static_cast<size_t>(3 * line);
  return line >= 0 && at < lines.LineMeasures.size() ? lines.LineMeasures[at] : 0.f;
}

// Returns null with both arrays empty when the mesh has no points or polygons or when Crest fails.
// A non-null result always has MinLines, which SelectStrongCrestPoints relies on.
std::unique_ptr<CurvatureData> ComputeCrestPoints(vtkPolyData* mesh, std::vector<float>& positions,
                                                  std::vector<float>& normals, std::uint8_t snapToCrease,
                                                  int positionPasses, int normalPasses, double creaseAngle) {
  positions.clear();
  normals.clear();
  if (!mesh || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0) return nullptr;
  auto result = std::make_unique<CurvatureData>(mesh->GetNumberOfPoints());
  Crest crest;
  crest.CreaseAngle = creaseAngle;
  if (!crest.Compute(mesh, *result, true) || !result->MinLines) {
    WriteGeometryLog("ComputeCrestPoints: " + crest.GetError());
    return nullptr;
  }
  const CrestLines& valleys = *result->MinLines;
  const std::int64_t count = valleys.NumberOfPoints;

  MeshView view;
  ReadMesh(mesh, view);
  xMeshTopology topology;
  topology.Build(mesh);
  auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  locator->SetDataSet(mesh);
  // Built before the parallel loop, so that the threads only query it.
  locator->BuildLocator();

  // Sized up front: each thread then writes only the slots of its own points, and no vector grows
  // while others write to it.
  positions.resize(static_cast<size_t>(3 * count));
  normals.resize(static_cast<size_t>(3 * count));
  const bool snap = snapToCrease != 0;
  vtkSMPTools::For(0, count, [&](std::int64_t first, std::int64_t last) {
    // One buffer per range, because the edge queries overwrite it.
    std::vector<vtkIdType> scratch;
    for (std::int64_t i = first; i < last; ++i) {
      const float* p = &valleys.Points[static_cast<size_t>(3 * i)];
      const double query[3] = {p[0], p[1], p[2]};
      const vtkIdType v = locator->FindClosestPoint(query);
      float* position = &positions[static_cast<size_t>(3 * i)];
      float* normal = &normals[static_cast<size_t>(3 * i)];
      // With no closest point found, the crest point keeps its own position and gets a zero
      // normal.
      if (v < 0) {
        std::copy(p, p + 3, position);
        std::fill(normal, normal + 3, 0.f);
        continue;
      }
      PlaceCrestPoint(p, v, snap, topology, view, position, normal, scratch);
    }
  });

  // Must wait until all points are placed, since each pass reads the neighbours. Averaged
  // positions may leave the surface slightly; 0 passes keep the placed ones.
  const Adjacency adjacency = CrestAdjacency(valleys);
  SmoothAlongLines(positions, adjacency, positionPasses, true);
  SmoothAlongLines(normals, adjacency, normalPasses, false);
  return result;
}

void SelectStrongCrestPoints(vtkPolyData* mesh, std::vector<float>& positions, std::vector<float>& normals,
                             std::uint8_t snapToCrease, float threshold, int positionPasses, int normalPasses) {
  // Works on the full set, so that index i still matches LineIds and strong points are smoothed
  // with all their neighbours.
  std::vector<float> allPositions, allNormals;
  std::unique_ptr<CurvatureData> crest =
      ComputeCrestPoints(mesh, allPositions, allNormals, snapToCrease, positionPasses, normalPasses);
  positions.clear();
  normals.clear();
  if (!crest) return;
  const CrestLines& valleys = *crest->MinLines;
  for (std::int64_t i = 0; i < valleys.NumberOfPoints; ++i) {
    // The strength must exceed the threshold: at 0.5, a line of 0.5 is dropped and one of 0.6
    // kept. The negated form also drops a NaN strength.
    if (!(CrestLineStrength(valleys, valleys.LineIds[static_cast<size_t>(i)]) > threshold)) continue;
    positions.insert(positions.end(), allPositions.begin() + 3 * i, allPositions.begin() + 3 * i + 3);
    normals.insert(normals.end(), allNormals.begin() + 3 * i, allNormals.begin() + 3 * i + 3);
  }
}
