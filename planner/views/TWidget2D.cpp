#include "TWidget2D.h"

#include "T2DProvider.h"
#include "TBitmap.h"
#include "TPresenter2D.h"
#include "TWidget2DClient.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Wheel zoom per notch (120 eighths of a degree).
constexpr double kWheelZoomStep = 1.1;
// Arrow and dimension-line heads, in pixels.
constexpr double kArrowLength = 12.5;
constexpr double kArrowHalfWidth = 7.5;
constexpr double kTickLength = 10.0;
constexpr double kDimensionHeadFactor = 1.8;

void CopyPoint(const double* from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

}  // namespace

TWidget2D::TWidget2D(QWidget* parent) : QWidget(parent), font(QWidget::font()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TWidget2D::~TWidget2D() {
  for (TWidget2DClient* client : clients) {
    auto& list = client->widgets;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// ---- presenter and provider ---------------------------------------------------------------------

void TWidget2D::SetPresenter(std::unique_ptr<TPresenter2D> newPresenter) {
  presenter = std::move(newPresenter);
  overlayImage.reset();
  if (presenter) {
    presenter->Resize(width(), height());
    if (width() > 0 && height() > 0) {
      presenter->FitToView();
      fitPending = false;
    } else {
      fitPending = true;
    }
  }
  Draw(0);
}

T2DProvider* TWidget2D::GetProvider() const { return presenter ? presenter->GetProvider() : nullptr; }

int TWidget2D::GetImageType() const { return presenter ? presenter->GetImageType() : 0; }

int TWidget2D::GetProviderImageType() const {
  const T2DProvider* provider = GetProvider();
  return provider ? provider->GetImageType() : 0;
}

bool TWidget2D::HasImage() const { return presenter && presenter->HasImage(); }

// ---- clients --------------------------------------------------------------------------------------

void TWidget2D::AddClient(TWidget2DClient* client) {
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

void TWidget2D::SetSlicePlane(const double origin[3], const double normal[3], const double xAxis[3],
                              const double yAxis[3]) {
  T2DProvider* provider = GetProvider();
  if (!provider) return;
  // A degenerate frame keeps the current axes rather than making every mapping NaN.
  double n[3], x[3], y[3];
  CopyPoint(normal, n);
  CopyPoint(xAxis, x);
  CopyPoint(yAxis, y);
  double* axes[3] = {n, x, y};
  const double* current[3] = {provider->GetFrameNormal(), provider->GetFrameXAxis(), provider->GetFrameYAxis()};
  for (int i = 0; i < 3; ++i) {
    double* v = axes[i];
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 1e-12 && std::isfinite(length)) {
      for (int k = 0; k < 3; ++k) v[k] /= length;
    } else {
      CopyPoint(current[i], v);
    }
  }
  double o[3];
  CopyPoint(provider->GetOrigin(), o);
  for (int k = 0; k < 3; ++k)
    if (std::isfinite(origin[k])) o[k] = origin[k];
  provider->SetFrame(o, n, y, x);
  presenter->UpdateProvider();
  presenter->CenterOnPoint(1);
  Draw(0);
}

void TWidget2D::ProjectToCPR(const double world[3]) {
  if (GetImageType() != CPR) return;
  if (T2DProvider* provider = GetProvider()) provider->SnapToCurve(world);
}

void TWidget2D::SelectCPRSampleAt(double x, double y) {
  if (GetImageType() != CPR || !presenter) return;
  const double screen[2] = {x, y};
  double image[2];
  presenter->ScreenToImage(screen, image);
  presenter->GetProvider()->SelectSampleAtImage(image);
}

void TWidget2D::MapProjected(const double world[3], double screen[2]) {
  ProjectToCPR(world);
  WorldToScreen(world, screen);
}

// ---- drawing --------------------------------------------------------------------------------------

void TWidget2D::DrawArc(int x, int y, int w, int h, int startAngle, int spanAngle, const QColor& colour) {
  if (bitmap) bitmap->DrawArc(x, y, w, h, startAngle, spanAngle, colour, 1.0);
}

void TWidget2D::DrawArrow(const double from[3], const double to[3], const QColor& colour) {
  if (!bitmap) return;
  double a[2], b[2];
  MapProjected(from, a);
  MapProjected(to, b);
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length = std::hypot(dx, dy);
  if (!(length >= 1e-6)) return;
  const double ux = dx / length, uy = dy / length;
  const double baseX = b[0] - kArrowLength * ux, baseY = b[1] - kArrowLength * uy;
  QPolygonF head;
  head << QPointF(b[0], b[1]) << QPointF(baseX - kArrowHalfWidth * uy, baseY + kArrowHalfWidth * ux)
       << QPointF(baseX + kArrowHalfWidth * uy, baseY - kArrowHalfWidth * ux);
  bitmap->DrawPolygon(head, 1, true, colour, false, true);
}

void TWidget2D::DrawCircle(const double point[3], double radius, const QColor& outline,
                           const QColor& fill, bool gradient) {
  if (!bitmap) return;
  double p[2];
  WorldToScreen(point, p);
  if (gradient) bitmap->DrawGradientCircle(p[0], p[1], 2 * radius, outline, true);
  else bitmap->DrawCircle(p[0], p[1], 2 * radius, fill, outline, true, 1.0);
}

void TWidget2D::DrawColoredText(int x, int y, const QString& text, const QColor& colour) {
  if (bitmap) bitmap->DrawText(x, y, text, colour);
}

void TWidget2D::DrawDimensionLine(const double a[3], const double b[3], const QColor& colour,
                                  double arrowSize) {
  if (!bitmap) return;
  double pa[2], pb[2];
  MapProjected(a, pa);
  MapProjected(b, pb);
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], colour, true, 1.0, Qt::SolidLine);
  const double dx = pb[0] - pa[0], dy = pb[1] - pa[1];
  const double length = std::hypot(dx, dy);
  if (!(length >= 1e-6)) return;
  const double ux = dx / length, uy = dy / length;  // along the segment, towards b
  const double nx = -uy, ny = ux;                   // across it
  bitmap->DrawLine(pa[0], pa[1], pa[0] + kTickLength * nx, pa[1] + kTickLength * ny, colour);
  bitmap->DrawLine(pa[0], pa[1], pa[0] - kTickLength * nx, pa[1] - kTickLength * ny, colour);
  const double baseX = pa[0] - kDimensionHeadFactor * arrowSize * ux;
  const double baseY = pa[1] - kDimensionHeadFactor * arrowSize * uy;
  QPolygonF head;
  head << QPointF(pa[0], pa[1]) << QPointF(baseX + kArrowHalfWidth * nx, baseY + kArrowHalfWidth * ny)
       << QPointF(baseX - kArrowHalfWidth * nx, baseY - kArrowHalfWidth * ny);
  bitmap->DrawPolygon(head, 1, true, colour, true, true);
}

void TWidget2D::DrawLine(const double a[3], const double b[3], const QColor& colour, int width) {
  if (!bitmap) return;
  double pa[2], pb[2];
  WorldToScreen(a, pa);
  WorldToScreen(b, pb);
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], colour, true, width, Qt::SolidLine);
}

void TWidget2D::DrawScreenLine(double x1, double y1, double x2, double y2, const QColor& colour,
                               int width) {
  if (bitmap) bitmap->DrawLine(x1, y1, x2, y2, colour, true, width, Qt::SolidLine);
}

void TWidget2D::DrawThinLine(const double a[3], const double b[3], const QColor& colour) {
  if (!bitmap) return;
  T2DProvider* provider = GetProvider();
  double pa[2], pb[2];
  if (provider) provider->SnapToCurve(a);
  WorldToScreen(a, pa);
  if (provider) provider->SnapToCurve(b);
  WorldToScreen(b, pb);
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], colour, true, 1.0, Qt::SolidLine);
}

void TWidget2D::DrawTranslucentLine(const double a[3], const double b[3], const QColor& colour,
                                    int penStyle) {
  if (!bitmap) return;
  double pa[2], pb[2];
  MapProjected(a, pa);
  MapProjected(b, pb);
  QColor translucent(colour.red(), colour.green(), colour.blue(), 30);
  const Qt::PenStyle style =
      (penStyle >= Qt::NoPen && penStyle <= Qt::DashDotDotLine) ? static_cast<Qt::PenStyle>(penStyle) : Qt::SolidLine;
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], translucent, true, 1.0, style);
}

void TWidget2D::FillPolygonArea(const QPolygonF& points, int penWidth, bool fill, bool inverted,
                                const QColor& colour, bool gradient) {
  if (!bitmap) return;
  if (!inverted) {
    bitmap->DrawPolygon(points, penWidth, fill, colour, gradient, true);
    return;
  }
  if (points.isEmpty()) return;
  // The view's rectangle and the polygon joined by a bridge that the odd-even rule cancels: the
  // fill covers the rectangle minus the polygon.
  const double w = width(), h = height();
  QPolygonF area;
  area << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, h) << QPointF(0, h) << QPointF(0, 0);
  area << points << points.first() << QPointF(0, 0);
  bitmap->DrawPolygon(area, 0, fill, colour, gradient, true);
}

void TWidget2D::SetFont(const QFont& newFont) {
  font = newFont;
  if (bitmap) bitmap->SetFont(font);
}

int TWidget2D::TextHeight(const QString& /*text*/) const {
  if (bitmap && bitmap->Active()) return bitmap->TextHeight();
  const QFontMetrics metrics(font);
  return metrics.ascent() + metrics.descent();
}

int TWidget2D::TextWidth(const QString& text) const {
  if (bitmap && bitmap->Active()) return bitmap->TextWidth(text);
  return QFontMetrics(font).horizontalAdvance(text);
}

// ---- overlay image --------------------------------------------------------------------------------

void TWidget2D::PrepareOverlayImage() {
  T2DProvider* provider = GetProvider();
  if (!provider) return;
  const int w = provider->GetWidth() + 1;
  const int h = provider->GetHeight() + 1;
  if (!overlayImage || overlayImage->width() != w || overlayImage->height() != h)
    overlayImage = std::make_unique<QImage>(w, h, QImage::Format_ARGB32);
  overlayImage->fill(0);
}

void TWidget2D::DropOverlayImage() { overlayImage.reset(); }

// ---- redraw ---------------------------------------------------------------------------------------

void TWidget2D::EnsureBitmap() {
  if (bitmap && bitmap->width() == width() && bitmap->height() == height()) return;
  bitmap.reset();  // the old surface's painter ends before the new one starts
  bitmap = std::make_unique<TBitmap>(width(), height());
  bitmap->SetFont(font);
}

void TWidget2D::Draw(int /*flag*/) {
  if (drawing) {
    // An item asked for a redraw from inside the overlay pass: one more pass at the next paint.
    needsDraw = true;
    update();
    return;
  }
  PaintView();
  update();
}

void TWidget2D::PaintView() {
  drawing = true;
  needsDraw = false;
  EnsureBitmap();
  if (bitmap->Active()) {
    bitmap->FillRect(0, 0, width(), height(), Qt::black);
    if (presenter) {
      if (presenter->GetViewWidth() != width() || presenter->GetViewHeight() != height())
        presenter->Resize(width(), height());
      presenter->Render();
      bitmap->DrawImage(presenter->GetScreenImage());
      if (overlayImage) {
        // Overlay pixel (u, v) covers image [u - 0.5, u + 0.5) like the slice's pixels.
        const double corner[2] = {-0.5, -0.5};
        double topLeft[2];
        presenter->ImageToScreen(corner, topLeft);
        const double zoom = presenter->GetZoom();
        const QRectF target(topLeft[0], topLeft[1], overlayImage->width() / zoom,
                            overlayImage->height() / zoom);
        bitmap->DrawImage(QRectF(overlayImage->rect()), target, *overlayImage);
      }
    }
    // A client may remove itself (or another) while drawing: walk a copy, skip the removed.
    const std::vector<TWidget2DClient*> order = clients;
    for (TWidget2DClient* client : order)
      if (std::find(clients.begin(), clients.end(), client) != clients.end()) client->DrawOverlays(this);
  }
  drawing = false;
  emit drawn();
}

void TWidget2D::paintEvent(QPaintEvent* /*event*/) {
  if (needsDraw || !bitmap || bitmap->width() != width() || bitmap->height() != height()) PaintView();
  QPainter painter(this);
  painter.drawPixmap(0, 0, *bitmap);
}

void TWidget2D::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (presenter) {
    presenter->Resize(width(), height());
    if (fitPending && width() > 0 && height() > 0) {
      fitPending = false;
      presenter->FitToView();
    }
  }
  needsDraw = true;
}

void TWidget2D::ClearMouseState() {
  hoverState = 0;
  pickState = 0;
  panning = false;
}

// ---- mouse and keys -------------------------------------------------------------------------------

namespace {

// Offers the event to the clients in order until one takes it.  A handler may remove clients or
// even close the view (a layout change): removed clients are skipped, and a view that went
// counts as having taken the event so that nothing touches it afterwards.
template <class Handler>
bool OfferToClients(TWidget2D* view, Handler handler) {
  const QPointer<TWidget2D> alive(view);
  const std::vector<TWidget2DClient*> order = view->Clients();
  for (TWidget2DClient* client : order) {
    if (!alive) return true;
    const auto& current = view->Clients();
    if (std::find(current.begin(), current.end(), client) == current.end()) continue;
    if (handler(client)) return true;
  }
  return !alive;
}

}  // namespace

void TWidget2D::mousePressEvent(QMouseEvent* event) {
  pickState = 1;
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MousePress(this, event); })) {
    event->accept();
    return;
  }
  DefaultMousePress(event);
}

void TWidget2D::DefaultMousePress(QMouseEvent* event) {
  if (!event) return;
  if (event->button() == Qt::MiddleButton && presenter) {
    panning = true;
    panStart = event->pos();
  }
  event->accept();
}

void TWidget2D::mouseMoveEvent(QMouseEvent* event) {
  hoverState = 1;
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseMove(this, event); })) {
    event->accept();
    return;
  }
  if (panning && presenter) {
    const QPoint delta = event->pos() - panStart;
    panStart = event->pos();
    presenter->PanByScreen(delta.x(), delta.y());
    Draw(0);
  }
  event->accept();
}

void TWidget2D::mouseReleaseEvent(QMouseEvent* event) {
  pickState = 0;
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseRelease(this, event); })) {
    event->accept();
    return;
  }
  if (event->button() == Qt::MiddleButton) panning = false;
  event->accept();
}

void TWidget2D::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not QWidget's default, which would offer the click again as a press.
  OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseDoubleClick(this, event); });
  event->accept();
}

void TWidget2D::wheelEvent(QWheelEvent* event) {
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseWheel(this, event); })) {
    event->accept();
    return;
  }
  if (!presenter) return;
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF pos = event->position();
  // Wheel forward magnifies: fewer image pixels per screen pixel.
  presenter->ZoomAt(std::pow(kWheelZoomStep, -notches), pos.x(), pos.y());
  Draw(0);
  event->accept();
}

void TWidget2D::keyPressEvent(QKeyEvent* event) {
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->KeyPress(this, event); })) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
