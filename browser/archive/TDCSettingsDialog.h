#pragma once
// The DICOM node settings: the own AE title and receive port, the archive servers (AE titles,
// addresses and ports, one per line, in the same order) and the send node, written to Dicom.set
// in the data folder, the file the archive bar reads.  OK writes only values the tools can take:
// AE titles of 1 to 16 characters without a backslash, whole port numbers, and as many addresses
// and ports as archive AE titles.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

class TDCSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // `path` is the Dicom.set the dialog shows and writes.
  explicit TDCSettingsDialog(const QString& path, QWidget* parent = nullptr);

  QLineEdit* aeTitleEdit = nullptr;
  QLineEdit* recPortEdit = nullptr;
  QPlainTextEdit* serAETitleText = nullptr;
  QPlainTextEdit* servIPText = nullptr;
  QPlainTextEdit* portText = nullptr;
  QLineEdit* sendIPEdit = nullptr;
  QLineEdit* sendPortEdit = nullptr;

  // The file's text for the shown values: the seven key lines, each followed by its value block
  // and "\n".
  QString FileText() const;
  // Empty when the values can be written, else what is wrong (for the user).
  QString Problem() const;

 public slots:
  // Checks and writes the file; accepts the dialog when it was written.
  void okClicked();

 private:
  QString path_;
};
