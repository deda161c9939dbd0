#pragma once
// Where the program's file dialogs start.  A start with a folder as its only argument keeps that
// folder in MainSettings/VL_FOLDER (the main body writes the key at every start, empty unless the
// start named a folder); while it is set, every file dialog of the planner and the browser starts
// there instead of in its own folder.

#include <QString>

// The folder of MainSettings/VL_FOLDER in the global settings when it is set, else ownFolder.
QString FileDialogStartFolder(const QString& ownFolder);
