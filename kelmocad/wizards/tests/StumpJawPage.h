#pragma once
// A workflow page on a record over teeth 14 and 16 on their stumps (waxupfixture), added to the
// document and selected, the tool factory installed and every question answered Yes; `prepare`
// adds what the test needs before the record goes into the document.  `StandPillars` stands a
// screw-access pillar along +z on each stump; `Show` shows the page at a step afresh.

#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "WizardPageFixture.h"
#include "xInputMode.h"
#include "xPillar.h"
#include "xToolFactory.h"

#include <QMessageBox>

#include <vtkTransform.h>

#include <functional>
#include <memory>

template <class Page, class Record>
struct StumpJawPage : WizardPageFixture<Page> {
  Record* record = nullptr;

  explicit StumpJawPage(std::unique_ptr<Record> owned, const std::function<void(xDocument&, Record&)>& prepare = {}) {
    InstallToolFactory(this->runtime.mode.get());
    this->runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    record = owned.get();
    waxupfixture::Arch arch(*this->runtime.document, *record);
    if (prepare) prepare(*this->runtime.document, *record);
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~StumpJawPage() { this->runtime.mode->SetTool(0); }

  void StandPillars() {
    for (int i = 0; i < 2; ++i) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
      record->Pillars[waxupfixture::kTeeth[i]] = pillar;
    }
  }
  void Show(int step) { this->ShowAt(*record, step); }
};
