// The CAD view and layout on a real X server: coordinate conversions against VTK's own
// coordinate object, the pixel scale, props by layer, presets, view events, the layout's
// arrangement, and pictures of a cube and a mesh with an overlay cut by six clipping planes,
// compared with stored pictures.
#include "../CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xCallbackCommand.h"
#include "xClippingPlanes.h"
#include "xDentalCurveViewWidget.h"
#include "xMPRViewWidget.h"
#include "xFrameWidget.h"
#include "xHeadlightShader.h"
#include "xPlane.h"
#include "xViewLayout.h"
#include "xVisualObject.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderer.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#ifndef VL_CAD_TEST_DATA
#define VL_CAD_TEST_DATA ""
#endif

namespace {

vtkSmartPointer<vtkActor> MakeActor(vtkAlgorithm* source, double r, double g, double b) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputConnection(triangles->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(r, g, b);
  return actor;
}

vtkSmartPointer<vtkActor> Cube(double size) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(size);
  cube->SetYLength(size);
  cube->SetZLength(size);
  return MakeActor(cube, 0.9, 0.8, 0.6);
}

// Records the view events it is sent.
struct Watcher : xVisualObject {
  void OnViewEvent(xViewWidget*, int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

// The mean absolute difference per channel between two pictures of the same size, or 255.
double Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255.0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
             std::abs(qBlue(p[col]) - qBlue(q[col]));
  }
  return sum / (3.0 * x.width() * x.height());
}

// Compares the view's picture with the stored one (written to the build folder for a look, and
// stored when VL_STORE_PICTURES is set).
void ExpectPicture(xViewWidget& view, const QString& name) {
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  ASSERT_FALSE(shot.isNull());
  shot.save(QDir::current().filePath(name));
  const QString stored = QString(VL_CAD_TEST_DATA) + "/" + name;
  if (qEnvironmentVariableIsSet("VL_STORE_PICTURES")) shot.save(stored);
  const QImage expected(stored);
  ASSERT_FALSE(expected.isNull()) << stored.toStdString();
  EXPECT_LT(Difference(shot, expected), 3.0) << name.toStdString();
}

struct CADViewTest : ::testing::Test {
  CADViewTest() {
    vltest::App();
    xViewWidget::SetDefaultDepthPeeling(false);
  }
  CADRuntimeFixture runtime;
};

TEST_F(CADViewTest, ConversionsAndPixelScale) {
  x3DViewWidget view(0);
  view.resize(400, 300);
  view.show();
  vltest::Settle();
  vtkSmartPointer<vtkActor> cube = Cube(10);
  ASSERT_TRUE(view.AddProp(cube, 0));
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();

  vtkNew<vtkCoordinate> coordinate;
  coordinate->SetCoordinateSystemToWorld();
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {3, -4, 5}, {-5, 5, -5}}) {
    double display[3];
    view.WorldToDisplay(p.data(), display);
    coordinate->SetValue(p[0], p[1], p[2]);
    const double* expected = coordinate->GetComputedDoubleDisplayValue(view.GetRenderer());
    EXPECT_NEAR(display[0], expected[0], 1e-6);
    EXPECT_NEAR(display[1], expected[1], 1e-6);
    double back[3];
    view.DisplayToWorld(display, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-6);
  }

  // Exactly 1.0 when the object already measures pixels / 2; otherwise the factor that makes it.
  const double origin[3] = {0, 0, 0};
  double d0[3], d1[3];
  view.WorldToDisplay(origin, d0);
  double up[3];
  view.GetCamera()->GetViewUp(up);
  view.WorldToDisplay(up, d1);
  const double measured = std::sqrt(vtkMath::Distance2BetweenPoints(d0, d1));
  EXPECT_EQ(view.PixelsToWorldScale(origin, 1.0, 2 * measured + 0.4, 1.0), 1.0);
  const double worldPerPixel = 2 * view.GetCamera()->GetParallelScale() / 300.0;
  EXPECT_NEAR(view.PixelsToWorldScale(origin, 2.0, 40.0, 0.5), 20 * worldPerPixel / 2.0, 1e-6);

  // Props by layer.
  vtkSmartPointer<vtkActor> other = Cube(1);
  EXPECT_FALSE(view.AddPropPlain(other, 2));
  EXPECT_FALSE(view.AddPropPlain(nullptr, 0));
  EXPECT_FALSE(view.AddProp(cube, 0)) << "already there";
  EXPECT_FALSE(view.RemoveProp(other));
  EXPECT_FALSE(view.RemoveProp(nullptr));
  EXPECT_TRUE(view.AddPropPlain(other, 1));
  EXPECT_EQ(view.FindRendererOfProp(other), view.GetRenderer(true));
  EXPECT_TRUE(view.RemoveProp(other));
  EXPECT_EQ(view.FindRendererOfProp(other), nullptr);

  // Presets: 9 takes the row of 5.
  double upOf5[3], dirOf5[3], upOf9[3], dirOf9[3];
  GetOrientationPresetVectors(5, upOf5, dirOf5);
  GetOrientationPresetVectors(9, upOf9, dirOf9);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dirOf9[i], dirOf5[i]);
  view.SetOrientationPreset(9);
  double dop[3];
  view.GetCamera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[2], 1.0, 1e-9);
  view.SetOrientationPreset(2);
  view.GetCamera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[0], -1.0, 1e-9);

  // A pick ray of the parallel camera runs along the direction of projection from the pixel's
  // world point.
  double direction[3], rayOrigin[3], onScreen[3];
  view.WorldToDisplay(origin, onScreen);
  ComputeWorldPointFromDisplay(view.GetRenderer(), int(std::lround(onScreen[0])), int(std::lround(onScreen[1])), origin,
                               direction, rayOrigin);
  view.GetCamera()->GetDirectionOfProjection(dop);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(direction[i], dop[i], 1e-12);
  double toOrigin[3] = {-rayOrigin[0], -rayOrigin[1], -rayOrigin[2]}, across[3];
  vtkMath::Cross(toOrigin, direction, across);
  EXPECT_LT(vtkMath::Norm(across), 2 * view.GetCamera()->GetParallelScale() / 300.0) << "within a pixel of the point";

  // The extra 3D view resets its camera on every update; a hidden view does nothing.
  x3DViewWidget extra(6);
  vtkSmartPointer<vtkActor> far = Cube(1);
  far->SetPosition(100, 0, 0);
  extra.AddProp(far, 0);
  extra.UpdateView(false);
  double focal[3];
  extra.GetCamera()->GetFocalPoint(focal);
  EXPECT_EQ(focal[0], 0.0) << "hidden: untouched";
  extra.resize(100, 100);
  extra.show();
  vltest::Settle();
  extra.UpdateView(false);
  extra.GetCamera()->GetFocalPoint(focal);
  EXPECT_NEAR(focal[0], 100.0, 1e-9);

  // The cursor sphere is drawn 15 pixels across: its scale makes radius 1 measure 7.5 pixels.
  int moved = 0;
  xViewWidget::SetCursorMover([&](const QPoint&) { ++moved; });
  view.MoveCursorToWorldPoint(origin);
  EXPECT_EQ(moved, 1);
  xViewWidget::SetCursorMover(nullptr);
  SetCADDevicePixelRatio(1.0);
  view.ShowCursorSphere(origin);
  EXPECT_TRUE(view.GetCursorSphere()->GetVisibility());
  EXPECT_NEAR(view.GetCursorSphere()->GetScale()[0], 7.5 * 2 * view.GetCamera()->GetParallelScale() / 300.0, 1e-6);
}

TEST_F(CADViewTest, ViewEventsAndCameraEvents) {
  auto watcher = std::make_shared<Watcher>();
  runtime.document->GetObjects().push_back(watcher);
  Watcher listed;
  runtime.document->GetRenderProperties().push_back(&listed);
  struct Camera : IxActiveCameraEvent {
    void OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) override {
      ++changes;
      views.push_back(view);
    }
    int changes = 0;
    std::vector<xViewWidget*> views;
  } camera;
  static_cast<xActiveCameraEventSource&>(*runtime.mode).AddListener(&camera);
  {
    x3DViewWidget view(0);
    view.resize(200, 200);
    view.show();
    vltest::Settle();
    view.hide();
    view.show();
    EXPECT_EQ(watcher->codes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(listed.codes, watcher->codes) << "the document's render properties hear it too";
    runtime.document->GetRenderProperties().clear();
    view.UpdateView(false);
    EXPECT_EQ(watcher->codes.back(), 2);
    const int before = camera.changes;
    view.GetCamera()->Azimuth(10);
    EXPECT_GT(camera.changes, before);
    // Resetting the clipping range is no camera change.
    const int quiet = camera.changes;
    view.ResetClippingRange();
    EXPECT_EQ(camera.changes, quiet);

    // A standalone preview sends nothing.
    x3DViewWidget preview(0);
    preview.SetStandalone(true);
    preview.resize(100, 100);
    preview.show();
    vltest::Settle();
    camera.views.clear();
    preview.GetCamera()->Azimuth(5);
    EXPECT_EQ(watcher->codes.size(), 4u);
    EXPECT_EQ(std::count(camera.views.begin(), camera.views.end(), &preview), 0);
    watcher->codes.clear();
  }
  EXPECT_EQ(watcher->codes, (std::vector<int>{3})) << "destroyed (the standalone one says nothing)";
  static_cast<xActiveCameraEventSource&>(*runtime.mode).RemoveListener(&camera);
}

TEST_F(CADViewTest, LayoutArrangesByTypeAndTellsTheOthers) {
  QWidget host;
  host.resize(1000, 800);
  xViewLayout layout(0, &host);
  *GetViewLayoutSlot() = &layout;
  host.show();
  struct Listener : IxViewLayoutChangeEvent {
    void OnLayoutChanged(IxViewLayoutChangeEvent*, const int& now, const int& old) override {
      seen.push_back({now, old});
    }
    std::vector<std::pair<int, int>> seen;
  } sender, other;
  static_cast<xViewLayoutChangeSource&>(*runtime.mode).AddListener(&sender);
  static_cast<xViewLayoutChangeSource&>(*runtime.mode).AddListener(&other);

  // No viewport yet: the views are shown but not arranged.
  layout.SetLayoutType(6, false, &sender);
  EXPECT_TRUE(layout.FindFrame(0)->isVisible());
  EXPECT_TRUE(sender.seen.empty()) << "not to the sender";
  EXPECT_EQ(other.seen, (std::vector<std::pair<int, int>>{{6, 0}}));

  layout.SetViewport(10, 20, 800, 600);
  const std::map<int, QRect> expected = {{0, QRect(QPoint(10, 21), QPoint(405, 318))},
                                         {2, QRect(QPoint(410, 21), QPoint(809, 318))},
                                         {3, QRect(QPoint(10, 323), QPoint(405, 620))},
                                         {1, QRect(QPoint(410, 323), QPoint(809, 620))}};
  for (const auto& entry : expected) {
    EXPECT_EQ(layout.FindFrame(entry.first)->geometry(), entry.second) << entry.first;
    EXPECT_TRUE(layout.FindFrame(entry.first)->isVisible());
  }
  EXPECT_FALSE(layout.FindFrame(5)->isVisible());
  ASSERT_NE(layout.Get3DView(), nullptr);
  EXPECT_EQ(layout.Get3DView()->size(), expected.at(0).size()) << "the view fills its frame";
  // Frames 1 to 3 hold the MPR views, 5 the panoramic curve view, each filling its frame.
  for (int id : {1, 2, 3}) EXPECT_NE(dynamic_cast<xMPRViewWidget*>(layout.GetView(id)), nullptr) << id;
  EXPECT_NE(dynamic_cast<xDentalCurveViewWidget*>(layout.GetView(5)), nullptr);
  EXPECT_EQ(layout.GetView(2)->size(), expected.at(2).size());

  layout.SetLayoutType(12, true, nullptr);
  for (int id : {0, 1, 2, 3, 5}) EXPECT_FALSE(layout.FindFrame(id)->isVisible()) << id;
  EXPECT_EQ(other.seen.back(), std::make_pair(12, 6));
  EXPECT_EQ(sender.seen.back(), std::make_pair(12, 6)) << "no sender given: everyone hears";
  EXPECT_EQ(layout.FindFrame(0)->geometry(), expected.at(0)) << "nothing moved";
  EXPECT_TRUE(xViewLayout::GetLayoutViews(12).empty());
  EXPECT_TRUE(xViewLayout::IsCurveLayout(7));
  EXPECT_FALSE(xViewLayout::IsCurveLayout(6));

  // Props through the layout; the extra 3D view made twice keeps one frame.
  vtkSmartPointer<vtkActor> cube = Cube(2);
  layout.Get3DView()->AddProp(cube, 0);
  EXPECT_EQ(layout.FindRendererOfProp(cube), layout.Get3DView()->GetRenderer());
  EXPECT_TRUE(layout.RemovePropFromAllViews(cube));
  EXPECT_FALSE(layout.RemovePropFromAllViews(cube));
  layout.CreateView(6, nullptr);
  xFrameWidget* second = layout.CreateView(6, nullptr);
  EXPECT_EQ(layout.FindFrame(6), second);
  layout.RemoveView(6);
  EXPECT_EQ(layout.FindFrame(6), nullptr);

  static_cast<xViewLayoutChangeSource&>(*runtime.mode).RemoveListener(&sender);
  static_cast<xViewLayoutChangeSource&>(*runtime.mode).RemoveListener(&other);
  *GetViewLayoutSlot() = nullptr;
}

TEST_F(CADViewTest, PicturesOfACubeAndAMeshCutBySixPlanes) {
  xClippingPlanes planes;
  *GetClippingPlanesSlot() = &planes;
  {
    x3DViewWidget view(0);
    view.resize(320, 240);
    view.show();
    vltest::Settle();
    planes.SetRenderer(view.GetRenderer());

    vtkSmartPointer<vtkActor> cube = Cube(10);
    view.AddProp(cube, 0);
    view.SetOrientationPreset(0);
    view.GetCamera()->Azimuth(30);
    view.GetCamera()->Elevation(20);
    view.GetRenderer()->ResetCamera();
    ExpectPicture(view, "cad_view_cube.png");

    // A sphere mesh with a small overlay marker, then six planes from the presets' directions.
    view.RemoveProp(cube);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(8);
    sphere->SetThetaResolution(64);
    sphere->SetPhiResolution(64);
    vtkSmartPointer<vtkActor> mesh = MakeActor(sphere, 0.7, 0.75, 0.9);
    view.AddProp(mesh, 0);
    vtkNew<vtkCubeSource> marker;
    marker->SetBounds(-1, 1, -1, 1, 7, 12);
    vtkSmartPointer<vtkActor> overlay = MakeActor(marker, 1.0, 0.3, 0.1);
    view.AddProp(overlay, 1);
    view.GetRenderer()->ResetCamera();
    ExpectPicture(view, "cad_view_mesh_overlay.png");

    for (int preset = 0; preset < 6; ++preset) {
      view.SetOrientationPreset(preset);
      xClippingPlane* plane = planes.AddPlane();
      ASSERT_NE(plane, nullptr);
      plane->SetPosition(0.1);
    }
    view.SetOrientationPreset(0);
    view.GetCamera()->Azimuth(35);
    view.GetCamera()->Elevation(25);
    view.GetRenderer()->ResetCamera();
    auto* mapper = vtkOpenGLPolyDataMapper::SafeDownCast(mesh->GetMapper());
    ASSERT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 6);
    ExpectPicture(view, "cad_view_six_planes.png");
    EXPECT_EQ(planes.AddPlane(), nullptr);
    EXPECT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 6) << "a seventh plane adds nothing";

    // A disabled plane leaves the mappers.
    planes.GetPlanes()[0]->SetEnabled(false);
    EXPECT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 5);
  }
  *GetClippingPlanesSlot() = nullptr;
}

// A slice view follows the module's plane set as the 3D view does: a plane through the middle of a
// ball, its normal along x, keeps the ball's right half in the picture.  Changes that come while
// the view is hidden (another layout shows) reach it when it shows again: a plane switched off or
// removed meanwhile no longer clips, one switched back on clips again.
// A right click turns the camera on and off, which leaves the window at its still rate.  The
// view's render requests (RenderView, UpdateView) must still show what changed afterwards, as
// the tools and steps ask for their pictures that way; no repaint may answer with the last frame.
TEST_F(CADViewTest, RenderRequestsAfterACameraMotionShowTheChange) {
  x3DViewWidget view(0);
  view.resize(200, 160);
  view.show();
  vltest::Settle();
  vtkSmartPointer<vtkActor> cube = Cube(10);
  view.AddProp(cube, 0);
  view.SetOrientationPreset(0);
  view.GetRenderer()->ResetCamera();
  QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
  vltest::Settle();
  ASSERT_LT(view.GetRenderWindow()->GetDesiredUpdateRate(), view.maxRenderRateForImageCache());

  const struct {
    const char* request;
    double red;
    std::function<void()> ask;
  } requests[] = {{"RenderView", 0.0, [&] { view.RenderView(); }},
                  {"UpdateView", 1.0, [&] { view.UpdateView(false); }}};
  for (const auto& r : requests) {
    SCOPED_TRACE(r.request);
    cube->GetProperty()->SetColor(r.red, 0.2, 1.0 - r.red);
    r.ask();
    vltest::Settle();
    const QImage shot = view.grabFramebuffer();
    const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
    EXPECT_EQ(qRed(centre) > qBlue(centre), r.red > 0.5) << "the cube in its new colour";
  }
  EXPECT_FALSE(view.hasCachedImage());
}

TEST_F(CADViewTest, SliceViewFollowsThePlanesAndCatchesUpWhenShownAgain) {
  xClippingPlanes planes;
  *GetClippingPlanesSlot() = &planes;
  {
    x2DViewWidget view(1);
    view.SetBackgroundColors(Qt::black, Qt::black);
    view.resize(240, 240);
    view.show();
    vltest::Settle();
    planes.SetRenderer(view.GetRenderer());
    vtkNew<vtkSphereSource> source;
    source->SetRadius(8);
    source->SetThetaResolution(48);
    source->SetPhiResolution(48);
    vtkSmartPointer<vtkActor> ball = MakeActor(source, 0.9, 0.8, 0.6);
    ASSERT_TRUE(view.AddProp(ball, 0));
    vtkCamera* camera = view.GetCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 50);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(10);
    xClippingPlane* plane = planes.AddPlane();
    ASSERT_NE(plane, nullptr);
    plane->ResetToMiddle();
    auto* mapper = vtkOpenGLPolyDataMapper::SafeDownCast(ball->GetMapper());
    ASSERT_NE(mapper, nullptr);

    // Whether each half of the ball shows (lit, not the black background).
    auto halves = [&] {
      view.ResetClippingRange();
      view.GetRenderWindow()->Render();
      const QImage shot = view.grabFramebuffer();
      auto lit = [&](double x) {
        view.GetRenderer()->SetWorldPoint(x, 0, 0, 1);
        view.GetRenderer()->WorldToDisplay();
        const double* d = view.GetRenderer()->GetDisplayPoint();
        return qGray(shot.pixel(int(d[0]), shot.height() - 1 - int(d[1]))) > 80;
      };
      return std::make_pair(lit(-4), lit(4));
    };
    EXPECT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 1);
    EXPECT_EQ(halves(), std::make_pair(false, true)) << "the plane keeps the side its normal points to";

    struct Step {
      const char* what;
      std::function<void()> change;
      int planesAfter;
      std::pair<bool, bool> shown;
    };
    const Step steps[] = {
        {"switched off", [&] { plane->SetEnabled(false); }, 0, {true, true}},
        {"switched on again", [&] { plane->SetEnabled(true); }, 1, {false, true}},
        {"the set cleared", [&] { planes.Clear(); }, 0, {true, true}},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      view.hide();
      step.change();
      view.show();
      vltest::Settle();
      vtkPlaneCollection* held = mapper->GetClippingPlanes();
      EXPECT_EQ(held ? held->GetNumberOfItems() : 0, step.planesAfter);
      EXPECT_EQ(halves(), step.shown);
    }
  }
  *GetClippingPlanesSlot() = nullptr;
}

}  // namespace

namespace {

// The headlight keeps the rim of a sphere lit: without it the rim is dark.
TEST(HeadlightShader, FacesTurnedAwayStayLit) {
  vltest::App();
  const auto rimGreen = [](bool headlight) {
    x3DViewWidget view(0);
    view.SetStandalone(true);
    view.SetBackgroundColors(Qt::black, Qt::black);
    view.resize(200, 200);
    view.show();
    vltest::Settle();
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(64);
    sphere->SetPhiResolution(64);
    vtkSmartPointer<vtkActor> actor = MakeActor(sphere, 0.0, 1.0, 0.0);
    actor->GetProperty()->SetAmbient(0.0);
    actor->GetProperty()->SetDiffuse(1.0);
    actor->GetProperty()->SetSpecular(0.0);
    if (headlight) SetHeadlightShader(actor);
    view.AddPropPlain(actor, 0);
    view.GetRenderer()->ResetCamera();
    view.GetRenderWindow()->Render();
    const QImage shot = view.grabFramebuffer();
    // Along the middle row, the sphere's outermost pixel.
    const int row = shot.height() / 2;
    for (int x = 0; x < shot.width() / 2; ++x)
      if (qGreen(shot.pixel(x, row)) > 10) return qGreen(shot.pixel(x + 1, row));
    return 0;
  };
  const int plain = rimGreen(false), lit = rimGreen(true);
  EXPECT_GT(lit, 100) << "0.7 minus a small factor";
  EXPECT_GT(lit, plain + 40) << plain;
}

}  // namespace

namespace {

// Input of a view reaching the tools: a camera drag tells every tool widget, active or not, of
// the interaction's start and end; keys, entering and losing focus are view-enter events.
TEST_F(CADViewTest, InteractionsAndViewEnterReachTheTools) {
  struct Tool : xWidget {
    Tool() : xWidget(false) {}
    bool OnCameraInteraction(xViewWidget* v) override {
      view = v;
      return false;
    }
    xViewWidget* view = nullptr;
  };
  struct Enter : IxViewEnterEvent {
    void OnViewEnter(IxViewEnterEvent*) override { ++count; }
    int count = 0;
  } enter;
  static_cast<xViewEnterSource&>(*runtime.mode).AddListener(&enter);
  Tool active, idle;
  x3DViewWidget view(0);
  view.resize(300, 200);
  view.show();
  vltest::Settle();
  vtkSmartPointer<vtkActor> cube = Cube(4);
  view.AddProp(cube, 0);
  view.GetRenderer()->ResetCamera();
  double before[3];
  view.GetCamera()->GetPosition(before);

  QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(150, 100));
  EXPECT_TRUE(active.IsCameraInteracting());
  EXPECT_TRUE(idle.IsCameraInteracting());
  EXPECT_EQ(idle.view, &view);
  QMouseEvent drag(QEvent::MouseMove, QPointF(200, 120), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &drag);
  QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(200, 120));
  EXPECT_FALSE(active.IsCameraInteracting());
  EXPECT_FALSE(idle.IsCameraInteracting());
  double after[3];
  view.GetCamera()->GetPosition(after);
  EXPECT_GT(std::sqrt(vtkMath::Distance2BetweenPoints(before, after)), 1e-6) << "the right drag turned the camera";

  enter.count = 0;
  QTest::keyPress(&view, Qt::Key_Space);
  EXPECT_EQ(enter.count, 1);
  QEvent focusOut(QEvent::FocusOut);
  QApplication::sendEvent(&view, &focusOut);
  EXPECT_EQ(enter.count, 2);
  QEvent pointerIn(QEvent::Enter);
  QApplication::sendEvent(&view, &pointerIn);
  EXPECT_EQ(enter.count, 3);
  static_cast<xViewEnterSource&>(*runtime.mode).RemoveListener(&enter);
}

}  // namespace
