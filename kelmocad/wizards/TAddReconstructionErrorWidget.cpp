/*
 * Asks how a missing input should be supplied and then carries out the chosen import. Each button
 * stands for one bit of the mask given to the constructor; a click stores that bit as the action
 * and closes the dialog, and the close button stores 0. Run shows the dialog, acts on the stored
 * value only once it is closed, and tells from the document's count of visible objects whether
 * anything arrived. File and planner imports go through a replaceable importer that returns a mesh
 * for Run to add, while teeth and implants are imported by xKelmoCAD itself.
 */
#include "TAddReconstructionErrorWidget.h"

#include "CADDialogParts.h"
#include "TPlannerObjectLabelDialog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xStlFiles.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <vtkNew.h>
#include <vtkPolyData.h>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AddReconstructionErrorWidget", text); }

// The three tables share one index, so an entry added or moved in one has to follow in the others.
// The values are single bits, to be combined in the mask, and are also the cases of the switch in
// Run.
constexpr int kActions[4] = {1, 2, 4, 8};
constexpr const char* kNames[4] = {"btnImportFromFile", "btnImportFromPlanner", "btnImportTeethAsWaxup",
                                   "btnImportImplants"};
// The macro only marks the texts for the translation tools; the lookup happens in Tr when the
// buttons are made.
constexpr const char* kTexts[4] = {QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import From File"),
                                   QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import From Planner"),
                                   QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import Teeth As Waxup"),
                                   QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import Implants")};

}  // namespace

TAddReconstructionErrorWidget::TAddReconstructionErrorWidget(const QString& title, const QString& description, int mask,
                                                             QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("AddReconstructionErrorWidget"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  resize(537, 81);
  QVBoxLayout* bodyLayout = AddCADDialogBody(this);
  QWidget* body = bodyLayout->parentWidget();
  closeButton = AddCADDialogTitleBar(bodyLayout, title, "lblErrorTitle", "/../Resources-VL/IKD_32_01_a.png", &titleLabel);

  auto* grid = new QGridLayout;
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setContentsMargins(0, 6, 0, 6);
  auto* descriptionFrame = new QFrame(body);
  descriptionFrame->setObjectName(QStringLiteral("frame_2"));
  descriptionFrame->setFrameShape(QFrame::NoFrame);
  descriptionFrame->setProperty("borderBottom", true);
  auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
  descriptionLayout->setContentsMargins(0, 0, 0, 0);
  descriptionLabel = new QLabel(description, descriptionFrame);
  descriptionLabel->setObjectName(QStringLiteral("lblErrorDescription"));
  descriptionLabel->setWordWrap(true);
  descriptionLayout->addWidget(descriptionLabel);
  grid->addWidget(descriptionFrame, 0, 0);
  bodyLayout->addLayout(grid);

  auto* row = new QWidget(body);
  row->setObjectName(QStringLiteral("widget_3"));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setSpacing(20);
  rowLayout->setContentsMargins(0, 6, 0, 0);
  rowLayout->addStretch();
  for (int i = 0; i < 4; ++i) {
    buttons[i] = new QToolButton(row);
    buttons[i]->setObjectName(QString::fromLatin1(kNames[i]));
    buttons[i]->setText(Tr(kTexts[i]));
    buttons[i]->setIconSize(QSize(26, 26));
    buttons[i]->setProperty("upperButton", true);
    // All four buttons exist and the mask only hides some: 5 is 1 + 4 and shows "Import From File"
    // and "Import Teeth As Waxup".
    buttons[i]->setVisible((mask & kActions[i]) != 0);
    const int value = kActions[i];
    connect(buttons[i], &QToolButton::clicked, this, [this, value] { Choose(value); });
    rowLayout->addWidget(buttons[i]);
  }
  rowLayout->addStretch();
  bodyLayout->addWidget(row);
  connect(closeButton, &QToolButton::clicked, this, [this] { Choose(0); });
  meshImporter = &TAddReconstructionErrorWidget::DefaultImport;
}

// Takes a single action value, not a mask: 3 matches no entry and gives null.
QToolButton* TAddReconstructionErrorWidget::GetButton(int value) const {
  if (value == 0) return closeButton;
  for (int i = 0; i < 4; ++i)
    if (kActions[i] == value) return buttons[i];
  return nullptr;
}

// Closing by the title bar button accepts as well, so the dialog's result doesn't tell a choice
// from a refusal; only `action` does.
void TAddReconstructionErrorWidget::Choose(int value) {
  action = value;
  accept();
}

bool TAddReconstructionErrorWidget::Run(int kind) {
  xDocument* document = GetDocument();
  if (!document) return false;
  {
    const CADDialogDimmer dimmer(parentWidget());
    if (QWidget* parent = parentWidget()) {
      const QRect frame = parent->geometry();
      // Half the difference in size centres the dialog: in a parent at x = 100 and 1200 wide, a
      // dialog of 537 goes to 100 + 663 / 2 = 431.
      move(frame.x() + (frame.width() - width()) / 2, frame.y() + (frame.height() - height()) / 2);
    }
    if (executor)
      executor(*this);
    else
      exec();
  }
  // Counted just before the import and compared after it, so a cancelled import, or one that adds
  // only hidden objects, answers false.
  const int before = document->CountVisibleObjects();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  switch (action) {
    case 1:
    case 2:
      if (std::shared_ptr<xVisualObject> object = meshImporter ? meshImporter(action, parentWidget()) : nullptr) {
        // A negative kind leaves the object the kind it was imported with. The colour is reset
        // after the kind is set, so that it can follow the new kind.
        if (kind >= 0) object->SetKind(kind);
        object->ResetColor(false);
        // Without a created application the object goes straight into the document.
        if (cad.IsCreated())
          cad.ImportObject(object, true, false);
        else
          document->AddObject(object, false);
      }
      break;
    case 4: cad.ImportTeethAsWaxup(false); break;
    case 8: cad.ImportImplants(false); break;
    default: break;
  }
  return document->CountVisibleObjects() > before;
}

// Action 1 reads a file and any other value opens the planner. Null means that nothing was chosen
// or read, and Run then adds nothing.
std::shared_ptr<xVisualObject> TAddReconstructionErrorWidget::DefaultImport(int action, QWidget* parent) {
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  if (action == 1) {
    const QString path = QFileDialog::getOpenFileName(parent, Tr(QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import From File")),
                                                      QString(), QStringLiteral("STL (*.stl *.STL)"));
    if (path.isEmpty()) return nullptr;
    vtkNew<vtkPolyData> mesh;
    ReadStlFile(path, mesh);
    // A mesh without cells counts as no import, so an empty object never reaches the document.
    if (mesh->GetNumberOfCells() == 0) return nullptr;
    return std::make_shared<xMeshLabel>(QFileInfo(path).completeBaseName(), 0, document->NextObjectId(), mesh, false);
  }
  // The dialog only picks here: its own OK would add the object with an undo step of its own.
  TPlannerObjectLabelDialog dialog(parent);
  // The null slot cuts every connection from the accepted signal to the dialog; the next line puts
  // back a plain accept, without which OK would no longer close it.
  QObject::disconnect(dialog.GetButtons(), &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(dialog.GetButtons(), &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  // OK with nothing picked counts as a cancel. The item is read while the dialog still exists.
  if (dialog.exec() != QDialog::Accepted || !dialog.GetChosenItem()) return nullptr;
  return xKelmoCAD::Instance().CreateMeshLabelFromPlannerObject(dialog.GetChosenItem(), dialog.GetChosenKind());
}
