#pragma once
// xMirrorSelectionWidget: the tool that mirrors the selected objects (tool id 21).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xMirrorSelectionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xMirrorSelectionWidget : public xWidget {
 public:
  xMirrorSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Mirror Selection"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), mirrorSelectionParams.get()}}; }

 private:
  std::unique_ptr<xMirrorSelectionParams> mirrorSelectionParams = std::make_unique<xMirrorSelectionParams>();
};
