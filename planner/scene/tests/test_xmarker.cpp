// The labelled 3D marker without a display: visibility of spheres and label, the colour rule for
// re-renders, the direction cone, the undo ring, and what it leaves in the renderer.

#include "FakePlannerServices.h"
#include "TRenderWindow.h"
#include "TestSupport.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkActor2DCollection.h>
#include <vtkActorCollection.h>
#include <vtkConeSource.h>
#include <vtkMapper.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <cmath>
#include <memory>

namespace {

// Counts what was added to the renderer, hidden or not, so these two helpers check membership
// while the tests read visibility from the actors themselves.
int ActorCount(vtkRenderer* renderer) { return renderer->GetActors()->GetNumberOfItems(); }
int LabelCount(vtkRenderer* renderer) { return renderer->GetActors2D()->GetNumberOfItems(); }

class XMarkerTest : public ::testing::Test {
 protected:
  XMarkerTest() {
    vltest::App();
    // SetColor finds its window through PlannerServices rather than through the marker's owner, so
    // the fixture has to hand mainWindow to the services before a test changes a colour.
    services.renderWindow = &mainWindow;
  }

  bool LabelShown(const xMarker& marker) const { return marker.GetLabel()->GetVisibility() != 0; }

  scenetest::FakePlannerServices services;
  TRenderWindow mainWindow;   // the main window's render window: the colour rule asks it
  // Two separate windows let a test tell from the render counts which of them was asked to render.
  TRenderWindow ownerWindow;  // the window the markers are shown in
  // The three components differ in value and sign, so a swapped or dropped axis shows up in the
  // comparisons.
  const double point[3] = {1.5, -2, 7};
};

TEST_F(XMarkerTest, AMarkerWithoutPositionStaysHiddenUntilPlacedAndShown) {
  // Runs once without text and once with it, because the two cases part only when the marker is
  // finally shown.
  for (const char* text : {"", "36"}) {
    SCOPED_TRACE(text);
    xMarker marker(&ownerWindow, nullptr, text, Qt::red, 2.0);
    EXPECT_EQ(marker.GetVisible(), 0);
    EXPECT_EQ(marker.GetShadowActor()->GetVisibility(), 0);
    EXPECT_FALSE(LabelShown(marker));

    // Placing moves the actors but turns nothing on: the marker stays hidden until SetVisible(1).
    marker.SetPosition(point);
    EXPECT_EQ(marker.GetVisible(), 0);
    EXPECT_FALSE(LabelShown(marker));

    marker.SetVisible(1);
    EXPECT_EQ(marker.GetVisible(), 1);
    EXPECT_EQ(marker.GetShadowActor()->GetVisibility(), 1);
    // Empty text never shows, even on a shown marker.
    EXPECT_EQ(LabelShown(marker), QString(text) != "");
    double at[3];
    marker.GetPosition(at);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at[c], point[c]);

    marker.SetVisible(0);
    EXPECT_FALSE(LabelShown(marker));
  }
}

TEST_F(XMarkerTest, EmptyTextHidesTheLabelAndTextFollowsThePointSphere) {
  xMarker marker(&ownerWindow, point, "Ä 11", Qt::red, 2.0);
  EXPECT_TRUE(LabelShown(marker));
  EXPECT_EQ(marker.GetText(), "Ä 11");  // UTF-8 both ways

  marker.SetText("");
  EXPECT_FALSE(LabelShown(marker));
  // SetVisible reapplies the current text after switching the spheres, and for empty text that
  // step hides the label again.
  marker.SetVisible(1);
  EXPECT_FALSE(LabelShown(marker));

  marker.SetVisible(0);
  marker.SetText("12");
  EXPECT_FALSE(LabelShown(marker));  // follows the hidden sphere
  marker.SetVisible(1);
  EXPECT_TRUE(LabelShown(marker));
}

TEST_F(XMarkerTest, OnlyANewColourAsksTheMainRenderWindowForARender) {
  xMarker marker(&ownerWindow, point, "1", QColor(255, 255, 0), 2.0);
  // Taken after construction, so the checks below count only the renders that the SetColor calls
  // ask for.
  const int before = mainWindow.GetRenderCount();

  marker.SetColor(QColor(255, 255, 0));
  EXPECT_EQ(mainWindow.GetRenderCount(), before);

  // 128 is stored by the property as about 0.502 and comes back from fromRgbF as 128 again, so the
  // QColor comparisons below can be exact.
  marker.SetColor(QColor(0, 128, 255));
  EXPECT_EQ(mainWindow.GetRenderCount(), before + 1);
  EXPECT_EQ(ownerWindow.GetRenderCount(), 0);  // the main window's, not the owner's
  double c[3];
  marker.GetActor()->GetProperty()->GetColor(c);
  EXPECT_EQ(QColor::fromRgbF(c[0], c[1], c[2]), QColor(0, 128, 255));
  marker.GetLabel()->GetProperty()->GetColor(c);
  EXPECT_EQ(QColor::fromRgbF(c[0], c[1], c[2]), QColor(0, 128, 255));

  // The label colour alone changes neither the sphere nor asks for a render.
  marker.SetLabelColor(Qt::red);
  marker.GetLabel()->GetProperty()->GetColor(c);
  EXPECT_EQ(QColor::fromRgbF(c[0], c[1], c[2]), QColor(Qt::red));
  marker.GetActor()->GetProperty()->GetColor(c);
  EXPECT_EQ(QColor::fromRgbF(c[0], c[1], c[2]), QColor(0, 128, 255));
  EXPECT_EQ(mainWindow.GetRenderCount(), before + 1);
}

TEST_F(XMarkerTest, ShowDirectionMakesOneConeAndMovesIt) {
  vtkRenderer* renderer = ownerWindow.GetRenderer();
  xMarker marker(&ownerWindow, point, "1", Qt::red, 2.0);
  const int actors = ActorCount(renderer);
  EXPECT_EQ(marker.GetDirectionActor(), nullptr);

  const double centre[3] = {1, 2, 3};
  const double up[3] = {0, 0, 1};
  // The first call makes the cone and fixes its height at 10. The second passes 99 to show that a
  // later height is ignored while centre and direction are still taken over.
  marker.ShowDirection(1, centre, up, 10.0);
  vtkActor* cone = marker.GetDirectionActor();
  ASSERT_NE(cone, nullptr);
  const double moved[3] = {4, 5, 6};
  const double side[3] = {1, 0, 0};
  marker.ShowDirection(1, moved, side, 99.0);
  EXPECT_EQ(marker.GetDirectionActor(), cone);
  EXPECT_EQ(ActorCount(renderer), actors + 1);

  // The mapper's input algorithm is the cone source itself, which gives the test access to the
  // geometry without a getter on the marker.
  auto* source = vtkConeSource::SafeDownCast(cone->GetMapper()->GetInputAlgorithm());
  ASSERT_NE(source, nullptr);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(source->GetCenter()[c], moved[c]);
    EXPECT_EQ(source->GetDirection()[c], side[c]);
  }
  EXPECT_EQ(source->GetHeight(), 10.0);  // the height of the first call stays
  // The radius follows from height and angle: 10 x tan(17.1885 degrees) is about 3.09. A radius
  // worked out from the second height would be near 30.6.
  EXPECT_NEAR(source->GetRadius(), 10.0 * std::tan(17.1885 * 3.14159265358979 / 180), 1e-9);
  EXPECT_EQ(source->GetResolution(), 24);

  // Switching off returns before centre and direction are looked at, so null is accepted for both.
  marker.ShowDirection(0, nullptr, nullptr, 0);
  EXPECT_EQ(marker.GetDirectionActor(), nullptr);
  EXPECT_EQ(ActorCount(renderer), actors);
}

TEST_F(XMarkerTest, UndoRestoresPositionTextAndVisibilityAndRendersTheOwner) {
  xMarker marker(&ownerWindow, nullptr, "7", Qt::red, 2.0);
  // The marker has no position yet, so this slot holds the untouched actor position and the text
  // "7", stored as invisible and deleted.
  const int created = marker.SaveUndoState(1);

  marker.SetPosition(point);
  marker.SetVisible(1);
  const int placed = marker.SaveUndoState(0);
  // The two saves must land in different slots, or the second would overwrite the creation state
  // restored further down.
  ASSERT_NE(placed, created);

  const double away[3] = {9, 9, 9};
  // Position, text and visibility all move away from the saved state, so each check after the
  // restore proves that its value was really put back.
  marker.SetPosition(away);
  marker.SetText("8");
  marker.SetVisible(0);

  const int renders = ownerWindow.GetRenderCount();
  EXPECT_EQ(marker.RestoreUndoState(placed), 1);
  // One restore asks the owner for exactly one render, however many properties it changes.
  EXPECT_EQ(ownerWindow.GetRenderCount(), renders + 1);
  EXPECT_EQ(marker.GetText(), "7");
  EXPECT_EQ(marker.GetVisible(), 1);
  EXPECT_TRUE(LabelShown(marker));
  EXPECT_EQ(marker.IsDeleted(), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(marker.GetPosition()[c], point[c]);

  // The state saved while the marker was being created: hidden and deleted.
  EXPECT_EQ(marker.RestoreUndoState(created), 1);
  EXPECT_EQ(marker.GetVisible(), 0);
  EXPECT_FALSE(LabelShown(marker));
  EXPECT_EQ(marker.IsDeleted(), 1);

  // Slots never saved or outside the ring change nothing.
  for (int slot : {-1, 5, xMarker::kUndoRingSize}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(marker.RestoreUndoState(slot), -1);
    // The mark left by the restore above is still 1, so the refused call has not touched the
    // marker.
    EXPECT_EQ(marker.IsDeleted(), 1);
  }
}

TEST_F(XMarkerTest, TheMarkerLeavesNothingInItsRendererAndOutlivesItsOwner) {
  vtkRenderer* renderer = ownerWindow.GetRenderer();
  {
    xMarker marker(&ownerWindow, point, "1", Qt::red, 2.0);
    // The two actors are the point sphere and its halo; the label is a 2D actor and is counted
    // apart.
    EXPECT_EQ(ActorCount(renderer), 2);
    EXPECT_EQ(LabelCount(renderer), 1);
    const double up[3] = {0, 0, 1};
    marker.ShowDirection(1, point, up, 5);
    EXPECT_EQ(ActorCount(renderer), 3);
  }
  // The inner scope has ended, so the destructor has run and must have taken out the cone as well
  // as the spheres and the label.
  EXPECT_EQ(ActorCount(renderer), 0);
  EXPECT_EQ(LabelCount(renderer), 0);

  // A marker whose render window went first forgets it instead of touching a dead renderer.
  auto shortLived = std::make_unique<TRenderWindow>();
  auto marker = std::make_unique<xMarker>(shortLived.get(), point, "1", Qt::red, 2.0);
  // Destroying the window clears the marker's QPointer to it, which is what GetOwner then reports.
  shortLived.reset();
  EXPECT_EQ(marker->GetOwner(), nullptr);
  marker->UpdateLabelPosition();
  marker->SaveUndoState(0);
  // Without an owner the state is still restored and 1 returned; only the render is left out.
  EXPECT_EQ(marker->RestoreUndoState(marker->GetUndoIndex()), 1);
  marker.reset();
}

}  // namespace
