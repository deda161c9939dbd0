// Queries and changes on the rows of the study database, in memory.
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>
#include <set>
#include <tuple>

namespace {

// Each test gets its own folder and its own database, so rows never leak from one test to the
// next. The recorder is declared before the database: it already exists when the database is
// constructed and is destroyed after it.
class XmlDatabaseRows : public ::testing::Test {
 protected:
  // The folder is still empty here, so Load has to succeed without any files and leave lists that
  // accept rows. A fatal failure in SetUp keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(db.Load(dir.path()));
  }
  // The name is derived from the key, so key B gives "P B" and a test can tell which row it got
  // back.
  void AddStudy(const QString& key, const QString& count = QString()) {
    db.AddStudyRow({{"study_instance_UID", key}, {"patient_name", "P " + key},
                    {"images_count", count}});
  }
  void AddSeries(const QString& study, const QString& series) {
    db.AddSeriesRow({{"study_instance_UID", study}, {"series_instance_UID", series},
                     {"series_code", "X"}, {"body_part_examined", "JAW"}});
  }
  // With the default number all images tie, and the listing order then depends on the file name
  // alone.
  void AddImage(const QString& study, const QString& series, const QString& file,
                const QString& number = "1") {
    db.AddImageRow({{"series_instance_UID", series}, {"image_filename", file},
                    {"image_instance_number", number}, {"study_instance_UID", study}});
  }
  QStringList Files(const QString& study, const QString& series, const QString& prefix = "") {
    QStringList files;
    db.ListImageFiles(study, series, files, prefix);
    return files;
  }
  // Joins both keys, as in "S1/a", so that one list comparison checks the keys of every row and
  // the order of the rows.
  QStringList SeriesKeys(const QString& study, const QString& series) {
    QList<SeriesRecord> records;
    db.ListSeries(study, series, records);
    QStringList keys;
    for (const auto& r : records) keys << r.value("study_instance_UID") + "/" + r.value("series_instance_UID");
    return keys;
  }

  vltest::MessageRecorder messages;
  QTemporaryDir dir;
  TXmlDatabase db;
};

TEST_F(XmlDatabaseRows, ListStudiesWithWildcardAndFirstOnly) {
  QList<StudyRecord> none;
  // The first-only form must also cope with a list that has no first row.
  db.ListStudies("*", none, true);
  EXPECT_TRUE(none.isEmpty());

  AddStudy("A");
  AddStudy("B");
  AddStudy("C");
  QList<StudyRecord> first, all, one, star;
  db.ListStudies("*", first, true);
  db.ListStudies("*", all, false);
  db.ListStudies("B", one, false);
  db.ListStudies("B", star, true);  // only the first row is looked at, and it is A
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0].value("study_instance_UID"), "A");
  EXPECT_EQ(all.size(), 3);
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].value("patient_name"), "P B");
  EXPECT_TRUE(star.isEmpty());
}

TEST_F(XmlDatabaseRows, ListSeriesTakesStarAsWildcardOnlyThere) {
  AddSeries("S1", "a");
  AddSeries("S1", "b");
  AddSeries("S2", "a");
  // A study whose key is literally "*" shows where the star is a wildcard and where it is an
  // ordinary key.
  AddSeries("*", "c");
  EXPECT_EQ(SeriesKeys("*", "*"), QStringList({"S1/a", "S1/b", "S2/a", "*/c"}));
  EXPECT_EQ(SeriesKeys("S1", "*"), QStringList({"S1/a", "S1/b"}));
  EXPECT_EQ(SeriesKeys("*", "a"), QStringList({"S1/a", "S2/a"}));
  EXPECT_TRUE(SeriesKeys("s1", "*").isEmpty());  // case-sensitive
  // The existence check takes the star literally: S1 has series a and b but none named "*".
  EXPECT_FALSE(db.SeriesExists("S1", "*"));
  EXPECT_TRUE(db.SeriesExists("*", "c"));

  // Here the series key is a wildcard, so both a and b of S1 go while S2 keeps its own series a.
  db.DeleteSeries("S1", "*");
  EXPECT_EQ(SeriesKeys("*", "*"), QStringList({"S2/a", "*/c"}));
  db.DeleteSeries("*", "*");  // the study key is never a wildcard: only the "*" study goes
  EXPECT_EQ(SeriesKeys("*", "*"), QStringList({"S2/a"}));

  // Unknown attributes are dropped; known but absent ones keep their defaults.
  QList<SeriesRecord> records;
  // AddSeries also wrote a series_code, which the record does not know, so it reads back as empty.
  // No images_count was given, so the default "0" shows.
  db.ListSeries("S2", "a", records);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].value("body_part_examined"), "JAW");
  EXPECT_EQ(records[0].value("series_code"), "");
  EXPECT_EQ(records[0].value("images_count"), "0");
  EXPECT_EQ(records[0].numberOfFrames, "0");
}

TEST_F(XmlDatabaseRows, DeleteImagesRemovesNeighbouringRowsOfTheStudyOnly) {
  AddImage("A", "s", "1");
  AddImage("A", "s", "2");
  AddImage("A", "t", "3");
  AddImage("B", "s", "4");
  AddImage("A", "s", "5");
  // No study has the key "*", so nothing is deleted, although the same two stars make Files list
  // every row.
  db.DeleteImages("*", "*");
  EXPECT_EQ(Files("*", "*").size(), 5);
  // Takes files 1 and 2, which lie side by side, and 5, which comes after rows that stay. A loop
  // that skipped the row following a deleted one would leave 2 behind.
  db.DeleteImages("A", "s");
  EXPECT_EQ(Files("*", "*"), QStringList({"3", "4"}));
  EXPECT_FALSE(db.ImageExists("A", "s", "5"));
  EXPECT_TRUE(db.ImageExists("A", "t", "3"));
  db.DeleteImages("A", "*");
  EXPECT_EQ(Files("*", "*"), QStringList({"4"}));
}

TEST_F(XmlDatabaseRows, ImageCountsCountTextThatIsNotANumberAsZero) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"", "1"}, {"41", "42"}, {"abc", "1"}, {"-3", "-2"}, {"7x", "1"}};
  // The text counts only when all of it is a number: "7x" is taken as 0 and becomes "1", not "8",
  // while "-3" is a number and becomes "-2".
  for (const auto& c : cases) {
    // Removes the row of the previous case, since FindStudyRow would otherwise return that older
    // one. On the first pass there is no such study, and the call must simply do nothing.
    db.DeleteStudy("S");
    AddStudy("S", c.before);
    db.UpdateStudyImageCount("S");
    EXPECT_EQ(db.FindStudyRow("S").attribute("images_count"), c.after) << c.before;
  }
  // Two rows with the same keys and no images_count at all: a missing count also starts from 0,
  // and each row must reach "1" by itself.
  db.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}});
  db.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}});
  db.UpdateSeriesImageCount("S", "x");  // every matching row
  QList<SeriesRecord> records;
  db.ListSeries("S", "x", records);
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(records[0].value("images_count"), "1");
  EXPECT_EQ(records[1].value("images_count"), "1");
}

TEST_F(XmlDatabaseRows, ImageFilesAreOrderedByInstanceNumberThenPath) {
  AddImage("S", "x", "b", "10");
  AddImage("S", "x", "c", "2");
  AddImage("S", "x", "x", "");
  AddImage("S", "x", "a", "2");
  AddImage("S", "y", "other", "1");
  AddImage("T", "x", "foreign", "1");
  // Numbers are compared as numbers: 2 comes before 10, though as text "10" would sort first. The
  // empty number leads, and a and c, tied at 2, are ordered by path. The prefix goes in front of
  // each name.
  EXPECT_EQ(Files("S", "x", "/p/"), QStringList({"/p/x", "/p/a", "/p/c", "/p/b"}));
  // With the study left open, foreign of study T (number 1) falls between x (no number) and a
  // (number 2): the order runs over all matches, not study by study.
  EXPECT_EQ(Files("*", "x"), QStringList({"x", "foreign", "a", "c", "b"}));
  EXPECT_EQ(Files("S", "*"), QStringList({"x", "other", "a", "c", "b"}));
  EXPECT_TRUE(Files("S", "z").isEmpty());
}

TEST_F(XmlDatabaseRows, ImageExistsComparesAllThreeKeys) {
  db.AddImageRow({{"series_instance_UID", "s"}, {"image_filename", "f"}});  // no study key
  AddImage("A", "s", "g");
  EXPECT_FALSE(db.ImageExists("A", "s", "f"));
  // A missing attribute compares as an empty string, so the row without a study key is found under
  // "" and under no other study.
  EXPECT_TRUE(db.ImageExists("", "s", "f"));
  EXPECT_TRUE(db.ImageExists("A", "s", "g"));
  EXPECT_FALSE(db.ImageExists("A", "S", "g"));
  EXPECT_FALSE(db.ImageExists("*", "*", "g"));
}

// The existence check uses a lookup table beside the rows (made while a list is read, kept up
// to date by additions, made anew after deletions); it must answer exactly as a scan would
// through any sequence of additions, deletions, saves and loads.
TEST_F(XmlDatabaseRows, ImageExistsAgreesWithAModelThroughAddsAndDeletes) {
  // The fixed seed makes every run take the same sequence, so a step named in a failure can be
  // reached again.
  std::mt19937 random(7);
  // A multiset, because the same image can be added more than once and the list keeps every such
  // row; a deletion then has to remove all of them.
  std::multiset<std::tuple<QString, QString, QString>> model;
  // Few keys on purpose: 3 studies, 3 series and 20 files make 180 combinations, so hits, misses
  // and repeated rows all occur often.
  auto pick = [&](const char* prefix, int n) { return prefix + QString::number(random() % n); };
  for (int step = 0; step < 3000; ++step) {
    // True at steps 999, 1999 and 2999. The reload replaces the rows, so the lookup must answer
    // from the new ones, and every row of the model must still be there.
    if (step % 1000 == 999) {
      ASSERT_TRUE(db.Save(dir.path()));
      ASSERT_TRUE(db.Load(dir.path()));
      for (const auto& row : model)
        ASSERT_TRUE(db.ImageExists(std::get<0>(row), std::get<1>(row), std::get<2>(row)));
    }
    const QString study = pick("st", 3), series = pick("se", 3), file = pick("f", 20);
    // One step in ten on average deletes, three add and the other six compare the answer with the
    // model, for present and absent images alike.
    switch (random() % 10) {
      case 0:
        db.DeleteImages(study, series);
        for (auto it = model.begin(); it != model.end();)
          it = std::get<0>(*it) == study && std::get<1>(*it) == series ? model.erase(it)
                                                                        : std::next(it);
        break;
      case 1:
      case 2:
      case 3:
        AddImage(study, series, file);
        model.insert({study, series, file});
        break;
      default:
        ASSERT_EQ(db.ImageExists(study, series, file), model.count({study, series, file}) > 0)
            << "step " << step;
    }
  }
}

TEST_F(XmlDatabaseRows, AppendRowKeepsTheLastOfRepeatedNames) {
  db.AddStudyRow({{"study_instance_UID", "S"}, {"patient_name", "first"},
                  {"patient_name", "second"}});
  const auto attributes = db.FindStudyRow("S").attributes();
  // The repeated name is stored once, so two attributes remain of the three given.
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[1].first, "patient_name");
  EXPECT_EQ(attributes[1].second, "second");
}

TEST_F(XmlDatabaseRows, RowHandlesEditTheListUntilTheNextLoad) {
  AddStudy("S");
  AddStudy("S");
  // Two rows share the key S; the handle stands for the first of them.
  TXmlRow row = db.FindStudyRow("S");
  row.setAttribute("patient_name", "Edited");
  db.SetStudyValue("S", row);
  QList<StudyRecord> records;
  db.ListStudies("S", records, false);
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(records[0].value("patient_name"), "Edited");  // the first match only
  EXPECT_EQ(records[1].value("patient_name"), "P S");
  ASSERT_TRUE(db.Save(dir.path()));

  ASSERT_TRUE(db.Load(dir.path()));
  // Writing through the old handle must do no harm, and the new list must keep the value that was
  // saved.
  row.setAttribute("patient_name", "Lost");  // belongs to the discarded list
  EXPECT_EQ(db.FindStudyRow("S").attribute("patient_name"), "Edited");
  EXPECT_TRUE(db.FindStudyRow("T").isNull());
  EXPECT_TRUE(db.FindSeriesRow("S", "x").isNull());
  // Looking for rows that do not exist is an ordinary result and raises no message.
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(XmlDatabaseRecords, ValuesByNameIgnoreUnknownNames) {
  StudyRecord study;
  // Each field gets a value made from its own name, so two names that shared one field would show
  // up in the comparison below.
  for (const QString& name : StudyRecord::FieldNames()) study.setValue(name, name + "!");
  // A series field and a name that differs only in case must both be ignored; had either reached a
  // study field, that field would now read "x".
  study.setValue("series_code", "x");
  study.setValue("Patient_name", "x");
  for (const QString& name : StudyRecord::FieldNames()) EXPECT_EQ(study.value(name), name + "!");
  EXPECT_EQ(study.value("series_code"), "");
  EXPECT_EQ(StudyRecord::FieldNames().size(), 16);

  SeriesRecord series;
  EXPECT_EQ(series.value("images_count"), "0");
  EXPECT_EQ(series.value("series_type"), "");
  series.setValue("series_code", "x");
  EXPECT_EQ(series.value("series_code"), "");
  EXPECT_EQ(SeriesRecord::FieldNames().size(), 14);
}

TEST(XmlDatabaseEmpty, QueriesFindNothingAndAddsReportFailure) {
  vltest::MessageRecorder messages;
  TXmlDatabase db;  // never loaded: no ROWDATA anywhere
  EXPECT_FALSE(db.StudyExists(""));
  EXPECT_FALSE(db.ImageExists("", "", ""));
  db.AddSeriesRow({{"study_instance_UID", "S"}});
  // Exactly one message: the two lookups before the addition found nothing and stayed silent.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Database failure");
  EXPECT_EQ(messages.Messages()[0].text, "Failed to insert a new element in the XML tree!");
  // The row had no series key, so an empty one is used to check that nothing of it was kept.
  EXPECT_FALSE(db.SeriesExists("S", ""));
}

}  // namespace
