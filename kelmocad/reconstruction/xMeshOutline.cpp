/*
 * Computes a closed outline on a mesh as seen along a direction. The mesh is flattened onto a
 * plane across that direction and triangulated, and points spaced evenly along the border of this
 * footprint are moved back to the mesh through a distance map. A spline through them gives a
 * denser outline, which is mapped onto the surface, shifted along the direction and mapped again.
 * The footprint is kept between runs, so Compute builds it only when there is none, and a changed
 * mesh needs a new BuildFootprint call first.
 */
#include "xMeshOutline.h"

#include "xDistanceMapAligned.h"
#include "xImageRowPasses.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPointSequenceResampling.h"
#include "xPolyData.h"
#include "xPolyLineInterpolation.h"

#include <QCoreApplication>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDataSetSurfaceFilter.h>
#include <vtkDelaunay2D.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// The footprint's triangulation.
constexpr double kDelaunayAlpha = 0.0;
constexpr double kDelaunayTolerance = 0.001;
constexpr double kDelaunayOffset = 1.25;
// The distance map: its reach beyond the mesh.
constexpr float kMapDistance = 0.25f;
// The surface mappings after the spline, then after the shift: window and passes.
constexpr int kFirstMapWindow = 15;
constexpr int kFirstMapPasses = 10;
constexpr int kShiftMapWindow = 4;
constexpr int kShiftMapPasses = 2;
// Evaluations of the spline through the lifted samples per sample.
constexpr int kSplineFactor = 4;
constexpr int kSplineKind = 0;
constexpr int kTempKind = 2;

// The mesh as a triangle surface (shared when it already is one).
vtkSmartPointer<vtkPolyData> SurfaceOf(vtkPointSet* mesh) {
  if (auto* poly = vtkPolyData::SafeDownCast(mesh)) return poly;
  vtkNew<vtkDataSetSurfaceFilter> surface;
  surface->SetInputData(mesh);
  surface->Update();
  // The returned smart pointer takes its own reference, which keeps the output alive once the
  // filter goes out of scope.
  return surface->GetOutput();
}

}  // namespace

xMeshOutline::xMeshOutline(vtkPointSet* source, const float dir[3], bool lower, int sampleCount, int mapResolution)
    : mesh(source), lowerSide(lower ? 1 : 0), samples(sampleCount), resolution(mapResolution) {
  // Taken as given, without normalising; the projection in BuildFootprint is exact only for a unit
  // vector.
  for (int k = 0; k < 3; ++k) direction[k] = dir[k];
}

xMeshOutline::~xMeshOutline() {
  // The footprint is a raw pointer owned here, null until BuildFootprint first runs.
  if (footprint) footprint->Delete();
}

// Refills the existing footprint object instead of replacing it. Without a mesh or points it is
// left empty but not null, so Compute will not build it again by itself.
void xMeshOutline::BuildFootprint() {
  if (!footprint) footprint = xPolyData::New();
  footprint->Initialize();
  if (!mesh || mesh->GetNumberOfPoints() == 0) return;
  double bounds[6];
  mesh->GetBounds(bounds);
  // A point of the projection plane: the middle of the bounds in x and y, at the bottom or top z.
  // With z from -2 to 5, the lower side gives -2.
  const double centre[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
                            lowerSide ? bounds[4] : bounds[5]};
  double dir[3] = {direction[0], direction[1], direction[2]};
  const vtkIdType n = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> projected;
  projected->SetDataTypeToDouble();
  projected->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    // Signed distance from the plane along the direction. For direction (0, 0, 1), centre z -2 and
    // a point at z 3, h is 5 and the point lands at z -2.
    const double h = (p[0] - centre[0]) * dir[0] + (p[1] - centre[1]) * dir[1] + (p[2] - centre[2]) * dir[2];
    for (int k = 0; k < 3; ++k) p[k] -= dir[k] * h;
    projected->SetPoint(i, p);
  }
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(projected);
  // The triangulation works in a frame where the plane is z = const: the direction turned onto z.
  vtkNew<vtkTransform> flat;
  const double z[3] = {0.0, 0.0, 1.0};
  double axis[3];
  vtkMath::Cross(dir, z, axis);
  const double angle = vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(dir, z));
  // The cross product vanishes when the direction is parallel to z, which leaves no axis to turn
  // about. Pointing up then needs no turn, pointing down half a turn about X.
  if (vtkMath::Normalize(axis) > 0.0) {
    flat->RotateWXYZ(angle, axis);
  } else if (dir[2] < 0.0) {
    flat->RotateX(180.0);
  }
  // With alpha 0 the triangles fill the convex hull of the projected points, so the outline
  // bridges any hollows in the mesh's silhouette.
  vtkNew<vtkDelaunay2D> delaunay;
  delaunay->SetInputData(cloud);
  delaunay->SetAlpha(kDelaunayAlpha);
  delaunay->SetTolerance(kDelaunayTolerance);
  delaunay->SetOffset(kDelaunayOffset);
  delaunay->BoundingTriangulationOff();
  // The transform serves the triangulation only; the output keeps the projected points in the
  // mesh's frame.
  delaunay->SetTransform(flat);
  delaunay->Update();
  footprint->DeepCopy(delaunay->GetOutput());
}

bool xMeshOutline::SampleFootprintOutline(vtkPoints* out) const {
  vtkNew<xPolyData> loops;
  ExtractBoundaryLoops(footprint, loops);
  if (loops->GetNumberOfLines() == 0) return false;
  KeepLongestOrShortestLine(loops, false);
  vtkNew<vtkIdList> ids;
  // Only the first line is read, so the loop to follow must be the one left by the call above.
  loops->GetLines()->GetCellAtId(0, ids);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
  if (loop->GetNumberOfPoints() < 3) return false;
  // Closed, so that the relative arc lengths run once round.
  double first[3], last[3];
  loop->GetPoint(0, first);
  loop->GetPoint(loop->GetNumberOfPoints() - 1, last);
  if (vtkMath::Distance2BetweenPoints(first, last) > 0.0) loop->InsertNextPoint(first);
  const xPolyLineInterpolation along(loop, false, direction.data(), nullptr);
  out->SetDataTypeToFloat();
  out->SetNumberOfPoints(samples);
  for (int i = 0; i < samples; ++i) {
    float p[3];
    // The fraction stops short of 1, where the closed loop is back at its start: 4 samples fall at
    // 0, 0.25, 0.5 and 0.75, with no point doubled.
    along.Evaluate(static_cast<float>(i) / static_cast<float>(samples), p);
    out->SetPoint(i, p);
  }
  return true;
}

// Overwrites each point with the centre of a voxel, so the result is only as fine as the map's
// spacing; the surface mappings in Compute come after it for that reason.
bool xMeshOutline::LiftSamples(vtkPolyData* surface, vtkPoints* points, bool showProgress) const {
  vtkNew<vtkPolyData> clean;
  CleanMesh(surface, clean, false, false, false, "Mesh Clean");
  if (clean->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const QString title =
      showProgress ? QCoreApplication::translate("xMeshOutline", "Mesh Distance Map") : QString();
  const DistanceMapLimits limits = ComputeDistanceMapAlignedF(clean, image, back, direction.data(), kMapDistance,
                                                              margins, resolution, true, title);
  if (image->GetNumberOfPoints() == 0) return false;
  FixDistanceSignAlongRows(image, limits.second);
  vtkDataArray* values = image->GetPointData()->GetScalars();
  int extent[6];
  image->GetExtent(extent);
  double origin[3], spacing[3];
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  vtkNew<vtkTransform> into;
  into->DeepCopy(back);
  // Inverts a copy, because the untouched transform is still needed to bring the chosen voxels
  // back.
  into->Inverse();
  for (vtkIdType s = 0; s < points->GetNumberOfPoints(); ++s) {
    double world[3], local[3];
    points->GetPoint(s, world);
    into->TransformPoint(world, local);
    int ijk[3];
    for (int a = 0; a < 3; ++a) {
      const int index = static_cast<int>(std::lround((local[a] - origin[a]) / spacing[a]));
      // A sample beyond the map takes the nearest border voxel, which keeps the lookups below
      // inside the image.
      ijk[a] = std::min(std::max(index, extent[2 * a]), extent[2 * a + 1]);
    }
    // Along the row through the voxel, from it to the row's end: the voxel nearest the mesh.
    int best = ijk[0];
    double bestValue = 0.0;
    for (int i = ijk[0]; i <= extent[1]; ++i) {
      int at[3] = {i, ijk[1], ijk[2]};
      const double value = values->GetTuple1(image->ComputePointId(at));
      // The first voxel always sets the starting value; on equal values the earlier voxel stays.
      if (i == ijk[0] || value < bestValue) {
        bestValue = value;
        best = i;
      }
    }
    const double voxel[3] = {origin[0] + best * spacing[0], origin[1] + ijk[1] * spacing[1],
                             origin[2] + ijk[2] * spacing[2]};
    back->TransformPoint(voxel, world);
    points->SetPoint(s, world);
  }
  points->Modified();
  return true;
}

// On failure a given output is left empty, since it is cleared first and filled only at the end.
bool xMeshOutline::Compute(vtkPoints* out, bool showProgress, float shift) {
  if (!out) return false;
  out->Reset();
  if (!mesh || samples < 2) return false;
  vtkSmartPointer<vtkPolyData> surface = SurfaceOf(mesh);
  if (!surface || surface->GetNumberOfPolys() == 0) return false;
  if (!footprint) BuildFootprint();
  vtkNew<vtkPoints> lifted;
  if (!SampleFootprintOutline(lifted) || !LiftSamples(surface, lifted, showProgress)) return false;
  vtkNew<vtkPoints> outline;
  outline->SetDataTypeToFloat();
  // With 100 samples this asks for 400 points; the loop below reads the real count from the
  // result.
  ResampleSpline(lifted, kSplineFactor * samples, outline, false, kSplineKind);

  // A temporary object over the mesh (its local frame is the mesh's) settles the points.
  xMeshLabel temp(QStringLiteral("Temp"), kTempKind, -1, surface, true);
  temp.MapPointsWithTransform(outline, kFirstMapWindow, kFirstMapPasses, true);
  const vtkIdType count = outline->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    outline->GetPoint(i, p);
    // A positive shift moves against the direction: 0.5 along (0, 0, 1) takes z 3 to 2.5. This can
    // lift points off the surface, hence the second mapping.
    for (int k = 0; k < 3; ++k) p[k] -= shift * direction[k];
    outline->SetPoint(i, p);
  }
  outline->Modified();
  temp.MapPointsWithTransform(outline, kShiftMapWindow, kShiftMapPasses, true);
  out->DeepCopy(outline);
  return true;
}
