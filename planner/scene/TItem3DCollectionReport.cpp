// TItem3DCollection: the implant report's data file, written in one pass: every implant's and
// pin's record, the panoramic picture and the 3D overviews with the planning scheme.

#include "TItem3DCollection.h"

#include "BusyCursor.h"
#include "CXml.h"
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "T2DProvider.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPanoramicSink.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderCapture.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "ErrorReporting.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QRect>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// CollectReportItems treats an implant of this subtype as a pin, just like one whose
// IsFixationPin() holds. Implants of any other subtype go to the implant list.
constexpr int kPinSubType = 31;
constexpr double kPanoramicSlabMm = 5;
// Used when the ZOOM_3D setting is absent. At 50 the bracket in ReportZoomFactor is (100 - 50) /
// 100 + 0.5 = 1, so the factor is simply the extent divided by the window height.
constexpr double kDefaultZoom = 50;

// The bar of the pass under way (the overview pictures report their steps on it too).
QPointer<QProgressBar> passBar;

// A null bar is allowed, so callers need no check of their own. repaint() draws at once; the
// export is one long call, and an ordinary update would wait for the event loop.
void Progress(QProgressBar* bar, int value) {
  if (!bar) return;
  bar->setValue(value);
  bar->repaint();
}

// The whole trimmed name has to be a number: " 12 " gives 12, while "12a" gives 0. Implants
// without a numeric name therefore sort together ahead of those numbered from 1.
int NameNumber(const TObject3D* item) {
  bool ok = false;
  const int value = item->GetName().trimmed().toInt(&ok);
  return ok ? value : 0;
}

// Draws the nerves and implants of the collection over the report's panoramic picture.
class PanoramicOverlay : public TWidget2DClient {
 public:
  // Copies the list of pointers but does not own the objects, which must outlive the overlay.
  explicit PanoramicOverlay(const std::vector<TObject3D*>& objects) : objects(objects) {}
  // Draws in list order, so later entries lie over earlier ones. A nerve draws itself; an implant
  // contributes the section of its mesh, in green if it has no valid colour, and nothing if it has
  // no mesh.
  void DrawOverlays(TWidget2D* widget) override {
    for (TObject3D* object : objects) {
      if (object->GetType() == _NERVE) {
        object->Draw(widget);
      } else if (auto* implant = dynamic_cast<TImplant*>(object)) {
        if (TImplantVTK* mesh = implant->GetImplantMesh()) {
          QColor colour = implant->GetImplantColor().isValid() ? implant->GetImplantColor() : QColor(Qt::green);
          mesh->DrawSection(widget, colour, 2, 1);
        }
      }
    }
  }

 private:
  std::vector<TObject3D*> objects;
};

// A world point in the render window's display pixels, y from the top edge, and its depth.
void DisplayPosition(vtkRenderer* renderer, int height, const double world[3], double out[3]) {
  renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
  renderer->WorldToDisplay();
  renderer->GetDisplayPoint(out);
  // VTK counts display y from the bottom edge, pictures from the top: in a window 850 high, a
  // display y of 200 becomes 650. The depth in out[2] stays as it is.
  out[1] = height - out[1];
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------------------

double TItem3DCollection::ReportZoomFactor(double extentX, int windowHeight, double zoom) {
  // A window without height would cause a division by zero; a factor of 1 leaves the caller's
  // scale unchanged.
  if (windowHeight < 1) return 1;
  // A higher zoom gives a smaller factor. With an extent of 170 and a height of 850 the ratio is
  // 0.2: zoom 0 gives 0.3, zoom 50 gives 0.2 and zoom 100 gives 0.1.
  return extentX / windowHeight * ((100 - zoom) / 100 + 0.5);
}

// Brings the rectangle to 900 : 850 by shortening the side that is too long, so the result never
// exceeds the given one and keeps its top left corner. In whole numbers, 1000 x 850 is too wide
// (850 < 944) and becomes 900 x 850; 900 x 1000 is too tall and also becomes 900 x 850.
QRect TItem3DCollection::ReportWindowGeometry(const QRect& geometry) {
  const int w = geometry.width();
  const int h = geometry.height();
  QRect result = geometry;
  if (h < w * 850 / 900) {
    result.setWidth(h * 900 / 850);
  } else {
    result.setHeight(w * 850 / 900);
  }
  return result;
}

// The position in these sorted lists becomes the number in the IMPLANT_ and PIN_ keys, so the
// order here decides which record belongs to which object. Both lists are emptied first; deleted
// items and implants with a nonzero implant type are left out.
void TItem3DCollection::CollectReportItems(std::vector<TImplant*>& implants,
                                           std::vector<TImplant*>& pins) const {
  implants.clear();
  pins.clear();
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant || implant->GetImplantType() != 0) continue;
    if (item->GetSubType() == kPinSubType || implant->IsFixationPin()) {
      pins.push_back(implant);
    } else {
      implants.push_back(implant);
    }
  }
  // Implants sort by number, so "2" comes before "10". The sort is stable: equal numbers,
  // including the 0 of non-numeric names, keep their order in the collection.
  std::stable_sort(implants.begin(), implants.end(), [](const TObject3D* a, const TObject3D* b) {
    return NameNumber(a) < NameNumber(b);
  });
  // Pins sort by name as text, so "10" comes before "2" here.
  std::stable_sort(pins.begin(), pins.end(), [](const TObject3D* a, const TObject3D* b) {
    return a->GetName() < b->GetName();
  });
}

bool TItem3DCollection::FirstImplantHasSleeve() const {
  const TImplant* first = FirstRealImplant();
  return first && first->GetSleeveObject();
}

// Has to run before ExportReportData for the settings to take effect there. The panoramic size,
// template name and colour are kept in the collection for its own pictures; entries 1 to 3 are
// handed on to each implant with the resolution. A null array changes nothing.
void TItem3DCollection::SetReportImageSizes(const QSizeF sizes[7], int resolution, const QString& templateName,
                                            const QColor& colour) {
  if (!sizes) return;
  const double panoramic[2] = {sizes[0].width(), sizes[0].height()};
  const double crossSection[2] = {sizes[1].width(), sizes[1].height()};
  const double density[2] = {sizes[2].width(), sizes[2].height()};
  reportSizes[0] = panoramic[0];
  reportSizes[1] = panoramic[1];
  reportIntegers[0] = resolution;
  reportIntegers[1] = resolution;
  reportText = templateName;
  reportColour = colour;
  const double view3D[2] = {sizes[3].width(), sizes[3].height()};
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    if (auto* implant = dynamic_cast<TImplant*>(item.get()))
      implant->SetReportSettings(crossSection, density, view3D, reportIntegers, templateName, colour);
  }
}

void TItem3DCollection::SaveReportObjects(CXml* store, const QString& objectsPrefix, TPresenter2D* presenter,
                                          int image) {
  if (!exportObjects || !store) return;
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    switch (item->GetType()) {
      case _NERVE:
        if (auto* nerve = dynamic_cast<TNerve*>(item.get()))
          nerve->SaveReportRecord(store, objectsPrefix, presenter, image);
        break;
      // These four types share one branch; an object that is not a TImplant is passed over.
      case _IMPLANT:
      case _MODEL:
      case _PROSTHESIS:
      case _TOOTH:
        if (auto* implant = dynamic_cast<TImplant*>(item.get()))
          implant->SavePolyToXML(store, objectsPrefix, presenter, image);
        break;
      default:
        break;
    }
  }
}

// ---- the pass --------------------------------------------------------------------------------------

QString TItem3DCollection::ExportReportData(QProgressBar* progressBar) {
  // The pass saves the state of the 3D view, strips the view down, gathers all records and
  // pictures in the store, writes the file once and then restores the view. There is no early
  // return in between, so a failed save still reaches the restoring steps.
  TPlannerServices& services = PlannerServices();
  CXml store;
  const BusyCursor wait;
  // ExportOverviewImages takes no bar as a parameter and reports through this pointer, which is
  // cleared again at the end of the pass.
  passBar = progressBar;

  // The 3D view's state, to come back to.
  auto* window3D = dynamic_cast<TPresenter3D*>(services.GetRenderWindow());
  QString oldTemplate;
  double oldBackground[3] = {0, 0, 0};
  int oldScout = 0;
  double oldScale = 1;
  // The camera as the user left it: the report's views turn it, and it comes back afterwards.
  vtkNew<vtkCamera> oldCamera;
  vtkCamera* camera = window3D && window3D->GetRenderer() ? window3D->GetRenderer()->GetActiveCamera() : nullptr;
  // A copy of the values is needed, not the pointer: the report's views turn this same camera
  // object.
  if (camera) oldCamera->DeepCopy(camera);
  // The pass draws the view itself when it takes a picture: the changes on the way (camera, hidden
  // parts, the pane's size) ask for no frames of their own, so none is drawn that no picture uses.
  const int oldRenderUpdate = window3D ? window3D->GetRenderUpdate() : 1;
  if (window3D) {
    window3D->SetRenderUpdate(0);
    oldTemplate = window3D->GetTemplatePath();
    window3D->GetBackgroundColor(oldBackground[0], oldBackground[1], oldBackground[2]);
    oldScout = window3D->GetScoutMode();
    oldScale = window3D->GetParallelScale();
    // Only the camera turns here: the view is drawn with the report's first picture.
    window3D->SetOcclusalView(1, false);
    ViewServices().ApplyScoutMode(window3D, 0);
  }

  // These flags have to be read before the parts are hidden below; at the end they decide which
  // kinds are shown again. The first real implant stands for the whole collection.
  TImplant* first = FirstRealImplant();
  const bool hadSleeves = first && first->GetSleeveObject();
  const bool hadGuides = first && first->GetGuideObject();
  const bool hadModelTools = first && first->GetModelToolObject();
  ShowSleeves(false);
  ShowGuideParts(false, false);
  ShowModelTools(false, false);

  // The 3D pane at 900 : 850 for the pass.
  TPresenterWindow* pane = services.Get3DPresenterWindow();
  const QRect oldGeometry = pane ? pane->geometry() : QRect();
  if (pane) pane->setGeometry(ReportWindowGeometry(oldGeometry));
  double factor = 1;
  int windowHeight = 0;
  vtkRenderWindow* vtkWindow = window3D ? window3D->GetVTKRenderWindow() : nullptr;
  if (vtkWindow) {
    // Lets pending events from the pane's new geometry be handled before the height is read, since
    // both parallel scales of the pass are derived from it.
    QCoreApplication::processEvents();
    windowHeight = vtkWindow->GetSize()[1];
    double extent[3] = {0, 0, 0};
    if (xRawDataGlobal) xRawDataGlobal->GetModelExtent(extent);
    factor = ReportZoomFactor(extent[0], windowHeight,
                              ReadSettingDouble("ImplantReport", "ZOOM_3D", kDefaultZoom));
    // With a height of 850 and a factor of 0.2 this is trunc(212.5) * 0.2 = 42.4. The overviews
    // later use half the height instead of a quarter: 425 * 0.2 = 85.
    window3D->SetParallelScale(std::trunc(windowHeight / 4.0) * factor);
    // No frame of its own: no picture reads the view before the overviews draw it.
  }
  Progress(progressBar, 5);

  store.SetStringData("PATIENT_NAME", xRawDataGlobal ? xRawDataGlobal->GetText(TRawData::kFirstDicomLineText)
                                                     : QString());
  store.SetStringData("REF_PHYSICIAN",
                      xRawDataGlobal ? xRawDataGlobal->GetText(static_cast<TRawData::TextIndex>(
                                           TRawData::kFirstDicomLineText + 6))
                                     : QString());
  UpdateSecurityZones(true);

  std::vector<TImplant*> implants;
  std::vector<TImplant*> pins;
  // Collected once and used for both the records and the overview positions, so number i means the
  // same object in each. Three implants and one pin give IMPLANT_0:: to IMPLANT_2:: and PIN_0::,
  // with counts of 3 and 1.
  CollectReportItems(implants, pins);
  for (size_t i = 0; i < implants.size(); ++i) {
    implants[i]->CreateReportRecord(&store, "IMPLANT_" + QString::number(i) + "::");
  }
  store.SetIntData("IMPLANT_COUNT", static_cast<int>(implants.size()));
  for (size_t i = 0; i < pins.size(); ++i) {
    pins[i]->CreateReportImages(&store, "PIN_" + QString::number(i) + "::");
  }
  store.SetIntData("PIN_COUNT", static_cast<int>(pins.size()));
  Progress(progressBar, 10);

  ExportPanoramicImage(&store, QString());
  TCPRCurve* curve = GetCurrentCPR();
  const bool curveShown = curve && curve->IsVisible();
  // Without a shown curve there is no jaw to tell: 0, and the occlusal views look from -1.
  const int jaw = curveShown ? curve->GetJaw() : 0;
  store.SetIntData("TYPE", jaw);
  Progress(progressBar, 15);

  if (vtkWindow) window3D->SetParallelScale(std::trunc(windowHeight / 2.0) * factor);
  ExportOverviewImages(&store, QString(), jaw, implants, pins);

  QString folder = services.GetPlannerDataFolder();
  if (folder.isEmpty()) folder = AppDataFolder();
  if (!folder.endsWith('/')) folder += '/';
  const QString path = folder + "implantReport.xml";
  const bool saved = store.SaveToFile(path) == 1;
  // A failed write is reported but does not end the pass, because the view still has to be
  // restored.
  if (!saved) {
    CatchException(QCoreApplication::translate("TItem3DCollection",
                                               "The implant report data could not be written to \"%1\".")
                       .arg(path));
  }

  // The records disabled the implants; the pins' records leave them as they were.
  for (TImplant* implant : implants) implant->SetEnabled(1);

  if (pane) pane->setGeometry(oldGeometry);
  if (window3D) {
    if (!oldTemplate.isEmpty() && oldTemplate != window3D->GetTemplatePath())
      window3D->LoadVolumeTemplate(oldTemplate);
    window3D->SetBackgroundColors(oldBackground[0], oldBackground[1], oldBackground[2], 0.75, 0.75, 0.75);
    window3D->SetParallelScale(oldScale);
    ViewServices().ApplyScoutMode(window3D, oldScout);
    // Drawing on change comes back only after the settings above are restored, so they cause no
    // frames in between.
    window3D->SetRenderUpdate(oldRenderUpdate);
    if (camera) {
      // Copied after the scale and scout mode are set, so the camera ends with exactly the values
      // saved at the start. The clipping range is then recomputed for that camera.
      camera->DeepCopy(oldCamera);
      window3D->GetRenderer()->ResetCameraClippingRange();
      // One frame of the view as the user left it, with its camera-dependent decorations.
      window3D->RequestRender(1);
      window3D->Render(true);
    }
  }
  if (hadSleeves) ShowSleeves(true);
  if (hadGuides) ShowGuideParts(true, false);
  if (hadModelTools) ShowModelTools(true, false);
  UpdateSecurityZones(false);
  Progress(progressBar, 100);
  passBar = nullptr;
  // An empty path tells the caller that the file was not written.
  return saved ? path : QString();
}

void TItem3DCollection::ExportPanoramicImage(CXml* store, const QString& prefix) {
  TCPRCurve* curve = GetCurrentCPR();
  if (!store || !curve || !curve->IsVisible() || !xRawDataGlobal) return;
  // Keeps a side within 1 to 10000 pixels: 512.9 becomes 512, 25000 becomes 10000, and a value
  // that is below 1, infinite or not a number becomes 1.
  const auto pixels = [](double v) {
    return std::isfinite(v) && v >= 1 ? static_cast<int>(std::min(v, 10000.0)) : 1;
  };
  TWidget2D view(nullptr, Qt::WindowFlags(), xRawDataGlobal);
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.SetGeometry(0, 0, pixels(reportSizes[0]), pixels(reportSizes[1]));
  view.SetImageType(CPR);
  auto* sink = dynamic_cast<TPanoramicSink*>(view.GetProvider());
  if (!sink) return;
  // The sink receives the address of the curve's own input, so DetachInput takes it off again
  // before the view goes out of scope.
  sink->SetInputCurve(&curve->GetInputCurve());
  sink->UpdateImage(1);

  // Nerves are collected first and implants second, so the implants are drawn over the nerves.
  // Only implants of subtype 0 take part, which leaves out those with the pin subtype.
  std::vector<TObject3D*> drawn;
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    if (item->GetType() == _NERVE) drawn.push_back(item.get());
  }
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetType() != _IMPLANT || item->GetSubType() != 0) continue;
    drawn.push_back(item.get());
  }
  PanoramicOverlay overlay(drawn);
  view.SetThickness(kPanoramicSlabMm);
  view.Render();
  view.AddClient(&overlay);
  view.Draw(0);
  QImage picture;
  view.CaptureImage(picture);
  // The overlay is declared after the view and so is destroyed before it; it must be unregistered
  // while it still exists.
  view.RemoveClient(&overlay);
  store->SetPixmapData(prefix + "CPR_IMAGE", QPixmap::fromImage(picture));
  sink->DetachInput();
}

void TItem3DCollection::ExportOverviewImages(CXml* store, const QString& prefix, int jaw,
                                             const std::vector<TImplant*>& implants,
                                             const std::vector<TImplant*>& pins) {
  if (!store) return;
  TPresenter3D* window = PlannerServices().GetReportRenderWindow(reportText, reportColour);
  vtkRenderWindow* vtkWindow = window ? window->GetVTKRenderWindow() : nullptr;
  if (!window || !vtkWindow) return;
  // Marked until the scheme positions are read: every overview is a full-quality still frame.
  const TRenderCapture capture(window);
  // The presets draw their view at once (one still frame under the mark): the picture is that
  // frame, not a second one of the same view.
  const auto shoot = [&](const char* key, int progress) {
    // A progress of 0 leaves the bar where it is, as for the LEFT picture.
    QImage picture;
    window->GrabImage(picture);
    store->SetImageData(prefix + key, picture);
    if (progress) Progress(passBar, progress);
  };
  window->SetFrontalView(1, true);
  shoot("FRONTAL", 20);
  TCPRCurve* curve = GetCurrentCPR();
  const bool curveShown = curve && curve->IsVisible();
  // Looks from 1 only when the shown curve's jaw is -1, otherwise from -1. For a jaw of 1 or -1
  // this is the side opposite to the planning scheme's view below.
  window->SetOcclusalView(curveShown && curve->GetJaw() == -1 ? 1 : -1);
  shoot("OCCUSAL", 40);
  window->SetLateralView(1);
  shoot("RIGHT", 60);
  window->SetLateralView(-1);
  shoot("LEFT", 0);
  // This has to stay the last view: the positions below are projected with the camera it leaves,
  // and must match the scheme picture. A jaw of 0 is viewed from -1.
  window->SetOcclusalView(jaw == 0 ? -1 : jaw);
  shoot("PLANNING_SCHEME::IMAGE", 80);

  const int height = vtkWindow->GetSize()[1];
  vtkRenderer* renderer = window->GetRenderer();
  // Stores the origin as x, y from the top edge and depth. An implant without a mesh gets no
  // position entry, though its number stays taken.
  const auto position = [&](TImplant* implant, const QString& key) {
    if (!implant->GetImplantMesh()) return;
    double origin[3];
    implant->GetOrigin(origin);
    double display[3];
    DisplayPosition(renderer, height, origin, display);
    store->SetDoubleArrayData(key, display, 3);
  };
  for (size_t i = 0; i < implants.size(); ++i)
    position(implants[i], prefix + "IMPLANT_" + QString::number(i) + "::PLANNING_SCHEME::IMPLANT_POSITION");
  for (size_t i = 0; i < pins.size(); ++i)
    position(pins[i], prefix + "PIN_" + QString::number(i) + "::PLANNING_SCHEME::PIN_POSITION");
}
