#include "TAddReconstructionErrorWidget.h"

#include "CADDialogFrame.h"
#include "TImportFromFileWidget.h"
#include "TImportFromPlannerWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ImportButton {
  const char* name;
  const char* text;
  int code;
};

constexpr ImportButton kButtons[] = {
    {"btnImportFromFile", QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import From File"), 1},
    {"btnImportFromPlanner", QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import From Planner"), 2},
    {"btnImportTeethAsWaxup", QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import Teeth As Waxup"), 4},
    {"btnImportImplants", QT_TRANSLATE_NOOP("AddReconstructionErrorWidget", "Import Implants"), 8},
};

// The mesh the import dialog made, as the missing input: its kind and that kind's colour.
void AddAs(std::shared_ptr<xMeshLabel> label, int kind) {
  if (!label) return;
  if (kind >= 0) label->SetKind(kind);
  label->ResetColor(false);
  xKelmoCAD::Instance().ImportObject(std::move(label), true, false);
}

}  // namespace

TAddReconstructionErrorWidget::TAddReconstructionErrorWidget(const QString& title, const QString& description,
                                                             int mask, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogFrame(this, "AddReconstructionErrorWidget");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  frame.title->setObjectName(QStringLiteral("lblErrorTitle"));
  frame.title->setText(title);
  frame.body->setContentsMargins(0, 6, 0, 6);

  auto* descriptionFrame = new QFrame(this);
  descriptionFrame->setObjectName(QStringLiteral("frame_2"));
  descriptionFrame->setFrameShape(QFrame::NoFrame);
  descriptionFrame->setFrameShadow(QFrame::Plain);
  descriptionFrame->setLineWidth(0);
  descriptionFrame->setProperty("borderBottom", true);
  auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
  descriptionLayout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(description, descriptionFrame);
  text->setObjectName(QStringLiteral("lblErrorDescription"));
  text->setWordWrap(true);
  descriptionLayout->addWidget(text);
  frame.body->addWidget(descriptionFrame, 0, 0);

  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("widget_3"));
  auto* buttons = new QHBoxLayout(row);
  buttons->setSpacing(20);
  buttons->setContentsMargins(0, 6, 0, 0);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  for (const ImportButton& entry : kButtons) {
    auto* button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setText(tr(entry.text));
    button->setIconSize(QSize(26, 26));
    button->setVisible((mask & entry.code) != 0);
    buttons->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, code = entry.code] { Choose(code); });
  }
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  frame.body->addWidget(row, 1, 0);
  // The close button closes without a choice (the frame connects it to reject).
  resize(537, 81);
}

TAddReconstructionErrorWidget::~TAddReconstructionErrorWidget() = default;

void TAddReconstructionErrorWidget::Choose(int code) {
  action = code;
  accept();
}

bool TAddReconstructionErrorWidget::Run(int kind) {
  xDocument* document = GetDocument();
  if (!document) return false;
  action = 0;
  vl::cad::RunDimmedOverParent(*this);
  const int before = document->CountVisibleObjects();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  switch (action) {
    case 1: {
      TImportFromFileWidget import(false, parentWidget());
      AddAs(import.ImportMesh(), kind);
      break;
    }
    case 2: {
      TImportFromPlannerWidget import(false, parentWidget());
      AddAs(import.ImportObject(), kind);
      break;
    }
    case 4: cad.ImportTeethAsWaxup(false); break;
    case 8: cad.ImportImplants(false); break;
    default: break;
  }
  return document->CountVisibleObjects() > before;
}
