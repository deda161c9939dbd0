#include "xComputeContact.h"

#include "xCADRuntime.h"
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

xComputeContact::~xComputeContact() { Listen(false); }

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

void xComputeContact::Announce() const {
  if (xInputMode* mode = GetInputMode()) mode->FireComputeContactChanged(nullptr, enabled, reducedColouring, distanceThreshold);
}

void xComputeContact::SetDistanceThreshold(float value) {
  if (value == distanceThreshold) return;
  distanceThreshold = value;
  Announce();
  RecomputeAll();
}

void xComputeContact::SetReducedColouring(bool on) {
  if (on == reducedColouring) return;
  reducedColouring = on;
  Announce();
  for (xMeshLabel* label : TakingPart()) label->BuildContactColourMap();
}

void xComputeContact::SetEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  Announce();
  RecomputeAll();
}

void xComputeContact::RecomputeAll() {
  // Writing distances changes no mesh, but a label's rebuild during it must not start another.
  if (!enabled || blocked || computing) return;
  computing = true;
  const std::vector<xMeshLabel*> labels = TakingPart();
  for (xMeshLabel* label : labels) {
    std::vector<xMeshLabel*> others;
    for (xMeshLabel* other : labels)
      if (other != label) others.push_back(other);
    ComputeDistances(*label, others);
  }
  computing = false;
}

void xComputeContact::ComputeDistances(xMeshLabel& label, const std::vector<xMeshLabel*>& others) const {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0) return;
  // The first surface writes every point (the radius where it is out of reach), the later ones
  // only lower what they find.
  bool first = true;
  for (xMeshLabel* other : others) {
    if (!other || other->GetNumberOfCells() == 0) continue;
    ComputeDistanceTo(label, other, !first, this);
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
    distances->FillValue(double(GetSearchRadius()));
    distances->Modified();
  }
  mesh->GetPointData()->SetActiveScalars("Distance");
  label.UpdateScalarColouring();
}

void xComputeContact::OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) { RecomputeAll(); }

void xComputeContact::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) {
  if (property == kPropertyComputeContact) RecomputeAll();
}

void xComputeContact::OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* label) {
  if (label && !TakingPart().empty()) RecomputeAll();
}

void xComputeContact::OnMeshLabelTransformed(IxMeshLabelEvent* sender, xMeshLabel* label) {
  OnMeshLabelModified(sender, label);
}
