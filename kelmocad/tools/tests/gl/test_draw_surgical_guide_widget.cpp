// The guide drawing tool (tool 35) on an undercut slab in a CAD 3D view: points added, inserted,
// dragged and removed on the surface, the contour closed by a drag, the tube through the points
// against VTK's own Kochanek spline, the hover reach of points and segments, the right-button
// cancel, the swap undo, the contour kept for its volume across tools (and not for a later volume
// in the freed one's memory), the double click and the "Create" refusal below three points; and a
// picture of a closed contour for a person to look at.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"

#include "TestSupport.h"
#include "xDrawSurgicalGuideParams.h"
#include "xDrawSurgicalGuideUndo.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xPickWidget.h"
#include "xToolFactory.h"
#include "xUndoStack.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <QVTKInteractor.h>
#include <QWidget>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkKochanekSpline.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// The label in one fixed block of memory: a label made so after another was freed sits at the
// freed one's address.  Only one such label may live at a time.
std::shared_ptr<xVolumeLabel> InReusedMemory(int kind, int id) {
  alignas(xVolumeLabel) static unsigned char block[sizeof(xVolumeLabel)];
  return std::shared_ptr<xVolumeLabel>(new (block) xVolumeLabel(QStringLiteral("undercut"), kind, id),
                                       [](xVolumeLabel* label) { label->~xVolumeLabel(); });
}

// A slab 20 x 20 x 2 (top face at z = 1) of the given kind as a voxel volume; `reused` makes it
// in the reused memory.
std::shared_ptr<xVolumeLabel> Slab(int kind, int id, double shiftX = 0, bool reused = false) {
  auto label = reused ? InReusedMemory(kind, id) : std::make_shared<xVolumeLabel>(QStringLiteral("undercut"), kind, id);
  const double spacing = 0.25;
  const int dims[3] = {97, 97, 25};
  const double step[3] = {spacing, spacing, spacing};
  const double origin[3] = {-12 + shiftX, -12, -3};
  label->SetGrid(dims, step, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = -12 + i * spacing, y = -12 + j * spacing, z = -3 + k * spacing;
        values[i + dims[0] * (j + dims[1] * k)] = std::min(1 - std::abs(z), 10 - std::max(std::abs(x), std::abs(y)));
      }
  label->UpdatePipeline();
  return label;
}

struct GuideScene {
  GuideScene() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(runtime.mode.get());
    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    pick = static_cast<xPickWidget*>(runtime.mode->GetPickWidget());
    slab = Slab(25, runtime.document->NextObjectId());
    other = Slab(25, runtime.document->NextObjectId(), 0.001);
    runtime.document->GetObjects().push_back(slab);
    runtime.document->GetObjects().push_back(other);
    other->SetVisible(false);
    Select(slab.get());
    viewHost.LookDown();
    Start();
  }
  ~GuideScene() {
    runtime.mode->SetTool(0);
    xViewWidget::SetCursorMover(nullptr);
  }
  void Select(xVolumeLabel* label) {
    runtime.document->GetSelection() = {label};
    pick->RemoveFromPickList(slab->GetActor());
    pick->RemoveFromPickList(other->GetActor());
    pick->AddToPickList(label->GetActor());
  }
  // Tool 35 anew on the selection.
  void Start() {
    runtime.mode->SetTool(0);
    ASSERT_TRUE(runtime.mode->SetTool(35));
    tool = dynamic_cast<xDrawSurgicalGuideWidget*>(runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    view->UpdateView(false);
    Render();
  }
  void Render() { viewHost.Render(); }
  // On the slab's top face.
  std::array<int, 2> Pixel(double x, double y) const { return viewHost.Pixel(x, y, 1); }
  // Each pointer event is first the event pick, as the views do it.
  bool Move(double x, double y, int modifiers = 0) {
    const auto p = Pixel(x, y);
    pick->PickAt(p[0], p[1], view);
    const bool handled = tool->OnMouseMove(p[0], p[1], p[0], p[1], modifiers, view, nullptr);
    Render();
    return handled;
  }
  void Press(double x, double y, int modifiers = 0) {
    const auto p = Pixel(x, y);
    pick->PickAt(p[0], p[1], view);
    tool->OnLeftButtonDown(p[0], p[1], modifiers, view);
    Render();
  }
  void Release() {
    tool->OnLeftButtonUp(0, 0, 0, view);
    Render();
  }
  // Hover first (so the point or segment under the pointer is known), then press and release.
  void Click(double x, double y, int modifiers = 0) {
    Move(x, y);
    Press(x, y, modifiers);
    Release();
  }
  // Press on a point, one step to (x, y) and release.
  void Drag(const Point& from, double x, double y) {
    Move(from[0], from[1]);
    Press(from[0], from[1]);
    Move(x, y);
    Release();
  }
  void Add(const std::vector<std::array<double, 2>>& points) {
    for (const auto& p : points) Click(p[0], p[1]);
  }
  vtkIdType Count() const { return tool->GetContourMesh()->GetNumberOfPoints(); }
  Point At(vtkIdType i) const {
    Point p;
    tool->GetContourMesh()->GetPoints()->GetPoint(i, p.data());
    return p;
  }
  std::vector<Point> Points() const {
    std::vector<Point> out;
    for (vtkIdType i = 0; i < Count(); ++i) out.push_back(At(i));
    return out;
  }
  std::string UndoText() const { return runtime.undo->GetUndoText(); }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost viewHost;
  xViewWidget* view = viewHost.view;
  xPickWidget* pick = nullptr;
  std::shared_ptr<xVolumeLabel> slab, other;
  xDrawSurgicalGuideWidget* tool = nullptr;
};

void ExpectAt(const Point& p, double x, double y, double tolerance = 0.15) {
  EXPECT_NEAR(p[0], x, tolerance);
  EXPECT_NEAR(p[1], y, tolerance);
  EXPECT_NEAR(p[2], 1.0, tolerance);
}

// The tube's polyline against VTK's parametric spline with Kochanek splines for x, y and z,
// evaluated directly at (i + j / 11) / d.
void ExpectTubeIsKochanekSpline(const xDrawSurgicalGuideWidget& tool) {
  vtkPolyData* contour = tool.GetContourMesh();
  const vtkIdType n = contour->GetNumberOfPoints();
  vtkNew<vtkParametricSpline> reference;
  vtkNew<vtkKochanekSpline> sx, sy, sz;
  reference->SetXSpline(sx);
  reference->SetYSpline(sy);
  reference->SetZSpline(sz);
  vtkNew<vtkPoints> copy;
  copy->DeepCopy(contour->GetPoints());
  reference->SetPoints(copy);
  reference->ParameterizeByLengthOff();
  reference->SetClosed(tool.IsContourClosed());
  const int d = int(tool.IsContourClosed() ? n : n - 1);
  vtkPolyData* tube = tool.GetTubePolyline();
  ASSERT_EQ(tube->GetNumberOfPoints(), d * 11 + 1);
  ASSERT_EQ(tube->GetNumberOfLines(), 1);
  vtkNew<vtkIdList> line;
  tube->GetLines()->GetCellAtId(0, line);
  ASSERT_EQ(line->GetNumberOfIds(), d * 11 + 1);
  for (int k = 0; k <= d * 11; ++k) {
    double u[3] = {k == 0 ? 0.0 : ((k - 1) / 11 + double((k - 1) % 11 + 1) / 11) / d, 0, 0}, expected[3], du[9];
    reference->Evaluate(u, expected, du);
    double actual[3];
    tube->GetPoint(line->GetId(k), actual);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1e-5) << "sample " << k;
  }
}

TEST(DrawSurgicalGuideWidget, ClicksAddPointsOnTheSurfaceAndTheTubeIsTheKochanekSpline) {
  GuideScene s;
  EXPECT_EQ(s.tool->GetTitle(), "Guide Generation");
  const auto parameters = s.tool->GetParameterObjects();
  ASSERT_EQ(parameters.size(), 1u);
  EXPECT_EQ(parameters[0].first, "Guide Generation");
  EXPECT_EQ(parameters[0].second, s.tool->GetDrawParams());
  EXPECT_EQ(s.tool->GetTarget(), s.slab.get());

  s.Click(-5, -5);
  ASSERT_EQ(s.Count(), 1);
  ExpectAt(s.At(0), -5, -5);
  EXPECT_EQ(s.UndoText(), "Add Contour Point");
  EXPECT_EQ(s.tool->GetTubePolyline()->GetNumberOfPoints(), 0) << "one point: no tube";
  s.Add({{5, -5}, {5, 5}, {-5, 5}});
  ASSERT_EQ(s.Count(), 4);
  ExpectTubeIsKochanekSpline(*s.tool);

  // Off the volume nothing is added.
  s.Click(15, 0);
  EXPECT_EQ(s.Count(), 4);

  // A click on a segment of the tube (away from the points) inserts between its two points.
  const vtkIdType middle = 11 + 5;  // within segment 1, from point 1 to point 2
  double onTube[3];
  s.tool->GetTubePolyline()->GetPoint(middle, onTube);
  s.Move(onTube[0], onTube[1]);
  EXPECT_EQ(s.tool->GetHoveredSegment(), 1);
  s.Press(onTube[0], onTube[1]);
  s.Release();
  ASSERT_EQ(s.Count(), 5);
  ExpectAt(s.At(2), onTube[0], onTube[1], 0.2);
  ExpectAt(s.At(3), 5, 5);
  ExpectTubeIsKochanekSpline(*s.tool);
}

// Closing by a drag of one end onto the other, the hover reach of a point and the right-button
// cancel of the press's own point.
TEST(DrawSurgicalGuideWidget, ContourCases) {
  const std::vector<std::array<double, 2>> square = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  struct Case {
    const char* name;
    int points;    // of the square, in order
    int dragged;   // the point dragged onto the other end
    int onto;
    int countAfter;
    bool closedAfter;
  };
  const Case cases[] = {
      {"3 points: last onto first stays open", 3, 2, 0, 3, false},
      {"4 points: last onto first closes", 4, 3, 0, 3, true},
      {"4 points: first onto last closes", 4, 0, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuideScene s;
    s.Add(std::vector<std::array<double, 2>>(square.begin(), square.begin() + c.points));
    ASSERT_EQ(s.Count(), c.points);
    const Point from = s.At(c.dragged), to = s.At(c.onto);
    s.Drag(from, to[0] + 0.1, to[1] + 0.1);
    EXPECT_EQ(s.Count(), c.countAfter);
    EXPECT_EQ(s.tool->IsContourClosed(), c.closedAfter);
    EXPECT_EQ(s.UndoText(), "Move Contour Point");
    if (c.closedAfter) {
      ExpectAt(s.At(0), to[0] + 0.1, to[1] + 0.1, 0.2);
      ExpectTubeIsKochanekSpline(*s.tool);
      // Appending is refused while closed.
      s.Click(-8, 8);
      EXPECT_EQ(s.Count(), c.countAfter);
    }
  }

  // A point is hovered up to 0.5 from the pointer ray, not beyond.
  for (const double offset : {0.4999, 0.5001}) {
    GuideScene s;
    s.Click(0, 0);
    ASSERT_EQ(s.Count(), 1);
    const auto p = s.Pixel(3, 3);
    double ray[3], direction[3], reference[3] = {3, 3, 1};
    ComputeWorldPointFromDisplay(s.view->GetRenderer(), p[0], p[1], reference, direction, ray);
    s.tool->GetContourMesh()->GetPoints()->SetPoint(0, ray[0] + offset, ray[1], 1.0);
    s.tool->GetContourMesh()->GetPoints()->Modified();
    s.pick->PickAt(p[0], p[1], s.view);
    s.tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, s.view, nullptr);
    EXPECT_EQ(s.tool->GetHoveredPoint(), offset < 0.5 ? 0 : -1) << offset;
  }

  // A segment is hovered within twice the tube radius of its line.
  for (const double offset : {0.4, 0.6}) {
    GuideScene s;
    s.Add({{-5, 0}, {5, 0}});
    s.Move(0, offset);
    EXPECT_EQ(s.tool->GetHoveredSegment(), offset < 0.5 ? 0 : -1) << offset;
  }

  // The right button pressed and released while the left holds a new point takes that point
  // back, with no undo step.
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}});
  const int groups = s.runtime.undo->GetGroupCount();
  s.Move(0, 4);
  s.Press(0, 4);
  ASSERT_EQ(s.Count(), 3);
  s.tool->OnRightButtonDown(0, 0, 0, s.view);
  s.tool->OnRightButtonUp(0, 0, 0, s.view);
  s.Release();
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups);
  EXPECT_EQ(s.UndoText(), "Add Contour Point");
}

TEST(DrawSurgicalGuideWidget, RemovalsOpenClosedContoursAndSuspendTheHover) {
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  s.Drag(s.At(3), -4.9, -4.9);
  ASSERT_TRUE(s.tool->IsContourClosed());
  ASSERT_EQ(s.Count(), 3);
  const std::vector<Point> closedPoints = s.Points();

  // Removing point 0 of a closed contour opens it and keeps every point.
  s.Click(closedPoints[0][0], closedPoints[0][1], 3);
  EXPECT_FALSE(s.tool->IsContourClosed());
  EXPECT_EQ(s.Points(), closedPoints);
  EXPECT_EQ(s.UndoText(), "Remove Contour Point");
  EXPECT_TRUE(s.tool->IsSuspended());
  // Suspended: hovering another point highlights nothing until the next press.
  s.Move(closedPoints[1][0], closedPoints[1][1]);
  EXPECT_EQ(s.tool->GetHoveredPoint(), -1);

  // Undo closes it again; removing point 2 of the closed 3-point contour opens it with 2 left.
  ASSERT_TRUE(s.runtime.undo->Undo());
  EXPECT_TRUE(s.tool->IsContourClosed());
  s.Press(15, 0);  // a press off the volume ends the suspension and edits nothing
  s.Release();
  EXPECT_FALSE(s.tool->IsSuspended());
  s.Click(closedPoints[2][0], closedPoints[2][1], 3);
  EXPECT_FALSE(s.tool->IsContourClosed());
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.At(1), closedPoints[1]);
  ExpectTubeIsKochanekSpline(*s.tool);
}

// Undo and redo are the same swap: points, closed flag and tube go back and forth; "Clear region"
// is undone the same way.
TEST(DrawSurgicalGuideWidget, UndoAndRedoSwapTheContour) {
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  s.Drag(s.At(3), -4.9, -4.9);
  ASSERT_TRUE(s.tool->IsContourClosed());
  const std::vector<Point> closedPoints = s.Points();
  vtkNew<vtkPolyData> closedTube;
  closedTube->DeepCopy(s.tool->GetTubePolyline());

  ASSERT_TRUE(s.runtime.undo->Undo());
  EXPECT_FALSE(s.tool->IsContourClosed());
  EXPECT_EQ(s.Count(), 4);
  ExpectTubeIsKochanekSpline(*s.tool);
  ASSERT_TRUE(s.runtime.undo->Redo());
  EXPECT_TRUE(s.tool->IsContourClosed());
  EXPECT_EQ(s.Points(), closedPoints);
  ASSERT_EQ(s.tool->GetTubePolyline()->GetNumberOfPoints(), closedTube->GetNumberOfPoints());
  for (vtkIdType i = 0; i < closedTube->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    closedTube->GetPoint(i, a);
    s.tool->GetTubePolyline()->GetPoint(i, b);
    EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>(b, b + 3));
  }

  // A click adds one point and one "Add Contour Point"; undo takes exactly that back.
  s.runtime.undo->Undo();
  const std::vector<Point> four = s.Points();
  s.Click(0, 8);
  EXPECT_EQ(s.Count(), 5);
  EXPECT_EQ(s.UndoText(), "Add Contour Point");
  s.runtime.undo->Undo();
  EXPECT_EQ(s.Points(), four);

  s.tool->GetDrawParams()->InvokeClearContour();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.tool->GetTubePolyline()->GetNumberOfPoints(), 0);
  EXPECT_EQ(s.UndoText(), "Reset Contour Points");
  s.runtime.undo->Undo();
  EXPECT_EQ(s.Points(), four);
  ExpectTubeIsKochanekSpline(*s.tool);
}

TEST(DrawSurgicalGuideWidget, ContourIsKeptForItsVolumeOnly) {
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}, {5, 5}});
  const std::vector<Point> drawn = s.Points();
  s.Start();
  EXPECT_EQ(s.Points(), drawn) << "the same volume: the contour comes back";
  ExpectTubeIsKochanekSpline(*s.tool);
  s.Select(s.other.get());
  s.Start();
  EXPECT_EQ(s.tool->GetTarget(), s.other.get());
  EXPECT_EQ(s.Count(), 0) << "another volume starts empty";
  s.Select(s.slab.get());
  s.Start();
  EXPECT_EQ(s.Count(), 0) << "and the first contour is gone";
}

// The kept contour belongs to the volume it was drawn on, not to that volume's address: once the
// volume is freed (a module stop frees the document's objects), a new volume in the same memory
// starts empty.
TEST(DrawSurgicalGuideWidget, AKeptContourGoesWithItsVolume) {
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}, {5, 5}});
  {
    const xDrawSurgicalGuideUndo snapshot(s.tool);
    EXPECT_TRUE(snapshot.IsMadeOn(s.slab.get()));
    EXPECT_FALSE(snapshot.IsMadeOn(s.other.get()));
    EXPECT_FALSE(snapshot.IsMadeOn(nullptr));
  }
  // A volume of its own memory gets a contour, which the tool keeps when it ends.
  auto& objects = s.runtime.document->GetObjects();
  auto first = Slab(25, s.runtime.document->NextObjectId(), 0, true);
  objects.push_back(first);
  s.Select(first.get());
  s.Start();
  s.Add({{-5, -5}, {5, -5}, {5, 5}});
  ASSERT_EQ(s.Count(), 3);
  s.runtime.mode->SetTool(0);
  const xVolumeLabel* const freed = first.get();
  s.runtime.document->GetSelection().clear();
  s.pick->RemoveFromPickList(first->GetActor());
  first->LeaveViews();
  objects.erase(std::remove(objects.begin(), objects.end(), first), objects.end());
  first.reset();

  // The next volume in the same memory starts empty.
  auto second = Slab(25, s.runtime.document->NextObjectId(), 0, true);
  ASSERT_EQ(second.get(), freed);
  objects.push_back(second);
  s.Select(second.get());
  s.Start();
  EXPECT_EQ(s.tool->GetTarget(), second.get());
  EXPECT_EQ(s.Count(), 0) << "a new volume starts empty";
  s.runtime.mode->SetTool(0);
  s.runtime.document->GetSelection().clear();
  s.pick->RemoveFromPickList(second->GetActor());
  second->LeaveViews();
  objects.erase(std::remove(objects.begin(), objects.end(), second), objects.end());
}

// The second press of a double click edits nothing and runs the callback on its release;
// "Create" with fewer than three points says so once and makes nothing.
TEST(DrawSurgicalGuideWidget, DoubleClickAndCreateWithTooFewPoints) {
  GuideScene s;
  s.Add({{-5, -5}, {5, -5}});
  int doubleClicks = 0;
  s.tool->onDoubleClick = [&] { ++doubleClicks; };
  const int groups = s.runtime.undo->GetGroupCount();
  s.Move(0, 5);
  s.view->GetInteractor()->SetRepeatCount(1);
  s.Press(0, 5);
  s.view->GetInteractor()->SetRepeatCount(0);
  s.Release();
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.runtime.undo->GetGroupCount(), groups);

  vltest::MessageRecorder messages;
  const size_t objects = s.runtime.document->GetObjects().size();
  s.tool->GetDrawParams()->InvokeCreate();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning");
  EXPECT_EQ(messages.Messages()[0].text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(s.runtime.document->GetObjects().size(), objects);
  EXPECT_FALSE(s.tool->GenerateFromContour(true));
  EXPECT_EQ(messages.Messages().size(), 2u);
}

// Real mouse events on the view reach the tool through the view's interactor style and the event
// pick: clicks add points where they land, and of a double click the first click adds a point
// and the second runs the callback, adding nothing.
TEST(DrawSurgicalGuideWidget, MouseClicksOnTheViewDrawAndADoubleClickReportsItself) {
  if (!vltest::OnOwnXScreen()) return;  // the pointer moves: no other test's window may be in the way
  GuideScene s;
  int doubleClicks = 0;
  s.tool->onDoubleClick = [&] { ++doubleClicks; };
  const auto at = [&](double x, double y) {
    const auto p = s.Pixel(x, y);
    return QPoint(p[0], s.view->height() - 1 - p[1]);
  };
  for (const auto& p : std::vector<std::array<double, 2>>{{-5, -5}, {5, -5}}) {
    QTest::mouseMove(s.view, at(p[0], p[1]));
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::NoModifier, at(p[0], p[1]));
    s.Render();
  }
  ASSERT_EQ(s.Count(), 2);
  ExpectAt(s.At(0), -5, -5, 0.2);
  ExpectAt(s.At(1), 5, -5, 0.2);
  EXPECT_EQ(doubleClicks, 0);
  // What the window system delivers for a double click: press, release, double click, release.
  QTest::mouseMove(s.view, at(0, 5));
  QTest::mouseClick(s.view, Qt::LeftButton, Qt::NoModifier, at(0, 5));
  s.Render();
  QTest::mouseDClick(s.view, Qt::LeftButton, Qt::NoModifier, at(0, 5));
  QTest::mouseRelease(s.view, Qt::LeftButton, Qt::NoModifier, at(0, 5));
  s.Render();
  EXPECT_EQ(doubleClicks, 1);
  ASSERT_EQ(s.Count(), 3) << "the double click's first click adds its point";
  ExpectAt(s.At(2), 0, 5, 0.2);
}

// A closed five-point contour on the slab, seen from above at an angle: the orange points and
// tube lie on the grey slab (the picture is kept as draw_surgical_guide_contour.png).
TEST(DrawSurgicalGuideWidget, PictureOfAClosedContour) {
  GuideScene s;
  s.Add({{-6, -6}, {6, -6}, {7, 4}, {0, 7}, {-7, 4}, {-6, -5}});
  s.Drag(s.At(5), -5.9, -5.9);
  ASSERT_TRUE(s.tool->IsContourClosed());
  ASSERT_EQ(s.Count(), 5);
  s.Move(s.At(2)[0], s.At(2)[1]);  // one point hovered: green
  vtkCamera* camera = s.view->GetCamera();
  camera->SetPosition(0, -30, 40);
  camera->SetViewUp(0, 1, 0);
  s.view->SetBackgroundColors(Qt::black, Qt::black);
  s.Render();
  const QImage shot = s.view->grabFramebuffer();
  shot.save(QDir::current().filePath("draw_surgical_guide_contour.png"));
  // The tube's orange shows in the picture.
  int orange = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const QColor c(shot.pixel(x, y));
      if (c.red() > 150 && c.green() > 70 && c.green() < c.red() - 30 && c.blue() < 80) ++orange;
    }
  EXPECT_GT(orange, 100);
}

}  // namespace
