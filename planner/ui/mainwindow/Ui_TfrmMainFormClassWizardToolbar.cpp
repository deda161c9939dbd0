#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupWizardToolbar(QMainWindow* window) {
  (void)window;
  pnlVLWizardToolbar = new QWidget(pnlParent);
  pnlVLWizardToolbar->setObjectName(QStringLiteral("pnlVLWizardToolbar"));
  pnlVLWizardToolbarLayout = new QVBoxLayout(pnlVLWizardToolbar);
  pnlVLWizardToolbarLayout->setContentsMargins(0, 0, 0, 0);
  pnlVLWizardToolbarLayout->setSpacing(2);
  vlInfoTitle = new QLabel(pnlVLWizardToolbar);
  vlInfoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
  pnlVLWizardToolbarLayout->addWidget(vlInfoTitle);
  wizardExplanationLbl = new QLabel(pnlVLWizardToolbar);
  wizardExplanationLbl->setObjectName(QStringLiteral("wizardExplanationLbl"));
  pnlVLWizardToolbarLayout->addWidget(wizardExplanationLbl);
  pnlSettings = new QWidget(pnlVLWizardToolbar);
  pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
  pnlVLWizardToolbarLayout->addWidget(pnlSettings);
  pnlSettingsLayout = new QVBoxLayout(pnlSettings);
  pnlSettingsLayout->setContentsMargins(0, 0, 0, 0);
  pnlSettingsLayout->setSpacing(2);
}

void Ui_TfrmMainFormClass::finishWizardToolbar(QMainWindow* window) {
  (void)window;
  undoRedoWidget = new QWidget(pnlVLWizardToolbar);
  undoRedoWidget->setObjectName(QStringLiteral("undoRedoWidget"));
  pnlVLWizardToolbarLayout->addWidget(undoRedoWidget);
  auto* undoRedoWidgetLayout = new QHBoxLayout(undoRedoWidget);
  undoRedoWidgetLayout->setContentsMargins(0, 0, 0, 0);
  undoRedoWidgetLayout->setSpacing(2);
  undoBtn = new TVLButton(undoRedoWidget);
  undoBtn->setObjectName(QStringLiteral("undoBtn"));
  undoRedoWidgetLayout->addWidget(undoBtn);
  redoBtn = new TVLButton(undoRedoWidget);
  redoBtn->setObjectName(QStringLiteral("redoBtn"));
  undoRedoWidgetLayout->addWidget(redoBtn);
  backNextWidget = new QWidget(pnlVLWizardToolbar);
  backNextWidget->setObjectName(QStringLiteral("backNextWidget"));
  pnlVLWizardToolbarLayout->addWidget(backNextWidget);
  auto* backNextWidgetLayout = new QHBoxLayout(backNextWidget);
  backNextWidgetLayout->setContentsMargins(0, 0, 0, 0);
  backNextWidgetLayout->setSpacing(2);
  backVLBtn = new TVLButton(backNextWidget);
  backVLBtn->setObjectName(QStringLiteral("backVLBtn"));
  backNextWidgetLayout->addWidget(backVLBtn);
  nextVLBtn = new TVLButton(backNextWidget);
  nextVLBtn->setObjectName(QStringLiteral("nextVLBtn"));
  backNextWidgetLayout->addWidget(nextVLBtn);
  pnlVLWizardToolbar->hide();

  window->setCentralWidget(centralWidget);
}

void Ui_TfrmMainFormClass::retranslateWizardToolbar() {
  undoBtn->setText(Tr("Undo"));
  redoBtn->setText(Tr("Redo"));
  backVLBtn->setText(Tr("Back"));
  nextVLBtn->setText(Tr("Next"));
}
