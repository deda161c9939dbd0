// The main toolbar's access to the implant STL library: the plain working copy of a stored
// library file (compared with cmp), its two reports, maker names that would leave the database
// or that are not ASCII, and the last choices the library run remembers.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantParameters.h"
#include "TMainToolbar.h"
#include "TSTLWidget.h"
#include "TImplantLibraryEditing.h"
#include "TTreeWidget.h"
#include "TestSupport.h"
#include "Ui_stlWidgetAbutmentsForm.h"
#include "TVLButton.h"
#include "../../../../stllibrary/tests/StlLibraryFixture.h"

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
    const QString folderPath = TSTLWidget::LibraryRootFolder() + "/stldb/" + maker + "/implant";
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
    EXPECT_EQ(plain, TSTLWidget::DecryptedFolder() + "TP 4.1x10.stldec") << maker;
    EXPECT_TRUE(messages.Messages().empty()) << maker << ": " << messages.Messages()[0].text.toStdString();
    EXPECT_TRUE(Cmp(stored, plain)) << maker;
    // The name reached the disk as the same UTF-8 letters, not re-encoded.
    EXPECT_TRUE(QDir(TSTLWidget::LibraryRootFolder() + "/stldb").entryList(QDir::Dirs).contains(QString::fromUtf8(maker)));
  }
  EXPECT_FALSE(TSTLWidget::DecryptedFolder().startsWith(QCoreApplication::applicationDirPath()))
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
    const QString stale = TSTLWidget::DecryptedFolder() + QString::fromLatin1(c.file) + "dec";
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
    QString implantName, implantFile, abutmentSize, abutmentFile;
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
    SetImplantLibraryRunner([&](const TImplantParameters& preset) {
      presets << preset.implantName + "|" + preset.abutmentSize;
      TImplantParameters answer;
      if (c.cancelled) return answer;
      answer.implantName = c.answer.implantName;
      answer.implantFile = c.answer.implantFile;
      answer.abutmentSize = c.answer.abutmentSize;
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
  SetImplantLibraryRunner([](const TImplantParameters&) { return TImplantParameters(); });
  TImplantParameters record;
  record.implantName = "3.5 x 8mm";
  record.abutmentSize = "Angled";
  toolbar->OpenImplantLibraryForImplant(&record);
  EXPECT_EQ(record.implantName, "") << "cancelled: no implant comes back, so no caller takes the preset for a choice";
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), "kept");

  SetImplantLibraryRunner([](const TImplantParameters&) {
    TImplantParameters answer;
    answer.implantName = "4.1 x 10mm";
    answer.implantFile = "tp41x10.stl";
    return answer;
  });
  toolbar->OpenImplantLibraryForImplant(&record);
  EXPECT_EQ(record.implantFile, "tp41x10.stl");
  EXPECT_EQ(record.abutmentSize, "") << "an implant chosen without abutment has none";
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


// The whole road: the toolbar's library run opens the real dialog over a library on disk, a
// manufacturer click chooses an implant, Apply hands it back, and the implant takes its name,
// model, plain-copy mesh, colour and same-model sizes.
TEST_F(ImplantLibraryAccess, AManufacturerClickAndApplyGiveTheImplantItsLibraryEntry) {
  vltest::StlLibraryFixture library;
  library.root = TSTLWidget::LibraryRootFolder() + "/stldb";
  library.Write();
  const QByteArray pin = vltest::ReadFileBytes(ResourceFolder() + "fixation_pin.stl");
  ASSERT_FALSE(pin.isEmpty());
  ASSERT_TRUE(library.Store("Alpha Implants", "implant", library.Guid("3.5 x 10 mm"), vltest::StlLibraryFixture::Deflate(pin)));

  TImplant implant;
  TImplantParameters record = SelectionOfImplant(implant);
  QTimer::singleShot(0, [&] {
    TSTLWidget* dialog = toolbar->STLWidget();
    TTreeWidget* makers = dialog->Tree("MANUFACTURER");
    for (int i = 0; i < makers->topLevelItemCount(); ++i)
      if (makers->topLevelItem(i)->text(0) == "Alpha Implants") emit makers->itemClicked(makers->topLevelItem(i), 0);
    emit dialog->AbutmentForm()->applyBtn->clicked();
  });
  ASSERT_TRUE(toolbar->ChooseImplantFromLibrary(&record));
  EXPECT_EQ(record.implantManufacturer, "Alpha Implants");
  EXPECT_EQ(record.implantModel, "Narrow") << "the first model by name";
  EXPECT_EQ(record.implantName, "3.7 x 9 mm");
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", "?"), "3.7 x 9 mm");

  // The same again on the model that holds the real mesh.
  QTimer::singleShot(0, [&] {
    TSTLWidget* dialog = toolbar->STLWidget();
    TTreeWidget* models = dialog->Tree("MODEL");
    for (int i = 0; i < models->topLevelItemCount(); ++i)
      if (models->topLevelItem(i)->text(0) == "Straight for RP") emit models->itemClicked(models->topLevelItem(i), 0);
    // The size that holds the real mesh is the second by length.
    TTreeWidget* lengths = dialog->Tree("LENGTH");
    for (int i = 0; i < lengths->topLevelItemCount(); ++i)
      if (lengths->topLevelItem(i)->text(0) == "3.5 x 10 mm") emit lengths->itemClicked(lengths->topLevelItem(i), 0);
    emit dialog->AbutmentForm()->applyBtn->clicked();
  });
  ASSERT_TRUE(toolbar->ChooseImplantFromLibrary(&record));
  EXPECT_EQ(record.implantName, "3.5 x 10 mm");
  EXPECT_TRUE(Cmp(record.implantFile, ResourceFolder() + "fixation_pin.stl")) << "the plain copy is the inflated file";
  ASSERT_TRUE(ApplyImplantSelection(implant, record));
  EXPECT_EQ(implant.GetManufacturerName(), "Alpha Implants");
  EXPECT_EQ(implant.GetModelName(), "RP__Straight");
  EXPECT_EQ(implant.GetOriginalName(), "3.5 x 10 mm");
  EXPECT_EQ(implant.GetImplantColor(), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(implant.GetSameManufacturerImplants().size(), 3);
  EXPECT_TRUE(implant.GetPartSTLFile(TImplant::kAbutment).isEmpty()) << "no abutment was chosen";
}

}  // namespace
