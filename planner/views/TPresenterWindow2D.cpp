/*
 * Drives the 2D views of one pane as a group. InitPane builds the first view with its toolbars,
 * and GridWidgets then supplies the widgets that the view operations loop over, so before InitPane
 * those loops run on an empty list. Plane changes and rotations go to the widgets first, after
 * which the cross-section strip stops following its curve and reads its frame back from the
 * central widget. UpdateViews is the common redraw step: it settles the orientation cube, draws,
 * and then updates the toolbars. Requests that concern objects outside the pane leave as signals.
 */
#include "TPresenterWindow2D.h"

#include "CXml.h"
#include "MessageSink.h"
#include "T2DProvider.h"
#include "TCPRToolbar.h"
#include "TCrossSectionSeries.h"
#include "TCubeIndicator.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TViewServices.h"
#include "TViewToolbar.h"
#include "TMPRZapperToolbar.h"
#include "TWidget2D.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>

#include <cmath>

namespace {

// Zoom factors multiply the presenter's current zoom, and a larger zoom value shows a smaller
// picture. One step out and one step in do not cancel exactly: 1.0 becomes 1.04, then 0.9984.
constexpr double kZoomOutStep = 1.04;
constexpr double kZoomInStep = 0.96;
constexpr double kPanStepPixels = 3.0;
constexpr double kRotateStepDegrees = 5.0;
constexpr double kPi = 3.14159265358979323846;

// The cube is a 3D view of its own: platforms without a window system (the offscreen platform of
// batch runs) have no OpenGL surface for it, and the pane then goes without.
bool CubePossible() {
  // The platform name is tested first, so no context is attempted on the two named platforms.
  // Elsewhere a throwaway context is created as the test and dies on return.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  QOpenGLContext context;
  return context.create();
}

QColor PaneColourOf(int type) {
  switch (type) {
    case AXIAL: return QColor(Qt::yellow);
    case CORONAL: return QColor(Qt::blue);
    case SAGITTAL: return QColor(Qt::red);
    default: return QColor(Qt::white);
  }
}

}  // namespace

// The strip is made here and lives as long as the pane, which is why the methods below use it
// without a null test.
TPresenterWindow2D::TPresenterWindow2D(QWidget* parent, Qt::WindowFlags flags)
    : TPresenterWindow(parent, flags), crossSections(std::make_unique<TCrossSectionSeries>()) {}

// Defaulted here rather than in the header, because deleting the strip through its unique_ptr
// needs the complete TCrossSectionSeries type, which the header only forward-declares.
TPresenterWindow2D::~TPresenterWindow2D() = default;

// ---- helpers ----------------------------------------------------------------------------------------

std::vector<TWidget2D*> TPresenterWindow2D::GridWidgets() const {
  std::vector<TWidget2D*> list;
  // Stopping at widgetCount keeps the overlay widget and the 3D slot out of the group operations.
  // Empty slots and widgets of another class fail the cast and are skipped, so callers need no
  // null test on the list's entries.
  for (int i = 0; i < widgetCount && i < kMaxGridWidgets; ++i)
    if (auto* widget = qobject_cast<TWidget2D*>(widgets[size_t(i)])) list.push_back(widget);
  return list;
}

TWidget2D* TPresenterWindow2D::MainWidget() const { return qobject_cast<TWidget2D*>(widgets[0]); }

TWidget2D* TPresenterWindow2D::CentralWidget2D() const {
  return qobject_cast<TWidget2D*>(GetCentralWidget());
}

// The comparison is exact, with no tolerance. A coronal view with Y = (0, 0, -1) and X = (1, 0, 0)
// is at rest; turned by 5 degrees about z, its X.x is about 0.996 and it counts as turned.
bool TPresenterWindow2D::IsStandardOrientation(int type, const double yAxis[3], const double xAxis[3]) {
  switch (type) {
    case AXIAL: return yAxis[1] == 1.0 && xAxis[0] == 1.0;
    case CORONAL: return yAxis[2] == -1.0 && xAxis[0] == 1.0;
    // The sagittal view is at rest with its X axis along either y direction: the plane provider
    // resets it to +y, the labels of an older convention read -y.
    case SAGITTAL: return yAxis[2] == -1.0 && std::fabs(xAxis[1]) == 1.0;
    default: return true;
  }
}

// Both branches take the remainder of a non-negative number, since C++ would give a negative
// remainder for a negative one. Examples: 100 gives 190 % 180 - 90 = -80, and -100 gives 90 - 190
// % 180 = 80. The ends swap sides: 90 becomes -90 and -90 becomes 90.
int TPresenterWindow2D::WrapSliderAngle(int value) {
  if (value >= 0) return (value + 90) % 180 - 90;
  return 90 - (90 - value) % 180;
}

// ---- building --------------------------------------------------------------------------------------

bool TPresenterWindow2D::InitPane(int type, TRawData* volume) {
  // A refused call changes nothing: a built pane keeps the type of the view it shows.
  if (GetCentralWidget()) return false;
  if (type != AXIAL && type != CORONAL && type != SAGITTAL && type != CPR) return false;
  // Must be set before CreateZapperToolbar, which picks the toolbar class from it and does nothing
  // while it is still -1.
  imageType = type;
  sliderWidgetX = sliderWidgetWidth = 0;
  const QRect area = GetContentRect();

  auto* widget = new TWidget2D(this, Qt::WindowFlags(), volume);
  widgets[0] = widget;
  widgetCount = columns = rows = 1;
  widget->SetGeometry(area.x(), area.y(), area.width(), area.height());
  // Setting the type gives the widget a new presenter, so the presenter's colour can be set only
  // after this call.
  widget->SetImageType(type);
  SetPaneColour(PaneColourOf(type));
  widget->SetFrameColour(paneColour);
  if (TPresenter2D* presenter = widget->GetPresenter()) presenter->SetColour(paneColour);

  // The view bar sits at the left end of the image's top edge.
  TMPRToolbar* top = type == CPR ? new TCPRToolbar(this) : new TMPRToolbar(this);
  top->setObjectName(type == CPR ? QStringLiteral("panoramicViewToolbar") : QStringLiteral("planeViewToolbar"));
  top->move(area.x(), area.y() + 1);
  topToolbar = top;
  CreateZapperToolbar();
  widget->show();
  ResizePane(width(), height());
  top->SyncWithView();
  top->show();
  // The bar overlaps the image's top edge and is a sibling of the view widget, so it has to be
  // raised to stay visible above it.
  top->raise();
  return true;
}

void TPresenterWindow2D::CreateZapperToolbar() {
  // Does nothing while the switch is off, when a column already exists, or before InitPane has set
  // a type.
  if (!sideToolbarEnabled || sideToolbar || imageType < 0) return;
  auto* zapper = imageType == CPR ? new TCPRZapperToolbar(this) : new TMPRZapperToolbar(this);
  sideToolbar = zapper;
  zapper->move(0, 27);
  zapper->show();
}

void TPresenterWindow2D::RebuildZapperToolbars() {
  delete sideToolbar;
  // The pointer must be cleared before the next call, which would otherwise take the deleted
  // column for an existing one and build nothing.
  sideToolbar = nullptr;
  CreateZapperToolbar();
  ResizePane(width(), height());
  UpdateToolbars();
}

// ---- view operations -------------------------------------------------------------------------------

void TPresenterWindow2D::SetInteractive(int on) {
  for (TWidget2D* widget : GridWidgets())
    if (TPresenter2D* presenter = widget->GetPresenter()) presenter->SetInteractive(on);
}

// Shows the cube only for a pane with a single view that is turned and whose layout allows it; in
// the other cases an existing cube is deleted. Runs on each UpdateViews, so the cube follows the
// view's frame.
void TPresenterWindow2D::UpdateCube() {
  TViewServices& services = ViewServices();
  const int layout = services.GetLayoutType();
  const bool noCube = ((layout == 9 || layout == 10) && imageType < IMAGE_3D) || layout == 15 ||
                      layout == 16 || layout == 17;
  TWidget2D* central = CentralWidget2D();
  bool turned = false;
  // Filled only inside the next block. They may be read further down because turned can become
  // true only there.
  double normal[3], yAxis[3], xAxis[3];
  if (!noCube && central && central->GetPresenter() && widgetCount == 1) {
    central->GetNormal(normal);
    central->GetYAxis(yAxis);
    central->GetXAxis(xAxis);
    turned = !IsStandardOrientation(central->GetImageType(), yAxis, xAxis);
  }
  if (!turned) {
    DeleteCube();
    return;
  }
  if (!cubeIndicator) {
    // Tested only while no cube exists, so a running cube does not cost a new OpenGL context on
    // each redraw.
    if (!CubePossible()) return;
    cubeIndicator = new TCubeIndicator(this);
  }
  const QRect area = GetContentRect();
  // QRect::bottom() is the last row inside the area, hence the + 1. For an area of rows 0 to 599
  // and a cube 100 pixels high, the top is 599 + 1 - 100 = 500.
  cubeIndicator->setGeometry(area.left(), area.bottom() + 1 - TCubeIndicator::kSize, TCubeIndicator::kSize,
                             TCubeIndicator::kSize);
  cubeIndicator->raise();
  cubeIndicator->show();
  // The view's Y axis runs down the screen, so the camera's up vector is its opposite. A coronal
  // view turned about z keeps Y = (0, 0, -1), which gives up = (0, 0, 1).
  const double up[3] = {-yAxis[0], -yAxis[1], -yAxis[2]};
  cubeIndicator->SetCameraDirection(normal, up);
}

void TPresenterWindow2D::DeleteCube() {
  // Deleting a null pointer has no effect, so this may be called without a cube. Clearing the
  // pointer lets UpdateCube build a new one later.
  delete cubeIndicator;
  cubeIndicator = nullptr;
}

void TPresenterWindow2D::UpdateViews(int single, TWidget2D* widget) {
  UpdateCube();
  if (single != 0) {
    // Integer division picks the middle slot: 0 for a single view, 3 for a grid of six.
    TWidget2D* target = widget ? widget : qobject_cast<TWidget2D*>(GetWidget(widgetCount / 2));
    if (target) target->Draw(0);
  } else {
    for (TWidget2D* view : GridWidgets())
      if (view->GetPresenter()) view->Draw(0);
  }
  UpdateToolbars();
  TWidget2D* central = CentralWidget2D();
  if (central && imageType == CORONAL && ViewServices().IsImplantLayout()) {
    // The geometry is remembered at each redraw of a coronal pane in the implant layout; otherwise
    // the last values stay.
    sliderWidgetX = central->x();
    sliderWidgetWidth = central->width();
  }
}

void TPresenterWindow2D::SetCurrentPoint(const double* point) {
  if (!point) return;
  crossSections->SetOrigin(point);
  PlaceSections();
}

void TPresenterWindow2D::RefreshViews() {
  for (TWidget2D* widget : GridWidgets()) widget->Refresh();
}

void TPresenterWindow2D::CenterOnCurrentPoint(bool force) {
  for (TWidget2D* widget : GridWidgets()) {
    TPresenter2D* presenter = widget->GetPresenter();
    if (presenter && widget->GetImageType() != CPR) presenter->CenterOnPoint(force);
  }
}

void TPresenterWindow2D::PanViews(double dx, double dy) {
  for (TWidget2D* widget : GridWidgets()) widget->PanBy(dx, dy);
}

void TPresenterWindow2D::FitViews() {
  for (TWidget2D* widget : GridWidgets()) widget->FitToWindow();
}

void TPresenterWindow2D::SetPlane(const double* origin, const double* xAxis, const double* yAxis,
                                  const double* normal) {
  if (!origin || !xAxis || !yAxis || !normal) return;
  // SetFrame takes its vectors in another order than this method: normal, Y, X instead of X, Y,
  // normal.
  for (TWidget2D* widget : GridWidgets()) widget->SetFrame(origin, normal, yAxis, xAxis);
  crossSections->StopFollowing();
  // Comes after the loop because the strip reads the frame that the central widget has just been
  // given.
  StripFromCentralWidget();
}

void TPresenterWindow2D::FollowCurrentPoint() {
  for (TWidget2D* widget : GridWidgets()) {
    TPresenter2D* presenter = widget->GetPresenter();
    if (!presenter) continue;
    // Each presenter's current point first becomes its own plane's origin, and only then does it
    // follow that point. Panoramic views take the point but do not follow it.
    presenter->SetCurrentPoint(presenter->GetProvider()->GetOrigin());
    if (widget->GetImageType() != CPR) presenter->FollowCurrentPoint();
  }
}

void TPresenterWindow2D::RotateViews(double angle, const double* axis) {
  if (!axis) return;
  for (TWidget2D* widget : GridWidgets()) widget->RotateFrame(angle, axis);
  crossSections->StopFollowing();
  StripFromCentralWidget();
}

void TPresenterWindow2D::ResetZoom() {
  for (TWidget2D* widget : GridWidgets()) widget->SetZoom(1.0);
}

void TPresenterWindow2D::ZoomStep(int out) {
  for (TWidget2D* widget : GridWidgets())
    if (TPresenter2D* presenter = widget->GetPresenter())
      presenter->SetZoom(presenter->GetZoom() * (out ? kZoomOutStep : kZoomInStep));
  // Centring comes after the zoom change and before the redraw, so the views are drawn once with
  // both applied.
  CenterOnCurrentPoint(true);
  UpdateViews(0, nullptr);
}

void TPresenterWindow2D::PanStep(int vertical, int steps) {
  // The sign of steps gives the direction: 4 steps shift by 12 pixels, -4 by the same distance the
  // other way.
  const double delta = kPanStepPixels * steps;
  for (TWidget2D* widget : GridWidgets()) {
    TPresenter2D* presenter = widget->GetPresenter();
    if (!presenter) continue;
    presenter->SetInteractive(0);
    if (vertical) presenter->Pan(0, delta);
    else presenter->Pan(delta, 0);
    presenter->Update();
  }
  UpdateViews(0, nullptr);
}

void TPresenterWindow2D::RotateStep(int steps) {
  // The pane turns nothing itself; it emits the angle in radians. Two steps are 10 degrees, about
  // 0.1745. Without a central view nothing is emitted.
  if (TWidget2D* central = CentralWidget2D())
    emit rotateStepRequested(central, steps * kRotateStepDegrees * kPi / 180.0);
}

QImage* TPresenterWindow2D::CaptureImage(QImage* image) {
  TWidget2D* central = CentralWidget2D();
  // On success the caller gets its own pointer back, so no new image changes hands; null means
  // that nothing was captured.
  if (!image || !central) return nullptr;
  central->CaptureImage(*image);
  return image;
}

void TPresenterWindow2D::SetPaneVisible(bool on) {
  setVisible(on);
  // Qt keeps an explicitly hidden child hidden when its parent is shown again, so the widgets have
  // to be switched along with the pane in both directions.
  for (TWidget2D* widget : GridWidgets()) widget->setVisible(on);
}

void TPresenterWindow2D::SetFilter(int type) {
  for (TWidget2D* widget : GridWidgets()) widget->SetImageType(type);
}

void TPresenterWindow2D::SetFilterMode(int mode, double thickness) {
  for (TWidget2D* widget : GridWidgets()) widget->SetFilterMode(mode, thickness);
  // Notified once, after the loop, so that whoever reacts finds the widgets already carrying the
  // new slab.
  ViewServices().OnSlabChanged();
}

void TPresenterWindow2D::SetThickness(double thickness) {
  for (TWidget2D* widget : GridWidgets()) widget->SetThickness(thickness);
  // A thickness of 0 or the full extent changes the render mode too.
  ViewServices().OnSlabChanged();
}

void TPresenterWindow2D::ResetCoordinates() {
  // A directly connected receiver finishes its reset inside the emit, so the redraw below already
  // shows the result.
  emit resetCoordinatesRequested();
  UpdateViews(0, nullptr);
}

void TPresenterWindow2D::updateImplantLayoutSliderButton(int value) {
  emit implantLayoutSliderCaption(QString::number(value));
}

void TPresenterWindow2D::resetImplantLayoutSlider(int value) {
  const int wrapped = WrapSliderAngle(value);
  emit implantLayoutSliderValue(wrapped);
  // The value signal sets the slider without triggering its own change signal, so a return to 0
  // has to be announced separately. For example 180 wraps to 0 and sends both signals, while 100
  // wraps to -80 and sends only the value.
  if (wrapped == 0) emit implantLayoutSliderChanged(0);
}

void TPresenterWindow2D::SetWindowLevel(double width, double level) {
  for (TWidget2D* widget : GridWidgets()) widget->SetWindowLevel(width, level);
}

void TPresenterWindow2D::AdjustWindowLevel(double dx, double dy) {
  for (TWidget2D* widget : GridWidgets()) widget->AdjustWindowLevel(dx, dy);
}

void TPresenterWindow2D::ZoomToMillimetres(double mm) {
  for (TWidget2D* widget : GridWidgets())
    if (TPresenter2D* presenter = widget->GetPresenter()) presenter->ZoomToMillimetres(mm);
}

void TPresenterWindow2D::FitToWindowLarger() {
  for (TWidget2D* widget : GridWidgets()) {
    widget->FitToWindow();
    // Fitting first makes repeated calls start from the fitted zoom instead of shrinking the
    // picture further each time.
    if (TPresenter2D* presenter = widget->GetPresenter()) presenter->SetZoom(presenter->GetZoom() * 1.1);
  }
}

void TPresenterWindow2D::RenderAll() {
  for (TWidget2D* widget : GridWidgets()) widget->Render();
}

// Unlike FollowCurrentPoint, this leaves each presenter's current point as it is and includes
// panoramic views.
void TPresenterWindow2D::FollowCurrentPointAll() {
  for (TWidget2D* widget : GridWidgets())
    if (TPresenter2D* presenter = widget->GetPresenter()) presenter->FollowCurrentPoint();
}

void TPresenterWindow2D::EndInteraction() {
  for (TWidget2D* widget : GridWidgets()) widget->EndInteraction();
}

void TPresenterWindow2D::DragZoom(QMouseEvent* event) {
  if (!event) return;
  for (TWidget2D* widget : GridWidgets()) widget->DragZoom(event);
}

void TPresenterWindow2D::WheelZoom(QWheelEvent* event) {
  if (!event) return;
  for (TWidget2D* widget : GridWidgets()) widget->WheelZoom(event);
}

double TPresenterWindow2D::GetSliceRange() const {
  TWidget2D* central = CentralWidget2D();
  return central ? central->GetSliceRange() : 0.0;
}

double TPresenterWindow2D::GetSlicePosition() const {
  TWidget2D* central = CentralWidget2D();
  return central ? central->GetSlicePosition() : 0.0;
}

void TPresenterWindow2D::GetWindowLevel(double& width, double& level) const {
  // Cleared first, so the caller reads 0 and 0 when there is no central view.
  width = level = 0.0;
  if (TWidget2D* central = CentralWidget2D()) central->GetWindowLevel(width, level);
}

// ---- painting ----------------------------------------------------------------------------------------

void TPresenterWindow2D::paintEvent(QPaintEvent* event) {
  // The base paints before the painter below is opened, because Qt allows only one active painter
  // on a widget at a time.
  TPresenterWindow::paintEvent(event);
  QPainter painter(this);
  // Two views in one column do not count as stacked and get their line on the left.
  const bool stacked = columns == 1 && rows > 2;
  const std::vector<TWidget2D*> list = GridWidgets();
  for (size_t i = 0; i < list.size(); ++i) {
    // The first widget has no line. For a later one covering columns 100 to 199, the shift gives a
    // white rectangle from 98 to 195; the widget hides the rest, leaving 98 and 99 visible.
    const int m = i == 0 ? 0 : 2;
    QRect r = list[i]->geometry();
    // The widgets paint over their own area: a 2-pixel white line stays before every widget
    // after the first (above it in a single stacked column, left of it otherwise).
    if (stacked) r.adjust(0, -m, 0, -2 * m);
    else r.adjust(-m, 0, -2 * m, 0);
    painter.fillRect(r, Qt::white);
  }
}
