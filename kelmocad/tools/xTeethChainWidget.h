#pragma once
// xTeethChainWidget: the tool that edits a chain of library teeth ("TeethChain") (tool id 7).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xTeethChainWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xTeethChainWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Teeth Chain"); }
};
