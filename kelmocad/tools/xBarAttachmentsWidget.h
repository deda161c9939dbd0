#pragma once
// xBarAttachmentsWidget: the tool that places the attachments of a bar (tool id 67).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xBarAttachmentsWidget : public xWidget {
 public:
  explicit xBarAttachmentsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bar Attachments"); }
};
