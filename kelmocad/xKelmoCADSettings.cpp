// xKelmoCAD: the document's settings callbacks and its question box.  A tool setting of section S
// and key K is the entry "S_K" of the settings group named after the document's current CAD mode
// (for example "CAD_SURGICAL_GUIDE/Mesh_Fill_ToolSize" in options.ini); the document's table of
// tool defaults holds it under "<mode name>_S_K".  A read of an entry the settings lack first
// writes the table's value (or the caller's default) there, so a later read finds it.  A message
// titled "Error" shows the critical icon.

#include "xKelmoCAD.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "xDocument.h"

#include <QObject>

namespace {

QString Entry(const QString& section, const QString& key) { return section + "_" + key; }

const QVariant* TableValue(xDocument& document, const QString& section, const QString& key) {
  const QMap<QString, QVariant>& table = document.GetToolDefaults().GetTable();
  auto it = table.constFind(document.GetModeName() + "_" + Entry(section, key));
  return it == table.constEnd() ? nullptr : &it.value();
}

template <class T>
T Converted(const QVariant* value, const T& fallback);

template <>
float Converted(const QVariant* value, const float& fallback) {
  return value ? value->toFloat() : fallback;
}
template <>
int Converted(const QVariant* value, const int& fallback) {
  return value ? value->toInt() : fallback;
}
template <>
QString Converted(const QVariant* value, const QString& fallback) {
  return value ? value->toString() : fallback;
}

bool IsErrorTitle(const QString& title) { return title == QObject::tr("Error") || title == QLatin1String("Error"); }

vl::MessageKind TellingKind(const QString& title) {
  return IsErrorTitle(title) ? vl::MessageKind::Critical : vl::MessageKind::Information;
}

}  // namespace

void xKelmoCAD::InstallSettingsCallbacks() {
  xDocument* doc = document.get();
  doc->defaultFloat = [doc](const QString& section, const QString& key, const float& fallback) {
    return Converted(TableValue(*doc, section, key), fallback);
  };
  doc->readFloat = [doc](const QString& section, const QString& key, const float& fallback) {
    const QString group = doc->GetModeName(), entry = Entry(section, key);
    if (!SettingExists(group, entry))
      WriteSettingDouble(group, entry, double(Converted(TableValue(*doc, section, key), fallback)));
    return float(ReadSettingDouble(group, entry, double(fallback)));
  };
  doc->writeFloat = [doc](const QString& section, const QString& key, const float& value) {
    WriteSettingDouble(doc->GetModeName(), Entry(section, key), double(value));
  };
  doc->readInt = [doc](const QString& section, const QString& key, const int& fallback) {
    const QString group = doc->GetModeName(), entry = Entry(section, key);
    if (!SettingExists(group, entry)) WriteSettingInt(group, entry, Converted(TableValue(*doc, section, key), fallback));
    return ReadSettingInt(group, entry, fallback);
  };
  doc->writeInt = [doc](const QString& section, const QString& key, const int& value) {
    WriteSettingInt(doc->GetModeName(), Entry(section, key), value);
  };
  doc->readString = [doc](const QString& section, const QString& key, const QString& fallback) {
    const QString group = doc->GetModeName(), entry = Entry(section, key);
    if (!SettingExists(group, entry))
      WriteSettingString(group, entry, Converted(TableValue(*doc, section, key), fallback));
    return ReadSettingString(group, entry, fallback);
  };
  doc->writeString = [doc](const QString& section, const QString& key, const QString& value) {
    WriteSettingString(doc->GetModeName(), Entry(section, key), value);
  };
  // A question offers Yes and No; a message (question false) only tells, with OK.  A message
  // titled "Error" reports a refusal or a failure and carries the critical icon, any other the
  // information icon.
  doc->ask = [this](const QString& text, const QString& title, const bool& question) {
    vl::MessageRequest request;
    request.kind = question ? vl::MessageKind::Question : TellingKind(title);
    request.parent = mainWindow;
    request.title = title;
    request.text = text;
    request.buttons = question ? int(QMessageBox::Yes | QMessageBox::No) : 0;
    request.defaultButton = QMessageBox::NoButton;
    return QMessageBox::StandardButton(vl::ShowMessage(request));
  };
}
