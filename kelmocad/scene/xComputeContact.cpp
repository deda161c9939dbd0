#include "xComputeContact.h"

#include "xCADRuntime.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"

#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace {

std::vector<xMeshLabel*> TakingPart() {
  std::vector<xMeshLabel*> labels;
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (auto* label = dynamic_cast<xMeshLabel*>(object.get()))
        if (label->GetComputeContacts() && label->GetNumberOfPoints() > 0) labels.push_back(label);
  return labels;
}

}  // namespace

xComputeContact::xComputeContact(bool listen) {
  if (listen) Listen(true);
}

xComputeContact::~xComputeContact() {
  Listen(false);
  pairs.reset();
}

void xComputeContact::Listen(bool on) {
  if (on == listening) return;
  xDocumentState* state = GetDocumentState();
  xInputMode* mode = GetInputMode();
  if (on) {
    if (state) state->xObjectsChangeEventSource::AddListener(this);
    if (mode) mode->xMeshLabelEventSource::AddListener(this);
  } else {
    if (state) state->xObjectsChangeEventSource::RemoveListener(this);
    if (mode) mode->xMeshLabelEventSource::RemoveListener(this);
  }
  listening = on;
}

void xComputeContact::Announce(IxComputeContactEvent* sender) const {
  if (xInputMode* mode = GetInputMode()) mode->FireComputeContactChanged(sender, enabled, reducedColouring, distanceThreshold);
}

void xComputeContact::SetContactSource(std::shared_ptr<xContactPairs> set, bool recompute) {
  // The old set goes before the new one is stored, so that its objects are switched off even
  // when the new set holds them too.
  pairs.reset();
  pairs = std::move(set);
  if (recompute && enabled && pairs) {
    pairs->EnableAll();
    if (!blocked) RecomputePairs(nullptr);
  }
}

void xComputeContact::ReleaseContactSource() {
  // Each object the set switches off is announced, which would colour the rest again.
  const bool wasBlocked = blocked;
  blocked = true;
  SetContactSource(nullptr, false);
  blocked = wasBlocked;
}

void xComputeContact::RefreshSet() {
  if (pairs) pairs->EnableAll();
  if (!blocked) RecomputeAll();
}

void xComputeContact::SetEnabled(IxComputeContactEvent* sender, bool on) {
  if (blocked) return;
  const bool changed = on != enabled;
  enabled = on;
  if (on) {
    RefreshSet();
  } else if (pairs) {
    pairs->DisableAll();
  }
  if (changed) Announce(sender);
}

void xComputeContact::SetBlocked(bool on) {
  const bool lifted = blocked && !on;
  blocked = on;
  if (lifted && enabled) RefreshSet();
}

void xComputeContact::SetIntersectionsOnly(IxComputeContactEvent* sender, bool on) {
  if (on == reducedColouring) return;
  reducedColouring = on;
  if (enabled) RefreshSet();
  // The colour table follows the setting even where no distance changes.
  for (xMeshLabel* label : TakingPart()) label->BuildContactColourMap();
  Announce(sender);
}

void xComputeContact::SetDistance(IxComputeContactEvent* sender, float value) {
  if (value == distanceThreshold) return;
  distanceThreshold = value;
  if (enabled) RefreshSet();
  Announce(sender);
}

void xComputeContact::RecomputeAll() {
  if (!enabled || blocked) return;
  if (pairs)
    RecomputePairs(nullptr);
  else
    RecomputeTakingPart();
}

void xComputeContact::RecomputePairs(const xVisualObject* changed) {
  // Writing distances changes no mesh, but a label's rebuild during it must not start another.
  if (computing || !pairs) return;
  computing = true;
  pairs->Recompute(changed, this);
  computing = false;
}

void xComputeContact::RecomputeTakingPart() {
  if (computing) return;
  computing = true;
  const std::vector<xMeshLabel*> labels = TakingPart();
  for (xMeshLabel* label : labels) {
    std::vector<xMeshLabel*> others;
    for (xMeshLabel* other : labels)
      if (other != label) others.push_back(other);
    ComputeDistances(*label, others, this);
  }
  computing = false;
}

void xComputeContact::ComputeDistances(xMeshLabel& label, const std::vector<xMeshLabel*>& others,
                                       const xComputeContact* settings) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0) return;
  // The first surface writes every point (the radius where it is out of reach), the later ones
  // only lower what they find.
  bool first = true;
  for (xMeshLabel* other : others) {
    if (!other || other->GetNumberOfCells() == 0) continue;
    ComputeDistanceTo(label, other, !first, settings);
    first = false;
  }
  auto* distances = vtkDoubleArray::SafeDownCast(mesh->GetPointData()->GetArray("Distance"));
  if (first) {
    // No surface to measure against: the whole label is out of reach.
    if (!distances || distances->GetNumberOfComponents() != 1 || distances->GetNumberOfTuples() != n) {
      mesh->GetPointData()->RemoveArray("Distance");
      auto created = vtkSmartPointer<vtkDoubleArray>::New();
      created->SetName("Distance");
      created->SetNumberOfTuples(n);
      mesh->GetPointData()->AddArray(created);
      distances = created;
    }
    static const xComputeContact defaults;
    distances->FillValue(double((settings ? settings : &defaults)->GetSearchRange()));
    distances->Modified();
  }
  mesh->GetPointData()->SetActiveScalars("Distance");
  label.UpdateScalarColouring();
}

void xComputeContact::OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent kind, int objectId) {
  if (!pairs) {
    RecomputeAll();
    return;
  }
  if (!GetDocument()) return;
  if (kind == kObjectDeleted) pairs->RemoveObject(objectId);
  RecomputeAll();
}

void xComputeContact::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) {
  // With a pair set the set decides who is coloured; the objects' own switches only without one.
  if (!pairs && property == kPropertyComputeContact) RecomputeAll();
}

void xComputeContact::OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* label) {
  if (!label || !enabled || blocked) return;
  if (pairs)
    RecomputePairs(label);
  else if (!TakingPart().empty())
    RecomputeTakingPart();
}

void xComputeContact::OnMeshLabelTransformed(IxMeshLabelEvent* sender, xMeshLabel* label) {
  OnMeshLabelModified(sender, label);
}
