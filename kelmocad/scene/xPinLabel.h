#pragma once
// xPinLabel: an implant or fixation pin of the guide workflow (kind 33), with the parts that go
// with it as visual sub-labels, one per kind: 34 sleeve support, 35 sleeve, 36 abutment, 37 / 38
// upper and lower sleeve extrusion, 39 secondary scan abutment, 40 secondary abutment, 41
// analogue, 42 scan abutment, 43 centerline.  Sub-labels are named "SubLabel", have id -1 and
// render flags 3; they are not document objects of their own.
//
// The pin data describe the sleeve support the guide volume is built around: its position and
// unit axis in CAD world coordinates, the support diameter, the length and whether the label
// stands for a fixation pin (false: an implant site).  They are plain values without
// notification.  Neither they nor the sub-labels are saved with the project: the guide loader
// makes the pins again from the planning.
//
// The pin label passes on to its sub-labels what makes them one object in the views: view
// events (so each sub-label shows its own actor and slice outlines), picking, locking, contact
// flags, the render layer, the overlay flag, the placement, the selection and leaving the views.
// Visibility, colour and opacity stay the pin's own: the guide workflow shows and hides the parts
// one by one.
//
// @warning GUI thread only.

#include "xVisualLabel.h"

#include <array>
#include <memory>
#include <vector>

class xPinLabel : public xVisualLabel {
  Q_OBJECT

 public:
  static constexpr int kKind = 33;

  xPinLabel(QString name, int kind, int id, vtkPolyData* mesh, int renderFlags = kFlag3D | kFlag2D);
  ~xPinLabel() override;
  xPinLabel(const xPinLabel&) = delete;
  xPinLabel& operator=(const xPinLabel&) = delete;

  // The sub-label of the kind, made when there is none; it is given a copy of the mesh.
  xVisualLabel* GetOrCreateSubLabel(int kind, vtkPolyData* mesh);
  // The first sub-label of the kind, null when there is none.
  xVisualLabel* GetSubLabel(int kind) const;
  const std::vector<std::shared_ptr<xVisualLabel>>& GetSubLabels() const { return subLabels; }

  const std::array<double, 3>& GetPosition() const { return position; }
  void SetPosition(const std::array<double, 3>& value) { position = value; }
  const std::array<double, 3>& GetAxis() const { return axis; }
  void SetAxis(const std::array<double, 3>& value) { axis = value; }
  double GetSupportDiameter() const { return supportDiameter; }
  void SetSupportDiameter(double value) { supportDiameter = value; }
  double GetLength() const { return length; }
  void SetLength(double value) { length = value; }
  bool IsPin() const { return pin; }
  void SetPin(bool on) { pin = on; }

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
  // Its own actor or a part's: a pick on a part finds the pin.
  bool HoldsProp(const vtkProp* prop) const override;

 protected:
  // A pin's own outline follows flag 2 only.
  bool WantsOutlineIn(const x2DViewWidget& view) const override;

 private:
  std::vector<std::shared_ptr<xVisualLabel>> subLabels;
  std::array<double, 3> position{{0, 0, 0}};
  // Up until the loader sets it, so that a support built early is still a sound cylinder.
  std::array<double, 3> axis{{0, 0, 1}};
  double supportDiameter = 0;
  double length = 0;
  bool pin = false;
};
