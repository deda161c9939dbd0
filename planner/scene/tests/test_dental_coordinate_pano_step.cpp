// The "Pano Step" dialog: C-locale numbers in 1 .. 100 mm; what is refused keeps the value, and
// the frame takes the value only on OK.

#include "TDentalCoordinate.h"
#include "TPanoStepDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Runs the action on the modal dialog as soon as it is up.
void OnDialog(const std::function<void(TPanoStepDialog*)>& action) {
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<TPanoStepDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(dialog);
  });
}

}  // namespace

TEST(PanoStepDialog, TakesCLocaleNumbersInRangeAndKeepsTheValueOtherwise) {
  vltest::App();
  TPanoStepDialog dialog(2.0);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("cprStepDlg"));
  EXPECT_DOUBLE_EQ(dialog.Value(), 2.0);
  const struct {
    const char* text;
    bool taken;
    double value;
  } cases[] = {{"2.5", true, 2.5}, {" 7 ", true, 7}, {"100", true, 100}, {"1", true, 1},
               {"12,5", false, 1}, {"1,5", false, 1}, {"0.5", false, 1}, {"150", false, 1},
               {"abc", false, 1}, {"", false, 1}, {"nan", false, 1}, {"inf", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialog.SpinBox()->setValue(1);
    EXPECT_EQ(dialog.SetValueText(QString::fromUtf8(c.text)), c.taken);
    EXPECT_DOUBLE_EQ(dialog.Value(), c.taken ? c.value : 1.0);
  }
  // Typed into the box itself: a comma is no decimal point and no group separator here.
  for (const char* typed : {"1,5", "12,5", "4.25"}) {
    SCOPED_TRACE(typed);
    dialog.SpinBox()->setValue(3);
    QLineEdit* edit = dialog.SpinBox()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(typed));
    dialog.SpinBox()->interpretText();
    EXPECT_DOUBLE_EQ(dialog.Value(), QByteArray(typed) == "4.25" ? 4.25 : 3.0);
  }
  // Steps out of range or not finite open the dialog at a valid value.
  EXPECT_DOUBLE_EQ(TPanoStepDialog(0.2).Value(), 1.0);
  EXPECT_DOUBLE_EQ(TPanoStepDialog(1e9).Value(), 100.0);
  EXPECT_DOUBLE_EQ(TPanoStepDialog(NAN).Value(), 1.0);
}

TEST(PanoStepDialog, TheFrameTakesTheStepOnOkOnly) {
  vltest::App();
  TDentalCoordinate frame;
  ASSERT_DOUBLE_EQ(frame.GetPanoStep(), 1.0);
  OnDialog([](TPanoStepDialog* dialog) {
    dialog->SetValueText(QStringLiteral("3.5"));
    dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
  });
  EXPECT_FALSE(frame.middleCPRButtonClicked());
  EXPECT_DOUBLE_EQ(frame.GetPanoStep(), 1.0);
  OnDialog([](TPanoStepDialog* dialog) {
    dialog->SetValueText(QStringLiteral("3.5"));
    dialog->SetValueText(QStringLiteral("7,5"));  // refused: 3.5 stays
    dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
  });
  EXPECT_TRUE(frame.middleCPRButtonClicked());
  EXPECT_DOUBLE_EQ(frame.GetPanoStep(), 3.5);
}
