// TBB before Qt: Qt's emit macro breaks TBB's headers.
#include <tbb/parallel_invoke.h>

#include "xCrownOpening.h"

#include "xCutSelection.h"
#include "xLineSelection.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The polyline of rims (open rims as polylines, left unchanged) that passes nearest to the
// point, as points, a closed loop's repeated point dropped; false without one of 3 points.
bool LoopNearestPoint(vtkPolyData* rims, const double point[3], vtkPoints* loop) {
  if (rims->GetNumberOfPoints() == 0 || rims->GetNumberOfLines() == 0) return false;
  vtkNew<vtkPolyData> nearest;
  nearest->ShallowCopy(rims);  // the selection replaces the copy's points and lines
  const float position[3] = {float(point[0]), float(point[1]), float(point[2])};
  KeepLineNearestPoint(nearest, position);
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  nearest->GetLines()->InitTraversal();
  if (!nearest->GetLines()->GetNextCell(count, ids) || count < 3) return false;
  if (ids[0] == ids[count - 1]) --count;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < count; ++i) points->InsertNextPoint(nearest->GetPoint(ids[i]));
  loop->DeepCopy(points);
  return true;
}

// The ids (in the polygon array) of the triangles whose three corners are marked.
std::vector<vtkIdType> TrianglesWithMarkedCorners(vtkPolyData* mesh, const std::vector<char>& marked) {
  std::vector<vtkIdType> cells;
  auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  vtkIdType id = 0;
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell(), ++id) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    if (n == 3 && marked[size_t(ids[0])] && marked[size_t(ids[1])] && marked[size_t(ids[2])]) cells.push_back(id);
  }
  return cells;
}

// The triangles of the crown around one contour: their cell ids (ascending) and the cut copy
// they become, over their own points.
struct Patch {
  std::vector<vtkIdType> cells;
  vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
};

// How far beyond the contour's own reach (the largest distance of its points from their
// centroid) the patch extends: room for the pre-split's ribbon and the loop's laying on the mesh.
constexpr double kReachFactor = 1.5;
constexpr double kReachMargin = 0.5;

// The patch of the crown around the contour: the triangles whose corners all lie within reach
// of the contour's centroid, reduced to the connected piece that holds the corner nearest the
// contour's first point.  Empty when no triangle is in reach.
void CollectPatch(vtkPolyData* crown, vtkPoints* contour, Patch& patch) {
  float c[3];
  ComputePointsCentroid(contour, c);
  double reach = 0;
  for (vtkIdType i = 0; i < contour->GetNumberOfPoints(); ++i) {
    double p[3];
    contour->GetPoint(i, p);
    const double dx = p[0] - c[0], dy = p[1] - c[1], dz = p[2] - c[2];
    reach = std::max(reach, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  reach = kReachFactor * reach + kReachMargin;
  const double reach2 = reach * reach;
  const vtkIdType points = crown->GetNumberOfPoints();
  std::vector<char> near(static_cast<size_t>(points));
  for (vtkIdType i = 0; i < points; ++i) {
    double p[3];
    crown->GetPoint(i, p);
    const double d2 = (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]);
    near[static_cast<size_t>(i)] = d2 <= reach2;
  }
  const std::vector<vtkIdType> cells = TrianglesWithMarkedCorners(crown, near);
  std::vector<vtkIdType> local(static_cast<size_t>(points), -1);
  vtkNew<vtkPoints> subPoints;
  subPoints->SetDataType(crown->GetPoints()->GetDataType());
  vtkNew<vtkCellArray> subCells;
  for (vtkIdType cell : cells) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    crown->GetPolys()->GetCellAtId(cell, n, ids);
    vtkIdType mapped[3];
    for (int k = 0; k < 3; ++k) {
      vtkIdType& m = local[static_cast<size_t>(ids[k])];
      if (m < 0) m = subPoints->InsertNextPoint(crown->GetPoint(ids[k]));
      mapped[k] = m;
    }
    subCells->InsertNextCell(3, mapped);
  }
  if (cells.empty()) return;
  vtkNew<vtkPolyData> sub;
  sub->SetPoints(subPoints);
  sub->SetPolys(subCells);
  double first[3];
  contour->GetPoint(0, first);
  const float position[3] = {float(first[0]), float(first[1]), float(first[2])};
  std::vector<std::int64_t> labels(cells.size(), -1);
  std::vector<RegionInfo> regions;
  const std::int32_t kept = LabelRegions(sub, labels, regions, position);
  if (kept < 0) return;
  for (size_t t = 0; t < cells.size(); ++t)
    if (labels[t] == kept) patch.cells.push_back(cells[t]);
  ExtractLabelledCells(sub, labels, kept, patch.mesh);
}

// The cut of one opening into mesh (the whole crown or a patch) along the loop: mesh keeps the
// side away from the reference, its largest piece, cleaned.  With strip, the loop is first laid
// into the mesh's edges (xCutSelection's pre-split).
bool CutAlongLoop(vtkPolyData* mesh, vtkPoints* loop, const xCrownOpening& opening, bool strip) {
  vtkNew<vtkPolyData> contact;
  xCutSelection::StripRequested = strip;
  xCutSelection::StripOffset = 0.0f;
  xCutSelection cut(mesh, contact, mesh, loop, 1);
  const auto& reference = opening.reference;
  cut.SetSeedPoint(reference[0], reference[1], reference[2]);
  cut.SetDirection(reference[0], reference[1], reference[2]);
  if (!cut.CutMeshInsideLoop(false) || mesh->GetNumberOfPolys() == 0) return false;
  ExtractLargestRegion(mesh, mesh);
  CleanMesh(mesh, mesh, false, false, false, std::string());
  return true;
}

// The opening's contour as a closed float loop.
vtkSmartPointer<vtkPoints> ClosedContour(const xCrownOpening& opening) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  loop->DeepCopy(opening.contour);
  ClosePointLoop(loop);
  return loop;
}

// The crown less the patches' cells, with the cut patches in their place, merged at their
// shared corners (a patch keeps the crown's points where it was not cut).
void Stitch(vtkPolyData* crown, const std::vector<const Patch*>& patches) {
  std::vector<char> taken(static_cast<size_t>(crown->GetNumberOfPolys()));
  for (const Patch* patch : patches)
    for (vtkIdType cell : patch->cells) taken[static_cast<size_t>(cell)] = 1;
  vtkNew<vtkCellArray> restCells;
  auto it = vtk::TakeSmartPointer(crown->GetPolys()->NewIterator());
  vtkIdType id = 0;
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell(), ++id) {
    if (taken[static_cast<size_t>(id)]) continue;
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    restCells->InsertNextCell(n, ids);
  }
  vtkNew<vtkPolyData> rest;
  rest->SetPoints(crown->GetPoints());
  rest->SetPolys(restCells);
  std::vector<vtkPolyData*> parts{rest};
  for (const Patch* patch : patches) parts.push_back(patch->mesh);
  vtkNew<vtkPolyData> merged;
  AppendMeshes(parts, merged, false, true, false);
  CleanMesh(merged, crown, false, false, false, std::string());
}

vtkIdType CountRims(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  return rims->GetNumberOfLines();
}

// The rim of each opening in the opened crown, found from the contour's first point; false when
// the crown does not have `expected` rims or an opening has none.
bool FindRims(vtkPolyData* crown, const std::vector<const xCrownOpening*>& openings, vtkIdType expected,
              std::vector<vtkSmartPointer<vtkPoints>>& rims) {
  rims.clear();
  vtkNew<vtkPolyData> all;
  ExtractBoundaryLoops(crown, all);
  if (all->GetNumberOfLines() != expected) return false;
  for (const xCrownOpening* opening : openings) {
    double start[3];
    opening->contour->GetPoint(0, start);
    auto rim = vtkSmartPointer<vtkPoints>::New();
    rim->SetDataTypeToFloat();
    if (!LoopNearestPoint(all, start, rim)) return false;
    rims.push_back(rim);
  }
  return true;
}

// Cuts the openings (one or two) of an open crown on their patches, two at once when their
// patches share no triangle.  The pre-split needs a closed surface, so on an open crown it never
// lays the loop into the edges and the patch is cut along the loop as the whole crown would be.
// False, crown untouched, where that does not give the crown one more rim per opening.
bool OpenLocally(vtkPolyData* crown, const std::vector<const xCrownOpening*>& openings, vtkIdType rimsBefore,
                 std::vector<vtkSmartPointer<vtkPoints>>& rims) {
  std::vector<Patch> patches(openings.size());
  for (size_t i = 0; i < openings.size(); ++i) {
    CollectPatch(crown, openings[i]->contour, patches[i]);
    if (patches[i].cells.empty()) return false;
  }
  if (patches.size() == 2) {
    std::vector<vtkIdType> shared;
    std::set_intersection(patches[0].cells.begin(), patches[0].cells.end(), patches[1].cells.begin(),
                          patches[1].cells.end(), std::back_inserter(shared));
    if (!shared.empty()) return false;
  }
  bool cut[2] = {false, false};
  const auto run = [&](size_t i) {
    cut[i] = CutAlongLoop(patches[i].mesh, ClosedContour(*openings[i]), *openings[i], false);
  };
  if (patches.size() == 2)
    tbb::parallel_invoke([&] { run(0); }, [&] { run(1); });
  else
    run(0);
  for (size_t i = 0; i < patches.size(); ++i)
    if (!cut[i]) return false;
  vtkNew<vtkPolyData> opened;
  opened->ShallowCopy(crown);
  std::vector<const Patch*> parts;
  for (const Patch& patch : patches) parts.push_back(&patch);
  Stitch(opened, parts);
  if (!FindRims(opened, openings, rimsBefore + vtkIdType(openings.size()), rims)) return false;
  crown->ShallowCopy(opened);
  return true;
}

// The pre-split of a closed crown's opening, made on its patch: the patch closed by a fan from
// its rim's centroid is a closed surface the ribbon crosses as it crosses the crown (the boolean
// only works near the ribbon either way), so the split patch less its fan is what the split crown
// holds there.  patch := the crown's cells and the split patch, loop := the laid loop.  False
// where the patch's rim is not one loop, the closed patch is turned inward, the ribbon does not
// cross it or crosses the fan.
bool PreSplitOnPatch(vtkPolyData* crown, const xCrownOpening& opening, Patch& patch, vtkPoints* loop) {
  CollectPatch(crown, opening.contour, patch);
  vtkPolyData* mesh = patch.mesh;
  if (patch.cells.empty()) return false;
  // The rim's directed edges, as the patch's triangles run them.
  std::vector<std::array<vtkIdType, 2>> edges;
  auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    for (int k = 0; k < 3; ++k) edges.push_back({ids[k], ids[(k + 1) % 3]});
  }
  std::vector<std::array<vtkIdType, 2>> sorted = edges;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::array<vtkIdType, 2>> rim;
  for (const auto& e : edges)
    if (!std::binary_search(sorted.begin(), sorted.end(), std::array<vtkIdType, 2>{e[1], e[0]})) rim.push_back(e);
  // One loop: walking from any rim point returns to it after every rim edge.
  std::vector<vtkIdType> next(static_cast<size_t>(mesh->GetNumberOfPoints()), -1);
  for (const auto& e : rim) {
    if (next[size_t(e[0])] >= 0) return false;
    next[size_t(e[0])] = e[1];
  }
  if (rim.size() < 3) return false;
  size_t steps = 0;
  for (vtkIdType v = rim.front()[1]; v != rim.front()[0] && v >= 0 && steps <= rim.size(); v = next[size_t(v)]) ++steps;
  if (steps + 1 != rim.size()) return false;
  double apex[3] = {0, 0, 0};
  for (const auto& e : rim) {
    double p[3];
    mesh->GetPoint(e[0], p);
    for (int k = 0; k < 3; ++k) apex[k] += p[k] / double(rim.size());
  }
  vtkNew<vtkPolyData> closed;
  closed->DeepCopy(mesh);
  const vtkIdType top = closed->GetPoints()->InsertNextPoint(apex);
  closed->GetPoint(top, apex);  // as the points store it
  for (const auto& e : rim) {
    const vtkIdType fan[3] = {e[1], e[0], top};
    closed->GetPolys()->InsertNextCell(3, fan);
  }
  // Turned inward, the boolean would turn it round: the split patch would face the other way.
  double volume = 0;
  for (auto cells = vtk::TakeSmartPointer(closed->GetPolys()->NewIterator()); !cells->IsDoneWithTraversal();
       cells->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(n, ids);
    double a[3], b[3], c[3], bc[3];
    closed->GetPoint(ids[0], a);
    closed->GetPoint(ids[1], b);
    closed->GetPoint(ids[2], c);
    vtkMath::Cross(b, c, bc);
    volume += vtkMath::Dot(a, bc);
  }
  if (!(volume > 0)) return false;
  const vtkSmartPointer<vtkPoints> contour = ClosedContour(opening);
  vtkNew<vtkPolyData> unused;
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = 0.0f;
  const xCutSelection split(closed, unused, closed, contour, 1);
  vtkPolyData* result = split.GetSourceMesh();
  if (!split.DidStripCut() || result == closed.Get() || result->GetNumberOfPolys() <= closed->GetNumberOfPolys())
    return false;
  // The fan comes off whole, or the ribbon crossed it.
  vtkIdType apexId = -1;
  for (vtkIdType i = 0; i < result->GetNumberOfPoints() && apexId < 0; ++i) {
    double p[3];
    result->GetPoint(i, p);
    if (p[0] == apex[0] && p[1] == apex[1] && p[2] == apex[2]) apexId = i;
  }
  if (apexId < 0) return false;
  vtkNew<vtkCellArray> kept;
  size_t fan = 0;
  for (auto cells = vtk::TakeSmartPointer(result->GetPolys()->NewIterator()); !cells->IsDoneWithTraversal();
       cells->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(n, ids);
    if (std::find(ids, ids + n, apexId) != ids + n)
      ++fan;
    else
      kept->InsertNextCell(n, ids);
  }
  if (fan != rim.size()) return false;
  vtkNew<vtkPolyData> opened;
  opened->SetPoints(result->GetPoints());
  opened->SetPolys(kept);
  CopyMesh(opened, mesh, false, false);
  RemoveUnusedPoints(mesh);
  loop->DeepCopy(split.GetLoop());
  return true;
}

// Opens a closed crown along one contour: the pre-split on the patch where that holds, else on
// the whole crown, then the cut on the split patch around the laid loop.  False, crown
// untouched, where that does not give the crown its one rim.
bool OpenClosedLocally(vtkPolyData* crown, const xCrownOpening& opening, vtkPoints* rim) {
  {
    Patch patch;
    vtkNew<vtkPoints> loop;
    vtkNew<vtkPolyData> source;
    source->ShallowCopy(crown);
    std::vector<vtkSmartPointer<vtkPoints>> found;
    if (PreSplitOnPatch(crown, opening, patch, loop) && CutAlongLoop(patch.mesh, loop, opening, false)) {
      Stitch(source, {&patch});
      if (FindRims(source, {&opening}, 1, found)) {
        crown->ShallowCopy(source);
        rim->DeepCopy(found.front());
        return true;
      }
    }
  }
  const vtkSmartPointer<vtkPoints> contour = ClosedContour(opening);
  vtkNew<vtkPolyData> unused;
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = 0.0f;
  const xCutSelection split(crown, unused, crown, contour, 1);
  vtkNew<vtkPolyData> source;
  source->ShallowCopy(split.GetSourceMesh());
  vtkPoints* loop = split.GetLoop();
  Patch patch;
  CollectPatch(source, loop, patch);
  if (patch.cells.empty() || !CutAlongLoop(patch.mesh, loop, opening, false)) return false;
  Stitch(source, {&patch});
  std::vector<vtkSmartPointer<vtkPoints>> found;
  if (!FindRims(source, {&opening}, 1, found)) return false;
  crown->ShallowCopy(source);
  rim->DeepCopy(found.front());
  return true;
}

// The cells of mesh whose corners all lie at the positions of patch's points (those the cut
// patch takes the place of, where mesh renumbers the crown the patch was taken from).
std::vector<vtkIdType> CellsAtPatch(vtkPolyData* mesh, vtkPolyData* patch) {
  std::vector<std::array<double, 3>> positions(static_cast<size_t>(patch->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < patch->GetNumberOfPoints(); ++i) patch->GetPoint(i, positions[size_t(i)].data());
  std::sort(positions.begin(), positions.end());
  std::vector<char> at(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    std::array<double, 3> p;
    mesh->GetPoint(i, p.data());
    at[size_t(i)] = std::binary_search(positions.begin(), positions.end(), p);
  }
  return TrianglesWithMarkedCorners(mesh, at);
}

// Opens a closed crown along two contours at once.  The first opening's pre-split (on the whole
// crown) and cut run beside the second opening's cut on its own patch, cut as on the crown the
// first opening leaves open (no pre-split: that needs a closed surface).  The second patch then
// takes the place of its triangles in the split crown, found by their corners' positions.  False,
// crown untouched, where the patches meet or the crown does not get its two rims.
bool OpenClosedPairLocally(vtkPolyData* crown, const xCrownOpening& first, const xCrownOpening& second,
                           std::vector<vtkSmartPointer<vtkPoints>>& rims) {
  Patch other;
  CollectPatch(crown, second.contour, other);
  if (other.cells.empty()) return false;
  vtkNew<vtkPolyData> uncut;
  uncut->DeepCopy(other.mesh);
  bool cut[2] = {false, false};
  vtkNew<vtkPolyData> source;
  vtkNew<vtkPoints> loop;
  Patch patch;
  bool onPatch = false;
  tbb::parallel_invoke(
      [&] {
        onPatch = PreSplitOnPatch(crown, first, patch, loop);
        if (onPatch) {
          cut[0] = CutAlongLoop(patch.mesh, loop, first, false);
          return;
        }
        patch = Patch();
        const vtkSmartPointer<vtkPoints> contour = ClosedContour(first);
        vtkNew<vtkPolyData> unused;
        xCutSelection::StripRequested = true;
        xCutSelection::StripOffset = 0.0f;
        const xCutSelection split(crown, unused, crown, contour, 1);
        source->ShallowCopy(split.GetSourceMesh());
        loop->DeepCopy(split.GetLoop());
        CollectPatch(source, loop, patch);
        cut[0] = !patch.cells.empty() && CutAlongLoop(patch.mesh, loop, first, false);
      },
      [&] { cut[1] = CutAlongLoop(other.mesh, ClosedContour(second), second, false); });
  if (!cut[0] || !cut[1]) return false;
  if (onPatch) source->ShallowCopy(crown);
  else other.cells = CellsAtPatch(source, uncut);
  std::vector<vtkIdType> shared;
  std::set_intersection(patch.cells.begin(), patch.cells.end(), other.cells.begin(), other.cells.end(),
                        std::back_inserter(shared));
  if (other.cells.size() != size_t(uncut->GetNumberOfPolys()) || !shared.empty()) return false;

  Stitch(source, {&patch, &other});
  if (!FindRims(source, {&first, &second}, 2, rims)) return false;
  crown->ShallowCopy(source);
  return true;
}

// The positions of the mesh's rim points, sorted (empty for a closed mesh).
std::vector<std::array<double, 3>> RimPositions(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  std::vector<std::array<double, 3>> positions(static_cast<size_t>(loops->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) loops->GetPoint(i, positions[size_t(i)].data());
  std::sort(positions.begin(), positions.end());
  return positions;
}

// A hole no longer than this part of the opening's rim is a sliver the cut left beside it.
constexpr float kBesideHoleShare = 0.25f;

// The whole-crown cut lays its contour into the edges with the strip pre-split.  Where the
// contour runs close along itself, or a fold of the crown lies under it, the pre-split can cut
// small islands off beside the contour; the cut keeps the largest piece, so each island leaves
// a small hole next to the new rim and the bridge built on the crown would be open.  Those holes
// are closed by fans from their centroids.  The opening's rim (the one nearest the contour's
// first point) and rims the crown had before (at `before`, sorted positions) stay open.  False
// where a new hole is not small against the opening's rim: the cut did not open the crown along
// its contour alone.
bool CloseHolesBesideOpening(vtkPolyData* crown, const xCrownOpening& opening,
                             const std::vector<std::array<double, 3>>& before) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(crown, loops);
  if (loops->GetNumberOfLines() < 2) return true;
  double start[3];
  opening.contour->GetPoint(0, start);
  std::vector<vtkSmartPointer<vtkPoints>> rims;
  size_t nearest = 0;
  double nearestDistance = -1;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < loops->GetNumberOfLines(); ++c) {
    loops->GetLines()->GetCellAtId(c, ids);
    vtkIdType count = ids->GetNumberOfIds();
    if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
    auto rim = vtkSmartPointer<vtkPoints>::New();
    rim->SetDataTypeToDouble();
    for (vtkIdType k = 0; k < count; ++k) {
      double p[3];
      loops->GetPoint(ids->GetId(k), p);
      rim->InsertNextPoint(p);
      const double d = vtkMath::Distance2BetweenPoints(p, start);
      if (nearestDistance < 0 || d < nearestDistance) {
        nearestDistance = d;
        nearest = rims.size();
      }
    }
    rims.push_back(rim);
  }
  const float limit = kBesideHoleShare * PolylineLength(rims[nearest], true);
  std::vector<vtkPolyData*> parts{crown};
  std::vector<vtkSmartPointer<vtkPolyData>> fans;
  for (size_t r = 0; r < rims.size(); ++r) {
    if (r == nearest) continue;
    vtkPoints* rim = rims[r];
    double p[3];
    rim->GetPoint(0, p);
    if (std::binary_search(before.begin(), before.end(), std::array<double, 3>{p[0], p[1], p[2]})) continue;
    if (rim->GetNumberOfPoints() < 3 || PolylineLength(rim, true) > limit) return false;
    // A fan from the centroid over the hole's own points (in the crown's point type, so that
    // they merge with the crown's).
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetDataType(crown->GetPoints()->GetDataType());
    double centroid[3] = {0, 0, 0};
    const vtkIdType n = rim->GetNumberOfPoints();
    for (vtkIdType k = 0; k < n; ++k) {
      rim->GetPoint(k, p);
      for (int a = 0; a < 3; ++a) centroid[a] += p[a] / double(n);
    }
    points->InsertNextPoint(centroid);
    for (vtkIdType k = 0; k < n; ++k) points->InsertNextPoint(rim->GetPoint(k));
    vtkNew<vtkCellArray> triangles;
    for (vtkIdType k = 0; k < n; ++k) {
      const vtkIdType fan[3] = {0, 1 + k, 1 + (k + 1) % n};
      triangles->InsertNextCell(3, fan);
    }
    fans.push_back(vtkSmartPointer<vtkPolyData>::New());
    fans.back()->SetPoints(points);
    fans.back()->SetPolys(triangles);
    parts.push_back(fans.back());
  }
  if (fans.empty()) return true;
  vtkNew<vtkPolyData> closed;
  AppendMeshes(parts, closed, false, true, false);
  CleanMesh(closed, closed, false, false, false, std::string());
  MakeOrientationConsistent(closed, crown, false);
  return true;
}

}  // namespace

bool NearestBoundaryLoop(vtkPolyData* mesh, const double point[3], vtkPoints* loop) {
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  return LoopNearestPoint(rims, point, loop);
}

xCrownOpeningResult OpenCrownAlongContours(vtkPolyData* crown, const std::vector<xCrownOpening>& openings,
                                           std::vector<vtkSmartPointer<vtkPoints>>& rims, size_t& failed) {
  rims.assign(openings.size(), nullptr);
  failed = 0;
  std::vector<const xCrownOpening*> all;
  for (const xCrownOpening& opening : openings) all.push_back(&opening);
  std::vector<vtkSmartPointer<vtkPoints>> found;
  for (size_t i = 0; i < openings.size(); ++i) {
    failed = i;
    const vtkIdType before = CountRims(crown);
    // The openings still to make, on an open crown: all at once.
    if (before > 0 && openings.size() - i <= 2 &&
        OpenLocally(crown, std::vector<const xCrownOpening*>(all.begin() + long(i), all.end()), before, found)) {
      std::copy(found.begin(), found.end(), rims.begin() + long(i));
      return xCrownOpeningResult::Opened;
    }
    if (before == 0 && openings.size() - i == 2 && OpenClosedPairLocally(crown, openings[i], openings[i + 1], found)) {
      std::copy(found.begin(), found.end(), rims.begin() + long(i));
      return xCrownOpeningResult::Opened;
    }
    if (before > 0 && OpenLocally(crown, {all[i]}, before, found)) {
      rims[i] = found.front();
      continue;
    }
    rims[i] = vtkSmartPointer<vtkPoints>::New();
    rims[i]->SetDataTypeToFloat();
    if (before == 0 && OpenClosedLocally(crown, openings[i], rims[i])) continue;
    // The whole crown, as where no patch holds the cut.
    const std::vector<std::array<double, 3>> rimsBefore = RimPositions(crown);
    if (!CutAlongLoop(crown, ClosedContour(openings[i]), openings[i], true) ||
        !CloseHolesBesideOpening(crown, openings[i], rimsBefore))
      return xCrownOpeningResult::NotOpened;
    double start[3];
    openings[i].contour->GetPoint(0, start);
    if (!NearestBoundaryLoop(crown, start, rims[i])) return xCrownOpeningResult::NoRim;
  }
  return xCrownOpeningResult::Opened;
}
