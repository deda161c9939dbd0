// The view controls that mark and drag what other views show: the contrast drag, the clipping
// box of the 3D view, the slab (MIP) indicators, the cross-section indicators and the wizard's
// cursor cross, on real panes of the generated volume.

#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "IndicatorViews.h"
#include "TCPRCrossIndicator.h"
#include "TCPRMIPIndicator.h"
#include "TCPRProvider.h"
#include "TClippPlanes.h"
#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TCrossIndicator.h"
#include "TCrossSectionSeries.h"
#include "TCurveSource.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TMIPIndicator.h"
#include "TPresenterWindow2D.h"
#include "TRenderWindow.h"
#include "TWizardControl.h"

#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestVolume;

// Builds, shows and waits for one pane, which the caller owns. InitPane comes before show, so the
// first exposure already has its volume. The wait is checked with EXPECT because an ASSERT cannot
// be used in a function that returns a value. The fixed size of 240 by 200 is what the pixel
// positions in the tests count on.
std::unique_ptr<TPresenterWindow2D> Pane(TRawData* volume, int type) {
  auto pane = std::make_unique<TPresenterWindow2D>();
  pane->resize(240, 200);
  pane->InitPane(type, volume);
  pane->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  return pane;
}

// One fixed format lets two pictures be compared with == as well as pixel by pixel.
QImage Picture(TWidget2D* view) { return view->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32); }

// Whether a pixel within one of the point differs clearly between the two pictures (lines at
// fractional positions land on either neighbour).
bool Changed(const QImage& before, const QImage& after, double x, double y) {
  // Looks through the 3 by 3 block around the rounded point and skips pixels outside the picture,
  // so a point well outside gives false. The channel differences are summed: grey 100 turning to
  // 107 gives 21 and counts, while 106 gives 18 and does not.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint at(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
      if (!before.rect().contains(at)) continue;
      const QColor was = before.pixelColor(at), now = after.pixelColor(at);
      if (std::abs(was.red() - now.red()) + std::abs(was.green() - now.green()) +
              std::abs(was.blue() - now.blue()) > 20)
        return true;
    }
  }
  return false;
}

// Hands a synthetic event straight to the control, past the widget and the collection. As in Qt's
// own events, a move names no causing button but lists the held one, and a release names the
// button but lists none as held. The event lives on the stack and is gone when the call returns.
void Mouse(TObject3D& control, QEvent::Type type, TWidget2D* view, double x, double y,
           Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  if (type == QEvent::MouseButtonPress) control.MousePress(&event, view);
  if (type == QEvent::MouseMove) control.MouseMove(&event, view);
  if (type == QEvent::MouseButtonRelease) control.MouseUp(&event, view);
}

// Axial, coronal and sagittal panes of the plane layout, with their first views rendered.
class PlaneViews : public ::testing::Test {
 protected:
  // The layout is set before the panes are built, and the window map is filled once they exist.
  // The final rendering gives each view a picture and a position, which the tests read at once.
  PlaneViews() {
    services.layoutType = 3;
    axial = Pane(volume.Get(), AXIAL);
    coronal = Pane(volume.Get(), CORONAL);
    sagittal = Pane(volume.Get(), SAGITTAL);
    services.windows = {{AXIAL, axial.get()}, {CORONAL, coronal.get()}, {SAGITTAL, sagittal.get()}};
    for (TWidget2D* view : {Axial(), Coronal(), Sagittal()}) view->Render();
  }

  TWidget2D* Axial() const { return axial->GetWidget2DAt(0); }
  TWidget2D* Coronal() const { return coronal->GetWidget2DAt(0); }
  TWidget2D* Sagittal() const { return sagittal->GetWidget2DAt(0); }
  // The views are added before the control is enabled, so that enabling it finds them all in
  // place. With three panes, each view has exactly two others that it can show.
  void Register(TControl3D& control) {
    for (TPresenterWindow* pane : {axial.get(), coronal.get(), sagittal.get()}) control.AddView(pane);
    control.SetEnabled(1);
  }
  // Converts a model point to the pixel position in the view. Tests derive mouse positions and
  // probe points from it, so they do not depend on the zoom the pane happens to choose.
  std::array<double, 2> Screen(TWidget2D* view, const double world[3]) const {
    std::array<double, 2> s{};
    view->WorldToScreen(world, s.data());
    return s;
  }

  // The panes stand last because they use the volume and the services: reverse destruction takes
  // them down first.
  scenetest::WithApp app;
  FakePlannerServices services;
  TestVolume volume;
  std::unique_ptr<TPresenterWindow2D> axial, coronal, sagittal;
};

// ---- lines of planes in views ----------------------------------------------------------------------

TEST_F(PlaneViews, APlaneParallelToTheViewHasNoLineAndRaisesNoBoxWhileDrawing) {
  vltest::MessageRecorder recorder;
  TMIPIndicator indicator;
  // The outputs start at -7, a value that tells an untouched output from one that was computed.
  double origin[3], normal[3], p1[2] = {-7, -7}, p2[2] = {-7, -7};
  Axial()->GetOrigin(origin);
  Axial()->GetNormal(normal);
  EXPECT_FALSE(indicator.GetPlaneLine2D(p1, p2, Axial(), origin, normal, 0, 0));
  EXPECT_EQ(p1[0], -7) << "the outputs stay as they were";
  // A second axial pane in a slab mode is parallel to the axial view: nothing to mark there.
  auto parallel = Pane(volume.Get(), AXIAL);
  parallel->GetWidget2DAt(0)->Render();
  parallel->GetWidget2DAt(0)->SetFilterMode(FILTER_MIP, 8);
  Register(indicator);
  indicator.AddView(parallel.get());
  // Repainting first gives a baseline without marks. DrawSender then paints onto the same bitmap,
  // so any difference between the two pictures comes from the indicator.
  Axial()->Draw(0);
  const QImage before = Picture(Axial());
  // (The slab's own rendering reports that the test has no slab engine; the drawing must add
  // nothing.)
  recorder.Clear();
  indicator.DrawSender(Axial());
  EXPECT_EQ(Picture(Axial()), before);
  for (const auto& message : recorder.Messages()) ADD_FAILURE() << message.text.toStdString();
  // The coronal plane meets the axial view in a horizontal line through the coronal origin.
  double coronalOrigin[3], coronalNormal[3];
  Coronal()->GetOrigin(coronalOrigin);
  Coronal()->GetNormal(coronalNormal);
  ASSERT_TRUE(indicator.GetPlaneLine2D(p1, p2, Axial(), coronalOrigin, coronalNormal, 4, 1));
  double face[3];
  Axial()->GetOrigin(face);
  // A slab 4 thick has its plus face 4 / 2 = 2 units along the normal. The sign is taken from the
  // normal because the coronal normal may point either way along y.
  face[1] = coronalOrigin[1] + 2 * (coronalNormal[1] > 0 ? 1 : -1);
  const auto expected = Screen(Axial(), face);
  EXPECT_NEAR(p1[1], expected[1], 1e-6);
  // Both ends have the same y, which is what makes the line horizontal.
  EXPECT_NEAR(p2[1], expected[1], 1e-6);
}

TEST_F(PlaneViews, RenderModesSwitchTheSlabIndicators) {
  TControl3DCollection controls;
  ASSERT_NE(controls.AddObject(_MPR_MIP_INDICATOR, 0), nullptr);
  ASSERT_NE(controls.AddObject(_CPR_MIP_INDICATOR, 0), nullptr);
  auto panoramic = Pane(volume.Get(), CPR);
  const std::vector<TPresenterWindow*> panes = {axial.get(), coronal.get(), sagittal.get(), panoramic.get()};
  const struct {
    TWidget2D* slab;
    bool plane, pano;
  } cases[] = {{nullptr, false, false}, {Sagittal(), true, false}, {panoramic->GetWidget2DAt(0), false, true}};
  for (const auto& c : cases) {
    // Every pane goes back to plain slices first; otherwise the slab of the previous case would
    // keep its indicator on.
    for (TPresenterWindow* pane : panes) pane->GetWidget2D()->SetFilterMode(FILTER_MPR, 0);
    if (c.slab) c.slab->SetFilterMode(FILTER_MIP, 6);
    // The sync reads the filter modes of the panes and enables the indicator that fits: a slab in
    // a plane view turns on the first, one in the panoramic view the second, and no slab turns
    // both off.
    indicators::SyncSlabIndicators(controls, panes);
    EXPECT_EQ(controls.GetControl(_MPR_MIP_INDICATOR)->IsEnabled(), c.plane ? 1 : 0);
    EXPECT_EQ(controls.GetControl(_CPR_MIP_INDICATOR)->IsEnabled(), c.pano ? 1 : 0);
  }
}

// ---- contrast ---------------------------------------------------------------------------------------

TEST_F(PlaneViews, ContrastDragMovesTheWindowByTheMotionOfEachMove) {
  TContrastControl contrast;
  Register(contrast);
  const struct {
    const char* name;
    // Each pixel to the right adds 6 to the width and each pixel down adds 3 to the level. The
    // small moves go 3 + 4 + 3 = 10 right and 1 + 3 + 6 = 10 down, so they end at +60 and +30 like
    // a single move. The last path passes width 2180 and level 440 on its way back to 2000 and
    // 500.
    std::vector<std::array<double, 2>> path;  // from the press at (100, 100)
    double dWidth, dLevel;                   // < 0 width: expect width 1
  } cases[] = {
      {"10 px right widens by 60", {{110, 100}}, 60, 0},
      {"10 px down raises the level by 30", {{100, 110}}, 0, 30},
      {"the sum of small moves", {{103, 101}, {107, 104}, {110, 110}}, 60, 30},
      {"back to the press: no change", {{130, 80}, {100, 100}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same window, since the drag before it has changed the views.
    contrast.SetWindowLevel(2000, 500, 0);
    Mouse(contrast, QEvent::MouseButtonPress, Axial(), 100, 100, Qt::RightButton);
    for (const auto& p : c.path) Mouse(contrast, QEvent::MouseMove, Axial(), p[0], p[1], Qt::RightButton);
    for (TWidget2D* view : {Axial(), Coronal(), Sagittal()}) {
      double width, level;
      view->GetWindowLevel(width, level);
      EXPECT_NEAR(width, 2000 + c.dWidth, 1) << view->GetImageType();
      EXPECT_NEAR(level, 500 + c.dLevel, 1) << view->GetImageType();
    }
    Mouse(contrast, QEvent::MouseButtonRelease, Axial(), 100, 100, Qt::RightButton);
  }

  // Narrowing past the point where the window turns over leaves width 1 at the last high value.
  contrast.SetWindowLevel(200, 500, 0);
  Mouse(contrast, QEvent::MouseButtonPress, Axial(), 100, 100, Qt::RightButton);
  // 50 pixels to the left take 50 * 6 = 300 off the width, which is 150 from each end of the
  // window from 400 to 600.
  Mouse(contrast, QEvent::MouseMove, Axial(), 50, 100, Qt::RightButton);
  double width, level;
  Axial()->GetWindowLevel(width, level);
  // high 600 - 150 = 450, low 400 + 150 = 550: collapsed onto 450.
  EXPECT_EQ(width, 1);
  EXPECT_NEAR(level, 450, 1);
  Mouse(contrast, QEvent::MouseButtonRelease, Axial(), 50, 100, Qt::RightButton);
}

TEST_F(PlaneViews, ContrastDragReachesTheViewsOfThePressedViewsFilterModeAndEndsAsTheSwitchSays) {
  TContrastControl contrast;
  Register(contrast);
  contrast.SetWindowLevel(2000, 500, 0);
  // The coronal view now has another filter mode than the other two, which splits the registered
  // views into two groups for the drag.
  Coronal()->SetFilterMode(FILTER_MIP, 6);
  // A drag in the slab view windows the slab views only.
  Mouse(contrast, QEvent::MouseButtonPress, Coronal(), 100, 100, Qt::RightButton);
  Mouse(contrast, QEvent::MouseMove, Coronal(), 110, 100, Qt::RightButton);
  double width, level;
  Coronal()->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 2060, 1);
  // The axial view still shows plain slices, so it keeps the 2000 set before the drag.
  Axial()->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 2000, 1);
  // Not persistent: the release ends the drag and switches the control off.
  Mouse(contrast, QEvent::MouseButtonRelease, Coronal(), 110, 100, Qt::RightButton);
  EXPECT_EQ(contrast.IsEnabled(), 0);
  EXPECT_EQ(contrast.GetDragMode(), 0);
  // A move without any held button, as when the mouse merely passes over the view.
  QMouseEvent idle(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(contrast.MouseMove(&idle, Axial()), 0) << "a disabled control takes no idle move";
  contrast.SetEnabled(1);
  // With the persistent switch on, the release ends the drag but leaves the control enabled,
  // unlike the release above.
  contrast.SetPersistent(1);
  EXPECT_EQ(contrast.MouseMove(&idle, Axial()), 1) << "the enabled control shows its hint";
  Mouse(contrast, QEvent::MouseButtonPress, Axial(), 100, 100, Qt::RightButton);
  Mouse(contrast, QEvent::MouseButtonRelease, Axial(), 100, 100, Qt::RightButton);
  EXPECT_EQ(contrast.IsEnabled(), 1);
}

TEST_F(PlaneViews, SetWindowLevelSkipsPanoramicSlabsAndHoldsTheWindowInRange) {
  TContrastControl contrast;
  Register(contrast);
  auto panoramic = Pane(volume.Get(), CPR);
  contrast.AddView(panoramic.get());
  TWidget2D* pano = panoramic->GetWidget2DAt(0);
  pano->SetFilterMode(FILTER_MIP, 6);
  // The panoramic view's own window is noted after it became a slab, so that the later comparison
  // shows only what SetWindowLevel does to it.
  double width0, level0;
  pano->GetWindowLevel(width0, level0);
  EXPECT_EQ(contrast.SetWindowLevel(1234, 321, 0), 4);
  double width, level;
  Sagittal()->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 1234, 1);
  EXPECT_NEAR(level, 321, 1);
  pano->GetWindowLevel(width, level);
  EXPECT_EQ(width, width0);
  EXPECT_EQ(level, level0);
  for (int mode : {1, 2}) {
    // Width and level are limited separately: 1e12 comes back as 131072 and -1e12 as -65536, with
    // the same result in both modes.
    contrast.SetWindowLevel(1e12, -1e12, mode);
    Axial()->GetWindowLevel(width, level);
    EXPECT_NEAR(width, 131072, 1);
    EXPECT_NEAR(level, -65536, 1);
  }
  // The views still hold the limited window from the loop, so an ignored call leaves 131072 rather
  // than the 1234 set at the start.
  contrast.SetWindowLevel(std::nan(""), 5, 0);
  Axial()->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 131072, 1) << "a window that is no number changes nothing";
}

// ---- clipping box -----------------------------------------------------------------------------------

class ClipBox : public PlaneViews {
 protected:
  // The render window and the 3D pane are put into the services before Register, because enabling
  // the control acts on the clipping box they lead to. The extent is read here since several tests
  // compare faces with it.
  ClipBox() {
    services.renderWindow = &renderWindow;
    services.window3D = axial.get();  // any pane: the layout shows a 3D view
    volume.Get()->GetModelExtent(extent);
    Register(clip);
  }
  // The corners are passed by value so that tests can write them as brace lists and still hand on
  // plain pointers.
  void SetBox(std::array<double, 3> min, std::array<double, 3> max) {
    renderWindow.SetClippingBox(1, min.data(), max.data());
  }
  void Box(double min[3], double max[3]) const { renderWindow.GetClippingBox(min, max); }
  // Screen x of a model x and screen y of a model y in the axial view.
  double X(double modelX) const {
    // Starting from the view's origin keeps the point in the displayed slice. Only x is replaced,
    // and in an axial view the screen x depends on that coordinate alone.
    double origin[3];
    Axial()->GetOrigin(origin);
    origin[0] = modelX;
    return Screen(Axial(), origin)[0];
  }
  double Y(double modelY) const {
    double origin[3];
    Axial()->GetOrigin(origin);
    origin[1] = modelY;
    return Screen(Axial(), origin)[1];
  }

  TRenderWindow renderWindow;
  double extent[3] = {0, 0, 0};
  TClippPlanes clip;
};

TEST_F(ClipBox, EdgeDragsStopAtTheOtherFaceAndAtTheVolume) {
  // The box starts at 10 to 30 in x. A face dragged beyond its opposite stops on it, giving 10 for
  // the maximum and 30 for the minimum, so the box may become flat but never turns inside out. The
  // value -1 stands for the volume's extent, which the table cannot know; no real expectation is
  // negative.
  const struct {
    const char* name;
    bool maxEdge;   // grab the maximum x line, else the minimum one
    double toX;     // model x the mouse moves to
    double expect;  // the grabbed face's x afterwards; -1: the volume's extent
  } cases[] = {
      {"max edge inwards", true, 25, 25},
      {"max edge past the minimum stops on it", true, -100, 10},
      {"max edge past the volume stops at its extent", true, 500, -1},
      {"min edge past the volume's start stops at 0", false, -100, 0},
      {"min edge past the maximum stops on it", false, 500, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetBox({10, 5, 2}, {30, 20, 12});
    // Model y 12.5 is halfway between the faces at 5 and 20, so the press is as far as it can be
    // from both horizontal lines and grabs the vertical one.
    const double grabX = X(c.maxEdge ? 30 : 10), y = Y(12.5);
    Mouse(clip, QEvent::MouseButtonPress, Axial(), grabX, y);
    // Without a grabbed edge the moves below would prove nothing, so the test stops here if the
    // press missed.
    ASSERT_EQ(clip.GetInteractionMode(), TClippPlanes::kDragEdge);
    EXPECT_EQ(clip.IsDraggingMaxCorner(), c.maxEdge ? 1 : 0);
    Mouse(clip, QEvent::MouseMove, Axial(), X(c.toX), y);
    Mouse(clip, QEvent::MouseButtonRelease, Axial(), X(c.toX), y);
    EXPECT_EQ(clip.GetInteractionMode(), 0);
    double min[3], max[3];
    Box(min, max);
    const double expected = c.expect < 0 ? extent[0] : c.expect;
    // The dragged face has gone to screen coordinates and back, hence the wide tolerance. The
    // faces that are not dragged must keep their values, so they are compared almost exactly.
    EXPECT_NEAR(c.maxEdge ? max[0] : min[0], expected, 0.3);
    // The other faces stay.
    EXPECT_NEAR(c.maxEdge ? min[0] : max[0], c.maxEdge ? 10 : 30, 1e-9);
    EXPECT_NEAR(min[1], 5, 1e-9);
    EXPECT_NEAR(max[1], 20, 1e-9);
    EXPECT_NEAR(min[2], 2, 1e-9);
    EXPECT_NEAR(max[2], 12, 1e-9);
  }
  // Moving a vertical line along itself changes nothing.
  SetBox({10, 5, 2}, {30, 20, 12});
  Mouse(clip, QEvent::MouseButtonPress, Axial(), X(30), Y(12.5));
  // The line at x = 30 follows only motion across it. This move changes y alone, so neither the x
  // face nor the y face may shift.
  Mouse(clip, QEvent::MouseMove, Axial(), X(30), Y(2));
  double min[3], max[3];
  Box(min, max);
  EXPECT_NEAR(max[0], 30, 1e-9);
  EXPECT_NEAR(max[1], 20, 1e-9);
  Mouse(clip, QEvent::MouseButtonRelease, Axial(), X(30), Y(2));
}

TEST_F(ClipBox, HitsPreferTheMaximumCornerAndVerticalLines) {
  // A thin box: both vertical lines within 8 pixels of the point between them.
  SetBox({20, 5, 2}, {20.5, 20, 12});
  // The midpoint lies less than 4 pixels from either line once the next check holds, so both lines
  // are in reach and the preference decides.
  const double between = (X(20) + X(20.5)) / 2;
  ASSERT_LT(std::abs(X(20.5) - X(20)), 8);
  const struct {
    const char* name;
    double x, y;
    // A vertical line gives result and axis 1, a horizontal one 2, and a miss -1. The third case
    // is at x = 35, well beyond the box, which ends at 20.5: the lines can be grabbed outside the
    // box's own rectangle.
    int result, axis, maxCorner;
  } cases[] = {
      {"between both vertical lines", between, Y(12), 1, 1, 1},
      {"vertical max line and horizontal max line", X(20.5) + 2, Y(20) + 2, 1, 1, 1},
      {"horizontal min line alone", X(35), Y(5) + 1, 2, 2, 0},
      {"nowhere", X(35), Y(12), -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double at[2] = {c.x, c.y};
    EXPECT_EQ(clip.FindPoint(at, Axial()), c.result);
    // A miss names no line, so axis and corner are compared only after a hit.
    if (c.result < 0) continue;
    EXPECT_EQ(clip.GetHandleAxis(), c.axis);
    EXPECT_EQ(clip.IsDraggingMaxCorner(), c.maxCorner);
  }
  // Outside the plane layouts, or without a 3D view, the box is not there.
  const double on[2] = {between, Y(12)};
  // The two conditions are tried one at a time: the layout is put back to 3 before the 3D view is
  // taken away.
  services.layoutType = 9;
  EXPECT_EQ(clip.FindPoint(on, Axial()), -1);
  services.layoutType = 3;
  services.window3D = nullptr;
  EXPECT_EQ(clip.FindPoint(on, Axial()), -1);
  // The two queries report a miss differently: FindPoint with -1 and HitTest with 0.
  EXPECT_EQ(clip.HitTest(on, Axial()), 0);
}

TEST_F(ClipBox, CornersOutsideTheVolumeAreDrawnAtItsBorder) {
  SetBox({-10, -10, -10}, {100, 100, 100});
  Axial()->Draw(0);
  const QImage before = Picture(Axial());
  // The box is drawn on top of the picture just saved, so the probes below respond to its lines
  // alone.
  clip.DrawSender(Axial());
  const QImage after = Picture(Axial());
  // The lines of x = 0 and x = extent and y = 0 and y = extent, not those of the box's corners.
  const double middleY = Y(extent[1] / 2), middleX = X(extent[0] / 2);
  EXPECT_TRUE(Changed(before, after, X(0), middleY + 7));
  EXPECT_TRUE(Changed(before, after, X(extent[0]), middleY + 7));
  EXPECT_TRUE(Changed(before, after, middleX + 7, Y(0)));
  EXPECT_TRUE(Changed(before, after, middleX + 7, Y(extent[1])));
  // The hit test uses the limited lines as well: one pixel inside the volume's left border finds
  // the minimum line, although the stored corner is at -10.
  const double at[2] = {X(0) + 1, middleY};
  EXPECT_EQ(clip.FindPoint(at, Axial()), 1);
  EXPECT_EQ(clip.IsDraggingMaxCorner(), 0);
}

TEST_F(ClipBox, SwitchingTheControlSwitchesTheBoxAndTheResetTakesTheWholeVolume) {
  SetBox({10, 5, 2}, {30, 20, 12});
  clip.SetEnabled(0);
  EXPECT_EQ(renderWindow.IsClippingBoxEnabled(), 0);
  // Switching it off again leaves a box the 3D view turned on by itself.
  renderWindow.SetClippingBox(1, nullptr, nullptr);
  // The control is already off, so this call changes no state and must not touch the box. Only a
  // real change from on to off switches it.
  clip.SetEnabled(0);
  EXPECT_EQ(renderWindow.IsClippingBoxEnabled(), 1);
  clip.SetEnabled(1);
  // The reset replaces the corners set at the start of the test, from 10, 5, 2 to 30, 20, 12, by 0
  // and the full extent on each axis.
  clip.ResetViews();
  double min[3], max[3];
  Box(min, max);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(min[k], 0);
    EXPECT_EQ(max[k], extent[k]);
  }
}

// ---- slab indicators --------------------------------------------------------------------------------

class SlabMarks : public PlaneViews {
 protected:
  // The coronal origin is noted once, because changing the slab's thickness leaves its middle
  // plane where it is.
  SlabMarks() {
    Register(mip);
    Coronal()->GetOrigin(coronalOrigin);
  }
  // The axial screen y of the coronal slab's face on the side.
  double FaceY(double thickness, int side) const {
    // A slab of 8 has its faces 4 units to either side of the origin. The side counts along model
    // y and not along the view's normal, and FaceY(0, 0) gives the centre line.
    double origin[3];
    Axial()->GetOrigin(origin);
    origin[1] = coronalOrigin[1] + side * thickness / 2;
    return Screen(Axial(), origin)[1];
  }

  TMIPIndicator mip;
  double coronalOrigin[3] = {0, 0, 0};
};

TEST_F(SlabMarks, ASlabShowsItsFacesAtTheBordersAndAnSCTViewItsCentreLine) {
  // Slices leave no mark, a slab marks both faces and the area between them, and an SCT view marks
  // only its centre, although the same thickness of 8 is passed in all three modes.
  const struct {
    int mode;
    bool faces, centre;
  } cases[] = {{FILTER_MPR, false, false}, {FILTER_MIP, true, false}, {FILTER_SCT, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Coronal()->SetFilterMode(c.mode, 8);
    // The axial picture is repainted for each mode, which removes the marks of the previous case
    // before the baseline is taken.
    Axial()->Draw(0);
    const QImage before = Picture(Axial());
    mip.DrawSender(Axial());
    const QImage after = Picture(Axial());
    const double w = Axial()->width();
    for (int side : {1, -1}) {
      // The marks are short pieces at the left and right borders, so the probes sit 20 pixels in
      // from each side.
      EXPECT_EQ(Changed(before, after, 20, FaceY(8, side)), c.faces) << side;
      EXPECT_EQ(Changed(before, after, w - 20, FaceY(8, side)), c.faces) << side;
      EXPECT_FALSE(Changed(before, after, w / 2, FaceY(8, side))) << "the middle stays free";
    }
    // Between the faces at the border the quad is filled; an SCT view marks its centre line.
    EXPECT_EQ(Changed(before, after, 20, FaceY(0, 0)), c.faces || c.centre);
    // The centre line leaves the middle of the view free too, whatever the mode.
    EXPECT_EQ(Changed(before, after, Axial()->width() / 2.0, FaceY(0, 0)), false);
  }
}

TEST_F(SlabMarks, DraggingEitherFaceSetsTwiceTheDistanceFromTheSlicePlane) {
  // The collection picks the control with the press position before any move reached it.
  Coronal()->SetFilterMode(FILTER_MIP, 8);
  const double onFace[2] = {20, FaceY(8, 1)};
  EXPECT_EQ(mip.FindPoint(onFace, Axial()), 1);
  for (int side : {1, -1}) {
    SCOPED_TRACE(side);
    // The first drag leaves the slab at 12, so it goes back to 8 before the other face is grabbed
    // at its expected place.
    Coronal()->SetFilterMode(FILTER_MIP, 8);
    Mouse(mip, QEvent::MouseButtonPress, Axial(), 20, FaceY(8, side));
    ASSERT_EQ(mip.GetInteractionMode(), TMIPIndicator::kDragThickness);
    EXPECT_EQ(mip.GetSlabView(), Coronal());
    // The mouse 6 model units from the coronal plane, on the other side for the minus face.
    double target[3];
    Axial()->GetOrigin(target);
    // The slab stays symmetrical around the slice plane, so a face pulled to 6 units gives a
    // thickness of 2 * 6 = 12. The face started at 4 units.
    target[1] = coronalOrigin[1] + side * 6;
    const auto to = Screen(Axial(), target);
    Mouse(mip, QEvent::MouseMove, Axial(), to[0], to[1]);
    Mouse(mip, QEvent::MouseButtonRelease, Axial(), to[0], to[1]);
    EXPECT_EQ(mip.GetInteractionMode(), 0);
    EXPECT_NEAR(TMIPIndicator::GetSlabThickness(Coronal()), 12, 0.5);
  }
  // A plain slice has no faces to grab, and a view needs exactly two receivers.
  Coronal()->SetFilterMode(FILTER_MPR, 0);
  Mouse(mip, QEvent::MouseButtonPress, Axial(), 20, FaceY(8, 1));
  EXPECT_EQ(mip.GetInteractionMode(), 0);
  Coronal()->SetFilterMode(FILTER_MIP, 8);
  // A third pane besides the axial one makes it unclear which slab is meant, so the lookup below
  // finds nothing even though the coronal slab is on again.
  auto extra = Pane(volume.Get(), SAGITTAL);
  mip.AddView(extra.get());
  const double at[2] = {20, FaceY(8, 1)};
  Mouse(mip, QEvent::MouseMove, Axial(), at[0], at[1]);
  EXPECT_EQ(mip.FindPoint(at, Axial()), -1);
}

// ---- panoramic slab ---------------------------------------------------------------------------------

// A curve that runs to and fro across the axial plane z = 8 until it is long.
std::unique_ptr<TCurveSource> ZigZag(int legs) {
  // The points alternate between x = 4 and x = 36 while y climbs from 5 to 25. Two legs would give
  // (4, 5), (36, 15) and (4, 25), which is why there is one point more than there are legs.
  std::vector<double> points;
  for (int i = 0; i <= legs; ++i) points.insert(points.end(), {i % 2 ? 36.0 : 4.0, 5 + 20.0 * i / legs, 8});
  auto curve = std::make_unique<TCurveSource>();
  curve->SetSimpleSpline(legs + 1, points.data(), nullptr);
  return curve;
}

TEST_F(PlaneViews, PanoramicSlabFacesHoldEverySampleOfALongCurve) {
  auto panoramic = Pane(volume.Get(), CPR);
  TWidget2D* pano = panoramic->GetWidget2DAt(0);
  auto* provider = dynamic_cast<TCPRProvider*>(pano->GetProvider());
  ASSERT_NE(provider, nullptr);
  // Some 520 legs of 32 model units: far more samples than a fixed buffer of 15,000 points.
  const auto curve = ZigZag(520);
  // The resampled curve read below is produced by the update, so the input curve and the slab mode
  // are set before it.
  provider->SetInputCurve(curve.get());
  pano->SetFilterMode(FILTER_MIP, 6);
  provider->UpdateImage(1);
  const TCurveSource* samples = provider->GetResampledCurve();
  ASSERT_NE(samples, nullptr);
  const int n = samples->GetSampleCount();
  // Guards the purpose of the test: with fewer samples it would pass without trying a long curve
  // at all.
  ASSERT_GT(n, 15000);

  TCPRMIPIndicator indicator;
  indicator.AddView(axial.get());
  indicator.AddView(panoramic.get());
  indicator.SetEnabled(1);
  ASSERT_TRUE(indicator.FindPanoramicView());
  EXPECT_EQ(indicator.GetPanoramicView(), pano);
  // The faces show in axial views only.
  Coronal()->Draw(0);
  const QImage coronalBefore = Picture(Coronal());
  indicator.DrawSender(Coronal());
  EXPECT_EQ(Picture(Coronal()), coronalBefore);
  // Drawing into the coronal view returns before the faces are computed. The axial drawing that
  // follows fills them, one entry for each sample.
  EXPECT_EQ(indicator.GetSampleCount(), 0);
  indicator.DrawSender(Axial());
  ASSERT_EQ(indicator.GetSampleCount(), n);
  // Each face point is its sample moved by half the thickness along the sample's normal, once
  // forwards and once backwards.
  const double half = TMIPIndicator::GetSlabThickness(pano) / 2;
  // The first, middle and last samples are compared; the last one shows that the faces reach the
  // end of the curve.
  for (int i : {0, n / 2, n - 1}) {
    for (int k = 0; k < 3; ++k) {
      const double s = samples->GetSamplePoints()[i][k], v = samples->GetNormals()[i][k];
      EXPECT_NEAR(indicator.GetPlusFace()[size_t(i)][size_t(k)], s + v * half, 1e-9) << i;
      EXPECT_NEAR(indicator.GetMinusFace()[size_t(i)][size_t(k)], s - v * half, 1e-9) << i;
    }
  }
}

TEST_F(PlaneViews, DraggingAPanoramicFaceSetsThePanoramicSlab) {
  std::vector<double> points;
  for (int i = 0; i <= 8; ++i) {
    // Nine points from x = 4 to x = 36 on a parabola with its top at (20, 25). At either end y is
    // 25 - 0.06 * 16 * 16 = 9.64.
    const double x = 4 + 4.0 * i;
    points.insert(points.end(), {x, 25 - 0.06 * (x - 20) * (x - 20), 8});
  }
  TCurveSource arch;
  arch.SetSimpleSpline(9, points.data(), nullptr);
  auto panoramic = Pane(volume.Get(), CPR);
  TWidget2D* pano = panoramic->GetWidget2DAt(0);
  auto* provider = dynamic_cast<TCPRProvider*>(pano->GetProvider());
  provider->SetInputCurve(&arch);
  pano->SetFilterMode(FILTER_MIP, 6);
  provider->UpdateImage(1);
  // The axial slice through the arch.
  double origin[3];
  Axial()->GetOrigin(origin);
  origin[2] = 8;
  Axial()->SetOrigin(origin);
  Axial()->Render();

  TItem3DCollection items;
  services.item3DCollection = &items;
  TCPRMIPIndicator indicator;
  indicator.AddView(axial.get());
  indicator.AddView(panoramic.get());
  indicator.SetEnabled(1);
  // The drawing computes the faces, so it has to come before the plus face is read.
  indicator.DrawSender(Axial());
  const int j = indicator.GetSampleCount() / 2;
  ASSERT_GT(j, 0);
  const auto face = Screen(Axial(), indicator.GetPlusFace()[size_t(j)].data());
  EXPECT_EQ(indicator.FindPoint(face.data(), Axial()), -1) << "no panoramic curve to change";
  // From here the collection holds a panoramic curve, and the point that was refused just above
  // can be grabbed.
  ASSERT_NE(items.CreateCPRCurve("curve"), nullptr);

  Mouse(indicator, QEvent::MouseButtonPress, Axial(), face[0], face[1]);
  ASSERT_EQ(indicator.GetInteractionMode(), TCPRMIPIndicator::kDragThickness);
  // The grabbed sample may be a neighbour of j, so the target is built from the sample the control
  // reports.
  const int grabbed = indicator.GetActivePoint();
  ASSERT_GE(grabbed, 0);
  const TCurveSource* samples = provider->GetResampledCurve();
  double target[3];
  for (int k = 0; k < 3; ++k)
    target[k] = samples->GetSamplePoints()[grabbed][k] + 5 * samples->GetNormals()[grabbed][k];
  // The mouse goes 5 units from the curve along the normal, and the thickness is twice that
  // distance, 10.
  const auto to = Screen(Axial(), target);
  Mouse(indicator, QEvent::MouseMove, Axial(), to[0], to[1]);
  Mouse(indicator, QEvent::MouseButtonRelease, Axial(), to[0], to[1]);
  EXPECT_EQ(indicator.GetInteractionMode(), 0);
  EXPECT_NEAR(TMIPIndicator::GetSlabThickness(pano), 10, 0.6);
  // Only the axial views take the drag.
  Mouse(indicator, QEvent::MouseButtonPress, Coronal(), face[0], face[1]);
  EXPECT_EQ(indicator.GetInteractionMode(), 0);
}

// Both functions are static and need neither views nor a volume, so the test runs without the
// fixture.
TEST(PanoramicSlab, FacesAreDashedFourOnFourOffAndTheLabelSaysTheThickness) {
  const std::vector<int> firstDash = {0, 1, 2, 3};
  const std::vector<int> twoDashes = {0, 1, 2, 3, 8, 9, 10, 11};
  const struct {
    int samples;
    // Entry k is the segment from sample k to k + 1, and a dash appears only when all four of its
    // segments exist. Four samples have three segments and give none; five give the first dash.
    // The second needs segment 11 and so 13 samples, and a third would need segment 19 and so 21.
    std::vector<int> segments;
  } cases[] = {{0, {}}, {4, {}}, {5, firstDash}, {12, firstDash}, {13, twoDashes}, {20, twoDashes}};
  for (const auto& c : cases) EXPECT_EQ(TCPRMIPIndicator::DashedSegments(c.samples), c.segments) << c.samples;
  EXPECT_EQ(TCPRMIPIndicator::ThicknessLabel(12), "Thickness =  12 mm");
  // The value is rounded to whole millimetres and padded to three places, so the label keeps its
  // length: 7.4 becomes two spaces and a 7.
  EXPECT_EQ(TCPRMIPIndicator::ThicknessLabel(7.4), "Thickness =   7 mm");
}

// ---- cross-section indicators -----------------------------------------------------------------------

class SectionMarks : public PlaneViews {
 protected:
  // Wide enough that the 120-pixel ticks from both borders leave the middle free.
  SectionMarks() {
    // Two ticks of 120 pixels leave 160 of the 400 free. The events are processed so that the new
    // size reaches the view before it is rendered.
    axial->resize(400, 200);
    QApplication::processEvents();
    Axial()->Render();
  }
  // The coronal pane holds a row of n sections 2 mm apart.
  void MakeRow(int n) {
    coronal->CreateCrossSections(n, 1);
    // The row stands along the coronal view's normal, as when the cross places the pane.
    coronal->SetStripCurve(nullptr);
    // Setting the distance comes before placing, so the sections are laid out 2 mm apart, and
    // rendering follows once they have their positions.
    coronal->SetSpacing(2);
    coronal->PlaceSections();
    for (TWidget2D* view : coronal->GridWidgets()) view->Render();
  }
  const TCrossSectionSeries& Strip() const { return *coronal->GetStrip(); }
  // The axial screen y of section i.
  double SectionY(int i) const {
    // Only y is taken from the section, and the rest comes from the axial origin, so the point
    // lies in the displayed slice.
    double position[3], origin[3];
    Strip().GetPosition(i, position);
    Axial()->GetOrigin(origin);
    origin[1] = position[1];
    return Screen(Axial(), origin)[1];
  }
};

TEST_F(SectionMarks, TheFirstMiddleAndLastSectionsGetLongTicks) {
  TCrossIndicator indicator;
  Register(indicator);
  // The long ticks belong to the indices 0, n / 2 and n - 1. With four sections the integer
  // division gives 2, so section 1 is the short one; with three, all are long.
  const struct {
    int n;
    std::vector<bool> longTick;
  } cases[] = {{3, {true, true, true}}, {4, {true, false, true, true}}, {5, {true, false, true, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    MakeRow(c.n);
    Axial()->Draw(0);
    const QImage before = Picture(Axial());
    indicator.DrawSender(Axial());
    const QImage after = Picture(Axial());
    for (int i = 0; i < c.n; ++i) {
      EXPECT_TRUE(Changed(before, after, 20, SectionY(i))) << i << ": every tick is 40 pixels at least";
      // Pixel 80 lies beyond a short tick of 40 and inside a long one of 120, so this probe tells
      // the two apart.
      EXPECT_EQ(Changed(before, after, 80, SectionY(i)), c.longTick[size_t(i)]) << i;
      EXPECT_FALSE(Changed(before, after, Axial()->width() / 2.0, SectionY(i))) << i;
    }
    // The row is taken down so that the next case builds its own number of sections.
    coronal->ClearCrossSections();
  }
}

TEST_F(SectionMarks, DraggingAnOuterTickSetsTheSpacingSoTheSectionFollowsTheMouse) {
  TCrossIndicator indicator;
  Register(indicator);
  for (int n : {3, 5}) {
    SCOPED_TRACE(n);
    MakeRow(n);
    // One point lies on the last tick and the other halfway between the first two, where no tick
    // is near enough to grab.
    const double onLast[2] = {20, SectionY(n - 1)}, between[2] = {20, (SectionY(0) + SectionY(1)) / 2};
    EXPECT_EQ(indicator.FindPoint(onLast, Axial()), 1);
    EXPECT_EQ(indicator.FindPoint(between, Axial()), -1);
    for (int outer : {n - 1, 0}) {
      // The previous drag has changed the distance, so it goes back to 2 before the tick's
      // position is computed for the press.
      coronal->SetSpacing(2);
      Mouse(indicator, QEvent::MouseButtonPress, Axial(), 20, SectionY(outer));
      ASSERT_EQ(indicator.GetInteractionMode(), TCrossIndicator::kDragSpacing) << outer;
      EXPECT_EQ(indicator.GetCrossSectionPane(), coronal.get());
      // The mouse 8 model units from the middle section.
      double middle[3], normal[3], target[3];
      coronal->GetWidget2DAt(n / 2)->GetOrigin(middle);
      coronal->GetWidget2DAt(n / 2)->GetNormal(normal);
      Axial()->GetOrigin(target);
      const double side = outer == 0 ? -1 : 1;
      // The last section lies along the normal from the middle one and the first against it. The
      // sign of the normal turns that into a direction along model y.
      target[1] = middle[1] + side * 8 * (normal[1] < 0 ? -1 : 1);
      const auto to = Screen(Axial(), target);
      Mouse(indicator, QEvent::MouseMove, Axial(), to[0], to[1]);
      Mouse(indicator, QEvent::MouseButtonRelease, Axial(), to[0], to[1]);
      EXPECT_EQ(indicator.GetInteractionMode(), 0);
      // The outer section is (n - 1) / 2 steps from the middle one, so 8 units give a step of 8
      // for three sections and 4 for five. The division turns model units into the millimetres in
      // which the spacing is kept.
      const double expectedMm = TCrossIndicator::SpacingForDistance(8, n) / Strip().GetModelUnitsPerMm();
      EXPECT_NEAR(Strip().GetSpacing(), expectedMm, 0.1) << outer;
    }
    coronal->ClearCrossSections();
  }
  // The sign of the distance is dropped, and four sections count as 1.5 steps: 6 / 1.5 = 4. A
  // single section has no neighbour, so the result is 0 instead of a division by zero.
  EXPECT_EQ(TCrossIndicator::SpacingForDistance(-6, 4), 4);
  EXPECT_EQ(TCrossIndicator::SpacingForDistance(6, 1), 0);
}

TEST_F(SectionMarks, InTheAxialViewEachSectionIsAsLongAsItsViewIsWide) {
  TCPRCrossIndicator indicator;
  Register(indicator);
  MakeRow(3);
  TWidget2D* section = coronal->GetWidget2DAt(0);
  // The ends arrive in pixels of the axial view. Its zoom is the model size of a pixel, so the
  // product is a length in model units that can be compared across views with different zooms.
  const auto Length = [&] {
    double e1[2], e2[2];
    EXPECT_TRUE(indicator.AxialSegment(section, Axial(), e1, e2));
    return std::hypot(e2[0] - e1[0], e2[1] - e1[1]) * Axial()->GetPresenter()->GetZoom();
  };
  const double visible = section->GetPresenter()->GetZoom() * section->width();
  EXPECT_NEAR(Length(), visible, 0.5);
  // Doubling the zoom value doubles what the section's view shows across, so the line in the axial
  // view must become twice as long.
  section->SetZoom(section->GetPresenter()->GetZoom() * 2);
  EXPECT_NEAR(Length(), 2 * visible, 1);
  // It draws in the axial view and takes no press.
  Axial()->Draw(0);
  const QImage before = Picture(Axial());
  indicator.DrawSender(Axial());
  double origin[3];
  section->GetOrigin(origin);
  const auto at = Screen(Axial(), origin);
  EXPECT_TRUE(Changed(before, Picture(Axial()), at[0], at[1]));
  // The press lands exactly on the drawn line, so a result of 0 means that the indicator declines
  // it and not that the mouse missed.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at[0], at[1]), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(indicator.MousePress(&press, Axial()), 0);
}

TEST_F(PlaneViews, ThePanoramicViewShowsEverySectionButTheCurrentOneAndKeepsItsColumn) {
  // A dental arch in the axial plane z = 8, sections across it as the main window places them.
  std::vector<double> points;
  for (int i = 0; i <= 8; ++i) {
    const double x = 4 + 4.0 * i;
    points.insert(points.end(), {x, 25 - 0.06 * (x - 20) * (x - 20), 8});
  }
  TCurveSource arch;
  arch.SetSimpleSpline(9, points.data(), nullptr);
  auto panoramic = Pane(volume.Get(), CPR);
  // Tall enough that the 120-pixel pieces from the top and the bottom leave the middle free.
  panoramic->resize(300, 400);
  QApplication::processEvents();
  TWidget2D* pano = panoramic->GetWidget2DAt(0);
  auto* provider = dynamic_cast<TCPRProvider*>(pano->GetProvider());
  provider->SetInputCurve(&arch);
  provider->UpdateImage(1);
  pano->Render();
  coronal->CreateCrossSections(3, 1);
  double middle[3], tangent[3];
  // The frame at the middle sample gives the point and the direction of the arch there, which
  // place the row of sections. The two null arguments are parts of the frame not needed here.
  arch.GetSampleFrame(middle, nullptr, nullptr, tangent, arch.GetSampleCount() / 2);
  // The curve and the spacing are set before the placement, which spreads the sections along the
  // arch around the middle point.
  coronal->SetStripCurve(&arch);
  coronal->SetSpacing(6);
  coronal->PlaceCrossSections(0.0, 0.0, middle, tangent, 0, true);
  for (TWidget2D* view : coronal->GridWidgets()) view->Render();

  TCPRCrossIndicator indicator;
  indicator.AddView(panoramic.get());
  indicator.AddView(coronal.get());
  indicator.SetEnabled(1);
  // The column is noted before the projections below, which can move it, and is compared again
  // after the drawing.
  const int column = provider->GetCurrentColumn();
  std::vector<double> columnX;
  for (TWidget2D* section : coronal->GridWidgets()) {
    double origin[3];
    section->GetOrigin(origin);
    // The projection replaces the point in place, so the conversion to a screen column works on
    // the projected point.
    pano->ProjectToCPR(origin);
    columnX.push_back(Screen(pano, origin)[0]);
  }
  // Putting the column back gives the drawing a known start, so the last check concerns the
  // indicator alone.
  provider->SetCurrentColumn(column);
  // Changed also looks at neighbouring pixels, so the columns must be clearly apart, or the line
  // of a shown section could be taken for the hidden middle one.
  ASSERT_GT(std::abs(columnX[0] - columnX[1]), 4);
  pano->Draw(0);
  const QImage before = Picture(pano);
  indicator.DrawSender(pano);
  const QImage after = Picture(pano);
  const double h = pano->height();
  for (int i = 0; i < 3; ++i) {
    const bool shown = i != 1;  // the middle section is the pane's current one
    EXPECT_EQ(Changed(before, after, columnX[size_t(i)], 10), shown) << i;
    EXPECT_EQ(Changed(before, after, columnX[size_t(i)], h - 10), shown) << i;
    // The pieces take 120 pixels from the top and from the bottom, so half the height of a pane
    // 400 high stays free.
    EXPECT_FALSE(Changed(before, after, columnX[size_t(i)], h / 2)) << i;
  }
  EXPECT_EQ(provider->GetCurrentColumn(), column);
}

// ---- the wizard's cursor cross ----------------------------------------------------------------------

TEST_F(PlaneViews, TheWizardCrossActsOnlyInThePanoramicStep) {
  TWizardControl wizard;
  auto panoramic = Pane(volume.Get(), CPR);
  services.windows[CPR] = panoramic.get();

  services.layoutType = TWizardControl::kLayoutEditCurveStep;
  // The views are chosen by the current layout, so the layout is set first. The second call
  // replaces the list: the panoramic pane is gone from it afterwards.
  wizard.ConnectToViews();
  EXPECT_EQ(wizard.GetViews(), (std::vector<TPresenterWindow*>{axial.get(), panoramic.get()}));

  services.layoutType = TWizardControl::kLayoutPanoramicStep;
  wizard.ConnectToViews();
  EXPECT_EQ(wizard.GetViews(), (std::vector<TPresenterWindow*>{axial.get(), coronal.get(), sagittal.get()}));
  wizard.SetEnabled(1);

  // The views stay those of the panoramic step, as ConnectToViews is not called again. Whatever
  // the cross refuses in the other two layouts therefore depends on the layout alone.
  for (int layout : {3, TWizardControl::kLayoutEditCurveStep, TWizardControl::kLayoutPanoramicStep}) {
    SCOPED_TRACE(layout);
    services.layoutType = layout;
    const bool acts = layout == TWizardControl::kLayoutPanoramicStep;
    double before[3];
    Coronal()->GetOrigin(before);
    // A plain press away from the lines reaches the cross through its default press, as the
    // collection hands it over.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The default press is tried only when the first one returns 0, so the cross gets the event
    // once if it takes it directly.
    EXPECT_EQ(wizard.MousePress(&press, Axial()) != 0 || wizard.DefaultMousePress(&press, Axial()) != 0, acts);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 50), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(wizard.MouseUp(&release, Axial()) != 0, acts);
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Only the refusal is checked; in the panoramic step the wheel is not sent at all.
    if (!acts) {
      EXPECT_EQ(wizard.MouseWheel(&wheel, Axial()), 0);
    }
    // In the panoramic step the cross marks the axial plane in the coronal and sagittal views.
    Coronal()->Draw(0);
    const QImage plain = Picture(Coronal());
    wizard.Draw(Coronal());
    const QImage drawn = Picture(Coronal());
    // Outside the panoramic step drawing must leave the picture exactly as it was, and inside it
    // must change something.
    EXPECT_EQ(plain == drawn, !acts);
  }
}

}  // namespace
