// The generation of the surgical guide or tray from the drawn contour.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xDrawSurgicalGuideWidget.h"

#include "GenerateVolumeFromMeshes.h"
#include "MessageSink.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCutOffsetProgress.h"
#include "xCutOffsetTuning.h"
#include "xCutSelection.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPinLabel.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xRunWithProgress.h"
#include "xTrayLooseMaterial.h"
#include "xVolumeLabel.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The spacing of a tray region's rim for its sweep (millimetres).
constexpr double kRegionRimSpacing = 0.1;

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString(), true);
}

QString Number(double value) { return QString::number(value, 'g', 6); }

void Warn(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), text);
}

// The parameter's value set as an edit of the user would set it: stored, written through to its
// property and passed to its hook, only when it changes.
void SetThickness(xBoundRangeParam& parameter, float value) {
  if (parameter.GetValue() != value) parameter.Set(value);
}

// The connected pieces of mesh, each over its own points.
std::vector<vtkSmartPointer<vtkPolyData>> SplitConnectedRegions(vtkPolyData* mesh) {
  std::vector<vtkSmartPointer<vtkPolyData>> pieces;
  if (!mesh || mesh->GetNumberOfPolys() == 0) return pieces;
  auto connectivity = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToAllRegions();
  connectivity->Update();
  const int regions = connectivity->GetNumberOfExtractedRegions();
  for (int r = 0; r < regions; ++r) {
    auto one = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
    one->SetInputData(mesh);
    one->SetExtractionModeToSpecifiedRegions();
    one->AddSpecifiedRegion(r);
    one->ScalarConnectivityOff();
    one->Update();
    auto piece = vtkSmartPointer<vtkPolyData>::New();
    CopyMesh(one->GetOutput(), piece, false, false);
    if (piece->GetNumberOfPolys() > 0) {
      // The specified-region output keeps every input point; the piece gets only its own.
      auto clean = vtkSmartPointer<vtkPolyData>::New();
      CleanMesh(piece, clean, false, false, false, std::string());
      pieces.push_back(clean->GetNumberOfPolys() > 0 ? clean : piece);
    }
  }
  return pieces;
}

// The triangles of mesh with at least one corner of the region code, each copy over all points.
vtkSmartPointer<vtkPolyData> TrianglesTouchingRegion(vtkPolyData* mesh, const unsigned char* codes,
                                                     unsigned char code) {
  auto out = vtkSmartPointer<vtkPolyData>::New();
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  vtkCellArray* cells = mesh->GetPolys();
  const vtkIdType count = cells ? cells->GetNumberOfCells() : 0;
  std::vector<unsigned char> keep(size_t(count), 0);
  vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
    auto ids = vtkSmartPointer<vtkIdList>::New();
    for (vtkIdType c = b; c < e; ++c) {
      cells->GetCellAtId(c, ids);
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        if (codes[ids->GetId(k)] == code) {
          keep[size_t(c)] = 1;
          break;
        }
    }
  });
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType c = 0; c < count; ++c) {
    if (!keep[size_t(c)]) continue;
    cells->GetCellAtId(c, ids);
    polys->InsertNextCell(ids);
  }
  out->SetPoints(mesh->GetPoints());
  out->SetPolys(polys);
  return out;
}

// The region codes of the mesh's points, cleared beyond the outline: on points the enclosed part
// (a cut copy of the mesh inside the outline, its inner points the mesh's own) does not hold.
// Without an enclosed part every mark counts.
std::vector<unsigned char> MarksWithinOutline(vtkPolyData* mesh, const unsigned char* codes, vtkPolyData* enclosed) {
  const vtkIdType count = mesh->GetNumberOfPoints();
  std::vector<unsigned char> kept(codes, codes + count);
  if (!enclosed || enclosed->GetNumberOfPoints() == 0) return kept;
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(enclosed);
  locator->BuildLocator();
  // The enclosed part's own points are copies of the mesh's; a cut point on the rim lies off them.
  constexpr double kSame = 1e-4;
  for (vtkIdType i = 0; i < count; ++i) {
    if (!kept[size_t(i)]) continue;
    double p[3], q[3];
    mesh->GetPoint(i, p);
    enclosed->GetPoint(locator->FindClosestPoint(p), q);
    if (vtkMath::Distance2BetweenPoints(p, q) > kSame * kSame) kept[size_t(i)] = 0;
  }
  return kept;
}

// A support or sleeve cylinder added to the body along the pin's axis.
void AddCylinder(xVolumeLabel& body, const xPinLabel& pin, double length, bool supportMode) {
  body.ApplyPinShape(pin.GetPosition().data(), pin.GetAxis().data(), pin.GetSupportDiameter(), length, pin.IsPin(), false,
                     supportMode ? 0 : 1);
}

}  // namespace

bool xDrawSurgicalGuideWidget::GenerateGuide(bool tray) {
  vtkPolyData* contour = GetContourMesh();
  return GenerateGuideFrom(GetTarget(), contour ? contour->GetPoints() : nullptr, GetDrawParams(), guide, tray);
}

std::vector<vtkIdType> xDrawSurgicalGuideWidget::ContourPathIds(xVolumeLabel* target, vtkPoints* contour) {
  std::vector<vtkIdType> ids;
  vtkPolyData* mesh = target ? target->GetMesh() : nullptr;
  if (!mesh || mesh->GetNumberOfPoints() == 0 || !contour || contour->GetNumberOfPoints() == 0) return ids;
  auto locator = vtkSmartPointer<vtkKdTreePointLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  for (vtkIdType i = 0; i < contour->GetNumberOfPoints(); ++i) {
    double world[3], local[3];
    contour->GetPoint(i, world);
    target->GetTransformInv()->TransformPoint(world, local);
    ids.push_back(locator->FindClosestPoint(local));
  }
  ids.push_back(ids.front());
  return ids;
}

bool xDrawSurgicalGuideWidget::GenerateGuideFrom(xVolumeLabel* target, vtkPoints* contour,
                                                 xDrawSurgicalGuideParams* params, int resultKind, bool tray) {
  xDocument* document = GetDocument();
  if (!document || !params) return false;
  if (!target || !target->GetMesh() || target->GetMesh()->GetNumberOfPoints() == 0) {
    Warn(QObject::tr("Undercut has to be selected!"));
    return false;
  }
  if (target->IsLocked()) {
    Warn(QObject::tr("The undercut is locked!"));
    return false;
  }
  if (!contour || contour->GetNumberOfPoints() < 3) {
    Warn(QObject::tr("At least 3 contour points have to be defined!"));
    return false;
  }

  const std::vector<vtkIdType> pathIds = ContourPathIds(target, contour);
  vtkPolyData* mesh = target->GetMesh();
  Log("Surgical Guide Start");
  Log(" - pPathIds.clear();");
  for (const vtkIdType id : pathIds) Log(QStringLiteral(" - pPathIds.push_back(%1);").arg(qlonglong(id)));
  for (const vtkIdType id : pathIds) {
    double p[3];
    mesh->GetPoint(id, p);
    Log(QStringLiteral(" - {%1, %2, %3},").arg(Number(p[0]), Number(p[1]), Number(p[2])));
  }

  const float occlusionBefore = params->OcclusionThickness.GetValue();
  if (tray) SetThickness(params->OcclusionThickness, params->PerimeterThickness.GetValue());
  Log(" - Perimeter Thickness: " + Number(params->PerimeterThickness.GetValue()));
  Log(" - Occlusion Thickness: " + Number(params->OcclusionThickness.GetValue()));
  Log(" - Main Offset: " + Number(params->MainOffset.GetValue()));

  xMeshLabel temp(QStringLiteral("Temp"), 0, -1, mesh, false);
  temp.SetTransform(target->GetTransform()->GetMatrix());
  double direction[3];
  target->GetUndercutDir(direction);
  temp.SetUndercutDir(direction);
  temp.SetRetention(target->GetRetention());
  temp.SetMaxilla(target->IsMaxilla());

  xVolumeFromMeshParams generation;
  generation.Offset = params->MainOffset.GetValue();
  generation.MaxThickness = params->OcclusionThickness.GetValue();
  generation.PerimeterThickness = params->PerimeterThickness.GetValue();
  generation.Smoothness = 0;
  generation.Tray = tray;
  generation.ObjectKind = resultKind;
  generation.Title = tray ? QObject::tr("Tray") : QObject::tr("Surgical Guide");
  xVolumeFromMeshResult result;
  const std::shared_ptr<xVolumeLabel> body = GenerateVolumeFromMeshes(result, &temp, pathIds, generation);
  SetThickness(params->OcclusionThickness, occlusionBefore);
  if (!body && result.Cancelled) {
    Log("Surgical Guide Cancelled");
    return false;
  }
  if (!body) {
    Log("Surgical Guide Failed");
    Warn(result.Message.isEmpty() ? QObject::tr("%1 could not be created.").arg(generation.Title)
                                  : QObject::tr("%1 could not be created: %2.").arg(generation.Title, result.Message));
    return false;
  }

  if (tray) {
    xTrayRegionPass pass;
    pass.target = target;
    pass.params = params;
    pass.body = body.get();
    pass.distanceLimit = result.DistanceInfo.first;
    pass.distanceCap = result.DistanceInfo.second;
    pass.bandHalfWidth = float(result.GetMainOffset() + 2 * body->GetMaxSpacing());
    pass.resultKind = resultKind;
    pass.enclosed = result.EnclosedPart;
    OffsetTrayRegions(pass);
    SmoothTrayVolume(body->GetVolume());
    body->ApplyVolumeMask();
    body->UpdatePipeline();
  } else {
    xVolumeLabel* guideBody = body.get();
    bool failed = false;
    RunTaskWithProgressDialog([guideBody] { CreateSleeveSupports(guideBody); }, QObject::tr("Create Sleeve Supports"),
                              &failed);
    if (failed) {
      Log("Surgical Guide Failed");
      Warn(QObject::tr("%1 could not be created.").arg(generation.Title));
      return false;
    }
  }

  // An outline the shell cannot reach (one below the undercut's widest girth, where the shell
  // grows out of sight of the insertion direction) leaves an empty body: no object to add.
  if (!body->GetMesh() || body->GetMesh()->GetNumberOfPoints() == 0) {
    Log("Surgical Guide Failed: empty");
    Warn(QObject::tr("%1 could not be created: %2.")
             .arg(generation.Title, QObject::tr("the shell inside the outline is empty (an outline "
                                                "below the undercut's widest girth leaves none)")));
    return false;
  }

  document->AddObject(body, false);
  document->SetSelection({body.get()}, nullptr, true);

  int dims[3];
  double spacing[3];
  body->GetDimensions(dims);
  body->GetSpacing(spacing);
  Log(QStringLiteral(" - Size: %1 %2 %3").arg(dims[0]).arg(dims[1]).arg(dims[2]));
  Log(QStringLiteral(" - Spacing: %1 %2 %3").arg(Number(spacing[0]), Number(spacing[1]), Number(spacing[2])));
  Log("Surgical Guide End");
  return true;
}

void xDrawSurgicalGuideWidget::CreateSleeveSupports(xVolumeLabel* body) {
  xDocument* document = GetDocument();
  if (!body) return;
  if (document) {
    std::vector<const xPinLabel*> pins;
    for (const auto& object : document->GetVisualObjects())
      if (const auto* pin = dynamic_cast<const xPinLabel*>(object.get())) pins.push_back(pin);
    for (const xPinLabel* pin : pins) AddCylinder(*body, *pin, 20.0, true);
    for (const xPinLabel* pin : pins) AddCylinder(*body, *pin, pin->GetLength(), false);
  }
  body->UpdatePipeline();
}

int xDrawSurgicalGuideWidget::OffsetTrayRegions(const xTrayRegionPass& pass) {
  if (!pass.target || !pass.body || !pass.params) return 0;
  vtkPolyData* mesh = pass.target->GetMesh();
  auto* codes = mesh ? vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray("OffsetRegions")) : nullptr;
  if (!codes || codes->GetNumberOfTuples() != mesh->GetNumberOfPoints() || codes->GetNumberOfComponents() != 1)
    return 0;
  const std::vector<unsigned char> code = MarksWithinOutline(mesh, codes->GetPointer(0), pass.enclosed);
  const float outer = pass.params->MainOffset.GetValue() + pass.params->PerimeterThickness.GetValue();
  const std::vector<double> valuesBefore(pass.body->GetVolumeValues(),
                                         pass.body->GetVolumeValues() + pass.body->GetVoxelCount());
  const std::vector<double> maskBefore = pass.body->GetMaskValues()
                                             ? std::vector<double>(pass.body->GetMaskValues(),
                                                                   pass.body->GetMaskValues() + pass.body->GetVoxelCount())
                                             : std::vector<double>();
  int cut = 0;
  for (const unsigned char region : {1, 2}) {
    auto touching = TrianglesTouchingRegion(mesh, code.data(), region);
    const float regionOffset = region == 1 ? pass.params->OcclusionThickness.GetValue() : 0.0f;
    for (const auto& piece : SplitConnectedRegions(touching))
      if (CutTrayRegion(pass, piece, regionOffset, outer)) ++cut;
  }
  if (cut > 0) {
    int dims[3];
    pass.body->GetDimensions(dims);
    const vtkIdType dropped = traymaterial::DropLooseMaterial(dims, pass.body->GetVolumeValues(),
                                                            pass.body->GetMaskValues(), valuesBefore, maskBefore);
    if (dropped > 0) {
      Log(QStringLiteral(" - Tray regions apart from the shell taken out: %1 voxels").arg(qlonglong(dropped)));
      pass.body->GetVolume()->Modified();
      pass.body->GetVolumeMask()->Modified();
    }
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  return cut;
}

bool xDrawSurgicalGuideWidget::CutTrayRegion(const xTrayRegionPass& pass, vtkPolyData* piece, float regionOffset,
                                             float outerOffset) {
  xVolumeLabel* body = pass.body;
  if (!body || !piece || piece->GetNumberOfPolys() == 0 || !body->GetVolumeValues() || !body->GetMaskValues())
    return false;
  auto loops = vtkSmartPointer<vtkPolyData>::New();
  ExtractBoundaryLoops(piece, loops);
  if (loops->GetNumberOfLines() == 0) return false;
  KeepLongestOrShortestLine(loops, false);
  // The sweep smooths its frames and base points over windows of a number of loop points, so a
  // rim of a coarse mesh's edges (a few dozen points round a small region) would shrink to a
  // fraction of the region; at an even, fine spacing the windows span a fixed length instead.
  auto rim = vtkSmartPointer<vtkPoints>::New();
  rim->SetDataTypeToFloat();
  {
    vtkPoints* edges = loops->GetPoints();
    const int samples = std::max(int(edges->GetNumberOfPoints()),
                                 int(std::ceil(PolylineLength(edges, true) / kRegionRimSpacing)));
    ResamplePolyline(edges, samples + 1, rim, true);
  }
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(piece, copy, false, false);
  // The six tuning values are the sweep's for this region only.
  const CutOffsetTuning::Scope tuning(CutOffsetTuning::Values{40, 40, 10, 10, 10, 10});
  xCutSelection cut(piece, copy, nullptr, rim, 0);
  // Trims the copy to the inside of its rim; on a piece whose rim is its whole border nothing is
  // cut and the copy stays the piece.
  cut.CutByProjectedLoop();
  auto offsetMesh = vtkSmartPointer<vtkPolyData>::New();
  xCutOffsetProfile profile;
  profile.Width = outerOffset;
  profile.ArcRadius = 100;
  profile.ArcExtent = 30;
  profile.FilletRadius = 100;
  profile.FilletAngle = 0.06283185307179587;
  if (!cut.CutOffset(copy, offsetMesh, profile, nullptr, CutOffsetTuning::Settings()) ||
      offsetMesh->GetNumberOfPolys() == 0) {
    if (xCADLog* log = GetCADLog()) log->Write("CutTrayRegion: no offset sweep", true);
    return false;
  }

  // The region volume: the body's distances, sign-fixed for its mask.
  xVolumeLabel region(pass.target ? pass.target->GetName() + " - Guide" : QStringLiteral("Guide"), pass.resultKind, -1);
  auto layout = vtkSmartPointer<vtkImageData>::New();
  AllocateImageLike(body->GetVolume(), layout, VTK_DOUBLE, 1);
  const auto& work = body->GetWorkVector();
  auto* layoutValues = static_cast<double*>(layout->GetScalarPointer());
  const vtkIdType count = body->GetVoxelCount();
  if (vtkIdType(work.size()) != count || layout->GetNumberOfPoints() != count) return false;
  vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
    std::copy(work.begin() + b, work.begin() + e, layoutValues + b);
  });
  region.SetVolumeFrom(layout);
  FixDistanceSignAlongRows(region.GetVolume(), pass.distanceCap);
  region.ResetVolumeMask(regionOffset);
  region.SetVolumeFrom(layout);
  if (pass.target) region.SetTransform(pass.target->GetTransform()->GetMatrix());

  float inner = regionOffset, outer = outerOffset;
  xCutOffsetSeed seed;
  // The flood starts over the piece, so that the cut keeps the side of its wall that lies over
  // the region whatever way the swept wall faces.
  double towards[3] = {0, 0, 0}, local[3] = {0, 0, 0};
  if (pass.target) {
    pass.target->GetUndercutDir(towards);
    pass.target->GetTransformInv()->TransformNormal(towards, local);
  }
  if (!xCutOffsetProgress::SeedOverSurface(piece, region.GetVolume(), (double(regionOffset) + outerOffset) / 2, seed,
                                           local)) {
    if (xCADLog* log = GetCADLog()) log->Write("CutTrayRegion: the region lies off the tray", true);
    return false;
  }
  bool failed = false;
  auto status = xCutOffsetProgress::Status::NotRun;
  vtkPolyData* cutter = offsetMesh;
  vtkImageData* volume = region.GetVolume();
  RunTaskWithProgressDialog(
      [&] { status = xCutOffsetProgress::Outside(cutter, volume, &inner, &outer, 2, true, &seed); },
      QObject::tr("Cut Tray Region"), &failed);
  if (failed || status != xCutOffsetProgress::Status::Done) {
    if (xCADLog* log = GetCADLog()) log->Write(xCutOffsetProgress::StatusText(status), true);
    return false;
  }
  // The centred cut folded the distances about the middle of the shell and moved the outer offset
  // with them: the flip takes the moved one, so that nothing the cut left out stays positive.
  double* values = region.GetVolumeValues();
  const double o = outer;
  vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) values[i] = o - values[i];
  });
  region.ApplyVolumeMask();

  double* bodyValues = body->GetVolumeValues();
  double* bodyMask = body->GetMaskValues();
  const double w = pass.bandHalfWidth;
  vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      const double c = bodyMask[i], d = values[i];
      if (c >= -w && c <= w && d > bodyValues[i]) {
        bodyValues[i] = d;
        bodyMask[i] = std::max(d, c);
      }
    }
  });
  body->GetVolume()->Modified();
  body->GetVolumeMask()->Modified();
  return true;
}

void xDrawSurgicalGuideWidget::SmoothTrayVolume(vtkImageData* volume, int passes) {
  SmoothImageAxial(volume, passes, xAxialKernel{6, 2, 1, 24});
}
