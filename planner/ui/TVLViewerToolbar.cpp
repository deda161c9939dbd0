#include "TVLViewerToolbar.h"

#include <QAction>

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

TVLViewerToolbar::TVLViewerToolbar(QWidget* parent, int /*flag*/) : QWidget(parent) {
  setObjectName("viewerToolbar");
  thinSlabAction_ = new QAction(tr("Thin Slab"), this);
  thinSlabAction_->setObjectName("thinSlabAction");
  thinSlabAction_->setCheckable(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kWidgetCount; ++i) {
    auto* widget = new QWidget(this);
    widget->setObjectName(QString("viewerToolbarWidget%1").arg(i));
    widgets_.push_back(widget);
  }
  const auto button = [this, layout](const char* name, const QString& text) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    layout->addWidget(b);
    return b;
  };
  btnGroups = button("btnGroups", tr("Groups"));
  btnMatching = button("btnMatching", tr("Matching"));
  btnMeasuring = button("btnMeasuring", tr("Measuring"));
  btnSave = button("btnSave", tr("Save"));
  btnClose = button("btnClose", tr("Close"));
  BuildMoreMenu(layout);
  AddModeActions();
  layout->addStretch(1);
}

TVLViewerToolbar::~TVLViewerToolbar() = default;

void TVLViewerToolbar::BuildMoreMenu(QHBoxLayout* layout) {
  btnMore = new QToolButton(this);
  btnMore->setObjectName("btnMore");
  btnMore->setText(tr("More"));
  btnMore->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(btnMore);
  moreMenu_ = std::make_unique<QMenu>();
  moreMenu_->setObjectName("moreMenu");
  screenshotAction = moreMenu_->addAction(tr("Screenshot"));
  settingsAction = moreMenu_->addAction(tr("Settings"));
  helpAction = moreMenu_->addAction(tr("Tarvelonix.Help"));
  btnMore->setMenu(moreMenu_.get());
}

QWidget* TVLViewerToolbar::GetWidget(int index) const {
  return index >= 0 && index < int(widgets_.size()) ? widgets_[size_t(index)] : nullptr;
}

void TVLViewerToolbar::SetArea(const QRect& area) {
  area_ = area;
  setGeometry(area);
}
