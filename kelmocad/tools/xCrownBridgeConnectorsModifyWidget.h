#pragma once
// xCrownBridgeConnectorsModifyWidget: the contour editor of the connectors tool's modify mode.
// For every enabled connector it shows the connector mesh and edits its three contours with curve
// editors: the contours on the first and the second crown, and the middle contour on the
// connector's middle plane ("Plane").  Every contour edit rebuilds that connector from its
// contours (xCrownConnector::BuildConnection).  Modes:
// - 0: the crown contours are edited;
// - 1 "Transfrom Middle Contours": the middle planes carry rings and move and turn; the middle
//   contour goes with its plane, and one undo puts plane and contour back together;
// - 2 "Edit Middle Contours": the middle contours are edited.
// Pressing a mode's action again goes back to mode 0.  With no button held the composite elects
// the sub-tool under the pointer (HitTest): in modes 0 and 2 among the active curve editors, in
// mode 1 among the planes' manipulators (the handle nearest to the camera); the press, the drag
// and the release go to the one elected.  A plane drag given up for the camera puts plane and
// contour back.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <map>
#include <memory>
#include <vector>

class x3DMeshRepresentation;
class xCrownBridgeConnectorsModifyParams;
class xCrownBridgeReconstruction;
class xCrownConnector;
class xCurveUndo;
class xCurveWidget;
class xMeshLabel;
class xMeshLabelTransformWidget;
class xPicker;

class xCrownBridgeConnectorsModifyWidget : public xWidget {
 public:
  // Both borrowed; the parameter object's DefineConnectors hook stays the connectors tool's.
  xCrownBridgeConnectorsModifyWidget(xCrownBridgeReconstruction* reconstruction,
                                     xCrownBridgeConnectorsModifyParams* params);
  ~xCrownBridgeConnectorsModifyWidget() override;

  // m, or 0 when m is the current mode.
  void SetMode(int m);
  int GetMode() const { return mode; }
  // Three per shown connector: first-crown, second-crown and middle contour.
  const std::vector<std::shared_ptr<xCurveWidget>>& GetCurveEditors() const { return curveEditors; }
  const std::vector<std::shared_ptr<xMeshLabelTransformWidget>>& GetTransformTools() const { return transformTools; }
  const std::vector<xCrownConnector*>& GetShownConnectors() const { return shown; }

  QString GetTitle() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // Modes 0 and 2: the active curve editors; mode 1: the transform tools.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  xPicker* CrownPicker(xMeshLabel* crown);
  void AddConnector(xCrownConnector* connector);

  xCrownBridgeConnectorsModifyParams* params;
  std::vector<xCrownConnector*> shown;
  std::vector<std::shared_ptr<xMeshLabelTransformWidget>> transformTools;
  std::vector<std::shared_ptr<xCurveWidget>> curveEditors;
  // Per transform tool: the middle contour's record in the running drag's group (owned by the
  // undo manager), null before the drag's first step.
  std::vector<xCurveUndo*> contourRecords;
  std::vector<std::unique_ptr<x3DMeshRepresentation>> previews;
  std::vector<xMeshLabel*> planes;
  std::unique_ptr<xPicker> planePicker;
  std::map<const xMeshLabel*, std::unique_ptr<xPicker>> crownPickers;
  int mode = 0;
};
