#include "TVLMainToolbar.h"

#include "DataFolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

TVLMainToolbar::TVLMainToolbar(QWidget* parent, const QString& dataFolder)
    : QWidget(parent), dataFolder_(dataFolder.isEmpty() ? AppDataFolder() : dataFolder) {
  if (!dataFolder_.endsWith('/')) dataFolder_ += '/';
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  projectLabel_ = new QLabel(this);
  projectLabel_->setObjectName("projectLabel");
  layout->addWidget(projectLabel_);
}

void TVLMainToolbar::SetProjectLabel(const QString& text) {
  projectLabel_->setText(text);
  QSettings info(dataFolder_ + "patientinfo.xml", QSettings::IniFormat);
  info.setValue("TOOLBAR_PROJECT_LABEL", text);
  info.sync();
}

QString TVLMainToolbar::ProjectLabel() const { return projectLabel_->text(); }
