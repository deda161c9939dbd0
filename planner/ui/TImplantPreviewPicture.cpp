// TImplantPreview: the implant's picture for the strip: the implant rendered alone on black (its
// cached picture), the black made transparent when it is shown.  An implant without a mesh
// renders nothing; the strip then draws it from its measures: a threaded body, diameter by length
// at the picture's scale, in the implant's colour.

#include "TImplantPreview.h"

#include "TImplant.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QImage TImplantPreview::PictureOf(TImplant& implant, const QSize& size) {
  if (!size.isEmpty() && implant.GetImplantMesh()) {
    QImage rendered;
    const int dims[2] = {size.width(), size.height()};
    implant.GetImplantScreenshot(rendered, 1, dims);
    if (!rendered.isNull()) {
      rendered = rendered.convertToFormat(QImage::Format_ARGB32);
      return rendered.size() == size ? rendered
                                     : rendered.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
  }
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 0, 255));
  if (size.isEmpty()) return picture;
  double diameter = implant.GetImplantDiameter();
  double length = implant.GetImplantLength();
  if (!(diameter > 0) || !(length > 0)) {
    diameter = 4;
    length = 10;
  }
  // The longest implant offered (20 mm) fills most of the height under the name.
  const double top = 45;
  const double room = size.height() - top - 15;
  const double scale = std::min(room / std::max(length, 12.0), size.width() * 0.8 / std::max(diameter, 4.0));
  const double w = diameter * scale;
  const double h = length * scale;
  const double x = (size.width() - w) / 2;
  QColor colour = implant.GetImplantColor();
  if (!colour.isValid() || colour.lightness() < 60) colour = QColor(200, 200, 210);

  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Collar, then a body narrowing to a rounded apex.
  QPainterPath body;
  body.moveTo(x, top);
  body.lineTo(x + w, top);
  body.lineTo(x + w * 0.92, top + h * 0.85);
  body.quadTo(x + w / 2, top + h * 1.02, x + w * 0.08, top + h * 0.85);
  body.closeSubpath();
  painter.fillPath(body, colour);
  painter.setPen(QPen(colour.darker(160), std::max(1.0, scale * 0.12)));
  for (double y = top + h * 0.12; y < top + h * 0.8; y += std::max(3.0, scale * 0.6))
    painter.drawLine(QPointF(x + 1, y), QPointF(x + w - 1, y + scale * 0.2));
  return picture;
}
