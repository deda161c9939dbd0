/*
 * Shows the stored sections as cards and turns the user's choice into a newly loaded section.
 * ChooseCrossSection runs the modal loop, the show event fills the cards, and after Apply the
 * current card is traced back to its entry, which is loaded by name. Cards refer to entries by
 * address, both as a key and in the menu callback, so they must be rebuilt when the library drops
 * an entry. A card's menu button stores its entry in currentEntry; Delete and Rename arrive later
 * as signals and act on that entry, not on the current card.
 */
#include "TBarCrossSectionLibraryWidget.h"

#include "BarCrossSectionSteps.h"
#include "CADDialogFrame.h"
#include "T3DObjectListWidget.h"
#include "T3DObjectWidget.h"
#include "xCADRuntime.h"
#include "xCrossSectionEntry.h"
#include "xCrossSectionsDatabase.h"
#include "xParametricCrossSection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkPoints.h>

#include <cstdint>

namespace {

using vl::cad::TellUser;

// `text` goes in as the proposal and comes out as the answer; on cancel it is left untouched. An
// accepted empty text still returns true, so the caller has to refuse it.
bool RunNameDialog(QWidget* parent, const QString& label, QString& text) {
  QInputDialog dialog(parent);
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  dialog.setLabelText(label);
  dialog.setTextValue(text);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue();
  return true;
}

// The address is unique only among living entries, and a freed one may be used again. A key is
// therefore compared with those of the entries the library holds now, never turned back into a
// pointer.
std::uint64_t KeyOf(const xCrossSectionEntry* entry) { return reinterpret_cast<std::uintptr_t>(entry); }

}  // namespace

// Returns a reference to the one shared asker, so assigning to it replaces the name dialog for all
// that ask through AskName.
TBarCrossSectionLibraryWidget::NameAsker& TBarCrossSectionLibraryWidget::NameDialog() {
  static NameAsker asker = RunNameDialog;
  return asker;
}

TBarCrossSectionLibraryWidget::TBarCrossSectionLibraryWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("BarCrossSectionLibraryWidget"));
  resize(545, 332);
  const vl::cad::CADDialogFrame frame =
      vl::cad::BuildCADDialogBody(this, vl::cad::DialogCloseIconPath(), QSizePolicy::Minimum);
  setStyleSheet(vl::cad::CrossSectionDialogStyleSheet());
  frame.title->setObjectName(QStringLiteral("lblErrorTitle"));
  frame.title->setText(QCoreApplication::translate("BarCrossSectionLibraryWidget", "Cross-Section Library"));
  btnX = frame.close;
  btnX->setText(QString());

  auto* scrollArea = new QScrollArea(frame.widget);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setWidgetResizable(true);
  scrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
  auto* saWidget = new QWidget;
  saWidget->setObjectName(QStringLiteral("saWidget"));
  saWidget->setGeometry(0, 0, 493, 258);
  auto* content = new QHBoxLayout(saWidget);
  content->setSpacing(0);
  content->setContentsMargins(0, 0, 0, 0);
  libraryList = new T3DObjectListWidget(saWidget);
  libraryList->setObjectName(QStringLiteral("libraryList"));
  content->addWidget(libraryList);
  scrollArea->setWidget(saWidget);
  frame.column->addWidget(scrollArea, 90);

  auto* bottom = new QHBoxLayout;
  // Only the bottom margin keeps the layout's own default; the other three are zero.
  bottom->setContentsMargins(0, 0, 0, bottom->contentsMargins().bottom());
  bottom->addStretch(1);
  btnApply = new QToolButton(frame.widget);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setText(QCoreApplication::translate("BarCrossSectionLibraryWidget", "Apply"));
  btnApply->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  bottom->addWidget(btnApply);
  bottom->addStretch(1);
  frame.column->addLayout(bottom);

  menu = new QMenu(this);
  QAction* deleteAction = menu->addAction(QObject::tr("Delete"));
  QAction* renameAction = menu->addAction(QObject::tr("Rename"));
  connect(btnApply, &QToolButton::clicked, this, &QDialog::accept);
  // Runs however the menu closes, with or without a choice. It leaves currentEntry set, because
  // the two action handlers below read it.
  connect(menu, &QMenu::aboutToHide, this, [this] { ReleaseMenuButton(); });
  connect(deleteAction, &QAction::triggered, this, [this] { DeleteCurrentEntry(); });
  connect(renameAction, &QAction::triggered, this, [this] { RenameCurrentEntry(); });
}

TBarCrossSectionLibraryWidget::~TBarCrossSectionLibraryWidget() = default;

// The choice is read after exec has returned: the cards still exist in the hidden dialog, so its
// current row can still be asked for. The section is loaded by the entry's name, and the entry
// itself stays with the library.
std::unique_ptr<xParametricCrossSection> TBarCrossSectionLibraryWidget::ChooseCrossSection() {
  QWidget* parent = parentWidget();
  int result = QDialog::Rejected;
  {
    // The dimmer lives just for this block, so it is gone before the section is read. Without a
    // parent the dialog is not placed.
    const vl::cad::CADDialogDimmer dimmer(parent);
    if (parent) vl::cad::PlaceInParentMiddle(*this, *parent, QSize(330, 700));
    result = exec();
  }
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  const xCrossSectionEntry* entry = CurrentRowEntry();
  if (result != QDialog::Accepted || !library || !entry) return nullptr;
  return library->LoadCrossSection<xParametricCrossSection>(entry->Name);
}

// Goes from the current row to its card, then compares the card's key with each entry's key. No
// row, no card, no library or no matching key gives null.
xCrossSectionEntry* TBarCrossSectionLibraryWidget::CurrentRowEntry() const {
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  QListWidgetItem* item = libraryList->GetList()->currentItem();
  auto* card = item ? qobject_cast<T3DObjectWidget*>(libraryList->GetList()->itemWidget(item)) : nullptr;
  if (!library || !card) return nullptr;
  // Only an entry the library still holds: a card never outlives its entry's listing.
  for (const auto& entry : library->GetEntries())
    if (KeyOf(entry.get()) == card->GetDescription().key) return entry.get();
  return nullptr;
}

// Filling on each show, not in the constructor, lets sections stored since the last time appear.
void TBarCrossSectionLibraryWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FillList();
}

// Builds one row per entry and hands them all over together. Without a library it returns early
// and leaves the list as it was.
void TBarCrossSectionLibraryWidget::FillList() {
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  if (!library) return;
  std::vector<T3DObjectDescription> rows;
  for (const auto& owned : library->GetEntries()) {
    xCrossSectionEntry* entry = owned.get();
    T3DObjectDescription row;
    row.name = entry->Name;
    row.key = KeyOf(entry);
    row.buttons = T3DObjectDescription::kRightButton;
    row.leftOn = 1;
    // The picture callback holds its own QImage, which shares the pixels, so drawing a card does
    // not reach into the entry.
    const QImage thumbnail = entry->Thumbnail;
    row.picture = [thumbnail](int, int) { return thumbnail; };
    // This callback holds the bare entry pointer, so the card must not outlast the entry.
    // currentEntry is set before the menu opens, since popup returns at once and the actions
    // follow later.
    row.onRight = [this, entry](bool) {
      currentEntry = entry;
      menu->popup(QCursor::pos());
    };
    rows.push_back(std::move(row));
  }
  libraryList->SetObjects(rows);
}

// Switches off the menu button of the card whose menu was open. The card is searched by key and
// may be missing, for instance when the list was rebuilt.
void TBarCrossSectionLibraryWidget::ReleaseMenuButton() {
  if (!currentEntry) return;
  if (T3DObjectWidget* card = libraryList->FindObjectWidget(KeyOf(currentEntry))) card->SetRightButtonOn(false);
}

void TBarCrossSectionLibraryWidget::DeleteCurrentEntry() {
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  if (!GetDocument() || !currentEntry || !library) return;
  // A copy, because the entry may be gone after the removal while the name is still needed for the
  // Contains check.
  const QString name = currentEntry->Name;
  const QString question = QObject::tr("Delete: ") + name + QStringLiteral("?");
  if (TellUser(question, QObject::tr("Delete cross-section"), true) != QMessageBox::Yes) return;
  const bool removed = library->RemoveCrossSection(name);
  // The library is asked instead of trusting `removed`: a removal may report failure and still
  // have dropped the entry, and the pointer would then dangle. If the entry is still held,
  // currentEntry stays.
  if (!library->Contains(name)) currentEntry = nullptr;
  // No card keeps an entry the library dropped.
  libraryList->Clear();
  FillList();
  // Told last, so the cards behind the message already show what the library holds.
  if (!removed)
    TellUser(QObject::tr("The cross-section could not be deleted: check that its files in the library folder may be "
                         "changed."),
             QObject::tr("Error"));
}

// Asks until a name is accepted, the user cancels or the library fails to rename.
void TBarCrossSectionLibraryWidget::RenameCurrentEntry() {
  xCrossSectionsDatabase* library = GetCrossSectionsDatabase();
  if (!GetDocument() || !currentEntry || !library) return;
  const QString oldName = currentEntry->Name;
  QString proposal = oldName;
  for (;;) {
    // Each round starts from the proposal, so an empty answer brings back the previous text.
    QString text = proposal;
    if (!AskName(this, QObject::tr("Rename:"), text)) return;
    if (text.isEmpty()) {
      TellUser(QObject::tr("Invalid name!"), QObject::tr("Error"));
      continue;
    }
    // A name whose file name another entry's files use would overwrite them: it counts as taken.
    if (library->Contains(text) || library->IsFileNameTaken(text, oldName)) {
      // A taken name becomes the next proposal for the user to alter. Renaming "A" to a taken "B"
      // reopens the dialog with "B", and an empty answer after that shows "B" again.
      proposal = text;
      TellUser(QObject::tr("Cross-section with the given name already exists!"), QObject::tr("Error"));
      continue;
    }
    if (library->RenameCrossSection(oldName, text)) {
      libraryList->Clear();
      FillList();
      return;
    }
    // A failure here ends the loop, as the message points to the folder and not to the name; the
    // cards are not rebuilt.
    TellUser(QObject::tr("The cross-section could not be renamed: check that the library folder may be changed."),
             QObject::tr("Error"));
    return;
  }
}
