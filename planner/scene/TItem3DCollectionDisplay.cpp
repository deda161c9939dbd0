// TItem3DCollection: the display operations on whole groups of items, and DrawAll, which draws
// every 3D item into one 2D view with the implants' slice cuts computed on worker threads.
//
// DrawAll's threads: the draw list is split into contiguous ranges, one per thread; a thread
// touches only the implants of its range (their meshes and cut caches) and reads the view, whose
// provider is brought up to date on the GUI thread first.  The filled cuts go into one image per
// thread, which the GUI thread composes onto the view's overlay afterwards: no two threads paint
// on the same image.

#include "TItem3DCollection.h"

#include "TExportGuide.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"

#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TNerve.h"
#include "TCurveVTK.h"
#include "TObject3DSelection.h"
#include "TPlannerServices.h"
#include "TPolyObjectVTK.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TThinslab.h"
#include "TModalRunner.h"
#include "TVLButton.h"
#include "TWidget2D.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include <vtkActor.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {

// Layout in which the 2D views show no 3D items.
constexpr int kLayoutWithoutItems = 13;
// Interaction mode of an implant that is still being placed (it draws its own preview).
constexpr int kModeBeingPlaced = 13;

// The first entry of thread `thread` of `threads` over `count` entries.  Every range ends where the
// next begins because both come from this one expression (single precision, as the partition has
// always been computed).
int RangeStart(int thread, int threads, int count) {
  const float share = static_cast<float>(thread) / static_cast<float>(threads);
  return static_cast<int>(std::floor(share * static_cast<float>(count)));
}

// What a DrawAll thread reads: the collection and, for the fill run, one image per thread.
struct DrawJob {
  TItem3DCollection* collection = nullptr;
  int count = 0;
  std::vector<QImage>* buffers = nullptr;
};

void SetRepresentation(TPolyObjectVTK* mesh, int representation) {
  if (mesh && mesh->GetActor()) mesh->GetActor()->GetProperty()->SetRepresentation(representation);
}

int TruncatedInt(double value) {
  if (!std::isfinite(value)) return 0;
  const double low = std::numeric_limits<int>::min();
  const double high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(value), low, high));
}

}  // namespace

// ---- visibility ----------------------------------------------------------------------------

void TItem3DCollection::SaveVisibility() {
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (item->IsDeleted()) continue;
    item->SetSavedVisibility(item->IsVisible());
    item->SetVisible(0);
  }
}

void TItem3DCollection::RestoreVisibility() {
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (!item->IsDeleted()) item->SetVisible(item->GetSavedVisibility());
  }
}

void TItem3DCollection::ShowImplantsOnly(bool visible, bool parts) {
  for (const auto& item : items) {
    TImplant* implant = AsRealImplant(item.get());
    if (!implant) continue;
    implant->SetVisible(visible ? 1 : 0);
    implant->SetScanAbutmentVisible(parts ? 1 : 0);
    implant->SetHealingCapVisible(parts ? 1 : 0);
    implant->SetCenterlineVisible(visible ? 1 : 0);
    implant->UpdateSleeve(0, 0);
    implant->UpdateGuidePart(0, 0, nullptr);
    implant->SetAbutmentVisible(0);
    implant->SetSecondaryAbutmentVisible(0);
  }
}

void TItem3DCollection::SetImplantsAndNervesVisible(bool visible) {
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    if (item->GetSubType() == _MESH_OBJECT) {
      item->SetVisible(visible ? 1 : 0);
      if (auto* model = dynamic_cast<TImplant*>(item.get())) model->ShowVertexColors(0);
    } else if (item->GetType() == _NERVE) {
      item->SetVisible(visible ? 1 : 0);
    }
  }
}

void TItem3DCollection::SetToothMarkersVisible(bool visible) {
  for (const auto& item : items) {
    if (item->GetType() == _TOOTH_MARKER) item->SetVisible(visible ? 1 : 0);
  }
}

void TItem3DCollection::SetToothMarkers(bool show) {
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant || implant->GetImplantType() != 0 || IsPin(implant)) continue;
    implant->SetToothMarker(show && !implant->IsDeleted() ? 1 : 0);
  }
}

void TItem3DCollection::SetModelColorMaps(bool on) {
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetSubType() != _MESH_OBJECT) continue;
    auto* model = dynamic_cast<TImplant*>(item.get());
    if (!model) continue;
    model->ShowVertexColors(on ? 1 : 0);
    // Without the colour map the model shows its own colour again.
    if (!on) model->SetColor(model->GetColor());
  }
}

// ---- parts of implants ---------------------------------------------------------------------

void TItem3DCollection::ShowSleeves(bool build) {
  for (const auto& item : items) {
    if (TImplant* implant = AsRealImplant(item.get())) implant->UpdateSleeve(build ? 1 : 0, 1);
  }
}

void TItem3DCollection::ShowGuideParts(bool build, bool second) {
  for (const auto& item : items) {
    if (TImplant* implant = AsRealImplant(item.get())) {
      implant->UpdateGuidePart(build ? 1 : 0, second ? 1 : 0, nullptr);
    }
  }
}

void TItem3DCollection::ShowModelTools(bool build, bool second) {
  for (const auto& item : items) {
    if (TImplant* implant = AsRealImplant(item.get())) {
      implant->UpdateModelTool(build ? 1 : 0, second ? 1 : 0);
    }
  }
}

// ---- enabling ------------------------------------------------------------------------------

void TItem3DCollection::EnableTeeth(bool on) {
  for (const auto& item : items) {
    if (item->GetType() == _TOOTH) {
      item->SetEnabled(on ? 1 : 0);
    } else if (on) {
      DeselectItem(item.get());
    }
  }
}

void TItem3DCollection::DisableTeeth() {
  for (const auto& item : items) {
    if (item->GetType() == _TOOTH) item->SetEnabled(0);
  }
  TPlannerServices& services = PlannerServices();
  services.Set3DToolMode(0);
  services.RefreshVisibleWindows();
  services.Draw(nullptr);
}

void TItem3DCollection::EnableImplantsOrPins(bool on, bool pins) {
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant) continue;
    const bool chosen = IsPin(implant) == pins;
    implant->SetEnabled(chosen && on ? 1 : 0);
  }
}

// ---- rendering of meshes -------------------------------------------------------------------

void TItem3DCollection::SetShadingMode(bool flat) {
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    if (item->GetType() != _IMPLANT && item->GetSubType() != _MESH_OBJECT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    TPolyObjectVTK* mesh = implant ? implant->GetImplantMesh() : nullptr;
    if (mesh && mesh->GetActor()) {
      mesh->GetActor()->GetProperty()->SetInterpolation(flat ? VTK_FLAT : VTK_GOURAUD);
    }
  }
}

void TItem3DCollection::SetWireframeMode(bool on) {
  const int representation = on ? VTK_WIREFRAME : VTK_SURFACE;
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    if (item->GetType() != _IMPLANT && item->GetSubType() != _MESH_OBJECT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant) continue;
    SetRepresentation(implant->GetImplantMesh(), representation);
    SetRepresentation(implant->GetGuideObject(), representation);
    SetRepresentation(implant->GetSleeveShapeObject(), representation);
  }
}

// ---- thin slabs ----------------------------------------------------------------------------

void TItem3DCollection::SetCPRThinSlab(int slabMode) {
  TPlannerServices& services = PlannerServices();
  if (slabMode == 1 || slabMode == 2) {
    auto* slab = dynamic_cast<TThinslab*>(AddObject(_THIN_SLAB, _LAYOUT_THIN_SLAB));
    if (slab) {
      slab->SetOwnerLayout(services.GetLayoutType());
      slab->ConnectToViews();
      TPresenterWindow* panoramic = services.GetPresenterWindow(CPR, 1);
      slab->AttachToView(panoramic ? panoramic->GetWidget2D() : nullptr);
      slab->SetEnabled(1);
      services.SetThinSlabDisplay(true);
      slab->SetSecondMode(slabMode == 2 ? 1 : 0);
    }
  } else if (slabMode == 0) {
    services.SetThinSlabDisplay(false);
    if (TObject3D* slab = FindItemOfKind(_THIN_SLAB, _LAYOUT_THIN_SLAB)) slab->SetEnabled(0);
  }
  services.ResetCameraClippingRange();
}

void TItem3DCollection::SetMPRThinSlabs(bool on) {
  TPlannerServices& services = PlannerServices();
  if (!on) {
    if (TObject3D* slab = FindItemOfKind(_THIN_SLAB, 0)) slab->SetEnabled(0);
    if (TObject3D* slab = FindItemOfKind(_THIN_SLAB, _SECOND_THIN_SLAB)) slab->SetEnabled(0);
    activeItem = nullptr;
    return;
  }
  auto* first = dynamic_cast<TThinslab*>(AddObject(_THIN_SLAB, 0));
  auto* second = dynamic_cast<TThinslab*>(AddObject(_THIN_SLAB, _SECOND_THIN_SLAB));
  // The second slab follows the first other plane window of the layout.
  TPresenterWindow* other = services.GetPresenterWindow(CORONAL, 1);
  if (!other) other = services.GetPresenterWindow(SAGITTAL, 1);
  TPresenterWindow* axial = services.GetPresenterWindow(AXIAL, 1);
  const std::pair<TThinslab*, TPresenterWindow*> slabs[2] = {{first, axial}, {second, other}};
  for (const auto& [slab, window] : slabs) {
    if (!slab) continue;
    slab->SetOwnerLayout(services.GetLayoutType());
    slab->ConnectToViews();
    slab->AttachToView(window ? window->GetWidget2D() : nullptr);
    slab->SetEnabled(1);
  }
}

// ---- nerves and implants -------------------------------------------------------------------

void TItem3DCollection::SetNerveStepDistance(int distance) {
  for (const auto& item : items) {
    if (auto* nerve = item->GetType() == _NERVE ? dynamic_cast<TNerve*>(item.get()) : nullptr) {
      nerve->SetStepDistance(distance);
    }
  }
}

void TItem3DCollection::SetNerveDiameter(double diameter) {
  for (const auto& item : items) {
    if (auto* nerve = item->GetType() == _NERVE ? dynamic_cast<TNerve*>(item.get()) : nullptr) {
      nerve->SetDiameterMm(diameter);
    }
  }
}

void TItem3DCollection::SetBoneAnalysis(bool on) {
  boneAnalysis = on ? 1 : 0;
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    if (auto* implant = dynamic_cast<TImplant*>(item.get())) {
      implant->CreateBoneDensitySectors(boneAnalysis);
      implant->UpdateBoneDensity();
    }
  }
}

void TItem3DCollection::UpdateBoneDensityParams() {
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    if (auto* implant = dynamic_cast<TImplant*>(item.get())) implant->UpdateBoneDensityParams();
  }
}

void TItem3DCollection::SetGenericImplantDiameter(double diameter) {
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (implant && implant->GetImplantType() == 0 && !IsPin(implant) &&
        implant->GetSTLFileName().isEmpty()) {
      implant->SetGenericDiameter(diameter);
    }
  }
}

void TItem3DCollection::ShiftImplants(const double offset[3]) {
  if (!offset) return;
  std::copy(offset, offset + 3, implantShift);
  for (const auto& item : items) {
    if (const TObject3D& object = *item; typeid(object) != typeid(TImplant)) continue;
    auto* implant = static_cast<TImplant*>(item.get());
    if (implant->GetInteractionMode() == kModeBeingPlaced) continue;
    double origin[3];
    implant->GetOrigin(origin);
    const double moved[3] = {origin[0] + offset[0], origin[1] + offset[1], origin[2] + offset[2]};
    implant->SetPosition(moved);
  }
}

void TItem3DCollection::GetImplantShift(double out[3]) const {
  std::copy(implantShift, implantShift + 3, out);
}

void TItem3DCollection::DropImplantScreenshots() {
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetType() != _IMPLANT) continue;
    if (auto* implant = dynamic_cast<TImplant*>(item.get())) implant->DropScreenshot();
  }
}

void TItem3DCollection::DropSliceCuts() {
  bool dropped = false;
  for (const auto& item : items) {
    const int type = item->GetType();
    if (type == _IMPLANT || type == _TOOTH || item->GetSubType() == _MESH_OBJECT) {
      if (auto* implant = dynamic_cast<TImplant*>(item.get())) {
        implant->DropSliceCaches();
        dropped = true;
      }
    } else if (type == _NERVE) {
      if (auto* nerve = dynamic_cast<TNerve*>(item.get())) {
        if (nerve->GetTube()) nerve->GetTube()->DropSliceCache();
        if (nerve->GetWarningTube()) nerve->GetWarningTube()->DropSliceCache();
      }
    }
  }
  // One render for all of them.
  if (dropped) PlannerServices().RequestRenderWindowRender();
}

void TItem3DCollection::SetNaviButtonsOption(int value) {
  for (const auto& item : items) {
    const int type = item->GetType();
    if (type != _IMPLANT && type != _SELECTION) continue;
    if (auto* item3D = dynamic_cast<TItem3D*>(item.get())) item3D->SetNaviButtonsOption(value);
  }
}

void TItem3DCollection::SetReportSettings(const double first[2], const double second[2],
                                          const double third[2], const double integers[2],
                                          const QString& text, const QColor& colour) {
  if (!first || !second || !third || !integers) return;
  reportSizes[0] = first[0];
  reportSizes[1] = first[1];
  // Truncated like a cast, but a value outside the integer range (or not a number) cannot make
  // the conversion undefined.
  reportIntegers[0] = TruncatedInt(integers[0]);
  reportIntegers[1] = TruncatedInt(integers[1]);
  reportText = text;
  reportColour = colour;
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    if (auto* implant = dynamic_cast<TImplant*>(item.get())) {
      implant->SetReportSettings(first, second, third, reportIntegers, text, colour);
    }
  }
}

bool TItem3DCollection::LessByNameNumber(const TObject3D* a, const TObject3D* b) {
  // A name that is not a number counts as 0.
  return a->GetName().toInt() < b->GetName().toInt();
}

bool TItem3DCollection::LessByName(const TObject3D* a, const TObject3D* b) {
  return a->GetName() < b->GetName();
}

int TItem3DCollection::AskGuideExportKind() {
  // The choice between the two guide exports: 1 milling (OBJ), 2 printing (STL), 0 none.
  TExportGuide question(PlannerServices().GetMainWindow());
  return question.Exec();
}

// ---- drawing -------------------------------------------------------------------------------

void TItem3DCollection::CutRange(int begin, int end) {
  for (int i = begin; i < end; ++i) drawList[static_cast<size_t>(i)]->ComputeSliceCuts(drawTarget);
}

void TItem3DCollection::FillRange(int begin, int end, QImage* buffer) {
  for (int i = begin; i < end; ++i) {
    drawList[static_cast<size_t>(i)]->FillSliceCuts(drawTarget, buffer);
  }
}

void TItem3DCollection::ComputePartSections(TWidget2D* view, int width, int height) {
  const TCutImageFrame frame = TPolyObjectVTK::GetCutImageFrame(view);
  struct SectionJob {
    std::vector<TImplant*>* list;
    const TCutImageFrame* frame;
    int width, height;
  } job{&drawList, &frame, width, height};
  const int count = static_cast<int>(drawList.size());
  if (count == 1) {
    drawList.front()->ComputePartSections(frame, width, height);
    return;
  }
  vtkNew<vtkMultiThreader> threader;
  threader->SetSingleMethod(
      [](void* arg) -> VTK_THREAD_RETURN_TYPE {
        auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
        auto* work = static_cast<SectionJob*>(info->UserData);
        const int n = info->NumberOfThreads;
        const int total = static_cast<int>(work->list->size());
        for (int i = RangeStart(info->ThreadID, n, total); i < RangeStart(info->ThreadID + 1, n, total); ++i)
          (*work->list)[static_cast<size_t>(i)]->ComputePartSections(*work->frame, work->width, work->height);
        return VTK_THREAD_RETURN_VALUE;
      },
      &job);
  threader->SingleMethodExecute();
  ++lastDrawThreadRuns;
}

void TItem3DCollection::DrawAll(TWidget2D* view) {
  if (!view) return;
  TPlannerServices& services = PlannerServices();
  lastDrawThreadRuns = 0;
  if (services.GetLayoutType() == kLayoutWithoutItems) return;
  drawTarget = view;
  drawList.clear();

  for (const auto& item : items) {
    if (const TObject3D& object = *item; typeid(object) != typeid(TImplant)) continue;
    auto* implant = static_cast<TImplant*>(item.get());
    if (implant->GetInteractionMode() == kModeBeingPlaced || !implant->IsVisible() ||
        !implant->GetImplantMesh()) {
      continue;
    }
    drawList.push_back(implant);
  }

  const int count = static_cast<int>(drawList.size());
  // The heaviest cuts start first, on the first and on the last thread.
  if (count > 2) {
    auto cells = [](TImplant* implant) { return implant->GetImplantMesh()->GetNumberOfCells(); };
    auto heaviest = [&cells](auto from, auto to) {
      return std::max_element(from, to, [&cells](TImplant* a, TImplant* b) {
        return cells(a) < cells(b);
      });
    };
    std::iter_swap(drawList.begin(), heaviest(drawList.begin(), drawList.end()));
    std::iter_swap(drawList.end() - 1, heaviest(drawList.begin() + 1, drawList.end()));
  }

  // The workers read the view's plane and image geometry and the meshes' worker copies: bring
  // them up to date here, so that the threads only read.
  if (T2DProvider* provider = view->GetProvider()) provider->SetProvider();
  for (TImplant* implant : drawList) {
    implant->GetImplantMesh()->PrepareSliceCut();
    for (int slot = 0; slot < TImplant::kPartCount; ++slot) {
      if (TPolyObjectVTK* part = implant->GetPart(slot)) part->PrepareSliceCut();
    }
  }

  DrawJob job;
  job.collection = this;
  job.count = count;
  if (count > 1) {
    vtkNew<vtkMultiThreader> threader;
    threader->SetSingleMethod(
        [](void* arg) -> VTK_THREAD_RETURN_TYPE {
          auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
          auto* work = static_cast<DrawJob*>(info->UserData);
          const int n = info->NumberOfThreads;
          work->collection->CutRange(RangeStart(info->ThreadID, n, work->count),
                                     RangeStart(info->ThreadID + 1, n, work->count));
          return VTK_THREAD_RETURN_VALUE;
        },
        &job);
    threader->SingleMethodExecute();
    ++lastDrawThreadRuns;
  } else if (count == 1) {
    CutRange(0, 1);
  }

  // The axial view outlines its implants itself, except in a slab, which shows them filled.
  const bool overlayPass = view->GetProviderImageType() != 0 || view->GetFilterMode() != FILTER_MPR;
  if (overlayPass && count > 0) {
    view->PrepareOverlayImage();
    QImage* overlay = view->GetOverlayImage();
    if (overlay) {
      if (count == 1) {
        FillRange(0, 1, overlay);
      } else {
        vtkNew<vtkMultiThreader> threader;
        const int threads = threader->GetNumberOfThreads();
        // One image per thread with work, made here; composed below in thread order.
        std::vector<QImage> buffers(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t) {
          if (RangeStart(t, threads, count) == RangeStart(t + 1, threads, count)) continue;
          QImage& buffer = buffers[static_cast<size_t>(t)];
          buffer = QImage(overlay->size(), QImage::Format_ARGB32);
          buffer.fill(0);
        }
        job.buffers = &buffers;
        threader->SetSingleMethod(
            [](void* arg) -> VTK_THREAD_RETURN_TYPE {
              auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
              auto* work = static_cast<DrawJob*>(info->UserData);
              const int n = info->NumberOfThreads;
              const int begin = RangeStart(info->ThreadID, n, work->count);
              const int end = RangeStart(info->ThreadID + 1, n, work->count);
              if (begin < end) {
                QImage* own = &(*work->buffers)[static_cast<size_t>(info->ThreadID)];
                work->collection->FillRange(begin, end, own);
              }
              return VTK_THREAD_RETURN_VALUE;
            },
            &job);
        threader->SingleMethodExecute();
        ++lastDrawThreadRuns;
        QPainter painter(overlay);
        for (const QImage& buffer : buffers) {
          if (!buffer.isNull()) painter.drawImage(0, 0, buffer);
        }
      }
      // A slab shows the implants' sections filled, stamped over the plane fills, in collection
      // order: the rasters are computed on the workers, one implant per work item, and painted
      // here once all have joined.  The panorama's sections follow its curved surface instead.
      if (view->GetFilterMode() != FILTER_MPR) {
        const bool panoramic = view->GetImageType() == CPR;
        if (!panoramic) ComputePartSections(view, overlay->width(), overlay->height());
        for (const auto& item : items) {
          auto* implant = dynamic_cast<TImplant*>(item.get());
          if (!implant || std::find(drawList.begin(), drawList.end(), implant) == drawList.end()) continue;
          if (panoramic) {
            implant->PaintSlabSections(view);
          } else {
            implant->PaintPartSections(view);
          }
        }
      }
      DrawOverlayOnSurface(view);
    }
    // The outlines go over the filled areas.
    for (const auto& item : items) {
      auto* implant = dynamic_cast<TImplant*>(item.get());
      if (implant && implant->GetInteractionMode() != kModeBeingPlaced && implant->IsVisible()) {
        implant->DrawSliceOutlines(view);
      }
    }
  } else {
    view->DropOverlayImage();
  }

  TObject3DCollection::DrawAll(view);

  // The pending implant stays in the view that took the first click (at the pointer's last place
  // there) until the second click or a cancel, whatever redraws the view meanwhile: the other
  // views of its pane show other sections, and the start is in the first view's pixels.
  if (mode == kModeImplant && placementPending && placementView == view) DrawPlacementGuide(view);
}

void TItem3DCollection::DrawOverlayOnSurface(TWidget2D* view) {
  QImage* overlay = view->GetOverlayImage();
  TBitmap* bitmap = view->GetBitmap();
  TPresenter2D* presenter = view->GetPresenter();
  if (!overlay || !bitmap || !presenter || !bitmap->Active()) return;
  // Overlay pixel (u, v) covers image [u - 0.5, u + 0.5), like the slice's pixels.
  const double corner[2] = {-0.5, -0.5};
  double topLeft[2];
  presenter->ImageToScreen(corner, topLeft);
  const double zoom = presenter->GetZoom();
  if (!(zoom > 0)) return;
  const QRectF target(topLeft[0], topLeft[1], overlay->width() / zoom, overlay->height() / zoom);
  bitmap->DrawImage(QRectF(overlay->rect()), target, *overlay);
  // The view paints its overlay image under its items at the start of every pass; what was
  // drawn here would show there once more, under the next frame's cuts, after the implants moved.
  overlay->fill(0);
}

void TItem3DCollection::DrawPlacementGuide(TWidget2D* view) {
  const QColor green(Qt::green);
  double mouse[2];
  GetPreviewPosition(mouse);
  const double* start = placementStart;
  // Everything is drawn in the view's pixels from the first click, as the implant will be placed:
  // the panorama's world-to-screen mapping does not return a point exactly where it was picked.
  for (int d = -4; d <= 4; d += 8) {
    view->DrawScreenLine(start[0] + d, start[1] - 4, start[0] + d, start[1] + 4, green, 2);
    view->DrawScreenLine(start[0] - 4, start[1] + d, start[0] + 4, start[1] + d, green, 2);
  }
  view->DrawScreenLine(start[0], start[1], mouse[0], mouse[1], green, 1);

  // The implant the second click makes: centred on the first click, its crown side pointing away
  // from the pointer (towards the first click), at the size of the last library choice.
  double u[2] = {start[0] - mouse[0], start[1] - mouse[1]};
  const double pixels = std::hypot(u[0], u[1]);
  double worldStart[3], worldEnd[3];
  view->ScreenToWorld(start[0], start[1], worldStart);
  view->ScreenToWorld(mouse[0], mouse[1], worldEnd);
  double along[3] = {worldStart[0] - worldEnd[0], worldStart[1] - worldEnd[1], worldStart[2] - worldEnd[2]};
  const double model = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
  if (pixels > 2 && model > 1e-9) {
    u[0] /= pixels;
    u[1] /= pixels;
    const double pixelsPerModel = pixels / model;
    double diameter = 4.0, length = 10.0;
    TImplant::ParseSizeName(ReadSettingString("Implant", "LastImplantSelected", QString()), diameter, length);
    if (!(diameter > 0) || !(length > 0)) {
      diameter = 4.0;
      length = 10.0;
    }
    const double halfLength = implantmath::MmToModel(length) / 2 * pixelsPerModel;
    const double radius = implantmath::MmToModel(diameter) / 2 * pixelsPerModel;
    const double v[2] = {-u[1], u[0]};
    const double signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    double corners[4][2];
    for (int c = 0; c < 4; ++c)
      for (int a = 0; a < 2; ++a) corners[c][a] = start[a] + signs[c][0] * halfLength * u[a] + signs[c][1] * radius * v[a];
    for (int c = 0; c < 4; ++c)
      view->DrawScreenLine(corners[c][0], corners[c][1], corners[(c + 1) % 4][0], corners[(c + 1) % 4][1], green, 2);
    // The crown end's arrow head.
    const double tip[2] = {start[0] + (halfLength + 8) * u[0], start[1] + (halfLength + 8) * u[1]};
    for (int side : {-1, 1})
      view->DrawScreenLine(tip[0], tip[1], tip[0] - 6 * u[0] + side * 4 * v[0], tip[1] - 6 * u[1] + side * 4 * v[1], green, 2);
  }
  // A short note at the pointer, kept inside the view (the slides are narrow); the status line
  // has the whole hint.
  const QString name = pendingIndex >= 0 && pendingIndex < pendingNames.size() ? pendingNames.at(pendingIndex) : QString();
  const QString note = (name.isEmpty() ? tr("Implant") : tr("Implant %1").arg(name)) + ": " + tr("click the apex side");
  const int noteWidth = QFontMetrics(view->GetFont()).horizontalAdvance(note);
  const int x = std::max(2, std::min(int(mouse[0]) + 12, view->width() - noteWidth - 4));
  const int y = std::min(int(mouse[1]) + 20, view->height() - 6);
  view->DrawTextAt(x, y, note, green);
}

QString TItem3DCollection::PlacementHint() const {
  const QString name = pendingIndex >= 0 && pendingIndex < pendingNames.size() ? pendingNames.at(pendingIndex) : QString();
  const QString implant = name.isEmpty() ? tr("Implant") : tr("Implant %1").arg(name);
  if (!placementPending) return implant + ": " + tr("click the centre of the implant (in the axial view one click places it)");
  return implant + ": " + tr("click towards the apex; the crown points back to the first click (right click cancels)");
}
