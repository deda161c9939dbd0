/*
 * Turns a bottom mesh into an offset shell that tapers to nothing at the rim. Construction takes a
 * private copy of the bottom and derives the rim loop once; Compute works on a further copy, so
 * several thicknesses can be tried in turn. Data runs from per-point weights through a distance
 * image and its level surface to a cleaned, decimated mesh, which is moved to world coordinates
 * before the rim loop cuts it.
 */
#include "xMinimalThickness.h"

#include "xBoundaryStitcher.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xDistanceMapAligned.h"
#include "xGeodesicDistances.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"
#include "xRunWithProgress.h"

#include <QCoreApplication>
#include <QThread>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>

xMinimalThickness::xMinimalThickness(vtkPolyData* source, bool maxilla, const float dir[3])
    : direction{dir[0], dir[1], dir[2]},
      maxilla(maxilla),
      result(vtkSmartPointer<vtkPolyData>::New()),
      margin(vtkSmartPointer<vtkPolyData>::New()),
      bottom(vtkSmartPointer<vtkPolyData>::New()) {
  // Set before the early returns, so GetReference holds a value even without a source.
  RotateZToDirection(direction, reference);
  if (!source || source->GetNumberOfCells() == 0) return;
  bottom->DeepCopy(source);
  ComputeMeshNormals(bottom);
  // The longest rim, in rim order, as one closed line.
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(bottom, rim);
  if (rim->GetNumberOfPoints() < 2) return;
  vtkNew<vtkCellArray> line;
  // One extra id closes the loop: a rim of 4 points is stored as 0 1 2 3 0.
  line->InsertNextCell(rim->GetNumberOfPoints() + 1);
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) line->InsertCellPoint(i);
  line->InsertCellPoint(0);
  margin->SetPoints(rim);
  margin->SetLines(line);
}

xMinimalThickness::~xMinimalThickness() = default;

void xMinimalThickness::ComputeWeights(vtkPolyData* mesh, float thickness) const {
  const vtkIdType count = mesh->GetNumberOfPoints();
  vtkNew<vtkFloatArray> distances;
  if (margin->GetNumberOfPoints() > 0 && mesh->GetNumberOfPoints() > 0) {
    vtkNew<vtkIdList> seeds;
    FindClosestPointIds(mesh, margin->GetPoints(), seeds);
    GeodesicDistanceField(mesh, seeds, distances, taperDistance);
  }
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  weights->SetNumberOfTuples(count + 1);
  for (vtkIdType i = 0; i < count; ++i) {
    // Points the marching did not reach (or no seeds at all) get no taper.
    const float d = distances->GetNumberOfTuples() == count ? distances->GetValue(i) : -1.0f;
    // With a taper of 0.5, d = 0.1 gives 0.8 and d = 0.5 gives 0; the max catches distances beyond
    // the taper.
    weights->SetValue(i, d >= 0.0f ? std::max(0.0f, 1.0f - d / taperDistance) : 0.0f);
  }
  weights->SetValue(count, thickness);
  mesh->GetPointData()->RemoveArray("Weights");
  mesh->GetPointData()->AddArray(weights);
}

void xMinimalThickness::Compute(float t) {
  // Emptied first, so an early return below leaves no shell from an earlier thickness.
  result->Initialize();
  if (!GetDocument() || bottom->GetNumberOfPolys() == 0) return;
  vtkNew<vtkPolyData> work;
  work->DeepCopy(bottom);
  ComputeWeights(work, t);

  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> frame;
  // The map has to extend past the level at t: for t = 0.6 the reach is 1.1.
  const float reach = t + taperDistance;
  const float margins[6] = {reach, reach, reach, reach, reach, reach};
  const DistanceMapLimits limits = ComputeDistanceMapAlignedF(
      work, image, frame, direction, reach, margins, distanceMapResolution, true,
      QCoreApplication::translate("xMinimalThickness", "Min. Thickness Distance Map"));
  if (image->GetNumberOfPoints() == 0) return;
  FixDistanceSignAlongRows(image, limits.second);

  vtkNew<vtkPolyData> shell;
  // A weight w adds w * t to the distance, so this level lies t * (1 - w) from the bottom: 0.12
  // for t = 0.6 and w = 0.8.
  if (!ExtractIsoSurface(image, t, shell)) return;
  CleanMesh(shell, shell, false, false, true, "Mesh Clean");
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(shell, largest);
  if (largest->GetNumberOfPolys() == 0) return;
  DecimateMesh(largest, largest, decimationRatio, nullptr, false, "Mesh Simplify", 5.0f);
  vtkNew<vtkPoints> placed;
  // The level surface is in the image's frame but the margin loop is in world coordinates, so the
  // points move before the cut.
  frame->TransformPoints(largest->GetPoints(), placed);
  largest->SetPoints(placed);
  FlipTriangles(largest);
  CleanMesh(largest, largest, false, false, true, "Mesh Clean");

  // The shell wraps round the rim: only what lies over the bottom, inside the margin, is kept.
  auto finalize = [&]() {
    if (margin->GetNumberOfPoints() < 3) return;
    xMeshLabel temp(QStringLiteral("Temp"), 2, -1, largest, false);
    const xCADDefaults* defaults = GetCADDefaults();
    const double spacing = defaults ? defaults->GetResampleDistance() : 0.025;
    vtkNew<vtkPoints> loopOut;
    vtkNew<vtkPolyData> inside;
    temp.CutInsideSplineLoop(margin->GetPoints(), spacing, loopOut, inside, 0.0f, maxilla ? 3 : 2, nullptr, 1,
                             false, nullptr);
    // A cut that yields nothing leaves the shell whole instead of emptying the result.
    if (inside->GetNumberOfPolys() > 0) largest->DeepCopy(inside);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread())
    RunTaskWithProgressDialog(finalize, QCoreApplication::translate("xMinimalThickness", "Finalize Minimal Thickness"));
  else
    finalize();

  // Copied into the existing object, so pointers handed out by GetResult stay valid across calls.
  result->DeepCopy(largest);
  ComputeMeshNormals(result);
}
