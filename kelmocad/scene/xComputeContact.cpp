// The task scheduler before Qt, whose emit macro its headers would meet.
#include <vtkSMPTools.h>

#include "xComputeContact.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xThreadSlotPool.h"

#include "vtkCellLocator2.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const char* const kDistance = "Distance";

// What the workers need of one other label: its frame, its grown box, its locator and mesh.
struct OtherSurface {
  xMeshLabel* label = nullptr;
  std::array<double, 16> toLocal{};  // world to the other's local frame
  std::array<double, 6> box{};
};

// The normal of the surface at the closest point: the triangle's own inside it, the corner
// normals blended by the barycentric weights on its edges and corners.
void NormalAt(xMeshLabel& label, vtkIdType cell, const double closest[3], bool insideTriangle, double n[3]) {
  float normal[3];
  if (insideTriangle) {
    label.GetCellNormal(cell, normal);
    for (int k = 0; k < 3; ++k) n[k] = normal[k];
    return;
  }
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  label.GetMesh()->GetCellPoints(cell, count, ids);
  double p[3][3];
  for (int c = 0; c < 3; ++c) label.GetMesh()->GetPoint(ids[c], p[c]);
  // Barycentric weights of the closest point (it lies in the triangle's plane).
  double e0[3], e1[3], d[3];
  for (int k = 0; k < 3; ++k) {
    e0[k] = p[1][k] - p[0][k];
    e1[k] = p[2][k] - p[0][k];
    d[k] = closest[k] - p[0][k];
  }
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double d00 = dot(e0, e0), d01 = dot(e0, e1), d11 = dot(e1, e1), d20 = dot(d, e0), d21 = dot(d, e1);
  const double det = d00 * d11 - d01 * d01;
  double w[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
  if (det > 0) {
    w[1] = (d11 * d20 - d01 * d21) / det;
    w[2] = (d00 * d21 - d01 * d20) / det;
    w[0] = 1.0 - w[1] - w[2];
  }
  n[0] = n[1] = n[2] = 0;
  for (int c = 0; c < 3; ++c) {
    label.GetPointNormal(ids[c], normal);
    for (int k = 0; k < 3; ++k) n[k] += w[c] * normal[k];
  }
}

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
  auto distances = vtkDoubleArray::SafeDownCast(mesh->GetPointData()->GetArray(kDistance));
  if (!distances || distances->GetNumberOfComponents() != 1 || distances->GetNumberOfTuples() != n) {
    mesh->GetPointData()->RemoveArray(kDistance);
    auto created = vtkSmartPointer<vtkDoubleArray>::New();
    created->SetName(kDistance);
    created->SetNumberOfTuples(n);
    mesh->GetPointData()->AddArray(created);
    distances = created;
  }
  const double r = GetSearchRadius();
  std::vector<OtherSurface> surfaces;
  for (xMeshLabel* other : others) {
    if (!other || other->GetNumberOfCells() == 0 || !other->GetCellLocator()) continue;
    // The workers query the locator and the cell structure at once: both exist before them.
    if (other->GetCellLocator()->GetDataSet() != other->GetMesh()) other->RebuildCellLocator();
    // A label that sets its locator up unbuilt would build it on the first of the parallel
    // queries, under the others.
    if (!other->GetBuildCellLocator()) other->GetCellLocator()->BuildLocator();
    if (other->GetMesh()->NeedToBuildCells()) other->GetMesh()->BuildCells();
    OtherSurface s;
    s.label = other;
    vtkMatrix4x4::DeepCopy(s.toLocal.data(), other->GetTransformInv()->GetMatrix());
    other->GetMesh()->GetBounds(s.box.data());
    for (int k = 0; k < 3; ++k) {
      s.box[size_t(2 * k)] -= r;
      s.box[size_t(2 * k + 1)] += r;
    }
    surfaces.push_back(s);
  }
  std::array<double, 16> toWorld{};
  vtkMatrix4x4::DeepCopy(toWorld.data(), label.GetTransform()->GetMatrix());

  xThreadSlotPool pool;
  vtkSMPTools::For(0, n, pool.Grain(n), [&](vtkIdType begin, vtkIdType end) {
    const std::int32_t slot = pool.Acquire();
    for (vtkIdType i = begin; i < end; ++i) {
      double p[4] = {0, 0, 0, 1}, w[4];
      mesh->GetPoint(i, p);
      vtkMatrix4x4::MultiplyPoint(toWorld.data(), p, w);
      double best = r;
      for (const OtherSurface& s : surfaces) {
        double q[4];
        vtkMatrix4x4::MultiplyPoint(s.toLocal.data(), w, q);
        if (q[0] < s.box[0] || q[0] > s.box[1] || q[1] < s.box[2] || q[1] > s.box[3] || q[2] < s.box[4] ||
            q[2] > s.box[5])
          continue;
        double closest[3], dist2 = 0;
        vtkIdType cell = -1;
        int sub = 0, inside = 0;
        if (!s.label->GetCellLocator()->FindClosestPointWithinRadius(q, r, closest, nullptr, cell, sub, dist2, inside,
                                                                     slot) ||
            cell < 0)
          continue;
        double normal[3];
        NormalAt(*s.label, cell, closest, inside != 0, normal);
        const double along = (q[0] - closest[0]) * normal[0] + (q[1] - closest[1]) * normal[1] +
                             (q[2] - closest[2]) * normal[2];
        const double value = along < 0 ? -std::sqrt(dist2) : std::sqrt(dist2);
        best = std::min(best, value);
      }
      distances->SetValue(i, best);
    }
    pool.Release(slot);
  });
  distances->Modified();
  mesh->GetPointData()->SetActiveScalars(kDistance);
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
