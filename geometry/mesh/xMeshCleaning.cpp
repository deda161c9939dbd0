#include "xMeshCleaning.h"
#include "vlStaticCleanPolyData.h"

#include "xIdCountMap.h"
#include "xMeshAppend.h"
#include "xMeshAccess.h"
#include "xMeshFilterRunner.h"
#include "xPolyData.h"
#include "xSignedVolume.h"
#include "xTriangleCells.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStripper.h>
#include <vtkTypeInt64Array.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

vtkSmartPointer<vtkPoints> FloatCopyOfPoints(vtkPolyData* source) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  vtkPoints* from = source->GetPoints();
  const vtkIdType n = from ? from->GetNumberOfPoints() : 0;
  if (n == 0) {
    return points;
  }
  points->SetNumberOfPoints(n);
  float* out = static_cast<float*>(points->GetData()->GetVoidPointer(0));
  if (from->GetDataType() == VTK_FLOAT) {
    const float* in = static_cast<const float*>(from->GetData()->GetVoidPointer(0));
    vtkSMPTools::For(0, 3 * n, [in, out](vtkIdType b, vtkIdType e) {
      std::memcpy(out + b, in + b, sizeof(float) * static_cast<size_t>(e - b));
    });
  } else {
    // Points of another precision are converted rather than misread.
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      from->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) {
        out[3 * i + k] = static_cast<float>(p[k]);
      }
    }
  }
  return points;
}

vtkSmartPointer<vtkCellArray> CopyOfPolys(vtkPolyData* source) {
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  vtkCellArray* polys = source->GetPolys();
  if (!polys || polys->GetNumberOfCells() == 0) {
    return cells;
  }
  xTriangleCells triangles(polys);
  if (!triangles.IsTriangles()) {
    cells->DeepCopy(polys);  // other polygons keep their own sizes
    return cells;
  }
  const vtkIdType values = 3 * triangles.NumberOfTriangles();
  auto conn = vtkSmartPointer<vtkTypeInt64Array>::New();
  conn->SetNumberOfValues(values);
  const vtkIdType* in = triangles.Data();
  vtkTypeInt64* out = conn->GetPointer(0);
  vtkSMPTools::For(0, values, [in, out](vtkIdType b, vtkIdType e) {
    std::memcpy(out + b, in + b, sizeof(vtkIdType) * static_cast<size_t>(e - b));
  });
  cells->SetData(3, conn);
  return cells;
}

// CopyMesh for a source nobody else holds (a filter's output about to go): its float points,
// its cell array and its attributes move over instead of being copied.
void TakeMesh(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes) {
  vtkPoints* from = source->GetPoints();
  if (!from || from->GetDataType() != VTK_FLOAT || source == target) {
    CopyMesh(source, target, copyLines, copyAttributes);
    return;
  }
  vtkSmartPointer<vtkPoints> points = from;
  vtkSmartPointer<vtkCellArray> cells = copyLines ? source->GetLines() : source->GetPolys();
  if (!cells || cells->GetNumberOfCells() == 0) {
    cells = vtkSmartPointer<vtkCellArray>::New();  // never VTK's shared empty array
  }
  vtkNew<vtkPointData> pointData;
  vtkNew<vtkCellData> cellData;
  if (copyAttributes) {
    pointData->ShallowCopy(source->GetPointData());
    cellData->ShallowCopy(source->GetCellData());
  }
  ResetMesh(target);
  if (copyAttributes) {
    target->GetPointData()->ShallowCopy(pointData);
    target->GetCellData()->ShallowCopy(cellData);
  }
  target->SetPoints(points);
  target->SetVerts(nullptr);
  target->SetStrips(nullptr);
  if (copyLines) {
    target->SetPolys(nullptr);
    target->SetLines(cells);
  } else {
    target->SetLines(nullptr);
    target->SetPolys(cells);
  }
}

bool CleanWith(vtkPolyDataAlgorithm* filter, vtkPolyData* source, vtkPolyData* target,
               bool copyLines, bool copyAttributes, bool withProgress, const std::string& title) {
  if (!source || !target) {
    return false;
  }
  filter->SetInputData(source);
  if (!RunMeshFilter(filter, withProgress, title)) {
    return false;  // cancelled: the partial output never reaches the target
  }
  TakeMesh(filter->GetOutput(), target, copyLines, copyAttributes);
  return true;
}

std::int64_t EdgeKey(vtkIdType a, vtkIdType b) {
  const vtkIdType lo = std::min(a, b), hi = std::max(a, b);
  return (static_cast<std::int64_t>(lo) << 32) | static_cast<std::int64_t>(hi & 0xffffffff);
}

}  // namespace

void CopyMesh(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes) {
  if (!source || !target || source == target) {
    return;
  }
  vtkSmartPointer<vtkPoints> points = FloatCopyOfPoints(source);
  vtkSmartPointer<vtkCellArray> cells;
  if (copyLines) {
    cells = vtkSmartPointer<vtkCellArray>::New();
    if (source->GetLines()) {
      cells->DeepCopy(source->GetLines());
    }
  } else {
    cells = CopyOfPolys(source);
  }
  ResetMesh(target);
  if (copyAttributes) {
    target->GetPointData()->DeepCopy(source->GetPointData());
    target->GetCellData()->DeepCopy(source->GetCellData());
  }
  target->SetPoints(points);
  target->SetVerts(nullptr);
  target->SetStrips(nullptr);
  if (copyLines) {
    target->SetPolys(nullptr);
    target->SetLines(cells);
  } else {
    target->SetLines(nullptr);
    target->SetPolys(cells);
  }
}

void CopyMeshAlias(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes) {
  CopyMesh(source, target, copyLines, copyAttributes);
}

void CopyMeshLines(vtkPolyData* source, vtkPolyData* target) {
  CopyMesh(source, target, true, false);
}

bool CleanMesh(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes,
               bool withProgress, const std::string& title) {
  // One merge map instead of a locator search per inserted point; numbered as vtkCleanPolyData
  // numbers its output, so callers see the same ids.
  auto clean = vtkSmartPointer<vl::vtkStaticCleanPolyData>::New();
  clean->SetTolerance(1e-6);
  clean->RemoveUnusedPointsOn();
  clean->PromoteArraysToFloatOff();
  return CleanWith(clean, source, target, copyLines, copyAttributes, withProgress, title);
}

bool CleanMeshAlias(vtkPolyData* source, vtkPolyData* target, bool copyLines,
                    bool copyAttributes, bool withProgress, const std::string& title) {
  return CleanMesh(source, target, copyLines, copyAttributes, withProgress, title);
}

namespace {

// The consistency pass of vtkPolyDataNormals (splitting off, no auto-orientation) on a triangle
// mesh, without its normals: the same triangles reversed in the same order.  Each region is
// seeded by its lowest triangle and walked in waves; a neighbour across an edge (every one, at a
// non-manifold edge, in ascending id order) that runs the edge the same way is reversed.  With
// manifoldOnly the walk crosses only edges of exactly two triangles.  False, nothing written, for
// polygons other than proper triangles (those go through VTK).
bool OrientTrianglesConsistently(vtkPolyData* source, vtkPolyData* target, bool manifoldOnly = false) {
  if (source->GetNumberOfStrips() > 0 || source->GetNumberOfPolys() == 0) return false;
  xTriangleCells cells(source->GetPolys());
  if (!cells.IsTriangles()) return false;
  const vtkIdType n = cells.NumberOfTriangles();
  const vtkIdType points = source->GetNumberOfPoints();
  std::vector<vtkIdType> conn(cells.Data(), cells.Data() + 3 * n);
  for (vtkIdType t = 0; t < n; ++t) {
    const vtkIdType* c = conn.data() + 3 * t;
    for (int k = 0; k < 3; ++k)
      if (c[k] < 0 || c[k] >= points) return false;
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return false;
  }
  // Point-to-triangle links, ascending triangle ids as VTK's links hold them.
  std::vector<vtkIdType> start(static_cast<size_t>(points) + 1, 0), links(static_cast<size_t>(3 * n));
  for (vtkIdType v : conn) ++start[size_t(v) + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<vtkIdType> fill(start.begin(), start.end() - 1);
  for (vtkIdType t = 0; t < n; ++t)
    for (int k = 0; k < 3; ++k) links[size_t(fill[size_t(conn[size_t(3 * t + k)])]++)] = t;
  std::vector<char> visited(static_cast<size_t>(n), 0);
  std::vector<vtkIdType> wave;
  wave.reserve(static_cast<size_t>(n));
  for (vtkIdType seed = 0; seed < n; ++seed) {
    if (visited[size_t(seed)]) continue;
    visited[size_t(seed)] = 1;
    wave.clear();
    wave.push_back(seed);
    // One FIFO list: the waves follow each other in it in the order VTK builds them.
    for (size_t head = 0; head < wave.size(); ++head) {
      const vtkIdType cell = wave[head];
      const vtkIdType pts[3] = {conn[size_t(3 * cell)], conn[size_t(3 * cell + 1)], conn[size_t(3 * cell + 2)]};
      for (int j = 0; j < 3; ++j) {
        const vtkIdType p1 = pts[j], p2 = pts[(j + 1) % 3];
        if (manifoldOnly) {
          int sharing = 0;
          for (vtkIdType l = start[size_t(p1)]; l < start[size_t(p1) + 1]; ++l) {
            const vtkIdType* q = conn.data() + 3 * links[size_t(l)];
            sharing += (q[0] == p2 || q[1] == p2 || q[2] == p2) ? 1 : 0;
          }
          if (sharing != 2) continue;
        }
        for (vtkIdType l = start[size_t(p1)]; l < start[size_t(p1) + 1]; ++l) {
          const vtkIdType other = links[size_t(l)];
          if (other == cell || visited[size_t(other)]) continue;
          vtkIdType* q = conn.data() + 3 * other;
          int at = -1;
          for (int k = 0; k < 3; ++k)
            if (q[k] == p2) at = k;
          if (at < 0) continue;  // shares p1 only
          if (q[(at + 1) % 3] != p1) std::swap(q[0], q[2]);  // reversed as VTK reverses a cell
          visited[size_t(other)] = 1;
          wave.push_back(other);
        }
      }
    }
  }
  vtkSmartPointer<vtkPoints> copy = FloatCopyOfPoints(source);
  auto ids = vtkSmartPointer<vtkTypeInt64Array>::New();
  ids->SetNumberOfValues(3 * n);
  std::copy(conn.begin(), conn.end(), ids->GetPointer(0));
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  polys->SetData(3, ids);
  ResetMesh(target);
  target->SetPoints(copy);
  target->SetVerts(nullptr);
  target->SetStrips(nullptr);
  target->SetLines(nullptr);
  target->SetPolys(polys);
  return true;
}

}  // namespace

void MakeOrientationConsistent(vtkPolyData* source, vtkPolyData* target, bool autoOrient) {
  if (!source || !target) {
    return;
  }
  if (!autoOrient && OrientTrianglesConsistently(source, target)) return;
  auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  normals->SetInputData(source);
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->ConsistencyOn();
  normals->SetAutoOrientNormals(autoOrient);
  normals->Update();
  CopyMesh(normals->GetOutput(), target, false, false);
  // The filter judges outward by the faces at the mesh's leftmost point, which a thin rim or a
  // fold there turns the wrong way (a finished inlay came out inside out).  A closed surface has
  // a sign that does not depend on one point: its enclosed volume.
  if (autoOrient && !HasBoundaryEdges(target) && SignedVolume(target) < 0.0) FlipTriangles(target);
}

void OrientAcrossManifoldEdges(vtkPolyData* source, vtkPolyData* target) {
  if (!source || !target) return;
  if (!OrientTrianglesConsistently(source, target, true)) MakeOrientationConsistent(source, target, false);
}

void CollectBoundaryEdges(vtkPolyData* mesh, std::vector<BoundaryEdge>& edges) {
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  if (n == 0) {
    return;
  }
  xIdCountMap counts(static_cast<size_t>(3 * n));
  edges.reserve(edges.size() + static_cast<size_t>(3 * n / 2));
  for (vtkIdType t = 0; t < n; ++t) {
    const vtkIdType* tri = cells.Triangle(t);
    counts.Add(EdgeKey(tri[0], tri[1]));
    counts.Add(EdgeKey(tri[1], tri[2]));
    counts.Add(EdgeKey(tri[2], tri[0]));
  }
  counts.ForEach([&edges](vtkIdType key, std::uint32_t count) {
    if (count == 1) {
      edges.push_back({static_cast<std::int32_t>(key >> 32),
                       static_cast<std::int32_t>(key & 0xffffffff)});
    }
  });
}

bool HasBoundaryEdges(vtkPolyData* mesh) {
  std::vector<BoundaryEdge> edges;
  CollectBoundaryEdges(mesh, edges);
  return !edges.empty();
}

void ExtractBoundaryLoops(vtkPolyData* mesh, vtkPolyData* target) {
  if (!mesh || !target || mesh->GetNumberOfCells() == 0) {
    return;
  }
  std::vector<BoundaryEdge> edges;
  CollectBoundaryEdges(mesh, edges);
  if (edges.empty()) {
    return;
  }
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  lines->AllocateExact(static_cast<vtkIdType>(edges.size()),
                       2 * static_cast<vtkIdType>(edges.size()));
  for (const BoundaryEdge& e : edges) {
    const vtkIdType ids[2] = {e.A, e.B};
    lines->InsertNextCell(2, ids);
  }
  auto rim = vtkSmartPointer<xPolyData>::New();
  rim->SetPoints(mesh->GetPoints());
  rim->SetLines(lines);
  auto stripper = vtkSmartPointer<vtkStripper>::New();
  stripper->SetInputData(rim);
  stripper->SetMaximumLength(VTK_INT_MAX);
  stripper->JoinContiguousSegmentsOn();
  auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
  clean->SetInputConnection(stripper->GetOutputPort());
  clean->PointMergingOff();
  clean->Update();
  CopyMesh(clean->GetOutput(), target, true, false);
}

bool CopyPointArray(vtkPolyData* source, vtkPolyData* target, const char* name) {
  if (!source || !target || !name) {
    return false;
  }
  vtkDataArray* from = source->GetPointData()->GetArray(name);
  if (!from) {
    return false;
  }
  if (source == target) {
    return true;  // the array is already where it should be
  }
  if (from->GetNumberOfTuples() != target->GetNumberOfPoints()) {
    return false;  // an array that does not fit the target's points is refused
  }
  vtkSmartPointer<vtkDataArray> copy = vtkSmartPointer<vtkDataArray>::Take(from->NewInstance());
  copy->DeepCopy(from);
  copy->SetName(name);
  target->GetPointData()->RemoveArray(name);
  target->GetPointData()->AddArray(copy);
  return true;
}

void AppendMeshesKeepingArray(std::vector<vtkPolyData*>& meshes, vtkPolyData* target,
                              const char* name) {
  std::vector<vtkPolyData*> kept = TakeMeshesWithPoints(meshes);
  if (kept.empty() || !target) {
    return;
  }
  if (kept.size() == 1) {
    if (kept[0] != target) {
      CopyMesh(kept[0], target, false, false);
    }
    if (name) {
      CopyPointArray(kept[0], target, name);
    }
    return;
  }
  auto append = vtkSmartPointer<vtkAppendPolyData>::New();
  for (vtkPolyData* m : kept) {
    append->AddInputData(m);
  }
  // Our static clean merges close points by one merge map, the same from run to run; VTK's own
  // merges them in parallel passes whose outcome for chains of close points varies between runs.
  auto clean = vtkSmartPointer<vl::vtkStaticCleanPolyData>::New();
  clean->SetInputConnection(append->GetOutputPort());
  clean->SetTolerance(1e-6);
  clean->Update();
  CopyMesh(clean->GetOutput(), target, false, false);
  if (name) {
    CopyPointArray(clean->GetOutput(), target, name);
  }
}
