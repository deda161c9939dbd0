// The scan abutments' first page in the running CAD module, as a user works it: on "Margin Lines"
// the page's panel chooses the marker in the implant library dialog, the point picked on the scan
// of the scan bodies fits it (within 0.05 mm), and the page's Next places the implant parts at the
// fitted pose ("Teeth Placement"); the next Next builds the support bottom on the support part
// ("Bottom Margin", whose panel runs the bottom margin tool 74); Back takes both away again.
#include "../../panels/steppanels/tests/ImplantLibraryFixture.h"
#include "MessageSink.h"
#include "TScanAbutmentMarginWidget.h"
#include "TScanAbutmentWizard.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xScanAbutmentReconstruction.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

namespace {

struct MarkerPage : ::testing::Test {
  void SetUp() override {
    truth->PostMultiply();
    truth->RotateZ(25.0);
    truth->Translate(10.0, -4.0, 6.0);
    const int scan = implantlibrary::StartModuleWithMarkerScan(module, window, truth);
    xDocument* document = GetDocument();
    ASSERT_NE(document, nullptr);
    auto owned = std::make_unique<xScanAbutmentReconstruction>();
    owned->SetIdentity("Scan abutments", "", 4);
    owned->AddObjectId(scan);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(4, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.title + ": " + request.text;
      return int(QMessageBox::Ok);
    });
    title->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
  }
  void TearDown() override {
    vl::SetMessageSink(previousSink);
    GetInputMode()->SetTool(0);
    module.StopModule();
  }
  bool Next() {
    int page = -1;
    return wizard->Next(page, 0);
  }

  QApplication* app = vltest::App();  // before the first widget
  implantlibrary::Library library;
  xKelmoCAD& module = xKelmoCAD::Instance();
  QWidget window;
  QLabel* title = new QLabel(&window);
  TScanAbutmentWizard* wizard = new TScanAbutmentWizard(&window);
  vtkNew<vtkTransform> truth;
  xScanAbutmentReconstruction* record = nullptr;
  vl::MessageSink previousSink;
  QStringList messages;
};

}  // namespace

TEST_F(MarkerPage, TheMarkerChosenAndFittedOnThePageHandsOverToThePartsAndTheSupportBottom) {
  wizard->show();
  EXPECT_EQ(title->text(), "Margin Lines");
  auto* panel = qobject_cast<TScanAbutmentMarginWidget*>(wizard->GetStepPanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(GetInputMode()->GetToolId(), TScanAbutmentMarginWidget::kToolId);
  EXPECT_FALSE(Next()) << "nothing registered yet";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Scan abutment error: Markers have to be registered first.");

  xToothInfo* tooth = record->GetTeeth()[0].get();
  xMarkerRegistration* registration = tooth->GetMarkerRegistration();
  const double miss[3] = {1.0, -1.0, 0.2};
  registration->AddRegistrationPoint(markerfit::Click(truth, implantlibrary::kClickCentre, miss));
  implantlibrary::WhenDialogLoaded([](TImplantLibraryWidget& dialog) {
    dialog.GetList(0)->setCurrentRow(2);  // Gamma, "Wide", "W 10": implant, screw and support files
    dialog.GetList(2)->setCurrentRow(1);
    dialog.GetList(3)->setCurrentRow(0);
    dialog.findChild<QPushButton*>("btnOk")->click();
  });
  panel->SelectMarker();
  ASSERT_TRUE(registration->IsRegistered()) << messages.join("\n").toStdString();
  EXPECT_LT(markerfit::ErrorOf(registration->GetTransform(), truth).millimetres, 0.05);

  // "Teeth Placement": the library's parts where the fit put the marker.
  ASSERT_TRUE(Next()) << messages.join("\n").toStdString();
  EXPECT_EQ(title->text(), "Teeth Placement");
  const int id = tooth->GetId();
  for (const std::map<int, int>* ids : {&record->MarkerId, &record->ImplantId, &record->ScrewId, &record->SupportId}) {
    ASSERT_EQ(ids->count(id), 1u);
    auto* part = dynamic_cast<xMeshLabel*>(GetDocument()->FindObject(ids->at(id)));
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->IsVisible());
    vtkMatrix4x4* placed = part->GetTransform()->GetMatrix();
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(placed->GetElement(i / 4, i % 4), registration->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4),
                  1e-9);
  }

  // "Bottom Margin": the support bottom on the support part, shaped with tool 74.
  ASSERT_TRUE(Next()) << messages.join("\n").toStdString();
  EXPECT_EQ(title->text(), "Bottom Margin");
  ASSERT_EQ(record->SupportBottoms.size(), 1u);
  EXPECT_EQ(GetInputMode()->GetToolId(), 74);

  int page = -1;
  ASSERT_TRUE(wizard->Back(page));
  EXPECT_TRUE(record->SupportBottoms.empty());
  ASSERT_TRUE(wizard->Back(page));
  EXPECT_EQ(title->text(), "Margin Lines");
  EXPECT_TRUE(record->MarkerId.empty());
  EXPECT_EQ(GetDocument()->FindObject(record->SupportId.empty() ? -1 : record->SupportId.begin()->second), nullptr);
  EXPECT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
}
