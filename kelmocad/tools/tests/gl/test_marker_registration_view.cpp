// The marker registration tool in a real 3D view, reached through the margin-lines host as the
// margin step starts it for a scan-marker tooth: a click on the marker places the registration
// point under the pointer and completes; a press beside the marker adds nothing (the pick missed,
// so no stale position is used); a drag moves a held point over the marker.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "xCrownBridgeReconstruction.h"
#include "xMarginLinesWidget.h"
#include "xMarkerRegistration.h"
#include "xMarkerRegistrationWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

struct MarkerViewFixture {
  MarkerViewFixture(int width, int height) {
    host.resize(width, height);
    layout = std::make_unique<xViewLayout>(0, &host);
    *GetViewLayoutSlot() = layout.get();
    layout->SetLayoutType(0, false, nullptr);
    layout->SetViewport(0, 0, width, height);
    host.show();
    vltest::Settle();
    view = layout->GetView(0);
  }
  ~MarkerViewFixture() { *GetViewLayoutSlot() = nullptr; }

  struct Application {
    Application() {
      vltest::App();
      xViewWidget::SetDefaultDepthPeeling(false);
    }
  } application;  // before the first widget
  CADRuntimeFixture runtime;
  QWidget host;
  std::unique_ptr<xViewLayout> layout;
  xViewWidget* view = nullptr;
};

}  // namespace

TEST(MarkerRegistrationView, AClickOnTheMarkerPlacesThePointAndABesideClickAddsNothing) {
  MarkerViewFixture f(500, 500);
  xViewWidget* view = f.view;
  ASSERT_NE(view, nullptr);
  auto marker = std::make_shared<xMeshLabel>("marker", 0, 1, SphereMesh(5, 48), false);
  f.runtime.document->GetObjects() = {marker};
  view->AddProp(marker->GetActor(), 0);
  xCrownBridgeReconstruction r("B", "", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(4, 6, QString(), 1));
  r.AddTeeth(std::move(teeth));
  xMarkerRegistration* registration = r.GetTeeth()[0]->GetMarkerRegistration();
  ASSERT_NE(registration, nullptr);
  registration->SetLabelId(1);

  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  int finished = 0;
  host.onEditFinished = [&] { ++finished; };
  xObject bag{{{"MarkerRegistration", vl::cad::AddressParam(registration)}}};
  host.SetEditTool(&bag);
  auto* tool = dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetMarkerMesh(), marker.get());
  view->SetOrientationPreset(4);
  host.OnViewEvent(view, 0);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();

  // Beside the marker: nothing is picked, nothing added.
  EXPECT_FALSE(host.OnLeftButtonDown(2, 2, 0, view));
  host.OnLeftButtonUp(2, 2, 0, view);
  EXPECT_TRUE(registration->GetRegistrationPoints().empty());
  EXPECT_EQ(finished, 0);

  const double centre[3] = {0, 0, 0};
  double d[3];
  view->WorldToDisplay(centre, d);
  EXPECT_TRUE(host.OnLeftButtonDown(int(d[0]), int(d[1]), 0, view));
  ASSERT_EQ(registration->GetRegistrationPoints().size(), 1u);
  const Vec3f placed = registration->GetRegistrationPoints()[0];
  EXPECT_NEAR(std::sqrt(placed[0] * placed[0] + placed[1] * placed[1] + placed[2] * placed[2]), 5.0, 0.1)
      << "the point under the pointer, on the marker";
  // Dragging while held: the first move records, the next ones follow the pointer on the marker.
  host.OnMouseMove(int(d[0]) + 20, int(d[1]), int(d[0]), int(d[1]), 0, view, nullptr);
  host.OnMouseMove(int(d[0]) + 40, int(d[1]), int(d[0]) + 20, int(d[1]), 0, view, nullptr);
  const Vec3f dragged = registration->GetRegistrationPoints()[0];
  EXPECT_GT(std::abs(dragged[0] - placed[0]) + std::abs(dragged[1] - placed[1]), 0.5f) << "it moved";
  EXPECT_NEAR(std::sqrt(dragged[0] * dragged[0] + dragged[1] * dragged[1] + dragged[2] * dragged[2]), 5.0, 0.1);
  host.OnLeftButtonUp(int(d[0]) + 40, int(d[1]), 0, view);
  EXPECT_EQ(finished, 1) << "one of one point: done";
  EXPECT_TRUE(registration->IsRegistered());
}
