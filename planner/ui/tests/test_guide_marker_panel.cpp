// The guide-marker navigation panel: its buttons set the marker's navigation state, re-pose the
// implant from its neutral frame in millimetre steps and show the state in the labels.

#include "../../scene/tests/Item2DTestSupport.h"
#include "TImplant.h"
#include "TSorbNavi.h"

#include <QLabel>
#include <QToolButton>

#include <array>
#include <memory>

namespace {

using scenetest::SpacedVolume;
using scenetest::WithApp;
using Vec = std::array<double, 3>;

class GuideMarkerPanelTest : public ::testing::Test {
 protected:
  GuideMarkerPanelTest() {
    // The implant is placed at the neutral origin before the panel is told the neutral frame, so
    // pose and frame agree from the start and later offsets are measured from kNeutral.
    implant = std::make_unique<TImplant>();
    implant->SetGenericMesh(4.0, 10.0);
    implant->PlaceAlong(kNeutral.data(), kAxis.data());
    // Instead of building parts, the callback notes the piece mode it was called with, so a test
    // can see that a click triggered a rebuild with the new state.
    panel.SetPartsRebuilder([this](TImplant*, const TGuideMarkerState& s) {
      rebuiltPieces.push_back(s.pieceMode);
    });
    panel.SetNeutralFrame(implant.get(), kNeutral.data(), kAxis.data(), kCross.data());
  }

  Vec Origin() {
    Vec p{};
    implant->GetOrigin(p.data());
    return p;
  }
  // The second direction is (0, 1, 0) in the neutral pose and lies across the axis, so it shows a
  // turn about the axis that the origin alone would not.
  Vec SecondAxis() {
    Vec first{}, second{}, tangent{};
    implant->GetDirections(first.data(), second.data(), tangent.data());
    return second;
  }
  void ExpectNear(const Vec& got, const Vec& want) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "axis " << i;
  }
  // Dereferences the stored state without a check, so it fits only a marker the panel knows; the
  // constructor sees to that with SetNeutralFrame.
  const TGuideMarkerState& State() { return *panel.GetState(implant.get()); }

  static constexpr Vec kNeutral{{10, 12, 6}};
  static constexpr Vec kAxis{{0, 0, 1}};   // pointing up
  static constexpr Vec kCross{{1, 0, 0}};  // the tangent is then (0, 1, 0)

  WithApp app;
  // 0.5 mm voxels: one millimetre is two model units.
  SpacedVolume volume{{0.5, 0.5, 0.5}};
  scenetest::FakePlannerServices services;
  std::unique_ptr<TImplant> implant;
  TSorbNavi panel;
  std::vector<int> rebuiltPieces;
};

TEST_F(GuideMarkerPanelTest, PieceButtonsMoveTheMarkerFromItsNeutralPose) {
  struct Case {
    const char* name;
    QToolButton* button;
    int pieceMode;
    const char* label;
    Vec offset;  // model units from the neutral origin
  };
  panel.AttachImplant(implant.get());
  // An offset is the step in millimetres times 2, along kCross for the cross buttons and along the
  // tangent for the others: 1 mm to the cross left gives (2, 0, 0).
  const Case cases[] = {
      {"cross left 0.5", panel.CrossButton(TSorbNavi::kLeftSmall), 3, "Piece B - orientation B",
       {1, 0, 0}},
      {"cross right 0.5", panel.CrossButton(TSorbNavi::kRightSmall), 2, "Piece B - orientation L",
       {-1, 0, 0}},
      {"cross left 1", panel.CrossButton(TSorbNavi::kLeftLarge), 4, "Piece C - orientation B",
       {2, 0, 0}},
      {"cross right 1", panel.CrossButton(TSorbNavi::kRightLarge), 1, "Piece C - orientation L",
       {-2, 0, 0}},
      // On this side of the arch the tangent buttons trade left and right.
      {"tangent left 0.5", panel.TangentButton(TSorbNavi::kLeftSmall), 7,
       "Piece B - orientation D", {0, -1, 0}},
      {"tangent right 0.5", panel.TangentButton(TSorbNavi::kRightSmall), 6,
       "Piece B - orientation M", {0, 1, 0}},
      {"tangent left 1", panel.TangentButton(TSorbNavi::kLeftLarge), 8,
       "Piece C - orientation D", {0, -2, 0}},
      {"tangent right 1", panel.TangentButton(TSorbNavi::kRightLarge), 5,
       "Piece C - orientation M", {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is reset between cases, so a click must replace the previous offset, not add to it:
    // after left 0.5 and then right 0.5 the marker stands at -1 unit, not back at 0.
    c.button->click();
    EXPECT_EQ(State().pieceMode, c.pieceMode);
    EXPECT_EQ(panel.PieceLabel()->text(), c.label);
    ExpectNear(Origin(), {kNeutral[0] + c.offset[0], kNeutral[1] + c.offset[1],
                          kNeutral[2] + c.offset[2]});
    ExpectNear(State().translation, c.offset);
    // Only the clicked piece button stays checked.
    EXPECT_TRUE(c.button->isChecked());
    int checked = 0;
    for (int i = 0; i < 4; ++i) {
      // Cross and tangent buttons are counted together, because they form one choice: picking a
      // tangent piece has to release a checked cross button too.
      checked += panel.CrossButton(i)->isChecked() + panel.TangentButton(i)->isChecked();
    }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(rebuiltPieces.back(), c.pieceMode);
  }
}

TEST_F(GuideMarkerPanelTest, SlopeAngleAndVerticalStepsShowInTheLabels) {
  panel.AttachImplant(implant.get());
  struct Case {
    const char* name;
    QToolButton* button;
    const char* slopeLabel;
  };
  const Case slopes[] = {
      {"left 5", panel.SlopeButton(TSorbNavi::kLeftSmall), "Slope: 5 Degrees orientation L"},
      {"right 5", panel.SlopeButton(TSorbNavi::kRightSmall), "Slope: 5 Degrees orientation B"},
      {"left 10", panel.SlopeButton(TSorbNavi::kLeftLarge), "Slope: 10 Degrees orientation L"},
      {"right 10", panel.SlopeButton(TSorbNavi::kRightLarge), "Slope: 10 Degrees orientation B"},
  };
  for (const Case& c : slopes) {
    SCOPED_TRACE(c.name);
    c.button->click();
    EXPECT_EQ(panel.SlopeLabel()->text(), c.slopeLabel);
    for (int i = 0; i < 4; ++i) {
      // The slope buttons exclude one another in the same way, and after each click only the one
      // just pressed may be checked.
      EXPECT_EQ(panel.SlopeButton(i)->isChecked(), panel.SlopeButton(i) == c.button) << i;
    }
  }

  // The angle wraps both ways and turns the marker about its neutral axis.
  panel.tangentAngleRotateLeftPressed();
  // One press turns by 60 degrees, and 0 - 60 wraps to 300. The press to the right then makes 360,
  // which is stored as 0.
  EXPECT_EQ(State().tangentAngle, 300);
  EXPECT_EQ(panel.AngleLabel()->text(), "Angle tangent: 300");
  // A turn of 300 degrees about the upward axis equals -60, which takes (0, 1, 0) to (sin 60, cos
  // 60, 0), about (0.866, 0.5, 0).
  ExpectNear(SecondAxis(), {std::sin(60 * M_PI / 180), std::cos(60 * M_PI / 180), 0});
  panel.tangentAngleRotateRightPressed();
  EXPECT_EQ(State().tangentAngle, 0);
  ExpectNear(SecondAxis(), {0, 1, 0});

  // Two steps up on a marker whose axis points up: -1 mm, the origin 2 model units higher.
  panel.UpperButton(1)->click();
  // The button click and the direct slot call each count as one step of -0.5 mm. Together they
  // raise the origin by 1 mm, two units, from z = 6 to z = 8.
  panel.crossMoveUpPressed();
  EXPECT_DOUBLE_EQ(State().verticalDistance, -1.0);
  EXPECT_EQ(panel.VerticalLabel()->text(), "Vertical Distance: -1");
  ExpectNear(Origin(), {kNeutral[0], kNeutral[1], kNeutral[2] + 2});
}

TEST_F(GuideMarkerPanelTest, NeutralReturnsTheMarkerAndClearsTheButtons) {
  panel.AttachImplant(implant.get());
  // Piece, slope, angle and height are all moved off neutral first, so a reset that forgets one of
  // them is caught.
  panel.CrossButton(TSorbNavi::kLeftLarge)->click();
  panel.SlopeButton(TSorbNavi::kLeftSmall)->click();
  panel.tangentAngleRotateRightPressed();
  panel.tangentMoveDownPressed();
  // Two different buttons do the same reset. The second round starts from a marker that is already
  // neutral, so a repeated reset must change nothing.
  for (QToolButton* neutral : {panel.UpperButton(0), panel.LowerButton(2)}) {
    SCOPED_TRACE(neutral->objectName().toStdString());
    neutral->click();
    EXPECT_EQ(panel.PieceLabel()->text(), "Piece A");
    EXPECT_EQ(panel.SlopeLabel()->text(), "Slope: 0");
    EXPECT_EQ(panel.VerticalLabel()->text(), "Vertical Distance: 0");
    ExpectNear(Origin(), kNeutral);
    ExpectNear(SecondAxis(), {0, 1, 0});
    EXPECT_FALSE(panel.CrossButton(TSorbNavi::kLeftLarge)->isChecked());
    EXPECT_FALSE(panel.SlopeButton(TSorbNavi::kLeftSmall)->isChecked());
    // -1 stands for no checked button, so attaching the marker again later will not bring an old
    // check mark back.
    EXPECT_EQ(State().checkedPieceButton, -1);
    EXPECT_EQ(State().checkedSlopeButton, -1);
  }
}

TEST_F(GuideMarkerPanelTest, EachMarkerKeepsItsStateAndTheOtherSideSwapsTheButtons) {
  auto other = std::make_unique<TImplant>();
  other->SetGenericMesh(4.0, 10.0);
  const Vec down{{0, 0, -1}};
  other->PlaceAlong(kNeutral.data(), down.data());
  panel.AttachImplant(implant.get());
  panel.CrossButton(TSorbNavi::kRightSmall)->click();

  // A marker on the other side, pointing down: left and right of slope and cross buttons trade
  // roles; up moves the other way along the (downward) axis.
  panel.SetArchSideQuery([] { return 2; });
  panel.AttachImplant(other.get());
  // The first marker's checked button must not stay on the panel when another marker takes its
  // place.
  EXPECT_FALSE(panel.CrossButton(TSorbNavi::kRightSmall)->isChecked());
  panel.SlopeButton(TSorbNavi::kLeftSmall)->click();
  EXPECT_EQ(panel.GetState(other.get())->slopeMode, 3);
  panel.CrossButton(TSorbNavi::kLeftSmall)->click();
  // Mode 2 belongs to the right button on the first side, as the piece test shows; here the left
  // button has to produce it.
  EXPECT_EQ(panel.GetState(other.get())->pieceMode, 2);
  panel.crossMoveUpPressed();
  // The same press gave -0.5 per step on the marker pointing up. With the axis pointing down the
  // sign flips, so the marker still moves upwards.
  EXPECT_DOUBLE_EQ(panel.GetState(other.get())->verticalDistance, 0.5);

  // Back on the first marker its checked button and pose return.
  panel.SetArchSideQuery([] { return 1; });
  panel.AttachImplant(implant.get());
  EXPECT_TRUE(panel.CrossButton(TSorbNavi::kRightSmall)->isChecked());
  EXPECT_EQ(State().pieceMode, 2);
  // The pose comes back from the stored state: 0.5 mm to the cross right is one unit, so x is 10 -
  // 1 = 9.
  ExpectNear(Origin(), {kNeutral[0] - 1, kNeutral[1], kNeutral[2]});

  // A destroyed marker takes its state along.
  const TImplant* gone = other.get();
  // From here on gone is only a key for the lookup and must not be dereferenced. The panel shows
  // the first marker by now, so the destroyed one is not the attached one.
  other.reset();
  EXPECT_EQ(panel.GetState(gone), nullptr);
}

TEST_F(GuideMarkerPanelTest, ButtonsWithoutAMarkerDoNothing) {
  // A fresh panel is used because the fixture's own already knows the implant. With nothing
  // attached, every handler has to return before it touches a marker or writes a label.
  TSorbNavi empty;
  for (QToolButton* b : {empty.CrossButton(0), empty.SlopeButton(1), empty.UpperButton(1),
                         empty.LowerButton(0), empty.LowerButton(2)}) {
    b->click();
  }
  empty.snapImplant();
  EXPECT_EQ(empty.GetImplant(), nullptr);
  EXPECT_TRUE(empty.PieceLabel()->text().isEmpty());
}

}  // namespace
