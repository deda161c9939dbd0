/*
 * Paints a splash card with a title and a progress bar while files load, and gets out of the way
 * of dialogs. An application-wide event filter hides the card when a dialog or modal window shows.
 * The next SetProgress after the modal box has closed brings it back. SetTitle and SetMessage only
 * store text; the repaint comes with SetProgress. After Finish the card neither returns nor
 * repaints.
 */
#include "TProgressSplash.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// A window the user must see and answer: every dialog, and any other modal window.
bool IsDialogWindow(const QObject* object) {
  // The filter sees events of every object, so the widget test must precede the static cast.
  if (!object->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(object);
  return widget->isWindow() && (qobject_cast<const QDialog*>(widget) != nullptr || widget->isModal());
}

}  // namespace

TProgressSplash::TProgressSplash(const QString& title) : QSplashScreen(QPixmap()), title(title) {
  QPixmap card(kWidth, kHeight);
  card.fill(Qt::gray);
  setPixmap(card);
  setMask(card.mask());
  // Every window's show passes here, so a box opened anywhere during the load is seen.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TProgressSplash::~TProgressSplash() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void TProgressSplash::SetTitle(const QString& text) {
  RaiseUnlessAside();
  title = text;
}

void TProgressSplash::SetMessage(const QString& text) { message = text; }

void TProgressSplash::SetProgress(int percent) {
  progress = percent;
  Refresh();
}

void TProgressSplash::setValueSlot(QString /*title*/, double value) {
  SetTitle(QCoreApplication::translate("TProgressSplash", "Loading files..."));
  // Rounded down: 42.9 shows as 42.
  SetProgress(static_cast<int>(std::floor(value)));
}

void TProgressSplash::Finish() {
  // Set before closing, so that a late progress report cannot raise the card again.
  finished_ = true;
  steppedAside_ = false;
  close();
}

// A card 400 wide at 25 percent gives 100; 130 percent is held at 400 and a negative percent at 0.
// The inner max keeps the clamp bounds in order for a negative width.
int TProgressSplash::BarWidth(int cardWidth, int percent) {
  const int width = static_cast<int>(cardWidth / 100.0 * percent);
  return std::clamp(width, 0, std::max(cardWidth, 0));
}

bool TProgressSplash::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this && !finished_ && isVisible() && IsDialogWindow(watched)) {
    steppedAside_ = true;
    hide();
  }
  return QSplashScreen::eventFilter(watched, event);
}

void TProgressSplash::RaiseUnlessAside() {
  if (!finished_ && !steppedAside_) raise();
}

void TProgressSplash::Refresh() {
  if (finished_) return;
  if (steppedAside_) {
    if (QApplication::activeModalWidget() != nullptr) return;  // the box is still open
    steppedAside_ = false;
    show();
  }
  raise();
  // Paints at once, because a busy load may not return to the event loop.
  repaint();
}

void TProgressSplash::drawContents(QPainter* painter) {
  const int w = width();
  const int h = height();
  QFont font = QApplication::font();
  font.setWeight(QFont::Bold);
  painter->setFont(font);
  painter->setBrush(Qt::transparent);
  painter->setPen(Qt::white);

  painter->drawText(QRect(0, 0, w, kTitleHeight), Qt::AlignHCenter | Qt::AlignVCenter, title);
  painter->drawLine(0, kBarTop - 1, w, kBarTop - 1);
  painter->drawRect(0, 0, w, h);

  painter->fillRect(QRect(0, kBarTop, BarWidth(w, progress), h - kBarTop), barColor);
  // A message replaces the percentage; with none, 42 shows as "42%".
  const QString text = message.isEmpty() ? QString::number(progress) + "%" : message;
  painter->drawText(QRect(0, kBarTop, w, h - kBarTop), Qt::AlignHCenter | Qt::AlignVCenter, text);
}
