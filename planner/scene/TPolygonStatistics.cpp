// TPolygon: area, perimeter and grey-value statistics of the outline.
//
// The image pixels inside the image polygon are found row by row: the edges crossing the row
// are intersected with it and the pixels between pairs of crossings are inside.  This is the
// odd-even rule of ContainsOddEven (a pixel is inside when an odd number of crossings lies to
// its right), at a cost of rows x edges plus the pixels inside rather than pixels x edges.

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TPlannerServices.h"
#include "TPolygon.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

namespace {

// More candidate pixels than this (a damaged or absurdly large outline) are not counted.
constexpr double kMaxCandidatePixels = 1 << 26;

// Running count, extremes and Welford's mean and squared deviations of the values.
struct Accumulator {
  long long n = 0;
  double mean = 0;
  double squares = 0;
  double minimum = 0;
  double maximum = 0;

  void Add(double v) {
    ++n;
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
    const double delta = v - mean;
    mean += delta / static_cast<double>(n);
    squares += delta * (v - mean);
  }
};

// Calls visit(X, Y) for every integer pixel of the bounding rectangle that lies inside the
// outline by the odd-even rule.
template <typename Visit>
void ForEachPixelInside(const QPolygonF& outline, Visit visit) {
  const int n = outline.size();
  if (n < 3) return;
  const QRectF box = outline.boundingRect();
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  std::vector<double> crossings;
  for (double row = std::trunc(y); row < y + h; ++row) {
    crossings.clear();
    for (int i = 0, j = n - 1; i < n; j = i++) {
      const QPointF& a = outline[i];
      const QPointF& b = outline[j];
      if ((a.y() > row) != (b.y() > row)) {
        crossings.push_back((b.x() - a.x()) * (row - a.y()) / (b.y() - a.y()) + a.x());
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // X is inside when c[2k] <= X < c[2k + 1].
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const double first = std::max(std::ceil(crossings[k]), std::trunc(x));
      for (double column = first; column < crossings[k + 1] && column < x + w; ++column) {
        visit(column, row);
      }
    }
  }
}

}  // namespace

void TPolygon::ComputeStatistics() {
  TWidget2D* view = PolygonView();
  T2DProvider* provider = view ? view->GetProvider() : nullptr;
  const TRawData* volume = provider && provider->GetVolume() ? provider->GetVolume()
                                                             : xRawDataGlobal;
  // Without a volume a model unit counts as one millimetre (as the other measurements do).
  const double s = volume ? volume->GetMinSpacing() : 1.0;

  // Millimetres squared per image pixel.
  double pixelArea = s * s;
  const std::vector<TPresenterWindow*> owners = GetViews();
  if (!owners.empty() && owners.front()->GetImageType() == IMAGE_3D) {
    if (const TRenderWindow* render = PlannerServices().GetRenderWindow()) {
      double o[3], px[3], py[3];
      render->DisplayToWorldPoint(0, 0, 0, o);
      render->DisplayToWorldPoint(1, 0, 0, px);
      render->DisplayToWorldPoint(0, 1, 0, py);
      pixelArea = Distance(o, px) * Distance(o, py) * s * s;
    }
  }

  Accumulator values;
  values.minimum = (volume ? volume->GetScalarHigh() : 0) + 1.0;
  values.maximum = (volume ? volume->GetScalarLow() : 0) - 1.0;

  if (provider && imagePolygon.size() >= 3) {
    const QRectF box = imagePolygon.boundingRect();
    const bool finite = std::isfinite(box.x()) && std::isfinite(box.y()) &&
                        std::isfinite(box.width()) && std::isfinite(box.height());
    if (finite && (box.width() + 1) * (box.height() + 1) <= kMaxCandidatePixels) {
      ForEachPixelInside(imagePolygon, [&](double column, double row) {
        // Pixels of the outline outside the image answer the sentinel volume maximum + 1.
        const double pixel[2] = {column, row};
        const double value = provider->GetPixelValue(pixel);
        if (value <= provider->GetVolumeMaximum()) values.Add(value);
      });
    } else {
      GlobalLog("TPolygon::ComputeStatistics outline too large or not finite in " + name);
    }
  }

  pixelCount = static_cast<int>(std::min<long long>(values.n, 0x7fffffff));
  minimum = values.minimum;
  maximum = values.maximum;
  area = static_cast<double>(values.n) * pixelArea;
  if (values.n > 0) {
    average = values.mean;
    stdDev = values.squares <= 0 ? 0 : std::sqrt(values.squares / static_cast<double>(values.n));
  } else {
    stdDev = -1;
  }

  double length = 0;
  for (int i = 0; i < pointCount; ++i) {
    const int next = i + 1 < pointCount ? i + 1 : 0;
    length += Distance(points[static_cast<size_t>(i)].data(),
                       points[static_cast<size_t>(next)].data());
  }
  perimeter = length * s;
  // The box shows the new values also before the next draw.
  UpdateMeasurement();
}
