// The cut by spline on libcgal-demo's bunny00.off, judged by vtkFeatureEdges: a curve around the
// body (the mesh's crossing with a plane, thinned to 16 control points) gives the kept part a new
// boundary loop along the curve, and no edge is left non-manifold.
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../core/tests/CADRuntimeFixture.h"

#include "MessageSink.h"
#include "xCurveWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkCutter.h>
#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkStripper.h>

namespace {

vtkSmartPointer<vtkPolyData> Edges(vtkPolyData* mesh, bool boundary) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput();
}

int LoopCount(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> loops;
  loops->SetInputData(Edges(mesh, true));
  loops->SetExtractionModeToAllRegions();
  loops->Update();
  return loops->GetNumberOfExtractedRegions();
}

}  // namespace

TEST(MeshCutBySplinePeer, TheBunnyGetsABoundaryLoopAlongTheCurveAndStaysManifold) {
  QTemporaryDir dir;
  auto bunny = vltest::ReadArchivedOff<vtkPolyData>(dir, "bunny00.off");
  ASSERT_TRUE(bunny) << "libcgal-demo's data archive is needed";
  CADRuntimeFixture runtime;
  auto previous = vl::SetMessageSink([](const vl::MessageRequest&) { return 0; });
  auto label = std::make_shared<xMeshLabel>("bunny", 0, runtime.document->NextObjectId(), bunny, false);
  runtime.document->AddObject(label, false);
  const int loopsBefore = LoopCount(label->GetMesh());

  // The crossing with a horizontal plane through the body, as one polyline.
  double b[6];
  bunny->GetBounds(b);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, b[2] + 0.3 * (b[3] - b[2]), 0);
  plane->SetNormal(0, 1, 0);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(bunny);
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  vtkNew<vtkPolyDataConnectivityFilter> largest;
  largest->SetInputConnection(stripper->GetOutputPort());
  largest->SetExtractionModeToLargestRegion();
  largest->Update();
  vtkPolyData* crossing = largest->GetOutput();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  crossing->GetLines()->InitTraversal();
  ASSERT_TRUE(crossing->GetLines()->GetNextCell(count, ids));
  ASSERT_GT(count, 32);
  vtkNew<vtkPoints> controls;
  for (int i = 0; i < 16; ++i) controls->InsertNextPoint(crossing->GetPoint(ids[i * (count - 1) / 16]));

  xObject options;
  options.SetProperty("MeshLabel", vl::cad::AddressParam(label.get()));
  {
    xMeshCutBySplineWidget tool(&options, false);
    tool.SetFinished([] {});
    tool.GetCurve()->SetControlPoints(controls);
    tool.Apply();
  }
  ASSERT_EQ(runtime.undo->GetUndoText(), "Cut Model");
  EXPECT_EQ(Edges(label->GetMesh(), false)->GetNumberOfLines(), 0) << "no non-manifold edge";
  EXPECT_GE(LoopCount(label->GetMesh()), 1);
  EXPECT_LE(LoopCount(label->GetMesh()), loopsBefore + 1) << "one new loop at most";
  // The new rim runs along the curve: every control point lies near the boundary.
  vtkSmartPointer<vtkPolyData> rim = Edges(label->GetMesh(), true);
  const double tolerance = 0.05 * (b[1] - b[0]);
  for (vtkIdType i = 0; i < controls->GetNumberOfPoints(); ++i) {
    double best = 1e30, p[3], q[3];
    controls->GetPoint(i, p);
    for (vtkIdType j = 0; j < rim->GetNumberOfPoints(); ++j) {
      rim->GetPoint(j, q);
      best = std::min(best, vtkMath::Distance2BetweenPoints(p, q));
    }
    EXPECT_LT(std::sqrt(best), tolerance) << "control point " << i;
  }
  vl::SetMessageSink(previous);
}
