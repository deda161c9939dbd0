// The browser's project listing, shared by the browser window and the import wizard.
#include "KelmoOpen.h"

#include "CollectProjects.h"
#include "ProjectRow.h"

QStringList KelmoOpen::ListProjects(const QString& folder, QList<ProjectRow>& records) const {
  return CollectProjects(folder, records);
}
