#pragma once
// xAbutmentParametricsWidget: the editor of the selected parametric abutment's control points,
// hosted by the abutment tools.  It shows the control points (the points of the abutment's
// working mesh) of the abutment it was given, under that tooth's name, and keeps the undo
// records of its edits under its own name so that a new selection or a regeneration can drop
// them.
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
