/*
 * Gives a wizard the reconstruction to work on by checking the front of the document's selection
 * against the wanted kind.
 */
#include "ActiveReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xReconstruction.h"

namespace vl::cad {

xReconstruction* GetActiveReconstructionOfKind(int kind) {
  xDocument* document = GetDocument();
  if (!document || document->GetReconstructionSelection().empty()) return nullptr;
  xReconstruction* first = document->GetReconstructionSelection().front();
  // A null front entry also gives null, and a match further back is not searched for.
  return first && first->GetType() == kind ? first : nullptr;
}

}  // namespace vl::cad
