// The browser's language chooser on the settings of a private data folder: the rows it lists,
// the row it preselects, what Apply, a double click and Close store, the restart message, and
// uneven language lists.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TLanguageOpener.h"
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

// The chooser's frame deletes itself, and the chooser with it, once it is closed.
bool Gone(const QPointer<TLanguageOpener>& chooser) {
  return vltest::ProcessUntil([&chooser] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return chooser.isNull();
  });
}

class LanguageOpenerTest : public ::testing::Test {
 protected:
  // Members below are widgets: the application must exist before them.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst_;
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir_.isValid());
    previousFolder_ = ApplicationFolder();
    wasOpen_ = GlobalSettings() != nullptr;
    CloseGlobalSettings();
    window_.resize(800, 600);
    window_.show();
  }
  void TearDown() override {
    CloseGlobalSettings();
    if (!previousFolder_.isEmpty()) SetApplicationFolder(previousFolder_);
    if (wasOpen_) GlobalSettingsOpen();
  }
  // Settings written while the chooser is closed, as the settings panel leaves them.
  void Write(const QString& key, const QVariant& value) {
    CloseGlobalSettings();
    QSettings(Options(), QSettings::IniFormat).setValue(key, value);
  }
  QVariant StoredIndex() {
    CloseGlobalSettings();
    return QSettings(Options(), QSettings::IniFormat).value("Languages/CurrentIndex");
  }
  QString Options() const { return dir_.path() + "/options.ini"; }
  // A chooser shown as the browser toolbar shows it; `gone` follows its chooserClosed().
  TLanguageOpener* Open(bool& gone) {
    auto* chooser = new TLanguageOpener(&window_);
    QObject::connect(chooser, &TLanguageOpener::chooserClosed, [&gone] { gone = true; });
    chooser->ShowToolBox(240, 250, -1, -1);
    return chooser;
  }
  QStringList Rows(const TLanguageOpener& chooser) const {
    QStringList rows;
    for (int i = 0; i < chooser.Form()->listWidget->count(); ++i) rows << chooser.Form()->listWidget->item(i)->text();
    return rows;
  }

  QTemporaryDir dir_;
  vltest::DataFolderOverride folder_{dir_.path()};
  QString previousFolder_;
  bool wasOpen_ = false;
  QWidget window_;
  vltest::MessageRecorder messages_;
};

TEST_F(LanguageOpenerTest, WithoutSettingsEnglishIsListedAndApplyKeepsIt) {
  bool gone = false;
  QPointer<TLanguageOpener> chooser = Open(gone);
  EXPECT_EQ(Rows(*chooser), QStringList{"English"});
  EXPECT_EQ(chooser->Form()->listWidget->currentRow(), 0);
  EXPECT_EQ(chooser->GetTitle(), "LANGUAGE");
  EXPECT_EQ(chooser->Form()->cancelBtn->text(), "Close");
  EXPECT_EQ(chooser->Form()->applyBtn->text(), "Apply");

  QTest::mouseClick(chooser->Form()->applyBtn, Qt::LeftButton);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  EXPECT_TRUE(messages_.Messages().empty()) << "the same language needs no restart";
  EXPECT_EQ(StoredIndex().toInt(), 0);
}

TEST_F(LanguageOpenerTest, DoubleClickStoresTheRowOnceAndCloseStoresNothing) {
  Write("Languages/Supported", QStringList{"English", "Deutsch", "Italiano"});
  Write("Languages/CurrentIndex", 0);
  bool gone = false;
  QPointer<TLanguageOpener> chooser = Open(gone);
  ASSERT_EQ(Rows(*chooser), (QStringList{"English", "Deutsch", "Italiano"}));
  QListWidget* list = chooser->Form()->listWidget;
  vltest::Settle();
  const QPoint row = list->visualItemRect(list->item(2)).center();
  ASSERT_TRUE(list->viewport()->rect().contains(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].title, "Language changed");
  EXPECT_EQ(messages_.Messages()[0].text, "Language has been changed, please restart the application for new language!");
  EXPECT_EQ(messages_.Messages()[0].parent, &window_);
  EXPECT_EQ(StoredIndex().toInt(), 2);

  // Reopened: the new row is preselected; choosing another one and closing stores nothing.
  gone = false;
  chooser = Open(gone);
  EXPECT_EQ(chooser->Form()->listWidget->currentRow(), 2);
  chooser->Form()->listWidget->setCurrentRow(1);
  QTest::mouseClick(chooser->Form()->cancelBtn, Qt::LeftButton);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(gone);
  EXPECT_EQ(StoredIndex().toInt(), 2);
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

TEST_F(LanguageOpenerTest, IndexOutsideTheListPreselectsNothingAndApplyStoresNothing) {
  Write("Languages/Supported", QStringList{"English", "Deutsch"});
  Write("Languages/FilesOpener", QStringList{"default.qm", "de.qm", "it.qm", "fr.qm"});
  Write("Languages/CurrentIndex", 3);  // left from a longer list
  bool gone = false;
  QPointer<TLanguageOpener> chooser = Open(gone);
  EXPECT_EQ(chooser->Form()->listWidget->currentRow(), -1);
  QTest::mouseClick(chooser->Form()->applyBtn, Qt::LeftButton);
  EXPECT_TRUE(Gone(chooser));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(StoredIndex().toInt(), 3);
}

}  // namespace
