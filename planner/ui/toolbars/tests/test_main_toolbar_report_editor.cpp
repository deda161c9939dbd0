// The Reports menu's report editor entries: the store is saved as autosave.rpt on the desktop,
// the editor library's three entry points run in order on the store, a missing library says so,
// and clearing keeps only the patient fields.

#include "CXml.h"
#include "GlobalSettings.h"
#include "TMainToolbar.h"
#include "TReportData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Runs the menu entries against a throwaway home folder, so the autosave lands there and not on
// the real desktop. SetUp makes sure a report store with known patient data exists and shows a
// window with the toolbar; the tests then go through Trigger and check the files and messages left
// behind.
class ReportEditorEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath("Desktop");
    // Only a store made here is deleted in TearDown; one that was already there stays, though its
    // patient fields are overwritten below.
    ownData = !tReportData;
    if (ownData) tReportData = new TReportData();
    // The closing 7 is the flag that the second test looks for at the end of the showReport call.
    tReportData->SetPatientInfo("Roe, Jane", "P1", "1960", "S1", "2024", "Clinic", "Dr. Who", 7);
    window = std::make_unique<QWidget>();
    bar = new TMainToolbar(QStringLiteral("Main Toolbar"), 0, window.get());
    window->show();
  }
  void TearDown() override {
    // The window goes first, while tReportData still exists.
    window.reset();
    if (ownData) {
      delete tReportData;
      tReportData = nullptr;
    }
    qputenv("HOME", savedHome);
    // Removes the whole group, so the Library path of one test cannot reach the next.
    GlobalSettings()->remove(QStringLiteral("ReportEditor"));
    qunsetenv("VL_REPORT_EDITOR_STUB_LOG");
  }
  // Fires the actions whose text matches exactly. An unknown text does nothing and reports
  // nothing, so the checks after the call must notice it.
  void Trigger(const char* text) {
    for (QAction* action : bar->ReportsMenu()->actions())
      if (action->text() == QLatin1String(text)) action->trigger();
  }
  QTemporaryDir home;
  QByteArray savedHome;
  bool ownData = false;
  std::unique_ptr<QWidget> window;
  TMainToolbar* bar = nullptr;
};

TEST_F(ReportEditorEntries, WithoutTheLibraryTheStoreIsStillSavedAndTheWindowComesBack) {
  vltest::MessageRecorder messages;
  WriteSettingString("ReportEditor", "Library", home.filePath("missing.so"));
  tReportData->store.SetIntData("IMAGES::IMAGE_COUNT", 1);
  Trigger("Report Editor");
  // Stops the test here on a wrong count, since the next lines index the first message.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, QStringLiteral("Error!"));
  EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("ReportEditor not found..."));
  CXml saved;
  ASSERT_EQ(saved.LoadFromFile(TMainToolbar::ReportAutosaveFile()), 0);
  EXPECT_TRUE(TMainToolbar::ReportAutosaveFile().startsWith(home.path()));
  EXPECT_TRUE(saved.HasTag("IMAGES::IMAGE_COUNT"));
  EXPECT_TRUE(window->isVisible());
}

TEST_F(ReportEditorEntries, ClearThenOpenHandsTheEditorOnlyThePatientFieldsInOrder) {
  const QString stub = QCoreApplication::applicationDirPath() + "/../lib/libvl_report_editor_stub.so";
  ASSERT_TRUE(QFile::exists(stub)) << stub.toStdString();
  WriteSettingString("ReportEditor", "Library", stub);
  const QString log = home.filePath("editor.log");
  qputenv("VL_REPORT_EDITOR_STUB_LOG", log.toLocal8Bit());
  // Gives the clearing something to remove; otherwise the TAB_COUNT check below could pass without
  // any clearing.
  TReportData::AddReportTab(tReportData, "CPR_Cross_Section");
  Trigger("Clear Items From the Report");
  Trigger("Report Editor");
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Without trimming, a final newline would split off an empty fourth entry.
  const QList<QByteArray> calls = file.readAll().trimmed().split('\n');
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[0], "addImageCallbackInstall");
  EXPECT_TRUE(calls[1].startsWith("showReport parent")) << calls[1].toStdString();
  EXPECT_TRUE(calls[1].endsWith(" 7")) << "the flag goes through unchanged";
  EXPECT_EQ(calls[2], "closeReport");
  CXml handed;
  ASSERT_EQ(handed.LoadFromFile(log + ".store"), 0);
  EXPECT_FALSE(handed.HasTag("TAB_COUNT"));
  QString name;
  handed.GetStringData(QStringLiteral("INFO::PATIENT_NAME"), name);
  EXPECT_EQ(name, QStringLiteral("Roe, Jane"));
  int children = 0;
  // Counts top-level nodes only, so several fields under INFO still make one.
  for (const CXml* node = handed.FirstChild(); node; node = node->NextSibling()) ++children;
  EXPECT_EQ(children, 1) << "INFO alone";
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
