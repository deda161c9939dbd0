// The retrieve's last step: the wizard's accepted temporary store into the study database, the
// same way a folder import ends.

#include "KelmoOpen.h"

int KelmoOpen::ImportRetrievedFolder(const QString& tempFolder) { return ImportAnalysedFolder(tempFolder, false); }
