/*
 * Turns requests to move, zoom, window or filter a 2D view into calls on its presenter and that
 * presenter's provider, and maps points between widget pixels and model coordinates. A new slice
 * frame goes to the provider first; the presenter then prepares, updates, recentres and renders,
 * and Draw() composes the surface last. Without a presenter the queries answer with neutral
 * defaults. Widget and clients list each other, so adding, removing and destroying must keep both
 * sides in step.
 */
#include "TWidget2D.h"

#include "CXml.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TFilterMode.h"
#include "TCPRPresenter.h"
#include "TMPRPresenter.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRuler.h"
#include "TScaledSlice.h"
#include "TSurfaceRows.h"
#include "TViewServices.h"
#include "TWidget2DClient.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void CopyPoint(const double* from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TWidget2D::TWidget2D(QWidget* parent, Qt::WindowFlags flags, TRawData* volumeValue)
    : QWidget(parent, flags),
      volume(volumeValue),
      scaledSlice(std::make_unique<TScaledSlice>()),
      itemFont(QWidget::font()) {
  // Tracking delivers mouse moves with no button held, and strong focus lets the view receive keys
  // after a click or Tab. With WA_OpaquePaintEvent Qt does not clear the background, so painting
  // has to cover every pixel itself.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Clients are not owned, so each one first drops its entry for this widget. The members then go in
// order of dependence: surfaceRows, which gives access to the surface's rows, and the ruler, which
// draws on it, are released before the bitmap.
TWidget2D::~TWidget2D() {
  for (TWidget2DClient* client : clients) {
    auto& list = client->widgets;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  overlayImage.reset();
  surfaceRows.reset();
  presenter.reset();
  ruler.reset();
  bitmap.reset();
}

// ---- geometry, presenter and provider -----------------------------------------------------------

void TWidget2D::SetGeometry(int x, int y, int w, int h) {
  // Both sizes 0 mean a move only: (10, 20, 0, 0) on a 300 x 200 widget continues with w = 300 and
  // h = 200, and still makes a new surface. Negative sizes are clamped, so 300 x -5 becomes 300 x
  // 0.
  if (w == 0 && h == 0) {
    move(x, y);
    w = width();
    h = height();
  } else {
    setGeometry(x, y, std::max(0, w), std::max(0, h));
  }
  w = std::max(0, w);
  h = std::max(0, h);
  ruler.reset();
  bitmap.reset();  // the old surface's painter ends before the new one starts
  bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetFont(itemFont);
  ruler = std::make_unique<TRuler>(bitmap.get());
  // The presenter is given only real sizes, and only when they differ from its own. A fit that
  // FitPresenter had to put off is made up for here.
  if (presenter && w > 0 && h > 0) {
    if (presenter->GetViewWidth() != w || presenter->GetViewHeight() != h) presenter->Resize(w, h);
    if (fitPending) FitPresenter();
  }
  needsDraw = true;
}

void TWidget2D::SetImageType(int type) {
  CreatePresenter(type);
  presenter->SetImageType(type);
  Draw(0);
}

// None of the old presenter's state is carried over to the new one. The size is set before the
// fit, which depends on it, and the render comes last so that it uses the final zoom.
void TWidget2D::CreatePresenter(int type) {
  overlayImage.reset();
  presenter.reset();
  if (type == CPR) presenter = std::make_unique<TCPRPresenter>(type, volume);
  else presenter = std::make_unique<TMPRPresenter>(type, volume);
  presenter->Resize(width(), height());
  if (type == IMAGE_3D) {
    presenter->SetZoom(1.0);
    // A fit still waiting from an earlier presenter would otherwise replace the zoom of 1 at the
    // next real size.
    fitPending = false;
  } else {
    FitPresenter();
  }
  presenter->Render();
}

void TWidget2D::SetPresenter(std::unique_ptr<TPresenter2D> newPresenter) {
  surfaceRows.reset();  // the old provider writes into the surface no more
  presenter = std::move(newPresenter);
  overlayImage.reset();
  // Null is accepted and leaves the view without a presenter; the redraw below then removes the
  // old picture.
  if (presenter) {
    presenter->Resize(width(), height());
    FitPresenter();
  }
  Draw(0);
}

// Callers must make sure there is a presenter. On a 0 x 0 widget this only sets fitPending;
// SetGeometry calls again once both sides are above 0, which fits the image and clears the flag.
void TWidget2D::FitPresenter() {
  // A widget without size has nothing to fit to: the fit waits for the first real size.
  fitPending = !(width() > 0 && height() > 0);
  if (!fitPending) presenter->FitToWindow();
}

T2DProvider* TWidget2D::GetProvider() const { return presenter ? presenter->GetProvider() : nullptr; }

// The colour from SetFrameColour is kept in every layout but returned only in the coloured ones,
// so changing the layout needs no reset.
QColor TWidget2D::GetFrameColour() const {
  if (IsColouredLayout(ViewServices().GetLayoutType())) return frameColour;
  return QColor(246, 170, 51, 255);
}

// ---- view queries -------------------------------------------------------------------------------

int TWidget2D::GetImageType() const { return presenter ? presenter->GetImageType() : 0; }

int TWidget2D::GetProviderImageType() const {
  const T2DProvider* provider = GetProvider();
  return provider ? provider->GetImageType() : 0;
}

int TWidget2D::GetFilterMode() const {
  const T2DProvider* provider = GetProvider();
  return provider ? provider->GetFilterMode() : 0;
}

bool TWidget2D::HasImage() const { return presenter && presenter->HasImage(); }

void TWidget2D::GetOrigin(double out[3]) const {
  static const double kZero[3] = {0, 0, 0};
  if (const T2DProvider* provider = GetProvider()) CopyPoint(provider->GetOrigin(), out);
  else CopyPoint(kZero, out);
}

void TWidget2D::GetNormal(double out[3]) const {
  static const double kZ[3] = {0, 0, 1};
  if (const T2DProvider* provider = GetProvider()) CopyPoint(provider->GetNormal(), out);
  else CopyPoint(kZ, out);
}

void TWidget2D::GetXAxis(double out[3]) const {
  static const double kX[3] = {1, 0, 0};
  if (const T2DProvider* provider = GetProvider()) CopyPoint(provider->GetXAxis(), out);
  else CopyPoint(kX, out);
}

void TWidget2D::GetYAxis(double out[3]) const {
  static const double kY[3] = {0, 1, 0};
  if (const T2DProvider* provider = GetProvider()) CopyPoint(provider->GetYAxis(), out);
  else CopyPoint(kY, out);
}

void TWidget2D::GetWindowLevel(double& width, double& level) const {
  width = level = 0;
  if (const T2DProvider* provider = GetProvider()) {
    width = provider->GetWindowWidth();
    level = provider->GetWindowLevel();
  }
}

// The cast gives null for a missing parent or one that is no pane, and IsCentralWidget then
// answers false.
TWidget2D* TWidget2D::GetCentralWidgetOfPane() const {
  const auto* pane = qobject_cast<const TPresenterWindow*>(parentWidget());
  return pane ? pane->GetWidget2D() : nullptr;
}

bool TWidget2D::IsCentralWidget() const { return GetCentralWidgetOfPane() == this; }

namespace {

// The span [near, far] of the volume box's corners along the normal, measured from the origin.
bool VolumeSpan(const TRawData* volume, const double origin[3], const double normal[3],
                double& nearEnd, double& farEnd) {
  const double length = std::sqrt(Dot(normal, normal));
  // The negated comparison also catches a NaN length, which a plain "length <= 1e-12" would let
  // through.
  if (!volume || !(length > 1e-12) || !std::isfinite(length)) return false;
  const double n[3] = {normal[0] / length, normal[1] / length, normal[2] / length};
  const int* dims = volume->GetDims();
  const double* spacing = volume->GetSpacing();
  const double m = volume->GetMinSpacing();
  if (!(m > 0)) return false;
  double upper[3];
  // Model units are multiples of the smallest spacing: 101 samples 0.5 apart with a minimum
  // spacing of 0.25 reach (101 - 1) * 0.5 / 0.25 = 200.
  for (int i = 0; i < 3; ++i) upper[i] = std::max(0, dims[i] - 1) * spacing[i] / m;
  nearEnd = std::numeric_limits<double>::max();
  farEnd = -std::numeric_limits<double>::max();
  // The three bits of corner choose the low or high end of each axis: corner 5 (binary 101) is
  // (upper[0], 0, upper[2]). The projection is linear, so its extremes lie at corners even for an
  // oblique normal.
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {(corner & 1) ? upper[0] : 0.0, (corner & 2) ? upper[1] : 0.0,
                         (corner & 4) ? upper[2] : 0.0};
    const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    const double t = Dot(d, n);
    nearEnd = std::min(nearEnd, t);
    farEnd = std::max(farEnd, t);
  }
  return true;
}

}  // namespace

double TWidget2D::GetSliceRange() const {
  const T2DProvider* provider = GetProvider();
  double nearEnd = 0, farEnd = 0;
  if (!provider || !VolumeSpan(provider->GetVolume(), provider->GetOrigin(), provider->GetNormal(),
                               nearEnd, farEnd))
    return 0;
  return farEnd - nearEnd;
}

// The span is measured from the origin, so its near end is minus the wanted distance. With normal
// (0, 0, 1), a box reaching 200 in z and an origin at z = 60, the span is [-60, 140]: the range is
// 200 and the position 60. An origin outside the box gives a position below 0 or above the range.
double TWidget2D::GetSlicePosition() const {
  const T2DProvider* provider = GetProvider();
  double nearEnd = 0, farEnd = 0;
  if (!provider || !VolumeSpan(provider->GetVolume(), provider->GetOrigin(), provider->GetNormal(),
                               nearEnd, farEnd))
    return 0;
  return -nearEnd;
}

// ---- clients --------------------------------------------------------------------------------------

void TWidget2D::AddClient(TWidget2DClient* client) {
  // A client entered twice would be served twice in every walk over the list.
  if (!client || std::find(clients.begin(), clients.end(), client) != clients.end()) return;
  clients.push_back(client);
  client->widgets.emplace_back(this);
}

void TWidget2D::RemoveClient(TWidget2DClient* client) {
  if (!client) return;
  ForgetClient(client);
  auto& list = client->widgets;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Clears only this widget's side of the link; RemoveClient clears the client's list as well.
void TWidget2D::ForgetClient(TWidget2DClient* client) {
  clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

// ---- coordinates ----------------------------------------------------------------------------------

void TWidget2D::ScreenToWorld(double x, double y, double world[3]) const {
  if (!presenter) {
    world[0] = x;
    world[1] = y;
    world[2] = 0;
    return;
  }
  const double screen[2] = {x, y};
  presenter->ScreenToWorld(screen, world);
}

void TWidget2D::WorldToScreen(const double world[3], double screen[2]) const {
  if (!presenter) {
    screen[0] = world[0];
    screen[1] = world[1];
    return;
  }
  presenter->WorldToScreen(world, screen);
}

void TWidget2D::SnapToCurve(const double world[3]) {
  if (GetImageType() != CPR) return;
  if (T2DProvider* provider = GetProvider()) provider->SnapToCurve(world);
}

// Neither renders nor redraws, so the caller has to do that to show the new column.
void TWidget2D::SetCPRColumnFromScreen(double x, double y) {
  if (GetImageType() != CPR || !presenter) return;
  const double screen[2] = {x, y};
  double image[2];
  presenter->ScreenToImage(screen, image);
  presenter->GetProvider()->SelectSampleAtImage(image);
}

// Not const, because the snap has a lasting effect: after mapping a point in a panoramic view,
// that point's curve sample stays the provider's current one.
void TWidget2D::MapProjected(const double world[3], double screen[2]) {
  SnapToCurve(world);
  WorldToScreen(world, screen);
}

// Goes to the provider directly, since SnapToCurve would return early in any view that is not CPR.
void TWidget2D::MapSnapped(const double world[3], double screen[2]) {
  if (T2DProvider* provider = GetProvider()) provider->SnapToCurve(world);
  WorldToScreen(world, screen);
}

// ---- view state -----------------------------------------------------------------------------------

void TWidget2D::SetFrame(const double origin[3], const double normal[3], const double yAxis[3],
                         const double xAxis[3]) {
  T2DProvider* provider = GetProvider();
  if (!provider) return;
  // A degenerate frame keeps the current axes rather than making every mapping NaN.
  double n[3], x[3], y[3];
  CopyPoint(normal, n);
  CopyPoint(xAxis, x);
  CopyPoint(yAxis, y);
  double* axes[3] = {n, x, y};
  const double* current[3] = {provider->GetFrameNormal(), provider->GetFrameXAxis(), provider->GetFrameYAxis()};
  // Each axis is treated on its own: (0, 0, 2) becomes (0, 0, 1), while a zero or non-finite one
  // is replaced by the provider's axis at the same index, so both arrays must keep the order
  // normal, X, Y. Nothing here makes the three perpendicular; that is up to the caller.
  for (int i = 0; i < 3; ++i) {
    double* v = axes[i];
    const double length = std::sqrt(Dot(v, v));
    if (length > 1e-12 && std::isfinite(length)) {
      for (int k = 0; k < 3; ++k) v[k] /= length;
    } else {
      CopyPoint(current[i], v);
    }
  }
  double o[3];
  CopyPoint(provider->GetOrigin(), o);
  // The origin is repaired per coordinate: (NaN, 5, 7) over a current (1, 2, 3) gives (1, 5, 7).
  for (int k = 0; k < 3; ++k)
    if (std::isfinite(origin[k])) o[k] = origin[k];
  // The provider takes Y before X, the reverse of the arrays above; swapping them would mirror the
  // view. The provider has to hold the new plane before the presenter updates and renders from it.
  provider->SetFrame(o, n, y, x);
  presenter->PrepareProvider();
  presenter->UpdateProvider();
  presenter->FollowCurrentPoint();
  presenter->Render();
  Draw(0);
}

void TWidget2D::SetOrigin(const double world[3]) {
  if (!presenter) return;
  // Unlike in SetFrame, a single non-finite coordinate refuses the whole move.
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(world[k])) return;
  presenter->SetOrigin(world);
  presenter->Render();
  Draw(0);
}

void TWidget2D::SetExtraValue(double value) {
  if (presenter) presenter->SetExtraValue(value);
}

void TWidget2D::RotateFrame(double angle, const double axis[3]) {
  T2DProvider* provider = GetProvider();
  if (!provider || provider->GetFilterMode() == FILTER_SCT) return;
  // An axis of almost no length has no direction to turn about; the negated test refuses a NaN
  // axis too.
  if (!std::isfinite(angle) || !(std::sqrt(Dot(axis, axis)) > 1e-12)) return;
  provider->RotateFrame(angle, axis);
  presenter->PrepareProvider();
  presenter->UpdateProvider();
  presenter->FollowCurrentPoint();
  presenter->Render();
  Draw(0);
}

// Changes the provider's window alone, so a caller can set several things and then draw once.
void TWidget2D::SetWindowLevel(double width, double level) {
  if (T2DProvider* provider = GetProvider()) provider->SetWindow(width, level);
}

void TWidget2D::AdjustWindowLevel(double dx, double dy) {
  T2DProvider* provider = GetProvider();
  if (!provider) return;
  // The factor sets the drag's sensitivity: a step of (2, -1) reaches the provider as (6, -3).
  provider->ChangeWindow(3 * dx, 3 * dy);
  Draw(0);
}

void TWidget2D::SetZoom(double zoom) {
  // The negated test refuses NaN along with 0 and negative values; infinity passes it and needs
  // the second check.
  if (!presenter || !(zoom > 0) || !std::isfinite(zoom)) return;
  presenter->SetZoom(zoom);
  Draw(0);
}

void TWidget2D::FitToWindow() {
  if (!presenter) return;
  FitPresenter();
  Draw(0);
}

void TWidget2D::PanBy(double dx, double dy) {
  if (!presenter || !std::isfinite(dx) || !std::isfinite(dy)) return;
  // Interactive mode stays on after this call, so a run of pans has to be closed with
  // EndInteraction.
  presenter->SetInteractive(1);
  presenter->Pan(dx, dy);
  presenter->Update();
  Draw(0);
}

void TWidget2D::Render() {
  if (presenter) presenter->Render();
  Draw(0);
}

void TWidget2D::UpdatePresenter() {
  if (presenter) presenter->Update();
}

void TWidget2D::Refresh() {
  if (!presenter || GetFilterMode() == FILTER_SCT) return;
  presenter->UpdateProvider();
  presenter->Render();
  Draw(0);
}

void TWidget2D::SetFilterMode(int mode, double thickness) {
  // The range test relies on the order of the filter constants: a mode added outside FILTER_MPR to
  // FILTER_TMP4 would be ignored here.
  if (!presenter || mode < FILTER_MPR || mode > FILTER_TMP4 || !std::isfinite(thickness)) return;
  presenter->SetFilterMode(mode, thickness);
  presenter->Render();
  Draw(0);
}

void TWidget2D::SetThickness(double thickness) {
  T2DProvider* provider = GetProvider();
  if (!provider || !std::isfinite(thickness)) return;
  if (provider->GetFilterMode() == FILTER_MPR) {
    // SetFilterMode renders and redraws itself, hence the return straight after it.
    SetFilterMode(FILTER_RAY, thickness);
    return;
  }
  presenter->SetThickness(thickness);
  presenter->Render();
  Draw(0);
}

// Interactive and low-resolution modes go off before Update, so that the update already works at
// full quality. The drag state is cleared before Draw, because the focus frame belongs to a zoom
// drag and must be gone from the final frame.
void TWidget2D::EndInteraction() {
  if (presenter) {
    presenter->SetInteractive(0);
    presenter->SetLowResolution(false);
    presenter->Update();
  }
  dragState = 0;
  Draw(0);
}

void TWidget2D::AddBookmark(int id) {
  if (presenter) presenter->AddBookmark(id);
}

void TWidget2D::GoToBookmark(int id) {
  if (!presenter) return;
  presenter->GoToBookmark(id);
  Draw(0);
}

void TWidget2D::DeleteBookmark(int id) {
  if (presenter) presenter->DeleteBookmark(id);
}

void TWidget2D::SaveState(CXml* store, const QString& prefix) {
  if (presenter && store) presenter->SaveState(store, prefix);
}

// Loads without rendering or redrawing; the caller does that once everything is restored.
void TWidget2D::LoadState(CXml* store, const QString& prefix) {
  if (presenter && store) presenter->LoadState(store, prefix);
}

void TWidget2D::LoadImage(CXml* store, const QString& key) {
  if (presenter && store) presenter->LoadImage(store, key);
}

void TWidget2D::SaveReportImages(CXml* store, const QString& imagePrefix, const QString& objectPrefix) {
  if (!presenter || !store) return;
  presenter->SaveImage(store, imagePrefix);
  // The count stays 0 when the key cannot be read, and the clients are then skipped. When the
  // count is 3 after the save, the new image has index 2, which is what each client receives.
  int count = 0;
  store->GetIntData(imagePrefix + QStringLiteral("IMAGE_COUNT"), count);
  if (count < 1) return;
  // The loop walks a copy, so a client may change the list while it saves. The search in the live
  // list skips a client removed in the meantime, whose pointer may no longer be valid.
  const std::vector<TWidget2DClient*> order = clients;
  for (TWidget2DClient* client : order)
    if (std::find(clients.begin(), clients.end(), client) != clients.end())
      client->SaveReportObjects(this, store, objectPrefix, count - 1);
}

void TWidget2D::SetAnchor(double x, double y) {
  anchor[0] = x;
  anchor[1] = y;
}

void TWidget2D::CaptureImage(QImage& out) {
  // The surface may hold a new slice drawn over the last frame's overlays, so the frame is
  // composed again before it is copied.
  if (SurfaceRewritten()) ComposeFrame();
  if (!bitmap || bitmap->isNull()) {
    out = QImage();
    return;
  }
  out = QImage(bitmap->size(), QImage::Format_RGB32);
  // A new QImage starts with undefined pixels, so it is filled before the surface is painted over
  // it.
  out.fill(Qt::black);
  QPainter painter(&out);
  painter.drawPixmap(0, 0, *bitmap);
}

