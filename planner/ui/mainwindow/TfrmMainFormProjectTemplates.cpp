// TfrmMainForm: the dental volume templates of report pictures and the panoramic shape templates
// of the two jaws.

#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "TCPRCurve.h"
#include "TCPRShapeFile.h"
#include "TCPRShapeIndicator.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPresenter3D.h"
#include "TProjectFileSet.h"
#include "TSimpleLogger.h"
#include "xKelmoCAD.h"

#include <QColor>
#include <QFileInfo>

TRenderWindow* TfrmMainForm::ApplyDentalVolumeTemplate(const QString& name, const QColor& colour) {
  TRenderWindow* window = tLayoutManager ? tLayoutManager->GetRenderWindow(true) : nullptr;
  if (!window) window = GetRenderWindow();
  if (!window) return nullptr;
  window->SetBackgroundColors(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, 0.75, 0.75, 0.75);
  if (auto* presenter = dynamic_cast<TPresenter3D*>(window)) {
    presenter->LoadVolumeTemplate(TProjectFileSet::DentalTemplatePath(PlannerDataFolder(), name));
  }
  return window;
}

void TfrmMainForm::SaveCPRShapeData(QString shapeXMLfilename) {
  GlobalLog("START::SaveCPRShapeData");
  if (!tItem2DCollection) return;
  // A new indicator (the old one goes) on the axial window, filled from the current curve.
  GlobalLog("SaveCPRShapeData->new indicator");
  TCPRShapeIndicator* indicator = TCPRShapeIndicator::Switch(tItem2DCollection.get(), true);
  if (!indicator) return;
  GlobalLog("SaveCPRShapeData->InputFormCurrentCPR");
  // Without a curve or an axial view the indicator says so itself and keeps its old shape.
  const bool indicatorReports = !tItem3DCollection || !tItem3DCollection->GetCurrentCPR() || !GetPresenterWindow(AXIAL, 0);
  indicator->InputFormCurrentCPR();
  // A file of fewer than two points could never be loaded again: nothing is written.
  if (indicator->GetShapePointCount() < 2) {
    if (!indicatorReports) CatchException(tr("Not enough curve points for Pano"));
    return;
  }
  GlobalLog("SaveCPRShapeData->write " + shapeXMLfilename);
  QString error;
  if (!TCPRShapeFile::FromIndicator(*indicator).Write(shapeXMLfilename, &error)) {
    CatchException(error);
    return;
  }
  GlobalLog("END::SaveCPRShapeData");
}

void TfrmMainForm::saveCPRasMaxillaTemplateSlot() {
  SaveCPRShapeData(PlannerDataFolder() + "3D_Templates" + "/Maxilla.xml");
}

void TfrmMainForm::saveCPRasMandibleTemplateSlot() {
  SaveCPRShapeData(PlannerDataFolder() + "3D_Templates" + "/Mandible.xml");
}

void TfrmMainForm::LoadCPRShapeData(QString shapeXMLfilename) {
  if (shapeXMLfilename.isEmpty()) return;
  if (!QFileInfo::exists(shapeXMLfilename)) {
    ShowInformationMessage(tr("No templates found. Please contact support for help."));
    return;
  }
  // The whole file is checked before the layout, the curves or the indicator change.
  TCPRShapeFile shape;
  QString error;
  if (!shape.Read(shapeXMLfilename, &error)) {
    CatchException(error);
    return;
  }
  if (!GetPresenterWindow(CPR, 0) && tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_DRAW_PANORAMIC);
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->CreateCPRCurve(shapeXMLfilename) : nullptr;
  if (curve && tItem3DCollection->GetCurrentCPR() != curve) tItem3DCollection->SetCurrentCPR(curve);
  EnableCPShapeIndicator(1);
  TCPRShapeIndicator* indicator = GetCPRShapeIndicator();
  if (!indicator) return;
  shape.ApplyTo(*indicator);
  if (indicator->ApplyShape() && curve && curve->IsDrawing()) curve->FinishDrawing();
}

// The CAD tool properties of the guide and undercut tools start from these values and limits
// (the "Pin sleeve support" slider follows with the wizard panels).
void TfrmMainForm::LoadDefaultValues() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.GetMode() == 0) return;  // no CAD document: nothing to set
  struct Default {
    int id;
    double value, minimum, maximum, step;
  };
  static constexpr Default kDefaults[] = {
      {16, 0, 0, 30, 0.5},  {19, 0, 0, 10, 1},    {17, 0.1, 0, 3, 0.1}, {15, 0.1, 0, 1, 0.1},
      {18, 0.6, 0, 6, 0.1}, {20, 0.1, 0, 5, 0.1}, {21, 2, 1, 8, 0.1},   {22, 3, 1, 8, 0.1},
  };
  for (const Default& d : kDefaults) cad.SetPropertyRange(d.id, d.value, d.minimum, d.maximum, d.step);
}
