#pragma once
// xBoneGraftWidget: the tool that builds a bone graft (tool id 80).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xBoneGraftParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBoneGraftWidget : public xWidget {
 public:
  explicit xBoneGraftWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bone Graft"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), boneGraftParams.get()}}; }

 private:
  std::unique_ptr<xBoneGraftParams> boneGraftParams = std::make_unique<xBoneGraftParams>();
};
