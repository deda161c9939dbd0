// DICOM image export through our converter (dicom2) and DCMTK's dcmodify; the result is read
// back by DCMTK's dcmdump, an independent reader.

#include "ExternalToolRun.h"
#include "GlobalSettings.h"
#include "DataFolder.h"
#include "SaveImagesAsDicom.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs dcmdump and returns everything it printed, decoded as UTF-8, for TagValue to search. The
// exit code is not looked at: a run that prints nothing gives an empty text, and TagValue then
// answers "<missing>".
QString Dump(const QString& file) {
  QProcess p;
  p.start("dcmdump", {"+L", file});  // long values in full
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The value of one tag as dcmdump prints it: "(0028,0010) US 3 ..." gives "3".
QString TagValue(const QString& dump, const QString& tag) {
  for (const QString& line : dump.split('\n')) {
    const QString t = line.trimmed();
    if (!t.startsWith(tag)) continue;
    // "(0028,0010) US 3 #..." is first cut to "US 3 #...", then three more characters (two of VR,
    // one blank) leave "3 #...".
    const QString rest = t.mid(tag.size()).trimmed().mid(3);  // skip the VR
    // Texts stand in brackets and may hold blanks, so they run to the first ']': in "[CT] ..." it
    // sits at index 3, which gives 2 characters from index 1.
    if (rest.startsWith('[')) return rest.mid(1, rest.indexOf(']') - 1);
    // Unbracketed values end at the first blank; several values stay together because dcmdump
    // joins them with backslashes.
    return rest.section(' ', 0, 0);
  }
  return "<missing>";
}

class DicomExport : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();  // the converter is found beside the running program
    if (QStandardPaths::findExecutable("dcmdump").isEmpty() ||
        QStandardPaths::findExecutable("dcmodify").isEmpty()) {
      GTEST_SKIP() << "DCMTK's tools are not installed";
    }
    SetApplicationFolder(vltest::DataFolder());
    GlobalSettingsOpen();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp has skipped, before the settings were opened,
    // hence the null check. Removing the whole group also clears a tool override left behind when
    // an ASSERT ends a test early.
    if (QSettings* s = GlobalSettings()) s->remove("DicomExport");
  }

  // Exports the fixed 5 x 3 slice to base + "_" + number + ".dcm" and passes on the result: the
  // tests expect 1 for success and 0 for failure.
  int Export(const QString& base, const QString& number = "7") {
    // Columns come first, then rows; the product has to match the 15 values of pixels_.
    const int size[2] = {5, 3};
    const double spacing[3] = {0.25, 0.3, 1};
    const double position[3] = {-51.25, 12.5, 107.125};
    // Row direction, column direction, then the third axis, tilted about x with unit length (0.8 *
    // 0.8 + 0.6 * 0.6 = 1). The tilt tells a real export from one that writes a default
    // orientation.
    const double directions[9] = {1, 0, 0, 0, 0.8, -0.6, 0, 0.6, 0.8};
    TDicomExportTexts texts;
    texts.patientName = QString::fromUtf8("Müller^Jörg");
    texts.patientId = "ID-4711";
    texts.seriesDescription = "Fusion export";
    texts.windowWidth = "4000";
    texts.windowCenter = "1000";
    return SaveImagesAsDicom(pixels_, size, spacing, position, directions, number, texts, base);
  }

  // All values differ and both ends of the signed range occur, so a swapped, clamped or wrongly
  // signed voxel shows up in the comparison.
  short pixels_[15] = {-1000, -500, 0, 500, 1000, 1500, 2000, 2500, 3000, -32768, 32767, 1, 2, 3, 4};
  QTemporaryDir dir_;
};

TEST_F(DicomExport, ConvertedAndTaggedFileReadsBack) {
  // The dot in the name is deliberate input: the ending has to be appended, not put in place of
  // ".125".
  const QString base = dir_.filePath("Fusion107.125");
  ASSERT_EQ(Export(base), 1);
  const QString file = base + "_7.dcm";
  ASSERT_TRUE(QFile::exists(file));
  // dcmodify by default keeps the previous file as a .bak copy, which would be a second copy of
  // the patient data.
  EXPECT_FALSE(QFile::exists(file + ".bak"));
  EXPECT_FALSE(QFile::exists(file + ".dcm"));
  // Patient data: readable by its owner only.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

  const QString dump = Dump(file);
  EXPECT_EQ(TagValue(dump, "(0008,0060)"), "CT");
  EXPECT_EQ(TagValue(dump, "(0028,0010)"), "3");  // rows
  EXPECT_EQ(TagValue(dump, "(0028,0011)"), "5");  // columns
  EXPECT_EQ(TagValue(dump, "(0028,0100)"), "16");
  EXPECT_EQ(TagValue(dump, "(0028,0101)"), "16");
  EXPECT_EQ(TagValue(dump, "(0028,0102)"), "15");
  EXPECT_EQ(TagValue(dump, "(0028,0103)"), "1");  // signed
  EXPECT_EQ(TagValue(dump, "(0028,0030)"), "0.3\\0.25");  // row spacing, column spacing
  EXPECT_EQ(TagValue(dump, "(0010,0010)"), QString::fromUtf8("Müller^Jörg"));
  EXPECT_EQ(TagValue(dump, "(0010,0020)"), "ID-4711");
  EXPECT_EQ(TagValue(dump, "(0008,103e)"), "Fusion export");
  EXPECT_EQ(TagValue(dump, "(0028,1050)"), "1000");
  EXPECT_EQ(TagValue(dump, "(0028,1051)"), "4000");
  EXPECT_EQ(TagValue(dump, "(0020,0013)"), "7");
  // These are comparisons of text, so the digits count too: 12.5 is expected as 12.500.
  EXPECT_EQ(TagValue(dump, "(0020,0032)"), "-51.25\\12.500\\107.125");
  EXPECT_EQ(TagValue(dump, "(0020,0037)"), "1\\0\\0\\0\\0.8\\-0.6");

  // Pixel data as 16-bit words in hex, in buffer order.
  QStringList words;
  // The cast gives the two's complement word, as dcmdump prints it: -1000 becomes fc18, and 1 is
  // padded to 0001.
  for (short p : pixels_) words << QString("%1").arg(static_cast<unsigned short>(p), 4, 16, QChar('0'));
  EXPECT_EQ(TagValue(dump, "(7fe0,0010)"), words.join('\\'));
}

TEST_F(DicomExport, LongPathsWithCommasAndBlanks) {
  // Far beyond any fixed command-line buffer: nested folders of 200-byte names.
  QString folder = dir_.path();
  const QString part = QString("a, b %1").arg(QString(194, 'x'));
  // Each pass adds 200 bytes with the slash, so the path ends between 1100 and 1299 bytes while
  // each name stays below the usual 255-byte limit.
  while (folder.toUtf8().size() < 1100) {
    folder += "/" + part;
  }
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString base = folder + "/Fusion, 1 2";
  ASSERT_EQ(Export(base, "12"), 1);
  const QString dump = Dump(base + "_12.dcm");
  EXPECT_EQ(TagValue(dump, "(0028,0011)"), "5");
  EXPECT_EQ(TagValue(dump, "(0020,0013)"), "12");
}

TEST_F(DicomExport, FailingToolsLeaveNoFile) {
  struct Case {
    const char* name;
    const char* key;
    QString tool;
    QString message;
  };
  const Case cases[] = {
      {"ConverterMissing", "ConversionTool", dir_.filePath("no-such-tool"), "dicmod2.exe is missing - contact support!"},
      {"ConverterFails", "ConversionTool", "/bin/false", "DICOM export: false failed (exit code 1)."},
      {"TagEditorMissing", "TagEditorTool", dir_.filePath("no-such-tool"), "dcmodify.exe is missing - contact support!"},
      {"TagEditorFails", "TagEditorTool", "/bin/false", "DICOM export: false failed (exit code 1)."},
  };
  // The converter cases stop at the first tool; the tag editor cases stop at the second, where a
  // converted file may already exist and must be gone afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettingString("DicomExport", c.key, c.tool);
    // A new recorder for each case, so that the count of one message below covers this export
    // alone.
    vltest::MessageRecorder recorder;
    const QString base = dir_.filePath(c.name);
    EXPECT_EQ(Export(base), 0);
    EXPECT_FALSE(QFile::exists(base + "_7.dcm"));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages().front().text, c.message);
    EXPECT_EQ(recorder.Messages().front().title, "Error");
    // Without this the converter override would still be active in the tag editor cases, and they
    // would see the converter's message.
    GlobalSettings()->remove("DicomExport");
  }
}

TEST(ExternalTool, RunResults) {
  struct Case {
    const char* name;
    QString program;
    QStringList args;
    int timeoutMs;
    ToolRunResult result;
  };
  // A non-zero exit code and a death by signal both count as Failed. The sleep outlasts its limit
  // of 200 ms by far, so the last case does not hang on a slow machine's timing.
  const Case cases[] = {
      {"Finished", "/bin/true", {}, 5000, ToolRunResult::Finished},
      {"ExitCode", "/bin/sh", {"-c", "exit 3"}, 5000, ToolRunResult::Failed},
      {"Crash", "/bin/sh", {"-c", "kill -SEGV $$"}, 5000, ToolRunResult::Failed},
      {"Missing", "/nonexistent/tool", {}, 5000, ToolRunResult::NotStarted},
      {"TimeOut", "/bin/sleep", {"10"}, 200, ToolRunResult::TimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString details;
    EXPECT_EQ(RunExternalTool(c.program, c.args, c.timeoutMs, &details), c.result);
  }
}

}  // namespace
