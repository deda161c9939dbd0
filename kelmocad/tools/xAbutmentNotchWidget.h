#pragma once
// xAbutmentNotchWidget: the tool that puts one notch on an abutment, tooth by tooth (tool id 72).
// While the current abutment has no notch (placing) a half-transparent preview follows the
// pointer, standing on the abutment vertex nearest to the world point under the cursor and sunk
// by 30 percent of its height; a left click commits it.  Once the abutment has a notch (editing)
// its size and form come from the parameters and a transform handle refines its position; every
// handle drag files the notch's own move in the handle's undo group, so one undo puts back both.
// "Clear" and "Apply To All" make no undo step.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "IxPerToothTool.h"
#include "xAbutmentNotchParams.h"
#include "xToothNumberLabel.h"
#include "xWidget.h"

#include <memory>

class vtkTransform;
class x3DMeshRepresentation;
class xAbutmentNotch;
class xAbutmentParametric;
class xCrownBridgeReconstruction;
class xMeshLabel;
class xMeshLabelTransformWidget;
class xObject;
class xPicker;

class xAbutmentNotchWidget : public xWidget, public IxActiveCameraEvent, public IxPerToothTool {
 public:
  explicit xAbutmentNotchWidget(xObject* params);
  ~xAbutmentNotchWidget() override;

  void SelectTooth(xToothInfo* tooth) override;
  // Rebuilds the tool's state for the current abutment.
  void Refresh();
  // Places the preview notch at the picked point.
  void PlaceNotch();
  void ApplyToSelected();
  void ApplyToAll();
  void Clear();
  // The handle moved by `delta` (applied after the notch's present placement).
  void OnNotchTransformed(vtkTransform* delta);
  void UpdateLabelPosition(xViewWidget* view);

  xAbutmentNotchParams* GetParams() const { return params.get(); }
  xAbutmentParametric* GetCurrentAbutment() const { return current; }
  xAbutmentNotch* GetPreview() const { return preview.get(); }
  xMeshLabel* GetHandleLabel() const { return handle.get(); }
  xMeshLabelTransformWidget* GetTransformTool() const { return transformTool.get(); }
  x3DMeshRepresentation* GetRepresentation() const { return representation.get(); }
  const xToothNumberLabel& GetLabel() const { return label; }
  bool IsPlacing() const { return placing; }
  void SetPickedPoint(const float point[3]);

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnReserved1(void* argument) override;
  void OnReserved2(void* argument) override;

 private:
  void DropEditing();
  void UpdateVisibility();
  void LoadNotchValues();

  std::shared_ptr<xAbutmentNotchParams> params;
  std::shared_ptr<xPicker> picker;
  std::unique_ptr<xAbutmentNotch> preview;
  std::shared_ptr<x3DMeshRepresentation> representation;
  std::shared_ptr<xMeshLabel> handle;
  std::shared_ptr<xMeshLabelTransformWidget> transformTool;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  xAbutmentParametric* current = nullptr;
  xToothNumberLabel label;
  bool loading = false;
  bool placing = true;
  bool middlePressed = false;
  float pickedPoint[3] = {0.f, 0.f, 0.f};
};
