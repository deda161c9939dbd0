#pragma once
// The "Denture" element a denture or digital waxup reconstruction keeps each of its dentures in:
// the denture's eight design values, its object ids ("DentureBaseId", "DentureCopedId",
// "DigitalWaxupId", the last two -1 while no step makes those objects) and "MaxOffset", each an
// array element of one value, so a project reopened at or after the base step finds the base it
// made and its values again.
//
// Reading takes the keys in any order; a known key of the wrong width fails the read, an unknown
// one (the outline and volumes a later writer adds) is skipped.
//
// @warning GUI thread only.

#include <QDomDocument>
#include <QDomElement>

class xDenture;

QDomElement WriteDentureRecord(QDomDocument& doc, QDomElement& parent, const xDenture& denture);
bool ReadDentureRecord(const QDomElement& element, xDenture& denture);
