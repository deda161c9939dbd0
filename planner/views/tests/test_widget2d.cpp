// The 2D view widget: what it shows, how it hands mouse events and overlay passes to its clients,
// and the pick helpers.

#include "CXml.h"
#include "MessageSink.h"
#include "TGreyWindow.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "TestSupport.h"
#include "ViewPointFunctions.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vltest::ViewVolume;

constexpr int kViewWidth = 200;
constexpr int kViewHeight = 160;

// A shown view of one image type, 4 screen pixels per model unit, through voxel (0, 0, slice).
std::unique_ptr<TWidget2D> MakeView(int type, const double origin[3], double zoom = 0.25,
                                    double panX = 12, double panY = 9) {
  vltest::App();
  auto widget = std::make_unique<TWidget2D>();
  widget->resize(kViewWidth, kViewHeight);
  widget->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type)));
  widget->GetProvider()->SetOrigin(origin);
  widget->GetPresenter()->SetZoom(zoom);
  widget->GetPresenter()->SetPan(panX, panY);
  widget->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  widget->Draw(0);
  return widget;
}

// A mouse move with the buttons held (QTest's own moves do not reach the offscreen widgets).
void MoveMouse(QWidget* widget, QPoint to, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// Records every event it is offered; takes those of the kinds it was told to.
class RecordingClient : public TWidget2DClient {
 public:
  RecordingClient(std::string name, std::vector<std::string>* log, std::string takes = "")
      : name(std::move(name)), log(log), takes(std::move(takes)) {}

  bool MousePress(TWidget2D* w, QMouseEvent* e) override { return Note("press", w, e); }
  bool MouseMove(TWidget2D* w, QMouseEvent* e) override { return Note("move", w, e); }
  bool MouseRelease(TWidget2D* w, QMouseEvent* e) override { return Note("release", w, e); }
  bool MouseDoubleClick(TWidget2D* w, QMouseEvent* e) override { return Note("double", w, e); }
  void DrawOverlays(TWidget2D* w) override {
    if (!overlayColour.isValid()) return;
    const double a[3] = {lineFrom[0], lineFrom[1], lineFrom[2]};
    const double b[3] = {lineTo[0], lineTo[1], lineTo[2]};
    w->DrawLine(a, b, overlayColour, 5);
    if (redrawInside) w->Draw(0);  // must not recurse
    ++overlayPasses;
  }

  double lastWorld[3] = {0, 0, 0};
  double lastValue = 0;
  QColor overlayColour;
  double lineFrom[3] = {0, 0, 0};
  double lineTo[3] = {0, 0, 0};
  bool redrawInside = false;
  int overlayPasses = 0;

 private:
  bool Note(const std::string& kind, TWidget2D* w, QMouseEvent* e) {
    log->push_back(name + ":" + kind);
    w->ScreenToWorld(e->localPos().x(), e->localPos().y(), lastWorld);
    lastValue = w->GetPresenter()->GetValueAtScreen(e->localPos().x(), e->localPos().y());
    return takes.find(kind) != std::string::npos;
  }

  std::string name;
  std::vector<std::string>* log;
  std::string takes;
};

// The places of the rulers and orientation letters, which cover the slice where they are drawn.
bool IsAnnotated(int x, int y) {
  const bool ruler = y > kViewHeight - 45 && x < 80;
  const bool vertical = std::abs(x - kViewWidth / 2) < 15 && (y < 20 || y > kViewHeight - 20);
  const bool horizontal = std::abs(y - kViewHeight / 2) < 15 && (x < 20 || x > kViewWidth - 20);
  return ruler || vertical || horizontal;
}

TEST(TWidget2D, ShownPixelsAreTheWindowedVoxels) {
  ViewVolume volume;
  struct Case {
    int type;
    int fixed[3];  // the slice: voxel whose model point is the plane origin
  } cases[] = {{AXIAL, {0, 0, 5}}, {CORONAL, {0, 8, 0}}, {SAGITTAL, {14, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    double origin[3];
    ViewVolume::Model(c.fixed[0], c.fixed[1], c.fixed[2], origin);
    // One image pixel per screen pixel, image point (10, 8) at the view centre: image pixel
    // (u, v) is screen pixel (u + 90, v + 72).
    auto view = MakeView(c.type, origin, 1.0, 10, 8);
    const QImage shot = view->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(kViewWidth, kViewHeight));
    const TGreyWindow window(view->GetProvider()->GetWindowLow(), view->GetProvider()->GetWindowHigh());
    int checked = 0, outside = 0;
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = 0; x < kViewWidth; ++x) {
        const int u = x - 90, v = y - 72;
        // The model point of image pixel (u, v), written out per view (top of coronal and
        // sagittal images = the top slice, z = 16.5).
        double model[3];
        if (c.type == AXIAL) {
          model[0] = u, model[1] = v, model[2] = origin[2];
        } else if (c.type == CORONAL) {
          model[0] = u, model[1] = origin[1], model[2] = 16.5 - v;
        } else {
          model[0] = origin[0], model[1] = u, model[2] = 16.5 - v;
        }
        const int width = c.type == SAGITTAL ? 20 : 24;
        const int height = c.type == AXIAL ? 20 : 18;
        const bool inside = u >= 0 && v >= 0 && u < width && v < height;
        if (!inside && IsAnnotated(x, y)) continue;
        // Trilinear sampling of the linear test volume: the closed form at the model point,
        // rounded; the bottom row (z = -0.5) lies within the half-voxel border and keeps the
        // value of the bottom slice.
        const double k = std::min(std::max(model[2] / 1.5, 0.0), 11.0);
        const int value = static_cast<int>(std::floor(-1000 + 37 * model[0] + 53 * model[1] + 101 * k + 0.5));
        const int grey = inside ? window.Grey(value) : 0;
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFFu, qRgb(grey, grey, grey) & 0xFFFFFFu);
        ++(inside ? checked : outside);
      }
    EXPECT_EQ(checked, (c.type == SAGITTAL ? 20 : 24) * (c.type == AXIAL ? 20 : 18));
    EXPECT_GT(outside, 20000);
  }
}

TEST(TWidget2D, ClickGivesModelPointAndHUOfTheVoxel) {
  ViewVolume volume;
  // Axial slice 6 and coronal row 8; odd coronal slices sit on whole pixels.
  struct Case {
    int type;
    int voxel[3];
  } cases[] = {{AXIAL, {0, 0, 6}}, {AXIAL, {17, 3, 6}}, {AXIAL, {23, 19, 6}},
               {CORONAL, {4, 8, 9}}, {CORONAL, {20, 8, 3}}, {SAGITTAL, {11, 15, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " voxel " << c.voxel[0] << ","
                                    << c.voxel[1] << "," << c.voxel[2]);
    double model[3];
    ViewVolume::Model(c.voxel[0], c.voxel[1], c.voxel[2], model);
    auto view = MakeView(c.type, model);
    std::vector<std::string> log;
    RecordingClient client("a", &log, "press");
    view->AddClient(&client);
    double screen[2];
    view->WorldToScreen(model, screen);
    ASSERT_NEAR(screen[0], std::round(screen[0]), 1e-9);
    ASSERT_NEAR(screen[1], std::round(screen[1]), 1e-9);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(screen[0])), static_cast<int>(std::lround(screen[1]))));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "a:press");
    // index * spacing / minSpacing: (i, j, k * 1.5)
    EXPECT_NEAR(client.lastWorld[0], c.voxel[0], 1e-9);
    EXPECT_NEAR(client.lastWorld[1], c.voxel[1], 1e-9);
    EXPECT_NEAR(client.lastWorld[2], c.voxel[2] * 1.5, 1e-9);
    EXPECT_EQ(client.lastValue, ViewVolume::Value(c.voxel[0], c.voxel[1], c.voxel[2]));
  }
}

TEST(TWidget2D, EventsGoToClientsInOrderUntilOneTakesThem) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(0, 0, 4, origin);
  auto view = MakeView(AXIAL, origin);
  std::vector<std::string> log;
  RecordingClient a("a", &log, "");              // takes nothing
  RecordingClient b("b", &log, "press release");  // takes clicks
  RecordingClient c("c", &log, "move double");
  view->AddClient(&a);
  view->AddClient(&b);
  view->AddClient(&c);
  view->AddClient(&a);  // twice: still once, first
  ASSERT_EQ(view->Clients().size(), 3u);

  const QPoint at(60, 50);
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
  MoveMouse(view.get(), QPoint(61, 52), Qt::LeftButton);
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(61, 52));
  const std::vector<std::string> expected = {"a:press", "b:press", "a:move",   "b:move",
                                             "c:move",  "a:release", "b:release"};
  EXPECT_EQ(log, expected);

  log.clear();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &dbl);
  EXPECT_EQ(log, (std::vector<std::string>{"a:double", "b:double", "c:double"}));

  // A removed client is not asked; a destroyed one removes itself.
  log.clear();
  view->RemoveClient(&b);
  {
    RecordingClient d("d", &log, "");
    view->AddClient(&d);
    EXPECT_EQ(d.Widgets(), std::vector<TWidget2D*>{view.get()});
  }
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(log, (std::vector<std::string>{"a:press", "c:press"}));
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at);

  // A view that goes first leaves its clients without it.
  view.reset();
  EXPECT_TRUE(a.Widgets().empty());
}

// Closes the view from inside its handler, as a layout switch started by a click would.
class ClosingClient : public TWidget2DClient {
 public:
  bool MousePress(TWidget2D* widget, QMouseEvent* /*event*/) override {
    delete widget;
    return false;
  }
};

TEST(TWidget2D, ViewClosedByAHandlerAsksNoFurtherClient) {
  vltest::App();
  auto* view = new TWidget2D();
  view->resize(50, 50);
  std::vector<std::string> log;
  ClosingClient closer;
  RecordingClient after("after", &log, "press");
  view->AddClient(&closer);
  view->AddClient(&after);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(closer.Widgets().empty());
  EXPECT_TRUE(after.Widgets().empty());
}

TEST(TWidget2D, OverlayPassDrawsClientsInOrderOverTheSlice) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(0, 0, 2, origin);
  auto view = MakeView(AXIAL, origin);
  std::vector<std::string> log;
  RecordingClient first("first", &log), second("second", &log);
  first.overlayColour = Qt::red;
  second.overlayColour = Qt::blue;
  second.redrawInside = true;
  // Both lines along model y = 10 on the slice; the second covers only the right half.
  const double a[3] = {2, 10, 3}, mid[3] = {12, 10, 3}, b[3] = {22, 10, 3};
  std::copy(a, a + 3, first.lineFrom);
  std::copy(b, b + 3, first.lineTo);
  std::copy(mid, mid + 3, second.lineFrom);
  std::copy(b, b + 3, second.lineTo);
  view->AddClient(&first);
  view->AddClient(&second);
  view->Draw(0);
  EXPECT_EQ(first.overlayPasses, 1);
  EXPECT_EQ(second.overlayPasses, 1);

  const QImage shot = view->grab().toImage();
  double left[3] = {6, 10, 3}, right[3] = {18, 10, 3}, off[3] = {6, 14, 3};
  double s[2];
  view->WorldToScreen(left, s);
  EXPECT_EQ(QColor(shot.pixel(static_cast<int>(s[0]), static_cast<int>(s[1]))), QColor(Qt::red));
  view->WorldToScreen(right, s);
  EXPECT_EQ(QColor(shot.pixel(static_cast<int>(s[0]), static_cast<int>(s[1]))), QColor(Qt::blue));
  // Off the lines the (smoothly magnified) slice shows through.
  view->WorldToScreen(off, s);
  const QColor slice(shot.pixel(static_cast<int>(s[0]), static_cast<int>(s[1])));
  EXPECT_EQ(slice.red(), slice.green());
  EXPECT_EQ(slice.red(), slice.blue());
  const int g = ViewVolume::Grey(ViewVolume::Value(6, 14, 2));
  EXPECT_NEAR(slice.red(), g, 10);
}

TEST(TWidget2D, UnclaimedWheelZoomsAboutTheCursorAndMiddleDragPans) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(0, 0, 4, origin);
  auto view = MakeView(AXIAL, origin);
  const QPointF cursor(70, 40);
  double before[3];
  view->ScreenToWorld(cursor.x(), cursor.y(), before);
  const double zoom = view->GetPresenter()->GetZoom();
  QWheelEvent wheel(cursor, view->mapToGlobal(cursor.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_LT(view->GetPresenter()->GetZoom(), zoom);
  double after[2];
  // The view eases towards the point and the mouse is moved onto it (to the whole pixel).
  const double pixel = 1.0 / view->GetPresenter()->GetZoom();
  const QPoint mouse = view->mapFromGlobal(QCursor::pos());
  view->WorldToScreen(before, after);
  EXPECT_NEAR(after[0], mouse.x(), 1.0);
  EXPECT_NEAR(after[1], mouse.y(), 1.0);

  double grabbed[3];
  view->ScreenToWorld(50, 50, grabbed);
  QTest::mousePress(view.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
  MoveMouse(view.get(), QPoint(80, 65), Qt::MiddleButton);
  QTest::mouseRelease(view.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(80, 65));
  view->WorldToScreen(grabbed, after);  // the grabbed point followed the mouse
  EXPECT_NEAR(after[0], 80, pixel);
  EXPECT_NEAR(after[1], 65, pixel);
}

TEST(TWidget2D, PlaneTextAndOverlayImageServices) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(3, 4, 5, origin);
  auto view = MakeView(CORONAL, origin);
  EXPECT_EQ(view->GetImageType(), CORONAL);
  EXPECT_EQ(view->GetProviderImageType(), CORONAL);
  EXPECT_TRUE(view->HasImage());
  EXPECT_EQ(view->GetReportScale(), 180);
  EXPECT_EQ(view->GetTextSizeOverrideOn(), 0);

  const double o[3] = {5, 6, 7}, n[3] = {0, 0, 2}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  view->SetSlicePlane(o, n, x, y);
  double got[3], screen[2];
  view->GetNormal(got);
  EXPECT_NEAR(got[2], 1, 1e-12);
  view->GetOrigin(got);
  EXPECT_NEAR(got[2], 7, 1e-12);
  // The view follows the plane's origin: a move along the normal keeps it in its place.
  EXPECT_NEAR(view->GetPresenter()->GetCurrentPoint()[2], 7, 1e-12);
  view->WorldToScreen(o, screen);
  const double deeper[3] = {5, 6, 9};
  view->SetFrame(deeper, n, y, x);
  double moved[2];
  view->WorldToScreen(deeper, moved);
  EXPECT_NEAR(moved[0], screen[0], 1e-9);
  EXPECT_NEAR(moved[1], screen[1], 1e-9);
  view->GetOrigin(got);
  EXPECT_NEAR(got[2], 9, 1e-12);
  // A degenerate frame keeps the current axes instead of poisoning the mapping.
  const double zero[3] = {0, 0, 0};
  view->SetSlicePlane(o, zero, x, y);
  view->GetNormal(got);
  EXPECT_NEAR(got[2], 1, 1e-12);
  view->ProjectToCPR(o);  // nothing in a plane view
  view->SelectCPRSampleAt(1, 1);

  QFont font("Arial");
  font.setPixelSize(20);
  view->SetFont(font);
  EXPECT_GE(view->TextHeight("Xy"), 20);
  EXPECT_GT(view->TextWidth("WWWW"), view->TextWidth("W"));

  view->PrepareOverlayImage();
  ASSERT_NE(view->GetOverlayImage(), nullptr);
  EXPECT_EQ(view->GetOverlayImage()->size(), QSize(25, 21));  // axial image 24 x 20, plus one
  EXPECT_EQ(view->GetOverlayImage()->pixel(3, 3), 0u);
  view->DropOverlayImage();
  EXPECT_EQ(view->GetOverlayImage(), nullptr);

  // A view without presenter answers plainly.
  TWidget2D bare;
  double w[3];
  bare.ScreenToWorld(3, 4, w);
  EXPECT_EQ(w[0], 3);
  EXPECT_EQ(bare.GetImageType(), 0);
  EXPECT_FALSE(bare.HasImage());
}

// Records the report objects it is asked to save.
class ReportClient : public TWidget2DClient {
 public:
  void SaveReportObjects(TWidget2D* widget, CXml* store, const QString& prefix, int index) override {
    saved.push_back({widget, store, prefix, index});
  }
  struct Call {
    TWidget2D* widget;
    CXml* store;
    QString prefix;
    int index;
  };
  std::vector<Call> saved;
};

TEST(TWidget2D, ReportImagesAreNumberedAndTheClientsSaveTheirObjects) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(3, 4, 5, origin);
  auto view = MakeView(CORONAL, origin);
  ReportClient client;
  view->AddClient(&client);
  CXml store;
  view->SaveReportImages(&store, "REPORT::", "OBJECTS::");
  view->SaveReportImages(&store, "REPORT::", "OBJECTS::");
  int count = 0;
  store.GetIntData(QStringLiteral("REPORT::IMAGE_COUNT"), count);
  EXPECT_EQ(count, 2);
  QString type;
  store.GetStringData(QStringLiteral("REPORT::IMAGE_1::IMAGE_TYPE"), type);
  EXPECT_EQ(type, "CORONAL");
  ASSERT_EQ(client.saved.size(), 2u);
  EXPECT_EQ(client.saved[0].index, 0);
  EXPECT_EQ(client.saved[1].index, 1);
  EXPECT_EQ(client.saved[1].prefix, "OBJECTS::");
  EXPECT_EQ(client.saved[1].widget, view.get());
  EXPECT_EQ(client.saved[1].store, &store);

  // Without presenter (or store) nothing is written and no client is asked.
  TWidget2D bare;
  bare.AddClient(&client);
  CXml empty;
  bare.SaveReportImages(&empty, "REPORT::", "OBJECTS::");
  bare.SaveReportImages(nullptr, "REPORT::", "OBJECTS::");
  view->SaveReportImages(nullptr, "REPORT::", "OBJECTS::");
  EXPECT_EQ(client.saved.size(), 2u);
  int untouched = 77;
  empty.GetIntData(QStringLiteral("REPORT::IMAGE_COUNT"), untouched);
  EXPECT_EQ(untouched, 77);
}

// An image the memory cannot hold: the view stays black instead of throwing out of its paint,
// the user is told once however often it repaints, and the slice shows once memory is there.
TEST(TWidget2D, AnImageThatCannotBeAllocatedShowsNothingAndIsReportedOnce) {
  ViewVolume volume;
  vltest::MessageRecorder boxes;
  struct GuardOff {
    ~GuardOff() { TGreyWindow::SetAllocationGuard(nullptr); }
  } restore;
  TGreyWindow::SetAllocationGuard([](std::size_t) { return false; });
  const double origin[3] = {0, 0, 3};
  std::unique_ptr<TWidget2D> view = MakeView(AXIAL, origin);
  auto litPixels = [&] {
    const QImage shot = view->grab().toImage();
    int lit = 0;
    for (int y = 20; y < shot.height() - 30; ++y)
      for (int x = 20; x < shot.width() - 20; ++x) lit += qGray(shot.pixel(x, y)) > 40;
    return lit;
  };
  for (int paint = 0; paint < 3; ++paint) {
    view->Draw(0);
    QApplication::processEvents();
    EXPECT_EQ(litPixels(), 0) << paint;
  }
  QApplication::processEvents();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Not enough memory! Please save your work because program may become unstable.");

  TGreyWindow::SetAllocationGuard(nullptr);
  view->Draw(0);
  QApplication::processEvents();
  EXPECT_GT(litPixels(), 1000);
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

// Counts the paint events of the widget it watches.
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(TWidget2D, AStyleSheetLeavesTheViewOpaqueSoARedrawNeverPaintsItsPane) {
  // A style sheet with a border reaching the view clears Qt's opaque-paint flag when it polishes
  // the view; the pane under it was then painted before every frame of a pan or a scroll.
  vltest::App();
  QWidget pane;
  pane.setStyleSheet("QWidget { border: 1px solid gray; }");
  pane.resize(kViewWidth + 20, kViewHeight);
  auto* view = new TWidget2D(&pane, Qt::WindowFlags(), nullptr);
  view->setGeometry(20, 0, kViewWidth, kViewHeight);
  const double origin[3] = {0, 0, 3};
  view->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, AXIAL)));
  view->GetProvider()->SetOrigin(origin);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  PaintCount panePaints, viewPaints;
  pane.installEventFilter(&panePaints);
  view->installEventFilter(&viewPaints);
  for (const char* sheet : {"", "TWidget2D { border: 2px dashed red; }"}) {
    if (*sheet) view->setStyleSheet(sheet);  // a style change polishes the view again
    EXPECT_TRUE(view->testAttribute(Qt::WA_OpaquePaintEvent)) << sheet;
    panePaints.paints = viewPaints.paints = 0;
    view->Draw(0);
    view->repaint();
    EXPECT_GE(viewPaints.paints, 1) << sheet;
    EXPECT_EQ(panePaints.paints, 0) << sheet;
  }
}

TEST(ViewPointFunctions, NearMeansUnderEightPixelsInXAndY) {
  ViewVolume volume;
  double origin[3];
  ViewVolume::Model(0, 0, 4, origin);
  auto view = MakeView(AXIAL, origin);  // 4 pixels per model unit
  double point[3];
  ViewVolume::Model(10, 10, 4, point);
  double at[2];
  view->WorldToScreen(point, at);
  const struct {
    double dx, dy;
    bool near;
  } cases[] = {{0, 0, true}, {7.9, 0, true}, {-7.9, 7.9, true}, {8, 0, false}, {0, -8, false}, {7, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    const double pos[2] = {at[0] + c.dx, at[1] + c.dy};
    EXPECT_EQ(IsPointNearScreenPos(point, pos, view.get()), c.near);
  }
  // Without a view the point's own x and y are pixels.
  const double raw[3] = {100, 50, 9}, pos[2] = {107, 43};
  EXPECT_TRUE(IsPointNearScreenPos(raw, pos, nullptr));
}

TEST(ViewPointFunctions, SetPointCheckedWarnsOnUnsetPoints) {
  vltest::MessageRecorder recorder;
  double target[3] = {0, 0, 0};
  const double good[3] = {1, -2, 100000};
  SetPointChecked(target, good);
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(target[2], 100000);
  const double unset[3] = {1, 2e6, 3};
  SetPointChecked(target, unset);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].text, "Error::SetPoint(X == NULL).");
  EXPECT_EQ(recorder.Messages()[0].title, "Information");
  EXPECT_EQ(target[1], 2e6);  // copied all the same
  SetPointChecked(target, nullptr);
  EXPECT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(target[1], 2e6);
}

}  // namespace
