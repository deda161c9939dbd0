#include "PdfPageBox.h"

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <vector>

namespace vl {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr qint64 kBlock = 1 << 16;

QByteArray Box(double width, double height) {
  return QByteArray("/MediaBox [0 0 ") + QByteArray::number(width, 'f', 6) + ' ' +
         QByteArray::number(height, 'f', 6) + ']';
}

}  // namespace

QByteArray RoundedPageBox(const QSizeF& sizeMm) {
  return Box(std::round(sizeMm.width() * kPointsPerMm), std::round(sizeMm.height() * kPointsPerMm));
}

QByteArray ExactPageBox(const QSizeF& sizeMm) {
  // To the hundredth of a point, as PDF writers give A4 (841.89 x 595.28).
  const auto hundredths = [](double points) { return std::round(points * 100) / 100; };
  return Box(hundredths(sizeMm.width() * kPointsPerMm), hundredths(sizeMm.height() * kPointsPerMm));
}

int SetExactPageBox(const QString& path, const QSizeF& sizeMm) {
  const QByteArray rounded = RoundedPageBox(sizeMm);
  const QByteArray exact = ExactPageBox(sizeMm);
  // A box of another length would move every object after it.
  if (rounded.size() != exact.size()) return 0;
  if (rounded == exact) return 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return -1;

  // Where the boxes start, found block by block; a block keeps the end of the one before, so a
  // box across two blocks is found too.
  std::vector<qint64> found;
  QByteArray window;
  qint64 windowStart = 0;
  for (;;) {
    const QByteArray block = file.read(kBlock);
    if (block.isEmpty()) break;
    window += block;
    for (int at = window.indexOf(rounded); at >= 0; at = window.indexOf(rounded, at + rounded.size()))
      found.push_back(windowStart + at);
    const int keep = std::min<int>(window.size(), rounded.size() - 1);
    windowStart += window.size() - keep;
    window = window.right(keep);
  }
  if (file.error() != QFileDevice::NoError) return -1;
  for (qint64 offset : found) {
    if (!file.seek(offset) || file.write(exact) != exact.size()) return -1;
  }
  if (!file.flush()) return -1;
  return static_cast<int>(found.size());
}

}  // namespace vl
