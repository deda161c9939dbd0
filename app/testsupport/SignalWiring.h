#pragma once
// Checks of the connections Qt makes by name: the slots a generated form's set-up connects by
// object and signal name (on_<object>_<signal>) and the warnings Qt writes for a connection
// whose signal or slot does not exist.  The code connects with member pointers, which the
// compiler checks; these catch what remains named.

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

class QObject;

namespace vltest {

// The host's on_<object>_<signal>(...) slots that no object of the host's tree (the host
// included) answers with a signal of that name taking at least the slot's arguments: exactly
// the slots Qt's connection by name would leave unconnected.
QStringList UnresolvedAutoConnections(const QObject* host);

// Records, for its life, every Qt warning about a connection whose end does not resolve
// ("QObject::connect: No such slot ...", "... No matching signal for on_...").
class ConnectionWarningRecorder {
 public:
  ConnectionWarningRecorder();
  ~ConnectionWarningRecorder();
  ConnectionWarningRecorder(const ConnectionWarningRecorder&) = delete;
  ConnectionWarningRecorder& operator=(const ConnectionWarningRecorder&) = delete;

  const QStringList& Warnings() const;

 private:
  QtMessageHandler previous_ = nullptr;
};

}  // namespace vltest
