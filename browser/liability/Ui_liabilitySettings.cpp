/*
 * Builds the settings dialog's widgets in code and wires its two buttons. setupUi stacks a grid of
 * labelled inputs, a progress bar and a button row in one vertical layout, then calls
 * retranslateUi for the visible texts. The widget pointers stay in the struct's members, through
 * which the form reads the inputs and moves the bar.
 */
#include "Ui_liabilitySettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_liabilitySettings::setupUi(QDialog* liabilitySettings) {
  if (liabilitySettings->objectName().isEmpty()) liabilitySettings->setObjectName("liabilitySettings");
  liabilitySettings->resize(486, 222);
  liabilitySettings->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Constructed with the dialog as parent, this becomes its top-level layout; a dialog can have
  // just one, so setupUi must not run twice on the same dialog.
  verticalLayout = new QVBoxLayout(liabilitySettings);
  verticalLayout->setObjectName("verticalLayout");

  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  // Width is shared 15 to 50, giving the labels about 23 percent and the inputs about 77.
  gridLayout->setColumnStretch(0, 15);
  gridLayout->setColumnStretch(1, 50);
  label = new QLabel(liabilitySettings);
  label->setObjectName("label");
  gridLayout->addWidget(label, 0, 0);
  defaultDoctor = new QLineEdit(liabilitySettings);
  defaultDoctor->setObjectName("defaultDoctor");
  gridLayout->addWidget(defaultDoctor, 0, 1);
  label_2 = new QLabel(liabilitySettings);
  label_2->setObjectName("label_2");
  gridLayout->addWidget(label_2, 1, 0);
  defaultPatient = new QLineEdit(liabilitySettings);
  defaultPatient->setObjectName("defaultPatient");
  gridLayout->addWidget(defaultPatient, 1, 1);
  label_3 = new QLabel(liabilitySettings);
  label_3->setObjectName("label_3");
  label_3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  gridLayout->addWidget(label_3, 2, 0);
  liabilityCombo = new QComboBox(liabilitySettings);
  liabilityCombo->setObjectName("liabilityCombo");
  liabilityCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  gridLayout->addWidget(liabilityCombo, 2, 1);
  verticalLayout->addLayout(gridLayout);

  // Takes up spare height, which keeps the inputs at the top and the bar and buttons at the
  // bottom.
  verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  progressBar = new QProgressBar(liabilitySettings);
  progressBar->setObjectName("progressBar");
  progressBar->setValue(0);
  progressBar->setAlignment(Qt::AlignCenter);
  verticalLayout->addWidget(progressBar);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(6);
  // Pushes both buttons to the right edge.
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  okButton = new QPushButton(liabilitySettings);
  okButton->setObjectName("okButton");
  horizontalLayout->addWidget(okButton);
  cancelButton = new QPushButton(liabilitySettings);
  cancelButton->setObjectName("cancelButton");
  horizontalLayout->addWidget(cancelButton);
  verticalLayout->addLayout(horizontalLayout);

  // Default wiring, under which OK closes the dialog at once. TLiabilityForm::ShowSettingsDialog
  // puts its own handlers in place, so that OK prints first.
  QObject::connect(okButton, &QPushButton::clicked, liabilitySettings, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, liabilitySettings, &QDialog::reject);
  // Comes last because it uses the labels and buttons created above.
  retranslateUi(liabilitySettings);
}

void Ui_liabilitySettings::retranslateUi(QDialog* liabilitySettings) {
  // The context "liabilitySettings" is part of each lookup, so changing it would lose existing
  // translations and show the English source texts.
  const auto tr = [](const char* text) { return QCoreApplication::translate("liabilitySettings", text); };
  liabilitySettings->setWindowTitle(tr("Liability Form Settings"));
  label->setText(tr("Doctor name:"));
  label_2->setText(tr("Patient name:"));
  label_3->setText(tr("Master center:"));
  okButton->setText(tr("OK"));
  cancelButton->setText(tr("Cancel"));
}
