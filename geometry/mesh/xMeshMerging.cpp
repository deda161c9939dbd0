/*
 * Rewrites meshes after points are merged, dropped or cut away. The common pattern is a flag per
 * point or triangle, a renumbering of what is kept, and new arrays that replace the old ones at
 * the end, which lets several functions work on a mesh in place. Boundary work first finds the
 * rim, then removes the triangles that touch it. Where a library filter does the cleaning, its
 * output is copied into the target after the run.
 */
#include "xMeshMerging.h"

#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshFilterRunner.h"
#include "xMeshTopology.h"
#include "xPolyData.h"
#include "xTriangleCells.h"

#include "vlStaticCleanPolyData.h"
#include "vtkStaticPointLocator3.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkTypeInt64Array.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// Renumbers the kept entries of a 0/1 vector in id order; returns how many are kept.
vtkIdType Renumber(const std::vector<std::uint8_t>& keep, std::vector<vtkIdType>& index) {
  // A dropped entry gets -1: keep {1,0,1} gives {0,-1,1} and returns 2. Kept entries hold their
  // relative order.
  index.resize(keep.size());
  vtkIdType next = 0;
  for (size_t i = 0; i < keep.size(); ++i) {
    index[i] = keep[i] ? next++ : -1;
  }
  return next;
}

}  // namespace

void MergeCoincidentPoints(vtkPolyData* source, vtkPolyData* target, bool linesMode) {
  if (!source || !target) {
    return;
  }
  if (linesMode) {
    auto clean = vtkSmartPointer<vl::vtkStaticCleanPolyData>::New();
    clean->SetInputData(source);
    // Makes the tolerance an absolute distance, so 0 merges exact duplicates alone; the
    // conversions are off so that collapsed cells are not turned into cells of a lower kind.
    clean->ToleranceIsAbsoluteOn();
    clean->SetAbsoluteTolerance(0);
    clean->ConvertLinesToPointsOff();
    clean->ConvertPolysToLinesOff();
    clean->ConvertStripsToPolysOff();
    clean->Update();
    CopyMesh(clean->GetOutput(), target, true, false);
    return;
  }
  const vtkIdType n = source->GetNumberOfPoints();
  if (n == 0 || source->GetNumberOfPolys() == 0) {
    return;
  }
  auto locator = vtkSmartPointer<vtkStaticPointLocator3>::New();
  locator->SetDataSet(source);
  locator->BuildLocator();
  std::vector<vtkIdType> merge(static_cast<size_t>(n));
  // Afterwards merge[i] is the id of the point that stands for i; a point that stands for itself
  // is a representative.
  locator->BuildMergeMap(0.0, merge.data());

  std::vector<std::uint8_t> representative(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) {
    representative[i] = merge[i] == i ? 1 : 0;
  }
  std::vector<vtkIdType> index;
  const vtkIdType kept = Renumber(representative, index);
  // Safe to do in place, because a representative maps to itself and its entry does not change. If
  // point 2 coincides with point 0, merge is {0,1,0} and index goes from {0,1,-1} to {0,1,0}.
  for (vtkIdType i = 0; i < n; ++i) {
    index[i] = index[merge[i]];
  }
  if (kept == 0) {
    CopyMesh(source, target, false, false);
    return;
  }
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(kept);
  vtkPoints* from = source->GetPoints();
  // Merged points write the same slot repeatedly, which is harmless at tolerance 0 since their
  // coordinates are equal.
  for (vtkIdType i = 0; i < n; ++i) {
    points->SetPoint(index[i], from->GetPoint(i));
  }

  xTriangleCells cells(source->GetPolys());
  const vtkIdType triangles = cells.NumberOfTriangles();
  std::vector<vtkIdType> conn;
  conn.reserve(static_cast<size_t>(3 * triangles));
  for (vtkIdType t = 0; t < triangles; ++t) {
    const vtkIdType a = index[cells.Id(t, 0)], b = index[cells.Id(t, 1)], c = index[cells.Id(t, 2)];
    // A triangle with two corners merged into one has no area left and is dropped.
    if (a != b && b != c && a != c) {
      conn.insert(conn.end(), {a, b, c});
    }
  }
  if (conn.empty()) {
    // In place there is nothing to copy: the mesh simply stays as it was.
    if (source != target) {
      CopyMesh(source, target, false, false);
    }
    return;
  }
  auto ids = vtkSmartPointer<vtkTypeInt64Array>::New();
  ids->SetNumberOfValues(static_cast<vtkIdType>(conn.size()));
  std::copy(conn.begin(), conn.end(), ids->GetPointer(0));
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  polys->SetData(3, ids);
  // The target is first touched here, after everything needed from the source has been read,
  // because both may be the same mesh. Old attributes belong to the old point numbering and have
  // to go.
  ResetMeshAttributes(target);
  target->SetPoints(points);
  target->SetPolys(polys);
}

void MergeCoincidentPointsInPlace(vtkPolyData* mesh, bool linesMode) {
  MergeCoincidentPoints(mesh, mesh, linesMode);
}

bool CleanMeshStatic(vtkPolyData* source, vtkPolyData* target, bool copyLines,
                     bool copyAttributes, bool withProgress, const std::string& title) {
  if (!source || !target) {
    return false;
  }
  // The filter works into its own output, so nothing reaches the target before the run has
  // succeeded.
  auto clean = vtkSmartPointer<vl::vtkStaticCleanPolyData>::New();
  clean->SetTolerance(1e-6);
  clean->SetInputData(source);
  if (!RunMeshFilter(clean, withProgress, title)) {
    return false;  // cancelled: the target keeps its mesh
  }
  CopyMesh(clean->GetOutput(), target, copyLines, copyAttributes);
  return true;
}

// A point counts as used when a triangle refers to it. The coordinates move to a new array, while
// the triangle ids are rewritten in their existing storage.
void RemoveUnusedPoints(vtkPolyData* mesh) {
  const vtkIdType n = mesh ? mesh->GetNumberOfPoints() : 0;
  if (n == 0) {
    return;
  }
  xTriangleCells cells = xTriangleCells::ForWriting(mesh->GetPolys());
  const vtkIdType triangles = cells.NumberOfTriangles();
  std::vector<std::uint8_t> used(static_cast<size_t>(n), 0);
  const vtkIdType* conn = cells.Data();
  // Marked on one thread: several triangles share a point, and the pass is cheap.
  for (vtkIdType i = 0; i < 3 * triangles; ++i) {
    used[conn[i]] = 1;
  }
  std::vector<vtkIdType> index;
  const vtkIdType kept = Renumber(used, index);
  // With all points kept the numbering would be unchanged, so the mesh is left alone.
  if (kept == n) {
    return;
  }
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(kept);
  vtkPoints* from = mesh->GetPoints();
  // Parallel writes do not collide, since Renumber gives every kept point its own slot. The
  // GetPoint form with a local buffer is needed here: the one that returns a pointer shares its
  // storage between threads.
  vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      if (index[i] >= 0) {
        double p[3];
        from->GetPoint(i, p);
        points->SetPoint(index[i], p);
      }
    }
  });
  vtkIdType* write = cells.MutableData();
  vtkSMPTools::For(0, 3 * triangles, [write, &index](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      // The id read here was marked as used above, so its new index is not -1.
      write[i] = index[write[i]];
    }
  });
  // The ids were changed through a raw pointer, which VTK cannot notice by itself.
  cells.Modified();
  mesh->SetPoints(points);
}

void RemoveBoundaryTriangles(vtkPolyData* mesh) {
  if (!HasPointsAndPolys(mesh)) {
    return;
  }
  // Built before anything is removed: its cell ids refer to the current triangle order, which is
  // also the order of the removed flags.
  xMeshTopology topology;
  topology.Build(mesh);
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(mesh, loops);
  KeepLongestOrShortestLine(loops, false);
  if (loops->GetNumberOfPoints() == 0) {
    return;
  }
  std::vector<vtkIdType> rim;
  FindClosestPointIdsToVector(mesh, loops->GetPoints(), rim);
  std::vector<std::uint8_t> removed(static_cast<size_t>(mesh->GetNumberOfPolys()), 0);
  // Removes the whole fan around a rim point, so a triangle that touches the rim at a single
  // corner goes too. Triangles reached from several rim points are just flagged again.
  for (vtkIdType v : rim) {
    for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
      removed[topology.CellIds[k]] = 1;
    }
  }
  xTriangleCells cells(mesh->GetPolys());
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType t = 0; t < cells.NumberOfTriangles(); ++t) {
    if (!removed[t]) {
      polys->InsertNextCell(3, cells.Triangle(t));
    }
  }
  // A separate mesh that shares the points feeds the filter, so the final copy does not overwrite
  // the filter's own input.
  auto peeled = vtkSmartPointer<xPolyData>::New();
  peeled->SetPoints(mesh->GetPoints());
  peeled->SetPolys(polys);
  auto clean = vtkSmartPointer<vtkStaticCleanPolyData>::New();
  clean->SetInputData(peeled);
  clean->SetTolerance(1e-6);
  clean->Update();
  CopyMesh(clean->GetOutput(), mesh, false, false);
}

// An edge used by one triangle is a boundary edge, and a point on a simple rim has two of them.
// More than two mean that separate fans meet there: two triangles joined at one corner give that
// corner 4. All triangles around such a point are removed, the points stay, and the result adds up
// the points found in all rounds.
int OpenPinchedBoundaryPoints(vtkPolyData* mesh) {
  if (!HasPointsAndPolys(mesh)) {
    return 0;
  }
  // Each round opens the fans found; a fan opened may leave another point pinched, rarely more
  // than a couple of rounds, bounded so that a degenerate mesh cannot keep it going.
  constexpr int kRounds = 16;
  int opened = 0;
  for (int round = 0; round < kRounds; ++round) {
    const xTriangleCells cells(mesh->GetPolys());
    const vtkIdType n = cells.NumberOfTriangles();
    std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
    for (vtkIdType t = 0; t < n; ++t) {
      const vtkIdType* tri = cells.Triangle(t);
      for (int k = 0; k < 3; ++k) {
        const vtkIdType a = tri[k], b = tri[(k + 1) % 3];
        // Ordering the two ids makes neighbours that run along the edge in opposite directions
        // count on the same entry.
        ++uses[{std::min(a, b), std::max(a, b)}];
      }
    }
    std::vector<std::uint8_t> boundaryEdges(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
    std::vector<std::uint8_t> pinched(boundaryEdges.size(), 0);
    int found = 0;
    for (const auto& [edge, count] : uses) {
      if (count != 1) {
        continue;
      }
      for (const vtkIdType v : {edge.first, edge.second}) {
        // Testing for exactly 3 counts a point once, however many more boundary edges follow.
        if (++boundaryEdges[static_cast<size_t>(v)] == 3) {
          pinched[static_cast<size_t>(v)] = 1;
          ++found;
        }
      }
    }
    if (found == 0) {
      break;
    }
    opened += found;
    auto polys = vtkSmartPointer<vtkCellArray>::New();
    for (vtkIdType t = 0; t < n; ++t) {
      const vtkIdType* tri = cells.Triangle(t);
      if (!pinched[static_cast<size_t>(tri[0])] && !pinched[static_cast<size_t>(tri[1])] &&
          !pinched[static_cast<size_t>(tri[2])]) {
        polys->InsertNextCell(3, tri);
      }
    }
    // cells still reads the old triangles, so they are replaced after the new list is complete;
    // the next round builds its view from the new one.
    mesh->DeleteCells();
    mesh->SetPolys(polys);
    if (polys->GetNumberOfCells() == 0) {
      break;
    }
  }
  return opened;
}
