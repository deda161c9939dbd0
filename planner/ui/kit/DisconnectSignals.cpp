/*
 * Walks a sender's meta-object and disconnects its signals one by one.
 */
#include "DisconnectSignals.h"

#include <QMetaMethod>
#include <QObject>

namespace vl::kit {

void DisconnectOwnSignals(QObject* sender) {
  if (!sender) return;
  const QMetaObject* meta = sender->metaObject();
  // Indices count from the base class up, so this skips QObject's own methods.
  for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal) QObject::disconnect(sender, method, nullptr, QMetaMethod());
  }
}

}  // namespace vl::kit
