// The cloud asset dialogs against the test's HTTPS asset service, with the browser's real
// background handler unpacking downloads with 7za: the list refresh's answers and timeout, the
// downloader's progress line, order, bounded retries and Cancel, the project check, the update
// check after login, and the browser library dialog's collection rows (merge, download with
// percentage, delete), the downloaded collection read back through the planner's library access.

#include "../../../cloud/tests/AssetServer.h"
#include "../../../cloud/tests/ClientRecorder.h"
#include "../../tests/StlLibraryFiles.h"
#include "CXml.h"
#include "SevenZip.h"
#include "TAssetEntriesUpdaterDialog.h"
#include "TGlobalSTLAssetUpdaterDialog.h"
#include "TImplantLibraryAccess.h"
#include "TProjectSTLAssetDownloaderDialog.h"
#include "TSTLBaseWidget.h"
#include "TTreeWidget.h"
#include "TestSupport.h"
#include "ZQPBackgroundServiceHandler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

using vltest::cloud::AssetServer;
using vltest::cloud::ClientRecorder;

// Zips `folder`'s files (names relative to it) with Python's zipfile.
bool MakeZip(const QString& archive, const QString& folder) {
  static const char* const script = R"(
import os, sys, zipfile
archive, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
    for root, dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            out.write(path, os.path.relpath(path, folder))
)";
  QProcess python;
  python.start("/usr/bin/python3", {"-c", script, archive, folder});
  return python.waitForFinished(30000) && python.exitCode() == 0;
}

// A private data folder, the asset service and a client logged in to it, with the browser's
// background handler unpacking STL downloads into the data folder's "stldb".
struct CloudRig {
  QTemporaryDir data, cache;
  vltest::DataFolderOverride folder{data.path() + "/"};
  AssetServer server;
  ClientRecorder recorder;
  std::unique_ptr<zqp::Client> client = std::make_unique<zqp::Client>();
  std::unique_ptr<ZQPBackgroundServiceHandler> handler;

  CloudRig() {
    vltest::App();
    client->setCAFile(server.CaFile());
    client->setAssetCacheRootPath(cache.path().toStdString());
    client->addDelegate(&recorder);
  }
  ~CloudRig() {
    handler.reset();
    client->removeDelegate(&recorder);
    client.reset();
  }
  QString Library() const { return data.path() + "/stldb"; }
  // Logs in and waits for the lists the handler asks for afterwards.
  bool LogIn() {
    const QString archiver = QStandardPaths::findExecutable("7za");
    handler = std::make_unique<ZQPBackgroundServiceHandler>(
        client.get(), data.path() + "/", [archiver](const QString& archive, const QString& target) {
          QString why;
          return vl::sevenzip::Extract(archiver, archive, target, &why);
        });
    const auto login = vltest::cloud::RunJob(
        *client, recorder, client->openSession(AssetServer::kUser, AssetServer::kPassword, server.Address(), nullptr),
        "openSession");
    return login && login->base.success && Settled();
  }
  // Every list request the server got has been answered.
  bool Settled() {
    return vltest::ProcessUntil(
        [&] {
          int asked = 0, answered = 0;
          for (const QString& request : server.Requests()) asked += request.startsWith("asset/list");
          for (const auto& entry : recorder.Entries()) answered += entry.callback == "list" && entry.list.success;
          return asked > 0 && asked == answered;
        },
        10000);
  }
  // Serves a collection made from a written library collection (`owner` of StlLibraryFiles).
  bool ServeCollection(const QString& asset, const QString& owner) {
    QTemporaryDir made;
    vltest::StlLibraryFiles files;
    files.root = made.path();
    QDir(server.Root()).mkpath("stl");
    return files.WriteFiles() && MakeZip(server.Root() + "/stl/" + asset, made.path() + "/" + owner);
  }
  bool WaitForUnpack(const QString& asset) {
    return vltest::ProcessUntil([&] { return QFile::exists(Library() + "/" + asset + "/implant_manufacturers.cxml"); },
                                10000);
  }
};

TEST(AssetEntriesRefresh, AnswersOfItsPoolCloseItAndOtherPoolsOrSilenceDoNot) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  // Not logged in: the failed request closes the dialog at once, well before the timeout.
  {
    TAssetEntriesUpdaterDialog dialog(rig.client.get(), zqp::Client::POOL_STL);
    EXPECT_EQ(dialog.windowTitle(), "Refreshing STL entries");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dialog.RefreshEntries());
    EXPECT_LT(clock.elapsed(), 5000);
  }
  ASSERT_TRUE(rig.LogIn());
  {
    TAssetEntriesUpdaterDialog dialog(rig.client.get(), zqp::Client::POOL_STL);
    EXPECT_TRUE(dialog.RefreshEntries());
  }
  ASSERT_TRUE(rig.Settled());
  // A slow server: a "guidefiles" answer meanwhile keeps the dialog waiting, silence ends it at
  // the timeout with false.
  rig.server.DelayList("stl", 3);
  {
    TAssetEntriesUpdaterDialog dialog(rig.client.get(), zqp::Client::POOL_STL);
    dialog.SetTimeout(1200);
    QTimer::singleShot(100, &dialog, [&] { rig.client->startAction(rig.client->getAssetList("guidefiles", nullptr), {}, 0); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dialog.RefreshEntries());
    EXPECT_GE(clock.elapsed(), 1100);
    EXPECT_TRUE(rig.recorder.Wait("list"));
  }
  {
    // Escape while waiting: false long before the timeout.
    TAssetEntriesUpdaterDialog dialog(rig.client.get(), zqp::Client::POOL_STL);
    QTimer::singleShot(100, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(dialog.RefreshEntries());
    EXPECT_LT(clock.elapsed(), 2500);
  }
  EXPECT_EQ(TAssetEntriesUpdaterDialog(nullptr, "guidefiles").windowTitle(), "Refreshing Guide entries");
  EXPECT_EQ(TAssetEntriesUpdaterDialog(nullptr, "x").windowTitle(), "Refreshing unknown entries");
}

TEST(AssetDownloader, TheProgressLineAndAZeroTotal) {
  AssetDownloadState::Snapshot snapshot{{"A", "Alpha", "C"}, 1, "Alpha", 0.427f, 153600.f};
  EXPECT_EQ(AssetDownloadProgressText("Downloading STL library ", snapshot),
            "Downloading STL library 2/3: Alpha (42%, 153 kb/s)");
  // A progress event before the size is known gives 0%, not NaN.
  AssetDownloadState state;
  state.AddName("Alpha");
  state.StartNextDownload();  // no client: nothing requested, Alpha is current
  zqp::ClientAssetFileEvent event;
  event.action = zqp::ActionGetAssetFile;
  event.pool = "stl";
  event.name = "Alpha";
  event.bytesTransferred = 10;
  state.HandleEvent(event);
  EXPECT_EQ(AssetDownloadProgressText("", state.Take()), "1/1: Alpha (0%, 0 kb/s)");
}

TEST(AssetDownloader, MissingAssetsArriveInOrderAndAFailingOneEndsAfterTwoRetries) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  for (const char* name : {"Gamma", "Alpha", "Beta"}) ASSERT_TRUE(rig.ServeCollection(name, "Alpha Implants"));
  rig.server.FailDownload("stl", "Broken", 500);
  rig.server.AddAsset("stl", "Broken", "x");
  ASSERT_TRUE(rig.LogIn());
  {
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    for (const char* name : {"Gamma", "Alpha", "Beta"}) dialog.State().AddName(name);
    QStringList lines;
    QObject::connect(&dialog, &TProjectBaseAssetDownloaderDialog::updateProgress, &dialog,
                     [&] { lines << dialog.Label()->text(); }, Qt::QueuedConnection);
    EXPECT_TRUE(RunAssetDownloads(dialog));
    QStringList files;
    for (const QString& request : rig.server.Requests())
      if (request.startsWith("asset/file")) files << request;
    EXPECT_EQ(files, (QStringList{"asset/file stl", "asset/file stl", "asset/file stl"}));
    for (const char* name : {"Gamma", "Alpha", "Beta"}) EXPECT_TRUE(rig.client->isAssetFileDownloaded("stl", name));
    // Present now: a second run asks nothing and is done at once.
    TProjectSTLAssetDownloaderDialog again(rig.client.get(), nullptr);
    for (const char* name : {"Gamma", "Alpha", "Beta"}) again.State().AddName(name);
    EXPECT_TRUE(RunAssetDownloads(again));
    EXPECT_FALSE(again.isVisible());
  }
  {
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    dialog.SetRetryPause(50);
    dialog.State().AddName("Broken");
    EXPECT_FALSE(RunAssetDownloads(dialog));
    int tries = 0;
    for (const QString& request : rig.server.Requests()) tries += request == "asset/file stl";
    EXPECT_EQ(tries, 3 + 3);  // the three above, then one try and two retries
  }
  // Cancel: not accepted, and nothing after the running transfer is requested.
  ASSERT_TRUE(rig.ServeCollection("Delta", "Alpha Implants"));
  ASSERT_TRUE(rig.ServeCollection("Epsilon", "Alpha Implants"));
  rig.server.DelayDownload("stl", "Delta", 0.5);
  {
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    dialog.State().AddName("Delta");
    dialog.State().AddName("Epsilon");
    QTimer::singleShot(0, &dialog, [&] { dialog.CancelButton()->click(); });
    EXPECT_FALSE(RunAssetDownloads(dialog));
    ASSERT_TRUE(vltest::ProcessUntil([&] { return rig.client->isAssetFileDownloaded("stl", "Delta"); }, 5000));
    vltest::Settle(100);
    EXPECT_FALSE(rig.client->isAssetFileDownloaded("stl", "Epsilon"));
  }
}

// A planner-saved ".stlinfo" with the given objects (type, manufacturer or null for none).
QString WriteStlInfo(const QString& folder, const std::vector<std::pair<int, const char*>>& objects) {
  CXml store;
  store.SetIntData("COLLECTION_3D::OBJECTS_COUNT", int(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    const QString prefix = QString("COLLECTION_3D::OBJECT_%1::").arg(i);
    store.SetIntData(prefix + "OBJECT_TYPE", objects[i].first);
    if (objects[i].second) store.SetStringData(prefix + "MANUFACTURER_NAME", objects[i].second);
  }
  const QString path = folder + "/project.stlinfo";
  store.SaveToFile(path);
  return path;
}

TEST(ProjectStlLibraryCheck, ReadsImplantManufacturersOnce) {
  QTemporaryDir dir;
  CXml store;
  ASSERT_GE(store.LoadFromFile(WriteStlInfo(dir.path(), {{8, "Beta"}, {8, "Alpha"}, {3, "Gamma"}, {8, "Alpha"}, {8, nullptr}})), 0);
  EXPECT_EQ(ReadProjectImplantManufacturers(store), (std::set<std::string>{"Alpha", "Beta"}));
  EXPECT_TRUE(ReadProjectImplantManufacturers(CXml()).empty());
}

TEST(ProjectStlLibraryCheck, OffersMissingLibrariesAndAnswersByTheOutcome) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  ASSERT_TRUE(rig.ServeCollection("Alpha Implants", "Alpha Implants"));
  ASSERT_TRUE(rig.LogIn());
  QTemporaryDir dir;
  const QString project =
      WriteStlInfo(dir.path(), {{8, "Alpha Implants"}, {8, "Alpha Implants"}, {8, "Unoffered"}, {8, "alpha implants"}});
  vltest::MessageRecorder boxes(QMessageBox::No);
  {
    // A missing file: its message and 2.
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    EXPECT_EQ(EnsureProjectStlLibraries(dialog, dir.path() + "/none.stlinfo"), 2);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text,
              "Could not obtain implant data, the STL libraries cannot be automaticly updated/downladed.");
  }
  {
    // No: 2, nothing fetched.
    boxes.Clear();
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(EnsureProjectStlLibraries(dialog, project), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("there is no manufacturer 'Unoffered' for implant!\n"), std::string::npos);
    EXPECT_NE(out.find("there is no manufacturer 'alpha implants' for implant!\n"), std::string::npos);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "This project requires additional librares, do you want to download them now?");
    EXPECT_EQ(dialog.State().Names(), (std::vector<std::string>{"Alpha Implants"}));
  }
  {
    // Yes: one download for the two implants of one manufacturer, unpacked into the library.
    boxes.Clear();
    boxes.SetAnswer(QMessageBox::Yes);
    TProjectSTLAssetDownloaderDialog dialog(rig.client.get(), nullptr);
    EXPECT_EQ(EnsureProjectStlLibraries(dialog, project), 0);
    EXPECT_TRUE(rig.WaitForUnpack("Alpha Implants"));
    int files = 0;
    for (const QString& request : rig.server.Requests()) files += request == "asset/file stl";
    EXPECT_EQ(files, 1);
    // All present now: no question, 0.
    boxes.Clear();
    TProjectSTLAssetDownloaderDialog again(rig.client.get(), nullptr);
    EXPECT_EQ(EnsureProjectStlLibraries(again, project), 0);
    EXPECT_TRUE(boxes.Messages().empty());
  }
}

TEST(StlLibraryUpdateCheck, OffersLocalLibrariesTheCacheLacksAndDownloadsThem) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  ASSERT_TRUE(rig.ServeCollection("Alpha Implants", "Alpha Implants"));
  ASSERT_TRUE(rig.ServeCollection("Beta Dental", "Beta Dental"));  // not local: not offered
  vltest::StlLibraryFiles local;
  local.root = rig.Library();
  ASSERT_TRUE(local.WriteFiles());
  QDir(rig.Library() + "/Beta Dental").removeRecursively();
  ASSERT_TRUE(rig.LogIn());
  EXPECT_EQ(OutdatedStlLibraries(*rig.client, rig.Library()), QStringList{"Alpha Implants"});
  vltest::MessageRecorder boxes(QMessageBox::Yes);
  {
    TGlobalSTLAssetUpdaterDialog dialog(rig.client.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "STL Library updater");
    CheckStlLibraryUpdates(dialog);
  }
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "STL Library update");
  EXPECT_EQ(boxes.Messages()[0].text, "Updated STL Libraries are available on the server. Do you want to update them now?");
  EXPECT_TRUE(rig.client->isAssetFileDownloaded("stl", "Alpha Implants"));
  EXPECT_TRUE(OutdatedStlLibraries(*rig.client, rig.Library()).isEmpty());
  // A changed collection on the server is outdated again.
  rig.server.SetDate("stl", "Alpha Implants", 1800000000);
  boxes.Clear();
  {
    TGlobalSTLAssetUpdaterDialog dialog(rig.client.get(), nullptr);
    boxes.SetAnswer(QMessageBox::No);
    CheckStlLibraryUpdates(dialog);
  }
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(OutdatedStlLibraries(*rig.client, rig.Library()), QStringList{"Alpha Implants"});
}

QStringList RowTexts(const TSTLBaseWidget& dialog) {
  QStringList rows;
  for (const TSTLBaseWidgetRemoteRow* row : dialog.Rows())
    rows << row->Name() + (row->Type() == RemoteRowDownload ? " download" : " delete");
  return rows;
}

TEST(BrowserLibraryDialog, CloudRowsDownloadAndDelete) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  vltest::StlLibraryFiles local;
  local.root = rig.Library();
  ASSERT_TRUE(local.WriteFiles());
  ASSERT_TRUE(rig.ServeCollection("Alpha Implants", "Alpha Implants"));  // also local
  ASSERT_TRUE(rig.ServeCollection("beta dental", "Beta Dental"));        // local up to case
  QTemporaryDir gammaSource;
  vltest::StlLibraryFiles gammaFiles;
  gammaFiles.root = gammaSource.path();
  ASSERT_TRUE(gammaFiles.WriteFiles());
  QDir(gammaSource.path()).rename("Alpha Implants", "Gamma");
  {
    // The collection's catalogue names its manufacturer after the collection.
    CXml catalogue;
    ASSERT_GE(catalogue.LoadFromFile(gammaSource.path() + "/Gamma/implant_manufacturers.cxml"), 0);
    catalogue.SetStringData("NAME", "Gamma");
    catalogue.SaveToFile(gammaSource.path() + "/Gamma/implant_manufacturers.cxml");
  }
  ASSERT_TRUE(MakeZip(rig.server.Root() + "/stl/Gamma", gammaSource.path() + "/Gamma"));
  {
    // Not logged in: the local collections only, and no reaction to the cloud.
    TSTLBaseWidget dialog(rig.client.get(), nullptr);
    EXPECT_EQ(RowTexts(dialog), (QStringList{"Alpha Implants delete", "Beta Dental delete"}));
  }
  ASSERT_TRUE(rig.LogIn());
  TSTLBaseWidget dialog(rig.client.get(), nullptr);
  dialog.show();
  EXPECT_EQ(RowTexts(dialog), (QStringList{"Alpha Implants delete", "Beta Dental delete", "Gamma download"}));
  vltest::Settle(20);
  dialog.grab().save(vltest::TestOutputFolder("stl_library_dialog") + "/browser_library_dialog.png");
  TSTLBaseWidgetRemoteRow* gamma = dialog.Rows()[2];
  // Both row pictures ship with the program.
  EXPECT_FALSE(gamma->Button()->icon().pixmap(12, 12).isNull());
  EXPECT_FALSE(dialog.Rows()[0]->Button()->icon().pixmap(12, 12).isNull());
  gamma->Button()->click();
  EXPECT_FALSE(gamma->Button()->isEnabled());
  // The list after the unpack turns the row into a delete row.
  ASSERT_TRUE(vltest::ProcessUntil([&] { return RowTexts(dialog).contains("Gamma delete"); }, 10000));
  EXPECT_TRUE(QFile::exists(rig.Library() + "/Gamma/implant_manufacturers.cxml"));
  // The planner's library access reads the downloaded implant back as its plain STL.
  const QString stored = rig.Library() + "/Gamma/implant/" + QString::fromStdString(gammaFiles.Guid("3.5 x 8 mm")) + ".stl";
  QString plain;
  ASSERT_TRUE(TImplantLibraryAccess::ResolveSiblingFile(stored, plain, QString()));
  EXPECT_EQ(vltest::ReadFileBytes(plain), vltest::StlLibraryFiles::Stl("3.5 x 8 mm"));
  // Deleting a collection the cloud still offers brings its download row back.
  vltest::MessageRecorder boxes;
  dialog.deleteCollection("Gamma");
  EXPECT_FALSE(QDir(rig.Library() + "/Gamma").exists());
  EXPECT_TRUE(RowTexts(dialog).contains("Gamma download"));
  // A folder that is not there: the box, nothing removed.
  dialog.deleteCollection("Nowhere");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "There was a problem with deleting the collection, please contact support.");
  EXPECT_TRUE(QDir(rig.Library() + "/Alpha Implants").exists());
}

TEST(BrowserLibraryDialog, ThirdsOfTheScreen) {
  const struct {
    int width;
    TSTLBaseWidget::Placement place;
  } cases[] = {{1920, {20, 629, 640, 1889}}, {2560, {21, 843, 854, 2529}}, {1366, {21, 520, 456, 1335}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const TSTLBaseWidget::Placement place = TSTLBaseWidget::PlacementFor(c.width);
    EXPECT_EQ(place.dialogLeft, c.place.dialogLeft);
    EXPECT_EQ(place.dialogRight, c.place.dialogRight);
    EXPECT_EQ(place.panelLeft, c.place.panelLeft);
    EXPECT_EQ(place.panelRight, c.place.panelRight);
  }
  // The shown dialog takes its third of the screen it is on (20 to 629 on a 1920 pixel screen);
  // keys change nothing.
  CloudRig rig;
  TSTLBaseWidget dialog(nullptr, nullptr);
  dialog.show();
  vltest::Settle(20);
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  const TSTLBaseWidget::Placement shown =
      TSTLBaseWidget::PlacementFor(QGuiApplication::primaryScreen()->geometry().width());
  EXPECT_EQ(dialog.geometry().left(), shown.dialogLeft);
  EXPECT_EQ(dialog.geometry().right(), shown.dialogRight);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
}

TEST(BrowserLibraryDialog, ARowShowsItsPercentage) {
  vltest::App();
  struct Case {
    float fraction;
    const char* text;
  } cases[] = {{0.427f, "43%"}, {0.994f, "99%"}, {0.996f, "100%"}, {0.f, "0%"}};
  for (const Case& c : cases) {
    TSTLBaseWidgetRemoteRow row("Alpha", RemoteRowDownload);
    row.show();
    row.SetProgress(c.fraction);
    EXPECT_EQ(row.ProgressLabel()->text(), c.text);
    EXPECT_TRUE(row.Button()->isHidden());
  }
  TSTLBaseWidgetRemoteRow remove("Alpha", RemoteRowDelete);
  QStringList pressed;
  QObject::connect(&remove, &TSTLBaseWidgetRemoteRow::buttonPressed, [&](QString name, RemoteRowType) { pressed << name; });
  remove.Button()->click();
  remove.Button()->click();
  EXPECT_EQ(pressed, (QStringList{"Alpha", "Alpha"}));  // a delete button stays enabled
}

}  // namespace

namespace {

// Dialogs destroyed while their asset is still in transfer: the transfer's later progress and end
// reach no destroyed dialog (the removal waits for a running callback); run under ASan and TSan.
TEST(AssetDialogsThreads, DialogsDestroyedMidTransferAreNotCalledAgain) {
  CloudRig rig;
  ASSERT_TRUE(rig.server.Started());
  QTemporaryDir big;
  ASSERT_TRUE(vltest::WriteFileBytes(big.path() + "/blob.bin", QByteArray(4 << 20, 'b')));
  QDir(rig.server.Root()).mkpath("stl");
  ASSERT_TRUE(MakeZip(rig.server.Root() + "/stl/Slow", big.path()));
  rig.server.DelayDownload("stl", "Slow", 0.3);
  ASSERT_TRUE(rig.LogIn());
  for (int round = 0; round < 2; ++round) {
    rig.recorder.Clear();
    {
      auto downloader = std::make_unique<TProjectSTLAssetDownloaderDialog>(rig.client.get(), nullptr);
      auto library = std::make_unique<TSTLBaseWidget>(rig.client.get(), nullptr);
      rig.client->forgetAssetFile("stl", "Slow");
      downloader->State().AddName("Slow");
      downloader->State().StartNextDownload();
      vltest::Settle(50);
    }
    EXPECT_TRUE(rig.recorder.Wait("file"));
    vltest::Settle(20);
  }
}

}  // namespace
