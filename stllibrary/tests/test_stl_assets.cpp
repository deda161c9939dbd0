// The library update check and a project's library check: which libraries count as outdated or
// missing, the questions, and a project file that does not load.

#include "CXml.h"
#include "TGlobalSTLAssetUpdaterDialog.h"
#include "TProjectSTLAssetDownloaderDialog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// Both tests work in a temporary directory of their own and hand the checks paths inside it. One
// compares the version files written by Write with a list of available versions. The other takes a
// project saved through CXml and follows it through the static MissingLibraries and the dialog,
// whose boxes a recorder answers with No.
void Write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(StlAssets, NewerOrMissingLibrariesAreOutdatedAndNamesStayInTheLibrary) {
  QTemporaryDir dir;
  Write(dir.filePath("stldb/Alpha/version.txt"), "3\n");
  Write(dir.filePath("stldb/Beta/version.txt"), "5");
  // Alpha has 3 on disk against 4 here, so it is outdated; Beta has 5 against 5 and is left out;
  // Gamma has no folder and counts as missing. The name with a path and the line without a version
  // add nothing.
  Write(dir.filePath("stl.list"), "Alpha 4\nBeta 5\nGamma 1\n../escape 9\nbroken\n");
  EXPECT_EQ(OutdatedStlLibraries(dir.filePath("stldb"), dir.filePath("stl.list")), (QStringList{"Alpha", "Gamma"}));
  EXPECT_TRUE(OutdatedStlLibraries(dir.filePath("stldb"), dir.filePath("none.list")).isEmpty());
}

TEST(StlAssets, AProjectCheckAsksForMissingLibrariesAndReportsAnUnreadableFile) {
  vltest::App();
  QTemporaryDir dir;
  vltest::MessageRecorder boxes(QMessageBox::No);
  TProjectSTLAssetDownloaderDialog dialog(nullptr, nullptr);
  // A file that does not load: the error box and 2.
  EXPECT_EQ(dialog.EnsureProjectStlLibraries(dir.filePath("missing.stlinfo")), 2);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text,
            "Could not obtain implant data, the STL libraries cannot be automaticly updated/downladed.");

  CXml store;
  store.SetStringData("COLLECTION_3D::IMPLANT_0::STLLibrary", "NotHereLib");
  store.SetStringData("COLLECTION_3D::IMPLANT_1::STLLibrary", "NotHereLib");
  // The first two implants share a library, which must be named once; this third name leads out of
  // the library folder and must not be listed.
  store.SetStringData("COLLECTION_3D::IMPLANT_2::STLLibrary", "../outside");
  const QString project = dir.filePath("p.stlinfo");
  ASSERT_GE(store.SaveToFile(project), 0);
  bool loaded = false;
  // No stldb folder exists in this test, so the one valid name counts as missing.
  EXPECT_EQ(TProjectSTLAssetDownloaderDialog::MissingLibraries(project, dir.filePath("stldb"), &loaded),
            QStringList{"NotHereLib"});
  EXPECT_TRUE(loaded);
  boxes.Clear();
  // The result 2 also stands for a file that does not load, so the box's text is what tells the
  // two cases apart.
  EXPECT_EQ(dialog.EnsureProjectStlLibraries(project), 2);  // declined
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "This project requires additional librares, do you want to download them now?");
  EXPECT_EQ(boxes.Messages()[0].title, "STL Library update");
}

}  // namespace
