#pragma once
// xFreeTransformObjectsByTypeWidget: the placement tool that grabs meshes of one kind directly,
// without a handle (tool id 5, "Modify Tooth Placement", or the caller's "Label"); the crown-and-
// bridge teeth placement shows it first, on the crowns.  A left drag on a mesh of "ObjectType"
// moves it (freely, horizontally or only in height), turns it about its centre on a trackball
// (Ctrl, or "Rotate Teeth") or scales it from its centre (Shift uniformly, Ctrl+Shift stretching
// along the pointer, or "Scale Teeth"), as the panel's mode and direction buttons choose.  Each
// drag is one undo group "Transform".  "Move All Teeth Together" makes the drag act on every mesh
// of the kind; with a "TeethChain" it hands the input to the chain move tool instead.
//
// A scale drag measures its factor against the drag's start, so moving back restores the size.
// The factor is the change of the pointer's distance from the centre over a lever of at least half
// the mesh's radius (the radius being half its bounding diagonal): a press towards the rim scales by the plain
// distance ratio (the grabbed point follows the pointer), a press near the centre cannot turn a
// small drag into a huge factor.
//
// The buttons' tooltips name the modifiers and the camera's button (the right one: a left drag
// is the tool's).  A vertical move in a view looking along the vertical cannot follow the
// pointer, so while "Move Teeth" and "Vertical" are chosen in such a view the direction group
// carries a hint line (xParamHints.h) saying to turn the view; it is checked when either choice
// changes, when a drag starts and when a right drag (a camera turn) ends.
//
// @warning GUI thread only.

#include "xFreeTransformPlacementDirectionParams.h"
#include "xFreeTransformPlacementOptionsParams.h"
#include "xFreeTransformPlacementParams.h"
#include "xWidget.h"

#include <vtkLeaderActor2D.h>
#include <vtkSmartPointer.h>

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class xMeshLabel;
class xObject;
class xPicker;
class xTeethChain;
class xTransformTeethChainWidget;

class xFreeTransformObjectsByTypeWidget : public xWidget {
 public:
  // params carries "ObjectType" (required; the factory checks it), an optional "Label" and an
  // optional "TeethChain".
  explicit xFreeTransformObjectsByTypeWidget(xObject* params);
  ~xFreeTransformObjectsByTypeWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override;
  xFreeTransformPlacementParams* GetPlacementParams() const { return placementParams.get(); }
  xFreeTransformPlacementDirectionParams* GetDirectionParams() const { return directionParams.get(); }
  xFreeTransformPlacementOptionsParams* GetOptionsParams() const { return optionsParams.get(); }

  // 0 move, 1 rotate, 2 scale.
  int GetMode() const { return mode; }
  // 0 freely, 1 horizontal, 2 vertical.
  int GetDirection() const { return direction; }
  bool IsAllTogether() const { return allTogether; }
  xTransformTeethChainWidget* GetChainTool() const { return chainTool.get(); }
  xMeshLabel* GetGrabbedLabel() const { return grabbed.data(); }
  vtkLeaderActor2D* GetLeaderLine() const { return leaderLine; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget*) override { return false; }
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // The chain move tool, while "Move All Teeth Together" runs it, gets every event.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void SetMode(int value);
  void SetDirection(int value);
  void RefreshModeStates();
  void RefreshDirectionStates();
  void RefreshOption();
  // The direction group's hint for `view` (the 3D view of the layout when null); a change is
  // reported as a tool state change so that the panel shows it.
  void RefreshVerticalHint(xViewWidget* view);
  std::vector<xMeshLabel*> AffectedLabels() const;
  bool Drag(int x, int y, int modifiers, xViewWidget* view);
  void Move(const double current[3], const std::vector<xMeshLabel*>& labels);
  void Rotate(const double current[3], xViewWidget* view, const std::vector<xMeshLabel*>& labels);
  void Scale(const double current[3], int modifiers, xViewWidget* view, const std::vector<xMeshLabel*>& labels);
  void ShowLeaderLine(const double from[3], const double to[3], xViewWidget* view);
  bool HideLeaderLine();

  QString title;
  std::unique_ptr<xFreeTransformPlacementParams> placementParams;
  std::unique_ptr<xFreeTransformPlacementOptionsParams> optionsParams;
  std::unique_ptr<xFreeTransformPlacementDirectionParams> directionParams;
  std::shared_ptr<xTransformTeethChainWidget> chainTool;
  std::unique_ptr<xPicker> picker;
  int mode = 0;
  int direction = 0;
  bool allTogether = false;
  bool middleDown = false;
  xTeethChain* teethChain = nullptr;
  // The meshes of the kind when the tool started; held weakly, the document owns them.
  std::vector<QPointer<xMeshLabel>> labelsOfKind;
  QPointer<xMeshLabel> grabbed;
  vtkSmartPointer<vtkLeaderActor2D> leaderLine;
  double lastPoint[3] = {0, 0, 0};
  double startPoint[3] = {0, 0, 0};
  double startCentre[3] = {0, 0, 0};
  // The distance a scale drag divides by: the press's distance from the centre, at least half the radius.
  double scaleLever = 0;
  double viewDirection[3] = {0, 0, 1};
  bool dragStarted = false;
};
