// What goes into a project's ZIP pack: the series folder beside a study's project folder, the
// project's own files, the series images without project files or links (one readable image when
// asked), and the companions deleted with a project.

#include "ProjectPack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("x");
}

TEST(ProjectPack, SeriesFolderReplacesOnlyTheLastProjectsComponent) {
  struct Case {
    const char* folder;
    const char* series;
  };
  const Case cases[] = {
      {"/db/Storage/st/Projects/", "/db/Storage/st/ser/"},
      {"/db/Storage/st/Projects", "/db/Storage/st/ser/"},
      // A "Projects" higher up stays as it is.
      {"/home/u/Projects/db/Storage/st/Projects/", "/home/u/Projects/db/Storage/st/ser/"},
      // A project kept in a series folder keeps its folder.
      {"/home/u/Projects/db/Storage/st/other/", "/home/u/Projects/db/Storage/st/other/"},
      {"/db/Storage/st/MyProjects/", "/db/Storage/st/MyProjects/"},
  };
  for (const Case& c : cases) EXPECT_EQ(PackSeriesFolder(c.folder, "ser"), QString(c.series)) << c.folder;
}

TEST(ProjectPack, ProjectFilesAreTheStoreItsVoxelsAndItsCollectionThatExist) {
  QTemporaryDir dir;
  for (const char* name : {"a.pr", "a.prinfo", "a.vnpr", "a.pr.bak", "ab.pr"}) Touch(dir.filePath(name));
  EXPECT_EQ(PackProjectFiles(dir.path(), "a.pr"), (QStringList{dir.filePath("a.pr"), dir.filePath("a.prinfo")}));
  Touch(dir.filePath("a.stlinfo"));
  EXPECT_EQ(PackProjectFiles(dir.path() + "/", "a.pr").size(), 3);
  EXPECT_EQ(ProjectCompanionNames("x.preop.pr"),
            (QStringList{"x.preop.prinfo", "x.preop.stlinfo", "x.preop.vnpr", "x.preop.vnbd"}));
}

TEST(ProjectPack, SeriesImagesLeaveOutProjectFilesLinksAndFoldersAndPickTheFirstReadable) {
  QTemporaryDir dir;
  for (const char* name : {"c.dcm", "A.txt", "b.dcm", "x.pr", "x.prinfo", "x.stlinfo"}) Touch(dir.filePath(name));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  Touch(dir.filePath("sub/d.dcm"));
  ASSERT_TRUE(QFile::link(dir.filePath("c.dcm"), dir.filePath("link.dcm")));
  const QStringList all{dir.filePath("A.txt"), dir.filePath("b.dcm"), dir.filePath("c.dcm")};
  EXPECT_EQ(PackSeriesImages(dir.path(), false, {}), all);

  QStringList tried;
  const auto onlyC = [&](const QString& path) {
    tried << QFileInfo(path).fileName();
    return path.endsWith("c.dcm");
  };
  EXPECT_EQ(PackSeriesImages(dir.path(), true, onlyC), QStringList{dir.filePath("c.dcm")});
  EXPECT_EQ(tried, (QStringList{"A.txt", "b.dcm", "c.dcm"}));
  // None readable: every image goes.
  EXPECT_EQ(PackSeriesImages(dir.path(), true, [](const QString&) { return false; }), all);
  EXPECT_TRUE(PackSeriesImages(dir.filePath("missing"), true, onlyC).isEmpty());
}

}  // namespace
