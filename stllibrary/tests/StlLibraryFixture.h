#pragma once
// The small implant STL library of StlLibraryFiles.h for the tests (Write asserts that every file
// was written), and the test base that writes it below a fresh data folder.

#include "GlobalSettings.h"
#include "ScaleToScreen.h"
#include "StlLibraryFiles.h"
#include "TSTLWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace vltest {

struct StlLibraryFixture : StlLibraryFiles {
  void Write() { ASSERT_TRUE(WriteFiles()); }
};

// A test over that library, written below a fresh data folder (`dataFolder` below the temporary
// folder, empty: the folder itself), with the settings open and a 1920 x 1080 screen.
class StlLibraryTest : public ::testing::Test {
 protected:
  explicit StlLibraryTest(QString dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dataFolder_.isEmpty() ? dir.path() : dir.filePath(dataFolder_));
    GlobalSettingsOpen();
    library.root = TSTLWidget::LibraryRootFolder() + "/stldb";
    library.Write();
    SetPrimaryScreenSizeOverride(QSize(1920, 1080));
  }
  void TearDown() override {
    SetPrimaryScreenSizeOverride(QSize());
    CloseGlobalSettings();
  }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  StlLibraryFixture library;

 private:
  QString dataFolder_;
};

}  // namespace vltest
