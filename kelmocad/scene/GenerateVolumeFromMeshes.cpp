// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "GenerateVolumeFromMeshes.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCreateGingivaBaseProgress.h"
#include "xCutOffsetProgress.h"
#include "xCutOffsetTuning.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xImageSmoothing.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPointSequences.h"
#include "xRunWithProgress.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkCellArray.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <set>

namespace {

// The share of the enclosed part's largest piece that a second piece along the contour reaches
// when the contour has parted the region it encloses (slivers beside it stay near a tenth).
constexpr double kPartedShare = 0.25;

// Moves every point's x to (x - x0) * factor + x0.
void StretchAlongX(vtkPolyData* mesh, double x0, double factor) {
  vtkPoints* points = mesh->GetPoints();
  if (!points) return;
  vtkSMPTools::For(0, points->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      double p[3];
      points->GetPoint(i, p);
      p[0] = (p[0] - x0) * factor + x0;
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

// How many voxels of the shell (its positive values) lie farther than limit from every point of
// the part.
vtkIdType VoxelsAwayFrom(vtkImageData* volume, const double* values, vtkPolyData* part, double limit) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(part);
  locator->BuildLocator();
  const double limit2 = limit * limit;
  std::atomic<vtkIdType> away{0};
  vtkSMPTools::For(0, volume->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
    vtkIdType count = 0;
    for (vtkIdType i = b; i < e; ++i) {
      if (!(values[i] > 0)) continue;
      double x[3], p[3];
      volume->GetPoint(i, x);
      const vtkIdType nearest = locator->FindClosestPoint(x);
      if (nearest < 0) continue;
      part->GetPoint(nearest, p);
      if (vtkMath::Distance2BetweenPoints(x, p) > limit2) ++count;
    }
    away += count;
  });
  return away;
}

// The patch of the part round its point deepest inside the outline (the one farthest from the
// outline's polyline through the contour points): the cells with a corner within `radius` of it.
// Round a band (an arch outlined along both flanks) the point nearest the part's centroid lies on
// the inner rim, where a flood seeded over it falls on either side of the rim's cut as the
// direction tilts; the deepest point lies midway across the band.  Empty without such a point.
vtkSmartPointer<vtkPolyData> DeepestPatch(vtkPolyData* part, vtkPolyData* mesh, const std::vector<vtkIdType>& contour,
                                          double radius) {
  auto patch = vtkSmartPointer<vtkPolyData>::New();
  const vtkIdType count = part ? part->GetNumberOfPoints() : 0;
  if (count == 0 || contour.size() < 2 || !part->GetPolys()) return patch;
  std::vector<std::array<double, 3>> line(contour.size());
  for (size_t i = 0; i < contour.size(); ++i) mesh->GetPoint(contour[i], line[i].data());
  const auto toLine = [&line](const double p[3]) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const double* a = line[i].data();
      const double* b = line[i + 1].data();
      const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      const double len2 = vtkMath::Dot(ab, ab);
      const double t = len2 > 0 ? std::clamp(vtkMath::Dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
      const double q[3] = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
      best = std::min(best, vtkMath::Distance2BetweenPoints(p, q));
    }
    return best;
  };
  vtkIdType deepest = -1;
  double depth = -1;
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    part->GetPoint(i, p);
    const double d = toLine(p);
    if (d > depth) depth = d, deepest = i;
  }
  if (deepest < 0) return patch;
  double centre[3];
  part->GetPoint(deepest, centre);
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* cells = part->GetPolys();
  for (cells->InitTraversal(); cells->GetNextCell(n, ids);) {
    bool near = false;
    for (vtkIdType k = 0; k < n && !near; ++k) {
      double p[3];
      part->GetPoint(ids[k], p);
      near = vtkMath::Distance2BetweenPoints(p, centre) <= radius * radius;
    }
    if (near) polys->InsertNextCell(n, ids);
  }
  if (polys->GetNumberOfCells() == 0) return patch;
  auto whole = vtkSmartPointer<vtkPolyData>::New();
  whole->SetPoints(part->GetPoints());
  whole->SetPolys(polys);
  CleanMesh(whole, patch, false, false, false, std::string());
  return patch;
}

// The part's area-weighted mean normal, unit length; false for a part without area.
bool MeanNormal(vtkPolyData* mesh, double normal[3]) {
  vtkPoints* points = mesh->GetPoints();
  vtkCellArray* polys = mesh->GetPolys();
  if (!points || !polys) return false;
  double sum[3] = {0, 0, 0};
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n < 3) continue;
    double a[3], b[3], c[3];
    points->GetPoint(ids[0], a);
    for (vtkIdType k = 1; k + 1 < n; ++k) {
      points->GetPoint(ids[k], b);
      points->GetPoint(ids[k + 1], c);
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      sum[0] += u[1] * v[2] - u[2] * v[1];
      sum[1] += u[2] * v[0] - u[0] * v[2];
      sum[2] += u[0] * v[1] - u[1] * v[0];
    }
  }
  const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (!(length > 0)) return false;
  for (int k = 0; k < 3; ++k) normal[k] = sum[k] / length;
  return true;
}

// Whether the part the contour encloses is a strip along it: its mean width (twice its area over
// the contour's length) under two of its mean edges.  A part without triangles is none.
bool IsStripAlongContour(vtkPolyData* part, vtkPolyData* mesh, const std::vector<vtkIdType>& contour) {
  vtkPoints* points = part->GetPoints();
  vtkCellArray* polys = part->GetPolys();
  if (!points || !polys || polys->GetNumberOfCells() == 0 || contour.size() < 2) return false;
  double area = 0;
  vtkIdType triangles = 0;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3];
    points->GetPoint(ids[0], a);
    points->GetPoint(ids[1], b);
    points->GetPoint(ids[2], c);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double cross[3];
    vtkMath::Cross(u, v, cross);
    area += vtkMath::Norm(cross) / 2;
    ++triangles;
  }
  double length = 0;
  for (size_t i = 0; i + 1 < contour.size(); ++i) {
    double a[3], b[3];
    mesh->GetPoint(contour[i], a);
    mesh->GetPoint(contour[i + 1], b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  if (triangles == 0 || !(length > 0)) return false;
  // The edge of an equilateral triangle of the mean area.
  const double edge = std::sqrt(4 * area / double(triangles) / std::sqrt(3.0));
  return 2 * area / length < 2 * edge;
}

// Whether the contour holds at least 3 distinct ids of the mesh's points, and no other.
bool IsUsableContour(vtkPolyData* mesh, const std::vector<vtkIdType>& contour) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  std::set<vtkIdType> distinct;
  for (const vtkIdType id : contour) {
    if (id < 0 || id >= count) return false;
    distinct.insert(id);
  }
  return distinct.size() >= 3;
}

// One cut pass behind the busy dialog; its status (NotRun when the job itself failed).
xCutOffsetProgress::Status RunCutPass(vtkPolyData* strip, vtkImageData* volume, float& inner, float& outer,
                                      bool centred, xCutOffsetSeed& seed, const double* keepSide,
                                      const QString& title) {
  auto status = xCutOffsetProgress::Status::NotRun;
  RunTaskWithProgressDialog(
      [&] {
        xCutOffsetProgress job(strip, volume, &inner, &outer, 2, centred, &seed);
        if (keepSide) job.SetKeepSide(keepSide);
        status = job.Execute();
      },
      title);
  return status;
}

QString CutFailure(xCutOffsetProgress::Status status) {
  if (xCADLog* log = GetCADLog()) log->Write(xCutOffsetProgress::StatusText(status), true);
  if (status == xCutOffsetProgress::Status::Outside)
    return QObject::tr("a cutting strip along the contour misses the shell");
  return QObject::tr("the shell could not be cut along the contour");
}

}  // namespace

QString CutShellAlongContour(vtkPolyData* inside, vtkPolyData* firstStrip, vtkPolyData* secondStrip,
                             vtkImageData* volume, float& inner, float& outer, const double* towards,
                             const QString& title, bool secondMayMiss) {
  // Which side of a strip a cut keeps depends on where its flood starts: over the inside part on
  // the side the undercut direction points to.  The second pass starts there too while that
  // point and the middle of the second strip's points lie on one side of the strip (round a dome
  // the strip stands round the rim, and its middle lies within it); else (round an arch the
  // middle lies between the arms, outside the outline) it searches its seed on the strip, on the
  // side of the point over the inside part, or of the middle where nothing could be seeded.
  xCutOffsetSeed seed, overInside;
  const bool seeded =
      xCutOffsetProgress::SeedOverSurface(inside, volume, (double(inner) + outer) / 2, overInside, towards);
  if (seeded) seed = overInside;
  const auto first = RunCutPass(firstStrip, volume, inner, outer, true, seed, nullptr,
                                secondStrip ? title + " (1/2)" : title);
  if (first != xCutOffsetProgress::Status::Done) return CutFailure(first);
  if (!secondStrip) return {};
  float mean[3];
  const bool hasInside = ComputePointsCentroid(secondStrip->GetPoints(), mean) > 0;
  double middle[3] = {mean[0], mean[1], mean[2]};
  const bool together = seeded && hasInside && !CrossesOddly(secondStrip, overInside.Position, middle);
  seed = together ? overInside : xCutOffsetSeed();
  const double* keepSide = seeded ? overInside.Position : hasInside ? middle : nullptr;
  const auto second = RunCutPass(secondStrip, volume, inner, outer, false, seed, keepSide, title + " (2/2)");
  // A second strip wholly outside what the first left (the first already trimmed the shell off
  // along the rim) has nothing to trim: the shell stays as the first cut left it.
  if (second == xCutOffsetProgress::Status::Outside && secondMayMiss) {
    if (xCADLog* log = GetCADLog()) log->Write(xCutOffsetProgress::StatusText(second), true);
    return {};
  }
  if (second != xCutOffsetProgress::Status::Done) return CutFailure(second);
  return {};
}

void GetVolumeFromMeshMargins(const xVisualObject& source, float margin, float margins[6]) {
  const double z = source.IsMaxilla() ? -margin : margin;
  const double corners[4][3] = {{margin, 0, 0}, {-margin, 0, 0}, {0, -margin, 0}, {0, 0, z}};
  double bounds[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  vtkLinearTransform* transform = source.GetTransform();
  // The offsets turn with the object but do not move with it: moved as points, an object placed
  // far from the origin (a scan matched into the planner's volume) would widen the margins by
  // its distance from it, and the guide's samples would spread over a box ten times its size.
  for (const auto& corner : corners) {
    double p[3];
    transform->TransformVector(corner, p);
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] = std::min(bounds[2 * a], p[a]);
      bounds[2 * a + 1] = std::max(bounds[2 * a + 1], p[a]);
    }
  }
  for (int k = 0; k < 6; ++k) margins[k] = float(std::abs(bounds[k]));
}

std::shared_ptr<xVolumeLabel> GenerateVolumeFromMeshes(xVolumeFromMeshResult& result, xMeshLabel* source,
                                                       const std::vector<vtkIdType>& contour,
                                                       const xVolumeFromMeshParams& params) {
  xDocument* document = GetDocument();
  if (!document) return {};
  const auto refuse = [&result](const QString& message) {
    result.Message = message;
    return std::shared_ptr<xVolumeLabel>();
  };
  result.Message.clear();
  result.Cancelled = false;
  if (!source || !source->GetMesh() || !IsUsableContour(source->GetMesh(), contour))
    return refuse(QObject::tr("the contour needs at least 3 points on the model"));
  // f and g divide by the thicknesses.
  const float offset = params.Offset;
  if (!(params.MaxThickness > 0) || !(params.PerimeterThickness > 0) || !std::isfinite(params.MaxThickness) ||
      !std::isfinite(params.PerimeterThickness) || !std::isfinite(offset))
    return refuse(QObject::tr("the thicknesses must be greater than 0"));

  CutOffsetTuning::Set(params.GuideCutSettings ? CutOffsetTuning::Values{40, 40, 10, 10, 10, 100}
                                               : CutOffsetTuning::Values{0, 2, 4, 10, 4, 100});
  const float f = params.PerimeterThickness / params.MaxThickness;
  float outer = (offset + std::max(params.PerimeterThickness, params.MaxThickness)) * f;
  float inner = offset;
  const double g = 1.0 / double(f);
  const xCADDefaults* defaults = GetCADDefaults();

  auto firstStrip = vtkSmartPointer<vtkPolyData>::New();
  auto secondStrip = vtkSmartPointer<vtkPolyData>::New();
  auto inside = vtkSmartPointer<vtkPolyData>::New();
  auto enclosed = vtkSmartPointer<vtkPolyData>::New();
  double enclosedSplit = 0;
  {
    auto preparation = std::make_unique<xCreateGingivaBaseProgress>(
        source, double(outer), double(defaults->GetVolumeFromMeshesC()), &contour, firstStrip, secondStrip, inside,
        params.Reorient);
    preparation->SetEnclosedPart(enclosed);
    preparation->SetEnclosedSplitShare(&enclosedSplit);
    std::unique_ptr<xProgress> job = std::move(preparation);
    RunWithProgressDialog(job, QObject::tr("Prepare ") + params.Title, false, false);
  }
  if (inside->GetNumberOfPolys() == 0) return refuse(QObject::tr("the contour encloses no part of the model"));
  result.EnclosedPart = enclosed;

  // The distances' sign counts crossings along the grid's x rows, which holds for a part facing
  // across them (an arch with its teeth up); a part facing along them (a scan lying on its
  // side) every row crosses once, so all behind it would count as inside and the shell would
  // have no outer side.  Such a part is signed by its normals instead, which must face where
  // the shell goes: for a model wound the other way round (its normals against the insertion
  // direction) the sides swap.
  float towardsF[3];
  const bool directed = xCreateGingivaBaseProgress::UndercutDirectionInMeshFrame(*source, towardsF);
  const double towards[3] = {towardsF[0], towardsF[1], towardsF[2]};
  double facing[3] = {0, 0, 1};
  const bool alongRows = MeanNormal(inside, facing) && std::abs(facing[0]) > 0.5;
  const bool woundInward = directed && vtkMath::Dot(facing, towards) < -0.087 * vtkMath::Norm(towards);

  double bounds[6];
  inside->GetBounds(bounds);
  const double x0 = bounds[0];
  StretchAlongX(inside, x0, f);

  float margins[6];
  GetVolumeFromMeshMargins(*source, params.Tray ? defaults->GetVolumeFromMeshesB() : defaults->GetVolumeFromMeshesA(),
                           margins);
  const int resolution =
      params.Tray ? defaults->GetVolumeFromMeshesSamplesB() : defaults->GetVolumeFromMeshesSamplesA();
  auto image = vtkSmartPointer<vtkImageData>::New();
  const QString create = QObject::tr("Create ") + params.Title;
  result.DistanceInfo = alongRows ? ComputeOpenSurfaceDistanceMap(inside, image, outer, margins, resolution, create,
                                                                  woundInward)
                                  : ComputeDistanceMap(inside, image, outer, true, margins, resolution, create);
  StretchAlongX(inside, x0, g);
  if (IsCancelledDistanceMap(result.DistanceInfo)) {
    result.Cancelled = true;
    return refuse(QString());
  }
  if (image->GetNumberOfPoints() == 0 || image->GetScalarType() != VTK_DOUBLE)
    return refuse(QObject::tr("the distance volume of the contour's part could not be computed"));
  {
    double spacing[3], origin[3];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
    spacing[0] *= g;
    origin[0] = x0 + (origin[0] - x0) * g;
    image->SetSpacing(spacing);
    image->SetOrigin(origin);
  }

  auto label = std::make_shared<xVolumeLabel>(source->GetName() + " - " + params.Title, params.ObjectKind,
                                              document->NextObjectId());
  if (!label->SetVolumeFrom(image)) return refuse(QObject::tr("the distance volume of the contour's part is empty"));
  label->ResetVolumeMask(offset);
  result.MainOffset = offset;
  CopyFrame(*source, *label);
  label->SnapshotVolume();

  // The floods start over the part the outline encloses, not over the inside part with its band
  // beyond the rim: on an arch the band runs down the flanks to the block-out's base, and the
  // point nearest the whole part's centroid (between the arms) lies on it, outside the outline,
  // where a flood would keep the band and drop the crest.
  // Round an arch the first strip already trims the shell off all along the rim, and the second,
  // standing outside it, finds nothing left: that is no failure (a shell the strips did not part
  // is caught below).
  vtkPolyData* seedSurface = enclosed->GetNumberOfPolys() > 0 ? enclosed.GetPointer() : inside.GetPointer();
  // A tray is seeded midway across the outlined part, not on its rim (see DeepestPatch): a tray
  // is outlined round a whole arch, often as a band along both flanks.
  const vtkSmartPointer<vtkPolyData> deepest =
      params.Tray && enclosed->GetNumberOfPolys() > 0 ? DeepestPatch(enclosed, source->GetMesh(), contour, 1.5)
                                                      : vtkSmartPointer<vtkPolyData>::New();
  if (deepest->GetNumberOfPolys() > 0) seedSurface = deepest;
  const QString why = CutShellAlongContour(seedSurface, firstStrip, params.TwoSidedCut ? secondStrip.GetPointer() : nullptr,
                                           label->GetVolume(), inner, outer, directed ? towards : nullptr,
                                           QObject::tr("Cut ") + params.Title, true);
  if (!why.isEmpty()) return refuse(why);

  double* values = label->GetVolumeValues();
  const double q = outer;
  vtkSMPTools::For(0, label->GetVoxelCount(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) values[i] = q - values[i];
  });
  // The shell stands at most its reach off the part the outline encloses, and the cuts leave it
  // little more beyond the rim (a few stray voxels at most).  Where a good part of it lies
  // farther off, the strips did not part it along the rim (a strip drawn off the rim of a coarse
  // mesh lets the flood round it) and the shell runs on over the band beyond the rim, or round
  // the whole model: no shell is made.
  if (enclosed->GetNumberOfPoints() > 0) {
    const double reach = (double(offset) + std::max(params.PerimeterThickness, params.MaxThickness)) *
                         std::max(1.0, double(f));
    vtkIdType inShell = 0;
    for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i)
      if (values[i] > 0) ++inShell;
    const vtkIdType away = VoxelsAwayFrom(label->GetVolume(), values, enclosed, 2 * reach + 2 * label->GetMaxSpacing());
    if (away > inShell / 4) {
      if (xCADLog* log = GetCADLog()) log->Write("the shell runs on beyond the contour", true);
      return refuse(QObject::tr("a cutting strip along the contour misses the shell"));
    }
  }
  label->GetVolume()->Modified();
  if (params.Smoothness > 1) SmoothImageMasked(label->GetVolume(), int(std::lround(double(params.Smoothness))), nullptr);
  label->ApplyVolumeMask();
  label->UpdatePipeline();
  // An outline that parts off no area (clicked along the crest, say) lets the cut keep the wrong
  // side, and no voxel is left in the shell: an object without a surface is no result.
  if (label->GetMesh()->GetNumberOfPolys() == 0) {
    if (xCADLog* log = GetCADLog()) log->Write("the shell is empty", true);
    return refuse(QObject::tr("the contour leaves no shell over the model; outline the region all round"));
  }
  // Clicks along a line, the way back beside the way out, enclose strips a triangle or two wide
  // between the two ways: no region was outlined, though the cut kept one of the strips.
  if (IsStripAlongContour(enclosed, source->GetMesh(), contour)) {
    if (xCADLog* log = GetCADLog()) log->Write("the contour encloses a strip along itself", true);
    return refuse(QObject::tr("the contour leaves no shell over the model; outline the region all round"));
  }
  // A contour whose way back runs closer beside its way out than the model's triangles meets
  // itself there and parts what it encloses into pieces; the shell stood over the largest piece
  // alone (half of a hairpin outline), which is not what was outlined.
  if (enclosedSplit >= kPartedShare) {
    if (xCADLog* log = GetCADLog()) log->Write("the contour parts its region where it meets itself", true);
    return refuse(QObject::tr("the contour meets itself and parts the region it encloses; keep its sides farther "
                              "apart"));
  }
  return label;
}
