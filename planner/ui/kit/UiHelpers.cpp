#include "UiHelpers.h"

#include "TSimpleLogger.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>

namespace {

bool& TimeLogOn() {
  static bool on = true;
  return on;
}

}  // namespace

QString FormatNumber(const QString& /*pattern*/, double value) { return QString::number(value, 'g', 6); }

void SetOverrideCursorShape(Qt::CursorShape shape) {
  QApplication::restoreOverrideCursor();
  QApplication::setOverrideCursor(QCursor(shape));
}

void UpdateProgressBar(QProgressBar* bar, int step) {
  if (bar == nullptr) return;
  bar->setValue(bar->value() + step);
  bar->repaint();
}

void WriteTimeLog(const QString& text) {
  // The text log stamps the time itself; a trace file of its own would grow without bound.
  if (TimeLogOn()) GlobalLog(QStringLiteral("TimeLog   ") + text);
}

void SetTimeLogEnabled(bool on) { TimeLogOn() = on; }
