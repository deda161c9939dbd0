/*
 * Chooses the title and panel of one wizard step in two stages: the shared abutment preparation
 * list is asked first, then the bar's own table.
 */
#include "BarCustomAbutmentStepList.h"

#include "CustomAbutmentStepList.h"
#include "StepTable.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "xBarCustomAbutmentReconstruction.h"

namespace vl::cad {

using namespace steptable;

void BuildBarCustomAbutmentStep(xBarCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel) {
  const int step = reconstruction.GetWizardStep();
  // True means that the shared list has built the step, so the table must not run as well and
  // replace its panel.
  if (BuildAbutmentPreparationStep(reconstruction, step, title, panel)) return;
  // The bar's two panels work on the bar record's own parts; 16-23 have no entry.
  xBarCustomAbutmentReconstruction* bar = &reconstruction;
  // A PanelMaker receives the base class, so these two makers ignore their argument and capture
  // the typed pointer, which spares them a downcast.
  const PanelMaker barConstruction = [bar](xReconstruction&) -> QWidget* { return new TAbutmentBarConstructionWidget(bar); };
  const PanelMaker attachments = [bar](xReconstruction&) -> QWidget* {
    return new TBarAttachmentsWidget(static_cast<xIBarReconstruction*>(bar));
  };
  // A row may serve several steps: 7 and 14 share Insert Directions, and 11 and 13 share Freeform,
  // with Milling Subtraction between them. Step 24 reuses the panel class of 7 under another
  // title. QT_TRANSLATE_NOOP merely marks the text for translation and leaves the literal
  // unchanged.
  BuildAt({{{6}, QT_TRANSLATE_NOOP("QObject", "Screw Access"), Make<TILProvisionalPillarSetupWidget>()},
           {{7, 14}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
           {{8}, QT_TRANSLATE_NOOP("QObject", "Abutments"), Make<TCrownBridgeParametricAbutmentsWidget>()},
           {{9}, QT_TRANSLATE_NOOP("QObject", "Bar Construction"), barConstruction},
           {{10}, QT_TRANSLATE_NOOP("QObject", "Bar Modelation"), Modelation(false)},
           {{11, 13}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
           {{12}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
           {{15}, QT_TRANSLATE_NOOP("QObject", "Bar Attachments"), attachments},
           {{24}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
          step, reconstruction, title, panel);
}

}  // namespace vl::cad
