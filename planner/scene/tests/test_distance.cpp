// The distance measurement drawn with the mouse in real views of generated volumes: its length
// against the voxel spacing (anisotropic voxels in every view direction), the label, the
// grey-value profile with its graph picks, and the zero-length segment.

#include <QStringList>

#include "Item2DTestSupport.h"
#include "TInfoBox.h"
#include "TInfoGraph.h"

namespace {

using scenetest::ExpectPoint;
using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::MenuAnswer;
using scenetest::Point;
using scenetest::SendMove;
using scenetest::SpacedVolume;
using Voxel = std::array<int, 3>;

// One row of the table below. The voxel indices are turned into model points and millimetres by
// the scene's volume, so a row needs no expected length of its own. Both ends have to lie in the
// drawn plane, because a click in a view cannot give a depth outside it.
struct DistanceCase {
  const char* name;
  std::array<double, 3> spacing;
  int view;
  Voxel a;  // both in the view's plane through voxel (10, 10, 6)
  Voxel b;
};

// Each row keeps one index fixed: z = 6 in axial, y = 10 in coronal, x = 10 in sagittal. Unequal
// steps along the two free axes show up swapped spacings. In the wide-voxel row 6 * 0.3 = 1.8 and
// 7 * 0.2 = 1.4 give sqrt(5.2) = 2.28 mm, while swapped spacings would give 2.42 mm.
const DistanceCase kDistanceCases[] = {
    {"axial, square pixels", {0.2, 0.2, 0.3}, AXIAL, {6, 4, 6}, {15, 13, 6}},
    {"axial, wide voxels", {0.3, 0.2, 0.25}, AXIAL, {7, 12, 6}, {13, 5, 6}},
    {"coronal, thick slices", {0.2, 0.2, 0.3}, CORONAL, {5, 10, 3}, {14, 10, 9}},
    {"coronal, three spacings", {0.3, 0.2, 0.25}, CORONAL, {8, 10, 2}, {12, 10, 10}},
    {"sagittal, thick slices", {0.2, 0.2, 0.3}, SAGITTAL, {10, 4, 8}, {10, 15, 4}},
};

class DistanceSpacing : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceSpacing, MeasuresMillimetresOfTheVoxelSpacing) {
  const DistanceCase& c = GetParam();
  SCOPED_TRACE(c.name);
  Item2DScene scene(c.spacing);
  int finished = 0;
  // Connected before anything is drawn, since the signal comes while DrawDistance runs; a later
  // connection would leave the counter at 0.
  QObject::connect(&scene.collection, &TItem2DCollection::finishDistance, [&] { ++finished; });

  TDistance* distance = scene.DrawDistance(c.view, c.a, c.b);
  ASSERT_NE(distance, nullptr);
  ExpectPoint(Point(distance, 0), scene.volume.Model(c.a));
  ExpectPoint(Point(distance, 1), scene.volume.Model(c.b));
  const double mm = scene.volume.Mm(c.a, c.b);
  EXPECT_NEAR(distance->GetLengthMm(), mm, 1e-9);
  // The label rounds to one decimal while the stored length keeps its full precision, so the two
  // are checked separately.
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), QString::number(mm, 'f', 1) + " mm");

  // Finished by the second press: the tool is done and the item stored its bookmark.
  EXPECT_EQ(finished, 1);
  // The item and the collection each have a mode of their own, and both must be back at 0. A
  // collection left in distance mode would still be in its drawing tool at the next click.
  EXPECT_EQ(distance->GetInteractionMode(), 0);
  EXPECT_EQ(scene.collection.GetMode(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  EXPECT_EQ(distance->GetName(), "Distance 1");
  EXPECT_EQ(scene.services.bookmarks, QStringList{"Distance 1"});
  EXPECT_EQ(scene.services.bookmarkTypes, std::vector<int>{1});
  EXPECT_EQ(distance->GetOwnerWidget(), scene.Pane(c.view).widget);
}

// Makes one test per table row; a new row is picked up without further code.
INSTANTIATE_TEST_SUITE_P(Volumes, DistanceSpacing, ::testing::ValuesIn(kDistanceCases));

TEST(DistanceByMouse, TheEndFollowsTheMouseUntilTheSecondPress) {
  Item2DScene scene;
  MeasurePane& pane = scene.Pane(AXIAL);
  scene.collection.SetMode(TItem2DCollection::kModeDistance);
  // The first press creates the item and makes it active, with both ends on the same spot. That is
  // why the label already reads 0.0 mm before the mouse has moved.
  pane.Click(scene.volume.Model({8, 8, 6}));
  auto* distance = qobject_cast<TDistance*>(scene.collection.GetActiveItem());
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->GetInteractionMode(), TDistance::kModePlacingEnd);
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), "0.0 mm");

  pane.Hover(scene.volume.Model({11, 12, 6}));
  ExpectPoint(Point(distance, 1), scene.volume.Model({11, 12, 6}));
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), "1.0 mm");  // 5 voxels of 0.2 mm
  EXPECT_EQ(scene.services.status.last(),
            "Click to define the End Point of the distance measurement.");
  // A bookmark belongs to a finished distance. Here the second press is still to come, so none may
  // be stored yet.
  EXPECT_TRUE(scene.services.bookmarks.isEmpty());
}

TEST(DistanceByMouse, AZeroLengthDistanceReadsZeroAndHasNoProfile) {
  Item2DScene scene;
  MeasurePane& pane = scene.Pane(AXIAL);
  scene.collection.SetMode(TItem2DCollection::kModeDistance);
  // The pixel is worked out once and used for both clicks and the move. Both ends then come from
  // the same input, which allows the exact comparison with 0 below.
  const QPoint at = pane.At(scene.volume.Model({12, 11, 6}));
  pane.Click(at);
  SendMove(pane.widget, QPointF(at), Qt::NoButton);
  pane.Click(at);
  // Fetched by index, because the second press finishes the item and the collection then has no
  // active item.
  auto* distance = qobject_cast<TDistance*>(scene.collection.GetItem(0));
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->GetLengthMm(), 0);
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), "0.0 mm");
  TInfoGraph* graph = distance->GetInfoBox()->GetGraph();
  // Zero length is a case of its own: the floor(length + 1) rule of the longer profiles would give
  // one sample here, but none is expected.
  EXPECT_EQ(graph->GetCount(), 0);

  // Even with the graph shown the segment has no cursor point, no line to pick, and draws.
  graph->visible = true;
  double cursor[3];
  EXPECT_FALSE(distance->GetInfoBox()->GetGraphCursorPoint(distance->GetPointData(0),
                                                           distance->GetPointData(1), cursor));
  pane.widget->Draw(0);
  const double pos[2] = {double(at.x()), double(at.y())};
  // -1 means that there is no position on the line. A segment without length has no direction to
  // project on.
  EXPECT_EQ(distance->ProjectOnLine(pos, pane.widget), -1);
  // Both ends lie under this pixel, and the lower index wins.
  EXPECT_EQ(distance->FindPoint(pos, pane.widget), 0);
}

TEST(DistanceProfile, SamplesTheGreyValuesAboutOneModelUnitApart) {
  Item2DScene scene;  // 0.2 mm in x: one model unit per voxel
  const Voxel a{5, 8, 6};
  TDistance* distance = scene.DrawDistance(AXIAL, a, {15, 8, 6});
  ASSERT_NE(distance, nullptr);
  // 10 model units: floor(11) = 11 samples, 10 / 11 apart; the last one short of the end.
  const TInfoGraph* graph = distance->GetInfoBox()->GetGraph();
  ASSERT_EQ(graph->GetCount(), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(graph->GetX(i), i);
    // The profile takes the nearest voxel. Samples 5 and 6 lie 4.55 and 5.45 voxels from the
    // start, so both read voxel 10. The last sample lies at 9.09 and reads voxel 14, so the end
    // voxel 15 is never read.
    const int voxel = a[0] + static_cast<int>(std::lround(i * 10.0 / 11));
    EXPECT_EQ(graph->GetY(i), SpacedVolume::Value(voxel, a[1], a[2]));
  }
  EXPECT_FALSE(graph->visible);  // shown only on request
}

TEST(DistanceProfile, TheGraphIsPickedOnTheLineAndInsideItButThePointsWin) {
  Item2DScene scene;
  TDistance* distance = scene.DrawDistance(AXIAL, {5, 8, 6}, {15, 8, 6});
  ASSERT_NE(distance, nullptr);
  MeasurePane& pane = scene.Pane(AXIAL);
  {
    // The answer has to be in place before the right click that opens the menu. The block ends its
    // lifetime there, so it cannot affect later clicks.
    MenuAnswer menu("showhugraph");
    pane.Click(pane.At(Point(distance, 0)), Qt::RightButton);
    EXPECT_EQ(menu.offered, QStringList({"Delete Object", "Always on top?", "Show HU Graph?"}));
  }
  TInfoGraph* graph = distance->GetInfoBox()->GetGraph();
  ASSERT_TRUE(graph->visible);
  EXPECT_EQ(scene.collection.GetCount(), 1);
  pane.widget->Draw(0);  // places the graph below the box

  // Returns 0 or 1 for an end point, otherwise one of the hit constants. The ends also lie on the
  // line, so the points have to be tested before it.
  const auto pick = [&](const QPoint& p) {
    const double pos[2] = {double(p.x()), double(p.y())};
    return distance->FindPoint(pos, pane.widget);
  };
  EXPECT_EQ(pick(pane.At(scene.volume.Model({10, 8, 6}))), TDistance::kLineHit);
  EXPECT_EQ(pick(pane.At(Point(distance, 0))), 0);
  EXPECT_EQ(pick(pane.At(Point(distance, 1))), 1);
  // The centre is used because the graph's hit test leaves out its edges. The coordinates hold
  // only after the Draw above has placed the graph.
  const QPoint inGraph((graph->GetLeft() + graph->GetRight()) / 2,
                       (graph->GetTop() + graph->GetBottom()) / 2);
  EXPECT_EQ(pick(inGraph), TDistance::kGraphHit);

  // Pressing on the line puts the cursor on the sample there; its disc sits on the line.
  pane.Click(pane.At(scene.volume.Model({9, 8, 6})));
  EXPECT_EQ(graph->cursorIndex, 4);
  double cursor[3];
  ASSERT_TRUE(distance->GetInfoBox()->GetGraphCursorPoint(distance->GetPointData(0),
                                                          distance->GetPointData(1), cursor));
  // The cursor point lies as many model units from the start as its index, here 4, which is
  // exactly voxel 9. The grey value of sample 4 was taken at 4 * 10 / 11 = 3.64 units, so disc and
  // sample differ slightly.
  EXPECT_NEAR(cursor[0], scene.volume.Model({9, 8, 6})[0], 1e-9);
  EXPECT_EQ(distance->GetInteractionMode(), 0);  // released

  // Dragging inside the graph moves the cursor with the mouse x.
  QTest::mousePress(pane.widget, Qt::LeftButton, Qt::NoModifier, inGraph);
  EXPECT_EQ(distance->GetInteractionMode(), TDistance::kModeCursorInGraph);
  // The left edge belongs to sample 0. The cursor stood at 4 before, so index 0 shows that the
  // move was followed.
  SendMove(pane.widget, QPointF(graph->GetLeft(), inGraph.y()), Qt::LeftButton);
  EXPECT_EQ(graph->cursorIndex, 0);
  QTest::mouseRelease(pane.widget, Qt::LeftButton, Qt::NoModifier, inGraph);
  EXPECT_EQ(distance->GetInteractionMode(), 0);
}

TEST(DistanceDrag, MovingAPointUpdatesTheLengthAndTheProfile) {
  Item2DScene scene;
  TDistance* distance = scene.DrawDistance(AXIAL, {5, 8, 6}, {9, 8, 6});
  ASSERT_NE(distance, nullptr);
  MeasurePane& pane = scene.Pane(AXIAL);
  // The pixel of the end is taken before the press, while the point is still at its old place.
  const QPoint end = pane.At(Point(distance, 1));
  QTest::mousePress(pane.widget, Qt::LeftButton, Qt::NoModifier, end);
  EXPECT_EQ(distance->GetInteractionMode(), TObject3D::kModeMovePoint);
  const QPoint to = pane.At(scene.volume.Model({9, 14, 6}));
  SendMove(pane.widget, QPointF(to), Qt::LeftButton);
  QTest::mouseRelease(pane.widget, Qt::LeftButton, Qt::NoModifier, to);

  ExpectPoint(Point(distance, 1), scene.volume.Model({9, 14, 6}));
  // The end moves from 4 units beside the start to 4 across and 6 down: sqrt(52) = 7.21 units of
  // 0.2 mm, or 1.44 mm, shown as 1.4 mm. The profile has to be sampled again as well, growing from
  // 5 to 8 samples.
  const double mm = scene.volume.Mm({5, 8, 6}, {9, 14, 6});
  EXPECT_NEAR(distance->GetLengthMm(), mm, 1e-9);
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), QString::number(mm, 'f', 1) + " mm");
  EXPECT_EQ(distance->GetInfoBox()->GetGraph()->GetCount(), 8);  // floor(sqrt(52) + 1)
  EXPECT_EQ(distance->GetInteractionMode(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
}

}  // namespace
