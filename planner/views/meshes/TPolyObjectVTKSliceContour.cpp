// Sections of a mesh object with the 2D views (plane, slab and panoramic) and their cache of seven
// entries.  Sections are computed on the placed mesh in world/model coordinates.

#include "TPolyObjectVTK.h"

#include "ErrorReporting.h"
#include "TCurveSource.h"
#include "TCurveSurfaceFunction.h"

#include <vtkActor.h>
#include <vtkClipPolyData.h>
#include <vtkCutter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <exception>

namespace {

// This one tolerance serves for vector components, for half thicknesses and curve signatures, and
// for the distance between parallel planes.
constexpr double kKeyTolerance = 1e-6;

// Compares component by component. The negated test makes a NaN count as different, so it can
// never produce a match.
bool SameVector(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(a[i] - b[i]) < kKeyTolerance)) return false;
  return true;
}

// The object's mesh in world/model coordinates.
vtkSmartPointer<vtkPolyData> PlaceMesh(vtkPolyData* mesh, const std::array<double, 16>& m) {
  // The 16 values are read row by row, as vtkMatrix4x4 stores them.
  vtkNew<vtkMatrix4x4> matrix;
  matrix->DeepCopy(m.data());
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(matrix);
  vtkNew<vtkPolyData> input;
  // The filter gets a data object of its own, while the point and cell arrays stay shared with the
  // mesh and are not copied.
  input->ShallowCopy(mesh);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(input);
  place->SetTransform(transform);
  // By default the filter keeps the input's point type, so a float mesh would have its placed
  // coordinates rounded to float.
  place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  place->Update();
  auto placed = vtkSmartPointer<vtkPolyData>::New();
  placed->ShallowCopy(place->GetOutput());
  return placed;
}

// The cut of the mesh with the implicit function, joined into polylines; null without lines.
vtkSmartPointer<vtkPolyData> CutLines(vtkPolyData* mesh, vtkImplicitFunction* function) {
  vtkNew<vtkCutter> cutter;
  cutter->SetCutFunction(function);
  cutter->SetInputData(mesh);
  // With cut scalars on, the lines would carry the function's values instead of scalars
  // interpolated from the mesh.
  cutter->GenerateCutScalarsOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  // The cutter yields separate short segments. A polyline ends at this length, so a high limit
  // keeps a long outline in one piece.
  stripper->SetMaximumLength(100000);
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  if (stripper->GetOutput()->GetNumberOfLines() == 0) return nullptr;
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->ShallowCopy(stripper->GetOutput());
  return out;
}

// The part of the mesh on the side of the plane its normal points to; null without polygons.
vtkSmartPointer<vtkPolyData> ClipSide(vtkPolyData* mesh, const double origin[3], const double normal[3]) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(origin[0], origin[1], origin[2]);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(mesh);
  clip->SetClipFunction(plane);
  clip->SetValue(0);
  // Keeps the part where the plane function is above 0, which is the side the normal points to.
  // The cut edge stays open, since this filter adds no cap.
  clip->InsideOutOff();
  clip->Update();
  if (clip->GetOutput()->GetNumberOfPolys() == 0) return nullptr;
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->ShallowCopy(clip->GetOutput());
  return out;
}

}  // namespace

// Sums absolute coordinates with weights 1, 2 and 10: a single sample (1, -2, 3) gives 1 + 4 + 30
// = 35. The sum is never negative, which keeps curves apart from planes, whose signature is -1.
double TPolyObjectVTK::CurveSignature(const TCurveSource& curve) {
  double s = 0;
  const TCurveSource::Vec3* p = curve.GetSamplePoints();
  for (int i = 0; i < curve.GetSampleCount(); ++i)
    s += std::fabs(p[i][0]) + 2 * std::fabs(p[i][1]) + 10 * std::fabs(p[i][2]);
  return s;
}

// Also releases the cached sections. The keys hold nothing about the mesh's shape, so entries are
// valid only while that shape stays the same.
void TPolyObjectVTK::ClearContourCache() {
  for (ContourEntry& entry : contourCache) entry = ContourEntry();
  contourNext = 0;
}

// Returns a slot or -1. With `first` given it looks for a full key: origin and unit normal for a
// plane, actor position and orientation for a curve. With `first` null and a nonzero signature it
// finds the panoramic entry, whatever its curve. It takes no lock itself; GetSliceContour already
// holds cutMutex, which is not recursive.
int TPolyObjectVTK::FindContourCacheEntry(const double* first, const double* second, double halfThickness,
                                          double signature) const {
  if (first || signature == 0) {
    for (int i = 0; i < kContourCacheSize; ++i) {
      const ContourEntry& e = contourCache[static_cast<size_t>(i)];
      if (!e.used || !(std::fabs(halfThickness - e.halfThickness) < kKeyTolerance)) continue;
      if (!second || !SameVector(second, e.second)) continue;
      if (!first) continue;
      const bool bothPlane = signature < 0 && e.signature < 0;
      // A curve never matches a plane entry: 35 against -1 differs by 36. Two planes skip this
      // test and are told apart by their vectors.
      if (!bothPlane && !(std::fabs(signature - e.signature) < kKeyTolerance)) continue;
      bool sameFirst = SameVector(first, e.first);
      if (!sameFirst && bothPlane) {
        // Another origin in the same plane is the same plane.
        const double d[3] = {first[0] - e.first[0], first[1] - e.first[1], first[2] - e.first[2]};
        // The offset between the origins is projected on the unit normal. For normal (0, 0, 1),
        // origins (0, 0, 5) and (10, 3, 5) differ by (10, 3, 0), which projects to 0, so the entry
        // is reused.
        sameFirst = std::fabs(d[0] * e.second[0] + d[1] * e.second[1] + d[2] * e.second[2]) < kKeyTolerance;
      }
      if (sameFirst) return i;
    }
    return -1;
  }
  for (int i = 0; i < kContourCacheSize; ++i) {
    const ContourEntry& e = contourCache[static_cast<size_t>(i)];
    if (e.used && e.signature > 0) return i;
  }
  return -1;
}

int TPolyObjectVTK::StoreContourCacheEntry(vtkPolyData* section, const double* first, const double* second,
                                           double halfThickness, double signature) {
  int slot = -1;
  // A new panoramic section replaces the previous one, so at most one entry has a positive
  // signature.
  if (signature > 0) slot = FindContourCacheEntry(nullptr, nullptr, 0, 1);
  if (slot < 0) {
    slot = contourNext;
    const int panoramic = FindContourCacheEntry(nullptr, nullptr, 0, 1);
    // A plane section steps past the panoramic entry instead of overwriting it.
    if (signature <= 0 && slot == panoramic) slot = (slot + 1) % kContourCacheSize;
  }
  ContourEntry& e = contourCache[static_cast<size_t>(slot)];
  if (section) {
    if (!e.section) e.section = vtkSmartPointer<vtkPolyData>::New();
    // The slot's existing object is refilled, so a pointer returned earlier for this slot will
    // then show the new section.
    e.section->ShallowCopy(section);
  } else {
    // A null section is stored too, so an object the view misses is not cut again for the same
    // key.
    e.section = nullptr;
  }
  e.used = true;
  e.halfThickness = halfThickness;
  e.signature = signature;
  for (int i = 0; i < 3; ++i) {
    e.first[i] = first ? first[i] : -1;
    e.second[i] = second ? second[i] : -1;
  }
  if (slot == contourNext) contourNext = (contourNext + 1) % kContourCacheSize;
  return slot;
}

// Needs a unit normal, because the slab faces are placed by multiplying it with the half
// thickness. A positive half thickness gives a piece of surface, otherwise the result is lines.
vtkSmartPointer<vtkPolyData> TPolyObjectVTK::ComputePlaneContour(const CutSource& source, const double origin[3],
                                                                 const double normal[3], double halfThickness) {
  vtkPolyData* mesh = source.mesh;
  if (!mesh || mesh->GetNumberOfPoints() == 0) {
    // Shown once per mesh: the views ask again on every slice change.
    if (halfThickness <= 0 && !emptyCutReported) {
      emptyCutReported = true;
      CatchException("cutterFilter input empty");
    }
    return nullptr;
  }
  vtkSmartPointer<vtkPolyData> placed = PlaceMesh(mesh, source.matrix);
  if (halfThickness > 0) {
    const double c = halfThickness;
    const double low[3] = {origin[0] - c * normal[0], origin[1] - c * normal[1], origin[2] - c * normal[2]};
    const double high[3] = {origin[0] + c * normal[0], origin[1] + c * normal[1], origin[2] + c * normal[2]};
    const double down[3] = {-normal[0], -normal[1], -normal[2]};
    // Two clips leave the slab. With origin z = 5, normal +z and half thickness 2, the first keeps
    // what lies above z = 3 and the second, with the normal reversed, what lies below z = 7.
    vtkSmartPointer<vtkPolyData> above = ClipSide(placed, low, normal);
    return above ? ClipSide(above, high, down) : nullptr;
  }
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(origin[0], origin[1], origin[2]);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  return CutLines(placed, plane);
}

vtkSmartPointer<vtkPolyData> TPolyObjectVTK::ComputeCurveContour(const CutSource& source, const TCurveSource& curve,
                                                                 double halfThickness) {
  vtkPolyData* mesh = source.mesh;
  if (!mesh || mesh->GetNumberOfPoints() == 0) return nullptr;
  vtkSmartPointer<vtkPolyData> placed = PlaceMesh(mesh, source.matrix);
  if (halfThickness > 0) return placed;  // a panoramic slab shows the whole object
  vtkNew<TCurveSurfaceFunction> surface;
  surface->SetCurve(curve);
  return CutLines(placed, surface);
}

// The cache keeps ownership of the returned section; null means there is nothing to draw. A curve
// takes precedence over origin and normal.
vtkPolyData* TPolyObjectVTK::GetSliceContour(const double* origin, const double* normal, double thickness,
                                             const TCurveSource* curve) {
  const double c = thickness / 2;
  try {
    SyncCutState();  // GUI thread, drawn at once: no worker copy needed
    if (curve) {
      if (curve->GetSampleCount() < 3) return nullptr;
      const double signature = CurveSignature(*curve);
      double position[3], orientation[3];
      actor->GetPosition(position);
      actor->GetOrientation(orientation);
      std::shared_ptr<const CutSource> source;
      {
        // The lock covers only the lookup and, later, the store, so cutMutex is not held by this
        // method while the section is computed.
        std::lock_guard<std::mutex> lock(cutMutex);
        const int hit = FindContourCacheEntry(position, orientation, c, signature);
        if (hit >= 0) return contourCache[static_cast<size_t>(hit)].section;
      }
      source = CurrentCutSource();
      vtkSmartPointer<vtkPolyData> section = ComputeCurveContour(*source, *curve, c);
      std::lock_guard<std::mutex> lock(cutMutex);
      const int slot = StoreContourCacheEntry(section, position, orientation, c, signature);
      return contourCache[static_cast<size_t>(slot)].section;
    }
    if (!origin || !normal) return nullptr;
    double n[3] = {normal[0], normal[1], normal[2]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated comparison rejects a NaN length as well as zero, before the division below.
    if (!(length > 0) || !std::isfinite(length)) return nullptr;
    // Normals (0, 0, 1) and (0, 0, 2) now share a cache entry, and the plane distance in the
    // lookup is a true length.
    for (double& v : n) v /= length;
    std::shared_ptr<const CutSource> source;
    {
      std::lock_guard<std::mutex> lock(cutMutex);
      const int hit = FindContourCacheEntry(origin, n, c, -1);
      if (hit >= 0) return contourCache[static_cast<size_t>(hit)].section;
    }
    source = CurrentCutSource();
    vtkSmartPointer<vtkPolyData> section = ComputePlaneContour(*source, origin, n, c);
    std::lock_guard<std::mutex> lock(cutMutex);
    const int slot = StoreContourCacheEntry(section, origin, n, c, -1);
    return contourCache[static_cast<size_t>(slot)].section;
  } catch (const std::exception&) {
    // A failure derived from std::exception looks to the view like an empty section.
    return nullptr;
  }
}
