/*
 * Runs a modal dialog in which one of the document's reconstructions is picked, either to delete
 * it or to make it active. The constructor fills the combo box, and each change of entry reloads
 * the teeth chart and the library name. SelectReconstruction shows the dialog and hands the choice
 * back; the dialog itself neither deletes nor activates anything, which is left to the caller.
 * Entries hold addresses rather than owning pointers, so a choice is matched against the
 * document's list before it is returned.
 */
#include "TSelectActiveReconstructionWidget.h"

#include "CADDialogFrame.h"
#include "TSelectTeethWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xReconstructionRecord.h"
#include "xTeethLibraries.h"
#include "xTeethLibrary.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

QString FormTr(const char* text) { return QCoreApplication::translate("SelectActiveReconstructionWidget", text); }

}  // namespace

TSelectActiveReconstructionWidget::TSelectActiveReconstructionWidget(QWidget* parent, bool deleteMode_,
                                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags), deleteMode(deleteMode_) {
  setObjectName(QStringLiteral("SelectActiveReconstructionWidget"));
  setWindowTitle(FormTr("Form"));
  resize(762, 288);
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogBody(this, vl::cad::DialogCloseIconPath());
  setStyleSheet(vl::cad::ReconstructionDialogStyleSheet());
  title = frame.title;
  // Besides this title, the mode decides only what SelectReconstruction returns on cancel.
  title->setText(deleteMode ? FormTr("Delete Reconstruction") : FormTr("Select Active Reconstruction"));
  QVBoxLayout* bodyLayout = frame.column;
  QWidget* body = frame.widget;

  auto* columns = new QHBoxLayout;
  columns->setObjectName(QStringLiteral("horizontalLayout"));
  columns->setContentsMargins(0, 0, 0, 0);
  auto* rows = new QFrame(body);
  rows->setObjectName(QStringLiteral("frmBody"));
  rows->setMaximumWidth(400);
  rows->setFrameShape(QFrame::NoFrame);
  rows->setLineWidth(0);
  auto* rowsLayout = new QVBoxLayout(rows);
  rowsLayout->setObjectName(QStringLiteral("frmBodyLayout"));
  rowsLayout->setContentsMargins(40, 0, 40, 0);
  combo = new QComboBox(rows);
  combo->setObjectName(QStringLiteral("cmbActiveReconstruction"));
  combo->setProperty("upperCombo", true);
  rowsLayout->addWidget(combo);
  libraryFrame = new QFrame(rows);
  libraryFrame->setObjectName(QStringLiteral("frmTeethLibrary"));
  auto* grid = new QGridLayout(libraryFrame);
  grid->setObjectName(QStringLiteral("gridLayout"));
  auto* caption = new QLabel(FormTr("Teeth Library:"), libraryFrame);
  caption->setObjectName(QStringLiteral("label_6"));
  libraryLabel = new QLabel(libraryFrame);
  libraryLabel->setObjectName(QStringLiteral("lblReconstructionTeethLibrary"));
  grid->addWidget(caption, 0, 0);
  grid->addWidget(libraryLabel, 0, 1);
  rowsLayout->addWidget(libraryFrame);
  for (const char* name : {"label_3", "label_4"}) {
    auto* line = new QLabel(rows);
    line->setObjectName(QString::fromLatin1(name));
    line->setProperty("line", true);
    rowsLayout->addWidget(line);
  }
  rowsLayout->addWidget(vl::cad::BuildOkCancelRow(this, FormTr(QT_TRANSLATE_NOOP("SelectActiveReconstructionWidget", "OK")),
                                                  FormTr(QT_TRANSLATE_NOOP("SelectActiveReconstructionWidget", "Cancel")),
                                                  vl::cad::DialogCloseIconPath())
                            .row);
  rowsLayout->addStretch();
  columns->addWidget(rows);
  teeth = new TSelectTeethWidget(body);
  teeth->setObjectName(QStringLiteral("selectTeethWidget"));
  teeth->setMinimumWidth(300);
  columns->addWidget(teeth);
  bodyLayout->addLayout(columns);

  if (xDocument* document = GetDocument()) {
    // Each entry carries its reconstruction's address as a number in the item data, so the choice
    // does not depend on the displayed name, which two reconstructions could share.
    for (const auto& reconstruction : document->GetReconstructions())
      if (reconstruction)
        combo->addItem(reconstruction->GetName(), QVariant::fromValue(qulonglong(quintptr(reconstruction.get()))));
    const auto& selection = document->GetReconstructionSelection();
    if (!selection.empty() && selection.front()) {
      const int index = combo->findText(selection.front()->GetName());
      // An index of -1 means no entry bears the name; the combo then stays on its first entry,
      // which Qt made current when it was added to the empty box.
      if (index >= 0) combo->setCurrentIndex(index);
    }
    // Connected only after the list is filled and preselected, because addItem and setCurrentIndex
    // would otherwise already trigger loads. The direct call below then does the one initial load,
    // also when the list is empty and no change signal would come.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TSelectActiveReconstructionWidget::LoadSelected);
    LoadSelected();
  }
  // The chart only displays the teeth of the chosen reconstruction; disabled, it takes no mouse or
  // keyboard input.
  teeth->setEnabled(false);
}

TSelectActiveReconstructionWidget::~TSelectActiveReconstructionWidget() = default;

// Gives the placeholder name both when there is no registry and when the registry has no library
// for the guid, so callers can show the result as it is. TReconstructionSetupWizard uses it for
// its information grid too.
QString TSelectActiveReconstructionWidget::TeethLibraryName(const QString& guid) {
  const xTeethLibraries* registry = GetTeethDatabase();
  const xTeethLibrary* library = registry ? registry->GetLibrary(guid) : nullptr;
  return library ? library->GetName() : QStringLiteral("Unknown teeth library");
}

xReconstruction* TSelectActiveReconstructionWidget::CurrentReconstruction() const {
  xDocument* document = GetDocument();
  if (!document || combo->currentIndex() < 0) return nullptr;
  // The stored number is turned back into a pointer for comparison only. It must not be
  // dereferenced, as the reconstruction may have been deleted since the list was filled.
  const auto* wanted = reinterpret_cast<const xReconstruction*>(quintptr(combo->currentData().toULongLong()));
  // Only a reconstruction the document still holds is answered.
  for (const auto& reconstruction : document->GetReconstructions())
    if (reconstruction.get() == wanted) return reconstruction.get();
  return nullptr;
}

void TSelectActiveReconstructionWidget::LoadSelected() {
  // The cast gives null both for no current reconstruction and for one that is not a record;
  // either way there are no teeth or library to show, so both parts are hidden.
  auto* record = dynamic_cast<xReconstructionRecord*>(CurrentReconstruction());
  if (!record) {
    teeth->hide();
    libraryFrame->hide();
    return;
  }
  teeth->SetSelectedTeeth(record->GetTeeth());
  libraryLabel->setText(TeethLibraryName(record->GetTeethLibraryGuid()));
  teeth->show();
  libraryFrame->show();
}

xReconstruction* TSelectActiveReconstructionWidget::SelectReconstruction() {
  QWidget* parent = parentWidget();
  int result = QDialog::Rejected;
  {
    // The inner block ends the dimmer's lifetime as soon as exec returns, before the result is
    // worked out.
    const vl::cad::CADDialogDimmer dimmer(parent);
    if (parent) vl::cad::PlaceInParentMiddle(*this, *parent, QSize(766, 600));
    result = exec();
  }
  // Fetched after exec, not before, because the dialog's event loop can run other code that
  // changes the document.
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  if (result == QDialog::Accepted) return CurrentReconstruction();
  // Cancel must yield null in delete mode, since the caller deletes whatever it gets. In select
  // mode it yields the first entry of the present selection instead: with A active and B
  // highlighted, Cancel returns A, and the caller selects A again. An empty selection gives null.
  if (deleteMode) return nullptr;
  const auto& selection = document->GetReconstructionSelection();
  return selection.empty() ? nullptr : selection.front();
}
