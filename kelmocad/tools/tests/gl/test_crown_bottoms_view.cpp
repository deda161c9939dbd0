// The crown-bottoms tool (45) opened by the tool factory in a CAD 3D view over one bottom on a
// frustum stump: while it lives the bottom surface and its border band are in the view, drawn
// again after "Create Crown Bottoms"; the tool takes no mouse input, so a left drag changes
// nothing and a right drag turns the camera, and it records no step; closing it takes both drawings out of the view and leaves the
// bottom built.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/tests/CrownBottomFixtures.h"
#include "CADViewHost.h"
#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xCrownBottom.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkSmartPointer.h>

#include <array>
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
