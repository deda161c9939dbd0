/*
 * Hands both library-entry calls to TImplant, so tool tables and implants share one test and one
 * warning.
 */
#include "TTabContentTools.h"

#include "TImplant.h"

bool TTabContentTools::LibraryHoldsEntry(QSettings* library, const QString& entry) {
  return TImplant::LibraryHoldsEntry(library, entry);
}

void TTabContentTools::WarnMissingEntry(const QString& libraryFile, const QString& entry) {
  TImplant::WarnMissingToolEntry(libraryFile, entry);
}
