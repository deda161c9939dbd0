#pragma once
// xMeshCutByBrushWidget ("Select Area", tool id 16; "Offset Areas", tool id 20 with the option
// "Offset"): the user paints an area on one mesh label with a round brush (Ctrl erases), may
// invert or reset it, and then cuts the area away or pushes it out or in by Offset.  The area is
// kept per vertex twice: "Hover" (selection state, the colour the tool's own actor shows) and
// "Distance" (signed distance to the brush dabs, negative inside); the mesh is clipped where
// Distance is 0, so the border follows the dab circles rather than the triangle edges.
// The target: the option "MeshLabel", else the first selected mesh label.
//
// @warning GUI thread only.

#include "xMeshCutByBrushParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>
#include <vector>

class vtkActor;
class vtkColorTransferFunction;
class vtkFloatArray;
class vtkIdList;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkUnsignedCharArray;
class xMeshLabel;
class xObject;
class xPicker;

class xMeshCutByBrushWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  static constexpr unsigned char kHoverOffset = 100;
  static constexpr float kBrushMargin = 2.0f;
  static constexpr float kTransitionWidth = 1.0f;

  xMeshCutByBrushWidget(xObject* params, bool undo);
  ~xMeshCutByBrushWidget() override;
  // True when the tool offsets instead of cutting (the property "Offset").
  bool IsOffset() const { return offset; }
  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshCutByBrushParams.get()}}; }
  xMeshCutByBrushParams* GetParams() const { return meshCutByBrushParams.get(); }
  xMeshLabel* GetTarget() const { return target; }
  void SetDoneCallback(std::function<void()> callback) { done = std::move(callback); }
  vtkUnsignedCharArray* GetHoverArray() const;
  vtkFloatArray* GetDistanceArray() const;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  // One brush event centred on the target's vertex `centre` (the picked vertex): clears the last
  // footprint, then paints (left held), erases (left held, Ctrl alone) or only shows the footprint.
  void Brush(vtkIdType centre, int modifiers);
  void SetLeftHeld(bool on) { leftHeld = on; }
  void InvertArea();
  void ResetArea();
  // Cuts the painted area away (or offsets it); records one undo group when the mesh changed,
  // then ends the tool.
  void ApplyCut();
  // Moves the area mesh by offset along its normals, the border fixed, the band of
  // kTransitionWidth (surface distance from the seeds) blending; |offset| * 100 steps.
  static void OffsetAreaTask(vtkPolyData* area, vtkIdList* seeds, float offset);

 private:
  void ClearHover() override;
  void RenderViews();
  void EndTool();

  std::function<void()> done;
  QString title;
  bool offset = false;
  std::unique_ptr<xMeshCutByBrushParams> meshCutByBrushParams = std::make_unique<xMeshCutByBrushParams>();
  xMeshLabel* target = nullptr;
  vtkSmartPointer<vtkColorTransferFunction> colours;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  std::unique_ptr<xPicker> picker;
  std::vector<float> brushDistances;
  vtkSmartPointer<vtkUnsignedCharArray> hover;
  vtkSmartPointer<vtkFloatArray> distance;
  bool leftHeld = false, rightHeld = false, middleHeld = false;
  int lastX = 0, lastY = 0;
  xViewWidget* lastView = nullptr;
};
