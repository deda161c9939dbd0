#pragma once
// xCrownBridgeSelectAreaWidget: the area brush of a crown-and-bridge reconstruction (tool ids 46
// occlusal area on the antagonist, 47 approximal area on the model, 48 pontic area on the
// gingiva, else the model).  The marks are the reconstruction's own byte array of the area
// ("OcclusalArea", "ApproximalArea", "PonticArea": 0 or 1 per point), painted in place.
//
// The footprint is every point whose path along the mesh edges from the point under the pointer
// is at most half "Tool Size" (world units); it shows green while hovered.  A left drag marks it,
// Control with the left drag unmarks it; Shift with the wheel sizes the brush; "Reset Area"
// clears every mark.  While the tool lives the painted object is opaque and all others half
// transparent; at the end the reconstruction shows its step again.  No undo steps.
//
// A reconstruction without the object of the area builds no overlay and paints nothing.
//
// @warning GUI thread only.

#include "xCrownBridgeSelectAreaParams.h"
#include "xEdgeDistanceGather.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <memory>
#include <vector>

class vtkActor;
class vtkColorTransferFunction;
class vtkPolyDataMapper;
class vtkUnsignedCharArray;
class xCrownBridgeReconstruction;
class xMeshLabel;
class xObject;
class xPicker;

class xCrownBridgeSelectAreaWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  // Marks under the brush carry this offset until the next event.
  static constexpr unsigned char kHighlight = 100;

  explicit xCrownBridgeSelectAreaWidget(xObject* params);
  ~xCrownBridgeSelectAreaWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeSelectAreaParams.get()}}; }
  xCrownBridgeSelectAreaParams* GetParams() const { return crownBridgeSelectAreaParams.get(); }
  // The area's name and the object painted (null when the reconstruction has none).
  const QString& GetAreaName() const { return areaName; }
  xMeshLabel* GetAreaObject() const { return areaObject; }
  vtkActor* GetOverlayActor() const { return actor; }

  // Takes the brush offsets off the marks.
  void ClearBrushHighlight();
  void ResetArea();
  // The brush at the mesh point `seed`: hovering adds the offset to the footprint, a held left
  // button writes the mark (unmarking with modifier code 3).
  void BrushAt(vtkIdType seed, int modifiers);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  vtkUnsignedCharArray* Marks() const;
  void RenderViews() const;

  std::unique_ptr<xCrownBridgeSelectAreaParams> crownBridgeSelectAreaParams =
      std::make_unique<xCrownBridgeSelectAreaParams>();
  QString title;
  QString areaName;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  xMeshLabel* areaObject = nullptr;
  std::unique_ptr<xPicker> picker;
  vtkSmartPointer<vtkColorTransferFunction> colours;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  xEdgeDistanceGather gather;
  std::vector<vtkIdType> footprint;
  bool middlePressed = false;
};
