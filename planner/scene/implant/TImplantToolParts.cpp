// TImplant: the manufacturing data of an implant or pin and the meshes built from it: the drill
// sleeve and its detailed shape, the guide part (support, seat and head shaft the surgical guide
// needs around the sleeve) and the model tool (the jaw model's analogue or pin channel).  The
// data comes from the guide-tool library's four stores (through the planner services) or from
// the panels' setters; the sleeve offset follows a chosen drill length.

#include "TImplant.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TGuideVTK.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TModelToolVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"
#include "TSleeveVTK.h"

#include <vtkActor.h>
#include <vtkProperty.h>

#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <cmath>

using implantmath::MmToModel;

namespace {

const QColor kDefaultSleeveColour(0, 170, 0);
const QColor kDefaultGuideColour(0, 170, 255);
const QColor kDefaultModelToolColour(0, 0, 255);
constexpr int kSleeveOpacity = 5;

// The look of a part that a later change (opacity, wireframe) may give it.
void ReadLook(TPolyObjectVTK* part, double& opacity, int& representation) {
  vtkActor* actor = part ? part->GetActor() : nullptr;
  opacity = actor ? actor->GetProperty()->GetOpacity() : 1;
  representation = actor ? actor->GetProperty()->GetRepresentation() : 0;
}

// Lays parts just built for the display onto the implant where it stands: the plan does not
// change, so the implant stays as modified as it was (a layout switch shows every guide part).
void PlacePartsWhereItStands(TImplant& implant, const double origin[3]) {
  const int modified = implant.IsModified();
  implant.SetPosition(origin);
  implant.SetModified(modified);
}

// "19;;23;-1;25" -> 19, 23 and 25 mm as model units: empty, unreadable and non-positive entries
// are dropped, the order is kept.
QList<double> ParseDrillLengths(const QString& text) {
  QList<double> lengths;
  for (const QString& part : text.split(';')) {
    bool ok = false;
    const double value = QLocale::c().toDouble(part.trimmed(), &ok);
    if (ok && value > 0) lengths << MmToModel(value);
  }
  return lengths;
}

// One library entry: values are read as "<group>/<key>"; a missing key reads as the default.
class LibraryEntry {
 public:
  LibraryEntry(QSettings* store, const QString& group) : store(store), group(group) {}
  double Number(const char* key, double fallback = 0) const {
    bool ok = false;
    const double value = store->value(group + "/" + key, fallback).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
  }
  // The model tool's double cut is written as "true"/"false", the sleeve flags as 1/0: both read.
  int Flag(const char* key) const {
    const QString text = store->value(group + "/" + key).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && value != 0 ? 1 : 0;
  }
  QString Text(const char* key) const { return store->value(group + "/" + key).toString(); }

 private:
  QSettings* store;
  QString group;
};

}  // namespace

// ---- the library ------------------------------------------------------------------------------

void TImplant::ApplyDefaultSleeve() {
  QSettings* store = PlannerServices().GetToolLibrary(IsFixationPin() ? TPlannerServices::kPinSleeves
                                                                      : TPlannerServices::kImplantSleeves);
  if (!store) return;
  const QStringList groups = store->childGroups();
  if (groups.isEmpty() || groups.first().isEmpty()) return;
  sleeveName = groups.first();
  GlobalLog("setDefaultSleeve " + sleeveName);
  ApplySleeveByName(sleeveName);
}

void TImplant::ApplyDefaultModelTool() {
  QSettings* store = PlannerServices().GetToolLibrary(IsFixationPin() ? TPlannerServices::kPinModels
                                                                      : TPlannerServices::kImplantModels);
  if (!store) return;
  const QStringList groups = store->childGroups();
  if (groups.isEmpty() || groups.first().isEmpty()) return;
  modelToolName = groups.first();
  ApplyModelToolByName(modelToolName);
}

bool TImplant::LibraryHoldsEntry(QSettings* library, const QString& entry) {
  if (!library || entry.isEmpty() || !library->childGroups().contains(entry)) return false;
  library->beginGroup(entry);
  const bool holdsValues = !library->childKeys().isEmpty();
  library->endGroup();
  return holdsValues;
}

void TImplant::WarnMissingToolEntry(const QString& libraryFile, const QString& entry) {
  ShowWarning(tr("The guide-tool library \"%1\" has no entry \"%2\". Its tool was left unset; choose an "
                 "entry of the library for it.")
                  .arg(QFileInfo(libraryFile).fileName(), entry));
}

// Objects of sub kind 32 (tooth meshes) carry no guide tools.
void TImplant::ApplySleeveByName(const QString& sleeve) {
  sleeveName = sleeve;
  if (subType == _TOOTH || !body) return;
  const bool pin = IsFixationPin();
  QSettings* store = PlannerServices().GetToolLibrary(pin ? TPlannerServices::kPinSleeves
                                                          : TPlannerServices::kImplantSleeves);
  if (!store) {
    // Without the library (a bare scene) the name is only kept, for the project.
    GlobalLog("setSleeve " + sleeve);
    return;
  }
  const LibraryEntry entry(store, sleeve);
  if (!LibraryHoldsEntry(store, sleeve) || !(entry.Number(pin ? "dExtSleevePin" : "dExtSleeve") > 0)) {
    GlobalLog("setSleeve: no usable entry " + store->fileName() + " " + sleeve);
    UpdateSleeve(0, 0);
    WarnMissingToolEntry(store->fileName(), sleeve);
    return;
  }
  if (pin) {
    SetSleeveParameters(entry.Number("dExtSleevePin"), entry.Number("dIntSleevePin"),
                        entry.Number("lSlSleevePin"), entry.Number("lPinSleeve"), QString(), 0);
    return;
  }
  GlobalLog("setSleeve " + store->fileName() + " " + sleeve);
  double hexagon = entry.Number("hexagon_diameterGuide");
  if (entry.Flag("cylinder_hexagonGuide") != 0) hexagon = -hexagon;
  double cut = entry.Number("cut_sizeGuide");
  if (entry.Flag("double_cutGuide") != 0) cut = -cut;
  SetSleeveParameters(entry.Number("dExtSleeve"), entry.Number("dIntSleeve"),
                      entry.Number("lSlSleeve"), entry.Number("hSlSleeve"),
                      entry.Text("drillLengthSleeve"), entry.Number("reductionSystemSleeve"),
                      hexagon, entry.Number("lip_heightGuide"), cut);
}

void TImplant::ApplyModelToolByName(const QString& tool) {
  modelToolName = tool;
  if (subType == _TOOTH || !body) return;
  const bool pin = IsFixationPin();
  QSettings* store = PlannerServices().GetToolLibrary(pin ? TPlannerServices::kPinModels
                                                          : TPlannerServices::kImplantModels);
  if (!store) return;
  const LibraryEntry entry(store, tool);
  if (!LibraryHoldsEntry(store, tool)) {
    if (parts[kModelTool]) {
      parts[kModelTool].reset();
      RequestRender();
    }
    WarnMissingToolEntry(store->fileName(), tool);
    return;
  }
  const double tolerance = ReadSettingDouble("ModelTools", "Tolerance", 0.2);
  if (pin) {
    SetModelToolParameters(0, 0, 0, 0, 0, 0, entry.Number("dModelPin"), 40, tolerance, 0);
    return;
  }
  double cut = entry.Number("cutSizeModel");
  if (entry.Flag("doubleCutModel") != 0) cut = -cut;
  SetModelToolParameters(entry.Number("supportRModel", 6.2), 30, entry.Number("d1Model"),
                         entry.Number("d2Model"), entry.Number("l1Model"), entry.Number("l2Model"),
                         entry.Number("bottomExtrusionRModel", 2.2), 40, tolerance, cut);
}

// ---- the data -------------------------------------------------------------------------------------

void TImplant::SetSleeveParameters(double outerMm, double innerMm, double lengthMm,
                                   double offsetMm, const QString& drillLengthText,
                                   double reductionMm, double hexagonMm, double lipMm,
                                   double cutMm) {
  GlobalLog(QString("Sleeve params:%1   %2   %3   %4")
                .arg(outerMm, 0, 'g', 6)
                .arg(innerMm, 0, 'g', 6)
                .arg(lengthMm, 0, 'g', 6)
                .arg(offsetMm, 0, 'g', 6));
  if (!(outerMm >= 0.0001)) {
    // No usable sleeve data (an empty library entry): the standard sleeve stands in, and the user
    // hears about it once while the scene lasts.
    TItem3DCollection* collection = PlannerServices().GetItem3DCollection();
    if (!collection || !collection->IsSleeveWarningShown()) {
      CatchException(tr("Sleeve Parameters are not set!"));
      if (collection) collection->SetSleeveWarningShown(true);
    }
    outerMm = 6;
    innerMm = 5;
    lengthMm = 3;
    offsetMm = 5;
  }
  sleeveReductionMm = reductionMm;
  sleeveOuterRadius = MmToModel(outerMm / 2);
  sleeveInnerRadius = MmToModel(innerMm / 2);
  sleeveLength = MmToModel(lengthMm);
  sleeveOffset = MmToModel(offsetMm);
  guideHexagonRadius = MmToModel(hexagonMm / 2);
  guideLipHeight = MmToModel(lipMm);
  guideCutSize = MmToModel(cutMm);
  guideSleeveRadius = sleeveOuterRadius;
  drillLengths = ParseDrillLengths(drillLengthText);
  SetDrillLength(drillLength, 1);
}

void TImplant::SetModelToolParameters(double supportDiameter, double topLength, double diameter1,
                                      double diameter2, double length1, double length2,
                                      double bottomDiameter, double bottomLength,
                                      double /*tolerance*/, double cut) {
  modelSupportRadius = MmToModel(supportDiameter / 2);
  modelTopLength = MmToModel(topLength);
  modelAnalogRadius1 = MmToModel(diameter1 / 2);
  modelAnalogRadius2 = MmToModel(diameter2 / 2);
  modelAnalogLength1 = MmToModel(length1);
  modelAnalogLength2 = MmToModel(length2);
  modelBottomRadius = MmToModel(bottomDiameter / 2);
  modelBottomLength = MmToModel(bottomLength);
  modelCutSize = MmToModel(cut);
  if (parts[kModelTool]) UpdateModelTool(1, 0);
}

void TImplant::SetDrillLength(double length, int flag) {
  drillLength = length;
  if (std::fabs(length) > 1e-6) {
    sleeveOffset = length - MmToModel(GetImplantLength()) - sleeveLength -
                   MmToModel(sleeveReductionMm);
  }
  if (flag) {
    RefreshBuiltSleeve();
    if (parts[kGuide]) UpdateGuidePart(1, 0, nullptr);
    if (parts[kModelTool]) UpdateModelTool(1, 0);
  } else if (body) {
    // The sleeves follow a new offset at once, even without a rebuild.
    double origin[3];
    BodyCentre(origin);
    SetPosition(origin);
  }
}

// ---- the meshes -----------------------------------------------------------------------------------

void TImplant::UpdateSleeve(int build, int addToRenderer) {
  if (!body) return;
  if (parts[kSleeve] || parts[kSleeveShape]) {
    parts[kSleeve].reset();
    parts[kSleeveShape].reset();
    RequestRender();
  }
  if (!build) return;
  vtkRenderer* target3D = addToRenderer ? PlacementRenderer() : nullptr;
  const QColor colour = ReadSettingColor("Sleeves", "Color", kDefaultSleeveColour);
  double a1[3], a2[3];
  body->GetAxis(a1, a2);
  auto sleeve =
      std::make_unique<TSleeveVTK>(target3D, sleeveInnerRadius, sleeveOuterRadius, sleeveLength);
  sleeve->SetVisible(build);
  sleeve->SetOpacityPercent(kSleeveOpacity);
  sleeve->AlignAxis(a1, a2);
  parts[kSleeve] = std::move(sleeve);
  SetPartColor(kSleeve, colour);
  if (!IsFixationPin()) {
    // Pins have no sleeve shape.
    auto shape = std::make_unique<TGuideVTK>(target3D, sleeveOuterRadius, sleeveInnerRadius,
                                             guidePartLength, sleeveOffset, sleeveLength,
                                             guideHexagonRadius, guideLipHeight, guideCutSize, 0,
                                             2, 1);
    shape->SetVisible(build);
    shape->AlignAxis(a1, a2);
    parts[kSleeveShape] = std::move(shape);
    SetPartColor(kSleeveShape, colour);
  }
  builtSleeveInputs = CurrentSleeveInputs();
  builtSleeveInputs.renderer = target3D;
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  RequestRender();
}

TImplant::SleeveInputs TImplant::CurrentSleeveInputs() {
  SleeveInputs inputs = StandingSleeveInputs();
  inputs.renderer = PlacementRenderer();
  inputs.sizes = {sleeveInnerRadius, sleeveOuterRadius,  sleeveLength,   guidePartLength,
                  sleeveOffset,      guideHexagonRadius, guideLipHeight, guideCutSize};
  inputs.pin = IsFixationPin() ? 1 : 0;
  return inputs;
}

TImplant::SleeveInputs TImplant::StandingSleeveInputs() const {
  SleeveInputs inputs = builtSleeveInputs;
  ReadLook(parts[kSleeve].get(), inputs.opacity[0], inputs.representation[0]);
  ReadLook(parts[kSleeveShape].get(), inputs.opacity[1], inputs.representation[1]);
  return inputs;
}

void TImplant::RefreshBuiltSleeve() {
  TPolyObjectVTK* sleeve = parts[kSleeve].get();
  if (!sleeve) return;
  // A rebuild shows the sleeve with a fresh look; one hidden, made see-through or drawn otherwise
  // since it was built is built anew.
  TPolyObjectVTK* shape = parts[kSleeveShape].get();
  const bool standing = sleeve->IsVisible() == 1 && (IsFixationPin() ? !shape : shape && shape->IsVisible() == 1);
  if (!standing || !(CurrentSleeveInputs() == builtSleeveInputs)) {
    UpdateSleeve(1, 1);
    return;
  }
  // The same mesh again: what a rebuild renews besides is the colour (a collision's red goes)
  // and the placement.
  const QColor colour = ReadSettingColor("Sleeves", "Color", kDefaultSleeveColour);
  SetPartColor(kSleeve, colour);
  if (shape) SetPartColor(kSleeveShape, colour);
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  RequestRender();
}

void TImplant::SetSleeveVisible(int visible, QObject* sender) {
  if (parts[kSleeve]) {
    parts[kSleeve]->SetVisible(visible, sender);
    if (parts[kSleeveShape]) parts[kSleeveShape]->SetVisible(visible, sender);
  } else {
    UpdateSleeve(1, 1);
    // Built shown: a request to hide leaves it built but hidden.
    if (!visible && parts[kSleeve]) {
      parts[kSleeve]->SetVisible(0, sender);
      if (parts[kSleeveShape]) parts[kSleeveShape]->SetVisible(0, sender);
    }
  }
  RequestRender();
  UpdateCenterlineTubes();
}

void TImplant::SetSleeveOpacity(int percent, QObject* sender) {
  if (parts[kSleeve]) parts[kSleeve]->SetOpacityPercent(kSleeveOpacity, sender);
  if (parts[kSleeveShape]) parts[kSleeveShape]->SetOpacityPercent(percent, sender);
  RequestRender();
}

TImplant::GuidePartInputs TImplant::CurrentGuidePartInputs(int partMode) {
  const bool pin = subType == _FIXATION_PIN;
  const double supportMm =
      pin ? ReadSettingDouble("Guides", "PIN_SLEEVE_SUPPORT_DIAMETER", 5)
          : ReadSettingDouble("Guides", "IMPLANT_SLEEVE_SUPPORT_DIAMETER", 10);
  GuidePartInputs inputs;
  inputs.renderer = PlacementRenderer();
  // The part's clearance comes from the "Guides"/"Tolerance" setting: a changed setting is a
  // changed part.
  inputs.sizes = {guideSleeveRadius, MmToModel(supportMm / 2), MmToModel(pin ? 40 : 30), sleeveOffset,
                  sleeveLength,      guideHexagonRadius,       guideLipHeight,           guideCutSize,
                  ReadSettingDouble("Guides", "Tolerance", 0.2)};
  inputs.pin = pin ? 1 : 0;
  inputs.partMode = partMode;
  return inputs;
}

void TImplant::BuildGuidePart(int build, int partMode) {
  if (!body) return;
  guidePartMode = partMode;
  if (parts[kGuide]) {
    // Kept hidden for a later show from the same inputs (Hide all / Show all, a layout switch).
    parts[kGuide]->SetVisible(0);
    hiddenGuide = std::move(parts[kGuide]);
    RequestRender();
  }
  if (!build) return;
  GuidePartInputs inputs = CurrentGuidePartInputs(partMode);
  guidePartLength = inputs.sizes[2];
  guideSupportRadius = inputs.sizes[1];
  if (hiddenGuide) {
    GuidePartInputs kept = inputs;
    ReadLook(hiddenGuide.get(), kept.opacity, kept.representation);
    auto* guide = dynamic_cast<TGuideVTK*>(hiddenGuide.get());
    double unused[3];
    if (guide && kept == hiddenGuideInputs && !guide->GetShellEndPoint(unused)) {
      parts[kGuide] = std::move(hiddenGuide);
      guide->SetVisible(1);
      SetPartColor(kGuide, ReadSettingColor("Guides", "Color", kDefaultGuideColour));
      double origin[3];
      BodyCentre(origin);
      PlacePartsWhereItStands(*this, origin);
      guide->UpdateReferencePoints();
      RequestRender();
      return;
    }
    hiddenGuide.reset();
  }
  const double* size = inputs.sizes.data();
  auto guide = std::make_unique<TGuideVTK>(inputs.renderer, size[0], size[1], size[2], size[3], size[4],
                                           size[5], size[6], size[7], inputs.pin, partMode, 0);
  guide->SetVisible(build);
  double a1[3], a2[3];
  body->GetAxis(a1, a2);
  guide->AlignAxis(a1, a2);
  TGuideVTK* built = guide.get();
  parts[kGuide] = std::move(guide);
  SetPartColor(kGuide, ReadSettingColor("Guides", "Color", kDefaultGuideColour));
  ReadLook(built, inputs.opacity, inputs.representation);
  hiddenGuideInputs = inputs;
  double origin[3];
  BodyCentre(origin);
  PlacePartsWhereItStands(*this, origin);
  built->UpdateReferencePoints();
  RequestRender();
}

void TImplant::UpdateModelTool(int build, int partMode) {
  if (!body) return;
  modelToolMode = partMode;
  DropPart(kModelTool);
  if (!build) return;
  auto tool = std::make_unique<TModelToolVTK>(
      PlacementRenderer(), IsFixationPin() ? 1 : 0, modelSupportRadius, modelTopLength,
      modelAnalogRadius1, modelAnalogRadius2, modelAnalogLength1, modelAnalogLength2,
      modelBottomRadius, modelBottomLength, modelCutSize, partMode);
  tool->SetVisible(build);
  double a1[3], a2[3];
  body->GetAxis(a1, a2);
  tool->AlignAxis(a1, a2);
  parts[kModelTool] = std::move(tool);
  SetPartColor(kModelTool, ReadSettingColor("ModelTools", "Color", kDefaultModelToolColour));
  double origin[3];
  BodyCentre(origin);
  PlacePartsWhereItStands(*this, origin);
  RequestRender();
}
