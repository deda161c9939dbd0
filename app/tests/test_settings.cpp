// The global settings on options.ini, the data folder and the recursive folder removal.

#include "DataFolder.h"
#include "FileSystem.h"
#include "GlobalSettings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Checks how settings travel between the read and write functions and options.ini, where the data
// folder lies, and what the recursive removal takes and leaves. The settings functions share one
// process-wide object: GlobalSettingsOpen ties it to the folder named at that moment, and it keeps
// that file until CloseGlobalSettings. The tests therefore close, set the folder and open, in that
// order, and close again before they look at the file. The folder tests work on real temporary
// folders and put back the environment variable they change.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Each test gets its own options.ini in a fresh application folder; the global object is closed
// again afterwards so no other test sees it.
class GlobalSettingsTest : public ::testing::Test {
 protected:
  // Closing comes first because opening while a file is already open would keep the old one, and
  // the new folder would have no effect.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    CloseGlobalSettings();
    SetApplicationFolder(Folder());
    GlobalSettingsOpen();
  }
  // Runs before dir_ is destroyed, so the settings are closed while their folder still exists.
  void TearDown() override { CloseGlobalSettings(); }

  // The trailing slash is part of the value, since IniPath simply appends the file name to it.
  QString Folder() const { return dir_.path() + "/"; }
  QString IniPath() const { return Folder() + "options.ini"; }

  // Reopens the settings so values come from the file, not from the object's cache.
  void Reopen() {
    CloseGlobalSettings();
    GlobalSettingsOpen();
  }

  QTemporaryDir dir_;
};

TEST_F(GlobalSettingsTest, GroupAndKeyFormAddressTheIniSections) {
  WriteSettingInt("", "Width", 640);
  WriteSettingInt("Volume", "MaxSlices", 800);
  CloseGlobalSettings();

  QSettings raw(IniPath(), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Width").toInt(), 640);  // top-level key ([General] in the file)
  EXPECT_EQ(raw.value("Volume/MaxSlices").toInt(), 800);
  // The bytes on disk show the section layout itself, which the QSettings view above does not.
  QFile file(IniPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[Volume]\nMaxSlices=800")) << text.toStdString();

  GlobalSettingsOpen();
  EXPECT_EQ(ReadSettingInt("", "Width", 0), 640);
  EXPECT_EQ(ReadSettingInt("Volume", "MaxSlices", 0), 800);
}

TEST_F(GlobalSettingsTest, ReadsTypedValuesWithDefaults) {
  EXPECT_EQ(ReadSettingInt("MainSettings", "EnableLogging", 1), 1);
  EXPECT_EQ(ReadSettingString("MainSettings", "VL_FOLDER", "none"), "none");

  WriteSettingString("MainSettings", "Text", "not a number");
  WriteSettingString("MainSettings", "Unicode", QString::fromUtf8("Bj\xc3\xb6rk \xe6\x97\xa5"));
  WriteSettingInt("MainSettings", "Count", -17);
  Reopen();
  // The default stands in for an absent key only. Text that is present but is no number reads as
  // 0, not as 5.
  EXPECT_EQ(ReadSettingInt("MainSettings", "Text", 5), 0);
  EXPECT_EQ(ReadSettingInt("MainSettings", "Count", 5), -17);
  EXPECT_EQ(ReadSettingString("MainSettings", "Unicode", ""), QString::fromUtf8("Bj\xc3\xb6rk \xe6\x97\xa5"));
}

TEST_F(GlobalSettingsTest, ReadSettingDoubleIsLocaleIndependent) {
  // Absent key: the default rounded to 6 significant digits.
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Absent", 2.718281828), 2.71828);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Absent", 0.5), 0.5);

  WriteSettingDouble("Volume", "Written", 0.1);
  WriteSettingString("Volume", "CommaText", "1,5");
  WriteSettingString("Volume", "Garbage", "abc");
  Reopen();
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Written", 0), 0.1);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "CommaText", 0), 1.5);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Garbage", 7), 0.0);
  // Closed before the file is overwritten by hand, so that the next open has to read the new text.
  // WriteFile truncates, which also drops the keys written above.
  CloseGlobalSettings();

  // Values typed into the file by hand, with a decimal comma and unquoted.
  WriteFile(IniPath(), "[Volume]\nScale=1,5\nGrouped=1,500\nPlain=2.25\n");
  // QSettings splits an unquoted value at its commas, so Scale arrives as the list "1", "5" and
  // has to be put together again. The CommaText case above was written through the settings as one
  // string and covers the other form.
  GlobalSettingsOpen();
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Scale", 0), 1.5);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Grouped", 0), 1.5);  // "," is never a group separator
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "Plain", 0), 2.25);
}

// Each channel has a key of its own and falls back by itself: Partial stores only red 200, so
// green 2 and blue 3 come from the default. Alpha is not stored, and colours come back opaque even
// when the default has an alpha of 4.
TEST_F(GlobalSettingsTest, ColoursAreThreeIntegerKeys) {
  WriteSettingColor("GUISettings", "Back", QColor(10, 20, 30, 40));
  WriteSettingInt("GUISettings", "Red_red", 255);
  WriteSettingInt("GUISettings", "Red_green", 0);
  WriteSettingInt("GUISettings", "Red_blue", 0);
  WriteSettingInt("GUISettings", "Partial_red", 200);
  Reopen();

  EXPECT_EQ(ReadSettingInt("GUISettings", "Back_green", 0), 20);
  EXPECT_FALSE(SettingExists("GUISettings", "Back_alpha"));
  EXPECT_EQ(ReadSettingColor("GUISettings", "Back", Qt::black), QColor(10, 20, 30, 255));
  EXPECT_EQ(ReadSettingColor("GUISettings", "Red", Qt::blue), QColor(255, 0, 0, 255));
  EXPECT_EQ(ReadSettingColor("GUISettings", "Partial", QColor(1, 2, 3)), QColor(200, 2, 3, 255));
  EXPECT_EQ(ReadSettingColor("GUISettings", "Absent", QColor(1, 2, 3, 4)), QColor(1, 2, 3, 255));
}

TEST_F(GlobalSettingsTest, RestoreWindowPositionOnlyWhenLeftIsStored) {
  vltest::App();
  QWidget window;
  window.setWindowTitle("Measurement Tools");
  window.move(11, 12);

  RestoreWindowPosition(&window);  // nothing stored
  EXPECT_EQ(window.pos(), QPoint(11, 12));

  // The window title is the group name. A Left of -1000 acts like a missing one, and the stored
  // Top of 500 is then not applied either; once Left is 300, both are used.
  WriteSettingInt("Measurement Tools", "Left", -1000);
  WriteSettingInt("Measurement Tools", "Top", 500);
  RestoreWindowPosition(&window);
  EXPECT_EQ(window.pos(), QPoint(11, 12));

  WriteSettingInt("Measurement Tools", "Left", 300);
  RestoreWindowPosition(&window);
  EXPECT_EQ(window.pos(), QPoint(300, 500));

  RestoreWindowPosition(nullptr);  // no window: nothing happens
}

TEST_F(GlobalSettingsTest, SettingExistsIsFalseWhileClosedWithoutOpening) {
  WriteSettingInt("Implant", "Kept", 1);
  EXPECT_TRUE(SettingExists("Implant", "Kept"));
  EXPECT_FALSE(SettingExists("Implant", "Other"));
  CloseGlobalSettings();

  // The key is in the file, yet the answer is false: asking does not open the settings, as the
  // null GlobalSettings() below confirms.
  EXPECT_FALSE(SettingExists("Implant", "Kept"));
  EXPECT_EQ(GlobalSettings(), nullptr);
  // Closed: reads answer their default and writes go nowhere.
  EXPECT_EQ(ReadSettingInt("Implant", "Kept", 42), 42);
  WriteSettingInt("Implant", "WhileClosed", 1);
  GlobalSettingsOpen();
  // Still absent after reopening, so the write made while closed was dropped and not kept for
  // later.
  EXPECT_FALSE(SettingExists("Implant", "WhileClosed"));
}

TEST_F(GlobalSettingsTest, SecondOpenKeepsTheFirstFileUntilClosed) {
  QTemporaryDir other;
  // The settings are open at this point, so the new folder counts only after the next close. Where
  // = 1 still goes to the first file.
  SetApplicationFolder(other.path() + "/");
  EXPECT_EQ(DefaultModality(), "CT");
  GlobalSettingsOpen();
  WriteSettingInt("MainSettings", "Where", 1);
  CloseGlobalSettings();
  EXPECT_TRUE(QFileInfo::exists(IniPath()));
  EXPECT_FALSE(QFileInfo::exists(other.path() + "/options.ini"));

  GlobalSettingsOpen();  // now on the other folder
  WriteSettingInt("MainSettings", "Where", 2);
  CloseGlobalSettings();
  EXPECT_TRUE(QFileInfo::exists(other.path() + "/options.ini"));
}

// Settings opened before the program named its folder go to the data folder, never into the
// folder the process was started from.
TEST(GlobalSettingsBeforeAFolder, GoToTheDataFolderNotTheWorkingFolder) {
  // Three process-wide values are changed here: the application folder, the environment variable
  // and the working folder. Each is saved first.
  const QString savedFolder = ApplicationFolder();
  QTemporaryDir data, work;
  const QByteArray savedData = qgetenv("VARNOLITH_DATA_DIR");
  qputenv("VARNOLITH_DATA_DIR", data.path().toUtf8());
  const QString savedWork = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  CloseGlobalSettings();
  SetApplicationFolder(QString());
  GlobalSettingsOpen();
  WriteSettingInt("MainSettings", "Where", 3);
  CloseGlobalSettings();
  // Put back before the checks and before the temporary folders are removed, so the process does
  // not stay in a folder that is gone.
  QDir::setCurrent(savedWork);
  qputenv("VARNOLITH_DATA_DIR", savedData);
  SetApplicationFolder(savedFolder);
  EXPECT_TRUE(QFileInfo::exists(data.path() + "/options.ini"));
  EXPECT_FALSE(QFileInfo::exists(work.path() + "/options.ini"));
}

TEST(DataFolder, FollowsTheOverrideAndAlwaysEndsWithSlash) {
  const QByteArray saved = qgetenv("VARNOLITH_DATA_DIR");
  qputenv("VARNOLITH_DATA_DIR", "/some/where");
  EXPECT_EQ(AppDataFolder(), "/some/where/");
  qputenv("VARNOLITH_DATA_DIR", "/some/where/");
  EXPECT_EQ(AppDataFolder(), "/some/where/");
  qunsetenv("VARNOLITH_DATA_DIR");
  // Only the end of the path is compared, because the part before it depends on the machine and
  // the user.
  EXPECT_TRUE(AppDataFolder().endsWith("/KelmoView40/")) << AppDataFolder().toStdString();
  qputenv("VARNOLITH_DATA_DIR", saved);
  EXPECT_EQ(AppDataFolder(), vltest::DataFolder());
}

TEST(CreatePrivateFolder, MakesEveryNewFolderOwnerOnly) {
  QTemporaryDir dir;
  const QString deep = dir.path() + "/a/b/c";
  ASSERT_TRUE(CreatePrivateFolder(deep));
  // The parents are checked too, since the one call made all three. The mask 0x7077 leaves out
  // Qt's digit for the current user (0x0700), which describes the same folder from the point of
  // view of whoever runs the test.
  for (const QString& made : {dir.path() + "/a", dir.path() + "/a/b", deep}) {
    SCOPED_TRACE(made.toStdString());
    // Owner bits all set, group and other bits none.
    EXPECT_EQ(int(QFileInfo(made).permissions()) & 0x7077, 0x7000);
  }
  EXPECT_TRUE(CreatePrivateFolder(deep));  // already there
  WriteFile(dir.path() + "/file", "x");
  // The parent is a plain file, so no folder can be made below it and the call has to report
  // failure.
  EXPECT_FALSE(CreatePrivateFolder(dir.path() + "/file/sub"));
}

// The tree to be removed lies one level below the temporary folder, so a test can put other things
// beside it and see that they survive.
class RemoveDirectoryTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(root_ + "/sub/deeper"));
    WriteFile(root_ + "/a.txt", "a");
    WriteFile(root_ + "/sub/b.dcm", "b");
    WriteFile(root_ + "/sub/deeper/c.dcm", "c");
  }
  QTemporaryDir dir_;
  QString root_;
};

TEST_F(RemoveDirectoryTreeTest, RemovesFilesAndSubFolders) {
  RemoveDirectoryTree(root_);
  EXPECT_FALSE(QFileInfo::exists(root_));
  RemoveDirectoryTree(root_);  // a missing folder is no error
  RemoveDirectoryTree("");     // nor an empty path, which must not mean the current folder
  EXPECT_TRUE(QFileInfo::exists(dir_.path()));
}

TEST_F(RemoveDirectoryTreeTest, LeavesHiddenFileAndItsFolders) {
  WriteFile(root_ + "/sub/.hidden", "h");
  RemoveDirectoryTree(root_ + "/");
  // A folder can be removed only when it is empty, so the hidden file also keeps sub and the root.
  // The sibling folder deeper held nothing hidden and goes.
  EXPECT_TRUE(QFileInfo::exists(root_ + "/sub/.hidden"));
  EXPECT_FALSE(QFileInfo::exists(root_ + "/a.txt"));
  EXPECT_FALSE(QFileInfo::exists(root_ + "/sub/b.dcm"));
  EXPECT_FALSE(QFileInfo::exists(root_ + "/sub/deeper"));
}

TEST_F(RemoveDirectoryTreeTest, NeverFollowsSymbolicLinksOutOfTheFolder) {
  const QString outside = dir_.path() + "/outside";
  ASSERT_TRUE(QDir().mkpath(outside + "/patients"));
  WriteFile(outside + "/precious.pr", "keep");
  WriteFile(outside + "/patients/p.dcm", "keep");
  ASSERT_TRUE(QFile::link(outside, root_ + "/linked-folder"));
  ASSERT_TRUE(QFile::link(outside + "/precious.pr", root_ + "/sub/linked-file"));
  // QFileInfo::exists follows links and is false for this one, so a removal that relied on it
  // would leave the link behind and the root could not go.
  ASSERT_TRUE(QFile::link(dir_.path() + "/nowhere", root_ + "/dangling"));

  RemoveDirectoryTree(root_);

  // The root can vanish only if all three links inside it were removed, so this check covers them
  // as well.
  EXPECT_FALSE(QFileInfo::exists(root_));
  EXPECT_TRUE(QFileInfo::exists(outside + "/precious.pr"));
  EXPECT_TRUE(QFileInfo::exists(outside + "/patients/p.dcm"));

  // A folder path that is itself a link: only the link goes.
  const QString link = dir_.path() + "/tmp-link";
  ASSERT_TRUE(QFile::link(outside, link));
  RemoveDirectoryTree(link);
  // Asks about the link itself; exists would answer for its target.
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(outside + "/patients/p.dcm"));
}

}  // namespace
