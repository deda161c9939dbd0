/*
 * Packs its arguments into a question request for the message sink and returns the sink's answer
 * unchanged.
 */
#include "ConfirmDialog.h"

#include "MessageSink.h"

int ShowConfirmDialog(QWidget* parent, const QString& title, const QString& text, int buttons) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Question;
  request.parent = parent;
  request.title = title;
  request.text = text;
  request.buttons = buttons;
  return vl::ShowMessage(request);
}
