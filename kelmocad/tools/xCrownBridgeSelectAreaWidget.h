#pragma once
// xCrownBridgeSelectAreaWidget: the tool that selects an area of a crown-and-bridge reconstruction
// (tool ids 46-48).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeSelectAreaWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xCrownBridgeSelectAreaWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Select Area"); }
};
