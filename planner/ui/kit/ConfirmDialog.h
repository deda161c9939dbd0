#pragma once
// The planner's OK/Cancel question.  It is shown on the chooser dialog (OK upper left, Cancel
// upper right, no title bar); while a message sink is installed (MessageSink.h: tests, batch
// runs) the question goes to the sink instead, which answers it.

#include <QString>

class QWidget;

// Returns QMessageBox::Yes (0x4000) for OK and QMessageBox::No (0x10000) for Cancel or any other
// way of closing.  The argument list is a standard question box's: the title and the button set
// go only to a sink, the dialog shows neither.  Without a parent the dialog stands over the
// application's active window.
int ShowConfirmDialog(QWidget* parent, const QString& title, const QString& text, int buttons);
