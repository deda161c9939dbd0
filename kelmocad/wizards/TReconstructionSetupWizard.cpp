#include "TReconstructionSetupWizard.h"

#include <algorithm>

#include "IxPlannerScene.h"
#include "MessageSink.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectActiveReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "TVLButton.h"
#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xKelmoCAD.h"
#include "xReconstructionRecord.h"
#include "xVisualObject.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CrownBridgeSetupWizard", text); }
QString MessageTr(const char* text) { return QCoreApplication::translate("QObject", text); }

TVLButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Tr(text));
  button->setCheckable(false);
  return button;
}

// A value of the information grid: it wraps between words, and is as high as its lines at the
// width it is given (the grid would guess the width from the text and cut the last line in the
// narrow panel).  A word wider than the column is elided, never broken inside itself; the whole
// value is then the tool tip.
class WrappedValue : public QLabel {
 public:
  WrappedValue(const QString& text, QWidget* parent) : QLabel(text, parent), plain(text) {
    setWordWrap(true);
    // A wrapping label asks for its widest word; in the narrow panel caption, spacing and that word
    // may not fit, and the grid would then squeeze the caption into the spacing.  The value
    // elides its words to whatever the caption leaves instead.
    setMinimumWidth(1);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const QString shown = FittedWords(width());
    if (shown != text()) setText(shown);
    setToolTip(shown == plain ? QString() : plain);
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
  }

 private:
  // The value with every word that is wider than `room` elided to fit; the spaces stay, so the
  // label still wraps only between words.
  QString FittedWords(int room) const {
    if (room <= 0) return plain;
    const QFontMetrics metrics = fontMetrics();
    QStringList words = plain.split(QLatin1Char(' '));
    for (QString& word : words)
      if (metrics.horizontalAdvance(word) > room) word = metrics.elidedText(word, Qt::ElideRight, room);
    return words.join(QLatin1Char(' '));
  }

  QString plain;
};

// A wrapping label keeps the height of all its lines at its width: the page's layout would
// otherwise squeeze it to one line, or none, in the narrow panel.
void KeepAllLines(QLabel& label) {
  const int needed = label.heightForWidth(label.width());
  if (needed > 0 && needed != label.minimumHeight()) label.setMinimumHeight(needed);
}

// The heading over the active reconstruction: kind names such as "C & B - Manual Implant Waxup"
// are wider than the side panel, so it wraps between words rather than cut its end off.
class WrappedHeading : public QLabel {
 public:
  WrappedHeading(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setMinimumWidth(1);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    KeepAllLines(*this);
  }
};

QString NameIn(const std::map<int, QString>& names, int key) {
  const auto found = names.find(key);
  return found == names.end() ? QString() : found->second;
}

}  // namespace

TReconstructionSetupWizard::TReconstructionSetupWizard(QWidget* parent)
    : TToolWidget(parent, 0, "TReconstructionSetupWizard",
                  QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Reconstruction Setup")) {
  auto* body = new QFrame(this);
  body->setObjectName(QStringLiteral("frmBody"));
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setObjectName(QStringLiteral("verticalLayout_3"));
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  auto* items = new QFrame(body);
  items->setObjectName(QStringLiteral("frmItems"));
  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  itemsLayout->setContentsMargins(10, 10, 10, 10);
  addButton = MakeButton(items, "btnAddReconstruction", QT_TRANSLATE_NOOP("CrownBridgeSetupWizard", "Add Reconstruction"));
  deleteButton =
      MakeButton(items, "btnDeleteReconstruction", QT_TRANSLATE_NOOP("CrownBridgeSetupWizard", "Delete Reconstruction"));
  selectButton = MakeButton(items, "btnSelectActiveReconstruction",
                            QT_TRANSLATE_NOOP("CrownBridgeSetupWizard", "Select Active Reconstruction"));
  for (TVLButton* button : {addButton, deleteButton, selectButton}) itemsLayout->addWidget(button);
  headerFrame = new QFrame(items);
  headerFrame->setObjectName(QStringLiteral("frmActiveReconstruction"));
  headerFrame->setFrameShape(QFrame::NoFrame);
  headerFrame->setFrameShadow(QFrame::Plain);
  headerFrame->setLineWidth(0);
  headerFrame->setProperty("frameHeader", true);
  auto* headerLayout = new QVBoxLayout(headerFrame);
  headerLayout->setObjectName(QStringLiteral("verticalLayout_6"));
  headerLayout->setContentsMargins(0, 0, 0, 0);
  kindLabel = new WrappedHeading(Tr("Active Reconstruction"), headerFrame);
  kindLabel->setObjectName(QStringLiteral("lblActiveReconstruction"));
  kindLabel->setProperty("mainFrameTitle", true);
  headerLayout->addWidget(kindLabel);
  itemsLayout->addWidget(headerFrame);
  infoFrame = new QFrame(items);
  infoFrame->setObjectName(QStringLiteral("frmActiveReconstructionInfo"));
  infoGrid = new QGridLayout(infoFrame);
  infoGrid->setObjectName(QStringLiteral("frmActiveReconstructionInfoLayout"));
  infoGrid->setSpacing(10);
  infoGrid->setContentsMargins(0, 0, 0, 0);
  // The values take the width the captions leave, wrapping where they must.
  infoGrid->setColumnStretch(1, 1);
  itemsLayout->addWidget(infoFrame);
  bodyLayout->addWidget(items);
  teeth = new TSelectTeethWidget(body);
  teeth->setObjectName(QStringLiteral("activeReconstructionTeeth"));
  teeth->setEnabled(false);
  bodyLayout->addWidget(teeth);
  bodyLayout->addStretch();
  // Below the title, above the stretch that keeps the controls at the top.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(1, body);

  connect(addButton, &TVLButton::clicked, this, &TReconstructionSetupWizard::AddReconstruction);
  connect(deleteButton, &TVLButton::clicked, this, &TReconstructionSetupWizard::DeleteReconstruction);
  connect(selectButton, &TVLButton::clicked, this, &TReconstructionSetupWizard::SelectActiveReconstruction);
  if (xKelmoCAD::Instance().IsCreated()) ListenToReconstructions(true);
  UpdateActiveReconstructionInfo();
}

TReconstructionSetupWizard::~TReconstructionSetupWizard() { ListenToReconstructions(false); }

void TReconstructionSetupWizard::ListenToReconstructions(bool on) {
  xDocumentState* state = GetDocumentState();
  if (on == listening || !state) {
    if (!on) listening = false;
    return;
  }
  if (on)
    state->xReconstructionsChangeEventSource::AddListener(this);
  else
    state->xReconstructionsChangeEventSource::RemoveListener(this);
  listening = on;
}

void TReconstructionSetupWizard::OnCADModulStart() {
  // The document state lives while the module runs.
  ListenToReconstructions(true);
  TToolWidget::OnCADModulStart();
}

void TReconstructionSetupWizard::OnCADModulEnd() {
  ListenToReconstructions(false);
  TToolWidget::OnCADModulEnd();
}

void TReconstructionSetupWizard::showEvent(QShowEvent* event) {
  TToolWidget::showEvent(event);
  UpdateActiveReconstructionInfo();
  if (QWidget* top = window())
    if (auto* title = top->findChild<QLabel*>(QStringLiteral("vlInfoTitle")))
      title->setText(QCoreApplication::translate("TReconstructionSetupWizard", "Reconstruction Setup"));
}

void TReconstructionSetupWizard::hideEvent(QHideEvent* event) {
  ClearInfoGrid();
  TToolWidget::hideEvent(event);
}

void TReconstructionSetupWizard::ClearInfoGrid() {
  while (QLayoutItem* item = infoGrid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

void TReconstructionSetupWizard::UpdateActiveReconstructionInfo() {
  const auto hideAll = [this] {
    infoFrame->hide();
    headerFrame->hide();
    teeth->hide();
  };
  xDocument* document = GetDocument();
  if (!document) return hideAll();
  const xDocument::ReconstructionSelection selection = document->GetReconstructionSelection();
  if (selection.empty() || !selection.front()) return hideAll();
  xReconstruction* active = selection.front();
  const std::map<int, QString> kinds = GetReconstructionKindNames();
  kindLabel->setText(NameIn(kinds, active->GetKind()));
  KeepAllLines(*kindLabel);
  ClearInfoGrid();
  const auto addRow = [this](int row, const QString& caption, const QString& value) {
    auto* label = new QLabel(caption, infoFrame);
    // Captions stay whole; their values wrap instead.
    label->setMinimumWidth(label->sizeHint().width());
    infoGrid->addWidget(label, row, 0, Qt::AlignTop);
    auto* text = new WrappedValue(value, infoFrame);
    infoGrid->addWidget(text, row, 1);
  };
  addRow(0, QStringLiteral("Reconstruction:"), active->GetName());
  const std::map<int, QString> objectKinds = GetObjectKindNames();
  int row = 1;
  for (xVisualObject* object : active->GetImportedObjects())
    if (object) addRow(row++, NameIn(objectKinds, object->GetKind()) + QStringLiteral(":"), object->GetName());
  addRow(row, QStringLiteral("Teeth Library:"),
         TSelectActiveReconstructionWidget::TeethLibraryName(active->GetTeethLibraryGuid()));
  if (auto* record = dynamic_cast<xReconstructionRecord*>(active))
    teeth->SetSelectedTeeth(record->GetTeeth());
  else
    teeth->ClearSelection();
  infoFrame->show();
  headerFrame->show();
  teeth->show();
}

bool TReconstructionSetupWizard::HasReconstructions() {
  xDocument* document = GetDocument();
  if (!document->GetReconstructions().empty()) return true;
  vl::ShowOkMessage(vl::MessageKind::Warning, MessageTr("Warning"), MessageTr("Please create a reconstruction first."));
  return false;
}

void TReconstructionSetupWizard::AddReconstruction() {
  xDocument* document = GetDocument();
  if (!document) return;
  for (int kind : {0, 47, 1, 48})
    if (document->HasMeshLabelOfKind(kind)) {
      TAddNewReconstructionWidget dialog(window(), {});
      dialog.ExecAndCreate();
      return;
    }
  vl::ShowOkMessage(vl::MessageKind::Warning, MessageTr("Error"), MessageTr("Model has to be imported first."));
  if (IxPlannerScene* planner = xKelmoCAD::Instance().GetPlannerScene()) planner->SetLayoutType(35, false, true);
}

void TReconstructionSetupWizard::DeleteReconstruction() {
  xDocument* document = GetDocument();
  if (!document || !HasReconstructions()) return;
  TSelectActiveReconstructionWidget chooser(window(), true, {});
  if (xReconstruction* chosen = chooser.SelectReconstruction()) document->DeleteReconstruction(chosen);
}

void TReconstructionSetupWizard::SelectActiveReconstruction() {
  xDocument* document = GetDocument();
  if (!document || !HasReconstructions()) return;
  TSelectActiveReconstructionWidget chooser(window(), false, {});
  xReconstruction* chosen = chooser.SelectReconstruction();
  xReconstructionsSelection selection;
  const auto& all = document->GetReconstructions();
  if (std::any_of(all.begin(), all.end(), [chosen](const auto& held) { return chosen && held.get() == chosen; }))
    selection.Select(chosen);
  document->SetReconstructionSelection(selection.Entries(), nullptr, true);
}
