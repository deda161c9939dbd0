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
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (!screens.isEmpty() && screens.first() != nullptr) return screens.first()->geometry().size();
  return QSize(1920, 1080);
}

void SetPrimaryScreenSizeOverride(const QSize& size) { ScreenSizeOverride() = size; }

int ScaleToScreen(double v, const QString& axis) {
  const QSize screen = PrimaryScreenSize();
  // Multiplied first: for whole design sizes the quotient is exact, so a half stays a half.
  if (axis == QLatin1String("W")) return qRound(v * screen.width() / 1920.0);
  if (axis == QLatin1String("H")) return qRound(v * screen.height() / 1080.0);
  return qRound(v);
}

namespace vl::kit {

int RoundHalfAway(double v) { return static_cast<int>(std::round(v)); }

}  // namespace vl::kit
