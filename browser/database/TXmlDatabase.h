#pragma once
// The browser's local study database: three XML lists in the database folder, of studies
// ("xmlStudiesList.xml"), series ("xmlSeriesList.xml") and images ("xmlImagesList.xml"), each a
// DATAPACKET document whose ROWDATA holds one empty ROW element per row with the column values as
// attributes.  The lists are held whole in memory; queries, edits and additions work on them, and
// Save writes them back.  The image files lie in "Storage/<study key>/<series key>/" beside the
// lists.
//
// Keys are the short folder names of DatabaseFolderNames.h, compared exactly and case-sensitively.
// A "*" is a wildcard only where an operation says so.
//
// Safety of the stored lists: a list that did not load (unreadable, empty or not well-formed) is
// never written by Save, so a failed start can not replace the catalogue with empty lists; lists
// are written and replaced atomically.

#include "DatabaseFolderNames.h"
#include "DatabaseFolderTree.h"
#include "SeriesRecord.h"
#include "StudyRecord.h"
#include "TXmlRow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// One image row as the import carries it: series key, "image_filename",
// "image_instance_number", "image_type", "image_comment", "image_datetime".
struct ImportImageRecord {
  QString seriesKey;
  QString imageFilename;
  QString imageInstanceNumber = QStringLiteral("0");
  QString imageType;
  QString imageComment;
  QString imageDatetime;
};

// Ordered (attribute name, value) pairs of one new row.
using TXmlRowValues = QVector<QPair<QString, QString>>;

class TXmlList;

class TXmlDatabase {
 public:
  TXmlDatabase();
  ~TXmlDatabase();
  TXmlDatabase(const TXmlDatabase&) = delete;
  TXmlDatabase& operator=(const TXmlDatabase&) = delete;

  // Start-up and edition switches that the browser keeps here and hands on; nothing in the
  // database reads it.  Bit 0: portable mode.
  quint32 flags = 0;

  // Replaces the three lists by the files of the folder (images, series, studies), creating a
  // missing file empty first.  Loading stops at the first list that cannot be read; that list
  // and the ones after it are not loaded (and Save will not write them).  True when all three
  // loaded; otherwise LastError() says which list failed and why.
  bool Load(const QString& folder);
  // Writes the loaded lists (images, studies, series) to the folder, each replaced atomically.
  // Stops at the first list that cannot be written.  True when every loaded list was written.
  bool Save(const QString& folder);
  // Writes a new empty list file for "xmlImagesList", "xmlSeriesList" or "xmlStudiesList"
  // (another name gets no FIELD), replacing an existing one atomically; the old one stays when
  // writing fails ("Database failure!" box).  Does not touch the lists in memory.
  bool CreateEmpty(const QString& folder, const QString& listName);

  // Whether the list ("xmlImagesList", "xmlSeriesList", "xmlStudiesList") loaded at the last Load.
  bool IsLoaded(const QString& listName) const;
  // Why the last Load or Save stopped; empty after a clean one.
  QString LastError() const { return lastError_; }

  // Append one ROW; no check for an existing row.  A repeated name keeps the last value.
  void AddStudyRow(const TXmlRowValues& values);
  void AddSeriesRow(const TXmlRowValues& values);
  void AddImageRow(const TXmlRowValues& values);

  bool StudyExists(const QString& studyKey) const;
  bool SeriesExists(const QString& studyKey, const QString& seriesKey) const;
  bool ImageExists(const QString& studyKey, const QString& seriesKey,
                   const QString& imageFilename) const;

  // The first matching row, or a null handle.  Changing its attributes changes the row.
  TXmlRow FindStudyRow(const QString& studyKey) const;
  TXmlRow FindSeriesRow(const QString& studyKey, const QString& seriesKey) const;

  // Appends a record per matching row ("*" matches every row).  With `firstOnly` only the first
  // row of the list is looked at.
  void ListStudies(const QString& studyKey, QList<StudyRecord>& records, bool firstOnly) const;
  void ListSeries(const QString& studyKey, const QString& seriesKey,
                  QList<SeriesRecord>& records) const;
  // prefix + "image_filename" of every matching image row ("*" wildcards), in ascending order of
  // instance number, equal numbers by prefix + file name.  `files` must be empty.
  void ListImageFiles(const QString& studyKey, const QString& seriesKey, QStringList& files,
                      const QString& prefix) const;

  // Remove every matching row; the series key may be "*", the study key never is.
  void DeleteStudy(const QString& studyKey);
  void DeleteSeries(const QString& studyKey, const QString& seriesKey);
  void DeleteImages(const QString& studyKey, const QString& seriesKey);

  // Raise "images_count" by one on every matching row (text that is not a number counts as 0).
  void UpdateStudyImageCount(const QString& studyKey);
  void UpdateSeriesImageCount(const QString& studyKey, const QString& seriesKey);

  // Called after the attributes of a row from FindStudyRow / FindSeriesRow were changed; the
  // changes are already in the list.
  void SetStudyValue(const QString& studyKey, const TXmlRow& row);
  void SetSeriesValue(const QString& studyKey, const QString& seriesKey, const TXmlRow& row);

  // Appends a ROW with the values as the last child of the list's first ROWDATA; a list without
  // ROWDATA gets a "Database failure" box instead.
  void AppendRow(TXmlList& list, const TXmlRowValues& values);

 private:
  std::unique_ptr<TXmlList> images_;
  std::unique_ptr<TXmlList> series_;
  std::unique_ptr<TXmlList> studies_;
  QString lastError_;
};
