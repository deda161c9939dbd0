// TWidget2D: the drawing operations the planning objects and mesh sections use in a 2D view.

#include "TWidget2D.h"

#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TPresenter2D.h"

#include <QFontMetrics>
#include <QImage>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

// Arrow heads, in pixels.
constexpr double kArrowLength = 12.5;
// Also the distance from the tip at which DrawArrow ends its shaft. Being less than kArrowLength,
// it lets the shaft run 5 pixels into the head, so no gap shows between them.
constexpr double kArrowHalfWidth = 7.5;
// Half the bar across a dimension line's end.
constexpr double kDimensionBar = 10.0;
// The dimension end's head sits 1.8 x its size behind the end point.
constexpr double kDimensionHeadFactor = 1.8;
// Angle sectors are built from steps of 5 degrees.
constexpr double kSectorStepDegrees = 5.0;
constexpr double kPi = 3.141592653589793;
// Mesh cuts: polygons of more points are skipped (dense cuts stay cheap).
constexpr vtkIdType kMaxSlicePolygon = 256;

double Length2(double x, double y) { return std::sqrt(x * x + y * y); }

double Distance3(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Finite2(const double p[2]) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

}  // namespace

// ---- lines ----------------------------------------------------------------------------------------

void TWidget2D::DrawLine(const double a[3], const double b[3], const QColor& colour, int width) {
  if (!bitmap) return;
  double pa[2], pb[2];
  WorldToScreen(a, pa);
  WorldToScreen(b, pb);
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], colour, true, width, Qt::SolidLine);
}

void TWidget2D::DrawProjectedLine(const double a[3], const double b[3], const QColor& colour) {
  if (!bitmap) return;
  double pa[2], pb[2];
  MapSnapped(a, pa);
  MapSnapped(b, pb);
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], colour, true, 1.0, Qt::SolidLine);
}

void TWidget2D::DrawTranslucentLine(const double a[3], const double b[3], const QColor& colour,
                                    int penStyle) {
  if (!bitmap) return;
  double pa[2], pb[2];
  MapProjected(a, pa);
  MapProjected(b, pb);
  // The caller's alpha is dropped: whatever colour carries, the line is drawn with alpha 30 of
  // 255.
  const QColor translucent(colour.red(), colour.green(), colour.blue(), 30);
  // An unknown style number draws solid rather than handing Qt a value it does not define.
  const Qt::PenStyle style = (penStyle >= Qt::NoPen && penStyle <= Qt::DashDotDotLine)
                                 ? static_cast<Qt::PenStyle>(penStyle)
                                 : Qt::SolidLine;
  bitmap->DrawLine(pa[0], pa[1], pb[0], pb[1], translucent, true, 1.0, style);
}

void TWidget2D::DrawScreenLine(double x1, double y1, double x2, double y2, const QColor& colour,
                               int width) {
  if (bitmap) bitmap->DrawLine(x1, y1, x2, y2, colour, true, width, Qt::SolidLine);
}

// ---- marks and arrows -----------------------------------------------------------------------------

void TWidget2D::DrawDimensionEnd(const double a[3], const double b[3], const QColor& colour, int size) {
  // Draws the line from a to b and, at a only, a cross bar and a head whose tip touches a from
  // outside the line. The other end needs a second call with a and b swapped.
  if (!bitmap) return;
  double s[2], e[2];
  MapProjected(a, s);
  MapProjected(b, e);
  bitmap->DrawLine(s[0], s[1], e[0], e[1], colour, true, 1.0, Qt::SolidLine);
  const double dx = e[0] - s[0], dy = e[1] - s[1];
  const double length = Length2(dx, dy);
  // The line is already drawn, so ends that fall on one pixel lose just the bar and the head,
  // which need a direction. The negated comparison also catches a NaN length, which a plain "less
  // than" would let through.
  if (!(length >= 1e-6) || !std::isfinite(length)) return;
  const double ux = dx / length, uy = dy / length;
  // (nx, ny) is (ux, uy) turned by a quarter, also of length 1: a direction of (1, 0) gives (0,
  // -1).
  const double nx = dy / length, ny = -dx / length;
  bitmap->DrawLine(s[0], s[1], s[0] + kDimensionBar * nx, s[1] + kDimensionBar * ny, colour);
  bitmap->DrawLine(s[0], s[1], s[0] - kDimensionBar * nx, s[1] - kDimensionBar * ny, colour);
  // The head's base lies on the far side of a from b. With a at (100, 50), b at (200, 50) and size
  // 5 the base centre is (91, 50), so the corners are (91, 42.5) and (91, 57.5). size changes the
  // length of the head, not its width.
  const double wx = s[0] - kDimensionHeadFactor * size * ux;
  const double wy = s[1] - kDimensionHeadFactor * size * uy;
  QPolygonF head;
  head << QPointF(wx + kArrowHalfWidth * nx, wy + kArrowHalfWidth * ny)
       << QPointF(wx - kArrowHalfWidth * nx, wy - kArrowHalfWidth * ny) << QPointF(s[0], s[1]);
  bitmap->DrawPolygon(head, 1, true, colour, false, true);
}

void TWidget2D::DrawArrow(const double tip[3], const double tail[3], const QColor& colour) {
  if (!bitmap) return;
  double s[2], e[2];
  MapProjected(tip, s);
  MapProjected(tail, e);
  const double dx = e[0] - s[0], dy = e[1] - s[1];
  const double length = Length2(dx, dy);
  if (!(length >= 1e-6) || !std::isfinite(length)) return;
  const double ux = dx / length, uy = dy / length;
  const double nx = dy / length, ny = -dx / length;
  // Centre of the head's base, measured from the tip towards the tail. For a tip at (100, 50) and
  // a tail at (200, 50) it is (112.5, 50), and the rounded corners become (113, 43) and (113, 58).
  const double cx = s[0] + kArrowLength * ux, cy = s[1] + kArrowLength * uy;
  QPolygonF head;
  head << QPointF(std::lround(cx + kArrowHalfWidth * nx), std::lround(cy + kArrowHalfWidth * ny))
       << QPointF(std::lround(cx - kArrowHalfWidth * nx), std::lround(cy - kArrowHalfWidth * ny))
       << QPointF(std::lround(s[0]), std::lround(s[1]));
  // The shaft stops under the head; a tail closer than that draws the head alone.
  const double shaft = length - kArrowHalfWidth;
  if (shaft > 0) {
    // Measured back from the tail: in the example above shaft is 92.5, so the line runs from x =
    // 200 to x = 107.5.
    const double endX = e[0] - shaft * ux, endY = e[1] - shaft * uy;
    bitmap->DrawLine(e[0], e[1], endX, endY, colour, true, 1.0, Qt::SolidLine);
  }
  bitmap->DrawPolygon(head, 0, true, colour, false, true);
}

// Only the centre is a world point; the radius is in pixels and does not follow the zoom. A radius
// of 0 is accepted, a negative or non-finite one draws nothing.
void TWidget2D::DrawCircle(const double centre[3], double radius, const QColor& lineColour,
                           const QColor& fillColour, bool gradient) {
  if (!bitmap || !(radius >= 0) || !std::isfinite(radius)) return;
  double p[2];
  WorldToScreen(centre, p);
  // TBitmap takes a diameter, hence the doubling. With gradient set, fillColour is not used.
  if (gradient) bitmap->DrawGradientCircle(p[0], p[1], 2 * radius, lineColour, true);
  else bitmap->DrawCircle(p[0], p[1], 2 * radius, fillColour, lineColour, true, 1.0);
}

void TWidget2D::DrawArc(int x, int y, int w, int h, int startAngle, int spanAngle, const QColor& colour) {
  if (bitmap) bitmap->DrawArc(x, y, w, h, startAngle, spanAngle, colour, 1.0);
}

// Fills the sector at c between the rays to a and b and writes the angle beside it. All three
// points are screen pixels. The radius is the length of the first ray over divisor, so swapping a
// and b can change the sector's size.
void TWidget2D::DrawAngleArc(const double c[2], const double a[2], const double b[2],
                             const QColor& colour, double divisor) {
  if (!bitmap) return;
  double ra[2] = {a[0] - c[0], a[1] - c[1]};
  double rb[2] = {b[0] - c[0], b[1] - c[1]};
  const double la = Length2(ra[0], ra[1]), lb = Length2(rb[0], rb[1]);
  const double r = la / divisor;
  if (!(r >= 1e-5)) ShowInformationMessage("Degenerative filledArch");
  // A ray without direction has no sector (it would only draw at NaN).
  if (!(la > 0) || !(lb > 0) || !std::isfinite(r) || !Finite2(c)) return;
  for (int i = 0; i < 2; ++i) {
    ra[i] /= la;
    rb[i] /= lb;
  }

  // The label is the angle in the world, which an oblique view shows foreshortened.
  double wc[3], wa[3], wb[3];
  // The drawn sweep further down comes from the pixel rays, the label from these world points, so
  // in an oblique view the two angles may differ.
  ScreenToWorld(c[0], c[1], wc);
  ScreenToWorld(a[0], a[1], wa);
  ScreenToWorld(b[0], b[1], wb);
  double da[3], db[3];
  for (int i = 0; i < 3; ++i) {
    da[i] = wa[i] - wc[i];
    db[i] = wb[i] - wc[i];
  }
  const double na = std::sqrt(da[0] * da[0] + da[1] * da[1] + da[2] * da[2]);
  const double nb = std::sqrt(db[0] * db[0] + db[1] * db[1] + db[2] * db[2]);
  double worldAngle = 0;
  // If two of the points map to the same world point the label reads 0 instead of NaN.
  if (na > 0 && nb > 0) {
    const double dot = (da[0] * db[0] + da[1] * db[1] + da[2] * db[2]) / (na * nb);
    // Rounding can take the dot product of nearly parallel vectors just past 1 or -1, where acos
    // gives NaN; the clamp prevents that.
    worldAngle = std::acos(std::clamp(dot, -1.0, 1.0));
  }

  double sweep = std::acos(std::clamp(ra[0] * rb[0] + ra[1] * rb[1], -1.0, 1.0));
  const double cross = ra[0] * rb[1] - ra[1] * rb[0];
  // acos gives no direction, so the cross product supplies the sign. Rays to (1, 0) and (0, 1),
  // right and down on the screen, have cross 1 and a negative sweep. Nearly parallel or opposite
  // rays keep the positive one.
  if (cross > 1e-5) sweep = -sweep;
  const double step = (sweep < 0 ? -kSectorStepDegrees : kSectorStepDegrees) * kPi / 180.0;

  QPolygonF sector;
  sector << QPointF(c[0], c[1]) << QPointF(c[0] + r * ra[0], c[1] + r * ra[1]);
  // step has the sign of sweep, so the quotient is not negative. A sweep of 47 degrees gives 9
  // steps, at 0 to 40 degrees; the point on rb added after the loop covers the remaining 7.
  const int steps = static_cast<int>(std::floor(sweep / step));
  for (int i = 0; i < steps; ++i) {
    // Turned in the screen's sense (y down), so that a negative sweep runs towards rb.
    const double t = i * step, ct = std::cos(t), st = std::sin(t);
    const double x = ra[0] * ct + ra[1] * st, y = -ra[0] * st + ra[1] * ct;
    sector << QPointF(c[0] + r * x, c[1] + r * y);
  }
  // Taken from rb itself rather than from the last step, so the sector closes exactly on the
  // second ray. The label is placed here too.
  const QPointF end(c[0] + r * rb[0], c[1] + r * rb[1]);
  sector << end;
  QColor fill = colour;
  // An opaque colour (255) fills with alpha 63, so the slice image stays visible through the
  // sector.
  fill.setAlpha(colour.alpha() / 4);
  bitmap->DrawPolygon(sector, 1, true, fill, false, true);

  const QString text =
      QStringLiteral("%1").arg(worldAngle * 180.0 / kPi, 3, 'f', 1, QLatin1Char(' ')) + QChar(0x00B0);
  // The label uses the widget's own font, not itemFont. The bitmap's font is put back afterwards,
  // or later text would be drawn in the label's font.
  const QFont previous = bitmap->Painter().font();
  bitmap->SetFont(QWidget::font());
  bitmap->DrawShadowText(text, static_cast<int>(end.x()), static_cast<int>(end.y()), Qt::white);
  bitmap->SetFont(previous);
}

// Draws two legs of equal length from c towards a and b and has DrawAngleArc fill the angle
// between them. The points are screen pixels; only the direction of a matters, as the distance to
// b sets the size.
void TWidget2D::DrawRotateAngle(const double c[2], const double a[2], const double b[2],
                                const QColor& colour) {
  if (!bitmap) return;
  double ra[2] = {a[0] - c[0], a[1] - c[1]};
  double rb[2] = {b[0] - c[0], b[1] - c[1]};
  double g = Length2(rb[0], rb[1]);
  const double la = Length2(ra[0], ra[1]);
  // Either ray without length has no direction to draw.
  if (!(g >= 1e-5) || !(la >= 1e-5) || !std::isfinite(g) || !std::isfinite(la)) {
    ShowInformationMessage("DrawRotateAngle fail!");
    return;
  }
  const double half = g / 2;
  // rb is divided by its full length, so g may take the halved value only after this loop.
  for (int i = 0; i < 2; ++i) {
    ra[i] /= la;
    rb[i] /= g;
  }
  g = half;
  const double ea[2] = {c[0] + g * ra[0], c[1] + g * ra[1]};
  const double eb[2] = {c[0] + g * rb[0], c[1] + g * rb[1]};
  bitmap->DrawLine(c[0], c[1], ea[0], ea[1], colour, true, 1.0, Qt::SolidLine);
  bitmap->DrawLine(c[0], c[1], eb[0], eb[1], colour, true, 1.0, Qt::SolidLine);
  // The legs are half as long as the ray to b, and the divisor halves that again: with b 80 pixels
  // from c, the legs are 40 pixels and the sector's radius is 20.
  DrawAngleArc(c, ea, eb, colour, 2);
}

// ---- text and fonts -------------------------------------------------------------------------------

void TWidget2D::DrawTextAt(int x, int y, const QString& text, const QColor& colour) {
  if (bitmap) bitmap->DrawText(x, y, text, colour);
}

// The font is stored even without a bitmap, because GetFontHeight and TextWidth measure with
// itemFont when there is no active one.
void TWidget2D::SetFont(const QFont& newFont) {
  itemFont = newFont;
  if (bitmap) bitmap->SetFont(itemFont);
}

int TWidget2D::GetFontHeight() const {
  // TextWidth makes the same choice, so a height and a width asked for in the same state come from
  // the same source.
  if (bitmap && bitmap->Active()) return bitmap->TextHeight();
  const QFontMetrics metrics(itemFont);
  return metrics.ascent() + metrics.descent();
}

int TWidget2D::TextWidth(const QString& text) const {
  if (bitmap && bitmap->Active()) return bitmap->TextWidth(text);
  return QFontMetrics(itemFont).horizontalAdvance(text);
}

// ---- areas and meshes -----------------------------------------------------------------------------

void TWidget2D::DrawPolygon(const QPolygonF& points, int penWidth, bool filled, bool outside,
                            const QColor& colour, bool gradient) {
  if (!bitmap) return;
  if (!outside) {
    bitmap->DrawPolygon(points, penWidth, filled, colour, gradient, true);
    return;
  }
  // Without this, first() below would be called on an empty polygon. No points with outside set
  // therefore draws nothing, not a full rectangle.
  if (points.isEmpty()) return;
  // The surface's rectangle and the polygon joined by a bridge that the odd-even rule cancels:
  // the fill covers the rectangle minus the polygon.
  const double w = bitmap->width(), h = bitmap->height();
  QPolygonF area;
  area << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, h) << QPointF(0, h) << QPointF(0, 0);
  // The path goes from the corner (0, 0) to the first point, round the polygon and back the same
  // way, so the bridge encloses no area. A triangle makes 10 points: 5 for the rectangle, 3 + 1
  // for the closed triangle and 1 for the return.
  area << points << points.first() << QPointF(0, 0);
  // penWidth applies to the inside case only; here 0 is passed in its place.
  bitmap->DrawPolygon(area, 0, filled, colour, gradient, true);
}

// Draws a mesh cut as lines. If the section has line cells only those are drawn; its polygons are
// used when there are none.
void TWidget2D::DrawPolyDataSlice(vtkPolyData* section, const QColor& colour, int width) {
  if (!bitmap || !section || !section->GetPoints()) return;
  // In report mode the caller's width is replaced: a reportScale of 120 gives 2, and one below 60
  // gives 0.
  if (reportMode) width = reportScale / 60;
  vtkPoints* points = section->GetPoints();
  const vtkIdType pointCount = points->GetNumberOfPoints();
  vtkNew<vtkIdList> cell;

  if (section->GetNumberOfLines() > 0) {
    // About one screen pixel in the world: shorter steps next to the last drawn end are skipped.
    double w0[3], w1[3];
    // Measured once per call between the pixels (0, 0) and (1, 1), so it is the diagonal of a
    // pixel in world units.
    ScreenToWorld(0, 0, w0);
    ScreenToWorld(1, 1, w1);
    const double pixel = Distance3(w0, w1);
    bool haveLast = false;
    double last[3] = {0, 0, 0};
    vtkCellArray* lines = section->GetLines();
    // The cell array keeps the traversal position itself, so it must be reset before the first
    // GetNextCell.
    lines->InitTraversal();
    while (lines->GetNextCell(cell)) {
      for (vtkIdType k = 0; k + 1 < cell->GetNumberOfIds(); ++k) {
        const vtkIdType ip = cell->GetId(k), iq = cell->GetId(k + 1);
        if (ip < 0 || iq < 0 || ip >= pointCount || iq >= pointCount) continue;
        double p[3], q[3];
        points->GetPoint(ip, p);
        points->GetPoint(iq, q);
        // Both ends must be near the last drawn one; a long segment that merely starts there is
        // still drawn. With pixel = 1 and points every 0.4, the segment 0 to 0.4 is drawn, the
        // next two are skipped and 1.2 to 1.6 is drawn.
        if (haveLast && Distance3(q, last) < pixel && Distance3(p, last) < pixel) continue;
        // last moves only when a segment is drawn. If skipped segments moved it too, a finely
        // divided curve could vanish after its first step.
        std::copy(q, q + 3, last);
        haveLast = true;
        double sq[2], sp[2];
        MapSnapped(q, sq);
        MapSnapped(p, sp);
        bitmap->DrawLine(sq[0], sq[1], sp[0], sp[1], colour, true, width, Qt::SolidLine);
      }
    }
    return;
  }

  if (section->GetNumberOfPolys() > 0) {
    vtkCellArray* polys = section->GetPolys();
    polys->InitTraversal();
    while (polys->GetNextCell(cell)) {
      const vtkIdType n = cell->GetNumberOfIds();
      if (n > kMaxSlicePolygon || n < 2) continue;
      QPolygonF outline;
      for (vtkIdType k = 0; k < n; ++k) {
        const vtkIdType id = cell->GetId(k);
        // A bad index drops the point, not the polygon: the outline closes over the points that
        // remain.
        if (id < 0 || id >= pointCount) continue;
        double p[3], s[2];
        points->GetPoint(id, p);
        MapSnapped(p, s);
        outline << QPointF(s[0], s[1]);
      }
      for (int k = 0; k < outline.size(); ++k) {
        const QPointF& from = outline[k];
        // The modulo joins the last point to the first. An empty outline does not enter the loop,
        // so there is no division by zero.
        const QPointF& to = outline[(k + 1) % outline.size()];
        bitmap->DrawLine(from.x(), from.y(), to.x(), to.y(), colour, false, width, Qt::SolidLine);
      }
    }
  }
}

// Draws segments given in image coordinates, which the presenter maps to the screen. Open data is
// a plain list of point pairs; closed data comes in groups of five entries, a header followed by
// up to four points. count is in entries, not in segments or groups.
void TWidget2D::DrawSegments(const std::vector<QPointF>& points, bool closed, int count,
                             const QColor& colour, int width) {
  if (!bitmap || !presenter || count <= 0) return;
  if (reportMode) width = reportScale / 60;
  const int size = static_cast<int>(points.size());
  auto toScreen = [&](const QPointF& image) {
    const double in[2] = {image.x(), image.y()};
    double out[2];
    presenter->ImageToScreen(in, out);
    return QPointF(out[0], out[1]);
  };
  if (!closed) {
    // Rounded up: a count of 5 gives 3 pairs, and the third is drawn only if points really holds a
    // sixth entry.
    const int pairs = (count + 1) / 2;
    for (int k = 0; k < pairs && 2 * k + 1 < size; ++k) {
      const QPointF a = toScreen(points[2 * k]), b = toScreen(points[2 * k + 1]);
      bitmap->DrawLine(a.x(), a.y(), b.x(), b.y(), colour, true, width, Qt::SolidLine);
    }
    return;
  }
  // Rounded up as well, so a count of 6 gives 2 groups.
  const int groups = (count + 4) / 5;
  for (int g = 0; g < groups && 5 * g < size; ++g) {
    const int base = 5 * g;
    // The group's first entry holds its point count; a group has room for four points.
    const int n = std::min({static_cast<int>(points[base].x()), 4, size - base - 1});
    // n is also limited by the entries left: with 8 entries the group at base 5 has at most 2
    // points, whatever its header says. Fewer than two make no line.
    if (n < 2) continue;
    for (int k = 0; k < n; ++k) {
      const QPointF a = toScreen(points[base + 1 + k]);
      const QPointF b = toScreen(points[base + 1 + (k + 1) % n]);
      bitmap->DrawLine(a.x(), a.y(), b.x(), b.y(), colour, false, width, Qt::SolidLine);
    }
  }
}

// ---- overlay image --------------------------------------------------------------------------------

void TWidget2D::PrepareOverlayImage() {
  // Without a provider there is no size to go by, and an existing overlay image is left as it is.
  T2DProvider* provider = GetProvider();
  if (!provider) return;
  // One more than the provider's size each way, so 512 x 512 gives 513 x 513. Negative sizes count
  // as 0, which keeps the image at least 1 x 1.
  const int w = std::max(0, provider->GetWidth()) + 1;
  const int h = std::max(0, provider->GetHeight()) + 1;
  if (!overlayImage || overlayImage->width() != w || overlayImage->height() != h)
    overlayImage = std::make_unique<QImage>(w, h, QImage::Format_ARGB32);
  // Sets each pixel to fully transparent. A new QImage starts with undefined contents and a reused
  // one still holds the previous overlay, so both need it.
  overlayImage->fill(0);
}

// Frees the image; the next PrepareOverlayImage finds the pointer empty and allocates again.
void TWidget2D::ReleaseOverlayImage() { overlayImage.reset(); }
