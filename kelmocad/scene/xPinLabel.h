#pragma once
// xPinLabel: an implant or fixation pin of the guide workflow (kind 33) as a mesh label, with the
// parts that go with it as sub-labels, one per kind: 34 sleeve support, 35 sleeve, 36 abutment,
// 37 / 38 upper and lower sleeve extrusion, 39 secondary scan abutment, 40 secondary abutment,
// 41 analogue, 42 scan abutment, 43 centerline.  Sub-labels are mesh labels named "SubLabel" with
// id -1; they are not document objects of their own.
//
// The support fields describe the sleeve support: its origin, unit direction, diameter and
// height in millimetres, and whether the label stands for a fixation pin.  They, like the
// sub-labels, are not saved with the project.
//
// The pin label passes on to its sub-labels what makes them one object in the views: view
// events (so each sub-label shows its own actor and slice drawings), picking, locking, contact
// colouring, the render layer, the overlay flag, the placement, the selection and leaving the
// views.  Visibility, colour and opacity stay the pin's own: the guide workflow shows and hides
// the parts one by one.
//
// @warning GUI thread only.

#include "xMeshLabel.h"

#include <array>
#include <memory>
#include <vector>

class xPinLabel : public xMeshLabel {
  Q_OBJECT

 public:
  static constexpr int kKind = 33;

  xPinLabel(QString name, int id, vtkPolyData* mesh) : xMeshLabel(std::move(name), kKind, id, mesh, false) {}

  // The sub-label of the kind, made when there is none, given a copy of the mesh.
  xMeshLabel* SetSubLabel(int kind, vtkPolyData* mesh);
  // Null when there is none of the kind.
  xMeshLabel* GetSubLabel(int kind) const;
  const std::vector<std::shared_ptr<xMeshLabel>>& GetSubLabels() const { return subLabels; }

  void SetPickable(bool on, bool renderNow = false) override;
  void SetLocked(bool on, bool renderNow = false) override;
  // Code 5 for the pin label (while it is in the document), the flag passed on.
  void SetComputeContacts(bool on, bool renderNow = false) override;
  void UpdateRenderLayer() override;
  // Nothing, not even for the sub-labels, when the flag is unchanged.
  void SetRenderOverlay(bool on) override;
  void SetTransform(const vtkMatrix4x4* matrix) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnSelect(bool selected) override;
  void LeaveViews() override;

  std::array<double, 3> origin{{0, 0, 0}};
  std::array<double, 3> direction{{0, 0, 1}};
  double supportDiameter = 0;
  double supportHeight = 0;
  bool pin = false;

 private:
  std::vector<std::shared_ptr<xMeshLabel>> subLabels;
};
