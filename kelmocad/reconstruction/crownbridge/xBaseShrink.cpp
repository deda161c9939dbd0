// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xBaseShrink.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xDistanceMapAligned.h"
#include "xDistanceMapCallback.h"
#include "xGraphDistance.h"
#include "xImageRowPasses.h"
#include "xLoadProject.h"
#include "xLoopSurfaces.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshTopology.h"
#include "xPillar.h"
#include "xRingSmoothing.h"
#include "xSaveProject.h"
#include "RunCarveBoolean.h"
#include "xBooleanOperandNames.h"
#include "xSerialize.h"
#include "xVertexRings.h"

#include <QCoreApplication>

#include <vtkFlyingEdges3D.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkTriangle.h>
#include <vtkIdTypeArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace {

// The graph distance from the seeds up to limit, unreached points at the limit, then passes of
// the distance-weighted smoothing with the fixed points kept.
std::vector<float> SmoothedDistance(vtkPolyData* work, std::unique_ptr<xMeshTopology>& topology, vtkIdTypeArray* seeds,
                                    float limit, const xRingList& rings, const std::vector<std::uint8_t>& fixed,
                                    int passes) {
  const vtkIdType n = work->GetNumberOfPoints();
  std::vector<float> values(static_cast<size_t>(n), limit);
  ComputeGraphDistanceFromSeeds(work, topology, seeds, values.data(), limit, limit);
  std::vector<float> points(static_cast<size_t>(3 * n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    work->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) points[size_t(3 * i + k)] = static_cast<float>(p[k]);
  }
  std::vector<float> pointsIn, valuesIn;
  for (int pass = 0; pass < passes; ++pass) {
    pointsIn = points;
    valuesIn = values;
    tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, 1024), [&](const tbb::blocked_range<vtkIdType>& range) {
      SmoothScalarsOverRingsPass(range.begin(), range.end(), points.data(), pointsIn.data(), values.data(),
                                 valuesIn.data(), rings);
      for (vtkIdType i = range.begin(); i < range.end(); ++i)
        if (fixed[size_t(i)]) {
          values[size_t(i)] = valuesIn[size_t(i)];
          std::copy_n(pointsIn.begin() + 3 * i, 3, points.begin() + 3 * i);
        }
    });
  }
  return values;
}

vtkSmartPointer<vtkIdTypeArray> SeedsOf(const std::vector<vtkIdType>& ids) {
  auto seeds = vtkSmartPointer<vtkIdTypeArray>::New();
  for (vtkIdType id : std::set<vtkIdType>(ids.begin(), ids.end())) seeds->InsertNextValue(id);
  return seeds;
}

float Interpolate(const std::vector<float>& ramp, const vtkIdType* ids, float a, float b, float c, float sum) {
  return (a * ramp[size_t(ids[0])] + b * ramp[size_t(ids[1])] + c * ramp[size_t(ids[2])]) / sum;
}

}  // namespace

float xBaseShrink::Curve(float x, float k) {
  const float denominator = k - 2.0f * std::abs(x) * k + 1.0f;
  if (denominator == 0.0f) return 0.0f;  // the step at 0
  return (x - x * k) / denominator;
}

bool xBaseShrink::ComputeRamps(vtkPolyData* work, vtkPolyData* marginLoops, const std::uint8_t* areas,
                               vtkIdType areaCount, vtkIdType ownPoints, int passes, Ramps& out) {
  out = Ramps();
  if (!work || work->GetNumberOfPoints() == 0 || work->GetNumberOfPolys() == 0 || !marginLoops ||
      !marginLoops->GetPoints() || marginLoops->GetNumberOfPoints() == 0)
    return false;
  const vtkIdType n = work->GetNumberOfPoints();
  const vtkIdType own = std::clamp<vtkIdType>(ownPoints, 0, n);
  vtkNew<vtkIdList> nearest;
  FindClosestPointIds(work, marginLoops->GetPoints(), nearest);
  std::vector<vtkIdType> ids;
  for (vtkIdType i = 0; i < nearest->GetNumberOfIds(); ++i)
    if (nearest->GetId(i) >= 0 && nearest->GetId(i) < n) ids.push_back(nearest->GetId(i));
  if (ids.empty()) return false;

  std::vector<std::uint8_t> fixed(static_cast<size_t>(n), 0);
  for (vtkIdType i = own; i < n; ++i) fixed[size_t(i)] = 1;
  for (vtkIdType id : ids) fixed[size_t(id)] = 1;
  std::unique_ptr<xMeshTopology> topology;
  const vtkSmartPointer<vtkIdTypeArray> seeds = SeedsOf(ids);
  // The first propagation builds the topology the rings need.
  std::vector<float> d0(static_cast<size_t>(n), kRampStart + kRampWidth);
  ComputeGraphDistanceFromSeeds(work, topology, seeds, d0.data(), kRampStart + kRampWidth, kRampStart + kRampWidth);
  xRingList rings;
  InitVertexRings(rings, work);
  BuildVertexRings(rings, work, topology, 1);

  const auto ramp = [&](const std::vector<vtkIdType>& from, float limit, float farValue,
                        float (*map)(float, float)) {
    std::vector<float> d = SmoothedDistance(work, topology, SeedsOf(from), limit, rings, fixed, passes);
    for (vtkIdType i = 0; i < n; ++i) d[size_t(i)] = i < own ? map(d[size_t(i)], limit) : farValue;
    return d;
  };
  out.margin = ramp(ids, kRampStart + kRampWidth, 0.0f, [](float d, float) {
    return d < kRampStart ? 0.0f : std::min((d - kRampStart) / kRampWidth, 1.0f);
  });
  if (areas && areaCount > 0) {
    std::vector<vtkIdType> noShrink, custom;
    for (vtkIdType i = 0; i < std::min(areaCount, n); ++i) {
      if (areas[i] == 1) noShrink.push_back(i);
      if (areas[i] == 2) custom.push_back(i);
    }
    if (!noShrink.empty())
      out.noShrink = ramp(noShrink, 0.5f * kRampWidth, 0.0f, [](float d, float limit) { return d / limit; });
    // The band beyond the margin is no part of any painted area: like the other two ramps it
    // takes the value of "far from the area" (0 here), not the half-way value 1 - 1 / 2W.
    if (!custom.empty())
      out.custom = ramp(custom, 2.0f * kRampWidth, 0.0f, [](float d, float limit) { return 1.0f - d / limit; });
  }
  return true;
}

double xBaseShrink::ModifyDistance(double e, float g, float g1, float g2, float shrink, float customShrink) {
  const double v = shrink;
  double l = e + v * (0.5 + 0.5 * Curve(2.0f * g - 1.0f, kMarginCurve));
  if (g1 >= 0.0f && g1 != 0.5f) l = std::min(l, e + v * (0.5 + 0.5 * Curve(2.0f * g1 - 1.0f, kNoShrinkCurve)));
  if (g2 < 0.0f) return l;
  const double t = 0.5 + 0.5 * Curve(2.0f * g2 - 1.0f, kCustomCurve);
  if (customShrink > shrink) return std::max(l, g * (e + t * customShrink) + (1.0 - g) * l);
  return std::min(l, e + v - (v - customShrink) * t);
}

bool xBaseShrink::ComputeShrinkDistanceMap(vtkPolyData* work, vtkPolyData* marginLoops, const std::uint8_t* areas,
                                           vtkIdType areaCount, vtkIdType ownPoints, const double direction[3],
                                           bool fixedSpacing, int passes, vtkTransform* transform,
                                           vtkImageData* image, QString& message) {
  message.clear();
  Ramps ramps;
  if (!ComputeRamps(work, marginLoops, areas, areaCount, ownPoints, passes, ramps)) {
    // Without a margin the depth has nothing to grow from: no shrink rather than a guess.
    message = QCoreApplication::translate("xBaseShrink", "The shrink needs the margin line of its crown.");
    return false;
  }
  const float v = ShrinkValue, c = CustomShrinkValue;
  SetDistanceMapCallback([&ramps, v, c](float a, float b, float cc, float sum, const vtkIdType* ids, double e,
                                        float& weight) {
    if (sum == 0.0f) return e;
    const float g = Interpolate(ramps.margin, ids, a, b, cc, sum);
    const float g1 = ramps.noShrink.empty() ? -1.0f : Interpolate(ramps.noShrink, ids, a, b, cc, sum);
    const float g2 = ramps.custom.empty() ? -1.0f : Interpolate(ramps.custom, ids, a, b, cc, sum);
    weight = g > kWeightNormaliser ? 1.0f : g / kWeightNormaliser;
    return ModifyDistance(e, g, g1, g2, v, c);
  });
  struct Clear {
    ~Clear() { ClearDistanceMapCallback(); }
  } clear;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const QString title = QStringLiteral("Shrink Distance Map");
  const DistanceMapLimits limits =
      fixedSpacing ? ComputeDistanceMapAlignedBySize(work, image, transform, direction, v + kMapReachPad, margins,
                                                     static_cast<float>(kMapVoxelSize), true, title)
                   : ComputeDistanceMapAligned(work, image, transform, direction, v + kMapReachPad, margins,
                                               kMapResolution, true, title);
  if (IsCancelledDistanceMap(limits)) return false;
  FixDistanceSignAlongRows(image, limits.second);
  return true;
}

bool xBaseShrink::ShrinkClosedSurface(vtkPolyData* surface, const double direction[3], vtkPolyData* out,
                                      bool withProgress) const {
  if (!surface || !out || surface->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits = ComputeDistanceMapAligned(surface, image, back, direction, ShrinkValue + kMapReachPad,
                                                             margins, kMapResolution, true,
                                                             withProgress ? QStringLiteral("Shrink Distance Map") : QString());
  if (limits.second <= 0.0) return false;
  FixDistanceSignAlongRows(image, limits.second);
  vtkNew<vtkFlyingEdges3D> level;
  level->SetInputData(image);
  level->SetValue(0, -static_cast<double>(ShrinkValue));
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputConnection(level->GetOutputPort());
  moved->SetTransform(back);
  moved->Update();
  out->DeepCopy(moved->GetOutput());
  return out->GetNumberOfPolys() > 0;
}

namespace {


// The voxel-wise minimum of the map and the signed distances to body (its longest rim extruded
// by rim against direction) less offset: the region body encloses, grown by offset, united in.
void UniteBodyIntoMap(vtkPolyData* body, const float direction[3], double offset, double reach, vtkImageData* image,
                      vtkTransform* transform, const QString& title) {
  if (!image || !transform || image->GetNumberOfPoints() == 0) return;
  CleanMesh(body, body, false, false, true, "Mesh Clean");
  if (body->GetNumberOfPolys() == 0) return;
  ExtrudeBoundary(body, xBaseShrink::kMinThicknessRim, direction, true, false, 20);
  vtkNew<vtkImageData> own;
  own->CopyStructure(image);
  own->AllocateScalars(VTK_DOUBLE, 1);
  // The map reads the body through the inverse of the transform it is given: into the map's frame.
  const DistanceMapLimits limits = ComputeWeightedDistanceMap(own, transform, body, static_cast<float>(reach), true, title);
  if (limits.second <= 0.0) return;
  FixDistanceSignAlongRows(own, limits.second);
  vtkDataArray* target = image->GetPointData()->GetScalars();
  vtkDataArray* values = own->GetPointData()->GetScalars();
  if (!target || !values || target->GetNumberOfTuples() != values->GetNumberOfTuples()) return;
  for (vtkIdType i = 0; i < target->GetNumberOfTuples(); ++i)
    target->SetComponent(i, 0, std::min(target->GetComponent(i, 0), values->GetComponent(i, 0) - offset));
  target->Modified();
  image->Modified();
}

// How far the tube's faces that lie on the shrunk body are lifted into it: far below anything
// milled, far above the rounding of the corners.
constexpr double kTubeLift = 1e-4;

// The faces of tube that lie on body's surface (the crown and the shrunk crown are closed on the
// same bottom, so the tube's foot lies on the shrunk crown's bottom) lifted by lift into body,
// against their outward normals; false when none lies there.  Faces lying on each other cost the
// exact corefinement of the union minutes; lifted, the foot lies inside the body, and the union
// keeps the body's own bottom.
bool LiftFacesLyingOn(vtkPolyData* tube, vtkPolyData* body, double lift) {
  vtkPoints* points = tube->GetPoints();
  vtkCellArray* polys = tube->GetPolys();
  if (!points || !polys || body->GetNumberOfPolys() == 0) return false;
  double b[6];
  body->GetBounds(b);
  const double size = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4], 1.0});
  const double tolerance = 1e-9 * size;
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(body);
  locator->BuildLocator();
  const vtkIdType n = points->GetNumberOfPoints();
  std::vector<std::uint8_t> on(static_cast<size_t>(n), 0);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], closest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    points->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, sub, d2);
    on[size_t(i)] = cell >= 0 && d2 <= tolerance * tolerance;
  }
  std::vector<double> normals(static_cast<size_t>(3 * n), 0.0);
  bool any = false;
  vtkNew<vtkIdList> ids;
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() != 3) continue;
    const vtkIdType a = ids->GetId(0), c = ids->GetId(1), d = ids->GetId(2);
    if (!on[size_t(a)] || !on[size_t(c)] || !on[size_t(d)]) continue;
    double pa[3], pc[3], pd[3], normal[3];
    points->GetPoint(a, pa);
    points->GetPoint(c, pc);
    points->GetPoint(d, pd);
    vtkTriangle::ComputeNormal(pa, pc, pd, normal);
    for (vtkIdType id : {a, c, d})
      for (int k = 0; k < 3; ++k) normals[size_t(3 * id + k)] += normal[k];
    any = true;
  }
  if (!any) return false;
  for (vtkIdType i = 0; i < n; ++i) {
    double* normal = &normals[size_t(3 * i)];
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (length == 0.0) continue;
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] -= lift * normal[k] / length;
    points->SetPoint(i, p);
  }
  points->Modified();
  tube->Modified();
  return true;
}

}  // namespace

void xBaseShrink::AddMinimalThickness(const xMeshLabel& object, vtkImageData* image, vtkTransform* transform) const {
  if (!image || !transform || image->GetNumberOfPoints() == 0) return;
  float direction[3];
  object.GetUndercutDirF(direction);
  vtkNew<vtkPolyData> body;
  object.GetWorldMesh(body);
  UniteBodyIntoMap(body, direction, 0.0, ShrinkValue + kMapReachPad, image, transform,
                   QStringLiteral("Min. Thickness Distance Map"));
}

double xBaseShrink::BottomClearance(const double spacing[3]) {
  // The level surface is interpolated linearly between the map's samples: where the shrunk
  // surface meets the body behind the bottom (the minimum of two distances, a crease) or follows
  // the bottom round an edge, it may cut across a voxel, up to its diagonal.  A clearance of less
  // than that leaves the surface touching the bottom on a coarse map.
  const double diagonal = std::sqrt(spacing[0] * spacing[0] + spacing[1] * spacing[1] + spacing[2] * spacing[2]);
  return std::max(kBottomClearance, diagonal);
}

void xBaseShrink::AddBottomClearance(vtkPolyData* bottom, const float direction[3], vtkImageData* image,
                                     vtkTransform* transform) const {
  if (!bottom || bottom->GetNumberOfPolys() == 0 || !image) return;
  // The body behind the bottom faces the crown, which stands on it along the direction; the
  // bottom may come facing either way.
  vtkNew<vtkPolyData> body;
  body->DeepCopy(bottom);
  if (FacingAlong(body, direction) < 0.0) FlipTriangles(body);
  UniteBodyIntoMap(body, direction, BottomClearance(image->GetSpacing()), ShrinkValue + kMapReachPad, image, transform,
                   QStringLiteral("Bottom Distance Map"));
}

bool xBaseShrink::AddScrewAccessTube(vtkPolyData* source, xPillar& pillar, vtkPolyData* result, vtkPolyData* tube,
                                     vtkPolyData* curve, QString& message) const {
  message.clear();
  // The log keeps the boolean's own text; the user reads it without the job's prefix, with the
  // operands called by what they are.
  const auto failed = [&message](const char* title, const BooleanResult& r, const QString& first,
                                 const QString& second) {
    if (xCADLog* log = GetCADLog()) log->Write(std::string("xBaseShrink: ") + title + " failed: " + r.message);
    message = QCoreApplication::translate("xBaseShrink", "%1 failed: %2")
                  .arg(QCoreApplication::translate("xBaseShrink", title),
                       WithOperandsNamed(UserTextOfBooleanMessage(r.message), first, second));
    return false;
  };
  const QString crownName = QCoreApplication::translate("xBaseShrink", "The crown");
  const QString channelName = QCoreApplication::translate("xBaseShrink", "The screw channel");
  const QString tubeName = QCoreApplication::translate("xBaseShrink", "The channel's wall");
  const QString shrunkName = QCoreApplication::translate("xBaseShrink", "The shrunk crown");
  pillar.ApplyOffset(TubeThickness);
  vtkNew<vtkPolyData> grown;
  pillar.GetMesh(grown);
  // The boolean takes each operand as the volume it bounds, whichever way its faces turn, so a
  // flipped source would change nothing (its difference is the tube outside: a stub beyond the
  // crown and no wall round the channel).  The tube's part inside the source is the intersection
  // of the two; every piece of it lies inside, and all of it joins the result.
  // The common part comes of the split into all pieces with the source first: that split reads
  // only the part of the source the channel can reach, as the later cut of the channel out of
  // the shrunk crown does, where the intersection would check the whole source.  A crease that
  // crosses itself at the gum, far from the channel, then fails neither.
  vtkNew<vtkPolyData> pieces, kept, edges;
  const char* cutTitle = QT_TRANSLATE_NOOP("xBaseShrink", "Screw Access (1/2)");
  const BooleanResult cut = RunCarveBoolean(source, grown, pieces, edges, 5, true, cutTitle, false, false, kept, true);
  if (!cut.ok) return failed(cutTitle, cut, crownName, channelName);
  if (kept->GetNumberOfPolys() == 0) {
    // The channel passes by the crown: there is no wall to add.
    if (tube) tube->Initialize();
    if (curve) curve->Initialize();
    return true;
  }
  vtkNew<vtkPolyData> joined;
  const char* unionTitle = QT_TRANSLATE_NOOP("xBaseShrink", "Screw Access (2/2)");
  // The boolean's result faces outward, so its faces' normals point out of the tube.
  vtkNew<vtkPolyData> lifted;
  lifted->DeepCopy(kept);
  BooleanResult join;
  if (LiftFacesLyingOn(lifted, result, kTubeLift))
    join = RunCarveBoolean(lifted, result, joined, nullptr, 0, true, unionTitle, false, false, nullptr, true);
  // Should a lifted face of a sliver turn over, the tube as it was still joins, only slower.
  if (!join.ok) join = RunCarveBoolean(kept, result, joined, nullptr, 0, true, unionTitle, false, false, nullptr, true);
  if (!join.ok) return failed(unionTitle, join, tubeName, shrunkName);
  result->DeepCopy(joined);
  if (tube) tube->DeepCopy(kept);
  if (curve) curve->DeepCopy(edges);
  return true;
}

vtkUnsignedCharArray* xBaseShrink::CreateShrinkAreas(vtkIdType count) {
  shrinkAreas = vtkSmartPointer<vtkUnsignedCharArray>::New();
  shrinkAreas->SetName("ShrinkAreas");
  if (count >= 1) {
    shrinkAreas->SetNumberOfComponents(1);
    shrinkAreas->SetNumberOfTuples(count);
    std::fill_n(shrinkAreas->GetPointer(0), count, 0);
  }
  return shrinkAreas;
}

void xBaseShrink::WriteShrinkKeys(QDomDocument& doc, QDomElement& element, xSaveProject* project) const {
  xSerialize::WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &StitchingOffset, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("ShrinkValue"), &ShrinkValue, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("CustomShrinkValue"), &CustomShrinkValue, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("TubeThickness"), &TubeThickness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("ShrinkedId"), &ShrinkedId, 1);
  if (shrinkAreas && project) {
    const vtkIdType count = shrinkAreas->GetNumberOfTuples();
    const std::int64_t offset =
        project->AppendBytes(count > 0 ? shrinkAreas->GetPointer(0) : nullptr, static_cast<int>(count));
    xSerialize::WriteArray64(doc, element, QStringLiteral("ShrinkAreas"), &offset, 1)
        .setAttribute(QStringLiteral("NumberOfTuples"), QString::number(count));
  }
}

bool xBaseShrink::ReadShrinkKey(const QDomElement& element, xLoadProject* project, bool& ok) {
  ok = true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("StitchingOffset")) return (ok = xSerialize::ReadValues(element, &StitchingOffset, 1, 4)), true;
  if (tag == QLatin1String("ShrinkValue")) return (ok = xSerialize::ReadValues(element, &ShrinkValue, 1, 4)), true;
  if (tag == QLatin1String("CustomShrinkValue"))
    return (ok = xSerialize::ReadValues(element, &CustomShrinkValue, 1, 4)), true;
  if (tag == QLatin1String("TubeThickness")) return (ok = xSerialize::ReadValues(element, &TubeThickness, 1, 4)), true;
  if (tag == QLatin1String("ShrinkedId")) return (ok = xSerialize::ReadValues(element, &ShrinkedId, 1, 4)), true;
  if (tag != QLatin1String("ShrinkAreas")) return false;
  std::int64_t offset = 0;
  if (!xSerialize::ReadValues(element, &offset, 1, 8)) return (ok = false), true;
  const qlonglong count = element.attribute(QStringLiteral("NumberOfTuples"), QStringLiteral("0")).toLongLong();
  if (count < 0) return (ok = false), true;
  vtkUnsignedCharArray* areas = CreateShrinkAreas(count);
  // A record that does not hold the tuples it claims, or runs past the data file, is damaged:
  // the read fails rather than take bytes that belong to other records.
  if (count > 0 && project && project->HasDataBytes())
    ok = project->ReadRawRecord(offset, areas->GetPointer(0), count);
  return true;
}
