#pragma once
// xAddMeshLabelWidget: the tool that places one mesh label into the document; it ends itself after
// the placing click (tool id 22).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xAddMeshLabelParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xAddMeshLabelWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xAddMeshLabelWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Add Mesh Label"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), addMeshLabelParams.get()}}; }

 private:
  std::unique_ptr<xAddMeshLabelParams> addMeshLabelParams = std::make_unique<xAddMeshLabelParams>();
};
