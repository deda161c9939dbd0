/*
 * Builds the form into the dialog as it is constructed.
 */
#include "configDialog.h"

configDialog::configDialog(QWidget* parent) : QDialog(parent) { ui.setupUi(this); }

configDialog::~configDialog() = default;
