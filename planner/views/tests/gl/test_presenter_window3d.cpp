// The 3D pane under a real X server: its set-up, the camera steps of its toolbars, the overlay
// picture of the 3D view, the captured picture and the finish toolbar.

#include "../RenderWindowTestVolume.h"
#include "../TransferPointMaker.h"
#include "PlannerGlobals.h"
#include "T2DMeasurementToolbar.h"
#include "T3DToolbar.h"
#include "T3DZapperToolbar.h"
#include "TFinishToolbar.h"
#include "TImageType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using vltest::Point;

constexpr int kSize = 32;
constexpr int kPaneWidth = 240;
constexpr int kPaneHeight = 200;

// The overlay's picture comes from the render window the services name: the pane's.
class PaneServices : public TViewServices {
 public:
  TRenderWindow* GetRenderWindow() override { return window; }
  TRenderWindow* window = nullptr;
};

int Green(const QImage& image, int x, int y) { return qGreen(image.pixel(x, y)); }

class PresenterWindow3DTest : public ::testing::Test {
 protected:
  PresenterWindow3DTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    volume = vltest::RenderWindowVolume::Ball(kSize, 9);
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
    SetViewServices(&services);
  }
  ~PresenterWindow3DTest() override {
    pane.reset();
    SetViewServices(nullptr);
    x3DEngineGlobal = nullptr;
  }

  // A shown pane with its 3D view looking at the bone ball from +z, on a black ground.
  void Init(bool sideToolbar = false) {
    pane = std::make_unique<TPresenterWindow3D>();
    pane->resize(kPaneWidth, kPaneHeight);
    pane->SetSideToolbarEnabled(sideToolbar);
    ASSERT_TRUE(pane->InitPane(IMAGE_3D, volume->Get()));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    presenter = pane->GetPresenter3D();
    ASSERT_NE(presenter, nullptr);
    services.window = presenter;
    presenter->InitVolume();
    presenter->SetTransferFunction(
        {Point(-1024, 0, 0), Point(300, 0, 0), Point(900, 1, 1), Point(3071, 1, 1)});
    presenter->SetBackgroundColors(0, 0, 0, 0, 0, 0);
    vtkCamera* camera = Camera();
    camera->SetFocalPoint(15.5, 15.5, 15.5);
    camera->SetPosition(15.5, 15.5, 200);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(20);
    presenter->ResetCameraClippingRange();
    presenter->RenderHighQuality(true);
  }
  vtkCamera* Camera() const { return presenter->GetRenderer()->GetActiveCamera(); }
  int CountFinishToolbars() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pane->findChildren<TFinishToolbar*>().size();
  }

  PaneServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TPresenterWindow3D> pane;
  TPresenter3D* presenter = nullptr;
};

}  // namespace

TEST_F(PresenterWindow3DTest, InitBuildsOneViewAndASecondInitOnlyLogs) {
  TSimpleLogger* logger = CreateGlobalLogger("pane3d_log.txt");
  ASSERT_NE(logger, nullptr);
  const auto steps = [logger] {
    QFile file(logger->Path());
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return int(file.readAll().count("InitPresenterWindow()->"));
  };
  Init();
  EXPECT_EQ(steps(), 6);
  TWidget3D* view = pane->GetView3D();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetImageType(), IMAGE_3D);
  EXPECT_EQ(pane->GetImageType(), IMAGE_3D);
  EXPECT_EQ(pane->GetPaneColour(), QColor(Qt::yellow));
  // The view fills the pane; the 3D toolbar waits hidden.
  EXPECT_EQ(view->geometry(), QRect(0, 0, kPaneWidth, kPaneHeight));
  ASSERT_NE(pane->Get3DToolbar(), nullptr);
  EXPECT_TRUE(pane->Get3DToolbar()->isHidden());
  EXPECT_EQ(pane->GetZapperToolbar(), nullptr);  // no side toolbar enabled

  EXPECT_EQ(pane->InitPresenterWindow(IMAGE_3D), 1);
  EXPECT_EQ(steps(), 8);  // only the first and the last line again
  EXPECT_EQ(pane->findChildren<TWidget3D*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
  EXPECT_EQ(pane->GetView3D(), view);
}

// Each step of the toolbars changes the camera by its fixed amount; parallel and perspective
// projection take opposite zoom factors and the perspective pan is a fifth, reversed.
TEST_F(PresenterWindow3DTest, CameraStepsMoveTheCameraByTheirAmounts) {
  Init();
  struct Case {
    const char* name;
    bool parallel;
    int out;
    double scaleRatio;  // after / before of the parallel scale, or of the view angle
  };
  const Case zooms[] = {{"parallel in", true, 0, 1 / 1.05},
                        {"parallel out", true, 1, 1 / 0.95},
                        {"perspective in", false, 0, 0.95},
                        {"perspective out", false, 1, 1.05}};
  for (const Case& c : zooms) {
    SCOPED_TRACE(c.name);
    Camera()->SetParallelProjection(c.parallel ? 1 : 0);
    Camera()->SetViewAngle(30);
    Camera()->SetParallelScale(20);
    pane->ZoomStep(c.out);
    const double after = c.parallel ? Camera()->GetParallelScale() : Camera()->GetViewAngle();
    EXPECT_NEAR(after / (c.parallel ? 20.0 : 30.0), c.scaleRatio, 1e-9);
  }
  // In and out again do not quite restore the view.
  Camera()->SetParallelProjection(1);
  Camera()->SetParallelScale(20);
  pane->ZoomStep(1);
  pane->ZoomStep(0);
  EXPECT_NEAR(Camera()->GetParallelScale(), 20 / 0.9975, 1e-9);

  struct Pan {
    const char* name;
    bool parallel;
    int vertical;
    double right, up;  // focal point movement along the camera's right and up
  };
  const Pan pans[] = {{"parallel across", true, 0, -40, 0},
                      {"parallel up", true, 1, 0, 40},
                      {"perspective across", false, 0, 8, 0},
                      {"perspective up", false, 1, 0, -8}};
  for (const Pan& c : pans) {
    SCOPED_TRACE(c.name);
    Camera()->SetParallelProjection(c.parallel ? 1 : 0);
    double before[3], after[3], right[3], up[3];
    presenter->GetCameraFocalPoint(before);
    presenter->GetCameraRight(right);
    presenter->GetCameraViewUp(up);
    pane->PanStep(c.vertical, 2);
    presenter->GetCameraFocalPoint(after);
    const double moved[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    EXPECT_NEAR(vtkMath::Dot(moved, right), c.right, 1e-6);
    EXPECT_NEAR(vtkMath::Dot(moved, up), c.up, 1e-6);
  }
  Camera()->SetParallelProjection(1);

  // A roll turns the view-up about the viewing direction; an orbit turns the viewing direction
  // about the view-up.
  double dop[3], up[3], dop2[3], up2[3];
  presenter->GetDirectionOfProjection(dop);
  presenter->GetCameraViewUp(up);
  pane->RotateStep(2);
  presenter->GetDirectionOfProjection(dop2);
  presenter->GetCameraViewUp(up2);
  EXPECT_NEAR(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(up, up2)), 20, 1e-6);
  EXPECT_NEAR(vtkMath::AngleBetweenVectors(dop, dop2), 0, 1e-6);
  pane->OrbitStep(1);
  presenter->GetDirectionOfProjection(dop);
  presenter->GetCameraViewUp(up);
  EXPECT_NEAR(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(dop, dop2)), 10, 1e-6);
  EXPECT_NEAR(vtkMath::AngleBetweenVectors(up, up2), 0, 1e-6);
}

TEST_F(PresenterWindow3DTest, CaptureImageIsTheViewsPicture) {
  Init();
  QImage image;
  EXPECT_EQ(pane->CaptureImage(&image), &image);
  EXPECT_EQ(image.size(), pane->GetView3D()->size());
  EXPECT_GT(Green(image, image.width() / 2, image.height() / 2), 150);  // the ball
  EXPECT_LT(Green(image, 3, 3), 30);                                      // the ground
  EXPECT_EQ(pane->CaptureImage(nullptr), nullptr);
}

TEST_F(PresenterWindow3DTest, OverlayPictureReplacesTheViewUntilHidden) {
  Init();
  TWidget3D* view = pane->GetView3D();
  const QRect home = view->geometry();
  // Nothing to hide, no picture for a measurement toolbar.
  pane->HideOverlayWidget();
  pane->SetMeasurementMode(1);
  EXPECT_FALSE(pane->HasOverlayWidget());
  EXPECT_EQ(pane->GetMeasurementToolbar(), nullptr);
  EXPECT_EQ(view->geometry(), home);

  pane->ShowOverlayWidget();
  TWidget2D* overlay = pane->GetOverlayWidget();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(pane->GetCentralWidget(), overlay);
  // The pane's 2D view while it shows (the items drawn on it look it up so).
  EXPECT_EQ(pane->GetWidget2D(), overlay);
  EXPECT_EQ(overlay->GetImageType(), IMAGE_3D);
  EXPECT_EQ(overlay->geometry(), QRect(0, 0, kPaneWidth, kPaneHeight));
  // The view waits off screen, shown and at the picture's size.
  EXPECT_GE(view->x(), TPresenterWindow3D::kParkedPosition);
  EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(view->size(), overlay->size());
  QImage picture;
  overlay->CaptureImage(picture);
  ASSERT_EQ(picture.size(), overlay->size());
  EXPECT_GT(Green(picture, picture.width() / 2, picture.height() / 2), 150);
  EXPECT_LT(Green(picture, 3, 3), 30);
  // Showing it again keeps the same picture widget.
  pane->ShowOverlayWidget();
  EXPECT_EQ(pane->GetOverlayWidget(), overlay);
  // A resized pane keeps it covering the pane, with a new picture of the view at its size.
  pane->resize(kPaneWidth + 40, kPaneHeight);
  QApplication::processEvents();
  EXPECT_EQ(overlay->geometry(), QRect(0, 0, kPaneWidth + 40, kPaneHeight));
  EXPECT_EQ(view->size(), overlay->size());
  EXPECT_GE(view->x(), TPresenterWindow3D::kParkedPosition);
  overlay->CaptureImage(picture);
  EXPECT_GT(Green(picture, picture.width() / 2, picture.height() / 2), 150);
  pane->resize(kPaneWidth, kPaneHeight);
  QApplication::processEvents();

  pane->SetMeasurementMode(1);
  T2DMeasurementToolbar* measurements = pane->GetMeasurementToolbar();
  ASSERT_NE(measurements, nullptr);
  EXPECT_EQ(measurements->parentWidget(), overlay);
  EXPECT_EQ(measurements->pos(), QPoint(0, 0));
  EXPECT_TRUE(measurements->isVisible());
  pane->SetMeasurementMode(0);
  EXPECT_FALSE(measurements->isVisible());

  pane->HideOverlayWidget();
  EXPECT_FALSE(pane->HasOverlayWidget());
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_EQ(pane->GetWidget2D(), nullptr);
  EXPECT_EQ(view->geometry(), home);
  EXPECT_FALSE(view->isHidden());
}

TEST_F(PresenterWindow3DTest, FinishToolbarIsMadeOnceAndRemovedByKindZero) {
  Init();
  QWidget* topToolbar = pane->Get3DToolbar();
  pane->ShowFinishToolbar(9, true);
  pane->ShowFinishToolbar(9, true);
  EXPECT_EQ(CountFinishToolbars(), 1);
  ASSERT_NE(pane->GetFinishToolbar(), nullptr);
  EXPECT_EQ(pane->GetFinishKind(), 9);
  EXPECT_EQ(pane->GetFinishToolbar()->GetText(), "Finish Curve");
  EXPECT_TRUE(pane->rect().contains(pane->GetFinishToolbar()->geometry()));
  EXPECT_TRUE(topToolbar->isHidden());
  // A toolbar of the other kind replaces it; hiding a kind that is not shown changes nothing.
  pane->ShowFinishToolbar(4, true);
  pane->ShowFinishToolbar(9, false);
  EXPECT_EQ(CountFinishToolbars(), 1);
  EXPECT_EQ(pane->GetFinishToolbar()->GetText(), "Finish Polygon");
  pane->ShowFinishToolbar(0, false);
  EXPECT_EQ(pane->GetFinishToolbar(), nullptr);
  EXPECT_EQ(pane->GetFinishKind(), 0);
  EXPECT_EQ(CountFinishToolbars(), 0);
  EXPECT_FALSE(topToolbar->isHidden());

  // Over the picture of the 3D view the toolbar stands in the pane, not with the parked view.
  pane->ShowOverlayWidget();
  pane->ShowFinishToolbar(4, true);
  ASSERT_NE(pane->GetFinishToolbar(), nullptr);
  EXPECT_TRUE(pane->rect().contains(pane->GetFinishToolbar()->geometry()));
  EXPECT_NE(pane->GetFinishToolbar()->GetFinishButton(), nullptr);
}

// With a side toolbar the navigation column stands at the left edge, the view beside it, and its
// buttons step the camera; the view renders at full quality after the last step.
TEST_F(PresenterWindow3DTest, NavigationColumnStepsTheCamera) {
  Init(true);
  T3DZapperToolbar* column = pane->GetZapperToolbar();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->geometry(), QRect(0, 0, TPresenterWindow::kSideToolbarWidth, kPaneHeight));
  EXPECT_EQ(pane->GetView3D()->geometry(),
            QRect(TPresenterWindow::kSideToolbarWidth, 0, kPaneWidth - TPresenterWindow::kSideToolbarWidth,
                  kPaneHeight));
  QToolButton* zoomIn = column->FindButton("Zoom In");
  QToolButton* orbit = column->FindButton("Orbit Left");
  ASSERT_NE(zoomIn, nullptr);
  ASSERT_NE(orbit, nullptr);
  QTest::mouseClick(zoomIn, Qt::LeftButton);
  EXPECT_NEAR(Camera()->GetParallelScale(), 20 / 1.05, 1e-9);
  EXPECT_TRUE(column->IsHighResTimerActive());
  double before[3], after[3];
  presenter->GetDirectionOfProjection(before);
  QTest::mouseClick(orbit, Qt::LeftButton);
  presenter->GetDirectionOfProjection(after);
  EXPECT_NEAR(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(before, after)), 10, 1e-6);
  EXPECT_TRUE(vltest::ProcessUntil([column] { return !column->IsHighResTimerActive(); }));
}
