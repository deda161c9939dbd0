// The scan-marker margin panel in a running CAD module, on teeth 44, 45 (pontic) and 46 over a
// scan that shows the library marker moved by a known pose: the marker chosen in the implant
// library dialog reaches the tooth's registration, which fits the library marker onto the scan
// (within 0.05 mm and 0.5 degrees) and moves on; a point picked with the margin lines tool after
// the choice registers through the panel; a fit that fails is reported and the row stays; the
// crown/pontic choice, the egg shells' list without pontics, and a panel gone while its tool
// stays.
#include "ImplantLibraryFixture.h"
#include "MessageSink.h"
#include "StepTeethList.h"
#include "TImplantLibraryWidget.h"
#include "TScanAbutmentMarginWidget.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarginLinesWidget.h"
#include "xMarkerRegistration.h"
#include "xMarkerRegistrationWidget.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>


#include <functional>

namespace {

// Chooses folder, type and sub-type by row and presses OK.
std::function<void(TImplantLibraryWidget&)> ChooseRows(int folder, int type, int subtype) {
  return [=](TImplantLibraryWidget& dialog) {
    dialog.GetList(0)->setCurrentRow(folder);
    dialog.GetList(2)->setCurrentRow(type);
    dialog.GetList(3)->setCurrentRow(subtype);
    dialog.findChild<QPushButton*>("btnOk")->click();
  };
}
const auto kGammaWide10 = ChooseRows(2, 1, 0);
const auto kGammaNarrow8 = ChooseRows(2, 0, 1);

struct ScanMarkerPanel : ::testing::Test {
  void SetUp() override {
    vltest::App();
    truth->PostMultiply();
    truth->RotateZ(40.0);
    truth->RotateWXYZ(10.0, 1.0, 1.0, 0.0);
    truth->Translate(20.0, -5.0, 8.0);
    const int id = implantlibrary::StartModuleWithMarkerScan(module, window, truth);
    xDocument* document = GetDocument();
    ASSERT_NE(document, nullptr);
    auto owned = std::make_unique<xCrownBridgeReconstruction>("Scan abutments", "", 0);
    owned->AddObjectId(id);
    scanId = id;
    xReconstructionRecord::Teeth teeth;
    for (int number : {4, 5, 6}) {
      teeth.push_back(std::make_unique<xToothInfo>(4, number, "", number == 5 ? 1 : 0));
      teeth.back()->SetId(number - 3);
    }
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.title + ": " + request.text;
      return int(QMessageBox::Ok);
    });
  }
  void TearDown() override {
    vl::SetMessageSink(previousSink);
    module.StopModule();
  }

  xToothInfo* Tooth(int index) const { return record->GetTeeth()[size_t(index)].get(); }
  xMarginLinesWidget* Tool() const { return dynamic_cast<xMarginLinesWidget*>(GetInputMode()->GetActiveWidget()); }
  // The clicked point: 2 mm beside where the truth takes the marker's click centre.
  Vec3f Click() const {
    const double miss[3] = {1.4, -1.4, 0.3};
    return markerfit::Click(truth, implantlibrary::kClickCentre, miss);
  }

  QApplication* app = vltest::App();  // before the first widget
  implantlibrary::Library library;
  xKelmoCAD& module = xKelmoCAD::Instance();
  QWidget window;
  vtkNew<vtkTransform> truth;
  int scanId = -1;
  xCrownBridgeReconstruction* record = nullptr;
  vl::MessageSink previousSink;
  QStringList messages;
};

QListWidget* PanelTeeth(const QWidget& panel) { return panel.findChild<QListWidget*>("lstTeethList"); }

}  // namespace

TEST_F(ScanMarkerPanel, TheDialogsChoiceReachesTheRegistrationWhichFitsTheMarkerAndMovesOn) {
  TScanAbutmentMarginWidget panel(record, true, &window);
  window.show();
  panel.show();
  ASSERT_EQ(GetInputMode()->GetToolId(), 43);
  QListWidget* list = PanelTeeth(panel);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentRow(), 0) << "the tool's start makes the first tooth current";
  ASSERT_NE(Tool(), nullptr);
  EXPECT_TRUE(Tool()->IsEditing()) << "the first crown's marker registration runs";
  EXPECT_EQ(panel.findChild<QLabel*>("lblATTitle")->text(), "Tooth 44");
  xMarkerRegistration* registration = Tooth(0)->GetMarkerRegistration();
  EXPECT_EQ(registration->GetLabelId(), scanId) << "picked on the scan of the scan markers";

  // The point picked before the marker is chosen: nothing is registered yet.
  registration->AddRegistrationPoint(Click());
  implantlibrary::WhenDialogLoaded(kGammaWide10);
  panel.SelectMarker();
  ASSERT_NE(registration->GetLibraryEntry(), nullptr);
  EXPECT_EQ(registration->GetLibraryEntry()->GetDisplayInformation(), "W 10");
  ASSERT_TRUE(registration->IsRegistered());
  const markerfit::PoseError error = markerfit::ErrorOf(registration->GetTransform(), truth);
  EXPECT_LT(error.millimetres, 0.05);
  EXPECT_LT(error.degrees, 0.5);
  EXPECT_EQ(list->currentRow(), 1) << "on to the next row";
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  ASSERT_NE(panel.GetLastChosenEntry(), nullptr);

  // 46: the dialog starts at the marker chosen last; a cancel changes nothing.
  list->setCurrentRow(2);
  xMarkerRegistration* second = Tooth(2)->GetMarkerRegistration();
  QString preselected;
  implantlibrary::WhenDialogLoaded([&](TImplantLibraryWidget& dialog) {
    preselected = dialog.GetList(3)->currentItem()->text();
    dialog.findChild<QPushButton*>("btnCancel")->click();
  });
  panel.SelectMarker();
  EXPECT_EQ(preselected, "W 10");
  EXPECT_EQ(second->GetLibraryEntry(), nullptr);

  // Chosen first, then picked with the tool: the editor reports the point, the panel fits.
  implantlibrary::WhenDialogLoaded(kGammaWide10);
  panel.SelectMarker();
  EXPECT_FALSE(second->IsRegistered()) << "no point yet";
  EXPECT_EQ(list->currentRow(), 2);
  auto* editor = dynamic_cast<xMarkerRegistrationWidget*>(Tool()->GetEditTool());
  ASSERT_NE(editor, nullptr);
  const Vec3f click = Click();
  const float at[3] = {click[0], click[1], click[2]};
  editor->PressAt(at, nullptr, 0);
  editor->Release();
  EXPECT_FALSE(second->IsRegistered()) << "the fit waits for the event loop";
  ASSERT_TRUE(vltest::ProcessUntil([&] { return second->IsRegistered(); }));
  EXPECT_LT(markerfit::ErrorOf(second->GetTransform(), truth).millimetres, 0.05);
  EXPECT_EQ(list->currentRow(), 0) << "the last row wraps to the first";
}

TEST_F(ScanMarkerPanel, AFailedFitSaysSoAndStaysOnTheTooth) {
  TScanAbutmentMarginWidget panel(record, true, &window);
  window.show();
  panel.show();
  xMarkerRegistration* registration = Tooth(0)->GetMarkerRegistration();
  registration->AddRegistrationPoint(Click());
  // A sub-type without a marker mesh: nothing to fit.
  implantlibrary::WhenDialogLoaded(kGammaNarrow8);
  panel.SelectMarker();
  ASSERT_NE(registration->GetLibraryEntry(), nullptr);
  EXPECT_EQ(registration->GetLibraryEntry()->GetDisplayInformation(), "N 8");
  EXPECT_FALSE(registration->IsRegistered());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Marker Registration: ")) << messages[0].toStdString();
  EXPECT_EQ(PanelTeeth(panel)->currentRow(), 0) << "the row stays";
}

TEST_F(ScanMarkerPanel, PonticsHaveNoMarkerAndTheEggShellsListNone) {
  {
    TScanAbutmentMarginWidget panel(record, true, &window);
    window.show();
    panel.show();
    auto* select = panel.findChild<QWidget*>("btnSelectMarker");
    ASSERT_NE(select, nullptr);
    auto* pontic = panel.findChild<QRadioButton*>("rbPontic");
    auto* crown = panel.findChild<QRadioButton*>("rbCrown");
    PanelTeeth(panel)->setCurrentRow(1);
    EXPECT_TRUE(pontic->isChecked());
    EXPECT_FALSE(select->isVisible());
    EXPECT_FALSE(Tool()->IsEditing()) << "a pontic has no marker";
    PanelTeeth(panel)->setCurrentRow(0);
    EXPECT_TRUE(crown->isChecked());
    EXPECT_TRUE(select->isVisible());
    EXPECT_TRUE(Tool()->IsEditing());
    emit pontic->pressed();
    EXPECT_EQ(Tooth(0)->GetType(), 1);
    EXPECT_FALSE(Tool()->IsEditing());
    emit crown->pressed();
    EXPECT_EQ(Tooth(0)->GetType(), 0);
    EXPECT_TRUE(Tool()->IsEditing()) << "a fresh registration starts";
  }
  ASSERT_NE(Tool(), nullptr) << "the tool stays after its panel";
  EXPECT_FALSE(Tool()->onEditFinished) << "and no longer calls it";
  EXPECT_FALSE(Tool()->GetPanelRegistersMarkers());

  TScanAbutmentMarginWidget eggShell(record, false, &window);
  EXPECT_EQ(PanelTeeth(eggShell)->count(), 2) << "no pontic listed";
  EXPECT_TRUE(eggShell.findChild<QRadioButton*>("rbCrown")->isHidden());
  EXPECT_TRUE(eggShell.findChild<QRadioButton*>("rbPontic")->isHidden());
}
