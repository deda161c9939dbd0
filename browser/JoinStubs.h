#pragma once
// Stand-ins for the browser panels that are built beside this window (the language chooser, the
// about dialog); each tells the user that its panel is not available yet.

#include <QString>

class QWidget;
class TLanguageWidget;

// The language chooser over the browser window; null while there is none.
TLanguageWidget* JoinMakeLanguageChooser(QWidget* parentWindow);
// The about dialog with the version text.
void JoinShowAboutDialog(QWidget* parentWindow, const QString& versionText);
