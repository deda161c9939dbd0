// The list files of the study database: their text form (checked by xmllint and read back by
// Python's xml.etree), atomic replacement, and lists that are bad on disk: loading stops there
// and nothing of them is ever overwritten.
#include "DatabaseTestSupport.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

using dbtest::ReadBytes;
using dbtest::RunTool;
using dbtest::WriteBytes;

namespace {

const QStringList kLists = {"xmlImagesList", "xmlSeriesList", "xmlStudiesList"};

QString ListFile(const QString& folder, const QString& list) { return folder + "/" + list + ".xml"; }

void ExpectXmllintAccepts(const QString& path) {
  const auto run = RunTool("xmllint", {"--noout", path});
  ASSERT_TRUE(run.started) << "xmllint (libxml2-utils) is missing";
  EXPECT_EQ(run.exitCode, 0) << path.toStdString() << ": " << run.err.constData();
}

// Python's reading of a list: the declared columns and every row's attributes.
QJsonObject ReadWithPython(const QString& path) {
  const char* script = R"(
import json, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
fields = [f.attrib for f in root.find('METADATA').find('FIELDS')]
rows = [r.attrib for r in root.find('ROWDATA')]
json.dump({'root': root.tag, 'version': root.get('Version'), 'fields': fields, 'rows': rows},
          sys.stdout)
)";
  const auto run = RunTool("python3", {"-c", script, path});
  EXPECT_EQ(run.exitCode, 0) << run.err.constData();
  return QJsonDocument::fromJson(run.out).object();
}

// Chattr's immutable flag is the one refusal that binds root too; tests that need a refusal
// skip where the file system has no such flag.
bool SetImmutable(const QString& path, bool on) {
  return RunTool("chattr", {on ? "+i" : "-i", path}).exitCode == 0;
}

class XmlDatabaseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path();
  }
  std::map<QString, QByteArray> Snapshot() const {
    std::map<QString, QByteArray> bytes;
    for (const QString& list : kLists) bytes[list] = ReadBytes(ListFile(folder, list));
    return bytes;
  }

  vltest::MessageRecorder messages;
  QTemporaryDir dir;
  QString folder;
};

TEST_F(XmlDatabaseFiles, LoadOnAnEmptyFolderCreatesTheThreeEmptyLists) {
  const QString nested = folder + "/a/b";
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(nested));
  const int fieldCounts[] = {6, 13, 16};
  for (int i = 0; i < 3; ++i) {
    const QString path = ListFile(nested, kLists[i]);
    ExpectXmllintAccepts(path);
    EXPECT_EQ(int(QFileInfo(path).permissions() & 0x0077), 0);  // nothing for group or others
    EXPECT_TRUE(db.IsLoaded(kLists[i]));
    const QJsonObject read = ReadWithPython(path);
    EXPECT_EQ(read["root"].toString(), "DATAPACKET");
    EXPECT_EQ(read["version"].toString(), "2.0");
    EXPECT_EQ(read["fields"].toArray().size(), fieldCounts[i]) << kLists[i].toStdString();
    EXPECT_TRUE(read["rows"].toArray().isEmpty());
  }
  EXPECT_EQ(int(QFileInfo(nested).permissions() & 0x0077), 0);
  QList<StudyRecord> studies;
  db.ListStudies("*", studies, false);
  EXPECT_TRUE(studies.isEmpty());
  EXPECT_TRUE(messages.Messages().empty());

  // The exact text of a new list: declaration, 4 spaces per level, LF, columns in order.
  const QByteArray images = ReadBytes(ListFile(nested, "xmlImagesList"));
  EXPECT_EQ(images,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<DATAPACKET Version=\"2.0\">\n"
            "    <METADATA>\n"
            "        <FIELDS>\n"
            "            <FIELD attrname=\"series_instance_UID\" fieldtype=\"string\" WIDTH=\"200\"/>\n"
            "            <FIELD attrname=\"image_filename\" fieldtype=\"string\" WIDTH=\"255\"/>\n"
            "            <FIELD attrname=\"image_instance_number\" fieldtype=\"i4\"/>\n"
            "            <FIELD attrname=\"image_type\" fieldtype=\"i4\"/>\n"
            "            <FIELD attrname=\"image_comment\" fieldtype=\"string\" WIDTH=\"8\"/>\n"
            "            <FIELD attrname=\"image_datetime\" fieldtype=\"dateTime\"/>\n"
            "        </FIELDS>\n"
            "        <PARAMS/>\n"
            "    </METADATA>\n"
            "    <ROWDATA/>\n"
            "</DATAPACKET>\n");
  const QJsonArray studyFields = ReadWithPython(ListFile(nested, "xmlStudiesList"))["fields"].toArray();
  EXPECT_EQ(studyFields[14].toObject()["SUBTYPE"].toString(), "Text");
  EXPECT_EQ(studyFields[14].toObject()["fieldtype"].toString(), "bin.hex");
}

// Values that need escaping, non-ASCII letters and a character XML cannot carry: after Save,
// xmllint accepts every list, Python reads the same rows, and a second load and save gives the
// same bytes.
TEST_F(XmlDatabaseFiles, SavedListsReadBackTheSameInPythonAndInLoad) {
  const QString tricky = QString::fromUtf8("Ä & <b> \"q\" 'a' \t tab\nline\r\nend 中文 😀 ]]>");
  {
    TXmlDatabase db;
    ASSERT_TRUE(db.Load(folder));
    db.AddStudyRow({{"study_instance_UID", "Doe_1"}, {"patient_name", tricky},
                    {"study_comment", "x"}, {"images_count", "2"}});
    db.AddStudyRow({{"study_instance_UID", "Roe_2"}, {"patient_name", QString::fromUtf8("Ŝtraße")}});
    db.AddSeriesRow({{"study_instance_UID", "Doe_1"}, {"series_instance_UID", "CT_a"},
                     {"protocol_name", "p"}});
    for (int i = 0; i < 3; ++i)
      db.AddImageRow({{"series_instance_UID", "CT_a"}, {"image_filename", QString("IMG%1").arg(i)},
                      {"image_instance_number", QString::number(3 - i)},
                      {"study_instance_UID", "Doe_1"}});
    db.AddImageRow({{"series_instance_UID", "CT_a"}, {"image_filename", QString("ctl\x01") + QChar(0xD800)},
                    {"study_instance_UID", "Doe_1"}});
    ASSERT_TRUE(db.Save(folder));
  }
  for (const QString& list : kLists) ExpectXmllintAccepts(ListFile(folder, list));

  const QJsonArray studies = ReadWithPython(ListFile(folder, "xmlStudiesList"))["rows"].toArray();
  ASSERT_EQ(studies.size(), 2);
  EXPECT_EQ(studies[0].toObject()["patient_name"].toString(), tricky);
  EXPECT_EQ(studies[0].toObject()["images_count"].toString(), "2");
  EXPECT_EQ(studies[1].toObject()["patient_name"].toString(), QString::fromUtf8("Ŝtraße"));
  const QJsonArray series = ReadWithPython(ListFile(folder, "xmlSeriesList"))["rows"].toArray();
  ASSERT_EQ(series.size(), 1);
  EXPECT_EQ(series[0].toObject()["protocol_name"].toString(), "p");
  const QJsonArray images = ReadWithPython(ListFile(folder, "xmlImagesList"))["rows"].toArray();
  ASSERT_EQ(images.size(), 4);
  EXPECT_EQ(images[2].toObject()["image_instance_number"].toString(), "1");
  EXPECT_EQ(images[3].toObject()["image_filename"].toString(),
            QString("ctl") + QChar(0xFFFD) + QChar(0xFFFD));
  EXPECT_EQ(ReadWithPython(ListFile(folder, "xmlSeriesList"))["fields"].toArray().size(), 13);

  // The saved form: CR LF, one space per level, short empty elements.
  const QByteArray saved = ReadBytes(ListFile(folder, "xmlSeriesList"));
  EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n  <FIELDS>\r\n   <FIELD "));
  EXPECT_TRUE(saved.contains("\r\n  <PARAMS/>\r\n"));
  EXPECT_TRUE(saved.endsWith(" </ROWDATA>\r\n</DATAPACKET>\r\n"));
  EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));

  const auto first = Snapshot();
  TXmlDatabase again;
  ASSERT_TRUE(again.Load(folder));
  QList<StudyRecord> records;
  again.ListStudies("Doe_1", records, false);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].value("patient_name"), tricky);
  QStringList files;
  again.ListImageFiles("Doe_1", "CT_a", files, "");
  EXPECT_EQ(files.mid(1), QStringList({"IMG2", "IMG1", "IMG0"}));
  ASSERT_TRUE(again.Save(folder));
  EXPECT_EQ(Snapshot(), first);
  EXPECT_EQ(int(QFileInfo(ListFile(folder, "xmlStudiesList")).permissions() & 0x0077), 0);
  EXPECT_TRUE(messages.Messages().empty());
}

// A list larger than the pieces the writer hands to the file, in the saved form and with escapes
// and non-ASCII text on some rows, is written back byte for byte as it was read.
TEST_F(XmlDatabaseFiles, ALargeListIsSavedBackByteForByte) {
  {
    TXmlDatabase db;
    ASSERT_TRUE(db.Load(folder));  // the three lists with their columns
  }
  QByteArray text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n"
      "  <FIELDS>\r\n   <FIELD attrname=\"image_filename\" fieldtype=\"string\" WIDTH=\"255\"/>\r\n"
      "  </FIELDS>\r\n  <PARAMS/>\r\n </METADATA>\r\n <ROWDATA>\r\n";
  for (int i = 0; i < 64000; ++i) {
    const QByteArray comment = i % 997 == 0 ? QByteArray("a &amp; b &lt;c&gt; &quot;d&quot;&#xa;\xC3\x84 \xE4\xB8\xAD")
                                            : QByteArray("plain comment text ") + QByteArray::number(i);
    text += "  <ROW series_instance_UID=\"CT_" + QByteArray::number(i / 400) + "\" image_filename=\"IMG" +
            QByteArray::number(i).rightJustified(6, '0') + ".dcm\" image_comment=\"" + comment +
            "\" study_instance_UID=\"Patient_" + QByteArray::number(i / 4000) + "\"/>\r\n";
  }
  text += " </ROWDATA>\r\n</DATAPACKET>\r\n";
  ASSERT_GT(text.size(), 8 << 20) << "more than two of the writer's pieces";
  ASSERT_TRUE(WriteBytes(ListFile(folder, "xmlImagesList"), text));

  TXmlDatabase db;
  ASSERT_TRUE(db.Load(folder));
  ASSERT_TRUE(db.ImageExists("Patient_0", "CT_0", "IMG000000.dcm"));
  ASSERT_TRUE(db.Save(folder));
  const QByteArray saved = ReadBytes(ListFile(folder, "xmlImagesList"));
  ASSERT_EQ(saved.size(), text.size());
  EXPECT_TRUE(saved == text);
}

// A bad list stops the load at itself: it and the lists after it are not written by Save, the
// lists before it are; the user is told which file and why; the wait cursor is gone.
TEST_F(XmlDatabaseFiles, BadListsStopLoadingAndAreNeverOverwritten) {
  const struct {
    const char* name;
    const char* list;
    QByteArray content;
  } cases[] = {
      {"empty", "xmlSeriesList", ""},
      {"white space", "xmlSeriesList", " \n\t\r\n "},
      {"garbled", "xmlSeriesList", "<DATAPACKET Version=\"2.0\"><ROWDATA><ROW a=\"1\"></DATAPACKET>"},
      {"binary", "xmlStudiesList", QByteArray("\x00\xff\xfe<\x01", 5)},
      {"undeclared entity", "xmlImagesList", "<DATAPACKET><ROWDATA><ROW a=\"&x;\"/></ROWDATA></DATAPACKET>"},
      {"two roots", "xmlImagesList", "<DATAPACKET/><DATAPACKET/>"},
      {"cut short", "xmlSeriesList", "<?xml version=\"1.0\"?>\n<DATAPACKET Version=\"2.0\">\n <ROWDATA>\n  <ROW a=\"1\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir caseDir;
    folder = caseDir.path();
    {
      TXmlDatabase db;
      ASSERT_TRUE(db.Load(folder));
      db.AddStudyRow({{"study_instance_UID", "S"}});
      db.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}});
      db.AddImageRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}, {"image_filename", "1"}});
      ASSERT_TRUE(db.Save(folder));
    }
    ASSERT_TRUE(WriteBytes(ListFile(folder, c.list), c.content));
    const auto before = Snapshot();
    messages.Clear();

    TXmlDatabase db;
    EXPECT_FALSE(db.Load(folder));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(QString(c.list) + ".xml"));
    EXPECT_EQ(db.LastError(), messages.Messages()[0].text);
    const int failed = kLists.indexOf(c.list);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(db.IsLoaded(kLists[i]), i < failed) << i;

    db.AddImageRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}, {"image_filename", "2"}});
    db.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "y"}});
    EXPECT_TRUE(db.Save(folder));
    const auto after = Snapshot();
    for (int i = 0; i < 3; ++i) {
      if (i < failed)
        EXPECT_NE(after.at(kLists[i]), before.at(kLists[i])) << "a loaded list keeps its changes";
      else
        EXPECT_EQ(after.at(kLists[i]), before.at(kLists[i])) << kLists[i].toStdString();
    }
  }
}

// The lists after a bad one keep the rows of an earlier load (of another folder); saving them
// into this folder would put one database's rows over another's.
TEST_F(XmlDatabaseFiles, ListsOfAnEarlierLoadAreNotSavedIntoAnotherFolder) {
  QTemporaryDir other;
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(other.path()));
  db.AddStudyRow({{"study_instance_UID", "FromOther"}});
  ASSERT_TRUE(db.Load(folder));
  ASSERT_TRUE(db.Save(folder));  // an empty but loaded database
  ASSERT_TRUE(db.Load(other.path()));
  db.AddStudyRow({{"study_instance_UID", "FromOther"}});
  ASSERT_TRUE(WriteBytes(ListFile(folder, "xmlImagesList"), "garbage"));
  const auto before = Snapshot();
  EXPECT_FALSE(db.Load(folder));
  EXPECT_TRUE(db.StudyExists("FromOther"));  // what was held stays readable
  EXPECT_TRUE(db.Save(folder));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(XmlDatabaseFiles, WellFormedListWithoutRowDataLoadsButTakesNoRows) {
  const QByteArray content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAPACKET Version=\"2.0\"><METADATA/>"
      "<!-- kept --></DATAPACKET>\n";
  ASSERT_TRUE(WriteBytes(ListFile(folder, "xmlStudiesList"), content));
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(folder));
  db.AddStudyRow({{"study_instance_UID", "S"}});
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Failed to insert a new element in the XML tree!");
  EXPECT_FALSE(db.StudyExists("S"));
  ASSERT_TRUE(db.Save(folder));
  EXPECT_EQ(ReadBytes(ListFile(folder, "xmlStudiesList")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n"
            " <METADATA/>\r\n <!-- kept -->\r\n</DATAPACKET>\r\n");
}

TEST_F(XmlDatabaseFiles, SaveWritesNothingBeforeALoad) {
  TXmlDatabase db;
  EXPECT_TRUE(db.Save(folder));
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A list that cannot be written ends the save: it keeps its old content and so do the lists
// after it (images, studies, series is the order).
TEST_F(XmlDatabaseFiles, SaveStopsAtAListThatCannotBeWritten) {
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(folder));
  db.AddStudyRow({{"study_instance_UID", "S"}});
  db.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "x"}});
  db.AddImageRow({{"study_instance_UID", "S"}, {"image_filename", "1"}});
  const auto before = Snapshot();
  const QString studies = ListFile(folder, "xmlStudiesList");
  if (!SetImmutable(studies, true)) GTEST_SKIP() << "no immutable flag here";
  const bool saved = db.Save(folder);
  SetImmutable(studies, false);
  EXPECT_FALSE(saved);
  const auto after = Snapshot();
  EXPECT_NE(after.at("xmlImagesList"), before.at("xmlImagesList"));
  EXPECT_EQ(after.at("xmlStudiesList"), before.at("xmlStudiesList"));
  EXPECT_EQ(after.at("xmlSeriesList"), before.at("xmlSeriesList"));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("xmlStudiesList.xml"));
  EXPECT_TRUE(db.Save(folder));
}

TEST_F(XmlDatabaseFiles, CreateEmptyReplacesAListWholeOrNotAtAll) {
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(folder));
  db.AddStudyRow({{"study_instance_UID", "S"}});
  ASSERT_TRUE(db.Save(folder));
  const QByteArray withRow = ReadBytes(ListFile(folder, "xmlStudiesList"));

  if (SetImmutable(folder, true)) {
    EXPECT_FALSE(db.CreateEmpty(folder, "xmlStudiesList"));
    SetImmutable(folder, false);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, "KelmoOpen");
    EXPECT_EQ(messages.Messages()[0].text, "Database failure!\n");
    EXPECT_EQ(ReadBytes(ListFile(folder, "xmlStudiesList")), withRow);
  }
  EXPECT_TRUE(db.CreateEmpty(folder, "xmlStudiesList"));
  EXPECT_TRUE(db.StudyExists("S"));  // the rows in memory are not touched
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
  ASSERT_TRUE(db.Load(folder));
  EXPECT_FALSE(db.StudyExists("S"));
  // Another name gets a list without columns.
  ASSERT_TRUE(db.CreateEmpty(folder, "other"));
  EXPECT_TRUE(ReadWithPython(ListFile(folder, "other"))["fields"].toArray().isEmpty());
}

}  // namespace
