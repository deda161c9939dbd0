#include "TProgressSplash.h"

#include "ResourcePaths.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QColor kBackground(0x23, 0x25, 0x29);
const QColor kAccent(0xff, 0x8c, 0x3c);
constexpr int kBarHeight = 6;
constexpr int kMargin = 24;

// The splash picture, or a plain dark card of the same size when it is missing.
QPixmap SplashPixmap() {
  QPixmap pixmap(ResourceFolder() + "splash.png");
  if (pixmap.isNull()) {
    pixmap = QPixmap(600, 360);
    pixmap.fill(kBackground);
  }
  return pixmap;
}

// A window the user must see and answer: every dialog, and any other modal window.
bool IsDialogWindow(const QObject* object) {
  if (!object->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(object);
  return widget->isWindow() && (qobject_cast<const QDialog*>(widget) != nullptr || widget->isModal());
}

}  // namespace

TProgressSplash::TProgressSplash(const QString& text) : QSplashScreen(SplashPixmap()), text_(text) {
  // Every window's show passes here, so a box opened anywhere during the load is seen.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TProgressSplash::~TProgressSplash() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void TProgressSplash::SetProgress(double percent) {
  progress_ = qBound(0.0, percent, 100.0);
  Refresh();
}

void TProgressSplash::SetMessage(const QString& text) {
  text_ = text;
  Refresh();
}

void TProgressSplash::setValueSlot(QString text, double value) {
  if (!text.isEmpty()) {
    text_ = text;
  }
  SetProgress(value);
}

void TProgressSplash::Finish() {
  finished_ = true;
  steppedAside_ = false;
  close();
}

bool TProgressSplash::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this && !finished_ && isVisible() && IsDialogWindow(watched)) {
    steppedAside_ = true;
    hide();
  }
  return QSplashScreen::eventFilter(watched, event);
}

void TProgressSplash::Refresh() {
  if (finished_) return;
  if (steppedAside_) {
    if (QApplication::activeModalWidget() != nullptr) return;  // the box is still open
    steppedAside_ = false;
    show();
  }
  raise();
  repaint();
}

void TProgressSplash::drawContents(QPainter* painter) {
  const QRect area = rect();
  const int barTop = area.bottom() - kMargin - kBarHeight;
  const QRect track(kMargin, barTop, area.width() - 2 * kMargin, kBarHeight);
  painter->fillRect(track, QColor(255, 255, 255, 40));
  QRect done = track;
  done.setWidth(int(track.width() * progress_ / 100.0));
  painter->fillRect(done, kAccent);

  painter->setPen(Qt::white);
  const QRect textArea(kMargin, barTop - 28, track.width(), 22);
  painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text_);
}
