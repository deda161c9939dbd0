// A mesh object's section drawn into a 2D view: outlines in plane views, the section projected
// into the panoramic image, and a byte mask of the outlines stamped into the view's overlay.

#include "TPolyObjectVTK.h"

#include "T2DProvider.h"
#include "TCPRProvider.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"

#include <QImage>
#include <QRect>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Polygons with more points than this are left out of the mask (as out of the outline drawing).
constexpr vtkIdType kMaxMaskPolygonPoints = 256;

// Both ends are inclusive, as QRect's right() and bottom() are the last pixels inside. A rectangle
// from 0 with width 100 accepts x = 99 but not 99.5, so callers truncate their coordinates first.
bool Inside(const QRect& r, double x, double y) {
  return x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
}

}  // namespace

// Drops the projected segments together with the key they were cached under (section, its
// modification time, provider), so the next ProjectSectionToPanorama projects again.
void TPolyObjectVTK::ReleaseCPRSegments() {
  cprSegments.clear();
  cprSegments.shrink_to_fit();
  cprSegmentsArePolylines = false;
  cprSection = nullptr;
  cprSectionTime = 0;
  cprProvider = nullptr;
}

void TPolyObjectVTK::ReleaseSliceMask() {
  // The mask is a vector of columns, read as [x][y]. The row count is kept apart from it and has
  // to be cleared with it, because the bounds checks rely on both.
  sliceMask.clear();
  sliceMaskRows = 0;
}

int TPolyObjectVTK::GetSliceMaskValue(int x, int y) const {
  // A position outside the mask reads as 0, the same as an unmarked pixel.
  if (x < 0 || y < 0 || x >= GetSliceMaskColumns() || y >= sliceMaskRows) return 0;
  return sliceMask[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

vtkPolyData* TPolyObjectVTK::GetViewSection(TWidget2D* widget) {
  if (!widget || !widget->HasImage()) return nullptr;
  T2DProvider* provider = widget->GetProvider();
  if (!provider) return nullptr;
  const double thickness = provider->GetFilterMode() != 0 ? provider->GetSliceStep() : -1.0;
  // A panoramic view is cut along its resampled curve, other views by their plane. GetSliceContour
  // gets either the curve or the origin and normal, with null for the rest.
  if (widget->GetImageType() == CPR) {
    auto* panoramic = dynamic_cast<TCPRProvider*>(provider);
    const TCurveSource* curve = panoramic ? panoramic->GetResampledCurve() : nullptr;
    if (!curve) return nullptr;
    return GetSliceContour(nullptr, nullptr, thickness, curve);
  }
  double origin[3], normal[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  return GetSliceContour(origin, normal, thickness, nullptr);
}

int TPolyObjectVTK::DrawSection(TWidget2D* widget, QColor& colour, int width, int opaque) {
  vtkPolyData* section = GetViewSection(widget);
  // The caller's colour is changed here even when there is no section to draw and 0 is returned.
  colour.setAlpha(opaque ? 255 : std::clamp(GetOpacityPercent(), 0, 255));
  if (!section) return 0;
  if (widget->GetImageType() == CPR) {
    ProjectSectionToPanorama(section, widget);
    widget->DrawSegments(cprSegments, cprSegmentsArePolylines, GetCPRSegmentCount(), colour, width);
  } else {
    widget->DrawPolyDataSlice(section, colour, width);
  }
  return 1;
}

void TPolyObjectVTK::ProjectSectionToPanorama(vtkPolyData* section, TWidget2D* widget) {
  if (!section) return;
  auto* panoramic = dynamic_cast<TCPRProvider*>(widget->GetProvider());
  if (!panoramic) return;
  // The projection is kept for redraws of the same section in the same view.
  if (cprSection == section && cprSectionTime == section->GetMTime() && cprProvider == panoramic) return;
  // This also clears the cache key, so the new key is stored after it.
  ReleaseCPRSegments();
  cprSection = section;
  cprSectionTime = section->GetMTime();
  cprProvider = panoramic;
  auto map = [&](vtkIdType id) {
    double p[3], image[2];
    section->GetPoint(id, p);
    panoramic->WorldToImageNearest(p, image);
    return QPointF(image[0], image[1]);
  };
  vtkNew<vtkIdList> ids;
  if (section->GetNumberOfLines() > 0) {
    // Each line cell of the section as the pairs of its consecutive points.
    cprSegmentsArePolylines = false;
    vtkCellArray* lines = section->GetLines();
    lines->InitTraversal();
    while (lines->GetNextCell(ids))
      for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) {
        // A line through points 0, 1, 2 is stored as 0, 1, 1, 2: two entries per segment. A cell
        // with fewer than two points adds nothing.
        cprSegments.push_back(map(ids->GetId(k)));
        cprSegments.push_back(map(ids->GetId(k + 1)));
      }
  } else if (section->GetNumberOfPolys() > 0) {
    cprSegmentsArePolylines = true;
    vtkCellArray* polys = section->GetPolys();
    polys->InitTraversal();
    while (polys->GetNextCell(ids)) {
      // Polygons are stored as records of five entries: the point count in the first one's x, then
      // up to four points. A triangle becomes (3,0), p0, p1, p2, (0,0); a longer polygon keeps its
      // first four points. BuildSliceMask reads the list in the same steps of five.
      const vtkIdType n = std::min<vtkIdType>(ids->GetNumberOfIds(), 4);
      const size_t base = cprSegments.size();
      cprSegments.resize(base + 5, QPointF(0, 0));
      cprSegments[base] = QPointF(static_cast<double>(n), 0);
      for (vtkIdType k = 0; k < n; ++k) cprSegments[base + 1 + static_cast<size_t>(k)] = map(ids->GetId(k));
    }
  }
}

// Steps pixel by pixel along the longer axis, so the line has no gaps, and carries the other
// coordinate as fixed point with 16 fractional bits. Starting at half a pixel (32768) makes the
// shift round. From (0,0) to (4,2) the slope is 32768 and y runs 0, 1, 1, 2, 2.
void TPolyObjectVTK::MaskLine(const double a[2], const double b[2], int value) {
  const int xa = static_cast<int>(a[0]), ya = static_cast<int>(a[1]);
  const int dx = static_cast<int>(b[0]) - xa, dy = static_cast<int>(b[1]) - ya;
  const auto byte = static_cast<std::uint8_t>(value);
  auto set = [&](int x, int y) {
    // Pixels outside the mask are skipped one by one, so a line may start or end beyond it.
    if (x >= 0 && y >= 0 && x < GetSliceMaskColumns() && y < sliceMaskRows)
      sliceMask[static_cast<size_t>(x)][static_cast<size_t>(y)] = byte;
  };
  if (std::abs(dx) < std::abs(dy)) {
    const int step = dy > 0 ? 1 : -1;
    const long long slope = static_cast<long long>(dx) * 65536 / std::abs(dy);
    long long x = static_cast<long long>(xa) * 65536 + 32768;
    for (int y = ya;; y += step) {
      set(static_cast<int>(x >> 16), y);
      if (y == ya + dy) break;
      x += slope;
    }
  } else {
    const int step = dx >= 0 ? 1 : -1;
    // Here dx is 0 only when dy is 0 as well: both ends share one pixel, which is set once before
    // the loop ends.
    const long long slope = dx != 0 ? static_cast<long long>(dy) * 65536 / std::abs(dx) : 0;
    long long y = static_cast<long long>(ya) * 65536 + 32768;
    for (int x = xa;; x += step) {
      set(x, static_cast<int>(y >> 16));
      if (x == xa + dx) break;
      y += slope;
    }
  }
}

// Returns 0 without a presenter or a section and 1 otherwise, even if no pixel was marked. The old
// mask is dropped in any case, and without a section an empty one of the right size remains.
int TPolyObjectVTK::BuildSliceMask(TWidget2D* widget, int value) {
  vtkPolyData* section = GetViewSection(widget);
  ReleaseSliceMask();
  TPresenter2D* presenter = widget ? widget->GetPresenter() : nullptr;
  if (!presenter) return 0;
  QRect source, target;
  presenter->GetDrawRects(source, target);
  // The mask starts at the widget's origin, not at the target's corner, so its indices are widget
  // pixels. A target from 10 with width 100 ends at 109 and needs 110 columns.
  const int columns = std::max(0, target.right() + 1);
  sliceMaskRows = std::max(0, target.bottom() + 1);
  sliceMask.assign(static_cast<size_t>(columns), std::vector<std::uint8_t>(static_cast<size_t>(sliceMaskRows), 0));
  if (!section) return 0;

  // Whole pixels are needed before the Inside test: 99.7 becomes 99 and still counts as inside a
  // target ending at 99.
  auto screen = [](double s[2]) {
    s[0] = std::trunc(s[0]);
    s[1] = std::trunc(s[1]);
  };
  vtkNew<vtkIdList> ids;
  if (widget->GetImageType() == CPR) {
    ProjectSectionToPanorama(section, widget);
    if (!cprSegmentsArePolylines) return 1;  // point pairs leave the mask empty
    for (size_t g = 0; g + 4 < cprSegments.size(); g += 5) {
      const int n = static_cast<int>(cprSegments[g].x());
      std::vector<std::array<double, 2>> pts(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) {
        const double in[2] = {cprSegments[g + 1 + static_cast<size_t>(k)].x(),
                              cprSegments[g + 1 + static_cast<size_t>(k)].y()};
        presenter->ImageToScreen(in, pts[static_cast<size_t>(k)].data());
        screen(pts[static_cast<size_t>(k)].data());
      }
      for (int k = 0; k < n; ++k) {
        const auto& p = pts[static_cast<size_t>(k)];
        const auto& q = pts[static_cast<size_t>((k + 1) % n)];
        // The modulo joins the last point to the first and closes the outline. An edge with one
        // end outside the target is left out whole rather than clipped.
        if (Inside(target, p[0], p[1]) && Inside(target, q[0], q[1])) MaskLine(p.data(), q.data(), value);
      }
    }
    return 1;
  }

  if (section->GetNumberOfPolys() > 0) {
    vtkCellArray* polys = section->GetPolys();
    polys->InitTraversal();
    while (polys->GetNextCell(ids)) {
      const vtkIdType n = ids->GetNumberOfIds();
      // The zero test also protects the read of pts[0] below.
      if (n == 0 || n > kMaxMaskPolygonPoints) continue;
      std::vector<std::array<double, 2>> pts(static_cast<size_t>(n));
      for (vtkIdType k = 0; k < n; ++k) {
        double p[3];
        section->GetPoint(ids->GetId(k), p);
        widget->SnapToCurve(p);
        widget->WorldToScreen(p, pts[static_cast<size_t>(k)].data());
        screen(pts[static_cast<size_t>(k)].data());
      }
      // The first point decides for the whole polygon; the panoramic branch above tests edges
      // only.
      if (!Inside(target, pts[0][0], pts[0][1])) continue;
      for (size_t k = 0; k < pts.size(); ++k) {
        const auto& p = pts[k];
        const auto& q = pts[(k + 1) % pts.size()];
        if (Inside(target, p[0], p[1]) && Inside(target, q[0], q[1])) MaskLine(p.data(), q.data(), value);
      }
    }
  }
  return 1;
}

int TPolyObjectVTK::ApplySliceMask(TWidget2D* widget, const QColor& colour) {
  QImage* overlay = widget ? widget->GetOverlayImage() : nullptr;
  TPresenter2D* presenter = widget ? widget->GetPresenter() : nullptr;
  if (!overlay || overlay->isNull() || !presenter) return 1;
  // The mask marks widget pixels; the overlay holds image pixels, so each marked pixel is put at
  // the image pixel under its centre.
  const QRgb rgb = qRgba(colour.red(), colour.green(), colour.blue(), 255);
  for (int y = 0; y < sliceMaskRows; ++y)
    for (int x = 0; x < GetSliceMaskColumns(); ++x) {
      // Zero means unmarked, so a mask built with value 0 stamps nothing.
      if (!sliceMask[static_cast<size_t>(x)][static_cast<size_t>(y)]) continue;
      const double in[2] = {x + 0.5, y + 0.5};
      double image[2];
      presenter->ScreenToImage(in, image);
      // Rounds to the nearest image pixel: -0.4 gives 0 and is kept, -0.6 gives -1 and is dropped
      // by the bounds test.
      const int u = static_cast<int>(std::lround(image[0])), v = static_cast<int>(std::lround(image[1]));
      if (u >= 0 && v >= 0 && u < overlay->width() && v < overlay->height()) overlay->setPixel(u, v, rgb);
    }
  return 1;
}
