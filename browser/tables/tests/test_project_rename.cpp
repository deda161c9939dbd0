// Renaming a planning project moves every companion or none, refuses names that are not one
// plain file name or that another project's files already use, and rolls back on failure.

#include "CXml.h"
#include "ProjectRename.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A project folder: "plan" with all five companions (each holding its own marker text, the .pr a
// real store) and a second project "other" with .pr and .prinfo only.
class ProjectFolder {
 public:
  // The companions hold their own original file name as text, so after a rename the content still
  // tells which file it came from. The folder starts with seven files: five of plan and two of
  // other.
  ProjectFolder() {
    WriteStore("plan.pr", "old description");
    for (const char* suffix : {".prinfo", ".stlinfo", ".vnpr", ".vnbd"}) Write(QString("plan") + suffix, QString("plan") + suffix);
    WriteStore("other.pr", "other project");
    Write("other.prinfo", "other.prinfo");
  }
  // QTemporaryDir gives its path without a trailing slash. The slash is added here because callers
  // append bare file names directly.
  QString Path() const { return dir.path() + "/"; }
  // A file that cannot be opened gives a null string, which compares equal to an empty one.
  // Compare with non-empty text, as the tests do, or a missing file passes for an empty one.
  QString Read(const QString& name) const {
    QFile file(Path() + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QString Description(const QString& name) const {
    CXml store;
    QString text;
    // CXml signals success as 0 here but as 1 from SaveToFile. The text returned on failure
    // matches no description in use, so a broken store fails a comparison instead of looking
    // empty.
    if (store.LoadFromFile(Path() + name) != 0) return "<unreadable>";
    store.GetStringData(QString("DESCRIPTION"), text);
    return text;
  }
  // Sorted by name, so two listings of the same files compare equal. Only names are covered; a
  // file rewritten in place needs Read or Description as well.
  QStringList Files() const { return QDir(Path()).entryList(QDir::Files, QDir::Name); }
  // Opening with WriteOnly truncates, so an existing file is replaced. A failed ASSERT leaves this
  // helper only; the calling test goes on with the failure recorded.
  void Write(const QString& name, const QString& text) const {
    QFile file(Path() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  void WriteStore(const QString& name, const QString& description) const {
    CXml store;
    store.SetStringData(QString("DESCRIPTION"), description);
    store.SetStringData(QString("MARKER"), name);
    ASSERT_EQ(store.SaveToFile(Path() + name), 1);
  }

 private:
  QTemporaryDir dir;
};

TEST(ProjectRename, RefusedNamesChangeNothing) {
  // Blank names, path separators of both kinds, dot names, a leading space, a name already taken
  // by other and a colon.
  const char* refused[] = {"", "   ", "/", "..", ".", "../x", "a/b", "a\\b", " padded", "other", "plan:2"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    // A fresh folder per name, so that one wrongly accepted rename cannot spoil the cases after
    // it.
    ProjectFolder folder;
    const QStringList before = folder.Files();
    const ProjectRenameResult result = RenameProject(folder.Path(), "plan.pr", name, "new description");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(folder.Files(), before);
    // The listing would not show a store rewritten in place, so the old description is checked
    // too: a refused name must also drop the new description.
    EXPECT_EQ(folder.Description("plan.pr"), "old description");
  }
}

TEST(ProjectRename, ALeftOverCompanionOfAnotherNameBlocksTheRename) {
  ProjectFolder folder;
  folder.Write("free.vnbd", "stray design");  // no free.pr, but its CAD file would be mixed in
  const QStringList before = folder.Files();
  const ProjectRenameResult result = RenameProject(folder.Path(), "plan.pr", "free", "d");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.contains("free.vnbd")) << result.message.toStdString();
  EXPECT_EQ(folder.Files(), before);
  // The stray file must keep its own bytes, not just its name, or plan.vnbd could have been moved
  // over it unnoticed.
  EXPECT_EQ(folder.Read("free.vnbd"), "stray design");
}

TEST(ProjectRename, AGoodNameMovesEveryCompanionWithItsContent) {
  struct Case {
    const char* name;
    QStringList removed;  // companions the project lacks
  };
  const Case cases[] = {{"with CAD pair", {}}, {"without CAD pair", {".vnpr", ".vnbd"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectFolder folder;
    for (const QString& suffix : c.removed) QFile::remove(folder.Path() + "plan" + suffix);
    // Inner spaces and a letter outside ASCII are legal, in contrast to the leading space refused
    // above.
    const ProjectRenameResult result = RenameProject(folder.Path(), "plan.pr", "Implant plan ä", "new description");
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    for (const QString& suffix : ProjectFileSuffixes()) {
      EXPECT_FALSE(QFile::exists(folder.Path() + "plan" + suffix)) << suffix.toStdString();
      // A companion that was absent before must not appear under the new name. Without the CAD
      // pair, "Implant plan ä.vnpr" must be missing while "Implant plan ä.prinfo" exists and still
      // reads "plan.prinfo".
      const bool expected = !c.removed.contains(suffix);
      EXPECT_EQ(QFile::exists(folder.Path() + "Implant plan ä" + suffix), expected) << suffix.toStdString();
      // The .pr is left out because its content changes with the description; it is checked
      // through Description below.
      if (expected && suffix != ".pr") {
        EXPECT_EQ(folder.Read("Implant plan ä" + suffix), "plan" + suffix);
      }
    }
    EXPECT_EQ(folder.Description("Implant plan ä.pr"), "new description");
    EXPECT_EQ(folder.Description("other.pr"), "other project");
  }
}

// All target files exist already, because they are the project's own. They must not count as a
// collision the way the files of other do.
TEST(ProjectRename, TheUnchangedNameOnlyRewritesTheDescription) {
  ProjectFolder folder;
  const QStringList before = folder.Files();
  const ProjectRenameResult result = RenameProject(folder.Path(), "plan.pr", "plan", "just the text");
  ASSERT_TRUE(result.ok) << result.message.toStdString();
  EXPECT_EQ(folder.Files(), before);
  EXPECT_EQ(folder.Description("plan.pr"), "just the text");
}

TEST(ProjectRename, AStoreThatDoesNotLoadIsNeitherRenamedNorOverwritten) {
  ProjectFolder folder;
  folder.Write("plan.pr", "not a store <<<");
  const QStringList before = folder.Files();
  // The first name needs files moved, the second only the store rewritten. Both passes share one
  // folder, which works because each must leave it as it was.
  for (const char* name : {"renamed", "plan"}) {
    SCOPED_TRACE(name);
    const ProjectRenameResult result = RenameProject(folder.Path(), "plan.pr", name, "d");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(folder.Files(), before) << "every rename rolled back";
    EXPECT_EQ(folder.Read("plan.pr"), "not a store <<<");
    // The last companion in the list is read back too, so a rollback that restores names but mixes
    // up contents would show.
    EXPECT_EQ(folder.Read("plan.vnbd"), "plan.vnbd");
  }
}

// There is no gone.pr, so the failure must come back in the result together with a message.
TEST(ProjectRename, AMissingProjectIsReported) {
  ProjectFolder folder;
  const ProjectRenameResult result = RenameProject(folder.Path(), "gone.pr", "x", "d");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.isEmpty());
}

}  // namespace
