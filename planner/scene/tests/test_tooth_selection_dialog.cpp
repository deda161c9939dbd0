// The 3D item collection's tooth selection dialog: built once with the chart and the two
// buttons, the teeth already placed shown in red, and what Apply and Cancel leave behind.

#include "Item3DSceneSupport.h"

#include "TModalRunner.h"
#include "TToothSelectionForm.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"

#include <QAbstractButton>
#include <QDialog>

#include <functional>

namespace {

using scenetest::Item3DScene;

// Runs the dialog with a function that plays the user's part, for the time of its life.
class DialogPlayer {
 public:
  // Installs the player's lambda as the runner for modal dialogs and keeps the one it replaces.
  // The lambda holds this object's address, so the player has to outlive each dialog shown while
  // it is installed.
  explicit DialogPlayer(std::function<void(QDialog&)> play) {
    previous = TModalRunner::SetDialogRunner([this, play](QDialog& dialog) {
      ++runs;
      visibleWhenRun = dialog.isVisible();
      play(dialog);
      // Read after the player's clicks: nothing in the runner closes the dialog, so true means the
      // clicked button did.
      closedAfter = !dialog.isVisible();
      return dialog.result();
    });
  }
  // Players may overlap as long as the later one goes first, which scope order gives: it hands
  // back the earlier player's runner.
  ~DialogPlayer() { TModalRunner::SetDialogRunner(previous); }
  // A copy would put the old runner back a second time, while the installed lambda still pointed
  // at the original.
  DialogPlayer(const DialogPlayer&) = delete;
  DialogPlayer& operator=(const DialogPlayer&) = delete;

  int runs = 0;
  bool visibleWhenRun = false;
  bool closedAfter = false;

 private:
  TModalRunner::DialogRunner previous;
};

QAbstractButton* Button(QDialog& dialog, const char* name) {
  // Null when no child has the name; the callers use the result unchecked.
  return dialog.findChild<QAbstractButton*>(name);
}

class ToothDialogTest : public ::testing::Test {
 protected:
  // A library tooth at the tooth position (kind 32, IMPLANT_TYPE 1).
  TImplant* Tooth(const QString& position) {
    TImplant* tooth = collection.CreateImplant(1, false);
    tooth->SetType(_TOOTH);
    tooth->SetName(position);
    tooth->SetToothPosition(position);
    return tooth;
  }

  // Declared first, because the two references below bind to its members while the fixture is
  // constructed.
  Item3DScene scene;
  TItem3DCollection& collection = *scene.collection;
  scenetest::Item3DServices& services = scene.services;
};

TEST_F(ToothDialogTest, BuiltOnceWithTheChartAndTwoButtons) {
  QDialog* dialog = collection.GetToothDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), "vlToothSelectionDlg");
  EXPECT_EQ(Button(*dialog, "cancelButton")->text(), "Cancel");
  // The form alone calls this button "OK"; the collection's dialog shows "Apply".
  EXPECT_EQ(Button(*dialog, "okButton")->text(), "Apply");
  auto* place = dialog->findChild<QWidget*>("toothSelectionWidget");
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->minimumHeight(), 400);
  EXPECT_EQ(place->maximumHeight(), 400);

  TVLMaxillaMandible* chart = collection.GetToothChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsMultipleSelection());
  ASSERT_NE(chart->FindTooth("11"), nullptr);
  EXPECT_TRUE(place->isAncestorOf(chart->FindTooth("11")));
}

// The cases share one collection and one dialog, so the last one also shows that the cancelled
// picks are gone: it clicks 21 and 11 again and expects exactly 21, 11, 36, in click order rather
// than sorted.
TEST_F(ToothDialogTest, ApplyAndCancel) {
  const struct {
    const char* what;
    QStringList clicks;
    const char* button;
    int mode;
    QStringList pending;
  } cases[] = {
      {"apply with no tooth", {}, "okButton", TItem3DCollection::kModeNerve, {"old"}},
      {"cancel after picking", {"11", "21"}, "cancelButton", TItem3DCollection::kModeNerve,
       {"old"}},
      {"apply with three teeth", {"21", "11", "36"}, "okButton", TItem3DCollection::kModeTooth,
       {"21", "11", "36"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    collection.SetMode(TItem3DCollection::kModeNerve);
    collection.SetPendingNames({"old"});
    // Starts at 1 so that a reset to 0 can be told from an index left alone.
    collection.SetPendingIndex(1);
    // Emptied for each case, since the list collects: without this the second case would see four
    // entries instead of two.
    services.toothButtonChecked.clear();
    DialogPlayer player([this, &c](QDialog& dialog) {
      // The teeth are clicked while the dialog runs, as each showing starts with an empty
      // selection.
      for (const QString& tooth : c.clicks) collection.GetToothChart()->FindTooth(tooth)->click();
      Button(dialog, c.button)->click();
    });

    collection.ShowToothSelectionDialog();
    EXPECT_EQ(player.runs, 1);
    EXPECT_TRUE(player.closedAfter);
    EXPECT_EQ(collection.GetMode(), c.mode);
    EXPECT_EQ(collection.GetPendingNames(), c.pending);
    EXPECT_EQ(collection.GetPendingIndex(), c.mode == TItem3DCollection::kModeTooth ? 0 : 1);
    // Checked when the dialog opens and unchecked once it is done, whichever button ended it.
    EXPECT_EQ(services.toothButtonChecked, (std::vector<bool>{true, false}));
  }
}

TEST_F(ToothDialogTest, PlacedTeethShowRedAndEachShowingStartsEmpty) {
  Tooth("11");
  Tooth("21");
  collection.DeleteItemByPointer(Tooth("31"));  // kept for undo only: not in the plan
  // Fetched before the first showing and used through both, so the test relies on the chart not
  // being rebuilt.
  TVLMaxillaMandible* chart = collection.GetToothChart();

  DialogPlayer pick([this](QDialog& dialog) {
    collection.GetToothChart()->FindTooth("46")->click();
    Button(dialog, "okButton")->click();
  });
  collection.ShowToothSelectionDialog();
  EXPECT_EQ(chart->GetToothMark("11"), "#ff0000");
  EXPECT_EQ(chart->GetToothMark("21"), "#ff0000");
  EXPECT_EQ(chart->GetToothMark("31"), "");
  EXPECT_EQ(collection.GetSelectedTeeth(), QStringList{"46"});

  // Shown again: nothing picked from the last time, the teeth placed still marked.
  QStringList pickedAtStart;
  DialogPlayer look([&pickedAtStart, chart](QDialog& dialog) {
    // Read inside the runner, after the showing has prepared the chart and before a click can
    // change it.
    chart->GetSelectedTeeth(&pickedAtStart);
    Button(dialog, "okButton")->click();
  });
  collection.ShowToothSelectionDialog();
  EXPECT_TRUE(pickedAtStart.isEmpty());
  EXPECT_TRUE(collection.GetSelectedTeeth().isEmpty());
  EXPECT_EQ(chart->GetToothMark("11"), "#ff0000");
  // The two lists part here: the selected teeth follow the latest showing and are empty, while the
  // pending names still hold 46 from the first Apply.
  EXPECT_EQ(collection.GetPendingNames(), QStringList{"46"}) << "an empty Apply changes nothing";
}

TEST_F(ToothDialogTest, MainWindowThatGoesFirstTakesTheDialogAlong) {
  auto mainWindow = std::make_unique<QWidget>();
  services.mainWindow = mainWindow.get();
  {
    // A collection of its own, created once the main window is set, so that its dialog gets that
    // window as parent. The block ends its life after the window's.
    TItem3DCollection owned;
    ASSERT_EQ(owned.GetToothDialog()->parentWidget(), mainWindow.get());
    DialogPlayer player([](QDialog& dialog) { Button(dialog, "cancelButton")->click(); });
    owned.ShowToothSelectionDialog();
    EXPECT_EQ(owned.GetToothDialog()->windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint),
              Qt::Dialog | Qt::FramelessWindowHint);
    // Three pixels taller than the 487 the form sets.
    EXPECT_EQ(owned.GetToothDialog()->size(), QSize(260, 490));

    // Deleting a parent widget deletes its children, the dialog among them. The collection must
    // then report null, neither keeping the old pointer nor building a new dialog.
    mainWindow.reset();
    services.mainWindow = nullptr;
    EXPECT_EQ(owned.GetToothDialog(), nullptr);
    owned.ShowToothSelectionDialog();  // nothing to show
    // Still the one run from before the window went: the second showing never reached the runner.
    EXPECT_EQ(player.runs, 1);
  }  // the collection goes after its dialog: nothing is deleted twice
}

}  // namespace
