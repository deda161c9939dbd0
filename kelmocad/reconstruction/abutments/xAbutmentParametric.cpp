/*
 * Shapes an abutment body from a few closed control rings stacked over a rim taken from the
 * bottom's border. InitializeShape sets the insertion frame, has the rings laid out, builds the
 * triangle grid and then updates it; later edits go through RefitRing and Rebuild, which also push
 * the result to the abutment's label. The rings, their curves and the kept samples share one
 * index, ring 0 being the rim. Curves must be marked modified after their points change and before
 * they are evaluated. Saving stores the ring points in the project and keeps their offsets in the
 * record.
 */
#include "xAbutmentParametric.h"

#include "xAbutmentNotch.h"

#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xReconstructionBottom.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xLoopOffsets.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSplineInterpolation.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// The rim is resampled to one point per meridian; rings 1 and up take every 20th of them.
constexpr int kRingStride = xAbutmentParametric::kMeridianCount / xAbutmentParametric::kControlPointsPerRing;

// The ring is handed to the curve once, here. Later code writes into that same vtkPoints and marks
// it, so putting a new object into rings would leave the curve on the old one.
vtkSmartPointer<xSplineInterpolation> MakeRingCurve(vtkPoints* ring) {
  auto curve = vtkSmartPointer<xSplineInterpolation>::New();
  curve->SetPoints(ring);
  curve->SetSplineType(1);
  curve->ClosedOn();
  curve->ParameterizeByLengthOn();
  return curve;
}

vtkSmartPointer<vtkPoints> MakeRing() {
  auto ring = vtkSmartPointer<vtkPoints>::New();
  ring->SetDataTypeToFloat();
  ring->SetNumberOfPoints(xAbutmentParametric::kControlPointsPerRing);
  // SetNumberOfPoints leaves the coordinates undefined, so they are written out as zeros until the
  // rings are laid out.
  for (vtkIdType i = 0; i < ring->GetNumberOfPoints(); ++i) ring->SetPoint(i, 0.0, 0.0, 0.0);
  return ring;
}

}  // namespace

xAbutmentParametric::xAbutmentParametric(int ringCount) : xAbutmentParametric(nullptr, -1, -1, ringCount) {}

// Builds rings, curves and ringSamples with ringCount entries each; the accessors check an index
// against the ring count and then use it for any of the three.
xAbutmentParametric::xAbutmentParametric(xReconstructionBottom* bottom, int createdId, int mergedCrownId_, int ringCount)
    : xAbutmentBase(bottom, -1), mergedCrownId(mergedCrownId_) {
  SetShrinkedId(createdId);
  // Until a reference says otherwise the abutment stands on +z.
  const double up[3] = {0, 0, 1};
  SetInsertionFrame(up);
  GetWorkLabel()->SetMeshReactionEnabled(false);
  for (int i = 0; i < ringCount; ++i) {
    rings.push_back(MakeRing());
    curves.push_back(MakeRingCurve(rings.back()));
  }
  ringSamples.resize(size_t(ringCount));
}

xAbutmentParametric::~xAbutmentParametric() = default;

void xAbutmentParametric::SetWorkMesh(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> empty;
  GetWorkLabel()->SetMesh(mesh ? mesh : empty.Get(), false);
  // SetMesh switches the label's reactions on again: the grid moves point by point on every ring
  // edit, and the work label is never drawn, so its locators and normals need not follow.
  GetWorkLabel()->SetMeshReactionEnabled(false);
}

// The first mesh found wins: the screw access, then the bottom's minimal thickness, then the
// document mesh the bottom created. Its undercut direction becomes the insertion axis. Null when
// there is none of them.
xMeshLabel* xAbutmentParametric::GetReferenceMesh() const {
  if (xMeshLabel* access = GetScrewAccessMesh()) return access;
  const xReconstructionBottom* bottom = GetBottom();
  if (!bottom) return nullptr;
  if (xMeshLabel* thickness = bottom->GetMinimalThicknessMesh()) return thickness;
  return FindDocumentMesh(bottom->CreatedId);
}

// Leaves an empty work mesh when the reference, the bottom's document mesh or a usable rim is
// missing, so an old shape does not linger. Without a bottom nothing is touched.
void xAbutmentParametric::InitializeShape() {
  const xReconstructionBottom* bottom = GetBottom();
  if (!bottom) return;
  const xMeshLabel* reference = GetReferenceMesh();
  if (!reference || !FindDocumentMesh(bottom->CreatedId)) {
    SetWorkMesh(nullptr);
    return;
  }
  double dir[3];
  reference->GetUndercutDir(dir);
  SetInsertionFrame(dir);
  // Emptied first, so that the test after InitializeRings tells whether a rim was really made; a
  // rim from an earlier run would pass it.
  if (!rings.empty()) rings[0]->SetNumberOfPoints(0);
  InitializeRings();
  if (rings.empty() || rings[0]->GetNumberOfPoints() < 3) {
    SetWorkMesh(nullptr);
    return;
  }
  // The new grid has all its points at the origin. The rings are marked before UpdateMesh so that
  // their curves sample the points just laid out.
  BuildMeshTopology();
  MarkRingsModified();
  UpdateMesh();
}

// Gives the rim twice: rings[0] gets the border in world coordinates with its own points, and r
// gets kMeridianCount evenly spaced points in a frame centred on the rim with the insertion axis
// along +z. t is left as the transform from world to that frame, which StoreRings later runs
// backwards.
bool xAbutmentParametric::InitBottomRing(vtkPoints* r, vtkTransform* t) {
  vtkNew<vtkPolyData> border;
  const xReconstructionBottom* bottom = GetBottom();
  if (!bottom || rings.empty() || !BuildBottomBorder(*bottom, border) || !border->GetPoints()) return false;
  vtkNew<vtkPoints> m;
  m->SetDataTypeToFloat();
  m->DeepCopy(border->GetPoints());
  // The repeated closing point is dropped; it would weigh twice in the centroid and let a loop of
  // two distinct points pass the test for three.
  if (IsPointLoopClosed(m)) OpenPointLoop(m);
  if (m->GetNumberOfPoints() < 3) return false;
  // One winding seen along the axis, started at the point nearest the frame's X image.
  float centre[3];
  ComputePointsCentroid(m, centre);
  const float normal[3] = {float(InsDir()[0]), float(InsDir()[1]), float(InsDir()[2])};
  const float reference[3] = {float(InsDirPer()[0]), float(InsDirPer()[1]), float(InsDirPer()[2])};
  std::vector<vtkPoints*> loops{m};
  OrientLoopsInPlane(loops, centre, normal, reference, false, true);
  // Stored before m is moved: from TransformPoints on, m is in frame coordinates, while the rings
  // are kept in world ones.
  rings[0]->DeepCopy(m);
  double bounds[6];
  m->GetBounds(bounds);
  t->Identity();
  t->PostMultiply();
  // The frame's zero is the middle of the bounding box, not the centroid used above. Bounds of 2
  // to 6 in x give a shift of -4. PostMultiply makes the shift act before the rotation that
  // follows, so the rim turns about its own middle.
  t->Translate(-0.5 * (bounds[0] + bounds[1]), -0.5 * (bounds[2] + bounds[3]), -0.5 * (bounds[4] + bounds[5]));
  const double z[3] = {0, 0, 1};
  RotationBetweenVectors(InsDir(), z, t);
  TransformPoints(m, t, false);
  // Point k at relative arc length k / 200 of the closed loop.
  vtkNew<vtkPoints> sampled;
  sampled->SetDataTypeToFloat();
  // One sample more than there are meridians, because the first and last coincide on a closed
  // loop: 201 are taken and opening the loop leaves 200.
  ResamplePolyline(m, kMeridianCount + 1, sampled, true);
  OpenPointLoop(sampled);
  r->DeepCopy(sampled);
  // The frame copy ends up running against the winding of the rim kept in rings[0].
  ReversePoints(r, true);
  return true;
}

void xAbutmentParametric::MatchRingsInFrame(const std::vector<vtkPoints*>& loops) {
  if (loops.empty()) return;
  // A copy of the pointer list, so a change of its order cannot reach the caller's list, whose
  // first loop is the pattern below. The points themselves are shared and are changed in place.
  std::vector<vtkPoints*> oriented(loops);
  const float centre[3] = {0, 0, 0};
  const float normal[3] = {0, 0, 1};
  const float reference[3] = {1, 0, 0};
  OrientLoopsInPlane(oriented, centre, normal, reference, false, true);
  for (size_t i = 1; i < loops.size(); ++i) ResampleLoopLikeLoop(loops[0], loops[i], false, nullptr, nullptr);
}

// out starts as a copy of the loop and is overwritten only by an offset that succeeded with at
// least three points, so the caller gets a usable ring in either case.
void xAbutmentParametric::OffsetInFrame(vtkPoints* loop, float d, vtkPoints* out) const {
  out->SetDataTypeToFloat();
  out->DeepCopy(loop);
  if (d == 0.f) return;
  vtkNew<vtkPoints> source;
  source->SetDataTypeToFloat();
  source->DeepCopy(loop);
  vtkNew<vtkPoints> offset;
  offset->SetDataTypeToFloat();
  const float z[3] = {0, 0, 1};
  // Offsets past the rim's inner radius vanish: the ring then stays on the rim.
  if (xLoopOffsets::OffsetLoop(source, offset, d, z, false, 0, 0) && offset->GetNumberOfPoints() >= 3)
    out->DeepCopy(offset);
}

// Takes the frame rings back to world coordinates by the inverse of t. The caller's points are
// moved in place, so they are no longer in the frame afterwards.
void xAbutmentParametric::StoreRings(const std::vector<vtkPoints*>& frameRings, vtkTransform* t) {
  for (vtkPoints* ring : frameRings) TransformPoints(ring, t, true);
  double o[3] = {0, 0, 0};
  // The frame's zero taken back to world is the middle of the rim's bounding box; the heights
  // along the axis are measured from it.
  t->GetLinearInverse()->TransformPoint(o, o);
  for (int k = 0; k < 3; ++k) origin[k] = float(o[k]);
  // Starts at 1: the rim was already stored, with its full border, by InitBottomRing.
  for (size_t n = 1; n < frameRings.size() && n < rings.size(); ++n) {
    vtkPoints* source = frameRings[n];
    rings[n]->SetNumberOfPoints(kControlPointsPerRing);
    for (int i = 0; i < kControlPointsPerRing; ++i) {
      // With a stride of 20 the ten control points are source points 0, 20, up to 180. A shorter
      // source repeats its last point: with 150 points, control points 8 and 9 both take number
      // 149.
      const vtkIdType k = std::min<vtkIdType>(vtkIdType(i) * kRingStride, source->GetNumberOfPoints() - 1);
      rings[n]->SetPoint(i, source->GetPoint(k));
    }
  }
}

void xAbutmentParametric::MarkRingsModified() {
  // The rim is never edited: its curve initialises again only when its points are replaced.
  for (size_t i = 1; i < rings.size(); ++i) {
    rings[i]->Modified();
    curves[i]->Modified();
  }
}

// Point j of meridian i has the id i * m + j, and the last id is the apex that closes the top.
// Nothing closes row j = 0, so the grid stays open along the rim. Code that reads the apex as the
// last point, such as GetTopCentre, depends on this layout.
void xAbutmentParametric::BuildMeshTopology() {
  constexpr vtkIdType m = kMeridianPoints;
  constexpr vtkIdType top = kGridPoints - 1;
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(kGridPoints);
  for (vtkIdType i = 0; i < kGridPoints; ++i) points->SetPoint(i, 0.0, 0.0, 0.0);
  vtkNew<vtkCellArray> triangles;
  // For each meridian, two triangles for each of its m - 1 steps and one up to the apex, with
  // three ids per triangle.
  triangles->AllocateExact(2 * (m - 1) * kMeridianCount + kMeridianCount, 3 * (2 * (m - 1) + 1) * kMeridianCount);
  for (vtkIdType i = 0; i < kMeridianCount; ++i) {
    // The meridian before the first is the last one, which closes the grid around the axis.
    const vtkIdType p = i == 0 ? kMeridianCount - 1 : i - 1;
    for (vtkIdType j = 1; j < m; ++j) {
      // The two halves of the cell between meridians p and i. They run along their shared diagonal
      // in opposite directions, which keeps the winding the same over the grid. For i = 0 and j =
      // 1 they are (1, 199m + 1, 199m) and (0, 1, 199m).
      const vtkIdType a[3] = {i * m + j, p * m + j, p * m + j - 1};
      const vtkIdType b[3] = {i * m + j - 1, i * m + j, p * m + j - 1};
      triangles->InsertNextCell(3, a);
      triangles->InsertNextCell(3, b);
      if (j == m - 1) {
        const vtkIdType c[3] = {top, p * m + m - 1, i * m + m - 1};
        triangles->InsertNextCell(3, c);
      }
    }
  }
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  SetWorkMesh(mesh);
}

void xAbutmentParametric::GetInsertDirection(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = float(InsDir()[k]);
}

void xAbutmentParametric::GetInsertionDirection(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = InsDir()[k];
}

void xAbutmentParametric::GetOrigin(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = origin[k];
}

vtkPoints* xAbutmentParametric::GetRing(int index) const {
  return index >= 0 && index < GetRingCount() ? rings[size_t(index)].Get() : nullptr;
}

xSplineInterpolation* xAbutmentParametric::GetRingCurve(int index) const {
  return index >= 0 && index < GetRingCount() ? curves[size_t(index)].Get() : nullptr;
}

// Control position i on the rim is the curve at i / 10, so i = 3 is evaluated at 0.3. A rim
// without points gives (0, 0, 0).
void xAbutmentParametric::EvaluateBottomRing(int i, double out[3]) const {
  float p[3] = {0.f, 0.f, 0.f};
  if (!curves.empty() && rings[0]->GetNumberOfPoints() > 0)
    curves[0]->Evaluate(float(i) / float(kControlPointsPerRing), p);
  for (int k = 0; k < 3; ++k) out[k] = p[k];
}

// Samples are kept until a coordinate of the ring differs from the copy taken with them, so a
// change is noticed without a modification time. The curve still has to be marked first, or old
// positions could be kept under the new points. The reference leads to the kept vector, which a
// later call for the same ring may rewrite.
const std::vector<std::array<float, 3>>& xAbutmentParametric::GetRingSamples(int index) const {
  static const std::vector<std::array<float, 3>> none;
  if (index < 0 || index >= GetRingCount()) return none;
  RingSamples& kept = ringSamples[size_t(index)];
  vtkPoints* ring = rings[size_t(index)];
  const vtkIdType n = ring->GetNumberOfPoints();
  bool same = kept.samples.size() == size_t(kMeridianCount) && kept.points.size() == size_t(3 * n);
  for (vtkIdType k = 0; same && k < n; ++k) {
    double p[3];
    ring->GetPoint(k, p);
    same = p[0] == kept.points[size_t(3 * k)] && p[1] == kept.points[size_t(3 * k + 1)] &&
           p[2] == kept.points[size_t(3 * k + 2)];
  }
  if (same) return kept.samples;
  kept.points.resize(size_t(3 * n));
  for (vtkIdType k = 0; k < n; ++k) ring->GetPoint(k, &kept.points[size_t(3 * k)]);
  kept.samples.assign(size_t(kMeridianCount), {0.f, 0.f, 0.f});
  // A ring without points has no curve: its samples stay at the origin.
  if (n > 0)
    for (int i = 0; i < kMeridianCount; ++i)
      curves[size_t(index)]->Evaluate(float(i) / float(kMeridianCount), kept.samples[size_t(i)].data());
  return kept.samples;
}

float xAbutmentParametric::GetBottomRadius() const {
  if (rings.empty()) return 0.f;
  // The radius of the circle with the rim's length, L / (2 pi): a length of 12.566 gives about 2.
  return float(0.5 * PolylineLength(rings[0], false) / vtkMath::Pi());
}

void xAbutmentParametric::GetMidHeightPoint(double out[3]) const {
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  vtkPolyData* tempMesh = GetWorkMesh();
  const vtkIdType n = tempMesh && tempMesh->GetPoints() ? tempMesh->GetNumberOfPoints() : 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    tempMesh->GetPoint(i, p);
    // Height of the point over origin along the insertion axis, which counts on InsDir() having
    // unit length. Heights from 0 to 6 give the point 3 above origin; with no mesh points the
    // result is origin itself.
    const double h = (p[0] - origin[0]) * InsDir()[0] + (p[1] - origin[1]) * InsDir()[1] + (p[2] - origin[2]) * InsDir()[2];
    low = std::min(low, h);
    high = std::max(high, h);
  }
  const double mid = n > 0 ? 0.5 * (low + high) : 0.0;
  for (int k = 0; k < 3; ++k) out[k] = origin[k] + mid * InsDir()[k];
}

void xAbutmentParametric::GetLowestTopMidpoint(vtkPoints* ring, double out[3]) const {
  float c[3];
  ComputePointsCentroid(ring, c);
  for (int k = 0; k < 3; ++k) out[k] = c[k];
  if (!ring || ring->GetNumberOfPoints() < kControlPointsPerRing) return;
  double lowest = std::numeric_limits<double>::max();
  // Control points i and i + 5 face each other, so five pairs cover the ring. The result is the
  // middle of the pair that lies lowest along the insertion axis; a ring with fewer than ten
  // points keeps the centroid.
  const int half = kControlPointsPerRing / 2;
  for (int i = 0; i < half; ++i) {
    double a[3], b[3], mid[3];
    ring->GetPoint(i, a);
    ring->GetPoint(i + half, b);
    for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (a[k] + b[k]);
    const double h = (mid[0] - c[0]) * InsDir()[0] + (mid[1] - c[1]) * InsDir()[1] + (mid[2] - c[2]) * InsDir()[2];
    if (h < lowest) {
      lowest = h;
      for (int k = 0; k < 3; ++k) out[k] = mid[k];
    }
  }
}

// Splits p - centre into its part along the axis and the rest; the rest, normalised, is radial,
// and the tangent is axis x radial. The return value is the tangent's length before it was
// normalised.
double xAbutmentParametric::RadialFrame(const double p[3], const double centre[3], double radial[3],
                                        double tangent[3]) const {
  double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  const double along = vtkMath::Dot(d, InsDir());
  for (int k = 0; k < 3; ++k) radial[k] = d[k] - along * InsDir()[k];
  // A point on the axis has no radial direction of its own, so the frame's X direction stands in
  // and the tangent stays defined.
  if (vtkMath::Normalize(radial) < 1e-12)
    for (int k = 0; k < 3; ++k) radial[k] = InsDirPer()[k];
  vtkMath::Cross(InsDir(), radial, tangent);
  return vtkMath::Normalize(tangent);
}

void xAbutmentParametric::GetTopCentre(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (HasTempMesh()) GetWorkMesh()->GetPoint(GetWorkMesh()->GetNumberOfPoints() - 1, out);
}

// axis, radialOut and tangent are filled in for both kinds; radial only selects what direction
// becomes: the outward direction, or the insertion axis tilted about the tangent by the abutment's
// angle.
void xAbutmentParametric::GetControlDirection(int i, double direction[3], bool radial, double axis[3],
                                              double radialOut[3], double tangent[3]) const {
  double p[3], c[3];
  EvaluateBottomRing(i, p);
  GetTopCentre(c);
  RadialFrame(p, c, radialOut, tangent);
  for (int k = 0; k < 3; ++k) axis[k] = InsDir()[k];
  if (radial) {
    for (int k = 0; k < 3; ++k) direction[k] = radialOut[k];
    return;
  }
  // A quaternion holds half the turn: an angle of 10 degrees gives a half of -5 degrees, and an
  // angle of 0 leaves the axis as it is.
  const double half = -0.5 * GetAngleRadians();
  const double q[4] = {std::cos(half), std::sin(half) * tangent[0], std::sin(half) * tangent[1],
                       std::sin(half) * tangent[2]};
  float v[3] = {float(InsDir()[0]), float(InsDir()[1]), float(InsDir()[2])};
  RotatePointByQuaternion(q, v);
  for (int k = 0; k < 3; ++k) direction[k] = v[k];
}

// Constrains one ring after an edit and marks the curves, but leaves the grid alone, so several
// rings can be refitted before one Rebuild. Ring 0 is refused, as the rim comes from the bottom.
bool xAbutmentParametric::RefitRing(int ring) {
  if (ring < 1 || ring >= GetRingCount() || !HasTempMesh()) return false;
  ConstrainRing(ring);
  MarkRingsModified();
  return true;
}

bool xAbutmentParametric::Rebuild() {
  if (!HasTempMesh()) return false;
  // The rings may have been written point by point: their curves must sample them afresh.
  MarkRingsModified();
  UpdateMesh();
  PushMeshToObject();
  return true;
}

bool xAbutmentParametric::RebuildAfterRingEdit(int ring) { return RefitRing(ring) && Rebuild(); }

// The label gets its own world copy, so later point edits in the work mesh do not show on it until
// the next push.
void xAbutmentParametric::PushMeshToObject() {
  if (xMeshLabel* label = GetAbutmentMesh(); label && HasTempMesh()) {
    vtkNew<vtkPolyData> world;
    GetWorkLabel()->GetWorldMesh(world);
    label->SetMesh(world, true);
  }
}

// The new label starts as a copy of the bottom's document mesh, or of the merged crown when that
// one is gone, and then takes its own id, kind, colour, undercut and surface. It is returned
// without being added to the document here. Null when the document, bottom, grid, reference or
// source is missing.
std::shared_ptr<xMeshLabel> xAbutmentParametric::CreateAbutmentLabel() {
  xDocument* document = GetDocument();
  const xMeshLabel* reference = GetReferenceMesh();
  const xReconstructionBottom* bottom = GetBottom();
  if (!document || !bottom || !HasTempMesh() || !reference) return nullptr;
  const xMeshLabel* source = FindDocumentMesh(bottom->CreatedId);
  if (!source) source = FindDocumentMesh(mergedCrownId >= 0 ? mergedCrownId : bottom->MergedId);
  if (!source) return nullptr;
  auto object = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  object->SetKind(GetObjectKind());
  object->ResetColor();
  double dir[3];
  reference->GetUndercutDir(dir);
  object->SetUndercutDir(dir);
  if (const double* undercutOrigin = reference->GetUndercutOrigin()) object->SetUndercutOrigin(undercutOrigin);
  SetInsertionFrame(dir);
  vtkPolyData* shrunk = GetShrinkedMesh();
  GetWorkLabel()->GetWorldMesh(shrunk);
  // The body keeps at least the bottom's minimal thickness.  A union needs a closed body, and the
  // grid is open along its rim: it is closed onto the bottom first, and when the union fails the
  // body stays as designed, or as the sound body its join with the bottom gave.
  if (bottom->GetMinimalThicknessMesh()) {
    vtkNew<vtkPolyData> top;
    // The join works on a copy, so the shrunk body still holds the plain design if no union comes
    // about.
    top->DeepCopy(shrunk);
    vtkNew<vtkPolyData> closed, outside;
    // A join that crosses itself, as a core sunk through a tall post's walls gives, no union takes:
    // the body outside the bottom is united instead.  When the layer misses that body, it still
    // stays if it was the sound body taken for the join (see MergeSoundWithBottom); otherwise the
    // core stays as designed.
    const BottomJoin join = MergeSoundWithBottom(top, closed, outside);
    if (join != BottomJoin::None) {
      // The part outside the bottom is preferred when it has any polygons; the closed join is used
      // otherwise.
      vtkPolyData* body = outside->GetNumberOfPolys() > 0 ? outside.Get() : closed.Get();
      if (bottom->AddMinimalThickness(body, true) || join == BottomJoin::Outside) shrunk->DeepCopy(body);
    }
  }
  object->SetMesh(shrunk, true);
  TellIfTopMostlyCut();
  return object;
}

void xAbutmentParametric::FinishMesh() {
  if (!GetAbutmentMesh() || !HasTempMesh()) return;
  // A record from before the shrunk body was kept shows the grid itself.
  if (GetShrinkedMesh()->GetNumberOfPoints() == 0) GetWorkLabel()->GetWorldMesh(GetShrinkedMesh());
  UpdateFromShrinked();
  TellIfTopMostlyCut();
}

vtkTransform* xAbutmentParametric::GetTransform(bool skip) const {
  return skip ? nullptr : GetWorkLabel()->GetTransform();
}

void xAbutmentParametric::SetTransform(vtkTransform* transform, int flag) {
  // With another flag, or without a transform, the placement stays as it is, but the change is
  // still reported.
  if (flag == 0 && transform) GetWorkLabel()->SetTransform(transform->GetMatrix());
  CallTransformChanged(flag);
}

// The middle of the box in the work mesh's own coordinates, without the label's transform;
// GetMeshCenter measures the abutment's label in world coordinates instead.
void xAbutmentParametric::GetCenter(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (!HasTempMesh()) return;
  double bounds[6];
  GetWorkMesh()->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) out[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
}

void xAbutmentParametric::Regenerate() {
  InitializeShape();
  PushMeshToObject();
}


// Returns false and leaves out untouched when there is no label or its mesh has no points.
bool xAbutmentParametric::GetMeshCenter(double out[3]) const {
  const xMeshLabel* label = GetAbutmentMesh();
  if (!label) return false;
  vtkNew<vtkPolyData> world;
  label->GetWorldMesh(world);
  if (world->GetNumberOfPoints() == 0) return false;
  double bounds[6];
  world->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) out[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
  return true;
}

QDomElement xAbutmentParametric::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(GetElementName());
  parent.appendChild(element);
  xAbutmentBase::WriteData(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("MergedCrownId"), &mergedCrownId, 1);
  WriteArray32(doc, element, QStringLiteral("Origin"), origin, 3);
  // The ring points are appended to the project's data and the element keeps just their 64-bit
  // offset, so without a project no rings are written. Idx names the ring, which frees the reader
  // from relying on the order of the elements.
  if (project && HasTempMesh()) {
    QDomElement container = doc.createElement(QStringLiteral("ControlSplinesPts"));
    element.appendChild(container);
    for (int i = 0; i < GetRingCount(); ++i) {
      const std::int64_t offset = project->AppendPoints(rings[size_t(i)]);
      WriteArray64(doc, container, QStringLiteral("ControlSplinePts"), &offset, 1)
          .setAttribute(QStringLiteral("Idx"), QString::number(i));
    }
  }
  return element;
}

bool xAbutmentParametric::ReadRings(const QDomElement& element, xLoadProject* project) {
  // The offsets mean nothing without a project, so the rings are passed over and the rest of the
  // record can still be read.
  if (!project) return true;
  for (QDomElement child = element.firstChildElement(QStringLiteral("ControlSplinePts")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("ControlSplinePts"))) {
    bool ok = false;
    const int index = child.attribute(QStringLiteral("Idx")).toInt(&ok);
    // A ring index this kind does not have is skipped.
    if (!ok || index < 0 || index >= GetRingCount()) continue;
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    if (!project->ReadPointsAt(child, points)) return false;
    // The control rings hold their ten points and the rim at least three, or the ring is not
    // taken (the edits index them by control point).
    const vtkIdType count = points->GetNumberOfPoints();
    if (index > 0 ? count != kControlPointsPerRing : count < 3) {
      if (xCADLog* log = GetCADLog())
        log->Write("AbutmentParametric: ring " + std::to_string(index) + " of " + std::to_string(count) +
                   " points skipped");
      continue;
    }
    // Copied into the existing ring object, since its curve was given that one. The curve is
    // marked here for ring 0 as well, which MarkRingsModified leaves out.
    rings[size_t(index)]->DeepCopy(points);
    rings[size_t(index)]->Modified();
    curves[size_t(index)]->Modified();
  }
  return true;
}

// Handles one element by its tag and passes the ones it does not know to the base class. A false
// return means that a value could not be read.
bool xAbutmentParametric::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // Read aside first: a short value leaves the field as it was.
  if (tag == QLatin1String("MergedCrownId")) {
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    mergedCrownId = id;
    return true;
  }
  if (tag == QLatin1String("Origin")) {
    float o[3];
    if (!ReadValues(element, o, 3, 4)) return false;
    std::copy(o, o + 3, origin);
    return true;
  }
  if (tag == QLatin1String("ControlSplinesPts")) return ReadRings(element, project);
  // The keys of records written before the abutment base held them.
  if (tag == QLatin1String("ObjectId")) {
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    SetShrinkedId(id);
    return true;
  }
  if (tag == QLatin1String("InsertDirection")) {
    float direction[3];
    if (!ReadValues(element, direction, 3, 4)) return false;
    // Stored as floats but widened here, because the insertion frame is set from doubles.
    const double d[3] = {direction[0], direction[1], direction[2]};
    SetInsertionFrame(d);
    return true;
  }
  if (tag == QLatin1String("TempMesh")) {
    vtkNew<vtkPolyData> mesh;
    // The mesh data is read through the project, so without one this element fails, unlike the
    // rings, which are skipped.
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    SetWorkMesh(mesh);
    return true;
  }
  const bool read = xAbutmentBase::ReadData(element, project);
  // A work label read from the record is as quiet as the one the constructor made.
  if (read && tag == QLatin1String("MeshLabel")) GetWorkLabel()->SetMeshReactionEnabled(false);
  return read;
}
