#pragma once
// Id maps by tooth Id in a record: a list element with "Count" holding one int32 array per entry,
// attribute "Key" = the tooth Id, in ascending key.  Nothing is written for an empty map.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <map>

void WriteKeyedIds(QDomDocument& doc, QDomElement& element, const QString& list, const QString& entry,
                   const std::map<int, int>& ids);
// ids[Key] = the entry's value (Key 0 when absent); false for a damaged value.
bool ReadKeyedId(const QDomElement& entry, std::map<int, int>& ids);
