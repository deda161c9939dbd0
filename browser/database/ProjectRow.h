#pragma once
// One planning project found in a study or series folder, as the projects table lists it.

#include <QDateTime>
#include <QString>

struct ProjectRow {
  QString fileName;        // the ".pr" file name with its extension, without folder
  QString description;     // "DESCRIPTION" of the project store, empty when absent
  QDateTime lastModified;  // modification time of the ".pr" file
  QString folder;          // the folder the file was found in, as the collector was given it
};
