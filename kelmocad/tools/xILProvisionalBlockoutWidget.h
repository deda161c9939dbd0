#pragma once
// xILProvisionalBlockoutWidget: the tool that blocks out the undercuts of an immediate-load
// provisional (tool id 68).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xILProvisionalBlockoutParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xILProvisionalBlockoutWidget : public xWidget {
 public:
  explicit xILProvisionalBlockoutWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("IL Provisional Blockout"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), ilProvisionalBlockoutParams.get()},
            {GetTitle(), modelationParams.get()}};
  }

 private:
  std::unique_ptr<xILProvisionalBlockoutParams> ilProvisionalBlockoutParams =
      std::make_unique<xILProvisionalBlockoutParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
};
