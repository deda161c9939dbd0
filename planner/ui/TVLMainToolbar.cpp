#include "TVLMainToolbar.h"

#include "DataFolder.h"

#include <QLabel>
#include <QSettings>

TVLMainToolbar::TVLMainToolbar(QWidget* parent, const QString& dataFolder, Qt::WindowFlags flags)
    : QWidget(parent, flags), dataFolder_(dataFolder.isEmpty() ? AppDataFolder() : dataFolder) {
  if (!dataFolder_.endsWith('/')) dataFolder_ += '/';
  ui.setupUi(this);
}

namespace {

QString PatientInfoFile(const QString& dataFolder) {
  QString folder = dataFolder.isEmpty() ? AppDataFolder() : dataFolder;
  if (!folder.endsWith('/')) folder += '/';
  return folder + "patientinfo.xml";
}

}  // namespace

QString TVLMainToolbar::StoredProjectLabel(const QString& dataFolder) {
  return QSettings(PatientInfoFile(dataFolder), QSettings::IniFormat).value("TOOLBAR_PROJECT_LABEL").toString();
}

void TVLMainToolbar::StoreProjectLabel(const QString& dataFolder, const QString& text) {
  QSettings info(PatientInfoFile(dataFolder), QSettings::IniFormat);
  info.setValue("TOOLBAR_PROJECT_LABEL", text);
  info.sync();
}

void TVLMainToolbar::SetProjectLabel(const QString& text) {
  StoreProjectLabel(dataFolder_, text);
  ui.patientLabel->setText(text);
}

QString TVLMainToolbar::GetProjectLabel() const { return ui.patientLabel->text(); }

void TVLMainToolbar::showWindowButtons() { ui.windowCommandsPnl->show(); }

void TVLMainToolbar::hideWindowButtons() { ui.windowCommandsPnl->hide(); }
