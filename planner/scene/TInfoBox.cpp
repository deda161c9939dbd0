#include "TInfoBox.h"

#include "TBitmap.h"
#include "TImageType.h"
#include "TInfoGraph.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <algorithm>

namespace {

// The graph hangs this far below the box's top.
constexpr int kGraphOffset = 30;

// A font of the overlay font's family at that point size (at least 1: Qt refuses smaller ones),
// weight unspecified, not italic.
QFont OverlayFamilyFont(int pointSize) {
  return QFont(PlannerServices().GetOverlayFont().family(), std::max(1, pointSize), -1, false);
}

}  // namespace

TInfoBox::TInfoBox() : graph(std::make_unique<TInfoGraph>()) {}

TInfoBox::~TInfoBox() = default;

// ---- lines ----------------------------------------------------------------------------------------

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

void TInfoBox::SetLines(const QStringList& texts) {
  const int n = std::min(GetLineCount(), static_cast<int>(texts.size()));
  for (int i = 0; i < n; ++i) lines[static_cast<size_t>(i)] = texts[i];
}

QString TInfoBox::GetLine(int index) const {
  if (index < 0 || index >= GetLineCount()) return QString();
  return lines[static_cast<size_t>(index)];
}

// ---- anchor and font ------------------------------------------------------------------------------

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

void TInfoBox::ApplyLineFont(TWidget2D* widget) const {
  if (widget->IsReportMode() && widget->GetReportScale() >= 1) {
    widget->SetFont(OverlayFamilyFont(widget->GetReportScale() / 12));
  } else {
    widget->SetFont(font);
  }
}

// ---- view operations ------------------------------------------------------------------------------

void TInfoBox::Layout(TWidget2D* widget) {
  if (!widget) return;
  widestLine = 0;
  ApplyLineFont(widget);
  // In a panoramic view the anchor maps through the plane of its nearest curve sample; the anchor
  // itself stays as it is.
  if (widget->GetImageType() == CPR) widget->ProjectToCPR(anchor);
  double screen[2];
  widget->WorldToScreen(anchor, screen);
  left = TInfoGraph::ToPixel(screen[0]);
  top = TInfoGraph::ToPixel(screen[1]);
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
  if (graph->visible) {
    graph->Place(left, top + kGraphOffset, widget);
    graph->Draw(widget);
  }
}

void TInfoBox::DrawLineSuffix(TWidget2D* widget, const QString& text, int lineIndex) {
  if (!widget || lineIndex < 0 || lineIndex >= GetLineCount()) return;
  TBitmap* bitmap = widget->GetBitmap();
  if (!bitmap) return;
  // Measured in the font the lines were drawn in, so the suffix sits right after the text.
  ApplyLineFont(widget);
  const int h = widget->TextHeight();
  const int w = widget->TextWidth(lines[static_cast<size_t>(lineIndex)]);
  widget->SetFont(OverlayFamilyFont(h / 2));
  const int x = left + w;
  const double baseline = top + (lineIndex + 0.5) * h;
  bitmap->DrawText(x, TInfoGraph::ToPixel(baseline), text, Qt::black);
  bitmap->DrawText(x + 1, TInfoGraph::ToPixel(baseline + 1), text, textColor);
}

bool TInfoBox::HitTest(double x, double y, TWidget2D* widget) {
  if (widget) Layout(widget);
  const int px = TInfoGraph::ToPixel(x);
  const int py = TInfoGraph::ToPixel(y);
  return px >= left && px <= right && py >= top && py <= bottom;
}

bool TInfoBox::GraphHitTest(double x, double y) const { return graph->Contains(x, y); }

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

bool TInfoBox::GetGraphCursorPoint(const double start[3], const double end[3],
                                   double out[3]) const {
  if (!graph->visible || graph->GetCount() < 1) return false;
  double d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
  if (Norm(d) < 1e-5) return false;
  Normalize(d);
  // The cursor may still point past data that were replaced by fewer samples: read the sample it
  // will be drawn at.
  const int index = std::clamp(graph->cursorIndex, 0, graph->GetCount() - 1);
  const double t = graph->GetX(index);
  for (int i = 0; i < 3; ++i) out[i] = start[i] + d[i] * t;
  return true;
}
