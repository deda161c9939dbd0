/*
 * Appends an object's common keys to a counted section of the store and returns the record's
 * prefix for further keys.
 */
#include "ReportRecord.h"

#include "CXml.h"
#include "TObject3D.h"

#include <limits>

QString AppendReportRecord(CXml& store, const QString& prefix, TObject3D& object, int ownerIndex) {
  int count = 0;
  store.GetIntData(prefix + "OBJECTS_COUNT", count);
  // Also keeps the increment from overflowing. A stored count of 2 becomes 3, and the record is
  // OBJECT_2.
  if (count < 0 || count == std::numeric_limits<int>::max()) count = 0;
  ++count;
  store.SetIntData(prefix + "OBJECTS_COUNT", count);
  const QString record = prefix + "OBJECT_" + QString::number(count - 1) + "::";
  store.SetIntData(record + "OBJECTS_TYPE", object.GetType());
  store.SetStringData(record + "OBJECTS_NAME", object.GetName());
  store.SetIntData(record + "OBJECT_OWNER_INDEX", ownerIndex);
  return record;
}
