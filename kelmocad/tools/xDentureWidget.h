#pragma once
// xDentureWidget: the tool that builds a denture (tool id 78).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xDentureBaseParams.h"
#include "xDentureBlockoutParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xDentureWidget : public xWidget {
 public:
  explicit xDentureWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Denture"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), dentureBlockoutParams.get()},
            {GetTitle(), dentureBaseParams.get()}};
  }

 private:
  std::unique_ptr<xDentureBlockoutParams> dentureBlockoutParams = std::make_unique<xDentureBlockoutParams>();
  std::unique_ptr<xDentureBaseParams> dentureBaseParams = std::make_unique<xDentureBaseParams>();
};
