#pragma once
// The browser's settings panel: a modal dialog on the form Ui_configDialog.  It holds no values of
// its own; TBrowserSettingsPanel fills it from the settings stores, runs it with exec() and writes
// the values back when it is accepted.

#include "Ui_configDialog.h"

#include <QDialog>

class configDialog : public QDialog {
  Q_OBJECT
 public:
  explicit configDialog(QWidget* parent = nullptr);
  ~configDialog() override;

  Ui_configDialog ui;
};
