// A new egg shell's first page in the running CAD module: the record starts each implant site's
// registration at the top of its scan abutment (what creating it does), so on "Margin Lines" the
// user only chooses the marker: "Select Marker" fits it from that point (within 0.05 mm), with no
// click, and moves to the next site; once every site is registered the page's check passes.
#include "../../panels/steppanels/tests/ImplantLibraryFixture.h"
#include "MessageSink.h"
#include "TEggShellWizard.h"
#include "TScanAbutmentMarginWidget.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarkerRegistration.h"
#include "xMarginLinesWidget.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <vtkCubeSource.h>
#include <vtkTransform.h>

namespace {

// Builds a running module around a document with one model, two implants and two displaced scan
// abutments, then drives the wizard page on it. The transforms that displace the scans are kept as
// the truth, and the fitted registrations are measured against them. SetUp links the record to the
// objects and selects it before the test shows the wizard. Messages go to a list instead of the
// screen, so the test can read refusals and prove that the fits raised none.
struct EggShellMarkerPage : ::testing::Test {
  void SetUp() override {
    // Lower teeth 46 and 47 on implants with scan abutments, 45 without (a pontic).
    truth46->PostMultiply();
    // PostMultiply applies each call after the earlier ones: turn 25 degrees about z, tilt 8 about
    // x, then move. The scan's own origin therefore lands exactly at (10, -4, 6); in VTK's default
    // order the offset would be rotated too.
    truth46->RotateZ(25.0);
    truth46->RotateX(8.0);
    truth46->Translate(10.0, -4.0, 6.0);
    truth47->PostMultiply();
    truth47->RotateZ(-60.0);
    truth47->Translate(19.0, -3.0, 5.5);
    module.StopModule();
    *GetDocumentSlot() = module.GetDocument();
    module.StartModule(nullptr, &window, 38);
    xDocument* document = GetDocument();
    ASSERT_NE(document, nullptr);
    vtkNew<vtkCubeSource> box;
    // The top face lies at z = 0, with the body reaching down to -10.
    box->SetBounds(-1, 1, -1, 1, -10, 0);
    vtkNew<vtkTransform> none;
    const int model = Add(0, "Model", markerfit::Triangles(box, none), nullptr);
    for (const auto& [name, truth] : {std::pair<const char*, vtkTransform*>{"46", truth46}, {"47", truth47}}) {
      Add(51, name, markerfit::Triangles(box, none), nullptr);
      // The scanned scan abutment in its own coordinates, placed by its object transform.
      scanIds.push_back(Add(79, name, markerfit::ScanOnPlate(implantlibrary::Marker(), none), truth));
    }
    auto owned = std::make_unique<xEggShellReconstruction>();
    owned->SetIdentity("Egg shell", "", xEggShellReconstruction::kKind);
    owned->AddObjectId(model);
    xReconstructionRecord::Teeth teeth;
    // Quadrant 4 plus position: 5, 6 and 7 are teeth 45, 46 and 47, and Tooth() looks them up by
    // position alone.
    for (int number : {5, 6, 7}) teeth.push_back(std::make_unique<xToothInfo>(4, number, "", 0));
    owned->AddTeeth(std::move(teeth));
    owned->LinkImplantObjects(owned->GetTeeth());
    owned->PlaceMarkerRegistrations();
    // Taken before the move empties the unique_ptr. The document owns the record from then on, and
    // this pointer only observes it.
    record = owned.get();
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
    // Answers Ok at once, so a refusal can't halt the test waiting for a user. The lambda captures
    // the fixture, so TearDown has to put the previous sink back before the fixture is destroyed.
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.title + ": " + request.text;
      return int(QMessageBox::Ok);
    });
    // Nothing in the fixture writes to this label; the test expects the page's step title to
    // appear in it.
    title->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
  }
  void TearDown() override {
    vl::SetMessageSink(previousSink);
    // The page leaves a registration tool active, so it is put away while the module is still
    // running.
    GetInputMode()->SetTool(0);
    module.StopModule();
  }
  // A null place leaves the label's transform as constructed. The returned id is how the record
  // and the test refer to the object.
  int Add(int kind, const QString& name, vtkPolyData* mesh, vtkTransform* place) {
    xDocument* document = GetDocument();
    auto label = std::make_shared<xMeshLabel>(name, kind, document->NextObjectId(), mesh, false);
    if (place) label->SetTransform(place->GetMatrix());
    document->AddObject(label, false);
    return label->GetId();
  }
  // Returns null for a position the record lacks; the test dereferences the result directly, so
  // ask only for 5, 6 or 7.
  xToothInfo* Tooth(int number) const {
    for (const auto& tooth : record->GetTeeth())
      if (tooth->GetNumber() == number) return tooth.get();
    return nullptr;
  }
  bool Next() {
    int page = -1;
    return wizard->Next(page, 0);
  }

  QApplication* app = vltest::App();  // before the first widget
  implantlibrary::Library library;
  xKelmoCAD& module = xKelmoCAD::Instance();
  // Declared before title and wizard because members are built in declaration order; as their Qt
  // parent it also deletes them.
  QWidget window;
  QLabel* title = new QLabel(&window);
  TEggShellWizard* wizard = new TEggShellWizard(&window);
  vtkNew<vtkTransform> truth46;
  vtkNew<vtkTransform> truth47;
  // In the order added: index 0 is 46's scan, index 1 is 47's, hence the number - 6 in the test.
  std::vector<int> scanIds;
  xEggShellReconstruction* record = nullptr;
  vl::MessageSink previousSink;
  QStringList messages;
};

// Has to be handed to WhenDialogLoaded before each SelectMarker call, because the test checks the
// registration as soon as that call returns.
void ChooseWide10(TImplantLibraryWidget& dialog) {
  dialog.GetList(0)->setCurrentRow(2);  // Gamma, "Wide", "W 10": the scan marker
  dialog.GetList(2)->setCurrentRow(1);
  dialog.GetList(3)->setCurrentRow(0);
  dialog.findChild<QPushButton*>("btnOk")->click();
}

}  // namespace

TEST_F(EggShellMarkerPage, TheMarkerChosenFitsFromTheScanAbutmentsTopWithoutAClick) {
  ASSERT_EQ(Tooth(5)->GetType(), 1) << "no implant for 45";
  for (int number : {6, 7}) {
    SCOPED_TRACE(number);
    xMarkerRegistration* registration = Tooth(number)->GetMarkerRegistration();
    EXPECT_EQ(registration->GetLabelId(), scanIds[size_t(number - 6)]) << "its scan abutment";
    EXPECT_EQ(registration->GetRegistrationPoints().size(), 1u);
    EXPECT_FALSE(registration->IsRegistered());
  }

  wizard->show();
  EXPECT_EQ(title->text(), "Margin Lines");
  auto* panel = qobject_cast<TScanAbutmentMarginWidget*>(wizard->GetStepPanel());
  ASSERT_NE(panel, nullptr);
  QListWidget* list = panel->findChild<QListWidget*>("lstTeethList");
  ASSERT_EQ(list->count(), 2) << "the pontic is not listed";
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_FALSE(Next()) << "nothing registered yet";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "Egg shell error: Markers have to be registered first.\nTooth 46: its marker is not registered yet.\n"
            "Tooth 47: its marker is not registered yet.")
      << "each site that waits is named; the pontic is not";
  // Emptied so that the check after both fits sees only messages raised since this refusal.
  messages.clear();
  auto* tool = dynamic_cast<xMarginLinesWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->IsEditing()) << "46's registration runs on its scan abutment";

  implantlibrary::WhenDialogLoaded(ChooseWide10);
  panel->SelectMarker();
  ASSERT_TRUE(Tooth(6)->IsMarkerRegistered()) << messages.join("\n").toStdString();
  // The scan's mesh is in its own coordinates, so a correct fit must reproduce the transform that
  // placed it.
  markerfit::PoseError error = markerfit::ErrorOf(Tooth(6)->GetMarkerRegistration()->GetTransform(), truth46);
  EXPECT_LT(error.millimetres, 0.05);
  EXPECT_LT(error.degrees, 0.5);
  EXPECT_EQ(list->currentRow(), 1) << "on to 47";

  // No row is picked here: the list has already moved to 47, so the same choice now applies to
  // that site.
  implantlibrary::WhenDialogLoaded(ChooseWide10);
  panel->SelectMarker();
  ASSERT_TRUE(Tooth(7)->IsMarkerRegistered()) << messages.join("\n").toStdString();
  error = markerfit::ErrorOf(Tooth(7)->GetMarkerRegistration()->GetTransform(), truth47);
  EXPECT_LT(error.millimetres, 0.05);
  EXPECT_LT(error.degrees, 0.5);
  EXPECT_EQ(list->currentRow(), 0) << "the last row wraps to the first";
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

  QString message;
  // Asks the record directly instead of calling Next(), so the check runs without leaving the
  // page.
  EXPECT_TRUE(record->CanGoNext(message, 0)) << message.toStdString();
}
