#pragma once
// The one text question of the settings dialog's guide-tool pages (the names asked by Save As).
// By default a modal QInputDialog with normal echo and an empty initial text; tests install their
// own asker, so nothing blocks off screen.
//
// GUI thread only.

#include <QString>

#include <functional>

class QWidget;

namespace settingsvalues {

// Returns false when the user cancels; the text is taken exactly as entered.
using TextAsker = std::function<bool(QWidget* parent, const QString& title, const QString& label, QString* text)>;

// Installs an asker and returns the one it replaces; an empty asker restores the dialog.
TextAsker SetTextAsker(TextAsker asker);

bool AskText(QWidget* parent, const QString& title, const QString& label, QString* text);

}  // namespace settingsvalues
