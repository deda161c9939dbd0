// The main window's guide region cut: the 3D view's selection points (or the last region of the
// same scan, kept in the settings) become the guide footprint and border objects of the scan.

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TSimpleLogger.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"

#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QSettings>

#include <vtkPolyData.h>

#include <vector>

namespace {

// The name of the planning item whose mesh this is; empty for a mesh of no item.
QString ItemNameOf(TItem3DCollection* items, TPolyObjectVTK* mesh) {
  if (!items || !mesh) return QString();
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* item = dynamic_cast<TImplant*>(items->GetItem(i));
    if (item && !item->IsDeleted() && static_cast<TPolyObjectVTK*>(item->GetImplantMesh()) == mesh) return item->GetName();
  }
  return QString();
}

vtkIdType PointCountOf(TPolyObjectVTK* mesh) { return mesh ? mesh->GetPolyData()->GetNumberOfPoints() : 0; }

void Warn(const QString& text) {
  GlobalLog(QStringLiteral("CutSelectedRegion: ") + text);
  vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"), text);
}

}  // namespace

TPolyObjectVTK* TfrmMainForm::GetLastRegionScan() const {
  return static_cast<TPolyObjectVTK*>(lastRegionScan_.data());
}

int TfrmMainForm::CutSelectedRegion(double border_size, double border_offset) {
  GlobalLog(QStringLiteral("CutSelectedRegion() BEGIN"));
  const QString group = QString::fromLatin1(kLastRegionGroup);
  std::vector<vtkIdType> pointIds;
  std::vector<vtkIdType> cellIds;
  TPolyObjectVTK* scan = nullptr;
  if (view3D_) {
    pointIds = view3D_->GetSelectionPointIds();
    cellIds = view3D_->GetSelectionCellIds();
    scan = view3D_->GetSelectionMesh();
  }

  int result = 0;
  bool ready = true;
  if (pointIds.empty()) {
    // The last region, offered again only on the scan it was picked on: point ids of one mesh
    // mean nothing on another.
    const int count = ReadSettingInt(group, QStringLiteral("PointCount"), 0);
    if (count > 0) {
      const QString scanName = ReadSettingString(group, QStringLiteral("ScanName"), QString());
      const int scanPoints = ReadSettingInt(group, QStringLiteral("ScanPointCount"), -1);
      TPolyObjectVTK* stored = scanName.isEmpty() ? nullptr : FindObjectMesh(scanName);
      if (!stored || PointCountOf(stored) != scanPoints || (scan && scan != stored)) {
        Warn(QStringLiteral("The last guide region was selected on another scan. Please define the "
                            "guide region!"));
        ready = false;
      } else {
        scan = stored;
        for (int i = 0; i < count; ++i) {
          pointIds.push_back(ReadSettingInt(group, QStringLiteral("PointID%1").arg(i), 0));
          cellIds.push_back(ReadSettingInt(group, QStringLiteral("cellIDs%1").arg(i), 0));
        }
      }
    }
  }

  if (ready && pointIds.size() < 3) {
    Warn(QStringLiteral("Please define the guide region! At least three points are needed."));
    ready = false;
  }
  if (ready && !scan) {
    Warn(QStringLiteral("Please define the guide region! The selected points lie on no scan."));
    ready = false;
  }
  if (ready) {
    const vtkIdType meshPoints = PointCountOf(scan);
    for (vtkIdType id : pointIds) {
      if (id < 0 || id >= meshPoints) {
        Warn(QStringLiteral("The guide region's points do not lie on this scan. Please define the "
                            "guide region!"));
        ready = false;
        break;
      }
    }
  }

  if (ready) {
    BusyCursor busy;
    // The selection becomes the last region, with the scan it belongs to.
    if (QSettings* settings = GlobalSettings()) settings->remove(group);
    WriteSettingInt(group, QStringLiteral("PointCount"), static_cast<int>(pointIds.size()));
    for (size_t i = 0; i < pointIds.size(); ++i) {
      WriteSettingInt(group, QStringLiteral("PointID%1").arg(i), static_cast<int>(pointIds[i]));
      WriteSettingInt(group, QStringLiteral("cellIDs%1").arg(i),
                      i < cellIds.size() ? static_cast<int>(cellIds[i]) : 0);
    }
    WriteSettingString(group, QStringLiteral("ScanName"), ItemNameOf(tItem3DCollection.get(), scan));
    WriteSettingInt(group, QStringLiteral("ScanPointCount"), static_cast<int>(PointCountOf(scan)));

    GlobalLog(QStringLiteral("GenerateGuide CutSelection"));
    // The scan's normals are flipped unless the undercut display already flipped them.
    TPolyObjectVTK* undercut = FindObjectMesh(QStringLiteral("Undercut"));
    const bool flipNormals = !(undercut && undercut->normalsFlipped);
    const bool cut = scan->CutSelectedRegion(pointIds, MmToModel(border_size), MmToModel(border_offset),
                                             flipNormals);
    if (presenter3D_) presenter3D_->RequestRender(1);
    // The selection is used up: the view drops its selection curve.
    if (view3D_) view3D_->SetSelectionCurve(false);
    if (cut) {
      lastRegionScan_ = scan;
      result = 1;
    } else {
      Warn(QStringLiteral("The guide region could not be cut from the selected points. Please define "
                          "the guide region!"));
    }
  }
  GlobalLog(QStringLiteral("CutSelectedRegion() END"));
  return result;
}
