/*
 * Turns button clicks into a slope mode, a piece mode, a tangent angle and a vertical offset,
 * stored per implant, and derives the implant's pose from them. A slot changes the stored values,
 * then UpdatePanel poses the implant, rebuilds its parts, refreshes the labels and redraws.
 * AttachImplant has to come first: it makes sure a state exists and sets the step signs and wiring
 * that the slots rely on. Without a bound implant State returns null and the slots change nothing.
 */
#include "TSorbNavi.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"

#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace {

using Vec = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kButtonSize = 40;
constexpr int kLabelWidth = 180;
constexpr int kLabelHeight = 25;

const char* const kSlopeTexts[5] = {"Slope: 0", "Slope: 10 Degrees orientation L",
                                    "Slope: 5 Degrees orientation L",
                                    "Slope: 5 Degrees orientation B",
                                    "Slope: 10 Degrees orientation B"};
// Indexed by pieceMode. Modes 1, 4, 5 and 8 take a full step in ApplyPose and modes 2, 3, 6 and 7
// half a step, so this table and kPieceSteps must be reordered together.
const char* const kPieceTexts[9] = {"Piece A",
                                    "Piece C - orientation L",
                                    "Piece B - orientation L",
                                    "Piece B - orientation B",
                                    "Piece C - orientation B",
                                    "Piece C - orientation M",
                                    "Piece B - orientation M",
                                    "Piece B - orientation D",
                                    "Piece C - orientation D"};

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Scales v to length 1 in place. A zero, NaN or infinite length fails and leaves v as it was, so
// the caller has to supply a substitute.
bool Normalise(Vec& v) {
  const double n = std::sqrt(Dot(v, v));
  if (!(n > 1e-12) || !std::isfinite(n)) return false;
  for (double& x : v) x /= n;
  return true;
}
// v turned by the angle about the unit axis (Rodrigues).
Vec Rotate(const Vec& v, const Vec& axis, double degrees) {
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const Vec k = Cross(axis, v);
  const double d = Dot(axis, v);
  Vec out{};
  // The axis must have length 1. Turning (1, 0, 0) about (0, 0, 1) by 60 degrees gives c = 0.5, s
  // = 0.866, k = (0, 1, 0), d = 0 and so (0.5, 0.866, 0).
  for (int i = 0; i < 3; ++i) out[i] = v[i] * c + k[i] * s + axis[i] * d * (1 - c);
  return out;
}

QToolButton* MakeButton(QWidget* parent, const QString& name, bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setCheckable(checkable);
  return button;
}

}  // namespace

TSorbNavi::TSorbNavi(QWidget* parent) : QWidget(parent) {
  setObjectName("TSorbNavi");
  const char* const steps[4] = {"Left", "Right", "Left1", "Right1"};
  for (int i = 0; i < 4; ++i) {
    slopeButtons[i] = MakeButton(this, QString("slope") + steps[i], true);
    crossButtons[i] = MakeButton(this, QString("cross") + steps[i], true);
    tangentButtons[i] = MakeButton(this, QString("tangent") + steps[i], true);
  }
  const char* const upper[3] = {"crossNeutral", "crossUp", "crossDown"};
  for (int i = 0; i < 3; ++i) upperButtons[i] = MakeButton(this, upper[i], false);
  const char* const lower[5] = {"tangentAngleLeft", "tangentAngleRight", "tangentNeutral",
                                "tangentUp", "tangentDown"};
  for (int i = 0; i < 5; ++i) lowerButtons[i] = MakeButton(this, lower[i], false);

  // The upper and lower buttons keep their slots on both sides of the arch, so they are connected
  // once here and WireStepButtons leaves them alone.
  connect(upperButtons[0], &QToolButton::clicked, this, &TSorbNavi::crossNeutralButonPressed);
  connect(upperButtons[1], &QToolButton::clicked, this, &TSorbNavi::crossMoveUpPressed);
  connect(upperButtons[2], &QToolButton::clicked, this, &TSorbNavi::crossMoveDownPressed);
  connect(lowerButtons[0], &QToolButton::clicked, this,
          &TSorbNavi::tangentAngleRotateLeftPressed);
  connect(lowerButtons[1], &QToolButton::clicked, this,
          &TSorbNavi::tangentAngleRotateRightPressed);
  connect(lowerButtons[2], &QToolButton::clicked, this, &TSorbNavi::tangentNeutralButonPressed);
  connect(lowerButtons[3], &QToolButton::clicked, this, &TSorbNavi::tangentMoveUpPressed);
  connect(lowerButtons[4], &QToolButton::clicked, this, &TSorbNavi::tangentMoveDownPressed);

  slopeLabel = new QLabel(this);
  pieceLabel = new QLabel(this);
  angleLabel = new QLabel(this);
  spareWidget = new QWidget(this);
  verticalLabel = new QLabel(this);
  WireStepButtons(1);
  ArrangeButtons(arrangeX, arrangeY, arrangeHeight, 1);
}

TSorbNavi::~TSorbNavi() = default;

const TGuideMarkerState* TSorbNavi::GetState(const TImplant* which) const {
  const auto found = states.find(which);
  return found == states.end() ? nullptr : &found->second;
}

// The QPointer turns null when the implant is destroyed, so a dead implant gives null here just
// like an unbound panel.
TGuideMarkerState* TSorbNavi::State() {
  if (!implant) return nullptr;
  const auto found = states.find(implant.data());
  return found == states.end() ? nullptr : &found->second;
}

// Calling it again for a known implant replaces only the frame; its modes, angle and vertical
// offset stay, and the implant does not move until the next ApplyPose.
void TSorbNavi::SetNeutralFrame(TImplant* which, const double origin[3], const double axis[3],
                                const double crossDirection[3]) {
  if (!which) return;
  // Connected on first sight only, so one implant has one cleanup. The map key is a raw address,
  // and dropping the entry keeps a later implant at the same address from inheriting the old
  // state.
  if (states.find(which) == states.end()) {
    // The state goes with the implant.
    connect(which, &QObject::destroyed, this, [this, which] { states.erase(which); });
  }
  TGuideMarkerState& state = states[which];
  Vec a{axis[0], axis[1], axis[2]};
  Vec c{crossDirection[0], crossDirection[1], crossDirection[2]};
  if (!Normalise(a)) a = {0, 0, 1};
  // The cross direction is kept perpendicular to the axis, as the tangent is built from both.
  const double along = Dot(c, a);
  // With a = (0, 0, 1) and c = (0.6, 0, 0.8), along is 0.8, c becomes (0.6, 0, 0) and then (1, 0,
  // 0), and the tangent a x c is (0, 1, 0).
  for (int i = 0; i < 3; ++i) c[i] -= along * a[i];
  if (!Normalise(c)) {
    // Reached when the given direction is zero, not finite or parallel to the axis. X serves
    // unless the marker axis is nearly along it, then Y; either leaves a remainder long enough for
    // the Normalise below to succeed.
    c = std::fabs(a[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    const double d = Dot(c, a);
    for (int i = 0; i < 3; ++i) c[i] -= d * a[i];
    Normalise(c);
  }
  state.neutralOrigin = {origin[0], origin[1], origin[2]};
  state.axis = a;
  state.crossDirection = c;
  state.tangentDirection = Cross(a, c);
}

void TSorbNavi::CentreCrossSections() {
  if (implant) PlannerServices().CenterCoordinateSystemOn(implant);
}

void TSorbNavi::WireStepButtons(int side) {
  // Removes the connections of the previous call. Without this, a second AttachImplant would run
  // two slots on one click.
  for (auto* group : {&slopeButtons, &crossButtons, &tangentButtons}) {
    for (QToolButton* button : *group) disconnect(button, nullptr, this, nullptr);
  }
  using Slot = void (TSorbNavi::*)();
  auto wire = [this](QToolButton* button, Slot slot) {
    connect(button, &QToolButton::clicked, this, slot);
  };
  // On side 1 the slope button kLeftSmall reaches SetSlope(2), 5 degrees L; on another side it
  // reaches SetSlope(3), 5 degrees B.
  const bool inPlace = side == 1;
  // On the other side of the arch left and right of the slope and cross buttons trade roles.
  wire(slopeButtons[inPlace ? kLeftSmall : kRightSmall], &TSorbNavi::crossSlopeRotateLeftPressed);
  wire(slopeButtons[inPlace ? kRightSmall : kLeftSmall], &TSorbNavi::crossSlopeRotateRightPressed);
  wire(slopeButtons[inPlace ? kLeftLarge : kRightLarge], &TSorbNavi::crossSlopeRotateLeft1Pressed);
  wire(slopeButtons[inPlace ? kRightLarge : kLeftLarge],
       &TSorbNavi::crossSlopeRotateRight1Pressed);
  wire(crossButtons[inPlace ? kLeftSmall : kRightSmall], &TSorbNavi::crossTranslateLeftPressed);
  wire(crossButtons[inPlace ? kRightSmall : kLeftSmall], &TSorbNavi::crossTranslateRightPressed);
  wire(crossButtons[inPlace ? kLeftLarge : kRightLarge], &TSorbNavi::crossTranslateLeft1Pressed);
  wire(crossButtons[inPlace ? kRightLarge : kLeftLarge], &TSorbNavi::crossTranslateRight1Pressed);
  // The tangent buttons do the opposite: swapped on side 1, in place elsewhere.
  wire(tangentButtons[inPlace ? kRightSmall : kLeftSmall], &TSorbNavi::tangentTranslateLeftPressed);
  wire(tangentButtons[inPlace ? kLeftSmall : kRightSmall],
       &TSorbNavi::tangentTranslateRightPressed);
  wire(tangentButtons[inPlace ? kRightLarge : kLeftLarge],
       &TSorbNavi::tangentTranslateLeft1Pressed);
  wire(tangentButtons[inPlace ? kLeftLarge : kRightLarge],
       &TSorbNavi::tangentTranslateRight1Pressed);
}

// Re-poses the implant from its stored state, so a known implant returns to its last choices and a
// pose set elsewhere in between is overwritten. With null the labels and checked buttons stay as
// they are.
void TSorbNavi::AttachImplant(TImplant* which) {
  implant = which;
  crossStep = -1;
  verticalSign = -1;
  tangentStep = 1;
  if (!which) return;
  if (states.find(which) == states.end()) {
    // Bound without a neutral frame: its present pose is neutral.
    double origin[3] = {0, 0, 0};
    double first[3] = {0, 0, 1};
    double second[3] = {1, 0, 0};
    double unused[3] = {0, 0, 0};
    if (which->GetImplantMesh()) {
      which->GetOrigin(origin);
      which->GetDirections(first, second, unused);
    }
    SetNeutralFrame(which, origin, first, second);
  }
  CentreCrossSections();
  const TGuideMarkerState& state = *State();
  const bool axisUp = state.axis[2] > 0;
  if (axisUp) verticalSign = 1;
  if (verticalSign == 1) ArrangeButtons(arrangeX, arrangeY, arrangeHeight, 1);
  // The side is asked once per binding; a change of side takes effect with the next AttachImplant.
  const int side = archSide ? archSide() : 1;
  if (side == 1) tangentStep = -1;
  WireStepButtons(side);
  // The tangent is axis x cross direction and so flips with the axis; this sign change makes up
  // for it. Side 1 ends with 1 for an axis up and -1 otherwise, another side with -1 and 1.
  if (axisUp) tangentStep = -tangentStep;
  UncheckPieceButtons();
  UncheckSlopeButtons();
  CheckStoredButtons();
  UpdatePanel();
}

// Columns are 80 pixels apart: with x = 200 the 40 pixel buttons start at 20, 100, 180, 260 and
// 340, so the middle one is centred on x. The arguments are kept so that AttachImplant can repeat
// the arrangement.
void TSorbNavi::ArrangeButtons(int x, int y, int h, int /*side*/) {
  arrangeX = x;
  arrangeY = y;
  arrangeHeight = h;
  auto place = [](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
  };
  auto button = [&place](QToolButton* b, int left, int top) {
    b->setIconSize(QSize(kButtonSize, kButtonSize));
    place(b, left, top, kButtonSize, kButtonSize);
  };
  button(slopeButtons[kLeftSmall], x - 100, y - 100);
  button(slopeButtons[kLeftLarge], x - 180, y - 100);
  button(slopeButtons[kRightSmall], x + 60, y - 100);
  button(slopeButtons[kRightLarge], x + 140, y - 100);
  button(crossButtons[kLeftSmall], x - 100, y - 20);
  button(crossButtons[kLeftLarge], x - 180, y - 20);
  button(crossButtons[kRightSmall], x + 60, y - 20);
  button(crossButtons[kRightLarge], x + 140, y - 20);
  button(upperButtons[0], x - 20, y - 20);
  button(upperButtons[1], x - 20, y - 100);
  button(upperButtons[2], x - 20, y + 60);
  button(lowerButtons[0], x - 100, y + h + 60);
  button(lowerButtons[1], x + 60, y + h + 60);
  button(lowerButtons[2], x - 20, y + h - 20);
  button(lowerButtons[3], x - 20, y + h - 100);
  button(lowerButtons[4], x - 20, y + h + 60);
  button(tangentButtons[kLeftSmall], x - 100, y + h - 20);
  button(tangentButtons[kRightSmall], x + 60, y + h - 20);
  button(tangentButtons[kLeftLarge], x - 180, y + h - 20);
  button(tangentButtons[kRightLarge], x + 140, y + h - 20);
  QWidget* const labels[5] = {slopeLabel, pieceLabel, angleLabel, spareWidget, verticalLabel};
  for (int i = 0; i < 5; ++i) {
    place(labels[i], x - 100, y + 110 + 30 * i, kLabelWidth, kLabelHeight);
  }
}

// Without a state or a mesh nothing moves and translation keeps its last value. The slope mode
// plays no part here; UpdatePanel hands it to the parts rebuilder and the label.
void TSorbNavi::ApplyPose() {
  TGuideMarkerState* state = State();
  TImplantVTK* mesh = implant ? implant->GetImplantMesh() : nullptr;
  if (!state || !mesh) return;
  // Always from the neutral pose, so repeated steps never accumulate rounding or drift.
  const Vec& axis = state->axis;
  // Only the tangent used for alignment is turned; the piece shift below runs along the unturned
  // directions, so the angle does not change where the implant goes.
  const Vec turned = Rotate(state->tangentDirection, axis, state->tangentAngle);
  mesh->AlignAxis(axis.data(), turned.data());
  implant->SetPosition(state->neutralOrigin.data());

  // Piece modes 1..8: across the arch (1..4) or along it (5..8), by this many steps; the
  // implant moves by -distance along the direction.
  static constexpr double kPieceSteps[8] = {-1, -0.5, 0.5, 1, -1, -0.5, 0.5, 1};
  const int piece = state->pieceMode;
  if (piece >= 1 && piece <= 8) {
    const bool across = piece <= 4;
    const Vec& direction = across ? state->crossDirection : state->tangentDirection;
    // Mode 4 with crossStep -1 gives 1 * -1 = -1; mode 6 with tangentStep -1 gives -0.5 * -1 =
    // 0.5.
    const double distance = kPieceSteps[piece - 1] * (across ? crossStep : tangentStep);
    implant->ShiftAlong(direction.data(), distance, 0);
  }
  // Taken before the vertical shift, so translation leaves out verticalDistance.
  double moved[3];
  implant->GetOrigin(moved);
  for (int i = 0; i < 3; ++i) state->translation[i] = moved[i] - state->neutralOrigin[i];
  if (state->verticalDistance != 0) implant->ShiftAlong(axis.data(), state->verticalDistance, 0);
  implant->DropSliceCaches();
}

void TSorbNavi::UpdatePanel() {
  TGuideMarkerState* state = State();
  if (!state) return;
  // Posed first, because the rebuilder receives the state with the translation that ApplyPose has
  // just written.
  ApplyPose();
  if (rebuildParts) rebuildParts(implant, *state);
  const int slope = state->slopeMode >= 0 && state->slopeMode < 5 ? state->slopeMode : 0;
  const int piece = state->pieceMode >= 0 && state->pieceMode < 9 ? state->pieceMode : 0;
  slopeLabel->setText(kSlopeTexts[slope]);
  pieceLabel->setText(kPieceTexts[piece]);
  angleLabel->setText("Angle tangent: " + QString::number(state->tangentAngle));
  verticalLabel->setText("Vertical Distance: " +
                         QString::number(state->verticalDistance, 'g', 6));
  spareWidget->hide();
  CentreCrossSections();
  PlannerServices().Draw(nullptr);
}

// ---- buttons --------------------------------------------------------------------------------

QToolButton* TSorbNavi::PieceButton(int id) const {
  // An id names a button, not a mode: 0 to 3 are the cross group and 4 to 7 the tangent group, so
  // id 6 is tangentButtons[kLeftLarge].
  if (id >= 0 && id < 4) return crossButtons[static_cast<size_t>(id)];
  if (id >= 4 && id < 8) return tangentButtons[static_cast<size_t>(id - 4)];
  return nullptr;
}

int TSorbNavi::PieceButtonId(const QToolButton* button) const {
  for (int id = 0; id < 8; ++id) {
    if (button && PieceButton(id) == button) return id;
  }
  return -1;
}

void TSorbNavi::UncheckPieceButtons() {
  for (QToolButton* b : crossButtons) b->setChecked(false);
  for (QToolButton* b : tangentButtons) b->setChecked(false);
  lowerButtons[0]->setChecked(false);
  lowerButtons[1]->setChecked(false);
}

void TSorbNavi::UncheckSlopeButtons() {
  for (QToolButton* b : slopeButtons) b->setChecked(false);
}

void TSorbNavi::CheckStoredButtons() {
  const TGuideMarkerState* state = State();
  if (!state) return;
  if (QToolButton* piece = PieceButton(state->checkedPieceButton)) piece->setChecked(true);
  const int slope = state->checkedSlopeButton;
  if (slope >= 0 && slope < 4) slopeButtons[static_cast<size_t>(slope)]->setChecked(true);
}

void TSorbNavi::SetSlope(int mode) {
  TGuideMarkerState* state = State();
  if (!state) return;
  state->slopeMode = mode;
  // The clicked button (the sender; none when the slot is called directly).
  auto* clicked = qobject_cast<QToolButton*>(sender());
  // A click has already toggled the button, so a second click on the chosen one has released it.
  // Unchecking all and checking the sender again keeps it down; setChecked emits no clicked, so no
  // slot runs twice.
  UncheckSlopeButtons();
  state->checkedSlopeButton = -1;
  for (int i = 0; i < 4; ++i) {
    if (clicked && slopeButtons[static_cast<size_t>(i)] == clicked) {
      clicked->setChecked(true);
      state->checkedSlopeButton = i;
    }
  }
  UpdatePanel();
}

// Cross and tangent pieces share one mode, so choosing a piece in one group releases the button of
// the other.
void TSorbNavi::SetPiece(int mode) {
  TGuideMarkerState* state = State();
  if (!state) return;
  state->pieceMode = mode;
  auto* clicked = qobject_cast<QToolButton*>(sender());
  UncheckPieceButtons();
  state->checkedPieceButton = PieceButtonId(clicked);
  if (state->checkedPieceButton >= 0) clicked->setChecked(true);
  UpdatePanel();
}

void TSorbNavi::MoveVertical(double sign) {
  TGuideMarkerState* state = State();
  if (!state) return;
  // Up passes -1. With the axis up that adds -0.5, with the axis down 0.5; along the opposite axes
  // both are the same direction in space. The offset adds up without a limit.
  state->verticalDistance += sign * verticalSign * 0.5;
  UpdatePanel();
}

// Resets the choices but keeps the neutral frame, so UpdatePanel puts the implant back at
// neutralOrigin with the unturned tangent.
void TSorbNavi::Neutral() {
  TGuideMarkerState* state = State();
  if (!state) return;
  state->slopeMode = 0;
  state->pieceMode = 0;
  state->tangentAngle = 0;
  state->verticalDistance = 0;
  UncheckPieceButtons();
  UncheckSlopeButtons();
  state->checkedPieceButton = -1;
  state->checkedSlopeButton = -1;
  CentreCrossSections();
  UpdatePanel();
}

void TSorbNavi::crossSlopeRotateLeftPressed() { SetSlope(2); }
void TSorbNavi::crossSlopeRotateRightPressed() { SetSlope(3); }
void TSorbNavi::crossSlopeRotateLeft1Pressed() { SetSlope(1); }
void TSorbNavi::crossSlopeRotateRight1Pressed() { SetSlope(4); }
// Left takes modes 3 and 4 with positive table steps, right takes 2 and 1 with negative ones.
void TSorbNavi::crossTranslateLeftPressed() { SetPiece(3); }
void TSorbNavi::crossTranslateRightPressed() { SetPiece(2); }
void TSorbNavi::crossTranslateLeft1Pressed() { SetPiece(4); }
void TSorbNavi::crossTranslateRight1Pressed() { SetPiece(1); }
void TSorbNavi::crossNeutralButonPressed() { Neutral(); }
void TSorbNavi::crossMoveUpPressed() { MoveVertical(-1); }
void TSorbNavi::crossMoveDownPressed() { MoveVertical(1); }

void TSorbNavi::tangentAngleRotateLeftPressed() {
  TGuideMarkerState* state = State();
  if (!state) return;
  state->tangentAngle -= 60;
  // Starting from 0 the angle stays within 0 to 300: 60 becomes 0, and 0 becomes -60 and wraps to
  // 300.
  if (state->tangentAngle < 0) state->tangentAngle = 300;
  UpdatePanel();
}

void TSorbNavi::tangentAngleRotateRightPressed() {
  TGuideMarkerState* state = State();
  if (!state) return;
  state->tangentAngle += 60;
  if (state->tangentAngle >= 360) state->tangentAngle = 0;
  UpdatePanel();
}

// Here left takes the negative table steps, modes 6 and 5, the reverse of the cross group.
void TSorbNavi::tangentTranslateLeftPressed() { SetPiece(6); }
void TSorbNavi::tangentTranslateRightPressed() { SetPiece(7); }
void TSorbNavi::tangentTranslateLeft1Pressed() { SetPiece(5); }
void TSorbNavi::tangentTranslateRight1Pressed() { SetPiece(8); }
void TSorbNavi::tangentNeutralButonPressed() { Neutral(); }
void TSorbNavi::tangentMoveUpPressed() { MoveVertical(-1); }
void TSorbNavi::tangentMoveDownPressed() { MoveVertical(1); }

// Changes no stored choice and does not re-pose the implant.
void TSorbNavi::snapImplant() { CentreCrossSections(); }
