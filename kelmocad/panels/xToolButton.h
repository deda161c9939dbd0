#pragma once
// xToolButton: one button of an xToolButtons group: the button (owned by the panel's widget
// tree), its tool id and the argument object lent to every tool started from it (owned by the
// entry, so a tool that changes the argument changes it for later clicks too).

#include "xObject.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

struct xToolButton {
  xToolButton(QAbstractButton* button, int toolId, std::unique_ptr<xObject> argument)
      : button(button), toolId(toolId), argument(std::move(argument)) {}

  QPointer<QAbstractButton> button;
  int toolId;
  std::unique_ptr<xObject> argument;
};
