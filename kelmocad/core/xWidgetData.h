#pragma once
// xWidgetData: persistent data of a tool that survives tool switches (kept by the input mode
// under the tool id and saved with the project).  The base holds nothing: it reads nothing
// (false: a derived record must read its own data) and writes nothing.

#include "xSerialize.h"

class xWidgetData : public xSerialize {
 public:
  bool ReadData(const QDomElement&, xLoadProject*) override { return false; }
  QDomElement WriteData(QDomDocument&, QDomElement& parent, xSaveProject*) override { return parent; }
};
