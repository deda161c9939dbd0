// The boundary extrusion (tool 19, reached by id) in a CAD 3D view looking down on an open
// hemisphere whose rim lies in z = 0: the extrusion arrow stands on the rim's centre pointing
// down, a drag of its head turns it about the centre with the base ring following while the
// mouse moves, the release is one "Change Insert Direction" step that undo turns back, and
// "Set Extrude Direction From View" points it along the viewing direction.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"
#include "xBoundaryEdgesExtrudeWidget.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xModelReconstruction.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

struct BoundaryExtrudeView : ::testing::Test {
  BoundaryExtrudeView() {
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(8.0);
    sphere->SetThetaResolution(48);
    sphere->SetPhiResolution(24);
    sphere->SetEndPhi(90.0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(sphere->GetOutputPort());
    triangles->Update();
    model = std::make_shared<xMeshLabel>("model", 0, runtime.document->NextObjectId(), triangles->GetOutput(), false);
    runtime.document->GetObjects().push_back(model);
    record.AddObjectId(model->GetId());
    xObject options;
    options.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
    runtime.mode->SetTool(19, nullptr, &options);
    tool = dynamic_cast<xBoundaryEdgesExtrudeWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    host.Render();
  }
  ~BoundaryExtrudeView() override { runtime.mode->SetTool(0); }

  // The base ring's height along the arrow's direction beyond the rim point furthest along it.
  double BaseBeyondRim() const {
    const vtkIdType n = tool->GetRingSize();
    vtkPolyData* extrusion = record.GetMesh(0);
    const std::array<double, 3> d = tool->GetDirection();
    double furthest = -DBL_MAX;
    for (vtkIdType i = 0; i < n; ++i) furthest = std::max(furthest, vtkMath::Dot(extrusion->GetPoint(i), d.data()));
    return vtkMath::Dot(extrusion->GetPoint(n), d.data()) - furthest;
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  xModelReconstruction record;
  std::shared_ptr<xMeshLabel> model;
  xBoundaryEdgesExtrudeWidget* tool = nullptr;
};

}  // namespace

TEST_F(BoundaryExtrudeView, DraggingTheArrowsHeadMovesTheBaseRingLiveAndIsOneUndoStep) {
  ASSERT_NE(tool, nullptr);
  xInsertDirectionWidget* arrow = tool->GetDirectionWidget();
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->GetTip()[2], -10.0, 1e-5);
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  const auto head = host.Pixel(0, 0, -10), to = host.Pixel(6, 0, -10);
  tool->OnMouseMove(head[0], head[1], head[0], head[1], 0, host.view, nullptr);
  ASSERT_TRUE(arrow->IsHovered());
  tool->OnLeftButtonDown(head[0], head[1], 0, host.view);
  tool->OnMouseMove(to[0], to[1], head[0], head[1], 0, host.view, nullptr);
  // While the head is held the base ring already stands across the turned arrow.
  EXPECT_NEAR(arrow->GetTip()[0], 6.0, 0.1);
  EXPECT_GT(tool->GetDirection()[0], 0.4);
  EXPECT_NEAR(BaseBeyondRim(), 5.0, 1e-4);
  EXPECT_EQ(undo->GetGroupCount(), groups) << "the step is made at the release";
  tool->OnLeftButtonUp(to[0], to[1], 0, host.view);
  ASSERT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(undo->GetGroup(groups)->GetName(), "Change Insert Direction");
  ASSERT_TRUE(undo->Undo());
  EXPECT_NEAR(tool->GetDirection()[2], -1.0, 1e-9);
  EXPECT_NEAR(record.GetMesh(0)->GetPoint(tool->GetRingSize())[2], -5.0, 1e-4) << "the base ring turns back";
}

TEST_F(BoundaryExtrudeView, FromTheViewTheArrowPointsAlongTheViewingDirection) {
  ASSERT_NE(tool, nullptr);
  host.view->GetCamera()->SetPosition(0, -30, 30);
  const int groups = GetUndoManager()->GetGroupCount();
  tool->GetParams()->SetExtrudeDirectionFromView.Invoke();
  const double s = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(tool->GetDirection()[1], s, 1e-9);
  EXPECT_NEAR(tool->GetDirection()[2], -s, 1e-9);
  EXPECT_NEAR(BaseBeyondRim(), 5.0, 1e-4);
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups + 1);
}
