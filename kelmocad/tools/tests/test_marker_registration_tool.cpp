// The marker registration tool without a view, driven after the pick (PressAt, MoveAt, Release)
// on a sphere standing for the scanned marker: points are added up to the required count, hovered,
// dragged over the surface (the press itself moves nothing), Ctrl-removed with undo, written back
// to the registration, and the release with the required count reports completion once (without
// a chosen marker it registers nothing).
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "xMarkerRegistration.h"
#include "xMarkerRegistrationWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 10.0;

// The sphere is centred on the origin, so this length equals kRadius for a point on its surface.
float Norm(const Vec3f& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// Wires the pieces by id and address: the marker goes into the document, the registration stores
// its id, and the bag hands the registration to each tool. All this has to stand before MakeTool,
// as the tool looks its mesh up through that id.
class MarkerRegistrationToolTest : public ::testing::Test {
 protected:
  MarkerRegistrationToolTest() {
    vltest::App();
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(kRadius);
    sphere->SetThetaResolution(64);
    sphere->SetPhiResolution(64);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(sphere->GetOutputPort());
    triangles->Update();
    marker = std::make_shared<xMeshLabel>("marker", 0, runtime.document->NextObjectId(), triangles->GetOutput(), false);
    runtime.document->AddObject(marker, false);
    registration.SetLabelId(marker->GetId());
    bag.SetProperty("MarkerRegistration", vl::cad::AddressParam(&registration));
  }
  std::unique_ptr<xMarkerRegistrationWidget> MakeTool() {
    auto tool = std::make_unique<xMarkerRegistrationWidget>(&bag);
    // The counter belongs to the fixture, so completions add up over the tools a test makes.
    tool->onComplete = [this] { ++completed; };
    return tool;
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> marker;
  xMarkerRegistration registration{true};
  xObject bag;
  int completed = 0;
};

TEST_F(MarkerRegistrationToolTest, OneClickPlacesTheRequiredPointTheDragKeepsItOnTheMarker) {
  auto tool = MakeTool();
  ASSERT_EQ(tool->GetMarkerMesh(), marker.get()) << "found by the registration's LabelId";
  const float onTop[3] = {0, 0, float(kRadius)};
  EXPECT_TRUE(tool->PressAt(onTop, nullptr, 0));
  ASSERT_EQ(registration.GetRegistrationPoints().size(), 1u);
  // This point is about 12.4 from the centre, well outside the sphere. The nearest surface point
  // is near (2.4, 0, 9.7), which is why x must grow beyond 1 while the length returns to 10.
  const float off[3] = {3, 0, 12};
  EXPECT_TRUE(tool->MoveAt(off, nullptr, 0));
  EXPECT_FLOAT_EQ(registration.GetRegistrationPoints()[0][0], 0.f) << "the first drag event only records";
  EXPECT_TRUE(tool->MoveAt(off, nullptr, 0));
  const Vec3f moved = registration.GetRegistrationPoints()[0];
  EXPECT_GT(moved[0], 1.f);
  // The tolerance leaves room for the facets: with 64 steps round the axis, the middle of an edge
  // on the equator lies 10 * (1 - cos(180/64 degrees)), about 0.012, inside the true sphere.
  EXPECT_NEAR(Norm(moved), kRadius, 0.05) << "on the marker's surface";
  // The return value says nothing about completion: it is false, yet onComplete has run.
  EXPECT_FALSE(tool->Release());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(registration.IsRegistered()) << "no marker chosen: nothing to fit, nothing placed at a guess";
  // Added after the tool was made: not pickable; the count is reached: nothing more is added.
  EXPECT_FALSE(tool->MoveAt(moved.data(), nullptr, 0));
  // On the surface but away from the placed point, so only the reached count, one of one, can
  // refuse it.
  const float elsewhere[3] = {float(kRadius), 0, 0};
  EXPECT_FALSE(tool->PressAt(elsewhere, nullptr, 0));
  EXPECT_EQ(registration.GetRegistrationPoints().size(), 1u);
}

TEST_F(MarkerRegistrationToolTest, HeldPointsAreHoveredDraggedAndCtrlRemovedWithUndo) {
  registration.SetRequiredPointCount(3);
  // Set before the tool is made, so it starts with all three points as held ones that can be
  // hovered and dragged.
  registration.SetRegistrationPoints({{0, 0, float(kRadius)}, {float(kRadius), 0, 0}, {0, float(kRadius), 0}});
  auto tool = MakeTool();
  // Only 0.1 beside the second point, so index 1 becomes current; the far position below has no
  // held point near it and resets the index to -1.
  const float nearSecond[3] = {float(kRadius), 0.1f, 0};
  EXPECT_TRUE(tool->MoveAt(nearSecond, nullptr, 0));
  EXPECT_EQ(tool->GetCurrentPoint(), 1);
  EXPECT_TRUE(tool->GetPoints()->IsHighlighted(1));
  const float far[3] = {-float(kRadius), 0, 0};
  EXPECT_FALSE(tool->MoveAt(far, nullptr, 0));
  EXPECT_EQ(tool->GetCurrentPoint(), -1);

  // Removal acts on the hovered point, and the far move has just cleared it, so the hover is set
  // again first.
  ASSERT_TRUE(tool->MoveAt(nearSecond, nullptr, 0));
  // False although a point was removed: the press starts no drag.
  EXPECT_FALSE(tool->PressAt(nearSecond, nullptr, 3)) << "Ctrl removes";
  EXPECT_EQ(registration.GetRegistrationPoints().size(), 2u);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Points Modified");
  ASSERT_TRUE(runtime.undo->Undo());
  ASSERT_EQ(registration.GetRegistrationPoints().size(), 3u) << "undo writes back";
  // The point comes back at its old index, not at the end of the list.
  EXPECT_FLOAT_EQ(registration.GetRegistrationPoints()[1][0], float(kRadius));
  tool->Release();
  EXPECT_EQ(completed, 1) << "three of three on release";
}

TEST_F(MarkerRegistrationToolTest, ShiftOrAltOnAPointAddsWhileFewerThanRequired) {
  for (const int modifiers : {1, 5}) {
    SCOPED_TRACE(modifiers);
    // The registration is shared by both passes, so the count and the points are put back to one
    // of two before each new tool.
    registration.SetRequiredPointCount(2);
    registration.SetRegistrationPoints({{0, 0, float(kRadius)}});
    auto tool = MakeTool();
    const float onFirst[3] = {0, 0, float(kRadius)};
    // The cursor rests on a held point, so the press has to choose between taking hold of that
    // point and adding another; the modifier makes it add, and the new point becomes current.
    ASSERT_TRUE(tool->MoveAt(onFirst, nullptr, 0));
    EXPECT_TRUE(tool->PressAt(onFirst, nullptr, modifiers));
    EXPECT_EQ(registration.GetRegistrationPoints().size(), 2u);
    EXPECT_EQ(tool->GetCurrentPoint(), 1);
    // A plain add records no snapshot of its own: undo leaves the point.
    runtime.undo->Undo();
    EXPECT_EQ(registration.GetRegistrationPoints().size(), 2u);
  }
}

TEST_F(MarkerRegistrationToolTest, EventsOutsideTheThreeDViewAreIgnored) {
  auto tool = MakeTool();
  // With a null last argument there is no view to pick in, so nothing is placed, and the release
  // with zero of one points must not report completion.
  EXPECT_FALSE(tool->OnLeftButtonDown(5, 5, 0, nullptr));
  EXPECT_FALSE(tool->OnMouseMove(5, 5, 5, 5, 0, nullptr, nullptr));
  EXPECT_TRUE(registration.GetRegistrationPoints().empty());
  EXPECT_FALSE(tool->OnLeftButtonUp(5, 5, 0, nullptr));
  EXPECT_EQ(completed, 0);
}

}  // namespace
