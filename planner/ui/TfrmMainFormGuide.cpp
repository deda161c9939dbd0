// The main window's side of the surgical-guide generation: the generate command with its stored
// lengths, the guide step's Apply from the drawn region, and the per-implant sleeve supports and sleeve openings written into the shell.

#include "BusyCursor.h"
#include "ConfirmDialog.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TGuideVTK.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPresenter3D.h"
#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"
#include "TSimpleLogger.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"

#include <QMessageBox>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A guide part in the shell's object space: its outer end (the end of its cylinder opposite to
// its axis direction), its unit axis, its height and radius.
struct GuidePartFrame {
  double end[3];
  double axis[3];
  double height;
  double radius;
};

bool FrameOf(TGuideVTK* part, TPolyObjectVTK* shell, GuidePartFrame& frame) {
  double endWorld[4], axisWorld[4];
  if (!part->GetSupport(endWorld, axisWorld, frame.height, frame.radius)) return false;
  endWorld[3] = 1;
  axisWorld[3] = 0;
  // Into the shell's object space (point and vector).
  vtkNew<vtkMatrix4x4> toShell;
  vtkMatrix4x4::Invert(shell->GetActor()->GetMatrix(), toShell);
  double end[4], axis[4];
  toShell->MultiplyPoint(endWorld, end);
  toShell->MultiplyPoint(axisWorld, axis);
  const double axisLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (!(axisLength > 0) || !std::isfinite(axisLength)) return false;
  for (int i = 0; i < 3; ++i) {
    frame.end[i] = end[i];
    frame.axis[i] = axis[i] / axisLength;
  }
  return true;
}

// Calls `visit` with every implant not deleted that has a guide part, its part's frame in the
// shell's space.
void ForEachGuidePart(TItem3DCollection* items, TPolyObjectVTK* shell,
                      const std::function<void(TImplant*, TGuideVTK*, GuidePartFrame&)>& visit) {
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (!implant || implant->IsDeleted()) continue;
    auto* part = dynamic_cast<TGuideVTK*>(implant->GetGuideObject());
    GuidePartFrame frame;
    if (!part || !FrameOf(part, shell, frame)) continue;
    visit(implant, part, frame);
  }
}

}  // namespace

void TfrmMainForm::MergeGuides(TPolyObjectVTK* shell) {
  TItem3DCollection* items = tItem3DCollection.get();
  if (!items || !shell) return;
  items->ShowGuideParts(true, false);
  if (TRenderWindow* view = GetRenderWindow()) view->Render();
  ForEachGuidePart(items, shell, [shell](TImplant* implant, TGuideVTK* part, GuidePartFrame& frame) {
    shell->AddSleeveSupport(frame.end, frame.axis, 2 * frame.height, frame.radius,
                            implant->IsFixationPin() ? 1 : 0);
    part->SetShellEndPoint(frame.end);
  });
}

void TfrmMainForm::ExtrudeGuideTops(TPolyObjectVTK* shell) {
  TItem3DCollection* items = tItem3DCollection.get();
  if (!items || !shell) return;
  items->ShowGuideParts(true, false);
  if (TRenderWindow* view = GetRenderWindow()) view->Render();
  ForEachGuidePart(items, shell, [shell](TImplant*, TGuideVTK*, GuidePartFrame& frame) {
    shell->CutCylinder(frame.end, frame.axis, 1.15 * frame.radius);
  });
  items->ShowGuideParts(false, false);
  if (TRenderWindow* view = GetRenderWindow()) view->Render();
}

bool TfrmMainForm::GenerateGuide(TPolyObjectVTK* scan, double offsetMm, double occlusionMm, double perimeterMm) {
  if (!scan) {
    vl::ShowOkMessage(vl::MessageKind::Warning, "Surgical Guide", "Select the scan to build the guide on.");
    return false;
  }
  if (!scan->GenerateOffsetSurface(MmToModel(offsetMm), MmToModel(occlusionMm), MmToModel(perimeterMm)))
    return false;
  WriteSettingDouble("MainSettings", "Guide_Offset", offsetMm);
  WriteSettingDouble("MainSettings", "Guide_Perimeter", perimeterMm);
  WriteSettingDouble("MainSettings", "Guide_Occlusion", occlusionMm);
  return true;
}

bool TfrmMainForm::GenerateGuide(double offsetMm, double occlusionMm, double perimeterMm) {
  TPolyObjectVTK* scan = GetShellVolumeObject();
  if (!scan && tItem3DCollection) {
    auto* selected = dynamic_cast<TImplant*>(tItem3DCollection->FindSelectedItem(0, 0));
    // A placed mesh (a scan), not a planned implant.
    if (selected && selected->GetImplantType() != 0) scan = selected->GetImplantMesh();
  }
  return GenerateGuide(scan, offsetMm, occlusionMm, perimeterMm);
}

void TfrmMainForm::GenerateGuide() {
  GlobalLog(QStringLiteral("GenerateGuide BEGIN"));
  if (FindObjectMesh(QStringLiteral("Surgical Guide"))) {
    const int answer = ShowConfirmDialog(nullptr, QStringLiteral("Warning"),
                                         QStringLiteral("Surgical Guide already exists! Do you want to delete the old one?"),
                                         QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    OffsetCancelSlot();
  }
  const double occlusion = GuideOcclusionMm();
  const double offset = GuideOffsetMm();
  const double perimeter = GuidePerimeterMm();
  BusyCursor busy;
  // The cut says itself why it refused (too few points, another scan's points, no region).
  if (CutSelectedRegion(occlusion, offset) == 0) return;
  if (surgicalGuideForm) surgicalGuideForm->modelBiteSelectBiteMargin->setChecked(false);
  GlobalLog(QStringLiteral("GenerateGuide GenerateOffsetSurface"));
  GlobalLog(QStringLiteral("GenerateGuide GenerateOffsetSurface 0 %1").arg(occlusion, 0, 'g', 6));
  GlobalLog(QStringLiteral("GenerateGuide GenerateOffsetSurface 1 %1").arg(MmToModel(occlusion), 0, 'g', 6));
  // The guide stands on the scan the region was cut from.
  if (!GenerateGuide(GetLastRegionScan(), offset, occlusion, perimeter)) return;
  if (presenter3D_) presenter3D_->RequestRender(1);
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(true);
  if (surgicalGuideForm) {
    surgicalGuideForm->modelBitesplintApplyBtn->setEnabled(false);
    surgicalGuideForm->modelBitesplintCancelBtn->setEnabled(true);
  }
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(true);
  OnChangeItemCount(0);
  GlobalLog(QStringLiteral("GenerateGuide Finished"));
}
