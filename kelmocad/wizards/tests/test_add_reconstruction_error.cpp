// The missing-input dialog: the mask shows its import buttons in order, the dialog stands centred
// over its caller, and Run carries out the chosen import without an undo record: a file import
// takes the asked kind and its colour; closing, or an import that adds nothing, answers false.
#include "SetupDialogFixture.h"

#include "CADDialogFrame.h"

#include "TAddReconstructionErrorWidget.h"
#include "TImportFromFileWidget.h"
#include "xColor.h"
#include "xMeshLabel.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using MissingInputDialog = SetupDialogFixture;

QStringList ShownButtons(const TAddReconstructionErrorWidget& dialog) {
  QStringList shown;
  for (const char* name : {"btnImportFromFile", "btnImportFromPlanner", "btnImportTeethAsWaxup", "btnImportImplants"})
    if (!dialog.findChild<QToolButton*>(name)->isHidden()) shown << dialog.findChild<QToolButton*>(name)->text();
  return shown;
}

TEST_F(MissingInputDialog, TheMaskChoosesTheButtons) {
  struct Case {
    int mask;
    QStringList shown;
  };
  for (const Case& c : {Case{0, {}}, Case{3, {"Import From File", "Import From Planner"}},
                        Case{7, {"Import From File", "Import From Planner", "Import Teeth As Waxup"}},
                        Case{8, {"Import Implants"}}}) {
    SCOPED_TRACE(c.mask);
    TAddReconstructionErrorWidget dialog("Error", "Waxup has to be imported first.", c.mask, window.get());
    EXPECT_EQ(ShownButtons(dialog), c.shown);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblErrorTitle")->text(), "Error");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblErrorDescription")->text(), "Waxup has to be imported first.");
    EXPECT_TRUE(dialog.findChild<QToolButton*>("btnX")->text().isEmpty());
  }
  // The dialogs' pictures lie beside the program.
  for (const QString& picture : {vl::cad::DialogCloseIconPath(), vl::cad::DialogOkIconPath()})
    EXPECT_FALSE(QImage(picture).isNull()) << picture.toStdString();
}

TEST_F(MissingInputDialog, StandsCentredOverItsCallerAndClosingAddsNothing) {
  TAddReconstructionErrorWidget dialog("Error", "Implants have to be imported first.", 8, window.get());
  EXPECT_EQ(dialog.size(), QSize(537, 81));
  QPoint corner;
  WhenModal<TAddReconstructionErrorWidget>([&corner](TAddReconstructionErrorWidget* shown) {
    corner = shown->pos();
    shown->findChild<QToolButton*>("btnX")->click();
  });
  EXPECT_FALSE(dialog.Run(-1));
  EXPECT_EQ(corner, QPoint(231, 359));
  EXPECT_EQ(dialog.GetChosenAction(), 0);
  // Teeth from a module without a planner scene: nothing to add.
  WhenModal<TAddReconstructionErrorWidget>(
      [](TAddReconstructionErrorWidget* shown) { shown->findChild<QToolButton*>("btnImportTeethAsWaxup")->click(); });
  TAddReconstructionErrorWidget teeth("Error", "Waxup has to be imported first.", 7, window.get());
  EXPECT_FALSE(teeth.Run(49));
  EXPECT_EQ(teeth.GetChosenAction(), 4);
  EXPECT_TRUE(document().GetObjects().empty());
}

TEST_F(MissingInputDialog, AFileImportTakesTheAskedKindWithoutUndo) {
  const QString file = WriteStl("marker.stl", Cube(0));
  WhenModal<TAddReconstructionErrorWidget>([file](TAddReconstructionErrorWidget* shown) {
    shown->findChild<QToolButton*>("btnImportFromFile")->click();
    WhenModal<TImportFromFileWidget>([file](TImportFromFileWidget* import) {
      import->SetFileChooser([file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
      import->findChild<QPushButton*>("btnOk")->click();
    });
  });
  TAddReconstructionErrorWidget dialog("Error", "Marker has to be imported first.", 3, window.get());
  EXPECT_TRUE(dialog.Run(53));
  ASSERT_EQ(document().GetObjects().size(), 1u);
  const xVisualObject& marker = *document().GetObjects()[0];
  EXPECT_EQ(marker.GetName(), "marker");
  EXPECT_EQ(marker.GetKind(), 53);
  EXPECT_EQ(marker.GetColor(), GetDefaultObjectColor(53).ToArray());
  EXPECT_FALSE(xKelmoCAD::Instance().CanUndo());
}

}  // namespace
