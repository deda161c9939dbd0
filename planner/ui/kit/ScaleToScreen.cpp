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
  // Divided first, as the design sizes are stated: v / 1080 x height.
  if (axis == QLatin1String("W")) return qRound(v / 1920.0 * screen.width());
  if (axis == QLatin1String("H")) return qRound(v / 1080.0 * screen.height());
  return qRound(v);
}

namespace vl::kit {

int RoundHalfAway(double v) { return static_cast<int>(std::round(v)); }

}  // namespace vl::kit
