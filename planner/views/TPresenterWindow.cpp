/*
 * Holds a pane's image widgets in a fixed array of slots, lays them out as a grid of columns and
 * rows with an optional toolbar column on the left, and passes draw requests on to them. A resize
 * runs from resizeEvent through ResizePane to LayoutWidgets, and adding a 2D widget ends in
 * LayoutWidgets as well. Two indices are kept apart: activeIndex names a slot in the whole array,
 * currentIndex one of the 2D widgets, and -1 means none in both. Several pane operations do
 * nothing here or answer null or false.
 */
#include "TPresenterWindow.h"

#include "CXml.h"
#include "T2DProvider.h"
#include "TAnimSlider.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TZapperToolbar.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

// The rule also reaches the child widgets; the pane's own black comes from paintEvent.
TPresenterWindow::TPresenterWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setStyleSheet("QWidget { background-color: transparent; }");
}

TPresenterWindow::~TPresenterWindow() {
  // The widgets, toolbars and the cube are Qt children: only the pointers go.
  widgets.fill(nullptr);
  cubeIndicator = nullptr;
}

// ---- the pane interface ---------------------------------------------------------------------------

bool TPresenterWindow::InitPane(int, TRawData*) { return false; }

// Without an active slot the middle of the grid counts: slot 1 of three widgets, slot 2 of four.
QWidget* TPresenterWindow::GetCentralWidget() const {
  if (activeIndex != -1) return GetWidget(activeIndex);
  return GetWidget(widgetCount / 2);
}

QWidget* TPresenterWindow::GetActiveWidget() const {
  return activeIndex == -1 ? nullptr : GetWidget(activeIndex);
}

// The bound is kSlotCount, not widgetCount, so slots outside the grid can be reached too. An index
// of -1 gives null, which lets callers pass "none" straight through.
QWidget* TPresenterWindow::GetWidget(int index) const {
  if (index < 0 || index >= kSlotCount) return nullptr;
  return widgets[size_t(index)];
}

// Searches only the grid's slots; a widget held in a slot beyond widgetCount gives -1.
int TPresenterWindow::IndexOfWidget(QWidget* widget) const {
  for (int i = 0; i < widgetCount && i < kSlotCount; ++i)
    if (widgets[size_t(i)] == widget) return i;
  return -1;
}

// Uses the middle slot even when another one is active. Without a 2D widget or a provider there
// the result is (0, 0, 0), which cannot be told from a real origin at zero.
void TPresenterWindow::GetCentralOrigin(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  auto* widget = qobject_cast<TWidget2D*>(GetWidget(widgetCount / 2));
  T2DProvider* provider = widget ? widget->GetProvider() : nullptr;
  if (!provider) return;
  const double* origin = provider->GetOrigin();
  for (int i = 0; i < 3; ++i) out[i] = origin[i];
}

// Works like GetCentralOrigin, but here a zero vector is a clear sign that there is no plane; test
// for it before normalising.
void TPresenterWindow::GetCentralNormal(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  auto* widget = qobject_cast<TWidget2D*>(GetWidget(widgetCount / 2));
  T2DProvider* provider = widget ? widget->GetProvider() : nullptr;
  if (!provider) return;
  const double* normal = provider->GetNormal();
  for (int i = 0; i < 3; ++i) out[i] = normal[i];
}

void TPresenterWindow::SetPlane(const double*, const double*, const double*, const double*) {}

void TPresenterWindow::PropagateImageType() {
  const int type = GetImageType();
  // Starts at 1, so the first widget keeps its type and the others follow.
  for (int i = 1; i < widgetCount && i < kMaxGridWidgets; ++i)
    if (auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)])) widget->SetImageType(type);
}

// Columns come first: three columns and two rows read "3x2".
QString TPresenterWindow::GetGridText() const {
  return QString::number(columns) + "x" + QString::number(rows);
}

void TPresenterWindow::SaveReportImages(const QString& prefix) {
  auto* central = qobject_cast<TWidget2D*>(GetCentralWidget());
  // Both a 2D widget in the central place and a store are needed; otherwise nothing is written.
  if (!central || !reportStore) return;
  central->SaveReportImages(reportStore, prefix + QStringLiteral("IMAGES::"),
                            prefix + QStringLiteral("OBJECTS::"));
}

void TPresenterWindow::ZoomStep(int) {}

void TPresenterWindow::PanStep(int, int) {}

void TPresenterWindow::RotateStep(int) {}

QImage* TPresenterWindow::CaptureImage(QImage*) { return nullptr; }

// Slots fill the grid row by row. Cell sizes are whole pixels: 1000 pixels over three columns give
// 333 each, and the pixel left over shows the pane's black. The lower bound of 1 prevents a
// division by zero before a grid is set.
void TPresenterWindow::LayoutWidgets() {
  const int left = GetLeftMargin();
  const int cw = (width() - left) / std::max(1, columns);
  const int ch = height() / std::max(1, rows);
  // The 3D view takes the first cell, the same place as slot 0.
  if (QWidget* view3D = widgets[k3DSlot]) view3D->setGeometry(left, 0, cw, ch);
  int x = left;
  int y = 0;
  int column = 0;
  for (int i = 0; i < widgetCount && i < kMaxGridWidgets; ++i) {
    QWidget* widget = widgets[size_t(i)];
    if (widget) {
      int cx = x;
      int cy = y;
      int cwi = cw;
      int chi = ch;
      if (i > 0) {
        // A one-pixel gap before every widget after the first: above it in a single column of
        // three or more rows, to its left otherwise.
        if (columns == 1 && rows >= 3) {
          // The gap is taken out of the widget, so its lower edge stays on the cell border: with
          // cells 100 high the second widget starts at 101 and is 99 high.
          ++cy;
          --chi;
        } else {
          ++cx;
          --cwi;
        }
      }
      // SetGeometry is the 2D widget's own method and setGeometry is the one from QWidget; a 2D
      // widget gets both with the same rectangle.
      if (auto* view = qobject_cast<TWidget2D*>(widget)) view->SetGeometry(cx, cy, cwi, chi);
      widget->setGeometry(cx, cy, cwi, chi);
    }
    // Runs for empty slots too, so a missing widget leaves its cell free instead of shifting the
    // rest. With two columns slot 2 starts the second row.
    if (++column >= columns) {
      column = 0;
      x = left;
      y += ch;
    } else {
      x += cw;
    }
  }
}

// The arguments are not used: QWidget already has its new size when resizeEvent arrives, and
// width() and height() are read instead.
void TPresenterWindow::ResizePane(int, int) {
  // The navigation column keeps its place in the upper left corner and the height its buttons
  // need; a column with a slider reaches down to the pane's bottom, the slider taking the rest.
  if (sideToolbar) {
    auto* column = qobject_cast<TZapperToolbar*>(sideToolbar);
    const bool slider = column && column->GetSlider() && column->IsInColumn(column->GetSlider());
    const int natural = sideToolbar->sizeHint().height();
    // The height never drops below what the buttons need. With a natural height of 400 at y = 0, a
    // pane of 900 gives 900 and a pane of 300 still gives 400.
    sideToolbar->resize(kSideToolbarWidth, slider ? std::max(natural, height() - sideToolbar->y()) : natural);
    sideToolbar->raise();
  }
  LayoutWidgets();
}

// ---- non-virtual -----------------------------------------------------------------------------------

int TPresenterWindow::GetImageType() const {
  // A 3D view decides first, then the current 2D widget, then the central one. The answer is 0
  // when the chosen widget is missing or has no presenter.
  if (auto* view3D = qobject_cast<TWidget3D*>(widgets[k3DSlot])) return view3D->GetImageType();
  auto* central = qobject_cast<TWidget2D*>(GetCentralWidget());
  if (TWidget2D* current = GetActiveWidget2D()) central = current;
  return central && central->GetPresenter() ? central->GetImageType() : 0;
}

// Room is kept for the toolbar only if it exists and is enabled. While toolbars are hidden, that
// also takes a visible widget in an active slot other than 0.
int TPresenterWindow::GetLeftMargin() const {
  if (!sideToolbar || !sideToolbarEnabled) return 0;
  if (!toolbarsHidden) return kSideToolbarWidth;
  QWidget* overlay = (activeIndex != -1 && activeIndex != 0) ? GetWidget(activeIndex) : nullptr;
  return overlay && overlay->isVisible() ? kSideToolbarWidth : 0;
}

QRect TPresenterWindow::GetContentRect() const {
  // QRect counts both corner points as inside, hence the - 1: a pane 800 wide without a margin
  // gives a rectangle 800 wide.
  return QRect(QPoint(GetLeftMargin(), 0), QPoint(width() - 1, height() - 1));
}

void TPresenterWindow::SetPaneColour(const QColor& colour) {
  paneColour = colour;
  update();
}

// Stores the id and the grid only. The point is not written, which is why LoadPaneBookmark clears
// it.
void TPresenterWindow::SavePaneBookmark(CXml* store, const QString& prefix, const TPaneBookmark& record) {
  if (!store) return;
  store->SetIntData(prefix + QStringLiteral("STATEID"), record.id);
  store->SetIntData(prefix + QStringLiteral("COLUMNS"), record.columns);
  store->SetIntData(prefix + QStringLiteral("ROWS"), record.rows);
}

bool TPresenterWindow::LoadPaneBookmark(CXml* store, const QString& prefix, TPaneBookmark& record) {
  if (!store) return false;
  // CXml answers 0 on success.
  const bool id = store->GetIntData(prefix + QStringLiteral("STATEID"), record.id) == 0;
  const bool columns = store->GetIntData(prefix + QStringLiteral("COLUMNS"), record.columns) == 0;
  const bool rows = store->GetIntData(prefix + QStringLiteral("ROWS"), record.rows) == 0;
  for (double& coordinate : record.point) coordinate = 0.0;
  record.hasPoint = false;
  return id && columns && rows;
}

void TPresenterWindow::ParkCubeIndicator() {
  auto* view3D = qobject_cast<TWidget3D*>(widgets[k3DSlot]);
  if (TPresenter3D* renderWindow = view3D ? view3D->GetPresenter() : nullptr)
    renderWindow->PlaceCubeIndicator(-1, -1, -1, -1);
}

// ---- the main window's row of views -----------------------------------------------------------------

TWidget2D* TPresenterWindow::AddWidget2D(std::unique_ptr<TPresenter2D> presenter) {
  const int index = GetWidget2DCount();
  // With a full grid the presenter, still owned by the parameter, is destroyed on return.
  if (index >= kMaxGridWidgets) return nullptr;
  // The pane is the Qt parent and deletes the widget; the array only points to it.
  auto* widget = new TWidget2D(this);
  widgets[size_t(index)] = widget;
  widgetCount = index + 1;
  // Adding turns the pane into a single row: the third widget makes it 3 x 1, whatever grid was
  // set before.
  columns = widgetCount;
  rows = 1;
  // The widget takes ownership, so `presenter` is empty from here on.
  widget->SetPresenter(std::move(presenter));
  widget->show();
  LayoutWidgets();
  return widget;
}

TWidget2D* TPresenterWindow::GetWidget2DAt(int index) const {
  if (index < 0 || index >= GetWidget2DCount() || index >= kMaxGridWidgets) return nullptr;
  return qobject_cast<TWidget2D*>(widgets[size_t(index)]);
}

void TPresenterWindow::SetCurrentIndex(int index) {
  // An index out of range clears the choice instead of keeping the old one: with three widgets, 3
  // gives -1.
  currentIndex = (index >= 0 && index < GetWidget2DCount()) ? index : -1;
}

TWidget2D* TPresenterWindow::GetWidget2D() const {
  // While a 2D picture lies over the view, the items drawn there belong to it.
  if (activeIndex != -1) {
    auto* overlay = qobject_cast<TWidget2D*>(GetWidget(activeIndex));
    // isHidden() differs from !isVisible(): an overlay that is shown inside a pane not yet on
    // screen still counts.
    if (overlay && !overlay->isHidden()) return overlay;
  }
  if (TWidget2D* active = GetActiveWidget2D()) return active;
  if (GetWidget2DCount() == 0) return nullptr;
  // The last resort is the middle widget, null if it is not a 2D one.
  return GetWidget2DAt(widgetCount / 2);
}

TWidget2D* TPresenterWindow::GetActiveWidget2D() const { return GetWidget2DAt(currentIndex); }

// One widget is drawn alone only with a mode other than 0; mode 0 draws all of them, even when a
// widget is given.
void TPresenterWindow::Render(int mode, TWidget2D* widget, int /*value*/) {
  if (widget && mode != 0) {
    widget->Draw(mode);
  } else {
    for (int i = 0; i < GetWidget2DCount(); ++i)
      if (TWidget2D* w = GetWidget2DAt(i); w && w->GetPresenter()) w->Draw(mode);
  }
  update();
}

void TPresenterWindow::RenderFullQuality() {
  for (int i = 0; i < GetWidget2DCount(); ++i) {
    TWidget2D* widget = GetWidget2DAt(i);
    TPresenter2D* presenter = widget ? widget->GetPresenter() : nullptr;
    // Views of type CPR are left out and keep their present picture.
    if (!presenter || presenter->GetProvider()->GetImageType() == CPR) continue;
    // The order matters: the provider is brought up to date, the presenter renders from it, and
    // the widget then draws the result.
    presenter->UpdateProvider();
    presenter->Render();
    widget->Draw(0);
  }
}

// Only hands the flag to the presenters; no redraw is asked for here.
void TPresenterWindow::SetLowResolution(bool on) {
  for (int i = 0; i < GetWidget2DCount(); ++i)
    if (TWidget2D* w = GetWidget2DAt(i); w && w->GetPresenter()) w->GetPresenter()->SetLowResolution(on);
}

void TPresenterWindow::UpdateWidgets() {
  for (int i = 0; i < GetWidget2DCount(); ++i)
    if (TWidget2D* w = GetWidget2DAt(i)) w->Draw(0);
}

// ---- widget events ---------------------------------------------------------------------------------

void TPresenterWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the whole pane, so the one-pixel gaps and the pixels left over by the grid's division
  // show as black lines.
  painter.fillRect(rect(), Qt::black);
}

void TPresenterWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Qt also sends this event before the first show, so ResizePane has to cope with a pane that has
  // no toolbar or widgets yet.
  ResizePane(event->size().width(), event->size().height());
}
