#include "TInfoBox.h"

#include "TBitmap.h"
#include "TImageType.h"
#include "TInfoGraph.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"

#include <algorithm>

TInfoBox::TInfoBox() : graph(std::make_unique<TInfoGraph>()) {}

TInfoBox::~TInfoBox() = default;

void TInfoBox::SetLineCount(int count) {
  lines.assign(static_cast<size_t>(std::max(count, 0)), QString(""));
}

void TInfoBox::SetLine(const QString& text, int index) {
  if (index < 0 || index >= GetLineCount()) return;
  lines[static_cast<size_t>(index)] = text;
}

void TInfoBox::SetLines(const QString* texts) {
  if (!texts) return;
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = texts[i];
}

QString TInfoBox::GetLine(int index) const {
  if (index < 0 || index >= GetLineCount()) return QString();
  return lines[static_cast<size_t>(index)];
}

void TInfoBox::SetAnchor(const double point[3]) {
  for (int i = 0; i < 3; ++i) anchor[i] = point[i];
}

void TInfoBox::GetAnchor(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = anchor[i];
}

void TInfoBox::SetFont(const QFont& value) {
  font = value;
  fontFamily = value.family();
}

void TInfoBox::Layout(TWidget2D* widget) {
  if (!widget) return;
  widestLine = 0;
  if (widget->GetTextSizeOverrideOn() && widget->textSizeOverride >= 1) {
    const QString family = PlannerServices().GetOverlayFont().family();
    widget->SetFont(QFont(family, widget->textSizeOverride / 12, -1, false));
  } else {
    widget->SetFont(font);
  }
  // In a panoramic view the anchor maps through the plane of its nearest curve sample.
  if (widget->GetImageType() == CPR) widget->ProjectToCPR(anchor);
  double screen[2];
  widget->WorldToScreen(anchor, screen);
  left = static_cast<int>(screen[0]);
  top = static_cast<int>(screen[1]);
  for (const QString& line : lines) widestLine = std::max(widestLine, widget->TextWidth(line));
  right = left + widestLine;
  bottom = top + widget->TextHeight() * GetLineCount();
}

void TInfoBox::Draw(TWidget2D* widget) {
  if (!widget) return;
  Layout(widget);
  TBitmap* bitmap = widget->GetBitmap();
  if (!bitmap) return;
  const int lineHeight = widget->TextHeight();
  for (int i = 0; i < GetLineCount(); ++i) {
    bitmap->DrawShadowText(lines[static_cast<size_t>(i)], left, top + (i + 1) * lineHeight,
                           textColor);
  }
}

bool TInfoBox::HitTest(double x, double y, TWidget2D* widget) {
  if (widget) Layout(widget);
  const int px = static_cast<int>(x);
  const int py = static_cast<int>(y);
  return px >= left && px <= right && py >= top && py <= bottom;
}

void TInfoBox::MoveBy(int dx, int dy, TWidget2D* widget) {
  left -= dx;
  right -= dx;
  top -= dy;
  bottom -= dy;
  if (!widget) return;
  if (widget->GetImageType() == CPR) widget->ProjectToCPR(anchor);
  double screen[2];
  widget->WorldToScreen(anchor, screen);
  widget->ScreenToWorld(screen[0] - dx, screen[1] - dy, anchor);
}
