/*
 * Builds a dialog that settles a kind and a placement for new mesh data, then turns the picked
 * files into one mesh label. The constructor fills the reference list from the document as it is
 * at that moment, so objects added later are not offered. ImportMesh works in a fixed order:
 * dialog, file chooser, reading job, message about problems, label, frame; a stage that yields
 * nothing to go on with ends it with null. positionMode is the state shared by the two buttons,
 * the reference combo and ImportMesh, and after construction it changes only through
 * SetPositionMode.
 */
#include "TImportFromFileWidget.h"

#include "CADDialogFrame.h"
#include "ChoiceLabels.h"
#include "ReadMeshFiles.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLambdaProgress.h"
#include "xMeshLabel.h"
#include "xRunWithProgress.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <vector>

namespace {

// A reference may have more kinds than an import can get here: 47 to 50, which the planner import
// can assign, are accepted too. An object of kind 53 is not offered as a reference.
constexpr int kReferenceKinds[] = {0, 1, 12, 13, 15, 47, 48, 49, 50, 66};

bool IsReferenceKind(int kind) {
  return std::find(std::begin(kReferenceKinds), std::end(kReferenceKinds), kind) != std::end(kReferenceKinds);
}

// The buttons are checkable but join no exclusive group; UpdatePositionMode is what keeps one of
// the pair checked and the other not.
QToolButton* PositionButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setCheckable(true);
  button->setIconSize(QSize(26, 26));
  return button;
}

}  // namespace

TImportFromFileWidget::TImportFromFileWidget(bool showKind, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogFrame(this, "ImportFromFileWidget");
  resize(762, 194);
  frame.title->setText(tr("Import From File"));

  auto* body = new QFrame(this);
  body->setObjectName(QStringLiteral("frame_2"));
  body->setFrameShape(QFrame::NoFrame);
  body->setFrameShadow(QFrame::Plain);
  body->setLineWidth(0);
  auto* column = new QVBoxLayout(body);
  column->setObjectName(QStringLiteral("verticalLayout_4"));
  // Only the sides and the bottom are set; the top margin is read back so that the layout's own
  // value stays.
  column->setContentsMargins(20, column->contentsMargins().top(), 20, 0);
  auto* kindLabel = new QLabel(tr("Object Type:"), body);
  kindLabel->setObjectName(QStringLiteral("label_2"));
  column->addWidget(kindLabel);
  kinds = new QComboBox(body);
  kinds->setObjectName(QStringLiteral("cmbObjectType"));
  kinds->setProperty("upperCombo", true);
  kinds->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(kinds);

  auto* positionRow = new QWidget(body);
  positionRow->setObjectName(QStringLiteral("widget_4"));
  auto* positions = new QHBoxLayout(positionRow);
  positions->setObjectName(QStringLiteral("horizontalLayout_5"));
  positions->setSpacing(20);
  positions->setContentsMargins(0, positions->contentsMargins().top(), 0, 0);
  keepPosition = PositionButton(positionRow, "btnKeepOriginalPosition", tr("Keep Original Position"));
  sameAsButton = PositionButton(positionRow, "btnSameAs", tr("Same As"));
  sameAs = new QComboBox(positionRow);
  sameAs->setObjectName(QStringLiteral("cmbSameAs"));
  sameAs->setProperty("upperCombo", true);
  positions->addWidget(keepPosition);
  positions->addWidget(sameAsButton);
  positions->addWidget(sameAs, 1);
  column->addWidget(positionRow);
  column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  column->addWidget(vl::cad::BuildOkCancelRow(this, tr("OK"), tr("Cancel"), vl::cad::DialogCloseIconPath()).row);
  frame.body->addWidget(body, 0, 0);

  // Model, Model Antagonist, Waxup, Gingiva, Generic, Scan Marker.
  vl::cad::FillKindChooser(kinds, {0, 1, 12, 15, 13, 66});
  kinds->setVisible(showKind);

  // Qt toggles a checkable button before it emits clicked, so a click on the active button
  // unchecks it. Both handlers therefore refresh the buttons even when the mode stays the same,
  // which checks it again.
  connect(keepPosition, &QToolButton::clicked, this, [this] { SetPositionMode(0); });
  connect(sameAsButton, &QToolButton::clicked, this, [this] { SetPositionMode(1); });
  if (xDocument* document = GetDocument()) {
    // The two lists grow in step, so index i means the same object in both and in the texts made
    // from the choices.
    std::vector<const xMeshLabel*> references;
    std::vector<vl::cad::Choice> choices;
    for (const auto& object : document->GetObjects())
      if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get()); mesh && IsReferenceKind(mesh->GetKind())) {
        references.push_back(mesh);
        choices.push_back({mesh->GetName(), vl::cad::HoldersOf(*document, mesh->GetId())});
      }
    // An import and a reconstruction's copy of it share the file's name: the texts tell them
    // apart, and each entry still carries its own object's id.
    const QStringList texts = vl::cad::ChoiceLabels(choices);
    for (size_t i = 0; i < references.size(); ++i) sameAs->addItem(texts[int(i)], references[i]->GetId());
  }
  // With no document or no reference the combo is empty and this button is disabled, so clicks can
  // not move the mode away from 0.
  sameAsButton->setEnabled(sameAs->count() > 0);
  UpdatePositionMode();

  // An empty list from the chooser counts as a cancel. A replacement has to be set before
  // ImportMesh runs, and it has to be callable, because it is invoked without a test.
  chooseFiles = [](QWidget* owner, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileNames(owner, caption, QString(), filter);
  };
}

TImportFromFileWidget::~TImportFromFileWidget() = default;

void TImportFromFileWidget::SetPositionMode(int mode) {
  positionMode = mode;
  UpdatePositionMode();
}

// Derives the three controls from positionMode, so it can be called at any time. In mode 1 with
// two references the combo is enabled; in mode 0 it is disabled but keeps its current entry, which
// ImportMesh then ignores.
void TImportFromFileWidget::UpdatePositionMode() {
  keepPosition->setChecked(positionMode == 0);
  sameAsButton->setChecked(positionMode == 1);
  sameAs->setEnabled(positionMode == 1 && sameAs->count() > 0);
}

std::shared_ptr<xMeshLabel> TImportFromFileWidget::ImportMesh() {
  xDocument* document = GetDocument();
  if (!document || vl::cad::RunDimmedOverParent(*this) != QDialog::Accepted) return nullptr;
  const int kind = kinds->currentData().toInt();
  const QStringList paths = chooseFiles(this, tr("Open Mesh"), tr("Mesh Files (*.stl *.obj *.off)"));
  if (paths.isEmpty()) return nullptr;

  // The job writes to read and takes paths by reference, so both have to outlive it; they are
  // declared before it for that reason. Nothing may look at read until the run below has returned.
  xMeshFilesRead read;
  std::unique_ptr<xProgress> job =
      std::make_unique<xLambdaProgress>([&read, &paths, kind] { read = ReadMeshFiles(paths, kind); });
  bool failed = false;
  RunWithProgressDialog(job, QObject::tr("Import From File"), false, true, &failed);
  // Problems are told before the result is tested, so the user learns which files were left out
  // even when nothing could be imported.
  if (!read.problems.isEmpty() && document->ask)
    document->ask(tr("These files could not be imported:\n%1").arg(read.problems.join(QLatin1Char('\n'))),
                  tr("Import From File"), false);
  // Problems alone do not end the import: with three files of which one is broken, the mesh of the
  // other two still goes on. Only a failed job or a mesh that is missing or without cells does.
  if (failed || !read.mesh || read.mesh->GetNumberOfCells() == 0) return nullptr;

  // The object id is requested only here, past the early returns, so a cancelled or empty import
  // does not ask for one.
  auto label = std::make_shared<xMeshLabel>(read.name, kind, document->NextObjectId(), read.mesh, false);
  label->UpdateOrigin();
  // The file is read in the frame the reference's own data was in, moved as the user has moved
  // the reference since; not in its transform, which also holds the pivot its mesh was centred on.
  if (positionMode == 1 && sameAs->currentIndex() >= 0)
    if (auto* reference = dynamic_cast<xMeshLabel*>(document->FindObject(sameAs->currentData().toInt()))) {
      // The combo carries just an id, so the object is looked up afresh. If it is not found or is
      // no mesh label, this block is skipped and the label stays at the files' coordinates.
      vtkNew<vtkMatrix4x4> frame;
      reference->GetSourceFrame(frame);
      label->SetTransform(frame);
    }
  return label;
}
