// The document's tool defaults and tool settings per CAD mode, and its busy-cursor emitters.
#include "xDocument.h"

#include "GlobalSettings.h"
#include "xObservable.h"

// The stored mode name picks the table entry, so the same section and setting can have a different
// default in each mode.
float xDocument::GetToolDefault(const QString& section, const QString& setting, float fallback) const {
  return toolDefaults.Lookup(modeName, section, setting, fallback);
}

// Section "A" and setting "B" form the entry "A_B". The first read of a missing entry stores the
// default it finds, so later reads return that stored number even if the default changes.
float xDocument::ReadToolSetting(const QString& section, const QString& setting, float fallback) const {
  const QString entry = section + '_' + setting;
  if (!SettingExists(modeName, entry)) {
    const float value = GetToolDefault(section, setting, fallback);
    WriteSettingDouble(modeName, entry, double(value));
    return value;
  }
  return float(ReadSettingDouble(modeName, entry, double(fallback)));
}

void xDocument::WriteToolSetting(const QString& section, const QString& setting, float value) const {
  WriteSettingDouble(modeName, section + '_' + setting, double(value));
}

// Without an observable the request is dropped silently.
void xDocument::EmitSetWaitCursor() const {
  if (observable) observable->BeginWaitCursor();
}

void xDocument::EmitRestoreOverrideCursor() const {
  if (observable) observable->EndWaitCursor();
}
