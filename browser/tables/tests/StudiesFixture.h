#pragma once
// A study database filled with the study database's own operations from real DICOM files (the
// dicomdirtests set that ships with python3-pydicom), read with DCMTK; and a stand-in series
// table (key in column 3, image count in column 5) refilled from the same database.

#include "DatabaseFolderNames.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

namespace studiesfixture {

inline QString DicomDirTests() {
  return "/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests";
}

// The lookup status is ignored: an absent attribute leaves the text empty. Trimming drops the
// padding DICOM adds to reach an even length.
inline QString Tag(DcmDataset& data, const DcmTagKey& key) {
  OFString value;
  data.findAndGetOFStringArray(key, value);
  return QString::fromUtf8(value.c_str()).trimmed();
}

// The instance number as dcmdump prints it (0020,0013), independent of our own reading.
inline int DumpedInstanceNumber(const QString& path) {
  // A line such as "(0020,0013) IS [12]" yields 12, the text between the first brackets. Without
  // brackets, as when dcmdump cannot start or the value is empty, the result is -1.
  QProcess dump;
  dump.start("dcmdump", {"-q", "+P", "0020,0013", path});
  dump.waitForFinished(10000);
  const QString line = QString::fromUtf8(dump.readAllStandardOutput());
  const int open = line.indexOf('['), close = line.indexOf(']');
  return open >= 0 && close > open ? line.mid(open + 1, close - open - 1).trimmed().toInt() : -1;
}

struct Database {
  // Members are initialised in declaration order, and Qt allows no widget before the application
  // object exists, so this one must stay above `series`.
  QApplication* app = vltest::App();  // before the series table
  QTemporaryDir dir;
  TXmlDatabase db;
  // Six columns make indexes 3 and 5 valid; rows arrive with RefillSeries.
  QTableWidget series{0, 6};
  QMap<QString, QString> patientOfStudy;   // study key -> patient name
  QMap<QString, int> imagesOfSeries;       // study key + "/" + series key -> images

  QString Folder() const { return dir.path(); }

  // Every file of the three patient folders, in a fixed order.
  bool FillFromDicom() {
    if (!dir.isValid() || !db.Load(Folder())) return false;
    QStringList files;
    for (const char* patient : {"77654033", "98892001", "98892003"}) {
      QDirIterator it(DicomDirTests() + "/" + patient, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) files << it.next();
    }
    // Directory iteration has no guaranteed order. Sorting fixes which file comes first in each
    // study and series, and that file supplies the row's attributes.
    files.sort();
    for (const QString& path : files) {
      DcmFileFormat file;
      if (file.loadFile(path.toLocal8Bit().constData()).bad()) return false;
      DcmDataset& d = *file.getDataset();
      const QString patient = Tag(d, DCM_PatientName);
      // The keys are built folder names that also serve as row keys and storage path parts; the
      // study's original UID is kept apart in study_instance_UID_real.
      const QString studyKey = BuildStudyFolderName(patient, Tag(d, DCM_StudyInstanceUID));
      const QString seriesKey =
          BuildSeriesFolderName(Tag(d, DCM_Modality), Tag(d, DCM_SeriesDescription), Tag(d, DCM_SeriesInstanceUID));
      if (!db.StudyExists(studyKey)) {
        db.AddStudyRow({{"study_instance_UID", studyKey},
                        {"patient_name", patient},
                        {"patient_id_num", Tag(d, DCM_PatientID)},
                        {"patient_dob", Tag(d, DCM_PatientBirthDate)},
                        {"patient_sex", Tag(d, DCM_PatientSex)},
                        {"study_description", Tag(d, DCM_StudyDescription)},
                        {"study_datetime", Tag(d, DCM_StudyDate)},
                        {"study_accession_no", Tag(d, DCM_AccessionNumber)},
                        {"study_modalities", Tag(d, DCM_Modality)},
                        {"study_ref_phy_name", Tag(d, DCM_ReferringPhysicianName)},
                        {"images_count", "0"},
                        {"study_instance_UID_real", Tag(d, DCM_StudyInstanceUID)}});
        patientOfStudy[studyKey] = patient;
      }
      if (!db.SeriesExists(studyKey, seriesKey)) {
        db.AddSeriesRow({{"study_instance_UID", studyKey},
                         {"series_instance_UID", seriesKey},
                         {"series_description", Tag(d, DCM_SeriesDescription)},
                         {"series_modality", Tag(d, DCM_Modality)},
                         {"images_count", "0"}});
      }
      const QString name = QFileInfo(path).fileName();
      const QString folder = Folder() + "/Storage/" + studyKey + "/" + seriesKey + "/";
      // QFile::copy does not overwrite, so two source files with the same name in one series make
      // the whole fill fail.
      if (!QDir().mkpath(folder) || !QFile::copy(path, folder + name)) return false;
      db.UpdateStudyImageCount(studyKey);
      db.UpdateSeriesImageCount(studyKey, seriesKey);
      db.AddImageRow({{"study_instance_UID", studyKey},
                      {"series_instance_UID", seriesKey},
                      {"image_filename", name},
                      {"image_instance_number", Tag(d, DCM_InstanceNumber)}});
      // A missing key starts at 0, so a series' third file brings its entry to 3. This tally is
      // kept apart from the database's own counts.
      ++imagesOfSeries[studyKey + "/" + seriesKey];
    }
    return db.Save(Folder());
  }

  void RefillSeries(const QString& studyKey) {
    QList<SeriesRecord> records;
    db.ListSeries(studyKey, "*", records);
    // The rows must exist before setItem. The table owns the new items and deletes those they
    // replace.
    series.setRowCount(records.size());
    for (int r = 0; r < records.size(); ++r) {
      series.setItem(r, 3, new QTableWidgetItem(records[r].value("series_instance_UID")));
      series.setItem(r, 5, new QTableWidgetItem(records[r].value("images_count")));
    }
  }

  // Attaches the database, its folders and the stand-in series table to a table.
  void Attach(TStudiesTable& table) {
    table.database = &db;
    table.SetDatabaseFolder(Folder());
    table.SetDataFolder(Folder());
    // The lambda captures `this`, and the table also receives pointers to `db` and `series`, so
    // this object must outlive their use by the table.
    table.SetSeriesTable(&series, [this](const QString& key) { RefillSeries(key); });
  }
};

}  // namespace studiesfixture
