#pragma once
// The reconstruction a CAD workflow wizard drives: the first of the document's selected
// reconstructions, when it is of the wizard's kind.

class xReconstruction;

namespace vl::cad {

// Null without a document, without a selected reconstruction, or when the first selected one is
// of another kind.
xReconstruction* GetActiveReconstructionOfKind(int kind);

}  // namespace vl::cad
