// The crown-bottoms tool (45) opened by the tool factory in a CAD 3D view over one bottom on a
// frustum stump: while it lives the bottom surface and its border band are in the view, drawn
// again after "Create Crown Bottoms"; the tool takes no mouse input, so a left drag changes
// nothing and a right drag turns the camera, and it records no step; closing it takes both drawings out of the view and leaves the
// bottom built.  Entering the step on a model that its transform places off the world's axes, each
// bottom and band is drawn on its margin line.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/tests/CrownBottomFixtures.h"
#include "CADViewHost.h"
#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xCrownBottom.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <array>
#include <algorithm>
#include <memory>

TEST(CrownBottomsView, TheBottomsShowWhileTheToolLivesAndTheViewStillNavigates) {
  vltest::App();
  CADRuntimeFixture runtime;
  CADViewHost host;
  InstallToolFactory(runtime.mode.get());
  host.LookDown();
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  auto bottom =
      std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr, 0.05f);
  bottom->BuildInitialBottom();
  r.CrownBottoms[0] = bottom;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  runtime.mode->SetTool(45, nullptr, &bag);
  auto* tool = dynamic_cast<xCrownBridgeCrownBottomsWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  tool->OnViewEvent(host.view, 2);
  ASSERT_EQ(tool->GetBottomViews().size(), 1u);
  const vtkSmartPointer<vtkActor> surface = tool->GetBottomViews()[0]->GetActor();
  const vtkSmartPointer<vtkActor> band = tool->GetBorderViews()[0]->GetActor();
  EXPECT_NE(host.view->FindRendererOfProp(surface), nullptr) << "the bottom surface is in the 3D view";
  EXPECT_NE(host.view->FindRendererOfProp(band), nullptr) << "and its border band";

  auto* milling = qobject_cast<xCrownBridgeCrownBottomsMillingParams*>(tool->GetParameterObjects().at(2).second);
  auto* thickness =
      qobject_cast<xCrownBridgeCrownBottomMinimalThicknessParams*>(tool->GetParameterObjects().at(4).second);
  ASSERT_TRUE(milling && thickness);
  milling->SetAnticipateMilling(false);
  thickness->InvokeCreateCrownBottoms();
  host.Render();
  EXPECT_EQ(surface->GetMapper()->GetInput(), bottom->GetCrownBottomMesh()) << "drawn again after the build";
  EXPECT_EQ(band->GetMapper()->GetInput(), bottom->GetMarginBorderMesh());
  EXPECT_TRUE(surface->GetVisibility() && band->GetVisibility());

  double before[3], after[3];
  host.view->GetCamera()->GetPosition(before);
  const int groups = runtime.undo->GetGroupCount();
  // A left drag over the bottom is nobody's: nothing changes.
  host.DragPixels(host.Pixel(-2, 0, 5), {host.Pixel(0, 0, 5), host.Pixel(2, 1, 5)});
  host.view->GetCamera()->GetPosition(after);
  EXPECT_EQ(vtkMath::Distance2BetweenPoints(before, after), 0.0);
  // A right drag turns the camera: the tool lets the view navigate.
  const std::array<int, 2> from = host.Pixel(-2, 0, 5), to = host.Pixel(3, 2, 5);
  host.Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  host.Send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
  host.Send(QEvent::MouseMove, host.Pixel(0, 1, 5), Qt::NoButton, Qt::RightButton);
  host.Send(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
  host.Send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
  host.view->GetCamera()->GetPosition(after);
  EXPECT_GT(vtkMath::Distance2BetweenPoints(before, after), 1e-6) << "the right drag turned the camera";
  EXPECT_EQ(runtime.undo->GetGroupCount(), groups) << "the tool records no step";

  runtime.mode->SetTool(0);
  EXPECT_EQ(host.view->FindRendererOfProp(surface), nullptr) << "closing the tool takes its drawings away";
  EXPECT_EQ(host.view->FindRendererOfProp(band), nullptr);
  EXPECT_TRUE(bottom->IsBuilt()) << "the bottoms stay";
}

namespace {

// The world box of the points an actor draws: its input's points through the actor's matrix (the
// actor's own bounds are the box of its input's turned box, wider than what it draws).
void DrawnBounds(vtkActor* actor, double bounds[6]) {
  vtkPolyData* mesh = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
  bounds[0] = bounds[2] = bounds[4] = 1e300;
  bounds[1] = bounds[3] = bounds[5] = -1e300;
  vtkMatrix4x4* matrix = actor->GetMatrix();
  for (vtkIdType i = 0; mesh && i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    const double local[4] = {p[0], p[1], p[2], 1.0};
    double world[4];
    matrix->MultiplyPoint(local, world);
    for (int k = 0; k < 3; ++k) {
      bounds[2 * k] = std::min(bounds[2 * k], world[k]);
      bounds[2 * k + 1] = std::max(bounds[2 * k + 1], world[k]);
    }
  }
}

}  // namespace

// Steps 0 > 1 > 2 on two stumps of a model placed by a turn about z and a shift (as an imported
// scan lies): the tool the step starts draws each bottom surface and band where its margin line
// is in the world.  They were drawn in the model's own coordinates, off the margin by the shift.
TEST(CrownBottomsView, EnteringTheStepDrawsEachBottomOnItsMarginLineWhereverTheModelLies) {
  vltest::App();
  CADRuntimeFixture runtime;
  CADViewHost host;
  InstallToolFactory(runtime.mode.get());
  host.LookDown();
  constexpr double kStumpX[2] = {-5.0, 5.0};
  auto model = std::make_shared<xMeshLabel>(
      "Model", 0, 1, stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -10, 10, -6, 6, 0.2), false);
  model->SetMaxilla(false);
  vtkNew<vtkTransform> placement;
  placement->Translate(1.5, -2.0, -3.0);
  placement->RotateZ(20.0);
  model->SetTransform(placement->GetMatrix());
  runtime.document->GetObjects() = {model};
  xCrownBridgeReconstruction r("Placed", "g", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"46", "44"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 0));
  r.AddTeeth(std::move(teeth));
  for (const auto& tooth : r.GetTeeth())
    tooth->GetMarginLine(0)->SetLinePoints(
        stumpfixture::PlacedMarginCircle(placement, kStumpX[tooth->GetFDIName() == QLatin1String("46") ? 0 : 1], 0));
  r.NextStep(0);
  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 2);
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  runtime.mode->SetTool(45, nullptr, &bag);
  auto* tool = dynamic_cast<xCrownBridgeCrownBottomsWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  tool->OnViewEvent(host.view, 2);
  host.Render();
  ASSERT_EQ(tool->GetBottomViews().size(), 2u);
  ASSERT_EQ(tool->GetBorderViews().size(), 2u);
  size_t i = 0;
  for (const auto& entry : r.CrownBottoms) {
    SCOPED_TRACE(entry.second->GetTooth()->GetFDIName().toStdString());
    double margin[6];
    r.FindToothById(entry.second->GetTooth()->GetId())->GetMarginLine(0)->GetLine()->GetPoints()->GetBounds(margin);
    vtkActor* surface = tool->GetBottomViews()[i]->GetActor();
    vtkActor* band = tool->GetBorderViews()[i]->GetActor();
    ASSERT_NE(host.view->FindRendererOfProp(surface), nullptr);
    ASSERT_NE(host.view->FindRendererOfProp(band), nullptr);
    double drawn[6], banded[6];
    DrawnBounds(surface, drawn);
    DrawnBounds(band, banded);
    for (int side = 0; side < 4; ++side) {
      EXPECT_NEAR(drawn[side], margin[side], 0.3) << "the surface ends at the margin line, side " << side;
      // The band runs from inside the margin out over it, by less than a millimetre.
      const double beyond = side % 2 == 0 ? margin[side] - banded[side] : banded[side] - margin[side];
      EXPECT_GT(beyond, -0.05) << "the band reaches the margin line, side " << side;
      EXPECT_LT(beyond, 0.8) << "side " << side;
    }
    EXPECT_NEAR(drawn[4], margin[4], 0.4) << "down to the margin line";
    EXPECT_NEAR(banded[4], margin[4], 0.8);
    ++i;
  }
  runtime.mode->SetTool(0);
}
