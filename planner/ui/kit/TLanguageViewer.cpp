/*
 * Fills the list from the global settings at construction; Apply and a double click then share
 * languageChangedSlot, which stores the row and closes the chooser. startIndex keeps the index
 * read at the start, and the slot compares with it to decide on the restart notice.
 * chooserClosed() can come more than once for one chooser, since closing and destruction both emit
 * it, so receivers must bear repeats.
 */
#include "TLanguageViewer.h"

#include "GlobalSettings.h"
#include "TVLButton.h"
#include "Ui_languageSelectForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QSettings>
#include <QTranslator>

TLanguageViewer::TLanguageViewer(QWidget* parent)
    : TLanguageWidget(parent), form(std::make_unique<Ui_languageSelectForm>()), mainWindow(parent) {
  form->setupUi(this);
  TVLButton::ApplyStyle(form->applyBtn);
  form->listWidget->clear();

  QStringList languages{"English"};
  if (QSettings* settings = GlobalSettings()) {
    languages = settings->value("Languages/Supported", languages).toStringList();
  }
  form->listWidget->addItems(languages);
  // Kept even when out of range: a stored 7 with 3 rows selects nothing, but startIndex stays 7.
  startIndex = ReadSettingInt("Languages", "CurrentIndex", 0);
  // An index outside the list selects no row rather than a wrong one.
  form->listWidget->setCurrentRow(startIndex >= 0 && startIndex < form->listWidget->count() ? startIndex : -1);

  connect(form->applyBtn, &QAbstractButton::clicked, this, &TLanguageViewer::languageChangedSlot);
  connect(form->listWidget, &QListWidget::itemDoubleClicked, this, &TLanguageViewer::languageChangedSlot);
  connect(form->cancelBtn, &QAbstractButton::clicked, this, &QWidget::close);

  setMouseTracking(true);
  SetTitle(tr("LANGUAGE"));
  translatorSystem = new QTranslator(QCoreApplication::instance());
  translatorPlanner = new QTranslator(QCoreApplication::instance());
  form->cancelBtn->setText(tr("Close"));
}

TLanguageViewer::~TLanguageViewer() { emit chooserClosed(); }

void TLanguageViewer::languageChangedSlot() {
  int index = startIndex;
  // Without a current row index stays equal to startIndex, so nothing is written and no notice
  // appears.
  if (form->listWidget->currentItem() && translatorSystem && translatorPlanner) {
    index = form->listWidget->currentRow();
    // Takes in changes other processes made to the settings before the new index is written.
    if (QSettings* settings = GlobalSettings()) settings->sync();
    WriteSettingInt("Languages", "CurrentIndex", index);
  }
  // Choosing the starting row again writes it but needs no restart.
  if (index != startIndex) {
    ShowRestartNotice(mainWindow);
  }
  close();
}

void TLanguageViewer::closeWidget() {
  TLanguageWidget::closeWidget();
  emit chooserClosed();
}

void TLanguageViewer::closeEvent(QCloseEvent* event) {
  // Listeners hear of the close before the base class handles it.
  emit chooserClosed();
  TLanguageWidget::closeEvent(event);
}
