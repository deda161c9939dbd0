// The guide region cut: a closed geodesic loop through the points the user picked on a scan, the
// part of the scan the loop encloses grown by a margin band (the guide footprint), and the two
// border walls "border" and "insertion_border" as hidden planning objects.

#include "TPolyObjectVTK.h"

#include "BorderProfile.h"
#include "SweepBorderProfile.h"
#include "GrowCellBandAlongLoop.h"
#include "xLoopOffsets.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "vtkFastMarchingGeodesicPath.h"
#include "vtkSelectPolyData2.h"

#include <QColor>
#include <QString>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellCenters.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkStripper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// The unit normal (P0 - P1) x (P2 - P1) of a cell's first three points; false for fewer points
// or a degenerate cell.
bool CellNormal(vtkPolyData* mesh, vtkIdType cell, double out[3]) {
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  mesh->GetCellPoints(cell, count, ids);
  if (count < 3) return false;
  double p0[3], p1[3], p2[3];
  mesh->GetPoint(ids[0], p0);
  mesh->GetPoint(ids[1], p1);
  mesh->GetPoint(ids[2], p2);
  double a[3], b[3];
  vtkMath::Subtract(p0, p1, a);
  vtkMath::Subtract(p2, p1, b);
  vtkMath::Cross(a, b, out);
  return vtkMath::Normalize(out) > 0.0;
}

void CellCentroid(vtkPolyData* mesh, vtkIdType cell, double out[3]) {
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  mesh->GetCellPoints(cell, count, ids);
  out[0] = out[1] = out[2] = 0.0;
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    mesh->GetPoint(ids[i], p);
    for (int k = 0; k < 3; ++k) out[k] += p[k] / static_cast<double>(count);
  }
}

// The mean of the unit cell normals of the cells whose centroid lies within the radius of the
// centre; (0, 0, 0) when there is none.
void MeanNormal(vtkPolyData* mesh, const double centre[3], double radius, double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  const double r2 = radius * radius;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double centroid[3], normal[3];
    CellCentroid(mesh, c, centroid);
    if (vtkMath::Distance2BetweenPoints(centroid, centre) > r2) continue;
    if (CellNormal(mesh, c, normal)) vtkMath::Add(out, normal, out);
  }
  vtkMath::Normalize(out);
}

// The work of the geodesic loop's threads: thread t of T computes segments t, t + T, ... on its
// own copy of the mesh and writes only those segment slots.
struct LoopWork {
  std::vector<vtkIdType> ids;                       // the selected points, click order
  std::vector<vtkSmartPointer<vtkPolyData>> copies;  // one per thread
  std::vector<std::vector<Point>> segments;          // one per pair of consecutive points
};

VTK_THREAD_RETURN_TYPE ComputeSegments(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  auto* work = static_cast<LoopWork*>(info->UserData);
  const int thread = info->ThreadID;
  const int threads = info->NumberOfThreads;
  if (thread < 0 || thread >= static_cast<int>(work->copies.size())) return VTK_THREAD_RETURN_VALUE;
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(work->copies[static_cast<size_t>(thread)]);
  path->SetInterpolationOrder(1);
  const size_t count = work->ids.size();
  for (size_t s = static_cast<size_t>(thread); s < count; s += static_cast<size_t>(threads)) {
    vtkNew<vtkIdList> seeds;
    seeds->InsertNextId(work->ids[(s + 1) % count]);
    path->SetBeginPointId(work->ids[s]);
    path->SetSeeds(seeds);
    path->Modified();  // the seeds alone do not modify the filter
    path->Update();
    vtkPoints* points = path->GetOutput()->GetPoints();
    std::vector<Point>& out = work->segments[s];
    out.clear();
    if (!points) continue;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      Point p;
      points->GetPoint(i, p.data());
      out.push_back(p);
    }
  }
  return VTK_THREAD_RETURN_VALUE;
}

// The closed geodesic loop through the points: the segments in order, the first point of every
// segment after the first dropped (the last point repeats the first).  Empty when a segment could
// not be laid.
std::vector<Point> GeodesicLoop(vtkPolyData* mesh, const std::vector<vtkIdType>& ids) {
  LoopWork work;
  work.ids = ids;
  work.segments.resize(ids.size());
  vtkNew<vtkMultiThreader> threader;
  const int threads = std::max(1, std::min(threader->GetNumberOfThreads(), static_cast<int>(ids.size())));
  threader->SetNumberOfThreads(threads);
  // The copies are made here: the workers never read the shared mesh.
  for (int t = 0; t < threads; ++t) {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(mesh);
    work.copies.push_back(copy);
  }
  threader->SetSingleMethod(ComputeSegments, &work);
  threader->SingleMethodExecute();

  std::vector<Point> loop;
  for (size_t s = 0; s < work.segments.size(); ++s) {
    const std::vector<Point>& segment = work.segments[s];
    if (segment.empty()) return {};
    loop.insert(loop.end(), segment.begin() + (s == 0 ? 0 : 1), segment.end());
  }
  return loop;
}

vtkSmartPointer<vtkPolyData> LargestRegion(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> connectivity;
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToLargestRegion();
  vtkNew<vtkCleanPolyData> clean;  // drops the points of the other regions
  clean->SetInputConnection(connectivity->GetOutputPort());
  clean->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(clean->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Cleaned(vtkPolyData* mesh) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(mesh);
  clean->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(clean->GetOutput());
  return out;
}

// Step 7: +1 per selected point whose neighbours turn clockwise about nu, -1 otherwise; a
// negative count means the selection runs counter-clockwise about nu.
int OrientationCount(vtkPolyData* mesh, const std::vector<vtkIdType>& ids, const double nu[3]) {
  int count = 0;
  const size_t n = ids.size();
  for (size_t i = 0; i < n; ++i) {
    double s[3], prev[3], next[3];
    mesh->GetPoint(ids[i], s);
    mesh->GetPoint(ids[(i + n - 1) % n], prev);
    mesh->GetPoint(ids[(i + 1) % n], next);
    double a[3], b[3], cross[3];
    vtkMath::Subtract(prev, s, a);
    vtkMath::Subtract(next, s, b);
    // The z-component in a frame with z-axis nu; the parts along nu drop out of it.
    vtkMath::Cross(a, b, cross);
    count += vtkMath::Dot(cross, nu) > 0.0 ? 1 : -1;
  }
  return count;
}

// Steps 8 (a)-(f): the vote whether the provisional kept part lies inside the loop (positive).
int SideVote(vtkPolyData* kept, const std::vector<Point>& loop, int samples, bool counterClockwise,
             const double nu[3]) {
  if (kept->GetNumberOfCells() == 0) return 0;
  // The loop's distinct points (its last point repeats the first).
  std::vector<Point> ring(loop.begin(), loop.end() - 1);
  const auto n = static_cast<long long>(ring.size());
  if (n < 2) return 0;
  vtkNew<vtkCellCenters> centres;
  centres->SetInputData(kept);
  centres->VertexCellsOn();
  centres->Update();
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(centres->GetOutput());
  locator->BuildLocator();

  const long long step = std::llround(std::floor(static_cast<double>(loop.size()) / samples + 0.5));
  long long k = samples / 2;
  int total = 0;
  for (int sample = 0; sample < samples; ++sample, k += step) {
    const Point& p = ring[static_cast<size_t>(k % n)];
    const Point& q = ring[static_cast<size_t>((k + 1) % n)];
    const Point& from = counterClockwise ? p : q;
    const Point& to = counterClockwise ? q : p;
    double e[3], m[3];
    for (int c = 0; c < 3; ++c) {
      e[c] = to[c] - from[c];
      m[c] = 0.5 * (to[c] + from[c]);
    }
    if (!(vtkMath::Normalize(e) > 0.0)) continue;
    const vtkIdType cell = locator->FindClosestPoint(m);
    if (cell < 0) continue;
    double centroid[3], t[3];
    CellCentroid(kept, cell, centroid);
    if (!CellNormal(kept, cell, t)) continue;
    double u[3];
    const double along = vtkMath::Dot(nu, e);
    for (int c = 0; c < 3; ++c) u[c] = nu[c] - along * e[c];
    if (!(vtkMath::Normalize(u) > 0.0)) continue;
    double y[3];
    vtkMath::Cross(u, e, y);
    // The candidate closest in angle to the triangle's normal (ties: +u, -u, +y, -y).
    const double candidates[4][3] = {{u[0], u[1], u[2]}, {-u[0], -u[1], -u[2]}, {y[0], y[1], y[2]},
                                     {-y[0], -y[1], -y[2]}};
    int best = 0;
    for (int c = 1; c < 4; ++c) {
      if (vtkMath::Dot(candidates[c], t) > vtkMath::Dot(candidates[best], t)) best = c;
    }
    double left[3], offset[3];
    vtkMath::Cross(candidates[best], e, left);
    vtkMath::Subtract(centroid, m, offset);
    const double lateral = vtkMath::Dot(offset, left);
    if (lateral > 0.0) ++total;
    else if (lateral < 0.0) --total;
  }
  return total;
}

// Step 11: the points of the kept part's longest boundary polyline, each replaced by the nearest
// point of the kept part; empty without a boundary.
vtkSmartPointer<vtkPoints> LongestBorder(vtkPolyData* kept) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(kept);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ColoringOff();
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(edges->GetOutputPort());
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(clean->GetOutputPort());
  stripper->SetMaximumLength(2147483647);
  stripper->Update();
  vtkPolyData* lines = stripper->GetOutput();

  vtkIdType bestCell = -1;
  double bestLength = -1.0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c) {
    lines->GetCellPoints(c, ids);
    double length = 0.0;
    for (vtkIdType i = 1; i < ids->GetNumberOfIds(); ++i) {
      double a[3], b[3];
      lines->GetPoint(ids->GetId(i - 1), a);
      lines->GetPoint(ids->GetId(i), b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    if (ids->GetNumberOfIds() > 1 && length > bestLength) {
      bestLength = length;
      bestCell = c;
    }
  }
  auto border = vtkSmartPointer<vtkPoints>::New();
  if (bestCell < 0) return border;
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(kept);
  locator->BuildLocator();
  lines->GetCellPoints(bestCell, ids);
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
    const vtkIdType nearest = locator->FindClosestPoint(lines->GetPoint(ids->GetId(i)));
    border->InsertNextPoint(kept->GetPoint(nearest));
  }
  return border;
}

BorderProfile MakeProfile(double height, double overshoot, double radius, int positionWindow,
                          int positionPasses, double lipRadius, double lipSweep) {
  BorderProfile p;
  p.Height = height;
  p.Overshoot = overshoot;
  p.Radius = radius;
  p.FramePrePasses = 40;
  p.FramePreWindow = 40;
  p.ArcSamples = 10;
  p.Reserved = 0.9;
  p.ClearanceSteps = 2;
  p.PositionWindow = positionWindow;
  p.PositionPasses = positionPasses;
  p.FrameWindow = 10;
  p.FramePasses = 100;
  p.LipRadius = lipRadius;
  p.LipSamples = 20;
  p.LipSweep = lipSweep;
  return p;
}

}  // namespace

bool TPolyObjectVTK::CutSelectedRegion(const std::vector<vtkIdType>& selectedPointIds, double borderSize,
                                       double borderOffset, bool flipNormals) {
  TViewServices& services = ViewServices();
  auto L = [&services](double mm) { return services.MmToModel(mm); };
  if (!std::isfinite(borderSize) || !std::isfinite(borderOffset)) return false;

  // 1. The working mesh M with point and cell normals.
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(GetPolyData());
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->SplittingOff();
  normals->SetFlipNormals(flipNormals ? 1 : 0);
  normals->Update();
  vtkNew<vtkPolyData> mesh;
  mesh->DeepCopy(normals->GetOutput());
  const vtkIdType meshPoints = mesh->GetNumberOfPoints();
  for (vtkIdType id : selectedPointIds) {
    if (id < 0 || id >= meshPoints) {
      GlobalLog(QStringLiteral("CutSelectedRegion: point id %1 is not on the mesh").arg(id));
      return false;
    }
  }

  vtkSmartPointer<vtkPolyData> kept;
  vtkSmartPointer<vtkPolyData> other = vtkSmartPointer<vtkPolyData>::New();
  if (selectedPointIds.empty()) {
    // 2. Nothing selected: the whole mesh is the region.
    kept = vtkSmartPointer<vtkPolyData>::New();
    kept->DeepCopy(mesh);
  } else {
    // 3. The mean normal of the surface around the selection.
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                    std::numeric_limits<double>::lowest()};
    double centre[3] = {0, 0, 0};
    for (vtkIdType id : selectedPointIds) {
      double p[3];
      mesh->GetPoint(id, p);
      for (int k = 0; k < 3; ++k) {
        centre[k] += p[k] / static_cast<double>(selectedPointIds.size());
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    const double radius = std::sqrt(vtkMath::Distance2BetweenPoints(centre, hi));
    double nu[3];
    MeanNormal(mesh, centre, radius, nu);

    // 4. The geodesic loop, its segments on worker threads.
    const std::vector<Point> loop = GeodesicLoop(mesh, selectedPointIds);

    // 6. (checked before the split, which changes nothing) A loop too short for the selection.
    const auto samples = static_cast<int>(std::max<size_t>(21, selectedPointIds.size()));
    if (loop.size() < static_cast<size_t>(samples)) {
      GlobalLog(QStringLiteral("CutSelectedRegion: loop of %1 points is too short").arg(loop.size()));
      return false;
    }

    // 5. Split the surface along the loop.
    vtkNew<vtkPoints> loopPoints;
    for (size_t i = 0; i + 1 < loop.size(); ++i) loopPoints->InsertNextPoint(loop[i].data());
    vtkNew<vtkSelectPolyData2> select;
    select->SetInputData(LargestRegion(mesh));
    select->SetLoop(loopPoints);
    select->GenerateSelectionScalarsOn();
    select->SetSelectionModeToSmallestRegion();
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputConnection(select->GetOutputPort());
    clip->GenerateClippedOutputOn();
    clip->Update();
    vtkSmartPointer<vtkPolyData> provisional = Cleaned(clip->GetOutput());
    auto clipped = vtkSmartPointer<vtkPolyData>::New();
    clipped->DeepCopy(clip->GetClippedOutput());
    if (!select->GetDividesSurface() ||
        (provisional->GetNumberOfCells() == 0 && clipped->GetNumberOfCells() == 0)) {
      GlobalLog(QStringLiteral("CutSelectedRegion: the loop does not split the mesh"));
      return false;
    }

    // 7. The loop's sense about the reference normal.
    const bool counterClockwise = OrientationCount(mesh, selectedPointIds, nu) < 0;
    // 8., 9. The side vote: the kept part is always the part enclosed by the loop.  With nothing
    // on the positive side there is nothing to vote on: the other side is the region.
    if (provisional->GetNumberOfCells() == 0 ||
        SideVote(provisional, loop, samples, counterClockwise, nu) < 0) {
      auto cleanedClipped = Cleaned(clipped);
      kept = LargestRegion(cleanedClipped);
      other->DeepCopy(clip->GetOutput());
    } else {
      kept = provisional;
      other = clipped;
    }
  }

  // 11. The border: the kept part's longest boundary polyline (holes inside do not count).
  vtkSmartPointer<vtkPoints> border = LongestBorder(kept);
  if (border->GetNumberOfPoints() < 2) {
    GlobalLog(QStringLiteral("CutSelectedRegion: the region has no border"));
    return false;
  }

  // 12. The footprint: the kept part and the margin band.
  auto footprint = vtkSmartPointer<vtkPolyData>::New();
  GrowCellBandAlongLoop(kept, other, border, narrowMargin ? L(1) : L(10), footprint);
  guideFootprint = footprint;

  // 13. "border" along the region's border on the scan.
  // A border slider past the profile's arc leaves "border" empty (logged by the sweep).
  BorderProfile borderRecord =
      MakeProfile(borderSize / 2 + borderOffset, L(10), L(10), 4, 5, L(10), vtkMath::Pi() / 2);
  auto borderStrip = vtkSmartPointer<vtkPolyData>::New();
  SweepBorderProfile(mesh, kept, border, borderStrip, borderRecord, nullptr);

  // 14. "insertion_border": the border offset outward in the plane across the insertion
  // direction (world) taken into the scan's object space; the undercut orientation stands in
  // for a missing insertion direction, the object's z axis for both.
  double direction[3] = {0, 0, 1};
  double world[3];
  if (services.GetInsertionDirection(world) || services.GetUndercutOrientation(world)) {
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(GetActor()->GetMatrix(), inverse);
    const double in[4] = {world[0], world[1], world[2], 0.0};
    double out[4];
    inverse->MultiplyPoint(in, out);
    if (vtkMath::Normalize(out) > 0.0 && std::isfinite(out[0]) && std::isfinite(out[1]) &&
        std::isfinite(out[2])) {
      std::copy(out, out + 3, direction);
    }
  }
  vtkNew<vtkPoints> outline;
  outline->DeepCopy(border);
  const float directionF[3] = {static_cast<float>(direction[0]), static_cast<float>(direction[1]),
                               static_cast<float>(direction[2])};
  xLoopOffsets::OffsetLoopInPlane(outline, directionF,
                                  static_cast<float>(borderSize + borderOffset + L(0.1)), 100.0f);
  BorderProfile insertionRecord = MakeProfile(L(30), L(50), L(80), 10, 20, L(50), vtkMath::Pi() / 20);
  auto insertionStrip = vtkSmartPointer<vtkPolyData>::New();
  SweepBorderProfile(mesh, kept, outline, insertionStrip, insertionRecord, directionF);

  // 15. The planning objects replace those of the last cut, hidden, placed like the scan.
  const QColor white(255, 255, 255);
  const std::pair<const char*, vtkPolyData*> strips[2] = {{"border", borderStrip},
                                                          {"insertion_border", insertionStrip}};
  for (const auto& [name, strip] : strips) {
    services.DeleteObjectsByName(QString::fromLatin1(name), -1);
    services.AddPolyDataObject(strip, QString::fromLatin1(name), white, GetActor(), QString(), false);
  }
  return true;
}

vtkPolyData* TPolyObjectVTK::GetGuideFootprint() const { return guideFootprint; }

void TPolyObjectVTK::SetNarrowMargin(int on) { narrowMargin = on ? 1 : 0; }

int TPolyObjectVTK::GetNarrowMargin() const { return narrowMargin; }
