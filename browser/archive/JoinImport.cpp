// The retrieve's last step: the wizard's accepted temporary store into the study database.

#include "KelmoOpen.h"

// joined at merge
int KelmoOpen::ImportRetrievedFolder(const QString& tempFolder) { return ImportFolderIntoDatabase(tempFolder + "/Storage"); }
