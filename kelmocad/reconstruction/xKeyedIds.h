#pragma once
// Id maps by tooth Id in a record: a list element with "Count" holding one int32 array per entry,
// attribute "Key" = the tooth Id, in ascending key.  Nothing is written for an empty map.
//
// Every entry stored under a tooth Id is read through ReadToothKey: an entry without a "Key", or
// with one that is no tooth Id, would otherwise land on tooth 0 and replace that tooth's own.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <map>

void WriteKeyedIds(QDomDocument& doc, QDomElement& element, const QString& list, const QString& entry,
                   const std::map<int, int>& ids);
// ids[Key] = the entry's value; false for a damaged value.  An entry whose "Key" names no tooth
// is left out (ReadToothKey) and the read goes on.
bool ReadKeyedId(const QDomElement& entry, std::map<int, int>& ids);

// The tooth Id (a number, at least 0) in the entry's "Key".  False when there is none: the entry
// is then to be left out, and a line in the CAD log names it (after the record it belongs to, the
// nearest enclosing "...Reconstruction" element).
bool ReadToothKey(const QDomElement& entry, int& key);
