#pragma once
// The exact page box of a PDF that Qt 5 printed: its PDF writer gives every page's /MediaBox in
// whole points (QPageLayout::fullRectPoints), so an A4 page of 297 x 210 mm says 842 x 595 instead
// of 841.89 x 595.28.  SetExactPageBox rewrites each such box in place with the size to the
// hundredth of a point; both numbers are written with six decimals, so the box keeps its length
// and the file's cross-reference offsets stay right.  Files written otherwise (another size,
// another writer) are left alone.
//
// Reads and writes the file in small blocks: a long report is not held in memory.

#include <QSizeF>
#include <QString>

namespace vl {

// The box Qt writes for a page of `sizeMm` (millimetres) and the exact one (hundredths of a point).
QByteArray RoundedPageBox(const QSizeF& sizeMm);
QByteArray ExactPageBox(const QSizeF& sizeMm);

// The number of boxes rewritten; -1 when the file cannot be read or written.
int SetExactPageBox(const QString& path, const QSizeF& sizeMm);

}  // namespace vl
