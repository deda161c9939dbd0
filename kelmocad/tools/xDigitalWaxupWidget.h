#pragma once
// xDigitalWaxupWidget: the tool that builds a digital wax-up (tool id 79).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xDigitalWaxupWidget : public xWidget {
 public:
  explicit xDigitalWaxupWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Digital Waxup"); }
};
