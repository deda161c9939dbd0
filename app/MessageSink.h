#pragma once
// One door for every message box raised from non-GUI code (the logger's CatchException,
// the vector functions, the collections' confirmations).  The default sink shows a modal
// QMessageBox; tests and batch runs install their own sink so nothing blocks off screen.

#include <QString>
#include <functional>

class QWidget;

namespace vl {

enum class MessageKind { Warning, Information, Question, Critical };

struct MessageRequest {
  MessageKind kind = MessageKind::Warning;
  QWidget* parent = nullptr;
  QString title;
  QString text;
  int buttons = 0;        // QMessageBox::StandardButtons, 0 for a plain Ok
  int defaultButton = 0;  // the QMessageBox::StandardButton Enter presses, 0 for the box's choice
};

// Returns the pressed QMessageBox::StandardButton.
using MessageSink = std::function<int(const MessageRequest&)>;

// Installs a sink and returns the one it replaces; an empty sink restores the default.
MessageSink SetMessageSink(MessageSink sink);

// Routes a request through the current sink.
int ShowMessage(const MessageRequest& request);

// A box of the given kind without parent, with one Ok button.
int ShowOkMessage(MessageKind kind, const QString& title, const QString& text);

// A box of the given kind without parent, with Ok and Cancel; Enter presses `defaultButton` (a
// QMessageBox::StandardButton; 0 for Ok).  Returns the pressed button.
int AskOkCancel(MessageKind kind, const QString& title, const QString& text, int defaultButton = 0);

}  // namespace vl
