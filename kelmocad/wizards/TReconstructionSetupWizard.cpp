#include "TReconstructionSetupWizard.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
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

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TReconstructionSetupWizard", text); }

// Off, crown (checked), pontic (half checked), off again.
class ToothBox : public QCheckBox {
 public:
  ToothBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { setTristate(true); }

 protected:
  void nextCheckState() override {
    switch (checkState()) {
      case Qt::Unchecked: setCheckState(Qt::Checked); break;
      case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
      default: setCheckState(Qt::Unchecked); break;
    }
  }
};

// The arch as the dentist faces it: upper 18 ... 11 21 ... 28, lower 48 ... 41 31 ... 38.
int FdiAt(int row, int column) {
  const bool right = column < 8;
  const int number = right ? 8 - column : column - 7;
  const int quadrant = row == 0 ? (right ? 1 : 2) : (right ? 4 : 3);
  return quadrant * 10 + number;
}

// The kinds a crown-and-bridge reconstruction works on: model, antagonist, gingiva.
bool IsScanKind(int kind) { return kind == 0 || kind == 1 || kind == 15; }

}  // namespace

TReconstructionSetupWizard::TReconstructionSetupWizard(QWidget* parent)
    : TToolWidget(parent, 0, "TReconstructionSetupWizard",
                  QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Reconstruction Setup")) {
  auto* teethLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Teeth (once: crown, twice: pontic)")), this);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 16; ++column) {
      const int fdi = FdiAt(row, column);
      auto* box = new ToothBox(QString::number(fdi), this);
      box->setObjectName(QStringLiteral("tooth%1").arg(fdi));
      teeth[fdi] = box;
      grid->addWidget(box, row, column);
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
  const QString chosen = library->currentData().toString();
  library->clear();
  library->addItem(Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "(none)")), QString());
  if (const xTeethLibraries* registry = GetTeethDatabase())
    for (const auto& entry : registry->GetLibraries())
      if (entry.second) library->addItem(entry.second->GetName(), entry.first);
  const int keep = library->findData(chosen);
  library->setCurrentIndex(keep >= 0 ? keep : library->count() > 1 ? 1 : 0);

  scans->clear();
  xDocument* document = GetDocument();
  if (!document) return;
  for (const auto& object : document->GetObjects()) {
    if (!dynamic_cast<xMeshLabel*>(object.get())) continue;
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
  auto record = std::make_unique<xCrownBridgeReconstruction>(
      Tr(QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Crown & Bridge %1")).arg(count + 1), guid, 0);
  record->AddTeeth(std::move(chosen));
  for (int id : ids) record->AddObjectId(id);
  record->AssignJawToImportedObjects();
  record->InitUndercutDirections();
  xReconstruction* added = document->AddReconstruction(std::move(record));
  document->SetReconstructionSelection({added}, nullptr, false);
  for (const auto& entry : teeth) entry.second->setCheckState(Qt::Unchecked);
  return true;
}
