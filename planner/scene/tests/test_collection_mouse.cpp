// The mouse path from a real 2D view (QTest events) through a collection to its objects: picking
// and dragging the active object, hover dispatch, the placement modes, and the right-click
// deletion with its "Delete" question.

#include "SceneTestSupport.h"

#include <QMessageBox>

namespace {

using scenetest::CollectionClient;
using scenetest::FakePlannerServices;
using scenetest::MenuAnswer;
using scenetest::Pixel;
using scenetest::SendMove;
using scenetest::TestCollection;
using scenetest::TestItem;
using scenetest::TestVolume;
using scenetest::ViewPane;

// The order of the members matters: the pane is built from the volume, and the client holds
// pointers to the collection and the services. The widget passes its mouse events to the client,
// which hands them to the collection.
class CollectionMouse : public ::testing::Test {
 protected:
  CollectionMouse() : pane(volume.Get()), client(&collection, &services) {
    pane.widget->AddClient(&client);
    // The cast is unchecked and relies on TestCollection making TestItem objects, whose counters
    // and switches the tests read and set.
    item = static_cast<TestItem*>(collection.AddObject(_DISTANCE, 0));
    item->Put(0, 10, 12, 4);
    item->Put(1, 20, 12, 4);
    // Without this the item would belong to no window, and the collection would not offer it the
    // events of this pane.
    item->AddView(pane.window.get());
  }

  TestVolume volume;
  FakePlannerServices services;
  ViewPane pane;
  TestCollection collection;
  CollectionClient client;
  TestItem* item = nullptr;
};

TEST_F(CollectionMouse, DraggingAPointMovesItWithTheMouse) {
  // Point 1 lies 10 model units, or 40 pixels, to the right of point 0, so a press here cannot be
  // mistaken for one on the other point.
  const QPoint start = Pixel(pane.Screen(item->GetPointData(1)));
  QTest::mousePress(pane.widget, Qt::LeftButton, Qt::NoModifier, start);
  EXPECT_EQ(collection.GetActiveItem(), item);
  EXPECT_EQ(item->GetActivePoint(), 1);

  SendMove(pane.widget, start + QPoint(4, 0), Qt::LeftButton);
  // Both offsets are measured from the press. The point must end 12 pixels from its start, not 16
  // as it would if the 4 pixels of the first move were added again.
  SendMove(pane.widget, start + QPoint(12, -8), Qt::LeftButton);
  EXPECT_EQ(item->moves, 2);
  // 4 pixels per model unit: 12 right and 8 up are 3 units in x and -2 in y.
  EXPECT_NEAR(item->GetPointData(1)[0], 23, 1e-9);
  // Screen y grows downwards, so 8 pixels up make 12 - 2 = 10.
  EXPECT_NEAR(item->GetPointData(1)[1], 10, 1e-9);
  EXPECT_NEAR(item->GetPointData(1)[2], 4, 1e-9);
  EXPECT_NEAR(item->GetPointData(0)[0], 10, 1e-9);

  QTest::mouseRelease(pane.widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(12, -8));
  EXPECT_EQ(item->releases, 1);
  // The release ends the drag completely: with the active item and the interaction mode cleared,
  // later moves count as hovering again.
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
  EXPECT_EQ(item->GetInteractionMode(), 0);
}

TEST_F(CollectionMouse, APressAwayFromEveryItemIsNotTaken) {
  // 40 pixels below point 0 is 10 model units away. Both points have the same y, so the spot is
  // clear of the line between them too.
  const QPoint away = Pixel(pane.Screen(item->GetPointData(0))) + QPoint(0, 40);
  QTest::mousePress(pane.widget, Qt::LeftButton, Qt::NoModifier, away);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
  EXPECT_EQ(item->presses, 0);
  QTest::mouseRelease(pane.widget, Qt::LeftButton, Qt::NoModifier, away);
}

// Three items are in the table, in this order: one in this window that declines, one in another
// window that would accept, and one in this window that accepts. The order shows that a refusal
// passes the move on.
TEST_F(CollectionMouse, HoverGoesToTheFirstItemOfThisWindowThatTakesIt) {
  ViewPane other(volume.Get(), CORONAL);
  auto* stranger = static_cast<TestItem*>(collection.AddObject(_ANGLE, 0));
  stranger->AddView(other.window.get());
  stranger->takesHover = 1;
  auto* taker = static_cast<TestItem*>(collection.AddObject(_ANGLE, 0));
  taker->AddView(pane.window.get());
  taker->takesHover = 1;

  SendMove(pane.widget, QPointF(50, 50), Qt::NoButton);
  EXPECT_EQ(item->moves, 1);      // asked, did not take it
  EXPECT_EQ(stranger->moves, 0);  // another window
  EXPECT_EQ(taker->moves, 1);
  EXPECT_EQ(services.mouseHandled, 1);

  // With the left button held alone nobody is asked.
  SendMove(pane.widget, QPointF(52, 50), Qt::LeftButton);
  EXPECT_EQ(taker->moves, 1);
  // The flag describes the latest move only, so a move that nobody takes puts it back to 0.
  EXPECT_EQ(services.mouseHandled, 0);

  // A move another collection already took is not offered again.
  services.mouseHandled = 1;
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(collection.ItemMouseMove(&move, pane.widget), nullptr);
  EXPECT_EQ(taker->moves, 1);
}

TEST_F(CollectionMouse, ToothPlacementShowsThePendingName) {
  collection.SetMode(TObject3DCollection::kModeToothPlacement);
  collection.SetPendingNames({"36", "37"});
  // The index counts from 0, so 1 picks "37" from the two names.
  collection.SetPendingIndex(1);
  // Starts from a different shape, so that the arrow found below must have been set by the move.
  pane.widget->setCursor(Qt::CrossCursor);
  SendMove(pane.widget, QPointF(30, 30), Qt::NoButton);
  EXPECT_EQ(services.status.value(0), "Click to Add Tooth: 37");
  EXPECT_EQ(pane.widget->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(services.mouseHandled, 1);

  // Index 2 equals the length of the list. The message then leaves out the name instead of reading
  // past the end.
  collection.SetPendingIndex(2);  // past the list
  SendMove(pane.widget, QPointF(31, 30), Qt::NoButton);
  EXPECT_EQ(services.status.value(1), "Click to Add Tooth");
  // In this mode the collection handles the move itself, and the item under it is not asked at
  // all.
  EXPECT_EQ(item->moves, 0);
}

TEST_F(CollectionMouse, ImplantPlacementPreviewsAtTheMouse) {
  collection.SetMode(TObject3DCollection::kModeImplantPlacement);
  // Fractions on both sides of one half show that the position is rounded and not cut off: 40.4
  // becomes 40 and 61.6 becomes 62.
  SendMove(pane.widget, QPointF(40.4, 61.6), Qt::NoButton);
  double preview[2];
  collection.GetPreviewPosition(preview);
  EXPECT_EQ(preview[0], 40);
  EXPECT_EQ(preview[1], 62);
  // The order counts as well: the request with a null window comes first, the one for this window
  // second.
  const std::vector<TPresenterWindow*> draws{nullptr, pane.window.get()};
  EXPECT_EQ(services.draws, draws);
  // The preview flag must be back at 0 once the move is done, or later drawing would still count
  // as a preview.
  EXPECT_EQ(collection.IsPreviewDrawing(), 0);
}

TEST_F(CollectionMouse, FindItemAtNeedsAnImage) {
  TWidget2D bare;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_EQ(collection.FindItemAt(&press, &bare), nullptr);
  const QPoint onPoint = Pixel(pane.Screen(item->GetPointData(0)));
  // The offset puts the press half a pixel from the rounded position, so picking has to work with
  // fractional coordinates.
  QMouseEvent hit(QEvent::MouseButtonPress, QPointF(onPoint) + QPointF(0.3, -0.4), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(collection.FindItemAt(&hit, pane.widget), item);
  item->SetVisible(0);
  EXPECT_EQ(collection.FindItemAt(&hit, pane.widget), nullptr);
}

TEST_F(CollectionMouse, RightClickDeletionAsksFirst) {
  const QPoint onPoint = Pixel(pane.Screen(item->GetPointData(0)));
  // Lives through both blocks and picks the same menu entry each time, hence the total of 2 at the
  // end. The message recorders are local to the blocks because each gives a different answer.
  MenuAnswer menu("deleteobject");
  {
    vltest::MessageRecorder boxes(QMessageBox::No);
    QTest::mousePress(pane.widget, Qt::RightButton, Qt::NoModifier, onPoint);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    const vl::MessageRequest& question = boxes.Messages()[0];
    EXPECT_EQ(question.kind, vl::MessageKind::Question);
    EXPECT_EQ(question.title, "Delete");
    EXPECT_EQ(question.text, "Do you want to delete this object?");
    EXPECT_EQ(question.buttons, int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(collection.GetCount(), 1);
    EXPECT_EQ(item->GetMenuChoice(), 0);  // the next right-click starts clean
    QTest::mouseRelease(pane.widget, Qt::RightButton, Qt::NoModifier, onPoint);
  }
  {
    vltest::MessageRecorder boxes(QMessageBox::Yes);
    // Answering Yes destroys the object, so item is not used after this press, and the checks go
    // through the collection and the services.
    QTest::mousePress(pane.widget, Qt::RightButton, Qt::NoModifier, onPoint);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(collection.GetCount(), 0);
    EXPECT_EQ(collection.GetActiveItem(), nullptr);
    ASSERT_FALSE(services.draws.empty());
    EXPECT_EQ(services.draws.back(), pane.window.get());
  }
  EXPECT_EQ(menu.shown, 2);
}

TEST_F(CollectionMouse, ClosingTheMenuWithoutAChoiceAsksNothing) {
  const QPoint onPoint = Pixel(pane.Screen(item->GetPointData(0)));
  MenuAnswer menu("");
  // The recorder would answer Yes, so a question asked by mistake would show up twice: as a
  // recorded message and as a missing object.
  vltest::MessageRecorder boxes(QMessageBox::Yes);
  QTest::mousePress(pane.widget, Qt::RightButton, Qt::NoModifier, onPoint);
  EXPECT_EQ(menu.shown, 1);
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_EQ(collection.GetCount(), 1);
}

}  // namespace
