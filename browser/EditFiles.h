#pragma once
// The study and series edit files: small INI files inside a series folder that carry what the
// user changed in the browser's tables.  They travel with the series folder (exports, zips,
// patient CDs), and an import applies them again, so edited texts survive a round trip although
// the DICOM files keep the values they were written with.
//
// All keys stand without a group (the INI format's General section) and every value is a text.
// The files are written and read as UTF-8, so other INI readers see the same text; files written
// earlier with Latin-1 escapes ("\xfc") still read back the same.

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// "changesStudy.ini" and "changesSeries.ini", the names inside a series folder.
QString StudyEditFileName();
QString SeriesEditFileName();

// The study row attributes that changesStudy.ini carries, in the order they are applied.
const QStringList& StudyEditKeys();
// The series row attributes that changesSeries.ini carries, in the order they are applied.
const QStringList& SeriesEditKeys();

// The edit file at `path` as INI settings with the UTF-8 codec, for reading or writing.
std::unique_ptr<QSettings> OpenEditFile(const QString& path);

// The value of `key` as one text: empty when absent.  An unquoted value with commas (as another
// program may write "Smith, John") is a list to the settings class; it comes back joined by ", ".
QString ReadEditValue(const QSettings& file, const QString& key);

// Copies a "changesStudy.ini" or "changesSeries.ini" found directly in `sourceFolder` into
// `seriesFolder`; an edit file already there is kept.  Answers how many files were copied.
int CopyEditFiles(const QString& sourceFolder, const QString& seriesFolder);
