/*
 * Substitutes a stored pixel size, 60 by default, for one metric and leaves the rest to
 * QProxyStyle.
 */
#include "MyStyle.h"

MyStyle::MyStyle() : MyStyle(60) {}

MyStyle::MyStyle(int iconSize) : iconSize_(iconSize) {}

int MyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == QStyle::PM_SmallIconSize) return iconSize_;
  return QProxyStyle::pixelMetric(metric, option, widget);
}
