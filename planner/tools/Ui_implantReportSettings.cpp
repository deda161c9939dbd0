/*
 * Builds the widget tree of the report dialog, a row with the logo and its change button above a
 * row with the three dialog buttons. setupUi creates the widgets and ends by calling
 * retranslateUi, which fills in the captions. retranslateUi dereferences those widgets, so it can
 * be repeated after a language change but not run before setupUi.
 */
#include "Ui_implantReportSettings.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void Ui_implantReportSettings::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("implantReportSettings"));
  auto* layout = new QVBoxLayout(dialog);
  auto* logoRow = new QHBoxLayout();
  layout->addLayout(logoRow);
  logoLabel = new QLabel(dialog);
  logoLabel->setObjectName(QStringLiteral("logoLabel"));
  logoLabel->setFrameShape(QFrame::Panel);
  logoLabel->setMinimumSize(200, 80);
  // The stretch of 1 against 0 gives spare width to the logo, while the change button keeps its
  // own width at the top.
  logoRow->addWidget(logoLabel, 1);
  changeLogoBtn = new QPushButton(dialog);
  changeLogoBtn->setObjectName(QStringLiteral("changeLogoBtn"));
  logoRow->addWidget(changeLogoBtn, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  saveDefaultsBtn = new QPushButton(dialog);
  saveDefaultsBtn->setObjectName(QStringLiteral("saveDefaultsBtn"));
  buttons->addWidget(saveDefaultsBtn);
  buttons->addStretch(1);
  okBtn = new QPushButton(dialog);
  okBtn->setObjectName(QStringLiteral("okBtn"));
  buttons->addWidget(okBtn);
  cancelBtn = new QPushButton(dialog);
  cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
  buttons->addWidget(cancelBtn);
  retranslateUi(dialog);
}

void Ui_implantReportSettings::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("implantReportSettings", text); };
  dialog->setWindowTitle(tr("Implant Report"));
  changeLogoBtn->setText(tr("Change Logo Image"));
  saveDefaultsBtn->setText(tr("Save as Defaults"));
  okBtn->setText(tr("OK"));
  cancelBtn->setText(tr("Cancel"));
}
