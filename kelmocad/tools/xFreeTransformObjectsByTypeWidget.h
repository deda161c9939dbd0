#pragma once
// xFreeTransformObjectsByTypeWidget: the tool that moves every object of one kind freely
// ("ObjectType") (tool id 5).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xFreeTransformObjectsByTypeWidget : public xWidget {
 public:
  explicit xFreeTransformObjectsByTypeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Free Transform Objects By Type"); }
};
