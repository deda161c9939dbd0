#pragma once
// xTransformObjectsByTypeWidget: the tool that moves every object of one kind ("ObjectType") (tool
// id 4).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xTransformObjectsByTypeWidget : public xWidget {
 public:
  explicit xTransformObjectsByTypeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Transform Objects By Type"); }
};
