#include "xCrownAreaCut.h"

#include "RunCarveBoolean.h"
#include "xDistanceMapAligned.h"
#include "xDistanceMapOperations.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xLoopPrisms.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshDecimation.h"
#include "xMeshFilterRunner.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xPreparedCarveBody.h"

#include <QString>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace {

constexpr double kSamplingDistance = 0.08;
constexpr double kRegionMargin = 1.0;
// Triangles kept after the offset, per triangle of the body before it.
constexpr double kKeptTriangleRatio = 1.3;
constexpr float kMaxRemovedRatio = 0.75f;
constexpr float kDecimationAggressiveness = 5.0f;

void Clean(vtkPolyData* mesh) { CleanMeshStatic(mesh, mesh, false, false, false, "Mesh Clean"); }

}  // namespace

void BuildOffsetCutBody(vtkPolyData* body, vtkPolyData* crownBoxes, const double direction[3], float offset) {
  if (!body || !crownBoxes || !HasPointsAndPolys(body) || crownBoxes->GetNumberOfPoints() == 0) return;
  vtkNew<vtkTransform> align;
  SetupAxisAlignTransformD(crownBoxes, align, direction);
  vtkNew<vtkPolyData> boxes;
  boxes->DeepCopy(crownBoxes);
  TransformMesh(boxes, align, false);
  TransformMesh(body, align, false);
  double region[6], own[6];
  boxes->GetBounds(region);
  body->GetBounds(own);
  for (int k = 0; k < 3; ++k) {
    region[2 * k] -= kRegionMargin;
    region[2 * k + 1] += kRegionMargin;
  }
  // The direction runs along -x here: the body reaches away from the crowns, along +x, down to
  // its own end on that side.
  region[1] = std::max(region[1], own[1]);
  ClipMeshWithBox(body, body, region, true);
  if (!HasPointsAndPolys(body)) {
    TransformMesh(body, align, true);
    return;
  }
  const int samples = std::min(SampleCountForSize(body, kSamplingDistance), 500);
  vtkNew<vtkImageData> image;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits = ComputeDistanceMap(body, image, offset, true, margins, samples, QStringLiteral("Offset"));
  if (limits.second > 0) {
    FixDistanceSignAlongRows(image, limits.second);
    SetLastVoxelAlongRows(image, offset);
    const vtkIdType before = body->GetNumberOfPolys();
    vtkNew<vtkPolyData> surface;
    if (ExtractIsoSurface(image, offset, surface)) {
      Clean(surface);
      FlipTriangles(surface);
      const vtkIdType after = surface->GetNumberOfPolys();
      if (after > 0) {
        const double kept = std::min(kKeptTriangleRatio * double(before) / double(after), 1.0);
        const float ratio = std::min(kMaxRemovedRatio, float(1.0 - kept));
        if (ratio > 0) DecimateMesh(surface, surface, ratio, nullptr, false, "Mesh Simplify", kDecimationAggressiveness);
      }
      body->DeepCopy(surface);
    }
  }
  TransformMesh(body, align, true);
}

namespace {

using PointKey = std::tuple<float, float, float>;

PointKey KeyOf(const double p[3]) { return PointKey(float(p[0]), float(p[1]), float(p[2])); }

// A crown still open along its margin (a merged crown before it is joined to its bottom) bounds
// no volume, and the boolean takes only closed operands.  It is cut closed: each rim gets a fan
// to its centroid, and the fans are taken off the result again, so the crown keeps its margin
// as it was.  A closed crown is cut as it is.
class CrownOperand {
 public:
  explicit CrownOperand(vtkPolyData* crown) : crown(crown) {
    if (!HasBoundaryEdges(crown)) return;
    const vtkIdType own = crown->GetNumberOfPoints();
    const float up[3] = {0.f, 0.f, 1.f};  // the boolean orients the fans with the crown anyway
    CapBoundaryLoops(crown, up, capped);
    if (capped->GetNumberOfPoints() == own) return;
    open = true;
    for (vtkIdType i = own; i < capped->GetNumberOfPoints(); ++i) centroids.insert(KeyOf(capped->GetPoint(i)));
    std::vector<BoundaryEdge> rim;
    CollectBoundaryEdges(crown, rim);
    for (const BoundaryEdge& e : rim) {
      rimPoints.insert(KeyOf(capped->GetPoint(e.A)));
      rimPoints.insert(KeyOf(capped->GetPoint(e.B)));
    }
    rimEdges = rim.size();
  }

  vtkPolyData* Mesh() const { return open ? capped.GetPointer() : crown; }

  // Takes the fans off the cut; false when the cut reached into them (the body crossed the
  // margin or dug in from the open side): the rim is then no longer the crown's whole boundary.
  bool Reopen(vtkPolyData* cut) const {
    if (!open) return true;
    vtkNew<vtkCellArray> kept;
    vtkNew<vtkIdList> ids;
    vtkCellArray* polys = cut->GetPolys();
    for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
      polys->GetCellAtId(c, ids);
      if (!IsFan(cut, ids)) kept->InsertNextCell(ids);
    }
    cut->SetPolys(kept);
    std::vector<BoundaryEdge> rim;
    CollectBoundaryEdges(cut, rim);
    if (rim.size() != rimEdges) return false;
    for (const BoundaryEdge& e : rim)
      if (!rimPoints.count(KeyOf(cut->GetPoint(e.A))) || !rimPoints.count(KeyOf(cut->GetPoint(e.B)))) return false;
    return true;
  }

 private:
  // One corner at a rim's centroid, the others on the rim.
  bool IsFan(vtkPolyData* cut, vtkIdList* ids) const {
    if (ids->GetNumberOfIds() != 3) return false;
    int atCentre = 0, onRim = 0;
    for (vtkIdType k = 0; k < 3; ++k) {
      const PointKey key = KeyOf(cut->GetPoint(ids->GetId(k)));
      if (centroids.count(key)) {
        ++atCentre;
      } else if (rimPoints.count(key)) {
        ++onRim;
      }
    }
    return atCentre == 1 && onRim == 2;
  }

  vtkPolyData* crown;
  vtkNew<vtkPolyData> capped;
  bool open = false;
  std::set<PointKey> centroids, rimPoints;
  std::size_t rimEdges = 0;
};

const char* const kCutCrossesMargin = "The cut reaches the crown's open margin.";

// What is left of the difference: the open crown's fans taken off, the largest part unless all
// are kept, cleaned; false when nothing is left (message stays empty) or the cut crossed an open
// crown's margin (message says so).
bool FinishCut(vtkPolyData* cut, const CrownOperand& operand, bool keepAllRegions, std::string& message) {
  if (!operand.Reopen(cut)) {
    message = kCutCrossesMargin;
    return false;
  }
  if (!keepAllRegions) ExtractLargestRegion(cut, cut);
  Clean(cut);
  return HasPointsAndPolys(cut);
}

}  // namespace

bool CutCrownByBody(vtkPolyData* crown, vtkPolyData* body, bool keepAllRegions, vtkPolyData* result,
                    vtkPolyData* cutSurface) {
  result->DeepCopy(crown);
  if (!HasPointsAndPolys(crown) || !HasPointsAndPolys(body)) return false;
  vtkNew<vtkPolyData> cut;
  const CrownOperand operand(crown);
  // The difference is closed already: where the body entered the crown, its surface closes it.
  const BooleanResult r = RunCarveBoolean(operand.Mesh(), body, cut, nullptr, 2, true, "Cut", false, false, nullptr, true);
  if (!r.ok) return false;
  std::string message;
  if (!FinishCut(cut, operand, keepAllRegions, message)) return false;
  result->DeepCopy(cut);
  if (cutSurface) cutSurface->DeepCopy(body);
  return true;
}

std::vector<BooleanResult> CutCrownsByBody(const std::vector<vtkPolyData*>& crowns, vtkPolyData* body,
                                           bool keepAllRegions, const std::vector<vtkPolyData*>& results) {
  std::vector<BooleanResult> outcomes(crowns.size());
  const bool bodyCuts = HasPointsAndPolys(body);
  // Read and checked once, when some crown is to be cut at all.
  std::unique_ptr<xPreparedCarveBody> prepared;
  for (std::size_t i = 0; i < crowns.size() && i < results.size(); ++i) {
    vtkPolyData* crown = crowns[i];
    results[i]->DeepCopy(crown);
    if (!HasPointsAndPolys(crown) || !bodyCuts) continue;
    if (!prepared) RunMeshJob([&] { prepared = std::make_unique<xPreparedCarveBody>(body); }, true, "Cut");
    vtkNew<vtkPolyData> cut;
    const CrownOperand operand(crown);
    const BooleanResult r = RunCarveBoolean(operand.Mesh(), *prepared, cut, nullptr, 2, true, "Cut", false, false, nullptr, true);
    outcomes[i].message = r.message;
    if (!r.ok || !FinishCut(cut, operand, keepAllRegions, outcomes[i].message)) continue;
    results[i]->DeepCopy(cut);
    outcomes[i].ok = true;
  }
  return outcomes;
}

std::vector<BooleanResult> SubtractCutProtections(vtkPolyData* body, const std::vector<vtkPolyData*>& protections) {
  std::vector<BooleanResult> outcomes(protections.size());
  for (std::size_t i = 0; i < protections.size(); ++i) {
    outcomes[i].ok = true;
    if (!HasPointsAndPolys(body) || !protections[i] || !HasPointsAndPolys(protections[i])) continue;
    vtkNew<vtkPolyData> kept;
    outcomes[i] = RunCarveBoolean(body, protections[i], kept, nullptr, 2, true, "Cut Protection", false, false, nullptr, true);
    if (outcomes[i].ok) body->DeepCopy(kept);
  }
  return outcomes;
}
