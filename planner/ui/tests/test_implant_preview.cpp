// The implant preview strip and the implant information panel in the planner window: the
// picture with its black made transparent, the lines and their emptying, one reading of size
// names for both panels, the size chooser, and the panel's place.

#include "CylinderStlFile.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "ScaleToScreen.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "TImplantInformation.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TVLTreeWidgetItem.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <vtkCylinderSource.h>
#include <vtkNew.h>

namespace {

// A closed cylinder STL file, 4 mm wide and `length` mm long.
void WriteCylinder(const QString& file, double length) { vltest::WriteCylinderStl(file, 2, length, 24); }

class ImplantPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages << r.title + ": " + r.text;
      return 0x00000400;
    });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    ui = frmmainform->ui;
    items = frmmainform->GetItem3DCollection();
    preview = frmmainform->implantPreview;
    info = frmmainform->implantInformation;
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(info, nullptr);
  }
  void TearDown() override {
    delete frmmainform;
    vl::SetMessageSink(previousSink);
  }

  TImplant* PlaceImplant(const QString& company, const QString& model, const QString& size) {
    return vltest::PlaceCatalogueImplant(items, company, model, size);
  }

  QImage ShownPicture() const {
    return preview->ImageLabel()->pixmap(Qt::ReturnByValue).toImage();
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  QStringList messages;
  Ui_TfrmMainFormClass* ui = nullptr;
  TItem3DCollection* items = nullptr;
  TImplantPreview* preview = nullptr;
  TImplantInformation* info = nullptr;
};

TEST(ImplantPreviewPicture, OnlyOpaqueBlackBecomesTransparent) {
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
  picture.setPixel(1, 0, qRgba(1, 0, 0, 255));
  picture.setPixel(2, 0, qRgba(0, 0, 0, 128));
  const QImage shown = TImplantPreview::BlackToTransparent(picture);
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  EXPECT_EQ(shown.pixel(1, 0), qRgba(1, 0, 0, 255));
  EXPECT_EQ(shown.pixel(2, 0), picture.pixel(2, 0));
}

// Selecting an implant fills the strip: the implant opaque on a transparent ground, its name over
// it, its lines in the labels, and the information panel.
TEST_F(ImplantPreview, SelectingAnImplantShowsItsPictureNameLinesAndInformation) {
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4.1x10mm");
  ASSERT_NE(implant, nullptr);
  implant->SetName("36");
  frmmainform->SelectSceneObject(implant, 0);
  ASSERT_EQ(preview->Implant(), implant);

  const QImage picture = ShownPicture();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(TImplantPreview::PanelWidth(), TImplantPreview::PictureHeight()));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the black around the implant is see-through";
  EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255) << "the implant is opaque";
  EXPECT_EQ(preview->NameLabel()->text(), "36");
  EXPECT_EQ(preview->NameLabel()->parentWidget(), preview->ImageLabel());

  EXPECT_EQ(ui->companyLbl->text(), "Alpha Dental");
  EXPECT_EQ(ui->implantLbl->text(), "Tapered Pro");
  EXPECT_EQ(ui->measurementLbl->text(), "4.1x10mm");
  EXPECT_EQ(preview->CompanyText(), "Alpha Dental");
  const TImplantInformation::Form& form = info->GetForm();
  EXPECT_EQ(form.implantCompanyLbl->text(), "Alpha Dental");
  EXPECT_EQ(form.implantTypeLbl->text(), "Tapered Pro");
  EXPECT_EQ(form.implantPhiLbl->text(), "4.1");
  EXPECT_EQ(form.implantLenLbl->text(), "10");
  EXPECT_TRUE(form.modelAnalogueLbl->text().isEmpty());
  EXPECT_TRUE(form.primAbutCompLbl->text().isEmpty()) << "no abutment, no abutment data";

  // The arrangement writes the size line anew; the picture's labels stay clickable for the
  // change of measurement in the implant layout.
  preview->RefreshAfterArrange();
  EXPECT_EQ(ui->measurementLbl->text(), "Measurement:  4.1x10mm");
  EXPECT_EQ(preview->SizeText(), "Measurement:  4.1x10mm");
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Clearing the selection empties all three lines and what is kept of them, so the last
// implant's company, model and size do not come back at the next arrangement.
TEST_F(ImplantPreview, ClearingTheSelectionEmptiesEveryLineForGood) {
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4x10");
  ASSERT_NE(implant, nullptr);
  frmmainform->SelectSceneObject(implant, 0);
  ASSERT_EQ(ui->companyLbl->text(), "Alpha Dental");

  items->DeselectAll();
  frmmainform->onSelectionChange();
  EXPECT_EQ(preview->Implant(), nullptr);
  for (QLabel* label : {ui->companyLbl, ui->implantLbl, ui->measurementLbl})
    EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
  for (const QString& kept : {preview->CompanyText(), preview->ImplantText(), preview->SizeText()})
    EXPECT_TRUE(kept.isEmpty()) << kept.toStdString();
  EXPECT_EQ(qAlpha(ShownPicture().pixel(50, 50)), 0) << "an empty picture";

  // The reference implant being picked keeps the strip as it is.
  frmmainform->SelectSceneObject(implant, 0);
  ui->selectRefImplantBtn->setChecked(true);
  frmmainform->ShowEmptyImplantPreview();
  EXPECT_EQ(ui->companyLbl->text(), "Alpha Dental");
  ui->selectRefImplantBtn->setChecked(false);
}

// The selection decides the preview and the reference button: an implant enables the button, a
// scan shows in the preview but can be no reference, an empty selection disables the button and
// empties the strip unless the reference is being picked; a wizard step does not preview a scan.
TEST_F(ImplantPreview, TheSelectionDecidesThePreviewAndTheReferenceButton) {
  vltest::SetShownLayoutType(_LAYOUT_IMPLANT_SLIDES);
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4x10");
  ASSERT_NE(implant, nullptr);
  // An imported scan: a closed cylinder as a placed mesh.
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(8);
  cylinder->SetHeight(4);
  cylinder->Update();
  ASSERT_NE(frmmainform->AddPolyDataObject(cylinder->GetOutput(), "Upper Scan", QColor(Qt::white), nullptr,
                                           QString(), true),
            nullptr);
  TObject3D* scan = items->FindItemByName(QStringLiteral("Upper Scan"));
  ASSERT_NE(qobject_cast<TImplant*>(scan), nullptr);
  ASSERT_EQ(scan->GetSubType(), _MESH_OBJECT);
  QAbstractButton* reference = ui->selectRefImplantBtn;
  const auto select = [&](TObject3D* object) {
    items->DeselectAll();
    if (object) items->SelectItem(object, 0);
    frmmainform->onSelectionChange();
  };

  select(implant);
  EXPECT_TRUE(reference->isEnabled());
  EXPECT_EQ(preview->Implant(), implant);
  select(scan);
  EXPECT_FALSE(reference->isEnabled());
  ASSERT_NE(preview->NameLabel(), nullptr);
  EXPECT_EQ(preview->NameLabel()->text(), "Upper Scan") << "the scan shows in the preview";
  EXPECT_EQ(preview->PreviewedImplant(), nullptr) << "a scan is no implant for the implant panel";

  select(implant);
  reference->setChecked(true);
  select(nullptr);
  EXPECT_FALSE(reference->isEnabled());
  EXPECT_EQ(preview->Implant(), implant) << "the reference being picked keeps the strip";
  reference->setChecked(false);
  select(nullptr);
  EXPECT_FALSE(reference->isEnabled());
  EXPECT_EQ(preview->Implant(), nullptr);

  vltest::SetShownLayoutType(_WIZARD_DENTAL_VOLUME);
  ASSERT_TRUE(frmmainform->tLayoutManager->IsWizardLayout());
  select(scan);
  EXPECT_NE(preview->NameLabel()->text(), "Upper Scan") << "a wizard step does not preview the scan";
  EXPECT_FALSE(reference->isEnabled());
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// One reading of size names for the strip and the information panel; names without a separator
// are reported and read as nothing.
TEST_F(ImplantPreview, SizeNamesReadTheSameInStripAndPanel) {
  const struct {
    const char* name;
    const char* diameter;
    const char* length;
    bool reported;
  } cases[] = {{"4.1x10mm", "4.1", "10", false},   {"3.5 x 11.5 mm", "3.5", "11.5", false},
               {"4X10", "4", "10", false},         {"4.1X11.5mm", "4.1", "11.5", false},
               {"4x10x2", "4", "10", false},       {"Custom", "", "", true},
               {"", "4", "10", false}};
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "");
  ASSERT_NE(implant, nullptr);
  const TImplantInformation::Form& form = info->GetForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    implant->SetOriginalName(c.name);
    preview->SetSizeData({}, implant, c.name);
    EXPECT_EQ(preview->DiameterText(), c.diameter);
    EXPECT_EQ(preview->LengthText(), c.length);
    EXPECT_EQ(preview->SizeName(), *c.name ? QString(c.name) : QString("4x10"));
    if (*c.name) {
      EXPECT_EQ(form.implantPhiLbl->text(), c.diameter);
      EXPECT_EQ(form.implantLenLbl->text(), c.length);
    }
    if (c.reported) {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_EQ(messages[0], QString("Error: Wrong implant name format:") + c.name);
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
  }
}

// The size chooser lists the line's diameters and the lengths of the implant's diameter; a
// length clicked becomes the implant's size, Cancel goes back to the size it had.
TEST_F(ImplantPreview, TheSizeChooserOffersTheLineAndAppliesAClickedLength) {
  TImplant* implant = PlaceImplant("Alpha Dental", "Tapered Pro", "4x10");
  ASSERT_NE(implant, nullptr);
  preview->SetSizeData({"4x10|", "4x12mm|", "5x10|", "4x10|", "Custom|"}, implant, "4x10");
  EXPECT_EQ(preview->SiblingDiameters(), (QStringList{"4", "5"}));
  EXPECT_EQ(preview->SiblingLengths("4"), (QStringList{"10", "12"}));
  QTreeWidget* lengths = preview->LengthTree();
  ASSERT_NE(lengths, nullptr);
  ASSERT_EQ(lengths->topLevelItemCount(), 2);
  ASSERT_NE(lengths->currentItem(), nullptr);
  EXPECT_EQ(lengths->currentItem()->data(0, TVLTreeWidgetItem::kSortRole).toString(), "10");
  EXPECT_EQ(preview->DiameterTree()->topLevelItemCount(), 2);

  QTreeWidgetItem* twelve = lengths->topLevelItem(1);
  ASSERT_EQ(twelve->data(0, TVLTreeWidgetItem::kSortRole).toString(), "12");
  lengths->setCurrentItem(twelve);
  preview->lengthTreeItemClicked(twelve, 0);
  EXPECT_EQ(implant->GetOriginalName(), "4x12mm");

  preview->cancelClicked();
  EXPECT_EQ(preview->LengthText(), "10");
  EXPECT_EQ(implant->GetOriginalName(), "4x10");

  // Escape after a clicked length goes back too.
  preview->ShowSizeChooser();
  twelve = lengths->topLevelItem(1);
  lengths->setCurrentItem(twelve);
  preview->lengthTreeItemClicked(twelve, 0);
  ASSERT_EQ(implant->GetOriginalName(), "4x12mm");
  QTest::keyClick(preview->SizeChooser(), Qt::Key_Escape);
  EXPECT_FALSE(preview->SizeChooser()->isVisible());
  EXPECT_EQ(implant->GetOriginalName(), "4x10");
}

// The size line of the selected-implant panel opens the chooser while the implant's line offers
// another size; a parametric size chosen there resizes the parametric implant.  The chooser is
// written to the test's output folder.
TEST_F(ImplantPreview, TheSizeLineOpensTheChooserWhenTheLineHasOtherSizes) {
  TImplant* implant = PlaceImplant("Parametric", "Standard", "4.0 x 10mm");
  ASSERT_NE(implant, nullptr);
  const struct {
    const char* what;
    QStringList line;
    bool offered;
  } cases[] = {
      {"one size only", {"4.0 x 10mm"}, false},
      {"no line", {}, false},
      {"other lengths", {"4.0 x 10mm", "4.0 x 12mm", "5.0 x 10mm"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    implant->SetSameManufacturerImplants(c.line);
    preview->ShowImplant(implant);
    EXPECT_EQ(preview->OffersSizeChooser(), c.offered);
    EXPECT_EQ(ui->measurementLbl->cursor().shape(), c.offered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTest::mouseClick(ui->measurementLbl, Qt::LeftButton);
    ASSERT_NE(preview->SizeChooser(), nullptr);
    EXPECT_EQ(preview->SizeChooser()->isVisible(), c.offered);
  }

  preview->SizeChooser()->grab().save(QDir(QDir::currentPath()).filePath("implant_size_chooser.png"));
  QTreeWidget* lengths = preview->LengthTree();
  ASSERT_EQ(lengths->topLevelItemCount(), 2);
  QTreeWidgetItem* twelve = lengths->topLevelItem(1);
  ASSERT_EQ(twelve->data(0, TVLTreeWidgetItem::kSortRole).toString(), "12");
  lengths->setCurrentItem(twelve);
  preview->lengthTreeItemClicked(twelve, 0);
  preview->applyClicked(true);
  EXPECT_FALSE(preview->SizeChooser()->isVisible());
  EXPECT_EQ(implant->GetOriginalName(), "4.0 x 12mm");
  EXPECT_NEAR(implant->GetImplantLength(), 12, 1e-6);
  EXPECT_NEAR(implant->GetImplantDiameter(), 4, 1e-6);
  EXPECT_TRUE(ui->measurementLbl->text().endsWith("4.0 x 12mm"));
}

// A size of a line with files: its file beside the implant's becomes the mesh; a file that is
// missing or whose name climbs out of the line's folder changes nothing and says so.
TEST_F(ImplantPreview, AChosenSizeLoadsItsLibraryFileOrChangesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("line"));
  const QString a = dir.filePath("line/a.stl"), b = dir.filePath("line/b.stl");
  WriteCylinder(a, 10);
  WriteCylinder(b, 12);
  WriteCylinder(dir.filePath("outside.stl"), 14);
  TImplant* implant = PlaceImplant("Alpha Dental", "Line", "4x10");
  ASSERT_NE(implant, nullptr);
  ASSERT_EQ(implant->SetSTLFileName(a), 1);
  implant->SetSameManufacturerImplants({"4x10|a.stl", "4x12|b.stl", "5x12|missing.stl", "5x10|../outside.stl"});
  preview->ShowImplant(implant);
  messages.clear();
  const auto row = [](QTreeWidget* tree, const QString& value) -> QTreeWidgetItem* {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->data(0, TVLTreeWidgetItem::kSortRole).toString() == value) return tree->topLevelItem(i);
    return nullptr;
  };
  const struct {
    const char* what;
    bool diameter;
    const char* value;
    QString file;
    const char* refused;
  } steps[] = {
      {"the file beside", false, "12", b, nullptr},
      {"a missing file", true, "5", b, "missing.stl"},
      {"a name out of the folder", false, "10", b, "../outside.stl"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    messages.clear();
    QTreeWidget* tree = step.diameter ? preview->DiameterTree() : preview->LengthTree();
    QTreeWidgetItem* item = row(tree, step.value);
    ASSERT_NE(item, nullptr);
    tree->setCurrentItem(item);
    if (step.diameter) {
      preview->diameterTreeItemClicked(item, 0);
    } else {
      preview->lengthTreeItemClicked(item, 0);
    }
    EXPECT_EQ(implant->GetSTLFileName(), step.file);
    EXPECT_EQ(implant->GetOriginalName(), "4x12");
    ASSERT_EQ(messages.size(), step.refused ? 1 : 0) << messages.join('\n').toStdString();
    if (step.refused) {
      EXPECT_TRUE(messages[0].contains(step.refused)) << messages[0].toStdString();
    }
  }
}

TEST_F(ImplantPreview, TheInformationPanelOpensBesideTheWizardToolbar) {
  info->hide();
  QTest::mouseClick(ui->implantInfoLbl, Qt::LeftButton);
  ASSERT_TRUE(info->isVisible());
  EXPECT_EQ(info->size(), QSize(ScaleToScreen(350, "W"), ScaleToScreen(285, "H")));
  const QPoint wizard = frmmainform->mapFromGlobal(ui->pnlVLWizardToolbar->mapToGlobal(QPoint(0, 0)));
  const QPoint toolbar = frmmainform->mapFromGlobal(ui->pnlVLToolbar->mapToGlobal(QPoint(0, 0)));
  EXPECT_EQ(info->x(), wizard.x() + ui->pnlVLWizardToolbar->width() + ScaleToScreen(10, "W"));
  EXPECT_EQ(info->y(), toolbar.y() + ui->pnlVLToolbar->height() + ScaleToScreen(10, "H"));
  info->GetForm().closeBtn->click();
  EXPECT_FALSE(info->isVisible());
}

// The lines go to company, implant and size in order; a missing line leaves its label, and in
// the sleeve stage the strip leaves the lines to the sleeve panel.
TEST_F(ImplantPreview, TheLinesFillTheLabelsInOrderExceptInTheSleeveStage) {
  const QImage picture(10, 10, QImage::Format_ARGB32);
  ui->measurementLbl->setText("kept");
  preview->ShowPreview(picture, "4.00x10.00\n", "");
  EXPECT_EQ(ui->companyLbl->text(), "4.00x10.00");
  EXPECT_EQ(ui->implantLbl->text(), "");
  EXPECT_EQ(ui->measurementLbl->text(), "kept");

  frmmainform->tLayoutManager->sleeveStage = true;
  preview->ShowPreview(picture, "A\nB\nC", "");
  preview->ShowEmptyPreview(picture, "", "");
  EXPECT_EQ(ui->companyLbl->text(), "4.00x10.00");
  EXPECT_EQ(ui->measurementLbl->text(), "kept");
  frmmainform->tLayoutManager->sleeveStage = false;
}

// In the implant layout a click on the picture opens the library; the accepted edit shows the
// implant again, which makes the picture anew while its click is still being delivered.
TEST_F(ImplantPreview, ClickingThePictureEditsTheImplantAndShowsItAgain) {
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  TImplant* implant = PlaceImplant("", "", "");
  ASSERT_NE(implant, nullptr);
  frmmainform->SelectSceneObject(implant, 0);
  frmmainform->tLayoutManager->ArrangeWindows();
  QApplication::processEvents();
  QPointer<TClickLabel> before = preview->ImageLabel();
  ASSERT_TRUE(before->isVisible());
  QTest::mouseClick(before, Qt::LeftButton, Qt::NoModifier, before->rect().center());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(before.isNull()) << "the old picture went once its click was done";
  ASSERT_NE(preview->ImageLabel(), nullptr);
  EXPECT_EQ(preview->Implant(), implant);
  EXPECT_FALSE(preview->ImageLabel()->pixmap(Qt::ReturnByValue).isNull());
  // The strip shows what the library made of the implant.
  EXPECT_FALSE(implant->GetManufacturerName().isEmpty());
  EXPECT_EQ(ui->companyLbl->text(), implant->GetManufacturerName());
  EXPECT_EQ(preview->SizeName(), implant->GetOriginalName().isEmpty() ? "4x10" : implant->GetOriginalName());
}

}  // namespace
