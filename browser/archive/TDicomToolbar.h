#pragma once
// The DICOM archive bar of the study browser: the archive server to ask, the two query filters
// (patient ID and patient name) and the Query button; "Local database" leaves the archive view and
// "DICOM settings" edits the nodes.
// It also keeps the own node's AE title and receive port as Dicom.set gives them.  The browser
// window shows it from the toolbar's More menu ("DICOM archive") and wires its buttons.

#include <QString>
#include <QToolBar>

class QComboBox;
class QLineEdit;
class QPushButton;

class TDicomToolbar : public QToolBar {
  Q_OBJECT
 public:
  explicit TDicomToolbar(QWidget* parent = nullptr);

  QComboBox* serverChooser = nullptr;
  QLineEdit* patientIdEdit = nullptr;
  QLineEdit* patientNameEdit = nullptr;
  QPushButton* queryButton = nullptr;
  QPushButton* localButton = nullptr;
  QPushButton* settingsButton = nullptr;  // the DICOM node settings (Dicom.set)

  QString aeTitle;      // the own (calling) AE title
  QString receivePort;  // where the own storage receiver listens
};
