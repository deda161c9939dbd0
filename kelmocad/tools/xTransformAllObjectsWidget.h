#pragma once
// xTransformAllObjectsWidget: the tool that moves all objects of the document together (tool id
// 6); with no object in the document it has nothing to do and ends itself at once.
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xTransformAllObjectsWidget : public xWidget {
 public:
  xTransformAllObjectsWidget();

  QString GetTitle() const override { return QObject::tr("Transform All Objects"); }
};
