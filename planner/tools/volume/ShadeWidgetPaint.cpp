// ShadeWidget's painting: the cached background (colour ramp, fade and histogram) and the value
// labels; the handles are drawn on top by the handle editor.
#include "ShadeWidget.h"

#include "HoverPoints.h"
#include "x3DEngine.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// Paints the background in layers: the ramp first, then in the curve form the fade to black, and
// the histogram last so that the fade does not dim it.
void ShadeWidget::rebuildShade() {
  if (!shadeImage.isNull() && shadeImage.size() == size()) return;
  shadeImage = QImage(size(), QImage::Format_RGB32);
  const int w = width();
  const int h = height();
  QPainter painter(&shadeImage);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ramp(0, 0, w, 0);
  const QPolygonF& positions = points->points();
  const QVector<QColor> colours = points->pointColors();
  // Gradient stops must lie between 0 and 1, so pixel positions are divided by the width and
  // clamped; a zero width puts them all at 0.
  for (int i = 0; i < positions.size(); ++i)
    ramp.setColorAt(w > 0 ? std::clamp(positions.at(i).x() / w, 0.0, 1.0) : 0.0, colours.at(i));
  if (positions.isEmpty()) ramp.setColorAt(0, Qt::black);
  painter.fillRect(shadeImage.rect(), ramp);
  if (windowMode) return;
  // The ramp darkens to black towards the bottom edge: its colour times the fade's alpha, laid
  // over black (the image itself keeps no alpha).
  painter.end();
  // The fade needs an alpha channel, which the RGB32 shade image lacks, so it is worked out on a
  // second image.
  QImage faded(size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter fader(&faded);
    fader.fillRect(faded.rect(), ramp);
    QLinearGradient fade(0, 0, 0, h);
    fade.setColorAt(0, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    // DestinationIn keeps the ramp and multiplies it by the fade's alpha: halfway down, a red of
    // 200 ends near 100 once laid over black. The enclosing block ends this painter before its
    // image is drawn.
    fader.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    fader.fillRect(faded.rect(), fade);
  }
  // An image takes one painter at a time, so the first one had to end before this refill and the
  // new painter.
  shadeImage.fill(Qt::black);
  QPainter over(&shadeImage);
  over.setRenderHint(QPainter::Antialiasing);
  over.drawImage(0, 0, faded);
  drawHistogram(over);
}

void ShadeWidget::drawHistogram(QPainter& painter) {
  const x3DEngine* engine = x3DEngine::Global();
  const int* bins = engine ? engine->GetHistogram() : nullptr;
  if (!bins) return;
  constexpr int kBins = x3DEngine::kHistogramBins;
  int largest = 0;
  for (int k = 0; k < kBins; ++k) largest = std::max(largest, bins[k]);
  // Bins that are all zero would make centre divide by zero.
  if (largest <= 0) return;
  const double w = width();
  const double h = height();
  // Places bin k in the middle of its share of the width, scaled against the fullest bin: with h =
  // 100 and a largest count of 400, a count of 100 lies at y = 75.
  const auto centre = [&](int k) {
    return QPointF(w * (k + 0.5) / kBins, h - double(bins[k]) * h / largest);
  };
  QPainterPath path(QPointF(0, centre(0).y()));
  for (int k = 1; k < kBins; ++k) {
    const QPointF a = centre(k - 1);
    const QPointF b = centre(k);
    // Both control points lie halfway between the bins, each at its own bin's height, so the curve
    // leaves and arrives level and stays between the two counts.
    const double mid = (a.x() + b.x()) / 2;
    if (k == 1) path.lineTo(a);
    path.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
  }
  painter.setPen(QPen(QColor(0, 255, 0, 80), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

void ShadeWidget::drawValueLabel(QPainter& painter, const QRect& box, int alignment, int value) const {
  const QString text = QStringLiteral("%1").arg(value);
  painter.setPen(Qt::black);
  painter.drawText(box, alignment, text);
  // The white copy lies one pixel right of and below the black one, which leaves a dark edge that
  // keeps the number readable on light colours.
  painter.setPen(Qt::white);
  painter.drawText(box.translated(1, 1), alignment, text);
}

std::vector<ShadeWidget::ValueLabel> ShadeWidget::windowLabels(const QFontMetrics& metrics) const {
  const int strip = labelStripHeight;
  const int L = metrics.horizontalAdvance(QStringLiteral("%1").arg(valueMax)) + 2;
  const int top = height() - strip;
  std::vector<ValueLabel> labels;
  QRect last(0, top, L, strip);
  labels.push_back({last, valueMin, Qt::AlignLeft | Qt::AlignVCenter});
  const QPolygonF& positions = points->points();
  for (int i = 0; i < positions.size(); ++i) {
    const QRect box(static_cast<int>(positions.at(i).x()) - L / 2, top, L, strip);
    // With L = 30 the minimum takes pixels 0 to 29; a handle at x = 40 would need 25 to 54 and is
    // skipped, while one at 60 gets 45 to 74. A skipped box does not become last, so it cannot
    // push out later labels.
    if (box.intersects(last)) continue;
    labels.push_back({box, pointValue(i), Qt::AlignCenter});
    last = box;
  }
  const QRect maxBox(width() - L, top, L, strip);
  if (!maxBox.intersects(last)) labels.push_back({maxBox, valueMax, Qt::AlignRight | Qt::AlignVCenter});
  return labels;
}

void ShadeWidget::paintEvent(QPaintEvent* /*event*/) {
  rebuildShade();
  QPainter painter(this);
  painter.drawImage(0, 0, shadeImage);
  QFont font = painter.font();
  font.setFamily(QStringLiteral("arial"));
  font.setWeight(87);
  painter.setFont(font);
  // Built from the font just set on the painter, so the label boxes are measured in the font they
  // are drawn in.
  const QFontMetrics metrics(font);
  const int w = width();
  const int h = height();
  const QPolygonF& positions = points->points();
  if (windowMode) {
    painter.fillRect(QRect(0, h - labelStripHeight, w, labelStripHeight), QColor(0, 0, 0, 100));
    for (const ValueLabel& label : windowLabels(metrics)) drawValueLabel(painter, label.box, label.alignment, label.value);
  } else {
    const int boxWidth = metrics.horizontalAdvance(QStringLiteral("%1").arg(valueMax)) + 2;
    const int boxHeight = metrics.height() + 2;
    for (int i = 0; i < positions.size(); ++i) {
      const QRect box(positions.at(i).toPoint(), QSize(boxWidth, boxHeight));
      drawValueLabel(painter, box, Qt::AlignCenter, pointValue(i));
    }
  }
  painter.setPen(QColor(146, 146, 146));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel beyond the given size, hence the - 1 to keep the right
  // and bottom edges visible.
  painter.drawRect(0, 0, w - 1, h - 1);
}
