/*
 * Offers the supported interface languages as a list and stores the index of the chosen row. The
 * constructor opens the global settings if needed, fills the list and keeps the stored index in
 * openingIndex, which languageChangedSlot later compares with the pick. Closing and destruction
 * both emit chooserClosed, so a receiver must cope with hearing it more than once.
 */
#include "TLanguageOpener.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TVLButton.h"
#include "Ui_languageSelectForm.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QSettings>

TLanguageOpener::TLanguageOpener(QWidget* parent)
    : TLanguageWidget(parent), form(std::make_unique<Ui_languageSelectForm>()), browserWindow(parent) {
  // The settings of the browser's data folder.  Once the browser has opened them they stay on
  // its folder: the application folder is not moved away from a portable installation.
  if (!GlobalSettings()) {
    // The folder is set first because GlobalSettingsOpen is given no path.
    SetApplicationFolder(AppDataFolder());
    GlobalSettingsOpen();
  }
  form->setupUi(this);
  TVLButton::ApplyStyle(form->applyBtn);

  form->listWidget->clear();
  QStringList languages{"English"};
  if (QSettings* settings = GlobalSettings()) {
    languages = settings->value("Languages/Supported", languages).toStringList();
  }
  form->listWidget->addItems(languages);
  openingIndex = ReadSettingInt("Languages", "CurrentIndex", 0);
  // With two rows and a stored index of 3, no row is selected, yet openingIndex stays 3.
  if (openingIndex >= 0 && openingIndex < form->listWidget->count()) {
    form->listWidget->setCurrentRow(openingIndex);
  } else {
    form->listWidget->setCurrentRow(-1);
  }

  storeLanguageIndex = [](int index) { WriteSettingInt("Languages", "CurrentIndex", index); };
  connect(form->applyBtn, &QAbstractButton::clicked, this, &TLanguageOpener::languageChangedSlot);
  connect(form->listWidget, &QListWidget::itemDoubleClicked, this, &TLanguageOpener::languageChangedSlot);
  connect(form->cancelBtn, &QAbstractButton::clicked, this, &QWidget::close);

  setMouseTracking(true);
  SetTitle(tr("LANGUAGE"));
  form->cancelBtn->setText(tr("Close"));
}

TLanguageOpener::~TLanguageOpener() { emit chooserClosed(); }

void TLanguageOpener::languageChangedSlot() {
  int index = openingIndex;
  if (form->listWidget->currentRow() >= 0) {
    index = form->listWidget->currentRow();
    // Storing comes before the signal, so a receiver that reads the setting finds the new index.
    if (storeLanguageIndex) storeLanguageIndex(index);
    emit languageSelected(index);
  }
  // Without a current row, index still equals openingIndex, so the panel closes with no notice.
  if (index != openingIndex) {
    ShowRestartNotice(browserWindow);
  }
  close();
}

void TLanguageOpener::closeWidget() {
  TLanguageWidget::closeWidget();
  emit chooserClosed();
}

void TLanguageOpener::closeEvent(QCloseEvent* event) {
  emit chooserClosed();
  TLanguageWidget::closeEvent(event);
}
