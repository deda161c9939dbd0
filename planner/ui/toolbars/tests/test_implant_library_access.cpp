// The main toolbar's access to the implant STL library: the plain working copy of a stored
// library file (compared with cmp), its two reports, maker names that would leave the database
// or that are not ASCII, and the last choices the library run remembers.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TImplant.h"
#include "TImplantLibraryDialog.h"
#include "TImplantSTLSelection.h"
#include "TMainToolbar.h"
#include "TSTLWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QSettings>

#include <memory>

namespace {

class ImplantLibraryAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    GlobalSettingsOpen();
    // Other tests of this program choose from the library too: start from no remembered choice.
    if (QSettings* settings = GlobalSettings()) {
      settings->remove("Implant/LastImplantSelected");
      settings->remove("Implant/LastAbutmentSelected");
    }
    toolbar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
  }
  void TearDown() override {
    SetImplantLibraryRunner(nullptr);
    toolbar.reset();
    CloseGlobalSettings();
  }

  // A real binary STL of the library: the fixation pin the program ships.
  QString StoreInLibrary(const QString& maker, const QString& file) {
    const QString folderPath = TSTLWidget::GetDataFolder() + "/stldb/" + maker + "/implant";
    EXPECT_TRUE(QDir().mkpath(folderPath));
    const QString stored = folderPath + "/" + file;
    QFile::remove(stored);
    EXPECT_TRUE(QFile::copy(ResourceFolder() + "fixation_pin.stl", stored)) << "laid out beside bin/";
    return stored;
  }

  static bool Cmp(const QString& a, const QString& b) {
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {a, b});
    return cmp.waitForFinished(20000) && cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0;
  }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> toolbar;
};

TEST_F(ImplantLibraryAccess, PlainCopiesEqualTheStoredFileForAnyUsableMaker) {
  for (const char* maker : {"Alpha Dental", "Zähne", "Ørsted-Implantat"}) {
    TImplant implant;
    implant.SetManufacturerName(QString::fromUtf8(maker));
    const QString stored = StoreInLibrary(implant.GetManufacturerName(), "TP 4.1x10.stl");
    ASSERT_TRUE(QFileInfo(stored).isFile()) << maker;
    vltest::MessageRecorder messages;
    QString plain;
    // The caller passes its own path to the file; only the file name counts.
    toolbar->RestoreImplantSTLCopy("/somewhere/else/TP 4.1x10.stl", &plain, &implant);
    EXPECT_EQ(plain, TSTLWidget::GetPlainCopyFolder() + "TP 4.1x10.stldec") << maker;
    EXPECT_TRUE(messages.Messages().empty()) << maker << ": " << messages.Messages()[0].text.toStdString();
    EXPECT_TRUE(Cmp(stored, plain)) << maker;
    // The name reached the disk as the same UTF-8 letters, not re-encoded.
    EXPECT_TRUE(QDir(TSTLWidget::GetDataFolder() + "/stldb").entryList(QDir::Dirs).contains(QString::fromUtf8(maker)));
  }
  EXPECT_FALSE(TSTLWidget::GetPlainCopyFolder().startsWith(QCoreApplication::applicationDirPath()))
      << "copies go to a per-user folder, not beside the program";
}

TEST_F(ImplantLibraryAccess, MissingOrRefusedStoredFilesGiveTheirReportsAndNoCopy) {
  const struct {
    const char* maker;
    const char* file;
    const char* firstReport;
  } cases[] = {
      {"Alpha Dental", "missing.stl", "encryptedPath error:"},
      {"..", "x.stl", "encryptedPath error: the implant maker"},
      {"../x", "x.stl", "encryptedPath error: the implant maker"},
      {"a/b", "x.stl", "encryptedPath error: the implant maker"},
      {"a\\b", "x.stl", "encryptedPath error: the implant maker"},
      {"", "x.stl", "encryptedPath error: the implant maker"},
  };
  // A file outside the database that a bad maker name would reach.
  StoreInLibrary("Alpha Dental", "x.stl");
  QDir(dir.path()).mkpath("stldb/x/implant");
  for (const auto& c : cases) {
    TImplant implant;
    implant.SetManufacturerName(QString::fromUtf8(c.maker));
    // An older copy of the same name must not survive to be loaded instead.
    const QString stale = TSTLWidget::GetPlainCopyFolder() + QString::fromLatin1(c.file) + "dec";
    {
      QFile old(stale);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    vltest::MessageRecorder messages;
    QString plain;
    toolbar->RestoreImplantSTLCopy(QString::fromLatin1(c.file), &plain, &implant);
    EXPECT_EQ(plain, stale) << c.maker;
    EXPECT_FALSE(QFileInfo::exists(plain)) << c.maker;
    ASSERT_EQ(messages.Messages().size(), 2u) << c.maker;
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(c.firstReport)) << c.maker << ": "
                                                                       << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(messages.Messages()[1].text, "decryptedPath error:" + plain) << c.maker;
  }
  // Without an implant there is no maker to look under.
  vltest::MessageRecorder messages;
  QString plain;
  toolbar->RestoreImplantSTLCopy("x.stl", &plain, nullptr);
  EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST_F(ImplantLibraryAccess, DecryptFileReportsItsOwnFailures) {
  vltest::MessageRecorder messages;
  EXPECT_FALSE(TSTLWidget::DecryptFile(QString(), dir.filePath("out")));
  EXPECT_FALSE(TSTLWidget::DecryptFile(dir.filePath("none.stl"), dir.filePath("out")));
  EXPECT_FALSE(TSTLWidget::DecryptFile(dir.path(), dir.filePath("out"))) << "a folder is no stored file";
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_TRUE(messages.Messages()[0].text.startsWith("Decrypt File failed! Filenames: "));
  EXPECT_EQ(messages.Messages()[1].text, "Decrypt File failed! Input file does not exist: " + dir.filePath("none.stl"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));
}

TEST_F(ImplantLibraryAccess, TheLibraryRunRemembersTheLastChoicesNamesFirst) {
  struct Answer {
    QString implantEntry, implantFile, abutmentEntry, abutmentFile;
  };
  const struct {
    const char* what;
    Answer answer;
    bool cancelled;
    const char* lastImplant;
    const char* lastAbutment;
  } cases[] = {
      {"names win", {"4.1 x 10mm", "tp41x10.stl", "Straight", "straight.stl"}, false, "4.1 x 10mm", "Straight"},
      {"file without a name", {"", "tp35x8.stl", "", ""}, false, "tp35x8.stl", "Straight"},
      {"cancelled", {}, true, "tp35x8.stl", "Straight"},
  };
  QStringList presets;
  for (const auto& c : cases) {
    SetImplantLibraryRunner([&](const TImplantSTLSelection& preset) {
      presets << preset.implantEntry + "|" + preset.abutmentEntry;
      TImplantSTLSelection answer;
      if (c.cancelled) return answer;
      answer.implantEntry = c.answer.implantEntry;
      answer.implantFile = c.answer.implantFile;
      answer.abutmentEntry = c.answer.abutmentEntry;
      answer.abutmentFile = c.answer.abutmentFile;
      return answer;
    });
    toolbar->stlLibrarySelected();
    EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), c.lastImplant) << c.what;
    EXPECT_EQ(ReadSettingString("Implant", "LastAbutmentSelected", "?"), c.lastAbutment) << c.what;
  }
  // Each run is preset with what the one before remembered, on the same library object.
  EXPECT_EQ(presets.value(0), "|");
  EXPECT_EQ(presets.value(1), "4.1 x 10mm|Straight");
  TSTLWidget* first = toolbar->STLWidget();
  toolbar->stlLibrarySelected();
  EXPECT_EQ(toolbar->STLWidget(), first);
}

TEST_F(ImplantLibraryAccess, ForOneImplantOnlyAFileChoiceIsRemembered) {
  WriteSettingString("Implant", "LastImplantSelected", "kept");
  WriteSettingString("Implant", "LastAbutmentSelected", "kept too");
  SetImplantLibraryRunner([](const TImplantSTLSelection&) { return TImplantSTLSelection(); });
  TImplantSTLSelection record;
  record.implantEntry = "3.5 x 8mm";
  record.abutmentEntry = "Angled";
  toolbar->OpenImplantLibraryForImplant(&record);
  EXPECT_EQ(record.implantEntry, "") << "cancelled: no implant comes back, so no caller takes the preset for a choice";
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), "kept");

  SetImplantLibraryRunner([](const TImplantSTLSelection&) {
    TImplantSTLSelection answer;
    answer.implantEntry = "4.1 x 10mm";
    answer.implantFile = "tp41x10.stl";
    return answer;
  });
  toolbar->OpenImplantLibraryForImplant(&record);
  EXPECT_EQ(record.implantFile, "tp41x10.stl");
  EXPECT_EQ(record.abutmentEntry, "") << "an implant chosen without abutment has none";
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), "tp41x10.stl");
  EXPECT_EQ(ReadSettingString("Implant", "LastAbutmentSelected", "?"), "kept too");
  toolbar->OpenImplantLibraryForImplant(nullptr);
}

TEST_F(ImplantLibraryAccess, EscapeLeavesTheLibraryDialogWithNothingChosen) {
  WriteSettingString("Implant", "LastImplantSelected", "before");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    vltest::ProcessUntil([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; });
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    shown = dialog != nullptr;
    if (dialog) QTest::keyClick(dialog, Qt::Key_Escape);
  });
  toolbar->stlLibrarySelected();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), "before");
}

}  // namespace
