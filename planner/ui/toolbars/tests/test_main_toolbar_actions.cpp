// The main toolbar's view and tool slots on a real planner window: what each forwards to the 2D
// item collection, the view controls and the settings, the question before every annotation is
// deleted, and the bookmark submenu's entries.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TButton.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TItem2DCollection.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace {

using MainToolbarActions = vltest::LayoutSwitchTest;

// Calls the slots through member pointers and emits the finished signals by hand, so the wiring
// between toolbar and collection is checked without drawing anything. Each row ties a button to
// its slot, the mode expected in the collection and the signal that ends that tool.
TEST_F(MainToolbarActions, ToolButtonsSetTheDrawModeAndFinishingLiftsThem) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  ASSERT_NE(items, nullptr);
  struct Case {
    TButton* button;
    void (TMainToolbar::*slot)(bool);
    int mode;
    void (TItem2DCollection::*finished)();
  } const cases[] = {
      {bar->btnAnnotate, &TMainToolbar::openAnnotation, 1, &TItem2DCollection::finishAnnotation},
      {bar->btnMeasureDistance, &TMainToolbar::openRuler, 2, &TItem2DCollection::finishDistance},
      {bar->btnMeasureAngle, &TMainToolbar::openAngle, 3, &TItem2DCollection::finishAngle},
      {bar->btnMeasureSurface, &TMainToolbar::openPoly, 4, &TItem2DCollection::finishPoly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(c.button, nullptr);
    (bar->*c.slot)(true);
    EXPECT_EQ(items->GetMode(), c.mode);
    (bar->*c.slot)(false);
    // Switching a tool off must bring the collection back to 0, the mode with no tool active,
    // before the next row starts.
    EXPECT_EQ(items->GetMode(), 0);
    // A finished item lifts its own button and no other.
    for (const Case& other : cases) other.button->setChecked(true);
    // All four buttons are down at this point, so a handler that lifts the wrong button, or more
    // than one, shows up. For the row with mode 2, btnMeasureDistance must be up afterwards and
    // the other three still down.
    emit(items->*c.finished)();
    for (const Case& other : cases) EXPECT_EQ(other.button->isChecked(), other.button != c.button);
    // Lifts the three buttons still down, so the next row does not inherit them.
    for (const Case& other : cases) other.button->setChecked(false);
  }
}

// A click on either button swaps the pair, even when the clicked button is already down. The first
// row therefore presses btnCursorRotate and expects window level, and the second presses it again
// and expects the cursor back. The rows depend on their order, since each starts from the state
// the previous click left.
TEST_F(MainToolbarActions, CursorAndWindowLevelStayAnExclusivePair) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(bar->btnCursorRotate, nullptr);
  ASSERT_NE(bar->btnChangeWL, nullptr);
  const struct {
    TButton* clicked;
    bool windowLevel;
  } clicks[] = {{bar->btnCursorRotate, true}, {bar->btnCursorRotate, false}, {bar->btnChangeWL, true},
                {bar->btnChangeWL, false}, {bar->btnChangeWL, true}, {bar->btnCursorRotate, false}};
  for (const auto& c : clicks) {
    c.clicked->click();
    // Unequal check states mean exactly one of the two is down; both up or both down fails.
    EXPECT_NE(bar->btnCursorRotate->isChecked(), bar->btnChangeWL->isChecked());
    EXPECT_EQ(bar->btnChangeWL->isChecked(), c.windowLevel);
    // The button state alone is not enough: the contrast control in the 3D collection has to be
    // enabled and disabled along with it.
    TControl3D* contrast = controls->GetControl(_CONTRAST_CONTROL);
    ASSERT_NE(contrast, nullptr);
    EXPECT_EQ(contrast->IsEnabled() != 0, c.windowLevel);
  }
}

// Each mode in the table differs from the one before it, so a slot that does nothing is caught
// from the second row on by the value its predecessor left.
TEST_F(MainToolbarActions, CrosshairTypeReachesEveryCrossAndIsRemembered) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  ASSERT_NE(controls, nullptr);
  const struct {
    void (TMainToolbar::*slot)();
    int mode;
  } cases[] = {{&TMainToolbar::hideCoordinates, 1},
               {&TMainToolbar::normalCoordinates, 0},
               {&TMainToolbar::showCoordinates, 2},
               {&TMainToolbar::smallCoordinates, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    (bar->*c.slot)();
    int crosses = 0;
    for (int i = 0; i < controls->GetCount(); ++i) {
      TObject3D* control = controls->GetItem(i);
      // The collection can hold empty slots and unrelated controls. Both accepted types must be
      // TCoordinateSystem objects, which the cast below insists on.
      if (!control || (control->GetType() != _CURSOR_CROSS && control->GetType() != _DENTAL_CONTROL)) continue;
      auto* cross = dynamic_cast<TCoordinateSystem*>(control);
      ASSERT_NE(cross, nullptr);
      EXPECT_EQ(cross->GetDisplayMode(), c.mode);
      ++crosses;
    }
    // Without this the test would pass when the loop found no cross to compare.
    EXPECT_GT(crosses, 0);
    // The fallback of -1 is not one of the four modes, so a setting that was not written cannot
    // pass as a match.
    EXPECT_EQ(ReadSettingInt("coordinateSystem", "displayMode", -1), c.mode);
  }
}

// Deleting every annotation and measurement is asked first; only Yes deletes.
TEST_F(MainToolbarActions, DeleteAnnotationsAsksBeforeDeletingAll) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  // The question comes up only when there is something to delete, so two objects of different
  // types are put in first.
  ASSERT_NE(items->AddObject(_ANGLE, 0), nullptr);
  ASSERT_NE(items->AddObject(_DISTANCE, 0), nullptr);
  const int count = items->GetCount();
  vltest::MessageRecorder boxes(QMessageBox::No);
  // A measuring tool is left active on purpose, to show below that pressing delete ends it.
  bar->btnMeasureDistance->setChecked(true);
  items->SetMode(2);
  bar->btnDeleteAnnotations->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("delete all annotations and measurements"));
  EXPECT_EQ(items->GetCount(), count) << "declined: nothing deleted";
  // The mode drops to 0 although the answer was No: declining protects the objects, not the active
  // tool.
  EXPECT_EQ(items->GetMode(), 0);

  // The same recorder goes on collecting, so the total below is the declined question plus this
  // one.
  boxes.SetAnswer(QMessageBox::Yes);
  bar->btnDeleteAnnotations->click();
  EXPECT_EQ(boxes.Messages().size(), 2u);
  // Counts objects that are present and not flagged as deleted instead of trusting GetCount(),
  // because a deleted object may still occupy its slot.
  int live = 0;
  for (int i = 0; i < items->GetCount(); ++i)
    if (items->GetItem(i) && !items->GetItem(i)->IsDeleted()) ++live;
  EXPECT_EQ(live, 0);

  // With nothing left there is nothing to ask.
  bar->btnDeleteAnnotations->click();
  EXPECT_EQ(boxes.Messages().size(), 2u);
}

TEST_F(MainToolbarActions, BookmarkMenuListsViewBookmarksAndDeletesOnYes) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  // Turns the menu into a list of texts with "-" for a separator, so one comparison covers
  // entries, order and separators. The menu is read anew on each call, which makes the lambda
  // usable after a rebuild.
  const auto entries = [bar] {
    QStringList texts;
    for (QAction* action : bar->BookmarksMenu()->actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
  };
  bar->UpdateBookmarkMenu();
  // With no view bookmarks the leading separator stays, followed by the two fixed entries.
  EXPECT_EQ(entries(), QStringList({"-", "Save Bookmark", "-", "Delete Bookmark"}));

  vltest::MessageRecorder boxes(QMessageBox::Yes);
  ASSERT_EQ(frmmainform->AddBookmark("Front"), 1);
  // A bookmark with bookType 1 belongs in the measurements menu. It is appended straight to the
  // manager, so neither menu knows of it until the signal below triggers the rebuild.
  TLayoutBookmark measurement;
  measurement.stateId = "Distance 1";
  measurement.bookType = 1;
  manager->bookmarks.append(measurement);
  emit bar->btnSave->buttonEnterSignal();  // the window rebuilds both submenus
  EXPECT_EQ(entries(), QStringList({"Front", "-", "Save Bookmark", "-", "Delete Bookmark"}));
  ASSERT_EQ(bar->FindMeasurementsMenu()->actions().size(), 1);
  EXPECT_EQ(bar->FindMeasurementsMenu()->actions()[0]->text(), "Distance 1");

  QMenu* deleteMenu = bar->BookmarksMenu()->actions().last()->menu();
  ASSERT_NE(deleteMenu, nullptr);
  // One entry for two bookmarks: the measurement is not offered for deletion here.
  ASSERT_EQ(deleteMenu->actions().size(), 1);
  // Drops anything recorded while the bookmarks were added, so the count below covers the delete
  // question alone.
  boxes.Clear();
  boxes.SetAnswer(QMessageBox::No);
  deleteMenu->actions()[0]->trigger();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Do you want to delete the bookmark: Front?");
  // FindBookmarkIndex returns the bookmark count when the name is not found, so an index below the
  // count means "Front" still exists and an equal one, as checked after Yes, means it is gone.
  EXPECT_LT(manager->FindBookmarkIndex("Front"), manager->GetBookmarkCount());
  boxes.SetAnswer(QMessageBox::Yes);
  deleteMenu->actions()[0]->trigger();
  EXPECT_EQ(manager->FindBookmarkIndex("Front"), manager->GetBookmarkCount());
}

TEST_F(MainToolbarActions, SwitchesWriteTheirSettings) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  // Running both values guarantees at least one real change whatever the settings held before, and
  // the -1 fallbacks keep an unwritten key from looking like 0.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    bar->textIconActSelected(on);
    EXPECT_EQ(ReadSettingInt("MainSettings", "TextIconShow", -1), on ? 1 : 0);
    EXPECT_EQ(bar->btnExit->toolButtonStyle(), on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->screenCaptureDialogClicked(on);
    EXPECT_EQ(ReadSettingInt("GUISettings", "ScreenCaptureDialog", -1), on ? 1 : 0);
    bar->WLOnMiddleButtonClicked(on);
    EXPECT_EQ(frmmainform->GetWLOnMiddleButton(), on ? 1 : 0);
  }
}

// User templates get a button each, the built-in ones (by name) none; a deleted one goes.
TEST_F(MainToolbarActions, TemplateButtonsFollowTheTemplateFolder) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  // The folder has to be the one the toolbar scans: that of the presenter's current template, else
  // of the default template, else 3D_Templates in the data folder.
  QString current = frmmainform->Get3DPresenter() ? frmmainform->Get3DPresenter()->GetTemplatePath() : QString();
  if (current.isEmpty()) current = TPresenter3D::DefaultTemplatePath();
  const QString folder = current.isEmpty() ? bar->DataFolder() + "3D_Templates" : QFileInfo(current).absolutePath();
  ASSERT_TRUE(QDir().mkpath(folder));
  // The files stay empty, since listing and naming the buttons needs no more than the file names.
  for (const char* name : {"My Look.3dv", "Bones copy.3dv"}) {
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The returned list holds both files, while a button is made just for the user's own; the two
  // are checked separately.
  const QStringList files = bar->UpdateTemplateButtons();
  EXPECT_TRUE(files.contains("My Look.3dv"));
  EXPECT_TRUE(files.contains("Bones copy.3dv"));
  QStringList texts;
  for (TButton* button : bar->templateButtons) texts << button->text();
  EXPECT_TRUE(texts.contains("My Look"));
  EXPECT_FALSE(texts.contains("Bones copy")) << "a built-in template's name";

  vltest::MessageRecorder boxes(QMessageBox::No);
  // A local action stands in for a button's delete entry; the path of the template to delete
  // travels as its data.
  QAction remove(nullptr);
  remove.setData(folder + "/My Look.3dv");
  QObject::connect(&remove, &QAction::triggered, bar, &TMainToolbar::deleteActionTriggered);
  remove.trigger();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Do you want to delete the template?");
  EXPECT_TRUE(QFileInfo::exists(folder + "/My Look.3dv"));
  boxes.SetAnswer(QMessageBox::Yes);
  remove.trigger();
  EXPECT_FALSE(QFileInfo::exists(folder + "/My Look.3dv"));
  // The buttons are read without another call to UpdateTemplateButtons(), so the delete slot has
  // to refresh them itself.
  texts.clear();
  for (TButton* button : bar->templateButtons) texts << button->text();
  EXPECT_FALSE(texts.contains("My Look"));
  // This folder may outlive the test, so the remaining file is removed by hand; the other one went
  // through the slot.
  QFile::remove(folder + "/Bones copy.3dv");
}

}  // namespace
