#pragma once
// Short, file-system-safe key names made from DICOM values.  The study and series keys of the
// study database are such names; they also name the study and series folders under "Storage".

#include <QString>

// Every "." becomes "_", every character other than A-Z, a-z, 0-9, "_" and "-" is deleted
// (accented and other non-ASCII letters included), and of a longer result only the last
// `maxLength` characters are kept.
QString SanitizeFileName(const QString& text, int maxLength);

// Patient name (40) + "_" + study UID (10), cut to 50 characters.
QString BuildStudyFolderName(const QString& patientName, const QString& studyUid);

// Modality (3) + "_" + description (10) + "_" + series UID (22), cut to 32 characters.
QString BuildSeriesFolderName(const QString& modality, const QString& description,
                              const QString& seriesUid);

// A folder path in the form the database keeps: "/" separators, no doubled "/", one "/" at the end.
QString FolderPath(const QString& folder);
