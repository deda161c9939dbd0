// The implant tool box and its toolbar in the planner window made by the real create entry: the
// add buttons each page shows (also in the branded guide mode), the more button's menu, ending
// tooth editing, the float window (sizing, saving, a position off every screen), docking,
// closing, the tables each call reaches, the strip height, the tutorial and the Objects button.

#include "GlobalSettings.h"
#include "../../tests/PlannerHost.h"
#include "TButton.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TTabContent.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "TTabContentImplant.h"
#include "TTutorialArchive.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <vtkNew.h>
#include <vtkSphereSource.h>

#include <functional>
#include <map>
#include <set>

namespace {

// A table that records what the tool box asks of it.
class ProbeTable : public TTabContent {
 public:
  // Holds one apply flag per FillTable call: empty means the table was not touched, {false} one
  // plain refill, {true} one refill that applies.
  std::vector<bool> fills;
  std::vector<TObject3D*> updates;
  void UpdateRow(TObject3D* object) override { updates.push_back(object); }
  void FillTable(bool apply) override { fills.push_back(apply); }
  // The probe makes no object. It clears the out pointer when there is one, so that a caller does
  // not go on with a leftover value.
  void StartNewObject(TObject3D** created) override {
    if (created) *created = nullptr;
  }
  void SetRowsLocked(const QList<int>&, bool) override {}
};

// These are the names AddButton takes. The helpers below and the expected sets are built from this
// list, so a new kind also changes the count of five used further down.
const char* const kAddKinds[] = {"implant", "nerve", "pin", "object", "tooth"};

// Each test gets a planner window of its own. The tool box is not opened in SetUp but by the first
// call of Box(), so a test can prepare objects, settings or the layout before that.
class ImplantToolBoxTest : public ::testing::Test {
 protected:
  // The application has to exist before any widget is made, and the item collection is fetched
  // from the main form, so it is read after Create has succeeded.
  void SetUp() override {
    vltest::App();
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    items = frmmainform->GetItem3DCollection();
    // Settings outlive a window. Without removing both groups, a position, docked state or page
    // stored by one test would decide how the next one's tool box opens.
    GlobalSettings()->remove("GUISettings/ImplantTableFloatPosition");
    GlobalSettings()->remove("ImplantToolbar");
  }
  void TearDown() override {
    // The mode and the two hooks are not part of the window, so deleting it does not reset them.
    // The hooks are often lambdas that refer to locals of the finished test, so they must not stay
    // set.
    sorbelixMode = 0;
    TImplantToolBox::SetUrlOpener({});
    TImplantToolBox::SetMissingTutorialAsker({});
    delete frmmainform;
    // Objects ended with deleteLater go when their event is delivered. No event loop runs between
    // tests, so the events are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens the tool box on first use, and again once the pointer has become null because the old
  // one was deleted. References from here and from Bar() therefore must not be kept across a
  // close.
  TImplantToolBox& Box() {
    if (!box) box = frmmainform->OpenImplantToolBox();
    return *box;
  }
  TImplantToolbar& Bar() { return *Box().Toolbar(); }

  // Uses isHidden, which tells whether the button itself was hidden. isVisible would also be false
  // when a parent is not on screen, and the set would then depend on the window's state.
  std::set<std::string> ShownAddButtons() {
    std::set<std::string> shown;
    for (const char* kind : kAddKinds)
      if (!Bar().AddButton(kind)->isHidden()) shown.insert(kind);
    return shown;
  }
  // Gives a known start, so that a button missing after a page slot was hidden by that slot and
  // not by an earlier one.
  void ShowAllAddButtons() {
    for (const char* kind : kAddKinds) Bar().AddButton(kind)->show();
  }
  // The tool box's tables replaced by probes; returns them in page order.
  std::vector<ProbeTable*> Probes() {
    std::vector<ProbeTable*> probes;
    for (int page = 0; page < TImplantToolBox::kPageCount; ++page) {
      auto* probe = new ProbeTable;
      Box().SetTable(page, probe);
      probes.push_back(probe);
    }
    return probes;
  }

  vltest::MessageRecorder messages;
  std::unique_ptr<vltest::PlannerHost> host;
  TItem3DCollection* items = nullptr;
  // Becomes null by itself when the tool box is deleted. Box() relies on this to reopen, and tests
  // use it to check that the tool box is really gone.
  QPointer<TImplantToolBox> box;
};

// Runs each page slot twice, in the normal and in the branded mode, from the same start with all
// five buttons shown. The nerves slot, for example, leaves just "nerve" in the normal mode and all
// five in the branded one.
TEST_F(ImplantToolBoxTest, EveryPageShowsItsAddButtonAndSignalsItsPage) {
  using Slot = void (TImplantToolbar::*)();
  using Signal = void (TImplantToolbar::*)();
  struct Case {
    const char* page;
    Slot slot;
    Signal signal;
    // True for the pages that live behind the more button, which has to be checked while one of
    // them is open and unchecked on the pages with a button of their own.
    bool onMore;
    std::set<std::string> normal;
    std::set<std::string> branded;  // starting from all five shown
  };
  const std::set<std::string> all(std::begin(kAddKinds), std::end(kAddKinds));
  const Case cases[] = {
      {"implants", &TImplantToolbar::setImplantPageSlot, &TImplantToolbar::showImplantsSignal, false, {"implant"}, all},
      {"pins", &TImplantToolbar::setPinPageSlot, &TImplantToolbar::showPinsSignal, false, {"pin"}, {"pin"}},
      {"abutments", &TImplantToolbar::setAbutmentPageSlot, &TImplantToolbar::showAbutmentsSignal, false, {}, {}},
      {"teeth", &TImplantToolbar::setTeethPageSlot, &TImplantToolbar::showTeethSignal, false, {"tooth"}, {"tooth"}},
      {"nerves", &TImplantToolbar::setNervePageSlot, &TImplantToolbar::showNervesSignal, true, {"nerve"}, all},
      {"objects", &TImplantToolbar::setObjectsPageSlot, &TImplantToolbar::showObjectsSignal, true, {"object"},
       {"object"}},
      {"sleeves", &TImplantToolbar::setSleevesPageSlot, &TImplantToolbar::showSleevesSignal, true, {}, {}},
      {"guides", &TImplantToolbar::setGuidesPageSlot, &TImplantToolbar::showGuidesSignal, true, {}, {}},
      {"models", &TImplantToolbar::setModelsPageSlot, &TImplantToolbar::showModelsSignal, true, {}, {}},
      {"healcaps", &TImplantToolbar::setHealcapsPageSlot, &TImplantToolbar::showHealcapsSignal, true, {}, {}},
  };
  for (const Case& c : cases) {
    for (int branded : {0, 1}) {
      // The same toolbar serves all runs, so the mode must be set before the slot is called. The
      // slot has to look at it on each call, not just when the toolbar is made.
      sorbelixMode = branded;
      ShowAllAddButtons();
      // A new spy for each run makes the expected count 1 stand for this one slot call, with no
      // signals carried over from earlier runs.
      QSignalSpy spy(&Bar(), c.signal);
      (Bar().*c.slot)();
      EXPECT_EQ(ShownAddButtons(), branded ? c.branded : c.normal) << c.page << " branded " << branded;
      EXPECT_EQ(spy.count(), 1) << c.page;
      EXPECT_EQ(Bar().MoreButton()->isChecked(), c.onMore) << c.page;
    }
  }
}

// Complements the table above, where "object" was left over from a start with all shown. Here it
// is hidden first and stays so, which shows that the slot hides the other four but does not show
// this one.
TEST_F(ImplantToolBoxTest, TheObjectsPageInTheBrandedModeLeavesAddObjectAsItWas) {
  sorbelixMode = 1;
  ShowAllAddButtons();
  Bar().AddButton("object")->hide();
  Bar().setObjectsPageSlot();
  EXPECT_TRUE(ShownAddButtons().empty());
}

TEST_F(ImplantToolBoxTest, TheMoreMenuSwitchesThePageAndKeepsItsFace) {
  QMenu* menu = Bar().MoreMenu();
  QStringList types;
  for (QAction* action : menu->actions()) types << action->property("type").toString();
  EXPECT_EQ(types, TImplantToolbar::MoreTypes());

  // A type the menu does not know changes nothing.
  QAction stray(nullptr);
  // "implants" is a real page but has its own button and is not among MoreTypes, so the slot must
  // reject it by the menu's list and not merely for being an unknown word.
  stray.setProperty("type", "implants");
  const QString text = Bar().MoreButton()->text();
  QSignalSpy anyModels(&Bar(), &TImplantToolbar::showModelsSignal);
  ShowAllAddButtons();
  Bar().nerveMenuSlot(&stray);
  EXPECT_EQ(Bar().MoreButton()->text(), text);
  // In the normal mode each page slot leaves at most one add button, so five still shown means
  // that no page slot ran.
  EXPECT_EQ(ShownAddButtons().size(), 5u);
  EXPECT_FALSE(SettingExists("ImplantToolbar", "CurrentType"));

  for (int branded : {0, 1}) {
    sorbelixMode = branded;
    ShowAllAddButtons();
    // Looking the action up by its index in MoreTypes works because the menu was checked above to
    // have the same types in the same order.
    QAction* models = menu->actions().at(TImplantToolbar::MoreTypes().indexOf("models"));
    Bar().nerveMenuSlot(models);
    EXPECT_TRUE(ShownAddButtons().empty()) << branded;
  }
  // One signal for each of the two modes. The stray action added none.
  EXPECT_EQ(anyModels.count(), 2);
  // The setting keeps the text on the button, "Models" with a capital, while MoreType further down
  // gives the type "models". Reading the setting back has to map one to the other.
  EXPECT_EQ(ReadSettingString("ImplantToolbar", "CurrentType", ""), "Models");
  EXPECT_EQ(Bar().MoreButton()->text(), "Models");
  EXPECT_EQ(Box().CurrentPage(), TImplantToolBox::kModels);
  // A plain click opens the page picked last; after the implants page it comes back.
  Bar().PageButton("implants")->click();
  EXPECT_EQ(Box().CurrentPage(), TImplantToolBox::kImplants);
  // The click carries no type, so the page comes from the face kept by the button. The third
  // signal and the current page show that it was used.
  Bar().MoreButton()->click();
  EXPECT_EQ(anyModels.count(), 3);
  EXPECT_EQ(Box().CurrentPage(), TImplantToolBox::kModels);

  // The next tool box shows the face kept in the settings.
  Bar().closeButtonSlot();
  // Closing deletes the tool box later, not at once. With the event sent and the pointer cleared,
  // the next Bar() opens a new tool box, which can know the type from the settings alone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  box = nullptr;
  EXPECT_EQ(Bar().MoreType(), "models");
}

TEST_F(ImplantToolBoxTest, LeavingTheTeethPageEndsToothEditingOnlyThen) {
  TObject3D* tooth = items->AddObject(_TOOTH, 0);
  ASSERT_NE(tooth, nullptr);
  tooth->SetType(_TOOTH);
  tooth->SetEnabled(1);
  // Neither of these two steps leaves the teeth page, so the tooth must stay enabled. This rules
  // out a toolbar that ends the editing on any change of page.
  Bar().setNervePageSlot();
  Bar().setGuidesPageSlot();
  EXPECT_EQ(tooth->IsEnabled(), 1);
  Bar().PageButton("teeth")->click();
  EXPECT_EQ(tooth->IsEnabled(), 1);
  // The first step that goes from the teeth page to another one, and so the one that has to switch
  // the tooth off.
  Bar().PageButton("pins")->click();
  EXPECT_EQ(tooth->IsEnabled(), 0);
  EXPECT_FALSE(Bar().PageButton("teeth")->isChecked());
}

TEST_F(ImplantToolBoxTest, TheObjectsButtonOpensAFloatingToolBoxOnce) {
  // The planner must be on screen first: a widget counts as visible only when its parents are
  // shown too.
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  TButton* objects = frmmainform->mainToolbar->ObjectToolbarToggle();
  objects->click();
  ASSERT_NE(frmmainform->implantToolBox, nullptr);
  box = frmmainform->implantToolBox;
  EXPECT_TRUE(Bar().FloatWindow()->isVisible());
  EXPECT_TRUE(Box().isVisible());
  EXPECT_TRUE(Box().Table(TImplantToolBox::kImplants)->isVisible());
  EXPECT_TRUE(objects->isChecked());
  // It shows: the toolbar's black ground with the page buttons' light text and pictures on it
  // (the pictures take a share of the ground, so well over a third of it stays black).
  const QImage shot = Bar().grab().toImage();
  int dark = 0, light = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const int grey = qGray(shot.pixel(x, y));
      // The comparison adds 1 or 0. Greys from 30 to 180 count in neither sum, so blurred edges of
      // text and pictures do not disturb the result.
      dark += grey < 30;
      light += grey > 180;
    }
  // The limit is 40 percent of the pixels, multiplied before dividing to keep the whole numbers
  // exact: a picture of 400 by 50 has 20000 pixels and needs more than 8000 dark ones.
  EXPECT_GT(dark, shot.width() * shot.height() * 2 / 5);
  EXPECT_GT(light, 50);

  // The entry works the same button: the second press ends the tool box.
  QAction* entry = frmmainform->findChild<QAction*>("objectsAction");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(frmmainform->viewerToolbar->extrasMenu->actions().contains(entry));
  QToolBar* plan = frmmainform->findChild<QToolBar*>("planToolbar");
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->actions().contains(entry));
  EXPECT_NE(plan->widgetForAction(entry), nullptr);
  entry->trigger();
  // The main form's pointer is cleared by the press, but the tool box itself goes with the
  // deferred delete. Without sending it, the check on box would still find the old object.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmmainform->implantToolBox, nullptr);
  EXPECT_EQ(box, nullptr);
  EXPECT_FALSE(objects->isChecked());
  // A further press starts over with a new tool box, so ending one leaves the entry and the button
  // ready for use.
  entry->trigger();
  EXPECT_NE(frmmainform->implantToolBox, nullptr);
}

TEST_F(ImplantToolBoxTest, TheFloatWindowSizesOnlyWhileShownAndSavesOnlyWhenFloating) {
  QWidget* window = Bar().FloatWindow();
  ASSERT_TRUE(window->isVisible());
  const int height = window->height();
  Bar().plusButtonSlot();
  // A step is 25 pixels, and minus undoes exactly one plus.
  EXPECT_EQ(window->height(), height + 25);
  Bar().minusButtonSlot();
  EXPECT_EQ(window->height(), height);

  // Docked: the tool box is in the strip and plus and minus leave the hidden window alone.
  Bar().PinButton()->click();
  EXPECT_TRUE(frmmainform->ui->pnlObjectToolbar->isAncestorOf(&Box()));
  EXPECT_FALSE(window->isVisible());
  // The docked state is stored at the moment of docking, not just on closing. The default -1 tells
  // a missing value from a stored 0.
  EXPECT_EQ(ReadSettingInt("GUISettings/ImplantTableFloatPosition", "docked", -1), 1);
  Bar().plusButtonSlot();
  Bar().minusButtonSlot();
  // The window pointer is still good here because docking hides the float window and does not
  // delete it.
  EXPECT_EQ(window->height(), height);

  // Closing while docked writes no float position.
  GlobalSettings()->remove("GUISettings/ImplantTableFloatPosition");
  Bar().closeButtonSlot();
  // The group was emptied just before the close, so an "x" found now could have been written by
  // nothing but the close.
  EXPECT_FALSE(SettingExists("GUISettings/ImplantTableFloatPosition", "x"));
  EXPECT_EQ(frmmainform->implantToolBox, nullptr);
}

TEST_F(ImplantToolBoxTest, AStoredPositionComesBackAndOneOffEveryScreenOnThePrimary) {
  Bar().FloatWindow()->move(40, 60);
  Bar().closeButtonSlot();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ReadSettingInt("GUISettings/ImplantTableFloatPosition", "docked", -1), 0);
  // Reads back what the close stored. The size is compared with the raw settings, so both ways of
  // reading have to agree.
  const QRect stored = TImplantToolbar::StoredFloatGeometry();
  EXPECT_EQ(stored.size(), QSize(ReadSettingInt("GUISettings/ImplantTableFloatPosition", "width", 0),
                                 ReadSettingInt("GUISettings/ImplantTableFloatPosition", "height", 0)));

  // Puts the stored corner far to the left of and below the screens while width and height stay as
  // saved. It has to be written before opening, which is when the position is read.
  WriteSettingInt("GUISettings/ImplantTableFloatPosition", "x", -9000);
  WriteSettingInt("GUISettings/ImplantTableFloatPosition", "y", 7000);
  box = frmmainform->OpenImplantToolBox();
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  // Checks the window's corner, not its whole area, so a window reaching past the screen's edge
  // would still pass.
  EXPECT_TRUE(primary.contains(Bar().FloatWindow()->pos())) << Bar().FloatWindow()->pos().x();

  // A stored docked state opens the next tool box docked.
  Bar().PinButton()->click();
  Bar().closeButtonSlot();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Written outright, so that the next opening is tested by itself and does not hang on what
  // closing a docked tool box stores.
  WriteSettingInt("GUISettings/ImplantTableFloatPosition", "docked", 1);
  box = frmmainform->OpenImplantToolBox();
  EXPECT_TRUE(Bar().PinButton()->isChecked());
  EXPECT_TRUE(frmmainform->ui->pnlObjectToolbar->isAncestorOf(&Box()));
}

TEST_F(ImplantToolBoxTest, DockedInAnImplantLayoutItTakesThePlaceOfTheLayoutsTable) {
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  frmmainform->ui->continueBtn->click();
  ASSERT_EQ(frmmainform->tLayoutManager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  // Lets the pending show and layout events run, so that the visibility checks see the finished
  // layout.
  QApplication::processEvents();
  QWidget* strip = frmmainform->ui->pnlObjectToolbar;
  TTabContent* layoutTable = frmmainform->tLayoutManager->tabContentImplant;
  ASSERT_NE(layoutTable, nullptr);
  // The table must be visible at the start. Otherwise the later checks that it is hidden would
  // pass without the tool box having done anything.
  ASSERT_TRUE(layoutTable->isVisible());

  // Bar() opens the tool box floating, and the click on the pin then moves it into the strip.
  Bar().PinButton()->click();
  EXPECT_TRUE(strip->isVisible());
  EXPECT_TRUE(Box().isVisible());
  EXPECT_TRUE(strip->isAncestorOf(&Box()));
  EXPECT_FALSE(layoutTable->isVisible());
  // Another layout and back: the docked tool box stays, the layout's table stays out of sight.
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
  // Coming back is the hard part: setting up this layout brings its own table into the strip,
  // which must give way to the docked tool box.
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  EXPECT_TRUE(Box().isVisible());
  EXPECT_FALSE(layoutTable->isVisible());

  Bar().PinButton()->click();  // float again
  EXPECT_TRUE(Bar().FloatWindow()->isVisible());
  EXPECT_TRUE(Bar().FloatWindow()->isAncestorOf(&Box()));
  EXPECT_TRUE(strip->isVisible());
  // The strip stays open after the tool box has left it, because the layout's own table takes its
  // place again.
  EXPECT_TRUE(layoutTable->isVisible());
}

// A layout that closes the object panel (the guide-marker steps have panels of their own) takes a
// floating tool box out of sight with it; the Objects button brings the same one back where it
// floated.  A docked one stays in the strip the layout hides, and comes back docked.
TEST_F(ImplantToolBoxTest, ALayoutThatClosesTheObjectPanelHidesAFloatingToolBox) {
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  TLayoutManager* manager = frmmainform->tLayoutManager;
  TButton* objects = frmmainform->mainToolbar->ObjectToolbarToggle();
  objects->click();
  box = frmmainform->implantToolBox;
  ASSERT_NE(box, nullptr);
  QWidget* window = Bar().FloatWindow();
  ASSERT_TRUE(window->isVisible());
  window->move(120, 140);
  // Taken from the window after the move, not assumed to be 120, 140, since the frame or the
  // window system may shift it. The same corner is compared with the settings and with the later
  // position.
  const QPoint place = window->frameGeometry().topLeft();

  ASSERT_EQ(manager->SetLayoutType(_WIZARD_SORBELIX_MARKERS, false), 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(Box().isVisible());
  // The button has to be unchecked here, so that the next press means open and not close.
  EXPECT_FALSE(objects->isChecked());
  EXPECT_EQ(frmmainform->implantToolBox, box) << "hidden, not ended";
  EXPECT_EQ(ReadSettingInt("GUISettings/ImplantTableFloatPosition", "docked", -1), 0);
  // The position is saved when the window is hidden, without waiting for a close.
  EXPECT_EQ(QPoint(ReadSettingInt("GUISettings/ImplantTableFloatPosition", "x", -1),
                   ReadSettingInt("GUISettings/ImplantTableFloatPosition", "y", -1)),
            place);

  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_FALSE(window->isVisible()) << "a layout that leaves the panel alone does not bring it back";
  // The press finds a tool box that still exists and shows that one. The unchanged pointer and
  // corner prove that no second one was made.
  objects->click();
  EXPECT_EQ(frmmainform->implantToolBox, box);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Box().isVisible());
  EXPECT_EQ(window->frameGeometry().topLeft(), place);
  EXPECT_FALSE(Bar().PinButton()->isChecked());
  EXPECT_TRUE(objects->isChecked());

  // Docked: the strip goes with the layout, the tool box stays in it.
  Bar().PinButton()->click();
  QWidget* strip = frmmainform->ui->pnlObjectToolbar;
  ASSERT_TRUE(strip->isAncestorOf(&Box()));
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_SORBELIX_MARKERS, false), 1);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_FALSE(Box().isVisible());
  // The tool box is out of sight because its parent strip is hidden. It has not been moved back to
  // the float window, so it will return together with the strip.
  EXPECT_TRUE(strip->isAncestorOf(&Box()));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ImplantToolBoxTest, RefreshVisiblePageTakesTheFirstVisibleTableOrTheCurrentPage) {
  // Makes sleeves the current page while the real tables are still in place, so the probes put in
  // next do not record this page change.
  Box().showSleeves();
  std::vector<ProbeTable*> probes = Probes();
  // Visible table and current page are made to differ on purpose: implants shows while sleeves is
  // current. Only so can the test tell which of the two decides.
  probes[TImplantToolBox::kSleeves]->hide();
  probes[TImplantToolBox::kImplants]->show();
  Box().RefreshVisiblePage();
  for (int page = 0; page < TImplantToolBox::kPageCount; ++page)
    EXPECT_EQ(probes[size_t(page)]->fills, page == 0 ? std::vector<bool>{false} : std::vector<bool>{}) << page;

  // With the implants probe hidden as well there is no visible table left, and the refresh falls
  // back to the current page, sleeves.
  probes[TImplantToolBox::kImplants]->hide();
  Box().RefreshVisiblePage();
  EXPECT_EQ(probes[TImplantToolBox::kSleeves]->fills, std::vector<bool>{false});

  // The implants page with a forced refresh applies the sleeves and fills guides and models.
  for (ProbeTable* probe : probes) probe->fills.clear();
  Box().showImplants(true);
  // Sleeves is the one table filled with true. The lists were cleared just before, so each holds
  // what this single call did.
  EXPECT_EQ(probes[TImplantToolBox::kSleeves]->fills, std::vector<bool>{true});
  EXPECT_EQ(probes[TImplantToolBox::kGuides]->fills, std::vector<bool>{false});
  EXPECT_EQ(probes[TImplantToolBox::kModels]->fills, std::vector<bool>{false});
  EXPECT_EQ(probes[TImplantToolBox::kImplants]->fills, std::vector<bool>{false});
  EXPECT_TRUE(probes[TImplantToolBox::kImplants]->isVisible());
  EXPECT_FALSE(probes[TImplantToolBox::kSleeves]->isVisible());
}

TEST_F(ImplantToolBoxTest, AnObjectsRowIsUpdatedInTheTablesOfItsKind) {
  std::vector<ProbeTable*> probes = Probes();
  const double centre[3] = {20, 20, 12};
  // Each object is made just before its call: making the next one clears out invalid ones (a
  // nerve without points, for one).
  const struct {
    const char* kind;
    std::function<TObject3D*()> make;
    // The pages whose table must get exactly one update, with none for all others. An implant
    // reaches every listed page but 1, the one the nerve goes to; an empty set means that no table
    // is told.
    std::set<int> pages;
  } cases[] = {
      {"implant", [&] { return static_cast<TObject3D*>(items->AddImplantAtPoint(centre, nullptr)); },
       {0, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"nerve", [&] { return items->AddObject(_NERVE, _RIGHT_NERVE); }, {1}},
      {"tooth",
       [&] {
         TObject3D* tooth = items->AddObject(_TOOTH, 0);
         if (tooth) tooth->SetType(_TOOTH);
         return tooth;
       },
       {4}},
      // A tooth carries the mesh sub kind of imported objects: its type decides first.
      {"tooth of the mesh sub kind",
       [&] {
         // Has the same sub kind as the imported scan below, yet must land on page 4 and not on 5.
         TObject3D* tooth = items->AddObject(_TOOTH, _MESH_OBJECT);
         if (tooth) {
           tooth->SetType(_TOOTH);
           tooth->SetSubType(_MESH_OBJECT);
         }
         return tooth;
       },
       {4}},
      {"imported scan",
       [&] {
         // The same object type as the "marker" case. The mesh sub kind alone makes the difference
         // between page 5 and no page.
         TObject3D* scan = items->AddObject(_TOOTH_MARKER, 0);
         if (scan) scan->SetSubType(_MESH_OBJECT);
         return scan;
       },
       {5}},
      {"marker", [&] { return items->AddObject(_TOOTH_MARKER, 0); }, {}},
      {"nothing", [] { return static_cast<TObject3D*>(nullptr); }, {}},
  };
  for (const auto& c : cases) {
    TObject3D* object = c.make();
    // The last case passes null on purpose, so the check for a made object must skip it. The
    // update below has to cope with null and reach no table.
    if (std::string(c.kind) != "nothing") {
      ASSERT_NE(object, nullptr) << c.kind;
    }
    // Cleared after the object is made, so that updates sent while making it are not counted with
    // the call under test.
    for (ProbeTable* probe : probes) probe->updates.clear();
    frmmainform->UpdateObjectRow(object);  // the planning objects' way in
    for (int page = 0; page < TImplantToolBox::kPageCount; ++page)
      EXPECT_EQ(probes[size_t(page)]->updates.size(), c.pages.count(page) ? 1u : 0u) << c.kind << " page " << page;
  }
}

TEST_F(ImplantToolBoxTest, SelectingAnObjectMarksItsRowInTheImplantTable) {
  const double centre[3] = {20, 20, 12};
  TImplant* first = items->AddImplantAtPoint(centre, nullptr);
  TImplant* second = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_TRUE(first && second);
  // Fills the table from the collection. The rows and their widgets must exist before a row can be
  // selected.
  Box().RefreshVisiblePage();
  TTabContent* table = Box().Table(TImplantToolBox::kImplants);
  ASSERT_EQ(table->GetTable()->rowCount(), 2);
  // The order of the rows is not assumed but asked for. With two rows, 1 - row is then the other
  // one.
  const int row = table->ObjectAtRow(0) == second ? 0 : 1;
  Box().SelectObject(second);
  EXPECT_EQ(table->GetTable()->currentRow(), row);
  // The radio button sits in column 5. Both rows are looked at, since marking one implant must
  // also clear the other.
  EXPECT_TRUE(qobject_cast<QRadioButton*>(table->WidgetAt(row, 5, 0))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(table->WidgetAt(1 - row, 5, 0))->isChecked());
  EXPECT_EQ(table->GetTable()->selectionMode(), QAbstractItemView::ExtendedSelection);

  // An object the table does not show unchecks every button and leaves the selected row.
  TObject3D* nerve = items->AddObject(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(nerve, nullptr);
  // Goes straight to the implant table, past any choice of table by kind, so that the table is
  // certain to get an object it has no row for.
  Box().SelectObjectInTable(nerve, table);
  EXPECT_EQ(table->GetTable()->currentRow(), row);
  for (int r = 0; r < 2; ++r)
    EXPECT_FALSE(qobject_cast<QRadioButton*>(table->WidgetAt(r, 5, 0))->isChecked()) << r;

  // A null selection (the collection given no item and having no active one) selects nothing.
  Box().SelectObject(nullptr);
  EXPECT_EQ(table->GetTable()->currentRow(), row);
}

// The name field is as wide as a tooth number: a longer name (what a guide or an undercut the
// table lists is called) is not cut without a trace but is the field's tool tip.
TEST_F(ImplantToolBoxTest, ANameWiderThanTheToothFieldIsItsToolTip) {
  const double centre[3] = {20, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  // The name is set before the refresh, because that is when the field takes its text from the
  // implant.
  implant->SetName(QStringLiteral("Surgical guide"));
  Box().RefreshVisiblePage();
  TTabContent* table = Box().Table(TImplantToolBox::kImplants);
  ASSERT_EQ(table->GetTable()->rowCount(), 1);
  auto* name = qobject_cast<QLineEdit*>(table->WidgetAt(0, 0, 0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Surgical guide");
  EXPECT_EQ(name->toolTip(), "Surgical guide");
  // Changes just the field, with no refresh in between, so the tool tip has to follow the text
  // itself.
  name->setText(QStringLiteral("13"));
  EXPECT_TRUE(name->toolTip().isEmpty()) << "a tooth number fits";
}

// What the module hands back to the plan (a tray and its block-out, meshes placed in the plan)
// are objects of the plan, not implants: the "Objects" button's tool box lists them in its
// objects table, names shown whole, and its implant table stays empty.
TEST_F(ImplantToolBoxTest, HandedBackMeshesAreListedAsObjectsNotImplants) {
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  vtkNew<vtkSphereSource> ball;
  ball->SetRadius(30);
  // The source makes its mesh on Update. Without it, GetOutput would hand over an empty one.
  ball->Update();
  // The names are in sorted order already, which the comparison with the sorted list at the end
  // relies on.
  const QStringList names = {QStringLiteral("Tray"), QStringLiteral("Tray Undercut")};
  for (const QString& name : names)
    ASSERT_NE(frmmainform->AddPolyDataObject(ball->GetOutput(), name, QColor(255, 192, 1), nullptr, QString(), false),
              nullptr);
  frmmainform->mainToolbar->ObjectToolbarToggle()->click();
  ASSERT_NE(frmmainform->implantToolBox, nullptr);
  box = frmmainform->implantToolBox;
  ASSERT_TRUE(Box().Table(TImplantToolBox::kImplants)->isVisible());
  EXPECT_EQ(Box().Table(TImplantToolBox::kImplants)->GetTable()->rowCount(), 0) << "no implant row for a mesh";

  Box().showObjects();
  TTabContent* objects = Box().Table(TImplantToolBox::kObjects);
  ASSERT_TRUE(objects->isVisible());
  QTableWidget* table = objects->GetTable();
  ASSERT_EQ(table->rowCount(), names.size());
  QStringList listed;
  for (int row = 0; row < table->rowCount(); ++row) {
    auto* name = qobject_cast<QLineEdit*>(objects->WidgetAt(row, 0, 0));
    ASSERT_NE(name, nullptr);
    listed << name->text();
    // Measures the text in the field's own font against the room inside its frame, as the full
    // width would let a slightly cut name pass.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width())
        << name->text().toStdString() << " is cut";
    EXPECT_GE(table->columnWidth(0), name->width()) << "the name column shows the whole field";
  }
  // The order of the rows is not part of the rule, so the names are sorted before comparing.
  listed.sort();
  EXPECT_EQ(listed, names);
}

TEST_F(ImplantToolBoxTest, WithTheToolBoxClosedChangesAndSelectionsReachNoTable) {
  const double centre[3] = {20, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  std::vector<ProbeTable*> probes = Probes();
  for (ProbeTable* probe : probes) probe->updates.clear();
  // Only the main form's pointer is cleared. The tool box and its probes still exist, so an update
  // that reached them by another way would be seen below.
  frmmainform->implantToolBox = nullptr;  // as the toolbar's close button leaves it
  frmmainform->UpdateObjectRow(implant);
  frmmainform->SelectObjectRows(implant);
  for (ProbeTable* probe : probes) EXPECT_TRUE(probe->updates.empty());
}

TEST_F(ImplantToolBoxTest, TheStripGrowsAndShrinksByARowWithinItsBounds) {
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  QWidget* strip = frmmainform->ui->pnlObjectToolbar;
  Box().showSleeves();  // no implant, nerve or abutment table shows: rows of 26
  strip->setFixedHeight(100);
  // 100 less a row of 26 would be 74, which is raised to the lower bound of 80. The step up is
  // free of bounds and gives 126.
  EXPECT_EQ(Box().TableHeightAfterStep(false), 80);
  EXPECT_EQ(Box().TableHeightAfterStep(true), 126);
  strip->setFixedHeight(300);
  Box().decreaseImplantTableSize();
  // 300 less 26 is 274, and the new height is stored at once so that it can be used again later.
  EXPECT_EQ(ReadSettingInt("GUISettings", "ImplantTableHeight", 0), 274);
  // Never so high that the view under it disappears.
  QWidget* area = strip->parentWidget();
  ASSERT_NE(area, nullptr);
  // Starts close under the upper bound, so that one more row would pass it. With an area 900 high
  // the strip gets 740, a step would want 766, and the bound decides instead.
  strip->setFixedHeight(std::max(area->height() - 160, 90));
  EXPECT_EQ(Box().TableHeightAfterStep(true), std::max(area->height() - TImplantToolBox::kKeptViewHeight, 80));
}

TEST_F(ImplantToolBoxTest, ThePresentTutorialOpensWithoutAQuestion) {
  std::vector<QUrl> opened;
  int asked = 0;
  TImplantToolBox::SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  // Counts the questions and answers each with no, so without a file nothing may be imported or
  // opened.
  TImplantToolBox::SetMissingTutorialAsker([&asked](QWidget*) {
    ++asked;
    return false;
  });
  const QString folder = frmmainform->PlannerDataFolder() + "tutorials/";
  // A folder left from an earlier run would hide the missing case, so it is removed first.
  QDir(folder).removeRecursively();
  Box().tutorialCBClicked();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(QDir().mkpath(folder));
  // An empty file will do, because the opener is replaced and nothing plays it. What counts is
  // that the file exists under this name.
  QFile video(folder + "Implants.mp4");
  ASSERT_TRUE(video.open(QIODevice::WriteOnly));
  video.close();
  Box().tutorialCBClicked();
  // Still 1 from the first click: with the file present the question must not come again.
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front().toLocalFile(), folder + "Implants.mp4");
  QDir(folder).removeRecursively();
}

TEST_F(ImplantToolBoxTest, AMissingTutorialIsImportedOnRequestAndThenOpened) {
  if (TTutorialArchive::Archiver().isEmpty()) GTEST_SKIP() << "7z missing";
  QTemporaryDir work;
  const QString good = work.path() + "/good.zip", bad = work.path() + "/bad.zip";
  QProcess python;
  // With -c the first argument after the script is argv[1], so it writes good.zip there and
  // bad.zip to argv[2]. The entry in the bad one starts with "../" and so points out of the folder
  // it is unpacked into.
  python.start("python3", {"-c",
                           "import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('Implants.mp4', 'video')\n"
                           "with zipfile.ZipFile(sys.argv[2], 'w') as z: z.writestr('../Implants.mp4', 'video')\n",
                           good, bad});
  ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0);
  const QString folder = frmmainform->PlannerDataFolder() + "tutorials/";
  QDir(folder).removeRecursively();
  std::vector<QUrl> opened;
  TImplantToolBox::SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  TImplantToolBox::SetMissingTutorialAsker([](QWidget*) { return true; });  // "Import"
  // The chooser refers to this variable, so giving it a new value later changes the next pick
  // without setting the chooser again.
  QString chosen = bad;
  TTutorialArchive::SetChooser([&chosen](QWidget*) { return chosen; });

  Box().tutorialCBClicked();
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages().front().text.startsWith("The tutorial archive could not be unpacked."));
  // From the tutorials folder, "../Implants.mp4" leads to the planner's data folder. No file may
  // turn up there, besides the message being shown.
  EXPECT_FALSE(QFileInfo::exists(frmmainform->PlannerDataFolder() + "Implants.mp4"));

  chosen = good;
  Box().tutorialCBClicked();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front().toLocalFile(), folder + "Implants.mp4");
  // Still the one message from the bad archive, so the successful import reported no error.
  EXPECT_EQ(messages.Messages().size(), 1u);
  // TearDown resets the tool box's hooks but not this one, and it refers to a local of this test.
  TTutorialArchive::SetChooser({});
  QDir(folder).removeRecursively();
}

TEST_F(ImplantToolBoxTest, TheSwitchesReachTheImplantsAndTheSetting) {
  TObject3D* nerve = items->AddObject(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(nerve, nullptr);
  Box().ShowAllSwitch()->click();  // off
  // The switch starts on, so the first click turns it off. It has to reach nerves as well, not
  // just implants.
  EXPECT_EQ(nerve->IsVisible(), 0);
  Box().ShowAllSwitch()->click();
  // Any value but 0 counts as visible, so the test does not ask for a certain one.
  EXPECT_NE(nerve->IsVisible(), 0);
  Box().showHideImplantInfoSlot(false);
  // The slot is called directly with the new state. The default -1 would show that nothing was
  // stored, which 0 could not.
  EXPECT_EQ(ReadSettingInt(QString(), "ShowImplantInfo", -1), 0);
  Box().showHideImplantInfoSlot(true);
  EXPECT_EQ(ReadSettingInt(QString(), "ShowImplantInfo", -1), 1);
}

}  // namespace
