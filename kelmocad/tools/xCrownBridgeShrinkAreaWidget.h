#pragma once
// xCrownBridgeShrinkAreaWidget: the brush that paints the shrink areas of one or more shrinks
// (crown or waxup shrinks) ("ShrinkAreas": 0 ordinary, 1 no shrink, 2 custom shrink per point of the shrink's
// source mesh), the sub-tool the shrinking tools open for their area actions.  Its bag names the
// shrinks ("NumberOfShrinks", "Shrink_0", ...: addresses of their xBaseShrink parts), the mark a stroke writes ("AreaType"
// 1 or 2) and optionally the title ("Label").
//
// Each shrink's source mesh is shown coloured by its marks (red no shrink, brown custom, green
// under the brush).  The footprint is every point whose path along the mesh edges from the point
// under the pointer is at most half "Tool Size"; a left drag writes the area type into it,
// Control with the left drag clears it; Shift with the wheel sizes the brush.  "Reset Area"
// clears every shrink's marks, skipping a shrink that has none.  No undo steps.
//
// @warning GUI thread only.

#include "xCrownBridgeShrinkAreaParams.h"
#include "xEdgeDistanceGather.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <memory>
#include <vector>

class vtkActor;
class vtkColorTransferFunction;
class vtkPolyDataMapper;
class vtkUnsignedCharArray;
class xBaseShrink;
class xMeshLabel;
class xObject;
class xPicker;

class xCrownBridgeShrinkAreaWidget : public xWidget {
 public:
  // Marks under the brush carry this offset until the next event.
  static constexpr unsigned char kHighlight = 100;

  xCrownBridgeShrinkAreaWidget(xObject* params, bool undo);
  ~xCrownBridgeShrinkAreaWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeShrinkAreaParams.get()}}; }
  xCrownBridgeShrinkAreaParams* GetParams() const { return crownBridgeShrinkAreaParams.get(); }
  int GetAreaType() const { return areaType; }
  size_t GetNumberOfShrinks() const { return items.size(); }
  xBaseShrink* GetShrink(size_t i) const { return items[i].shrink; }
  vtkActor* GetActor(size_t i) const;

  // Takes the brush offsets off every shrink's marks.
  void ClearBrushHighlight();
  void ResetArea();
  // The brush at point `seed` of shrink i's source mesh (see the file comment).
  void BrushAt(size_t i, vtkIdType seed, int modifiers);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char*, int, xViewWidget*) override { return false; }
  bool OnKeyRelease(const char*, int, xViewWidget*) override { return false; }
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  struct Item {
    xBaseShrink* shrink = nullptr;
    std::unique_ptr<xMeshLabel> label;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
    // Built on the first brush event over this shrink, then reused.
    std::unique_ptr<xEdgeDistanceGather> gather;
  };
  // The marks shown on shrink i's mesh (the shrink's own array), null without them.
  vtkUnsignedCharArray* Marks(size_t i) const;
  void RenderViews() const;

  vtkSmartPointer<vtkColorTransferFunction> colours;
  QString title;
  std::unique_ptr<xCrownBridgeShrinkAreaParams> crownBridgeShrinkAreaParams =
      std::make_unique<xCrownBridgeShrinkAreaParams>();
  std::vector<Item> items;
  std::unique_ptr<xPicker> picker;
  int areaType = 1;
  std::vector<vtkIdType> footprint;
  bool middlePressed = false;
};
