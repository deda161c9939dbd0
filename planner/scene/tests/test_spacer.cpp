// The spacer measurement placed through the measurement panel's point buttons: start and end from
// two different views, the angle mode, re-placing a point later, and the point count that
// follows the sub type while all three points stay allocated.

#include <QStringList>
#include <cmath>

#include "Item2DTestSupport.h"
#include "TInfoBox.h"
#include "TSpacer.h"

namespace {

using scenetest::ExpectPoint;
using scenetest::FakeMeasurementPanel;
using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::Point;
using Voxel = std::array<int, 3>;

QString Millimetres(double mm) { return QString::number(mm, 'f', 1) + " mm"; }

class SpacerTest : public ::testing::Test {
 protected:
  explicit SpacerTest(const std::array<double, 3>& spacing = {0.2, 0.2, 0.3}) : scene(spacing) {
    scene.services.measurementPanel = &panel;
  }

  TSpacer* Create(int subType, int panelMode) {
    panel.mode = panelMode;
    panel.activePoint = 0;  // the panel checks the start-point button for a new spacer
    return qobject_cast<TSpacer*>(scene.collection.AddObject(_SPACER, subType));
  }
  std::array<double, 3> Model(const Voxel& v) const { return scene.volume.Model(v); }

  FakeMeasurementPanel panel;
  Item2DScene scene;
};

TEST_F(SpacerTest, StartAndEndFromTwoViewsGiveTheirDistance) {
  MeasurePane& axial = scene.Pane(AXIAL);
  MeasurePane& coronal = scene.Pane(CORONAL);
  TSpacer* spacer = Create(2, 1);
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetInteractionMode(), TObject3D::kModeDrawing);
  EXPECT_EQ(scene.collection.GetActiveItem(), spacer);

  const Voxel start{6, 14, 6};  // on the axial slice
  const Voxel end{15, 10, 2};   // on the coronal slice
  axial.Hover(Model({8, 8, 6}));
  ExpectPoint(Point(spacer, 0), Model({8, 8, 6}));  // the start disc follows the mouse
  EXPECT_EQ(spacer->GetOwnerWidget(), axial.widget);

  axial.Click(Model(start));
  EXPECT_EQ(spacer->GetPlacedCount(), 1);
  EXPECT_EQ(panel.activePoint, 1);  // the end-point button is next
  EXPECT_EQ(spacer->GetInteractionMode(), TSpacer::kModePlacing);

  coronal.Click(Model(end));
  ExpectPoint(Point(spacer, 0), Model(start));
  ExpectPoint(Point(spacer, 1), Model(end));
  EXPECT_EQ(spacer->GetInteractionMode(), 0);  // distance mode: done
  EXPECT_EQ(panel.activePoint, -1);
  const QString text = Millimetres(scene.volume.Mm(start, end));
  EXPECT_EQ(spacer->GetDistanceBox()->GetLine(0), text);
  EXPECT_EQ(panel.results, QStringList({text, "", "AXIAL", "AXIAL"}));
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  EXPECT_TRUE(scene.services.bookmarks.isEmpty());  // no bookmark for the spacer

  // Nothing checked and nothing under the mouse: the press is not the spacer's.
  panel.activePoint = -1;
  const QPoint away = axial.At(Model({14, 4, 6}));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(away), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_EQ(spacer->MousePress(&press, axial.widget), 0);
  ExpectPoint(Point(spacer, 0), Model(start));

  // Checking the start-point button later (the panel makes the spacer active): the start
  // follows the mouse and a press puts it.
  panel.activePoint = 0;
  scene.collection.SelectSpacer(2);
  axial.Hover(Model({7, 13, 6}));
  ExpectPoint(Point(spacer, 0), Model({7, 13, 6}));
  axial.Click(Model({5, 12, 6}));
  ExpectPoint(Point(spacer, 0), Model({5, 12, 6}));
  EXPECT_EQ(panel.activePoint, -1);
  EXPECT_EQ(panel.results.value(0), Millimetres(scene.volume.Mm({5, 12, 6}, end)));
}

TEST_F(SpacerTest, TheSubTypeSetsThePointCountAndKeepsPointTwo) {
  TSpacer* spacer = Create(2, 1);
  ASSERT_NE(spacer, nullptr);
  MeasurePane& axial = scene.Pane(AXIAL);
  axial.Click(Model({6, 8, 6}));
  axial.Click(Model({12, 9, 6}));
  EXPECT_EQ(spacer->GetPointCount(), 2);
  EXPECT_EQ(spacer->GetPointCapacity(), 3);

  // Point 2, set by the end press, comes back with angle mode; any value but 2 is angle mode.
  spacer->SetSubType(7);
  EXPECT_EQ(spacer->GetSubType(), 3);
  EXPECT_EQ(spacer->GetPointCount(), 3);
  ExpectPoint(Point(spacer, 2), Model({12, 9, 6}));
  spacer->SetSubType(2);
  EXPECT_EQ(spacer->GetPointCount(), 2);
  EXPECT_EQ(spacer->GetPointData(2), nullptr);
}

class SpacerAngle : public SpacerTest {
 protected:
  SpacerAngle() : SpacerTest({0.3, 0.2, 0.25}) {}
};

TEST_F(SpacerAngle, ThreePointsGiveTheDistanceAndTheAngleAtTheThird) {
  TSpacer* spacer = Create(3, 0);
  ASSERT_NE(spacer, nullptr);
  MeasurePane& axial = scene.Pane(AXIAL);
  const Voxel start{6, 8, 6};
  const Voxel end{14, 8, 6};
  const Voxel vertex{10, 13, 6};
  axial.Click(Model(start));
  axial.Hover(Model(end));
  ExpectPoint(Point(spacer, 1), Model(end));
  axial.Click(Model(end));
  EXPECT_EQ(panel.activePoint, 2);  // the angle-point button is next
  EXPECT_EQ(spacer->GetInteractionMode(), TSpacer::kModePlacing);
  axial.Hover(Model(vertex));
  ExpectPoint(Point(spacer, 2), Model(vertex));
  axial.Click(Model(vertex));
  EXPECT_EQ(spacer->GetPlacedCount(), 3);
  EXPECT_EQ(spacer->GetInteractionMode(), 0);

  // Arms of (-1.2, -1.0) and (1.2, -1.0) mm: twice atan(1.2).
  const double degrees = 2 * std::atan(1.2) * 180 / M_PI;
  const QString angleText = QString::number(degrees, 'f', 1) + QChar(0x00B0);
  const QString distanceText = Millimetres(scene.volume.Mm(start, end));
  EXPECT_EQ(spacer->GetInfoBox()->GetLine(0), angleText);
  EXPECT_EQ(panel.results, QStringList({distanceText, angleText, "AXIAL", "AXIAL"}));
  panel.activePoint = 1;
  EXPECT_TRUE(scene.collection.UpdateSpacerPanelPoints());
  EXPECT_EQ(panel.activePoint, -1);  // all three placed: no button stays checked
}

}  // namespace
