/*
 * Registers the asset events under the spelling the signals use, so queued connections can copy
 * them.
 */
#include "QKelmoZQPDelegate.h"

QKelmoZQPDelegate::QKelmoZQPDelegate(QObject* parent) : QObject(parent) {
  qRegisterMetaType<zqp::ClientAssetFileEvent>("zqp::ClientAssetFileEvent");
  qRegisterMetaType<zqp::ClientAssetListEvent>("zqp::ClientAssetListEvent");
}

