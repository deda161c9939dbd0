#pragma once
// xAbutmentParametricsWidget: the editor of the selected parametric abutment's control points,
// hosted by the abutment tools.  It shows the control points (rings 1 and up, 10 points each; the
// rim is not edited) of the abutment it was given, under that tooth's name, moves one along the
// direction the abutment reports for it and has the abutment rebuild its surface, and keeps the
// undo records of its edits under its own name so that a new selection or a regeneration can
// drop them.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xWidget.h"

#include <QString>

#include <vtkSmartPointer.h>

#include <map>
#include <memory>

class vtkPolyData;
class x3DMeshRepresentation;
class xAbutmentParametric;

class xAbutmentParametricsWidget : public xWidget, public IxActiveCameraEvent {
 public:
  using AbutmentMap = std::map<int, std::unique_ptr<xAbutmentParametric>>;

  // The map is the reconstruction's (not owned; may be null).
  explicit xAbutmentParametricsWidget(const AbutmentMap* abutmentMap);
  ~xAbutmentParametricsWidget() override;

  // Drops its undo records, takes the abutment (or none) and shows its control points.
  void SelectAbutment(xAbutmentParametric* abutment, const QString& toothName);
  // Its own undo records leave the history.
  void DropUndo();
  // The selected abutment's control points into the display; nothing without a selection.
  void RefreshControlPoints();
  // Moves control point index of ring (1 and up) by distance along its radial direction, or
  // along the wall (the axis turned toward it by the wall angle); the abutment keeps its limits,
  // rebuilds its surface and hands it to its object.  False (nothing moved) without a selection
  // or for a point it does not have.
  bool MoveControlPoint(int ring, int index, double distance, bool radial);

  xAbutmentParametric* GetSelectedAbutment() const { return selected; }
  const QString& GetToothName() const { return toothName; }
  vtkPolyData* GetControlPoints() const { return controlPoints; }

  QString GetTitle() const override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 private:
  [[maybe_unused]] const AbutmentMap* abutments;
  xAbutmentParametric* selected = nullptr;
  QString toothName;
  vtkSmartPointer<vtkPolyData> controlPoints;
  std::unique_ptr<x3DMeshRepresentation> display;
};
