#include "ErrorReporting.h"

#include "MessageBoxes.h"
#include "TSimpleLogger.h"

#include <QEvent>

void CatchException(const QString& message, const std::exception* error) noexcept {
  try {
    QString report = message;
    if (error) {
      report += '\n' + QString::fromUtf8(error->what());
    }
    GlobalLog("CatchException:" + report);
    ShowErrorMessage(report);
  } catch (...) {
    // Reporting an error must never raise another one inside a catch block.
  }
}

BusyAppFilter::~BusyAppFilter() = default;

bool BusyAppFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
      return true;
    default:
      return false;
  }
}
