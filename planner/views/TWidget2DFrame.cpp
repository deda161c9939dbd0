// TWidget2D: composing a frame, the millimetre scales, the orientation letters and the view name.

#include "TWidget2D.h"

#include "ErrorReporting.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TRuler.h"
#include "TScaledSlice.h"
#include "TSimpleLogger.h"
#include "TSurfaceRows.h"
#include "TViewServices.h"
#include "TWidget2DClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Ticks of the panoramic ruler, in pixels above its base line.
constexpr int kMajorTick = 20;
constexpr int kMinorTick = 11;
// Distance of the panoramic ruler's base line from the bottom edge.
constexpr int kRulerMargin = 10;
// More millimetres than a panoramic image ever spans.
constexpr double kMaxRulerTicks = 100000;
// Label of a major tick: centred in its box, one line.
constexpr int kRulerLabelFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::TextSingleLine;
static_assert(kRulerLabelFlags == 420, "label flags of the panoramic ruler");
// Places of the orientation letters: top, bottom, left, right, and of the view name.
constexpr int kLetterFlags[4] = {Qt::AlignTop | Qt::AlignHCenter, Qt::AlignBottom | Qt::AlignHCenter,
                                 Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
static_assert(kLetterFlags[0] == 36 && kLetterFlags[1] == 68 && kLetterFlags[2] == 129 &&
                  kLetterFlags[3] == 130,
              "places of the orientation letters");
constexpr int kViewNameFlags = Qt::AlignLeft | Qt::AlignTop;
constexpr int kDirectionAngleFlags = Qt::AlignRight | Qt::AlignTop;
static_assert(kDirectionAngleFlags == 34, "place of the direction angle");
// The sub type of the dental arch curves, whose cross sections are labelled by tooth sides.
constexpr int kDentalCurve = 25;
// The scan registration layout and the width of its outline of the view under the mouse.
constexpr int kLayoutRegistration = 19;
constexpr int kHotOutlineWidth = 3;
}  // namespace

// ---- labels ---------------------------------------------------------------------------------------

QString TWidget2D::GetViewName(int imageType) {
  switch (imageType) {
    case AXIAL:
      return QStringLiteral("  AXIAL");
    case CORONAL:
      return QStringLiteral("  CORONAL");
    case SAGITTAL:
      return QStringLiteral("  SAGITTAL");
    default:
      return QString();
  }
}

QString TWidget2D::GetOrientationLabels() const {
  return presenter ? presenter->GetOrientationLabels() : QString();
}

// ---- frame ----------------------------------------------------------------------------------------

void TWidget2D::EnsureBitmap() {
  const int w = std::max(0, width()), h = std::max(0, height());
  if (bitmap && ruler && bitmap->width() == w && bitmap->height() == h) return;
  // No windowing writes into a surface that goes, nor takes a new one at the same address for it.
  surfaceRows.reset();
  ruler.reset();
  bitmap.reset();  // the old surface's painter ends before the new one starts
  bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetFont(itemFont);
  ruler = std::make_unique<TRuler>(bitmap.get());
}

void TWidget2D::Draw(int /*flag*/) {
  if (drawing) {
    // An item asked for a redraw from inside the overlay pass: one more pass at the next paint.
    needsDraw = true;
    update();
    return;
  }
  ComposeFrame();
  update();
}

void TWidget2D::ComposeFrame() {
  drawing = true;
  needsDraw = false;
  bool failed = false;
  try {
    ComposeFrameContent();
  } catch (const std::exception& error) {
    // Memory ran out while the frame was made: it shows nothing (black) rather than ending
    // the program from inside a paint.
    GlobalLog(QStringLiteral("TWidget2D::ComposeFrame: ") + QString::fromUtf8(error.what()));
    failed = true;
    if (bitmap && bitmap->Active()) bitmap->FillRect(0, 0, bitmap->width(), bitmap->height(), Qt::black);
  }
  if (presenter && presenter->TakeImageFailure()) failed = true;
  else if (!failed && presenter && presenter->GetImage()) imageFailureReported = false;
  if (failed) ReportImageFailureOnce();
  drawing = false;
  emit drawn();
}

void TWidget2D::ReportImageFailureOnce() {
  if (imageFailureReported) return;
  imageFailureReported = true;
  // Told after the paint: a message box must not run its own event loop inside one.
  QTimer::singleShot(0, this, [] {
    CatchException(QCoreApplication::translate(
        "TWidget2D", "Not enough memory! Please save your work because program may become unstable."));
  });
}

void TWidget2D::ComposeFrameContent() {
  EnsureBitmap();
  // What the windowing wrote since the last frame; from here until the frame is done nothing
  // writes into the surface but this frame's drawing.
  const TSurfaceRows last = surfaceRows ? *surfaceRows : TSurfaceRows();
  surfaceRows.reset();
  nextSurfaceRows.reset();
  if (bitmap->Active()) {
    DrawImage(last);
    // The planning objects draw on every view with a presenter, also before its first image:
    // they keep their screen outlines (picking, sculpting) up to date while they draw.
    if (presenter) {
      if (overlayImage && presenter->HasImage()) {
        // Overlay pixel (u, v) covers image [u, u + 1) x [v, v + 1), as the slice's pixels do.
        const double corner[2] = {0, 0};
        double topLeft[2];
        presenter->ImageToScreen(corner, topLeft);
        const double zoom = presenter->GetZoom();
        const QRectF target(topLeft[0], topLeft[1], overlayImage->width() / zoom,
                            overlayImage->height() / zoom);
        bitmap->DrawImage(QRectF(overlayImage->rect()), target, *overlayImage);
      }
      // A client may remove itself (or another) while drawing: walk a copy, skip the removed.
      const std::vector<TWidget2DClient*> order = clients;
      for (TWidget2DClient* client : order)
        if (std::find(clients.begin(), clients.end(), client) != clients.end()) client->DrawOverlays(this);
      if (bitmap && presenter && presenter->HasImage() && GetImageType() != IMAGE_3D) {
        bitmap->SetFont(QWidget::font());
        if (IsDentalLabelMode()) DrawDentalOrientationLetters();
        else DrawOrientationLetters(GetOrientationLabels());
        bitmap->SetFont(itemFont);
      }
    }
  }
  if (nextSurfaceRows && presenter && presenter->GetProvider()) {
    surfaceRows = std::make_shared<TSurfaceRows>(*nextSurfaceRows);
    presenter->GetProvider()->SetSurfaceRows(surfaceRows);
  }
  nextSurfaceRows.reset();
}

void TWidget2D::DrawImage(const TSurfaceRows& last) {
  const int w = bitmap->width(), h = bitmap->height();
  const QRect view(0, 0, w, h);
  const auto black = [this](const QRegion& region) {
    for (const QRect& part : region) bitmap->FillRect(part.x(), part.y(), part.width(), part.height(), Qt::black);
  };
  if (!presenter || w <= 0 || h <= 0) return black(view);
  if (presenter->GetViewWidth() != w || presenter->GetViewHeight() != h) presenter->Resize(w, h);
  presenter->Render();
  const QImage* image = presenter->GetImage();
  if (!image || image->isNull()) return black(view);
  bitmap->SetRenderHint(QPainter::SmoothPixmapTransform, true);
  // The slice scaled once and kept: a pan or a redraw of the overlays only places it again.  A
  // zoom far in (a scaled slice much larger than the view) scales the part in view each frame.
  QSize scaledSize;
  QPoint topLeft;
  const qint64 viewPixels = qint64(w) * h;
  const QImage* scaled = presenter->GetImagePlacement(scaledSize, topLeft)
                             ? scaledSlice->Get(*image, scaledSize, viewPixels + viewPixels / 2)
                             : nullptr;
  if (scaled) {
    // An opaque slice covers its own part of the black.
    black(scaled->hasAlphaChannel() ? QRegion(view) : QRegion(view).subtracted(QRect(topLeft, scaled->size())));
    // A slice at one pixel per pixel: the windowing may already have put these very pixels in
    // place, and its next one may write there itself.
    TSurfaceRows place;
    if (scaled == image && !image->hasAlphaChannel()) place.bits = bitmap->Pixels();
    if (place.bits) {
      place.stride = bitmap->Stride();
      place.surface = QSize(w, h);
      place.slice = image->size();
      place.topLeft = topLeft;
      nextSurfaceRows = std::make_unique<TSurfaceRows>(place);
    }
    const bool inPlace = place.bits && last.SamePlace(place) && last.writer == GetProvider() &&
                         last.writtenKey != 0 && last.writtenKey == image->cacheKey();
    if (!inPlace) bitmap->Painter().drawImage(topLeft, *scaled);
  } else {
    black(view);
    QRect source, target;
    presenter->GetDrawRects(source, target);
    if (!source.isEmpty() && !target.isEmpty()) bitmap->DrawImage(QRectF(source), QRectF(target), *image);
  }

  const int type = GetImageType();
  const T2DProvider* provider = GetProvider();
  const TRawData* v = provider ? provider->GetVolume() : nullptr;
  if (type == CPR) {
    if (v && v->GetMinSpacing() > 0)
      DrawCPRRuler(1.0 / v->GetMinSpacing(), QRectF(0, 0, provider->GetWidth(), provider->GetHeight()));
  } else if (type != IMAGE_3D && ruler) {
    ruler->SetFont(QWidget::font());
    ruler->Draw(presenter->GetPixelsPerMm(), false, reportMode ? reportScale : 0);
  }
  if (type != IMAGE_3D && !IsDentalLabelMode()) DrawDirectionAngle();
  if (dragState == 1) DrawFocusFrame();
}

void TWidget2D::DrawCPRRuler(double pixelsPerMm, const QRectF& rect) {
  if (!bitmap || !presenter || !(pixelsPerMm > 0) || !std::isfinite(pixelsPerMm)) return;
  // A scale far too fine to show would only spin through millions of invisible ticks.
  if (!(rect.width() / pixelsPerMm <= kMaxRulerTicks)) return;
  const QFont base = QWidget::font();
  if (reportMode) bitmap->SetFont(base.family(), reportScale / 12, QFont::Normal, false);
  else bitmap->SetFont(base);
  const int y0 = bitmap->height() - kRulerMargin;
  const int fontHeight = bitmap->TextHeight();
  const double side = 2.0 * fontHeight;
  const double bottom = rect.y() + rect.height();

  auto tick = [&](double x, int length) {
    bitmap->DrawLine(x, y0, x, y0 - length, Qt::black, false, 1, Qt::SolidLine);
    bitmap->DrawLine(x, y0, x, y0 - length, Qt::white, false, 1, Qt::SolidLine);
  };
  int counter = 0;
  double label = 0;
  for (double m = rect.x(); m < rect.x() + rect.width(); m += pixelsPerMm) {
    const double image[2] = {m, bottom};
    double screen[2];
    presenter->ImageToScreen(image, screen);
    const double x = screen[0];
    if (counter == 0 || counter == 10) {
      tick(x, kMajorTick);
      const QRectF box(x - side / 2, y0 - kMajorTick - fontHeight - side / 2, side, side);
      bitmap->DrawTextInRect(box, kRulerLabelFlags, QString::number(label, 'g', 6), Qt::white);
      counter = 1;
      label += 10;
    } else {
      tick(x, kMinorTick);
      ++counter;
    }
  }
  const double left[2] = {rect.x(), bottom}, right[2] = {rect.x() + rect.width(), bottom};
  double a[2], b[2];
  presenter->ImageToScreen(left, a);
  presenter->ImageToScreen(right, b);
  bitmap->DrawLine(a[0], y0, b[0], y0, Qt::black, false, 1, Qt::SolidLine);
  bitmap->DrawLine(a[0], y0, b[0], y0, Qt::white, false, 1, Qt::SolidLine);
  bitmap->SetFont(itemFont);
}

void TWidget2D::DrawOrientationLetters(const QString& letters) {
  if (!bitmap || !bitmap->Active()) return;
  const QFont standard = QWidget::font();
  if (reportMode) bitmap->SetFont(standard.family(), reportScale / 6, QFont::Normal, false);
  const QColor shadow(Qt::black);
  const bool coloured = IsColouredLayout(ViewServices().GetLayoutType());
  const QColor face = coloured ? frameColour : QColor(Qt::white);
  const QRectF area(0, 0, presenter ? presenter->GetViewWidth() : width(),
                    presenter ? presenter->GetViewHeight() : height());
  // The scan registration outlines the view under the mouse in the view's own colour.
  if (coloured && hot && ViewServices().GetLayoutType() == kLayoutRegistration && !reportMode) {
    QPainter& outline = bitmap->Painter();
    outline.save();
    outline.setPen(QPen(face, kHotOutlineWidth));
    outline.setBrush(Qt::NoBrush);
    const double inset = kHotOutlineWidth / 2.0;
    outline.drawRect(area.adjusted(inset, inset, -inset, -inset));
    outline.restore();
  }
  if (coloured) {
    const QString name = GetViewName(GetImageType());
    if (!name.isEmpty()) {
      const QFont current = bitmap->Painter().font();
      QFont smaller = standard;
      if (standard.pointSizeF() > 0) smaller.setPointSizeF(std::max(1.0, standard.pointSizeF() - 4));
      else if (standard.pixelSize() > 0) smaller.setPixelSize(std::max(1, standard.pixelSize() - 4));
      bitmap->SetFont(smaller);
      bitmap->DrawShadowTextInRect(name, area, kViewNameFlags, face);
      bitmap->SetFont(reportMode ? current : standard);
    }
  }
  QPainter& painter = bitmap->Painter();
  for (int i = 0; i < 4; ++i) {
    const QChar letter = i < letters.size() ? letters.at(i) : QChar();
    if (letter.isNull() || letter.isSpace()) continue;
    // The box takes the painter's pen for its outline and leaves its brush set: keep both.
    painter.save();
    painter.setPen(shadow);
    bitmap->DrawTextBox(QString(letter), area, kLetterFlags[i], face, shadow);
    painter.restore();
  }
}

bool TWidget2D::IsDentalLabelMode() const {
  const int type = GetImageType();
  if (!presenter || (type != CORONAL && type != SAGITTAL) || !curveQuery) return false;
  const int layout = ViewServices().GetLayoutType();
  if (layout == 10 || (layout != 21 && !ViewServices().HasCPRView())) return false;
  TCurveInfo info;
  return curveQuery(info) && info.subType == kDentalCurve && info.pointCount > 2;
}

void TWidget2D::DrawDentalOrientationLetters() {
  const T2DProvider* provider = GetProvider();
  TCurveInfo info;
  if (!bitmap || !provider || !curveQuery || !curveQuery(info)) return;
  if (info.subType != kDentalCurve || info.pointCount <= 2) return;
  bitmap->SetFont(QWidget::font());
  const double* origin = provider->GetOrigin();
  const double* x = provider->GetXAxis();
  double toEnds = 0, toMiddle = 0;
  for (int i = 0; i < 3; ++i) {
    // The sign of a dot product does not need the normalised direction.
    toEnds += x[i] * (0.5 * (info.first[i] + info.last[i]) - origin[i]);
    toMiddle += x[i] * (info.middle[i] - origin[i]);
  }
  QString text = QStringLiteral("  ");
  if (GetImageType() == CORONAL) text += toEnds > 0 ? QStringLiteral("BL") : QStringLiteral("LB");
  else if (GetImageType() == SAGITTAL) text += toMiddle > 0 ? QStringLiteral("DP") : QStringLiteral("PD");
  DrawOrientationLetters(text);
}

void TWidget2D::DrawDirectionAngle() {
  TCurveInfo info;
  if (!bitmap || !presenter || GetImageType() != CPR || ViewServices().GetLayoutType() != 6) return;
  if (!curveQuery || !curveQuery(info) || !std::isfinite(info.directionAngle)) return;
  const double degrees = std::ceil(info.directionAngle * 180.0 / 3.141592654);
  const QString text = QStringLiteral("\n") + tr("Dir. Angle:") + QStringLiteral(" ") +
                       QString::number(degrees, 'g', 6) + QChar(0x00B0);
  QFont small = QWidget::font();
  if (small.pointSizeF() > 2) small.setPointSizeF(small.pointSizeF() - 2);
  bitmap->SetFont(small);
  const QRectF area(0, 6, presenter->GetViewWidth() - 10, presenter->GetViewHeight());
  bitmap->DrawShadowTextInRect(text, area, kDirectionAngleFlags, Qt::white);
  bitmap->SetFont(itemFont);
}

void TWidget2D::DrawFocusFrame() {
  if (!bitmap || !presenter) return;
  const int side = width() / 5;
  const int arm = side / 4;
  double screen[2];
  presenter->ImageToScreen(anchor, screen);
  const int left = static_cast<int>(screen[0] - side / 2);
  const int top = static_cast<int>(screen[1] - side / 2);
  const int right = left + side - 1, bottom = top + side - 1;
  const QColor colour = presenter->GetColour();
  auto line = [&](int x1, int y1, int x2, int y2) {
    bitmap->DrawLine(x1, y1, x2, y2, colour, false, 1, Qt::SolidLine);
  };
  line(left, top, left + arm, top);
  line(left, top, left, top + arm);
  line(right, top, right - arm, top);
  line(right, top, right, top + arm);
  line(left, bottom, left + arm, bottom);
  line(left, bottom, left, bottom - arm);
  line(right, bottom, right - arm, bottom);
  line(right, bottom, right, bottom - arm);
}

// ---- Qt events ------------------------------------------------------------------------------------

bool TWidget2D::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A style sheet that reaches the view clears the opaque-paint flag when it polishes the view,
  // and the pane under it is then painted before every frame.  The frame covers the whole view
  // (the surface or black), so the flag is set again after every polish and style change.
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  return handled;
}

bool TWidget2D::SurfaceRewritten() const { return surfaceRows && surfaceRows->writes != 0; }

void TWidget2D::paintEvent(QPaintEvent* /*event*/) {
  if (needsDraw || SurfaceRewritten() || !bitmap || bitmap->width() != width() || bitmap->height() != height())
    ComposeFrame();
  QPainter painter(this);
  if (bitmap) painter.drawPixmap(0, 0, *bitmap);
  else painter.fillRect(rect(), Qt::black);  // not even the surface could be made
}

void TWidget2D::resizeEvent(QResizeEvent* event) {
  resizing = true;
  QWidget::resizeEvent(event);
  EnsureBitmap();
  if (presenter && width() > 0 && height() > 0) {
    // A resize to the size the presenter already has must not touch its zoom.
    if (presenter->GetViewWidth() != width() || presenter->GetViewHeight() != height())
      presenter->Resize(width(), height());
    if (fitPending) FitPresenter();
  }
  needsDraw = true;
  resizing = false;
}

namespace {
bool showImageInfo = false;
}  // namespace

void TWidget2D::SetShowImageInfo(bool on) { showImageInfo = on; }
bool TWidget2D::IsShowImageInfo() { return showImageInfo; }
