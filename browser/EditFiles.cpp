/*
 * Carries edited study and series texts between INI files in a series folder and the rows of the
 * study database. CopyEditFiles brings the files along with a series, and ApplyEditFiles then
 * writes their values over the matching rows. Both go through the same two file names, and the key
 * lists fix which attributes can change.
 */
#include "EditFiles.h"

#include "DatabaseFolderNames.h"
#include "KelmoOpen.h"
#include "TXmlDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace {

// Sets every key's value (empty when the file lacks it) on the row; a null row is left alone.
void ApplyFile(const QString& path, TXmlRow row, const QStringList& keys) {
  if (row.isNull()) return;
  const std::unique_ptr<QSettings> file = OpenEditFile(path);
  for (const QString& key : keys) {
    // The loop follows the key list, not the file: a study file holding only patient_name blanks
    // the other six attributes, and unlisted keys are ignored.
    row.setAttribute(key, ReadEditValue(*file, key));
  }
}

}  // namespace

QString StudyEditFileName() { return QStringLiteral("changesStudy.ini"); }

QString SeriesEditFileName() { return QStringLiteral("changesSeries.ini"); }

const QStringList& StudyEditKeys() {
  static const QStringList keys = {"study_description",  "patient_name",       "patient_id_num",
                                   "study_accession_no", "study_modalities",   "study_ref_phy_name",
                                   "patient_dob"};
  return keys;
}

const QStringList& SeriesEditKeys() {
  static const QStringList keys = {"series_description", "series_modality", "series_comment",
                                   "body_part_examined", "protocol_name"};
  return keys;
}

std::unique_ptr<QSettings> OpenEditFile(const QString& path) {
  auto file = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // The codec must be set before any value is accessed, as it governs how the file's text is
  // decoded.
  file->setIniCodec("UTF-8");
  return file;
}

QString ReadEditValue(const QSettings& file, const QString& key) {
  const QVariant value = file.value(key, QString());
  // A list of several texts converts to an empty string through toString(), so it is joined first;
  // "a,b" comes back as "a, b".
  if (value.type() == QVariant::StringList) return value.toStringList().join(", ");
  return value.toString();
}

int CopyEditFiles(const QString& sourceFolder, const QString& seriesFolder) {
  const QString from = FolderPath(sourceFolder);
  const QString to = FolderPath(seriesFolder);
  int copied = 0;
  for (const QString& name : {StudyEditFileName(), SeriesEditFileName()}) {
    // Anything already bearing the target name blocks the copy, so a repeated call copies nothing
    // more.
    if (!QFileInfo(from + name).isFile() || QFileInfo::exists(to + name)) continue;
    if (QFile::copy(from + name, to + name)) {
      // QFile::copy takes over the source's permissions; a read-only original would otherwise
      // leave a copy that later edits can't be written to.
      QFile::setPermissions(to + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      ++copied;
    }
  }
  return copied;
}

void KelmoOpen::ApplyEditFiles(TXmlDatabase& database, const QString& seriesFolder,
                               const QString& studyKey, const QString& seriesKey) {
  const QString folder = FolderPath(seriesFolder);
  const QString studyFile = folder + StudyEditFileName();
  if (QFileInfo(studyFile).isFile()) {
    TXmlRow row = database.FindStudyRow(studyKey);
    ApplyFile(studyFile, row, StudyEditKeys());
    // The filled row is handed back under the key it was found by; an unknown study is skipped,
    // and the series part still runs.
    if (!row.isNull()) database.SetStudyValue(studyKey, row);
  }
  const QString seriesFile = folder + SeriesEditFileName();
  if (QFileInfo(seriesFile).isFile()) {
    TXmlRow row = database.FindSeriesRow(studyKey, seriesKey);
    ApplyFile(seriesFile, row, SeriesEditKeys());
    if (!row.isNull()) database.SetSeriesValue(studyKey, seriesKey, row);
  }
}
