/*
 * Keeps the project label on screen and in patientinfo.xml in step: SetProjectLabel writes the
 * file first and then the label widget. The constructor only places the label and does not read
 * the stored text; a caller fetches that through StoredProjectLabel.
 */
#include "TVLMainToolbar.h"

#include "DataFolder.h"

#include <QLabel>
#include <QSettings>

TVLMainToolbar::TVLMainToolbar(QWidget* parent, const QString& dataFolder, Qt::WindowFlags flags)
    : QWidget(parent, flags), dataFolder_(dataFolder.isEmpty() ? AppDataFolder() : dataFolder) {
  if (!dataFolder_.endsWith('/')) dataFolder_ += '/';
  ui.setupUi(this);
  PlaceProjectLabel(ui.patientLabel);
}

void TVLMainToolbar::PlaceProjectLabel(QLabel* label) {
  if (!label) return;
  // The form puts the label flush with the bar's top-left corner, where our face's taller line
  // touches the bar's edge; the logo row below is set in by 7 pixels.
  label->setContentsMargins(7, 6, 0, 0);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

namespace {

// Follows the constructor's folder rule, so the static functions and a bar built with the same
// folder reach the same file.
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
  // A key without a group goes to the INI file's [General] section; sync writes it out before the
  // call returns.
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
