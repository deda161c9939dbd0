/*
 * Smooths the points, point normals and cell normals of a triangle mesh by repeated averaging over
 * neighbours. SmoothMesh builds the topology and neighbour rings once and hands them to
 * SmoothMeshWithRings, which treats points first, so point normals are weighted by the moved
 * positions. Each pass reads a copy of the previous values and writes each element from that copy
 * alone, so the parallel loops give the same result however the range is split.
 */
#include "xMeshSmoothing.h"

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xTriangleCells.h"

#include <vtkCellData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cfloat>
#include <cmath>

namespace {

void CopyValues(const float* from, float* to, vtkIdType count) {
  vtkSMPTools::For(0, count, [=](vtkIdType b, vtkIdType e) {
    std::copy(from + b, from + e, to + b);
  });
}

float Length(const float d[3]) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); }

}  // namespace

void SmoothPointNormals(const float* points, float* normals, const xRingList& rings,
                        const std::uint8_t* mask, vtkIdType count, int passes, bool normalise) {
  // Positions move along with the normals, so the weights change from pass to pass, but only in
  // this private copy; the caller's points stay as they are.
  std::vector<float> moving(points, points + 3 * count), tp(3 * count), tn(3 * count);
  for (int pass = 0; pass < passes; ++pass) {
    CopyValues(moving.data(), tp.data(), 3 * count);
    CopyValues(normals, tn.data(), 3 * count);
    vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        // Only the value 1 holds a point here, while SmoothMeshWithRings holds positions for any
        // nonzero value. A held point still contributes to its neighbours.
        if (mask && mask[i] == 1) {
          continue;
        }
        float s[3] = {0, 0, 0}, m[3] = {0, 0, 0}, w = 0;
        for (vtkIdType j : rings[i]) {
          const float d[3] = {tp[3 * j] - tp[3 * i], tp[3 * j + 1] - tp[3 * i + 1],
                              tp[3 * j + 2] - tp[3 * i + 2]};
          const float l = Length(d);
          // Skips coincident neighbours, and the point itself if its ring lists it.
          if (l < FLT_EPSILON) {
            continue;
          }
          for (int k = 0; k < 3; ++k) {
            s[k] += l * d[k];
            m[k] += l * tn[3 * j + k];
          }
          w += l;
        }
        if (w < FLT_EPSILON) {
          continue;
        }
        float n[3] = {m[0] / w, m[1] / w, m[2] / w};
        const float nl = Length(n);
        if (normalise && nl != 0.f) {
          for (float& c : n) c /= nl;
        }
        for (int k = 0; k < 3; ++k) {
          normals[3 * i + k] = n[k];
          moving[3 * i + k] = tp[3 * i + k] + 0.5f * s[k] / w;
        }
      }
    });
  }
}

void SmoothMeshWithRings(vtkPolyData* mesh, const xMeshRings& rings, bool smoothPoints,
                         bool smoothPointNormals, bool smoothCellNormals, int passes,
                         const std::vector<std::uint8_t>& mask) {
  if (!HasPointsAndPolys(mesh) || !rings.Topology) {
    return;
  }
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (rings.PointRings.size() != static_cast<size_t>(n)) {
    return;
  }
  // A mask of any other length counts as no mask, so every point may move.
  const std::uint8_t* m = mask.size() == static_cast<size_t>(n) ? mask.data() : nullptr;
  if (smoothPoints) {
    float* p = GetPointsPointer(mesh);
    std::vector<float> t(3 * n);
    for (int pass = 0; pass < passes; ++pass) {
      CopyValues(p, t.data(), 3 * n);
      vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType i = b; i < e; ++i) {
          if (m && m[i] != 0) {
            continue;
          }
          float s[3] = {0, 0, 0}, w = 0;
          for (vtkIdType j : rings.PointRings[i]) {
            const float d[3] = {t[3 * j] - t[3 * i], t[3 * j + 1] - t[3 * i + 1],
                                t[3 * j + 2] - t[3 * i + 2]};
            const float l = Length(d);
            if (l < FLT_EPSILON) {
              continue;
            }
            for (int k = 0; k < 3; ++k) s[k] += l * d[k];
            w += l;
          }
          if (w >= FLT_EPSILON) {
            // Weights are edge lengths, so distant neighbours pull harder, and the point goes half
            // way to the weighted mean. Neighbours at +1 and -3 along X give s = 1 - 9 = -8 and w
            // = 4, a step of -1.
            for (int k = 0; k < 3; ++k) p[3 * i + k] = t[3 * i + k] + 0.5f * s[k] / w;
          }
        }
      });
    }
    // VTK does not notice writes through the raw pointer, so the change has to be announced.
    mesh->GetPoints()->Modified();
  }
  // Normals already present serve as the starting values and are not recomputed from the moved
  // points.
  if ((smoothPointNormals || smoothCellNormals) && !HasPointAndCellNormals(mesh)) {
    UpdateMeshNormalsWithTopology(mesh, *rings.Topology);
  }
  if (smoothPointNormals) {
    SmoothPointNormals(GetPointsPointer(mesh), GetPointNormalsPointer(mesh), rings.PointRings, m,
                       n, passes, true);
    mesh->GetPointData()->GetNormals()->Modified();
  }
  const vtkIdType cells = mesh->GetNumberOfPolys();
  if (smoothCellNormals && rings.CellRings.size() == static_cast<size_t>(cells)) {
    float* normals = GetCellNormalsPointer(mesh);
    const vtkIdType* conn = GetPolysPointer(mesh);
    std::vector<float> t(3 * cells);
    for (int pass = 0; pass < passes; ++pass) {
      CopyValues(normals, t.data(), 3 * cells);
      vtkSMPTools::For(0, cells, [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType c = b; c < e; ++c) {
          // One masked corner is enough to hold a cell's normal.
          if (m && (m[conn[3 * c]] || m[conn[3 * c + 1]] || m[conn[3 * c + 2]])) {
            continue;
          }
          if (rings.CellRings[c].empty()) {
            continue;
          }
          float sum[3] = {0, 0, 0};
          for (vtkIdType k : rings.CellRings[c]) {
            for (int q = 0; q < 3; ++q) sum[q] += t[3 * k + q];
          }
          const float l = Length(sum);
          // Ring cells count equally, whatever their size: (0, 0, 1) and (1, 0, 0) give (0.707, 0,
          // 0.707). Normals that cancel out leave a zero vector.
          for (int q = 0; q < 3; ++q) normals[3 * c + q] = l != 0.f ? sum[q] / l : sum[q];
        }
      });
    }
    mesh->GetCellData()->GetNormals()->Modified();
  }
}

void SmoothMesh(vtkPolyData* mesh, bool smoothPoints, bool smoothPointNormals,
                bool smoothCellNormals, int passes, std::uint32_t ringDepth,
                const std::vector<std::uint8_t>& mask) {
  if (!HasPointsAndPolys(mesh)) {
    return;
  }
  xMeshRings rings;
  rings.Topology = std::make_unique<xMeshTopology>();
  rings.Topology->Build(mesh);
  InitVertexRings(rings.PointRings, mesh);
  // Smoothing moves points but leaves the connectivity alone, so rings built once serve all
  // passes.
  BuildVertexRings(rings.PointRings, mesh, rings.Topology, ringDepth);
  if (smoothCellNormals) {
    InitCellRings(rings.CellRings, mesh);
    BuildCellRings(rings.CellRings, mesh, rings.Topology, ringDepth);
  }
  SmoothMeshWithRings(mesh, rings, smoothPoints, smoothPointNormals, smoothCellNormals, passes,
                      mask);
}
