/*
 * Adds orbit, volume and fly buttons to the base bar's navigation row and connects them to the 3D
 * pane. Releasing a navigation button restarts a one-shot timer, whose expiry asks the presenter
 * for a high-quality render. Flying goes either through the view services and the presenter's fly
 * timer or through mouse events sent to the view, depending on whether a CPR view exists. The
 * slider drives the coronal pane, and SyncWithView brings the slider, fly buttons and volume
 * button back in line with the presenter and that pane.
 */
#include "T3DZapperToolbar.h"

#include "TAnimSlider.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TImageType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWidget3D.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// The layouts that show a panoramic view beside the 3D view.
bool IsPanoramicLayout(int layout) { return layout == 4 || layout == 5 || layout == 9 || layout == 10; }

}  // namespace

T3DZapperToolbar::T3DZapperToolbar(QWidget* parent, Qt::WindowFlags flags) : TZapperToolbar(parent, flags) {
  setObjectName("3DZapperToolbar");
  highResTimer.setSingleShot(true);
  connect(AppendNavButton("/../Resources/30x30/small-orbitleft-up.png", tr("Orbit Left")), &TButton::clicked, this,
          &T3DZapperToolbar::OrbitLeftPress);
  connect(AppendNavButton("/../Resources/30x30/small-orbitright-up.png", tr("Orbit Right")), &TButton::clicked,
          this, &T3DZapperToolbar::OrbitRightPress);
  volumeButton = AppendNavButton("/../Resources/3dgreyup.png", tr("Toggle 3D Volume Visibility"));
  volumeButton->setCheckable(true);
  connect(volumeButton, &TButton::clicked, this, [] { ViewServices().Toggle3DVolume(); });
  // The editions with light or white buttons show the fly pair in their pressed colour.
  const TEditionStyleProvider* edition = EditionStyleProvider();
  const bool editionStyle = edition && (edition->LightGradientButtons() || edition->WhiteButtons());
  TButton* forward =
      AppendNavButton(editionStyle ? "/../Resources/flydown.png" : "/../Resources/flyup.png", tr("Fly Forward"));
  // Connected to pressed and released rather than clicked, since a flight lasts as long as the
  // button is held.
  connect(forward, &TButton::pressed, this, &T3DZapperToolbar::FlyForwardPress);
  connect(forward, &TButton::released, this, &T3DZapperToolbar::FlyForwardRelease);
  TButton* backward = AppendNavButton(
      editionStyle ? "/../Resources/flyreversedown.png" : "/../Resources/flyreverseup.png", tr("Fly Backward"));
  connect(backward, &TButton::pressed, this, &T3DZapperToolbar::FlyBackwardPress);
  connect(backward, &TButton::released, this, &T3DZapperToolbar::FlyBackwardRelease);
  LayoutNavButtons();
  // A 3D step renders the volume: the first repeat waits a second, then every millisecond.
  for (int i = 0; i < 10; ++i) connect(navButtons[i], &TButton::released, this, &T3DZapperToolbar::StartTimer);
  SetRepeat(0, 9, 1000, 1);
  connect(GetSlider(), &TAnimSlider::valueChanged, this, &T3DZapperToolbar::SliceChanged);
  RemoveSlider(false);
  connect(&highResTimer, &QTimer::timeout, this, &T3DZapperToolbar::HighResTimeOut);
  // Keeps a change of the slider during the first sync from reaching SliceChanged and moving the
  // coronal slice. The sync comes last because it uses volumeButton and the fly buttons created
  // above.
  const QSignalBlocker blocker(GetSlider());
  SyncWithView();
}

T3DZapperToolbar::~T3DZapperToolbar() = default;

TPresenterWindow3D* T3DZapperToolbar::Pane3D() const { return qobject_cast<TPresenterWindow3D*>(parentWidget()); }

void T3DZapperToolbar::OrbitLeftPress() {
  if (TPresenterWindow3D* pane = Pane3D()) pane->OrbitStep(1);
}
void T3DZapperToolbar::OrbitRightPress() {
  if (TPresenterWindow3D* pane = Pane3D()) pane->OrbitStep(-1);
}

// Starting a running QTimer restarts it, so several quick releases lead to one high-quality
// render, kHighResDelayMs after the last of them.
void T3DZapperToolbar::StartTimer() { highResTimer.start(kHighResDelayMs); }

void T3DZapperToolbar::HighResTimeOut() {
  highResTimer.stop();
  TPresenterWindow3D* pane = Pane3D();
  if (TPresenter3D* presenter = pane ? pane->GetPresenter3D() : nullptr) presenter->RenderHighQuality();
}

void T3DZapperToolbar::FlyForwardPress() { Fly(1, true); }
void T3DZapperToolbar::FlyForwardRelease() { Fly(1, false); }
void T3DZapperToolbar::FlyBackwardPress() { Fly(-1, true); }
void T3DZapperToolbar::FlyBackwardRelease() { Fly(-1, false); }

void T3DZapperToolbar::Fly(int direction, bool press) {
  TPresenterWindow3D* pane = Pane3D();
  TWidget3D* view = pane ? pane->GetView3D() : nullptr;
  TPresenter3D* presenter = view ? view->GetPresenter() : nullptr;
  TViewServices& services = ViewServices();
  if (services.HasCPRView()) {
    // Set on press alone and before the timer starts, so the flight begins with its direction
    // known; the release leaves it as it is.
    if (press) services.SetFlyDirection(direction);
    if (!presenter) return;
    presenter->SetFlyTimerActive(press);
    if (!press) presenter->RenderHighQuality();
    return;
  }
  if (!view) return;
  // The view's own flight handling: left button forward, right button backward.
  const Qt::MouseButton button = direction > 0 ? Qt::LeftButton : Qt::RightButton;
  const QPointF centre(view->width() / 2, view->height() / 2);
  // On release the pressed-buttons argument is NoButton, as in Qt buttons() no longer holds the
  // button just let go. The event can live on the stack because sendEvent delivers it before
  // returning.
  QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, centre,
                    view->mapToGlobal(centre.toPoint()), button, press ? Qt::MouseButtons(button) : Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

// The value is a slice position in the range SyncWithView took from the same coronal view; without
// that view nothing happens.
void T3DZapperToolbar::SliceChanged(int value) {
  TViewServices& services = ViewServices();
  TPresenterWindow* coronal = services.GetPresenterWindowOfType(CORONAL);
  TWidget2D* view = coronal ? coronal->GetWidget2D() : nullptr;
  if (view) services.SetFrameSlicePosition(view, value);
}

void T3DZapperToolbar::SyncWithView() {
  TPresenterWindow3D* pane = Pane3D();
  TPresenter3D* presenter = pane ? pane->GetPresenter3D() : nullptr;
  // False without a presenter too, so the fly buttons are then left out of the column just as in
  // parallel projection.
  const bool perspective = presenter && !presenter->IsParallelProjection();
  SetInColumn(GetFlyForwardButton(), perspective);
  SetInColumn(GetFlyBackwardButton(), perspective);
  TViewServices& services = ViewServices();
  if (TAnimSlider* slider = GetSlider(); slider && IsPanoramicLayout(services.GetLayoutType())) {
    TPresenterWindow* coronal = services.GetPresenterWindowOfType(CORONAL);
    if (TWidget2D* view = coronal ? coronal->GetWidget2D() : nullptr) {
      const double position = SetSliderRange(view->GetSlicePosition(), view->GetSliceRange());
      // The cast drops the fraction (12.7 becomes 12), and the silent setter keeps the new value
      // from coming back through SliceChanged as a user's move.
      slider->SetValueSilently(static_cast<int>(position));
    }
  }
  const QSignalBlocker blocker(volumeButton);
  volumeButton->setChecked(presenter && presenter->IsVolumeVisible());
}
