#pragma once
// TNaviButtons: the small step buttons that unfold around an object's centre in a 2D view: two
// scale buttons (bigger, smaller), four arrows that nudge the object, a rotation slider
// (-180..180 degrees) and a read-only box showing the slider's angle.
//
// The object itself is a widget that never shows; its eight widgets are its children until
// Place re-parents them into the 2D view that shows the object, so they follow the object from
// view to view without being rebuilt.  ReclaimWidgets takes them back before a view goes.
//
// A click emits undoStepRequested with the undo text the owner opens ("Scale Object" for the
// scale buttons, "Move Object" for the arrows), then naviButtonSignal with the button's role
// (kBigger 0, kSmaller 1, kDown 2, kUp 3, kLeft 4, kRight 5), whose handler performs the step and
// closes the undo step; then the cursor goes back to the centre of the pressed button, so that
// repeated clicks keep hitting it after the object and its buttons have moved.  Moving the slider
// emits naviRotationSignal.  The undo step is the owner's: the kit knows no main window.
//
// The hover flag (IsUnfolded) is the owner's: it stores HitTest's answer there.  The area is
// small (reach 10 pixels) until the buttons show and wide (reach 42) while they do.
//
// GUI thread only.

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class QAbstractButton;
class QLineEdit;
class QSlider;
class TAnimButton;
class TAnimSlider;
class TLineEdit;

class TNaviButtons : public QWidget {
  Q_OBJECT

 public:
  // Button roles, as naviButtonSignal carries them.
  static constexpr int kBigger = 0;
  static constexpr int kSmaller = 1;
  static constexpr int kDown = 2;
  static constexpr int kUp = 3;
  static constexpr int kLeft = 4;
  static constexpr int kRight = 5;
  static constexpr int kButtonCount = 6;
  // The hotspot square's side, pixels.
  static constexpr int kHotspotSize = 20;
  // One arrow click's step, millimetres.
  static constexpr double kDefaultStep = 0.02;
  // Half-size reach of the navigation area: folded, and while the buttons show.
  static constexpr int kFoldedReach = 10;
  static constexpr int kUnfoldedReach = 42;
  // Side of one button, pixels.
  static constexpr int kButtonSize = 26;

  // The show-steps switch is read from the setting "ImplantStepTool"/"ShowSteps" (default 1);
  // served is the object the buttons step (not owned).
  explicit TNaviButtons(QObject* served = nullptr);
  ~TNaviButtons() override;
  TNaviButtons(const TNaviButtons&) = delete;
  TNaviButtons& operator=(const TNaviButtons&) = delete;

  // Creates the eight widgets once, hidden, as children of this object; later calls do nothing.
  void CreateWidgets();
  void Build() { CreateWidgets(); }
  bool IsBuilt() const;

  // Lays the widgets out around the centre (view pixels) in view and shows them, only when view
  // is the set one (or none is set yet, which sets it).  While not hovered, hides everything.
  // large picks the spacing (42 pixels, else 20); keepArrows false hides the arrows again.
  void Place(QWidget* view, const QPointF& centre, bool showSlider, bool showScale, bool large,
             bool keepArrows);
  // Whether the mouse is in the object's navigation area (see the class comment); outside the
  // centre square the view's own cursor is unset and the override cursor given back.  The wide
  // reach holds in the buttons' own view only: elsewhere the small area brings them over.
  bool HitTest(const QPointF& mouse, const QPointF& centre, QWidget* view);

  // The view the buttons belong to; a new view takes the widgets over, null takes them back.
  void SetView(QWidget* view);
  QWidget* GetView() const { return view.data(); }

  // The slider at the angle truncated to whole degrees, the box at the angle (6 significant
  // digits) and a degree sign; nothing is signalled.
  void SetRotation(double degrees);
  void SetRotationValue(int degrees) { SetRotation(degrees); }
  int GetRotationValue() const;
  double GetStep() const { return step; }
  void SetStep(double millimetres);
  void ResetStep() { step = kDefaultStep; }
  // The owner's option (which modes the buttons offer); 0 switches them off.
  void SetOption(int value) { option = value; }
  int GetOption() const { return option; }
  void SetShowSteps(int value) { showSteps = value; }
  int GetShowSteps() const { return showSteps; }
  // Owners use the buttons only while this holds: the switch is on and their object selected.
  bool StepsEnabled(bool selected) const { return showSteps != 0 && selected; }
  // The setting alone, for owners without buttons yet.
  static bool IsEnabledFor(bool selected);

  // The hover flag.
  bool IsUnfolded() const { return unfolded; }
  void SetUnfolded(bool on) { unfolded = on; }
  void ClearHover() { unfolded = false; }
  // Whether the buttons are up in their view.
  bool IsShown() const { return shown; }
  // Hides all eight widgets and clears the hover flag.
  void HideAll();
  void Collapse() { HideAll(); }
  void Hide() { HideAll(); }
  // Re-parents the widgets back to this object (before their view is destroyed).
  void ReclaimWidgets();
  // Takes the widgets off the view (hidden and deleted) and forgets the view.
  void RemoveOverlay();

  // The widgets, for the owner's drawing and for checks; null before CreateWidgets.
  QAbstractButton* GetButton(int role) const;
  QSlider* GetSlider() const;
  QLineEdit* GetAngleField() const;
  QObject* GetObject() const { return object.data(); }
  // The area the shown widgets cover in their view (empty while hidden).
  QRect GetArea() const;

 Q_SIGNALS:
  void undoStepRequested(const QString& text);
  void naviButtonSignal(int buttonRole);
  void naviRotationSignal(int value);
  void naviRotatePressed();

 public Q_SLOTS:
  // The mouse left the slider or the value box: the buttons fold.
  void mouseLeftButtons();
  void rotateSliderMoved(int value);
  void naviButtonPressed();
  void rotateSliderPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int RoleOf(const QObject* button) const;
  void Reparent(QWidget* parent);
  void HideWidgets();

  int showSteps = 1;
  // By role; guarded: a view that goes away takes its child widgets with it.
  std::array<QPointer<TAnimButton>, kButtonCount> buttons{};
  QPointer<TAnimSlider> slider;
  QPointer<TLineEdit> angleField;
  QPointer<QWidget> view;
  QPointer<QObject> object;
  // The angle last reported or shown.
  int reported = 0;
  double step = kDefaultStep;
  int option = 1;
  bool showSlider = false;
  bool unfolded = false;
  bool shown = false;
};
