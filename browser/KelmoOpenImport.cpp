// Filing DICOM files into the study database: one file (rows, counts, the copy into the series
// folder) and a whole folder with a progress dialog.  The import wizard with its preview tables,
// archives and patient CDs comes later; this is the plain road a folder of files takes.
#include "KelmoOpen.h"

#include "DatabaseFolderNames.h"
#include "DicomIdentity.h"
#include "FileSystem.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSettings>

namespace {

QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

// Copies the file owner-only; a partial copy is removed.
bool CopyPrivateFile(const QString& source, const QString& target) {
  if (!QFile::copy(source, target)) return false;
  if (!QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    QFile::remove(target);
    return false;
  }
  return true;
}

}  // namespace

bool KelmoOpen::ImportDicomFile(const QString& path, bool saveAndRefresh, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!database_) return fail(tr("The study database is not open."));
  StudyRowTexts study;
  SeriesRowTexts series;
  ImageRowTexts image;
  if (ReadDicomFileIdentity(path, study, series, image) != 1) return fail(tr("Not a DICOM file"));
  if (study.studyInstanceUid.isEmpty() || series.seriesInstanceUid.isEmpty()) {
    return fail(tr("The file names no study or series"));
  }
  const QString studyKey = BuildStudyFolderName(study.patientName, study.studyInstanceUid);
  const QString seriesKey = BuildSeriesFolderName(series.modality, series.seriesDescription, series.seriesInstanceUid);
  const QString folder = SeriesFolderPath(studyKey, seriesKey);
  if (!CreatePrivateFolder(databaseFolder_ + "Storage/" + studyKey + "/") || !CreatePrivateFolder(folder)) {
    return fail(tr("Can't create the folder ") + folder);
  }

  // The stored name is the file's own; another file of that name in the series gets a free name,
  // the same bytes are skipped as already imported.
  const QFileInfo source(path);
  QString name = source.fileName();
  const QByteArray digest = FileDigest(path);
  for (int n = 1; database_->ImageExists(studyKey, seriesKey, name) || QFileInfo::exists(folder + name); ++n) {
    if (QFileInfo::exists(folder + name) && FileDigest(folder + name) == digest) {
      return fail(tr("Already in the database"));
    }
    name = source.completeBaseName() + "_" + QString::number(n) +
           (source.suffix().isEmpty() ? QString() : "." + source.suffix());
  }
  if (!CopyPrivateFile(path, folder + name)) return fail(tr("Can't copy the file to ") + folder);

  if (!database_->StudyExists(studyKey)) {
    const bool portable = (database_->flags & 1u) != 0;
    database_->AddStudyRow({{"study_instance_UID", studyKey},
                            {"study_instance_UID_real", study.studyInstanceUid},
                            {"patient_name", study.patientName},
                            {"patient_id_num", study.patientId},
                            {"patient_dob", study.patientBirthDate},
                            {"patient_address", QString()},
                            {"patient_sex", study.patientSex},
                            {"study_description", study.studyDescription},
                            {"study_datetime", study.studyDate + study.studyTime},
                            {"study_accession_no", study.accessionNumber},
                            {"study_code", portable ? QString::number(QRandomGenerator::global()->bounded(100000))
                                                    : QString()},
                            {"study_modalities", study.modality},
                            {"study_inst_name", study.institutionName},
                            {"study_ref_phy_name", study.referringPhysicianName},
                            {"study_comment", QString()},
                            {"images_count", "0"}});
  }
  if (!database_->SeriesExists(studyKey, seriesKey)) {
    database_->AddSeriesRow({{"study_instance_UID", studyKey},
                             {"series_instance_UID", seriesKey},
                             {"series_instance_UID_real", series.seriesInstanceUid},
                             {"series_type", "0"},
                             {"series_description", series.seriesDescription},
                             {"series_code", QString()},
                             {"series_datetime", series.seriesDate + series.seriesTime},
                             {"series_modality", series.modality},
                             {"series_thickness", series.sliceThickness},
                             {"series_spacing", series.spacingBetweenSlices},
                             {"images_count", "0"},
                             {"project_filename", QString()},
                             {"series_comment", QString()},
                             {"body_part_examined", series.bodyPartExamined},
                             {"protocol_name", series.protocolName}});
  }
  database_->AddImageRow({{"study_instance_UID", studyKey},
                          {"series_instance_UID", seriesKey},
                          {"image_filename", name},
                          {"image_instance_number", image.instanceNumber.isEmpty() ? "0" : image.instanceNumber},
                          {"image_type", image.imageType},
                          {"image_comment", image.imageComments},
                          {"image_datetime", image.contentDate + image.contentTime}});
  database_->UpdateStudyImageCount(studyKey);
  database_->UpdateSeriesImageCount(studyKey, seriesKey);
  if (saveAndRefresh) {
    if (!database_->Save(databaseFolder_)) return fail(tr("The study database could not be saved: ") + database_->LastError());
    if (studiesTable) studiesTable->FillFromDatabase();
  }
  return true;
}

int KelmoOpen::ImportFolderIntoDatabase(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  QProgressDialog progress(tr("Importing files"), tr("Cancel"), 0, files.size(), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  int imported = 0;
  int skipped = 0;
  for (int i = 0; i < files.size(); ++i) {
    progress.setValue(i);
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) break;
    QString why;
    if (ImportDicomFile(files.at(i), false, &why)) {
      ++imported;
    } else {
      ++skipped;
      GlobalLog("KelmoOpen::ImportFolderIntoDatabase: " + files.at(i) + ": " + why);
    }
  }
  progress.setValue(files.size());
  if (imported > 0 && !database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Import"),
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (studiesTable) studiesTable->FillFromDatabase();
  GlobalLog(QString("KelmoOpen::ImportFolderIntoDatabase: %1 new, %2 skipped").arg(imported).arg(skipped));
  return imported;
}

void KelmoOpen::importMenuPressed(const QString& actionKey) {
  if (actionKey == "import_directory" || actionKey == "import_directory_axial") {
    const QString start = settings_ ? settings_->value("Import/ImportDirectory").toString() : QString();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Import DICOM folder"), start);
    if (folder.isEmpty()) return;
    if (settings_) settings_->setValue("Import/ImportDirectory", folder);
    const int imported = ImportFolderIntoDatabase(folder);
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Import finished"),
                      tr("Imported ") + QString::number(imported) + tr(" new file(s)..."));
  } else if (actionKey == "import_file") {
    const QString start = settings_ ? settings_->value("Import/ImportFile").toString() : QString();
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open Dicom file"), start, tr("All files (*)"));
    if (files.isEmpty()) return;
    if (settings_) settings_->setValue("Import/ImportFile", QFileInfo(files.first()).absolutePath());
    int imported = 0;
    for (const QString& file : files) {
      QString why;
      if (ImportDicomFile(file, false, &why)) {
        ++imported;
      } else {
        GlobalLog("KelmoOpen::importMenuPressed: " + file + ": " + why);
      }
    }
    if (imported > 0) database_->Save(databaseFolder_);
    if (studiesTable) studiesTable->FillFromDatabase();
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Import finished"),
                      tr("Imported ") + QString::number(imported) + tr(" new file(s)..."));
  } else if (actionKey == "import_zip") {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Import"), tr("ZIP import is not available yet."));
  }
}
