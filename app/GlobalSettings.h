#pragma once
// The global settings: one INI settings object on <application folder>options.ini, read through
// typed functions that take a default.
//
// A setting is addressed by a group and a key: group + "/" + key, or the key alone when the group
// is empty (a top-level key).  Colours are three integer keys <key>_red, <key>_green, <key>_blue.
//
// The object is closed at start; GlobalSettingsOpen opens it on the application folder of that
// moment (DataFolder.h; the data folder while none was set) and keeps it, even if the folder
// changes, until CloseGlobalSettings.
// While it is closed the read functions answer their default and the write functions do nothing.
// All callers are on the GUI thread.

#include <QColor>
#include <QString>

class QSettings;
class QWidget;

void GlobalSettingsOpen();
// Writes pending changes and closes the object; the next GlobalSettingsOpen opens it again.
void CloseGlobalSettings();
// The open settings object, or null while closed.
QSettings* GlobalSettings();

// The stored value as an integer (text that is not a number gives 0), or the default when absent.
int ReadSettingInt(const QString& group, const QString& key, int defaultValue);
QString ReadSettingString(const QString& group, const QString& key, const QString& defaultValue);
// Locale-independent: "1.5" and "1,5" both read as 1.5; an absent key gives the default rounded
// to 6 significant digits.
double ReadSettingDouble(const QString& group, const QString& key, double defaultValue);
// Opaque colour from <key>_red/_green/_blue, each component defaulting to the default's.
QColor ReadSettingColor(const QString& group, const QString& key, const QColor& defaultValue);

void WriteSettingInt(const QString& group, const QString& key, int value);
void WriteSettingString(const QString& group, const QString& key, const QString& value);
void WriteSettingDouble(const QString& group, const QString& key, double value);
void WriteSettingColor(const QString& group, const QString& key, const QColor& value);

// False while the settings are closed (it does not open them), else whether the key exists.
bool SettingExists(const QString& group, const QString& key);

// Moves a floating tool window to the Left/Top stored in the group named by its title; a Left
// of -1000 (the default) means that no position is stored and leaves the window alone.
void RestoreWindowPosition(QWidget* window);
