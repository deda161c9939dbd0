#pragma once
// A workflow page on a record of the kinds on custom abutments over teeth 14 and 16 on their
// stumps (StumpJawPage) with placed crowns and merged crowns (open domes that cover the stumps).

#include "../../reconstruction/tests/PlacedCrowns.h"
#include "StumpJawPage.h"

#include <memory>

template <class Page, class Record>
struct ImplantJawPage : StumpJawPage<Page, Record> {
  explicit ImplantJawPage(std::unique_ptr<Record> owned)
      : StumpJawPage<Page, Record>(std::move(owned), [](xDocument& document, Record& record) {
          for (int i = 0; i < 2; ++i) {
            const int id =
                waxupfixture::AddLabel(document, "Crown", 5, shrinkfixture::CrownOverStump(waxupfixture::kToothX[i]))->GetId();
            record.CrownMergedId[waxupfixture::kTeeth[i]] = id;
            record.CrownBottoms.at(waxupfixture::kTeeth[i])->MergedId = id;
          }
          placedcrowns::Place(document, record);
        }) {}
};
