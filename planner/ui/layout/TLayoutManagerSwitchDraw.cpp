// The quick redraw of the layout manager: after a change that only affects the slices (surface
// threshold, implant angles, the panoramic panel collapsed) the 2D views are drawn while the 3D
// render windows let their render requests pass, so the volume is not ray cast again.
#include "TLayoutManager.h"

#include "TImageType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "xKelmoCAD.h"

#include <utility>
#include <vector>

namespace {

TRenderWindow* RenderWindowOf(TPresenterWindow* window) {
  auto* window3D = qobject_cast<TPresenterWindow3D*>(window);
  return window3D ? window3D->GetPresenter3D() : nullptr;
}

// Clears the render-update flag of the windows for its lifetime, then gives each its own value
// back (also when the drawing throws).
class TRenderUpdatePause {
 public:
  explicit TRenderUpdatePause(const std::vector<TRenderWindow*>& windows) {
    for (TRenderWindow* window : windows) {
      if (!window) continue;
      held.emplace_back(window, window->GetRenderUpdate());
      window->SetRenderUpdate(0);
    }
  }
  ~TRenderUpdatePause() {
    for (const auto& [window, value] : held) window->SetRenderUpdate(value);
  }
  TRenderUpdatePause(const TRenderUpdatePause&) = delete;
  TRenderUpdatePause& operator=(const TRenderUpdatePause&) = delete;

 private:
  std::vector<std::pair<TRenderWindow*, int>> held;
};

}  // namespace

void TLayoutManager::QuickDraw(TWidget2D* view) {
  std::vector<TRenderWindow*> windows;
  // The CAD module renders its own views; the flag stays as it is while the module exists.
  if (!xKelmoCAD::Instance().RunsGuideTools()) {
    windows.push_back(RenderWindowOf(GetPresenterWindow(IMAGE_3D, true)));
    TRenderWindow* tmj = RenderWindowOf(GetLayoutWindow(3));
    if (tmj != windows.front()) windows.push_back(tmj);
  }
  const TRenderUpdatePause pause(windows);
  Draw(view);
}
