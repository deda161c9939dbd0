// The stitcher's per-tooth ways: a waxup of one piece per tooth paired with the teeth by tooth id,
// each piece joined to its bottom or rebuilt, trimmed and cut apart from its neighbours.
#include "xWaxupStitcher.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownMarginStitcher.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"
#include "xReconstructionBottom.h"
#include "xToothInfo.h"
#include "RunCarveBoolean.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

std::vector<vtkSmartPointer<vtkPolyData>> Regions(vtkPolyData* mesh) {
  std::vector<vtkSmartPointer<xPolyData>> split;
  std::vector<vtkSmartPointer<vtkPolyData>> out;
  if (!mesh || mesh->GetNumberOfPolys() == 0) return out;
  SplitRegionsShared(mesh, split);
  for (const auto& region : split) {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(region);
    out.push_back(copy);
  }
  return out;
}

void Centroid(vtkPolyData* mesh, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  const vtkIdType n = mesh->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) out[k] += mesh->GetPoint(i)[k] / static_cast<double>(n);
}

// For each tooth in order the index of the nearest region no earlier tooth took (first of equal
// distances), -1 once every region is taken.
std::vector<int> NearestFreeRegions(const std::vector<vtkSmartPointer<vtkPolyData>>& regions,
                                    const std::vector<std::pair<int, xWaxupStitcher::Point>>& teeth) {
  std::vector<std::array<double, 3>> centres(regions.size());
  for (size_t r = 0; r < regions.size(); ++r) Centroid(regions[r], centres[r].data());
  std::vector<bool> taken(regions.size(), false);
  std::vector<int> chosen;
  for (const auto& tooth : teeth) {
    const double t[3] = {tooth.second[0], tooth.second[1], tooth.second[2]};
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t r = 0; r < regions.size(); ++r) {
      if (taken[r]) continue;
      const double dd = vtkMath::Distance2BetweenPoints(t, centres[r].data());
      if (dd < bestDistance) {
        bestDistance = dd;
        best = static_cast<int>(r);
      }
    }
    if (best >= 0) taken[static_cast<size_t>(best)] = true;
    chosen.push_back(best);
  }
  return chosen;
}

// The regions no tooth took, kept under keys below every tooth id so that no part of the waxup is
// lost when the teeth and the planned centres do not pair every region.
void KeepUnpairedRegions(const std::vector<vtkSmartPointer<vtkPolyData>>& regions, const std::vector<int>& chosen,
                         std::map<int, vtkSmartPointer<vtkPolyData>>& pieces) {
  std::vector<bool> taken(regions.size(), false);
  for (int c : chosen)
    if (c >= 0) taken[static_cast<size_t>(c)] = true;
  int key = pieces.empty() ? -1 : std::min(-1, pieces.begin()->first - 1);
  for (size_t r = 0; r < regions.size(); ++r)
    if (!taken[r]) {
      auto copy = vtkSmartPointer<vtkPolyData>::New();
      copy->DeepCopy(regions[r]);
      pieces[key--] = copy;
    }
}

bool BoundsOverlap(vtkPolyData* a, vtkPolyData* b) {
  double p[6], q[6];
  a->GetBounds(p);
  b->GetBounds(q);
  for (int k = 0; k < 3; ++k)
    if (p[2 * k + 1] < q[2 * k] || q[2 * k + 1] < p[2 * k]) return false;
  return true;
}

}  // namespace

std::vector<std::pair<int, xWaxupStitcher::Point>> xWaxupStitcher::TeethWithCentres() const {
  std::vector<std::pair<int, Point>> out;
  if (!TeethCallback || !ToothCentresCallback) return out;
  const std::vector<const xToothInfo*> teeth = TeethCallback();
  const std::vector<Point> centres = ToothCentresCallback();
  for (size_t i = 0; i < teeth.size() && i < centres.size(); ++i)
    if (teeth[i]) out.emplace_back(teeth[i]->GetId(), centres[i]);
  return out;
}

void xWaxupStitcher::MergePerTooth(vtkPolyData* mesh) {
  FillProfileFlags();
  WaxupLabel->GetWorldMesh(mesh);
  if (HasBoundaryEdges(mesh)) SmoothWaxupBoundary(mesh);
  // Which way the pieces go is the first bottom's: the bottoms of one work share their kind.
  const bool withoutProfile = NoProfileFlags.empty() || NoProfileFlags.begin()->second == 1;
  if (withoutProfile) {
    PairPiecesWithBottoms(mesh);
    RebuildImplantPieces();
    SeparatePieces(mesh);
    AverageEdgeLength = ComputeAverageEdgeLength(mesh, true);
    RecordBoundaryIds(mesh);
  } else {
    RebuildPieces(mesh);
    SeparatePieces(mesh);
    OpenAndStitch(mesh);
  }
}

void xWaxupStitcher::PairPiecesWithBottoms(vtkPolyData* mesh) {
  if (!WaxupLabel) return;
  float d[3];
  WaxupLabel->GetUndercutDirF(d);
  const auto regions = Regions(mesh);
  const auto teeth = TeethWithCentres();
  const std::vector<int> chosen = NearestFreeRegions(regions, teeth);
  for (size_t i = 0; i < teeth.size(); ++i) {
    const int id = teeth[i].first;
    if (chosen[i] < 0) {
      Log("xWaxupStitcher: tooth " + std::to_string(id) + " finds no waxup piece of its own");
      continue;
    }
    vtkPolyData* region = regions[static_cast<size_t>(chosen[i])];
    const auto bottom = BottomMap.find(id);
    xMeshLabel* created = bottom != BottomMap.end() && bottom->second ? bottom->second->GetCreatedMesh() : nullptr;
    auto piece = vtkSmartPointer<vtkPolyData>::New();
    if (created) {
      // The crown merge's builder is the joiner: its blend share and band value are the piece
      // joiner's blend and stitching offset, no band stitched.
      xMeshLabel temp("Temp", 0, -1, region, false);
      temp.SetMaxilla(WaxupLabel->IsMaxilla());
      xCrownMarginStitcher joiner(&temp, created, d, WaxupLabel->IsMaxilla());
      // A waxup ending well above the margin is blended down a long way; unchecked, that drags
      // its lower half into the bottom's shoulder and the crown closed on it crosses itself.  The
      // waxup's edges are far longer than the bottom's; a wide clearance keeps more of them from
      // cutting the bottom's crease between two points kept out.
      joiner.SetKeepClear(0.3);
      joiner.Build(piece, 0.5f, StitchingOffset, false);
      if (piece->GetNumberOfPolys() == 0) {
        Log("xWaxupStitcher: the piece of tooth " + std::to_string(id) + " does not reach its bottom; kept as it is");
        piece->DeepCopy(region);
      }
    } else {
      piece->DeepCopy(region);
    }
    Pieces[id] = piece;
  }
  KeepUnpairedRegions(regions, chosen, Pieces);
}

void xWaxupStitcher::RebuildImplantPieces() {
  if (!TeethCallback || !WaxupLabel) return;
  float d[3];
  WaxupLabel->GetUndercutDirF(d);
  std::vector<std::pair<int, bool>> order;  // tooth id, implant site
  for (const xToothInfo* tooth : TeethCallback())
    if (tooth && Pieces.count(tooth->GetId())) order.emplace_back(tooth->GetId(), tooth->GetType() == 1);
  for (size_t i = 0; i < order.size(); ++i) {
    if (!order[i].second) continue;
    vtkNew<vtkPolyData> p;
    p->DeepCopy(Pieces[order[i].first]);
    ComputeMeshNormals(p);
    vtkNew<vtkPolyData> rebuilt;
    if (!Rebuild(p, 1.6f, rebuilt)) {
      Log("xWaxupStitcher: the piece of tooth " + std::to_string(order[i].first) + " could not be rebuilt; kept");
      continue;
    }
    if (i > 0) TrimAgainstNeighbour(rebuilt, Pieces[order[i - 1].first], d);
    if (i + 1 < order.size()) TrimAgainstNeighbour(rebuilt, Pieces[order[i + 1].first], d);
    Pieces[order[i].first]->DeepCopy(rebuilt);
  }
}

void xWaxupStitcher::TrimAgainstNeighbour(vtkPolyData* piece, vtkPolyData* neighbour, const float d[3]) const {
  if (!piece || !neighbour || piece->GetNumberOfPolys() == 0) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(neighbour, loops);
  if (loops->GetNumberOfPoints() < 3) return;
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length <= 0) return;
  const double n[3] = {d[0] / length, d[1] / length, d[2] / length};
  // The neighbour's rim points pushed out from their centre and along d: the sole of the prism.
  float centre[3];
  ComputePointsCentroid(loops->GetPoints(), centre);
  double nb[6];
  neighbour->GetBounds(nb);
  const double height = 0.5 * (nb[5] - nb[4]);
  if (height <= 0) return;
  vtkNew<vtkPoints> sole;
  vtkNew<vtkCellArray> polys;
  vtkCellArray* lines = loops->GetLines();
  vtkNew<vtkIdList> line;
  lines->InitTraversal();
  while (lines->GetNextCell(line)) {
    const vtkIdType count = line->GetNumberOfIds();
    if (count < 4) continue;
    polys->InsertNextCell(count - 1);
    for (vtkIdType i = 0; i + 1 < count; ++i) {
      double p[3];
      loops->GetPoint(line->GetId(i), p);
      double radial[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
      const double along = vtkMath::Dot(radial, n);
      for (int k = 0; k < 3; ++k) radial[k] -= along * n[k];
      const double r = vtkMath::Norm(radial);
      for (int k = 0; k < 3; ++k) p[k] += (r > 0 ? 0.05 * radial[k] / r : 0) + 0.05 * n[k];
      polys->InsertCellPoint(sole->InsertNextPoint(p));
    }
  }
  if (polys->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> soleMesh;
  soleMesh->SetPoints(sole);
  soleMesh->SetPolys(polys);
  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetInputData(soleMesh);
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(n[0], n[1], n[2]);
  extrude->SetScaleFactor(height);
  extrude->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrude->GetOutputPort());
  triangles->Update();
  vtkNew<vtkPolyData> cleaned, cutter;
  CleanMesh(triangles->GetOutput(), cleaned, false, false, false, "Mesh Clean");
  MakeOrientationConsistent(cleaned, cutter, true);
  vtkNew<vtkPolyData> result;
  const BooleanResult cut = RunCarveBoolean(piece, cutter, result, nullptr, 2, false, "Cut", false, true, nullptr, true);
  if (!cut.ok || result->GetNumberOfPolys() == 0) {
    Log("xWaxupStitcher: the trim against a neighbour failed (" + cut.message + "); the piece is left uncut");
    return;
  }
  piece->DeepCopy(result);
}

void xWaxupStitcher::RebuildPieces(vtkPolyData* mesh) {
  const auto regions = Regions(mesh);
  const auto teeth = TeethWithCentres();
  const std::vector<int> chosen = NearestFreeRegions(regions, teeth);
  for (size_t i = 0; i < teeth.size(); ++i) {
    if (chosen[i] < 0) continue;
    vtkNew<vtkPolyData> p;
    p->DeepCopy(regions[static_cast<size_t>(chosen[i])]);
    ComputeMeshNormals(p);
    auto piece = vtkSmartPointer<vtkPolyData>::New();
    if (!Rebuild(p, 1.6f, piece)) {
      Log("xWaxupStitcher: the piece of tooth " + std::to_string(teeth[i].first) + " could not be rebuilt; kept");
      piece->DeepCopy(p);
    }
    Pieces[teeth[i].first] = piece;
  }
  KeepUnpairedRegions(regions, chosen, Pieces);
}

void xWaxupStitcher::SeparatePieces(vtkPolyData* mesh) {
  if (Pieces.empty() || !mesh) return;
  // Teeth order where the callback gives it, else tooth-id order: neighbours in the arch.
  std::vector<int> order;
  std::set<int> seen;
  if (TeethCallback)
    for (const xToothInfo* tooth : TeethCallback())
      if (tooth && Pieces.count(tooth->GetId()) && seen.insert(tooth->GetId()).second) order.push_back(tooth->GetId());
  for (const auto& entry : Pieces)
    if (seen.insert(entry.first).second) order.push_back(entry.first);
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    vtkPolyData* a = Pieces[order[i]];
    vtkPolyData* b = Pieces[order[i + 1]];
    if (a->GetNumberOfPolys() == 0 || b->GetNumberOfPolys() == 0 || !BoundsOverlap(a, b)) continue;
    if (HasBoundaryEdges(a) || HasBoundaryEdges(b)) continue;  // only closed pieces bound a volume to cut
    vtkNew<vtkPolyData> cut;
    const BooleanResult result = RunCarveBoolean(b, a, cut, nullptr, 2, false, "Cut", false, true, nullptr, true);
    if (!result.ok || cut->GetNumberOfPolys() == 0) {
      Log("xWaxupStitcher: tooth " + std::to_string(order[i + 1]) + " could not be cut from its neighbour (" +
          result.message + "); left uncut");
      continue;
    }
    b->DeepCopy(cut);
  }
  std::vector<vtkPolyData*> parts;
  for (int id : order) parts.push_back(Pieces[id]);
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  mesh->DeepCopy(joined);
  Pieces.clear();
}
