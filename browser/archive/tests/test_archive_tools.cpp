// The archive's pieces without a network: the checks on values handed to the tools, the query
// tool's XML answer turned into query text, the reading of that text, the move tool's report and
// Dicom.set.

#include "ArchiveTools.h"
#include "DicomNodeSettings.h"
#include "TDCSettingsDialog.h"
#include "TestSupport.h"
#include "TLoader.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace vl::archive;

// Every text is put through all three checks, so the table also shows where they overlap: "104" is
// a valid UID, AE title and port at once, while "65536" fails only as a port, whose largest value
// is 65535.
TEST(ArchiveValues, OnlyUsableUidsAeTitlesAndPortsPass) {
  // Shell characters don't rule out an AE title; what does is more than 16 characters, a
  // backslash, a line break, or nothing but blanks.
  const struct {
    const char* text;
    bool uid, aeTitle, port;
  } cases[] = {
      {"1.2.840.10008.5.1", true, false, false},  // 17 characters
      {"VLTEST", false, true, false},
      {"ABCDEFGHIJKLMNOP", false, true, false},    // 16 characters
      {"ABCDEFGHIJKLMNOPQ", false, false, false},  // 17
      {"AE\\TITLE", false, false, false},
      {"AE\nTITLE", false, false, false},
      {"1.2;rm -rf x", false, true, false},
      {"$(touch x)", false, true, false},
      {"", false, false, false},
      {"   ", false, false, false},
      {"104", true, true, true},
      {"65536", true, true, false},
      {"0", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidUid(c.text), c.uid);
    EXPECT_EQ(IsValidAeTitle(c.text), c.aeTitle);
    EXPECT_EQ(IsValidPort(c.text), c.port);
  }
  // One character over the 64 that DICOM allows for a UID.
  EXPECT_FALSE(IsValidUid(QString(65, '1')));
  // A filter may hold quotes, backslashes and wildcards, because it travels as one argument; a
  // line break is refused.
  EXPECT_TRUE(IsValidFilter("$(touch x); `id` | \"quoted\" 'x' \\ *"));
  EXPECT_FALSE(IsValidFilter("line\nbreak"));
  // An address that would read as an option never reaches a tool.
  EXPECT_FALSE(CheckAssociation({"OWN", "ARCH", "-d", "104"}).isEmpty());
  EXPECT_TRUE(CheckAssociation({"OWN", "ARCH", "pacs.local", "104"}).isEmpty());
}

// Builds the argument lists without running a tool. Text with blanks or quotes must stay inside a
// single list element, together with its tag.
TEST(ArchiveValues, FiltersAndRepliesGoIntoTheArgumentListsWhole) {
  const Association node{"OWN", "ARCH", "localhost", "104"};
  const QStringList study = StudyQueryArguments("$(touch x)", "Doe^J*", node, "/t/a.xml");
  EXPECT_EQ(study.mid(0, 3), (QStringList{"-S", "-k", "0008,0052=STUDY"}));
  EXPECT_TRUE(study.contains("0010,0020=$(touch x)"));
  EXPECT_TRUE(study.contains("0010,0010=Doe^J*"));
  // The last eight elements are compared in order, because host and port are positional and have
  // to close the list.
  EXPECT_EQ(study.mid(study.size() - 8), (QStringList{"-Xs", "/t/a.xml", "-aet", "OWN", "-aec", "ARCH", "localhost", "104"}));
  const QStringList move = MoveArguments("id `x`", "1.2.3", node);
  EXPECT_TRUE(move.contains("0010,0020=id `x`"));
  // The move names the own AE title as its destination, not an address: the archive looks up where
  // that title listens in its own table.
  EXPECT_EQ(move.mid(move.size() - 4), (QStringList{"--move", "OWN", "localhost", "104"}));
  EXPECT_EQ(StoreReceiverArguments("OWN", "/t/store", "11112"),
            (QStringList{"-v", "-d", "-dhl", "-aet", "OWN", "-od", "/t/store", "11112"}));
}

// One XML answer holds several hard cases at once: a nested item with its own patient ID, a tag
// with a capital letter, a time with a fraction, missing attributes and a value with a line break.
TEST(ArchiveQueryText, XmlAnswersBecomeNumberedLinesOfEveryAttribute) {
  const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<responses type="C-FIND">
<data-set xfer="1.2.840.10008.1.2.1" name="Little Endian Explicit">
<element tag="0008,0020" vr="DA" vm="1" len="8" name="StudyDate">20030505</element>
<element tag="0008,0030" vr="TM" vm="1" len="6" name="StudyTime">045357.25</element>
<element tag="0010,0010" vr="PN" vm="1" len="10" name="PatientName">Doe^Peter</element>
<element tag="0010,0020" vr="LO" vm="1" len="8" name="PatientID">98890234</element>
<element tag="0010,0030" vr="DA" vm="1" len="8" name="PatientBirthDate">19600102</element>
<sequence tag="0008,1110" vr="SQ" card="1" name="ReferencedStudySequence"><item card="1">
<element tag="0010,0020" vr="LO" vm="1" len="4" name="PatientID">NOTME</element></item></sequence>
<element tag="0020,000D" vr="UI" vm="1" len="5" name="StudyInstanceUID">1.2.3</element>
</data-set>
<data-set xfer="1.2.840.10008.1.2.1" name="Little Endian Explicit">
<element tag="0010,0020" vr="LO" vm="1" len="8" name="PatientID">P2</element>
<element tag="0008,1030" vr="LO" vm="1" len="8" name="StudyDescription">two
DCM_PatientID3=forged</element>
</data-set>
</responses>)";
  const QString text = QueryXmlToText(xml, QueryLevel::Study);
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  // 17 lines per answer, the patient ID first.
  ASSERT_EQ(lines.size(), 34);
  // 98890234 and not NOTME: elements within a sequence belong to the nested item and must not
  // replace the answer's own value.
  EXPECT_EQ(lines[0], "DCM_PatientID1=98890234");
  // Index 17 is the first line of the second answer, since the first one takes 0 to 16. Missing
  // attributes still get a line with an empty value, which keeps the number fixed.
  EXPECT_EQ(lines[17], "DCM_PatientID2=P2");
  // Dates and times are cut into parts: 20030505 gives year 2003 and day 05, and 045357.25 gives
  // 04, 53 and 57 with the fraction dropped.
  for (const char* line : {"DCM_PatientsName1=Doe^Peter", "DCM_PatientsBirthDateYear1=1960",
                           "DCM_PatientsBirthDateMonth1=01", "DCM_PatientsBirthDateDay1=02", "DCM_StudyDateYear1=2003",
                           "DCM_StudyDateDay1=05", "DCM_StudyTimeHour1=04", "DCM_StudyTimeMinute1=53",
                           "DCM_StudyTimeSecond1=57", "DCM_StudyInstanceUID1=1.2.3", "DCM_StudyID1=",
                           "DCM_PatientsBirthDateYear2=", "DCM_StudyDescription2=two DCM_PatientID3=forged"}) {
    EXPECT_TRUE(lines.contains(line)) << line;
  }
  // No forged third answer.
  int position = 0;
  // The line break in the second description became a blank, so the key text stands in the middle
  // of a line, where ReadQueryValue doesn't accept it. A real line of that form would add a third
  // row to the studies table.
  EXPECT_TRUE(TLoader::ReadQueryValue(text, "DCM_PatientID3", position, true).isEmpty());

  const QByteArray seriesXml = R"(<responses><data-set>
<element tag="0018,0050" vr="DS">0.3</element><element tag="0020,000e" vr="UI">1.2.3.4</element>
<element tag="0008,0060" vr="CS">CT</element></data-set></responses>)";
  // The series UID leads although the XML gives the thickness before it. The loader moves its
  // position to the UID line and reads the other values from there on, so they have to follow it.
  EXPECT_EQ(QueryXmlToText(seriesXml, QueryLevel::Series),
            "DCM_SeriesInstanceUID1=1.2.3.4\nDCM_SeriesNumber1=\nDCM_SeriesDescription1=\nDCM_Modality1=CT\n"
            "DCM_SpacingBetweenSlices1=\nDCM_SliceThickness1=0.3\n");
  EXPECT_TRUE(QueryXmlToText("<responses></responses>", QueryLevel::Study).isEmpty());
}

// Reads each text twice from the same start, first without and then with moving, to show that both
// find the same value and only the second changes the position.
TEST(ArchiveQueryText, ValuesAreReadFromTheirOwnLines) {
  // Longer than the 999 characters to which a value is cut.
  const QString longValue(1200, 'v');
  // Expected positions are line starts. "DCM_PatientID1=A" has 16 characters and a line end, so
  // the second line starts at 17. Where nothing is found the position keeps its start value, as
  // with 5 for a key that lies before it.
  const struct {
    QString text;
    const char* key;
    int start;
    QString value;
    int position;  // after a moving read
  } cases[] = {
      {"DCM_PatientID1=A\nDCM_PatientID2=B", "DCM_PatientID2", 0, "B", 17},  // no final line end
      {"DCM_PatientID1=A\r\n", "DCM_PatientID1", 0, "A", 0},
      {"DCM_StudyID10=ten\nDCM_StudyID1=one\n", "DCM_StudyID1", 0, "one", 18},
      {"DCM_PatientsName1=x DCM_StudyID1=forged\nDCM_StudyID1=real\n", "DCM_StudyID1", 0, "real", 40},
      {"DCM_PatientID1=A\nDCM_PatientID2=B\n", "DCM_PatientID1", 5, "", 5},  // searched from the position
      {"DCM_X1=" + longValue + "\n", "DCM_X1", 0, QString(999, 'v'), 0},
      {"", "DCM_PatientID1", 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.left(40).toStdString());
    int position = c.start;
    EXPECT_EQ(TLoader::ReadQueryValue(c.text, c.key, position, false), c.value);
    EXPECT_EQ(position, c.start);
    EXPECT_EQ(TLoader::ReadQueryValue(c.text, c.key, position, true), c.value);
    EXPECT_EQ(position, c.position);
  }
}

// A move counts as complete only if the report's final status is success, no delivery failed, the
// tool ended with 0 and it was not cut off. The cases after the first each break at least one of
// these.
TEST(ArchiveMoveReport, OnlyAFinalSuccessWithoutFailuresIsComplete) {
  const QByteArray success =
      "I: Received Final Move Response\nD: Remaining Suboperations       : none\n"
      "D: Completed Suboperations       : 11\nD: Failed Suboperations          : 0\n"
      "D: Warning Suboperations         : 0\nD: DIMSE Status                  : 0x0000: Success: done\n";
  const QByteArray failed =
      "I: Received Final Move Response\nD: Remaining Suboperations       : none\n"
      "D: Completed Suboperations       : 2\nD: Failed Suboperations          : 9\n"
      "D: Warning Suboperations         : 0\nD: DIMSE Status                  : 0xa702: Failed: out of resources\n";
  // Without a final response there are no counts to read, so both are expected as 0.
  const QByteArray pending = "I: Received Move Response 1 (Pending)\nI: Received Move Response 2 (Pending)\n";
  const struct {
    const char* name;
    QByteArray output;
    int exitCode;
    bool timedOut;
    bool complete;
    int completedCount, failedCount;
  } cases[] = {{"success", success, 0, false, true, 11, 0},
               {"failed sub-operations", failed, 0, false, false, 2, 9},
               {"cut off", pending, -1, true, false, 0, 0},
               {"success but a bad exit", success, 1, false, false, 11, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled by hand, so the decision is tested without running a tool.
    ToolRun run;
    run.started = true;
    run.exitCode = c.exitCode;
    run.timedOut = c.timedOut;
    run.output = c.output;
    // The counts come from the output alone; only MoveComplete weighs in the exit code and the
    // timeout. That is why the last case still reports 11 completed but is not complete.
    const MoveReport report = ReadMoveReport(c.output);
    EXPECT_EQ(MoveComplete(run, report), c.complete);
    EXPECT_EQ(report.completed, c.completedCount);
    EXPECT_EQ(report.failed, c.failedCount);
  }
}

// The limit measures time without progress, not the whole run: a changing value keeps the tool
// alive beyond it, while a constant value counts as a stall.
TEST(ArchiveToolRun, TheLimitBoundsAStallNotATransferStillUnderWay) {
  const QString sleep = QStandardPaths::findExecutable("sleep");
  ASSERT_FALSE(sleep.isEmpty());
  // Captured by reference, so each time progress is asked a new number comes back, as from a
  // transfer that keeps growing.
  int calls = 0;
  const struct {
    const char* name;
    std::function<qint64()> progress;
    bool timedOut;
  } cases[] = {{"no progress asked", {}, true},
               {"progress stalls", [] { return qint64(7); }, true},
               {"progress goes on", [&calls] { return qint64(++calls); }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 1.5 s of work against a limit of 0.5 s.
    const ToolRun run = RunTool(sleep, {"1.5"}, QDir::tempPath(), 5000, 500, c.progress);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.timedOut, c.timedOut);
    // A run that was cut off reports -1, which can't be mistaken for the 0 of a normal end.
    EXPECT_EQ(run.exitCode, c.timedOut ? -1 : 0);
  }
  // A program that doesn't exist shows up as not started, so callers can tell it from one that ran
  // and failed.
  EXPECT_FALSE(RunTool("/nonexistent/tool", {}, QDir::tempPath(), 1000, 1000).started);
}

// The text holds the irregular forms a settings file can have: a line before any section, two
// values where one is expected, and blank lines between list entries.
TEST(DicomNodeSettingsFile, EveryValueLineCountsAndAMissingFileGivesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Dicom.set");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("stray\n[AETitle]\nOLD\nVLTEST\n[RecPort]\n11112\n[serAETitleText]\nARCH1\nARCH2\n\n[servIPText]\n"
             "10.0.0.1\n\n10.0.0.2\n[portText]\n104\n11104\n[sendIPText]\n10.0.0.9\n[sendportText]\n4006\n");
  file.close();
  DicomNodeSettings settings;
  ASSERT_TRUE(settings.Read(path));
  // Of several values in a single-value section the last one counts, here VLTEST after OLD.
  EXPECT_EQ(settings.aeTitle, "VLTEST");
  EXPECT_EQ(settings.receivePort, "11112");
  EXPECT_EQ(settings.serverAeTitles, (QStringList{"ARCH1", "ARCH2"}));
  EXPECT_EQ(settings.serverAddresses, (QStringList{"10.0.0.1", "10.0.0.2"}));
  EXPECT_EQ(settings.serverPorts, (QStringList{"104", "11104"}));
  // Read again on the same object, which still holds the values from before: a failed read must
  // also empty them, so that old servers don't stay listed.
  EXPECT_FALSE(settings.Read(dir.filePath("missing.set")));
  EXPECT_TRUE(settings.serverAddresses.isEmpty());
}

// First saves valid entries and compares the file byte for byte, then shows that each kind of bad
// entry is refused and leaves that file as it was.
TEST(DicomSettingsDialog, WritesWhatTheBarReadsAndRefusesWhatTheToolsCannotTake) {
  vltest::App();
  QTemporaryDir dir;
  const QString path = dir.filePath("Dicom.set");
  vltest::MessageRecorder boxes;
  {
    TDCSettingsDialog dialog(path);
    dialog.aeTitleEdit->setText("VLTEST");
    dialog.recPortEdit->setText("11112");
    // The line end after ARCH2 must not become a third, empty title; the file below lists two.
    dialog.serAETitleText->setPlainText("ARCH1\nARCH2\n");
    dialog.servIPText->setPlainText("10.0.0.1\n10.0.0.2");
    dialog.portText->setPlainText("104\n11104");
    dialog.sendIPEdit->setText("10.0.0.9");
    dialog.sendPortEdit->setText("4006");
    // Called directly instead of through exec(), so no event loop waits for a user; the outcome is
    // then read from result().
    dialog.okClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(boxes.Messages().empty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[AETitle]\nVLTEST\n[RecPort]\n11112\n[serAETitleText]\nARCH1\nARCH2\n[servIPText]\n10.0.0.1\n"
                            "10.0.0.2\n[portText]\n104\n11104\n[sendIPText]\n10.0.0.9\n[sendportText]\n4006\n");
  // Shown again from the file.
  TDCSettingsDialog again(path);
  EXPECT_EQ(again.servIPText->toPlainText(), "10.0.0.1\n10.0.0.2");
  // Each case spoils one field of a dialog that is otherwise valid. In "a port short" two servers
  // are left with only one port, so the lists no longer pair up.
  const struct {
    const char* name;
    std::function<void(TDCSettingsDialog&)> spoil;
  } bad[] = {{"long own AE title", [](TDCSettingsDialog& d) { d.aeTitleEdit->setText("ABCDEFGHIJKLMNOPQ"); }},
             {"backslash", [](TDCSettingsDialog& d) { d.serAETitleText->setPlainText("AR\\CH\nARCH2"); }},
             {"port", [](TDCSettingsDialog& d) { d.recPortEdit->setText("11112; x"); }},
             {"a port short", [](TDCSettingsDialog& d) { d.portText->setPlainText("104"); }},
             {"option address", [](TDCSettingsDialog& d) { d.servIPText->setPlainText("-d\n10.0.0.2"); }}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    // Without this the count of boxes would include those of the earlier cases.
    boxes.Clear();
    // A new dialog loads the saved file again, so the field spoiled by one case doesn't carry over
    // into the next.
    TDCSettingsDialog dialog(path);
    c.spoil(dialog);
    dialog.okClicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Messages().size(), 1u);
  }
  // Read after all the refusals: had one of them been written, a changed title such as "AR\CH"
  // would show here.
  DicomNodeSettings kept;
  ASSERT_TRUE(kept.Read(path));
  EXPECT_EQ(kept.serverAeTitles, (QStringList{"ARCH1", "ARCH2"}));
}

}  // namespace
