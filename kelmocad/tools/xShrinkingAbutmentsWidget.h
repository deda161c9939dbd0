#pragma once
// xShrinkingAbutmentsWidget: the tool that shrinks the abutments of a custom abutment
// reconstruction (tool id 71, "Shrinking Abutments"), on the abutment shrinks the bag's
// "Reconstruction" holds.  It draws every shrink's work mesh; "Shrink All" rebuilds all of them
// with the panel's five values and tube thickness as one progress job, "Shrink Selected" the
// selected one alone; either drops the earlier sculpt steps of the rebuilt meshes.  A click on a
// work mesh selects its shrink: the panel shows its values, and with its Flat Top on the flat
// plane appears as a translucent square with an arrow along its normal.  Dragging the arrow's
// ball moves the plane along its normal, dragging its head turns the plane about its origin;
// every step keeps the plane within the shrink's limits (ConstrainPlane) and each drag is one
// undo step "Flat Plane".  Once every shrink has its work mesh the "Modelation" group's five
// actions open a sculpt sub-tool on the work meshes (pressing the open one closes it).  The
// selected shrink's tooth number stands over it in the 3D view and follows every camera change.
//
// @warning GUI thread only; the reconstruction must outlive the tool.

#include "IxInputModeEvents.h"
#include "xModelationParams.h"
#include "xShrinkingAbutmentsParams.h"
#include "xToolClassDefaults.h"
#include "xToothNumberLabel.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>

#include <memory>
#include <vector>

class vtkPolyData;
class vtkTransform;
class x3DArrowRepresentation;
class x3DMeshRepresentation;
class xAbutmentShrink;
class xCustomAbutmentReconstruction;
class xObject;
class xPicker;

class xShrinkingAbutmentsWidget : public xWidget, public IxActiveCameraEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // The arrow's length along the plane normal and the plane square's side (mm).
  static constexpr double kArrowLength = 4.0;
  static constexpr double kPlaneSide = 12.0;

  explicit xShrinkingAbutmentsWidget(xObject* params);
  ~xShrinkingAbutmentsWidget() override;

  QString GetTitle() const override { return QObject::tr("Shrinking Abutments"); }
  // The tool's group, "Modelation" once every shrink has its work mesh, then the sub-tool's.
  ParameterList GetParameterObjects() const override;
  xShrinkingAbutmentsParams* GetParams() const { return shrinkingAbutmentsParams.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  const std::vector<xAbutmentShrink*>& GetShrinks() const { return shrinks; }
  xAbutmentShrink* GetSelectedShrink() const { return selected; }
  xWidget* GetSubTool() const { return subTool.get(); }
  x3DArrowRepresentation* GetArrow() const { return arrow.get(); }
  x3DMeshRepresentation* GetPlaneRepresentation() const { return planeRepresentation.get(); }
  int GetActiveHandle() const { return activeHandle; }
  // The selected shrink's tooth number; hidden without a selection or without a tooth.
  const xToothNumberLabel& GetLabel() const { return label; }

  void ShrinkAll();
  void ShrinkSelected();
  // The shrink becomes the selected one (null: none); the panel takes its values.
  void SelectShrink(xAbutmentShrink* shrink);
  // Opens the sculpt sub-tool of a modelation id (8, 10-13), or closes it for any other.
  void SetSubTool(int id);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  // The label follows the camera of the main 3D view.
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void Shrink(const std::vector<xAbutmentShrink*>& targets);
  void OnFlatTopChanged();
  // Gives a shrink whose plane was never placed limits along its body and a plane across it.
  void PlacePlaneOnce(xAbutmentShrink* shrink) const;
  // The arrow and the square follow the selected shrink's plane; both show only with Flat Top.
  void UpdatePlaneDisplay();
  bool HoverHandles(int x, int y, xViewWidget* view);
  bool DragPlane(int x, int y, xViewWidget* view);
  void RemoveSculptUndo(const std::vector<xAbutmentShrink*>& targets) const;
  // The label over the selected shrink's centre as the 3D view projects it; other views do not move it.
  void PlaceLabel(xViewWidget* view);

  std::unique_ptr<xShrinkingAbutmentsParams> shrinkingAbutmentsParams = std::make_unique<xShrinkingAbutmentsParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
  std::shared_ptr<xWidget> subTool;
  std::shared_ptr<xPicker> picker;
  std::unique_ptr<x3DArrowRepresentation> arrow;
  std::unique_ptr<x3DMeshRepresentation> planeRepresentation;
  std::vector<std::unique_ptr<x3DMeshRepresentation>> meshRepresentations;
  std::vector<xAbutmentShrink*> shrinks;
  xCustomAbutmentReconstruction* reconstruction = nullptr;
  xAbutmentShrink* selected = nullptr;
  vtkSmartPointer<vtkPolyData> planeMesh;
  vtkSmartPointer<vtkTransform> planeFollow;
  xToothNumberLabel label;
  int activeHandle = -1;
  double lastPoint[3] = {0, 0, 0};
  bool dragging = false;
};
