/*
 * Registers the event types at construction, because queued signals can carry only types known to
 * Qt's meta-type system.
 */
#include "QKelmoZQPDelegate.h"

QKelmoZQPDelegate::QKelmoZQPDelegate(QObject* parent) : QObject(parent) { RegisterEventTypes(); }

void QKelmoZQPDelegate::RegisterEventTypes() {
  qRegisterMetaType<zqp::ClientEvent>("zqp::ClientEvent");
  qRegisterMetaType<zqp::ClientAssetFileEvent>("zqp::ClientAssetFileEvent");
}
