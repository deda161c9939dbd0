// TImplant: construction, identity, the implant mesh's file, visibility and the shared messages.

#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "TCurveVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TBoneDensity.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TOffMeshReader.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "SaveStlFile.h"
#include "ShapeFileToMesh.h"
#include "TSimpleLogger.h"
#include "TViewAnnotation.h"
#include "UiHelpers.h"
#include "Ui_setImplantAngleDlg.h"
#include "xMarker.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <exception>

using implantmath::MmToModel;

const QColor TImplant::kWarningColour(242, 170, 67);

namespace {

const QColor kDefaultImplantColour(0, 255, 0);
const QColor kDefaultPartColour(255, 170, 0);
const QColor kDefaultReportColour(255, 0, 255);

// A new STL file name under the data folder's "tmp/" for a converted copy of fileName.  Another
// file converted before keeps its name: the project may still embed it.
QString ConvertedCopyName(const QString& fileName) {
  const QString folder = AppDataFolder() + "tmp/";
  QDir().mkpath(folder);
  const QString base = QFileInfo(fileName).completeBaseName();
  QString target = folder + base + ".stl";
  for (int n = 2; QFileInfo::exists(target); ++n) {
    target = folder + base + "_" + QString::number(n) + ".stl";
  }
  return target;
}

// Converts an OFF file into an STL file under the data folder's "tmp/"; the STL file's path,
// or empty when the file cannot be read or written (reported).
QString ConvertOffFile(const QString& fileName) {
  try {
    TOffMeshReader reader(fileName);
    if (!reader.IsValid()) {
      CatchException(reader.GetError());
      return QString();
    }
    const QString target = ConvertedCopyName(fileName);
    if (!reader.WriteSTL(target)) {
      CatchException(reader.GetError());
      return QString();
    }
    return target;
  } catch (const std::exception& error) {
    CatchException(TImplant::tr("Error reading OFF file!"), &error);
  } catch (...) {
    CatchException(TImplant::tr("Error reading OFF file!"));
  }
  return QString();
}

bool IsShapeFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  for (const char* ending : {"stp", "step", "igs", "iges", "brep"})
    if (suffix == QLatin1String(ending)) return true;
  return false;
}

// Converts a STEP, IGES or BREP file (its faces triangulated) into an STL file under the data
// folder's "tmp/"; the STL file's path, or empty when the file holds no shape (reported).
QString ConvertShapeFile(const QString& fileName) {
  vtkNew<vtkPolyData> faces;
  if (!ShapeFileToMesh(QFile::encodeName(fileName).toStdString(), faces, false)) {
    CatchException(TImplant::tr("The CAD file %1 holds no shape that could be read.").arg(QFileInfo(fileName).fileName()));
    return QString();
  }
  const QString target = ConvertedCopyName(fileName);
  return SaveStlFile(target, faces) ? target : QString();
}

}  // namespace

TImplant::TImplant(vtkRenderer* renderer3D) : renderer(renderer3D) {
  registrationMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  registrationInverse = vtkSmartPointer<vtkMatrix4x4>::New();
  TImplant::Reset();
}

TImplant::~TImplant() {
  // The parts built around the implant mesh go first (safety zone, sleeves, model tool, guide
  // part), then the marker, the implant mesh and the file parts; each mesh takes its actor out
  // of the renderer.  A sleeve annotation it holds goes first, out of its viewport.
  viewportAnnotation.reset();
  parts[kSafetyZone].reset();
  parts[kSleeve].reset();
  parts[kSleeveShape].reset();
  parts[kModelTool].reset();
  parts[kGuide].reset();
  hiddenGuide.reset();
  toothMarker.reset();
  body.reset();
  for (int slot = 0; slot < kFilePartCount; ++slot) parts[slot].reset();
  exportCopy.reset();
  for (auto& tube : centerlines) tube.reset();
  for (auto& tube : hiddenCenterlines) tube.reset();
}

void TImplant::Reset() {
  TItem3D::Reset();
  type = _IMPLANT;
  modelName = "Custom";
  for (double& size : reportSizes) size = 100;
  reportIntegers[0] = reportIntegers[1] = 100;
  reportText.clear();
  reportColour = kDefaultReportColour;
  boneDensityFlag = 0;

  partColours[kAbutment] = ReadSettingColor("Implant", "Abutment_Color", kDefaultPartColour);
  const QColor cap = ReadSettingColor("Implant", "HealingCap_Color", kDefaultPartColour);
  partColours[kHealingCap] = cap;
  partColours[kScanAbutment] = cap;
  partColours[kSecondaryAbutment] = cap;
  partColours[kAnalog] = QColor();  // the analogue keeps the colour its file brings
  partColours[kSleeve] = ReadSettingColor("Sleeves", "Color", QColor(0, 170, 0));
  partColours[kSleeveShape] = partColours[kSleeve];
  partColours[kGuide] = ReadSettingColor("Guides", "Color", QColor(0, 170, 255));
  partColours[kModelTool] = ReadSettingColor("ModelTools", "Color", QColor(0, 0, 255));
  partColours[kSafetyZone] =
      ReadSettingColor("Implant", "Security_Zone_Color", QColor(170, 255, 127));

  SetColor(ReadSettingColor("Implant", "Color", kDefaultImplantColour));
  CreateNaviButtons();
}

// ---- identity ------------------------------------------------------------------------------------

void TImplant::SetToothPosition(const QString& text) {
  toothPosition = text;
  if (toothMarker) toothMarker->SetText(toothPosition.isEmpty() ? name : toothPosition);
}

void TImplant::SetModelName(const QString& value) {
  modelName = value.isEmpty() ? QString("Custom") : value;
}

QString TImplant::GetSTLFileName() const {
  return body ? body->GetFileName() : stlFileName;
}

int TImplant::SetSTLFileName(const QString& fileName) {
  GlobalLog("SetSTLFileName START " + fileName);
  WriteTimeLog("SetSTLFileName::" + fileName);
  const QString previous = stlFileName;
  QString meshFile = fileName;
  int result = 1;
  if (QFileInfo(fileName).suffix().toUpper() == "OFF") {
    // A file that reads to nothing is refused here: no stand-in mesh takes its place.
    meshFile = ConvertOffFile(fileName);
    if (meshFile.isEmpty()) result = 0;
  } else if (IsShapeFile(fileName)) {
    meshFile = ConvertShapeFile(fileName);
    if (meshFile.isEmpty()) result = 0;
  }
  if (result) stlFileName = meshFile;
  if (result && body) {
    double platformBefore[3], a1[3], a2[3];
    GetPlatformPoint(platformBefore);
    // A parametric body runs along its own y: the file mesh takes over its world axes.
    const bool wasParametric = body->IsGeneric();
    body->GetAxis(a1, a2);
    GlobalLog("SetSTLFileName " + meshFile);
    QString error;
    const bool surface = implantType != 0;
    if (!body->LoadSTL(meshFile, &error, false)) {
      result = 0;
      CatchException(tr("Error loading object ") + meshFile + (error.isEmpty() ? "" : "\n" + error));
    } else {
      if (wasParametric) body->AlignAxis(a1, a2);
      double origin[3];
      BodyCentre(origin);
      if (surface) {
        // A surface object goes back to its file's frame (turned as the object is turned): the
        // centred mesh stands at its file centre.
        double centre[3], turned[3];
        body->GetFileCentre(centre);
        implantmath::PatientMmToModel(centre, centre);
        const double zero[3] = {0, 0, 0};
        body->SetPosition(zero);
        vtkMatrix4x4* m = body->GetActor()->GetMatrix();
        for (int r = 0; r < 3; ++r)
          turned[r] = m->GetElement(r, 0) * centre[0] + m->GetElement(r, 1) * centre[1] + m->GetElement(r, 2) * centre[2];
        for (int i = 0; i < 3; ++i) origin[i] = turned[i];
      } else {
        // An implant keeps its platform point.
        double platformAfter[3];
        GetPlatformPoint(platformAfter);
        for (int i = 0; i < 3; ++i) origin[i] += platformBefore[i] - platformAfter[i];
      }
      SetPosition(origin);
      SetColor(implantColor);
      DropScreenshot();
      CreateSafetyZone();
      ClearExportCopies();
    }
  }
  GlobalLog("SetSTLFileName END " + fileName);
  // A file that could not be taken changes nothing: the previous name stays with the mesh the
  // loader kept.
  if (!result) stlFileName = previous;
  return result;
}

bool TImplant::IsFixationPin() const {
  return body && body->GetFileName().contains("fixation_pin");
}

void TImplant::SetGenericMesh(double diameterMm, double lengthMm) {
  const double diameter = MmToModel(diameterMm);
  const double length = MmToModel(lengthMm);
  stlFileName.clear();
  double origin[3] = {0, 0, 0};
  const bool created = !body;
  if (!body) {
    body = std::make_unique<TImplantVTK>(PlacementRenderer());
    body->BuildGeneric(diameter, length);
    const double up[3] = {0, 0, 1}, second[3] = {0, 1, 0};
    body->AlignAxis(up, second);
  } else {
    // The implant keeps its axes and its platform point.
    double a1[3], a2[3], before[3], after[3];
    body->GetAxis(a1, a2);
    GetPlatformPoint(before);
    body->BuildGeneric(diameter, length);
    body->AlignAxis(a1, a2);
    GetPlatformPoint(after);
    BodyCentre(origin);
    for (int i = 0; i < 3; ++i) origin[i] += before[i] - after[i];
  }
  if (implantType == 0) CreateSafetyZone();
  SetPosition(origin);
  // A new implant gets its abutment as a placed one does; a resized one keeps a parametric
  // abutment on its new platform width.
  if (type == _IMPLANT && implantType == 0) {
    if (created) ApplyNewAbutmentRule();
    if (created || (parts[kAbutment] && partFiles[kAbutment].isEmpty())) CreateAbutment();
  }
  ApplyPartColours(color);
  DropScreenshot();
}

// ---- flags and cached state ------------------------------------------------------------------------

void TImplant::SetScreenshot(const QImage& image) { screenshot = std::make_unique<QImage>(image); }

void TImplant::DropScreenshot() { screenshot.reset(); }

void TImplant::GetStoredOrigin(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = storedOrigin[i];
}

void TImplant::SetStoredOrigin(const double p[3]) {
  for (int i = 0; i < 3; ++i) storedOrigin[i] = p[i];
}

// ---- TObject3D operations ----------------------------------------------------------------------------

QColor TImplant::GetColor() { return implantColor; }

void TImplant::SetVisible(int value) {
  TItem3D::SetVisible(value);
  if (body) body->SetVisible(value);
  if (parts[kSafetyZone]) parts[kSafetyZone]->SetVisible(value);
  UpdateCenterlineTubes();
  RequestRender();
}

void TImplant::MarkDeleted() {
  TItem3D::MarkDeleted();
  for (auto& part : parts) {
    if (part) part->SetVisible(0);
  }
  if (toothMarker) toothMarker->SetVisible(0);
  centerlineVisible = 0;
  UpdateCenterlineTubes();
}

// ---- shared helpers ------------------------------------------------------------------------------------

void TImplant::ReportMissingMesh(const char* operation) {
  vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in ") +
                            QString::fromLatin1(operation));
}

void TImplant::ShowWarning(const QString& text) {
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Warning;
  box.parent = PlannerServices().GetMainWindow();
  box.title = tr("Warning");
  box.text = text;
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
}

vtkRenderer* TImplant::PlacementRenderer() {
  if (!renderer) {
    if (TRenderWindow* window = PlannerServices().GetRenderWindow()) {
      renderer = window->GetRenderer();
    }
  }
  return renderer;
}

void TImplant::RequestRender() { PlannerServices().RequestRenderWindowRender(); }
