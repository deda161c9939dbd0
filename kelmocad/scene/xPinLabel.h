#pragma once
// xPinLabel: an implant or fixation pin of the guide workflow (kind 33) as a mesh label, with the
// parts that go with it as sub-labels, one per kind: 34 sleeve support, 35 sleeve, 36 abutment,
// 37 / 38 upper and lower sleeve extrusion, 39 secondary scan abutment, 40 secondary abutment,
// 41 analogue, 42 scan abutment, 43 centerline.  Sub-labels are mesh labels named "SubLabel" with
// id -1; they are not document objects of their own.
//
// The support fields describe the sleeve support: its origin, unit direction, diameter and
// height in millimetres, and whether the label stands for a fixation pin.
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

  std::array<double, 3> origin{{0, 0, 0}};
  std::array<double, 3> direction{{0, 0, 1}};
  double supportDiameter = 0;
  double supportHeight = 0;
  bool pin = false;

 private:
  std::vector<std::shared_ptr<xMeshLabel>> subLabels;
};
