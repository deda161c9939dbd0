#pragma once
// The object records of the report store: each planning object that appears in a report image
// appends one record to the objects section the report export hands in.
//
//   prefix + "OBJECTS_COUNT"                      records in the section (missing: 0)
//   prefix + "OBJECT_<i>::OBJECTS_TYPE"           the object's kind
//   prefix + "OBJECT_<i>::OBJECTS_NAME"           its name
//   prefix + "OBJECT_<i>::OBJECT_OWNER_INDEX"     the report image it belongs to
//
// The writer of each kind adds its own keys under the record.
//
// @sa TCPRCurve::SaveReportRecord, TNerve::SaveReportRecord

#include <QString>

class CXml;
class TObject3D;

// Raises the section's count by one, writes the three common keys of the new record (number
// count - 1) and returns the record's prefix ("...OBJECT_<i>::").  A count that is negative or
// at the int limit is taken as damaged: the record then starts over at number 0.
QString AppendReportRecord(CXml& store, const QString& prefix, TObject3D& object, int ownerIndex);
