#pragma once
// xCrownBridgeConnectorsWidget: the connectors tool of a bridge (tool ids 55, 56).  The mode is
// the reconstruction's ConnectorsModify flag, so a project reopens in the mode it was left in.
// - Define mode (0): one editor per connector (three handles and a preview, see
//   xCrownBridgeConnectorWidget), active while its connector is enabled; one "Enabled" box per
//   connector switches it; "Apply Cross Section" rebuilds every connector with Width x Height.
//   Opening the tool rebuilds each connector with its own stored cross-section, and the sliders
//   start from the first connector's.
// - Modify mode (1): "Modify Connectors" enters it and "Define Connectors" leaves it; the contours
//   are edited by a new xCrownBridgeConnectorsModifyWidget each time the mode is entered.  Leaving
//   it rebuilds every connector from its connection points, each with its own cross-section.
// The pointer goes to every editor; with no button held the editor whose handle under the
// pointer is nearest to the camera wins the hover.
//
// @warning GUI thread only.

#include "xCheckboxParam.h"
#include "xCrownBridgeConnectorsModifyParams.h"
#include "xCrownBridgeConnectorsParams.h"
#include "xWidget.h"

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class xCrownBridgeConnectorWidget;
class xCrownBridgeConnectorsModifyWidget;
class xCrownBridgeReconstruction;
class xCrownConnector;
class xObject;

class xCrownBridgeConnectorsWidget : public xWidget {
 public:
  explicit xCrownBridgeConnectorsWidget(xObject* params);
  ~xCrownBridgeConnectorsWidget() override;

  QString GetTitle() const override { return QObject::tr("Connectors"); }
  // Define mode: "Connectors" (the cross-section), then the boxes under "Enabled" (the first) and
  // "Append"; modify mode: "Connectors" (the modify actions).
  ParameterList GetParameterObjects() const override;

  // A check box for the connector joining the objects named `left` and `right`: it starts at
  // `enabled` (set while no hook is installed, so none runs), is labelled "left-right", and the
  // user's choice goes to `apply`.
  xCheckboxParam* AddConnector(const QString& left, const QString& right, bool enabled,
                               std::function<void(bool)> apply);
  const std::vector<std::shared_ptr<xCheckboxParam>>& GetConnectorSwitches() const { return connectorSwitches; }

  void ApplyCrossSection();
  void ModifyConnectors();
  void DefineConnectors();
  int GetMode() const { return mode; }
  xCrownBridgeConnectorsParams* GetParams() const { return crownBridgeConnectorsParams.get(); }
  xCrownBridgeConnectorsModifyParams* GetModifyParams() const { return crownBridgeConnectorsModifyParams.get(); }
  // The editor of a connector in the define mode, else null.
  xCrownBridgeConnectorWidget* GetEditor(const xCrownConnector* connector) const;
  // The contour editor in the modify mode, else null.
  xCrownBridgeConnectorsModifyWidget* GetModifyEditor() const { return modifyEditor.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  // A contour gesture of the modify mode in progress gives way to the camera.
  bool OnCameraInteraction(xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  void SetUpMode(bool notify);
  void SetConnectorEnabled(xCrownConnector* connector, bool on);
  std::vector<xCrownBridgeConnectorWidget*> Editors() const;
  template <class Call>
  bool ForEachEditor(Call&& call) const;

  std::unique_ptr<xCrownBridgeConnectorsParams> crownBridgeConnectorsParams =
      std::make_unique<xCrownBridgeConnectorsParams>();
  std::unique_ptr<xCrownBridgeConnectorsModifyParams> crownBridgeConnectorsModifyParams =
      std::make_unique<xCrownBridgeConnectorsModifyParams>();
  std::vector<std::shared_ptr<xCheckboxParam>> connectorSwitches;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  std::unordered_map<const xCrownConnector*, std::shared_ptr<xCrownBridgeConnectorWidget>> editors;
  std::unique_ptr<xCrownBridgeConnectorsModifyWidget> modifyEditor;
  int mode = 0;
  bool middlePressed = false;
};
