// The studies table's changes to stored data: editing a study's attributes and filing an image
// into a series of a study.

#include "MessageSink.h"
#include "TEditStudyDialog.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The attributes the edit writes, in the order of the dialog's values after the study id.
const char* const kEditedKeys[] = {"patient_name",      "patient_id_num",     "study_accession_no",
                                   "study_description", "study_modalities",   "study_ref_phy_name",
                                   "patient_dob"};

constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

void Critical(QWidget* parent, const QString& title, const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Critical;
  request.parent = parent;
  request.title = title;
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

void TStudiesTable::editSelected(QAction*) {
  TEditStudyDialog dialog;
  const int row = currentRow();
  if (!item(row, ColStudyKey)) return;
  auto text = [this, row](int column) {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
  };
  dialog.studyId = text(ColStudyKey);
  dialog.patientName = text(ColPatientName);
  dialog.patientId = text(ColPatientId);
  dialog.examId = text(ColExamId);
  dialog.description = text(ColDescription);
  dialog.modality = text(ColModality);
  dialog.refPhysician = text(ColRefPhysician);
  dialog.dateOfBirth = text(ColBirthDate);
  const QString shownBirthDate = dialog.dateOfBirth;

  if (dialog.ExecEdit() == QDialog::Accepted) {
    TXmlRow studyRow = database ? database->FindStudyRow(dialog.studyId) : TXmlRow();
    // The birth date is stored as yyyyMMdd, the form every fill reads.  An untouched one keeps
    // its stored text, even one the table could not show.
    QString storedBirthDate = TEditStudyDialog::ParseBirthDate(dialog.dateOfBirth).toString("yyyyMMdd");
    if (dialog.dateOfBirth == shownBirthDate && !studyRow.isNull()) storedBirthDate = studyRow.attribute("patient_dob");
    const QStringList values = {dialog.patientName, dialog.patientId,    dialog.examId,  dialog.description,
                                dialog.modality,    dialog.refPhysician, storedBirthDate};
    if (!studyRow.isNull()) {
      for (int i = 0; i < values.size(); ++i) studyRow.setAttribute(kEditedKeys[i], values.at(i));
    }
    if (database) {
      database->SetStudyValue(dialog.studyId, studyRow);
      if (!database->Save(DatabaseFolder())) {
        Critical(this, tr("Edit Study"), tr("The change could not be saved to the study database:\n") +
                                             database->LastError());
      }
    }
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);  // the row must not move while its cells are replaced
    // The row's buttons find their row through the fill index its key cell carries: the new
    // key cell keeps it.
    const int fillRow = FillRowOf(row);
    SetTextCell(row, ColStudyKey, dialog.studyId);
    if (fillRow >= 0) item(row, ColStudyKey)->setData(FillRowRole, fillRow);
    SetTextCell(row, ColPatientName, dialog.patientName);
    SetTextCell(row, ColPatientId, dialog.patientId);
    SetTextCell(row, ColExamId, dialog.examId);
    SetTextCell(row, ColDescription, dialog.description);
    SetTextCell(row, ColModality, dialog.modality);
    SetTextCell(row, ColRefPhysician, dialog.refPhysician);
    SetDateCell(row, ColBirthDate, storedBirthDate, false);
    setSortingEnabled(sorting);

    if (refillSeries_) refillSeries_(dialog.studyId);
    const QTableWidget* series = seriesTable_.data();
    const QTableWidgetItem* first = series && series->rowCount() > 0 ? series->item(0, SeriesKeyColumn) : nullptr;
    if (first) {
      QString path = DatabaseFolder() + "/Storage/" + dialog.studyId + "/" + first->text() + "/changesStudy.ini";
      path.replace("//", "/");
      WriteStudyChanges(path, values);
    }
  }
  emit selected(dialog.studyId);
  // Sorting may have moved the edited row: find it again by its key.
  int now = row;
  for (int r = 0; r < rowCount(); ++r) {
    if (StudyKeyOfRow(r) == dialog.studyId) {
      now = r;
      break;
    }
  }
  setCurrentCell(now, ColStudyKey);
}

void TStudiesTable::WriteStudyChanges(const QString& path, const QStringList& values) const {
  QSettings changes(path, QSettings::IniFormat);
  changes.setIniCodec("UTF-8");  // other INI readers see the same text (see EditFiles.h)
  changes.setValue("study_description", values.at(3));
  changes.setValue("patient_name", values.at(0));
  changes.setValue("patient_id_num", values.at(1));
  changes.setValue("study_accession_no", values.at(2));
  changes.setValue("study_modalities", values.at(4));
  changes.setValue("study_ref_phy_name", values.at(5));
  changes.setValue("patient_dob", values.at(6));
  changes.sync();
  if (changes.status() != QSettings::NoError) {
    Critical(const_cast<TStudiesTable*>(this), tr("Edit Study"),
             tr("The study's changes could not be written to ") + path);
  }
}

// Files one image into "<database>/Storage/<study>/<series>/".  Without a database given, the
// table's own is used and the name gets the first free number in front (a.bmp becomes 0a.bmp,
// then 1a.bmp).  A missing series row is added as "Saved images".  With `copy` the file is copied
// first (folder and copy owner-only); the rows and counts are added only once the copy is there,
// so a failed copy leaves the database as it was and answers false.  An image row that exists
// already files nothing and answers true.
bool TStudiesTable::AddImageFile(const QString& filePath, const QString& studyKey, const QString& seriesKey,
                                 TXmlDatabase* db, bool copy, bool refresh, const QString& dbFolder) {
  QString name = QFileInfo(filePath).fileName();
  QString base = dbFolder.isEmpty() ? DatabaseFolder() : dbFolder;
  while (base.size() > 1 && base.endsWith('/')) base.chop(1);
  const QString target = base + "/Storage/" + studyKey + "/" + seriesKey + "/";
  if (!db) {
    db = database;
    for (int i = 0;; ++i) {
      if (!QFileInfo::exists(target + QString::number(i) + name)) {
        name = QString::number(i) + name;
        break;
      }
    }
  }
  if (!db || name.isEmpty() || studyKey.isEmpty() || seriesKey.isEmpty()) return false;
  if (db->ImageExists(studyKey, seriesKey, name)) return true;

  if (copy) {
    if (!QDir().mkpath(target)) {
      Critical(this, tr("File error"), tr("Could not create the folder ") + target);
      return false;
    }
    QFile::setPermissions(target, kOwnerFolder);
    if (!QFileInfo(target).isWritable()) {
      Critical(this, tr("File permissions error"),
               tr("Imported read only directory:") + target +
                   tr("\nPermission change failed! Only manual removal of this directory will be possible!"));
    }
    if (!QFile::copy(filePath, target + name)) {
      Critical(this, tr("File error"), tr("Could not copy ") + filePath + tr(" to ") + target + name);
      return false;
    }
    QFile::setPermissions(target + name, kOwnerFile);
    if (!QFileInfo(target + name).isWritable()) {
      Critical(this, tr("File permissions error"),
               tr("Imported read only file:") + filePath +
                   tr("\nPermission change failed! Only manual removal of this file will be possible!"));
    }
  }

  if (!db->SeriesExists(studyKey, seriesKey)) {
    db->AddSeriesRow({{"study_instance_UID", studyKey},
                      {"study_instance_UID_real", studyKey},
                      {"series_instance_UID", seriesKey},
                      {"series_type", ""},
                      {"series_description", tr("Saved images")},
                      {"series_code", ""},
                      {"series_datetime", ""},
                      {"series_modality", ""},
                      {"series_thickness", ""},
                      {"series_spacing", ""},
                      {"images_count", ""},
                      {"project_filename", ""},
                      {"body_part_examined", ""},
                      {"protocol_name", ""},
                      {"series_comment", ""}});
  }
  db->UpdateStudyImageCount(studyKey);
  db->UpdateSeriesImageCount(studyKey, seriesKey);
  db->AddImageRow({{"study_instance_UID", studyKey},
                   {"series_instance_UID", seriesKey},
                   {"image_filename", name},
                   {"image_instance_number", ""},
                   {"image_type", "bmp"},
                   {"image_comment", "screenshot"},
                   {"image_datetime", ""}});

  if (refresh) {
    if (database && !database->Save(DatabaseFolder())) {
      Critical(this, tr("File error"), tr("The study database could not be saved:\n") + database->LastError());
    }
    FillFromDatabase();
    if (refillSeries_) refillSeries_(studyKey);
    emit selected(studyKey);
  }
  return true;
}
