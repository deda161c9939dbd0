// TDentalCoordinate: drawing, the wheel and the buttons and fields on the panoramic view.

#include "TDentalCoordinate.h"

#include "TPanoStepDialog.h"

#include "MessageSink.h"
#include "TButton.h"
#include "TCPRCurve.h"
#include "TCPRProvider.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "PlannerGlobals.h"

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// UpdateCPRFields appends this sign to the shown angle and ApplyAngleText strips it again, so a
// text confirmed without any edit still parses as a number.
const QChar kDegree(0x00B0);

const char* const kFieldStyle =
    "QWidget { color: white; background-color: rgba(0, 0, 0, 92%); }"
    "QLineEdit {border-style: outset;border-width: 1px; border-radius: 5px; border-color: gray;}";
const char* const kButtonStyle =
    "QToolButton { border-style: outset; border-width: 1px; border-radius: 5px; border-color: gray; }";

// One decimal in a field of at least three characters, C locale.
QString Formatted(double value) { return QStringLiteral("%1").arg(value, 3, 'f', 1, QLatin1Char(' ')); }

// The file name is glued straight onto the application directory, so it has to begin with a slash.
// The parent widget owns the button, which starts hidden.
TButton* NewStepButton(QWidget* parent, const char* iconFile) {
  auto* button = new TButton(parent);
  button->setIcon(QIcon(QCoreApplication::applicationDirPath() + QLatin1String(iconFile)));
  button->setIconSize(QSize(30, 30));
  button->setStyleSheet(QLatin1String(kButtonStyle));
  button->hide();
  return button;
}

QLineEdit* NewField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setStyleSheet(QLatin1String(kFieldStyle));
  field->hide();
  return field;
}

}  // namespace

// ---- on-view controls ------------------------------------------------------------------------------

void TDentalCoordinate::DeleteCPRControls() {
  // Deleting a null pointer does nothing, so this also works before any control has been created.
  for (QWidget* control : std::initializer_list<QWidget*>{leftButton, rightButton, upperLeftButton,
                                                          upperRightButton, positionField, angleField})
    delete control;
}

void TDentalCoordinate::CreateCPRControls() {
  // The old set goes first, so a repeated call never stacks a second set on the view. Without a
  // panoramic view the method ends with no controls.
  DeleteCPRControls();
  if (!panoramicView) return;
  TButton* right = NewStepButton(panoramicView, "/../Resources/right30-trans-up.png");
  TButton* left = NewStepButton(panoramicView, "/../Resources/left30-trans-up.png");
  positionField = NewField(panoramicView);
  positionField->setObjectName(QStringLiteral("cprPositionField"));
  positionField->setReadOnly(true);
  TButton* upperRight = NewStepButton(panoramicView, "/../Resources/right30-trans-up.png");
  TButton* upperLeft = NewStepButton(panoramicView, "/../Resources/left30-trans-up.png");
  angleField = NewField(panoramicView);
  angleField->setObjectName(QStringLiteral("cprAngleField"));
  angleField->setAlignment(Qt::AlignCenter);
  right->setObjectName(QStringLiteral("cprRightButton"));
  left->setObjectName(QStringLiteral("cprLeftButton"));
  rightButton = right;
  leftButton = left;
  upperRightButton = upperRight;
  upperLeftButton = upperLeft;
  connect(right, &QToolButton::clicked, this, &TDentalCoordinate::rightCPRButtonClicked);
  connect(left, &QToolButton::clicked, this, &TDentalCoordinate::leftCPRButtonClicked);
  connect(upperRight, &QToolButton::clicked, this, &TDentalCoordinate::upperRightCPRButtonClicked);
  connect(upperLeft, &QToolButton::clicked, this, &TDentalCoordinate::upperLeftCPRButtonClicked);
  // Qt emits editingFinished on Return and also when the field loses the focus, so clicking
  // elsewhere applies the typed angle as well.
  connect(angleField.data(), &QLineEdit::editingFinished, this, &TDentalCoordinate::upperMiddleCPRButtonClicked);
  UpdateCPRFields();
}

void TDentalCoordinate::SetEnabled(int value) {
  TCoordinateSystem::SetEnabled(value);
  // Enabling shows nothing by itself: the controls reappear with the next PlaceCPRButtons that
  // passes its checks.
  if (!value) HideCPRButtons();
}

void TDentalCoordinate::HideCPRButtons() {
  for (QWidget* control : std::initializer_list<QWidget*>{leftButton, rightButton, upperLeftButton,
                                                          upperRightButton, positionField, angleField})
    if (control) control->hide();
}

void TDentalCoordinate::UpdateCPRFields() {
  if (!positionField || !angleField) return;
  const CurveAccess access = Curve();
  // With no curve there is neither a position nor an angle to show. A focused angle field is left
  // alone here too, so typing is not wiped out.
  if (!access.samples || access.samples->GetSampleCount() == 0) {
    positionField->clear();
    if (!angleField->hasFocus()) angleField->clear();
    return;
  }
  const int jaw = access.curve ? access.curve->GetJaw() : 0;
  // The angle is stored in radians and shown in degrees with a sign that depends on the jaw. A
  // stored 0.2 gives 11.459, shown as 11.5 before the sign is applied.
  const double shown = angle * 180.0 / kPi * GetAngleSign(jaw, angle, -1);
  // The field being typed in keeps the user's text.
  if (!angleField->hasFocus()) angleField->setText(Formatted(shown) + kDegree);
  // The index counts samples one model unit apart, so converting it to millimetres gives the
  // distance along the curve from its first sample.
  const double mm = xRawDataGlobal ? xRawDataGlobal->ModelToMm(GetCurrentIndex()) : GetCurrentIndex();
  positionField->setText(Formatted(mm) + QStringLiteral("mm"));
}

void TDentalCoordinate::PlaceCPRButtons(TWidget2D* panoramicWidget, TWidget2D* crossWidget) {
  if (!panoramicWidget || !crossWidget || panoramicWidget != panoramicView || !leftButton || !rightButton ||
      !positionField || !angleField || !PanoramicHasImage())
    return;
  auto* provider = dynamic_cast<TCPRProvider*>(panoramicWidget->GetProvider());
  TPresenter2D* presenter = panoramicWidget->GetPresenter();
  if (!provider || !presenter || provider->GetHeight() <= 0) return;
  // The column has to be settled before it is read, because the x position of every control below
  // is derived from it.
  SyncPanoramicColumn();
  // The cross section cuts the panorama along the current column.
  const double top[2] = {double(GetCurrentIndex()), 0.0};
  double screen[2];
  presenter->ImageToScreen(top, screen);
  // All controls are laid out around the screen x of the current column. With x = 300 the left
  // button covers 244 to 274, the field 275 to 325 and the right button 326 to 356, which leaves a
  // one-pixel gap on both sides of the field.
  const int x = static_cast<int>(screen[0]);
  const int bottom = panoramicWidget->height() + 40 - leftButton->height() - 40;
  leftButton->setGeometry(x - 56, bottom, 30, 30);
  positionField->setGeometry(x - 25, bottom, 50, 30);
  rightButton->setGeometry(x + 26, bottom, 30, 30);
  upperLeftButton->setGeometry(x - 56, 0, 30, 30);
  angleField->setGeometry(x - 25, 0, 50, 30);
  upperRightButton->setGeometry(x + 26, 0, 30, 30);
  UpdateCPRFields();
  for (QWidget* shown : std::initializer_list<QWidget*>{leftButton, rightButton, positionField, angleField})
    shown->show();
  panoramicWidget->update();
}

// Turns the typed degrees into the stored angle. The result is false when the text is no finite
// number, and the angle then keeps its value.
bool TDentalCoordinate::ApplyAngleText(const QString& text) {
  QString number = text.trimmed();
  // Blanks are trimmed before and after the degree sign is cut, so "12.5 °" parses as 12.5 just
  // like "12.5°". A single sign is removed; a second one makes the text invalid.
  if (number.endsWith(kDegree)) number.chop(1);
  bool ok = false;
  // Only the C decimal point is a number here: "12,5" is refused, not read as 12 or 125.
  const double degrees = QLocale::c().toDouble(number.trimmed(), &ok);
  if (!ok || !std::isfinite(degrees)) {
    // While the message is open, a further editingFinished from the field must not open another
    // one. upperMiddleCPRButtonClicked returns at once as long as this flag is set.
    if (!answeringAngleField) {
      answeringAngleField = true;
      vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Angle"),
                        QStringLiteral("\"%1\" is not an angle in degrees (use a point as decimal sign, "
                                       "for example 12.5). The angle stays as it was.")
                            .arg(text));
      answeringAngleField = false;
    }
    if (angleField) {
      // The focus has to go first: UpdateCPRFields does not touch a focused angle field, so the
      // refused text would otherwise stay in it.
      angleField->clearFocus();
      UpdateCPRFields();
    }
    return false;
  }
  const CurveAccess access = Curve();
  int jaw = access.curve ? access.curve->GetJaw() : 0;
  // GetAngleSign gets 1, -1 or 0 here; any other jaw value counts as 0, the same value as without
  // a curve.
  if (jaw != 1 && jaw != -1) jaw = 0;
  const double radians = degrees * kPi / 180.0;
  angle = radians * GetAngleSign(jaw, radians, -1);
  if (access.samples && access.samples->GetSampleCount() > 0) UpdateCrossSections(GetCurrentIndex(), false);
  return true;
}

void TDentalCoordinate::upperMiddleCPRButtonClicked() {
  if (!angleField || answeringAngleField) return;
  angleField->releaseKeyboard();
  angleField->releaseMouse();
  ApplyAngleText(angleField->text());
}

bool TDentalCoordinate::middleCPRButtonClicked() {
  TPanoStepDialog dialog(panoStep, panoramicView ? panoramicView->window() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  // SetPanoStep ignores a value that is not finite and positive, so the old step survives such an
  // entry even though the dialog was accepted.
  SetPanoStep(dialog.Value());
  return true;
}

void TDentalCoordinate::leftCPRButtonClicked() {
  StepAlongCurve(-panoStep, panoramicView);
  // The buttons sit at the current column and travel with it. Moving the cursor onto the button's
  // new place lets the user click again without chasing it.
  if (leftButton && leftButton->isVisible())
    QCursor::setPos(leftButton->mapToGlobal(leftButton->rect().center()));
}

void TDentalCoordinate::rightCPRButtonClicked() {
  StepAlongCurve(panoStep, panoramicView);
  if (rightButton && rightButton->isVisible())
    QCursor::setPos(rightButton->mapToGlobal(rightButton->rect().center()));
}

// ---- drawing and input -------------------------------------------------------------------------------

int TDentalCoordinate::MousePress(QMouseEvent* event, TWidget2D* widget) {
  SyncPanoramicColumn();
  // buttons() must equal the left button alone: with a second button held, or with Control, Shift
  // or Alt, no scout line is grabbed here.
  if (event && widget && widget != panoramicView && event->buttons() == Qt::LeftButton &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
    const double point[2] = {event->localPos().x(), event->localPos().y()};
    TWidget2D* line = HitScoutLine(point, widget);
    if (activeLineChanged) widget->Draw(0);
    // A press on the panoramic curve in the axial view drags the frame along the curve.
    curveHit = line == widget && widget == axialView && GetLayoutType() == kLayoutColouredViews;
    if (line && line != widget && activeLine != 0 && GetLayoutType() == kLayoutColouredViews) {
      // The grabbed line slides the views across it.
      double a[2], b[2];
      const bool segment = GetScoutSegment(line, widget, a, b);
      const double dx = segment ? b[0] - a[0] : 0, dy = segment ? b[1] - a[1] : 0;
      const double length = std::sqrt(dx * dx + dy * dy);
      // A view squeezed to a pixel clips the line to a point: it has no direction to drag along,
      // so the press is left to the other handlers.
      if (length > 1e-9) {
        // The direction is kept as a unit vector in screen pixels. A line from (10, 20) to (40,
        // 60) has dx = 30, dy = 40 and length 50, which gives (0.6, 0.8).
        lineDirection[0] = dx / length;
        lineDirection[1] = dy / length;
        dragStart[0] = mousePosition[0] = point[0];
        dragStart[1] = mousePosition[1] = point[1];
        // MouseMove and MouseUp choose their branch by dragMode, so this value routes the rest of
        // the gesture to MoveAlongLine instead of PlaceMove and PlaceUp.
        dragMode = kDragAlongLine;
        interactionMode = kDragAlongLine;
        return 1;
      }
    }
  }
  if (!event || !widget || widget != panoramicView || !PanoramicHasImage())
    return PlacePress(event, widget);
  // In a panorama with an image, a press with another button or a modifier is reported as not
  // taken and is not offered to PlacePress either.
  if (event->buttons() != Qt::LeftButton ||
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
    return 0;
  dragStart[0] = mousePosition[0] = event->localPos().x();
  dragStart[1] = mousePosition[1] = event->localPos().y();
  dragMode = kDragPlace;
  interactionMode = kDragPlace;
  return 1;
}

int TDentalCoordinate::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (event && widget && dragMode == kDragAlongLine) {
    const double point[2] = {event->localPos().x(), event->localPos().y()};
    // During this call mousePosition still holds the previous point of the drag; it is moved on
    // only afterwards.
    MoveAlongLine(point, widget);
    mousePosition[0] = point[0];
    mousePosition[1] = point[1];
    return 1;
  }
  return PlaceMove(event, widget);
}

int TDentalCoordinate::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  if (dragMode == kDragAlongLine) {
    // The drag is cleared before the receivers are refreshed, so they are redrawn with the gesture
    // already over.
    ClearDrag();
    RefreshReceivers(nullptr);
    return 1;
  }
  const int taken = PlaceUp(event, widget);
  SyncPanoramicColumn();
  return taken;
}

bool TDentalCoordinate::ScrollBy(int steps, TWidget2D* widget, QWheelEvent* event) {
  if (!IsEnabled() || !widget || steps == 0) return false;
  // The sign alone drives the section and slice steps, while the panorama uses the full count.
  // Three notches shift the curve by 3 units, but move the sections by one panoStep.
  const int sign = steps > 0 ? 1 : -1;
  const bool customPanoramic = GetLayoutType() == kLayoutCustomPanoramic;
  if (widget == panoramicView) {
    // In the panorama the wheel moves the curve itself across the arch, a model unit a step.
    if (!PanoramicHasImage()) return false;
    const TCurveSource* samples = Samples();
    if (!samples || samples->GetSampleCount() < 2) return false;
    ShiftCurve(steps);
    StartTimer();
    return true;
  }
  if (!customPanoramic) {
    // The panes are compared rather than the widgets, so the wheel works over any widget of the
    // cross section pane, not just over crossSectionView itself.
    if (WindowOf(widget) == WindowOf(crossSectionView)) {
      // The cross sections step along the curve by the pan step.
      if (!PanoramicHasImage()) return false;
      StepAlongCurve(sign * panoStep, panoramicView);
      return true;
    }
    if (widget == axialView && xRawDataGlobal) {
      double normal[3];
      widget->GetNormal(normal);
      return MoveSlice(sign * xRawDataGlobal->DirectionStepLength(normal), widget);
    }
  }
  // Other views, and all but the panorama in the custom layout, fall through to the general wheel
  // handling. That needs the event, so a call without one returns false.
  return event && StepWheel(event, widget) != 0;
}

int TDentalCoordinate::MouseWheel(QWheelEvent* event, TWidget2D* widget) {
  if (!event || !widget || !IsEnabled()) return 0;
  // A usual wheel notch reports 120. The division truncates towards zero: 240 gives 2 steps, while
  // 60 or -60 gives 0 and the event is not taken.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return 0;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Control is tested before Shift, so with both held the wheel scrolls and does not tilt.
  if (modifiers & Qt::ControlModifier) return ScrollBy(steps, widget, event) ? 1 : 0;
  if ((modifiers & Qt::ShiftModifier) && crossSectionView && WindowOf(widget) == WindowOf(crossSectionView)) {
    // One notch tilts by one degree: from 5 degrees, two notches ask for 7. At the tilt limit
    // SetTiltAngle changes nothing and the event is reported as not taken.
    const double degrees = tilt * 180.0 / kPi + steps;
    return SetTiltAngle(degrees * kPi / 180.0) ? 1 : 0;
  }
  return 0;
}
