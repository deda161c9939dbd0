// Deleting series, studies and the whole database: files first, rows after them, so `find` over
// the storage always agrees with the lists; an undeletable file keeps every row.

#include "../import/tests/ImportRouteFixture.h"

#include "TSeriesTable.h"
#include "TStudiesTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>

namespace {

using vltest::import::RouteWindow;

constexpr const char* kStudyA = "1.2.826.0.1.3680043.2.1143.88.1";
constexpr const char* kStudyB = "1.2.826.0.1.3680043.2.1143.88.2";

// chattr +i for the life of the object (root only); false when the file system or user cannot.
struct Immutable {
  QString path;
  bool ok = false;
  explicit Immutable(const QString& p) : path(p) {
    QProcess chattr;
    chattr.start(QStandardPaths::findExecutable("chattr"), {"+i", path});
    ok = chattr.waitForFinished(10000) && chattr.exitCode() == 0;
  }
  ~Immutable() {
    if (!ok) return;
    QProcess chattr;
    chattr.start(QStandardPaths::findExecutable("chattr"), {"-i", path});
    chattr.waitForFinished(10000);
  }
};

class BrowserDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    a = vltest::import::StudySeries(3, kStudyA, "Delete^Alpha");
    b = vltest::import::StudySeries(1, kStudyB, "Delete^Beta");
    for (const auto* all : {&a, &b}) {
      for (const auto& s : *all) ASSERT_TRUE(s->ok) << s->error;
    }
    route = std::make_unique<RouteWindow>();
    for (const auto* all : {&a, &b}) {
      for (const auto& s : *all) ASSERT_EQ(route->Window().ImportFolderIntoDatabase(s->dir.path()), 12);
    }
    ASSERT_TRUE(route->FindAgreesWithLists());
  }
  KelmoOpen& W() { return route->Window(); }
  QString StudyKey(int row) { return W().studiesTable->item(row, 0)->text(); }
  // Shows the study whose key starts like `uidPart`'s patient and returns its key.
  QString ShowStudy(const QString& patient) {
    for (int row = 0; row < W().studiesTable->rowCount(); ++row) {
      if (W().studiesTable->item(row, 1) && W().studiesTable->item(row, 1)->text() == patient) {
        const QString key = StudyKey(row);
        W().currentStudyUid = key;
        W().seriesTable->FillFromDatabase(key);
        return key;
      }
    }
    return {};
  }
  QString SeriesKey(int row) { return W().seriesTable->item(row, TSeriesTable::ColSeriesKey)->text(); }

  std::vector<std::unique_ptr<vltest::browser::GeneratedSeries>> a, b;
  std::unique_ptr<RouteWindow> route;
};

TEST_F(BrowserDelete, SeriesGoWithTheirFilesAndTheNextRowTakesTheirPlace) {
  const QString study = ShowStudy("Delete Alpha");
  ASSERT_FALSE(study.isEmpty());
  ASSERT_EQ(W().seriesTable->rowCount(), 3);
  const QString second = SeriesKey(1), third = SeriesKey(2);
  // A project of the study stays when one of its series goes.
  ASSERT_TRUE(QDir().mkpath(route->Root() + "Storage/" + study + "/Projects"));

  // Cancel on the question removes nothing.
  route->boxes.SetAnswer(QMessageBox::Cancel);
  W().seriesTable->setCurrentCell(1, 0);
  W().deleteSerPressed(study, second);
  EXPECT_EQ(route->ImageRows(), 48);
  ASSERT_EQ(route->boxes.Messages().size(), 1u);
  EXPECT_EQ(route->boxes.Messages()[0].text, "Delete selected series?");

  // OK: the row below moves up into the noted row and is shown.
  route->boxes.SetAnswer(QMessageBox::Ok);
  W().seriesTable->setCurrentCell(1, 0);
  W().deleteSerPressed(study, second);
  EXPECT_EQ(route->ImageRows(), 36);
  ASSERT_EQ(W().seriesTable->rowCount(), 2);
  EXPECT_EQ(W().seriesTable->currentRow(), 1);
  EXPECT_EQ(W().currentSeriesUid, third);
  EXPECT_FALSE(QFileInfo::exists(route->Root() + "Storage/" + study + "/" + second));
  EXPECT_TRUE(QFileInfo::exists(route->Root() + "Storage/" + study + "/Projects"));
  EXPECT_TRUE(route->FindAgreesWithLists());

  // The last row deleted: the new last row is current.
  W().seriesTable->setCurrentCell(1, 0);
  W().deleteSerPressed(study, third);
  ASSERT_EQ(W().seriesTable->rowCount(), 1);
  EXPECT_EQ(W().seriesTable->currentRow(), 0);
  EXPECT_EQ(W().currentSeriesUid, SeriesKey(0));
  EXPECT_TRUE(route->FindAgreesWithLists());

  // The study's only series, without a question: the study row stays, the series table empties.
  route->boxes.Clear();
  W().deleteSerPressedNoAsk(study, SeriesKey(0));
  EXPECT_TRUE(route->boxes.Messages().empty());
  EXPECT_EQ(W().seriesTable->rowCount(), 0);
  EXPECT_EQ(W().studiesTable->rowCount(), 2);
  EXPECT_EQ(route->ImageRows(), 12);
  EXPECT_TRUE(route->FindAgreesWithLists());

  // No series key: a message, nothing else.
  route->boxes.Clear();
  W().deleteSerPressed(study, QString());
  ASSERT_EQ(route->boxes.Messages().size(), 1u);
  EXPECT_EQ(route->boxes.Messages()[0].text, "Select series to delete first!");
}

TEST_F(BrowserDelete, StudyAndDatabaseGoWholeAfterTheQuestion) {
  const QString study = ShowStudy("Delete Alpha");
  W().deleteStdPressed(study, false);
  ASSERT_FALSE(route->boxes.Messages().empty());
  EXPECT_EQ(route->boxes.Messages()[0].text, "Delete study: Delete Alpha?");
  EXPECT_FALSE(QFileInfo::exists(route->Root() + "Storage/" + study));
  EXPECT_EQ(route->ImageRows(), 12);
  EXPECT_EQ(W().studiesTable->rowCount(), 1);
  // The remaining study is the one shown now, with its own series.
  EXPECT_NE(W().currentStudyUid, study);
  EXPECT_EQ(W().seriesTable->rowCount(), 1);
  EXPECT_TRUE(route->FindAgreesWithLists());

  route->boxes.SetAnswer(QMessageBox::Cancel);
  W().emptyDBPressed();
  EXPECT_EQ(route->ImageRows(), 12);

  route->boxes.SetAnswer(QMessageBox::Ok);
  route->boxes.Clear();
  W().emptyDBPressed();
  ASSERT_EQ(route->boxes.Messages().size(), 1u);
  EXPECT_EQ(route->boxes.Messages()[0].text, "Delete entire DB?");
  EXPECT_FALSE(QFileInfo::exists(route->Root() + "Storage"));
  EXPECT_EQ(route->ImageRows(), 0);
  EXPECT_EQ(W().studiesTable->rowCount(), 0);
  TXmlDatabase saved;
  ASSERT_TRUE(saved.Load(route->Root()));
  QList<StudyRecord> studies;
  saved.ListStudies("*", studies, false);
  EXPECT_TRUE(studies.isEmpty());
  EXPECT_TRUE(route->FindAgreesWithLists());
}

TEST_F(BrowserDelete, AnUndeletableFileKeepsEveryRow) {
  const QString study = ShowStudy("Delete Beta");
  const QString series = SeriesKey(0);
  const QStringList files = vltest::import::FilesBelow(route->Root() + "Storage/" + study + "/" + series);
  ASSERT_EQ(files.size(), 12);
  Immutable stuck(files.last());
  if (!stuck.ok) GTEST_SKIP() << "chattr +i is not available here (needs root on ext4)";

  const std::function<void()> deletions[] = {
      [&] { W().deleteSerPressedNoAsk(study, series); },
      [&] { W().deleteStdPressed(study, true); },
      [&] { W().emptyDBPressed(); },
  };
  for (size_t i = 0; i < std::size(deletions); ++i) {
    SCOPED_TRACE(i);
    route->boxes.Clear();
    deletions[i]();
    // Every row stays, and the lists on disk still name every file that is there.
    EXPECT_EQ(route->ImageRows(), 48);
    const auto failed = route->Boxes("File delete failed");
    ASSERT_EQ(failed.size(), 2u);  // the file's own box, then the folders left
    EXPECT_TRUE(failed[0].text.contains(files.last()));
    EXPECT_TRUE(failed[1].text.startsWith("Unable to remove one or more directories: \n\n")) << failed[1].text.toStdString();
    EXPECT_TRUE(failed[1].text.endsWith("\nPlease check file permissions (e.g. they might be read only).\n\nAborting."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    TXmlDatabase saved;
    ASSERT_TRUE(saved.Load(route->Root()));
    QStringList listed;
    saved.ListImageFiles("*", "*", listed, QString());
    EXPECT_EQ(listed.size(), 48);
  }
}

}  // namespace
