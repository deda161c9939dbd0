#pragma once
// xAbutmentNotchWidget: the tool that places the notch of an abutment (tool id 72).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xAbutmentNotchWidget : public xWidget {
 public:
  explicit xAbutmentNotchWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Abutment Notch"); }
};
