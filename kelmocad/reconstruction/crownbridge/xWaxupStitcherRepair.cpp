// The stitcher's rim tidying: the open rims relaxed before a rebuild, and the repair after the
// stitch that sees the rims closed and leaves them open again.
#include "xWaxupStitcher.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkMath.h>
#include <vtkPointLocator.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// The rims as closed id loops, each edge run the way its one triangle runs it.
std::vector<std::vector<vtkIdType>> DirectedRims(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  vtkCellArray* polys = mesh->GetPolys();
  vtkNew<vtkIdList> cell;
  std::vector<std::pair<vtkIdType, vtkIdType>> directed;
  polys->InitTraversal();
  while (polys->GetNextCell(cell)) {
    const vtkIdType n = cell->GetNumberOfIds();
    for (vtkIdType i = 0; i < n; ++i) {
      const vtkIdType a = cell->GetId(i), b = cell->GetId((i + 1) % n);
      ++uses[{std::min(a, b), std::max(a, b)}];
      directed.emplace_back(a, b);
    }
  }
  std::map<vtkIdType, vtkIdType> next;
  for (const auto& e : directed)
    if (uses[{std::min(e.first, e.second), std::max(e.first, e.second)}] == 1) next[e.first] = e.second;
  std::vector<std::vector<vtkIdType>> rims;
  while (!next.empty()) {
    std::vector<vtkIdType> loop;
    vtkIdType at = next.begin()->first;
    while (next.count(at)) {
      loop.push_back(at);
      const vtkIdType to = next[at];
      next.erase(at);
      at = to;
    }
    if (loop.size() >= 3) rims.push_back(loop);
  }
  return rims;
}

}  // namespace

void xWaxupStitcher::SmoothWaxupBoundary(vtkPolyData* mesh) const {
  if (!mesh || mesh->GetNumberOfPolys() == 0 || !HasBoundaryEdges(mesh)) return;
  xMeshLabel temp("Temp", 0, -1, mesh, false);
  if (WaxupLabel) temp.SetMaxilla(WaxupLabel->IsMaxilla());
  // One loop per region with a rim: its longest, as ids of the label's points.
  std::vector<std::vector<vtkIdType>> loops;
  vtkNew<vtkPolyDataConnectivityFilter> connectivity;
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToAllRegions();
  connectivity->Update();
  const int count = connectivity->GetNumberOfExtractedRegions();
  for (int r = 0; r < count; ++r) {
    vtkNew<vtkPolyDataConnectivityFilter> one;
    one->SetInputData(mesh);
    one->SetExtractionModeToSpecifiedRegions();
    one->AddSpecifiedRegion(r);
    one->Update();
    vtkNew<vtkPolyData> region;
    CleanMesh(one->GetOutput(), region, false, false, false, "Mesh Clean");
    vtkNew<vtkPolyData> rims;
    ExtractBoundaryLoops(region, rims);
    if (rims->GetNumberOfLines() == 0) continue;
    KeepLongestOrShortestLine(rims, false);
    vtkNew<vtkIdList> line;
    rims->GetLines()->InitTraversal();
    if (!rims->GetLines()->GetNextCell(line)) continue;
    vtkNew<vtkPoints> points;
    for (vtkIdType i = 0; i < line->GetNumberOfIds(); ++i) points->InsertNextPoint(rims->GetPoint(line->GetId(i)));
    std::vector<vtkIdType> ids;
    temp.FindClosestPointIds(points, ids, false);
    if (ids.size() > 1 && ids.front() == ids.back()) ids.pop_back();
    if (ids.size() >= 3) loops.push_back(ids);
  }
  for (const auto& ids : loops) {
    vtkNew<vtkPolyData> smoothed;
    temp.SmoothAlongLoop(ids, smoothed, 1.0f, 10, false);
    if (smoothed->GetNumberOfPolys() > 0) temp.SetMesh(smoothed, false);
  }
  temp.GetWorldMesh(mesh);
  ComputeMeshNormals(mesh);
}

void xWaxupStitcher::RepairWithClosedHoles(vtkPolyData* mesh) const {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  const auto rims = DirectedRims(mesh);
  if (rims.empty()) return;
  // Each rim fanned to its centroid, the fan run against the rim's own triangles so that the
  // closed surface keeps one orientation.
  vtkNew<vtkPolyData> closed;
  closed->DeepCopy(mesh);
  vtkPoints* points = closed->GetPoints();
  vtkCellArray* polys = closed->GetPolys();
  for (const auto& rim : rims) {
    double c[3] = {0, 0, 0};
    for (vtkIdType id : rim)
      for (int k = 0; k < 3; ++k) c[k] += points->GetPoint(id)[k] / static_cast<double>(rim.size());
    const vtkIdType centre = points->InsertNextPoint(c);
    for (size_t i = 0; i < rim.size(); ++i) {
      const vtkIdType tri[3] = {rim[(i + 1) % rim.size()], rim[i], centre};
      polys->InsertNextCell(3, tri);
    }
  }
  closed->Modified();
  vtkNew<vtkPolyData> repaired;
  if (!RepairMeshB(closed, repaired, true, true) || repaired->GetNumberOfPolys() == 0) {
    Log("xWaxupStitcher: the stitched waxup could not be repaired; it is kept as stitched");
    if (repaired->GetNumberOfPolys() == 0) return;
  }
  // The fans go again: every triangle of the repaired mesh that lies away from the stitched
  // surface (by more than half its mean edge) spans a hole.  The repair may have re-filled part
  // of a fan without its centre, so the centres alone would leave small holes off the rims.
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double limit = 0.5 * ComputeAverageEdgeLength(mesh, true);
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < repaired->GetNumberOfCells(); ++c) {
    repaired->GetCellPoints(c, cell);
    double centroid[3] = {0, 0, 0};
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k)
      for (int j = 0; j < 3; ++j) centroid[j] += repaired->GetPoint(cell->GetId(k))[j] / cell->GetNumberOfIds();
    double closest[3], distance2 = 0;
    vtkIdType cellId = -1;
    int subId = 0;
    locator->FindClosestPoint(centroid, closest, cellId, subId, distance2);
    if (distance2 <= limit * limit) kept->InsertNextCell(cell);
  }
  repaired->SetPolys(kept);
  vtkNew<vtkPolyData> compact;
  CleanMesh(repaired, compact, false, false, false, "Mesh Clean");
  repaired->ShallowCopy(compact);
  // The rims are where the bottoms join: a repair that moved them (it re-meshes around crossing
  // triangles, which near a stitched rim can be the rim's own) would part the waxup from its
  // bottoms, so it is not taken.
  vtkNew<vtkPolyData> before, after;
  ExtractBoundaryLoops(mesh, before);
  ExtractBoundaryLoops(repaired, after);
  if (before->GetNumberOfPoints() > 0 && after->GetNumberOfPoints() > 0) {
    vtkNew<vtkPointLocator> rimLocator;
    rimLocator->SetDataSet(before);
    rimLocator->BuildLocator();
    for (vtkIdType i = 0; i < after->GetNumberOfPoints(); ++i) {
      const double* p = after->GetPoint(i);
      const vtkIdType id = rimLocator->FindClosestPoint(p);
      if (id < 0 || vtkMath::Distance2BetweenPoints(p, before->GetPoint(id)) > limit * limit) {
        Log("xWaxupStitcher: the repair moved the rims; the waxup is kept as stitched");
        return;
      }
    }
  } else if (after->GetNumberOfPoints() == 0) {
    Log("xWaxupStitcher: the repair closed the rims; the waxup is kept as stitched");
    return;
  }
  mesh->DeepCopy(repaired);
}
