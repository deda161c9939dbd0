// xDocument: the queries over the object list, the selections, the current tool and the undo
// history that need no scene class (the label queries are with the labels).

#include "xDocument.h"

#include "xCADRuntime.h"
#include "xDocumentUndo.h"
#include "xInputMode.h"
#include "xReconstruction.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVisualObject.h"
#include "xWidget.h"

#include <algorithm>

namespace {

// The first record of type T about the object in a group the document filed records in.
template <typename T>
T* FindDocumentRecord(const xDocument* document, const xVisualObject* object) {
  const xUndoManager* undo = GetUndoManager();
  if (!undo || !document || !object) return nullptr;
  for (int g = 0; g < undo->GetGroupCount(); ++g) {
    const xUndoStack* group = undo->GetGroup(g);
    // The document files these records under its own undo part, and only it makes them.
    if (!group || !group->ContainsOwner(document)) continue;
    for (int r = 0; r < group->GetRecordCount(); ++r)
      if (auto* record = dynamic_cast<T*>(group->GetRecord(r)); record && record->GetObject() == object)
        return record;
  }
  return nullptr;
}

}  // namespace

xVisualObject* xDocument::FindFirstObjectOfKind(int kind) const {
  for (const auto& object : objects)
    if (object && object->GetKind() == kind) return object.get();
  return nullptr;
}

int xDocument::CountVisibleObjects() const {
  return int(std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o && o->IsVisible(); }));
}

xReconstruction* xDocument::GetActiveReconstructionOfKind(int kind) const {
  if (reconstructionSelection.empty()) return nullptr;
  xReconstruction* first = reconstructionSelection.front();
  return first && first->GetType() == kind ? first : nullptr;
}

std::vector<std::pair<QString, QObject*>> xDocument::GetToolParameters() {
  xInputMode* mode = GetInputMode();
  xWidget* tool = mode ? mode->GetActiveWidget() : nullptr;
  if (!tool) return {};
  xWidget::ParameterList pairs = tool->GetParameterObjects();
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const auto& p) { return !p.second; }), pairs.end());
  return pairs;
}

xDocumentAddVisualObjectUndo* xDocument::FindAddObjectUndo(const xDocument* document, const xVisualObject* object) {
  return FindDocumentRecord<xDocumentAddVisualObjectUndo>(document, object);
}

xDocumentDeleteVisualObjectUndo* xDocument::FindDeleteObjectUndo(const xDocument* document,
                                                                 const xVisualObject* object) {
  return FindDocumentRecord<xDocumentDeleteVisualObjectUndo>(document, object);
}
