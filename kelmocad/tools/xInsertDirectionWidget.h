#pragma once
// xInsertDirectionWidget: the insertion-direction arrow of one mesh object.  The arrow stands on
// a fixed base beside the object (on the far side of its bounding box, or at its stored undercut
// origin) and its tip shows the object's UndercutDir.  The user drags the head with the left
// button, which turns the arrow about the base; "Set Insert Direction From View" turns it towards
// the viewer.  Every applied change is written straight into the object's UndercutDir, refreshes
// the undercut preview (when the widget has one) and is one "Change Insert Direction" undo step
// whose undo and redo swap the arrow's ends.
//
// With the show-preview flag the object is drawn through its undercut preview (the areas hidden
// from the direction dark) instead of its own actor while the widget lives.  During a drag only
// the arrow moves (and the change callback runs); the object, the preview and the history are
// updated once, at the release.  Used on its own by the undercut and blockout tools, as the
// sub-tools of xCrownBridgeInsertDirectionsWidget and as the extrusion arrow of the boundary
// extrusion (a free arrow that leaves the object's UndercutDir alone).
//
// @warning GUI thread only.  The object must outlive the widget.

#include "xInsertDirectionParams.h"
#include "xWidget.h"

#include <functional>
#include <memory>

class x3DArrowRepresentation;
class xInsertDirectionWidgetUndo;
class xPicker;
class xUndercutPreview;
class xVisualObject;

class xInsertDirectionWidget : public xWidget {
 public:
  // The margin by which the object's bounding box is enlarged to place the arrow.
  static constexpr double kPlacementMargin = 5.0;
  static constexpr const char* kUndoName = "Change Insert Direction";

  // showPreview: keep an undercut preview of the object along the direction; previewColor: the
  // preview takes the object's colour; overlay: arrow (and preview) in the overlay renderer;
  // headScale and size shape the arrow (the head is 0.1 x size x headScale long).
  xInsertDirectionWidget(xVisualObject* object, bool showPreview, bool flip, bool previewColor, bool overlay,
                         float headScale, float size);
  // A free arrow of a direction that is not the object's insertion direction: it stands on the
  // given base, its tip length along the given direction (both world); no preview, and changes
  // reach only the change callback, never the object's UndercutDir.
  xInsertDirectionWidget(xVisualObject* object, const double base[3], const double direction[3], double length,
                         bool flip, bool overlay, float headScale, float size);
  ~xInsertDirectionWidget() override;

  // Turns the arrow towards the viewer of the document's 3D view (away with flip); one undo step,
  // or one record of the undo group that is open.  Nothing without a 3D view.
  void SetDirectionFromView(bool render);
  // Back to the direction the object had when the widget was built, at the stored length.
  void ResetDirection(bool withUndo);
  // The mouse over the arrow's head: offers the camera distance of the hit to the record (the
  // nearest head wins, the later one on ties).  False outside the 3D view or beside the arrow.
  bool HoverTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record);
  // Exchanges the arrow's ends with the given ones and applies the new direction (the undo
  // record's swap).
  void SwapEnds(double base[3], double tip[3]);

  const double* GetDirection() const { return direction; }
  const double* GetBase() const { return base; }
  const double* GetTip() const { return tip; }
  double GetLength() const { return length; }
  bool IsHovered() const { return hovered; }
  bool IsDragging() const { return dragging; }
  xVisualObject* GetObject() const { return object; }
  xUndercutPreview* GetUndercutPreview() const { return preview.get(); }
  x3DArrowRepresentation* GetArrow() const { return arrow.get(); }
  xInsertDirectionParams* GetParams() const { return params.get(); }

  // Called after every applied change and at each step of a drag; empty unless the owner sets it.
  std::function<void()> OnDirectionChanged;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override {
    return HoverTest(x, y, modifiers, view, record);
  }
  void Hide() override;
  void Show() override;
  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{title, params.get()}}; }
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  void UpdateArrow();
  // The common tail of every change: preview, UndercutDir, change callback.
  void ApplyDirection();
  // The point where the view ray through (x, y) meets the plane through `through` across it.
  static bool RayPointOnPlane(xViewWidget* view, int x, int y, const double through[3], double out[3]);

  xVisualObject* object;
  std::unique_ptr<xInsertDirectionParams> params;
  QString title;
  double base[3] = {0, 0, 0};
  double tip[3] = {0, 0, 0};
  double length = 0.0;
  double direction[3] = {0, 0, 0};
  double initialDirection[3] = {0, 0, 0};
  std::unique_ptr<xInsertDirectionWidgetUndo> pendingUndo;
  std::unique_ptr<xPicker> picker;
  std::unique_ptr<x3DArrowRepresentation> arrow;
  std::unique_ptr<xUndercutPreview> preview;
  bool showPreview;
  bool flip;
  bool overlay;
  bool writesObject = true;
  bool hovered = false;
  bool dragging = false;
  bool middleDown = false;
  double dragAnchor[3] = {0, 0, 0};
};

// The arrow's ends for an object (the mesh objects' arrow placement): the direction is taken into
// the object's frame; from the origin (the object's UndercutOrigin when it has one, else the
// centre of its bounding box) the line along the direction is clipped by the box enlarged by
// `margin`: the exit on the +direction side is the tip, the exit on the other side the base (a
// stored origin is the base itself); both are returned in world coordinates.  A zero direction
// gives base = tip = origin.
void ComputeInsertArrowEnds(const xVisualObject& object, const double direction[3], double margin, double base[3],
                            double tip[3]);
