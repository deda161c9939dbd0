/*
 * Looks for failed by-name connections in two ways, by inspection and by listening. The inspection
 * walks the host's meta-object and searches its object tree for a signal that fits each on_
 * method, connecting nothing itself. The listening half installs a message handler while a
 * recorder lives. That handler is a plain function, so the collected warnings and the handler to
 * forward to are file-level state, not members.
 */
#include "SignalWiring.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace vltest {
namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

bool IsConnectionWarning(const QString& message) {
  return message.contains(QLatin1String("QObject::connect")) ||
         message.contains(QLatin1String("connectSlotsByName")) ||
         message.contains(QLatin1String("QMetaObject::invokeMethod"));
}

void Record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsConnectionWarning(message)) g_warnings.append(message);
  if (g_previous) g_previous(type, context, message);
}

// Whether some signal of the object is called `name` and takes the slot's parameters first.
bool HasSignal(const QObject* object, const QByteArray& name, const QList<QByteArray>& parameters) {
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Signal || method.name() != name) continue;
    const QList<QByteArray> offered = method.parameterTypes();
    // A signal may carry more than the slot takes: (int, bool) fits a slot of (int), a signal
    // without parameters does not.
    if (offered.size() < parameters.size()) continue;
    if (offered.mid(0, parameters.size()) == parameters) return true;
  }
  return false;
}

}  // namespace

QStringList UnresolvedAutoConnections(const QObject* host) {
  QStringList unresolved;
  if (!host) return unresolved;
  QList<const QObject*> tree{host};
  for (const QObject* child : host->findChildren<QObject*>()) tree.append(child);
  const QMetaObject* meta = host->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod slot = meta->method(i);
    const QByteArray name = slot.name();
    if (!name.startsWith("on_")) continue;
    bool resolved = false;
    for (const QObject* object : tree) {
      const QByteArray objectName = object->objectName().toLatin1();
      // The closing underscore keeps an object named ok from claiming on_okButton_clicked; for
      // okButton, what follows the prefix is clicked, the signal to look for.
      const QByteArray prefix = "on_" + objectName + "_";
      if (objectName.isEmpty() || !name.startsWith(prefix)) continue;
      if (HasSignal(object, name.mid(prefix.size()), slot.parameterTypes())) {
        resolved = true;
        break;
      }
    }
    if (!resolved) unresolved.append(QString::fromLatin1(meta->className()) + "::" + slot.methodSignature());
  }
  return unresolved;
}

ConnectionWarningRecorder::ConnectionWarningRecorder() {
  g_warnings.clear();
  previous_ = qInstallMessageHandler(Record);
  g_previous = previous_;
}

ConnectionWarningRecorder::~ConnectionWarningRecorder() {
  qInstallMessageHandler(previous_);
  g_previous = nullptr;
}

// This refers to the shared list, which the next recorder's constructor empties; copy it to keep
// it longer.
const QStringList& ConnectionWarningRecorder::Warnings() const { return g_warnings; }

}  // namespace vltest
