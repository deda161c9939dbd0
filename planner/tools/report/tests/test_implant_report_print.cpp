// The PDF report's printing and destination: the temporary PDF is private and goes on cancel or
// failure, an existing file is replaced whole or not at all.

#include "CXml.h"
#include "GlobalSettings.h"
#include "ReportFixture.h"
#include "TImplantReportAdvanced.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folder is looked up at each call, so the list follows the TMPDIR that SetUp redirects.
QStringList TemporaryReports() {
  return QDir(QDir::tempPath()).entryList({QStringLiteral("implantReport-*.pdf")}, QDir::Files | QDir::Hidden);
}

class ImplantReportPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    // A temporary folder of this test's own, so other tests' printing cannot disturb its counts.
    savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", privateTmp.path().toLocal8Bit());
    reportfixture::WriteReport(report, 1, 0);
    ASSERT_EQ(report.SaveToFile(folder.filePath("implantReport.xml")), 1);
    CXml settings;
    reportfixture::WriteSettings(settings);
    ASSERT_EQ(settings.SaveToFile(folder.filePath("implantSettings.xml")), 1);
  }
  void TearDown() override {
    TImplantReportAdvanced::PdfFileChooser() = nullptr;
    // qgetenv gives an empty value both for an unset and for an empty variable, so either one ends
    // up unset here. The redirect must not outlive the fixture, because privateTmp deletes its
    // folder when it is destroyed.
    if (savedTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", savedTmp);
  }
  // Scripts the file chooser and composes one report: each question takes the next answer, and
  // once the answers run out it gets an empty path, which stands for cancelling. `asked` collects
  // one "caption | filter" entry per question.
  TImplantReportAdvanced::Outcome Run(const QStringList& answers, QStringList* asked = nullptr) {
    int next = 0;
    // The hook holds references to this call's locals, so it is valid only until Run returns; the
    // next Run replaces it and TearDown removes it.
    TImplantReportAdvanced::PdfFileChooser() = [&](QWidget*, const QString& caption, const QString&,
                                                   const QString& filter) {
      if (asked) *asked << caption + " | " + filter;
      return next < answers.size() ? answers[next++] : QString();
    };
    TImplantReportAdvanced composer;
    int progress = 0;
    composer.SetProgressHook([&progress](int value) { progress = value; });
    const auto outcome = composer.CreateReport(folder.filePath("implantSettings.xml"), folder.filePath("implantReport.xml"));
    // Saved and Cancelled must both have brought the progress to 100; only a failed run may stop
    // earlier.
    if (outcome != TImplantReportAdvanced::Outcome::Failed) {
      EXPECT_EQ(progress, 100);
    }
    return outcome;
  }
  QTemporaryDir privateTmp;
  QByteArray savedTmp;
  QTemporaryDir folder;
  CXml report;
};

TEST_F(ImplantReportPrint, CancelLeavesNoTemporaryFileAndWritesNothing) {
  QStringList asked;
  EXPECT_EQ(Run({}, &asked), TImplantReportAdvanced::Outcome::Cancelled);
  // A single entry also proves that an empty answer ends the questions instead of repeating them.
  EXPECT_EQ(asked, QStringList{"Implant Report | PDF files (*.pdf)"});
  EXPECT_EQ(QDir::tempPath(), privateTmp.path());
  EXPECT_TRUE(TemporaryReports().isEmpty());
}

TEST_F(ImplantReportPrint, AnExistingReadOnlyReportIsReplacedWhole) {
  const QString target = folder.filePath("report.pdf");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
  }
  // With owner read permission alone, an ordinary user cannot open the old file for writing, so a
  // plain overwrite would not get through.
  QFile::setPermissions(target, QFile::ReadOwner);
  EXPECT_EQ(Run({target}), TImplantReportAdvanced::Outcome::Saved);
  QFile result(target);
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_TRUE(result.read(5).startsWith("%PDF"));
  EXPECT_TRUE(TemporaryReports().isEmpty());
  EXPECT_EQ(ReadSettingString("ImplantReport", "LastDirectory", QString()), QFileInfo(target).absolutePath());
  // The pattern matches hidden siblings named after the target, so a working copy left beside it
  // would show up here.
  EXPECT_EQ(QDir(folder.path()).entryList({".report.pdf*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ImplantReportPrint, AnUnwritableTargetSaysSoAndAsksAgain) {
  vltest::MessageRecorder messages;
  // The parent folder does not exist, so no file can be created at this path.
  const QString unreachable = folder.filePath("no such folder/report.pdf");
  const QString good = folder.filePath("second try.pdf");
  EXPECT_EQ(Run({unreachable, good}), TImplantReportAdvanced::Outcome::Saved);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, QStringLiteral("Implant Report Error"));
  EXPECT_TRUE(messages.Messages()[0].text.startsWith(
      QStringLiteral("File can not be overwritten! Please select another file! Reported error: ")));
  EXPECT_TRUE(QFile::exists(good));
  EXPECT_FALSE(QFile::exists(unreachable));
}

TEST_F(ImplantReportPrint, EmptyPathsComposeNothing) {
  TImplantReportAdvanced composer;
  EXPECT_EQ(composer.CreateReport(QString(), folder.filePath("implantReport.xml")),
            TImplantReportAdvanced::Outcome::Failed);
  EXPECT_TRUE(composer.Pages().empty());
}

}  // namespace
