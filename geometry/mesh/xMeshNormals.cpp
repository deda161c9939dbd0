/*
 * Normals come in two passes: ComputeCellNormals crosses two edges of each triangle, then
 * PointNormalsFromCells gathers the results per vertex through the topology's cell lists. The
 * second pass reads what the first wrote, so cell normals must be current first, and the topology
 * must come from the same triangles in the same order. Both passes run in parallel without locks,
 * since an iteration writes just its own three floats. UpdateMeshNormals refills attached arrays
 * where it can, while ComputeMeshNormals builds fresh ones and attaches them at the end.
 */
#include "xMeshNormals.h"

#include "xMeshAccess.h"
#include "xMeshGeometry.h"
#include "xMeshTopology.h"
#include "xTriangleCells.h"

#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>

namespace {

// count is in floats, not tuples, so callers pass three times the number of normals.
void ZeroFill(float* values, vtkIdType count) {
  vtkSMPTools::For(0, count, [values](vtkIdType begin, vtkIdType end) {
    std::fill(values + begin, values + end, 0.f);
  });
}

// The attribute's float array with three components and tuples entries, reused when it is one.
vtkFloatArray* ReuseNormals(vtkDataSetAttributes* data, vtkIdType tuples) {
  auto* normals = vtkFloatArray::SafeDownCast(data->GetNormals());
  if (!normals) {
    auto fresh = vtkSmartPointer<vtkFloatArray>::New();
    fresh->SetNumberOfComponents(3);
    fresh->SetNumberOfTuples(tuples);
    // The attribute data now holds its own reference, which keeps the returned raw pointer valid
    // after fresh goes out of scope.
    data->SetNormals(fresh);
    return fresh;
  }
  if (normals->GetNumberOfComponents() != 3) {
    // This has to precede the tuple check, because the tuple count is derived from the component
    // count: 6 tuples of 4 components are 24 values and read as 8 tuples of 3.
    normals->SetNumberOfComponents(3);
  }
  if (normals->GetNumberOfTuples() != tuples) {
    normals->SetNumberOfTuples(tuples);
  }
  return normals;
}

// Sums the unit normals of every vertex's polygons, then normalises; out is zero beforehand.
void PointNormalsFromCells(vtkIdType points, const xMeshTopology& topology,
                           const float* cellNormals, float* out) {
  vtkSMPTools::For(0, points, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType v = begin; v < end; ++v) {
      float* n = out + 3 * v;
      for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
        const float* c = cellNormals + 3 * static_cast<vtkIdType>(topology.CellIds[k]);
        n[0] += c[0];
        n[1] += c[1];
        n[2] += c[2];
      }
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // Without this test a vertex with no triangles, or one whose normals cancel out, would be
      // divided by zero and become NaN.
      if (length != 0.f) {
        n[0] /= length;
        n[1] /= length;
        n[2] /= length;
      }
    }
  });
}

}  // namespace

// Weights each adjacent triangle's normal by its angle at the vertex, so the result does not
// depend on how a flat face is split: two coplanar triangles of 45 degrees each add as much as one
// of 90.
float ComputeVertexPseudoNormal(int corner, float out[3], const xMeshTopology& topology,
                                vtkTriangle* triangle, const vtkIdType* polys,
                                const float* points, const float* cellNormals) {
  const vtkIdType v = triangle->GetPointId(corner);
  out[0] = out[1] = out[2] = 0.f;
  const float* pv = points + 3 * v;
  for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
    const vtkIdType c = topology.CellIds[k];
    const vtkIdType* t = polys + 3 * c;
    // Picks the two corners other than v; the initial values already fit v at t[2]. For t = {7, 4,
    // 9} and v = 4 they become 7 and 9. Their order is irrelevant, as only the angle between the
    // edges is used.
    vtkIdType first = t[0], second = t[1];
    if (v == t[0]) {
      first = t[2];
      second = t[1];
    } else if (v == t[1]) {
      first = t[0];
      second = t[2];
    }
    float e1[3], e2[3];
    for (int i = 0; i < 3; ++i) {
      e1[i] = points[3 * first + i] - pv[i];
      e2[i] = points[3 * second + i] - pv[i];
    }
    NormalizeVectorF(e1);
    NormalizeVectorF(e2);
    // Rounding can push the cosine of nearly flat corners past 1, where acos has no value.
    const float angle =
        std::acos(std::clamp(e1[0] * e2[0] + e1[1] * e2[1] + e1[2] * e2[2], -1.f, 1.f));
    const float* n = cellNormals + 3 * c;
    for (int i = 0; i < 3; ++i) {
      out[i] += angle * n[i];
    }
  }
  return NormalizeVectorF(out);
}

void ComputeCellNormals(vtkPolyData* mesh, float* normals) {
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  if (n == 0) {
    return;
  }
  const vtkIdType* conn = cells.Data();
  const float* p = GetPointsPointer(mesh);
  vtkSMPTools::For(0, n, [=](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      const float* p0 = p + 3 * conn[3 * i];
      const float* p1 = p + 3 * conn[3 * i + 1];
      const float* p2 = p + 3 * conn[3 * i + 2];
      // Both edges start at P1, and u x v equals the product taken from P0, so counter-clockwise
      // triangles face the viewer. With (0,0,0), (2,0,0), (0,2,0), u = (-2,2,0) and v = (-2,0,0)
      // give (0,0,4), normalised to (0,0,1).
      const float u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
      const float v[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
      float* N = normals + 3 * i;
      N[0] = u[1] * v[2] - v[1] * u[2];
      N[1] = u[2] * v[0] - v[2] * u[0];
      N[2] = v[1] * u[0] - u[1] * v[0];
      const float length = std::sqrt(N[1] * N[1] + N[0] * N[0] + N[2] * N[2]);
      if (length != 0.f) {
        N[0] /= length;
        N[1] /= length;
        N[2] /= length;
      }
    }
  });
}

void UpdatePointNormals(vtkPolyData* mesh, const xMeshTopology& topology) {
  const vtkIdType points = mesh->GetNumberOfPoints();
  if (mesh->GetNumberOfPolys() == 0 || points == 0) {
    return;
  }
  auto* cellNormals = vtkFloatArray::SafeDownCast(mesh->GetCellData()->GetNormals());
  if (!cellNormals || cellNormals->GetNumberOfComponents() != 3 ||
      cellNormals->GetNumberOfTuples() < mesh->GetNumberOfPolys()) {
    return;  // nothing sound to average
  }
  vtkFloatArray* normals = ReuseNormals(mesh->GetPointData(), points);
  float* out = normals->GetPointer(0);
  // The sums are added onto what the array holds, and a reused one still holds the previous
  // normals: an old (0,0,1) plus a new (1,0,0) would end up tilted by 45 degrees.
  ZeroFill(out, 3 * points);
  PointNormalsFromCells(points, topology, cellNormals->GetPointer(0), out);
  // Values written through the raw pointer do not change the array's modification time, so it is
  // raised by hand.
  normals->Modified();
}

void UpdateMeshNormalsWithTopology(vtkPolyData* mesh, const xMeshTopology& topology) {
  const vtkIdType n = mesh->GetNumberOfPolys();
  if (n > 0) {
    vtkFloatArray* normals = ReuseNormals(mesh->GetCellData(), n);
    ZeroFill(normals->GetPointer(0), 3 * n);
    ComputeCellNormals(mesh, normals->GetPointer(0));
    normals->Modified();
  }
  UpdatePointNormals(mesh, topology);
}

void UpdateMeshNormals(vtkPolyData* mesh) {
  if (mesh->GetNumberOfPolys() == 0) {
    return;
  }
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  UpdateMeshNormalsWithTopology(mesh, *topology);
  xMeshTopology::Delete(topology);
}

void ComputeMeshNormalsWithTopology(vtkPolyData* mesh, const xMeshTopology& topology) {
  const vtkIdType cells = mesh->GetNumberOfCells();
  const vtkIdType points = mesh->GetNumberOfPoints();
  if (cells == 0 || points == 0) {
    return;
  }
  // Reset sets the length to zero but leaves the arrays attached, so any other data set sharing
  // them sees them emptied too. GetAbstractArray also reaches non-numeric arrays, for which
  // GetArray returns null.
  auto emptyArrays = [](vtkDataSetAttributes* data) {
    for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
      data->GetAbstractArray(i)->Reset();
    }
  };
  emptyArrays(mesh->GetCellData());
  auto cellNormals = vtkSmartPointer<vtkFloatArray>::New();
  cellNormals->SetNumberOfComponents(3);
  cellNormals->SetNumberOfTuples(cells);
  ZeroFill(cellNormals->GetPointer(0), 3 * cells);
  ComputeCellNormals(mesh, cellNormals->GetPointer(0));

  emptyArrays(mesh->GetPointData());
  auto pointNormals = vtkSmartPointer<vtkFloatArray>::New();
  pointNormals->SetNumberOfComponents(3);
  pointNormals->SetNumberOfTuples(points);
  ZeroFill(pointNormals->GetPointer(0), 3 * points);
  // Only polygons are in the topology, so the vertex and line tuples are never read.
  PointNormalsFromCells(points, topology, cellNormals->GetPointer(0), pointNormals->GetPointer(0));

  // Attached only after emptyArrays has run on both attribute sets, which would otherwise empty
  // the new normals as well.
  mesh->GetCellData()->SetNormals(cellNormals);
  mesh->GetPointData()->SetNormals(pointNormals);
}

void ComputeMeshNormals(vtkPolyData* mesh) {
  if (mesh->GetNumberOfCells() == 0 || mesh->GetNumberOfPoints() == 0) {
    return;
  }
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  ComputeMeshNormalsWithTopology(mesh, *topology);
  xMeshTopology::Delete(topology);
}
