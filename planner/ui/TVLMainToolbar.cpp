#include "TVLMainToolbar.h"

#include "DataFolder.h"

#include <QLabel>
#include <QSettings>

TVLMainToolbar::TVLMainToolbar(QWidget* parent, const QString& dataFolder, Qt::WindowFlags flags)
    : QWidget(parent, flags), dataFolder_(dataFolder.isEmpty() ? AppDataFolder() : dataFolder) {
  if (!dataFolder_.endsWith('/')) dataFolder_ += '/';
  ui.setupUi(this);
}

void TVLMainToolbar::SetProjectLabel(const QString& text) {
  QSettings info(dataFolder_ + "patientinfo.xml", QSettings::IniFormat);
  info.setValue("TOOLBAR_PROJECT_LABEL", text);
  info.sync();
  ui.patientLabel->setText(text);
}

QString TVLMainToolbar::GetProjectLabel() const { return ui.patientLabel->text(); }

void TVLMainToolbar::showWindowButtons() { ui.windowCommandsPnl->show(); }

void TVLMainToolbar::hideWindowButtons() { ui.windowCommandsPnl->hide(); }
