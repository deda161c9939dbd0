#pragma once
// xCrownBridgeConnectorsWidget: the tool that edits the connectors of a bridge (tool ids 55, 56).
// So far the least tool: it takes no input yet, and owns its parameter objects: the connectors'
// cross-section and modifying actions, and one check box per connector (AddConnector).

#include "xCheckboxParam.h"
#include "xCrownBridgeConnectorsModifyParams.h"
#include "xCrownBridgeConnectorsParams.h"
#include "xWidget.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class xObject;

class xCrownBridgeConnectorsWidget : public xWidget {
 public:
  explicit xCrownBridgeConnectorsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Connectors"); }

  // The parameter objects with their titles: the two of the tool, then the connectors' check
  // boxes in the order they were added.
  ParameterList GetParameterObjects() const override;

  // A check box for the connector joining the objects named `left` and `right`: it starts at
  // `enabled` (set while no hook is installed, so none runs), is labelled "left-right", and the
  // user's choice goes to `apply`.
  xCheckboxParam* AddConnector(const QString& left, const QString& right, bool enabled,
                               std::function<void(bool)> apply);
  const std::vector<std::shared_ptr<xCheckboxParam>>& GetConnectorSwitches() const { return connectorSwitches; }

 private:
  std::unique_ptr<xCrownBridgeConnectorsParams> crownBridgeConnectorsParams =
      std::make_unique<xCrownBridgeConnectorsParams>();
  std::unique_ptr<xCrownBridgeConnectorsModifyParams> crownBridgeConnectorsModifyParams =
      std::make_unique<xCrownBridgeConnectorsModifyParams>();
  std::vector<std::shared_ptr<xCheckboxParam>> connectorSwitches;
};
