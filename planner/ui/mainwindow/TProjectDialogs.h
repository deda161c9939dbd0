#pragma once
// The questions of the project commands that are not message boxes: the project name and the
// save folder.  They go through replaceable functions, as message boxes go through the message
// sink, so tests and scripted runs answer them without a modal dialog.

#include <QString>

#include <functional>

class QWidget;

struct TProjectDialogs {
  // The text input "Save Project" / "Project Name:" with the proposed name; ok false when
  // cancelled.
  std::function<QString(QWidget* parent, const QString& proposed, bool* ok)> askName;
  // The folder chooser "Select Save Folder for the Project" starting at the folder; an empty
  // answer when cancelled.
  std::function<QString(QWidget* parent, const QString& start)> askFolder;
};

// Installs the functions and returns the ones replaced; an empty function means the real dialog.
TProjectDialogs SetProjectDialogs(TProjectDialogs dialogs);

QString AskProjectName(QWidget* parent, const QString& proposed, bool* ok);
QString AskProjectFolder(QWidget* parent, const QString& start);
