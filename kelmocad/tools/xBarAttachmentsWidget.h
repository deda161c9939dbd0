#pragma once
// xBarAttachmentsWidget: the tool that places the attachments of a bar (tool id 67).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xBarAttachmentsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBarAttachmentsWidget : public xWidget {
 public:
  explicit xBarAttachmentsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bar Attachments"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), barAttachmentsParams.get()}}; }

 private:
  std::unique_ptr<xBarAttachmentsParams> barAttachmentsParams = std::make_unique<xBarAttachmentsParams>();
};
