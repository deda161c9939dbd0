#include "xWaxupStitcher.h"

#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshRepair.h"
#include "xPointSequences.h"
#include "xReconstructionBottom.h"
#include "xRimOnBorderJoin.h"
#include "xShellBottom.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// The connected regions of the mesh, each a mesh of its own.
std::vector<vtkSmartPointer<vtkPolyData>> SplitConnectedRegions(vtkPolyData* mesh) {
  std::vector<vtkSmartPointer<vtkPolyData>> regions;
  if (!mesh || mesh->GetNumberOfPolys() == 0) return regions;
  vtkNew<vtkPolyDataConnectivityFilter> connectivity;
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToAllRegions();
  connectivity->Update();
  const int count = connectivity->GetNumberOfExtractedRegions();
  for (int i = 0; i < count; ++i) {
    vtkNew<vtkPolyDataConnectivityFilter> one;
    one->SetInputData(mesh);
    one->SetExtractionModeToSpecifiedRegions();
    one->AddSpecifiedRegion(i);
    one->Update();
    auto region = vtkSmartPointer<vtkPolyData>::New();
    CleanMesh(one->GetOutput(), region, false, false, false, "Mesh Clean");
    if (region->GetNumberOfPolys() > 0) regions.push_back(region);
  }
  return regions;
}

// The regions that carry at least a twentieth of the mesh's triangles: loose slivers do not count.
int CountPieces(vtkPolyData* mesh) {
  const auto regions = SplitConnectedRegions(mesh);
  vtkIdType total = 0;
  for (const auto& region : regions) total += region->GetNumberOfPolys();
  int pieces = 0;
  for (const auto& region : regions)
    if (20 * region->GetNumberOfPolys() >= total) ++pieces;
  return pieces;
}

void Centroid(vtkPolyData* mesh, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  const vtkIdType n = mesh->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) out[k] += p[k];
  }
  if (n > 0)
    for (int k = 0; k < 3; ++k) out[k] /= static_cast<double>(n);
}

// The longest boundary loop of the mesh as open points (first not repeated); empty without.
void LongestLoop(vtkPolyData* mesh, vtkPoints* out) {
  out->Reset();
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(loops, false);
  vtkCellArray* lines = loops->GetLines();
  vtkNew<vtkIdList> ids;
  lines->InitTraversal();
  if (!lines->GetNextCell(ids)) return;
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) out->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
  OpenPointLoop(out);
}

}  // namespace

xWaxupStitcher::xWaxupStitcher(xMeshLabel* waxupLabel, const Bottoms& bottoms)
    : BottomMap(bottoms), WaxupLabel(waxupLabel), SeamIds(vtkSmartPointer<vtkIdList>::New()) {}

xWaxupStitcher::~xWaxupStitcher() = default;

xMeshLabel* xWaxupStitcher::GetBottomLabel(const xReconstructionBottom& bottom) {
  if (bottom.EmergencyProfile)
    if (xMeshLabel* profile = bottom.EmergencyProfile->GetMeshLabel()) return profile;
  return bottom.GetCreatedMesh();
}

bool xWaxupStitcher::GetBottomLoop(const xReconstructionBottom& bottom, vtkPoints* loop, float centre[3], float axis[3],
                                   float d[3]) {
  xMeshLabel* label = GetBottomLabel(bottom);
  if (!label) return false;
  label->GetUndercutDirF(d);
  vtkNew<vtkPolyData> rim;
  bottom.BuildMesh(rim);
  loop->Reset();
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) loop->InsertNextPoint(rim->GetPoint(i));
  OpenPointLoop(loop);
  if (loop->GetNumberOfPoints() < 3) return false;
  ComputePointsCentroid(loop, centre);
  ComputeLoopAxis(loop, centre, axis);
  if (axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2] < 0)
    for (int k = 0; k < 3; ++k) axis[k] = -axis[k];
  return true;
}

bool xWaxupStitcher::IsSplitPerTooth() {
  if (!TeethCallback || !WaxupLabel) return false;
  vtkNew<vtkPolyData> world;
  WaxupLabel->GetWorldMesh(world);
  const auto regions = SplitConnectedRegions(world);
  const std::vector<Point> centres = ToothCentresCallback ? ToothCentresCallback() : std::vector<Point>();
  if (regions.size() != centres.size()) return false;
  for (const auto& region : regions) {
    double c[3];
    Centroid(region, c);
    double nearest = std::numeric_limits<double>::max();
    for (const Point& centre : centres) {
      const double t[3] = {centre[0], centre[1], centre[2]};
      nearest = std::min(nearest, std::sqrt(vtkMath::Distance2BetweenPoints(c, t)));
    }
    if (nearest > 10.0) return false;
  }
  return true;
}

void xWaxupStitcher::RecordBoundaryIds(vtkPolyData* mesh) {
  SeamIds->Reset();
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfPoints() == 0) return;
  vtkNew<vtkIdList> ids;
  FindClosestPointIds(mesh, loops->GetPoints(), ids);
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i)
    if (ids->GetId(i) >= 0) SeamIds->InsertUniqueId(ids->GetId(i));
}

void xWaxupStitcher::FillProfileFlags() {
  NoProfileFlags.clear();
  for (const auto& entry : BottomMap)
    if (entry.second) NoProfileFlags[entry.first] = entry.second->EmergencyProfile ? 0 : 1;
}

void xWaxupStitcher::OpenAndStitch(vtkPolyData* mesh) {
  AverageEdgeLength = ComputeAverageEdgeLength(mesh, true);
  MeasureBottoms(mesh);
  LimitHoleRadii(mesh);
  SmoothAroundBottoms(mesh);
  OpenBottoms(mesh);
  RecordBoundaryIds(mesh);
  StitchLoopsToBottoms(mesh);
  RecordBoundaryIds(mesh);
}

void xWaxupStitcher::Merge(vtkPolyData* mesh, float, float stitchingOffset, bool onAbutments) {
  LeftOutBottoms.clear();
  DroppedPieces = 0;
  if (!WaxupLabel || !mesh) return;
  StitchingOffset = stitchingOffset;
  const bool split = IsSplitPerTooth();
  if (onAbutments) {
    WaxupLabel->GetWorldMesh(mesh);
    AverageEdgeLength = ComputeAverageEdgeLength(mesh, true);
    StitchLoopsToBottoms(mesh);
  } else if (split) {
    MergePerTooth(mesh);
  } else {
    vtkNew<vtkPolyData> world;
    WaxupLabel->GetWorldMesh(world);
    const int before = CountPieces(world);
    ReconstructWaxupSurface(mesh);
    DroppedPieces = std::max(0, before - CountPieces(mesh));
    if (DroppedPieces > 0)
      Log("xWaxupStitcher: the whole-waxup surface kept its largest region; " + std::to_string(DroppedPieces) +
          " of the waxup's " + std::to_string(before) + " pieces were dropped");
    OpenAndStitch(mesh);
    RepairWithClosedHoles(mesh);
    RecordBoundaryIds(mesh);
  }
  SmoothSeam(mesh);
}

void xWaxupStitcher::CutAtBottoms(vtkPolyData* mesh, bool anticipateMinimalThickness) {
  MinimalThicknessFailures.clear();
  LeftOutBottoms.clear();
  CrossingTeeth.clear();
  if (!WaxupLabel || !mesh) return;
  WaxupLabel->GetWorldMesh(mesh);
  if (!BottomMap.empty() && dynamic_cast<xShellBottom*>(BottomMap.begin()->second)) return CutAtShellBottoms(mesh);
  std::vector<std::pair<int, xReconstructionBottom*>> stitched;
  for (const auto& entry : BottomMap) {
    xReconstructionBottom* bottom = entry.second;
    xMeshLabel* created = bottom ? bottom->GetCreatedMesh() : nullptr;
    if (!created) continue;
    float d[3];
    created->GetUndercutDirF(d);
    // The bottom's surface as the crown's inside sees it, with its emergence profile.
    vtkNew<vtkPolyData> surface;
    bottom->BuildSurface(surface);
    vtkNew<vtkPoints> loop;
    LongestLoop(surface, loop);
    if (loop->GetNumberOfPoints() < 3) {
      Log("xWaxupStitcher: bottom " + std::to_string(entry.first) + " has no rim; it is not stitched");
      LeftOutBottoms[entry.first] = "Its crown bottom has no rim to join the waxup to.";
      continue;
    }
    // A rim bent onto the margin lies on the bottom's loop: the two close on the loop's own points
    // and the rim's, with no band of slivers between two copies of one curve.
    if (vtkNew<vtkPolyData> joined; JoinRimOnBorder(mesh, surface, RimOnLoopTolerance, joined)) {
      mesh->ShallowCopy(joined);
      stitched.emplace_back(entry.first, bottom);
      continue;
    }
    double first[3];
    loop->GetPoint(0, first);
    const float start[3] = {static_cast<float>(first[0]), static_cast<float>(first[1]), static_cast<float>(first[2])};
    xBoundaryStitcher stitcher(d, 1.0f, 1);
    vtkNew<vtkPolyData> band;
    if (!stitcher.Stitch(mesh, surface, band, false, start)) {
      Log("xWaxupStitcher: bottom " + std::to_string(entry.first) + " found no open rim of the waxup to join");
      LeftOutBottoms[entry.first] = "The waxup has no opening over its crown bottom; it was not joined to it.";
      continue;
    }
    std::vector<vtkPolyData*> parts{surface, band, mesh};
    vtkNew<vtkPolyData> joined;
    AppendMeshes(parts, joined, false, false, false);
    mesh->ShallowCopy(joined);
    stitched.emplace_back(entry.first, bottom);
  }
  // The bands take their winding from the loops: once closed, the shell faces outwards as a whole.
  if (!BottomMap.empty() && mesh->GetNumberOfPolys() > 0 && !HasBoundaryEdges(mesh)) {
    vtkNew<vtkPolyData> oriented;
    MakeOrientationConsistent(mesh, oriented, true);
    mesh->ShallowCopy(oriented);
    if (!RepairMarginFolds(mesh))
      for (const auto& entry : stitched) CrossingTeeth.push_back(entry.first);
  }
  // The minimal thickness goes onto the crown closed on its bottoms, as the union needs it (a
  // bottom left unstitched keeps the crown open there: the union then closes it for itself).
  if (!anticipateMinimalThickness) return;
  for (const auto& [tooth, bottom] : stitched) {
    std::string failure;
    if (!bottom->AddMinimalThickness(mesh, false, true, &failure) && !failure.empty())
      MinimalThicknessFailures[tooth] = failure;
  }
}

bool xWaxupStitcher::RepairMarginFolds(vtkPolyData* mesh) {
  // The rims lie StitchingOffset above the bottom loops, on the bottom's wall where it is steep:
  // the band and the waxup's faces next to the rim then lie on or cross the bottom's first
  // stretch of wall, and the closed crown intersects itself there, which every later boolean
  // (the screw channels) refuses.  The crossing triangles are cut out and the holes refilled, as
  // long as that leaves the crown closed; a crown that cannot be freed stays as it was.
  vtkNew<vtkPolyData> repaired;
  const bool clean = RepairMesh(mesh, 0, repaired, false, true);
  if (!clean || repaired->GetNumberOfPolys() == 0 || HasBoundaryEdges(repaired)) {
    Log("xWaxupStitcher: the stitched waxup intersects itself at a margin and could not be freed");
    return false;
  }
  MakeOrientationConsistent(repaired, repaired, true);
  mesh->ShallowCopy(repaired);
  return true;
}
