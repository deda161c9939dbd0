#include "ScaleToScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

QSize& ScreenSizeOverride() {
  static QSize size;
  return size;
}

}  // namespace

QSize PrimaryScreenSize() {
  if (!ScreenSizeOverride().isEmpty()) return ScreenSizeOverride();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
  return QSize(1920, 1080);
}

void SetPrimaryScreenSizeOverride(const QSize& size) { ScreenSizeOverride() = size; }

int ScaleToScreen(double v, const QString& axis) {
  const QSize screen = PrimaryScreenSize();
  if (axis == QLatin1String("W")) return vl::kit::RoundHalfAway(v * screen.width() / 1920.0);
  if (axis == QLatin1String("H")) return vl::kit::RoundHalfAway(v * screen.height() / 1080.0);
  return vl::kit::RoundHalfAway(v);
}

namespace vl::kit {

int RoundHalfAway(double v) { return static_cast<int>(std::round(v)); }

}  // namespace vl::kit
