/*
 * Lets the user describe a new reconstruction: its name, design, workflow, input meshes, teeth
 * library and teeth. The constructor builds the form, fills the lists from the document and the
 * library registry, then lets the design and workflow handlers settle which rows show. A design
 * change refills the workflow list and runs the workflow handler, which may stop to ask for a
 * missing marker or waxup and then runs itself again. The lists keep their inputs as object
 * addresses in the item data, and the boxes for unnumbered implants follow the ticks in the tooth
 * chart.
 */
#include "TAddNewReconstructionWidget.h"

#include "CADDialogFrame.h"
#include "ChoiceLabels.h"
#include "TAddReconstructionErrorWidget.h"
#include "TSelectTeethWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xImplantReconstruction.h"
#include "xMeshLabel.h"
#include "xReconstruction.h"
#include "xTeethLibraries.h"
#include "xTeethLibrary.h"
#include "xToothInfo.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>


namespace {

// The antagonist list shows this many rows at most (more scroll) and never fewer than two, so it
// reads as a list beside the one-line combos.
constexpr int kAntagonistRowsShown = 4;

// The two helpers look in different translation contexts. A text has to go through the one it is
// listed under, or the lookup misses and the source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("QObject", text); }
QString FormTr(const char* text) { return QCoreApplication::translate("AddNewReconstructionWidget", text); }

// The proposed name: `base` itself while no reconstruction of the document bears it, else the
// first "base N" (N from 2) still free, so a second reconstruction is not proposed under the
// first one's name.
QString UnusedReconstructionName(xDocument& document, const QString& base) {
  const auto used = [&document](const QString& name) {
    for (const auto& reconstruction : document.GetReconstructions())
      if (reconstruction && reconstruction->GetName() == name) return true;
    return false;
  };
  if (!used(base)) return base;
  // Gaps are filled: with "Reconstruction" and "Reconstruction 3" in use, the first try,
  // "Reconstruction 2", is free and is returned. The names in use are finite, so the loop ends.
  for (int number = 2;; ++number) {
    const QString name = QStringLiteral("%1 %2").arg(base).arg(number);
    if (!used(name)) return name;
  }
}

// Packs a pointer into item data as a plain number; null becomes 0, which the "None" rows carry.
// The number does not keep the object alive and does not tell its type.
QVariant Address(const void* pointer) { return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(pointer))); }

// One row of the workflow table: the design it belongs to, the number stored as item data, and the
// untranslated text.
struct Workflow {
  int design;
  // Unique over all designs, so OnWorkflowChanged can switch on it alone: "Waxup" is 1 under
  // design 0 but 10 under design 1.
  int value;
  const char* text;
};

// Each design's workflows in the order the list offers them.
constexpr Workflow kWorkflows[] = {
    {0, 0, QT_TRANSLATE_NOOP("QObject", "Teeth Library")},
    {0, 6, QT_TRANSLATE_NOOP("QObject", "Mockup")},
    {0, 7, QT_TRANSLATE_NOOP("QObject", "Digital Waxup")},
    {0, 1, QT_TRANSLATE_NOOP("QObject", "Waxup")},
    {0, 2, QT_TRANSLATE_NOOP("QObject", "Manual Implant")},
    {0, 3, QT_TRANSLATE_NOOP("QObject", "Manual Implant Waxup")},
    {0, 4, QT_TRANSLATE_NOOP("QObject", "Implant Library")},
    {0, 5, QT_TRANSLATE_NOOP("QObject", "Implant Library Waxup")},
    {1, 8, QT_TRANSLATE_NOOP("QObject", "Egg Shell")},
    {1, 9, QT_TRANSLATE_NOOP("QObject", "Egg Shell Waxup")},
    {1, 10, QT_TRANSLATE_NOOP("QObject", "Waxup")},
    {2, 11, QT_TRANSLATE_NOOP("QObject", "Manual Implant")},
    {2, 12, QT_TRANSLATE_NOOP("QObject", "Implant Library")},
    {4, 13, QT_TRANSLATE_NOOP("QObject", "Teeth Library")},
};

// The position is the design number that the constructor stores as item data and that
// Workflow::design refers to, so the order must not change. The constructor's loop bound has to
// match the length.
constexpr const char* kDesigns[] = {
    QT_TRANSLATE_NOOP("QObject", "Crown & Bridge"), QT_TRANSLATE_NOOP("QObject", "Immediate Load Provisional"),
    QT_TRANSLATE_NOOP("QObject", "Bar"), QT_TRANSLATE_NOOP("QObject", "Denture"),
    QT_TRANSLATE_NOOP("QObject", "Inlay/Onlay")};

QComboBox* MakeCombo(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  // SetRow finds the form's combos by this name, so a renamed combo would no longer be hidden or
  // shown.
  box->setObjectName(QString::fromLatin1(name));
  box->setProperty("upperCombo", true);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return box;
}

// The document's mesh objects of the kinds, in that order, each under a text of its own.
std::vector<xMeshLabel*> MeshesOfKinds(xDocument& document, std::initializer_list<int> kinds) {
  std::vector<xMeshLabel*> meshes;
  for (int kind : kinds)
    for (xMeshLabel* label : document.GetMeshLabelsOfKind(kind)) meshes.push_back(label);
  return meshes;
}

// Keeps the order of `meshes`, so that label i made from the result belongs to mesh i. The holders
// go along with the name to help tell meshes of one name apart.
std::vector<vl::cad::Choice> Choices(xDocument& document, const std::vector<xMeshLabel*>& meshes) {
  std::vector<vl::cad::Choice> choices;
  for (xMeshLabel* label : meshes) choices.push_back({label->GetName(), vl::cad::HoldersOf(document, label->GetId())});
  return choices;
}

// Appends without clearing and uses the document unchecked: the callers make sure there is one and
// empty the box first. A combo takes the first item added to it as current, so the first kind that
// has a mesh supplies the default.
void AddMeshes(QComboBox* box, std::initializer_list<int> kinds) {
  xDocument* document = GetDocument();
  const std::vector<xMeshLabel*> meshes = MeshesOfKinds(*document, kinds);
  const QStringList labels = vl::cad::ChoiceLabels(Choices(*document, meshes));
  for (size_t i = 0; i < meshes.size(); ++i) box->addItem(labels[int(i)], Address(meshes[i]));
}

// The teeth the document's numbered implants name, as FDI codes.
std::vector<int> NumberedImplantTeeth(xDocument& document) {
  std::vector<int> codes;
  for (const auto& object : document.GetObjects())
    if (object && object->GetKind() == 51)
      if (const int code = xImplantReconstruction::ToothOfImplantName(object->GetName())) codes.push_back(code);
  return codes;
}

}  // namespace

TAddNewReconstructionWidget::TAddNewReconstructionWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  qRegisterMetaType<TReconstructionDesign>("TReconstructionDesign");
  qRegisterMetaType<TAddNewReconstructionWidget::TWorkflow>("TAddNewReconstructionWidget::TWorkflow");
  BuildForm();
  // Held in a member and reached through RunMissingInput, which takes an empty function as
  // "nothing was imported".
  missingInput = [this](const QString& title, const QString& text, int mask, int kind) {
    TAddReconstructionErrorWidget dialog(title, text, mask, this);
    return dialog.Run(kind);
  };
  // Filled before the signal is connected, so that adding the first design does not run the
  // handler on a form whose other lists are still empty.
  for (int design = 0; design < 5; ++design) designBox->addItem(Tr(kDesigns[design]), design);
  connect(designBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &TAddNewReconstructionWidget::OnDesignChanged);
  if (const xTeethLibraries* registry = GetTeethDatabase()) {
    for (const auto& entry : registry->GetLibraries())
      if (entry.second) libraryBox->addItem(entry.second->GetName(), Address(entry.second.get()));
    FillModels();
    FillAntagonists();
    FillWaxups();
    FillGingivas();
    FillMarkers();
    FillWorkflows();
    if (xDocument* document = GetDocument())
      nameEdit->setText(UnusedReconstructionName(*document, nameEdit->text()));
    connect(workflowBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TAddNewReconstructionWidget::OnWorkflowChanged);
    // Without a document this returns at once, so the workflow's rows are settled by the call
    // after it. With one, it already ends in that handler, and running it again for the first
    // workflow sets the same rows.
    OnDesignChanged();
    OnWorkflowChanged();
  }
  // Needed outside the block as well: without a library registry none of the lists is filled, and
  // this call is what disables OK and shows the reasons.
  UpdateOkState();
}

TAddNewReconstructionWidget::~TAddNewReconstructionWidget() = default;

// Creates the widgets, names them and wires those that need no data. It has to run before the
// lists are filled, since these functions use the member pointers set here.
void TAddNewReconstructionWidget::BuildForm() {
  setObjectName(QStringLiteral("AddNewReconstructionWidget"));
  resize(792, 609);
  setWindowTitle(FormTr("Form"));
  // This dialog's close and Cancel pictures are looked for among the 32 x 32 pictures.
  const QString closePicture = vl::cad::ProgramPicture("/../Resources/32x32/IKD_32_01_a.png");
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogBody(this, closePicture);
  // The rows a design or workflow hides and shows must not resize the dialog: the tooth chart
  // would move under the pointer between two clicks.  The dialog keeps the size it is placed at.
  layout()->setSizeConstraint(QLayout::SetNoConstraint);
  setStyleSheet(vl::cad::ReconstructionDialogStyleSheet());
  frame.title->setText(Tr("Add New Reconstruction"));
  QVBoxLayout* bodyLayout = frame.column;
  QWidget* body = frame.widget;

  auto* columns = new QHBoxLayout;
  columns->setObjectName(QStringLiteral("horizontalLayout"));
  columns->setSpacing(0);
  columns->setContentsMargins(0, 0, 0, 0);
  auto* rows = new QFrame(body);
  rows->setObjectName(QStringLiteral("frmBody"));
  rows->setFrameShape(QFrame::NoFrame);
  rows->setLineWidth(0);
  rows->setMaximumWidth(400);
  rows->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* rowsLayout = new QVBoxLayout(rows);
  rowsLayout->setObjectName(QStringLiteral("frmBodyLayout"));
  rowsLayout->setContentsMargins(40, 0, 40, 0);
  // Puts a label above its control as two separate widgets of the column; that is why SetRow has
  // to switch both. The text arrives marked but untranslated and is translated here.
  const auto row = [rows, rowsLayout](const char* labelName, const char* text, QWidget* control) {
    auto* label = new QLabel(FormTr(text), rows);
    label->setObjectName(QString::fromLatin1(labelName));
    rowsLayout->addWidget(label);
    rowsLayout->addWidget(control);
  };
  // This default text is also the base from which the constructor derives an unused name.
  nameEdit = new QLineEdit(FormTr("Reconstruction"), rows);
  nameEdit->setObjectName(QStringLiteral("leReconstructionName"));
  row("label_5", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Reconstruction Name"), nameEdit);
  designBox = MakeCombo(rows, "cmbReconstructionType");
  row("label_2", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Reconstruction Type"), designBox);
  workflowBox = MakeCombo(rows, "cmbSubtype");
  row("lblSubtype", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Workflow"), workflowBox);
  modelBox = MakeCombo(rows, "cmbModel");
  row("lblModel", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Model"), modelBox);
  antagonistList = new QListWidget(rows);
  antagonistList->setObjectName(QStringLiteral("lstModelAntagonist"));
  antagonistList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  antagonistList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  antagonistList->setResizeMode(QListView::Adjust);
  antagonistList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row("lblModelAntagonist", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Model Antagonist"), antagonistList);
  gingivaBox = MakeCombo(rows, "cmbGingiva");
  row("lblGingiva", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Gingiva"), gingivaBox);
  waxupBox = MakeCombo(rows, "cmbWaxup");
  row("lblWaxup", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Waxup"), waxupBox);
  markerBox = MakeCombo(rows, "cmbMarker");
  row("lblMarker", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Marker"), markerBox);
  libraryBox = MakeCombo(rows, "cmbTeethLibrary");
  row("lblTeethLibrary", QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Teeth Library"), libraryBox);
  columns->addWidget(rows);

  auto* chartColumn = new QVBoxLayout;
  teethWidget = new TSelectTeethWidget(body);
  teethWidget->setObjectName(QStringLiteral("selectTeethWidget"));
  teethWidget->setMinimumWidth(300);
  teethWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  chartColumn->addWidget(teethWidget);
  implantNote = new QLabel(body);
  implantNote->setObjectName(QStringLiteral("lblImplantNote"));
  implantNote->setWordWrap(true);
  implantNote->hide();
  chartColumn->addWidget(implantNote);
  implantTeethRows = new QWidget(body);
  implantTeethRows->setObjectName(QStringLiteral("frmImplantTeeth"));
  auto* implantRowsLayout = new QGridLayout(implantTeethRows);
  implantRowsLayout->setContentsMargins(0, 0, 0, 0);
  implantRowsLayout->setColumnStretch(1, 1);
  implantTeethRows->hide();
  chartColumn->addWidget(implantTeethRows);
  // The rows offer the checked teeth: each tick in the chart changes what they offer.
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number)
      if (QCheckBox* box = teethWidget->GetToothBox(10 * quadrant + number))
        connect(box, &QCheckBox::toggled, this, &TAddNewReconstructionWidget::FillImplantToothBoxes);
  columns->addLayout(chartColumn);
  bodyLayout->addLayout(columns, 5);

  for (const char* name : {"label_3", "label_4"}) {
    auto* line = new QLabel(body);
    line->setObjectName(QString::fromLatin1(name));
    line->setProperty("line", true);
    bodyLayout->addWidget(line);
  }
  missingLabel = new QLabel(body);
  missingLabel->setObjectName(QStringLiteral("lblMissingInput"));
  missingLabel->setAlignment(Qt::AlignCenter);
  missingLabel->setWordWrap(true);
  // The line keeps its room while hidden, so that the chart above does not move when the
  // reason comes or goes; the room is one line of the label's styled font.
  QSizePolicy keepRoom = missingLabel->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  missingLabel->setSizePolicy(keepRoom);
  missingLabel->ensurePolished();
  missingLabel->setMinimumHeight(missingLabel->fontMetrics().lineSpacing());
  missingLabel->hide();
  bodyLayout->addWidget(missingLabel);
  const vl::cad::OkCancelRow buttons = vl::cad::BuildOkCancelRow(
      this, FormTr(QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "OK")),
      FormTr(QT_TRANSLATE_NOOP("AddNewReconstructionWidget", "Cancel")), closePicture);
  bodyLayout->addWidget(buttons.row);
  okButton = buttons.ok;
  // Connected once okButton and missingLabel exist, because UpdateOkState uses both.
  connect(modelBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TAddNewReconstructionWidget::UpdateOkState);
}

// An empty box or an item without a number counts as design 0.
int TAddNewReconstructionWidget::CurrentDesign() const {
  bool ok = false;
  const int value = designBox->currentData().toInt(&ok);
  return ok ? value : 0;
}

// An empty list gives -1, which matches no case in OnWorkflowChanged, so the rows stay as the
// design set them. This is so for design 3, which has no entry in kWorkflows.
int TAddNewReconstructionWidget::CurrentWorkflow() const {
  if (workflowBox->count() == 0) return -1;
  bool ok = false;
  const int value = workflowBox->currentData().toInt(&ok);
  return ok ? value : 0;
}

// Shows or hides the label and control of the row with this key; an unknown key changes nothing.
// Hiding leaves the control's items and choice as they are, so a hidden box may still hold a
// selection.
void TAddNewReconstructionWidget::SetRow(const char* name, bool visible) {
  static const struct {
    const char* row;
    const char* label;
    const char* control;
  } kRows[] = {{"workflow", "lblSubtype", "cmbSubtype"},      {"waxup", "lblWaxup", "cmbWaxup"},
               {"library", "lblTeethLibrary", "cmbTeethLibrary"}, {"marker", "lblMarker", "cmbMarker"},
               {"gingiva", "lblGingiva", "cmbGingiva"}};
  for (const auto& entry : kRows) {
    if (qstrcmp(entry.row, name) != 0) continue;
    if (auto* label = findChild<QWidget*>(QString::fromLatin1(entry.label))) label->setVisible(visible);
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(entry.control))) control->setVisible(visible);
  }
}

// OK needs at least one library and one model. Each lack adds its own sentence, so with both
// missing the line shows the two joined by a space.
void TAddNewReconstructionWidget::UpdateOkState() {
  QStringList missing;
  if (libraryBox->count() == 0) missing << Tr("No teeth library is installed.");
  if (modelBox->count() == 0) missing << Tr("No model has been imported.");
  okButton->setEnabled(missing.isEmpty());
  missingLabel->setText(missing.join(QLatin1Char(' ')));
  missingLabel->setVisible(!missing.isEmpty());
}

// Clearing drops the choice made before, and the first mesh found becomes the current one. The
// closing call covers a refill that leaves the box empty as it was, for which the combo sends no
// signal.
void TAddNewReconstructionWidget::FillModels() {
  if (!GetDocument()) return;
  modelBox->clear();
  AddMeshes(modelBox, {0, 47, 1, 48});
  UpdateOkState();
}

void TAddNewReconstructionWidget::FillAntagonists() {
  xDocument* document = GetDocument();
  if (!document) return;
  antagonistList->clear();
  // The objects and the results: a working copy, its source and the result of the reconstruction
  // that holds the copy may all bear one name, and each row has to be told apart.
  const std::vector<xMeshLabel*> meshes = MeshesOfKinds(*document, {1, 48, 0, 47});
  std::vector<xReconstruction*> results;
  for (const auto& reconstruction : document->GetReconstructions())
    if (reconstruction && reconstruction->HasResult()) results.push_back(reconstruction.get());
  // Meshes and results are labelled in one go, so that a result is also told apart from a mesh of
  // the same name. With 3 meshes and 2 results, labels 0 to 2 belong to the meshes and 3 and 4 to
  // the results.
  std::vector<vl::cad::Choice> choices = Choices(*document, meshes);
  for (xReconstruction* result : results) choices.push_back({result->GetName(), {}});
  const QStringList labels = vl::cad::ChoiceLabels(choices);
  for (size_t i = 0; i < meshes.size(); ++i) {
    auto* item = new QListWidgetItem(labels[int(i)], antagonistList);
    item->setData(Qt::UserRole, Address(meshes[i]));
    // Tells what the address beside it points to: false for a mesh, true for a reconstruction. It
    // has to be read before the address is turned back into a pointer.
    item->setData(Qt::UserRole + 1, false);
  }
  // Counted before the results are added, so it is both the number of mesh rows and the index of
  // the first row after them.
  objectRows = antagonistList->count();
  for (size_t i = 0; i < results.size(); ++i) {
    auto* item = new QListWidgetItem(labels[int(meshes.size() + i)], antagonistList);
    item->setData(Qt::UserRole, Address(results[i]));
    item->setData(Qt::UserRole + 1, true);
  }
  auto* none = new QListWidgetItem(Tr("None"), antagonistList);
  none->setData(Qt::UserRole, Address(nullptr));
  // Meshes of kinds 1 and 48 are listed first, so row 0 is one of them when the document has any.
  // Otherwise the last row, "None", is chosen rather than a mesh of another kind.
  const bool hasAntagonist = document->FindFirstObjectOfKind(1) || document->FindFirstObjectOfKind(48);
  antagonistList->setCurrentRow(hasAntagonist ? 0 : antagonistList->count() - 1);
  // As high as its rows, not the tall default of a list view.
  antagonistList->ensurePolished();
  // Seven rows are cut to 4, and a lone "None" still gets the room of 2. With rows 18 pixels high
  // and a frame of 1, four rows give 4 * 18 + 2 * 1 = 74.
  const int rows = std::clamp(antagonistList->count(), 2, kAntagonistRowsShown);
  antagonistList->setMaximumHeight(rows * antagonistList->sizeHintForRow(0) + 2 * antagonistList->frameWidth());
}

void TAddNewReconstructionWidget::FillWaxups() {
  if (!GetDocument()) return;
  waxupBox->clear();
  AddMeshes(waxupBox, {12, 49, 75, 50});
}

// "None" goes in last, so a gingiva is preselected when there is one and "None" is current
// otherwise.
void TAddNewReconstructionWidget::FillGingivas() {
  if (!GetDocument()) return;
  gingivaBox->clear();
  AddMeshes(gingivaBox, {15});
  gingivaBox->addItem(Tr("None"), Address(nullptr));
}

// No "None" row here or among the waxups: RequireMarker and RequireWaxup read an empty box as a
// missing input.
void TAddNewReconstructionWidget::FillMarkers() {
  if (!GetDocument()) return;
  markerBox->clear();
  AddMeshes(markerBox, {66, 53});
}

// Signals are blocked because clearing and refilling would run the workflow handler on a
// half-filled list. The caller therefore runs OnWorkflowChanged itself. Design 1, for example,
// gets the workflows 8, 9 and 10, with 8 current.
void TAddNewReconstructionWidget::FillWorkflows() {
  const QSignalBlocker quiet(workflowBox);
  workflowBox->clear();
  const int design = CurrentDesign();
  for (const Workflow& entry : kWorkflows)
    if (entry.design == design) workflowBox->addItem(Tr(entry.text), entry.value);
}

// Checks the teeth that the implants' names give and offers a tooth box for each of the other
// implants. True means that no implant was left without a tooth, which also holds when there are
// no implants; without a document it is false.
bool TAddNewReconstructionWidget::SelectImplantTeeth() {
  xDocument* document = GetDocument();
  if (!document) return false;
  TSelectTeethWidget::Teeth teeth;
  QStringList skipped;
  std::vector<std::pair<int, QString>> unnumbered;
  // Only a name that linking will find gives a tooth: one that merely reads as a number (" 36")
  // would check a tooth that then stays without its implant.
  for (const auto& object : document->GetObjects()) {
    if (!object || object->GetKind() != 51) continue;
    if (const int fdi = xImplantReconstruction::ToothOfImplantName(object->GetName())) {
      // The code splits into quadrant and number: 36 gives 3 and 6.
      teeth.push_back(std::make_unique<xToothInfo>(fdi / 10, fdi % 10, QStringLiteral("None"), 0));
    } else {
      skipped << object->GetName();
      unnumbered.emplace_back(object->GetId(), object->GetName());
    }
  }
  // The boxes are rebuilt before the chart is set, because a tick that changes refills them
  // through FillImplantToothBoxes.
  BuildImplantToothRows(unnumbered);
  teethWidget->SetSelectedTeeth(teeth);
  // Called directly too, since a selection that changes no tick sends no signal and the new boxes
  // would offer only "None".
  FillImplantToothBoxes();
  implantNote->setText(skipped.isEmpty() ? QString()
                                         : Tr("Implants without a tooth number (choose their teeth): %1")
                                               .arg(skipped.join(QStringLiteral(", "))));
  implantNote->setVisible(!skipped.isEmpty());
  return skipped.isEmpty();
}

// Replaces all tooth rows by one row for each given implant; an empty list removes and hides them.
// The boxes offer only "None" until FillImplantToothBoxes runs.
void TAddNewReconstructionWidget::BuildImplantToothRows(const std::vector<std::pair<int, QString>>& implants) {
  // Only direct children are deleted: each takes its own children with it, so a recursive list
  // would hold pointers to widgets already gone. The layout is not a widget and stays.
  for (QWidget* row : implantTeethRows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete row;
  // The pointers to the deleted boxes must go as well, before a tick in the chart makes
  // FillImplantToothBoxes use them.
  implantToothBoxes.clear();
  auto* grid = static_cast<QGridLayout*>(implantTeethRows->layout());
  // Two implants of one name (both unnumbered, "Implant") must still be told apart.
  std::vector<vl::cad::Choice> choices;
  for (const auto& implant : implants) choices.push_back({implant.second.isEmpty() ? Tr("Implant") : implant.second, {}});
  const QStringList labels = vl::cad::ChoiceLabels(choices);
  for (size_t i = 0; i < implants.size(); ++i) {
    auto* label = new QLabel(Tr("Tooth of implant %1").arg(labels[int(i)]), implantTeethRows);
    label->setObjectName(QStringLiteral("lblImplantTooth%1").arg(i));
    auto* box = MakeCombo(implantTeethRows, "cmbImplantTooth");
    box->setObjectName(QStringLiteral("cmbImplantTooth%1").arg(i));
    box->setProperty("implant", labels[int(i)]);
    box->addItem(Tr("None"), 0);
    grid->addWidget(label, int(i), 0);
    grid->addWidget(box, int(i), 1);
    // Tied to the object's id, since names may be empty or shared.
    implantToothBoxes.emplace_back(implants[i].first, box);
  }
  implantTeethRows->setVisible(!implants.empty());
}

// Offers each box the checked teeth that no numbered implant already claims. With 35, 36 and 37
// checked and an implant named for 36, the boxes list "None", 35 and 37.
void TAddNewReconstructionWidget::FillImplantToothBoxes() {
  if (implantToothBoxes.empty()) return;
  xDocument* document = GetDocument();
  const std::vector<int> taken = document ? NumberedImplantTeeth(*document) : std::vector<int>{};
  std::vector<int> offered;
  for (const auto& tooth : teethWidget->GetSelectedTeeth(nullptr)) {
    const int code = tooth->GetQuadrant() * 10 + tooth->GetNumber();
    if (std::find(taken.begin(), taken.end(), code) == taken.end()) offered.push_back(code);
  }
  for (const auto& entry : implantToothBoxes) {
    QComboBox* box = entry.second;
    const QSignalBlocker quiet(box);
    // Read before the box is cleared, which would lose it.
    const int current = box->currentData().toInt();
    box->clear();
    box->addItem(Tr("None"), 0);
    for (int code : offered) box->addItem(QString::number(code), code);
    // The earlier choice is kept while its tooth is still offered. If it was unticked, findData
    // gives -1 and the maximum with 0 selects "None".
    box->setCurrentIndex(std::max(0, box->findData(current)));
  }
}

// Maps implant ids to tooth codes. An implant left on "None" has the value 0 and is absent from
// the map, not present with a zero.
std::map<int, int> TAddNewReconstructionWidget::ChosenImplantTeeth() const {
  std::map<int, int> chosen;
  for (const auto& entry : implantToothBoxes)
    if (const int code = entry.second->currentData().toInt(); code > 0) chosen[entry.first] = code;
  return chosen;
}

bool TAddNewReconstructionWidget::RunMissingInput(const QString& text, int mask, int kind) {
  return missingInput ? missingInput(Tr("Error"), text, mask, kind) : false;
}

// Applies a design to the form: captions, rows and chart first, then its workflow list, whose
// current entry has the last word on the rows.
void TAddNewReconstructionWidget::OnDesignChanged() {
  xDocument* document = GetDocument();
  if (!document) return;
  const int design = CurrentDesign();
  const bool denture = design == kDesignDenture;
  if (auto* label = findChild<QLabel*>(QStringLiteral("lblModel")))
    label->setText(denture ? QStringLiteral("Model Mandible") : QStringLiteral("Model"));
  if (auto* label = findChild<QLabel*>(QStringLiteral("lblModelAntagonist")))
    label->setText(denture ? QStringLiteral("Model Maxilla") : QStringLiteral("Model Antagonist"));
  SetRow("workflow", !denture);
  // The note and the tooth rows belong to the implants of the provisional design. They are dropped
  // on each change and made again by SelectImplantTeeth where needed.
  implantNote->hide();
  BuildImplantToothRows({});
  switch (design) {
    case kDesignCrownBridge:
    case kDesignBar:
    case kDesignInlayOnlay:
      // A starting state only: for Crown & Bridge the workflow handler then hides the waxup and
      // marker rows again, as its first workflow, 0, uses neither.
      for (const char* row : {"library", "waxup", "marker", "gingiva"}) SetRow(row, true);
      teethWidget->setEnabled(true);
      break;
    case kDesignDenture:
      SetRow("library", true);
      for (const char* row : {"waxup", "marker", "gingiva"}) SetRow(row, false);
      teethWidget->setEnabled(true);
      break;
    case kDesignILProvisional:
      if (!document->FindFirstObjectOfKind(51)) {
        // Without implants afterwards the design goes back to the first; the combo's signal has
        // run the handler for it then.
        if (!RunMissingInput(Tr("Implants have to be imported first."), 8, -1) || !document->FindFirstObjectOfKind(51))
          designBox->setCurrentIndex(0);
        // Still on this design means that implants are there now, so the rerun passes the check
        // above and asks no second time. After a fall back to the first design there is nothing
        // left to do here.
        if (CurrentDesign() == kDesignILProvisional) {
          OnDesignChanged();
          OnWorkflowChanged();
        }
        return;
      }
      // The chart is not enabled here, since the first workflow of this design, 8, does it in
      // OnWorkflowChanged.
      SetRow("marker", false);
      SelectImplantTeeth();
      break;
    default:
      break;
  }
  // Refilling sends no signal, so the handler is called by hand, after the switch so that its row
  // settings win.
  FillWorkflows();
  OnWorkflowChanged();
}

// A missing input asks for its import; without it afterwards the workflow goes back to the
// design's first (which needs nothing).  False whenever it was missing: the caller reruns the
// workflow's rule.
bool TAddNewReconstructionWidget::RequireMarker() {
  if (markerBox->count() > 0) return true;
  if (RunMissingInput(Tr("Marker has to be imported first."), 3, 53)) FillMarkers();
  // The signal this sends reaches OnWorkflowChanged while `checking` is set and is ignored there;
  // the rerun in `require` then picks up the new workflow.
  if (markerBox->count() == 0) workflowBox->setCurrentIndex(0);
  return false;
}

bool TAddNewReconstructionWidget::RequireWaxup() {
  if (waxupBox->count() > 0) return true;
  // The box is refilled only after a reported import, and its count decides, not the dialog's
  // answer: an import that adds no listed mesh also leads back to the first workflow.
  if (RunMissingInput(Tr("Waxup has to be imported first."), 7, 49)) FillWaxups();
  if (waxupBox->count() == 0) workflowBox->setCurrentIndex(0);
  return false;
}

// Sets the rows and the chart for the chosen workflow and asks for the inputs it cannot do
// without. A run that had to ask leaves the final state to a rerun.
void TAddNewReconstructionWidget::OnWorkflowChanged() {
  if (checking) return;
  const int workflow = CurrentWorkflow();
  // The arguments stand in the order waxup, library, marker.
  const auto rows = [this](bool waxup, bool library, bool marker) {
    SetRow("waxup", waxup);
    SetRow("library", library);
    SetRow("marker", marker);
  };
  // A required input's dialog reruns this handler once it is done; meanwhile nothing re-enters.
  const auto require = [this](bool (TAddNewReconstructionWidget::*check)()) {
    checking = true;
    const bool present = (this->*check)();
    // Cleared before the rerun, which would otherwise return at its first line. The rerun ends
    // because the input is now present or the workflow is the first one, which requires none.
    checking = false;
    if (!present) OnWorkflowChanged();
    return present;
  };
  switch (workflow) {
    case 0: case 2: case 6: case 11: case 13:
      rows(false, true, false);
      SetRow("gingiva", true);
      break;
    case 7:
      rows(false, true, false);
      SetRow("gingiva", false);
      break;
    case 8:
      rows(false, true, false);
      SetRow("gingiva", true);
      teethWidget->setEnabled(true);
      break;
    case 4: case 12:
      // Set before the check, because a rerun inside `require` may have moved to another workflow,
      // whose rows must not be overwritten afterwards.
      rows(false, true, true);
      require(&TAddNewReconstructionWidget::RequireMarker);
      break;
    case 5:
      // With both inputs missing, the marker is asked for first. Once it is imported, the rerun
      // finds it and asks for the waxup; if that is refused, workflow 0 is chosen and its rows are
      // shown. The rows here are set only by a run that finds both.
      if (require(&TAddNewReconstructionWidget::RequireMarker) && require(&TAddNewReconstructionWidget::RequireWaxup))
        rows(true, false, true);
      break;
    case 1: case 3:
      if (require(&TAddNewReconstructionWidget::RequireWaxup)) rows(true, false, false);
      break;
    case 9:
      SetRow("gingiva", true);
      // Unlocks the chart, which workflow 10 may have locked.
      teethWidget->setEnabled(true);
      if (require(&TAddNewReconstructionWidget::RequireWaxup)) rows(true, false, false);
      break;
    case 10:
      SetRow("gingiva", false);
      // The chart is locked on the implants' teeth only when every implant named its tooth;
      // otherwise the user picks the teeth of the others.
      teethWidget->setEnabled(!SelectImplantTeeth());
      if (require(&TAddNewReconstructionWidget::RequireWaxup)) rows(true, false, false);
      break;
    default:
      break;
  }
}
