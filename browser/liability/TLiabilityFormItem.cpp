#include "TLiabilityFormItem.h"

#include "TLiabilityFormPage.h"

#include <QFont>
#include <QPen>
#include <QTextDocument>

#include <algorithm>

namespace {
// The smallest size a text is set in to fit its box.
constexpr double kMinFitPoints = 6.0;
}  // namespace

TLiabilityFormItem::TLiabilityFormItem() = default;
TLiabilityFormItem::~TLiabilityFormItem() = default;

void TLiabilityFormItem::SetPercentRect(const QRectF& percent, const QRectF& pageRect) {
  percentRect = percent;
  SetPageRect(pageRect);
}

void TLiabilityFormItem::SetPageRect(const QRectF& pageRect) {
  const double w = pageRect.width();
  const double h = pageRect.height();
  rect = QRectF(w * percentRect.left() / 100.0, h * percentRect.top() / 100.0, w * percentRect.width() / 100.0,
                h * percentRect.height() / 100.0);
}

void TLiabilityFormItem::SetPixmap(const QPixmap& pixmap) {
  if (!pixmap.isNull()) image = pixmap.copy();
}

void TLiabilityFormItem::Draw(TLiabilityFormPage* page) const {
  if (!page) return;
  page->FillRect(rect, backgroundColor);
  if (text.isEmpty() && !image.isNull()) {
    const QPixmap scaled = image.scaled(static_cast<int>(rect.width()), static_cast<int>(rect.height()),
                                        Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int x = static_cast<int>(rect.left() + rect.width() * 0.5 - scaled.width() / 2);
    const int y = static_cast<int>(rect.top() + rect.height() * 0.5 - scaled.height() / 2);
    page->DrawPixmap(x, y, scaled);
  }
  if (!text.isEmpty()) {
    QFont font;
    if (fontSize > 0.0) font.setPointSizeF(fontSize);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(text);
    // The form's boxes are sized for its usual texts; a longer one (a long centre name, an extra
    // contact line, a translation) is set smaller until it fits rather than cut off at the box.
    document.setTextWidth(rect.width());
    for (double points = font.pointSizeF(); document.size().height() > rect.height() && points > kMinFitPoints;) {
      points = std::max(kMinFitPoints, points - 0.5);
      font.setPointSizeF(points);
      document.setDefaultFont(font);
    }
    page->SetFont(font);
    document.setPageSize(rect.size());
    page->DrawDocument(&document, rect, 1.0);
  }
  if (frameColor.isValid()) {
    const QPen pen(frameColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // The outline runs from left to left + width - 1 and from top to top + height - 1.
    page->DrawRect(static_cast<int>(rect.left()), static_cast<int>(rect.top()), static_cast<int>(rect.width()) - 1,
                   static_cast<int>(rect.height()) - 1, pen);
  }
}
