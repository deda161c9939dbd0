// The context menu of a planning object (its actions by kind and layout, the menu choice) and
// the colour dialog.

#include "SceneTestSupport.h"

#include <QColorDialog>

namespace {

using scenetest::FakePlannerServices;
using scenetest::MenuAnswer;
using scenetest::TestItem;

// Drives the context menu and the colour dialog without a user: each test builds clicks with
// Click, hands them straight to the item and reads back the choice or colour. MenuAnswer, or a
// runner set in TModalRunner, takes the place of the blocking menu or dialog, so it must be in
// place before the item is called. The fixture's services supply the layout that decides which
// actions are built.
class ObjectMenu : public ::testing::Test {
 protected:
  // The local and global positions differ, so a menu opened at the local one would show. The
  // fractions lie on both sides of one half: cutting them off would give (105, 207), not (105,
  // 208).
  static QMouseEvent Click(Qt::MouseButton button) {
    return QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(105.4, 207.6), button,
                       button, Qt::NoModifier);
  }

  scenetest::WithApp app;
  FakePlannerServices services;
};

TEST_F(ObjectMenu, OnlyARightClickOnANonSpacerOpensTheMenu) {
  MenuAnswer menu("deleteobject");
  TestItem item;
  QMouseEvent left = Click(Qt::LeftButton);
  EXPECT_EQ(item.ContextMenuEvent(&left, nullptr), 0);
  TestItem spacer(4, _SPACER);
  QMouseEvent right = Click(Qt::RightButton);
  EXPECT_EQ(spacer.ContextMenuEvent(&right, nullptr), 0);
  EXPECT_EQ(menu.shown, 0);

  QPoint shownAt;
  // The lambda writes to a local of this test, so the previous runner has to be put back before
  // the test ends. Returning nullptr means that no action was chosen, hence the answer 0 below.
  const auto previous = TModalRunner::SetMenuRunner([&](QMenu&, const QPoint& at) {
    shownAt = at;
    return nullptr;
  });
  EXPECT_EQ(item.ContextMenuEvent(&right, nullptr), 0);
  EXPECT_EQ(shownAt, QPoint(105, 208));  // the global position, rounded
  TModalRunner::SetMenuRunner(previous);
}

TEST_F(ObjectMenu, ActionsByKindAndLayout) {
  struct Case {
    const char* name;
    int kind;
    int layout;
    QStringList texts;
  };
  const Case cases[] = {
      {"any object", _DISTANCE, 0, {"Delete Object"}},
      {"implant", _IMPLANT, 0, {"Delete Implant"}},
      {"tooth", _TOOTH, 0, {"Delete Tooth"}},
      {"nerve", _NERVE, 0, {"Delete Nerve", "Edit Nerve"}},
      {"nerve while editing nerves", _NERVE, 17, {"Delete Nerve", "Delete Point"}},
      {"panoramic curve", _CPR_CURVE, 0, {"Delete Object"}},
      {"panoramic curve while drawing it", _CPR_CURVE, 16, {"Delete Object", "Delete Point"}},
      {"plain curve", _CURVE, 5, {"Delete Object", "Delete Point"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the event, because the actions are built from the layout current at that moment.
    services.layoutType = c.layout;
    MenuAnswer menu("");
    TestItem item(4, c.kind);
    QMouseEvent right = Click(Qt::RightButton);
    item.ContextMenuEvent(&right, nullptr);
    item.ContextMenuEvent(&right, nullptr);  // built twice: the same actions, not more
    EXPECT_EQ(menu.offered, c.texts);
    EXPECT_TRUE(item.GetContextMenu()->styleSheet().startsWith("QMenu { background-color: black;"));
  }
}

TEST_F(ObjectMenu, TheChosenActionSetsTheMenuChoice) {
  struct Case {
    const char* data;
    int choice;
  };
  // Under this layout a nerve offers Delete Nerve and Delete Point. So "deletepoint" can be
  // chosen, while "editnerve" is not on offer and leaves the choice at 0.
  services.layoutType = 17;
  for (const Case c :
       {Case{"deleteobject", 1}, Case{"deletepoint", 2}, Case{"editnerve", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.data);
    MenuAnswer menu(c.data);
    // A new item for each case, so no choice carries over from the case before.
    TestItem nerve(4, _NERVE);
    QMouseEvent right = Click(Qt::RightButton);
    EXPECT_EQ(nerve.ContextMenuEvent(&right, nullptr), c.choice);
    EXPECT_EQ(nerve.GetMenuChoice(), c.choice);
  }
}

TEST_F(ObjectMenu, ActionsOfOtherOriginAreIgnored) {
  TestItem item;
  // Matching text and data are not enough for popupTriggered to accept an action.
  QAction stray("Delete Object");
  stray.setData("deleteobject");  // no object pointer
  item.popupTriggered(&stray);
  item.popupTriggered(nullptr);
  EXPECT_EQ(item.GetMenuChoice(), 0);
}

TEST_F(ObjectMenu, ColourDialogFollowsLiveAndCancelRestores) {
  struct Case {
    int result;
    QColor expected;
  };
  const QColor original(246, 170, 51, 255);
  for (const Case& c : {Case{QDialog::Rejected, original}, Case{QDialog::Accepted, Qt::blue}}) {
    SCOPED_TRACE(c.result);
    TestItem item;
    QColor seenLive;
    const auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
      // Holds only while ChooseColor passes a QColorDialog to the runner; the cast itself checks
      // nothing.
      auto& colours = static_cast<QColorDialog&>(dialog);
      EXPECT_EQ(colours.currentColor(), original);
      colours.setCurrentColor(Qt::blue);
      // Read while the dialog still counts as open, so it shows the live change and not the final
      // result.
      seenLive = item.GetColor();
      return c.result;
    });
    item.ChooseColor();
    // Put back before the ASSERT below, which would leave the test early and keep a runner that
    // refers to dead locals.
    TModalRunner::SetDialogRunner(previous);
    EXPECT_EQ(seenLive, QColor(Qt::blue));
    EXPECT_EQ(item.GetColor(), c.expected);
    ASSERT_FALSE(services.draws.empty());
    EXPECT_EQ(services.draws.back(), nullptr);
  }
}

}  // namespace
