#pragma once
// xDigitalWaxupWidget: the tool that builds a digital wax-up (tool id 79).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xDentureBaseParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xDigitalWaxupWidget : public xWidget {
 public:
  explicit xDigitalWaxupWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Digital Waxup"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), dentureBaseParams.get()}}; }

 private:
  std::unique_ptr<xDentureBaseParams> dentureBaseParams = std::make_unique<xDentureBaseParams>();
};
