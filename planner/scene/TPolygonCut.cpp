// TPolygon::CutVolume: the sculpting cut of the planner's volume under the selected area of the
// 3D view, as one undo step of the main window (the cut itself is SculptCut).

#include "TPolygon.h"

#include "ErrorReporting.h"
#include "PlannerGlobals.h"
#include "SculptCut.h"
#include "T3DEngine.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TRenderWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

#include <exception>

namespace {

// The wait cursor as the only override cursor while the cut runs, and no override cursor after.
class WaitCursor {
 public:
  WaitCursor() : active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (!active) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~WaitCursor() {
    if (active) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  const bool active;
};

// The volume display follows the voxels only while the 3D engine renders the volume.
bool VolumeRenderingShown() { return x3DEngineGlobal && x3DEngineGlobal->HasVolumeInput(); }

}  // namespace

void TPolygon::CutVolume() {
  // Finishing may hand the item to slots that delete it.
  const QPointer<TPolygon> self(this);
  FinishDrawing();
  if (!self) return;

  const WaitCursor wait;
  TRawData* volume = xRawDataGlobal;
  if (!volume) return;
  TPlannerServices& services = PlannerServices();
  const int undoIndex = services.StartUndoOperation(volume, tr("Sculpting"), 0);
  try {
    if (TRenderWindow* view = services.GetRenderWindow()) {
      // IsInside only reads the outline (or the brush mask), which stays as it is while the
      // workers run.
      const SculptCutResult result =
          SculptCut(*volume, *view, [this](int x, int y) { return IsInside(x, y); });
      if (result != SculptCutResult::kNoMask && VolumeRenderingShown()) view->UpdateVolume(0);
    }
  } catch (const std::exception& e) {
    CatchException(tr("Sculpting error - CutPolygon!"), &e);
  } catch (...) {
    CatchException(tr("Sculpting error - CutPolygon!"));
  }
  services.EndUndoOperation(undoIndex, 0);
}
