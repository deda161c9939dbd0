// The 2D item collection as the views' client: picking its items (the 8-pixel rule, the view
// type and the slice), the right-click menu with its "Delete" question and "Always on top?",
// names and counters, the 100-item bound, the spacer's single instance and the creation modes.

#include <QMessageBox>
#include <QStringList>

#include "Item2DTestSupport.h"
#include "TSpacer.h"

namespace {

using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::MenuAnswer;
using scenetest::Point;

QMouseEvent Press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
  return QMouseEvent(QEvent::MouseButtonPress, QPointF(at), button, button, Qt::NoModifier);
}

class Item2DCollectionTest : public ::testing::Test {
 protected:
  Item2DCollectionTest() {
    distance = scene.DrawDistance(AXIAL, {6, 8, 6}, {14, 8, 6});
    EXPECT_NE(distance, nullptr);
  }

  Item2DScene scene;
  TDistance* distance = nullptr;
};

TEST_F(Item2DCollectionTest, PicksWithinEightPixelsInXAndY) {
  MeasurePane& pane = scene.Pane(AXIAL);
  const QPoint start = pane.At(Point(distance, 0));
  const struct {
    QPoint offset;
    bool hit;
  } cases[] = {{{0, 0}, true},  {{7, 0}, true},   {{-7, 7}, true}, {{0, -7}, true},
               {{8, 0}, false}, {{0, -8}, false}, {{7, 8}, false}, {{-8, -3}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x() << ", " << c.offset.y());
    QMouseEvent press = Press(start + c.offset);
    EXPECT_EQ(scene.collection.FindItemAt(&press, pane.widget), c.hit ? distance : nullptr);
    const double pos[2] = {double(start.x() + c.offset.x()), double(start.y() + c.offset.y())};
    EXPECT_EQ(distance->FindPoint(pos, pane.widget), c.hit ? 0 : -1);
  }
  // The middle of the line is no point: a distance is picked at its ends only.
  QMouseEvent middle = Press(pane.At(scene.volume.Model({10, 8, 6})));
  EXPECT_EQ(scene.collection.FindItemAt(&middle, pane.widget), nullptr);
}

TEST_F(Item2DCollectionTest, ShowsOnlyInItsViewTypeAndNearItsSlice) {
  MeasurePane& axial = scene.Pane(AXIAL);
  MeasurePane& coronal = scene.Pane(CORONAL);
  EXPECT_EQ(distance->IsShownIn(axial.widget), 1);
  EXPECT_EQ(distance->IsShownIn(coronal.widget), 0);

  // The slice moves away from the first point (model z 9): shown below one model unit only.
  const struct {
    double z;
    int shown;
  } slices[] = {{9.0, 1}, {9.95, 1}, {8.05, 1}, {10.05, 0}, {7.95, 0}, {12.0, 0}};
  for (const auto& s : slices) {
    SCOPED_TRACE(s.z);
    const double origin[3] = {10, 10, s.z};
    axial.widget->GetProvider()->SetOrigin(origin);
    EXPECT_EQ(distance->IsShownIn(axial.widget), s.shown);
  }
  const QPoint start = axial.At(Point(distance, 0));
  QMouseEvent press = Press(start);
  EXPECT_EQ(scene.collection.FindItemAt(&press, axial.widget), nullptr);

  // "Always on top?" shows it in every slice and view type.
  MenuAnswer menu("stayontop");
  const double origin[3] = {10, 10, 9};
  axial.widget->GetProvider()->SetOrigin(origin);
  axial.Click(start, Qt::RightButton);
  EXPECT_EQ(distance->IsStayOnTop(), 1);
  EXPECT_EQ(scene.collection.GetCount(), 1);
  EXPECT_EQ(distance->IsShownIn(coronal.widget), 1);
  const double far[3] = {10, 10, 14};
  axial.widget->GetProvider()->SetOrigin(far);
  EXPECT_EQ(distance->IsShownIn(axial.widget), 1);
}

TEST_F(Item2DCollectionTest, RightClickDeletionAsksFirst) {
  MeasurePane& pane = scene.Pane(AXIAL);
  const QPoint end = pane.At(Point(distance, 1));
  MenuAnswer menu("deleteobject");
  {
    vltest::MessageRecorder boxes(QMessageBox::No);
    pane.Click(end, Qt::RightButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Delete");
    EXPECT_EQ(boxes.Messages()[0].text, "Do you want to delete this object?");
    EXPECT_EQ(scene.collection.GetCount(), 1);
    EXPECT_EQ(distance->GetMenuChoice(), 0);
    EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  }
  {
    vltest::MessageRecorder boxes(QMessageBox::Yes);
    pane.Click(end, Qt::RightButton);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(scene.collection.GetCount(), 0);
    EXPECT_EQ(scene.services.removedBookmarks, QStringList{"Distance 1"});
    ASSERT_FALSE(scene.services.draws.empty());
    EXPECT_EQ(scene.services.draws.back(), pane.window.get());
  }
  // A right-click away from every item is not taken.
  QMouseEvent away = Press(pane.At(scene.volume.Model({10, 14, 6})), Qt::RightButton);
  EXPECT_EQ(scene.collection.ItemMousePress(&away, pane.widget, 0), nullptr);
}

TEST_F(Item2DCollectionTest, NamesCountPerKindAndTheSpacerStaysSingle) {
  EXPECT_EQ(scene.collection.AddObject(_ANGLE, 0)->GetName(), "Angle 1");
  EXPECT_EQ(scene.collection.AddObject(_DISTANCE, 0)->GetName(), "Distance 2");
  EXPECT_EQ(scene.services.addedNames, QStringList({"Distance 1", "Angle 1", "Distance 2"}));

  ASSERT_NE(scene.collection.AddObject(_SPACER, 2), nullptr);
  TObject3D* second = scene.collection.AddObject(_SPACER, 3);
  ASSERT_NE(second, nullptr);
  int spacers = 0;
  for (int i = 0; i < scene.collection.GetCount(); ++i) {
    spacers += scene.collection.GetItem(i)->GetName() == "Spacer" ? 1 : 0;
  }
  EXPECT_EQ(spacers, 1);  // the second replaced the first
  EXPECT_EQ(scene.collection.GetCount(), 4);
  EXPECT_EQ(second->GetName(), "Spacer");
  EXPECT_EQ(second->GetSubType(), 3);
  EXPECT_EQ(scene.collection.GetActiveItem(), second);
  EXPECT_EQ(scene.collection.GetSpacer(), second);
  EXPECT_EQ(scene.services.addedNames.size(), 3);  // the spacer is not listed

  // Kinds this collection does not make give nothing and use no number.
  for (TObjectType kind : {_NO_OBJECT, _IMPLANT, _NERVE, static_cast<TObjectType>(77)}) {
    EXPECT_EQ(scene.collection.AddObject(kind, 0), nullptr) << kind;
  }
  EXPECT_EQ(scene.collection.GetCount(), 4);
  EXPECT_EQ(scene.collection.GetDistancesAdded(), 2);
}

TEST_F(Item2DCollectionTest, TheHundredAndFirstItemIsRefused) {
  while (scene.collection.GetCount() < TObject3DCollection::kMaxItems) {
    ASSERT_NE(scene.collection.AddObject(_ANGLE, 0), nullptr);
  }
  const int angles = scene.collection.GetAnglesAdded();
  vltest::MessageRecorder boxes;
  EXPECT_EQ(scene.collection.AddObject(_ANGLE, 0), nullptr);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("at most 100"))
      << boxes.Messages()[0].text.toStdString();
  EXPECT_EQ(scene.collection.GetAnglesAdded(), angles);  // the number stays free

  // With the mouse: the press shows why and ends the tool.
  MeasurePane& pane = scene.Pane(AXIAL);
  scene.collection.SetMode(TItem2DCollection::kModeDistance);
  pane.Click(scene.volume.Model({9, 12, 6}));
  EXPECT_EQ(boxes.Messages().size(), 2u);
  EXPECT_EQ(scene.collection.GetCount(), TObject3DCollection::kMaxItems);
  EXPECT_EQ(scene.collection.GetMode(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  EXPECT_EQ(scene.collection.GetDistancesAdded(), 1);

  // Deleting one makes room again.
  ASSERT_TRUE(scene.collection.DeleteItemByPointer(distance));
  EXPECT_EQ(scene.collection.AddObject(_DISTANCE, 0)->GetName(), "Distance 2");
}

TEST_F(Item2DCollectionTest, ModesHintOpenTheToolbarAndSculptOnlyIn3D) {
  MeasurePane& pane = scene.Pane(AXIAL);
  const struct {
    int mode;
    bool toolbar;
    const char* hint;
  } modes[] = {
      {TItem2DCollection::kModeDistance, true,
       "Click to define the Start Point of the distance measurement."},
      {TItem2DCollection::kModeAngle, false, "Click to define the vertex of the Angle"},
      {TItem2DCollection::kModeAnnotation, true,
       "Click to define the Start of the annotation arrow."},
      {TItem2DCollection::kModePolygon, true,
       "Use left click to define the Surface (hold SHIFT key for freehand mode). Press Surface "
       "button to finish drawing!"},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    scene.services.measurementToolbars.clear();
    scene.collection.SetMode(m.mode);
    EXPECT_EQ(scene.services.measurementToolbars.size(), m.toolbar ? 1u : 0u);
    scene.services.status.clear();
    pane.Hover(scene.volume.Model({9, 12, 6}));
    EXPECT_EQ(scene.services.status.value(0), m.hint);
  }

  // Sculpting in an axial view: the press is taken and nothing is made.
  scene.collection.SetMode(TObject3DCollection::kModeSculptingPolygon);
  QMouseEvent press = Press(pane.At(scene.volume.Model({9, 12, 6})));
  EXPECT_EQ(scene.collection.ItemMousePress(&press, pane.widget, 0), &scene.collection);
  EXPECT_EQ(scene.collection.GetCount(), 1);

  // Without a creation mode an empty press is not taken, a hover over nothing neither.
  scene.collection.SetMode(0);
  EXPECT_EQ(scene.collection.ItemMousePress(&press, pane.widget, 0), nullptr);
  QMouseEvent move(QEvent::MouseMove, QPointF(press.pos()), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  EXPECT_EQ(scene.collection.ItemMouseMove(&move, pane.widget), nullptr);
}

TEST_F(Item2DCollectionTest, FinishSignalsByKind) {
  QStringList emitted;
  TItem2DCollection& c = scene.collection;
  QObject::connect(&c, &TItem2DCollection::finishAnnotation, [&] { emitted << "annotation"; });
  QObject::connect(&c, &TItem2DCollection::finishDistance, [&] { emitted << "distance"; });
  QObject::connect(&c, &TItem2DCollection::finishAngle, [&] { emitted << "angle"; });
  QObject::connect(&c, &TItem2DCollection::finishPoly, [&] { emitted << "poly"; });
  QObject::connect(&c, &TItem2DCollection::finishSculpting, [&] { emitted << "sculpting"; });
  for (TObjectType kind :
       {_ANNOTATION, _DISTANCE, _ANGLE, _POLYGON, _SCULPTING_POLYGON, _SPACER, _IMPLANT}) {
    c.ItemFinish(kind);
  }
  EXPECT_EQ(emitted, QStringList({"annotation", "distance", "angle", "poly", "sculpting"}));
}

TEST_F(Item2DCollectionTest, DrawsOnlyTheItemsOfTheView) {
  // A distance of the coronal pane is not drawn into the axial view, and drawing each view
  // with all items of both panes is sound.
  TDistance* coronal = scene.DrawDistance(CORONAL, {5, 10, 3}, {12, 10, 8});
  ASSERT_NE(coronal, nullptr);
  EXPECT_FALSE(coronal->HasView(scene.Pane(AXIAL).window.get()));
  EXPECT_EQ(coronal->GetOwnerWidget(), scene.Pane(CORONAL).widget);
  scene.Pane(AXIAL).widget->Draw(0);
  scene.Pane(CORONAL).widget->Draw(0);
  EXPECT_EQ(scene.collection.CountItemsInWindow(scene.Pane(AXIAL).window.get()), 1);
  EXPECT_EQ(scene.collection.CountItemsInWindow(scene.Pane(CORONAL).window.get()), 1);
}

}  // namespace
