#pragma once
// xBoneGraftWidget: the tool that builds a bone graft (tool id 80).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xBoneGraftWidget : public xWidget {
 public:
  explicit xBoneGraftWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bone Graft"); }
};
