// xDocument: the queries that answer mesh and volume labels.  They live with the labels, since
// the document's own library knows the scene classes only by name.

#include "xDocument.h"

#include "xMeshLabel.h"
#include "xVolumeLabel.h"

namespace {

template <typename Label>
Label* FindLabelById(const xDocument& document, int id) {
  return dynamic_cast<Label*>(document.FindObject(id));
}

template <typename Label>
std::vector<Label*> LabelsOfKind(const xDocument::ObjectList& objects, int kind) {
  std::vector<Label*> found;
  for (const auto& object : objects)
    if (object && object->GetKind() == kind)
      if (auto* label = dynamic_cast<Label*>(object.get())) found.push_back(label);
  return found;
}

}  // namespace

xMeshLabel* xDocument::FindMeshLabelById(int id) const { return FindLabelById<xMeshLabel>(*this, id); }

xVolumeLabel* xDocument::FindVolumeLabelById(int id) const { return FindLabelById<xVolumeLabel>(*this, id); }

std::vector<xMeshLabel*> xDocument::GetMeshLabelsOfKind(int kind) const {
  return LabelsOfKind<xMeshLabel>(objects, kind);
}

std::vector<xVolumeLabel*> xDocument::GetVolumeLabelsOfKind(int kind) const {
  return LabelsOfKind<xVolumeLabel>(objects, kind);
}
