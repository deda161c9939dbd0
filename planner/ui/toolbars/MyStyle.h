#pragma once
// MyStyle: a proxy style that fixes the icon size of the menus it is installed on, so the main
// toolbar's View Mode menu and the view toolbars' menus show their layout pictures large.
//
// Only PM_SmallIconSize (the size menus draw their item icons at) is changed; every other metric
// comes from the base style.  Lives on the GUI thread; a menu does not own its style, so the
// installer keeps the style alive (usually as a child of the menu).

#include <QProxyStyle>

class MyStyle : public QProxyStyle {
  Q_OBJECT
 public:
  MyStyle();
  explicit MyStyle(int iconSize);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

  int IconSize() const { return iconSize_; }

 private:
  int iconSize_ = 60;
};
