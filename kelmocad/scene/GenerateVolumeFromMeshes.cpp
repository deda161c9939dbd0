// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "GenerateVolumeFromMeshes.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCreateGingivaBaseProgress.h"
#include "xCutOffsetProgress.h"
#include "xCutOffsetTuning.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xImageRowPasses.h"
#include "xInsideFlags.h"
#include "xImageSmoothing.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPointSequences.h"
#include "xRunWithProgress.h"
#include "xVolumeLabel.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The voxel size of the distance volume and the most samples along its longest side: a guide
// over a whole arch stays near 0.25 mm without the volume growing past what a workstation holds.
constexpr double kVoxelSize = 0.25;
constexpr int kMaxSamples = 400;

// Scales the points along x by factor about centre x.
void ScaleAlongX(vtkPolyData* mesh, double centreX, double factor) {
  vtkPoints* points = mesh->GetPoints();
  if (!points) return;
  vtkSMPTools::For(0, points->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      double p[3];
      points->GetPoint(i, p);
      p[0] = centreX + (p[0] - centreX) * factor;
      points->SetPoint(i, p);
    }
  });
  points->Modified();
  mesh->Modified();
}

void CopyFrame(const xVisualObject& from, xVolumeLabel& to) {
  to.SetTransform(from.GetTransform()->GetMatrix());
  double direction[3];
  from.GetUndercutDir(direction);
  to.SetUndercutDir(direction);
  to.SetRetention(from.GetRetention());
  to.SetMaxilla(from.IsMaxilla());
}

// Whether the segment from a to b crosses the mesh an odd number of times.
bool CrossesOddly(vtkPolyData* mesh, const double a[3], const double b[3]) {
  if (mesh->GetNumberOfPolys() == 0) return false;
  auto tree = vtkSmartPointer<vtkOBBTree>::New();
  tree->SetDataSet(mesh);
  tree->BuildLocator();
  auto crossings = vtkSmartPointer<vtkPoints>::New();
  tree->IntersectWithLine(a, b, crossings, nullptr);
  return crossings->GetNumberOfPoints() % 2 == 1;
}

// Whether the path holds at least 3 distinct ids of the mesh's points, and no other.
bool IsUsablePath(vtkPolyData* mesh, const std::vector<vtkIdType>& pathIds) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  std::set<vtkIdType> distinct;
  for (const vtkIdType id : pathIds) {
    if (id < 0 || id >= count) return false;
    distinct.insert(id);
  }
  return distinct.size() >= 3;
}

// One cut pass behind the busy dialog.  A refused cut (a strip that misses the shell, say) is
// logged and leaves the volume as it was, and the generation goes on; false only when the job
// failed outright.
bool RunCutPass(vtkPolyData* strip, vtkImageData* volume, float& inner, float& outer, bool centred,
                xCutOffsetSeed& seed, const double* keepSide, const QString& title) {
  auto status = xCutOffsetProgress::Status::NotRun;
  bool failed = false;
  RunTaskWithProgressDialog(
      [&] {
        xCutOffsetProgress job(strip, volume, &inner, &outer, 2, centred, &seed);
        if (keepSide) job.SetKeepSide(keepSide);
        status = job.Execute();
      },
      title, &failed);
  if (failed) return false;
  if (status != xCutOffsetProgress::Status::Done)
    if (xCADLog* log = GetCADLog()) log->Write(xCutOffsetProgress::StatusText(status), true);
  return true;
}

// A hole of the base inside its outline (a scan open under the outline, whose thin undercut
// shell is then a ring) would let the shell round the base wrap over the hole's edge to the
// scan's other side, and the cut floods would follow it there.  Every rim but the longest (the
// outline's) is closed by a fan about its centre, appended to the base; the fans are answered
// (null without holes) so that they can stand as a wall in the volume.
vtkSmartPointer<vtkPolyData> CloseHolesWithinOutline(vtkPolyData* base) {
  auto loops = vtkSmartPointer<vtkPolyData>::New();
  ExtractBoundaryLoops(base, loops);
  if (loops->GetNumberOfLines() < 2) return nullptr;
  std::vector<vtkSmartPointer<vtkIdList>> rims;
  size_t longest = 0;
  for (vtkIdType c = 0; c < loops->GetNumberOfLines(); ++c) {
    rims.push_back(vtkSmartPointer<vtkIdList>::New());
    loops->GetLines()->GetCellAtId(c, rims.back());
    if (rims.back()->GetNumberOfIds() > rims[longest]->GetNumberOfIds()) longest = rims.size() - 1;
  }
  // The fans turn like the base's triangles along each rim, so that the seed search reads their
  // normals on the same side as the base's.
  base->BuildLinks();
  auto nearest = vtkSmartPointer<vtkStaticPointLocator>::New();
  nearest->SetDataSet(base);
  nearest->BuildLocator();
  const auto runsWithTheBase = [&](const double a[3], const double b[3]) {
    const vtkIdType ia = nearest->FindClosestPoint(a), ib = nearest->FindClosestPoint(b);
    auto cells = vtkSmartPointer<vtkIdList>::New();
    base->GetCellEdgeNeighbors(-1, ia, ib, cells);
    if (cells->GetNumberOfIds() == 0) return false;
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    base->GetCellPoints(cells->GetId(0), n, ids);
    for (vtkIdType k = 0; k < n; ++k)
      if (ids[k] == ia) return ids[(k + 1) % n] == ib;
    return false;
  };
  auto fans = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto triangles = vtkSmartPointer<vtkCellArray>::New();
  for (size_t r = 0; r < rims.size(); ++r) {
    vtkIdList* rim = rims[r];
    vtkIdType n = rim->GetNumberOfIds();
    if (r == longest) continue;
    if (n > 1 && rim->GetId(0) == rim->GetId(n - 1)) --n;
    if (n < 3) continue;
    double centre[3] = {0, 0, 0};
    const vtkIdType first = points->GetNumberOfPoints();
    for (vtkIdType k = 0; k < n; ++k) {
      double p[3];
      loops->GetPoint(rim->GetId(k), p);
      points->InsertNextPoint(p);
      for (int a = 0; a < 3; ++a) centre[a] += p[a] / double(n);
    }
    const vtkIdType middle = points->InsertNextPoint(centre);
    // A base triangle running from rim point 0 to 1 wants the fan to run from 1 to 0.
    double p0[3], p1[3];
    points->GetPoint(first, p0);
    points->GetPoint(first + 1, p1);
    const bool reversed = runsWithTheBase(p0, p1);
    for (vtkIdType k = 0; k < n; ++k) {
      const vtkIdType a = first + k, b = first + (k + 1) % n;
      const vtkIdType triangle[3] = {reversed ? b : a, reversed ? a : b, middle};
      triangles->InsertNextCell(3, triangle);
    }
  }
  if (triangles->GetNumberOfCells() == 0) return nullptr;
  fans->SetPoints(points);
  fans->SetPolys(triangles);
  std::vector<vtkPolyData*> parts{base, fans};
  AppendMeshes(parts, base, false, false, false);
  return fans;
}

// The samples within about a voxel of the fans are made inside the model (negative), so that
// the shell's two sides stay apart where the scan has a hole, as the thin shell keeps them
// apart elsewhere.
void StandAsWall(vtkImageData* distance, vtkPolyData* fans) {
  if (!fans || fans->GetNumberOfPolys() == 0 || distance->GetScalarType() != VTK_DOUBLE) return;
  int dims[3];
  double spacing[3], origin[3];
  distance->GetDimensions(dims);
  distance->GetSpacing(spacing);
  distance->GetOrigin(origin);
  const double reach = 0.9 * std::max({spacing[0], spacing[1], spacing[2]});
  auto locator = vtkSmartPointer<vtkCellLocator>::New();
  locator->SetDataSet(fans);
  locator->BuildLocator();
  double bounds[6];
  fans->GetBounds(bounds);
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::max(0, int(std::floor((bounds[2 * a] - reach - origin[a]) / spacing[a])));
    hi[a] = std::min(dims[a] - 1, int(std::ceil((bounds[2 * a + 1] + reach - origin[a]) / spacing[a])));
  }
  auto* d = static_cast<double*>(distance->GetScalarPointer());
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int x = lo[0]; x <= hi[0]; ++x) {
        const double p[3] = {origin[0] + x * spacing[0], origin[1] + y * spacing[1], origin[2] + z * spacing[2]};
        double closest[3], distance2 = 0;
        vtkIdType cell = -1;
        int subId = 0;
        locator->FindClosestPoint(p, closest, cell, subId, distance2);
        if (cell >= 0 && distance2 <= reach * reach) {
          double& value = d[(vtkIdType(z) * dims[1] + y) * dims[0] + x];
          value = -std::abs(value);
        }
      }
  distance->Modified();
}

}  // namespace

bool GenerateVolumeFromMeshes(xVolumeGenerationResult& result, std::shared_ptr<xVolumeLabel>& body,
                              xMeshLabel* meshObject, const std::vector<vtkIdType>& pathIds,
                              const xVolumeGenerationParams& params) {
  body.reset();
  xDocument* document = GetDocument();
  if (!document || !meshObject || !meshObject->GetMesh()) return false;
  const float m = params.mainOffset, occlusion = params.occlusionThickness, perimeter = params.perimeterThickness;
  if (!(occlusion > 0) || !(perimeter > 0) || !std::isfinite(m)) return false;

  CutOffsetTuning::Set(params.standardTuning ? CutOffsetTuning::Values{40, 40, 10, 10, 10, 100}
                                             : CutOffsetTuning::Values{0, 2, 4, 10, 4, 100});
  const float f = perimeter / occlusion;
  const float t = (m + std::max(perimeter, occlusion)) * f;

  if (!IsUsablePath(meshObject->GetMesh(), pathIds)) return false;

  // The base and the two cutting strips along the path; the base is squeezed along x.
  auto base = vtkSmartPointer<vtkPolyData>::New();
  auto firstStrip = vtkSmartPointer<vtkPolyData>::New();
  auto secondStrip = vtkSmartPointer<vtkPolyData>::New();
  {
    std::unique_ptr<xProgress> job = std::make_unique<xCreateGingivaBaseProgress>(
        meshObject, double(t), 10.0, &pathIds, firstStrip, secondStrip, base, params.flagB);
    bool failed = false;
    const bool cancelled = RunWithProgressDialog(job, QObject::tr("Prepare ") + params.name, false, false, &failed);
    if (cancelled || failed || base->GetNumberOfPolys() == 0) return false;
  }
  const vtkSmartPointer<vtkPolyData> fans = CloseHolesWithinOutline(base);
  double centreX = 0;
  {
    double bounds[6];
    base->GetBounds(bounds);
    centreX = (bounds[0] + bounds[1]) / 2;
    ScaleAlongX(base, centreX, f);
  }

  // The distance volume of the base (a cancelled or failed run ends the generation), stretched
  // back along x.
  auto distance = vtkSmartPointer<vtkImageData>::New();
  double bounds[6];
  base->GetBounds(bounds);
  const double longest = std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]}) + 2 * t;
  const int samples = std::clamp(int(std::ceil(longest / kVoxelSize)), 16, kMaxSamples);
  xDistanceMapRequest request;
  request.spacing = longest / samples;
  request.margin = t + 2 * request.spacing;
  request.reach = t + 4 * request.spacing;
  request.capValue = request.reach;
  request.signedDistance = false;  // the side comes from the closed surface below
  request.withProgress = true;
  request.title = (QObject::tr("Create ") + params.name).toStdString();
  double gridBounds[6];
  if (!ComputeDistanceMap(base, request, distance, gridBounds)) return false;
  const double gridLongest =
      std::max({gridBounds[1] - gridBounds[0], gridBounds[3] - gridBounds[2], gridBounds[5] - gridBounds[4]});
  const DistanceMapLimits limits{gridLongest > 0 ? request.reach / gridLongest : 0.0, request.reach};
  {
    double spacing[3], origin[3];
    distance->GetSpacing(spacing);
    distance->GetOrigin(origin);
    spacing[0] /= f;
    origin[0] = centreX + (origin[0] - centreX) / f;
    distance->SetSpacing(spacing);
    distance->SetOrigin(origin);
  }
  ScaleAlongX(base, centreX, 1 / f);

  // The side of the model: the distance of an open base is signed only next to it, so the sign
  // comes from the mesh object's closed surface (ray parity), negative inside the model.
  {
    std::vector<std::uint8_t> inside;
    ComputeInsideFlags(distance, meshObject->GetMesh(), inside);
    auto* d = static_cast<double*>(distance->GetScalarPointer());
    if (vtkIdType(inside.size()) == distance->GetNumberOfPoints() && distance->GetScalarType() == VTK_DOUBLE) {
      vtkSMPTools::For(0, distance->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType i = b; i < e; ++i) d[i] = inside[size_t(i)] ? -std::abs(d[i]) : std::abs(d[i]);
      });
      distance->Modified();
    }
  }
  StandAsWall(distance, fans);

  auto label = std::make_shared<xVolumeLabel>(meshObject->GetName() + " - " + params.name, params.resultKind,
                                              document->NextObjectId());
  if (!label->SetVolumeFrom(distance)) return false;
  FixDistanceSignAlongRows(label->GetVolume(), limits.second);
  label->ResetVolumeMask(m);
  label->SetVolumeFrom(distance);  // the distances without the sign fix; the mask stays
  label->SnapshotVolume();         // the distances, for the region passes
  CopyFrame(*meshObject, *label);

  // The strips trim the shell along the path: the first, centred pass folds the distances about
  // the shell's middle and leaves the offsets at -h and +h (h half the shell's width); the
  // second works on the folded values.  Which side of a strip a cut keeps depends on where its
  // flood starts, and a strip's winding follows the model's: the flood starts over the base on
  // the side the undercut direction points to, in both passes while that point lies within the
  // second strip; else the second pass searches its seed on the strip's inner side (the strip
  // stands round the grown rim, so the middle of its points lies inside it).
  float inner = m, outer = t;
  xCutOffsetSeed seed, overBase;
  float towardsF[3];
  const bool directed = xCreateGingivaBaseProgress::UndercutDirectionInMeshFrame(*meshObject, towardsF);
  const double towards[3] = {towardsF[0], towardsF[1], towardsF[2]};
  const bool seeded = xCutOffsetProgress::SeedOverSurface(base, label->GetVolume(), (double(m) + t) / 2, overBase,
                                                          directed ? towards : nullptr);
  if (seeded) seed = overBase;
  const QString cut = QObject::tr("Cut ") + params.name;
  if (!RunCutPass(firstStrip, label->GetVolume(), inner, outer, true, seed, nullptr,
                  params.twoCutPasses ? cut + " (1/2)" : cut))
    return false;
  if (params.twoCutPasses) {
    float mean[3];
    const bool hasInside = ComputePointsCentroid(secondStrip->GetPoints(), mean) > 0;
    double inside[3] = {mean[0], mean[1], mean[2]};
    seed = seeded && hasInside && !CrossesOddly(secondStrip, overBase.Position, inside) ? overBase : xCutOffsetSeed();
    if (!RunCutPass(secondStrip, label->GetVolume(), inner, outer, false, seed, hasInside ? inside : nullptr,
                    cut + " (2/2)"))
      return false;
  }

  double* values = label->GetVolumeValues();
  const double thickness = outer;
  vtkSMPTools::For(0, label->GetVoxelCount(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) values[i] = thickness - values[i];
  });
  label->GetVolume()->Modified();
  if (params.smoothingPasses > 1) {
    const int passes = int(std::lround(double(params.smoothingPasses)));
    SmoothImageMasked(label->GetVolume(), passes, nullptr);
  }
  label->ApplyVolumeMask();
  label->UpdatePipeline();

  result.mainOffset = m;
  result.distanceLimit = limits.first;
  result.distanceCap = limits.second;
  body = std::move(label);
  return true;
}
