/*
 * Builds the bar's controls from left to right in the order they are added and publishes the ones
 * that matter through public pointers. The only behaviour set up here is that Return in either
 * filter clicks the Query button; what the buttons do is connected by the window that creates the
 * bar. The bar is the Qt parent of every control, so they are deleted with it.
 */
#include "TDicomToolbar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TDicomToolbar::TDicomToolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("dicomToolbar"));
  setWindowTitle(tr("DICOM archive"));
  setMovable(false);
  addWidget(new QLabel(tr(" Server: "), this));
  serverChooser = new QComboBox(this);
  serverChooser->setObjectName(QStringLiteral("serverChooser"));
  serverChooser->setMinimumWidth(120);
  addWidget(serverChooser);
  addWidget(new QLabel(tr(" Patient ID: "), this));
  patientIdEdit = new QLineEdit(this);
  patientIdEdit->setObjectName(QStringLiteral("patientIdEdit"));
  addWidget(patientIdEdit);
  addWidget(new QLabel(tr(" Patient name: "), this));
  patientNameEdit = new QLineEdit(this);
  patientNameEdit->setObjectName(QStringLiteral("patientNameEdit"));
  addWidget(patientNameEdit);
  queryButton = new QPushButton(tr("Query"), this);
  queryButton->setObjectName(QStringLiteral("queryButton"));
  addWidget(queryButton);
  addSeparator();
  settingsButton = new QPushButton(tr("DICOM settings"), this);
  settingsButton->setObjectName(QStringLiteral("settingsButton"));
  addWidget(settingsButton);
  localButton = new QPushButton(tr("Local database"), this);
  localButton->setObjectName(QStringLiteral("localButton"));
  addWidget(localButton);
  // Return in a filter runs the query as the button does.
  connect(patientIdEdit, &QLineEdit::returnPressed, queryButton, &QPushButton::click);
  // Going through click() means a disabled Query button ignores Return as well.
  connect(patientNameEdit, &QLineEdit::returnPressed, queryButton, &QPushButton::click);
}
