/*
 * Finds a mode's name by its position in a table, so the table must keep the enum's order.
 */
#include "TFilterMode.h"

QString GetFilterModeName(int mode) {
  static const char* const kNames[] = {"MPR",    "MIP",  "RAY",  "MIN",  "SCT", "CAP",
                                       "CAPMIP", "TMP1", "TMP2", "TMP3", "TMP4"};
  if (mode < 0 || mode >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return QString();
  return QString::fromLatin1(kNames[mode]);
}
