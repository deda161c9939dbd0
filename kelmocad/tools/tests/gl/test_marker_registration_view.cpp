// The marker registration tool in a real 3D view, reached through the margin-lines host as the
// margin step starts it for a scan-marker tooth: a click on the marker places the registration
// point under the pointer and completes; a press beside the marker adds nothing (the pick missed,
// so no stale position is used); a drag moves a held point over the marker.  With an implant
// library entry the click fits the entry's marker onto the scan, and the host shows that marker
// mesh at the fitted pose.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/tests/MarkerFitFixture.h"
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

#include <QTemporaryDir>
#include <QWidget>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCylinderSource.h>
#include <vtkMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>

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
  EXPECT_FALSE(registration->IsRegistered()) << "no marker chosen: the point waits for one";
}

namespace {

// A cylinder of radius 2 from z 0 to 6 with an elliptic cross-section, so that its turn about Z shows.
vtkSmartPointer<vtkPolyData> EllipticMarker() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(2.0);
  cylinder->SetHeight(6.0);
  cylinder->SetResolution(48);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  triangles->Update();
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  upright->RotateX(90.0);
  upright->Scale(1.0, 0.6, 1.0);
  upright->Translate(0, 0, 3);
  return markerfit::Moved(triangles->GetOutput(), upright);
}

}  // namespace

TEST(MarkerRegistrationView, AClickWithALibraryEntryFitsTheMarkerAndShowsItAtTheFittedPose) {
  MarkerViewFixture f(500, 500);
  xViewWidget* view = f.view;
  ASSERT_NE(view, nullptr);
  QTemporaryDir folder;
  vtkSmartPointer<vtkPolyData> marker = EllipticMarker();
  const double clickCentre[3] = {0, 0, 6};
  std::unique_ptr<xImplantLibraryEntry> entry = markerfit::MarkerEntry(folder.path(), marker, clickCentre);
  vtkNew<vtkTransform> truth;
  truth->PostMultiply();
  truth->RotateZ(30.0);
  truth->RotateX(10.0);
  truth->Translate(4.0, -3.0, 2.0);
  auto scan = std::make_shared<xMeshLabel>("scan", 79, 1, markerfit::Moved(marker, truth), false);
  f.runtime.document->GetObjects() = {scan};
  view->AddProp(scan->GetActor(), 0);
  xCrownBridgeReconstruction r("B", "", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(4, 6, QString(), 0));  // an implant site, no pontic
  r.AddTeeth(std::move(teeth));
  xMarkerRegistration* registration = r.GetTeeth()[0]->GetMarkerRegistration();
  registration->SetLabelId(1);

  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  int finished = 0;
  host.onEditFinished = [&] { ++finished; };
  xObject bag{{{"MarkerRegistration", vl::cad::AddressParam(registration)},
               {"ImplantLibraryEntry", vl::cad::AddressParam(entry.get())}}};
  host.SetEditTool(&bag);
  ASSERT_NE(dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool()), nullptr);
  ASSERT_NE(registration->GetLibraryEntry(), nullptr) << "the step's entry reaches the registration";
  view->SetOrientationPreset(4);
  host.OnViewEvent(view, 0);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();

  // A click at the marker's top centre as the view shows it.
  double top[3], d[3];
  truth->TransformPoint(clickCentre, top);
  view->WorldToDisplay(top, d);
  ASSERT_TRUE(host.OnLeftButtonDown(int(d[0]), int(d[1]), 0, view));
  host.OnLeftButtonUp(int(d[0]), int(d[1]), 0, view);
  EXPECT_EQ(finished, 1);
  ASSERT_TRUE(registration->IsRegistered());
  ASSERT_EQ(registration->GetMarkerMesh()->GetNumberOfPoints(), [&] {
    vtkNew<vtkPolyData> loaded;
    entry->LoadMarkerMesh(loaded);
    return loaded->GetNumberOfPoints();
  }());
  const markerfit::PoseError error = markerfit::ErrorOf(registration->GetTransform(), truth);
  EXPECT_LT(error.millimetres, 0.05);
  EXPECT_LT(error.degrees, 0.5);

  // The host's display of the tooth: the fitted marker mesh under the fitted transform.
  host.OnViewEvent(view, 0);
  view->GetRenderWindow()->Render();
  bool shown = false;
  vtkActorCollection* actors = view->GetRenderer()->GetActors();
  actors->InitTraversal();
  for (vtkActor* actor = actors->GetNextActor(); actor; actor = actors->GetNextActor()) {
    auto* mesh = vtkPolyData::SafeDownCast(actor->GetMapper() ? actor->GetMapper()->GetInputAsDataSet() : nullptr);
    if (actor == scan->GetActor() || !mesh || !actor->GetUserTransform()) continue;
    // The display's normals split the points along sharp edges: the triangles tell the mesh.
    if (mesh->GetNumberOfCells() != registration->GetMarkerMesh()->GetNumberOfCells()) continue;
    vtkNew<vtkTransform> placed;
    placed->SetMatrix(actor->GetUserTransform()->GetMatrix());
    shown = markerfit::ErrorOf(placed, registration->GetTransform()).millimetres < 1e-9;
  }
  EXPECT_TRUE(shown) << "the library marker at the fitted pose, not the stand-in body";
}
