#include "Geometry2D.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "ErrorReporting.h"
#include "VectorFunctions.h"

int ClipLineToRect(const double* p, const double* q, const QRect& rect, double* outA,
                   double* outB) {
  const double x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  const double dx = q[0] - p[0];
  const double dy = q[1] - p[1];
  if (std::abs(dx) < 1e-6 && std::abs(dy) < 1e-6) {
    CatchException(QStringLiteral("Error: Invalid axis"));
    return 0;
  }
  if (std::abs(dx) < 1e-6) {
    const double px = p[0];
    outA[0] = px;
    outA[1] = y1;
    outB[0] = px;
    outB[1] = y2;
    return 1;
  }
  if (std::abs(dy) < 1e-6) {
    const double py = p[1];
    outA[0] = x1;
    outA[1] = py;
    outB[0] = x2;
    outB[1] = py;
    return 1;
  }
  const double k = dy / dx;
  const double c = p[1] - k * p[0];
  double found[2][2];
  int count = 0;
  const auto add = [&](double x, double y) {
    if (count < 2) {
      found[count][0] = x;
      found[count][1] = y;
    }
    ++count;
  };
  if (y1 < k * x1 + c && k * x1 + c < y2) add(x1, k * x1 + c);
  if (x1 < (y1 - c) / k && (y1 - c) / k < x2) add((y1 - c) / k, y1);
  if (y1 < k * x2 + c && k * x2 + c < y2) add(x2, k * x2 + c);
  if (x1 < (y2 - c) / k && (y2 - c) / k < x2) add((y2 - c) / k, y2);
  if (count != 2) return 0;
  outA[0] = found[0][0];
  outA[1] = found[0][1];
  outB[0] = found[1][0];
  outB[1] = found[1][1];
  return 1;
}

bool PointNearSegment2D(const double* p, const double* q, const double* m) {
  const double d[2] = {q[0] - p[0], q[1] - p[1]};
  const double len = Norm2(d);
  if (!(len > 1e-6)) return false;
  if (!(m[0] < std::max(p[0], q[0]) + 8.0 && m[0] > std::min(p[0], q[0]) - 8.0)) return false;
  if (!(m[1] < std::max(p[1], q[1]) + 8.0 && m[1] > std::min(p[1], q[1]) - 8.0)) return false;
  const double cross = (q[1] - m[1]) * p[0] + (m[1] - p[1]) * q[0] + (p[1] - q[1]) * m[0];
  return std::abs(cross) / len < 8.0;
}

void ResizeSegment2D(double* p, double* q, double length, int mode) {
  double u[2] = {q[0] - p[0], q[1] - p[1]};
  const double len = Norm2(u);
  if (len >= 1e-6) {
    u[0] /= len;
    u[1] /= len;
  }
  switch (mode) {
    case 0: {
      const double cx = 0.5 * (p[0] + q[0]);
      const double cy = 0.5 * (p[1] + q[1]);
      const double h = 0.5 * length;
      p[0] = cx - h * u[0];
      p[1] = cy - h * u[1];
      q[0] = cx + h * u[0];
      q[1] = cy + h * u[1];
      break;
    }
    case 1:
      q[0] = p[0] + length * u[0];
      q[1] = p[1] + length * u[1];
      break;
    case 2:
      p[0] = q[0] - length * u[0];
      p[1] = q[1] - length * u[1];
      break;
    default:
      break;
  }
}
