/*
 * Asks for a project's name and save folder, through an installed function if there is one and
 * otherwise through the Qt dialog. One process-wide set of functions is shared by both questions
 * and looked up at each call, so a replacement takes effect at once.
 */
#include "TProjectDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include <utility>

namespace {

TProjectDialogs& Installed() {
  static TProjectDialogs dialogs;
  return dialogs;
}

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainForm", text); }

}  // namespace

// Passing the returned set back in restores the earlier state.
TProjectDialogs SetProjectDialogs(TProjectDialogs dialogs) { return std::exchange(Installed(), std::move(dialogs)); }

QString AskProjectName(QWidget* parent, const QString& proposed, bool* ok) {
  if (Installed().askName) return Installed().askName(parent, proposed, ok);
  return QInputDialog::getText(parent, Tr("Save Project"), Tr("Project Name:"), QLineEdit::Normal, proposed, ok);
}

QString AskProjectFolder(QWidget* parent, const QString& start) {
  if (Installed().askFolder) return Installed().askFolder(parent, start);
  return QFileDialog::getExistingDirectory(parent, Tr("Select Save Folder for the Project"), start,
                                           QFileDialog::ShowDirsOnly);
}
