/*
 * Keeps ten tables alive side by side and shows one at a time: a toolbar signal reaches a page
 * slot, which fills its table and then swaps it in. Changes in the plan come back through
 * RefreshObject and SelectObject, which pick the tables by the object's type. A page number
 * doubles as the index into the table array, so both must keep the same order. The switches and
 * the height steps leave the tables alone and act on the main window, the 3D collection or the
 * settings. All of these are reached through the global main window pointer, which is tested for
 * null before use.
 */
#include "TImplantToolBox.h"

#include "GlobalSettings.h"
#include "MainWindowViews.h"
#include "TImplantToolbar.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TTabContentAbutment.h"
#include "TTabContentGuides.h"
#include "TTabContentHealcaps.h"
#include "TTabContentImplant.h"
#include "TTabContentModels.h"
#include "TTabContentNerve.h"
#include "TTabContentObjects.h"
#include "TTabContentPin.h"
#include "TTabContentSleeves.h"
#include "TTabContentTeeth.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A local static is built on first use, so the setter works however early it is called. The
// reference lets SetUrlOpener assign the very function that OpenLocalFile tests, and every panel
// shares it.
TImplantToolBox::UrlOpener& Opener() {
  static TImplantToolBox::UrlOpener opener;
  return opener;
}

TImplantToolBox::MissingTutorialAsker& Asker() {
  static TImplantToolBox::MissingTutorialAsker asker;
  return asker;
}

// fromLocalFile turns the path into a file URL, so a drive letter is not read as a URL scheme. The
// result is the opener's own answer.
bool OpenLocalFile(const QString& file) {
  const QUrl url = QUrl::fromLocalFile(file);
  return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

// An installed asker replaces the modal box completely, so no event loop is started here.
bool AskToImportTutorial(QWidget* parent) {
  if (Asker()) return Asker()(parent);
  QMessageBox box(QMessageBox::Information, TImplantToolBox::tr("Missing tutorial file"),
                  TImplantToolBox::tr("The tutorial has not been installed yet.\n\n") +
                      TImplantToolBox::tr("Please contact the technical support to download the files.\n\n") +
                      TImplantToolBox::tr("If you have already downloaded them, click the button to import them."),
                  QMessageBox::Close, parent);
  // The pointer is kept because a button with its own text has no standard code to compare. Close
  // and Escape yield another button and therefore false.
  QPushButton* import = box.addButton(TImplantToolBox::tr("Import"), QMessageBox::AcceptRole);
  box.setStyleSheet("color: black;");
  // Fixed only after the text, the button and the style are set, since each of them can change the
  // size hint.
  box.setFixedSize(box.sizeHint());
  box.exec();
  return box.clickedButton() == import;
}

// Null without a main window, so callers test the result each time instead of keeping it.
TItem3DCollection* Items() { return frmmainform ? frmmainform->GetItem3DCollection() : nullptr; }

QWidget* Strip() { return frmmainform && frmmainform->ui ? frmmainform->ui->pnlObjectToolbar : nullptr; }

}  // namespace

void TImplantToolBox::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }
void TImplantToolBox::SetMissingTutorialAsker(MissingTutorialAsker asker) { Asker() = std::move(asker); }

// The column order is toolbar, tables, switch row. SetTable counts on the switch row being last
// when it has to find a place for a table.
TImplantToolBox::TImplantToolBox(QWidget* parent) : QWidget(parent) {
  setObjectName("TImplantToolBox");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  toolbar = new TImplantToolbar(this);
  column->addWidget(toolbar);
  // Each position must equal its Page value, for example the pins table at index 3. An entry left
  // out would leave a null at the end, which the loop below would dereference.
  tables = {new TTabContentImplant(this), new TTabContentNerve(this),  new TTabContentAbutment(this),
            new TTabContentPin(this),     new TTabContentTeeth(this),  new TTabContentObjects(this),
            new TTabContentSleeves(this), new TTabContentGuides(this), new TTabContentModels(this),
            new TTabContentHealcaps(this)};
  // Hidden widgets take no room in the layout, so the one table shown later gets all the stretch.
  // Nothing is filled yet; that waits for the first page slot.
  for (TTabContent* table : tables) {
    column->addWidget(table, 1);
    table->hide();
  }
  // Must come before the next line, because it creates the widget that is added there.
  BuildCompanion();
  column->addWidget(companion);
  ConnectToolbar();
}

TImplantToolBox::~TImplantToolBox() = default;

void TImplantToolBox::BuildCompanion() {
  companion = new QWidget(this);
  companion->setObjectName("implantToolBoxSwitches");
  companion->setAttribute(Qt::WA_StyledBackground);
  // The name selector keeps the black background on this row alone, while the check box rule
  // reaches the children.
  companion->setStyleSheet("QWidget#implantToolBoxSwitches { background-color: black; } QCheckBox { color: white; }");
  auto* row = new QHBoxLayout(companion);
  row->setContentsMargins(4, 0, 4, 2);
  const auto check = [this, row](const char* name, const QString& text) {
    auto* box = new QCheckBox(text, companion);
    box->setObjectName(name);
    row->addWidget(box);
    return box;
  };
  modelCB = check("modelCB", tr("Model"));
  prosthesisCB = check("prosthesisCB", tr("Prosthesis"));
  implantInfoCB = check("implantInfoCB", tr("Implant info"));
  // A missing setting counts as 1, so the boxes are on by default. Any stored value other than 1
  // leaves the switch off.
  implantInfoCB->setChecked(ReadSettingInt(QString(), "ShowImplantInfo", 1) == 1);
  showAllCB = check("showAllCB", tr("Show all"));
  showAllCB->setChecked(true);
  if (TItem3DCollection* items = Items()) {
    modelCB->setChecked(items->CountItems(_MODEL, false) > 0);
    prosthesisCB->setChecked(items->CountItems(_PROSTHESIS, false) > 0);
  }
  row->addStretch(1);
  auto* tutorial = new QToolButton(companion);
  tutorial->setObjectName("tutorialBtn");
  tutorial->setText(tr("Tutorial"));
  row->addWidget(tutorial);
  // clicked is not emitted by setChecked, so neither the starting states above nor a later
  // correction in code runs these slots.
  connect(modelCB, &QCheckBox::clicked, this, &TImplantToolBox::modelCBChanged);
  connect(prosthesisCB, &QCheckBox::clicked, this, &TImplantToolBox::prosthesisCBChanged);
  connect(implantInfoCB, &QCheckBox::clicked, this, &TImplantToolBox::showHideImplantInfoSlot);
  connect(showAllCB, &QCheckBox::clicked, this, &TImplantToolBox::showAllObjects);
  connect(tutorial, &QToolButton::clicked, this, &TImplantToolBox::tutorialCBClicked);
}

void TImplantToolBox::ConnectToolbar() {
  TImplantToolbar* bar = toolbar;
  // showImplants has two overloads; the empty qOverload picks the one without arguments.
  connect(bar, &TImplantToolbar::showImplantsSignal, this, qOverload<>(&TImplantToolBox::showImplants));
  connect(bar, &TImplantToolbar::showNervesSignal, this, &TImplantToolBox::showNerves);
  connect(bar, &TImplantToolbar::showAbutmentsSignal, this, &TImplantToolBox::showAbutments);
  connect(bar, &TImplantToolbar::showPinsSignal, this, &TImplantToolBox::showPins);
  connect(bar, &TImplantToolbar::showTeethSignal, this, &TImplantToolBox::showTeeth);
  connect(bar, &TImplantToolbar::showObjectsSignal, this, &TImplantToolBox::showObjects);
  connect(bar, &TImplantToolbar::showSleevesSignal, this, &TImplantToolBox::showSleeves);
  connect(bar, &TImplantToolbar::showGuidesSignal, this, &TImplantToolBox::showGuides);
  connect(bar, &TImplantToolbar::showModelsSignal, this, &TImplantToolBox::showModels);
  connect(bar, &TImplantToolbar::showHealcapsSignal, this, &TImplantToolBox::showHealcaps);
  connect(bar, &TImplantToolbar::increaseImplantTableSizeSignal, this, &TImplantToolBox::increaseImplantTableSize);
  connect(bar, &TImplantToolbar::decreaseImplantTableSizeSignal, this, &TImplantToolBox::decreaseImplantTableSize);
  connect(bar, &TImplantToolbar::addObjectSignal, this, &TImplantToolBox::addObjectSlot);
  // These signals bypass the panel and go straight to the main window. They are connected only
  // here, so the main window must exist before the panel is built.
  if (frmmainform) {
    connect(bar, &TImplantToolbar::addImplantSignal, frmmainform, &TfrmMainForm::addImplant);
    connect(bar, &TImplantToolbar::addPinSignal, frmmainform, &TfrmMainForm::addPin);
    connect(bar, &TImplantToolbar::addToothSignal, frmmainform, &TfrmMainForm::startTeethLibraryWizard);
    connect(bar, &TImplantToolbar::addNerveSignal, frmmainform, &TfrmMainForm::startNerveWizard);
  }
  // Plus and minus size the float window while it floats and the docked strip while docked.
  connect(bar->PlusButton(), &QAbstractButton::clicked, this, [this] {
    // A checked pin means docked. It is read at the time of the click, so docking or floating
    // needs no reconnecting.
    if (toolbar->PinButton()->isChecked())
      increaseImplantTableSize();
    else
      toolbar->plusButtonSlot();
  });
  connect(bar->MinusButton(), &QAbstractButton::clicked, this, [this] {
    if (toolbar->PinButton()->isChecked())
      decreaseImplantTableSize();
    else
      toolbar->minusButtonSlot();
  });
}

// The range is tested on the signed value: cast first, -1 would become a huge index.
TTabContent* TImplantToolBox::Table(int page) const {
  return page >= 0 && page < kPageCount ? tables[size_t(page)] : nullptr;
}

// Takes ownership of the new table and deletes the old one, so pointers from an earlier Table call
// for this page become invalid.
void TImplantToolBox::SetTable(int page, TTabContent* table) {
  if (page < 0 || page >= kPageCount || !table) return;
  TTabContent*& slot = tables[size_t(page)];
  if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
    // The new table goes in at the old one's index, which moves the old one down until its
    // deletion removes it from the layout. With no old table the place is just above the switch
    // row: of 12 entries that row has index 11, and the table takes it.
    const int at = slot ? column->indexOf(slot) : -1;
    column->insertWidget(at < 0 ? column->count() - 1 : at, table, 1);
  }
  delete slot;
  slot = table;
  // Shown without being filled; its rows come with the next ShowPage or refresh.
  table->setVisible(page == currentPage && isVisible());
}

// ---- pages ---------------------------------------------------------------------------------------------

void TImplantToolBox::ShowPage(int page) {
  // Filled while still hidden, and the others are hidden before it is shown, so two tables never
  // share the column. The page is not range-checked here; callers pass Page constants.
  tables[size_t(page)]->FillTable(false);
  for (int i = 0; i < kPageCount; ++i)
    if (i != page) tables[size_t(i)]->hide();
  tables[size_t(page)]->show();
  currentPage = page;
  companion->show();
}

void TImplantToolBox::showImplants(bool forceRefresh) {
  // These three pages are brought up to date although they stay hidden; otherwise each is filled
  // when it is opened. Only the sleeves table gets true.
  if (forceRefresh) {
    tables[kSleeves]->FillTable(true);
    tables[kGuides]->FillTable(false);
    tables[kModels]->FillTable(false);
  }
  ShowPage(kImplants);
}

void TImplantToolBox::showImplants() { showImplants(false); }
void TImplantToolBox::showNerves() { ShowPage(kNerves); }
void TImplantToolBox::showAbutments() { ShowPage(kAbutments); }
void TImplantToolBox::showPins() { ShowPage(kPins); }
void TImplantToolBox::showTeeth() { ShowPage(kTeeth); }
void TImplantToolBox::showObjects() { ShowPage(kObjects); }
void TImplantToolBox::showSleeves() { ShowPage(kSleeves); }
void TImplantToolBox::showGuides() { ShowPage(kGuides); }
void TImplantToolBox::showModels() { ShowPage(kModels); }
void TImplantToolBox::showHealcaps() { ShowPage(kHealcaps); }

void TImplantToolBox::addObjectSlot() {
  if (frmmainform) frmmainform->startTeethWizard();
}

// ---- calls from the planning objects --------------------------------------------------------------

void TImplantToolBox::RefreshVisiblePage() {
  // While the panel itself is hidden no table counts as visible, and the test on the current page
  // still gets that one refreshed.
  for (int page = 0; page < kPageCount; ++page) {
    TTabContent* table = tables[size_t(page)];
    if (table->isVisible() || page == currentPage) {
      table->FillTable(false);
      return;
    }
  }
}

// An implant gives nine pages, a nerve one, and null or an unlisted kind none, so the callers'
// loops then do nothing. Pins share the implant type and take the same nine.
std::vector<int> TImplantToolBox::PagesListing(TObject3D* object) const {
  if (!object) return {};
  const int type = object->GetType();
  if (type == _NERVE) return {kNerves};
  if (type == _IMPLANT) return {kImplants, kAbutments, kPins, kTeeth, kObjects, kSleeves, kGuides, kModels, kHealcaps};
  if (type == _TOOTH) return {kTeeth};
  if (object->GetSubType() == _MESH_OBJECT) return {kObjects};
  return {};
}

void TImplantToolBox::RefreshObject(TObject3D* object) {
  // The pages follow from the type alone, so a table may be asked about an object it has no row
  // for, such as the pins table about an ordinary implant.
  for (int page : PagesListing(object)) tables[size_t(page)]->UpdateRow(object);
}

void TImplantToolBox::SelectObject(TObject3D* object) {
  // Other kinds return before ClearSelection is reached, so the present selection survives.
  if (!object || (object->GetType() != _IMPLANT && object->GetType() != _NERVE)) return;
  for (int page : PagesListing(object)) SelectObjectInTable(object, tables[size_t(page)]);
}

void TImplantToolBox::SelectObjectInTable(TObject3D* object, TTabContent* table) {
  if (!table) return;
  if (TItem3DCollection* items = Items()) items->ClearSelection();
  QTableWidget* grid = table->GetTable();
  // The row count is read anew on every row: a button slot may rebuild the table.
  for (int row = 0; grid && row < grid->rowCount(); ++row) {
    const bool shows = table->ObjectAtRow(row) == object;
    if (shows) {
      // In a multi-selection mode selectRow would add to the rows already selected; in single mode
      // it replaces them. The old mode is back before the button call below, whose slots may use
      // the table.
      const QAbstractItemView::SelectionMode mode = grid->selectionMode();
      grid->setSelectionMode(QAbstractItemView::SingleSelection);
      grid->selectRow(row);
      grid->setSelectionMode(mode);
    }
    // Runs for the rows that don't match too, which clears the buttons of the previous object.
    table->setSelectedButtonState(row, shows);
  }
}

// ---- the strip height ------------------------------------------------------------------------------

int TImplantToolBox::RowHeight() const {
  // The first visible table of the three decides. If it has no rows the default is returned at
  // once, without asking the next.
  for (int page : {kImplants, kNerves, kAbutments}) {
    TTabContent* table = tables[size_t(page)];
    if (!table->isVisible()) continue;
    const QTableWidget* grid = table->GetTable();
    const int height = grid && grid->rowCount() > 0 ? grid->rowHeight(0) : 0;
    return height > 0 ? height : kDefaultRowHeight;
  }
  return kDefaultRowHeight;
}

// The strip floats over the view it is docked to; growing it without bound would cover that view
// entirely, so it stops where the view keeps kKeptViewHeight pixels.
int TImplantToolBox::TableHeightAfterStep(bool increase) const {
  // With rows of 26, a strip of 100 shrinks to 74, which is raised to 80. Growing gives 126, but
  // in a parent 250 high the cap is 250 - 150 = 100, so it stays at 100. Without a strip the
  // height counts as 0 and both directions give 80.
  const QWidget* strip = Strip();
  const int height = strip ? strip->height() : 0;
  if (!increase) return std::max(height - RowHeight(), kMinimumTableHeight);
  int grown = height + RowHeight();
  // The cap itself never falls below the minimum, so a parent lower than 230 still allows 80.
  if (const QWidget* area = strip ? strip->parentWidget() : nullptr)
    grown = std::min(grown, std::max(area->height() - kKeptViewHeight, kMinimumTableHeight));
  return std::max(grown, kMinimumTableHeight);
}

// The strip is not resized here: the height is stored first, then the layout manager is asked to
// arrange the windows. The next step starts from the strip's real height, not from this setting.
void TImplantToolBox::WriteTableHeight(int height) {
  WriteSettingInt("GUISettings", "ImplantTableHeight", height);
  if (frmmainform && frmmainform->tLayoutManager) frmmainform->tLayoutManager->ArrangeWindows();
}

void TImplantToolBox::increaseImplantTableSize() { WriteTableHeight(TableHeightAfterStep(true)); }
void TImplantToolBox::decreaseImplantTableSize() { WriteTableHeight(TableHeightAfterStep(false)); }

// ---- switches ----------------------------------------------------------------------------------------

void TImplantToolBox::modelCBChanged(bool state) {
  if (!frmmainform) return;
  // A result of 0 clears the switch even when the user has just checked it. The blocker keeps that
  // correction from sending toggled or stateChanged.
  if (frmmainform->SetImplantSTLModelVisibility(state ? 1 : 0, _MODEL, tr("Select Model"), 100) == 0) {
    const QSignalBlocker blocker(modelCB);
    modelCB->setChecked(false);
  }
}

void TImplantToolBox::prosthesisCBChanged(bool state) {
  if (!frmmainform) return;
  // Works as modelCBChanged does, for the prosthesis type and its own switch.
  if (frmmainform->SetImplantSTLModelVisibility(state ? 1 : 0, _PROSTHESIS, tr("Select Prosthesis"), 100) ==
      0) {
    const QSignalBlocker blocker(prosthesisCB);
    prosthesisCB->setChecked(false);
  }
}

void TImplantToolBox::showHideImplantInfoSlot(bool state) {
  // Stored even when there is no collection, so the next panel starts with this choice.
  WriteSettingInt(QString(), "ShowImplantInfo", state ? 1 : 0);
  if (TItem3DCollection* items = Items()) items->SetInfoVisibleForType(_IMPLANT, state ? 1 : 0);
  vl::panels::RedrawAllViews();
}

void TImplantToolBox::showGuideSleevesCBSlot(bool /*state*/) {}

void TImplantToolBox::showAllObjects(bool state) {
  // Unlike the information switch this is not stored; a new panel starts with it checked.
  if (TItem3DCollection* items = Items()) items->SetImplantsAndNervesVisible(state);
  vl::panels::RedrawAllViews();
}

void TImplantToolBox::tutorialCBClicked() {
  const QString folder = frmmainform ? frmmainform->PlannerDataFolder() : QString();
  // The folder is joined without a separator, so it must end in one. An empty folder would leave a
  // relative path, hence the test below before the file is looked for.
  const QString file = folder + "tutorials/" + "Implants.mp4";
  if (!folder.isEmpty() && QFileInfo(file).isFile()) {
    OpenLocalFile(file);
    return;
  }
  if (!AskToImportTutorial(this)) return;
  // The import can succeed without bringing this file, so it is looked for again. A new QFileInfo
  // reads the disk afresh, where a kept one could answer from its cache.
  if (frmmainform && frmmainform->ImportTutorials(this) && QFileInfo(file).isFile()) OpenLocalFile(file);
}
