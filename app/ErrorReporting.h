#pragma once
// Reporting of caught exceptions, and the input-swallowing filter used around blocking calls.

#include <QObject>
#include <QString>
#include <exception>

// Logs "CatchException:" + report to the global log (when one exists) and shows the report with
// ShowErrorMessage.  The report is the message, plus a line end and the exception's text when
// one is given.  Never throws.
void CatchException(const QString& message, const std::exception* error = nullptr) noexcept;

// Swallows user input (presses, double clicks, moves, keys, enter, drag and drop, hover) while
// installed on the application; releases, wheel, paint, timers and close events pass.
class BusyAppFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~BusyAppFilter() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
