#pragma once
// The "Denture" element a denture or digital waxup reconstruction keeps each of its dentures in:
// the denture's eight design values, its object ids ("DentureBaseId", "DentureCopedId",
// "DigitalWaxupId"), "MaxOffset", each an array element of one value; with a project, the
// outline "BaseContour" and the volumes "Volume", "VolumeMask" and "Protection" as offsets of
// records in its data file, and once the denture is finished the base as it was before
// ("FinalizedDenture", a mesh record); "VolumeTransform" (the 4 x 4 matrix); and, when there are reduced
// crowns, "ReducedCrownIds" ("Count") with one "ReducedCrownId" per tooth ("Key": the tooth
// number, the crown's id as its value).  A reopened project finds the base, its volumes and
// values again.
//
// Reading takes the keys in any order and descends into elements it does not know; a scalar
// takes at most as many bytes as its member holds (a shorter value leaves the rest), a data
// record that does not load or a transform that does not read fails the read.
//
// @warning GUI thread only.

#include <QDomDocument>
#include <QDomElement>

class xDenture;
class xLoadProject;
class xSaveProject;

QDomElement WriteDentureRecord(QDomDocument& doc, QDomElement& parent, const xDenture& denture,
                               xSaveProject* project = nullptr);
bool ReadDentureRecord(const QDomElement& element, xDenture& denture, xLoadProject* project = nullptr);
