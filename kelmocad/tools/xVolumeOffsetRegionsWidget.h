#pragma once
// xVolumeOffsetRegionsWidget: paints region marks ("OffsetRegions" of a volume label's surface:
// 0 unmarked, 1 offset region, 2 stop region) with a spherical brush (tool ids 40 and 41).
// Tool 40 paints 1, tool 41 paints 2; with Shift (modifier code 1) both erase.  A translucent
// patch of the surface under the pointer shows the brush's reach, fading from centre to rim.
// Every stroke (press to release) is one undo step "Use Region Tool" owned by the painted label;
// Shift with the wheel changes the brush diameter.

#include "xToolClassDefaults.h"
#include "xVolumeOffsetRegionsParams.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <array>
#include <memory>

class vtkActor;
class vtkLookupTable;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkTransform;
class xVisualObject;
class xVolumeLabel;

class xVolumeOffsetRegionsWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the first colour is the patch's.
  static inline xToolClassDefaults classDefaults;
  // The class-wide paint kind (false offset, true stop), set by the factory just before it builds
  // the tool.
  static inline bool variant = false;

  explicit xVolumeOffsetRegionsWidget(bool undo);
  ~xVolumeOffsetRegionsWidget() override;

  bool GetVariant() const { return flag; }
  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  // A press paints its first dab at once, so a click without motion marks the surface too.
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void Hide() override;

  xVolumeOffsetRegionsParams* GetParams() const { return params.get(); }
  // The painted label while the pointer is over it, else null.
  xVolumeLabel* GetTarget() const;
  bool IsStrokeActive() const { return strokeActive; }
  vtkPolyData* GetPatchMesh() const;
  vtkActor* GetPatchActor() const;
  vtkLookupTable* GetLookupTable() const;
  // The paint value of a dab with the modifier code.
  int PaintValue(int modifiers) const { return modifiers == 1 ? 0 : (flag ? 2 : 1); }

 private:
  bool Paint(int modifiers);
  bool Hover();
  void RefreshPatch();
  void HidePatch();
  void ShowPatch();
  static void Render();

  bool flag;
  std::unique_ptr<xVolumeOffsetRegionsParams> params = std::make_unique<xVolumeOffsetRegionsParams>();
  // The label is held weakly: it may leave the document between two events.
  std::weak_ptr<xVisualObject> target;
  int targetIndex = -1;
  bool strokeActive = false;
  std::array<double, 3> brushPoint{};
  vtkSmartPointer<vtkPolyData> patchMesh;
  vtkSmartPointer<vtkTransform> patchTransform;
  vtkSmartPointer<vtkLookupTable> lookupTable;
  vtkSmartPointer<vtkPolyDataMapper> patchMapper;
  vtkSmartPointer<vtkActor> patchActor;
};
