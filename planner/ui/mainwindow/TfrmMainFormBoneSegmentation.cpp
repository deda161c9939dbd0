// TfrmMainForm: the CAD menu's "Bone Segmentation".  The bone segmentation has a page of its own
// (53): the CAD module runs it in mode 4, whose project pair is ".bspr"/".bsbd", read when the
// module starts there and written by the project's save.  The page's wizard then drives the
// workflow; the bone threshold chosen there becomes the surface page's starting threshold.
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

void TfrmMainForm::StartBoneSegmentation() {
  if (!tLayoutManager) return;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (tLayoutManager->GetLayoutType() != _CAD_BONE_SEGMENTATION || !cad.IsCreated())
    tLayoutManager->SetLayoutType(_CAD_BONE_SEGMENTATION, false, true);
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
