// The scan-abutment step machine (kind 4) and the four first steps it shares with the bar on scan
// abutments (kind 17): the markers registered, the implant parts and library teeth placed, the
// support bottoms made and their emergence profiles detected.  From "Edit Emergency Profile" on
// kind 4 walks the custom-abutment machine one step number lower (StepOffset), on its support
// bottoms.  Every own transition switches the CAD tool off first and redraws the views last; Back
// takes away exactly what Next made.
#include "xScanAbutmentReconstruction.h"

#include "MessageSink.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xStepTransitions.h"

#include <QCoreApplication>

#include <cmath>

namespace scan_abutment_steps {

QString Tr(const char* text) { return QCoreApplication::translate("xScanAbutmentReconstruction", text); }
QString BarTr(const char* text) { return QCoreApplication::translate("xBarScanAbutmentReconstruction", text); }

}  // namespace scan_abutment_steps

using namespace scan_abutment_steps;

bool xScanAbutmentReconstruction::IsScanAbutmentKind() const { return type == kKind; }

bool xScanAbutmentReconstruction::HasOwnWorkflow() const {
  return IsScanAbutmentKind() && (GetDelegate() || wizardStep >= kFirstSharedStep);
}

int xScanAbutmentReconstruction::StepOffset() const { return IsScanAbutmentKind() ? 1 : 0; }

void xScanAbutmentReconstruction::CreateSitePillars() { CreateSupportPillars(); }

void xScanAbutmentReconstruction::ClearSiteMergeMeshes() { ClearSupportBottomMergeMeshes(); }

namespace {
// One warning box for what a step found wrong: a line per tooth, then what to do.  The step goes
// on either way (what was placed or drawn is the user's to keep).
void WarnOfTeeth(QStringList lines, const char* remedy, const char* title) {
  if (lines.isEmpty()) return;
  lines << Tr(remedy);
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr(title), lines.join(QLatin1Char('\n')));
}

QStringList PerTooth(const QStringList& teeth, const char* text) {
  QStringList lines;
  for (const QString& tooth : teeth) lines << Tr(text).arg(tooth);
  return lines;
}

// A distance the user is told to keep, rounded up to a tenth of a millimetre; what the meshes'
// single precision adds (a tenth of a micrometre) does not round up.
QString UpToATenth(double mm) { return QString::number(std::ceil(mm * 10.0 - 1e-3) / 10.0, 'f', 1); }
// How near a line comes, rounded down to a hundredth, so that a line short of the distance it has
// to keep never reads as keeping it.
QString DownToAHundredth(double mm) { return QString::number(std::floor(mm * 100.0 + 1e-3) / 100.0, 'f', 2); }
}  // namespace

// A support whose top comes through its crown is passed on silently otherwise: the merge makes a
// crown that crosses itself, and its screw channel and minimal thickness fail far from the cause.
void xScanAbutmentReconstruction::WarnOfUncoveredSupports() const {
  WarnOfTeeth(PerTooth(TeethWithUncoveredSupport(),
                       QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                         "The support of tooth %1 comes through its crown or lies less than the "
                                         "minimal thickness under its surface.")),
              QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                "Go back to \"Teeth Placement\" and raise the crown: otherwise the merged crown "
                                "crosses itself and its screw channel cannot be cut."),
              QT_TRANSLATE_NOOP("xScanAbutmentReconstruction", "Teeth Placement"));
}

// A line traced over a neighbouring tooth or up its side, or one drawn on the support's wall, is
// otherwise taken as it is: the profile skinned up to it twists, climbs or leans in through the
// minimal-thickness layer, the crown stitched down to it folds or tears, and the minimal thickness
// and the screw channel fail far from the cause with a message about a self-intersecting mesh.
void xScanAbutmentReconstruction::WarnOfEmergenceLines() const {
  QStringList lines = PerTooth(TeethWithEmergenceLineTurningBack(),
                               QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                                 "The emergence line of tooth %1 does not go once round its implant: "
                                                 "part of it lies on a neighbouring tooth."));
  // The line is traced along the gum between the clicked points and may run in between two of
  // them, nearer than any point: the user hears how near the line itself comes and how to mend it.
  for (const EmergenceLineOnSupport& line : TeethWithEmergenceLineOnSupport())
    lines << Tr(QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                  "The emergence line of tooth %1 lies on its support: at its nearest it is %2 mm "
                                  "from the implant, and its points have to be at least %3 mm from it. Where the "
                                  "line runs in between two points, put a point further out there."))
                 .arg(line.tooth, DownToAHundredth(line.nearest), UpToATenth(line.required));
  for (const auto& [tooth, rise] : TeethWithEmergenceLineClimbing())
    lines << Tr(QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                  "The emergence line of tooth %1 climbs %2 mm along its implant: part of it "
                                  "lies on a neighbouring tooth."))
                 .arg(tooth, QString::number(rise, 'f', 1));
  WarnOfTeeth(lines,
              QT_TRANSLATE_NOOP("xScanAbutmentReconstruction",
                                "Go back to \"Detect Emergency Profile\" and put the points on the gum round the "
                                "implant: otherwise the merged crown crosses itself, and its minimal thickness and "
                                "screw channel cannot be made."),
              QT_TRANSLATE_NOOP("xScanAbutmentReconstruction", "Detect Emergency Profile"));
}

bool xScanAbutmentReconstruction::CanLeaveScanAbutmentStep(QString& message) {
  message.clear();
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
      return AreMarkersRegistered() ||
             Refuse(QT_TRANSLATE_NOOP("xScanAbutmentReconstruction", "Markers have to be registered first."));
    case 3:
      // The registered marker of an implant site does not count as its line.
      return AreMarginLinesDrawn(0) ||
             Refuse(QT_TRANSLATE_NOOP("xScanAbutmentReconstruction", "Emergency profiles have to be defined first."));
    default:
      return wizardStep > 0 && wizardStep < kFirstSharedStep;
  }
}

void xScanAbutmentReconstruction::RunScanAbutmentNext() {
  switch (wizardStep) {
    case 0:
      wizardStep = 1;
      ClearCurvature();
      CreateImplantParts();
      PlaceLibraryTeeth(true);
      RefreshCrownFrames();
      break;
    case 1:
      wizardStep = 2;
      RecentreCrowns();
      BuildSupportBottoms(true);
      WarnOfUncoveredSupports();
      break;
    case 2: {
      // Sites without a support part have no bottom: the later steps work on the others.  A
      // bottom that makes no object keeps the step.
      const QString why = MakeSupportBottomObjectsOrWhyNot();
      if (!why.isEmpty()) {
        const QString title = IsScanAbutmentKind() ? Tr("Scan abutment error") : BarTr("Bar error");
        vl::ShowOkMessage(vl::MessageKind::Warning, title, why);
        break;
      }
      wizardStep = 3;
      break;
    }
    case 3:
      wizardStep = 4;
      ClearCurvature();
      ResetBottoms();
      WarnOfEmergenceLines();
      break;
    default:
      break;
  }
}

void xScanAbutmentReconstruction::RunScanAbutmentBack() {
  switch (wizardStep) {
    case 1:
      wizardStep = 0;
      DeleteCrowns();
      DeleteImplantParts();
      break;
    case 2:
      wizardStep = 1;
      ClearSupportBottoms();
      break;
    case 3:
      wizardStep = 2;
      DeleteSupportBottomMeshes();
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(0);
      break;
    case 4:
      wizardStep = 3;
      ClearEmergencyProfiles();
      break;
    default:
      break;
  }
}

bool xScanAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (!IsScanAbutmentKind()) return xBarCustomAbutmentReconstruction::CanGoNext(message, option);
  if (HasOwnWorkflow()) return xCustomAbutmentReconstruction::CanGoNext(message, option);
  return CanLeaveScanAbutmentStep(message);
}

bool xScanAbutmentReconstruction::IsFinalStep() {
  if (!IsScanAbutmentKind()) return xBarCustomAbutmentReconstruction::IsFinalStep();
  return HasOwnWorkflow() && xCustomAbutmentReconstruction::IsFinalStep();
}

bool xScanAbutmentReconstruction::CanGoBack() {
  if (!IsScanAbutmentKind()) return xBarCustomAbutmentReconstruction::CanGoBack();
  return GetDelegate() != nullptr || wizardStep != 0;
}

void xScanAbutmentReconstruction::NextStep(int option) {
  if (!IsScanAbutmentKind()) {
    xBarCustomAbutmentReconstruction::NextStep(option);
    return;
  }
  if (HasOwnWorkflow()) {
    xCustomAbutmentReconstruction::NextStep(option);
    return;
  }
  SwitchCADToolOff();
  QString message;
  if (CanLeaveScanAbutmentStep(message)) RunScanAbutmentNext();
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xScanAbutmentReconstruction::PreviousStep() {
  if (!IsScanAbutmentKind()) {
    xBarCustomAbutmentReconstruction::PreviousStep();
    return;
  }
  // Back from "Edit Emergency Profile" is the custom-abutment machine's too: it drops the profiles.
  if (HasOwnWorkflow()) {
    xCustomAbutmentReconstruction::PreviousStep();
    return;
  }
  SwitchCADToolOff();
  RunScanAbutmentBack();
  UpdateDisplay(0, -1);
  UpdateCADViews();
}
