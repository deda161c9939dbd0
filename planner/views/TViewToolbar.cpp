#include "TViewToolbar.h"

namespace {

const char* NameOf(TViewToolbar::Kind kind) {
  switch (kind) {
    case TViewToolbar::kPlaneView: return "planeViewToolbar";
    case TViewToolbar::kPanoramicView: return "panoramicViewToolbar";
    case TViewToolbar::kPlaneSlider: return "planeSliderToolbar";
    case TViewToolbar::kPanoramicSlider: return "panoramicSliderToolbar";
  }
  return "viewToolbar";
}

}  // namespace

TViewToolbar::TViewToolbar(Kind kind, QWidget* pane) : QWidget(pane), kind(kind) {
  setObjectName(NameOf(kind));
  // The slider bar is as narrow as the pane's margin for it; the view bar one button high.
  if (IsSliderBar()) setFixedWidth(26);
  else setFixedHeight(26);
}

void TViewToolbar::Refresh() {
  ++refreshes;
  update();
}
