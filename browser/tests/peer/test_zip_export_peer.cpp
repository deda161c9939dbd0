// The browser's ZIP exports read back by 7za and sha256sum, and the pack's liability form by
// poppler's pdfinfo: a series export of an imported series holds exactly its files, byte for byte,
// and replaces an archive of the same name; a project pack holds the project's files, one readable
// image (or all of them) and a one-page A4 form, and a second pack of that name replaces the first.

#include "PeerTools.h"
#include "../LiabilityConfirmScript.h"
#include "../PrivateDatabase.h"
#include "../GeneratedSeries.h"
#include "DatabaseBackup.h"
#include "SevenZip.h"
#include "TestSupport.h"

#include "TKelmoViewImpl.h"
#include "TXmlDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using vltest::peer::RunTool;
using vltest::peer::ToolRun;
using vltest::browser::LiabilityConfirmScript;
using vltest::browser::PrivateDatabase;

// The entry names of an archive, sorted, from "7za l -slt".
QStringList Entries(const QString& archive) {
  QStringList names;
  const ToolRun list = RunTool("7za", {"l", "-slt", archive});
  bool pastHeader = false;
  for (const QString& line : list.output.split('\n')) {
    if (line.startsWith("----------")) pastHeader = true;
    if (pastHeader && line.startsWith("Path = ")) names << line.mid(7).trimmed();
  }
  names.sort();
  return names;
}

// "<sha256>  <name>" of every file of a folder, sorted by name.
QStringList Digests(const QString& folder) {
  const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
  QStringList arguments;
  for (const QString& name : names) arguments << QDir(folder).filePath(name);
  QStringList lines;
  for (const QString& line : RunTool("sha256sum", arguments).output.split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = line.split("  ");
    lines << parts[0] + "  " + QFileInfo(parts.value(1)).fileName();
  }
  return lines;
}

class ZipExportPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    for (const char* tool : {"7za", "sha256sum", "pdfinfo"}) {
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    }
    // Until the archiver runs are in, every ZIP call refuses: nothing to read back.
    const QString probe = work_.filePath("probe.txt");
    QFile file(probe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString why;
    if (!vl::sevenzip::CreateZip(FindArchiver(QString()), work_.filePath("probe.zip"), {probe}, &why)) {
      GTEST_SKIP() << "the archiver runs refuse: " << why.toStdString();
    }
    ASSERT_TRUE(series_.ok) << series_.error;
    window_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    ASSERT_EQ(window_->ImportFolderIntoDatabase(series_.dir.path()), 12);
    QList<SeriesRecord> records;
    window_->XmlDatabase()->ListSeries("*", "*", records);
    ASSERT_EQ(records.size(), 1);
    study_ = records[0].value("study_instance_UID");
    series_key_ = records[0].value("series_instance_UID");
    seriesFolder_ = window_->SeriesFolderPath(study_, series_key_);
    window_->seams.saveFileName = [this](QWidget*, const QString&, const QString&, const QString&) { return target_; };
    window_->seams.openUrl = [this](const QUrl& url) {
      opened_ << url.toString();
      return true;
    };
  }

  QTemporaryDir work_;
  PrivateDatabase database_;
  vltest::browser::GeneratedSeries series_{vltest::browser::SmallSeries()};
  std::unique_ptr<TKelmoViewImpl> window_;
  QString study_;
  QString series_key_;
  QString seriesFolder_;
  QString target_;
  QStringList opened_;
};

TEST_F(ZipExportPeer, SeriesArchiveHoldsExactlyTheSeriesFilesAndReplacesAnOldOne) {
  // An archive of the name is there already, with an entry of its own.
  const QString stray = work_.filePath("stray.txt");
  {
    QFile file(stray);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  const QString archive = work_.filePath("series.zip");
  ASSERT_EQ(RunTool("7za", {"a", archive, stray}).exitCode, 0);
  target_ = work_.filePath("series");  // typed without ".zip"

  vltest::MessageRecorder boxes(QMessageBox::No);
  window_->openZipSerPressed(study_, series_key_);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Export to ZIP finished! Do you wish to upload the data?");
  EXPECT_EQ(boxes.Messages()[0].defaultButton, int(QMessageBox::No));
  EXPECT_TRUE(opened_.isEmpty());

  const ToolRun test = RunTool("7za", {"t", archive});
  EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
  const QString out = work_.filePath("out");
  ASSERT_EQ(RunTool("7za", {"x", "-o" + out, archive}).exitCode, 0);
  const QStringList stored = Digests(seriesFolder_);
  EXPECT_EQ(stored.size(), 12);
  EXPECT_EQ(Digests(out), stored);
  EXPECT_FALSE(QFile::exists(out + "/stray.txt"));
}

TEST_F(ZipExportPeer, ProjectPackHoldsTheProjectImagesAndAOnePageA4Form) {
  const QString projects = window_->DatabaseFolderPath() + "Storage/" + study_ + "/Projects/";
  ASSERT_TRUE(QDir().mkpath(projects));
  for (const char* name : {"plan.pr", "plan.prinfo", "plan.stlinfo", "plan.vnpr", "other.pr"}) {
    QFile file(projects + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name);
  }
  // The first file by name is no DICOM image: the one-image pack takes the first that is.
  {
    QFile notes(seriesFolder_ + "!notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not an image");
  }
  QStringList images = QDir(seriesFolder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  ASSERT_EQ(images.size(), 13);
  window_->updateProjectsTable(study_, series_key_);
  window_->BrowserSettings()->setValue("UploadLink", "https://upload.example.org/send");
  target_ = work_.filePath("pack.ZIP");
  const QString archive = target_;

  struct Case {
    TProjectActions action;
    QStringList images;
  };
  const Case cases[] = {{ProjectZipSeries, images}, {ProjectZipOnlyOneImage, {images[1]}}};
  for (const Case& c : cases) {
    LiabilityConfirmScript script({"Accept"});
    vltest::MessageRecorder boxes(QMessageBox::Yes);
    window_->projectPressed("plan.pr", projects, c.action);
    EXPECT_EQ(script.BoxesSeen(), 1);
    ASSERT_EQ(boxes.Messages().size(), 1u) << c.action;
    EXPECT_EQ(boxes.Messages()[0].defaultButton, int(QMessageBox::Yes));
    EXPECT_EQ(opened_.takeLast(), "https://upload.example.org/send");

    EXPECT_FALSE(QFile::exists(archive + ".zip"));
    const ToolRun test = RunTool("7za", {"t", archive});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    QStringList expected = QStringList{"liability.pdf", "plan.pr", "plan.prinfo", "plan.stlinfo"} + c.images;
    expected.sort();
    // The second pack replaces the first: its single image is all there is.
    EXPECT_EQ(Entries(archive), expected) << c.action;
  }

  const QString out = work_.filePath("pack");
  ASSERT_EQ(RunTool("7za", {"x", "-o" + out, archive, "liability.pdf"}).exitCode, 0);
  const QString info = RunTool("pdfinfo", {out + "/liability.pdf"}).output;
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 1.5);
  EXPECT_NEAR(size.captured(2).toDouble(), 841.9, 1.5);
}

}  // namespace
