// Before any Qt header: TBB names a member "emit", which Qt defines as a macro.
#include <vtkSMPTools.h>

#include "xAbutmentShrink.h"

#include "RunCarveBoolean.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCurveCone.h"
#include "xCutSelection.h"
#include "xDeformedMesh.h"
#include "xDocument.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xProfileCorners.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xReconstructionBottom.h"
#include "xRoundConnect.h"
#include "xSaveProject.h"
#include "xUndoManager.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// SetTransform and the PlaneTransform branch of ReadData refuse a matrix that fails this test,
// because one NaN or infinite element would spread into every point and direction computed through
// the frame.
bool IsFinite(const vtkMatrix4x4* matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(matrix->GetElement(i, j))) return false;
  return true;
}

// A magnitude of 1e37 or more stands for "no limit": 12.5 is a set bound, 1e38 is not. NaN fails
// the comparison too, so it also counts as unset and cannot reach the clamps in ConstrainPlane.
bool IsSet(float bound) { return std::abs(bound) < 1e37f; }

// Exactly one float32 (or one byte) from an array element.
template <class T>
bool ReadOne(const QDomElement& element, T& target) {
  // The value is read into a local first, so a failed read leaves the target with what it held
  // before.
  T value{};
  if (!xSerialize::ReadValues(element, &value, 1, int(sizeof(T)))) return false;
  target = value;
  return true;
}

// Writes only the 64-bit value the project returned when it appended the bulk data; the images and
// points themselves do not go into the XML.
void WriteOffset(QDomDocument& doc, QDomElement& parent, const QString& name, std::int64_t offset) {
  xSerialize::WriteArray64(doc, parent, name, &offset, 1);
}

constexpr int kConeSamples = 5000;

// An open float copy of a line set's loop: the points of its first polyline in order (all its
// points in order without lines), a repeated closing point dropped.
vtkSmartPointer<vtkPoints> OpenLoopOf(vtkPolyData* lines) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  // Missing input gives an empty loop, never null, so callers need only check the point count.
  if (!lines || !lines->GetPoints()) return loop;
  vtkCellArray* cells = lines->GetLines();
  if (cells && cells->GetNumberOfCells() > 0) {
    vtkNew<vtkIdList> ids;
    // Only the first cell is used. Callers whose line set may hold several lines
    // (TrimAtCutSurface, AppendBottomBand) therefore reduce it with KeepLongestOrShortestLine
    // first.
    cells->GetCellAtId(0, ids);
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
  } else {
    for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); ++i) loop->InsertNextPoint(lines->GetPoint(i));
  }
  // A repeated end point would count twice, for example in the mean RebuildCone takes. Callers
  // that need a closed loop close it again themselves with ClosePointLoop.
  if (IsPointLoopClosed(loop)) OpenPointLoop(loop);
  return loop;
}

void LogShrink(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write("AbutmentShrink: " + text);
}

// G at the continuous grid position (e, f) of a 1 x dy x dz slice: bilinear inside, the nearest
// sample (clamped) on the rim and on grid lines.
double SampleSlice(const double* g, int dy, int dz, double e, double f) {
  // The strict limits keep e0 + 1 and f0 + 1 inside the slice, so the four reads below never leave
  // the array.
  const bool inside = e > 0 && e < dy - 1 && f > 0 && f < dz - 1;
  if (inside && e != std::floor(e) && f != std::floor(f)) {
    const int e0 = int(std::floor(e)), f0 = int(std::floor(f));
    const double a = e - e0, b = f - f0;
    const double g00 = g[e0 + f0 * dy], g10 = g[e0 + 1 + f0 * dy];
    const double g01 = g[e0 + (f0 + 1) * dy], g11 = g[e0 + 1 + (f0 + 1) * dy];
    // Example: e = 2.25, f = 3.5 gives a = 0.25, b = 0.5, so g00 and g01 weigh 0.375 each and g10
    // and g11 0.125 each.
    return (1 - b) * ((1 - a) * g00 + a * g10) + b * ((1 - a) * g01 + a * g11);
  }
  // A position outside the grid takes the border sample: e = -3.2 rounds to -3 and is clamped to
  // 0. Projected points can land out there, so the clamp is needed.
  const long ie = std::clamp(std::lround(e), 0L, long(dy - 1));
  const long jf = std::clamp(std::lround(f), 0L, long(dz - 1));
  return g[ie + jf * dy];
}

}  // namespace

xAbutmentShrink::xAbutmentShrink(xReconstructionBottom* bottom, xPillar* linkedPillar)
    : xAbutmentBase(bottom, -1),
      pillar(linkedPillar),
      planeTransform(vtkSmartPointer<vtkTransform>::New()),
      bottomBoundaryEdges(vtkSmartPointer<vtkPolyData>::New()),
      shrinkVolume(vtkSmartPointer<vtkImageData>::New()),
      cutVolume(vtkSmartPointer<vtkImageData>::New()),
      deformationPoints(vtkSmartPointer<vtkPoints>::New()) {
  // With post-multiplication, later Translate and Rotate calls act after the matrix already held,
  // that is in world coordinates; ConstrainPlane relies on this order.
  planeTransform->PostMultiply();
  // The insertion direction is local -X. GetAxisDirection, GetPlaneNormal, the quarter turn in
  // FindDeformationPoints and the cut mode in TrimAtCutSurface assume the same direction, so they
  // must change together.
  const double insertion[3] = {-1, 0, 0};
  SetInsertionFrame(insertion);
}

xAbutmentShrink::~xAbutmentShrink() {
  // Undo records refer to this object by address, so they are removed before it goes.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

// With plane set this is the cutting plane's own transform, otherwise the work label's. The object
// is handed out itself, not a copy, so changing it moves the plane or the body without a
// SetTransform callback.
vtkTransform* xAbutmentShrink::GetTransform(bool plane) const {
  return plane ? planeTransform.Get() : GetWorkLabel()->GetTransform();
}

void xAbutmentShrink::SetTransform(vtkTransform* source, int index) {
  // A null or non-finite source changes nothing, and the callback is not called either.
  if (!source || !IsFinite(source->GetMatrix())) return;
  if (index != 0)
    planeTransform->SetMatrix(source->GetMatrix());
  else
    GetWorkLabel()->SetTransform(source->GetMatrix());
  // Called after the matrix is stored, so a listener that asks for the transform already gets the
  // new one.
  CallTransformChanged(index);
}

// The result is the image of the local origin (0, 0, 0), not the middle of the mesh. A linked
// pillar's total transform takes precedence over the work label's.
void xAbutmentShrink::GetCenter(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (pillar) {
    pillar->GetTotalTransform()->TransformPoint(out, out);
    return;
  }
  GetWorkLabel()->GetTransform()->TransformPoint(out, out);
}

std::shared_ptr<xMeshLabel> xAbutmentShrink::CreateResultLabel() {
  xDocument* document = GetDocument();
  xReconstructionBottom* bottom = GetBottom();
  const xMeshLabel* merged = bottom ? bottom->GetMergedMesh() : nullptr;
  const xMeshLabel* screwAccess = GetScrewAccessMesh();
  if (!document || !merged || !screwAccess) return nullptr;
  // A deformed mesh takes precedence over the plain work mesh, so the sculpted shape is what gets
  // published.
  vtkPolyData* local = deformedMesh ? deformedMesh->GetMesh() : GetWorkMesh();
  if (!local || local->GetNumberOfPolys() == 0) return nullptr;
  // This is the base's own mesh, overwritten on each call; the working mesh stays in its local
  // frame.
  vtkPolyData* shrunk = GetShrinkedMesh();
  shrunk->DeepCopy(local);
  // Triangles refer to points by index, so replacing the points in the same order moves the body
  // to the world and leaves its topology alone.
  vtkNew<vtkPoints> world;
  GetWorkLabel()->GetTransform()->TransformPoints(local->GetPoints(), world);
  shrunk->SetPoints(world);
  // The body is open along its lower boundary until it is closed onto the bottom.
  bottom->AddMinimalThickness(shrunk, true, true);
  // The label starts as a copy of the merged mesh's label under a new id; the kind, colour,
  // undercut and mesh set below replace what must not be inherited.
  auto label = std::make_shared<xMeshLabel>(*merged, document->NextObjectId());
  label->SetKind(kShrinkedKind);
  label->ResetColor();
  double dir[3];
  screwAccess->GetUndercutDir(dir);
  label->SetUndercutDir(dir);
  // Without an origin on the screw-access object, the one copied from the merged label stays.
  if (const double* origin = screwAccess->GetUndercutOrigin()) label->SetUndercutOrigin(origin);
  label->SetMesh(shrunk, true);
  return label;
}

void xAbutmentShrink::GetAxisDirection(double out[3]) const {
  const double local[3] = {-1, 0, 0};
  // TransformVector leaves out the translation, and normalising removes any scale in the frame, so
  // the result is a pure unit direction.
  GetWorkLabel()->GetTransform()->TransformVector(local, out);
  vtkMath::Normalize(out);
}

void xAbutmentShrink::GetPlaneNormal(double out[3]) const {
  const double local[3] = {-1, 0, 0};
  planeTransform->TransformVector(local, out);
  vtkMath::Normalize(out);
}

void xAbutmentShrink::GetPlaneOrigin(double out[3]) const {
  const double local[3] = {0, 0, 0};
  // The plane passes through the image of its local origin, so the translation part of
  // planeTransform is its position.
  planeTransform->TransformPoint(local, out);
}

// Keeps two limits in order: first the tilt against the insertion axis, then the plane's local x.
// The tilt step turns the plane about its own origin, so o, read before it, is still valid for the
// second step.
void xAbutmentShrink::ConstrainPlane() {
  double u[3], v[3], o[3];
  GetAxisDirection(u);
  GetPlaneNormal(v);
  GetPlaneOrigin(o);
  const double phi = vtkMath::AngleBetweenVectors(u, v);
  planeTransform->PostMultiply();
  if (phi > kMaxPlaneTilt) {
    double axis[3];
    // Turning about v x u by a positive angle carries the normal v toward the axis u; the reverse
    // product would tilt it further away.
    vtkMath::Cross(v, u, axis);
    if (vtkMath::Norm(axis) == 0.0) {
      // Opposite directions: any axis across the normal turns it back.
      vtkMath::Perpendiculars(v, axis, nullptr, 0.0);
    }
    vtkMath::Normalize(axis);
    planeTransform->Translate(-o[0], -o[1], -o[2]);
    // Only the excess is turned back, which leaves the plane at the limit. With a limit of 0.5 rad
    // and a tilt of 0.7, it turns by 0.2 rad, about 11.5 degrees.
    planeTransform->RotateWXYZ(vtkMath::DegreesFromRadians(phi - kMaxPlaneTilt), axis);
    planeTransform->Translate(o[0], o[1], o[2]);
  }
  // An unset bound would move the plane out of the scene: only set bounds clamp.
  if (!IsSet(MinXBoundary) && !IsSet(MaxXBoundary)) return;
  double local[3];
  GetWorkLabel()->GetTransformInv()->TransformPoint(o, local);
  double x = local[0];
  // MinXBoundary caps x from above and MaxXBoundary holds it from below. With 5 and 2, x = 7
  // becomes 5 and x = 1 becomes 2. When the two contradict each other, the second line wins.
  if (IsSet(MinXBoundary)) x = std::min(x, double(MinXBoundary));
  if (IsSet(MaxXBoundary)) x = std::max(x, double(MaxXBoundary));
  // An unchanged x means the plane is within its bounds; returning here avoids a needless
  // translation with its rounding.
  if (x == local[0]) return;
  local[0] = x;
  double clamped[3];
  GetWorkLabel()->GetTransform()->TransformPoint(local, clamped);
  // Only local x was changed, so this world offset slides the plane along the body's own X axis
  // and keeps its tilt.
  planeTransform->Translate(clamped[0] - o[0], clamped[1] - o[1], clamped[2] - o[2]);
}

void xAbutmentShrink::RebuildCone() {
  vtkSmartPointer<vtkPoints> loop = OpenLoopOf(bottomBoundaryEdges);
  // Without a usable loop the old cone is dropped, and BuildWorkVolume then works without the
  // taper.
  if (loop->GetNumberOfPoints() < 3) {
    cone.reset();
    return;
  }
  double maxX = -std::numeric_limits<double>::max(), mean[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    // The centre takes the largest x but the mean y and z: points at x = 0, 1 and 2 give a centre
    // at x = 2, not 1.
    maxX = std::max(maxX, p[0]);
    for (int k = 1; k < 3; ++k) mean[k] += p[k];
  }
  const double n = double(loop->GetNumberOfPoints());
  const float centre[3] = {float(maxX), float(mean[1] / n), float(mean[2] / n)};
  // Closed only after the mean is taken, so that the first point is not weighted twice.
  ClosePointLoop(loop);
  cone = std::make_shared<xCurveCone>(centre, loop, kConeSamples);
}

// Samples the signed distance to the cone's curve on the plane x = cone centre, over the volume's
// own y-z grid, so BuildWorkVolume can look values up instead of measuring the curve for every
// voxel. Needs a cone.
vtkSmartPointer<vtkImageData> xAbutmentShrink::BuildSliceImage(vtkImageData* volume) const {
  int dims[3];
  double origin[3], spacing[3];
  volume->GetDimensions(dims);
  volume->GetOrigin(origin);
  volume->GetSpacing(spacing);
  auto slice = vtkSmartPointer<vtkImageData>::New();
  slice->SetDimensions(1, dims[1], dims[2]);
  slice->SetOrigin(cone->GetCentre()[0], origin[1], origin[2]);
  slice->SetSpacing(spacing);
  slice->AllocateScalars(VTK_DOUBLE, 1);
  double* g = static_cast<double*>(slice->GetScalarPointer());
  const int dy = dims[1];
  const double x = cone->GetCentre()[0];
  const xCurveCone& curve = *cone;
  vtkSMPTools::For(0, vtkIdType(dims[1]) * dims[2], [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType f = begin; f < end; ++f) {
      // The flat index runs along y first: with dy = 10, f = 37 is y index 7 and z index 3.
      const double p[3] = {x, origin[1] + double(f % dy) * spacing[1], origin[2] + double(f / dy) * spacing[2]};
      const double d = curve.DistanceToCurve(p);
      // The sign comes from the radial distance, so values are negative where it is negative, the
      // same convention as the shrink volume.
      g[f] = curve.RadialDistance(p) < 0 ? -d : d;
    }
  });
  return slice;
}

vtkSmartPointer<vtkImageData> xAbutmentShrink::BuildWorkVolume() const {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  // Work is done on a copy: shrinkVolume stays as the source, so a later shrink with other values
  // does not build on this one.
  volume->DeepCopy(shrinkVolume);
  vtkDataArray* scalars = volume->GetPointData()->GetScalars();
  // The plane in the local frame.
  double n[3], q0[3];
  {
    double worldN[3], worldQ[3];
    GetPlaneNormal(worldN);
    GetPlaneOrigin(worldQ);
    vtkTransform* toLocal = GetWorkLabel()->GetTransformInv();
    toLocal->TransformVector(worldN, n);
    toLocal->TransformPoint(worldQ, q0);
    vtkMath::Normalize(n);
  }
  int dims[3];
  double origin[3], spacing[3];
  volume->GetDimensions(dims);
  volume->GetOrigin(origin);
  volume->GetSpacing(spacing);
  vtkSmartPointer<vtkImageData> slice;
  // The slice exists exactly when the cone does, so g is non-null wherever taper is.
  if (cone) slice = BuildSliceImage(volume);
  const double* g = slice ? static_cast<const double*>(slice->GetScalarPointer()) : nullptr;
  const xCurveCone* taper = cone.get();
  const double r = values.TopRadius;
  const double s = values.ShrinkValue;
  const bool flat = values.FlatTop;
  const vtkIdType dx = dims[0], dxy = vtkIdType(dims[0]) * dims[1];
  // Every voxel reads and writes only itself.
  vtkSMPTools::For(0, volume->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType h = begin; h < end; ++h) {
      double value = scalars->GetComponent(h, 0);
      // Negative values are the inside of the body. Everything else is flattened to 0, which lies
      // above the extraction level -ShrinkValue for a positive shrink.
      if (value >= 0) {
        scalars->SetComponent(h, 0, 0.0);
        continue;
      }
      const double p[3] = {origin[0] + double(h % dx) * spacing[0], origin[1] + double((h / dx) % dims[1]) * spacing[1],
                           origin[2] + double(h / dxy) * spacing[2]};
      if (taper) {
        double q[3] = {p[0], p[1], p[2]};
        // A voxel the cone puts at or beyond its surface is set outside, whatever the volume said.
        if (taper->Project(p, q) >= 0) {
          scalars->SetComponent(h, 0, 0.0);
          continue;
        }
        // Converts the projected point to grid units: with origin -10 and spacing 0.2, y = -7
        // gives e = 15.
        const double e = (q[1] - origin[1]) / spacing[1], f = (q[2] - origin[2]) / spacing[2];
        // The larger of two such distances is the intersection of their solids, so the taper can
        // only remove material.
        value = std::max(value, SampleSlice(g, dims[1], dims[2], e, f));
      }
      if (flat) {
        // L is the signed distance from the plane along its normal, positive on the side to be cut
        // off.
        const double L = (p[0] - q0[0]) * n[0] + (p[1] - q0[1]) * n[1] + (p[2] - q0[2]) * n[2];
        const double M = L - spacing[0] / 2;
        // Rounds the edge of the flat top: the addition grows from 0 at M = -r to r at M = 0. With
        // r = 1 and M = -0.4 it is 1 - sqrt(1 - 0.36) = 0.2. The inner max keeps rounding errors
        // from giving a negative root.
        if (r > 0 && -r <= M && M <= 0) value += r - std::sqrt(std::max(0.0, r * r - (M + r) * (M + r)));
        // Subtracting s puts the cut on the plane itself once the surface is taken at -s. With s =
        // 0.1, L = 0 gives -0.1, exactly the level, and L = 0.05 gives -0.05, which is outside.
        value = std::max(value, L - s);
      }
      scalars->SetComponent(h, 0, value);
    }
  });
  return volume;
}

bool xAbutmentShrink::TrimAtCutSurface(vtkPolyData* surface, vtkPolyData* cutSurface) {
  // True means the surface can be used, trimmed or with nothing to trim; only a failed boolean
  // returns false.
  if (!cutSurface || cutSurface->GetNumberOfPolys() == 0) return true;
  vtkNew<vtkPolyData> split;
  vtkNew<vtkPolyData> crossing;
  const BooleanResult outcome =
      RunCarveBoolean(surface, cutSurface, split, crossing, 5, false, "Cut Shrinked", false, false, nullptr, true);
  if (!outcome.ok) {
    LogShrink("the cut failed: " + outcome.message);
    return false;
  }
  // Surfaces that do not cross leave nothing to trim.
  if (crossing->GetNumberOfPoints() == 0 || crossing->GetNumberOfLines() == 0) return true;
  // The crossing may hold several lines, while the cut takes one loop.
  KeepLongestOrShortestLine(crossing, false);
  vtkSmartPointer<vtkPoints> loop = OpenLoopOf(crossing);
  ClosePointLoop(loop);
  // Mode 5: the part reaching furthest along the insertion direction (-x) is the body.
  xCutSelection cut(split, split, nullptr, loop, 5);
  cut.CutMeshInsideLoop(false);
  surface->DeepCopy(split);
  return true;
}

bool xAbutmentShrink::CutByCutVolume(vtkPolyData* surface) const {
  vtkDataArray* data = cutVolume->GetPointData()->GetScalars();
  // No cut volume is a normal state and leaves the surface as it is.
  if (!data || cutVolume->GetNumberOfPoints() == 0) return true;
  // The smaller of the two values is the level, but never below kLowestCutLevel. BottomRadius 0.5
  // and ShrinkValue 0.3 give 0.3, as long as that lowest level is smaller.
  const float level = std::max(std::min(values.BottomRadius, values.ShrinkValue), kLowestCutLevel);
  vtkNew<vtkPolyData> cutSurface;
  if (!ExtractIsoSurface(cutVolume, level, cutSurface)) return true;
  // The same flip and clean that ComputeShrink gives the body, so both surfaces enter the boolean
  // with matching orientation.
  FlipTriangles(cutSurface);
  CleanMesh(cutSurface, cutSurface, false, false, false, "Mesh Clean");
  return TrimAtCutSurface(surface, cutSurface);
}

void xAbutmentShrink::AppendBottomBand(vtkPolyData* surface) const {
  vtkSmartPointer<vtkPoints> bottom = OpenLoopOf(bottomBoundaryEdges);
  // Each early return in this method leaves the surface without a band; none of them makes the
  // shrink fail.
  if (bottom->GetNumberOfPoints() < 3) return;
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(surface, rims);
  if (rims->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(rims, false);
  vtkSmartPointer<vtkPoints> rim = OpenLoopOf(rims);
  if (rim->GetNumberOfPoints() < 3) return;
  double dir[3], per[3];
  GetInsDir(dir);
  GetInsDirPer(per);
  const float axis[3] = {float(dir[0]), float(dir[1]), float(dir[2])};
  const float reference[3] = {float(per[0]), float(per[1]), float(per[2])};
  std::vector<vtkPoints*> loops{rim, bottom};
  // Both loops must run the same way round before they are closed and paired, otherwise the band
  // between them would twist.
  OrientLoopsInPlane(loops, nullptr, axis, reference, false, true);
  ClosePointLoop(rim);
  ClosePointLoop(bottom);
  // Point i of the rim faces point i of the boundary at the same relative length.
  ResampleLikeSequence(rim, bottom, false, axis, nullptr);
  vtkNew<vtkPolyData> band;
  xRoundConnect connect(band, rim, bottom, axis, values.BottomRadius, kBandSegments);
  connect.Build();
  if (band->GetNumberOfPolys() == 0) return;
  FlipTriangles(band);
  std::vector<vtkPolyData*> meshes{surface, band};
  AppendMeshes(meshes, surface, false, false, false);
}

void xAbutmentShrink::FindDeformationPoints(vtkPolyData* surface) {
  // The search wants the abutment's axis (local -X) as +Z: a quarter turn about y through the
  // centre of the body.
  double b[6], m[3];
  surface->GetBounds(b);
  for (int k = 0; k < 3; ++k) m[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  // Moving the centre m to the origin, turning and moving back keeps m fixed, so the turned body
  // stays where it was.
  upright->Translate(-m[0], -m[1], -m[2]);
  upright->RotateWXYZ(90, 0, 1, 0);
  upright->Translate(m);
  vtkNew<vtkPolyData> turned;
  turned->DeepCopy(surface);
  vtkNew<vtkPoints> turnedPoints;
  upright->TransformPoints(surface->GetPoints(), turnedPoints);
  turned->SetPoints(turnedPoints);
  vtkNew<vtkPolyData> reference;
  xReconstructionBottom* bottom = GetBottom();
  // Without a minimal-thickness body the search still runs, with an empty reference.
  if (const xMeshLabel* thickness = bottom ? bottom->GetMinimalThicknessMesh() : nullptr) {
    thickness->GetWorldMesh(reference);
    if (reference->GetPoints()) {
      vtkNew<vtkTransform> toUpright;
      toUpright->PostMultiply();
      // The reference is in world coordinates, so it goes to the local frame first and then takes
      // the same turn as the body. The order matters: concatenated the other way, the two would
      // not line up.
      toUpright->Concatenate(GetWorkLabel()->GetTransformInv()->GetMatrix());
      toUpright->Concatenate(upright->GetMatrix());
      vtkNew<vtkPoints> mapped;
      toUpright->TransformPoints(reference->GetPoints(), mapped);
      reference->SetPoints(mapped);
    }
  }
  vtkNew<vtkPoints> corners;
  FindProfileCorners(turned, reference, GetWorkLabel()->IsMaxilla(), corners);
  // From here on the transform undoes the turn, so it must come after both meshes are mapped; the
  // corners found return to the body's local frame.
  upright->Inverse();
  // TransformPoints appends to its output, so points of an earlier shrink would stay in the list
  // without this reset.
  deformationPoints->Reset();
  upright->TransformPoints(corners, deformationPoints);
}

// On false, out is untouched, but the stored values, the cone and the deformation points may
// already have changed.
bool xAbutmentShrink::ComputeShrink(const AbutmentShrinkValues& shrinkValues, vtkPolyData* out) {
  if (!GetDocument()) return false;
  values = shrinkValues;
  vtkDataArray* source = shrinkVolume->GetPointData()->GetScalars();
  if (!source || source->GetNumberOfComponents() != 1 || shrinkVolume->GetNumberOfPoints() == 0) return false;
  RebuildCone();
  // The angle is given in degrees and the cone gets radians: 6 becomes about 0.105. RebuildCone
  // makes a new cone each time, so the angle has to be set after it.
  if (cone) cone->SetAngle(values.ShrinkAngle * 0.017453292f);
  vtkSmartPointer<vtkImageData> volume = BuildWorkVolume();
  if (volume->GetScalarType() == VTK_DOUBLE) SmoothImageMasked(volume, 3, nullptr);
  vtkNew<vtkPolyData> surface;
  // An empty shrink keeps the work label's body: nothing would be left to show or sculpt.
  if (!ExtractIsoSurface(volume, -values.ShrinkValue, surface) || surface->GetNumberOfPolys() == 0) return false;
  FlipTriangles(surface);
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  // A failed cut keeps the work label's body rather than an untrimmed one.
  if (!CutByCutVolume(surface)) return false;
  // Searched after the trim and before the band is added, so the band affects neither the profile
  // nor the centre of the turn.
  FindDeformationPoints(surface);
  AppendBottomBand(surface);
  DecimateMesh(surface, surface, 0.5f, nullptr, false, "Mesh Simplify", 5.0f);
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  // Decimation and cleaning can still leave nothing, so the emptiness test is repeated before out
  // is written.
  if (surface->GetNumberOfPolys() == 0) return false;
  out->DeepCopy(surface);
  return true;
}

void xAbutmentShrink::TakeShrunkMesh(vtkPolyData* shrunk) {
  xMeshLabel* work = GetWorkLabel();
  work->SetMesh(shrunk, false);
  // Follows SetMesh because it concerns the boundary of the mesh just set.
  work->ProtectBoundary(false);
}

bool xAbutmentShrink::ApplyShrink(const AbutmentShrinkValues& shrinkValues) {
  vtkNew<vtkPolyData> shrunk;
  // Computing into a separate mesh first means a failed shrink leaves the work label's body as it
  // was.
  if (!ComputeShrink(shrinkValues, shrunk)) return false;
  TakeShrunkMesh(shrunk);
  return true;
}

QDomElement xAbutmentShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("AbutmentShrink"));
  parent.appendChild(element);
  // The base writes its keys inside this element, where ReadData hands unknown tags back to it.
  xAbutmentBase::WriteData(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("ShrinkValue"), &values.ShrinkValue, 1);
  WriteArray32(doc, element, QStringLiteral("ShrinkAngle"), &values.ShrinkAngle, 1);
  WriteArray32(doc, element, QStringLiteral("BottomRadius"), &values.BottomRadius, 1);
  // The flag is stored as one byte, 0 or 1; ReadData takes any nonzero byte as true.
  const unsigned char flat = values.FlatTop ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("FlatTop"), &flat, 1);
  WriteArray32(doc, element, QStringLiteral("TopRadius"), &values.TopRadius, 1);
  // Without a project there is nowhere to append bulk data, so only the values written inline are
  // saved.
  if (project) {
    WriteOffset(doc, element, QStringLiteral("ShrinkVolume"), project->AppendImage(shrinkVolume));
    WriteOffset(doc, element, QStringLiteral("CutVolume"), project->AppendImage(cutVolume));
    WriteLinesElement(doc, element, QStringLiteral("BottomBoundaryEdges"), bottomBoundaryEdges, project);
  }
  WriteTransformElement(doc, element, QStringLiteral("PlaneTransform"), planeTransform);
  WriteArray32(doc, element, QStringLiteral("MinXBoundary"), &MinXBoundary, 1);
  WriteArray32(doc, element, QStringLiteral("MaxXBoundary"), &MaxXBoundary, 1);
  if (project)
    WriteOffset(doc, element, QStringLiteral("DeformationPoints"), project->AppendPoints(deformationPoints));
  if (deformedMesh) deformedMesh->WriteData(doc, element, project);
  return element;
}

// Handles one child element per call, chosen by its tag. A failed read returns false and leaves
// the member concerned at its earlier value.
bool xAbutmentShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkValue")) return ReadOne(element, values.ShrinkValue);
  if (tag == QLatin1String("ShrinkAngle")) return ReadOne(element, values.ShrinkAngle);
  if (tag == QLatin1String("BottomRadius")) return ReadOne(element, values.BottomRadius);
  if (tag == QLatin1String("TopRadius")) return ReadOne(element, values.TopRadius);
  if (tag == QLatin1String("MinXBoundary")) return ReadOne(element, MinXBoundary);
  if (tag == QLatin1String("MaxXBoundary")) return ReadOne(element, MaxXBoundary);
  if (tag == QLatin1String("FlatTop")) {
    unsigned char flat = 0;
    if (!ReadOne(element, flat)) return false;
    values.FlatTop = flat != 0;
    return true;
  }
  if (tag == QLatin1String("PlaneTransform")) {
    vtkNew<vtkTransform> read;
    // Read into a temporary, so a malformed or non-finite matrix never replaces the current plane.
    if (!ReadTransformElement(element, read) || !IsFinite(read->GetMatrix())) return false;
    planeTransform->SetMatrix(read->GetMatrix());
    return true;
  }
  if (tag == QLatin1String("ShrinkVolume") || tag == QLatin1String("CutVolume")) {
    vtkNew<vtkImageData> read;
    if (!project || !project->ReadImageAt(element, read)) return false;
    (tag == QLatin1String("ShrinkVolume") ? shrinkVolume : cutVolume)->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("BottomBoundaryEdges")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadLinesAt(element, read)) return false;
    bottomBoundaryEdges->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("DeformationPoints")) {
    vtkNew<vtkPoints> read;
    if (!project || !project->ReadPointsAt(element, read)) return false;
    deformationPoints->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("DeformedMesh")) {
    // The new object replaces the current deformed mesh only after its children have been read; a
    // failure drops it and keeps the old one.
    auto read = std::make_shared<xDeformedMesh>(-1);
    if (!ReadChildren(read.get(), element, project, true)) return false;
    deformedMesh = std::move(read);
    return true;
  }
  return xAbutmentBase::ReadData(element, project);
}
