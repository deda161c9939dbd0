#pragma once
// TSorbNavi: the guide-marker navigation panel.  Its buttons move a guide-marker implant in fixed
// steps away from its neutral pose: a slope choice (5 or 10 degrees to either side), a
// translation piece (0.5 mm or 1 mm in one of four directions), a rotation about the marker axis
// in 60 degree steps and a vertical offset in 0.5 mm steps.  After every step the implant is
// re-posed from its neutral frame, the guide parts that follow from the choices are rebuilt, the
// cross sections are centred on the implant and four labels show the state.
//
// The state of each marker implant is kept by the panel per implant (dropped when the implant is
// destroyed).  The neutral frame is given with SetNeutralFrame when the marker is placed; an
// implant bound without one takes its pose at that moment as neutral.
//
// What the panel asks of the layout (the side of the arch, rebuilding the marker's guide parts)
// is handed in as functions; without them the side is 1 and no parts are rebuilt.
//
// @sa TGuideMarkerState, TImplant

#include "TGuideMarkerState.h"
#include "TImplant.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QLabel;
class QToolButton;

class TSorbNavi : public QWidget {
  Q_OBJECT

 public:
  // Indices into the button groups: left 0.5 (or 5 degrees), right 0.5, left 1 (10 degrees),
  // right 1.
  enum StepButton { kLeftSmall = 0, kRightSmall = 1, kLeftLarge = 2, kRightLarge = 3 };

  explicit TSorbNavi(QWidget* parent = nullptr);
  ~TSorbNavi() override;

  // Answers the side of the arch the marker sits on (1 or another value).
  void SetArchSideQuery(std::function<int()> query) { archSide = std::move(query); }
  // Rebuilds the guide-marker parts of the implant for its modes.
  void SetPartsRebuilder(std::function<void(TImplant*, const TGuideMarkerState&)> rebuild) {
    rebuildParts = std::move(rebuild);
  }

  // The marker's neutral pose: origin (model units), axis and cross direction (made unit and
  // perpendicular to the axis).
  void SetNeutralFrame(TImplant* implant, const double origin[3], const double axis[3],
                       const double crossDirection[3]);
  // Binds the panel to the implant (null unbinds): resets the step state, wires the buttons
  // afresh for the implant's side of the arch and centres the cross sections on it.
  void AttachImplant(TImplant* implant);
  TImplant* GetImplant() const { return implant; }
  // The implant's navigation state; null for an implant the panel never saw.
  const TGuideMarkerState* GetState(const TImplant* implant) const;

  // Places the buttons and labels around (x, y) with the height between the two groups.
  void ArrangeButtons(int x, int y, int height, int side);
  // Re-poses the implant from its neutral frame by its state.
  void ApplyPose();
  // ApplyPose, the guide parts, the labels, centring and a redraw.
  void UpdatePanel();
  void UncheckPieceButtons();

  QToolButton* SlopeButton(int index) const { return slopeButtons[index]; }
  QToolButton* CrossButton(int index) const { return crossButtons[index]; }
  QToolButton* TangentButton(int index) const { return tangentButtons[index]; }
  // Upper group: 0 centre (neutral), 1 above (up), 2 below (down).
  QToolButton* UpperButton(int index) const { return upperButtons[index]; }
  // Lower group: 0 below left (angle left), 1 below right (angle right), 2 centre (neutral),
  // 3 above (up), 4 below (down).
  QToolButton* LowerButton(int index) const { return lowerButtons[index]; }
  QLabel* SlopeLabel() const { return slopeLabel; }
  QLabel* PieceLabel() const { return pieceLabel; }
  QLabel* AngleLabel() const { return angleLabel; }
  QLabel* VerticalLabel() const { return verticalLabel; }

 public slots:
  void crossSlopeRotateLeftPressed();
  void crossSlopeRotateRightPressed();
  void crossSlopeRotateLeft1Pressed();
  void crossSlopeRotateRight1Pressed();
  void crossTranslateLeftPressed();
  void crossTranslateRightPressed();
  void crossTranslateLeft1Pressed();
  void crossTranslateRight1Pressed();
  void crossNeutralButonPressed();
  void crossMoveUpPressed();
  void crossMoveDownPressed();
  void tangentAngleRotateLeftPressed();
  void tangentAngleRotateRightPressed();
  void tangentTranslateLeftPressed();
  void tangentTranslateRightPressed();
  void tangentTranslateLeft1Pressed();
  void tangentTranslateRight1Pressed();
  void tangentNeutralButonPressed();
  void tangentMoveUpPressed();
  void tangentMoveDownPressed();
  void snapImplant();

 private:
  TGuideMarkerState* State();
  void SetSlope(int mode);
  void SetPiece(int mode);
  void MoveVertical(double sign);
  void Neutral();
  void UncheckSlopeButtons();
  void CheckStoredButtons();
  QToolButton* PieceButton(int id) const;
  int PieceButtonId(const QToolButton* button) const;
  void WireStepButtons(int side);
  void CentreCrossSections();

  int arrangeX = 200;
  int arrangeY = 110;
  int arrangeHeight = 320;
  double crossStep = -1;
  double tangentStep = 1;
  double verticalSign = -1;
  QPointer<TImplant> implant;
  std::map<const TImplant*, TGuideMarkerState> states;
  std::function<int()> archSide;
  std::function<void(TImplant*, const TGuideMarkerState&)> rebuildParts;

  QLabel* slopeLabel = nullptr;
  QLabel* pieceLabel = nullptr;
  QLabel* angleLabel = nullptr;
  QWidget* spareWidget = nullptr;
  QLabel* verticalLabel = nullptr;
  std::array<QToolButton*, 4> slopeButtons{};
  std::array<QToolButton*, 4> crossButtons{};
  std::array<QToolButton*, 3> upperButtons{};
  std::array<QToolButton*, 5> lowerButtons{};
  std::array<QToolButton*, 4> tangentButtons{};
};
