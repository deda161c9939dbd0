// The study edit dialog: values in and out, Cancel, and dates of birth it refuses.

#include "TEditStudyDialog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// All eight fields get different, non-empty texts, so two fields swapped on the way through the
// dialog would show up. The date is one the dialog accepts, so OK on an untouched dialog passes.
void Fill(TEditStudyDialog& d) {
  d.studyId = "Doe_Jane_1234";
  d.patientName = "Doe^Jane";
  d.patientId = "P-17";
  d.examId = "E9";
  d.description = "Jaw, upper";
  d.modality = "CT";
  d.refPhysician = "Dr. No";
  d.dateOfBirth = "03/15/1970";
}

// A snapshot for comparing the dialog before and after a run. A field left out here could change
// without these tests noticing.
QStringList Values(const TEditStudyDialog& d) {
  return {d.studyId, d.patientName, d.patientId, d.examId, d.description, d.modality, d.refPhysician, d.dateOfBirth};
}

// Runs the dialog and, once it shows, `act` on it; the dialog's result.
int RunWith(TEditStudyDialog& d, const std::function<void(TEditStudyDialog&)>& act) {
  // The timer is set first because ExecEdit() returns only once the dialog has ended; the event
  // loop fires it meanwhile. So `act` has to end the dialog itself, or the test hangs.
  QTimer::singleShot(0, [&d, act] { act(d); });
  return d.ExecEdit();
}

TEST(EditStudyDialog, ShowsSevenRowsAndHidesTheStudyId) {
  vltest::App();
  TEditStudyDialog d;
  EXPECT_EQ(d.windowTitle(), "Edit Study");
  EXPECT_EQ(d.minimumWidth(), 520);
  auto* grid = qobject_cast<QGridLayout*>(d.layout());
  ASSERT_NE(grid, nullptr);
  const QStringList labels = {"Patient name:", "Patient ID:",     "Exam ID:", "Description:",
                              "Modality:",     "Ref. Physician", "DOB"};
  // Grid rows and Input() share their numbers while `labels` starts at 0, so row 1 goes with
  // labels[0] and row 7 with labels[6].
  for (int row = 1; row <= 7; ++row) {
    auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), labels[row - 1]);
    EXPECT_EQ(grid->itemAtPosition(row, 1)->widget(), d.Input(row));
  }
  // Row 0 belongs to the study id: its input exists but is in no layout cell, hence the index of
  // -1.
  EXPECT_EQ(grid->itemAtPosition(0, 1), nullptr);
  EXPECT_EQ(grid->indexOf(d.Input(0)), -1);
}

TEST(EditStudyDialog, OkHandsBackWhatWasTypedAndCancelKeepsTheValues) {
  vltest::App();
  {
    TEditStudyDialog d;
    Fill(d);
    const QStringList before = Values(d);
    EXPECT_EQ(RunWith(d, [](TEditStudyDialog& dd) { dd.OkButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(Values(d), before);  // unchanged, the study id included
  }
  {
    TEditStudyDialog d;
    Fill(d);
    EXPECT_EQ(RunWith(d,
                      [](TEditStudyDialog& dd) {
                        dd.Input(1)->setText("Roe^Richard");
                        dd.Input(7)->setText("12/31/1999");
                        dd.OkButton()->click();
                      }),
              QDialog::Accepted);
    EXPECT_EQ(d.patientName, "Roe^Richard");
    EXPECT_EQ(d.dateOfBirth, "12/31/1999");
    EXPECT_EQ(d.studyId, "Doe_Jane_1234");
  }
  {
    TEditStudyDialog d;
    Fill(d);
    const QStringList before = Values(d);
    EXPECT_EQ(RunWith(d,
                      [](TEditStudyDialog& dd) {
                        // Text is typed before Cancel so that a dialog writing edits straight into
                        // its fields would fail the comparison below.
                        dd.Input(2)->setText("typed");
                        dd.CancelButton()->click();
                      }),
              QDialog::Rejected);
    EXPECT_EQ(Values(d), before);
  }
}

TEST(EditStudyDialog, RefusesADateOfBirthThatIsNoDate) {
  vltest::App();
  // Empty text passes, so the date is optional, and blanks around a date do no harm. 1980 is a
  // leap year, so 02/29 passes and 02/30 does not; 13/01/2001, 31/12/1999 and 20011341 all have a
  // month above 12.
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"", true},           {"02/29/1980", true},  {"19991231", true},   {" 01/02/2003 ", true},
               {"02/30/1980", false}, {"13/01/2001", false}, {"31/12/1999", false}, {"1999-12-31", false},
               {"abc", false},        {"2001", false},       {"20011341", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    vltest::MessageRecorder boxes;
    TEditStudyDialog d;
    Fill(d);
    bool stillOpen = false;
    const int result = RunWith(d, [&](TEditStudyDialog& dd) {
      // The name changes along with the date to show that a refused OK stores nothing at all, not
      // even the valid fields.
      dd.Input(1)->setText("Changed");
      dd.Input(7)->setText(c.typed);
      dd.OkButton()->click();
      // click() runs the OK handler before it returns, so visibility already tells a refusal from
      // an acceptance here. A refused dialog then needs Cancel, or RunWith() would never return.
      stillOpen = dd.isVisible();
      if (stillOpen) {
        EXPECT_EQ(dd.Input(7)->text(), c.typed);  // nothing typed is lost
        dd.CancelButton()->click();
      }
    });
    EXPECT_EQ(result == QDialog::Accepted, c.accepted);
    EXPECT_EQ(stillOpen, !c.accepted);
    EXPECT_EQ(boxes.Messages().size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      ASSERT_FALSE(boxes.Messages().empty());
      EXPECT_TRUE(boxes.Messages()[0].text.contains("MM/dd/yyyy"));
      EXPECT_EQ(d.dateOfBirth, "03/15/1970");
      EXPECT_EQ(d.patientName, "Doe^Jane");
    }
  }
  EXPECT_EQ(TEditStudyDialog::ParseBirthDate("19800229"), QDate(1980, 2, 29));
  EXPECT_EQ(TEditStudyDialog::ParseBirthDate("02/29/1980"), QDate(1980, 2, 29));
  // 1981 is no leap year, so the same day that passed for 1980 gives an invalid date.
  EXPECT_FALSE(TEditStudyDialog::ParseBirthDate("19810229").isValid());
}

}  // namespace
