/*
 * Sends the text question to an installed asker or, without one, to a modal input dialog.
 */
#include "SettingsTextPrompt.h"

#include <QInputDialog>
#include <QLineEdit>

namespace settingsvalues {

namespace {

TextAsker& Asker() {
  static TextAsker asker;
  return asker;
}

}  // namespace

TextAsker SetTextAsker(TextAsker asker) {
  TextAsker previous = std::move(Asker());
  Asker() = std::move(asker);
  return previous;
}

bool AskText(QWidget* parent, const QString& title, const QString& label, QString* text) {
  if (Asker()) return Asker()(parent, title, label, text);
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
  // On cancel the caller's text stays as it was.
  if (ok) *text = answer;
  return ok;
}

}  // namespace settingsvalues
