// The contact computation lives in the CAD runtime: made when the module starts, gone when it
// stops, and it is the one the labels' contact colours follow.  A pair set names its labels by
// raw pointer, so the module lets go of it before the labels go.
#include "GlobalSettings.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A label that counts, when it goes, whether the runtime's pair set still names it (the set
// would switch its colouring off through the freed pointer later).
struct WatchedLabel : xMeshLabel {
  WatchedLabel(int id, int* stillPaired) : xMeshLabel(QStringLiteral("crown"), 2, id, vltest::SphereMesh(8, 8, 2), false), stillPaired(stillPaired) {}
  ~WatchedLabel() override {
    xDocument* document = GetDocument();
    auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
    if (!contact || !contact->GetContactSource()) return;
    const auto keys = contact->GetContactSource()->KeysToColour(nullptr);
    if (std::any_of(keys.begin(), keys.end(), [this](const xContactPairs::Key& key) { return key.second == this; }))
      ++*stillPaired;
  }
  int* stillPaired;
};

// A crown paired with its antagonist, the set handed to the contact computation alone.
void PairTwoLabels(xDocument& document, int* stillPaired) {
  auto crown = std::make_shared<WatchedLabel>(document.NextObjectId(), stillPaired);
  auto antagonist = std::make_shared<WatchedLabel>(document.NextObjectId(), stillPaired);
  document.AddObject(crown, false);
  document.AddObject(antagonist, false);
  auto pairs = std::make_shared<xContactPairs>();
  pairs->AddPair(crown.get(), antagonist.get());
  pairs->AddPair(antagonist.get(), crown.get());
  auto* contact = dynamic_cast<xComputeContact*>(document.GetComputeContact());
  ASSERT_NE(contact, nullptr);
  contact->SetContactSource(pairs, true);
}

}  // namespace

TEST(ContactRuntime, TheModuleOwnsOneContactComputation) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  auto* contact = dynamic_cast<xComputeContact*>(cad.GetDocument()->GetComputeContact());
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->GetDistanceThreshold(), 1.0f);
  EXPECT_FALSE(contact->GetReducedColouring());
  cad.StopModule();
  EXPECT_EQ(cad.GetDocument()->GetComputeContact(), nullptr);
  CloseGlobalSettings();
}

// Stopping the module, and emptying the document while it runs (a project load does), release
// the pair set before the paired labels go.
TEST(ContactRuntime, PairsAreReleasedBeforeTheirLabels) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  xDocument& document = *cad.GetDocument();

  int stillPaired = 0;
  PairTwoLabels(document, &stillPaired);
  document.Clear();
  EXPECT_TRUE(document.GetObjects().empty());
  EXPECT_EQ(stillPaired, 0) << "Clear";
  auto* contact = dynamic_cast<xComputeContact*>(document.GetComputeContact());
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->GetContactSource(), nullptr);
  EXPECT_FALSE(contact->IsBlocked());

  PairTwoLabels(document, &stillPaired);
  cad.StopModule();
  EXPECT_EQ(stillPaired, 0) << "module stop";
  CloseGlobalSettings();
}
