#pragma once
// xAbutmentNotchWidget: the tool that places the notch of an abutment (tool id 72).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xAbutmentNotchParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xAbutmentNotchWidget : public xWidget {
 public:
  explicit xAbutmentNotchWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Abutment Notch"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), abutmentNotchParams.get()}}; }

 private:
  std::unique_ptr<xAbutmentNotchParams> abutmentNotchParams = std::make_unique<xAbutmentNotchParams>();
};
