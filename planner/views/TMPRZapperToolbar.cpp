/*
 * Keeps the buttons and slice slider of a plane pane's column in step with the pane's view. The
 * constructors trim or extend the button set of the base column, lay it out again and then sync.
 * Position runs both ways: SyncWithView copies it from the view to the slider, and SliceChanged
 * sends a dragged value to the view through the view services. The panoramic column reuses this
 * set-up, drops the slider and adds two offset buttons.
 */
#include "TMPRZapperToolbar.h"

#include "TAnimSlider.h"
#include "TButton.h"
#include "TPresenterWindow.h"
#include "TViewServices.h"
#include "TWidget2D.h"

TMPRZapperToolbar::TMPRZapperToolbar(QWidget* parent, Qt::WindowFlags flags) : TZapperToolbar(parent, flags) {
  setObjectName("MPRZapperToolbar");
  // A plane view zooms and pans only: the roll buttons go.
  DeleteNavButton(navButtons.value(7));
  // Index 7 goes before index 6, so taking one out cannot shift the other.
  DeleteNavButton(navButtons.value(6));
  LayoutNavButtons();
  // Each step is cheap (presenter parameters and one redraw), so a held button steps at once.
  SetRepeat(0, 5, 1, 1);
  // The slider must exist before the connect and the first sync, which both ask for it.
  AddSlider();
  connect(GetSlider(), &TAnimSlider::valueChanged, this, &TMPRZapperToolbar::SliceChanged);
  SyncWithView();
}

TMPRZapperToolbar::~TMPRZapperToolbar() = default;

TWidget2D* TMPRZapperToolbar::View() const {
  TPresenterWindow* pane = Pane();
  return pane ? pane->GetWidget2D() : nullptr;
}

void TMPRZapperToolbar::SyncWithView() {
  TAnimSlider* slider = GetSlider();
  if (!slider) return;
  TWidget2D* view = View();
  const double extent = view ? view->GetSliceRange() : 0.0;
  const double position = SetSliderRange(view ? view->GetSlicePosition() : 0.0, extent);
  // A signal here would run SliceChanged and send the view its own position back, cut to a whole
  // number.
  slider->SetValueSilently(static_cast<int>(position));
}

void TMPRZapperToolbar::SliceChanged(int value) {
  TWidget2D* view = View();
  if (!view) return;
  SetSliderRange(value, view->GetSliceRange());
  ViewServices().SetViewSlicePosition(view, value);
}

// ---- the panoramic column ---------------------------------------------------------------------------

TCPRZapperToolbar::TCPRZapperToolbar(QWidget* parent, Qt::WindowFlags flags) : TMPRZapperToolbar(parent, flags) {
  setObjectName("CPRZapperToolbar");
  increaseButton = AppendNavButton("/../Resources/30x30/increaseCPROfsset.png", tr("Increase Pano Offset"));
  decreaseButton = AppendNavButton("/../Resources/30x30/decreaseCPROfsset.png", tr("Decrease Pano Offset"));
  connect(increaseButton, &TButton::clicked, this, &TCPRZapperToolbar::cprOffsetClicked);
  connect(decreaseButton, &TButton::clicked, this, &TCPRZapperToolbar::cprOffsetClicked);
  // The base constructor laid the column out before these two buttons existed.
  LayoutNavButtons();
  SetRepeat(0, 5, 1, 1);
  RemoveSlider(true);
  SyncWithView();
}

TCPRZapperToolbar::~TCPRZapperToolbar() = default;

// The layout type is asked on each call, so the offset buttons return with the first call after
// curve editing ends.
void TCPRZapperToolbar::ShowGap(bool show) {
  const bool editing = ViewServices().GetLayoutType() == kCurveEditingLayout;
  SetInColumn(increaseButton, !editing);
  SetInColumn(decreaseButton, !editing);
  TZapperToolbar::ShowGap(show);
}

void TCPRZapperToolbar::cprOffsetClicked() {
  // A direct call has no sender and moves nothing.
  const QObject* from = sender();
  if (from == increaseButton) ViewServices().StepPanoramicOffset(1);
  else if (from == decreaseButton) ViewServices().StepPanoramicOffset(-1);
}
