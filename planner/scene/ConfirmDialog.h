#pragma once
// The planner's modal question, through the message sink (MessageSink.h): the default sink shows
// a question box, the main window may install a styled one, and tests record and answer it.

#include <QString>

class QWidget;

// Shows the question with the buttons (QMessageBox::StandardButtons) and returns the button
// pressed (QMessageBox::Yes is 0x4000).  Callers that offer Yes and No proceed only on Yes.
int ShowConfirmDialog(QWidget* parent, const QString& title, const QString& text, int buttons);
