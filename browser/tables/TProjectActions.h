#pragma once
// The requests the projects table sends to its owner with projectAction(text, folder, action).
// The values are stored nowhere but kept fixed: receivers compare them.

#include <QMetaType>

enum TProjectActions {
  ProjectOpen = 0,             // text: the project name (without ".pr")
  ProjectDelete = 1,           // text: the file name; the receiver asks first
  ProjectZipSeries = 2,        // text: the file name; project and series folder into a ZIP archive
  ProjectDeleteConfirmed = 3,  // text: the file name; already confirmed in the table
  ProjectZipOnlyOneImage = 4   // text: the file name; project and one image of the series
};

Q_DECLARE_METATYPE(TProjectActions)
