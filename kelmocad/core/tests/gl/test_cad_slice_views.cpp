// The CAD slice views on a synthetic CT (a head-sized block with a bright ball and a bright arch
// of "teeth") and a dental curve whose curve volume is sampled from it: what the MPR and curve
// views show (pictures saved beside the test for a look), the camera fit, the reset's view-up,
// the indicator lines through the MPR centre, a hotspot drag by mouse through the interactor
// style and the cursor widget, the curve overlay by layout and the wheel over a slice view.
#include "../CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xAnimator.h"
#include "xCameraAnimation.h"
#include "xViewLayout.h"
#include "xCursorWidget.h"
#include "xDentalCurveViewWidget.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"
#include "xResliceData.h"
#include "xSlicePlanes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kSize[3] = {80, 72, 56};
constexpr double kSpacing = 0.5;

// Arch of the teeth in the axial plane z = 14: a half ellipse around (20, 16).
void ArchPoint(double t, double p[3]) {
  p[0] = 20 + 14 * std::cos(t);
  p[1] = 12 + 12 * std::sin(t);
  p[2] = 14;
}

vtkSmartPointer<vtkImageData> SyntheticCT() {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(kSize[0], kSize[1], kSize[2]);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* v = static_cast<short*>(image->GetScalarPointer());
  for (int z = 0; z < kSize[2]; ++z)
    for (int y = 0; y < kSize[1]; ++y)
      for (int x = 0; x < kSize[0]; ++x) {
        const double p[3] = {x * kSpacing, y * kSpacing, z * kSpacing};
        short value = short(-200 + 10 * z);  // soft tissue getting denser upwards
        if (std::hypot(p[0] - 12, p[1] - 24, p[2] - 8) < 5) value = 1500;  // a ball
        for (int k = 0; k <= 8; ++k) {  // nine teeth along the arch
          double c[3];
          ArchPoint(vtkMath::Pi() * k / 8, c);
          if (std::hypot(p[0] - c[0], p[1] - c[1]) < 1.5 && std::fabs(p[2] - c[2]) < 6) value = 2000;
        }
        v[x + kSize[0] * (y + kSize[1] * z)] = value;
      }
  return image;
}

// The arch as a polyline of 80 samples and its curve volume (80 x 40 x 56), sampled from the
// CT at the nearest voxel of each curve-volume voxel.
void FillResliceData(xResliceData& data, vtkImageData* ct) {
  auto curve = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> line;
  const int n = 80;
  line->InsertNextCell(n);
  for (int i = 0; i < n; ++i) {
    double p[3];
    ArchPoint(vtkMath::Pi() * i / (n - 1), p);
    line->InsertCellPoint(points->InsertNextPoint(p));
  }
  curve->SetPoints(points);
  curve->SetLines(line);
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(data.SetReferenceCurve(curve, up));
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(n, 40, kSize[2]);
  volume->SetSpacing(0.55, kSpacing, kSpacing);
  volume->AllocateScalars(VTK_SHORT, 1);
  data.SetVolume(volume);
  auto* out = static_cast<short*>(volume->GetScalarPointer());
  for (int k = 0; k < kSize[2]; ++k)
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < n; ++i) {
        const int idx[3] = {i, j, k};
        double w[3];
        data.VoxelToWorld(idx, w);
        const vtkIdType at = ct->FindPoint(w);
        out[i + n * (j + 40 * k)] = at < 0 ? short(-1000) : static_cast<short*>(ct->GetScalarPointer())[at];
      }
  const float yellow[4] = {1, 1, 0, 1};
  data.SetCurveColor(yellow);
  data.Reset();
}

// The world point of a display pixel on the camera's focal plane, as the pick widget finds it
// where nothing is hit.
struct PlanePick : xWidget {
  PlanePick() : xWidget(false) {}
  void PickAt(int x, int y, xViewWidget* view) override {
    double focal[3], display[3];
    view->GetCamera()->GetFocalPoint(focal);
    view->WorldToDisplay(focal, display);
    const double at[3] = {double(x), double(y), display[2]};
    view->DisplayToWorld(at, position);
  }
  void PickPoint(int x, int y, double out[3], xViewWidget* view) override {
    PickAt(x, y, view);
    std::copy(position, position + 3, out);
  }
  void GetPickPosition(double out[3]) const override { std::copy(position, position + 3, out); }
  double position[3] = {0, 0, 0};
};

void Send(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), view->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

// Share of pixels brighter than the black background.
double LitShare(const QImage& shot) {
  int lit = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) lit += qGray(shot.pixel(x, y)) > 20 ? 1 : 0;
  return double(lit) / (shot.width() * shot.height());
}

struct SliceViewTest : ::testing::Test {
  SliceViewTest() {
    vltest::App();
    xViewWidget::SetDefaultDepthPeeling(false);
    ct = SyntheticCT();
    mpr = std::make_unique<xMPRData>();
    mpr->SetImage(ct, 2000, 500);
    *GetVolumePropSlot() = mpr.get();
    reslice = std::make_unique<xResliceData>();
    FillResliceData(*reslice, ct);
    *GetResliceDataSlot() = reslice.get();
    runtime.mode->SetPickWidget(std::make_unique<PlanePick>());
    runtime.mode->SetCursorWidget(std::make_unique<xCursorWidget>());
  }
  ~SliceViewTest() override {
    *GetVolumePropSlot() = nullptr;
    *GetResliceDataSlot() = nullptr;
  }
  template <class View>
  std::unique_ptr<View> Show(int kind) {
    auto view = std::make_unique<View>(kind);
    view->resize(320, 240);
    view->show();
    vltest::Settle();
    view->GetRenderWindow()->Render();
    return view;
  }
  QImage Shot(xViewWidget& view, const QString& name) {
    view.GetRenderWindow()->Render();
    QImage shot = view.grabFramebuffer();
    shot.save(QDir::current().filePath(name));
    return shot;
  }

  CADRuntimeFixture runtime;
  vtkSmartPointer<vtkImageData> ct;
  std::unique_ptr<xMPRData> mpr;
  std::unique_ptr<xResliceData> reslice;
};

TEST_F(SliceViewTest, ViewsShowTheirSlicesFittedWithIndicators) {
  for (int kind = 1; kind <= 3; ++kind) {
    auto view = Show<xMPRViewWidget>(kind);
    EXPECT_TRUE(view->IsFitted());
    EXPECT_EQ(view->GetSlicePlane(), mpr->GetPlane(kind));
    const QImage shot = Shot(*view, QString("mpr_view_%1.png").arg(kind));
    EXPECT_GT(LitShare(shot), 0.2) << kind;
    // The fit shows the whole cut of the image box: its corners lie inside the view.
    double bounds[6];
    ct->GetBounds(bounds);
    const double* c = mpr->GetCenter();
    for (int corner = 0; corner < 8; ++corner) {
      double p[3] = {bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)]};
      p[kind - 1] = c[kind - 1];  // on the slice
      double d[3];
      view->WorldToDisplay(p, d);
      EXPECT_GE(d[0], -0.5) << kind;
      EXPECT_LE(d[0], 320.5) << kind;
      EXPECT_GE(d[1], -0.5) << kind;
      EXPECT_LE(d[1], 240.5) << kind;
    }
    // Both lines pass through the MPR centre and end on the view's edge.
    double centre[3];
    view->WorldToDisplay(c, centre);
    for (int i = 0; i < 2; ++i) {
      const double* a = view->GetLineEnd(2 * i);
      const double* b = view->GetLineEnd(2 * i + 1);
      const double cross = (b[0] - a[0]) * (centre[1] - a[1]) - (b[1] - a[1]) * (centre[0] - a[0]);
      EXPECT_LT(std::fabs(cross) / std::hypot(b[0] - a[0], b[1] - a[1]), 1e-3) << kind << " line " << i;
      const bool onEdge = a[0] <= 1e-3 || a[1] <= 1e-3 || a[0] >= 319 - 1e-3 || a[1] >= 239 - 1e-3;
      EXPECT_TRUE(onEdge) << kind << " line " << i;
    }
  }
  // Without the MPR state a view shows nothing.
  xMPRData* saved = mpr.get();
  *GetVolumePropSlot() = nullptr;
  {
    auto empty = Show<xMPRViewWidget>(1);
    EXPECT_EQ(empty->GetImage(), nullptr);
    EXPECT_FALSE(empty->GetSphereActor(0)->GetVisibility()) << "no indicators";
    EXPECT_LT(LitShare(Shot(*empty, "mpr_view_empty.png")), 0.01);
  }
  *GetVolumePropSlot() = saved;

  for (int kind : {4, 5}) {
    auto view = Show<xDentalCurveViewWidget>(kind);
    EXPECT_FALSE(view->ArePicturesEnabled());
    const QImage shot = Shot(*view, QString("curve_view_%1.png").arg(kind));
    EXPECT_GT(LitShare(shot), 0.2) << kind;
  }
}

TEST_F(SliceViewTest, ResetCameraTakesTheViewUpFromThePartnerPlane) {
  auto view1 = Show<xMPRViewWidget>(1);
  auto view2 = Show<xMPRViewWidget>(2);
  const double z[3] = {0, 0, 1};
  mpr->Rotate(0.3, z);
  for (auto* view : {view1.get(), view2.get()}) {
    view->ResetCamera();
    const int kind = view->GetKind();
    double n[3], v[3], expected[3], up[3];
    view->GetSlicePlane()->GetNormal(n);
    mpr->GetPlane(kind == 1 ? 2 : 1)->GetNormal(v);
    if (kind == 1)
      for (double& c : v) c = -c;
    const double dir[3] = {-n[0], -n[1], -n[2]};
    vtkMath::Cross(dir, v, expected);
    vtkMath::Normalize(expected);
    view->GetCamera()->GetViewUp(up);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(up[i], expected[i], 1e-9) << kind;
  }
  // Hidden, a reset changes nothing.
  view1->hide();
  double before[3], after[3];
  view1->GetCamera()->GetPosition(before);
  mpr->Rotate(0.2, z);
  view1->ResetCamera();
  view1->GetCamera()->GetPosition(after);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i], after[i]);
}

TEST_F(SliceViewTest, DraggingALineEndByMouseMovesTheCentreAlongItsPlane) {
  auto view = Show<xMPRViewWidget>(1);
  const double start[3] = {mpr->GetCenter()[0], mpr->GetCenter()[1], mpr->GetCenter()[2]};
  // Line 0 of view 1 runs along plane 1's normal and stands for plane 2: its ends move the
  // centre along z.  Hover over end 0, press, drag up by 20 pixels.
  const double* end = view->GetLineEnd(0);
  const QPoint at(int(std::lround(end[0])), 240 - 1 - int(std::lround(end[1])));
  auto* cursor = static_cast<xCursorWidget*>(runtime.mode->GetCursorWidget());
  Send(view.get(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(cursor->GetHotspot(), 0);
  EXPECT_EQ(view->GetSphereActor(0)->GetProperty()->GetColor()[1], 1.0) << "highlighted white";
  Send(view.get(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(cursor->IsDragStarted()) << "the press reached the cursor widget";
  double up[3];
  view->GetCamera()->GetViewUp(up);
  const double worldPerPixel = 2 * view->GetCamera()->GetParallelScale() / 240.0;
  Send(view.get(), QEvent::MouseMove, at + QPoint(0, -20), Qt::NoButton, Qt::LeftButton);
  Send(view.get(), QEvent::MouseButtonRelease, at + QPoint(0, -20), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(cursor->IsDragStarted());
  const double* moved = mpr->GetCenter();
  EXPECT_NEAR(moved[0], start[0], 1e-9);
  EXPECT_NEAR(moved[1], start[1], 1e-9);
  EXPECT_NEAR(moved[2] - start[2], 20 * worldPerPixel * up[2], 1e-6);
  EXPECT_GT(std::fabs(moved[2] - start[2]), 1.0);
  // The indicator followed: the other line now runs through the new centre.
  double centre[3];
  view->WorldToDisplay(moved, centre);
  EXPECT_NEAR(view->GetLineEnd(0)[1], centre[1], 1e-3);

  // Moving away resets the highlight.
  Send(view.get(), QEvent::MouseMove, {40, 200}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(cursor->GetIndicators(), nullptr);
  EXPECT_EQ(view->GetSphereActor(0)->GetProperty()->GetColor()[1], 0.0);
}

TEST_F(SliceViewTest, CurveOverlayByLayoutAndWheelOverASliceView) {
  auto axial = Show<xMPRViewWidget>(3);
  ASSERT_NE(axial->GetCurveOverlay(), nullptr);
  const QImage shot = Shot(*axial, "mpr_view_3_curve.png");
  int yellow = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      yellow += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80 ? 1 : 0;
    }
  EXPECT_GT(yellow, 50) << "the dental curve is drawn";
  runtime.mode->FireLayoutChanged(nullptr, 1, 7);
  EXPECT_FALSE(axial->GetCurveOverlay()->GetVisibility());
  runtime.mode->FireLayoutChanged(nullptr, 7, 1);
  EXPECT_TRUE(axial->GetCurveOverlay()->GetVisibility());
  EXPECT_EQ(Show<xMPRViewWidget>(1)->GetCurveOverlay(), nullptr);

  // The wheel over a slice view leaves its camera alone.
  const double scale = axial->GetCamera()->GetParallelScale();
  double focal[3], after[3];
  axial->GetCamera()->GetFocalPoint(focal);
  QWheelEvent wheel(QPointF(40, 30), QPointF(axial->mapToGlobal(QPoint(40, 30))), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(axial.get(), &wheel);
  axial->GetCamera()->GetFocalPoint(after);
  EXPECT_EQ(axial->GetCamera()->GetParallelScale(), scale);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], focal[i]);
}

TEST_F(SliceViewTest, CurveViewHotspotsMoveTheCentreAlongTheCurve) {
  auto panoramic = Show<xDentalCurveViewWidget>(5);
  // With plane 2's normal along the curve's up vector the lines keep the volume axes.
  EXPECT_NEAR(panoramic->GetLineDirection(0)[0], 1.0, 1e-12);
  EXPECT_NEAR(panoramic->GetLineDirection(1)[2], 1.0, 1e-12);
  // Put the MPR centre on sample 30 of the curve, then drag an end of line 1 by one sample.
  const int sample[3] = {30, 20, 28};
  double world[3];
  reslice->VoxelToWorld(sample, world);
  mpr->SetCenter(world);
  double c[3];
  reslice->WorldToCurve(mpr->GetCenter(), c, false);
  panoramic->OnHotspotPress(2, c);
  const double from[3] = {c[0], c[1], c[2]}, to[3] = {c[0] + 0.55, c[1], c[2]};
  panoramic->OnHotspotDrag(2, from, to);
  double now[3];
  EXPECT_EQ(reslice->WorldToCurve(mpr->GetCenter(), now, false), 31);
  const float* t = reslice->GetCurveTangents() + 3 * 31;
  double n1[3];
  mpr->GetPlane(2)->GetNormal(n1);
  EXPECT_NEAR(n1[0], -t[0], 1e-5);
  EXPECT_NEAR(n1[1], -t[1], 1e-5);
  double n2[3];
  mpr->GetPlane(3)->GetNormal(n2);
  EXPECT_NEAR(n2[2], 1.0, 1e-9) << "plane 2 turned onto up";

  // Pressing an end of line 0 elsewhere keeps the centre's sample and takes the press's depth and
  // height; without the MPR state nothing moves.
  reslice->WorldToCurve(mpr->GetCenter(), c, false);
  const double press[3] = {c[0] + 10 * 0.55, 15 * kSpacing, 20 * kSpacing};
  panoramic->OnHotspotPress(0, press);
  EXPECT_EQ(reslice->WorldToCurve(mpr->GetCenter(), now, false), 31);
  const int expectedVoxel[3] = {31, 15, 20};
  double expectedWorld[3];
  reslice->VoxelToWorld(expectedVoxel, expectedWorld);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mpr->GetCenter()[i], expectedWorld[i], 1e-9);
  xMPRData* saved = mpr.get();
  *GetVolumePropSlot() = nullptr;
  panoramic->OnHotspotPress(2, press);
  panoramic->OnHotspotDrag(2, from, to);
  *GetVolumePropSlot() = saved;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mpr->GetCenter()[i], expectedWorld[i], 1e-9);
}

// The axial view's slice against bare vtkImageReslice on the same plane, shown by an image actor
// with the same window, level and camera: the two pictures agree.
TEST_F(SliceViewTest, AxialSliceMatchesBareReslice) {
  auto view = Show<xMPRViewWidget>(3);
  for (vtkProp* prop : view->GetProps()) view->RemoveProp(prop);
  view->RemoveProp(view->GetCurveOverlay());
  double centre[3] = {mpr->GetCenter()[0], mpr->GetCenter()[1], 9.0};  // through the ball
  mpr->SetCenter(centre);
  const QImage ours = Shot(*view, "mpr_view_3_peer_ours.png");

  QVTKOpenGLNativeWidget plain;
  vtkNew<vtkGenericOpenGLRenderWindow> window;
  window->SetMultiSamples(0);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(view->GetRenderer()->GetBackground());
  renderer->SetBackground2(view->GetRenderer()->GetBackground2());
  renderer->SetGradientBackground(view->GetRenderer()->GetGradientBackground());
  window->AddRenderer(renderer);
  plain.setRenderWindow(window);
  plain.resize(320, 240);
  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(ct);
  reslice->SetOutputDimensionality(2);
  reslice->SetInterpolationModeToLinear();
  vtkNew<vtkMatrix4x4> axes;
  axes->SetElement(2, 3, centre[2]);
  reslice->SetResliceAxes(axes);
  vtkNew<vtkImageActor> actor;
  actor->GetMapper()->SetInputConnection(reslice->GetOutputPort());
  actor->GetProperty()->SetColorWindow(2000);
  actor->GetProperty()->SetColorLevel(500);
  actor->SetPosition(0, 0, centre[2]);
  renderer->AddViewProp(actor);
  renderer->GetActiveCamera()->DeepCopy(view->GetCamera());
  plain.show();
  vltest::Settle();
  renderer->ResetCameraClippingRange();
  window->Render();
  const QImage reference = plain.grabFramebuffer();
  reference.save(QDir::current().filePath("mpr_view_3_peer_reference.png"));
  ASSERT_EQ(ours.size(), reference.size());
  double sum = 0;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) sum += std::abs(qGray(ours.pixel(x, y)) - qGray(reference.pixel(x, y)));
  EXPECT_LT(sum / (ours.width() * ours.height()), 4.0);
  EXPECT_GT(LitShare(ours), 0.2);
}

struct RenderCounter : IxSceneEvent {
  void OnViewsUpdated(IxSceneEvent*) override {}
  void OnViewsRendered(IxSceneEvent*) override { ++renders; }
  void OnSceneChanged(IxSceneEvent*) override {}
  int renders = 0;
};

TEST_F(SliceViewTest, CursorWidgetHoverLeavesAndReleases) {
  RenderCounter counter;
  runtime.state->xSceneEventSource::AddListener(&counter);
  auto view = Show<xMPRViewWidget>(2);
  x3DViewWidget other(0);
  xCursorWidget cursor;
  // The empty middle of a slice view with nothing hovered: no render, not consumed.
  EXPECT_FALSE(cursor.OnMouseMove(40, 40, 40, 40, 0, view.get(), nullptr));
  EXPECT_EQ(counter.renders, 0);
  const double* end = view->GetLineEnd(1);
  const int x = int(std::lround(end[0])), y = int(std::lround(end[1]));
  EXPECT_TRUE(cursor.OnMouseMove(x, y, x, y, 0, view.get(), nullptr));
  EXPECT_EQ(cursor.GetHotspot(), 1);
  EXPECT_EQ(counter.renders, 1);
  // Over the 3D view: the highlight goes, one render.
  EXPECT_FALSE(cursor.OnMouseMove(x, y, x, y, 0, &other, nullptr));
  EXPECT_EQ(cursor.GetIndicators(), nullptr);
  EXPECT_EQ(counter.renders, 2);
  double rgb[3];
  view->GetLineColor(0, rgb);
  EXPECT_EQ(view->GetSphereActor(1)->GetProperty()->GetColor()[0], rgb[0]);
  // A press where no hotspot is drags nothing; a release never consumes and clears the drag.
  EXPECT_FALSE(cursor.OnLeftButtonDown(40, 40, 0, view.get()));
  EXPECT_FALSE(cursor.OnMouseMove(60, 60, 40, 40, 0, view.get(), nullptr));
  EXPECT_FALSE(cursor.IsDragStarted());
  EXPECT_FALSE(cursor.OnLeftButtonUp(60, 60, 0, view.get()));
  EXPECT_EQ(cursor.GetHotspot(), -1);
  EXPECT_EQ(cursor.GetTitle(), "Cursor Widget");
  runtime.state->xSceneEventSource::RemoveListener(&counter);
}

// A slice view that goes while hovered or dragged leaves the input mode's cursor widget with
// nothing of it: the next move over another view does not reach the freed indicators.
TEST_F(SliceViewTest, AViewThatGoesLeavesTheCursorWidget) {
  auto* cursor = static_cast<xCursorWidget*>(runtime.mode->GetCursorWidget());
  for (const bool drag : {false, true}) {
    SCOPED_TRACE(drag ? "dragged" : "hovered");
    auto view = Show<xMPRViewWidget>(2);
    const double* end = view->GetLineEnd(1);
    const int x = int(std::lround(end[0])), y = int(std::lround(end[1]));
    ASSERT_TRUE(cursor->OnMouseMove(x, y, x, y, 0, view.get(), nullptr));
    if (drag) {
      ASSERT_TRUE(cursor->OnLeftButtonDown(x, y, 0, view.get()));
    }
    ASSERT_NE(cursor->GetIndicators(), nullptr);
    view.reset();
    EXPECT_EQ(cursor->GetIndicators(), nullptr);
    EXPECT_EQ(cursor->GetHotspot(), -1);
    EXPECT_FALSE(cursor->IsDragStarted());
    x3DViewWidget other(0);
    EXPECT_FALSE(cursor->OnMouseMove(x, y, x, y, 0, &other, nullptr));
    cursor->OnLeftButtonUp(x, y, 0, &other);
  }
}

TEST_F(SliceViewTest, PresetsAnimateWithTheViewsLocked) {
  QWidget parent;
  parent.resize(800, 600);
  xViewLayout layout(6, &parent);
  *GetViewLayoutSlot() = &layout;
  xAnimator animator;
  *GetAnimatorSlot() = &animator;
  parent.show();
  layout.SetViewport(0, 0, 800, 600);
  layout.ShowLayoutViews();
  vltest::Settle();
  xViewWidget* view = layout.GetView(0);
  ASSERT_NE(view, nullptr);
  view->GetCamera()->SetPosition(0, -50, 0);
  view->GetCamera()->SetFocalPoint(0, 0, 0);
  view->GetCamera()->SetViewUp(0, 0, 1);
  // Preset 4 looks down -z with y up; it is played, every view locked meanwhile.
  view->SetOrientationPreset(4);
  EXPECT_EQ(animator.GetCount(), 1u);
  EXPECT_FALSE(view->isEnabled());
  EXPECT_FALSE(layout.GetView(1)->isEnabled());
  double dop[3];
  view->GetCamera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[1], 1.0, 1e-9) << "nothing jumped yet";
  ASSERT_TRUE(vltest::ProcessUntil([&] { return animator.GetCount() == 0; }));
  view->GetCamera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[2], -1.0, 1e-9);
  double up[3];
  view->GetCamera()->GetViewUp(up);
  EXPECT_NEAR(up[1], 1.0, 1e-9);
  EXPECT_TRUE(view->isEnabled());
  EXPECT_TRUE(layout.GetView(1)->isEnabled());
  // Two animations: the first to finish unlocks the views though the other still runs.
  vtkNew<vtkCamera> camera;
  xCameraTarget target;
  target.distance = 10;
  animator.Add(std::make_unique<xCameraAnimation>(camera, target));
  for (int i = 0; i < 20; ++i) animator.Tick();
  animator.Add(std::make_unique<xCameraAnimation>(camera, target));
  EXPECT_FALSE(view->isEnabled());
  for (int i = 0; i < 31; ++i) animator.Tick();
  EXPECT_EQ(animator.GetCount(), 1u);
  EXPECT_TRUE(view->isEnabled());
  ASSERT_TRUE(vltest::ProcessUntil([&] { return animator.GetCount() == 0; }));
  // A preview takes the preset at once.
  x3DViewWidget preview(0);
  preview.SetStandalone(true);
  preview.SetOrientationPreset(2);
  EXPECT_EQ(animator.GetCount(), 0u);
  preview.GetCamera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[0], -1.0, 1e-9);
  *GetAnimatorSlot() = nullptr;
  *GetViewLayoutSlot() = nullptr;
}

}  // namespace
