// The patient CD folder: choosing it, filling it with the viewer and its files, and copying the
// patient's data into a database of the CD's own.
//
// The CD's database lies beside the viewer (in "bin/") and is marked as such, so every study it
// holds gets a study code; the viewer started from the CD recognises its database by that code.
// The browser's own database is only read.

#include "KelmoOpen.h"

#include "BusyCursor.h"
#include "CdLayout.h"
#include "CdPrompts.h"
#include "DataFolder.h"
#include "DatabaseFolderTree.h"
#include "ResourcePaths.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TableCells.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace {

bool IsReportName(const QString& name) { return name.startsWith("report", Qt::CaseInsensitive); }

// Every file below `folder` (links are not followed), in the order of the directory walk.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

// A single-file copy of the CD: an existing target is kept.  A source that is not there is left
// out (logged); a copy that fails is added to `problems`.
void CopyCdFile(const QString& source, const QString& target, QStringList& problems) {
  if (!QFileInfo(source).isFile()) {
    GlobalLog("KelmoOpen::BuildCDFolder: not on the CD (no such file): " + source);
    return;
  }
  if (QFileInfo::exists(target)) return;
  if (!QFile::copy(source, target)) problems << QCoreApplication::translate("KelmoOpen", "not copied: ") + target;
}

}  // namespace

bool KelmoOpen::MakeCdFolder(const QString& path, const QString& shown) {
  if (QDir().mkpath(path)) return true;
  vl::cd::ShowCdMessage({vl::MessageKind::Critical, this, tr("Error while creating CD"),
                         tr("Operation mkpath ") + shown + tr(" failed"), 0, 0});
  return false;
}

bool KelmoOpen::BuildCDFolder(QString& folder) {
  cdBuildProblems.clear();
  const bool batch = IsOneShot();
  if (currentStudyUid.isEmpty() && !batch) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Info"), tr("Please select study!"), 0, 0});
    folder.clear();
    return false;
  }
  QString base = batch ? CdTargetFolder() : folder;
  if (base.isEmpty()) {
    const QString start = QDir::homePath() + "/Desktop";
    if (seams.chooseCdBaseFolder) {
      base = seams.chooseCdBaseFolder(tr("Open Directory"), start);
    } else {
      vl::cd::ArmAutoClose();
      base = QFileDialog::getExistingDirectory(this, tr("Open Directory"), start, QFileDialog::ShowDirsOnly);
    }
    if (base.isEmpty()) {
      folder.clear();
      return false;
    }
  }
  base.replace('\\', '/');

  QString path;
  if (batch && BurnFlag()) {
    path = base + "/cdDest";
  } else if (batch) {
    path = base + "/" + currentStudyUid;
  } else {
    const QTableWidget* studies = studiesTable;
    const QTableWidget* series = seriesTable;
    path = base + "/" +
           vl::cd::CdFolderName(vl::tables::CurrentCellText(studies, TStudiesTable::ColPatientId),
                                vl::tables::CurrentCellText(studies, TStudiesTable::ColPatientName),
                                vl::tables::CurrentCellText(series, TSeriesTable::ColDescription));
  }
  // A burn run always writes the same folder: the one of an earlier run goes first.
  if (BurnFlag()) DeleteFileWithMessage(path);
  path = vl::cd::FirstFreeFolder(path);
  folder = path;
  GlobalLog("KelmoOpen::BuildCDFolder " + path);

  const BusyCursor busy;
  // The resources, without the designer's icons and the program files kept there.
  if (!MakeCdFolder(path + "/Resources/", path + "/Resources/")) return false;
  if (!CopyDirectoryTree(ResourceFolder(), path + "/Resources")) {
    cdBuildProblems << tr("not copied completely: ") + path + "/Resources";
  }
  DeleteFileWithMessage(path + "/Resources/IconsFromDesigner");
  DeleteFileWithMessage(path + "/Resources/bin");
  // The button pictures lie in a second resource folder beside the program.
  if (QFileInfo(ResourceVLFolder()).isDir() && !CopyDirectoryTree(ResourceVLFolder(), path + "/Resources-VL")) {
    cdBuildProblems << tr("not copied completely: ") + path + "/Resources-VL";
  }

  const QString bin = path + "/bin/";
  QDir().mkpath(bin);
  if (!MakeCdFolder(bin + "Sleeves/", bin + "Sleeves/")) return false;
  if (!MakeCdFolder(bin + "3D_Templates/", bin + "3D_Templates/")) return false;
  const QString userData = AppDataFolder();
  if (QFileInfo(userData + "3D_Templates").isDir() &&
      !CopyDirectoryTree(userData + "3D_Templates", bin + "3D_Templates")) {
    cdBuildProblems << tr("not copied completely: ") + bin + "3D_Templates";
  }

  // The viewer, its start script and the user's libraries and settings.
  const QString program = cdProgramFile.isEmpty() ? ProgramFolder() + "varnolith" : cdProgramFile;
  if (!QFileInfo(program).isFile()) cdBuildProblems << tr("the viewer program is missing: ") + program;
  CopyCdFile(program, bin + "START", cdBuildProblems);
  CopyCdFile(ResourceFolder() + "start.sh", path + "/start.sh", cdBuildProblems);
  for (const char* name : {"sleeves.imp", "sleeves.pin", "models.imp", "models.pin", "liability.ini"}) {
    CopyCdFile(userData + name, bin + name, cdBuildProblems);
  }
  CopyCdFile(ProgramFolder() + "liabilityLogo.png", bin + "liabilityLogo.png", cdBuildProblems);
  CopyCdFile(userData + "KelmoOpen.ini", bin + "KelmoOpen.ini", cdBuildProblems);
  CopyCdFile(userData + "options.ini", bin + "options.ini", cdBuildProblems);
  if (!vl::cd::EditCdSettings(bin + "KelmoOpen.ini", bin + "options.ini")) {
    cdBuildProblems << tr("the settings on the CD could not be written: ") + bin;
  }
  CopyCdFile(ApplicationFolder() + "icon.png", bin + "icon.png", cdBuildProblems);
  QDir().mkpath(path + "/language/");
  for (const QString& catalogue : vl::cd::CatalogueNames()) {
    CopyCdFile(LanguageFolder() + catalogue, path + "/language/" + catalogue, cdBuildProblems);
  }

  // The patient's data, in a database beside the viewer.
  auto cdDatabase = std::make_unique<TXmlDatabase>();
  cdDatabase->Load(bin);
  cdDatabase->flags = 1;
  QDir().mkpath(bin + "Storage/" + currentStudyUid);
  const QString source = batch ? commandLineFolder : DatabaseFolderPath() + "Storage/" + currentStudyUid + "/";
  const int placed = CopyStudyToCD(source, bin, cdDatabase.get());
  if (placed == 0) cdBuildProblems.prepend(tr("No patient images were copied onto the CD."));
  if (!cdDatabase->Save(bin)) {
    cdBuildProblems << tr("The CD's study database could not be saved: ") + cdDatabase->LastError();
  }
  cdDatabase.reset();

  GlobalLog(QString("KelmoOpen::BuildCDFolder: %1 images, %2 problems").arg(placed).arg(cdBuildProblems.size()));
  for (const QString& problem : cdBuildProblems) GlobalLog("KelmoOpen::BuildCDFolder: " + problem);
  if (!cdBuildProblems.isEmpty()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Info"),
                           tr("CD folder created, but not completely:") + "\n" + cdBuildProblems.join('\n'), 0, 0});
  } else if (!BurnFlag()) {
    vl::cd::ShowCdMessage({vl::MessageKind::Warning, this, tr("Info"), tr("CD folder created!"), 0, 0});
  }
  return true;
}

int KelmoOpen::CopyStudyToCD(const QString& source, const QString& cdBin, TXmlDatabase* cdDatabase) {
  if (!cdDatabase || source.isEmpty() || !QFileInfo(source).isDir()) return 0;
  QString bin = cdBin;
  if (!bin.endsWith('/')) bin += '/';
  QString from = source;
  if (!from.endsWith('/')) from += '/';

  // Pass 1: the DICOM files, each series with its edit files.
  const QStringList files = FilesBelow(from);
  int placed = 0;
  QString studyKey;
  QString seriesKey;
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (IsReportName(info.fileName()) || info.suffix() == "bmp") continue;
    if (!ImportDicomFile(file, false, cdDatabase, true, false, bin)) continue;
    ++placed;
    if (importStudyKey == studyKey && importSeriesKey == seriesKey) continue;
    studyKey = importStudyKey;
    seriesKey = importSeriesKey;
    const QString seriesFolder = bin + "Storage/" + studyKey + "/" + seriesKey + "/";
    for (const QString& name : {QStringLiteral("changesStudy.ini"), QStringLiteral("changesSeries.ini")}) {
      const QString edit = from + seriesKey + "/" + name;
      if (QFileInfo(edit).isFile() && !QFileInfo::exists(seriesFolder + name) &&
          !QFile::copy(edit, seriesFolder + name)) {
        cdBuildProblems << tr("not copied: ") + seriesFolder + name;
      }
    }
    ApplyEditFiles(*cdDatabase, seriesFolder, studyKey, seriesKey);
  }
  if (studyKey.isEmpty() || seriesKey.isEmpty()) return placed;

  // Pass 2: saved images, report images and planning projects, under the last series' keys.
  std::unique_ptr<TSeriesTable> ownTable;
  TSeriesTable* table = seriesTable;
  if (!table) {
    ownTable = std::make_unique<TSeriesTable>();
    table = ownTable.get();
  }
  const QString savedImages = bin + "Storage/" + studyKey + "/SavedImages/";
  const QString seriesFolder = bin + "Storage/" + studyKey + "/" + seriesKey + "/";
  for (const QString& file : files) {
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    QString target;
    if (suffix == "bmp" && !IsReportName(info.fileName())) {
      if (!table->AddSeriesFiles(file, studyKey, "SavedImages", cdDatabase, true, false, bin)) {
        cdBuildProblems << tr("not copied: ") + savedImages + info.fileName();
      }
      continue;
    }
    if (suffix == "bmp") {
      QDir().mkpath(savedImages);
      target = savedImages + info.fileName();
    } else if (suffix == "pr" || suffix == "stlinfo" || suffix == "prinfo") {
      target = seriesFolder + info.fileName();
    } else {
      continue;
    }
    if (!QFileInfo::exists(target) && !QFile::copy(file, target)) cdBuildProblems << tr("not copied: ") + target;
  }
  return placed;
}
