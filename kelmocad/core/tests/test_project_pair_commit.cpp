// How a project pair lands: a save cut off at any step of its commit leaves the next load a whole
// pair, old or new, never the old project file with the new data file; a save over a cut-off one
// starts from a settled pair.
#include "TestSupport.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Save and Load work on real files in a temporary folder. The first test lays out by hand the
// files an interrupted commit would leave, loads them, then saves again on top. The steps it
// follows are: pending files, marker, old data aside, new data in place, new project in place,
// marker removed. The marker decides the outcome: with it a load finishes the new pair, without it
// the old pair stands. The second test makes the last rename fail and expects the save to undo
// itself.
bool Save(const QString& folder, const QByteArray& xml, const QByteArray& data) {
  xSaveProject save(folder, "case", 3);
  save.AppendBytes(data.constData(), data.size());
  return save.WriteProjectFile(xml) && save.WriteDataFile() && save.CommitFiles();
}

struct Pair {
  QByteArray project, data;
};

Pair Load(const QString& folder) {
  xLoadProject load(folder, "case", 3);
  // A failed read gives an empty pair, which matches neither the old nor the new contents.
  if (!load.ReadProjectFiles()) return {};
  return {load.GetProjectBytes(), load.GetDataBytes()};
}

TEST(ProjectPairCommit, ALoadAfterASaveCutOffAtAnyStepFindsAWholePair) {
  vltest::App();
  QTemporaryDir temp;
  const QString folder = temp.path();
  // Used only for its file names; nothing is read through it.
  const xLoadProject paths(folder, "case", 3);
  const QString project = paths.ProjectFilePath(), data = paths.DataFilePath();
  const QString pendingProject = xLoadProject::PendingPath(project), pendingData = xLoadProject::PendingPath(data);
  const QString previous = paths.PreviousDataFilePath(), marker = paths.CommitMarkerPath();

  ASSERT_TRUE(Save(folder, "<old/>", "old data"));
  // Read from disk instead of repeating the literals, so the data comparison covers the whole file
  // and not just the appended bytes.
  const Pair old{vltest::ReadFileBytes(project), vltest::ReadFileBytes(data)};
  ASSERT_EQ(old.project, "<old/>");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "nothing left beside the pair";
  // Contents and lengths differ from the old pair, so a mixed or cut pair can not pass for either.
  const Pair fresh{"<new/>", "new data, longer than the old"};

  const auto rename = [](const QString& from, const QString& to) { ASSERT_TRUE(QFile::rename(from, to)); };
  const struct {
    const char* name;
    std::function<void()> cutOff;  // from the old pair, the files as the save left them
    bool expectNew;
  } cases[] = {
      {"while writing the pending files",
       [&] {
         ASSERT_TRUE(vltest::WriteFileBytes(pendingProject, fresh.project));
         // Only five bytes, and no marker: the pending files must be ignored, however complete the
         // project one is.
         ASSERT_TRUE(vltest::WriteFileBytes(pendingData, fresh.data.left(5)));
       },
       false},
      {"after the marker",
       [&] {
         ASSERT_TRUE(vltest::WriteFileBytes(pendingProject, fresh.project));
         ASSERT_TRUE(vltest::WriteFileBytes(pendingData, fresh.data));
         // The marker is empty; that it exists is what counts. It is written only once both
         // pending files are whole.
         ASSERT_TRUE(vltest::WriteFileBytes(marker, {}));
       },
       true},
      {"after the old data stepped aside",
       [&] {
         ASSERT_TRUE(vltest::WriteFileBytes(pendingProject, fresh.project));
         ASSERT_TRUE(vltest::WriteFileBytes(pendingData, fresh.data));
         ASSERT_TRUE(vltest::WriteFileBytes(marker, {}));
         // No data file is in place now, but the marker and the whole pending file still lead to
         // the new pair.
         rename(data, previous);
       },
       true},
      {"between the two renames",
       [&] {
         // The new data is already in place while the project file is still the old one. Taken as
         // they stand these two would be the forbidden mix; the marker tells the load to bring in
         // the pending project.
         ASSERT_TRUE(vltest::WriteFileBytes(pendingProject, fresh.project));
         ASSERT_TRUE(vltest::WriteFileBytes(marker, {}));
         rename(data, previous);
         ASSERT_TRUE(vltest::WriteFileBytes(data, fresh.data));
       },
       true},
      {"before the marker went",
       [&] {
         // Both new files are in place, so only the marker and the old data are left to clear
         // away.
         ASSERT_TRUE(vltest::WriteFileBytes(marker, {}));
         rename(data, previous);
         ASSERT_TRUE(vltest::WriteFileBytes(data, fresh.data));
         ASSERT_TRUE(vltest::WriteFileBytes(project, fresh.project));
       },
       true},
      {"a failed save whose data file could not be put back",
       [&] { rename(data, previous); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended with the third pair, so the folder is emptied and the old pair
    // written again before each cut.
    for (const QString& f : QDir(folder).entryList(QDir::Files)) QFile::remove(QDir(folder).filePath(f));
    ASSERT_TRUE(vltest::WriteFileBytes(project, old.project));
    ASSERT_TRUE(vltest::WriteFileBytes(data, old.data));
    c.cutOff();

    // The load settles the folder as well as reading it: the marker and the set-aside data are
    // gone afterwards. In the last case there is no marker, so the old data has to be moved back.
    const Pair loaded = Load(folder);
    const Pair& expected = c.expectNew ? fresh : old;
    EXPECT_EQ(loaded.project, expected.project);
    EXPECT_EQ(loaded.data, expected.data);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(previous));

    // A save over what was left lands whole and leaves nothing beside the pair.
    ASSERT_TRUE(Save(folder, "<third/>", "third data"));
    EXPECT_EQ(vltest::ReadFileBytes(project), "<third/>");
    // Only the ten characters of "third data" are compared, at the end of the file where the
    // appended bytes land.
    EXPECT_EQ(vltest::ReadFileBytes(data).right(10), "third data");
    // QDir sorts by name, so the data file comes before the project file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"case.vnbd", "case.vnpr"}));
  }
}

TEST(ProjectPairCommit, ASaveThatCanNotRenameKeepsTheOldPairAndNoMarker) {
  vltest::App();
  QTemporaryDir temp;
  const QString folder = temp.path();
  ASSERT_TRUE(Save(folder, "<old/>", "old data"));
  const xLoadProject paths(folder, "case", 3);
  // Kept for comparison because the failing save moves this file aside before it reaches the
  // project file.
  const QByteArray oldData = vltest::ReadFileBytes(paths.DataFilePath());
  // A folder in the project file's place: the last rename fails.
  ASSERT_TRUE(QFile::remove(paths.ProjectFilePath()));
  ASSERT_TRUE(QDir(folder).mkdir("case.vnpr"));
  QDir(paths.ProjectFilePath()).mkdir("inside");  // a folder that is not empty is never replaced
  EXPECT_FALSE(Save(folder, "<new/>", "new data"));
  EXPECT_EQ(vltest::ReadFileBytes(paths.DataFilePath()), oldData) << "the old data file is back";
  EXPECT_FALSE(QFile::exists(paths.CommitMarkerPath())) << "a load must not complete a failed save";
  EXPECT_FALSE(QFile::exists(paths.PreviousDataFilePath()));
  // Only files are listed, so the blocking folder does not appear, and leftover pending files
  // would.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"case.vnbd"});
}

}  // namespace
