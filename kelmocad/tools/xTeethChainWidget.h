#pragma once
// xTeethChainWidget: the tool that edits a chain of library teeth ("TeethChain") (tool id 7).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xTeethChainParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xTeethChainWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xTeethChainWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Teeth Chain"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), teethChainParams.get()}}; }

 private:
  std::unique_ptr<xTeethChainParams> teethChainParams = std::make_unique<xTeethChainParams>();
};
