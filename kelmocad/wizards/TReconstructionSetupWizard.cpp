#include "TReconstructionSetupWizard.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xILProvisionalReconstruction.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xTeethLibraries.h"
#include "xTeethLibrary.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TReconstructionSetupWizard", text); }

// Off, crown (checked), pontic (half checked), off again.
class ToothBox : public QCheckBox {
 public:
  ToothBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setTristate(true);
    // The panel's sheet draws only the crown's tick; a pontic must not look like no tooth.
    setStyleSheet(QStringLiteral("QCheckBox::indicator:indeterminate{ image: url(\"") +
                  QCoreApplication::applicationDirPath() +
                  QStringLiteral("/../Resources/icons/indeterminate_icon_three.png\"); }"));
  }

 protected:
  void nextCheckState() override {
    switch (checkState()) {
      case Qt::Unchecked: setCheckState(Qt::Checked); break;
      case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
      default: setCheckState(Qt::Unchecked); break;
    }
  }
};

// The kinds a crown-and-bridge reconstruction works on: model, antagonist, gingiva.
bool IsScanKind(int kind) { return kind == 0 || kind == 1 || kind == 15; }

}  // namespace

TReconstructionSetupWizard::TReconstructionSetupWizard(QWidget* parent)
    : TToolWidget(parent, 0, "TReconstructionSetupWizard",
                  QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Reconstruction Setup")) {
  auto* teethLabel =
      new QLabel(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Teeth: click once for a crown, twice for a pontic")), this);
  teethLabel->setWordWrap(true);
  // One column per quadrant, the side panel being narrow: 11-18, 21-28, 31-38, 41-48.
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number) {
      const int fdi = quadrant * 10 + number;
      auto* box = new ToothBox(QString::number(fdi), this);
      box->setObjectName(QStringLiteral("tooth%1").arg(fdi));
      teeth[fdi] = box;
      grid->addWidget(box, number - 1, quadrant - 1);
    }
  auto* libraryLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Teeth library")), this);
  library = new QComboBox(this);
  library->setObjectName(QStringLiteral("teethLibrary"));
  auto* scansLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Scans")), this);
  scans = new QListWidget(this);
  scans->setObjectName(QStringLiteral("scans"));
  scans->setMaximumHeight(160);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->insertWidget(1, teethLabel);
    box->insertLayout(2, grid);
    box->insertWidget(3, libraryLabel);
    box->insertWidget(4, library);
    box->insertWidget(5, scansLabel);
    box->insertWidget(6, scans);
  }
  // The implant-borne provisional is set up on the same page: its kind and its waxup scan.
  kind = new QComboBox(this);
  kind->setObjectName(QStringLiteral("reconstructionKind"));
  kind->addItem(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Crown & Bridge")), 0);
  kind->addItem(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Immediate Load Provisional")), 1);
  auto* waxupLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Waxup scan")), this);
  waxup = new QComboBox(this);
  waxup->setObjectName(QStringLiteral("waxupScan"));
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->insertWidget(1, kind);
    box->insertWidget(8, waxupLabel);
    box->insertWidget(9, waxup);
  }
  const auto showWaxup = [waxupLabel, this] {
    waxupLabel->setVisible(kind->currentData().toInt() == 1);
    waxup->setVisible(kind->currentData().toInt() == 1);
  };
  connect(kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, showWaxup);
  showWaxup();
}

QCheckBox* TReconstructionSetupWizard::GetToothBox(int fdi) const {
  const auto found = teeth.find(fdi);
  return found == teeth.end() ? nullptr : found->second;
}

void TReconstructionSetupWizard::showEvent(QShowEvent* event) {
  TToolWidget::showEvent(event);
  Reload();
}

void TReconstructionSetupWizard::Reload() {
  // The user's choice is kept over a reload; before the first fill there is none, and the empty
  // text of no choice would otherwise match "(none)" and never offer an installed library.
  const bool chosenBefore = library->count() > 0;
  const QString chosen = library->currentData().toString();
  library->clear();
  library->addItem(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "(none)")), QString());
  if (const xTeethLibraries* registry = GetTeethDatabase())
    for (const auto& entry : registry->GetLibraries())
      if (entry.second) library->addItem(entry.second->GetName(), entry.first);
  const int keep = chosenBefore ? library->findData(chosen) : -1;
  library->setCurrentIndex(keep >= 0 ? keep : library->count() > 1 ? 1 : 0);

  scans->clear();
  waxup->clear();
  waxup->addItem(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "(none)")), -1);
  xDocument* document = GetDocument();
  if (!document) return;
  for (const auto& object : document->GetObjects()) {
    if (!dynamic_cast<xMeshLabel*>(object.get())) continue;
    waxup->addItem(object->GetName(), object->GetId());
    if (object->GetKind() == 12) waxup->setCurrentIndex(waxup->count() - 1);
    auto* item = new QListWidgetItem(object->GetName(), scans);
    item->setData(Qt::UserRole, object->GetId());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(IsScanKind(object->GetKind()) ? Qt::Checked : Qt::Unchecked);
  }
}

bool TReconstructionSetupWizard::Next() {
  const QString guid = library->currentData().toString();
  xReconstructionRecord::Teeth chosen;
  for (const auto& entry : teeth) {
    const Qt::CheckState state = entry.second->checkState();
    if (state != Qt::Unchecked)
      chosen.push_back(std::make_unique<xToothInfo>(entry.first / 10, entry.first % 10, guid, state == Qt::Checked ? 0 : 1));
  }
  if (chosen.empty()) return true;
  xDocument* document = GetDocument();
  std::vector<int> ids;
  bool model = false;
  for (int row = 0; document && row < scans->count(); ++row) {
    const QListWidgetItem* item = scans->item(row);
    if (item->checkState() != Qt::Checked) continue;
    const int id = item->data(Qt::UserRole).toInt();
    const xVisualObject* object = document->FindObject(id);
    if (!object) continue;
    ids.push_back(id);
    model = model || object->GetKind() == 0;
  }
  if (!model) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Warning;
    request.parent = this;
    request.title = Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Reconstruction Setup"));
    request.text = Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Please tick the scanned model the crowns are built on."));
    vl::ShowMessage(request);
    return false;
  }
  const int count = static_cast<int>(document->GetReconstructions().size());
  std::unique_ptr<xReconstructionRecord> record;
  if (kind->currentData().toInt() == 1) {
    record = std::make_unique<xILProvisionalReconstruction>(
        Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "IL Provisional %1")).arg(count + 1), guid, 1);
    const int waxupId = waxup->currentData().toInt();
    if (xVisualObject* scan = waxupId >= 0 ? document->FindObject(waxupId) : nullptr) {
      scan->SetKind(12);
      if (std::find(ids.begin(), ids.end(), waxupId) == ids.end()) ids.push_back(waxupId);
    }
  } else {
    record = std::make_unique<xCrownBridgeReconstruction>(
        Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Crown & Bridge %1")).arg(count + 1), guid, 0);
  }
  record->AddTeeth(std::move(chosen));
  for (int id : ids) record->AddObjectId(id);
  record->AssignJawToImportedObjects();
  record->InitUndercutDirections();
  xReconstruction* added = document->AddReconstruction(std::move(record));
  document->SetReconstructionSelection({added}, nullptr, false);
  for (const auto& entry : teeth) entry.second->setCheckState(Qt::Unchecked);
  return true;
}
