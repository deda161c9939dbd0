// The shrinking profile editor (73) in a CAD 3D view looking down on one abutment shrink whose
// profile (a sphere) sits in a cage of two six-point rings with their centres: the top ring and
// its centre are the pickable half.  In "Vertical" a ring point follows the abutment's insertion
// direction only, in "Horizontal" only the line to the centre; the centre carries the whole top
// ring along the insertion direction; bottom points never become active; a drag is one undo step
// that restores every point and the profile; a shrink without a profile draws and picks nothing;
// the view's own mouse events reach the editor: a point the hover left is not dragged; a slice
// view's events move nothing.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../reconstruction/tests/RecordProjectIO.h"
#include "CADViewHost.h"
#include "x3DPointsRepresentation.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDeformedMesh.h"
#include "xEditShrinkingProfileWidget.h"
#include "xEditShrinkingProfilesParams.h"
#include "xEditShrinkingProfilesWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xSaveProject.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>

namespace {

constexpr int kRing = 6;
constexpr int kHalf = kRing + 1;

// Centre and ring at z = 1 (the pickable half), then centre and a ring turned by 30 degrees at
// z = -1, joined into a closed cage.
vtkSmartPointer<vtkPolyData> TwoRingCage() {
  vtkNew<vtkPoints> points;
  for (int level = 0; level < 2; ++level) {
    const double z = level == 0 ? 1 : -1, turn = level == 0 ? 0 : vtkMath::Pi() / 6;
    points->InsertNextPoint(0, 0, z);
    for (int k = 0; k < kRing; ++k) {
      const double a = turn + 2 * vtkMath::Pi() * k / kRing;
      points->InsertNextPoint(2 * std::cos(a), 2 * std::sin(a), z);
    }
  }
  vtkNew<vtkCellArray> triangles;
  for (int k = 0; k < kRing; ++k) {
    const vtkIdType a = 1 + k, b = 1 + (k + 1) % kRing, c = kHalf + 1 + k, d = kHalf + 1 + (k + 1) % kRing;
    const vtkIdType top[3] = {0, a, b}, bottom[3] = {kHalf, d, c}, s1[3] = {a, c, d}, s2[3] = {a, d, b};
    for (const vtkIdType* t : {top, bottom, s1, s2}) triangles->InsertNextCell(3, t);
  }
  auto cage = vtkSmartPointer<vtkPolyData>::New();
  cage->SetPoints(points);
  cage->SetPolys(triangles);
  return cage;
}

struct ProfilesView : ::testing::Test {
  ProfilesView() {
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    host.view->GetCamera()->SetParallelScale(3);
    xSaveProject project(folder.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Reconstructions");
    doc.appendChild(root);
    xCustomAbutmentReconstruction written;
    QDomElement element = written.WriteData(doc, root, &project);
    QDomElement holder = doc.createElement("AbutmentShrinks");
    element.appendChild(holder);
    for (int tooth : {11, 12}) {
      xAbutmentShrink shrink;
      if (tooth == 11) {
        vtkNew<vtkSphereSource> sphere;
        sphere->SetRadius(0.8);
        sphere->Update();
        auto profile = std::make_shared<xDeformedMesh>(kHalf);
        profile->SetUp(sphere->GetOutput(), TwoRingCage());
        shrink.SetShrinkingProfile(profile);
      }
      shrink.WriteData(doc, holder, &project).setAttribute("Key", tooth);
    }
    EXPECT_TRUE(LoadRecord({doc.toByteArray(), project.GetData()}, folder.path(), reconstruction));
    const double insertion[3] = {1, 0, 0};
    for (xAbutmentShrink* s : reconstruction.GetAbutmentShrinks()) s->GetWorkLabel()->SetUndercutDir(insertion);
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&reconstruction)));
    runtime.mode->SetTool(73, nullptr, &bag);
    tool = dynamic_cast<xEditShrinkingProfilesWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    host.Render();
  }
  ~ProfilesView() override { runtime.mode->SetTool(0); }

  xEditShrinkingProfileWidget& Profile() const { return *tool->GetProfileWidgets()[0]; }
  xDeformedMesh& Deformed() const { return *reconstruction.GetAbutmentShrinks()[0]->GetShrinkingProfile(); }
  std::array<double, 3> Point(vtkIdType i) const {
    std::array<double, 3> p{};
    Deformed().GetControlPoints()->GetPoint(i, p.data());
    return p;
  }
  std::array<int, 2> Pixel(const std::array<double, 3>& p) const { return host.Pixel(p[0], p[1], p[2]); }
  void Hover(const std::array<int, 2>& p) {
    tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, host.view, nullptr);
  }
  void Drag(const std::array<int, 2>& from, const std::array<int, 2>& to) {
    Hover(from);
    tool->OnLeftButtonDown(from[0], from[1], 0, host.view);
    const std::array<int, 2> half = {(from[0] + to[0]) / 2, (from[1] + to[1]) / 2};
    tool->OnMouseMove(half[0], half[1], from[0], from[1], 0, host.view, nullptr);
    tool->OnMouseMove(to[0], to[1], half[0], half[1], 0, host.view, nullptr);
    tool->OnLeftButtonUp(to[0], to[1], 0, host.view);
    host.Render();
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  QTemporaryDir folder;
  xCustomAbutmentReconstruction reconstruction;
  xEditShrinkingProfilesWidget* tool = nullptr;
};

}  // namespace

TEST_F(ProfilesView, OneWidgetPerShrinkAndOnlyTheProfiledOneDraws) {
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Movement Constraints");
  ASSERT_EQ(tool->GetProfileWidgets().size(), 2u);
  EXPECT_NE(tool->GetProfileWidgets()[0]->GetPointsRepresentation(), nullptr);
  EXPECT_EQ(tool->GetProfileWidgets()[1]->GetPointsRepresentation(), nullptr) << "no profile: nothing drawn";
  EXPECT_EQ(Profile().GetPointsRepresentation()->GetPickableCount(), kHalf);
  EXPECT_EQ(Profile().GetRing()->GetLines()->GetNumberOfConnectivityIds(), kHalf);
  EXPECT_TRUE(tool->GetParams()->Vertical.state);
  EXPECT_FALSE(tool->GetParams()->Horizontal.state);
}

TEST_F(ProfilesView, DragsFollowTheirConstraintAndEachIsOneUndoStep) {
  ASSERT_NE(tool, nullptr);
  double before[3];
  Deformed().GetMesh()->GetPoint(0, before);
  // Vertical: ring point 1 at (2, 0, 1) follows the insertion direction (1, 0, 0) only.
  const auto p1 = Point(1);
  Drag(Pixel(p1), Pixel({p1[0] + 0.5, p1[1] + 0.5, p1[2]}));
  const auto moved1 = Point(1);
  EXPECT_NEAR(moved1[0] - p1[0], 0.5, 0.05);
  EXPECT_NEAR(moved1[1], p1[1], 1e-5);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Points Modified");
  double after[3];
  Deformed().GetMesh()->GetPoint(0, after);
  EXPECT_GT(std::sqrt(vtkMath::Distance2BetweenPoints(before, after)), 1e-4) << "the profile follows";

  // Horizontal: ring point 2 moves on the line to the centre only.
  QSignalSpy vertical(tool->GetParams(), &xEditShrinkingProfilesParams::NotifyVerticalStateChanged);
  ASSERT_TRUE(QMetaObject::invokeMethod(tool->GetParams(), "InvokeHorizontal"));
  EXPECT_TRUE(tool->GetParams()->Horizontal.state);
  EXPECT_FALSE(tool->GetParams()->Vertical.state);
  EXPECT_EQ(vertical.count(), 1);
  ASSERT_TRUE(QMetaObject::invokeMethod(tool->GetParams(), "InvokeHorizontal"));
  EXPECT_EQ(vertical.count(), 1) << "the current mode changes nothing";
  const auto p2 = Point(2);
  Drag(Pixel(p2), Pixel({p2[0] + 0.6, p2[1] - 0.2, p2[2]}));
  const auto moved2 = Point(2);
  const double cross = moved2[0] * p2[1] - moved2[1] * p2[0];
  EXPECT_NEAR(cross, 0, 1e-4) << "still on the line through the centre";
  EXPECT_GT(std::hypot(moved2[0] - p2[0], moved2[1] - p2[1]), 0.1);

  // The centre carries the top ring along the insertion direction, in either mode.
  const auto c = Point(0), p3 = Point(3), bottom = Point(kHalf + 1);
  Drag(Pixel(c), Pixel({c[0] - 0.5, c[1] + 0.3, c[2]}));
  EXPECT_NEAR(Point(0)[0] - c[0], -0.5, 0.05);
  EXPECT_NEAR(Point(3)[0] - p3[0], Point(0)[0] - c[0], 1e-5);
  EXPECT_NEAR(Point(0)[1], c[1], 1e-5);
  EXPECT_EQ(Point(kHalf + 1), bottom) << "the other half stays";

  // Undo of the three drags brings every point and the profile back.
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(Point(1), p1);
  EXPECT_EQ(Point(2), p2);
  EXPECT_EQ(Point(0), c);
  Deformed().GetMesh()->GetPoint(0, after);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(before, after)), 1e-4);
}

TEST_F(ProfilesView, TheOtherHalfNeverBecomesActive) {
  ASSERT_NE(tool, nullptr);
  const auto hidden = Point(kHalf + 1);
  Hover(Pixel(hidden));
  EXPECT_EQ(Profile().GetActivePoint(), -1);
  Hover(Pixel(Point(1)));
  EXPECT_EQ(Profile().GetActivePoint(), 1);
}

// Through the view's own mouse events: a point lit by the hover and then left for the cage's
// other half is no longer active, so a press there drags nothing; hovering it again drags it.
TEST_F(ProfilesView, ThroughTheViewsEventsAPointLeftByTheHoverIsNotDragged) {
  ASSERT_NE(tool, nullptr);
  const auto p1 = Point(1), hidden = Point(kHalf + 1);
  host.Send(QEvent::MouseMove, Pixel(p1), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(Profile().GetActivePoint(), 1);
  EXPECT_TRUE(Profile().GetPointsRepresentation()->IsHighlighted(1));
  host.Send(QEvent::MouseMove, Pixel(hidden), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Profile().GetActivePoint(), -1) << "nothing lit, nothing active";
  EXPECT_FALSE(Profile().GetPointsRepresentation()->IsHighlighted(1));
  const std::string undoBefore = runtime.undo->GetUndoText();
  tool->OnLeftButtonDown(Pixel(hidden)[0], Pixel(hidden)[1], 0, host.view);
  const auto to = Pixel({hidden[0] + 0.6, hidden[1], hidden[2]});
  tool->OnMouseMove(to[0], to[1], Pixel(hidden)[0], Pixel(hidden)[1], 0, host.view, nullptr);
  tool->OnMouseMove(to[0] + 5, to[1], to[0], to[1], 0, host.view, nullptr);
  tool->OnLeftButtonUp(to[0] + 5, to[1], 0, host.view);
  EXPECT_EQ(Point(1), p1) << "the point left by the hover stays";
  EXPECT_EQ(runtime.undo->GetUndoText(), undoBefore) << "no step recorded";

  host.DragPixels(Pixel(p1), {Pixel({p1[0] + 0.25, p1[1], p1[2]}), Pixel({p1[0] + 0.5, p1[1], p1[2]})});
  EXPECT_NEAR(Point(1)[0] - p1[0], 0.5, 0.05) << "hovered again, it follows the insertion direction";
  EXPECT_EQ(runtime.undo->GetUndoText(), "Points Modified");
}

// A slice view's events reach no profile widget: a point lit in the 3D view is not dragged there.
TEST_F(ProfilesView, ASliceViewsEventsMoveNothing) {
  ASSERT_NE(tool, nullptr);
  xViewWidget* slice = host.layout->GetView(1);
  ASSERT_NE(slice, nullptr);
  ASSERT_NE(slice->GetKind(), 0);
  const auto p1 = Point(1);
  Hover(Pixel(p1));
  ASSERT_EQ(Profile().GetActivePoint(), 1);
  const std::string undoBefore = runtime.undo->GetUndoText();
  const auto from = Pixel(p1), to = Pixel({p1[0] + 0.5, p1[1], p1[2]});
  EXPECT_FALSE(tool->OnLeftButtonDown(from[0], from[1], 0, slice));
  EXPECT_FALSE(tool->OnMouseMove(to[0], to[1], from[0], from[1], 0, slice, nullptr));
  EXPECT_FALSE(tool->OnMouseMove(to[0] + 4, to[1], to[0], to[1], 0, slice, nullptr));
  tool->OnLeftButtonUp(to[0] + 4, to[1], 0, slice);
  EXPECT_EQ(Point(1), p1);
  EXPECT_EQ(runtime.undo->GetUndoText(), undoBefore) << "no step recorded";
}
