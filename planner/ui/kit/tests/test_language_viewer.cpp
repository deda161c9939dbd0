// The planner's language chooser on the settings of a private folder: the rows it lists and
// preselects, what Apply, a double click and Close store, the restart message, and a stored
// index the list does not hold.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TLanguageViewer.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "Ui_languageSelectForm.h"

#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests run the chooser on an options file in a temporary folder, operate it with simulated
// clicks, and then read the file to see what was stored. A closed chooser is deleted later through
// the event queue, so this helper delivers the pending deletions itself until the guarded pointer
// turns null. The fixture opens the global settings just before each chooser and closes them
// before the file is written or read directly.
bool Gone(const QPointer<TLanguageViewer>& chooser) {
  return vltest::ProcessUntil([&chooser] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return chooser.isNull();
  });
}

class LanguageViewerTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, and no QWidget may exist before the
  // application does. This member must therefore stay ahead of window_.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst_;
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previousFolder_ = ApplicationFolder();
    wasOpen_ = GlobalSettings() != nullptr;
    // The settings have to be closed before the folder changes, so that the next opening picks up
    // the private options file.
    CloseGlobalSettings();
    SetApplicationFolder(dir_.path() + "/");
    window_.resize(800, 600);
    window_.show();
  }
  void TearDown() override {
    CloseGlobalSettings();
    if (!previousFolder_.isEmpty()) SetApplicationFolder(previousFolder_);
    if (wasOpen_) GlobalSettingsOpen();
  }
  // Settings written before the chooser opens, then the global settings opened on them.
  void Write(const QString& key, const QVariant& value) {
    // Closed first so that an open settings object cannot hold older values beside the file. The
    // temporary QSettings writes its change out when it is destroyed at the end of the statement.
    CloseGlobalSettings();
    QSettings(Options(), QSettings::IniFormat).setValue(key, value);
  }
  QVariant StoredIndex() {
    // Leaves the global settings closed; Open opens them again for the next chooser.
    CloseGlobalSettings();
    return QSettings(Options(), QSettings::IniFormat).value("Languages/CurrentIndex");
  }
  QString Options() const { return dir_.path() + "/options.ini"; }
  TLanguageViewer* Open(bool& gone) {
    GlobalSettingsOpen();
    auto* chooser = new TLanguageViewer(&window_);
    // The flag is held by reference, so the caller's variable has to live until the chooser has
    // closed.
    QObject::connect(chooser, &TLanguageViewer::chooserClosed, [&gone] { gone = true; });
    chooser->ShowToolBox(240, 250, -1, -1);
    return chooser;
  }

  QTemporaryDir dir_;
  QString previousFolder_;
  bool wasOpen_ = false;
  QWidget window_;
  vltest::MessageRecorder messages_;
};

TEST_F(LanguageViewerTest, WithoutSettingsEnglishIsCurrentAndApplyNeedsNoRestart) {
  bool gone = false;
  QPointer<TLanguageViewer> chooser = Open(gone);
  QListWidget* list = chooser->Form()->listWidget;
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "English");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(chooser->GetTitle(), "LANGUAGE");
  EXPECT_EQ(chooser->Form()->cancelBtn->text(), "Close");

  QTest::mouseClick(chooser->Form()->applyBtn, Qt::LeftButton);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  // The language was English before and after, so Apply closes the chooser without the restart
  // message.
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(StoredIndex().toInt(), 0);
}

TEST_F(LanguageViewerTest, DoubleClickStoresTheRowWithOneMessageAndCloseStoresNothing) {
  Write("Languages/Supported", QStringList{"English", "Deutsch", "Italiano"});
  Write("Languages/CurrentIndex", 0);
  bool gone = false;
  QPointer<TLanguageViewer> chooser = Open(gone);
  QListWidget* list = chooser->Form()->listWidget;
  vltest::Settle();
  // The rectangle is in coordinates of the viewport, which is why the clicks go there and not to
  // the list itself. Row 2 is Italiano.
  const QPoint row = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  // The click and the double-click together lead to a single message, so the choice is applied
  // once.
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].title, "Language changed");
  EXPECT_EQ(messages_.Messages()[0].text, "Language has been changed, please restart the application for new language!");
  EXPECT_EQ(messages_.Messages()[0].parent, &window_);
  EXPECT_EQ(StoredIndex().toInt(), 2);

  gone = false;
  chooser = Open(gone);
  EXPECT_EQ(chooser->Form()->listWidget->currentRow(), 2);
  chooser->Form()->listWidget->setCurrentRow(1);
  // Row 1 is selected but not applied, so after Close the file still holds 2 and no second message
  // has been added.
  QTest::mouseClick(chooser->Form()->cancelBtn, Qt::LeftButton);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  EXPECT_EQ(StoredIndex().toInt(), 2);
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

// A stored index the list does not hold selects no row; Apply then stores nothing and closes.
TEST_F(LanguageViewerTest, BadStoredIndexSelectsNothingAndApplyStoresNothing) {
  // One value lies past the end of the two rows and the other before the first.
  for (int bad : {5, -1}) {
    SCOPED_TRACE(bad);
    Write("Languages/Supported", QStringList{"English", "Deutsch"});
    Write("Languages/CurrentIndex", bad);
    bool gone = false;
    QPointer<TLanguageViewer> chooser = Open(gone);
    EXPECT_EQ(chooser->Form()->listWidget->currentRow(), -1);
    QTest::mouseClick(chooser->Form()->applyBtn, Qt::LeftButton);
    EXPECT_TRUE(Gone(chooser));
    EXPECT_TRUE(messages_.Messages().empty());
    // The bad value is still in the file. In the case of 5 this also shows that Apply did not
    // write the empty selection, which would read as -1.
    EXPECT_EQ(StoredIndex().toInt(), bad);
  }
}

}  // namespace
