// The browser's start-up services: the per-user data folder (moving an old database out of it,
// the defaults of a new one), where the study database lies (portable mode), moving a database,
// the command-line runs of the loader and the disk-space query.

#include "KelmoOpen.h"

#include "BusyCursor.h"
#include "DataFolder.h"
#include "DatabaseFolderNames.h"
#include "DatabaseFolderTree.h"
#include "FileSystem.h"
#include "GlobalSettings.h"
#include "HasGui.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TLoader.h"
#include "TProgressSplash.h"
#include "TSimpleLogger.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QXmlStreamReader>

#include <limits>
#include <memory>

namespace {

const char* const kListFiles[] = {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"};

QString Tr(const char* text) { return QCoreApplication::translate("KelmoOpen", text); }

// Set while the window works on a database beside the program; empty otherwise.
QString& PortableDatabaseFolder() {
  static QString folder;
  return folder;
}

// database.set's DataBase/Path of the data folder; a relative path lies beside the data folder's
// contents, and none means "../KelmoView40-DB/" beside the data folder.
QString DatabaseFolderOf(const QString& dataFolder) {
  QSettings databaseSet(dataFolder + "database.set", QSettings::IniFormat);
  QString folder = databaseSet.value("DataBase/Path").toString();
  if (folder.isEmpty()) {
    folder = "../KelmoView40-DB/";
  }
  if (QDir::isRelativePath(folder)) {
    folder = dataFolder + folder;
  }
  return QDir::cleanPath(folder) + '/';
}

// The study_code of the first study row of a list file; empty when there is none or the file
// does not read.  The list is only read: a program folder may be read-only.
QString FirstStudyCode(const QString& listPath) {
  QFile file(listPath);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ROW")) {
      return xml.attributes().value("study_code").toString();
    }
  }
  return QString();
}

// An empty Storage folder holds nothing a copy could destroy.
bool IsMissingOrEmptyFolder(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  return info.isDir() && !info.isSymLink() &&
         QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Moves an earlier version's database out of the data folder into "../KelmoView40-DB/" beside
// it.  The old copy goes only once the new one is complete.
void MoveOldDatabase(const QString& dataFolder) {
  if (!QFileInfo(dataFolder + "Storage").isDir()) return;
  const QString target = QDir::cleanPath(dataFolder + "../KelmoView40-DB") + '/';
  vl::ShowOkMessage(vl::MessageKind::Information, Tr("Old database found"),
                    Tr("Database found on the old default location.") +
                        Tr("The database will be moved to a new default location.\n") +
                        Tr("You can select custom location by setting new path in Settings."));
  CreatePrivateFolder(target);
  if (!KelmoOpen::ChangeDatabaseFolder(dataFolder, target)) {
    GlobalLog("KelmoOpen::SetupDataFolders: the old database stays in " + dataFolder);
    return;
  }
  DeleteFileWithMessage(dataFolder + "Storage");
  QDir().rmdir(dataFolder + "Storage");
  for (const char* list : kListFiles) {
    QFile::remove(dataFolder + list);
  }
}

// A data folder without options.ini gets the defaults it lacks; whatever it holds stays (the
// user's templates, tool libraries, caches, liability form, an unmoved database).
void CopyMissingDefaults(const QString& defaultsFolder, const QString& dataFolder) {
  if (QFileInfo::exists(dataFolder + "options.ini")) return;
  if (!QFileInfo(defaultsFolder).isDir()) {
    GlobalLog("KelmoOpen::SetupDataFolders: no default data folder at " + defaultsFolder);
    return;
  }
  const QFileInfoList entries = QDir(defaultsFolder).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString target = dataFolder + entry.fileName();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
    bool copied = false;
    if (entry.isDir()) {
      copied = CopyDirectoryTree(entry.absoluteFilePath(), target);
    } else {
      copied = QFile::copy(entry.absoluteFilePath(), target) &&
               QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!copied) GlobalLog("KelmoOpen::SetupDataFolders: can't copy the default " + target);
  }
}

// Removes what a failed move made in the target; the target held none of it before.
void RemoveCopied(const QString& newFolder, int listsCopied) {
  DeleteFileWithMessage(newFolder + "Storage");
  QDir().rmdir(newFolder + "Storage");
  for (int i = 0; i < listsCopied; ++i) {
    QFile::remove(newFolder + kListFiles[i]);
  }
}

}  // namespace

QString KelmoOpen::DatabaseFolder() {
  const QString portable = PortableDatabaseFolder();
  return portable.isEmpty() ? DatabaseFolderOf(AppDataFolder()) : portable;
}

void KelmoOpen::SetupDataFolders() { SetupDataFolders(ProgramFolder(), AppDataFolder()); }

void KelmoOpen::SetupDataFolders(const QString& programFolder, const QString& dataFolder) {
  const QString data = FolderPath(dataFolder);
  if (!CreatePrivateFolder(data)) {
    GlobalLog("KelmoOpen::SetupDataFolders: can't create the data folder " + data);
  }
  MoveOldDatabase(data);
  CopyMissingDefaults(QDir::cleanPath(programFolder + "/../Resources/userdata") + '/', data);
  {
    QSettings databaseSet(data + "database.set", QSettings::IniFormat);
    if (!databaseSet.contains("DataBase/Path")) {
      databaseSet.setValue("DataBase/Path", DatabaseFolderOf(data));
    }
  }
  const QString database = DatabaseFolderOf(data);
  for (const QString& folder : {database, database + "Storage/", data + "stldb/"}) {
    if (!CreatePrivateFolder(folder)) {
      GlobalLog("KelmoOpen::SetupDataFolders: can't create " + folder);
    }
  }
}

KelmoOpen::DatabaseLocation KelmoOpen::LocateDatabase(const QString& programFolder,
                                                      const QString& userDataFolder) {
  DatabaseLocation location;
  const QString program = FolderPath(programFolder);
  if (QFileInfo::exists(program + "xmlStudiesList.xml") &&
      !FirstStudyCode(program + "xmlStudiesList.xml").isEmpty()) {
    location.dataFolder = program;
    location.databaseFolder = program;
    location.portable = true;
    return location;
  }
  location.dataFolder = FolderPath(userDataFolder);
  location.databaseFolder = DatabaseFolderOf(location.dataFolder);
  location.oldDatabaseLeft = QFileInfo(location.dataFolder + "Storage").isDir();
  return location;
}

bool KelmoOpen::OpenDatabaseAtStart(const QString& programFolder) {
  const DatabaseLocation location = LocateDatabase(programFolder, AppDataFolder());
  applicationFolder_ = location.dataFolder;
  databaseFolder_ = location.databaseFolder;
  PortableDatabaseFolder() = location.portable ? location.databaseFolder : QString();
  database_ = std::make_unique<TXmlDatabase>();
  if (location.portable) database_->flags |= 1u;
  if (location.oldDatabaseLeft) {
    // Still to be moved (the move failed): neither loaded nor ever written from here.
    GlobalLog("KelmoOpen: the database still lies in the data folder and is not loaded");
    return true;
  }
  return database_->Load(databaseFolder_);
}

bool KelmoOpen::ChangeDatabaseFolder(const QString& oldFolder, const QString& newFolder) {
  const QString from = FolderPath(oldFolder);
  const QString to = FolderPath(newFolder);
  // Never copy over a database, and never into the source itself (the copy would grow into
  // itself and the source's removal after a move would take the copy with it).
  const QString fromPath = QDir::cleanPath(QFileInfo(from).absoluteFilePath()) + '/';
  const QString toPath = QDir::cleanPath(QFileInfo(to).absoluteFilePath()) + '/';
  QString refusal;
  if (toPath.startsWith(fromPath)) {
    refusal = Tr("The new database folder lies inside the current one:\n%1").arg(to);
  } else if (!IsMissingOrEmptyFolder(to + "Storage")) {
    refusal = Tr("The folder already holds a study database (Storage):\n%1\nNothing was copied.").arg(to);
  } else {
    for (const char* list : kListFiles) {
      if (QFileInfo::exists(to + list)) {
        refusal = Tr("The folder already holds a study database (%1):\n%2\nNothing was copied.").arg(list, to);
        break;
      }
    }
  }
  if (!refusal.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error"), refusal);
    return false;
  }
  if (!CreatePrivateFolder(to)) return false;

  bool copied = false;
  {
    std::unique_ptr<TProgressSplash> splash;
    const BusyCursor cursor;
    const auto firstStep = [&splash, started = false]() mutable {
      if (started || !HasGui()) return;
      started = true;
      splash = std::make_unique<TProgressSplash>(QString());
      splash->SetMessage(Tr("Copying Database files") + "  " + Tr("Please wait, this might take a minute..."));
      splash->SetProgress(0);
      splash->show();
      splash->raise();
      QCoreApplication::processEvents();
    };
    copied = CopyDirectoryTree(from + "Storage", to + "Storage", firstStep);
  }
  if (!copied) {
    RemoveCopied(to, 0);
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error"), Tr("Error moving files!"));
    return false;
  }
  int listsCopied = 0;
  for (const char* list : kListFiles) {
    if (!QFile::copy(from + list, to + list)) {
      RemoveCopied(to, listsCopied);
      vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error"), Tr("Error moving files!"));
      return false;
    }
    QFile::setPermissions(to + list, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ++listsCopied;
  }
  return true;
}

void KelmoOpen::RunForBrowser() {
  const QString folder = TargetFolderText();
  if (!folder.isEmpty()) {
    loader_->targetFolder = QString(folder + '/').replace('\\', '/');
  }
  loader_->commandLine = 1;
  loader_->fileList = firstFileList_;
  loader_->mode = 1;
  loader_->Run();
}

void KelmoOpen::RunBatchPasses() {
  loader_->fileList = firstFileList_;
  loader_->mode = 2;
  loader_->Run();
  loader_->fileList = secondFileList_;
  loader_->mode = 3;
  loader_->Run();
}

double KelmoOpen::getDiskFreeSpaceInGB(const QString& drive) {
  const QStorageInfo volume(drive);
  if (!volume.isValid() || volume.bytesTotal() <= 0) return std::numeric_limits<double>::quiet_NaN();
  const qint64 freeGiB = volume.bytesAvailable() >> 30;
  const qint64 totalGiB = volume.bytesTotal() >> 30;
  return 100.0 - double(freeGiB) / double(totalGiB) * 100.0;
}
