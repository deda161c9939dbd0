// The 3D pane under a real X server: its set-up, the camera steps of its toolbars, the overlay
// picture of the 3D view, the captured picture and the finish toolbar.

#include "../GeneratedVolume.h"
#include "../RenderWindowTestVolume.h"
#include "../TransferPointMaker.h"
#include "PlannerGlobals.h"
#include "T2DMeasurementToolbar.h"
#include "T3DToolbar.h"
#include "T3DZapperToolbar.h"
#include "TButton.h"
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
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <vtkCamera.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>
#include <vector>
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
  // With a parent, the pane fills it and the parent is the shown window.
  void Init(bool sideToolbar = false, QWidget* parent = nullptr) {
    pane = std::make_unique<TPresenterWindow3D>(parent);
    pane->resize(kPaneWidth, kPaneHeight);
    pane->SetSideToolbarEnabled(sideToolbar);
    ASSERT_TRUE(pane->InitPane(IMAGE_3D, volume->Get()));
    pane->show();
    QWidget* shown = parent ? parent : pane.get();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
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

// A wizard lays its toolbar strip and side column over a pane that fills the window: the drawing
// page's bar steps past them to a free corner rather than lying under them.
TEST_F(PresenterWindow3DTest, TheMeasurementBarStepsPastPanelsLaidOverThePane) {
  QWidget window;
  window.resize(kPaneWidth, kPaneHeight);
  Init(false, &window);
  QWidget strip(&window), column(&window), below(&window);
  strip.setGeometry(5, 5, kPaneWidth - 10, 30);
  column.setGeometry(5, 36, 70, kPaneHeight - 40);
  below.setGeometry(0, 0, kPaneWidth, 20);
  for (QWidget* w : {&strip, &column}) {
    w->show();
    w->raise();
  }
  below.show();
  below.stackUnder(pane.get());  // under the pane: no cover
  pane->ShowOverlayWidget();
  pane->SetMeasurementMode(1);
  T2DMeasurementToolbar* bar = pane->GetMeasurementToolbar();
  ASSERT_NE(bar, nullptr);
  const QRect placed(bar->mapTo(&window, QPoint(0, 0)), bar->size());
  EXPECT_FALSE(placed.intersects(strip.geometry())) << placed.x() << "," << placed.y();
  EXPECT_FALSE(placed.intersects(column.geometry())) << placed.x() << "," << placed.y();
  EXPECT_TRUE(pane->rect().contains(QRect(bar->pos(), bar->size())));
  EXPECT_EQ(placed.topLeft(), QPoint(column.geometry().right() + 1, strip.geometry().bottom() + 1));
  // Without panels over it, the page's corner.
  strip.hide();
  column.hide();
  pane->ShowMeasurementToolbar(true);
  EXPECT_EQ(bar->pos(), QPoint(0, 0));
  pane->HideOverlayWidget();
  pane.reset();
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

// With a side toolbar the navigation column stands in the upper left corner, the view beside it,
// and its buttons step the camera; the view renders at full quality after the last step.
TEST_F(PresenterWindow3DTest, NavigationColumnStepsTheCamera) {
  Init(true);
  T3DZapperToolbar* column = pane->GetZapperToolbar();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->pos(), QPoint(0, 29));
  EXPECT_EQ(column->width(), TPresenterWindow::kSideToolbarWidth);
  EXPECT_EQ(pane->GetView3D()->geometry(),
            QRect(TPresenterWindow::kSideToolbarWidth, 0, kPaneWidth - TPresenterWindow::kSideToolbarWidth,
                  kPaneHeight));
  QToolButton* zoomIn = column->GetNavButton("Zoom In");
  QToolButton* orbit = column->GetNavButton("Orbit Left");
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

namespace {

// Records the mouse presses and releases a widget receives.
class MouseRecorder : public QObject {
 public:
  struct Press {
    QEvent::Type type;
    QPoint position;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
  };
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      presses.push_back({event->type(), mouse->pos(), mouse->button(), mouse->buttons(), mouse->modifiers()});
    }
    return false;
  }
  std::vector<Press> presses;
};

QStringList ShownButtons(const T3DZapperToolbar& column) {
  QStringList tips;
  for (TButton* button : column.GetNavButtons())
    if (column.IsInColumn(button) && !button->isHidden()) tips << button->toolTip();
  return tips;
}

}  // namespace

// Thirteen buttons in perspective projection, the fly pair gone in parallel projection; the
// volume switch follows the volume's visibility; fly without a panoramic view is a press of the
// view's own at its centre.
TEST_F(PresenterWindow3DTest, NavigationColumnFliesAndFollowsTheProjection) {
  Init(true);
  T3DZapperToolbar* column = pane->GetZapperToolbar();
  ASSERT_NE(column, nullptr);
  const QStringList all = {"Zoom In",     "Zoom Out",    "Move Up",     "Move Down",
                           "Move Left",   "Move Right",  "Rotate Left", "Rotate Right",
                           "Orbit Left",  "Orbit Right", "Toggle 3D Volume Visibility",
                           "Fly Forward", "Fly Backward"};
  struct Case {
    bool perspective;
    int shown;
  };
  for (const Case& c : {Case{true, 13}, Case{false, 11}, Case{true, 13}}) {
    SCOPED_TRACE(c.perspective);
    presenter->SetFlyMode(c.perspective);
    column->SyncWithView();
    EXPECT_EQ(ShownButtons(*column), all.mid(0, c.shown));
  }
  for (int visible : {0, 1}) {
    presenter->SetVolumeVisible(visible);
    column->SyncWithView();
    EXPECT_EQ(column->GetVolumeButton()->isChecked(), visible == 1);
  }
  // The steps repeat only after a second; the volume and fly buttons not at all.
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(column->GetNavButtons()[i]->autoRepeat(), i < 10);
    if (i < 10) {
      EXPECT_EQ(column->GetNavButtons()[i]->autoRepeatDelay(), 1000);
    }
  }

  presenter->SetFlyMode(true);
  column->SyncWithView();
  // On screen: the gap and the ground between the buttons opaque black, every button a picture.
  vltest::Settle();
  const QImage picture = column->grab().toImage();
  if (!qEnvironmentVariableIsEmpty("VL_SAVE_NAVIGATION_PICTURE"))
    picture.save(qEnvironmentVariable("VL_SAVE_NAVIGATION_PICTURE"));
  for (int y = 0; y < TZapperToolbar::kGapHeight; ++y) EXPECT_EQ(picture.pixel(13, y), qRgb(0, 0, 0)) << y;
  for (TButton* button : column->GetNavButtons()) {
    SCOPED_TRACE(button->toolTip().toStdString());
    if (button != column->GetNavButtons().last()) {
      EXPECT_EQ(picture.pixel(0, button->geometry().bottom() + 1), qRgb(0, 0, 0));
    }
    int light = 0;
    for (int y = button->y(); y <= button->geometry().bottom(); ++y)
      for (int x = button->x(); x <= button->geometry().right(); ++x) light += qGray(picture.pixel(x, y)) > 150;
    EXPECT_GT(light, 15) << "no picture on the button";
  }
  TWidget3D* view = pane->GetView3D();
  MouseRecorder recorder;
  view->installEventFilter(&recorder);
  column->FlyForwardPress();
  column->FlyForwardRelease();
  column->FlyBackwardPress();
  column->FlyBackwardRelease();
  view->removeEventFilter(&recorder);
  const QPoint centre(view->width() / 2, view->height() / 2);
  ASSERT_EQ(recorder.presses.size(), 4u);
  const struct {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
  } expected[] = {{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton},
                  {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton},
                  {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorder.presses[i].type, expected[i].type);
    EXPECT_EQ(recorder.presses[i].position, centre);
    EXPECT_EQ(recorder.presses[i].button, expected[i].button);
    EXPECT_EQ(recorder.presses[i].held, expected[i].held);
    EXPECT_EQ(recorder.presses[i].modifiers, Qt::NoModifier);
  }
}

// A second release within the half second starts the wait again.
TEST_F(PresenterWindow3DTest, NavigationReleaseRestartsTheFullQualityWait) {
  Init(true);
  T3DZapperToolbar* column = pane->GetZapperToolbar();
  ASSERT_NE(column, nullptr);
  TButton* zoomIn = column->GetNavButton("Zoom In");
  QTest::mouseClick(zoomIn, Qt::LeftButton);
  ASSERT_TRUE(column->IsHighResTimerActive());
  QTest::qWait(200);
  EXPECT_LE(column->GetHighResRemainingMs(), 320);
  QTest::mouseClick(zoomIn, Qt::LeftButton);
  EXPECT_GT(column->GetHighResRemainingMs(), 400);
  EXPECT_TRUE(vltest::ProcessUntil([column] { return !column->IsHighResTimerActive(); }));
}

// The 3D bar starts with the image panes' buttons: its capture writes the rendered view, which
// ImageMagick's identify reads back at the view's size.
TEST_F(PresenterWindow3DTest, TheBarsCaptureWritesTheRenderedView) {
  Init();
  T3DToolbar* bar = pane->Get3DToolbar();
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(bar->GetButtons().size(), 6);
  EXPECT_EQ(bar->GetButtons()[2], bar->GetCaptureButton());
  QImage expected;
  ASSERT_NE(pane->CaptureImage(&expected), nullptr);
  ASSERT_FALSE(expected.isNull());
  QTemporaryDir folder;
  const QString file = folder.path() + "/view.png";
  ASSERT_TRUE(bar->SaveCapture(file));
  QProcess identify;
  identify.start("identify", {"-format", "%m %w %h", file});
  ASSERT_TRUE(identify.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(),
            QString("PNG %1 %2").arg(expected.width()).arg(expected.height()));
}

// The bar's measurement of a bone ball in anisotropic voxels: the count of voxels above the
// transfer function's opacity edge (vtkImageAccumulate) times the voxel volume, and the bone's
// value as the mean; the line shows on the bar in light text on the dark button.
TEST_F(PresenterWindow3DTest, VolumeMeasurementOfABallMatchesTheAccumulatedCount) {
  Init();
  const std::array<double, 3> spacing = {0.4, 0.4, 0.5};
  vltest::GeneratedVolume ball({40, 40, 32}, spacing, [](int i, int j, int k) -> short {
    const double x = (i - 19.5) * 0.4, y = (j - 19.5) * 0.4, z = (k - 15.5) * 0.5;
    return x * x + y * y + z * z <= 36.0 ? vltest::RenderWindowVolume::kBone : vltest::RenderWindowVolume::kAir;
  });
  presenter->SetRawVolume(ball.Get());
  // Opaque above 300 (the transfer function's first rising point), transparent below.
  auto accumulate = vtkSmartPointer<vtkImageAccumulate>::New();
  accumulate->SetInputData(ball.Get()->GetImageData());
  accumulate->SetComponentOrigin(301, 0, 0);
  accumulate->SetComponentSpacing(100000, 1, 1);
  accumulate->SetComponentExtent(0, 0, 0, 0, 0, 0);
  accumulate->Update();
  const double count = accumulate->GetOutput()->GetScalarComponentAsDouble(0, 0, 0, 0);
  ASSERT_GT(count, 1000);
  const double expected = count * spacing[0] * spacing[1] * spacing[2];

  T3DToolbar* bar = pane->Get3DToolbar();
  ASSERT_NE(bar, nullptr);
  bar->show();
  bar->DisplayVolumeMeasurement();
  QToolButton* button = bar->GetMeasurementButton();
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), T3DToolbar::VolumeMeasurementText(expected, vltest::RenderWindowVolume::kBone));
  EXPECT_TRUE(button->text().endsWith("Avg.int.:2000"));
  EXPECT_EQ(bar->width(), T3DToolbar::kMeasurementWidth + T3DToolbar::kBaseWidth);
  vltest::Settle();
  const QImage picture = bar->grab().toImage();
  const QRect area = button->geometry();
  int light = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(picture.pixel(x, y)) > 160) ++light;
  EXPECT_GT(light, 20) << "the measurement line is drawn";
  // The line closes the row; between the buttons the bar is its black ground.
  EXPECT_EQ(area.right(), bar->width() - 1);
  EXPECT_LT(qGray(picture.pixel(TToolbar::kButtonSize, bar->height() / 2)), 30);

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(bar->width(), T3DToolbar::kBaseWidth);
  presenter->SetRawVolume(volume->Get());
}
