// The modal tooth-position dialog: labels in both numberings (the US relabelling built beside
// bin/), occupied teeth disabled, one tooth at a time, OK without a tooth, Escape and Cancel.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TMaxillaMandible.h"
#include "TButton.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test works in an application folder of its own, so settings written in one test do not
// reach the next. Run is the way in: it starts the modal dialog and hands it to a callback, and
// the tests then judge the returned bool, selected and useLibrary.
class ToothPositionDialog : public ::testing::Test {
 protected:
  ToothPositionDialog() {
    vltest::App();
    previousFolder = ApplicationFolder();
    // The settings are closed before the folder changes and opened only after it, so the ones in
    // use during a test belong to the temporary folder.
    CloseGlobalSettings();
    SetApplicationFolder(dir.path() + "/");
    GlobalSettingsOpen();
  }
  ~ToothPositionDialog() override {
    // Members are destroyed after this body, so the settings are closed while the temporary
    // directory still exists.
    CloseGlobalSettings();
    SetApplicationFolder(previousFolder);
  }

  // Runs the dialog; `act` works on it once it runs (and must end it).
  bool Run(const QStringList& occupied, const std::function<void(TMaxillaMandible&)>& act) {
    // SelectTeeth does not return while the dialog is open, so the work on it is queued first and
    // runs from the dialog's own event loop.
    QTimer::singleShot(0, [this, act] {
      if (!vltest::ProcessUntil([this] { return dialog.GetDialog() && dialog.GetDialog()->isVisible(); })) return;
      act(dialog);
    });
    return dialog.SelectTeeth(occupied, &selected, &useLibrary);
  }

  // The group's buttons by label, as shown.
  static QAbstractButton* Tooth(TMaxillaMandible& d, const QString& label) {
    // Gives null when no button carries the label. The tests use the result unchecked, so they may
    // only ask for labels of the numbering in force.
    for (QAbstractButton* b : d.GetButtonGroup()->buttons())
      if (b->text() == label) return b;
    return nullptr;
  }
  static QStringList Labels(TMaxillaMandible& d) {
    QStringList out;
    for (QAbstractButton* b : d.GetButtonGroup()->buttons()) out << b->text();
    return out;
  }

  QTemporaryDir dir;
  QString previousFolder;
  TMaxillaMandible dialog;
  // Starts filled so that an empty list after a cancelled call proves that the call cleared it.
  QStringList selected{"left over"};
  bool useLibrary = true;
};

TEST_F(ToothPositionDialog, AnswersTheLabelAsShownInEitherNumbering) {
  ASSERT_TRUE(QFileInfo::exists(TMaxillaMandible::ToothMapFile())) << "built by lrelease beside bin/";
  const struct {
    int us;
    const char* firstTopButton;  // the upper chart's top-left tooth
    const char* frontLower;      // lower chart: the first button of the bottom row
  } cases[] = {{0, "13", "43"}, {1, "6", "27"}};
  for (const auto& c : cases) {
    // One dialog object serves both rounds, so each SelectTeeth call has to take up the numbering
    // anew.
    WriteSettingInt("MainSettings", "UseUSToothMap", c.us);
    QStringList labels;
    QString title, check;
    const bool accepted = Run({}, [&](TMaxillaMandible& d) {
      // The texts are copied out here because the dialog no longer exists once Run has returned.
      labels = Labels(d);
      title = d.GetDialog()->windowTitle();
      check = d.Form().chkUseSTLLibrary->text();
      EXPECT_EQ(d.GetDialog()->height(), 610);
      Tooth(d, labels.at(0))->click();
      d.Form().okButton->click();
    });
    EXPECT_TRUE(accepted) << c.us;
    ASSERT_EQ(labels.size(), 32);
    EXPECT_EQ(labels.at(0), c.firstTopButton);
    // Index 26 is the eleventh button of the lower chart, as the upper chart takes 0 to 15. FDI 43
    // and US 27 name the same tooth, and so do 13 and 6 above.
    EXPECT_EQ(labels.at(16 + 10), c.frontLower);
    EXPECT_EQ(selected, QStringList{c.firstTopButton});
    // Only the charts are relabelled.
    EXPECT_EQ(title, "Identify Tooth");
    EXPECT_EQ(check, "Use Implant Library");
  }
}

TEST_F(ToothPositionDialog, OccupiedTeethAreDisabledOnlyInTheNumberingShown) {
  const struct {
    int us;
    QStringList occupied;
    QStringList disabled;
  } cases[] = {
      {0, {}, {}},
      {0, {"46"}, {"46"}},
      {0, {"11", "36", "19"}, {"11", "36"}},  // "19" is a US number: nothing of it here
      {1, {"46", "19"}, {"19"}},               // "46" is FDI: no US button carries it
  };
  for (const auto& c : cases) {
    WriteSettingInt("MainSettings", "UseUSToothMap", c.us);
    QStringList disabled;
    Run(c.occupied, [&](TMaxillaMandible& d) {
      // Labels are gathered in the group's order, so an expected list must follow it too: "11" of
      // the upper chart before "36" of the lower.
      for (QAbstractButton* b : d.GetButtonGroup()->buttons())
        if (!b->isEnabled()) disabled << b->text();
      d.Form().cancelButton->click();
    });
    EXPECT_EQ(disabled, c.disabled) << c.occupied.join(',').toStdString();
  }
}

TEST_F(ToothPositionDialog, TheLastToothClickedIsTheAnswer) {
  bool stillChecked = false;
  EXPECT_TRUE(Run({}, [&](TMaxillaMandible& d) {
    Tooth(d, "21")->click();
    Tooth(d, "11")->click();
    Tooth(d, "11")->click();  // clicking the chosen tooth again keeps it
    // Had the second click on "11" released it, OK would find no tooth and leave the dialog open.
    stillChecked = Tooth(d, "11")->isChecked();
    d.Form().okButton->click();
  }));
  EXPECT_TRUE(stillChecked);
  EXPECT_EQ(selected, QStringList{"11"});
}

TEST_F(ToothPositionDialog, OkWithoutAToothAsksAndKeepsTheDialogOpen) {
  vltest::MessageRecorder messages;
  bool openAfterOk = false;
  EXPECT_FALSE(Run({}, [&](TMaxillaMandible& d) {
    d.Form().okButton->click();
    // click() returns after its handlers have run, so this sees the state that OK left behind.
    // Cancel must follow, or Run would not return.
    openAfterOk = d.GetDialog()->isVisible();
    d.Form().cancelButton->click();
  }));
  EXPECT_TRUE(openAfterOk);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Implant position");
  EXPECT_EQ(messages.Messages()[0].text, "Please select implant position or press Cancel!");
}

TEST_F(ToothPositionDialog, EscapeOrCancelAnswersNothingAndKeepsTheCheckBox) {
  const struct {
    const char* how;
    bool libraryBefore;
    bool toggle;
  } cases[] = {{"escape", true, true}, {"cancel", false, true}, {"close", true, false}};
  for (const auto& c : cases) {
    useLibrary = c.libraryBefore;
    // Starts as the opposite of the expected value, so the check below fails if the callback never
    // ran.
    bool checkedAtStart = !c.libraryBefore;
    const bool accepted = Run({}, [&](TMaxillaMandible& d) {
      checkedAtStart = d.Form().chkUseSTLLibrary->isChecked();
      // A tooth is chosen first so that the empty answer shows a choice being dropped. "36" exists
      // only in FDI numbering, which must therefore apply when no setting is written.
      Tooth(d, "36")->click();
      if (c.toggle) d.Form().chkUseSTLLibrary->click();
      const std::string how = c.how;
      if (how == "escape") QTest::keyClick(d.GetDialog(), Qt::Key_Escape);
      else if (how == "cancel") d.Form().cancelButton->click();
      else d.GetDialog()->close();
    });
    EXPECT_FALSE(accepted) << c.how;
    EXPECT_TRUE(selected.isEmpty()) << c.how;
    EXPECT_EQ(checkedAtStart, c.libraryBefore) << c.how;
    // Leaving without OK drops the tooth but not the check box: in the "escape" case it starts
    // true, is clicked once, and false must come back although the call itself answers false.
    EXPECT_EQ(useLibrary, c.toggle ? !c.libraryBefore : c.libraryBefore) << c.how;
    EXPECT_EQ(dialog.GetDialog(), nullptr) << "gone after the call";
  }
}

// The shared dialog style makes buttons 80 pixels wide, too narrow for "Cancel" beside its icon.
// The button row is written to the test's output folder.
TEST_F(ToothPositionDialog, OkAndCancelShowTheirWholeText) {
  Run({}, [](TMaxillaMandible& d) {
    for (TButton* button : {d.Form().okButton, d.Form().cancelButton}) {
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_GE(button->width(), 80);
      EXPECT_GE(button->width(), button->sizeHint().width());
      // Measured from icon and text directly, so a size hint that is itself too small cannot hide
      // a cut caption.
      EXPECT_GE(button->width(), button->iconSize().width() + button->fontMetrics().horizontalAdvance(button->text()));
    }
    d.Form().buttonsWidget->grab().save(QDir(QDir::currentPath()).filePath("tooth_position_buttons.png"));
    d.Form().cancelButton->click();
  });
}

TEST(ToothPositionGroups, EnableAllAndByExactLabel) {
  vltest::App();
  QButtonGroup group;
  group.setExclusive(false);
  // Declared after the group and so destroyed before it; the group does not own its buttons.
  std::vector<std::unique_ptr<TButton>> buttons;
  // The two equal labels show that every match is switched, while "1" and "111" would expose a
  // comparison by prefix or by part of the text.
  for (const char* text : {"11", "11", "1", "111"}) {
    buttons.push_back(std::make_unique<TButton>());
    buttons.back()->setText(text);
    group.addButton(buttons.back().get());
  }
  TMaxillaMandible::SetAllTeethEnabled(&group, false);
  for (auto& b : buttons) EXPECT_FALSE(b->isEnabled());
  TMaxillaMandible::SetToothEnabled(&group, "11", true);
  EXPECT_TRUE(buttons[0]->isEnabled());
  EXPECT_TRUE(buttons[1]->isEnabled()) << "every match, not the first only";
  EXPECT_FALSE(buttons[2]->isEnabled());
  EXPECT_FALSE(buttons[3]->isEnabled());
  // Both calls must accept a null group; getting past them is the whole check.
  TMaxillaMandible::SetAllTeethEnabled(nullptr, true);
  TMaxillaMandible::SetToothEnabled(nullptr, "11", true);
}

}  // namespace
