/*
 * Lists a sleeve library as company and size rows, shows the candidate on a temporary implant in a
 * small 3D view, and writes the chosen sleeve to real implants. LoadSleeves ties the dialog to one
 * object and fills the rows; clicks on them set the selected name and size and renew the preview;
 * the apply slots use that selection, or the object's own sleeve when there is none. The object is
 * held through a guarded pointer, which turns null when the object is deleted, so it is tested
 * before use.
 */
#include "TSleeveLibrary.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "GuideToolApply.h"
#include "GuideToolRecords.h"
#include "MainWindowViews.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TGroupWidget.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_sleeveLibraryForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QSettings>

#include <vtkRenderer.h>

namespace {

// The size row's full group name.
constexpr int kFullNameRole = Qt::UserRole + 1;

QSettings* SleeveLibraryFor(bool pin) {
  return PlannerServices().GetToolLibrary(pin ? TPlannerServices::kPinSleeves : TPlannerServices::kImplantSleeves);
}

QTreeWidgetItem* FirstRowWithText(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
  return nullptr;
}

bool HasWindowSystem() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Override cursors stack in Qt, so each set needs exactly one restore. The destructor gives it on
// every way out of the scope, and copying is off because a copy would restore twice.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TSleeveLibrary::TSleeveLibrary(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui_sleeveLibraryForm>()) {
  setObjectName("sleeveLibrary");
  ui_->setupUi(this);
  for (TTreeWidget* tree : {ui_->sleeveTree, ui_->sizeTree}) {
    TTreeWidget::ApplyTreeWidgetStyle(tree, tree);
    tree->setSortingEnabled(true);
    tree->setHeaderHidden(true);
    tree->clear();
    tree->sortByColumn(0, Qt::AscendingOrder);
  }
  TVLButton::Dress(ui_->cancelButton, "cancel.png", tr("Cancel"));
  TVLButton::Dress(ui_->applyButton, "ok.png", tr("Apply"));
  // itemClicked comes from the user's clicks only: the setCurrentItem calls in LoadSleeves move
  // the highlight without touching the selected sleeve.
  connect(ui_->sleeveTree, &QTreeWidget::itemClicked, this, &TSleeveLibrary::sleeveItemSelected);
  connect(ui_->sizeTree, &QTreeWidget::itemClicked, this, &TSleeveLibrary::sizeItemSelected);
  connect(ui_->applyButton, &QAbstractButton::clicked, this, &TSleeveLibrary::applySleeve);
  connect(ui_->cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);

  // The preview: a bare 3D view without volume, no interaction tool.  Platforms without a
  // window system (the offscreen one of the tests) cannot open its render window.
  if (HasWindowSystem()) CreatePreview();

  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  SetPinMode(false);
}

// Needs the form set up first, as the window goes into one of its layouts. The window is a child
// of the dialog, while the renderer is borrowed from its presenter. Without a presenter
// previewRenderer_ stays null and ShowPreview only records the name.
void TSleeveLibrary::CreatePreview() {
  preview_ = new TPresenterWindow3D(this);
  preview_->setObjectName("sleevePreview");
  preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  preview_->setMinimumSize(310, 100);
  preview_->InitPane(STL_SURFACE, nullptr);
  if (TPresenter3D* presenter = preview_->GetPresenter3D()) {
    presenter->SetVolumeVisible(0);
    presenter->ResetCamera();
    previewRenderer_ = presenter->GetRenderer();
  }
  if (TWidget3D* view = preview_->GetView3D()) view->SetToolMode(0);
  ui_->previewWidgetOuter->layout()->addWidget(preview_);
}

// The preview implant goes before the view whose renderer it is in.
TSleeveLibrary::~TSleeveLibrary() { previewImplant_.reset(); }

// Changes the flag and the title only; LoadSleeves and ApplySleeveParameters ask the implant
// itself whether it is a pin.
void TSleeveLibrary::SetPinMode(bool pin) {
  pinMode_ = pin;
  ui_->titleLbl->setText(pin ? tr("Select pin sleeve") : tr("Select implant sleeve"));
}

TImplant* TSleeveLibrary::Object() const { return object_.data(); }

// Rebuilds both lists from scratch, then finds the sleeve the rows should stand on. A null object
// lists the implant library and returns an empty name.
QString TSleeveLibrary::LoadSleeves(TImplant* object) {
  const bool pin = object && object->IsFixationPin();
  QSettings* library = SleeveLibraryFor(pin);
  const QStringList groups = library ? library->childGroups() : QStringList();
  ui_->sleeveTree->clear();
  ui_->sizeTree->clear();
  names_.clear();
  entries_.clear();
  object_ = object;
  for (const QString& group : groups) AddSleeveEntry(group);
  // Every group adds its company, so Alpha__4 and Alpha__5 put Alpha into names_ twice; the list
  // wants one row, while entries_ keeps both sizes.
  names_.removeDuplicates();
  ui_->sleeveTree->setSortingEnabled(false);
  for (const QString& name : names_) new QTreeWidgetItem(ui_->sleeveTree, QStringList{name});
  ui_->sleeveTree->setSortingEnabled(true);

  QString resolved = object ? object->GetSleeveName() : QString();
  if (object && resolved.isEmpty()) {
    // The default sleeve of the kind is given by name; its geometry comes when it is applied.
    resolved = ReadSettingString(QString(), pin ? "LastPinSleeveUsed" : "LastSleeveUsed", selectedSleeve_);
    if (!resolved.isEmpty()) object->SetSleeveName(resolved);
  }
  // Alpha__4 gives the company Alpha and the size 4. value() answers an empty string for a missing
  // part, so a name without the separator does not index out of range.
  const QStringList parts = resolved.split("__");
  const QString name = parts.value(0);
  const QString size = parts.value(1);
  FillSizes(name);
  if (QTreeWidgetItem* row = FirstRowWithText(ui_->sleeveTree, name)) ui_->sleeveTree->setCurrentItem(row);
  if (QTreeWidgetItem* row = FirstRowWithText(ui_->sizeTree, size)) ui_->sizeTree->setCurrentItem(row);
  loadedSleeve_ = resolved;
  // A hidden dialog previews later, in showEvent; one already on screen gets no such event, so it
  // is done here.
  if (isVisible()) ShowPreview(resolved);
  return resolved;
}

void TSleeveLibrary::AddSleeveEntry(const QString& group) {
  SleeveEntry entry;
  if (!vl::guidetools::SplitSleeveName(group, &entry.sleeve, &entry.size)) return;
  entry.fulltext = group;
  entries_ << entry;
  names_ << entry.sleeve;
}

// Lists the sizes of one company, matched exactly. Each row carries its full group name, so a
// click needs no joining of the parts. Sorting is off while rows are added and sorts them once
// when it comes back on.
void TSleeveLibrary::FillSizes(const QString& name) {
  QTreeWidget* sizes = ui_->sizeTree;
  sizes->clear();
  sizes->setSortingEnabled(false);
  for (const SleeveEntry& entry : entries_) {
    if (entry.sleeve != name) continue;
    auto* row = new QTreeWidgetItem(sizes, QStringList{entry.size});
    row->setData(0, kFullNameRole, entry.fulltext);
  }
  // Sizes sort as text: "10" comes before "8".
  sizes->setSortingEnabled(true);
}

// A click on a company also chooses the first size of the sorted list; with sizes 8 and 10 that is
// 10. The selection is set here by hand, as setCurrentItem sends no itemClicked.
void TSleeveLibrary::sleeveItemSelected(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  FillSizes(item->text(0));
  QTreeWidget* sizes = ui_->sizeTree;
  if (sizes->topLevelItemCount() == 0) return;
  QTreeWidgetItem* first = sizes->topLevelItem(0);
  sizes->scrollToItem(first);
  sizes->setCurrentItem(first);
  selectedSleeve_ = first->data(0, kFullNameRole).toString();
  selectedSize_ = first->text(0);
  ShowPreview(selectedSleeve_);
}

void TSleeveLibrary::sizeItemSelected(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  selectedSleeve_ = item->data(0, kFullNameRole).toString();
  selectedSize_ = item->text(0);
  ShowPreview(selectedSleeve_);
}

void TSleeveLibrary::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opened on an object, the preview shows the sleeve its rows stand on.
  const QString shown = selectedSleeve_.isEmpty() ? loadedSleeve_ : selectedSleeve_;
  // A dialog shown again keeps the preview implant it already has.
  if (!previewImplant_ && !shown.isEmpty()) ShowPreview(shown);
}

// Replaces the preview implant by a new one built from the object's shape and the candidate's
// values. The object is only read, so browsing the lists does not change its sleeve.
void TSleeveLibrary::ShowPreview(const QString& fullName) {
  if (!object_ || fullName.isEmpty()) return;
  previewedSleeve_ = fullName;
  TPresenter3D* presenter = preview_ ? preview_->GetPresenter3D() : nullptr;
  if (!previewRenderer_ || !presenter) return;
  if (previewImplant_) {
    previewImplant_->SetVisible(0);
    presenter->Render();
    previewImplant_.reset();
    presenter->Render();
  }
  auto implant = std::make_unique<TImplant>(previewRenderer_);
  implant->SetSTLOrientationCode(object_->GetSTLOrientationCode());
  implant->SetSTLOrientation(object_->GetSTLOrientation());
  const QString file = object_->GetSTLFileName();
  if (!file.isEmpty()) implant->SetSTLFileName(file);
  implant->SetImplantConnectionHeight(object_->GetImplantConnectionHeight());
  // Upright at the origin; a parametric implant (no file) keeps the object's size.
  const double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  implant->SetImplantOrientation(origin, direction, up, -1.0, 0);
  if (file.isEmpty()) implant->SetGenericMesh(object_->GetImplantDiameter(), object_->GetImplantLength());
  implant->RemoveExtraMesh();
  ApplySleeveParameters(implant.get(), fullName);
  implant->SetSleeveName(fullName);
  implant->SetSleeveVisible(1);
  implant->ShowSleeveAnnotation(preview_->GetView3D(), previewRenderer_);
  previewImplant_ = std::move(implant);
  presenter->SetLateralView(1);
  // The camera is fitted last, when implant and sleeve are in the renderer: ResetCamera keeps the
  // view direction and frames what is visible.
  previewRenderer_->ResetCamera();
  presenter->Render();
  preview_->update();
}

void TSleeveLibrary::ApplySleeveParameters(TImplant* implant, const QString& group) {
  if (!implant) return;
  vl::guidetools::ApplySleeveParameters(implant, SleeveLibraryFor(implant->IsFixationPin()), group);
}

// The implant must not be null; applySleeve and ApplyToAll both test it first. Both come through
// here, so a single implant and a whole set get the same steps.
void TSleeveLibrary::GiveSleeve(TImplant* implant, const QString& group) {
  implant->SetSleeveName(group);
  implant->SetDrillLength(0.0, 0);
  implant->UpdateSleeve(1, 1);
  ApplySleeveParameters(implant, group);
}

QString TSleeveLibrary::SleeveToApply() {
  QString group = selectedSleeve_;
  if (group.isEmpty() && object_) group = object_->GetSleeveName();
  if (group.isEmpty())
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("Please choose a sleeve first."));
  return group;
}

void TSleeveLibrary::applySleeve() {
  // An object deleted while the dialog was open leaves the guarded pointer null; there is nothing
  // to apply then, and the dialog closes as if cancelled.
  if (!object_) {
    reject();
    return;
  }
  if (selectedSleeve_.isEmpty()) {
    // Nothing was clicked: the rows stand on the object's own sleeve, which Apply keeps.
    if (SleeveToApply().isEmpty()) return;
    selectedSleeve_ = object_->GetSleeveName();
    vl::guidetools::SplitSleeveName(selectedSleeve_, nullptr, &selectedSize_);
  }
  GiveSleeve(object_, selectedSleeve_);
  accept();
  // The preview panel first: it writes the implant's own lines, which the sleeve's then replace.
  TImplant::ShowImplantPreview(object_, 1);
  if (frmmainform && frmmainform->ui) {
    Ui_TfrmMainFormClass* form = frmmainform->ui;
    // The copy is needed because replace changes its string in place: the label reads Alpha 4
    // while selectedSleeve_ stays Alpha__4, the name of the group.
    if (form->companyLbl) form->companyLbl->setText(tr("Selected sleeve:") + QString(selectedSleeve_).replace("__", " "));
    if (form->implantLbl) form->implantLbl->setText(tr("Size:") + selectedSize_);
    if (form->measurementLbl) form->measurementLbl->setText(" ");
  }
  vl::panels::RedrawAllViews();
}

void TSleeveLibrary::sleevesChangedToAllImplants() {
  const QString group = SleeveToApply();
  if (!group.isEmpty()) ApplyToAll(group, false);
}

void TSleeveLibrary::sleevesChangedToAllPins() {
  const QString group = SleeveToApply();
  if (!group.isEmpty()) ApplyToAll(group, true);
}

// Collisions and views are brought up to date once after the loop, not for each implant. The
// dialog is not closed and its selection stays.
void TSleeveLibrary::ApplyToAll(const QString& group, bool pins) {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  BusyCursor busy;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    auto* implant = dynamic_cast<TImplant*>(item);
    // dynamic_cast gives null for an empty slot and for objects of other classes, so the null test
    // must come first.
    if (!implant || implant->IsDeleted() || item->GetType() != _IMPLANT || implant->GetSubType() == _TOOTH) continue;
    if (implant->IsFixationPin() != pins) continue;
    GiveSleeve(implant, group);
  }
  items->CheckCollisions(nullptr, 0);
  if (TGroupWidget* groups = frmmainform->GetGroupWidget(); groups && groups->isVisible())
    groups->showHideAllClicked(QStringLiteral("sleeves"));
  if (frmmainform->tLayoutManager) frmmainform->tLayoutManager->Draw();
}

// On, on, off saves once and restores once. Without an object or a collection nothing changes, not
// even the remembered state.
void TSleeveLibrary::sleevesMeasurementsToggle(bool on) {
  TImplant* object = object_.data();
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!object || !items) return;
  // A second "on" would store the hidden state over the real one, an "off" without "on" would
  // bring back visibilities stored for something else: only a change acts on the items.
  if (on != measurementsShown_) {
    if (on)
      items->SaveVisibility();
    else
      items->RestoreVisibility();
  }
  measurementsShown_ = on;
  // This follows the save or restore, so the object ends up visible and selected either way,
  // whatever visibility was stored for it.
  object->SetVisible(1);
  object->SetSelected(1);
  if (TPresenter3D* view = frmmainform->Get3DPresenter()) {
    view->SetVolumeVisible(on ? 0 : 1);
    view->RenderInteractive();
    view->RenderHighQuality();
  }
}
