#pragma once
// What the two shell kinds (the crown shell, kind 13, and the waxup shell, kind 19) look up the
// same way: the object of each modelation area (the occlusal area on the antagonist, the pontic
// area on the gingiva or else the blockout model, the approximal area on the blockout model) and
// the crowns' insertion direction, which is the blockout model's undercut direction when there
// is a blockout model.

class QString;
class xMeshLabel;
class xReconstructionRecord;

namespace vl::cad {

// Null for another area, or when its object is missing.
xMeshLabel* ShellAreaObject(const xReconstructionRecord& record, const QString& area);
// False (out untouched) without a blockout model.
bool ShellInsertDirection(const xReconstructionRecord& record, float out[3]);

}  // namespace vl::cad
