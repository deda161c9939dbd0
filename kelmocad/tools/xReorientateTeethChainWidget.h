#pragma once
// xReorientateTeethChainWidget: the tool that turns a chain of library teeth about its arch
// ("TeethChain") (tool id 3).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xReorientateTeethChainWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xReorientateTeethChainWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Reorientate Teeth Chain"); }
};
