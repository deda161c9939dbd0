// The pick tool's object menu: the entries of each CAD mode, and each entry running its command
// on the object the menu was opened for.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xObjectMenu.h"
#include "xPickWidget.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Fills menus for the different CAD modes, compares their entries, and triggers entries to see
// which object changes. The state's target index ties the two together: it says which document
// object a triggered entry acts on. The first test sets the target by hand, while the second lets
// the pick tool set it, open the menu and clear it again.
QStringList Texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) texts << action->text();
  return texts;
}

TEST(ObjectMenu, EntriesByModeRunTheirCommandOnTheTarget) {
  vltest::App();
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  // A second object at index 0, so that a command run on the wrong target would show.
  auto other = std::make_shared<xMeshLabel>("other", 0, doc.NextObjectId(), nullptr, false);
  auto mesh = std::make_shared<xMeshLabel>("mesh", 0, doc.NextObjectId(), nullptr, false);
  // Put straight into the list, so the undo groups counted at the end come from the menu entries.
  doc.GetObjects() = {other, mesh};

  struct Case {
    int mode;
    QStringList texts;
  };
  const std::vector<Case> cases = {{3, {"Toggle Transparency", "Hide Object"}},
                                   {6, {"Wireframe", "Flat", "Shading"}},
                                   {7, {"Wireframe", "Flat", "Shading"}},
                                   {9, {"Wireframe", "Flat", "Shading"}},
                                   {1, {}},
                                   {0, {}}};
  for (const Case& c : cases) {
    QMenu menu;
    // The return value tells whether the mode has any entries.
    EXPECT_EQ(FillObjectMenu(menu, c.mode, runtime.state.get()), !c.texts.isEmpty()) << c.mode;
    EXPECT_EQ(Texts(menu), c.texts) << c.mode;
  }

  QMenu reconstruction;
  FillObjectMenu(reconstruction, 3, runtime.state.get());
  // Set after the menu was filled: the entry looks up the target when it is triggered. It is set
  // again before every further entry.
  runtime.state->SetTarget(1);
  reconstruction.actions()[1]->trigger();
  EXPECT_FALSE(mesh->IsVisible());
  EXPECT_TRUE(other->IsVisible());
  runtime.state->SetTarget(1);
  reconstruction.actions()[0]->trigger();
  EXPECT_DOUBLE_EQ(mesh->GetOpacity(), 0.5);

  QMenu editing;
  FillObjectMenu(editing, 7, runtime.state.get());
  for (int entry : {0, 1, 2}) {
    runtime.state->SetTarget(1);
    editing.actions()[entry]->trigger();
    EXPECT_EQ(mesh->GetRepresentation(), std::vector<TRepresentation>({kRepresentationEdges, kRepresentationFlat,
                                                                       kRepresentationSmooth})[size_t(entry)]);
  }
  // Hide, transparency and three representations make five groups; index 2 is the first of the
  // representations.
  EXPECT_EQ(runtime.undo->GetGroupCount(), 5);
  EXPECT_EQ(runtime.undo->GetGroup(2)->GetName(), "Representation");
}

TEST(ObjectMenu, ThePickToolOpensItForTheObject) {
  vltest::App();
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  auto mesh = std::make_shared<xMeshLabel>("mesh", 0, doc.NextObjectId(), nullptr, false);
  doc.GetObjects() = {mesh};
  xPickWidget pick;

  doc.SetMode(1);
  EXPECT_FALSE(pick.OpenObjectMenu(0, QPoint(10, 10))) << "no entries in the guide mode";
  EXPECT_EQ(runtime.state->GetTarget(), -1);

  // The open menu: choose "Hide Object".
  doc.SetMode(3);
  // Queued before the menu opens, because the call below returns only after the menu has closed;
  // the timer fires while it is open.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->actions()[1]->trigger();
    // Triggering an action from code does not close the popup, so it is closed here to let the
    // call return.
    menu->close();
  });
  EXPECT_TRUE(pick.OpenObjectMenu(0, QPoint(10, 10)));
  EXPECT_FALSE(mesh->IsVisible());
  EXPECT_EQ(runtime.state->GetTarget(), -1);
}

}  // namespace
