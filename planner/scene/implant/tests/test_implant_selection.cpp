// Selecting an implant: its navigation buttons come with the selection and go with it (taking
// their widgets off the view), their slider turns the implant, the guide view shows the sleeve
// shape again once the implant is let go, and the main window hears of every change.

#include "ImplantTestSupport.h"

#include "TItemNaviButtons.h"
#include "TNaviButtons.h"

#include <QAbstractButton>
#include <QSlider>
#include <QWidget>

namespace {

using implanttest::ImplantTest;

TNaviButtons* KitButtons(TImplant& implant) {
  auto* control = dynamic_cast<TItemNaviButtons*>(implant.GetNaviButtons());
  return control ? control->GetButtons() : nullptr;
}

}  // namespace

TEST_F(ImplantTest, NavigationButtonsComeAndGoWithTheSelection) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  // A new implant has its buttons already.
  ASSERT_NE(KitButtons(*implant), nullptr);

  // Shown in a view, then let go with the selection: nothing stays on the view.
  QWidget view;
  TNaviButtons* buttons = KitButtons(*implant);
  buttons->Build();
  buttons->SetUnfolded(true);
  buttons->Place(&view, QPointF(50, 50), true, true, true, true);
  ASSERT_FALSE(view.findChildren<QAbstractButton*>().isEmpty());
  implant->SetSelected(1);
  EXPECT_EQ(KitButtons(*implant), buttons);  // kept while selected
  implant->SetSelected(0);
  EXPECT_EQ(implant->GetNaviButtons(), nullptr);
  EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());

  // Selected again: new buttons, connected.
  implant->SetSelected(1);
  buttons = KitButtons(*implant);
  ASSERT_NE(buttons, nullptr);
  buttons->Build();
  buttons->GetSlider()->setValue(40);
  EXPECT_NEAR(implant->GetRotation(), 40, 1e-9);
  EXPECT_EQ(buttons->GetRotationValue(), 40);

  ASSERT_EQ(services.implantSelections.size(), 3u);
  EXPECT_EQ(services.implantSelections[0], std::make_pair(implant.get(), 1));
  EXPECT_EQ(services.implantSelections[1], std::make_pair(implant.get(), 0));
  // Without a render window no box tool is asked for.
  EXPECT_TRUE(services.toolModes.empty());
}

// In the guide view of an implant layout a deselected implant shows its sleeve shape again; in
// any other view the shape stays as it was.
TEST_F(ImplantTest, DeselectingInTheGuideViewShowsTheSleeveShape) {
  struct Case {
    bool implantLayout, guideView, shown;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.implantLayout << c.guideView);
    services.implantLayout = c.implantLayout;
    services.guideView = c.guideView;
    auto implant = Place({10, 10, 6}, {0, 0, 1});
    implant->UpdateSleeve(1, 1);
    ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);
    implant->SetSelected(1);
    implant->GetSleeveShapeObject()->SetVisible(0);
    implant->SetSelected(0);
    EXPECT_EQ(implant->GetSleeveShapeObject()->IsVisible() != 0, c.shown);
  }
}
