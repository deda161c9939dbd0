// The floating tool-box shell (placement, geometry, accept and close, kept content) and the dock
// tool box (floating start, stored position, delete on close).

#include "GlobalSettings.h"
#include "KitTestSupport.h"
#include "TLanguageWidget.h"
#include "TToolBox.h"
#include "TVLButton.h"
#include "TVLStyleDialog.h"
#include "TVLToolBoxWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

// Checks the floating tool box from its placement to its deletion, then the dock variant. A
// TVLToolBoxWidget comes with a TVLStyleDialog frame that is the child of the given parent, while
// the box itself sits in the frame's content panel; sizes, titles and closing therefore go through
// the frame. Whether the two survive a close depends on SetKeepContent, which several tests call
// just to be able to look at them afterwards. The dock tests share the global settings store, so
// their fixture empties it before and after each test.
TEST(ToolBoxPlacement, CentredOnTheParentWithoutClamping) {
  struct Case {
    QSize parent;
    QSize box;
    // Each axis is treated by itself: {12, -1} uses x 12 as given and centres y alone. Zero is a
    // real position.
    QPoint at;  // -1 centres
    QPoint expected;
  };
  const Case cases[] = {
      {{1920, 1080}, {240, 270}, {-1, -1}, {840, 405}},
      {{1001, 600}, {241, 100}, {-1, 10}, {380, 10}},   // halves truncated apart: 500 - 120
      {{1001, 601}, {241, 101}, {-1, -1}, {380, 250}},
      {{300, 200}, {500, 400}, {-1, -1}, {-100, -100}},  // larger than its parent: left and above
      {{300, 200}, {501, 401}, {-1, -1}, {-100, -100}},
      {{1920, 1080}, {240, 270}, {12, -1}, {12, 405}},
      {{1920, 1080}, {240, 270}, {0, 0}, {0, 0}},
  };
  vltest::App();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parent.width() << "x" << c.parent.height() << " box " << c.box.width());
    QWidget parent;
    parent.resize(c.parent);
    auto* box = new TVLToolBoxWidget(&parent);
    // In the first row x is 960 - 120 = 840 and y is 540 - 135 = 405. For the 501 x 401 box in a
    // 300 x 200 parent, x is 150 - 250 = -100, and it is not pulled back to 0.
    box->ShowToolBox(c.box.width(), c.box.height(), c.at.x(), c.at.y());
    EXPECT_EQ(box->GetFrame()->geometry(), QRect(c.expected, c.box));
    // The parent is never shown, so isVisible() would be false; this asks whether the frame would
    // appear along with its parent.
    EXPECT_TRUE(box->GetFrame()->isVisibleTo(&parent));
    int w = 0, h = 0, x = 0, y = 0;
    // The values come out as width, height, x, y, while QRect takes the position first.
    box->GetFrameGeometry(w, h, x, y);
    EXPECT_EQ(QRect(x, y, w, h), QRect(c.expected, c.box));
  }
}

// Runs each row through the static calculation and through a live frame, so the two cannot drift
// apart.
TEST(ToolBoxPlacement, SetFrameGeometryKeepsWhatIsMinusOne) {
  const QRect current(100, 50, 240, 270);
  struct Case {
    int w, h, x, y;
    QRect expected;
  };
  // Only -1 means keep: the last row moves y from 50 to 0 and leaves x at 100.
  const Case cases[] = {
      {-1, 300, -1, -1, QRect(100, 50, 240, 300)},
      {-1, -1, 50, -1, QRect(50, 50, 240, 270)},
      {-1, -1, -1, -1, current},
      {320, 200, 10, 20, QRect(10, 20, 320, 200)},
      {500, -1, -1, 0, QRect(100, 0, 500, 270)},
  };
  vltest::App();
  QWidget parent;
  parent.resize(800, 600);
  auto* box = new TVLToolBoxWidget(&parent);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " " << c.h << " " << c.x << " " << c.y);
    EXPECT_EQ(TVLToolBoxWidget::ChangedGeometry(current, c.w, c.h, c.x, c.y), c.expected);
    // Every row starts again from the same rectangle, otherwise the kept values would come from
    // the row before.
    box->GetFrame()->setGeometry(current);
    box->SetFrameGeometry(c.w, c.h, c.x, c.y);
    EXPECT_EQ(box->GetFrame()->geometry(), c.expected);
    int w = 0, h = 0;
    box->GetFrameSize(w, h);
    EXPECT_EQ(QSize(w, h), c.expected.size());
  }
}

// The box is the frame's content and also lives inside it, so its setters are checked by reading
// the frame.
TEST(ToolBoxShell, SitsInItsFrameAndPassesItsSwitchesOn) {
  vltest::App();
  QWidget parent;
  auto* box = new TVLToolBoxWidget(&parent);
  TVLStyleDialog* frame = box->GetFrame();
  EXPECT_EQ(box->parentWidget(), frame->GetContentPanel());
  EXPECT_EQ(frame->parentWidget(), &parent);
  EXPECT_EQ(frame->GetContent(), box);
  EXPECT_EQ(box->GetTitle(), "Not set");
  EXPECT_TRUE(box->hasMouseTracking());
  box->SetTitle("RULER");
  EXPECT_EQ(frame->GetTitleLabel()->text(), "RULER");
  box->SetFrameResizable(false);
  EXPECT_FALSE(frame->resizable);
  box->SetMinimizeButtonVisible(true);
  EXPECT_FALSE(frame->GetMinimizeButton()->isHidden());

  EXPECT_FALSE(box->IsAccepted());
  // Calling this even with false keeps the frame from being deleted when it closes, so the box can
  // still be asked after acceptDialog().
  box->SetKeepContent(false);
  box->acceptDialog();
  EXPECT_TRUE(box->IsAccepted());
  // Closing takes back the accepted state, so an owner has to read it before calling
  // closeWidget().
  box->closeWidget();
  EXPECT_FALSE(box->IsAccepted());
}

// There are three outcomes: not set, frame and box both go on closing; false, both stay but the
// box dies with its frame; true, the box outlives even the frame.
TEST(ToolBoxShell, ClosingDeletesUnlessTheContentIsKept) {
  vltest::App();
  QWidget parent;
  parent.resize(600, 400);
  parent.show();
  struct Case {
    const char* name;
    int keep;  // -1: SetKeepContent not called
    // Lambdas without captures convert to a plain function pointer, so each row can carry its own
    // way of closing.
    void (*end)(TVLToolBoxWidget*);
  };
  const Case cases[] = {
      {"close", -1, [](TVLToolBoxWidget* b) { b->close(); }},
      {"accept", -1, [](TVLToolBoxWidget* b) { b->acceptDialog(); }},
      {"reject", -1, [](TVLToolBoxWidget* b) { b->rejectDialog(); }},
      {"close, kept", 0, [](TVLToolBoxWidget* b) { b->close(); }},
      {"reject, kept with content", 1, [](TVLToolBoxWidget* b) { b->rejectDialog(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<TVLToolBoxWidget> box = new TVLToolBoxWidget(&parent);
    QPointer<TVLStyleDialog> frame = box->GetFrame();
    if (c.keep >= 0) box->SetKeepContent(c.keep == 1);
    box->ShowToolBox(200, 150, -1, -1);
    ASSERT_TRUE(frame->isVisible());
    c.end(box);
    // The deletion is queued by the close, so the guarded pointers are meaningful only after this.
    kittest::FlushDeletes();
    EXPECT_EQ(frame.isNull(), c.keep < 0);
    EXPECT_EQ(box.isNull(), c.keep < 0);
    if (frame) {
      EXPECT_FALSE(frame->isVisible());
      // A kept tool box can be reused: the same call brings the hidden frame back.
      box->ShowToolBox(200, 150, -1, -1);  // shown again
      EXPECT_TRUE(frame->isVisible());
      delete frame;
      // With keep set the tool box survives its frame, without parent.
      EXPECT_EQ(box.isNull(), c.keep == 0);
      if (box) {
        EXPECT_EQ(box->parent(), nullptr);
      }
      // Null by now in the false case, where delete does nothing; in the true case the box has no
      // owner left but the test.
      delete box;
    }
  }
}

TEST(ToolBoxShell, AModalFrameReturnsOnlyWhenDone) {
  vltest::App();
  QWidget parent;
  parent.resize(600, 400);
  parent.show();
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal);
    auto* box = new TLanguageWidget(&parent);
    box->SetKeepContent(false);
    TVLStyleDialog* frame = box->GetFrame();
    if (modal) frame->setWindowModality(Qt::ApplicationModal);
    bool ended = false;
    bool shownMeanwhile = false;
    // The timer can fire only while events are processed. In the modal pass that happens inside
    // ShowToolBox, so the callback is what lets that call return.
    QTimer::singleShot(20, [&] {
      shownMeanwhile = frame->isVisible();
      box->acceptDialog();
      ended = true;
    });
    box->ShowToolBox(200, 100, -1, -1);
    // The modal call came back after the callback had run to its end; the other one returned
    // before any timer event was handled.
    EXPECT_EQ(ended, modal);
    if (modal) {
      EXPECT_TRUE(shownMeanwhile);
      // The frame was set to ApplicationModal above, but after showing it is modal for its window
      // only.
      EXPECT_EQ(frame->windowModality(), Qt::WindowModal);
      EXPECT_EQ(frame->result(), QDialog::Accepted);
    } else {
      EXPECT_TRUE(frame->isVisible());
      // The callback holds references to locals of this loop pass, so it has to run before the
      // pass ends.
      vltest::ProcessUntil([&ended] { return ended; });
    }
    EXPECT_TRUE(box->IsAccepted());
    delete frame;
  }
}

// Opens the settings store and clears it on both sides of a test, so stored positions do not leak
// from one test to the next.
class DockToolBoxTest : public ::testing::Test {
 protected:
  DockToolBoxTest() {
    vltest::App();
    GlobalSettingsOpen();
    GlobalSettings()->clear();
  }
  ~DockToolBoxTest() override {
    GlobalSettings()->clear();
    CloseGlobalSettings();
  }
};

TEST_F(DockToolBoxTest, StartsFloatingInTheRightAreaAndDeletesOnClose) {
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  // On the heap, because the dock deletes itself when closed; the guarded pointer shows that it
  // did.
  QPointer<TToolBox> dock = new TToolBox(&window);
  EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
  EXPECT_TRUE(dock->isFloating());
  EXPECT_EQ(dock->widget(), dock->GetContent());
  EXPECT_FALSE(dock->GetContent()->isHidden());
  EXPECT_TRUE(dock->testAttribute(Qt::WA_DeleteOnClose));
  dock->ShowAtStoredPosition();
  EXPECT_TRUE(dock->isVisible());
  EXPECT_TRUE(dock->close());
  kittest::FlushDeletes();
  EXPECT_TRUE(dock.isNull());

  TToolBox alone;  // no window: nothing to dock into
  EXPECT_TRUE(alone.isFloating());
  EXPECT_FALSE(alone.isVisible());
}

// The left value decides whether a stored position counts at all. With top 80 alone the dock stays
// at (33, 44); with left 120 alone it moves and the missing top becomes 0.
TEST_F(DockToolBoxTest, ShowsAtThePositionStoredUnderItsTitle) {
  struct Case {
    const char* name;
    int left;  // -1: not stored
    int top;   // -1: not stored
    QPoint expected;
  };
  const QPoint start(33, 44);
  const Case cases[] = {
      {"nothing stored", -1, -1, start},
      {"only the top stored", -1, 80, start},
      {"left without top", 120, -1, {120, 0}},
      {"both", 120, 80, {120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the left value of one row would still be there for the next.
    GlobalSettings()->clear();
    if (c.left >= 0) WriteSettingInt("BONE REMOVAL", "Left", c.left);
    if (c.top >= 0) WriteSettingInt("BONE REMOVAL", "Top", c.top);
    TToolBox dock;
    // The title is the settings group the position is read from, so it has to be set before
    // ShowAtStoredPosition().
    dock.setWindowTitle("BONE REMOVAL");
    dock.move(start);
    dock.ShowAtStoredPosition();
    EXPECT_TRUE(dock.isVisible());
    EXPECT_EQ(dock.pos(), c.expected);
  }
}

}  // namespace
