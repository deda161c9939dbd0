// The contact computation lives in the CAD runtime: made when the module starts, gone when it
// stops, and it is the one the labels' contact colours follow.
#include "GlobalSettings.h"
#include "TestSupport.h"
#include "xComputeContact.h"
#include "xDocument.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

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
