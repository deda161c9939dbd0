/*
 * Gathers warnings as ready-made lines, prefixed when a tooth name is given, so that Show can put
 * them all into one box at the end.
 */
#include "xToothMessages.h"

#include "MessageSink.h"

#include <QObject>

void xToothMessages::Add(const QString& tooth, const QString& message) {
  if (message.isEmpty()) return;
  lines.push_back(tooth.isEmpty() ? message : QObject::tr("Tooth %1: %2").arg(tooth, message));
}

void xToothMessages::Add(const QString& tooth, const QStringList& messages) {
  for (const QString& message : messages) Add(tooth, message);
}

void xToothMessages::Show(const QString& title) const {
  if (!IsEmpty()) vl::ShowOkMessage(vl::MessageKind::Warning, title, Text());
}
