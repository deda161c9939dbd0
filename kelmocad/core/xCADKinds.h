#pragma once
// The integers by which the CAD core names its kinds, with their display names: object kinds
// (0 to 87, 77 of them named), reconstruction kinds (0 to 20 without 5), reconstruction
// families, jaws, and the CAD modes with their fixed, untranslated names.
//
// The four display-name tables are process-wide ordered maps, filled and translated once, when
// the first document is constructed (FillCADNameTables); a later language switch leaves them.
// The accessors hand out the tables themselves, so an inserting lookup of a value without entry
// adds an empty name; ObjectKindTreeName looks up without inserting.
//
// @warning GUI thread only.

#include <QString>

#include <map>

std::map<int, QString>& GetObjectKindNames();
std::map<int, QString>& GetReconstructionKindNames();
std::map<int, QString>& GetReconstructionFamilyNames();
std::map<int, QString>& GetJawNames();

// The heading under which objects of `kind` stand in the object tree, never empty: the kind's
// display name; "Bone" and "Tooth" for the bones and teeth segmented from the CT (kinds 45 and 46),
// whose kinds have no display name; "Unspecified" for any other kind without one.  A nameless
// heading would look like the group above it and could not be told apart from it.
QString ObjectKindTreeName(int kind);

// Fills the four tables with their translated names; nothing when they were filled before.
void FillCADNameTables();

// The name of a CAD mode: 1 "CAD_SURGICAL_GUIDE" .. 7 "CAD_MODEL", 9 "CAD_EDIT_STL_ONLY", every
// other value "CAD_UNKNOWN".
QString CADModeName(int mode);
