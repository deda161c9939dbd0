/*
 * Builds a fixed-size strip for a pane and, on the plane view's strip alone, a button that passes
 * the pane's view to the installed view services when clicked.
 */
#include "TViewToolbar.h"

#include "TPresenterWindow.h"
#include "TViewServices.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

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
  // The other three kinds stop here, with no layout and stackExportButton still null.
  if (kind != kPlaneView) return;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The stretch comes before the button and so pushes it to the right end.
  row->addStretch(1);
  stackExportButton = new QToolButton(this);
  stackExportButton->setObjectName("stackExportButton");
  stackExportButton->setIcon(QIcon(QCoreApplication::applicationDirPath() + "/../Resources/stackexport.png"));
  stackExportButton->setToolTip(tr("Export Image Stack"));
  stackExportButton->setAutoRaise(true);
  stackExportButton->setFixedSize(26, 26);
  row->addWidget(stackExportButton);
  connect(stackExportButton, &QToolButton::clicked, this, [this] {
    // Parent and view are looked up at each click, so a replaced view is followed; without a
    // TPresenterWindow parent or a 2D view the click does nothing.
    auto* pane = qobject_cast<TPresenterWindow*>(parentWidget());
    if (TWidget2D* view = pane ? pane->GetWidget2D() : nullptr) ViewServices().OpenStackExport(view);
  });
}

void TViewToolbar::Refresh() {
  ++refreshes;
  // Only schedules a repaint, so the count rises before anything is drawn.
  update();
}
