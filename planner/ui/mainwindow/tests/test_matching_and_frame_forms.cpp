// The matching panel's and the labelled view frame's generated forms: names, the tree's sizes and
// stretch, the source texts, and what the main window makes of them (run-time captions, the
// point-diameter row, the seven frames' titles and their double click).
#include "../../layout/tests/LayoutSwitchHost.h"

#include "TClickLabel.h"
#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "Ui_TLabelBorderPanel.h"
#include "Ui_matchingWizardFrm.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QTest>

#include <vector>

namespace {

// Qt's QWIDGETSIZE_MAX, the maximum height a widget reports when no upper bound was set on it.
constexpr int kUnlimited = 16777215;

// setupUi fills in an object name only when the host has none: an empty name becomes the form's
// class name, while "mine" stays. The window title is set to "Form" either way.
TEST(MatchingAndFrameForms, AnObjectNameIsKeptAndAMissingOneGiven) {
  vltest::App();
  struct Case {
    const char* given;
    bool frame;
    const char* expected;
  } const cases[] = {{"", false, "matchingWizardFrm"},
                     {"mine", false, "mine"},
                     {"", true, "TLabelBorderPanel"},
                     {"mine", true, "mine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A fresh host for each case, because setupUi puts a layout and children into it; a second
    // setup on the same widget would find the name from the first.
    QWidget host;
    host.setObjectName(QString::fromLatin1(c.given));
    Ui_matchingWizardFrm matching;
    Ui_TLabelBorderPanel frame;
    if (c.frame) {
      frame.setupUi(&host);
    } else {
      matching.setupUi(&host);
    }
    EXPECT_EQ(host.objectName(), c.expected);
    EXPECT_EQ(host.windowTitle(), "Form");
  }
}

// Checks the generated form alone, with no main window around it. The window replaces several of
// these texts later: "Marker left" here is "Left" in RunTimeCaptionsAndThePointDiameterRow.
TEST(MatchingAndFrameForms, TheMatchingPanelsButtonsSizesAndTexts) {
  vltest::App();
  QWidget host;
  Ui_matchingWizardFrm form;
  form.setupUi(&host);
  EXPECT_EQ(host.size(), QSize(697, 784));
  EXPECT_EQ(form.matchingPnl->styleSheet(), "color: white;");
  const std::vector<TVLButton*> buttons = {
      form.btnDeleteMarkerLeft,     form.btnDeleteMarkerRight, form.btnRegisterPoints,
      form.bestFitBtn,              form.btnPreviousObject,    form.btnNextObject,
      form.btnUseLastMatching,      form.btnUseLastMatchingAll, form.btnRematch,
      form.btnSelectObjectForTransformation, form.btnUseOriginalPosition, form.btnSpecialRegister};
  for (TVLButton* button : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->parentWidget(), form.matchingPnl);
    // isHidden tells whether a widget was hidden explicitly, so this holds although the host is
    // never shown; isVisible would be false here.
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    const bool marker = button == form.btnDeleteMarkerLeft || button == form.btnDeleteMarkerRight;
    // The prototype button is held to the parent and state checks above, but not to the common
    // height, style and font below.
    if (button == form.btnSpecialRegister) continue;
    // The two marker buttons are exactly 32 high; the others at least 32, with no upper bound.
    EXPECT_EQ(button->minimumHeight(), 32);
    // With minimum and maximum both 32 a marker button cannot grow; the others may be stretched by
    // their layout.
    EXPECT_EQ(button->maximumHeight(), marker ? 32 : kUnlimited);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button->font().family(), "Segoe UI Semibold");
  }
  EXPECT_TRUE(form.btnSelectObjectForTransformation->isCheckable());
  EXPECT_EQ(form.btnDeleteMarkerLeft->iconSize(), QSize(42, 42));
  // The source texts, as retranslateUi gives them with no translation loaded.
  EXPECT_EQ(form.label_59->text(), "Fit PointsMatching/Best Fit Matching");
  EXPECT_EQ(form.label_5->text(),
            "To match the objects together please select corresponding points by clicking on the left and right "
            "object (At least 3 points required). Next: Click the Button \"Fit Points\" to align the object, after "
            "click \"Best Fit\" for precise fitting.");
  EXPECT_TRUE(form.label_5->wordWrap());
  EXPECT_EQ(form.btnDeleteMarkerLeft->text(), "Marker left");
  EXPECT_EQ(form.btnUseLastMatching->text(), "This Object");
  EXPECT_EQ(form.btnSpecialRegister->text(), "Prototype Register");
  EXPECT_EQ(form.label_68->text(), "");
  EXPECT_EQ(form.label_68->maximumHeight(), 1);
  // The placeholder of the point-diameter row: a row holding one empty column.
  ASSERT_NE(form.matchingDiameterSettingsPnl->layout(), nullptr);
  EXPECT_EQ(form.matchingDiameterSettingsPnl->layout()->count(), 1);
  EXPECT_EQ(form.verticalLayout_9->count(), 0);
}

// The title and the rule have fixed heights and the area below takes what is left. At the form's
// own size of 400 x 300 that is 300 - 30 - 1 = 269 pixels, starting at y = 31.
TEST(MatchingAndFrameForms, TheFramesEmptyAreaTakesTheHeightUnderTitleAndRule) {
  vltest::App();
  QWidget host;
  Ui_TLabelBorderPanel form;
  form.setupUi(&host);
  EXPECT_EQ(host.size(), QSize(400, 300));
  EXPECT_EQ(host.styleSheet(), "background: rgb(19, 19, 19); \ncolor: white;");
  EXPECT_EQ(form.title->parentWidget(), &host);
  EXPECT_EQ(form.title->text(), "FRONT VIEW");
  EXPECT_EQ(form.title->font().pointSize(), 11);
  EXPECT_EQ(form.title->font().family(), "Segoe UI Semibold");
  EXPECT_EQ(form.labelBorderLine->styleSheet(), "border-top: 1px solid white;");
  // The layout hands out geometry only once the widget is shown and its events are handled; before
  // that the positions checked below would still be the defaults.
  host.show();
  QCoreApplication::processEvents();
  // Title row 30, rule 1: the rest is the view's.
  EXPECT_EQ(form.title->height(), 30);
  EXPECT_EQ(form.labelBorderLine->geometry(), QRect(0, 30, 400, 1));
  EXPECT_EQ(form.labelBorderPnl->geometry(), QRect(0, 31, 400, 269));
  // The title text is inset by 10 pixels, whereas the rule and the area under it start at x = 0
  // and span the full width.
  EXPECT_EQ(form.title->x(), 10);
  // The area must come without child widgets, since the form only reserves the place for a view.
  EXPECT_TRUE(form.labelBorderPnl->findChildren<QWidget*>().isEmpty());
}

using MatchingPanelOfTheWindow = vltest::LayoutSwitchTest;

// Runs on the window that the LayoutSwitchTest fixture provides, so the page is seen after the
// main window has set its captions and icons over the generated ones.
TEST_F(MatchingPanelOfTheWindow, RunTimeCaptionsAndThePointDiameterRow) {
  Ui_matchingWizardFrm* page = frmmainform->matchingForm;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(frmmainform->matchingHost->parentWidget(), frmmainform);
  // What a button must show at run time: its caption and the icon name exactly as the button keeps
  // it, including the "/18px/" folder where there is one.
  struct Caption {
    TVLButton* button;
    const char* text;
    const char* icon;
  } const captions[] = {
      {page->btnDeleteMarkerLeft, "Left", "delete.png"},
      {page->btnDeleteMarkerRight, "Right", "delete.png"},
      {page->btnRegisterPoints, "Fit points", "perform-registration.png"},
      {page->bestFitBtn, "Best fit", "bestfit.png"},
      {page->btnPreviousObject, "Previous", "back.png"},
      {page->btnUseLastMatching, "This object", "/18px/single-scan.png"},
      {page->btnUseLastMatchingAll, "All objects", "/18px/all-scans.png"},
      {page->btnRematch, "Rematch Object", "perform-registration.png"},
      {page->btnSelectObjectForTransformation, "Select Object for Transformation", "/18px/choose18px.png"},
      {page->btnUseOriginalPosition, "Use Original Position", "/18px/use-original-position_18px.png"},
  };
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.button->GetCaption(), c.text);
    EXPECT_EQ(c.button->GetIconName(), c.icon);
    EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
  // The Next button is not in the table above; what matters for it is that its icon follows the
  // text.
  EXPECT_TRUE(page->btnNextObject->HasTrailingIcon());
  // The generated form leaves this button visible, so it is the window that hides it.
  EXPECT_TRUE(page->btnSpecialRegister->isHidden());

  // The row sits in its placeholder and sets the matching markers' radius: 1 to 20 mm.
  TVLSettingsSlider* row = frmmainform->registrationPointDiameterSlider;
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(page->matchingDiameterSettingsPnl->isAncestorOf(row));
  EXPECT_EQ(row->minimum(), 1);
  EXPECT_EQ(row->maximum(), 20);
  // The starting value has to be read before the loop below moves the slider.
  EXPECT_EQ(row->value(), 3);
  // Both ends of the range and one value between them. No events are processed after setValue, so
  // the new value must reach the manager within the call itself.
  for (int mm : {1, 12, 20}) {
    row->setValue(mm);
    EXPECT_EQ(manager->registrationPointDiameterMm, mm);
    // The radius is in the volume's model units, so the expected value goes through the same
    // MmToModel conversion of the loaded volume instead of a fixed number.
    EXPECT_DOUBLE_EQ(manager->MatchingMarkerRadius(), frmmainform->RawData()->MmToModel(mm));
  }
}

// Covers each title panel the window counts, so a panel added to kViewTitlePanelCount is checked
// without a change here.
TEST_F(MatchingPanelOfTheWindow, EveryFramesTitleIsClickableAndReachesTheFullScreenSwitch) {
  for (int i = 0; i < TfrmMainForm::kViewTitlePanelCount; ++i) {
    // The cast gives null both for a missing title and for a label of another class; either would
    // leave the frame without a double click.
    auto* title = qobject_cast<TClickLabel*>(frmmainform->GetViewTitle(i));
    ASSERT_NE(title, nullptr) << i;
    // Taken off and put back: it was there.
    EXPECT_TRUE(QObject::disconnect(title, &TClickLabel::doubleClicked, frmmainform,
                                    &TfrmMainForm::FullScreenDoubleClick))
        << i;
    // disconnect removes every matching connection and returns true only if there was one.
    // Connecting once afterwards leaves the title with a single call per double click.
    QObject::connect(title, &TClickLabel::doubleClicked, frmmainform, &TfrmMainForm::FullScreenDoubleClick);
  }
}

}  // namespace
