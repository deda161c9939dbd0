// TfrmMainForm: writing a planning project (the store, the voxel file and the 3D items).

#include "TfrmMainForm.h"

#include "PlannerModule.h"

#include "CXml.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "FileSystem.h"
#include "MessageSink.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TProgressSplash.h"
#include "TProjectFileSet.h"
#include "TProjectReportTabs.h"
#include "TReportData.h"
#include "TProjectVoxelFile.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace {

// How long the finished splash stays on screen, so a quick save is still seen.
constexpr int kSplashLingerMs = 200;

// The splash of one save; the window's member points at it while it lives.
class SaveSplash {
 public:
  SaveSplash(TProgressSplash*& member, const QString& text) : member_(member) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      splash_ = std::make_unique<TProgressSplash>(text);
      splash_->show();
      splash_->SetProgress(0);
    }
    member_ = splash_.get();
  }
  ~SaveSplash() { member_ = nullptr; }
  SaveSplash(const SaveSplash&) = delete;
  SaveSplash& operator=(const SaveSplash&) = delete;

  void Set(const QString& text, double percent) {
    if (!splash_) return;
    if (!text.isEmpty()) splash_->SetMessage(text);
    splash_->SetProgress(percent);
  }

 private:
  TProgressSplash*& member_;
  std::unique_ptr<TProgressSplash> splash_;
};

void ShowWriteError(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("TfrmMainForm", "Error!"), text);
}

// Copies the items file to the first free "<path>.unread", "<path>.unread2", ...; the copy's path,
// or empty when it could not be made.
QString KeepUnreadItems(const QString& path) {
  for (int n = 1; n < 1000; ++n) {
    const QString kept = path + ".unread" + (n == 1 ? QString() : QString::number(n));
    if (QFileInfo::exists(kept)) continue;
    return QFile::copy(path, kept) ? kept : QString();
  }
  return QString();
}

}  // namespace

QString TfrmMainForm::PlannerDataFolder() const {
  // The create entry's data folder (a create-STL run has none: its text is the output path).
  QString folder = (startFlags & kPlannerFlagCreateStl) == 0 ? dataFolder : QString();
  if (folder.isEmpty()) folder = AppDataFolder();
  return folder.endsWith('/') ? folder : folder + '/';
}

bool TfrmMainForm::IsProjectModified() const {
  return (tItem3DCollection && tItem3DCollection->IsModified()) ||
         (tItem2DCollection && tItem2DCollection->IsModified()) || (rawData_ && rawData_->IsModified());
}

int TfrmMainForm::WriteVoxelFile(const char* bytes, qint64 byteCount, const QString& path) {
  TProjectVoxelFile file(path);
  const auto advance = [this](qint64, int percent) {
    if (projectSplash_) projectSplash_->SetProgress(percent);
  };
  if (!file.Write(bytes, byteCount, advance) || !file.Commit()) {
    ShowWriteError(file.ErrorText());
    return 0;
  }
  return 1;
}

int TfrmMainForm::WriteProjectFiles(const QString& name) {
  projectFileName = name;
  TProjectFileSet files(projectsFolder, name);
  const bool reduced = files.IsRegistrationExport();
  CreatePrivateFolder(files.Folder());
  if (!reduced && QFile::exists(files.StorePath())) {
    vl::MessageRequest ask;
    ask.kind = vl::MessageKind::Warning;
    ask.parent = this;
    ask.title = tr("Warning");
    ask.text = tr("Do you want to overwrite old Project file?");
    ask.buttons = QMessageBox::No | QMessageBox::Yes;
    if (vl::ShowMessage(ask) != QMessageBox::Yes) return 0;
  }
  GlobalLog("WriteProjectFiles->Start " + files.StorePath());
  QCoreApplication::processEvents();
  SaveSplash splash(projectSplash_, tr("Saving image data"));

  CXml store;
  if (rawData_) rawData_->WriteProjectHeader(store);
  // The voxels go into a temporary file first; nothing is replaced until every file is written.
  QString error;
  const char* voxels = rawData_ ? reinterpret_cast<const char*>(rawData_->GetVoxelBuffer()) : nullptr;
  const qint64 voxelBytes = rawData_ ? qint64(rawData_->GetVoxelCount()) * 2 : 0;
  if (!files.WriteVoxels(voxels, voxelBytes, [&splash](int percent) { splash.Set(QString(), percent); }, &error)) {
    ShowWriteError(error);
    return 0;
  }

  store.SetPixmapData(QStringLiteral("PROJECT_SCREENSHOT"), grab());
  splash.Set(tr("Saving objects"), 0);
  SaveProjectToolSection(store);
  if (tItem2DCollection) tItem2DCollection->SaveToXML(&store, QStringLiteral("COLLECTION_2D::"));
  std::unique_ptr<CXml> items;
  if (!reduced) {
    items = std::make_unique<CXml>();
    if (tItem3DCollection) tItem3DCollection->SaveToXML(items.get(), QStringLiteral("COLLECTION_3D::"));
  }
  SaveProjectLayoutSections(store);
  if (!reduced && tReportData) TProjectReportTabs::Save(tReportData->store, store);
  if (!reduced) TProjectFileSet::EmbedDentalTemplates(store, PlannerDataFolder());
  splash.Set(QString(), 100);

  // The items file the window could not read when it opened the project still holds its objects.
  QString keptItems;
  const bool overUnread = !reduced && !unreadItemsFile_.isEmpty() &&
                          QFileInfo(files.ItemsPath()).absoluteFilePath() == unreadItemsFile_ &&
                          QFileInfo::exists(unreadItemsFile_);
  if (overUnread) {
    keptItems = KeepUnreadItems(unreadItemsFile_);
    if (keptItems.isEmpty()) {
      ShowWriteError(tr("Can not keep a copy of the project's 3D objects file:\n%1").arg(unreadItemsFile_));
      return 0;
    }
    GlobalLog("WriteProjectFiles: unread items file kept as " + keptItems);
  }
  if (!files.WriteStores(store, items.get(), &error)) {
    ShowWriteError(error);
    return 0;
  }
  lastSavedProject_ = files.StorePath();
  if (overUnread) {
    unreadItemsFile_.clear();
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Warning"),
                      tr("The 3D objects file of this project could not be read when it was opened. "
                         "It was kept as:\n%1").arg(keptItems));
  }
  GlobalLog("WriteProjectFiles->End");
  QEventLoop linger;
  QTimer::singleShot(kSplashLingerMs, &linger, &QEventLoop::quit);
  linger.exec();
  return 1;
}
