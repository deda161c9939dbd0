// The sectional views: the shared core keeps one plane row per plane of its set and sizes its
// panel by the rows; a row moves, flips, centres and resets its plane (positions checked against
// where the plane's line enters and leaves the scene box); the main window's panel works with one
// fresh plane per showing and asks to be closed when the CAD module starts or stops; the CAD panel
// follows the module.  A listener may leave its source while the source notifies.
#include "TCADSectionalViewWidget.h"
#include "TClippingPlaneWidget.h"
#include "TISectionalViewWidget.h"
#include "TSectionalViewWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xClippingPlanes.h"
#include "xEventSource.h"
#include "xKelmoCAD.h"
#include "xPlane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>
#include <QStyle>

#include <vtkActor.h>
#include <vtkBox.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A cube from (0, 0, 0) to (10, 20, 30), the camera looking down -z from above it.
struct CubeScene {
  CubeScene() {
    cube->SetBounds(0, 10, 0, 20, 0, 30);
    mapper->SetInputConnection(cube->GetOutputPort());
    actor->SetMapper(mapper);
    renderer->AddActor(actor);
    renderer->GetActiveCamera()->SetPosition(5, 10, 100);
    renderer->GetActiveCamera()->SetFocalPoint(5, 10, 15);
  }
  // Where the plane's normal line through the box centre enters and leaves the box, by
  // vtkBox's own clipping of that line.
  static void EntryAndExit(const double normal[3], double entry[3], double exit[3]) {
    const double bounds[6] = {0, 10, 0, 20, 0, 30};
    const double centre[3] = {5, 10, 15};
    double p0[3], p1[3], t0, t1, x0[3], x1[3];
    int plane0, plane1;
    for (int i = 0; i < 3; ++i) p0[i] = centre[i] - 1000 * normal[i], p1[i] = centre[i] + 1000 * normal[i];
    ASSERT_TRUE(vtkBox::IntersectWithLine(bounds, p0, p1, t0, t1, x0, x1, plane0, plane1));
    for (int i = 0; i < 3; ++i) entry[i] = x0[i], exit[i] = x1[i];
  }
  vtkNew<vtkCubeSource> cube;
  vtkNew<vtkPolyDataMapper> mapper;
  vtkNew<vtkActor> actor;
  vtkNew<vtkRenderer> renderer;
};

// A panel around the core that records what the core asks of it.
class RecordingPanel : public QWidget, public TISectionalViewWidget {
 public:
  RecordingPanel() { BuildForm(this); }
  ~RecordingPanel() override { DetachClippingPlanes(); }
  std::vector<int> heights;

 protected:
  void SetPanelHeight(int height) override { heights.push_back(height); }
};

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(SectionalViewCore, OneRowPerPlaneSizedByTheRowsAndEmptiedOnDetach) {
  vltest::App();
  CubeScene scene;
  xClippingPlanes planes(scene.renderer);
  planes.AddPlane();  // a plane made before the panel attaches shows as well
  RecordingPanel panel;
  const int spacing = panel.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
  panel.SetClippingPlanes(&planes);
  EXPECT_EQ(panel.GetRowCount(), 1);
  EXPECT_EQ(panel.heights.back(), 122);
  EXPECT_EQ(panel.GetRow(0)->GetPlane(), planes.GetPlanes()[0]);

  panel.GetAddButton()->click();
  panel.GetAddButton()->click();
  ASSERT_EQ(panel.GetRowCount(), 3);
  EXPECT_EQ(panel.heights.back(), 47 + 225 + 2 * spacing);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.GetRow(i)->GetPlane(), planes.GetPlanes()[i]) << "in the set's order";
  while (planes.CanAddPlane()) panel.GetAddButton()->click();
  EXPECT_EQ(panel.GetRowCount(), 6);
  EXPECT_FALSE(panel.GetAddButton()->isEnabled()) << "six planes fill the set";
  panel.GetAddButton()->click();
  EXPECT_EQ(planes.GetPlaneCount(), 6u);

  panel.GetRemoveAllButton()->click();
  EXPECT_EQ(panel.GetRowCount(), 0);
  EXPECT_EQ(planes.GetPlaneCount(), 0u);
  EXPECT_TRUE(panel.GetAddButton()->isEnabled());
  EXPECT_FALSE(panel.GetRemoveAllButton()->isEnabled());

  panel.GetAddButton()->click();
  panel.DetachClippingPlanes();
  EXPECT_EQ(panel.GetRowCount(), 0);
  EXPECT_EQ(planes.GetPlaneCount(), 0u) << "planes made while attached do not survive";
  EXPECT_EQ(panel.heights.back(), 47);
  EXPECT_EQ(panel.GetClippingPlanes(), nullptr);
  // Detached, the buttons reach no set.
  panel.GetAddButton()->click();
  EXPECT_EQ(planes.GetPlaneCount(), 0u);
}

TEST(ClippingPlaneRow, SliderInvertMiddleAndResetMoveThePlane) {
  vltest::App();
  CubeScene scene;
  xClippingPlanes planes(scene.renderer);
  RecordingPanel panel;
  panel.SetClippingPlanes(&planes);
  panel.GetAddButton()->click();
  TClippingPlaneWidget* row = panel.GetRow(0);
  ASSERT_NE(row, nullptr);
  xClippingPlane* plane = row->GetPlane();
  ASSERT_NE(plane, nullptr);
  TVLSettingsSlider* slider = row->GetPositionSlider();
  EXPECT_EQ(slider->decimals(), 3);
  EXPECT_EQ(slider->slider()->singleStep(), 1) << "one position is 0.001";
  EXPECT_EQ(slider->maximum(), 1000);
  EXPECT_FALSE(slider->StoresValue());

  // Positions 0 and 1: where the plane's normal line enters and leaves the cube.
  double normal[3], entry[3], exit[3], origin[3];
  plane->GetNormal(normal);
  CubeScene::EntryAndExit(normal, entry, exit);
  const struct {
    double value;
    const double* expected;
  } ends[] = {{0.0, entry}, {1.0, exit}};
  for (const auto& end : ends) {
    slider->setValue(end.value);
    plane->GetPlane()->GetOrigin(origin);
    EXPECT_LT(Distance(origin, end.expected), 1e-9) << end.value;
  }

  // Invert at 0.2: the plane stays, its position counts from the other side; twice restores.
  slider->setValue(0.2);
  double before[3];
  plane->GetPlane()->GetOrigin(before);
  row->GetInvertButton()->click();
  EXPECT_NEAR(plane->GetPosition(), 0.8, 1e-9);
  EXPECT_NEAR(slider->value(), 0.8, 1e-9) << "the slider follows the plane";
  plane->GetPlane()->GetOrigin(origin);
  EXPECT_LT(Distance(origin, before), 1e-9);
  row->GetInvertButton()->click();
  EXPECT_NEAR(plane->GetPosition(), 0.2, 1e-9);
  EXPECT_FALSE(plane->IsInverted());

  // Middle Plane: across x in the middle of the scene.
  row->GetMiddlePlaneButton()->click();
  EXPECT_TRUE(row->GetMiddlePlaneButton()->isChecked());
  plane->GetNormal(normal);
  plane->GetPlane()->GetOrigin(origin);
  EXPECT_NEAR(normal[0], 1.0, 1e-12);
  EXPECT_NEAR(origin[0], 5.0, 1e-9);
  EXPECT_NEAR(slider->value(), 0.5, 1e-9);

  // Reset: facing the view at position 0, "Middle Plane" cleared.
  row->GetResetButton()->click();
  EXPECT_FALSE(row->GetMiddlePlaneButton()->isChecked());
  EXPECT_EQ(plane->GetPosition(), 0.0);
  EXPECT_EQ(slider->value(), 0.0);
  plane->GetNormal(normal);
  EXPECT_NEAR(normal[2], -1.0, 1e-12) << "the view's direction of projection";

  // With Rotate on, Middle Plane switches it off, stays unchecked and aligns with the view.
  row->GetRotateButton()->click();
  EXPECT_TRUE(plane->IsFollowingCamera());
  slider->setValue(0.4);
  row->GetMiddlePlaneButton()->click();
  EXPECT_FALSE(plane->IsFollowingCamera());
  EXPECT_FALSE(row->GetRotateButton()->isChecked());
  EXPECT_FALSE(row->GetMiddlePlaneButton()->isChecked());
  EXPECT_EQ(plane->GetPosition(), 0.0);
}

TEST(ClippingPlaneRow, WithoutCameraThePlaneOperationsChangeNothing) {
  vltest::App();
  vtkNew<vtkRenderer> bare;  // no camera made yet
  xClippingPlanes planes(bare);
  RecordingPanel panel;
  panel.SetClippingPlanes(&planes);
  panel.GetAddButton()->click();
  ASSERT_EQ(panel.GetRowCount(), 1);
  TClippingPlaneWidget* row = panel.GetRow(0);
  xClippingPlane* plane = row->GetPlane();
  ASSERT_NE(plane, nullptr);
  const double position = plane->GetPosition();
  row->GetResetButton()->click();
  row->GetMiddlePlaneButton()->click();
  EXPECT_EQ(plane->GetPosition(), position);
}

TEST(SectionalViewPanel, OneFreshPlanePerShowingAndClosedByTheModule) {
  vltest::App();
  CubeScene scene;
  xClippingPlanes planes;
  QWidget view;
  view.resize(400, 300);
  auto* panel = new TSectionalViewWidget(&view);
  panel->FinishSetup();
  panel->SetPlanes(&planes, scene.renderer);
  EXPECT_EQ(planes.GetPlaneCount(), 0u) << "nothing before the panel shows";
  view.show();
  panel->show();
  ASSERT_EQ(planes.GetPlaneCount(), 1u);
  EXPECT_EQ(planes.GetRenderer(), scene.renderer.Get()) << "the renderer is handed to a set without one";
  EXPECT_EQ(panel->GetRowCount(), 1);
  EXPECT_FALSE(panel->GetAddButton()->isVisible());
  EXPECT_FALSE(panel->GetRemoveAllButton()->isVisible());
  EXPECT_FALSE(panel->GetMinMaxButton()->isVisible());
  EXPECT_TRUE(panel->GetCloseButton()->isVisible());
  EXPECT_FALSE(panel->GetCloseButton()->icon().isNull()) << "the title icon ships";
  xClippingPlane* first = panel->Plane();

  int closes = 0;
  QObject::connect(panel, &TSectionalViewWidget::closeRequested, [&] { ++closes; });
  panel->GetCloseButton()->click();
  EXPECT_EQ(closes, 1);

  // Hidden: detached and emptied; shown again: one new plane.
  panel->hide();
  EXPECT_EQ(planes.GetPlaneCount(), 0u);
  EXPECT_EQ(panel->AttachedPlanes(), nullptr);
  panel->show();
  ASSERT_EQ(planes.GetPlaneCount(), 1u);
  EXPECT_EQ(panel->Plane()->GetPosition(), 0.0);
  (void)first;

  // Starting and stopping the CAD module ask to close the open panel.
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  EXPECT_EQ(closes, 2);
  cad.StopModule();
  EXPECT_EQ(closes, 3);
  delete panel;
  EXPECT_EQ(planes.GetPlaneCount(), 0u) << "the panel takes its plane with it";
}

TEST(CADSectionalViewPanel, FollowsTheModuleUpToSixPlanes) {
  vltest::App();
  CubeScene scene;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  TCADSectionalViewWidget* panel = cad.GetSectionalViewPanel();
  ASSERT_NE(panel, nullptr);
  xClippingPlanes* planes = GetClippingPlanes();
  ASSERT_NE(planes, nullptr);
  EXPECT_EQ(panel->GetClippingPlanes(), planes) << "attached at module start";
  if (!planes->GetRenderer()) planes->SetRenderer(scene.renderer);
  panel->window()->show();
  panel->show();
  ASSERT_TRUE(panel->isVisible());
  for (int i = 0; i < 3; ++i) panel->GetAddButton()->click();
  EXPECT_EQ(panel->GetRowCount(), 3);
  EXPECT_EQ(panel->height(), panel->PanelHeightFor(3) + 10);
  while (panel->GetAddButton()->isEnabled()) panel->GetAddButton()->click();
  EXPECT_EQ(planes->GetPlaneCount(), 6u);
  EXPECT_EQ(panel->GetRowCount(), 6);

  // Hidden: as if the module stopped; shown again while the module runs, attached again.
  panel->hide();
  EXPECT_EQ(planes->GetPlaneCount(), 0u);
  EXPECT_EQ(panel->GetRowCount(), 0);
  EXPECT_EQ(panel->GetClippingPlanes(), nullptr);
  panel->show();
  EXPECT_EQ(panel->GetClippingPlanes(), planes);
  panel->GetAddButton()->click();
  EXPECT_EQ(planes->GetPlaneCount(), 1u);
  // Stopping detaches and empties the set.
  cad.StopModule();
}

// A source whose listener deletes another listener (or itself) while it is notified.
struct Listener {
  virtual ~Listener() = default;
  virtual void Notify() = 0;
};
struct Source : xEventSource<Listener> {
  void FireNow() { FireAll([](Listener* l) { l->Notify(); }); }
};
struct Counting : Listener {
  void Notify() override { ++calls; }
  int calls = 0;
};
struct Dropping : Listener {
  Source* source = nullptr;
  std::vector<std::unique_ptr<Counting>>* victims = nullptr;
  void Notify() override {
    for (auto& victim : *victims) {
      source->RemoveListener(victim.get());
      victim.reset();
    }
  }
};

TEST(EventSource, AListenerRemovedDuringANotificationIsSkipped) {
  Source source;
  std::vector<std::unique_ptr<Counting>> victims;
  for (int i = 0; i < 8; ++i) {
    victims.push_back(std::make_unique<Counting>());
    source.AddListener(victims.back().get());
  }
  Dropping dropping;
  dropping.source = &source;
  dropping.victims = &victims;
  source.AddListener(&dropping);
  source.FireNow();  // under the sanitizer a call on a deleted listener would stop here
  EXPECT_EQ(source.GetListenerCount(), 1);
  source.FireNow();
}

}  // namespace
