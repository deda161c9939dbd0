/*
 * Routes message requests to one process-wide replaceable function, or to a modal QMessageBox
 * while none is installed. The helpers fill a request and hand it to ShowMessage, so an installed
 * sink sees their boxes too. The sink is kept without a lock, so installing and showing must not
 * run at the same time.
 */
#include "MessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace vl {
namespace {

int ShowModalBox(const MessageRequest& r) {
  // Without widgets an AskOkCancel question is therefore answered with Ok, as if the user had
  // agreed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return QMessageBox::Ok;  // no widgets in this process: nothing can be shown
  }
  const auto buttons = r.buttons ? QMessageBox::StandardButtons(r.buttons) : QMessageBox::Ok;
  const auto defaultButton = QMessageBox::StandardButton(r.defaultButton);
  switch (r.kind) {
    case MessageKind::Warning:
      return QMessageBox::warning(r.parent, r.title, r.text, buttons, defaultButton);
    case MessageKind::Information:
      return QMessageBox::information(r.parent, r.title, r.text, buttons, defaultButton);
    case MessageKind::Question:
      return QMessageBox::question(r.parent, r.title, r.text, buttons, defaultButton);
    case MessageKind::Critical:
      return QMessageBox::critical(r.parent, r.title, r.text, buttons, defaultButton);
  }
  return QMessageBox::Ok;
}

MessageSink& CurrentSink() {
  static MessageSink sink;  // empty: the modal default
  return sink;
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink) {
  // A moved-from std::function is in an unspecified state, so a new value must be assigned before
  // the next use.
  MessageSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

int ShowMessage(const MessageRequest& request) {
  const MessageSink& sink = CurrentSink();
  return sink ? sink(request) : ShowModalBox(request);
}

int ShowOkMessage(MessageKind kind, const QString& title, const QString& text) {
  MessageRequest r;
  r.kind = kind;
  r.title = title;
  r.text = text;
  r.buttons = QMessageBox::Ok;
  return ShowMessage(r);
}

int AskOkCancel(MessageKind kind, const QString& title, const QString& text, int defaultButton) {
  MessageRequest r;
  r.kind = kind;
  r.title = title;
  r.text = text;
  r.buttons = QMessageBox::Ok | QMessageBox::Cancel;
  // Zero becomes Ok here because ShowModalBox would pass it on as NoButton and leave the choice to
  // the box.
  r.defaultButton = defaultButton != 0 ? defaultButton : int(QMessageBox::Ok);
  return ShowMessage(r);
}

}  // namespace vl
