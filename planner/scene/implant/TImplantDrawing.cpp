// TImplant: the sections of the implant and its parts in the 2D views and the part picked in the
// 3D view.
//
// ComputeSliceCuts and FillSliceCuts run on the worker threads of the collection's DrawAll, one
// implant per thread at a time.  They read only this implant's meshes (whose cuts work on their
// own copies of mesh and placement) and plain fields (colours, flags), and the view only through
// its const plane getters and FillCut's const mapping; nothing writes these while DrawAll blocks
// the GUI thread.  DrawSliceOutlines and PaintSlabSections run on the GUI thread: the sections
// of a slab or panoramic view come from each mesh's own section cache, which is not shared.

#include "TImplant.h"

#include "TCurveVTK.h"
#include "TFilterMode.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TWidget2D.h"

#include <vtkActor.h>

#include <algorithm>

namespace {

// Alpha of the filled sections, so that the slice stays readable under them.
constexpr int kFillAlpha = 96;

}  // namespace

// The colour and draw condition of each section, in drawing order (the implant body last).
struct TImplant::SectionEntry {
  TPolyObjectVTK* mesh;
  QColor colour;
};

std::vector<TImplant::SectionEntry> TImplant::SectionEntries() const {
  QColor outline = color;
  QColor abutment = partColours[kAbutment];
  if (!selected) {
    outline.setAlpha(static_cast<int>(outline.alpha() / 1.5));
    abutment.setAlpha(static_cast<int>(abutment.alpha() / 1.5));
  }
  std::vector<SectionEntry> entries;
  for (int slot = 0; slot < kPartCount; ++slot) {
    TPolyObjectVTK* part = parts[slot].get();
    if (!part || slot == kSleeve) continue;  // the sleeve itself shows as its shape
    // The guide part and the model tool show whether or not they are visible in 3D.
    const bool always = slot == kGuide || slot == kModelTool;
    if (!always && !part->IsVisible()) continue;
    QColor colour = slot == kAbutment ? abutment : partColours[slot];
    if (!colour.isValid()) colour = part->GetColor();
    entries.push_back({part, colour});
  }
  if (body) entries.push_back({body.get(), outline});
  return entries;
}

void TImplant::ComputeSliceCuts(TWidget2D* view) {
  // A panorama or slab shows the sections of its own (DrawSliceOutlines), not a plane cut.
  if (!view || TPolyObjectVTK::NeedsViewSection(view)) return;
  double origin[3], normal[3];
  view->GetOrigin(origin);
  view->GetNormal(normal);
  ComputeSliceCuts(origin, normal);
}

void TImplant::ComputeSliceCuts(const double origin[3], const double normal[3]) {
  if (body) body->ComputeSliceCut(origin, normal);
  for (auto& part : parts) {
    if (part) part->ComputeSliceCut(origin, normal);
  }
}

void TImplant::FillSliceCuts(TWidget2D* view, QImage* overlay) {
  if (!view || !overlay || !visible || TPolyObjectVTK::NeedsViewSection(view)) return;
  for (const SectionEntry& entry : SectionEntries()) {
    QColor colour = entry.colour;
    colour.setAlpha(std::min(colour.alpha(), kFillAlpha));
    entry.mesh->FillCut(view, overlay, colour);
  }
}

std::vector<TImplant::SectionEntry> TImplant::SlabSectionEntries() const {
  // The parts that show filled in a slab, in painting order: the body last, so it wins where
  // its section overlaps a part's.  The sleeve shape and the safety zone are only outlined; the
  // healing cap, analogue, scan parts, guide part and model tool show even when hidden in 3D.
  static constexpr PartSlot kOrder[] = {kAbutment, kHealingCap, kAnalog, kScanAbutment, kSecondaryAbutment,
                                        kSleeve,   kGuide,      kModelTool};
  std::vector<SectionEntry> entries;
  for (PartSlot slot : kOrder) {
    TPolyObjectVTK* part = parts[slot].get();
    if (!part) continue;
    if ((slot == kAbutment || slot == kSleeve) && !part->IsVisible()) continue;
    QColor colour = partColours[slot].isValid() ? partColours[slot] : part->GetColor();
    colour.setAlpha(255);
    entries.push_back({part, colour});
  }
  if (body) {
    QColor colour = color;
    colour.setAlpha(255);
    entries.push_back({body.get(), colour});
  }
  return entries;
}

void TImplant::PaintSlabSections(TWidget2D* view) {
  if (!view || !visible || view->GetFilterMode() == FILTER_MPR) return;
  for (const SectionEntry& entry : SlabSectionEntries()) {
    if (entry.mesh->BuildSliceMask(view, 1)) entry.mesh->ApplySliceMask(view, entry.colour);
    entry.mesh->ReleaseSliceMask();  // a view-sized grid per part: not kept between redraws
  }
}

void TImplant::DrawSliceOutlines(TWidget2D* view) {
  if (!view || !visible) return;
  // Selected implants and pins draw width 3, selected surface objects of kind 8 width 2.
  const int penWidth = selected && (type == _TOOTH || subType != _MESH_OBJECT) ? 3 : 2;
  for (const SectionEntry& entry : SectionEntries()) entry.mesh->DrawViewCut(view, entry.colour, penWidth);
}

void TImplant::Draw(TWidget2D* widget, TPresenterWindow*) {
  DrawBoneDensity(widget);  // every view but the panoramic one, under the outlines
  // Other views, and an axial slab, get their outlines from the collection's overlay pass.
  if (widget && visible && body && widget->GetProviderImageType() == 0 && widget->GetFilterMode() == FILTER_MPR &&
      interactionMode != kModePlacing) {
    ComputeSliceCuts(widget);  // cached by the collection's pass for this plane
    DrawSliceOutlines(widget);
  }
  DrawSender(widget);
}

void TImplant::DropSliceCaches() {
  if (body) body->DropSliceCache();
  for (auto& part : parts) {
    if (part) part->DropSliceCache();
  }
  RequestRender();
}

int TImplant::FindPart(vtkActor* actor) {
  if (!body || !actor) return kPickNone;
  if (body->GetActor() == actor) return kPickBody;
  for (const auto& tube : centerlines) {
    if (tube && tube->GetActor() == actor) return kPickCenterline;
  }
  const auto owns = [actor](const std::unique_ptr<TPolyObjectVTK>& part) {
    return part && part->GetActor() == actor;
  };
  if (owns(parts[kAbutment])) return kPickAbutment;
  if (owns(parts[kScanAbutment])) return kPickScanAbutment;
  if (owns(parts[kSleeve]) || owns(parts[kSleeveShape])) return kPickSleeve;
  if (owns(parts[kSafetyZone])) return kPickSafetyZone;
  if (owns(parts[kSecondaryAbutment])) return kPickSecondaryAbutment;
  if (owns(parts[kHealingCap])) return kPickHealingCap;
  return kPickNone;
}
