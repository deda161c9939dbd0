/*
 * Files one read DICOM file in a fixed order: settle the series key, settle the file name, add
 * missing study and series rows, raise the counts, add the image row, then copy. The key and name
 * must come first because the rows, the folder path and the copy all use them. CopyIntoStore does
 * the copying both here and on the queue's threads; it touches only the file system and its own
 * outcome, while StoreImportRecords uses the database on the calling thread.
 */
#include "ImportStore.h"

#include "TMemoryStream.h"

#include "ImportCopyQueue.h"
#include "PrivateFileCopy.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A numbered key is cut to this length, ending included.
constexpr int kSeriesKeyLength = 32;

// Compares sizes first, then content in 64 KiB pieces. A file that can't be opened counts as
// different, so the caller looks for another name.
bool SameBytes(const QString& a, const QString& b) {
  QFile fa(a);
  QFile fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  if (fa.size() != fb.size()) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!fa.atEnd()) {
    if (fa.read(kChunk) != fb.read(kChunk)) return false;
  }
  return true;
}

// The stored name with "_<n>" before its extension, shortened by the same rule.
QString NumberedName(const QString& storedName, int n) {
  // Only a dot followed by exactly three characters counts as an extension: "scan.dcm" becomes
  // "scan_1.dcm", but "image.dicom" becomes "image.dicom_1", both before shortening.
  const bool extension = storedName.size() > 4 && storedName.at(storedName.size() - 4) == '.';
  const QString stem = extension ? storedName.left(storedName.size() - 4) : storedName;
  const QString suffix = extension ? storedName.right(4) : QString();
  return ShortenFileName(stem + "_" + QString::number(n) + suffix);
}

TXmlRowValues StudyValues(const StudyRecord& s, const QString& studyCode) {
  TXmlRowValues v;
  for (const char* name : {"study_instance_UID", "study_instance_UID_real", "patient_name", "study_ref_phy_name",
                           "study_modalities", "patient_id_num", "patient_dob", "patient_address", "patient_sex",
                           "study_description", "study_datetime", "study_accession_no"}) {
    v.append({name, s.value(name)});
  }
  // The study code comes from the caller, not from the record.
  v.append({"study_code", studyCode});
  v.append({"study_inst_name", s.value("study_inst_name")});
  v.append({"study_comment", s.value("study_comment")});
  v.append({"images_count", s.value("images_count")});
  return v;
}

TXmlRowValues SeriesValues(const SeriesRecord& s) {
  TXmlRowValues v;
  for (const char* name : {"study_instance_UID", "series_instance_UID", "series_instance_UID_real", "series_type",
                           "series_description"}) {
    v.append({name, s.value(name)});
  }
  v.append({"series_code", QString()});
  for (const char* name : {"series_datetime", "series_modality", "series_thickness", "series_spacing",
                           "images_count", "project_filename", "body_part_examined", "protocol_name",
                           "series_comment"}) {
    v.append({name, s.value(name)});
  }
  return v;
}

}  // namespace

namespace {

// The key the series is filed under and its row when the study has one.
QString ResolveSeriesRow(const TXmlDatabase& database, const QString& studyKey, const QString& seriesKey,
                         const QString& rawSeriesUid, TXmlRow& found) {
  QString key = seriesKey;
  // Stops at the first key that is free or already belongs to this series; `found` is null exactly
  // when the series row has yet to be added.
  for (int n = 2;; ++n) {
    found = database.FindSeriesRow(studyKey, key);
    if (found.isNull()) return key;
    const QString real = found.attribute("series_instance_UID_real");
    if (real.isEmpty() || real == rawSeriesUid) return key;
    const QString ending = "-" + QString::number(n);
    // Cut from the original key each time, so endings don't pile up: a 32-character key keeps 30
    // characters before "-2" and 29 before "-10".
    key = seriesKey.left(kSeriesKeyLength - ending.size()) + ending;
  }
}

}  // namespace

QString ResolveSeriesKey(const TXmlDatabase& database, const QString& studyKey, const QString& seriesKey,
                         const QString& rawSeriesUid) {
  TXmlRow row;
  return ResolveSeriesRow(database, studyKey, seriesKey, rawSeriesUid, row);
}

ImportCopyOutcome CopyIntoStore(const QString& source, const QString& target, const QString& folder) {
  ImportCopyOutcome outcome;
  switch (CopyFileOwnerOnly(source, target)) {
    case PrivateCopyResult::Copied:
      break;
    case PrivateCopyResult::TargetExists:  // an existing copy stays as it is, and stays usable
      QFile::setPermissions(target, QFileInfo(target).permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      if (!QFileInfo(target).isWritable()) outcome.unwritableFile = source;
      break;
    case PrivateCopyResult::Failed:
      if (!QFileInfo(folder).isWritable()) outcome.unwritableFolder = folder;
      break;
  }
  return outcome;
}

ImportStoreResult StoreImportRecords(TXmlDatabase& database, ImportRecords& r, const QString& sourcePath,
                                     const QString& root, bool copy, const QString& studyCode,
                                     ImportCopyQueue* copies) {
  ImportStoreResult result;
  TXmlRow seriesRow;
  r.seriesKey = ResolveSeriesRow(database, r.studyKey, r.seriesKey, r.rawSeriesUid, seriesRow);
  // The records were read before any clash was known; the row, the image and the folder must all
  // name the resolved key.
  r.series.setValue("series_instance_UID", r.seriesKey);
  r.image.seriesKey = r.seriesKey;
  const QString folder = root + "Storage/" + r.studyKey + "/" + r.seriesKey + "/";
  result.seriesFolder = folder;

  // A name the series already has: the same file again is skipped; another file is filed under
  // the next free name.
  QString name = r.storedName;
  for (int n = 1; database.ImageExists(r.studyKey, r.seriesKey, name); ++n) {
    const QString stored = folder + name;
    if (copies && copy) copies->Wait();  // the stored copy may still be on its way
    // Returning here leaves newImage false and no row or count touched.
    if (!QFileInfo::exists(stored) || SameBytes(sourcePath, stored)) return result;
    // Built from the stored name rather than the last try, giving "scan_1.dcm" then "scan_2.dcm",
    // not "scan_1_2.dcm".
    name = NumberedName(r.storedName, n);
  }
  if (name != r.storedName) result.renamedTo = name;
  r.image.imageFilename = name;

  if (!database.StudyExists(r.studyKey)) database.AddStudyRow(StudyValues(r.study, studyCode));
  if (seriesRow.isNull()) {
    database.AddSeriesRow(SeriesValues(r.series));
    // Fetched again because the count below is raised on the row itself.
    seriesRow = database.FindSeriesRow(r.studyKey, r.seriesKey);
  }
  // A single-frame file brings the count "0" in its new series row, so the first one raises it to
  // "1". A multi-frame file's new row already holds its frame count and is not raised.
  if (!r.multiFrame) {
    database.UpdateStudyImageCount(r.studyKey);
    // The series row is at hand: raised in place rather than searched for again (a catalogue
    // holds many more series than studies).
    seriesRow.setAttribute("images_count", QString::number(seriesRow.attribute("images_count").toInt() + 1));
    database.SetSeriesValue(r.studyKey, r.seriesKey, seriesRow);
  }
  database.AddImageRow({{"study_instance_UID", r.studyKey},
                        {"series_instance_UID", r.seriesKey},
                        {"image_filename", name},
                        {"image_instance_number", r.image.imageInstanceNumber},
                        {"image_type", r.image.imageType},
                        {"image_comment", r.image.imageComment},
                        {"image_datetime", r.image.imageDatetime}});
  result.newImage = true;
  if (!copy) return result;

  // Patient data: folders and copies are for the owner alone.
  if (!QFileInfo(folder).isDir()) {
    QDir().mkpath(folder);
    // mkpath may have made the study folder too, so both levels are restricted. The folders must
    // stand before the copy is queued, since the copying itself makes none.
    for (const QString& f : {root + "Storage/" + r.studyKey + "/", folder}) {
      QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  }
  const QString target = folder + name;
  if (copies) {
    copies->Add(sourcePath, target, folder);
    return result;
  }
  const ImportCopyOutcome outcome = CopyIntoStore(sourcePath, target, folder);
  result.unwritableFolder = outcome.unwritableFolder;
  result.unwritableFile = outcome.unwritableFile;
  return result;
}
