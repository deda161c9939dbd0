// TImplant: the filled sections of the implant and its parts in views that render a slab.
//
// ComputePartSections runs on the collection's worker threads, one implant per thread: it reads
// only this implant's meshes (each cuts its own worker copy, brought up to date on the GUI
// thread by PrepareSliceCut) and plain fields, and writes only this implant's rasters.  The
// frame overload is the one the workers call; the view's frame is taken on the GUI thread.

#include "TImplant.h"

#include "TImplantVTK.h"
#include "TPolyObjectVTK.h"
#include "TPresenter2D.h"
#include "TSectionRaster.h"
#include "TWidget2D.h"

#include <QImage>

struct TImplant::PartSections {
  struct Entry {
    TPolyObjectVTK* mesh = nullptr;
    int slot = -1;  // -1 for the implant mesh
    TSectionRaster raster;
  };
  std::vector<Entry> entries;
};

bool TImplant::IsAbutmentShown() const {
  const TPolyObjectVTK* abutment = parts[kAbutment].get();
  if (!abutment || !abutment->IsVisible()) return false;
  return !partFiles[kAbutment].isEmpty() || abutmentHeight != 0;
}

void TImplant::ComputePartSections(TWidget2D* view) {
  if (!view) return;
  const QImage* overlay = view->GetOverlayImage();
  int width = 0, height = 0;
  if (overlay) {
    width = overlay->width();
    height = overlay->height();
  }
  ComputePartSections(TPolyObjectVTK::GetCutImageFrame(view), width, height);
}

void TImplant::ComputePartSections(const TCutImageFrame& frame, int width, int height) {
  if (!partSections) partSections = std::make_shared<PartSections>();
  std::vector<PartSections::Entry>& entries = partSections->entries;
  entries.clear();
  if (!body) return;
  // Painting order: later entries paint over earlier ones.  The sleeve shape and the safety zone
  // are the guide's cutting tool and a warning margin, not material: they take no part.  The
  // healing cap, analogue, scan parts, guide part and model tool show even when hidden in 3D.
  static constexpr PartSlot kOrder[] = {kAbutment, kHealingCap, kAnalog, kScanAbutment,
                                        kSecondaryAbutment, kSleeve, kGuide, kModelTool};
  auto add = [&entries, &frame, width, height](TPolyObjectVTK* mesh, int slot) {
    entries.push_back({mesh, slot, {}});
    mesh->ComputeSliceCut(frame.planeOrigin, frame.planeNormal);
    entries.back().raster.Fill(mesh->GetSliceCut(), frame, width, height);
  };
  for (PartSlot slot : kOrder) {
    TPolyObjectVTK* part = parts[slot].get();
    if (!part) continue;
    if (slot == kAbutment && !IsAbutmentShown()) continue;
    if (slot == kSleeve && !part->IsVisible()) continue;
    add(part, slot);
  }
  add(body.get(), -1);
}

void TImplant::PaintPartSections(TWidget2D* view) {
  if (!view || !partSections) return;
  QImage* overlay = view->GetOverlayImage();
  if (!overlay) return;
  // The colours are read here, on the GUI thread, from the meshes as they are shown.
  for (const PartSections::Entry& entry : partSections->entries) {
    // A part rebuilt since the computation is not the mesh the raster was made of.
    const TPolyObjectVTK* now = entry.slot < 0 ? body.get() : parts[static_cast<size_t>(entry.slot)].get();
    if (now != entry.mesh) continue;
    QColor colour = entry.mesh->GetColor();
    if (entry.slot == kAbutment && partColours[kAbutment].isValid()) colour = partColours[kAbutment];
    colour.setAlpha(255);
    entry.raster.Paint(overlay, colour);
  }
}

const TSectionRaster* TImplant::GetPartSection(const TPolyObjectVTK* mesh) const {
  if (!partSections || !mesh) return nullptr;
  for (const PartSections::Entry& entry : partSections->entries) {
    if (entry.mesh == mesh) return &entry.raster;
  }
  return nullptr;
}
