#include "TScanAbutmentMarginWidget.h"

#include "MarginPanelKit.h"
#include "MessageSink.h"
#include "StepPanelKit.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TImplantLibraryWidget.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xImplantLibraryEntry.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarginLinesWidget.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* kContext = "ScanAbutmentMarginWidget";
// The scan of the scan markers (object kind 66), which the kinds on scan abutments register on;
// the egg shells find their scan bodies on the model (kind 0).
constexpr int kScanMarkerKind = 66;
constexpr int kModelKind = 0;

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// The mesh the current step picks the markers on: the markers' scan of the tooth's jaw (any jaw
// when none), else the model.
xMeshLabel* StepMesh(const xReconstruction* reconstruction, const xToothInfo& tooth) {
  const auto* record = dynamic_cast<const xReconstructionRecord*>(reconstruction);
  if (!record) return nullptr;
  const int jaw = tooth.IsMaxilla() ? 1 : 0;
  for (int kind : {kScanMarkerKind, kModelKind}) {
    if (xMeshLabel* mesh = record->FindObjectByType(kind, jaw)) return mesh;
    if (xMeshLabel* mesh = record->FindObjectByType(kind, -1)) return mesh;
  }
  return nullptr;
}

}  // namespace

TScanAbutmentMarginWidget::TScanAbutmentMarginWidget(xReconstruction* owner, bool choice, QWidget* parent)
    : QWidget(parent), reconstruction(owner), typeChoice(choice) {
  BuildForm();
  FillTeethList();
  UpdateToothIcons();
  connect(lstTeethList, &QListWidget::itemSelectionChanged, this, [this] { OnToothSelectionChanged(); });
  rbCrown->setVisible(typeChoice);
  rbPontic->setVisible(typeChoice);
  connect(rbCrown, &QAbstractButton::pressed, this, [this] { SetToothType(0); });
  connect(rbPontic, &QAbstractButton::pressed, this, [this] { SetToothType(1); });
  connect(btnSelectMarker, &QAbstractButton::clicked, this, [this] { SelectMarker(); });
}

TScanAbutmentMarginWidget::~TScanAbutmentMarginWidget() {
  // The tool outlives the panel (the next step's panel ends it): it must not call back into it.
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) {
    tool->onEditFinished = nullptr;
    tool->SetPanelRegistersMarkers(false);
  }
}

void TScanAbutmentMarginWidget::BuildForm() {
  QVBoxLayout* layout = vl::cad::BeginMarginPanelForm(this, kContext);

  QFrame* body = vl::cad::MakePlainFrame(this, "frmRTBody");
  QVBoxLayout* bodyBox = vl::cad::MakePlainBox(body, "verticalLayout_3", 6);
  lstTeethList = vl::cad::AddTeethList(body, bodyBox);
  layout->addWidget(body);

  const vl::cad::ActiveToothArea area = vl::cad::AddActiveToothArea(
      this, layout, {"verticalLayout_5", "verticalLayout_6", "frmATItemsLayout"},
      Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget", "Active Tooth")),
      Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget", "Crown")), Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget", "Pontic")));
  area.header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  area.itemsBox->setContentsMargins(0, 10, 10, 10);
  lblATTitle = area.title;
  rbCrown = area.crown;
  rbPontic = area.pontic;
  btnSelectMarker = vl::cad::MakeKitButton(area.items, "btnSelectMarker",
                                           Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget", "Select Marker")), false);
  area.grid->addWidget(btnSelectMarker, 0, 0);
  activeToolWidget = vl::cad::AddActiveToolArea(this, layout);
}

void TScanAbutmentMarginWidget::FillTeethList() {
  vl::cad::FillMarginTeethList(*lstTeethList, reconstruction, typeChoice);
}

void TScanAbutmentMarginWidget::showEvent(QShowEvent* /*event*/) {
  // The panel edits no margin line: the tool registers markers.
  vl::cad::StartMarginTool(reconstruction, -1);
}

void TScanAbutmentMarginWidget::OnToolChanging(IxToolChangeEvent* /*sender*/, int /*newTool*/, int /*oldTool*/) {}

void TScanAbutmentMarginWidget::OnToolChanged(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  UpdateToothIcons();
}

void TScanAbutmentMarginWidget::OnToolChangeFinished(IxToolChangeEvent* /*sender*/, int /*tool*/, int /*oldTool*/) {
  if (!isVisible()) return;
  // A fresh tool edits nothing yet: when row 0 is current already no selection change starts
  // its editor.
  if (vl::cad::SelectFirstRow(*lstTeethList)) OnToothSelectionChanged();
}

void TScanAbutmentMarginWidget::OnToolStateChanged(IxToolChangeEvent* /*sender*/) {
  if (isVisible()) UpdateToothIcons();
}

xToothInfo* TScanAbutmentMarginWidget::GetCurrentTooth() const {
  return vl::cad::ToothOfItem(lstTeethList->currentItem());
}

void TScanAbutmentMarginWidget::OnToothSelectionChanged() {
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) tool->SetEditedObject(nullptr);
  lblATTitle->setText(QStringLiteral("Tooth ") + tooth->GetFDIName());
  UpdateToothControls();
  ToggleMarkerRegistration();
}

void TScanAbutmentMarginWidget::ToggleMarkerRegistration() {
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool()) {
    if (tool->IsEditing()) {
      tool->SetEditedObject(nullptr);
    } else {
      xToothInfo* tooth = GetCurrentTooth();
      if (!tooth) return;
      xMarkerRegistration* registration = tooth->GetMarkerRegistration();
      if (!registration) return;
      if (registration->GetLabelId() < 0)
        if (const xMeshLabel* mesh = StepMesh(reconstruction, *tooth)) registration->SetLabelId(mesh->GetId());
      if (tooth->GetType() == 0) {
        // The panel runs the fit: the editor only reports the picked points.  The report comes
        // inside the tool's mouse handling; the fit (behind a modal progress dialog) and the row
        // change, which replaces the editor, wait for the event loop.
        tool->SetPanelRegistersMarkers(true);
        const QPointer<TScanAbutmentMarginWidget> panel(this);
        tool->onEditFinished = [panel] {
          if (!panel) return;
          QTimer::singleShot(0, panel.data(), [panel] {
            if (panel) panel->OnMarkerPointsPicked();
          });
        };
        xObject bag;
        bag.SetProperty("MarkerRegistration", vl::cad::AddressParam(registration));
        tool->SetEditedObject(&bag);
      } else if (xDocumentState* state = GetDocumentState()) {
        state->UpdateViewsAndNotifyScene(false, nullptr);
      }
    }
  }
  UpdateToothIcons();
  UpdateToothControls();
}

void TScanAbutmentMarginWidget::OnMarkerPointsPicked() {
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth || tooth->GetType() != 0) return;
  xMarkerRegistration* registration = tooth->GetMarkerRegistration();
  if (!registration || !registration->GetLibraryEntry()) return;
  if (static_cast<long long>(registration->GetRegistrationPoints().size()) != registration->GetRequiredPointCount())
    return;
  if (!registration->Register(GetDocument())) {
    // The row stays: the user picks the point again or chooses another marker.
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget", "Marker Registration")),
                      Tr(QT_TRANSLATE_NOOP("ScanAbutmentMarginWidget",
                                           "The marker could not be registered on the scan. Pick its point again or "
                                           "choose another marker.")));
    UpdateToothIcons();
    return;
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  UpdateToothIcons();
  if (lstTeethList->count() >= 2) lstTeethList->setCurrentRow((lstTeethList->currentRow() + 1) % lstTeethList->count());
}

void TScanAbutmentMarginWidget::RunImplantLibraryDialog(const xImplantLibraryEntry* preselected,
                                                        std::unique_ptr<xImplantLibraryEntry>& chosen) {
  QWidget* parent = xKelmoCAD::Instance().GetMainWindow();
  TImplantLibraryWidget dialog(parent ? parent : window());
  // The dialog's entry goes with its library: the copy is taken before the dialog goes.
  if (const xImplantLibraryEntry* entry = dialog.ChooseEntry(preselected))
    chosen = std::make_unique<xImplantLibraryEntry>(*entry);
}

void TScanAbutmentMarginWidget::SelectMarker() {
  xToothInfo* tooth = GetCurrentTooth();
  xMarkerRegistration* registration = tooth ? tooth->GetMarkerRegistration() : nullptr;
  if (!registration) return;
  const xImplantLibraryEntry* preselected =
      registration->GetLibraryEntry() ? registration->GetLibraryEntry() : lastChosenEntry.get();
  std::unique_ptr<xImplantLibraryEntry> chosen;
  RunImplantLibraryDialog(preselected, chosen);
  if (!chosen) return;
  registration->SetLibraryEntry(chosen.get());
  lastChosenEntry = std::move(chosen);
  // A marker whose point was picked before its entry was chosen is registered at once.
  OnMarkerPointsPicked();
}

void TScanAbutmentMarginWidget::SetToothType(int type) {
  if (xMarginLinesWidget* tool = vl::cad::ActiveMarginTool(); tool && tool->IsEditing()) tool->SetEditedObject(nullptr);
  xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  tooth->SetType(type);
  ToggleMarkerRegistration();
}

void TScanAbutmentMarginWidget::UpdateToothIcons() {
  vl::cad::UpdateToothStateIcons(*lstTeethList, icons, [](const xToothInfo& tooth) { return tooth.IsMarkerRegistered(); });
}

void TScanAbutmentMarginWidget::UpdateToothControls() {
  const xToothInfo* tooth = GetCurrentTooth();
  if (!tooth) return;
  if (tooth->GetType() == 0)
    btnSelectMarker->show();
  else if (tooth->GetType() == 1)
    btnSelectMarker->hide();
  vl::cad::CheckToothTypeButtons(rbCrown, rbPontic, tooth->GetType());
}
