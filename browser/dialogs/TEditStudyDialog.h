#pragma once
// The study edit dialog: shows the patient and study values of one study and hands them back.
// It knows nothing of the database; the caller sets the value members, calls ExecEdit and reads
// the members back when the result is QDialog::Accepted.
//
// The study id has an input that is never placed, so it always comes back as it was given.  The
// date of birth is shown and typed as "MM/dd/yyyy" (the table's translatable date pattern); OK
// refuses a date of birth that does not read as a calendar date (an empty one is fine) and keeps
// the dialog open with everything typed.

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class TEditStudyDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TEditStudyDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TEditStudyDialog() override;

  // LoadFields, then runs the dialog modally; 1 after OK, 0 after Cancel or closing.
  int ExecEdit();
  // Copies each value member into its input.
  void LoadFields();

  // A date of birth as typed or shown: "MM/dd/yyyy" in the table's pattern, or the stored
  // yyyyMMdd form.  Null for an empty text and for one that is not a calendar date.
  static QDate ParseBirthDate(const QString& text);

  QLineEdit* Input(int member) const { return inputs_[static_cast<std::size_t>(member)]; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

  // The value members, in the order of the inputs (Input(0) is the study id).
  QString studyId;
  QString patientName;
  QString patientId;
  QString examId;
  QString description;
  QString modality;
  QString refPhysician;
  QString dateOfBirth;

 public slots:
  void okClicked();
  void cancelClicked();

 private:
  static constexpr std::size_t kMembers = 8;
  std::array<QString*, kMembers> Members();

  std::array<QLabel*, kMembers> labels_{};
  std::array<QLineEdit*, kMembers> inputs_{};
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};
