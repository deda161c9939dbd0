#include "KelmoOpen.h"

#include "CdPrompts.h"
#include "DataFolder.h"
#include "DicomIdentity.h"
#include "FileSystem.h"
#include "GlobalSettings.h"
#include "HasGui.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"
#include "TScrollVLLabel.h"
#include "TProgressSplash.h"
#include "TSimpleLogger.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QSettings>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kCreateStlStartOption = 32;

// The file list names one DICOM file per line; line ends of either kind are dropped and empty
// lines skipped.
QStringList ReadLines(QFile& file) {
  QStringList lines;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    line.replace('\n', QByteArray()).replace('\r', QByteArray());
    if (!line.isEmpty()) {
      lines << QString::fromUtf8(line);
    }
  }
  return lines;
}

bool IsZero(double value) { return std::fabs(value) < 1e-6; }

// The first line of a create-STL list that names no file, or an empty text.
QString FirstMissingFile(const QString& listFile) {
  QFile file(listFile);
  if (!file.open(QIODevice::ReadOnly)) return listFile;
  for (const QString& path : ReadLines(file))
    if (!QFileInfo(path).isFile()) return path;
  return QString();
}

// Whether the images of a create-STL list make fewer than two slices: no image, or one file of
// one frame (a multi-frame file alone is a whole series).
bool FewerThanTwoSlices(const QStringList& images) {
  if (images.size() != 1) return images.size() < 2;
  StudyRowTexts study;
  SeriesRowTexts series;
  ImageRowTexts image;
  if (ReadDicomFileIdentity(images.first(), study, series, image) != 1) return true;
  return series.numberOfFrames.trimmed().toInt() < 2;
}

}  // namespace

KelmoOpen::KelmoOpen(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      applicationFolder_(AppDataFolder()),
      loader_(std::make_unique<TLoader>(this)),
      dicomFilter_(&KelmoOpen::IsAxialDicomFile),
      instanceNumber_(&KelmoOpen::ReadInstanceNumber) {
  qRegisterMetaType<QAction*>("QAction*");
  ui.setupUi(this);
  imgLbl = ui.imgLbl;
  PlaceSliceSlider();
  // No delete-on-close: the program's main body owns the window and deletes it once the event
  // loop ends (closing the last window ends it); deleting on close as well would delete it twice.

  // The catalogue of imported studies.  A list that does not load is reported and never written
  // back, so a damaged list is not replaced by an empty one.
  const bool databaseLoaded = OpenDatabaseAtStart(ProgramFolder());
  // A folder import applies the edit files that travel with a series to its rows.
  seams.importEditFilesHook = [](TXmlDatabase* database, const QString& folder, const QString& study,
                           const QString& series) {
    if (database) ApplyEditFiles(*database, folder, study, series);
  };
  if (!databaseLoaded) {
    GlobalLog("KelmoOpen::KelmoOpen: the study database did not load: " + database_->LastError());
    if (HasGui()) {
      vl::ShowOkMessage(vl::MessageKind::Critical, tr("Study database"),
                        tr("The study database in %1 could not be read: %2\nThe damaged list is left as it "
                           "is and nothing is written to it.")
                            .arg(databaseFolder_, database_->LastError()));
    }
  }
  settings_ = std::make_unique<QSettings>(applicationFolder_ + "options.ini", QSettings::IniFormat);
  browserSettings_ = std::make_unique<QSettings>(applicationFolder_ + "KelmoOpen.ini", QSettings::IniFormat);
  SetApplicationFolder(applicationFolder_);
  GlobalSettingsOpen();
  CreateGlobalLogger("logOpen.txt");
  InstallTranslators();
  // Setting a sheet re-polishes every widget of the process: only when it changes.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  const QString sheet = BuildStyleSheet(QString(), QString(), QString());
  if (app && app->styleSheet() != sheet) app->setStyleSheet(sheet);
}

KelmoOpen::~KelmoOpen() {
  // The window's translations go with it (a later window installs its own).
  delete openerTranslator_;
  delete qtTranslator_;
  if (!browserSettings_) return;
  browserSettings_->setValue("MainForm/Geometry", saveGeometry());
  if (studiesTable) studiesTable->SaveSortState();
  if (seriesTable) seriesTable->SaveSortState();
  if (projectsTable) projectsTable->SaveSortState();
  browserSettings_->sync();
  browserSettings_.reset();
}

void KelmoOpen::ReopenSettings() {
  settings_.reset();
  settings_ = std::make_unique<QSettings>(applicationFolder_ + "options.ini", QSettings::IniFormat);
  SetApplicationFolder(applicationFolder_);
  GlobalSettingsOpen();
}

void KelmoOpen::SetTablesEnabled(bool /*enabled*/) {}

bool KelmoOpen::IsAxialDicomFile(const QString& path) {
  // The header alone answers: a whole series is checked before it is read, so no pixel is decoded.
  DicomImageIdentity identity;
  if (ReadDicomImageIdentity(path, identity) != 1) return false;
  const double* row = identity.orientation;
  const double* column = identity.orientation + 3;
  return IsZero(row[1]) && IsZero(row[2]) && IsZero(column[0]) && IsZero(column[2]);
}

std::optional<QString> KelmoOpen::ReadInstanceNumber(const QString& path) {
  // The header alone, of any DICOM file (the order is asked of a list, not of a volume).
  StudyRowTexts study;
  SeriesRowTexts series;
  ImageRowTexts image;
  if (ReadDicomFileIdentity(path, study, series, image) != 1) return std::nullopt;
  return image.instanceNumber.trimmed();
}

QStringList KelmoOpen::ReadListFile(const QString& listFile, bool createStl) const {
  QFile file(listFile);
  if (!file.open(QIODevice::ReadOnly)) {
    GlobalLog("KelmoOpen::OpenDicomFromCommandLine: can't read the list file " + listFile);
    return {};
  }
  QStringList files;
  for (const QString& path : ReadLines(file)) {
    if (createStl) {
      // A surface is built only from axial image files, never from a DICOMDIR.
      if (QFileInfo(path).fileName().contains("dicomdir", Qt::CaseInsensitive)) {
        continue;
      }
      if (dicomFilter_ && !dicomFilter_(path)) {
        continue;
      }
    }
    files << path;
  }
  return files;
}

void KelmoOpen::OpenDicomFromCommandLine(const QString& listFile, const QString& secondListFile,
                                         bool createStl) {
  // A named list that is not there or cannot be read ends the start with -1: the caller's batch
  // must not run on an empty or partial list.  The window still closes normally (settings
  // written, the instance lock released), and the user is told why.
  const auto unreadable = [](const QString& name) {
    QFile file(name);
    return name.isEmpty() || !QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly);
  };
  const QStringList named = secondListFile.isEmpty() ? QStringList{listFile} : QStringList{listFile, secondListFile};
  for (const QString& name : named) {
    if (unreadable(name)) {
      GlobalLog("KelmoOpen::OpenDicomFromCommandLine: the list file cannot be read: " + name);
      std::fprintf(stderr, "The list file cannot be read: %s\n", qPrintable(name));
      firstFileList_.clear();
      secondFileList_.clear();
      commandLineExitCode_ = -1;
      oneShot_ = true;
      vl::cd::ArmAutoClose();
      vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                        tr("The list of DICOM files cannot be read:\n%1\n\nThe program ends without doing anything.")
                            .arg(QDir::toNativeSeparators(name)));
      return;
    }
  }
  std::unique_ptr<TProgressSplash> splash;
  if (HasGui()) {
    splash = std::make_unique<TProgressSplash>("Loading DICOM data...");
    splash->show();
    splash->SetProgress(0);
  }
  firstFileList_ = ReadListFile(listFile, createStl);
  secondFileList_.clear();
  if (createStl) {
    // A surface from part of the listed series, or from no volume at all, would be taken for
    // the surface asked for: such a list ends the run with -1 and writes nothing.
    QString refusal;
    if (const QString missing = FirstMissingFile(listFile); !missing.isEmpty()) {
      refusal = tr("A listed DICOM file does not exist:\n%1").arg(QDir::toNativeSeparators(missing));
    } else if (FewerThanTwoSlices(firstFileList_)) {
      refusal = tr("The listed series has fewer than two images; a surface needs a volume:\n%1")
                    .arg(QDir::toNativeSeparators(listFile));
    }
    if (!refusal.isEmpty()) {
      GlobalLog("KelmoOpen::OpenDicomFromCommandLine: no surface: " + refusal);
      std::fprintf(stderr, "%s\n", qPrintable(refusal));
      firstFileList_.clear();
      commandLineExitCode_ = -1;
      oneShot_ = true;
      splash.reset();
      // Nobody answers under the test seam: the box closes after its time, as the CD runs' do.
      vl::cd::ArmAutoClose();
      vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                        refusal + "\n\n" + tr("No surface file is written."));
      return;
    }
  }
  if (!secondListFile.isEmpty()) {
    secondFileList_ = ReadListFile(secondListFile, false);
  }
  GlobalLog(QString("KelmoOpen::OpenDicomFromCommandLine: %1 + %2 files")
                .arg(firstFileList_.size())
                .arg(secondFileList_.size()));
  if (splash) {
    splash->SetProgress(100);
  }
}

void KelmoOpen::SortFileListByDicomOrder() {
  // Sort key: the instance number left-padded with "0" to 7 characters (a longer one unpadded),
  // "__", the path; equal numbers therefore keep path order.  One file that does not read as
  // DICOM leaves the list as it was: a partial order would be worse than the given one.
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(size_t(firstFileList_.size()));
  for (const QString& path : std::as_const(firstFileList_)) {
    const std::optional<QString> number = instanceNumber_ ? instanceNumber_(QFileInfo(path).absoluteFilePath())
                                                          : std::optional<QString>(QString());
    if (!number) {
      GlobalLog("KelmoOpen::SortFileListByDicomOrder: not DICOM, the list keeps its order: " + path);
      return;
    }
    keyed.emplace_back(number->rightJustified(7, '0') + "__" + path, path);
  }
  std::sort(keyed.begin(), keyed.end());
  firstFileList_.clear();
  for (const auto& entry : keyed) {
    firstFileList_ << entry.second;
  }
}

void KelmoOpen::SetProjectPath(const QString& path) { loader_->projectPath = path; }

void KelmoOpen::SetCreateStlOutput(const QString& path) {
  createStl_ = true;
  loader_->projectPath = path;
  startOptions_ = kCreateStlStartOption;
}

bool KelmoOpen::IsAnotherInstanceRunning() {
  // A lock file rather than a named shared memory segment: the kernel drops the lock's flock and
  // the owner's PID dies with a crashed process, so a crash never makes every later start think it
  // is the second one (a System V segment would outlive the crash).
  if (instanceLock_ && instanceLock_->isLocked()) {
    return false;
  }
  CreatePrivateFolder(applicationFolder_);
  auto lock = std::make_unique<QLockFile>(applicationFolder_ + "varnolith_instance.lock");
  // The first instance holds the lock for its whole life: never let age alone make it stale.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    instanceLock_ = std::move(lock);
    return false;
  }
  if (lock->error() != QLockFile::LockFailedError) {
    // Undecided (e.g. a read-only folder): behave as a second instance, which keeps the shared
    // temporary folder instead of clearing it.
    GlobalLog("KelmoOpen::IsAnotherInstanceRunning: can't create the instance lock in " + applicationFolder_);
  }
  return true;
}
