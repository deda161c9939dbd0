/*
 * Builds a column of picture buttons whose clicks step the parent pane's view. The button list,
 * the set of buttons taken out and the gap and slider flags hold the column's state; methods that
 * change what it contains update these and then call RebuildColumn, which lays everything out
 * anew. The press slots find the pane through the parent widget and do nothing when the parent is
 * no TPresenterWindow.
 */
#include "TZapperToolbar.h"

#include "TAnimSlider.h"
#include "TButton.h"
#include "TPresenterWindow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPainter>

#include <cmath>

// The parts are joined as they are, so the relative path must begin with a slash.
QString NavigationIconPath(const QString& relative) {
  return QCoreApplication::applicationDirPath() + relative;
}

TZapperToolbar::TZapperToolbar(QWidget* parent, Qt::WindowFlags flags)
    : TToolbar(parent, flags, Qt::Vertical) {
  gap = new QWidget(this);
  gap->setObjectName("zapperGap");
  gap->setFixedSize(kButtonSize, kGapHeight);
  AppendNavButton("/../Resources/30x30/small-zoom-up.png", tr("Zoom In"));
  AppendNavButton("/../Resources/30x30/small-zoomout-up.png", tr("Zoom Out"));
  AppendNavButton("/../Resources/30x30/small-uparrow-up.png", tr("Move Up"));
  AppendNavButton("/../Resources/30x30/small-downarrow-up.png", tr("Move Down"));
  AppendNavButton("/../Resources/30x30/small-leftarrow-up.png", tr("Move Left"));
  AppendNavButton("/../Resources/30x30/small-rightarrow-up.png", tr("Move Right"));
  AppendNavButton("/../Resources/30x30/small-rotateleft-up.png", tr("Rotate Left"));
  AppendNavButton("/../Resources/30x30/small-rotateright-up.png", tr("Rotate Right"));
  using Slot = void (TZapperToolbar::*)();
  // Paired with navButtons by index, so this order must match that of the AppendNavButton calls
  // above: entry 0 serves Zoom In, entry 7 Rotate Right.
  const Slot steps[] = {&TZapperToolbar::ZoomInPress,    &TZapperToolbar::ZoomOutPress,
                        &TZapperToolbar::UpPress,        &TZapperToolbar::DownPress,
                        &TZapperToolbar::LeftPress,      &TZapperToolbar::RightPress,
                        &TZapperToolbar::RotateLeftPress, &TZapperToolbar::RotateRightPress};
  for (int i = 0; i < 8; ++i) connect(navButtons[i], &TButton::clicked, this, steps[i]);
  LayoutNavButtons();
  // While held, each of the eight buttons repeats after 1000 ms and then every 100 ms.
  SetRepeat(0, 7, 1000, 100);
  // LayoutNavButtons has already rebuilt the column by now, with slider still null; RebuildColumn
  // therefore tests the pointer.
  slider = new TAnimSlider(this);
  slider->setObjectName("zapperSlider");
  slider->setOrientation(Qt::Vertical);
  slider->setRange(0, 100);
  slider->setFixedWidth(kButtonSize);
  slider->setMinimumHeight(60);
  slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  slider->hide();
}

TZapperToolbar::~TZapperToolbar() = default;

// The second picture's name is derived from the first: small-uparrow-up.png gives
// small-uparrow-down.png, as only the ending matches. The tool tip is also the object name and the
// key GetNavButton searches by, in its translated form.
TButton* TZapperToolbar::AppendNavButton(const QString& icon, const QString& toolTip) {
  QString second = icon;
  second.replace("-up.png", "-down.png");
  auto* button = new TButton(NavigationIconPath(icon), NavigationIconPath(second), this);
  button->setToolTip(toolTip);
  button->setObjectName(toolTip);
  return AppendButton(button);
}

// The button leaves the list and the set before it is deleted, so that RebuildColumn does not meet
// a dangling pointer.
void TZapperToolbar::DeleteNavButton(TButton* button) {
  navButtons.removeAll(button);
  outOfColumn.remove(button);
  delete button;
  RebuildColumn();
}

TButton* TZapperToolbar::GetNavButton(const QString& toolTip) const {
  for (TButton* button : navButtons)
    if (button->toolTip() == toolTip) return button;
  return nullptr;
}

void TZapperToolbar::LayoutNavButtons() {
  for (TButton* button : navButtons) {
    button->setIconSize(QSize(kButtonSize, kButtonSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    HookButtonInfo(button);
  }
  RebuildColumn();
}

// The button stays in navButtons while it is out, so it returns to its old place.
void TZapperToolbar::SetInColumn(TButton* button, bool in) {
  if (!button) return;
  if (in) outOfColumn.remove(button);
  else outOfColumn.insert(button);
  RebuildColumn();
}

// Both ends are included, and a last index beyond the list is cut off at its end.
void TZapperToolbar::SetRepeat(int first, int last, int delay, int interval) {
  for (int i = first; i <= last && i < navButtons.size(); ++i) {
    navButtons[i]->setAutoRepeat(true);
    navButtons[i]->setAutoRepeatDelay(delay);
    navButtons[i]->setAutoRepeatInterval(interval);
  }
}

bool TZapperToolbar::IsInColumn(const QWidget* widget) const {
  return widget && Layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

// Deleting the layout items leaves their widgets alive, so the same widgets can be added again in
// order. Parts left out must be hidden explicitly, since they remain children of the bar.
void TZapperToolbar::RebuildColumn() {
  QBoxLayout* column = Layout();
  while (column->count() > 0) delete column->takeAt(0);
  if (gapInColumn) column->addWidget(gap);
  gap->setVisible(gapInColumn);
  for (TButton* button : navButtons) {
    const bool in = !outOfColumn.contains(button);
    if (in) column->addWidget(button);
    button->setVisible(in);
  }
  if (slider && sliderInColumn) column->addWidget(slider, 0, Qt::AlignHCenter);
  if (slider) slider->setVisible(sliderInColumn);
  // The layout is applied at once, so that adjustSize works from the new contents.
  column->activate();
  adjustSize();
}

void TZapperToolbar::ShowGap(bool show) {
  gapInColumn = show;
  RebuildColumn();
  // The parameter hides the method of the same name, hence this->.
  this->show();
}

void TZapperToolbar::AddSlider() {
  if (!slider) return;
  sliderInColumn = true;
  RebuildColumn();
}

// The slider is taken out of the layout before deletion. Once the pointer is null, AddSlider does
// nothing and SetSliderRange just returns its position.
void TZapperToolbar::RemoveSlider(bool destroy) {
  if (!slider) return;
  sliderInColumn = false;
  RebuildColumn();
  if (destroy) {
    delete slider;
    slider = nullptr;
  }
}

double TZapperToolbar::SetSliderRange(double position, double extent) {
  if (!slider) return position;
  const QSignalBlocker blocker(slider);
  slider->setMinimum(0);
  slider->setMaximum(static_cast<int>(std::isfinite(extent) ? extent : 0.0));
  return position;
}

TPresenterWindow* TZapperToolbar::Pane() const { return qobject_cast<TPresenterWindow*>(parentWidget()); }

void TZapperToolbar::ZoomInPress() {
  if (TPresenterWindow* pane = Pane()) pane->ZoomStep(0);
}
void TZapperToolbar::ZoomOutPress() {
  if (TPresenterWindow* pane = Pane()) pane->ZoomStep(1);
}
// PanStep takes the axis first, 1 for vertical and 0 for horizontal, then the direction: -1 is up
// or left, 1 is down or right.
void TZapperToolbar::UpPress() {
  if (TPresenterWindow* pane = Pane()) pane->PanStep(1, -1);
}
void TZapperToolbar::DownPress() {
  if (TPresenterWindow* pane = Pane()) pane->PanStep(1, 1);
}
void TZapperToolbar::LeftPress() {
  if (TPresenterWindow* pane = Pane()) pane->PanStep(0, -1);
}
void TZapperToolbar::RightPress() {
  if (TPresenterWindow* pane = Pane()) pane->PanStep(0, 1);
}
// A positive step rolls left, a negative one right.
void TZapperToolbar::RotateLeftPress() {
  if (TPresenterWindow* pane = Pane()) pane->RotateStep(1);
}
void TZapperToolbar::RotateRightPress() {
  if (TPresenterWindow* pane = Pane()) pane->RotateStep(-1);
}

void TZapperToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
}
