/*
 * Computes lengths, centroids and flags straight from the raw coordinate and triangle id arrays.
 * The larger loops run in parallel without locks, because each iteration writes slots that belong
 * to its own triangle, block or point. Output arrays are therefore sized before a loop starts, and
 * their pointers are fetched after that. Edge deduplication and rim marking stay on the calling
 * thread, since several triangles or rim points can lead to the same entry.
 */
#include "xMeshMeasures.h"

#include "xClosestPoints.h"
#include "xIdCountMap.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xPolyData.h"
#include "xTriangleCells.h"

#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace {

float Distance(const float* p, vtkIdType a, vtkIdType b) {
  const float dx = p[3 * a] - p[3 * b], dy = p[3 * a + 1] - p[3 * b + 1],
              dz = p[3 * a + 2] - p[3 * b + 2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

float ComputeAverageEdgeLength(vtkPolyData* mesh, bool uniqueEdges) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) {
    return 0.f;
  }
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  const float* p = GetPointsPointer(mesh);
  if (uniqueEdges) {
    // Three sides per triangle bound the number of distinct edges.
    xIdCountMap edges(static_cast<size_t>(3 * n));
    for (vtkIdType t = 0; t < n; ++t) {
      const vtkIdType* tri = cells.Triangle(t);
      for (int k = 0; k < 3; ++k) {
        const vtkIdType a = std::min(tri[k], tri[(k + 1) % 3]);
        const vtkIdType b = std::max(tri[k], tri[(k + 1) % 3]);
        // The smaller id goes into the high half, so both directions of an edge share one key: 5-2
        // and 2-5 both become (2 << 32) | 5. The split further down recovers the ids only while
        // they are below 2^31.
        edges.Insert((a << 32) | (b & 0xffffffff));
      }
    }
    float sum = 0.f;
    edges.ForEach([&](vtkIdType key, std::uint32_t) {
      sum += Distance(p, key >> 32, key & 0xffffffff);
    });
    return sum / static_cast<float>(edges.Size());
  }
  // Fixed blocks summed in block order: the result does not depend on the thread split.
  constexpr vtkIdType kBlock = 4096;
  // Rounds up so that the remainder gets a block: 5000 triangles make 2 blocks, the second with
  // 904.
  const vtkIdType blocks = (n + kBlock - 1) / kBlock;
  std::vector<float> partial(static_cast<size_t>(blocks), 0.f);
  const vtkIdType* conn = cells.Data();
  vtkSMPTools::For(0, blocks, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType block = b; block < e; ++block) {
      float sum = 0.f;
      for (vtkIdType t = block * kBlock; t < std::min(n, (block + 1) * kBlock); ++t) {
        const vtkIdType* tri = conn + 3 * t;
        sum += Distance(p, tri[0], tri[1]) + Distance(p, tri[1], tri[2]) +
               Distance(p, tri[2], tri[0]);
      }
      // One slot per block: no two threads write the same entry, and the float additions keep a
      // fixed order.
      partial[block] = sum;
    }
  });
  float total = 0.f;
  for (float s : partial) {
    total += s;
  }
  return total / 3.f / static_cast<float>(n);
}

void ComputeTriangleCentroids(vtkPolyData* mesh, vtkPoints* out) {
  if (!mesh || !out || mesh->GetNumberOfPolys() == 0) {
    return;
  }
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  // Type and size must be set before the raw pointer is taken: the cast below relies on float
  // storage, and resizing may move it.
  out->SetDataTypeToFloat();
  out->SetNumberOfPoints(n);
  float* c = static_cast<float*>(out->GetData()->GetVoidPointer(0));
  const float* p = GetPointsPointer(mesh);
  const vtkIdType* conn = cells.Data();
  vtkSMPTools::For(0, n, [=](vtkIdType b, vtkIdType e) {
    for (vtkIdType t = b; t < e; ++t) {
      for (int k = 0; k < 3; ++k) {
        c[3 * t + k] = (p[3 * conn[3 * t] + k] + p[3 * conn[3 * t + 1] + k] +
                        p[3 * conn[3 * t + 2] + k]) * 0.33333334f;
      }
    }
  });
  out->Modified();
}

void MarkBoundaryPoints(vtkPolyData* mesh, std::vector<std::uint8_t>& mask) {
  if (!mesh) {
    return;
  }
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(mesh, loops);
  // Done before the early return, so a mesh without a rim still gets a mask of the right length.
  // Entries already set are not cleared, so marks from several calls add up.
  if (mask.size() != static_cast<size_t>(mesh->GetNumberOfPoints())) {
    mask.resize(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
  }
  if (!loops->GetPoints() || loops->GetNumberOfPoints() == 0) {
    return;
  }
  std::vector<vtkIdType> nearest;
  // The loops come with their own point numbering, so the rim is traced back to mesh ids by
  // position; negative ids are skipped.
  FindClosestPointIdsToVector(mesh, loops->GetPoints(), nearest);
  for (vtkIdType id : nearest) {
    if (id >= 0) {
      mask[static_cast<size_t>(id)] = 1;
    }
  }
}

// Any nonzero entry counts as set: 7 becomes 0, and a second call makes it 1, not 7.
void InvertMask(std::vector<std::uint8_t>& mask) {
  std::uint8_t* m = mask.data();
  vtkSMPTools::For(0, static_cast<vtkIdType>(mask.size()), [m](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      m[i] = m[i] == 0 ? 1 : 0;
    }
  });
}

void ConcatenateTriangleIds(const std::vector<vtkPolyData*>& meshes, vtkIdTypeArray* out) {
  // Counting first allows one allocation and gives every mesh a fixed start: after a mesh of 2
  // triangles, the next begins at record 2, which is value 8.
  vtkIdType total = 0;
  for (vtkPolyData* m : meshes) {
    total += m ? m->GetNumberOfPolys() : 0;
  }
  if (total == 0 || !out) {
    return;
  }
  out->SetNumberOfComponents(4);
  out->SetNumberOfTuples(total);
  vtkIdType* records = out->GetPointer(0);
  vtkIdType at = 0;
  for (vtkPolyData* m : meshes) {
    if (!m || m->GetNumberOfPolys() == 0) {
      continue;
    }
    xTriangleCells cells(m->GetPolys());
    const vtkIdType* conn = cells.Data();
    vtkIdType* block = records + 4 * at;
    vtkSMPTools::For(0, cells.NumberOfTriangles(), [=](vtkIdType b, vtkIdType e) {
      for (vtkIdType t = b; t < e; ++t) {
        block[4 * t] = 3;
        block[4 * t + 1] = conn[3 * t];
        block[4 * t + 2] = conn[3 * t + 1];
        block[4 * t + 3] = conn[3 * t + 2];
      }
    });
    at += cells.NumberOfTriangles();
  }
}
