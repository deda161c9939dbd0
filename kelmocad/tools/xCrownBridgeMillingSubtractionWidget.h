#pragma once
// xCrownBridgeMillingSubtractionWidget: the tool that subtracts the milling tool's reach from
// crowns (tool id 59).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeMillingSubtractionParams.h"
#include "xParamChange.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeMillingSubtractionWidget : public xWidget {
 public:
  // Its two direction buttons switch its mode (one of them on).
  xCrownBridgeMillingSubtractionWidget(xObject* params, bool undo) : xWidget(undo) {
    (void)params;
    using P = xCrownBridgeMillingSubtractionParams;
    P& p = *crownBridgeMillingSubtractionParams;
    xInstallModeSwitch(p, {{&p.Vertical, &P::NotifyVerticalStateChanged}, {&p.Horizontal, &P::NotifyHorizontalStateChanged}});
  }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Milling Subtraction"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeMillingSubtractionParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeMillingSubtractionParams> crownBridgeMillingSubtractionParams =
      std::make_unique<xCrownBridgeMillingSubtractionParams>();
};
