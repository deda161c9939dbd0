// The selection curve: points all on one mesh and at most 256, a marker per point that joins the
// window's pick list, the highlight following deletions and rebuilds, the spline tube from two
// points on, indices outside that change nothing, and undo snapshots that bring the points, ids
// and markers back (and drop points of a destroyed mesh).

#include "TImplantVTK.h"
#include "TRenderWindow.h"
#include "TSelectionCurve.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkWorldPointPicker.h>

#include <memory>
#include <vector>

namespace {

// A marker as the main window hands them out: an actor with the marker's colour and place.
class ActorMarker : public TViewMarker {
 public:
  // The counter belongs to MarkerServices and is held by reference, so it goes up here and down in
  // the destructor. A test can then tell a marker that was really destroyed from one that merely
  // left the curve's list.
  ActorMarker(int& liveCount, double size) : live(liveCount), radius(size) { ++live; }
  ~ActorMarker() override { --live; }
  void SetPosition(const double p[3]) override { actor->SetPosition(p[0], p[1], p[2]); }
  // VTK takes colour channels as fractions from 0 to 1, hence redF() and its siblings rather than
  // the 0 to 255 values.
  void SetColor(const QColor& c) override { actor->GetProperty()->SetColor(c.redF(), c.greenF(), c.blueF()); }
  void SetLabelColor(const QColor&) override {}
  void SetRadius(double r) override { radius = r; }
  void SetText(const QString& t) override { text = t; }
  void SetVisible(int v) override { actor->SetVisibility(v); }
  int GetVisible() const override { return actor->GetVisibility(); }
  vtkActor* GetActor() const override { return actor; }
  void SetPickable(int on) override { actor->SetPickable(on); }

  // A reference, so the services object that owns the counter has to outlive the markers it
  // creates.
  int& live;
  double radius;
  // Starts as a non-empty word so that an empty text later proves SetText was called with an empty
  // string, not that the call was left out.
  QString text = "unset";
  vtkNew<vtkActor> actor;
};

class MarkerServices : public TViewServices {
 public:
  // Stands in for the main window's marker factory. It records the owner it was given and hands
  // ownership of the marker to the caller, so the live count falls when the curve lets a marker
  // go.
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow* owner, const double* p, const QString& text,
                                                const QColor& colour, double radius) override {
    owners.push_back(owner);
    auto marker = std::make_unique<ActorMarker>(live, radius);
    // Without a position the actor keeps VTK's default place at the origin.
    if (p) marker->SetPosition(p);
    marker->SetText(text);
    marker->SetColor(colour);
    return marker;
  }
  int live = 0;
  std::vector<TRenderWindow*> owners;
};

class SelectionCurve : public ::testing::Test {
 protected:
  // The services are registered before the curve is built, so that markers can be had from the
  // first point on. The two meshes let the tests offer a point from the wrong one.
  void SetUp() override {
    vltest::App();
    SetViewServices(&services);
    mesh = std::make_unique<TImplantVTK>(nullptr);
    other = std::make_unique<TImplantVTK>(nullptr);
    curve = std::make_unique<TSelectionCurve>(window.GetRenderer(), &window);
  }
  // The order matters: the curve and its markers go while the services are still registered, and
  // the global pointer is cleared before the services member dies with the fixture.
  void TearDown() override {
    curve.reset();
    SetViewServices(nullptr);
  }
  // The cell id is the point id plus 100, so swapped ids show up: Add(6, 2, mesh) stores point 2
  // and cell 102 at x = 6.
  bool Add(double x, vtkIdType id, TPolyObjectVTK* on) {
    const double p[3] = {x, 0, 0};
    return curve->AddPoint(p, id, id + 100, on);
  }
  vtkPropCollection* PickList() { return window.GetWorldPointPicker()->GetPickList(); }
  // Points, ids and marker places of the curve, to compare before and after.
  std::vector<double> State() const {
    // Five numbers per point, then three per marker, so two points with markers give 16 values.
    // Keeping the marker places apart from the point positions catches a marker that was left
    // behind when its point moved or was restored.
    std::vector<double> out;
    for (int i = 0; i < curve->PointCount(); ++i) {
      const TSelectionCurve::Point& p = curve->GetPoint(i);
      out.insert(out.end(), {p.position[0], p.position[1], p.position[2], double(p.pointId), double(p.cellId)});
    }
    for (int i = 0; i < curve->MarkerCount(); ++i) {
      const double* at = curve->GetMarker(i)->GetActor()->GetPosition();
      out.insert(out.end(), at, at + 3);
    }
    return out;
  }

  MarkerServices services;
  TRenderWindow window;
  std::unique_ptr<TImplantVTK> mesh;
  std::unique_ptr<TImplantVTK> other;
  std::unique_ptr<TSelectionCurve> curve;
};

TEST_F(SelectionCurve, PointsStayOnOneMeshAndStopAtTheLimit) {
  EXPECT_FALSE(Add(0, -1, mesh.get())) << "a missed pick";
  EXPECT_FALSE(Add(0, 1, nullptr));
  ASSERT_TRUE(Add(0, 1, mesh.get()));
  // The first accepted point decides the curve's mesh; the refused attempts before it must not
  // have set one.
  EXPECT_EQ(curve->GetMesh(), mesh.get());
  EXPECT_FALSE(Add(1, 2, other.get())) << "ids of another mesh mean nothing here";
  const double p[3] = {5, 0, 0};
  // The same index, position and ids as the accepted call below, so the mesh alone can be the
  // reason for the refusal.
  EXPECT_FALSE(curve->SetContourPoint(0, p, 3, 4, other.get()));
  EXPECT_TRUE(curve->SetContourPoint(0, p, 3, 4, mesh.get()));
  EXPECT_EQ(curve->GetPoint(0).pointId, 3);
  EXPECT_EQ(curve->GetPoint(0).cellId, 4);
  EXPECT_DOUBLE_EQ(curve->GetMarker(0)->GetActor()->GetPosition()[0], 5.0) << "the marker moved along";
  while (curve->PointCount() < TSelectionCurve::kMaxPoints) ASSERT_TRUE(Add(curve->PointCount(), 5, mesh.get()));
  // Taken at the limit: 256 points and 256 markers, 2048 values in all. The refused point must
  // leave each of them as it was.
  const std::vector<double> full = State();
  EXPECT_FALSE(Add(300, 6, mesh.get())) << "the 257th point";
  EXPECT_EQ(curve->PointCount(), TSelectionCurve::kMaxPoints);
  EXPECT_EQ(curve->MarkerCount(), TSelectionCurve::kMaxPoints);
  EXPECT_EQ(State(), full);
  // The curve's marker list, the markers alive and the pick list are counted separately, because a
  // marker made before the limit check could leak into one of them without showing in the others.
  EXPECT_EQ(services.live, TSelectionCurve::kMaxPoints);
  EXPECT_EQ(PickList()->GetNumberOfItems(), TSelectionCurve::kMaxPoints);
  // Only the curve goes here. The window lives on, so its pick list and renderer can be searched
  // for leftovers.
  curve.reset();
  EXPECT_EQ(services.live, 0) << "the markers leave with the curve";
  EXPECT_EQ(PickList()->GetNumberOfItems(), 0);
  EXPECT_EQ(window.GetRenderer()->GetActors()->GetNumberOfItems(), 0) << "and so does the tube";
}

TEST_F(SelectionCurve, MarkersAreMadeInTheWindowAtThePointsWithoutLabel) {
  ASSERT_TRUE(Add(0, 1, mesh.get()));
  ASSERT_TRUE(Add(10, 2, mesh.get()));
  ASSERT_EQ(curve->MarkerCount(), 2);
  for (TRenderWindow* owner : services.owners) EXPECT_EQ(owner, &window);
  for (int i = 0; i < 2; ++i) {
    // The cast holds because MarkerServices is the registered factory and creates nothing but
    // ActorMarker objects.
    const auto* marker = static_cast<const ActorMarker*>(curve->GetMarker(i));
    EXPECT_TRUE(marker->text.isEmpty());
    EXPECT_DOUBLE_EQ(marker->radius, 0.7) << "0.7 mm (no volume: model units are millimetres)";
    EXPECT_DOUBLE_EQ(marker->actor->GetPosition()[0], 10.0 * i);
    EXPECT_TRUE(PickList()->IsItemPresent(marker->actor));
  }
  EXPECT_DOUBLE_EQ(curve->GetRadius(), 0.25) << "a tube 0.5 mm thick";
  EXPECT_EQ(curve->GetActor()->GetPickable(), 0) << "picks go through the tube to the model";

  // Without a main window there are no markers, and the curve still works.
  SetViewServices(nullptr);
  // A second curve on the same window, built once the services are gone. The fixture's curve keeps
  // its own two markers, so the checks below ask the new curve and not the pick list.
  TSelectionCurve bare(window.GetRenderer(), &window);
  const double p[3] = {0, 0, 0}, q[3] = {10, 0, 0};
  ASSERT_TRUE(bare.AddPoint(p, 1, 2, mesh.get()));
  ASSERT_TRUE(bare.AddPoint(q, 3, 4, mesh.get()));
  EXPECT_EQ(bare.MarkerCount(), 0);
  EXPECT_EQ(bare.FindMarker(bare.GetActor()), -1);
  EXPECT_TRUE(bare.HasTube());
}

TEST_F(SelectionCurve, TheTubeStartsWithTheSecondPointAndGoesWithIt) {
  // Point count -> whether a tube shows.
  const struct {
    int points;
    bool tube;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const auto& c : cases) {
    // The new curve is built before the assignment destroys the old one, so both share the
    // renderer for a moment. The checks therefore ask for this curve's own actor instead of
    // counting the renderer's actors.
    curve = std::make_unique<TSelectionCurve>(window.GetRenderer(), &window);
    for (int i = 0; i < c.points; ++i) ASSERT_TRUE(Add(8.0 * i, i, mesh.get()));
    // The rebuild returns the number of points, including 0 and 1 where there is nothing to join,
    // so the return value does not tell whether a tube exists.
    EXPECT_EQ(curve->RebuildContour(), c.points);
    EXPECT_EQ(curve->MarkerCount(), c.points);
    EXPECT_EQ(curve->HasTube(), c.tube) << c.points << " points";
    // The actor has to leave the renderer as well; an empty tube that stayed there would pass a
    // check of HasTube alone.
    EXPECT_EQ(window.GetRenderer()->HasViewProp(curve->GetActor()), c.tube ? 1 : 0) << c.points << " points";
  }
  // Three points: the tube runs from the first point to the last.
  double bounds[6];
  // The curve of the last case is still in place, with points at x = 0, 8 and 16. The first two
  // bounds are the smallest and largest x.
  curve->GetPolyData()->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 0.0, 1e-9);
  EXPECT_NEAR(bounds[1], 16.0, 1e-9);
  // Removed from the end, so index 1 still names the middle point in the next call.
  ASSERT_TRUE(curve->RemovePoint(2));
  ASSERT_TRUE(curve->RemovePoint(1));
  EXPECT_FALSE(curve->HasTube()) << "one point left";
  EXPECT_FALSE(window.GetRenderer()->HasViewProp(curve->GetActor()));

  // Two points too close for the spline's samples are still joined.
  ASSERT_TRUE(Add(1.0, 7, mesh.get()));
  EXPECT_TRUE(curve->HasTube());
}

TEST_F(SelectionCurve, HighlightFollowsDeletionsAndRebuilds) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Add(4.0 * i, i, mesh.get()));
  curve->HighlightMarker(2);
  EXPECT_EQ(curve->GetMarkerColour(2), TSelectionCurve::kHighlightColour);
  EXPECT_EQ(curve->GetMarkerColour(0), TSelectionCurve::kMarkerColour);
  const double p[3] = {8, 3, 0};
  // Moves point 2 from (8, 0, 0) to (8, 3, 0). The highlight has to survive whatever the curve
  // rebuilds for the move.
  ASSERT_TRUE(curve->SetContourPoint(2, p, 9, 9, mesh.get()));
  EXPECT_EQ(curve->GetMarkerColour(2), TSelectionCurve::kHighlightColour) << "a dragged point stays green";
  // Removing a point below the highlighted one shifts the later indices down, so the highlight
  // must go from 2 to 1 to stay on the same point.
  ASSERT_TRUE(curve->RemovePoint(0));
  EXPECT_EQ(curve->GetHighlighted(), 1);
  EXPECT_EQ(curve->GetMarkerColour(1), TSelectionCurve::kHighlightColour);
  EXPECT_EQ(curve->GetMarkerColour(0), TSelectionCurve::kMarkerColour);
  curve->HighlightMarker(-1);
  EXPECT_EQ(curve->GetHighlighted(), -1);
  for (int i = 0; i < curve->MarkerCount(); ++i) EXPECT_EQ(curve->GetMarkerColour(i), TSelectionCurve::kMarkerColour);
  curve->HighlightMarker(1);
  // Here the highlighted point itself goes. The highlight is cleared and does not pass to the
  // neighbour.
  ASSERT_TRUE(curve->RemovePoint(1));
  EXPECT_EQ(curve->GetHighlighted(), -1);
  // The last point releases the mesh; otherwise the curve would stay tied to it and refuse the
  // other mesh below.
  ASSERT_TRUE(curve->RemovePoint(0));
  EXPECT_EQ(curve->GetMesh(), nullptr);
  EXPECT_TRUE(Add(0, 1, other.get())) << "an empty curve takes any mesh";
}

TEST_F(SelectionCurve, IndicesOutsideTheCurveChangeNothing) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Add(4.0 * i, i, mesh.get()));
  curve->HighlightMarker(1);
  const std::vector<double> before = State();
  const double p[3] = {1, 1, 1};
  // With three points the valid indices are 0 to 2: one value just below, one just past the end,
  // and two further out.
  for (int index : {-1, 3, 4, 1000}) {
    EXPECT_FALSE(curve->RemovePoint(index)) << index;
    EXPECT_FALSE(curve->SetContourPoint(index, p, 1, 1, mesh.get())) << index;
    EXPECT_EQ(State(), before) << index;
    EXPECT_EQ(curve->MarkerCount(), 3);
    EXPECT_EQ(services.live, 3);
    EXPECT_EQ(curve->GetHighlighted(), 1);
  }
  // Lookups outside the range answer with a null marker and an invalid colour, so callers have to
  // check before using them.
  EXPECT_EQ(curve->GetMarker(-1), nullptr);
  EXPECT_FALSE(curve->GetMarkerColour(3).isValid());
}

TEST_F(SelectionCurve, FindMarkerKnowsOnlyItsMarkersActors) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Add(4.0 * i, i, mesh.get()));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(curve->FindMarker(curve->GetMarker(i)->GetActor()), i);
  vtkNew<vtkActor> stranger;
  EXPECT_EQ(curve->FindMarker(nullptr), -1);
  EXPECT_EQ(curve->FindMarker(stranger), -1);
  EXPECT_EQ(curve->FindMarker(curve->GetActor()), -1) << "the tube is no marker";
  EXPECT_EQ(curve->FindMarker(mesh->GetActor()), -1);

  // A removed marker leaves the pick list; the picks can be turned off for a drag.
  vtkActor* last = curve->GetMarker(2)->GetActor();
  ASSERT_TRUE(curve->RemovePoint(2));
  EXPECT_FALSE(PickList()->IsItemPresent(last));
  curve->SetPickable(false);
  EXPECT_EQ(curve->GetMarker(0)->GetActor()->GetPickable(), 0);
  ASSERT_TRUE(Add(20, 5, mesh.get()));
  // The pickable state belongs to the curve and not just to the markers present when it was set.
  // Otherwise a new marker could catch the picks meant for the model.
  EXPECT_EQ(curve->GetMarker(2)->GetActor()->GetPickable(), 0) << "a marker made during the drag";
  curve->SetPickable(true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(curve->GetMarker(i)->GetActor()->GetPickable(), 1);
}

TEST_F(SelectionCurve, UndoSnapshotRestoresPointsIdsAndMarkers) {
  ASSERT_TRUE(Add(0, 1, mesh.get()));
  ASSERT_TRUE(Add(6, 2, mesh.get()));
  const std::vector<double> two = State();
  const int slot = curve->SaveUndoState(0);
  ASSERT_GE(slot, 0);
  // One point is added and another moved after the snapshot, so the restore has to drop a marker
  // as well as put one back.
  ASSERT_TRUE(Add(12, 3, mesh.get()));
  const double p[3] = {3, 4, 0};
  ASSERT_TRUE(curve->SetContourPoint(0, p, 8, 9, mesh.get()));
  ASSERT_EQ(curve->RestoreUndoState(slot), 1);
  ASSERT_EQ(curve->PointCount(), 2);
  EXPECT_EQ(State(), two);
  // The ids given by Add, 1 + 100 and 2 + 100; the move above had replaced the first one with 9.
  EXPECT_EQ(curve->GetCellIds(), (std::vector<vtkIdType>{101, 102}));
  EXPECT_EQ(curve->MarkerCount(), 2);
  EXPECT_EQ(services.live, 2);
  EXPECT_EQ(PickList()->GetNumberOfItems(), 2);
  EXPECT_TRUE(curve->HasTube());
  // The neighbouring slot in the ring; the remainder wraps the last slot round to 0, so the index
  // stays valid and only the missing snapshot can make the restore fail.
  EXPECT_EQ(curve->RestoreUndoState((slot + 1) % TUndoObject::kUndoRingSize), 0) << "a slot never saved";
  EXPECT_EQ(curve->RestoreUndoState(-1), 0);
  EXPECT_EQ(State(), two);

  // Points of a mesh destroyed since are dropped.
  mesh.reset();
  // Still 1, because the snapshot itself was found; the result does not say how many points came
  // back.
  EXPECT_EQ(curve->RestoreUndoState(slot), 1);
  EXPECT_EQ(curve->PointCount(), 0);
  EXPECT_EQ(curve->MarkerCount(), 0);
  EXPECT_FALSE(curve->HasTube());
}

}  // namespace
