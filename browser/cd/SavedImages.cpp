// Saved images (screenshots) as rows of a study database and files of its storage tree.

#include "TSeriesTable.h"

#include "MessageSink.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These bits are added to the ones already present and replace none, so group and other rights
// stay as they were.
const QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void ReportPermission(QWidget* parent, const QString& what, const QString& path, const QString& tail) {
  vl::ShowMessage(
      {vl::MessageKind::Critical, parent, TSeriesTable::tr("File permissions error"), what + path + tail, 0, 0});
}

}  // namespace

// Enters the image in the database first and then places the file, so the rows remain even if the
// copy fails. The result speaks of the file alone and is true whenever no copy was asked for.
// Without a database nothing happens and the result is false.
bool TSeriesTable::AddSeriesFiles(const QString& file, const QString& studyKey, const QString& seriesKey,
                                  TXmlDatabase* database, bool copy, bool saveAndRefresh, const QString& root) {
  if (!database) return false;
  // A root given by the caller directs the file into another storage tree, such as the one on a
  // CD.
  QString base = root.isEmpty() ? databaseFolder : root;
  if (!base.endsWith('/')) base += '/';
  const QString target = base + "Storage/" + studyKey + "/" + seriesKey + "/";
  // The bare name identifies the image within its series, so files of the same name from two
  // folders share one row and one stored file.
  const QString name = QFileInfo(file).fileName();

  if (!database->SeriesExists(studyKey, seriesKey)) {
    database->AddSeriesRow({{"study_instance_UID", studyKey},
                            {"series_instance_UID", seriesKey},
                            {"series_instance_UID_real", QString()},
                            {"series_type", tr("Saved images")},
                            {"series_description", QString()},
                            {"series_code", QString()},
                            {"series_datetime", QString()},
                            {"series_modality", QString()},
                            {"series_thickness", QString()},
                            {"series_spacing", QString()},
                            {"images_count", "0"},
                            {"project_filename", QString()},
                            {"body_part_examined", QString()},
                            {"protocol_name", QString()},
                            {"series_comment", QString()}});
  }
  // Adding the same image again makes no second row, and the counts are renewed only after a new
  // one.
  if (!database->ImageExists(studyKey, seriesKey, name)) {
    database->AddImageRow({{"study_instance_UID", studyKey},
                           {"series_instance_UID", seriesKey},
                           {"image_filename", name},
                           {"image_instance_number", "0"},
                           {"image_type", "bmp"},
                           {"image_comment", "screenshot"},
                           {"image_datetime", QString()}});
    database->UpdateSeriesImageCount(studyKey, seriesKey);
    database->UpdateStudyImageCount(studyKey);
  }

  bool placed = true;
  if (copy) {
    QDir().mkpath(target);
    if (!QFile::setPermissions(target, QFile::permissions(target) | kOwnerFolder)) {
      ReportPermission(this, tr("Imported read only directory:"), target,
                       tr("\nPermission change failed! Only manual removal of this directory will be possible!"));
    }
    const QString stored = target + name;
    // An existing file is kept. QFile::copy takes over the source's permissions, so a read-only
    // 0444 file becomes 0644 here and can be deleted later.
    if (!QFileInfo::exists(stored) && QFile::copy(file, stored) &&
        !QFile::setPermissions(stored, QFile::permissions(stored) | kOwnerFile)) {
      ReportPermission(this, tr("Imported read only file:"), stored,
                       tr("\nPermission change failed! Only manual removal of this file will be possible!"));
    }
    // Judged by what is on disk, so a file stored earlier counts as placed as well.
    placed = QFileInfo(stored).isFile();
  }
  if (saveAndRefresh) {
    // This saves to databaseFolder even when root names another tree. CopyStudyToCD therefore
    // passes false, and BuildCDFolder saves the CD's database itself.
    database->Save(databaseFolder);
    if (auto* studies = qobject_cast<TStudiesTable*>(studiesTable)) studies->FillFromDatabase();
    FillFromDatabase(studyKey);
  }
  return placed;
}
