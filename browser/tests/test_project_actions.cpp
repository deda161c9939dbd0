// The browser window's project actions on a real project folder: deleting with the companions
// (asked, confirmed, refused, failed), the pack's refusals that write nothing, opening a project,
// the STL library check before an open while the asset-cloud session is open, and the patient
// information the actions keep for the planner's report.

#include "../../cloud/tests/AssetServer.h"
#include "CXml.h"
#include "LiabilityConfirmScript.h"
#include "PrivateDatabase.h"
#include "TestSupport.h"

#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TProjectActions.h"
#include "zqpClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using vltest::browser::LiabilityConfirmScript;
using vltest::browser::PrivateDatabase;

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("x");
}

class ProjectActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(projects_.isValid());
    window_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    dir_ = projects_.path() + "/";
  }
  QStringList Files() const { return QDir(dir_).entryList(QDir::Files, QDir::Name); }

  PrivateDatabase database_;
  QTemporaryDir projects_;
  QString dir_;
  std::unique_ptr<TKelmoViewImpl> window_;
};

TEST_F(ProjectActionsTest, DeleteTakesTheCompanionsOnlyAfterTheProjectAndOnlyWhenConfirmed) {
  for (const char* name : {"a.pr", "a.prinfo", "a.stlinfo", "a.vnpr", "b.pr", "b.prinfo", "x.preop.pr",
                           "x.preop.prinfo", "x.preop.stlinfo"}) {
    Touch(dir_ + name);
  }
  {
    // Cancel (the box's default) keeps everything.
    vltest::MessageRecorder boxes(QMessageBox::Cancel);
    window_->projectPressed("a.pr", dir_, ProjectDelete);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Delete project: a.pr?");
    EXPECT_EQ(boxes.Messages()[0].defaultButton, int(QMessageBox::Cancel));
    EXPECT_EQ(Files().size(), 9);
  }
  {
    vltest::MessageRecorder boxes(QMessageBox::Ok);
    window_->projectPressed("a.pr", projects_.path(), ProjectDelete);  // a folder without its "/"
    EXPECT_EQ(boxes.Messages().size(), 1u);
  }
  EXPECT_EQ(Files(), (QStringList{"b.pr", "b.prinfo", "x.preop.pr", "x.preop.prinfo", "x.preop.stlinfo"}));
  {
    // A ".pr" inside the name does not hide the companions; a confirmed delete asks nothing.
    vltest::MessageRecorder boxes;
    window_->projectPressed("x.preop.pr", dir_, ProjectDeleteConfirmed);
    EXPECT_TRUE(boxes.Messages().empty());
  }
  EXPECT_EQ(Files(), (QStringList{"b.pr", "b.prinfo"}));
  {
    // A project that is not there: said, and its companions stay.
    QFile::rename(dir_ + "b.pr", dir_ + "b.kept");
    vltest::MessageRecorder boxes;
    window_->projectPressed("b.pr", dir_, ProjectDeleteConfirmed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Unable to delete: b.pr!");
    EXPECT_EQ(Files(), (QStringList{"b.kept", "b.prinfo"}));
  }
}

TEST_F(ProjectActionsTest, APackRefusedAtAnyStepWritesNoArchiveAndLeavesNoForm) {
  Touch(dir_ + "a.pr");
  const QString archive = projects_.path() + "/out.zip";
  QString pdf;
  int asked = 0;
  window_->seams.saveFileName = [&](QWidget*, const QString& title, const QString&, const QString& filter) {
    ++asked;
    EXPECT_EQ(title, "Enter target filename");
    EXPECT_EQ(filter, "Zip Files (*.zip)");
    return QString();  // cancelled
  };
  QStringList opened;
  window_->seams.openUrl = [&](const QUrl& url) {
    opened << url.toLocalFile();
    return true;
  };
  struct Case {
    const char* what;
    bool printed;
    QStringList answers;
    int boxes;
    int asked;
  };
  const Case cases[] = {
      {"form dialog cancelled", false, {}, 0, 0},
      {"refused", true, {"Refuse"}, 1, 0},
      {"box closed", true, {"close"}, 1, 0},
      {"viewed, then save dialog cancelled", true, {"View", "Accept"}, 2, 1},
  };
  for (const Case& c : cases) {
    asked = 0;
    opened.clear();
    window_->seams.liabilityPdf = [&](const QString& path, const QString&, const QString& project, const QString&) {
      pdf = path;
      EXPECT_EQ(project, "a.pr");
      if (c.printed) Touch(path);
      return c.printed;
    };
    LiabilityConfirmScript script(c.answers);
    vltest::MessageRecorder messages;
    window_->projectPressed("a.pr", dir_, ProjectZipSeries);
    EXPECT_EQ(script.BoxesSeen(), c.boxes) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_TRUE(messages.Messages().empty()) << c.what;
    EXPECT_FALSE(QFile::exists(archive)) << c.what;
    // The form lay in a folder of the run's own, gone with it.
    EXPECT_TRUE(pdf.endsWith("/liability.pdf")) << c.what;
    EXPECT_FALSE(pdf.startsWith(QDir::tempPath() + "/liability.pdf")) << c.what;
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pdf).path())) << c.what;
    // "View" opens the form once and is then no longer offered.
    EXPECT_EQ(opened, c.answers.contains("View") ? QStringList{pdf} : QStringList{}) << c.what;
    if (c.answers.contains("View")) {
      EXPECT_FALSE(script.ViewOffered()) << c.what;
    }
  }
}

TEST_F(ProjectActionsTest, OpeningHandsTheProjectToTheLoaderAndThePatientInfoKeepsTheProject) {
  {
    QSettings info(window_->PatientInfoPath(), QSettings::IniFormat);
    info.setValue("PROJECT_NAME", "Upper jaw");
    info.setValue("LAST_MODIFIED", "12/01/2026");
  }
  TLoader* loader = window_->Loader();
  ASSERT_NE(loader, nullptr);
  loader->fileList = QStringList{"/left/over.dcm"};
  vltest::MessageRecorder boxes;  // the loader reports the missing project
  window_->projectPressed("plan", projects_.path(), ProjectOpen);
  EXPECT_EQ(loader->projectPath, dir_ + "plan");
  EXPECT_EQ(loader->targetFolder, dir_);
  ASSERT_FALSE(boxes.Messages().empty());
  EXPECT_TRUE(boxes.Messages()[0].text.contains(dir_ + "plan.pr"));
  EXPECT_TRUE(loader->fileList.isEmpty());
  const QSettings info(window_->PatientInfoPath(), QSettings::IniFormat);
  EXPECT_EQ(info.value("PROJECT_NAME").toString(), "Upper jaw");
  EXPECT_EQ(info.value("LAST_MODIFIED").toString(), "12/01/2026");
  EXPECT_TRUE(info.contains("TOOLBAR_PROJECT_LABEL"));
}

// With the asset-cloud session open, a project whose implants need a library the cloud offers and
// the asset cache lacks asks first: the open goes on only when the libraries are not asked for
// (No); asking for them (Yes) while their download keeps failing ends the download after its
// retries and keeps the project closed.
TEST_F(ProjectActionsTest, AnOpenSessionChecksTheProjectsLibrariesBeforeItOpens) {
  vltest::cloud::AssetServer server;
  ASSERT_TRUE(server.Started());
  server.AddAsset("stl", "Gamma", "zip");
  server.FailDownload("stl", "Gamma", 500);
  QTemporaryDir cache;
  zqp::Client client;
  client.setCAFile(server.CaFile());
  client.setAssetCacheRootPath(cache.path().toStdString());
  const std::int64_t job = client.openSession(vltest::cloud::AssetServer::kUser, vltest::cloud::AssetServer::kPassword,
                                              server.Address(), nullptr);
  ASSERT_TRUE(client.startAction(job, {}, 0));
  ASSERT_TRUE(vltest::ProcessUntil([&] { return client.isSessionOpen(); }, 10000));
  window_->zqpClient = &client;

  // As the planner saves it: the implant objects of the 3D collection with their manufacturer.
  CXml store;
  store.SetIntData("COLLECTION_3D::OBJECTS_COUNT", 1);
  store.SetIntData("COLLECTION_3D::OBJECT_0::OBJECT_TYPE", 8);
  store.SetStringData("COLLECTION_3D::OBJECT_0::MANUFACTURER_NAME", "Gamma");
  ASSERT_GE(store.SaveToFile(dir_ + "plan.stlinfo"), 0);
  TLoader* loader = window_->Loader();
  const struct {
    const char* name;
    int answer;
    bool opens;
  } cases[] = {{"download asked", QMessageBox::Yes, false}, {"download declined", QMessageBox::No, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loader->projectPath = "untouched";
    vltest::MessageRecorder boxes(c.answer);
    window_->projectPressed("plan", projects_.path(), ProjectOpen);
    ASSERT_FALSE(boxes.Messages().empty());
    EXPECT_EQ(boxes.Messages()[0].text, "This project requires additional librares, do you want to download them now?");
    EXPECT_EQ(loader->projectPath, c.opens ? dir_ + "plan" : QString("untouched"));
  }
  // One try and two retries.
  EXPECT_EQ(server.Requests().count("asset/file stl"), 3);
  window_->zqpClient = nullptr;
}

}  // namespace
