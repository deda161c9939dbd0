// TLayoutManager: the branded guide markers.  In the marker step (layout 20) reference markers are
// placed on the current cross section, found in the volume or fitted to it; in the pins step
// (layout 21) the implant made at each certified marker gets its pin, piece, sleeve and slope part
// from the marker's fixed meshes, and touching sleeves are flagged.
//
// The parts are plain surface objects in the main 3D window's renderer, owned by the part lists
// (not by the item collection): nothing else draws, saves or undoes them.

#include "TLayoutManager.h"

#include "BusyCursor.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TCPRCurve.h"
#include "TGuideMarkerState.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TImageType.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TProgressSplash.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"
#include "xSorbelixRegistration.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExtractVOI.h>
#include <vtkImageData.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMarchingCubes.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformCollection.h>
#include <vtkTransformPolyDataFilter.h>

#include <QApplication>
#include <QColor>
#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using Vec = std::array<double, 3>;

struct SlopeEntry {
  const char* file;
  double angle;
};
// By slope 0..4: none, 10 and 5 degrees towards L, 5 and 10 degrees towards B.
constexpr SlopeEntry kSlopes[5] = {
    {"Sorb_part_X.stl", 0}, {"Sorb_part_Z.stl", 10}, {"Sorb_part_Y.stl", 5}, {"Sorb_part_Y.stl", -5},
    {"Sorb_part_Z.stl", -10}};

// By piece 0..8: A; C and B towards L; B and C towards B; C and B towards M; B and C towards D.
constexpr const char* kPieceFiles[9] = {"Sorb_part_A.stl", "Sorb_part_C.stl", "Sorb_part_B.stl",
                                        "Sorb_part_B.stl", "Sorb_part_C.stl", "Sorb_part_C.stl",
                                        "Sorb_part_B.stl", "Sorb_part_B.stl", "Sorb_part_C.stl"};

const char* const kMarkerFile = "sorbelix_dereference.stl";

Vec Add(const Vec& a, const Vec& b, double f = 1.0) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec Unit(const Vec& a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 0 ? Vec{a[0] / n, a[1] / n, a[2] / n} : a;
}
Vec Negated(const Vec& a) { return {-a[0], -a[1], -a[2]}; }

// v turned by `degrees` about the unit axis (right-handed).
Vec Turned(const Vec& v, const Vec& axis, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const Vec k = Unit(axis);
  const Vec kv = Cross(k, v);
  const double kd = Dot(k, v);
  return {v[0] * c + kv[0] * s + k[0] * kd * (1 - c), v[1] * c + kv[1] * s + k[1] * kd * (1 - c),
          v[2] * c + kv[2] * s + k[2] * kd * (1 - c)};
}

struct Frame {
  Vec origin{}, first{}, second{}, third{};
};

Frame FrameOf(TImplant* object) {
  Frame f;
  object->GetOrigin(f.origin.data());
  object->GetDirections(f.first.data(), f.second.data(), f.third.data());
  return f;
}

// Turns the object rigidly by `degrees` about the line through `centre` along `axis`: its mesh,
// its origin and, for an implant, its own parts.
void TurnAbout(TImplant* object, double degrees, const Vec& axis, const Vec& centre) {
  if (!object || degrees == 0.0 || !object->GetImplantMesh()) return;
  const Vec k = Unit(axis);
  // Any direction across the axis carries the angle.
  Vec across = Cross(k, std::fabs(k[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0});
  across = Unit(across);
  const Vec from = Add(centre, across);
  const Vec to = Add(centre, Turned(across, k, degrees));
  object->RotateImplantToDirections(from.data(), to.data(), k.data(), centre.data());
  object->UpdateDirections();
}

double MeshLength(TImplant* object) {
  TImplantVTK* mesh = object ? object->GetImplantMesh() : nullptr;
  return mesh ? mesh->GetLength() : 0.0;
}

// Lists of equal length: an index for every implant item.
void Grow(QList<TObject3D*>& list, int size) {
  while (list.size() < size) list.append(nullptr);
}

}  // namespace

QString TLayoutManager::SorbelixMeshFolder() { return ResourceFolder() + QStringLiteral("sorbImages/"); }

QString TLayoutManager::SorbelixSlopeFile(int slope) {
  return slope >= 0 && slope < 5 ? QString::fromLatin1(kSlopes[slope].file) : QString();
}

double TLayoutManager::SorbelixSlopeAngle(int slope) { return slope >= 0 && slope < 5 ? kSlopes[slope].angle : 0.0; }

QString TLayoutManager::SorbelixPieceFile(int piece) {
  return piece >= 0 && piece < 9 ? QString::fromLatin1(kPieceFiles[piece]) : QString();
}

// ---- the marker step -------------------------------------------------------------------------

namespace {

// The reference marker as a planning object (kind and sub kind 33), appended to the markers.
TImplant* ImportMarker(std::vector<TObject3D*>& markers, const QString& name) {
  if (!frmmainform) return nullptr;
  TImplant* marker = frmmainform->ImportObjectFile(name, _MESH_OBJECT, _MESH_OBJECT,
                                                  TLayoutManager::SorbelixMeshFolder() + QLatin1String(kMarkerFile), 1);
  if (!marker) return nullptr;
  markers.push_back(marker);
  return marker;
}

void ShowObjectsPage() {
  if (frmmainform && frmmainform->implantToolBox) {
    frmmainform->implantToolBox->Toolbar()->setObjectsPageSlot();
    frmmainform->implantToolBox->RefreshVisiblePage();
  }
}

}  // namespace

bool TLayoutManager::AddSorbelixMarker() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items || !sorbelixMarkers) return false;
  TCPRCurve* curve = items->GetCurrentCPR();
  // The cross sections' window, shown or not: it keeps the plane of the current section.
  TPresenterWindow* slides = GetPresenterWindow(CORONAL, false);
  if (!slides) slides = GetPresenterWindow(CORONAL, true);
  TWidget2D* section = slides ? slides->GetActiveWidget2D() : nullptr;
  if (!section && slides) section = slides->GetWidget2D();
  if (!curve || !section) {
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                      QObject::tr("A marker is placed on the current cross section of the panoramic curve: please "
                                  "draw the panoramic curve first."));
    return false;
  }
  Vec origin{}, normal{}, xAxis{};
  section->GetOrigin(origin.data());
  section->GetNormal(normal.data());
  section->GetXAxis(xAxis.data());
  const QString name =
      frmmainform->registrationObjectName + QStringLiteral(" ") + QString::number(sorbelixMarkers->size() + 1);
  TImplant* marker = ImportMarker(*sorbelixMarkers, name);
  if (!marker) return false;
  if (curve->GetJaw() == 1) xAxis = Negated(xAxis);
  marker->GetImplantMesh()->AlignAxis(xAxis.data(), normal.data());
  marker->SetPosition(origin.data());
  marker->SetEnabled(1);
  marker->UpdateDirections();
  Draw();
  ShowObjectsPage();
  return true;
}

int TLayoutManager::SearchSorbelixMarkers() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  if (!items || !volume || !volume->GetImageData() || !sorbelixMarkers) return 0;
  auto splash = std::make_unique<TProgressSplash>(QString());
  splash->SetMessage(QObject::tr("Searching for Sorbelixs"));
  splash->SetProgress(0);
  splash->show();
  const BusyCursor busy;
  const QString naming = frmmainform->registrationObjectName;
  TImplant* first = ImportMarker(*sorbelixMarkers, naming);
  int found = 0;
  if (first && first->GetImplantMesh() && first->GetImplantMesh()->GetActor()) {
    vtkActor* reference = first->GetImplantMesh()->GetActor();
    vtkNew<xSorbelixRegistration> search;
    search->SetSource(reference);
    search->SetTarget(volume->GetImageData());
    // The voxel size in millimetres: the search's sizes and residuals are millimetres.
    search->SetTargetResolution(volume->GetSpacing());
    vtkNew<vtkCallbackCommand> progress;
    progress->SetClientData(splash.get());
    progress->SetCallback([](vtkObject*, unsigned long, void* client, void* call) {
      static_cast<TProgressSplash*>(client)->SetProgress(static_cast<int>(*static_cast<double*>(call) * 100));
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    search->AddObserver(vtkCommand::ProgressEvent, progress);
    // Each transform is the matrix the reference's actor gets; a fresh import stands where the
    // first did, so every marker moves from that placement onto its own.
    vtkNew<vtkMatrix4x4> shown, unshown;
    shown->DeepCopy(reference->GetMatrix());
    vtkMatrix4x4::Invert(shown, unshown);
    search->Update();
    vtkTransformCollection* transforms = search->GetRegistrationCollection();
    for (int i = 0; i < transforms->GetNumberOfItems(); ++i) {
      auto* transform = vtkTransform::SafeDownCast(transforms->GetItemAsObject(i));
      if (!transform) continue;
      TImplant* marker = first;
      if (i >= 1) marker = ImportMarker(*sorbelixMarkers, naming + QStringLiteral(" ") + QString::number(i + 1));
      if (!marker) break;
      transform->Update();
      vtkNew<vtkMatrix4x4> move;
      vtkMatrix4x4::Multiply4x4(transform->GetMatrix(), unshown, move);
      marker->ApplyMatrix(move);
      marker->UpdateDirections();
      ++found;
      Vec at{};
      marker->GetOrigin(at.data());
      GlobalLog(QStringLiteral("SearchSorbelixMarkers: %1 at %2 %3 %4").arg(marker->GetName()).arg(at[0]).arg(at[1]).arg(at[2]));
    }
  }
  if (first && found == 0) {
    items->DeleteItemByPointer(first);
    sorbelixMarkers->erase(std::remove(sorbelixMarkers->begin(), sorbelixMarkers->end(), first),
                           sorbelixMarkers->end());
  }
  if (TRenderWindow* view = GetRenderWindow(true)) {
    view->ResetCamera();
    view->RequestRender(1);
  }
  Draw();
  splash.reset();
  ShowObjectsPage();
  GlobalLog(QStringLiteral("SearchSorbelixMarkers: %1 found").arg(found));
  return found;
}

bool TLayoutManager::FitSorbelixMarker() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  auto* marker = items ? dynamic_cast<TImplant*>(items->FindSelectedItem(_MESH_OBJECT, 0)) : nullptr;
  if (!marker || !volume || !volume->GetImageData() || !marker->GetImplantMesh()) return false;
  const BusyCursor busy;
  vtkImageData* image = volume->GetImageData();
  Vec origin{};
  marker->GetOrigin(origin.data());
  const Vec half = {volume->MmToModel(4), volume->MmToModel(4), volume->MmToModel(6)};
  int extent[6];
  image->GetExtent(extent);
  const double* imageOrigin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  int voi[6];
  for (int a = 0; a < 3; ++a) {
    voi[2 * a] = std::clamp(static_cast<int>((origin[a] - half[a] - imageOrigin[a]) / spacing[a]), extent[2 * a],
                            extent[2 * a + 1]);
    voi[2 * a + 1] = std::clamp(static_cast<int>((origin[a] + half[a] - imageOrigin[a]) / spacing[a]),
                                extent[2 * a], extent[2 * a + 1]);
    if (voi[2 * a] >= voi[2 * a + 1]) return false;
  }
  vtkNew<vtkExtractVOI> box;
  box->SetInputData(image);
  box->SetVOI(voi);
  int width = 0, level = 0;
  if (TRenderWindow* view = GetRenderWindow(true)) view->GetTransferWindow(&width, &level);
  vtkNew<vtkMarchingCubes> surface;
  surface->SetInputConnection(box->GetOutputPort());
  surface->SetValue(0, level + width / 2);
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->Update();

  TImplantVTK* mesh = marker->GetImplantMesh();
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(mesh->GetActor()->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> source;
  source->SetInputData(mesh->GetPolyData());
  source->SetTransform(placement);
  source->Update();
  if (source->GetOutput()->GetNumberOfPoints() == 0 || surface->GetOutput()->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->SetSource(source->GetOutput());
  icp->SetTarget(surface->GetOutput());
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->Update();
  marker->ApplyMatrix(icp->GetMatrix());
  marker->UpdateDirections();
  Draw();
  return true;
}

// ---- the pins step ---------------------------------------------------------------------------

void TLayoutManager::RemoveSorbelixParts(TObject3D* item) {
  const int b = sorbelixImplants.indexOf(item);
  if (b < 0) return;
  for (QList<TObject3D*>* list : {&sorbelixPieces, &sorbelixSlopeParts, &sorbelixPins, &sorbelixSleeves}) {
    if (b >= list->size()) continue;
    delete (*list)[b];
    (*list)[b] = nullptr;
  }
}

void TLayoutManager::RemoveAllSorbelixParts() {
  for (TObject3D* item : sorbelixImplants) RemoveSorbelixParts(item);
  sorbelixImplants.clear();
  sorbelixLinkedMarkers.clear();
  sorbelixPieces.clear();
  sorbelixSlopeParts.clear();
  sorbelixPins.clear();
  sorbelixSleeves.clear();
}

void TLayoutManager::BuildSorbelixParts(TObject3D* item, const TGuideMarkerState& state) {
  const int c = sorbelixImplants.indexOf(item);
  auto* implant = dynamic_cast<TImplant*>(item);
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  auto* marker = c >= 0 && c < sorbelixLinkedMarkers.size() ? dynamic_cast<TImplant*>(sorbelixLinkedMarkers[c].data())
                                                            : nullptr;
  if (!implant || !volume || !marker || marker->IsDeleted() || !marker->GetImplantMesh()) return;
  RemoveSorbelixParts(item);
  for (QList<TObject3D*>* list : {&sorbelixPieces, &sorbelixSlopeParts, &sorbelixPins, &sorbelixSleeves})
    Grow(*list, sorbelixImplants.size());
  TRenderWindow* view = GetRenderWindow(true);
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  const double m = MeshLength(marker);
  const Vec offset = {state.translation[0], state.translation[1], state.translation[2]};

  // A part at the marker's origin along its axes; null when its file does not load (reported).
  const auto makePart = [&](const char* name, const QColor& colour, const QString& file) -> TImplant* {
    if (file.isEmpty()) return nullptr;
    auto part = std::make_unique<TImplant>(renderer);
    part->SetImplantType(0);
    part->SetType(_IMPLANT);
    part->SetSubType(_IMPLANT);
    part->SetName(QString::fromLatin1(name));
    part->SetColor(colour);
    if (part->SetSTLFileName(SorbelixMeshFolder() + file) != 1) return nullptr;
    const Frame f = FrameOf(marker);
    part->SetImplantOrientation(f.origin.data(), f.first.data(), f.second.data(), -1.0);
    return part.release();
  };
  const auto place = [](TImplant* part, const Vec& at) {
    part->SetPosition(at.data());
    part->UpdateDirections();
  };

  // Pin and piece below the marker's top.
  Frame f = FrameOf(marker);
  Vec e1 = Unit(f.first);
  if (TImplant* pin = makePart("Sorbelix_PIN", Qt::yellow, QStringLiteral("Sorb_pin.stl"))) {
    place(pin, Add(f.origin, e1, volume->MmToModel(1.45) - (MeshLength(pin) / 2 + m / 2)));
    sorbelixPins[c] = pin;
  }
  const int pieceMode = state.pieceMode;
  auto* piece = makePart("Sorbelix_STL", Qt::yellow, SorbelixPieceFile(pieceMode));
  if (piece) {
    f = FrameOf(marker);
    place(piece, Add(Add(f.origin, Unit(f.first), volume->MmToModel(1.45) - (MeshLength(piece) / 2 + m / 2)), offset));
    sorbelixPieces[c] = piece;
  }

  // The sleeve over the marker; it and the implant tilt by the slope about the sleeve's foot.
  auto* sleeve = makePart("Sorbelix_Sleeve", Qt::yellow, QStringLiteral("Sorb_sleeve_X.stl"));
  if (sleeve) {
    f = FrameOf(marker);
    e1 = Unit(f.first);
    const double k = volume->MmToModel(2.25) + MeshLength(sleeve) / 2 - m / 2;
    place(sleeve, Add(Add(f.origin, e1, k), offset));
    const Vec foot = Add(f.origin, e1, k - MeshLength(sleeve) / 2);
    const Frame s = FrameOf(sleeve);
    const double slope = SorbelixSlopeAngle(state.slopeMode);
    TurnAbout(sleeve, slope, s.third, foot);
    TurnAbout(implant, slope, s.third, foot);
    sorbelixSleeves[c] = sleeve;
  }

  auto* slopePart = makePart("Sorbelix_STL_ROT", Qt::green, SorbelixSlopeFile(state.slopeMode));
  if (slopePart) {
    f = FrameOf(marker);
    place(slopePart, Add(Add(f.origin, Unit(f.first), MeshLength(slopePart) / 2 - m / 2), offset));
    sorbelixSlopeParts[c] = slopePart;
  }

  // The piece's own turn: towards B reverses its second axis, towards M and D it takes the
  // third (reversed for D).
  if (piece && pieceMode >= 3 && pieceMode <= 8) {
    const Frame p = FrameOf(piece);
    const Vec second = pieceMode <= 4 ? Negated(Unit(p.second)) : pieceMode <= 6 ? Unit(p.third) : Negated(Unit(p.third));
    piece->GetImplantMesh()->AlignAxis(p.first.data(), second.data());
    piece->UpdateDirections();
  }
  // Slopes towards L face the other way.
  if (slopePart && (state.slopeMode == 1 || state.slopeMode == 2)) {
    const Frame p = FrameOf(slopePart);
    const Vec second = Negated(p.second);
    slopePart->GetImplantMesh()->AlignAxis(p.first.data(), second.data());
    slopePart->UpdateDirections();
  }

  // The tangent angle: the slope part about its own axis, sleeve and implant about the marker's.
  const double t = state.tangentAngle;
  if (slopePart) {
    const Frame p = FrameOf(slopePart);
    TurnAbout(slopePart, -t, p.first, p.origin);
  }
  f = FrameOf(marker);
  TurnAbout(sleeve, -t, f.first, f.origin);
  TurnAbout(implant, -t, f.first, f.origin);
  CheckSorbelixSleeveCollisions();
  if (view) view->RequestRender(1);
}

void TLayoutManager::CheckSorbelixSleeveCollisions() {
  for (TObject3D* object : sorbelixSleeves) {
    if (auto* sleeve = dynamic_cast<TImplant*>(object)) {
      sleeve->ResetSleeveColor();
      sleeve->SetWarningFlag(0);
    }
  }
  const int n = std::min(sorbelixImplants.size(), sorbelixSleeves.size());
  for (int i = 0; i < n; ++i) {
    auto* a = dynamic_cast<TImplant*>(sorbelixSleeves[i]);
    if (!a || !a->GetImplantMesh()) continue;
    for (int j = i + 1; j < n; ++j) {
      auto* b = dynamic_cast<TImplant*>(sorbelixSleeves[j]);
      if (!b || !b->GetImplantMesh() || !a->GetImplantMesh()->Collides(b->GetImplantMesh())) continue;
      // The flag shows the collision colour.
      for (TImplant* sleeve : {a, b}) sleeve->SetWarningFlag(1);
    }
  }
  if (TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr)
    items->CheckCollisions(nullptr, 1);
}
