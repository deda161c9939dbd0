// TfrmMainForm: the CAD menu's "Bone Segmentation" and "Tooth Segmentation".  Each segmentation
// has a page of its own (53 and 54): the CAD module runs it in its own mode (4 and 5), whose
// project pair (".bspr"/".bsbd", ".tspr"/".tsbd") is read when the module starts there and written
// by the save the layout switch asks for on leaving.  The bone page's wizard then drives the
// workflow, and the bone threshold chosen there becomes the surface page's starting threshold;
// the tooth page starts the tooth tool on the slice views.
#include "TfrmMainForm.h"

#include "MessageSink.h"
#include "TCADWizard.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TVLSettingsSlider.h"
#include "xDocument.h"
#include "xKelmoCAD.h"

#include <QPointer>

#include <algorithm>

bool TfrmMainForm::EnterSegmentationPage(int page) {
  if (!tLayoutManager) return false;
  // Up already with the module running: the page's module and its objects stay.
  if (tLayoutManager->GetLayoutType() != page || !xKelmoCAD::Instance().IsCreated())
    tLayoutManager->SetLayoutType(page, false, true);
  return true;
}

void TfrmMainForm::StartBoneSegmentation() {
  if (!EnterSegmentationPage(_CAD_BONE_SEGMENTATION)) return;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.StartBoneSegmentation()) {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Bone Segmentation"), tr("The CAD module could not be started."));
    return;
  }
  // The document outlives this window: the callback holds it weakly.
  if (xDocument* document = cad.GetDocument())
    document->boneThresholdChanged = [form = QPointer<TfrmMainForm>(this)](int value) {
      if (form) form->TakeBoneThreshold(value);
    };
  // The page was shown before the workflow existed: it shows the workflow's step now.
  if (auto* wizard = dynamic_cast<TCADWizard*>(GetCADWizardWidget(_CAD_BONE_SEGMENTATION))) {
    int page = _CAD_BONE_SEGMENTATION;
    wizard->Start(page);
  }
}

void TfrmMainForm::TakeBoneThreshold(int value) {
  if (!surfaceThresholdSlider_) return;
  const double low = surfaceThresholdSlider_->minimum(), high = surfaceThresholdSlider_->maximum();
  surfaceThresholdSlider_->setValueSilently(std::clamp(double(value), low, std::max(low, high)));
}

void TfrmMainForm::StartToothSegmentation() {
  if (!EnterSegmentationPage(_CAD_TOOTH_SEGMENTATION)) return;
  // The page's show started the tool; again here for a page that was up already (a no-op then).
  if (!xKelmoCAD::Instance().StartToothSegmentation())
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Tooth Segmentation"),
                      tr("Tooth segmentation needs a CT volume in the CAD module. Load a CT first."));
}
