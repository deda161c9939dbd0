/*
 * Translates a waxup kind's texts under its own context for its warnings, questions and refusals.
 */
#include "xWaxupStepTable.h"

#include "MessageSink.h"
#include "xStepTransitions.h"

#include <QCoreApplication>

QString xWaxupStepTable::Tr(const char* text) const { return QCoreApplication::translate(context, text); }

void xWaxupStepTable::TellWhyNotTaken(const QString& text) const {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr(errorTitle), text);
}

bool xWaxupStepTable::AskAnticipateMinimalThickness() const {
  // The leading :: reaches the free function; unqualified, the name would find this member, which
  // takes no arguments.
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

bool xWaxupStepTable::Refuse(QString& message, const char* text) const {
  message = Tr(text);
  return false;
}
