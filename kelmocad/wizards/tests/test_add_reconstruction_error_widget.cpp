// The missing-input dialog: the mask's buttons, centred over its parent, the chosen import run
// after it closes with the kind given to the imported mesh, and true only when a visible object
// came.

#include "AddReconstructionFixture.h"
#include "TAddReconstructionErrorWidget.h"
#include "xDocument.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

TEST(AddReconstructionErrorWidget, ShowsTheMasksButtonsAndRunsTheChosenImport) {
  AddReconstructionFixture f;
  QWidget parent;
  parent.setGeometry(100, 100, 800, 600);
  for (const auto& [mask, shown] : std::vector<std::pair<int, std::vector<int>>>{{0, {}}, {7, {1, 2, 4}}, {8, {8}}}) {
    TAddReconstructionErrorWidget dialog("Error", "Waxup has to be imported first.", mask, &parent);
    for (int action : {1, 2, 4, 8})
      EXPECT_EQ(!dialog.GetButton(action)->isHidden(), std::count(shown.begin(), shown.end(), action) == 1)
          << "mask " << mask << " action " << action;
    EXPECT_EQ(dialog.findChild<QLabel*>("lblErrorTitle")->text(), "Error");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblErrorDescription")->text(), "Waxup has to be imported first.");
  }

  // A file import of kind 53: the mesh takes the kind and its colour; the dialog stood centred.
  TAddReconstructionErrorWidget dialog("Error", "Marker has to be imported first.", 3, &parent);
  dialog.resize(537, 81);
  QPoint placed;
  dialog.SetExecutor([&placed](TAddReconstructionErrorWidget& shown) {
    placed = shown.pos();
    shown.GetButton(1)->click();
  });
  std::shared_ptr<xVisualObject> imported;
  dialog.SetMeshImporter([&f, &imported](int action, QWidget*) {
    EXPECT_EQ(action, 1);
    imported = std::make_shared<xMeshLabel>("scan", 0, f.runtime.document->NextObjectId(), BoxMesh(1, 1, 1), false);
    return imported;
  });
  EXPECT_TRUE(dialog.Run(53));
  EXPECT_EQ(placed, QPoint(231, 359));
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GetKind(), 53);
  EXPECT_EQ(f.runtime.document->FindObject(imported->GetId()), imported.get()) << "added";

  // Closed without a choice, or an import given up: nothing, false.
  TAddReconstructionErrorWidget closed("Error", "x", 3, &parent);
  closed.SetExecutor([](TAddReconstructionErrorWidget& shown) { shown.GetButton(0)->click(); });
  EXPECT_FALSE(closed.Run(53));
  EXPECT_EQ(closed.GetAction(), 0);
  TAddReconstructionErrorWidget givenUp("Error", "x", 3, &parent);
  givenUp.SetExecutor([](TAddReconstructionErrorWidget& shown) { shown.GetButton(2)->click(); });
  givenUp.SetMeshImporter([](int, QWidget*) { return std::shared_ptr<xVisualObject>(); });
  EXPECT_FALSE(givenUp.Run(49));
}
