#include "GlobalSettings.h"

#include "DataFolder.h"
#include "ErrorReporting.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <exception>

namespace {

// A plain pointer rather than a static smart pointer: the object must never be destroyed during
// static destruction, after Qt's own globals are gone.  CloseGlobalSettings deletes it.
QSettings* g_settings = nullptr;

constexpr int kNoStoredPosition = -1000;

QString SettingKey(const QString& group, const QString& key) {
  return group.isEmpty() ? key : group + '/' + key;
}

QVariant ReadValue(const QString& group, const QString& key, const QVariant& defaultValue) {
  if (!g_settings) {
    return defaultValue;
  }
  return g_settings->value(SettingKey(group, key), defaultValue);
}

void WriteValue(const QString& group, const QString& key, const QVariant& value) {
  if (g_settings) {
    g_settings->setValue(SettingKey(group, key), value);
  }
}

// The INI reader turns an unquoted value with commas (a hand-edited "1,5") into a list; such a
// value is read back as the text it was written as.
QString ValueText(const QVariant& value) {
  if (value.type() == QVariant::StringList) {
    return value.toStringList().join(',');
  }
  return value.toString();
}

}  // namespace

void GlobalSettingsOpen() {
  if (!g_settings) {
    // Before any application folder is known the settings live in the data folder: a relative
    // "options.ini" would land in whatever folder the process was started from.
    const QString folder = ApplicationFolder().isEmpty() ? AppDataFolder() : ApplicationFolder();
    g_settings = new QSettings(folder + "options.ini", QSettings::IniFormat);
  }
}

void CloseGlobalSettings() {
  delete g_settings;  // the destructor writes pending changes
  g_settings = nullptr;
}

QSettings* GlobalSettings() { return g_settings; }

int ReadSettingInt(const QString& group, const QString& key, int defaultValue) {
  const QVariant value = ReadValue(group, key, defaultValue);
  if (value.type() == QVariant::Int) {
    return value.toInt();
  }
  return ValueText(value).toInt();  // text that is not a number gives 0
}

QString ReadSettingString(const QString& group, const QString& key, const QString& defaultValue) {
  return ValueText(ReadValue(group, key, defaultValue));
}

double ReadSettingDouble(const QString& group, const QString& key, double defaultValue) {
  // The C locale with "," never taken as a group separator: "1,5" must fail the first parse.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  const QString text = ReadSettingString(group, key, c.toString(defaultValue, 'g', 6));
  bool ok = false;
  const double value = c.toDouble(text, &ok);
  if (ok) {
    return value;
  }
  QString withPoints = text;
  withPoints.replace(',', '.');
  return c.toDouble(withPoints);  // 0 when it still does not parse
}

QColor ReadSettingColor(const QString& group, const QString& key, const QColor& defaultValue) {
  const int red = ReadSettingInt(group, key + "_red", defaultValue.red());
  const int green = ReadSettingInt(group, key + "_green", defaultValue.green());
  const int blue = ReadSettingInt(group, key + "_blue", defaultValue.blue());
  return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
}

void WriteSettingInt(const QString& group, const QString& key, int value) {
  WriteValue(group, key, value);
}

void WriteSettingString(const QString& group, const QString& key, const QString& value) {
  WriteValue(group, key, value);
}

void WriteSettingDouble(const QString& group, const QString& key, double value) {
  WriteValue(group, key, value);
}

void WriteSettingColor(const QString& group, const QString& key, const QColor& value) {
  WriteSettingInt(group, key + "_red", value.red());
  WriteSettingInt(group, key + "_green", value.green());
  WriteSettingInt(group, key + "_blue", value.blue());
}

bool SettingExists(const QString& group, const QString& key) {
  return g_settings && g_settings->contains(SettingKey(group, key));
}

void RestoreWindowPosition(QWidget* window) {
  if (!window) {
    return;
  }
  try {
    const QString group = window->windowTitle();
    const int left = ReadSettingInt(group, "Left", kNoStoredPosition);
    if (left == kNoStoredPosition) {
      return;
    }
    const int top = ReadSettingInt(group, "Top", 0);
    window->move(left, top);
  } catch (const std::exception& e) {
    CatchException("Can't read from INI file.", &e);
  } catch (...) {
    CatchException("Can't read from INI file.");
  }
}
