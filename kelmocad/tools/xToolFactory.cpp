/*
 * Turns a tool number into the widget that runs it, after checking that the parameters, the
 * selection or the reconstruction offer what the tool needs. BuildTool works in two stages: a
 * first switch for tools with their own conditions, then a common test for a reconstruction and a
 * second switch for the tools behind it. Several numbers share one widget class and differ by a
 * static member or a parameter that is set just before the widget is made. InstallToolFactory
 * fills the class defaults, registers the makers of widget data and hands the factory to the input
 * mode.
 */
#include "xToolFactory.h"

#include "xToolClassDefaults.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xObservable.h"
#include "xVolumeLabel.h"

#include "xAbutmentNotchWidget.h"
#include "xAddMeshLabelWidget.h"
#include "xAddMeshLabelsWidget.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xBoneGraftWidget.h"
#include "xBoneSegmentationReconstruction.h"
#include "xBoneSegmentationWidget.h"
#include "xBoundaryEdgesExtrudeWidget.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xCrownBridgeConnectorsWidget.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCrownBridgeCrownMergeWidget.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xCrownBridgeMillingSubtractionWidget.h"
#include "xCrownBridgeSelectAreaWidget.h"
#include "xCrownBridgeShrinkingWidget.h"
#include "xCrownBridgeWaxupShrinkingWidget.h"
#include "xDentureWidget.h"
#include "xDigitalWaxupWidget.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xEditEmergencyProfilesWidget.h"
#include "xEditShrinkingProfilesWidget.h"
#include "xFreeTransformObjectsByTypeWidget.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalWaxupVolumeWidget.h"
#include "xMarginLinesWidget.h"
#include "xMeshCutByAreaWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshGlobalReshapeCPSelectionWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xMeshLocalReshapeWidget.h"
#include "xMirrorSelectionWidget.h"
#include "xOrientateSelectionWidget.h"
#include "xReorientateTeethChainWidget.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"
#include "xToothSegmentationWidget.h"
#include "xToothSegmentationWidgetData.h"
#include "xSelectUndercutSourceWidget.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xTeethChainWidget.h"
#include "xTeethLandmarkWidget.h"
#include "xITeethLandmarkReconstruction.h"
#include "xReconstruction.h"
#include "xReconstructionParam.h"
#include "xTransformAllObjectsWidget.h"
#include "xTransformObjectsByTypeWidget.h"
#include "xTransformSelectionWidget.h"
#include "xTransformTeethChainWidget.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeAddTextWidget.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeOffsetRegionsWidget.h"
#include "xVolumeUndercutWidget.h"

#include <QCoreApplication>

namespace {

// Tells that the property exists, not that its value is usable; null parameters count as having
// none.
bool Has(const xObject* params, const char* name) { return params && params->HasProperty(name); }

// "MeshLabel" of the parameters names a mesh object, or else the selection holds one.
bool MeshLabelAvailable(const xObject* params) {
  // A property holding null or some other object does not end the search: the selection is tried
  // next.
  if (params && qobject_cast<xMeshLabel*>(params->GetProperty("MeshLabel").value<QObject*>())) return true;
  xDocument* document = GetDocument();
  if (!document) return false;
  for (xVisualObject* object : document->GetSelection())
    if (dynamic_cast<xMeshLabel*>(object)) return true;
  return false;
}

// Gives the first match in selection order, or null without a document or a match. Callers apply
// dynamic_cast to the result, which passes null through, so one test covers both a missing object
// and one of the wrong class.
xVisualObject* FirstSelectedOfKind(int kind) {
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  for (xVisualObject* object : document->GetSelection())
    if (object && object->GetKind() == kind) return object;
  return nullptr;
}

// A refused tool's message, with the wait cursor lifted while the box is up.
void Refuse(const char* text) {
  xDocument* document = GetDocument();
  xObservable* notifier = document ? document->GetObservable() : nullptr;
  // Lifting the cursor and setting it again depend on the same notifier, so the two signals stay
  // paired. Without a document the message still appears, with no parent and no cursor change.
  if (notifier) emit notifier->NotifyRestoreOverrideCursor();
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.parent = document ? document->GetParentWidget() : nullptr;
  request.title = QCoreApplication::applicationName();
  // The context has to be the one given to QT_TRANSLATE_NOOP at the calls, otherwise the
  // translation is not found and the source text is shown.
  request.text = QCoreApplication::translate("xInputMode", text);
  vl::ShowMessage(request);
  if (notifier) emit notifier->NotifySetOverrideCursor(Qt::WaitCursor);
}

// Returns the base class pointer whatever W is, so results for different constructors have one
// type and can stand in the same conditional expression.
template <class W, class... Args>
std::unique_ptr<xWidget> Make(Args&&... args) {
  return std::make_unique<W>(std::forward<Args>(args)...);
}

}  // namespace

// False means the tool is refused, and widget is then left as it came in. True does not promise a
// new widget: tools 0, 57 and 58 succeed without making one. The parameters may have been changed
// even when the tool is refused, as some cases write to them before their checks.
bool xToolFactory::BuildTool(int id, xObject* params, std::unique_ptr<xWidget>& widget) {
  // An id outside the table names no tool: the switch ends at tool 0 rather than showing an
  // unknown tool as the active one.
  if (id < 0 || id > 80) return false;
  // Only the presence of the property is tested here; tools 77 and 80 look at the object itself
  // later.
  const bool reconstruction = Has(params, "Reconstruction");
  switch (id) {
    case 1: widget = Make<xTransformSelectionWidget>(); return true;
    case 2: if (!Has(params, "TeethChain")) return false; widget = Make<xTransformTeethChainWidget>(params, true); return true;
    case 3: if (!Has(params, "TeethChain")) return false; widget = Make<xReorientateTeethChainWidget>(params); return true;
    case 4: if (!Has(params, "ObjectType")) return false; widget = Make<xTransformObjectsByTypeWidget>(params); return true;
    case 5: if (!Has(params, "ObjectType")) return false; widget = Make<xFreeTransformObjectsByTypeWidget>(params); return true;
    case 6: widget = Make<xTransformAllObjectsWidget>(); return true;
    case 7: if (!Has(params, "TeethChain")) return false; widget = Make<xTeethChainWidget>(params); return true;
    // Modes 0 to 4 in order, so tool 10 gets mode 2. The mode is a static member: it is set before
    // the widget is constructed, and it holds for the class as a whole, not for one widget.
    case 8: case 9: case 10: case 11: case 12:
      xMeshLocalReshapeWidget::reshapeMode = id - 8;
      widget = Make<xMeshLocalReshapeWidget>(params, true);
      return true;
    case 13: widget = Make<xMeshGlobalReshapeWidget>(params, true); return true;
    case 14: widget = Make<xMeshGlobalReshapeCPSelectionWidget>(); return true;
    case 15: widget = Make<xMeshCutByAreaWidget>(params, true); return true;
    // Tool 20 is tool 16 with "Offset" set. Without parameters there is nowhere to store the flag,
    // but the tool can still be built if the selection holds a mesh.
    case 20:
      // The offset flag is set before the check: a refused tool leaves it set.
      if (params) params->SetProperty("Offset", true);
      [[fallthrough]];
    case 16:
      if (!MeshLabelAvailable(params)) return false;
      widget = Make<xMeshCutByBrushWidget>(params, true);
      return true;
    // Here the property itself is required; unlike for tools 16 and 20, a selected mesh does not
    // replace it.
    case 17: if (!Has(params, "MeshLabel")) return false; widget = Make<xMeshCutBySplineWidget>(params, true); return true;
    case 18: if (!Has(params, "MeshLabel")) return false; widget = Make<xBoundaryEdgesStraightenWidget>(params); return true;
    case 19: if (!reconstruction) return false; widget = Make<xBoundaryEdgesExtrudeWidget>(params); return true;
    case 21: widget = Make<xMirrorSelectionWidget>(); return true;
    case 22: widget = Make<xAddMeshLabelWidget>(); return true;
    case 23: widget = Make<xAddMeshLabelsWidget>(); return true;
    case 24: widget = Make<xOrientateSelectionWidget>(); return true;
    case 25: case 26: case 27: case 28: case 29: case 30: {
      // A table because the modes have a gap: tool 28 gets 3, but tool 29 gets 5 and tool 30 gets
      // 6, which id - 25 would not give.
      static constexpr int kBrushModes[] = {0, 1, 2, 3, 5, 6};
      xVolumeBrushWidget::brushMode = kBrushModes[id - 25];
      widget = Make<xVolumeBrushWidget>(true);
      return true;
    }
    case 31: case 32:
      // Needs a selected object that is of kind 0 and also a mesh label. The refusal is shown to
      // the user, while most other checks here just return false.
      if (!dynamic_cast<xMeshLabel*>(FirstSelectedOfKind(0))) {
        Refuse(QT_TRANSLATE_NOOP("xInputMode", "Model has to be selected!"));
        return false;
      }
      // 25 and 26 are the same kinds that tools 35 and 36 look for in the selection, so the
      // numbers must be changed in both places.
      xVolumeUndercutWidget::undercutKind = id == 31 ? 25 : 26;
      widget = Make<xVolumeUndercutWidget>();
      return true;
    case 33: case 34:
      xVLVolumeImpressionWidget::variant = id - 33;
      widget = Make<xVLVolumeImpressionWidget>(true);
      return true;
    case 35: case 36: {
      // Tool 35 pairs source kind 25 with guide kind 27, and tool 36 pairs 26 with 28. Both static
      // members are set only after the selection has passed the check, so a refusal leaves them as
      // they were.
      const int undercut = id == 35 ? 25 : 26;
      if (!dynamic_cast<xVolumeLabel*>(FirstSelectedOfKind(undercut))) {
        Refuse(QT_TRANSLATE_NOOP("xInputMode", "Undercut has to be selected!"));
        return false;
      }
      xDrawSurgicalGuideWidget::sourceUndercutKind = undercut;
      xDrawSurgicalGuideWidget::guideKind = id == 35 ? 27 : 28;
      widget = Make<xDrawSurgicalGuideWidget>();
      return true;
    }
    case 37: case 38:
      // The comparison gives variant 0 for tool 37 and 1 for tool 38.
      xVolumeAddHandleWidget::variant = id == 38;
      widget = Make<xVolumeAddHandleWidget>(true);
      return true;
    case 39:
      // The constructor with parameters is not given a null pointer; without parameters the other
      // one is used.
      widget = params ? Make<xVolumeAddTextWidget>(params, true) : Make<xVolumeAddTextWidget>(true);
      return true;
    case 40: case 41:
      xVolumeOffsetRegionsWidget::variant = id == 41;
      widget = Make<xVolumeOffsetRegionsWidget>(true);
      return true;
    case 42: widget = Make<xSelectUndercutSourceWidget>(); return true;
    case 43:
      // A reconstruction alone is not enough: the parameters must also hold the margin line's
      // index.
      if (!reconstruction || !Has(params, "MarginLineIdx")) return false;
      widget = Make<xMarginLinesWidget>(params);
      return true;
    // Accepted as valid tools that have no widget of their own.
    case 57: case 58: return true;
    case 61: widget = Make<xToothSegmentationWidget>(); return true;
    case 63: case 64: case 65:
      // Tool 63 sets Pillar and Slot, 64 sets Spacer alone, and 65 sets Slot and Spacer. All three
      // properties are written each time, so values from an earlier tool do not linger. This
      // happens before the reconstruction check, so a refused tool leaves them set.
      if (params) {
        params->SetProperty("Pillar", id == 63);
        params->SetProperty("Slot", id != 64);
        params->SetProperty("Spacer", id != 63);
      }
      if (!reconstruction) return false;
      widget = Make<xILProvisionalPillarSpacerSetupWidget>(params);
      return true;
    default: break;
  }
  // The tools that need a reconstruction and read their parameters only.
  if (!reconstruction) return id == 0;
  switch (id) {
    case 44: widget = Make<xCrownBridgeInsertDirectionsWidget>(params); return true;
    case 45: widget = Make<xCrownBridgeCrownBottomsWidget>(params); return true;
    case 46: case 47: case 48: widget = Make<xCrownBridgeSelectAreaWidget>(params); return true;
    case 49: widget = Make<xCrownBridgeCrownMergeWidget>(params); return true;
    case 50: case 51: case 52: case 53: widget = Make<xCrownBridgeCutIntersectionsWidget>(params); return true;
    case 54: widget = Make<xCrownBridgeShrinkingWidget>(params); return true;
    case 55: case 56: widget = Make<xCrownBridgeConnectorsWidget>(params); return true;
    case 59: widget = Make<xCrownBridgeMillingSubtractionWidget>(params, true); return true;
    case 60: widget = Make<xBoneSegmentationWidget>(params); return true;
    case 62: widget = Make<xILProvisionalMarginLinesWidget>(params); return true;
    case 66: widget = Make<xBarConstructionWidget>(params); return true;
    case 67: widget = Make<xBarAttachmentsWidget>(params); return true;
    case 68: if (!reconstruction) return false; widget = Make<xILProvisionalBlockoutWidget>(params); return true;
    case 69: if (!reconstruction) return false; widget = Make<xILProvisionalWaxupVolumeWidget>(params); return true;
    case 70: widget = Make<xEditEmergencyProfilesWidget>(params); return true;
    case 71: if (!reconstruction) return false; widget = Make<xShrinkingAbutmentsWidget>(params); return true;
    case 72: if (!reconstruction) return false; widget = Make<xAbutmentNotchWidget>(params); return true;
    case 73: if (!reconstruction) return false; widget = Make<xEditShrinkingProfilesWidget>(params); return true;
    case 74: if (!reconstruction) return false; widget = Make<xScanAbutmentBottomMarginLinesWidget>(params); return true;
    case 75: if (!reconstruction) return false; widget = Make<xCrownBridgeAbutmentsWidget>(params); return true;
    // It works on the waxup shrink of the bag's reconstruction; without one its actions stay disabled.
    case 76: widget = Make<xCrownBridgeWaxupShrinkingWidget>(params); return true;
    case 77: {
      // The landmarks lie on the jaws' models: without one for every landmark tooth's jaw there is
      // nothing to place them on.
      const auto* landmarks = dynamic_cast<xITeethLandmarkReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
      if (!landmarks) return false;
      // A matching reconstruction that lacks a jaw model is something the user can put right, so
      // this refusal is explained.
      if (!landmarks->HasJawMeshesOfLandmarkTeeth()) {
        Refuse(QT_TRANSLATE_NOOP("xInputMode", "The teeth's landmarks need the model of their jaw!"));
        return false;
      }
      widget = Make<xTeethLandmarkWidget>(params);
      return true;
    }
    case 78: if (!reconstruction) return false; widget = Make<xDentureWidget>(params); return true;
    case 79: if (!reconstruction) return false; widget = Make<xDigitalWaxupWidget>(params); return true;
    case 80: {
      // The tool outlines and builds the workflow's current graft: without one there is nothing
      // to work on.
      const auto* workflow = dynamic_cast<xBoneSegmentationReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
      if (!workflow) return false;
      if (!workflow->GetCurrentGraft()) {
        Refuse(QT_TRANSLATE_NOOP("xInputMode", "A bone graft has to be added first."));
        return false;
      }
      widget = Make<xBoneGraftWidget>(params);
      return true;
    }
    // Reached by tool 0 when the parameters hold a reconstruction; every other number that comes
    // this far has its own case above.
    default: return true;
  }
}

// The defaults are filled before the mode gets the factory, so they are in place when it builds
// its first tool. With a null mode the defaults and the data makers are still set up, and just the
// last step is skipped.
void InstallToolFactory(xInputMode* mode) {
  InitToolClassDefaults();
  // The maker captures nothing and returns a new object at each call, owned by whoever calls it.
  RegisterWidgetDataMaker(QStringLiteral("BoneSegmentation"),
                          [] { return std::unique_ptr<xWidgetData>(new xBoneSegmentationWidgetData); });
  RegisterWidgetDataMaker(QStringLiteral("ToothSegmentation"),
                          [] { return std::unique_ptr<xWidgetData>(new xToothSegmentationWidgetData); });
  // The mode becomes the owner of the factory.
  if (mode) mode->SetToolFactory(std::make_unique<xToolFactory>());
}
