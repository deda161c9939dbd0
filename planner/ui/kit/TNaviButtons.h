#pragma once
// TNaviButtons: the small navigation buttons that unfold around an object's hotspot in a 2D
// view: two size buttons (bigger, smaller), four arrows that nudge the object, a rotation slider
// (-180..180 degrees) and a read-only field showing the slider's angle.
//
// The buttons are plain child widgets of the view they are placed in; they know nothing of the
// object.  A click emits naviButtonSignal with the button's code (kBigger 0, kSmaller 1, kDown 2,
// kUp 3, kLeft 4, kRight 5); undoStepRequested comes first with the undo text the owner opens
// ("Scale Object" for the size buttons, "Move Object" for the arrows), so that the owner's
// handler of naviButtonSignal can close that step.  Moving the slider emits naviRotationSignal.
//
// Lifecycle: Build makes the widgets once (without parent); Place lays them out around the
// hotspot in the view they belong to (the first Place, or SetView, attaches them); Hide folds and
// hides them; RemoveOverlay takes them off the view before the owner lets the buttons go (the
// destructor does it too).  Folded buttons show nothing; HitTest still answers for the hotspot.
//
// GUI thread only.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>

class QAbstractButton;
class QLineEdit;
class QSlider;
class QWidget;

class TNaviButtons : public QObject {
  Q_OBJECT

 public:
  // Button codes, as naviButtonSignal carries them.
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

  explicit TNaviButtons(QObject* owner = nullptr);
  ~TNaviButtons() override;
  TNaviButtons(const TNaviButtons&) = delete;
  TNaviButtons& operator=(const TNaviButtons&) = delete;

  // Creates the widgets once; later calls do nothing.
  void Build();
  bool IsBuilt() const;

  // Lays the buttons out around the hotspot (view pixels) in view, only when view is the view
  // the buttons belong to (or they belong to none yet, which attaches them).  Unfolded, the
  // arrows stand 42 pixels from the hotspot with wide spacing, else 20; the arrows, the size
  // buttons and the slider with its field are shown as asked.  Folded, everything is hidden.
  void Place(QWidget* view, const QPointF& hotspot, bool showRotation, bool showSize,
             bool wideSpacing, bool showArrows);
  // On the hotspot square, or, while unfolded in that view, on the buttons' area or a button.
  bool HitTest(const QPointF& point, const QPointF& hotspot, QWidget* view) const;

  // The view the buttons belong to; a new view takes the widgets over, null detaches them.
  void SetView(QWidget* view);
  QWidget* GetView() const { return view.data(); }

  void SetRotationValue(int degrees);
  int GetRotationValue() const;
  double GetStep() const { return step; }
  void SetStep(double millimetres);
  // The owner's option (which modes the buttons offer); 0 switches them off.
  void SetOption(int value) { option = value; }
  int GetOption() const { return option; }
  // The setting "ShowSteps" of group "ImplantStepTool" (default on) and the owner's selection.
  static bool IsEnabledFor(bool selected);

  bool IsUnfolded() const { return unfolded; }
  void SetUnfolded(bool on) { unfolded = on; }
  // Whether the buttons are up in their view.
  bool IsShown() const { return shown; }
  // Folds and hides every widget.
  void Collapse();
  void Hide();
  // Takes the widgets off the view (hidden and deleted) and forgets the view.
  void RemoveOverlay();

  // The widgets, for the owner's drawing and for checks; null before Build.
  QAbstractButton* GetButton(int code) const;
  QSlider* GetSlider() const;
  QLineEdit* GetAngleField() const;
  // The area the unfolded buttons cover in their view (empty while folded or hidden).
  QRect GetArea() const;

 Q_SIGNALS:
  void undoStepRequested(const QString& text);
  void naviButtonSignal(int code);
  void naviRotationSignal(int degrees);

 private:
  void ButtonClicked(int code);
  void SliderMoved(int value);
  void Reparent(QWidget* parent);
  void HideWidgets();

  QPointer<QWidget> view;
  // Guarded: a view that goes away takes its child widgets with it.
  std::array<QPointer<QAbstractButton>, kButtonCount> buttons{};
  QPointer<QSlider> slider;
  QPointer<QLineEdit> angleField;
  double step = kDefaultStep;
  int option = 1;
  bool unfolded = false;
  bool shown = false;
  bool showRotation = false;
};
