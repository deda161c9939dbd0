#pragma once
// The program's two standard message boxes.  Both go through the message sink, so tests and
// batch runs never block on a modal box.

#include <QString>

class QWidget;

// A modal warning box without parent, titled "Error", with one Ok button.
void ShowErrorMessage(const QString& text);

// A modal information box titled "Information" with one Ok button; the text is UTF-8.
void ShowInformationMessage(const char* text, QWidget* parent = nullptr);
void ShowInformationMessage(const QString& text, QWidget* parent = nullptr);
