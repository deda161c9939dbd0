#include "TLoader.h"

#include "GlobalSettings.h"
#include "KelmoOpen.h"
#include "TProgressSplash.h"
#include "TSimpleLogger.h"

TLoader::TLoader(KelmoOpen* browser) : QObject(nullptr), browser_(browser) {}

TLoader::~TLoader() = default;

void TLoader::RunForBrowser() {
  const QString text = browser_->TargetFolderText();
  if (!text.isEmpty()) {
    targetFolder = QString(text + '/').replace('\\', '/');
  }
  commandLine = 1;
  fileList = browser_->FirstFileList();
  mode = 1;
  Run();
}

void TLoader::RunBatchPasses() {
  fileList = browser_->FirstFileList();
  mode = 2;
  Run();
  fileList = browser_->SecondFileList();
  mode = 3;
  Run();
}

int TLoader::PlannerStartFlags() const {
  int flags = browser_->StartOptions();
  if (ReadSettingInt("MainSettings", "StartInDentalWizard", 0) == 1) {
    flags += 0x10;
  }
  return flags;
}

void TLoader::Run() {
  busy = 1;
  const QString what = fileList.isEmpty() ? "project " + projectPath
                                          : QString::number(fileList.size()) + " files";
  GlobalLog(QString("TLoader::Run mode %1, %2, flags %3: the planner is not built yet, nothing is loaded")
                .arg(mode)
                .arg(what)
                .arg(PlannerStartFlags()));
  emit updateProgress(QString(), 100.0);
  ReleaseVolumeBuffer();
  volumeKind = 1;
}

void TLoader::ReleaseVolumeBuffer() {
  voxels.reset();
  modeVolumes = {};
  busy = 0;
}

void TLoader::ConnectProgress(TProgressSplash* splash) {
  if (splash) {
    connect(this, &TLoader::updateProgress, splash, &TProgressSplash::setValueSlot);
  }
}
