/*
 * Changes the database folder and passes it to the tables that already exist.
 */
#include "KelmoOpen.h"

#include "TSeriesTable.h"
#include "TStudiesTable.h"

void KelmoOpen::SetDatabaseFolderPath(const QString& folder) {
  databaseFolder_ = folder;
  if (studiesTable) studiesTable->SetDatabaseFolder(folder);
  if (seriesTable) seriesTable->databaseFolder = folder;
}
