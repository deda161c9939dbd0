/*
 * Lets the user paint and erase a cut area with round dabs and answers which pixels lie inside it.
 * Mouse presses and moves call Dab, which paints the visible canvas and the coverage image with
 * the same geometry. UpdateMask turns the coverage into a byte mask, and IsInside reads only that
 * mask, so dabs count for the cut only after the mask has been rebuilt, as FinishDrawing does. All
 * three buffers share the size taken when the canvas is first made.
 */
#include "TBrushPoly.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "TBitmap.h"
#include "TImageType.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"

namespace {

// Paints one dab into the device: a filled circle of diameter d in the square around (x, y),
// with a 1-pixel outline; erasing clears the same pixels without antialiasing.
void PaintDab(QPaintDevice* device, double x, double y, double d, const QColor& colour,
              bool erase) {
  QPainter painter(device);
  if (!painter.isActive()) return;
  // With antialiasing, clearing would only lower the alpha of rim pixels and leave a faint ring; a
  // hard edge removes them whole.
  painter.setRenderHint(QPainter::Antialiasing, !erase);
  // Clear ignores the colour, but the brush and pen below are still needed, as they define which
  // pixels are touched.
  if (erase) painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.setBrush(QBrush(colour, Qt::SolidPattern));
  painter.setPen(QPen(colour, 1));
  // A dab of diameter 30 at (100, 50) fills the square from (85, 35) to (115, 65); the outline
  // adds half a pixel around it.
  painter.drawEllipse(QRectF(x - d / 2, y - d / 2, d, d));
}

}  // namespace

TBrushPoly::TBrushPoly() { TBrushPoly::Reset(); }

TBrushPoly::~TBrushPoly() = default;

void TBrushPoly::Reset() {
  // Dropping the canvas lets the next press make one in the current view size. With a mask size of
  // 0, IsInside answers false everywhere.
  canvas.reset();
  coverage = QImage();
  insideMask.clear();
  maskWidth = maskHeight = 0;
  erase = 0;
  brushDiameter = kDefaultDiameter;
  TPolygon::Reset();
}

int TBrushPoly::FindPoint(const double*, TWidget2D*) { return kNoHit; }

void TBrushPoly::UpdatePolygons() { UpdateMask(); }

// ---- painting -----------------------------------------------------------------------------------

void TBrushPoly::EnsureCanvas(const QSize& size) {
  // An existing canvas is kept whatever size is asked for, so the painting survives later presses;
  // Reset is what makes room for another size.
  if (canvas) return;
  canvas = std::make_unique<QPixmap>(size);
  canvas->fill(Qt::transparent);
  coverage = QImage(size, QImage::Format_ARGB32_Premultiplied);
  coverage.fill(Qt::transparent);
}

void TBrushPoly::Dab(double x, double y) {
  if (!canvas || canvas->isNull() || coverage.isNull()) return;
  // The negated comparison rejects a NaN diameter along with zero and negative ones.
  if (!std::isfinite(x) || !std::isfinite(y) || !(brushDiameter > 0)) return;
  PaintDab(canvas.get(), x, y, brushDiameter, color, erase != 0);
  // The coverage is painted opaque: a pixel reaches full alpha only where the dab covers it.
  PaintDab(&coverage, x, y, brushDiameter, QColor(Qt::white), erase != 0);
}

void TBrushPoly::UpdateMask() {
  if (!canvas) return;
  insideMask.clear();
  maskWidth = coverage.width();
  maskHeight = coverage.height();
  // Both factors are widened first, so the product is not computed in int.
  insideMask.assign(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight), 0);
  const QImage pixels = coverage.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < maskHeight; ++row) {
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
    unsigned char* out = insideMask.data() + static_cast<size_t>(row) * maskWidth;
    // Stores 1 for alpha 255 and 0 for anything less, even 254; IsInside tests for exactly 1.
    for (int column = 0; column < maskWidth; ++column) out[column] = qAlpha(line[column]) == 255;
  }
}

bool TBrushPoly::IsInside(double x, double y) const {
  // Also false for NaN.
  if (!(x >= 0 && y >= 0 && x < maskWidth && y < maskHeight)) return false;
  // With a mask 100 wide, (7.9, 2.3) gives column 7, row 2 and index 207. The range check above
  // must come first, since casting a negative or NaN value to size_t is undefined.
  const size_t column = static_cast<size_t>(x);
  const size_t row = static_cast<size_t>(y);
  return insideMask[row * static_cast<size_t>(maskWidth) + column] == 1;
}

// ---- lifecycle and drawing ----------------------------------------------------------------------

void TBrushPoly::FinishDrawing() {
  const QPointer<TBrushPoly> self(this);
  TObject3D::FinishDrawing();
  // Set after the base finish, which puts the mode back to 0, and before the signal, so that slots
  // find the cut pending.
  interactionMode = kModeSculptPending;
  emit sculptingFinish(static_cast<TObjectType>(type));
  // A slot of the signal may have deleted the brush.
  if (!self) return;
  UpdateMask();
  Refresh(nullptr, 0);
}

void TBrushPoly::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!canvas || !widget || !IsShownIn(widget)) return;
  if (TBitmap* bitmap = widget->GetBitmap()) bitmap->DrawPixmap(0, 0, *canvas);
}

// ---- mouse --------------------------------------------------------------------------------------

int TBrushPoly::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const Qt::MouseButtons buttons = event->buttons();
  if (!(buttons & Qt::LeftButton)) return 0;

  erase = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
  // Remembered so that a move event on the same pixel does not paint this dab again.
  lastFreehand[0] = event->pos().x();
  lastFreehand[1] = event->pos().y();
  // At least one pixel: a size of 0 or less from the tool box paints nothing useful.
  brushDiameter = std::max(1, PlannerServices().GetBrushSize());
  double pos[2];
  TakePressPosition(event, pos);

  // Checked before the canvas is made, so that it takes the size of the 3D view only.
  if (IsSculpting() && widget->GetImageType() != IMAGE_3D) return 0;
  // The bitmap's size is preferred because Draw copies the canvas onto that bitmap unscaled.
  const QSize size = widget->GetBitmap() ? widget->GetBitmap()->size() : widget->size();
  EnsureCanvas(size);

  switch (interactionMode) {
    case kModeDrawing:
      // The left button is already known to be down, so this branch runs when both are held.
      if (buttons & Qt::RightButton) {
        FinishDrawing();
        return 0;
      }
      Dab(pos[0], pos[1]);
      interactionMode = kModePlacing;
      RefreshIn(widget);
      return 1;
    case kModePlacing:
      Dab(pos[0], pos[1]);
      RefreshIn(widget);
      interactionMode = kModePlacing;
      return 1;
    case kModeSculptPending:
      // The brush stays in the pending mode here; the cut asks IsInside for the painted pixels.
      CutVolume();
      return 0;
    default:
      return 0;
  }
}

int TBrushPoly::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  // Read again on each move, so pressing or releasing Shift in the middle of a stroke switches
  // between painting and erasing.
  erase = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
  double pos[2];
  TakeMovePosition(event, pos);

  switch (interactionMode) {
    case kModePlacing: {
      ShowStatusText(kModePlacing);
      const QPoint at = event->pos();
      // Paints only while the left button is held and the pixel has changed; the move still counts
      // as handled when no dab is made.
      if ((event->buttons() & Qt::LeftButton) &&
          (at.x() != lastFreehand[0] || at.y() != lastFreehand[1])) {
        Dab(pos[0], pos[1]);
        RefreshIn(widget);
        lastFreehand[0] = at.x();
        lastFreehand[1] = at.y();
      }
      return 1;
    }
    case kModeSculptPending:
      ShowStatusText(kModeSculptPending);
      RefreshIn(widget);
      return 1;
    default:
      ShowStatusText(0);
      return 0;
  }
}

int TBrushPoly::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (widget) widget->releaseMouse();
  // Releasing the button does not end the painting: the mode stays as it is and the next press
  // adds more dabs.
  return interactionMode == kModePlacing || interactionMode == kModeSculptPending ? 1 : 0;
}
