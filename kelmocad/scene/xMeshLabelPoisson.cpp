/*
 * Rebuilds a label's surface with fixed Poisson settings and, on request, trims the result along
 * the label's longest boundary loop. The trim needs a point that tells which side of the loop to
 * keep; it is found by marching over the old mesh from the loop inwards. The work happens on a
 * separate surface, and out is written only at the end, so the early failures leave it as it was.
 */
#include "xMeshLabelPoisson.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkSelectPolyData2.h"

#include <vtkClipPolyData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace {

void Log(const char* text) {
  if (xCADLog* log = GetCADLog()) log->Write(text, true);
}

// The label's point farthest inside from the loop within geodesic distance 1.0 (the first of
// equal maxima), -1 when the front reached no point.
vtkIdType InteriorPoint(vtkPolyData* mesh, vtkPoints* loop) {
  auto seeds = vtkSmartPointer<vtkIdList>::New();
  FindClosestPointIds(mesh, loop, seeds);
  if (seeds->GetNumberOfIds() == 0) return -1;
  auto marching = vtkSmartPointer<vtkFastMarchingGeodesicDistance>::New();
  marching->SetInputData(mesh);
  marching->SetSeeds(seeds);
  marching->SetFieldDataName("Weights");
  marching->SetDistanceStopCriterion(1.0f);
  // Points the front did not reach carry -1, which the search below skips by asking for values of
  // at least 0.
  marching->SetNotVisitedValue(-1.0f);
  marching->SetGenerateDistanceArray(1);
  marching->Update();
  vtkDataArray* weights = marching->GetOutput()->GetPointData()->GetArray("Weights");
  if (!weights) return -1;
  vtkIdType best = -1;
  double bestValue = -1e38;
  for (vtkIdType i = 0; i < weights->GetNumberOfTuples(); ++i) {
    const double value = weights->GetTuple1(i);
    if (value >= 0 && value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  return best;
}

}  // namespace

bool PoissonReconstruct(xMeshLabel& label, vtkPolyData* out, bool clipBoundary) {
  vtkPolyData* mesh = label.GetMesh();
  if (!out || mesh->GetNumberOfPoints() == 0) return false;
  xPoissonParams params;
  params.Depth = 12;
  params.KernelDepth = 5;
  params.KernelDepthSet = true;
  params.Scale = 1.1f;
  Log("xMeshLabel::PoissonReconstruct::Start");
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  // The leading :: with these arguments picks the overload that takes a mesh and parameters, not
  // this function again.
  const bool built = ::PoissonReconstruct(mesh, params, surface);
  Log("xMeshLabel::PoissonReconstruct::End");
  if (!built) return false;
  if (clipBoundary) {
    Log("xMeshLabel::PoissonReconstruct::ClipBoundary::Start");
    auto loops = vtkSmartPointer<vtkPolyData>::New();
    ExtractBoundaryLoops(mesh, loops);
    KeepLongestOrShortestLine(loops, false);
    // Without exactly one loop of three or more points there is nothing to cut along, and the
    // surface stays whole; that is the path of a closed label.
    if (loops->GetNumberOfLines() == 1 && loops->GetNumberOfPoints() >= 3) {
      const vtkIdType interior = InteriorPoint(mesh, loops->GetPoints());
      if (interior >= 0) {
        auto select = vtkSmartPointer<vtkSelectPolyData2>::New();
        select->SetInputData(surface);
        select->SetLoop(loops->GetPoints());
        select->SetSelectionModeToClosestPointRegion();
        // The point comes from the old mesh, not from the new surface; the selection takes the
        // region closest to it.
        select->SetClosestPoint(mesh->GetPoint(interior));
        select->GenerateSelectionScalarsOn();
        auto clip = vtkSmartPointer<vtkClipPolyData>::New();
        clip->SetInputConnection(select->GetOutputPort());
        clip->SetValue(0.0);
        // Inside-out keeps the side whose selection scalar is not above 0 instead of the positive
        // side.
        clip->InsideOutOn();
        clip->GenerateClippedOutputOff();
        clip->Update();
        // A loop that does not cut the surface in two, or that the selection could not follow,
        // leaves the whole surface.
        if (select->GetDividesSurface() && clip->GetOutput()->GetNumberOfPolys() > 0) {
          auto clipped = vtkSmartPointer<vtkPolyData>::New();
          CopyMesh(clip->GetOutput(), clipped, false, false);
          surface = clipped;
        }
      }
    }
    Log("xMeshLabel::PoissonReconstruct::ClipBoundary::End");
  }
  out->DeepCopy(surface);
  return true;
}
