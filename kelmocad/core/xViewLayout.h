#pragma once
// xViewLayout: the frames of the CAD views (by view id) and their arrangement inside one
// rectangle of the planner's main window.  Twelve layout types (0 to 11) name the views shown
// and their places; a type above 11 shows nothing.  The arrangement waits until a viewport was
// given.  Scene objects and tools reach the views through it.
//
// The planner's panels lie over part of the viewport; the part they leave free is the free area.
// The 3D view alone (type 0) fills the whole viewport behind the panels, its scene centred in
// the free area; every other type is arranged inside the free area, so no slice view lies under
// a panel.  Whichever type shows, the 3D view's camera centres the scene in the free part of
// that view.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"

#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class vtkProp;
class vtkRenderer;
class x3DViewWidget;
class xFrameWidget;

class xViewLayout : public IxViewLayoutChangeEvent {
 public:
  // Frames for ids 0, 5, 1, 2 and 3 (in this order), all hidden.
  xViewLayout(int layoutType, QWidget* parent);
  ~xViewLayout() override;
  xViewLayout(const xViewLayout&) = delete;
  xViewLayout& operator=(const xViewLayout&) = delete;

  // A new frame for the id; an existing one is deleted and replaced.
  xFrameWidget* CreateView(int id, QWidget* parent);
  void RemoveView(int id);
  xViewWidget* GetView(int id) const;
  x3DViewWidget* Get3DView() const;
  // The frame of the id, or null.
  xFrameWidget* FindFrame(int id) const;
  vtkRenderer* FindRendererOfProp(vtkProp* prop) const;
  bool RemovePropFromAllViews(vtkProp* prop);
  void SetViewsLocked(bool locked, xViewWidget* view);
  void RenderViews(xViewWidget* view);
  void UpdateViews(bool resetCamera, xViewWidget* view);
  void SetViewsUpdatesEnabled(bool on);
  void SetLayoutType(int type, bool render, IxViewLayoutChangeEvent* sender);
  int GetLayoutType() const { return layoutType; }
  // The rectangle (x, y, x + width - 1, y + height - 1), then the arrangement.
  void SetViewport(int x, int y, int width, int height);
  // The viewport as (left, top, width, height); an empty rectangle until set.
  QRect GetViewport() const;
  // The part of the viewport the planner's panels leave free, (left, top, width, height) in the
  // viewport's coordinates; then the arrangement.  An empty rectangle forgets it (the viewport
  // is free).
  void SetFreeArea(const QRect& area);
  QRect GetFreeArea() const { return freeArea; }
  // The rectangle the views of a type are arranged in: the viewport for type 0, else the free
  // area within the viewport (the viewport while no free area was given or they do not meet).
  static QRect ArrangementArea(int type, const QRect& viewport, const QRect& freeArea);
  void ShowLayoutViews();

  static std::vector<int> GetLayoutViews(int type);
  static bool IsCurveLayout(int type);
  // The geometry each view of the type gets inside the viewport (x1, y1, x2, y2 inclusive,
  // returned as QRect with those corners); empty above 11.
  static std::map<int, QRect> Arrangement(int type, const QRect& viewport, int spacing);

  void OnLayoutChanged(IxViewLayoutChangeEvent*, const int&, const int&) override {}

 private:
  void Arrange();
  // The 3D view's camera centres the scene in the free area's part of that view (the whole view
  // where they do not meet); nothing before a free area was given.
  void CentreSceneInFreeArea();
  template <class F>
  void ForViews(xViewWidget* only, F&& apply);

  std::optional<QRect> viewport;
  QRect freeArea;
  std::map<int, std::unique_ptr<xFrameWidget>> frames;
  int layoutType;
};
