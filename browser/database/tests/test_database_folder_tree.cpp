// Copying and removing folder trees of the study database, checked with diff -r and find: hidden
// entries are handled like any other, links are copied and removed as links and never followed,
// and what is made is owner-only.
#include "DatabaseFolderTree.h"
#include "DatabaseTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using dbtest::ReadBytes;
using dbtest::RunTool;
using dbtest::WriteBytes;

namespace {

bool IsLink(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString LinkText(const QString& path) {
  char buffer[4096] = {};
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer - 1);
  return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

// Everything `find` lists under the folder, with its type, relative and sorted.
QByteArray FindListing(const QString& folder) {
  QProcess find;
  find.setWorkingDirectory(folder);
  find.start("find", {".", "-printf", "%y %m %p\\n"});
  find.waitForFinished(60000);
  QList<QByteArray> lines = find.readAllStandardOutput().split('\n');
  std::sort(lines.begin(), lines.end());
  return lines.join('\n');
}

class DatabaseFolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    outside = root + "/outside";
    source = root + "/source";
    // A study folder as the browser keeps it, with the dot-files an edit leaves behind and links
    // to a file and a folder outside the tree.
    ASSERT_TRUE(QDir().mkpath(outside + "/sub"));
    ASSERT_TRUE(WriteBytes(outside + "/secret.txt", "outside"));
    ASSERT_TRUE(WriteBytes(outside + "/sub/deep.txt", "deep"));
    ASSERT_TRUE(QDir().mkpath(source + "/CT_a/.hidden_dir"));
    ASSERT_TRUE(QDir().mkpath(source + "/Projects"));
    ASSERT_TRUE(WriteBytes(source + "/CT_a/IMG1", QByteArray(3000, 'x')));
    ASSERT_TRUE(WriteBytes(source + "/CT_a/.changesSeries.ini", "[Series]\n"));
    ASSERT_TRUE(WriteBytes(source + "/CT_a/.hidden_dir/.x", "x"));
    ASSERT_TRUE(WriteBytes(source + "/.directory", "d"));
    ASSERT_TRUE(WriteBytes(source + "/Projects/p.pr", "pr"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside + "/secret.txt").constData(),
                        QFile::encodeName(source + "/CT_a/link_to_file").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside + "/sub").constData(),
                        QFile::encodeName(source + "/.link_to_folder").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(source + "/dangling").constData()), 0);
    outsideBefore = FindListing(outside);
  }

  vltest::MessageRecorder messages;
  QTemporaryDir dir;
  QString root, outside, source;
  QByteArray outsideBefore;
};

TEST_F(DatabaseFolderTree, CopyMatchesDiffAndKeepsLinksAsLinks) {
  const QString target = root + "/copy/of/study";
  ASSERT_TRUE(QDir().mkpath(target + "/stale"));
  ASSERT_TRUE(WriteBytes(target + "/only_in_target", "old"));
  int steps = 0;
  ASSERT_TRUE(CopyDirectoryTree(source, target, [&] { ++steps; }));
  EXPECT_EQ(steps, 4);  // the tree, CT_a, its hidden folder, Projects

  const auto diff = RunTool("diff", {"-r", "--no-dereference", source, target});
  EXPECT_EQ(diff.exitCode, 0) << diff.out.constData();
  const auto followed = RunTool("diff", {"-r", source, target});  // through the live links too
  EXPECT_TRUE(followed.out.isEmpty() || followed.out.contains("dangling")) << followed.out.constData();
  EXPECT_FALSE(QFileInfo::exists(target + "/only_in_target"));
  EXPECT_TRUE(IsLink(target + "/CT_a/link_to_file"));
  EXPECT_EQ(LinkText(target + "/CT_a/link_to_file"), outside + "/secret.txt");
  EXPECT_TRUE(IsLink(target + "/.link_to_folder"));
  EXPECT_EQ(LinkText(target + "/dangling"), "nowhere");
  EXPECT_EQ(FindListing(outside), outsideBefore);

  for (const QString& path : {target, target + "/CT_a/.hidden_dir", target + "/CT_a/IMG1",
                              target + "/CT_a/.changesSeries.ini"}) {
    EXPECT_EQ(int(QFileInfo(path).permissions() & 0x0077), 0) << path.toStdString();
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DatabaseFolderTree, CopyRefusesOverlappingTreesAndMissingSources) {
  ASSERT_EQ(::symlink(QFile::encodeName(source).constData(),
                      QFile::encodeName(root + "/alias").constData()), 0);
  const QByteArray before = FindListing(source);
  const struct {
    const char* name;
    QString from;
    QString to;
  } cases[] = {
      {"same", source, source},
      {"same with slash", source, source + "/"},
      {"target inside", source, source + "/CT_a/copy"},
      {"source inside", source + "/CT_a", source},
      {"through a link", source, root + "/alias"},
      {"backslashes", source, QString(source + "/Projects").replace('/', '\\')},
      {"missing source", root + "/missing", root + "/outside"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CopyDirectoryTree(c.from, c.to)) << c.name;
    EXPECT_EQ(FindListing(source), before) << c.name;
  }
  EXPECT_EQ(FindListing(outside), outsideBefore);
}

TEST_F(DatabaseFolderTree, DeleteRemovesHiddenEntriesAndOnlyLinks) {
  ASSERT_TRUE(QFile::setPermissions(source + "/CT_a/.hidden_dir", QFile::ReadOwner));
  EXPECT_EQ(DeleteFileWithMessage(source), "");
  EXPECT_FALSE(QFileInfo::exists(source));
  EXPECT_EQ(FindListing(outside), outsideBefore);
  EXPECT_TRUE(messages.Messages().empty());

  // A link given as the folder removes the link only; a missing folder is no failure.
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(root + "/alias").constData()), 0);
  EXPECT_EQ(DeleteFileWithMessage(root + "/alias"), "");
  EXPECT_FALSE(IsLink(root + "/alias"));
  EXPECT_EQ(FindListing(outside), outsideBefore);
  EXPECT_EQ(DeleteFileWithMessage(root + "/missing"), "");
}

// A file that cannot be deleted stops the removal at once with one message; entries before it
// (in name order) are gone, the ones after it stay, and the folders above report themselves.
TEST_F(DatabaseFolderTree, DeleteStopsAtTheFirstFileThatCannotBeDeleted) {
  const QString study = root + "/study";
  ASSERT_TRUE(QDir().mkpath(study + "/series"));
  for (const char* name : {"a", "B", "c", "d"})
    ASSERT_TRUE(WriteBytes(study + "/series/" + name, name));
  ASSERT_TRUE(WriteBytes(study + "/z_after", "z"));
  const QString stuck = study + "/series/c";
  if (RunTool("chattr", {"+i", stuck}).exitCode != 0) GTEST_SKIP() << "no immutable flag here";
  const QString report = DeleteFileWithMessage(study);
  RunTool("chattr", {"-i", stuck});

  EXPECT_EQ(report, study + "/series\n");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "File delete failed");
  EXPECT_EQ(messages.Messages()[0].text,
            "Unable to remove the following file: " + stuck +
                "\n\nPlease check file permissions (e.g. is this file read only?)\n\nAborting.");
  EXPECT_EQ(QDir(study + "/series").entryList(QDir::Files), QStringList({"c", "d"}));
  EXPECT_FALSE(QFileInfo::exists(study + "/z_after"));  // the sub-folder's failure goes on
  EXPECT_TRUE(QFileInfo::exists(study));

  messages.Clear();
  EXPECT_EQ(DeleteFileWithMessage(study + "/series"), "");
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
