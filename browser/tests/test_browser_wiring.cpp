// The browser's connections that Qt resolves by name: building the window and the import review
// connects nothing whose signal or slot is missing, and neither keeps a slot that its form's
// connection by name would leave unconnected.
#include "PrivateDatabase.h"
#include "SignalWiring.h"
#include "TImportWizard.h"
#include "TKelmoViewImpl.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(BrowserWiring, TheWindowAndTheImportReviewConnectOnlyWhatExists) {
  vltest::App();
  vltest::browser::PrivateDatabase database;
  vltest::ConnectionWarningRecorder warnings;
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();
  TImportWizard review(&window);
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
  QStringList unresolved;
  for (QObject* host : {static_cast<QObject*>(&window), static_cast<QObject*>(&review)}) {
    unresolved += vltest::UnresolvedAutoConnections(host);
    for (QObject* child : host->findChildren<QObject*>()) unresolved += vltest::UnresolvedAutoConnections(child);
  }
  EXPECT_TRUE(unresolved.isEmpty()) << unresolved.join('\n').toStdString();
}

}  // namespace
