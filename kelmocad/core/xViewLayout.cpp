/*
 * Keeps the view frames in a map by id and turns a layout type into visible frames with pixel
 * rectangles. SetLayoutType stores the type, swaps the visible frames, arranges them, renders on
 * request and then tells the input mode's listeners; SetViewport and SetFreeArea store their
 * rectangle and only arrange again. Arrange takes the rectangles from the static Arrangement
 * function, which touches no widget, and ends by shifting the 3D camera's window centre.
 */
#include "xViewLayout.h"

#include "x3DViewWidget.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xFrameWidget.h"
#include "xInputMode.h"
#include "xWidget.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

struct Span {
  int from;
  int to;
};

}  // namespace

xViewLayout::xViewLayout(int type, QWidget* parent) : layoutType(type) {
  for (int id : {0, 5, 1, 2, 3}) CreateView(id, parent);
  for (auto& entry : frames) entry.second->hide();
}

xViewLayout::~xViewLayout() { frames.clear(); }

xFrameWidget* xViewLayout::CreateView(int id, QWidget* parent) {
  // The old frame is destroyed before the new one is built, so pointers to it are dead afterwards.
  // The new frame gets its place at the next Arrange.
  frames.erase(id);
  auto frame = std::make_unique<xFrameWidget>(id, parent);
  xFrameWidget* made = frame.get();
  frames[id] = std::move(frame);
  return made;
}

void xViewLayout::RemoveView(int id) { frames.erase(id); }

xFrameWidget* xViewLayout::FindFrame(int id) const {
  const auto it = frames.find(id);
  return it == frames.end() ? nullptr : it->second.get();
}

xViewWidget* xViewLayout::GetView(int id) const {
  const xFrameWidget* frame = FindFrame(id);
  return frame ? frame->GetView() : nullptr;
}

x3DViewWidget* xViewLayout::Get3DView() const { return dynamic_cast<x3DViewWidget*>(GetView(0)); }

vtkRenderer* xViewLayout::FindRendererOfProp(vtkProp* prop) const {
  for (const auto& entry : frames)
    if (vtkRenderer* renderer = entry.second->FindRendererOfProp(prop)) return renderer;
  return nullptr;
}

bool xViewLayout::RemovePropFromAllViews(vtkProp* prop) {
  bool any = false;
  // The removal stands left of the ||, so it runs for every frame even after one held the prop.
  for (const auto& entry : frames) any = entry.second->RemovePropOfView(prop) || any;
  if (xInputMode* mode = GetInputMode())
    if (xWidget* pick = mode->GetPickWidget()) pick->RemoveFromPickList(prop);
  return any;
}

template <class F>
void xViewLayout::ForViews(xViewWidget* only, F&& apply) {
  // A given view is used without a check that it belongs to this layout; null means the view of
  // every frame that has one.
  if (only) {
    apply(only);
    return;
  }
  for (const auto& entry : frames)
    if (xViewWidget* view = entry.second->GetView()) apply(view);
}

void xViewLayout::SetViewsLocked(bool locked, xViewWidget* view) {
  ForViews(view, [locked](xViewWidget* v) { v->setEnabled(!locked); });
}

void xViewLayout::RenderViews(xViewWidget* view) {
  ForViews(view, [](xViewWidget* v) { v->RenderView(); });
}

void xViewLayout::UpdateViews(bool resetCamera, xViewWidget* view) {
  ForViews(view, [resetCamera](xViewWidget* v) { v->UpdateView(resetCamera); });
}

void xViewLayout::SetViewsUpdatesEnabled(bool on) {
  ForViews(nullptr, [on](xViewWidget* v) { v->setUpdatesEnabled(on); });
}

void xViewLayout::SetLayoutType(int type, bool render, IxViewLayoutChangeEvent* sender) {
  const int old = layoutType;
  layoutType = type;
  // Frames are shown before the rendering below because xViewWidget::RenderView skips invisible
  // views.
  ShowLayoutViews();
  Arrange();
  if (render) RenderViews(nullptr);
  // Every listener but the sender hears of it.
  if (xInputMode* mode = GetInputMode()) mode->FireLayoutChangedToOthers(sender, type, old);
}

void xViewLayout::SetViewport(int x, int y, int width, int height) {
  viewport = QRect(QPoint(x, y), QPoint(x + width - 1, y + height - 1));
  Arrange();
}

QRect xViewLayout::GetViewport() const { return viewport ? *viewport : QRect(); }

void xViewLayout::SetFreeArea(const QRect& area) {
  freeArea = area.isValid() ? area : QRect();
  Arrange();
}

QRect xViewLayout::ArrangementArea(int type, const QRect& viewport, const QRect& area) {
  if (type == 0 || area.isEmpty()) return viewport;
  const QRect inside = viewport & area;
  return inside.isEmpty() ? viewport : inside;
}

void xViewLayout::ShowLayoutViews() {
  for (auto& entry : frames) entry.second->hide();
  for (int id : GetLayoutViews(layoutType))
    if (xFrameWidget* frame = FindFrame(id)) frame->show();
}

std::vector<int> xViewLayout::GetLayoutViews(int type) {
  switch (type) {
    // Types 0 to 4 must name a view, since Arrangement calls front() on their list.
    case 0: return {0};
    case 1: return {2};
    case 2: return {1};
    case 3: return {3};
    case 4: return {5};
    case 5: return {0, 3, 2, 1};
    case 6: return {0, 1, 2, 3};
    case 7: return {0, 5, 3, 2, 1};
    case 8: return {1, 2, 3};
    case 9: return {0, 3, 2, 1};
    case 10: return {0, 3, 2};
    case 11: return {0, 2, 5};
    default: return {};
  }
}

// Types 9 and 10 count although their view lists lack id 5, so the answer cannot be derived from
// GetLayoutViews.
bool xViewLayout::IsCurveLayout(int type) { return type == 4 || type == 7 || type == 9 || type == 10 || type == 11; }

std::map<int, QRect> xViewLayout::Arrangement(int type, const QRect& r, int g) {
  const int L = r.left(), T = r.top(), W = r.width(), H = r.height();
  // The left column gives up 2 * g pixels as the gap: L = 0, W = 900 and g = 2 give leftHalf 0 to
  // 445 and rightHalf 450 to 899. Both halves derive from W / 2, so an odd W leaves its last
  // column unused.
  const Span fullC{L, L + W - 1}, leftHalf{L, L + W / 2 - 2 * g - 1}, rightHalf{L + W / 2, L + 2 * (W / 2) - 1},
      leftTwoThirds{L, L + (2 * W) / 3 - 2 * g - 1}, rightThird{L + (2 * W) / 3, L + (2 * W) / 3 + W / 3 - 1};
  // The two half rows each give up g at the line between them: T = 0, H = 600 and g = 2 give 1 to
  // 298 and 303 to 600.
  const Span fullR{T + 1, T + H}, upperHalf{T + 1, T + H / 2 - g}, lowerHalf{T + H / 2 + g + 1, T + 2 * (H / 2)},
      firstThird{T + 1, T + H / 3 - g}, secondThird{T + H / 3 + g + 1, T + 2 * (H / 3)},
      thirdThird{T + (2 * H) / 3 + g + 1, T + (2 * H) / 3 + H / 3}, upperTwoThirds{T + 1, T + (2 * H) / 3 - g};
  const auto rect = [](Span c, Span row) { return QRect(QPoint(c.from, row.from), QPoint(c.to, row.to)); };
  switch (type) {
    case 0: case 1: case 2: case 3: case 4:
      return {{GetLayoutViews(type).front(), rect(fullC, fullR)}};
    case 5:
      return {{0, rect(leftHalf, fullR)}, {3, rect(rightHalf, firstThird)}, {2, rect(rightHalf, secondThird)},
              {1, rect(rightHalf, thirdThird)}};
    case 6:
      return {{0, rect(leftHalf, upperHalf)}, {2, rect(rightHalf, upperHalf)}, {3, rect(leftHalf, lowerHalf)},
              {1, rect(rightHalf, lowerHalf)}};
    case 7:
      return {{0, rect(leftTwoThirds, upperTwoThirds)}, {5, rect(leftTwoThirds, thirdThird)},
              {2, rect(rightThird, firstThird)}, {1, rect(rightThird, secondThird)}, {3, rect(rightThird, thirdThird)}};
    case 8:
      return {{3, rect(leftHalf, fullR)}, {2, rect(rightHalf, upperHalf)}, {1, rect(rightHalf, lowerHalf)}};
    case 9:
      return {{0, rect(leftTwoThirds, fullR)}, {2, rect(rightThird, firstThird)}, {1, rect(rightThird, secondThird)},
              {3, rect(rightThird, thirdThird)}};
    case 10:
      return {{0, rect(leftTwoThirds, fullR)}, {2, rect(rightThird, upperHalf)}, {3, rect(rightThird, lowerHalf)}};
    case 11:
      return {{0, rect(leftHalf, upperHalf)}, {2, rect(rightHalf, upperHalf)}, {5, rect(fullC, lowerHalf)}};
    default:
      return {};
  }
}

void xViewLayout::Arrange() {
  // Nothing to arrange in before the first viewport.
  if (viewport) {
    const QRect area = ArrangementArea(layoutType, *viewport, freeArea);
    // Only frames of the current type get a new geometry; the others keep their old one.
    for (const auto& placed : Arrangement(layoutType, area, GetCADDefaults()->GetViewSpacing()))
      if (xFrameWidget* frame = FindFrame(placed.first)) frame->setGeometry(placed.second);
  }
  CentreSceneInFreeArea();
}

void xViewLayout::CentreSceneInFreeArea() {
  xFrameWidget* frame = FindFrame(0);
  x3DViewWidget* view = Get3DView();
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  // Get3DView looks up the same id 0, so a camera here means that frame is not null either.
  if (freeArea.isEmpty() || !camera) return;
  // The free area is in the coordinates of the widget the frames lie on (a frame standing alone
  // counts as that widget itself).
  const QWidget* host = frame->parentWidget() ? frame->parentWidget() : frame;
  // With the view 300 pixels right of the host's origin, mapFrom gives x = -300, and a free area
  // starting at 300 starts at 0 in the view.
  QRect local = freeArea.translated(view->mapFrom(host, QPoint(0, 0))) & view->rect();
  if (local.isEmpty()) local = view->rect();
  // In the widget's own (logical) pixels, as the rectangles are.
  const double w = view->width() > 0 ? view->width() : 1.0, h = view->height() > 0 ? view->height() : 1.0;
  // QRectF halves exactly: a whole view 800 wide has its centre at 400 and gets no shift, where
  // QRect's integer centre would be 399.
  const QPointF centre = QRectF(local).center();
  // The window centre counts y upwards and Qt downwards, hence the opposite signs. A free part
  // over x 200 to 999 of a view 1000 wide is centred at 600, which gives -0.2 and moves the scene
  // right by a tenth of the width.
  camera->SetWindowCenter(-2.0 * (centre.x() / w - 0.5), 2.0 * (centre.y() / h - 0.5));
}
