// The "Shrinking" step panel on the arch of ShrinkOpsFixture.h: showing it starts the shrinking
// tool, and its active-tool panel follows the tool's ways: the full way's controls, the
// "Modelation" buttons once "Shrink" has run, a sculpt tool's controls while it is open (and
// switching tools under them), the partial way's "Proceed" alone.
#include "../../../reconstruction/tests/ShrinkOpsFixture.h"
#include "TActiveToolWidget.h"
#include "TCrownBridgeShrinkingWidget.h"
#include "xCrownShrink.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

namespace {

// The panel's buttons a user can see, by caption.
QAbstractButton* Button(const QWidget& panel, const QString& text) {
  for (QAbstractButton* button : panel.findChildren<QAbstractButton*>())
    if (button->text() == text && button->isVisibleTo(&panel)) return button;
  return nullptr;
}

}  // namespace

TEST(CrownBridgeShrinkingPanel, TheStepStartsTheShrinkingToolAndShowsItsWays) {
  shrinkfixture::Fixture f;
  InstallToolFactory(f.runtime.mode.get());
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  {
    TCrownBridgeShrinkingWidget panel(&f.record);
    panel.show();
    vltest::Settle();
    ASSERT_EQ(f.runtime.mode->GetToolId(), 54);
    ASSERT_NE(Button(panel, "Full Shrink"), nullptr);
    ASSERT_NE(Button(panel, "Partial Shrink"), nullptr);
    QAbstractButton* shrink = Button(panel, "Shrink");
    ASSERT_NE(shrink, nullptr);
    EXPECT_EQ(Button(panel, "Smooth"), nullptr) << "no Modelation before the first shrink";

    shrink->click();
    vltest::Settle();
    for (xCrownShrink* s : f.record.GetCrownShrinkList()) EXPECT_TRUE(s->HasShrinkResult());
    ASSERT_NE(Button(panel, "Smooth"), nullptr) << "the panel was rebuilt with the Modelation group";
    // Switching sculpt tools while the panel shows the open one's controls.
    const int before = int(panel.GetActiveToolWidget()->GetControls().size());
    Button(panel, "Smooth")->click();
    vltest::Settle();
    EXPECT_GT(int(panel.GetActiveToolWidget()->GetControls().size()), before) << "the brush's own controls";
    Button(panel, "Fill")->click();
    vltest::Settle();
    Button(panel, "Fill")->click();
    vltest::Settle();
    EXPECT_EQ(int(panel.GetActiveToolWidget()->GetControls().size()), before);

    Button(panel, "Partial Shrink")->click();
    vltest::Settle();
    EXPECT_NE(Button(panel, "Proceed"), nullptr);
    EXPECT_EQ(Button(panel, "Back"), nullptr);
    EXPECT_EQ(Button(panel, "Define No Shrink Area"), nullptr);
    for (xCrownShrink* s : f.record.GetCrownShrinkList()) EXPECT_FALSE(s->HasShrinkResult()) << "results discarded";
  }
  f.runtime.mode->SetTool(0);
}
