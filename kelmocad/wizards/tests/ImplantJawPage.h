#pragma once
// A workflow page on a record of the kinds on custom abutments over teeth 14 and 16 on their
// stumps (waxupfixture) with merged crowns (open domes over the stumps), added to the document
// and selected, the tool factory installed and every question answered Yes.  `StandPillars`
// stands a screw-access pillar along +z on each stump; `Show` shows the page at a step afresh.

#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "WizardPageFixture.h"
#include "xInputMode.h"
#include "xPillar.h"
#include "xToolFactory.h"

#include <QMessageBox>

#include <vtkTransform.h>

#include <memory>

template <class Page, class Record>
struct ImplantJawPage : WizardPageFixture<Page> {
  Record* record = nullptr;

  explicit ImplantJawPage(std::unique_ptr<Record> owned) {
    InstallToolFactory(this->runtime.mode.get());
    this->runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    record = owned.get();
    waxupfixture::Arch arch(*this->runtime.document, *record);
    for (int i = 0; i < 2; ++i) {
      const int id = waxupfixture::AddLabel(*this->runtime.document, "Crown", 5,
                                            shrinkfixture::Dome(waxupfixture::kToothX[i], 3.5))
                         ->GetId();
      record->CrownMergedId[waxupfixture::kTeeth[i]] = id;
      record->CrownBottoms.at(waxupfixture::kTeeth[i])->MergedId = id;
    }
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~ImplantJawPage() { this->runtime.mode->SetTool(0); }

  void StandPillars() {
    for (int i = 0; i < 2; ++i) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
      record->Pillars[waxupfixture::kTeeth[i]] = pillar;
    }
  }
  void Show(int step) {
    record->SetWizardStep(step);
    this->runtime.mode->SetTool(0);
    this->infoTitle->setText("old");
    this->wizard->hide();
    this->wizard->show();
  }
};
