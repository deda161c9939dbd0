// The object tree's grouping of the document's objects.
#include "xDocument.h"

#include "xCADKinds.h"
#include "xReconstruction.h"
#include "xReconstructionObjectsGroup.h"
#include "xUnarrangedObjectsGroup.h"
#include "xVisualObject.h"

#include <algorithm>

// The unarranged group comes first, and only when it has entries; after it comes one group for
// each non-null reconstruction, in document order, even when that group holds nothing.
std::vector<std::unique_ptr<xObjectsGroup>> xDocument::GetObjectGroups() const {
  std::vector<std::unique_ptr<xObjectsGroup>> groups;
  auto unarranged = std::make_unique<xUnarrangedObjectsGroup>();
  std::vector<std::unique_ptr<xObjectsGroup>> arranged;
  for (const auto& reconstruction : reconstructions)
    if (reconstruction) arranged.push_back(std::make_unique<xReconstructionObjectsGroup>(reconstruction.get()));
  for (const auto& object : objects) {
    if (!object) continue;
    // An object that at least one reconstruction's group contains stays out of the unarranged
    // group. Without reconstructions the test is false for each object, so they all land there.
    const bool named = std::any_of(arranged.begin(), arranged.end(),
                                   [&](const auto& group) { return group->Contains(object.get()); });
    if (!named) unarranged->AddObject(ObjectKindTreeName(object->GetKind()), object.get(), 1);
  }
  if (!unarranged->GetEntries().empty()) groups.push_back(std::move(unarranged));
  for (auto& group : arranged) groups.push_back(std::move(group));
  return groups;
}
