/*
 * Carries eight text values of one study into a modal form and back. LoadFields copies the public
 * string members into the line edits, and okClicked copies them back once the date of birth has
 * passed its check, so a cancelled run leaves the members as the caller set them. Labels, inputs
 * and the array from Members share one index, from 0 for the study id to 7 for the date of birth,
 * and the loops rely on that order.
 */
#include "TEditStudyDialog.h"

#include "MessageSink.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

TEditStudyDialog::TEditStudyDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(tr("Edit Study"));
  setMinimumWidth(520);
  // The texts are exact, the missing colons after "Ref. Physician" and "DOB" included.
  const char* const labelTexts[kMembers] = {"Study id:",    "Patient name:", "Patient ID:",     "Exam ID:",
                                            "Description:", "Modality:",     "Ref. Physician", "DOB"};
  const char* const names[kMembers] = {"studyId",     "patientName", "patientId",    "examId",
                                       "description", "modality",    "refPhysician", "dateOfBirth"};
  auto* grid = new QGridLayout(this);
  for (std::size_t i = 0; i < kMembers; ++i) {
    labels_[i] = new QLabel(tr(labelTexts[i]), this);
    inputs_[i] = new QLineEdit(this);
    inputs_[i]->setObjectName(names[i]);
    if (i == 0) {
      // The study id is the key of the row being edited: never shown, never changed.
      labels_[i]->hide();
      inputs_[i]->hide();
      continue;
    }
    grid->addWidget(labels_[i], static_cast<int>(i), 0);
    grid->addWidget(inputs_[i], static_cast<int>(i), 1);
  }
  // The hint uses the same translation key as ParseBirthDate and the warning text, so the pattern
  // shown is the pattern accepted in any language.
  inputs_[7]->setPlaceholderText(QCoreApplication::translate("TTableWidgetItemDate", "MM/dd/yyyy"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(tr("OK"), this);
  cancelButton_ = new QPushButton(tr("Cancel"), this);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  // Row 8 lies just below the last input, which sits in row 7.
  grid->addLayout(buttons, 8, 1);
  connect(okButton_, &QPushButton::clicked, this, &TEditStudyDialog::okClicked);
  connect(cancelButton_, &QPushButton::clicked, this, &TEditStudyDialog::cancelClicked);
}

TEditStudyDialog::~TEditStudyDialog() = default;

// The pointers aim at this object's own strings. Their order must match the label and name tables
// in the constructor, or a value would land in another field.
std::array<QString*, TEditStudyDialog::kMembers> TEditStudyDialog::Members() {
  return {&studyId, &patientName, &patientId, &examId, &description, &modality, &refPhysician, &dateOfBirth};
}

int TEditStudyDialog::ExecEdit() {
  LoadFields();
  return exec();
}

void TEditStudyDialog::LoadFields() {
  const auto members = Members();
  for (std::size_t i = 0; i < kMembers; ++i) inputs_[i]->setText(*members[i]);
}

QDate TEditStudyDialog::ParseBirthDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QDate();
  static const QRegularExpression stored("^\\d{8}$");
  // Eight digits are read only as the stored form: 19800231 matches the expression, but February
  // has no 31st, so the result is a null date.
  if (stored.match(trimmed).hasMatch()) return QDate::fromString(trimmed, "yyyyMMdd");
  return QDate::fromString(trimmed, QCoreApplication::translate("TTableWidgetItemDate", "MM/dd/yyyy"));
}

void TEditStudyDialog::okClicked() {
  const QString birth = inputs_[7]->text();
  if (!birth.trimmed().isEmpty() && !ParseBirthDate(birth).isValid()) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Warning;
    request.parent = this;
    request.title = tr("Edit Study");
    request.text = tr("The date of birth \"%1\" is not a date. Please enter it as %2, or leave it empty.")
                       .arg(birth, QCoreApplication::translate("TTableWidgetItemDate", "MM/dd/yyyy"));
    vl::ShowMessage(request);
    inputs_[7]->setFocus();
    return;
  }
  const auto members = Members();
  // The texts go back as typed, untrimmed and not reformatted: a date entered as 19800215 is
  // returned in that form.
  for (std::size_t i = 0; i < kMembers; ++i) *members[i] = inputs_[i]->text();
  accept();
}

void TEditStudyDialog::cancelClicked() { reject(); }
