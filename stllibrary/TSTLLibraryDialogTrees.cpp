// The library dialogs: the tree fill, the implant cascade (manufacturer, model, diameter,
// length), the keys, the search and the renames of the planner's edit mode.
#include "TSTLLibraryDialog.h"

#include "LibrarySizeOrder.h"
#include "MessageSink.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSTLWidgetItemDelegate.h"
#include "TTreeWidget.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace vl::stlwidget {

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }
QString First(const std::vector<std::string>& texts) { return texts.empty() ? QString() : FromUtf8(texts.front()); }
QString FileNamePart(const QString& path) {
  const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(slash + 1);
}
double FirstDouble(const std::vector<std::string>& texts) {
  return texts.empty() ? 0.0 : QString::fromStdString(texts.front()).toDouble();
}
int FirstInt(const std::vector<std::string>& texts) {
  return texts.empty() ? 0 : QString::fromStdString(texts.front()).toInt();
}

}  // namespace vl::stlwidget

using namespace vl::stlwidget;

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

enum class KeyPlace { Column1, Column0Role257, Display };

KeyPlace KeyPlaceOf(const QString& treeName) {
  if (treeName == QLatin1String("LENGTH") || treeName == QLatin1String("ABUTMENT")) return KeyPlace::Column0Role257;
  if (treeName == QLatin1String("DIAMETER")) return KeyPlace::Display;
  return KeyPlace::Column1;
}

// The key a library item carries (the entry's name).
QString ItemKey(const TTreeWidget* tree, const QTreeWidgetItem* item, int column = 0) {
  if (!item) return QString();
  switch (KeyPlaceOf(tree->GetName())) {
    case KeyPlace::Column0Role257: return item->data(column, kKeyRole).toString();
    case KeyPlace::Display: return item->text(column);
    case KeyPlace::Column1: break;
  }
  return item->data(1, Qt::EditRole).toString();
}

// Empties the tree in one removal of all its rows, not one per item.  Not a reset of its model:
// a reset also resets the header, whose layout the next current item then runs again at once.
// The selection and the current item go with the rows, as with a reset.  An empty tree is left
// alone: it holds no selection and no current item, and a cascade empties most trees several
// times in one click.
void EmptyTree(QTreeWidget* tree) {
  if (tree->topLevelItemCount() == 0) return;
  tree->selectionModel()->clear();
  qDeleteAll(tree->invisibleRootItem()->takeChildren());
}

}  // namespace

QString vl::stlwidget::LibraryItemKey(const TTreeWidget* tree, const QTreeWidgetItem* item) {
  return ItemKey(tree, item);
}

void TSTLLibraryDialog::clearTrees(TTreeList treesToClear) {
  for (TTreeWidget* tree : treesToClear) {
    if (!tree) continue;
    EmptyTree(tree);
    tree->update();
    // The browser's collection rows went with their items.
    if (tree == manufacturerTree_) ManufacturerTreeCleared();
  }
  // Scheduled, not drawn at once: a cascade empties trees many times in one click.
  update();
}

void TSTLLibraryDialog::KeepUnsorted(QTreeWidget* tree) {
  if (tree->isSortingEnabled()) tree->setSortingEnabled(false);
}

void TSTLLibraryDialog::blockAllTrees(bool block) {
  for (TTreeWidget* tree :
       {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_})
    tree->blockSignals(block);
}

void TSTLLibraryDialog::FillTree(TTreeWidget* tree, const TTreeList& treesToClear) {
  clearTrees(treesToClear);
  EmptyTree(tree);
  tree->update();
  const QString name = tree->GetName();
  const Choice& c = *c_;
  TSTLLibraryDatabase::Texts entries;
  const TSTLLibraryDatabase& db = *database_;
  const std::string m = Utf8(c.manufacturer), mo = Utf8(c.model), im = Utf8(c.implant);
  if (name == QLatin1String("MANUFACTURER")) {
    db.GetManufacturers(entries);
    if (FillManufacturerRows(entries)) {
      FinishFill(name);
      tree->update();
      return;
    }
  } else if (name == QLatin1String("MODEL")) {
    db.GetModels(m, entries);
  } else if (name == QLatin1String("DIAMETER")) {
    TSTLLibraryDatabase::Texts implants;
    db.GetImplants(m, mo, implants);
    for (const std::string& e : implants) {
      const std::string label = TSTLLibraryDatabase::DiameterLabel(e);
      if (std::find(entries.begin(), entries.end(), label) == entries.end()) entries.push_back(label);
    }
    // The catalogue orders names as text ("10" before "3.5"); a user looks sizes up by value.
    SortLibrarySizes(entries);
  } else if (name == QLatin1String("LENGTH")) {
    TSTLLibraryDatabase::Texts lengths;
    db.GetLengths(m, mo, im, lengths);
    for (const std::string& e : lengths) {
      const QString text = FromUtf8(e).trimmed();
      // Only the chosen diameter's entries: a prefix test would list "3.75 x 9 mm" under 3.7,
      // and a user picking 3.7 could apply a 3.75 implant.
      if (FromUtf8(TSTLLibraryDatabase::DiameterLabel(Utf8(text))) == c.diameter) entries.push_back(Utf8(text));
    }
    SortLibrarySizes(entries);
  } else if (name == QLatin1String("ABUTMENT_COMPANY")) {
    TSTLLibraryDatabase::Texts companies;
    db.GetAbutmentCompanies(m, mo, im, companies);
    for (const std::string& e : companies)
      if (std::find(entries.begin(), entries.end(), e) == entries.end()) entries.push_back(e);
  } else if (name == QLatin1String("ABUTMENT")) {
    db.GetAbutments(m, mo, im, Utf8(c.abutmentCompany), entries);
  } else if (name == QLatin1String("ABUTMENT_SIZE")) {
    db.GetAbutmentSizes(m, mo, im, Utf8(c.abutmentCompany), Utf8(c.abutment), entries);
    SortLibrarySizes(entries);  // "GH 2" before "GH 10"
  } else if (name == QLatin1String("SCAN_ABUTMENT")) {
    db.GetScanAbutments(m, mo, im, Utf8(c.abutmentCompany), entries);
  } else if (name == QLatin1String("SECOND_ABUTMENT")) {
    db.GetSecondaryAbutments(Utf8(c.abutmentCompany), Utf8(c.abutment), Utf8(c.abutmentSize), entries);
  } else if (name == QLatin1String("SECOND_SCAN_ABUTMENT")) {
    db.GetSecondaryScanAbutments(Utf8(c.abutmentCompany), Utf8(c.abutment), Utf8(c.abutmentSize), entries);
  } else if (name == QLatin1String("IMPLANT_ANALOGUE")) {
    db.GetImplantAnalogues(m, mo, im, Utf8(c.analogueCompany), entries);
  } else if (name == QLatin1String("IMPLANT_ANALOGUE_COMPANY")) {
    db.GetImplantAnalogueCompanies(m, mo, im, entries);
  } else {
    tree->update();
    return;
  }

  const KeyPlace place = KeyPlaceOf(name);
  const bool manufacturer = name == QLatin1String("MANUFACTURER");
  // The items go in together: one insertion for the tree, not one per entry.
  QList<QTreeWidgetItem*> items;
  items.reserve(int(entries.size()));
  for (const std::string& e : entries) {
    const QString entry = FromUtf8(e);
    const QString shown = ShownText(tree, entry);
    auto* item = new QTreeWidgetItem(0);
    item->setText(0, shown);
    item->setData(0, Qt::ToolTipRole, shown);
    // A diameter label keeps its text under the key role too, for a rename to know the old label.
    if (place == KeyPlace::Column0Role257 || place == KeyPlace::Display) item->setData(0, kKeyRole, entry);
    if (place == KeyPlace::Column1) item->setData(1, Qt::EditRole, entry);
    if (manufacturer) item->setData(1, Qt::DecorationRole, QStringLiteral("MANUFACTURER"));
    if (editMode_) item->setFlags(item->flags() | Qt::ItemIsEditable);
    items.append(item);
  }
  KeepUnsorted(tree);
  tree->addTopLevelItems(items);
  FinishFill(name);
  tree->update();
}

void TSTLLibraryDialog::ResetTreeChoices(const TTreeList& trees) {
  if (presetting_) return;
  Choice& c = *c_;
  for (int i = 0; i < trees.size(); ++i) {
    TTreeWidget* tree = trees[i];
    if (i == 0) {
      tree->clearSelection();
    } else {
      clearTrees({tree});
    }
    const QString name = tree->GetName();
    if (name == QLatin1String("MANUFACTURER")) c.manufacturer.clear();
    if (name == QLatin1String("MODEL")) c.model.clear();
    if (name == QLatin1String("DIAMETER")) c.diameter.clear();
    if (name == QLatin1String("LENGTH")) {
      c.implant.clear();
      c.length.clear();
      c.implantFile.clear();
    }
    if (name == QLatin1String("ABUTMENT_COMPANY")) c.abutmentCompany.clear();
    if (name == QLatin1String("ABUTMENT")) c.abutment.clear();
    if (name == QLatin1String("ABUTMENT_SIZE")) {
      c.abutmentSize.clear();
      c.abutmentFile.clear();
    }
  }
  RefreshPreview();
}

void TSTLLibraryDialog::manufacturerSelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  const QString key = ItemKey(manufacturerTree_, item);
  if (key == c_->manufacturer) {
    if (!presetting_) c_->manufacturer.clear();
    ResetTreeChoices({manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_,
                      abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
    return;
  }
  c_->manufacturer = key;
  manufacturerTree_->update();
  c_->implant.clear();
  c_->length.clear();
  c_->model.clear();
  FillTree(modelTree_, {modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_,
                        abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
  if (QTreeWidgetItem* first = modelTree_->topLevelItem(0)) {
    manufacturerTree_->setCurrentItem(item, 0);
    modelTree_->setCurrentItem(first);
    c_->model.clear();
    modelSelected(first, 0);
  }
}

void TSTLLibraryDialog::modelSelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  const QString key = ItemKey(modelTree_, item);
  if (key == c_->model) {
    if (!presetting_) c_->model.clear();
    ResetTreeChoices({modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_,
                      scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
    return;
  }
  c_->model = key;
  modelTree_->update();
  c_->implant.clear();
  c_->length.clear();
  c_->abutmentFile.clear();
  FillTree(diameterTree_, {diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_,
                           scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
  if (QTreeWidgetItem* first = diameterTree_->topLevelItem(0)) {
    diameterTree_->setCurrentItem(first);
    c_->diameter.clear();
    diameterSelected(first, 0);
  }
}

void TSTLLibraryDialog::diameterSelected(QTreeWidgetItem* item, int index) {
  if (!item) return;
  const QString key = item->text(index);
  if (key == c_->diameter) {
    if (!presetting_) c_->diameter.clear();
    ResetTreeChoices({diameterTree_, lengthTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_,
                      scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
    return;
  }
  c_->diameter = key;
  diameterTree_->update();
  c_->length.clear();
  c_->abutmentFile.clear();
  FillTree(lengthTree_, {abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_,
                         secondAbutmentTree_, secondScanAbutmentTree_});
  if (QTreeWidgetItem* first = lengthTree_->topLevelItem(0)) {
    lengthTree_->setCurrentItem(first);
    c_->implant.clear();
    lengthTreeSelected(first, 0);
  }
}

void TSTLLibraryDialog::lengthTreeSelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  Choice& c = *c_;
  c.abutment.clear();
  c.abutmentSize.clear();
  c.abutmentCompany.clear();
  c.abutmentFile.clear();
  c.scanAbutmentFile.clear();
  c.scanAbutmentKey.clear();
  c.scanAbutmentName.clear();
  c.secondScanAbutment.clear();
  c.secondScanAbutmentFile.clear();
  c.secondAbutment.clear();
  c.secondAbutmentFile.clear();
  c.analogue.clear();
  c.analogueFile.clear();
  const QString key = item->data(0, kKeyRole).toString();
  if (key == c.implant) {
    if (!presetting_) {
      c.implant.clear();
      c.length.clear();
    }
    ResetTreeChoices({lengthTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_,
                      secondAbutmentTree_, secondScanAbutmentTree_, analogueTree_});
    return;
  }
  c.implant = key;
  // The length entry is remembered by its name, which is also what the length tree shows, so the
  // next openings can put the recently applied length on top.
  c.length = key;
  lengthTree_->update();
  const std::string m = Utf8(c.manufacturer), mo = Utf8(c.model), im = Utf8(c.implant);
  TSTLLibraryDatabase::Texts file;
  database_->GetImplantFile(m, mo, im, file);
  if (file.empty() || !QFileInfo(First(file)).isFile()) {
    // The new entry has no stored file: forget the previous implant's file and attributes, so that
    // Apply can never pair the new name with them, and empty the component trees of that implant.
    c.implantFile.clear();
    c.implantHeight = 0.0;
    c.implantColor = 0;
    c.implantSleeve.clear();
    c.implantGuide.clear();
    clearTrees({abutmentCompanyTree_, abutmentTree_, abutmentSizeTree_, secondAbutmentTree_, scanAbutmentTree_,
                secondScanAbutmentTree_, analogueCompanyTree_, analogueTree_});
    c.analogueCompany.clear();
    vl::ShowOkMessage(vl::MessageKind::Critical, Context("Error!"), Context("No associated filename found!"));
    return;
  }
  c.implantFile = First(file);
  TSTLLibraryDatabase::Texts t;
  database_->GetImplantConnectorHeight(m, mo, im, t);
  c.implantHeight = FirstDouble(t);
  t.clear();
  database_->GetImplantColor(m, mo, im, t);
  c.implantColor = FirstInt(t);
  t.clear();
  database_->GetImplantSleeveString(m, mo, im, t);
  c.implantSleeve = First(t);
  t.clear();
  database_->GetImplantGuideString(m, mo, im, t);
  c.implantGuide = First(t);
  update();
  FillTree(abutmentCompanyTree_, {abutmentTree_, abutmentSizeTree_, secondAbutmentTree_, analogueTree_});
  FillTree(scanAbutmentTree_, {secondScanAbutmentTree_});
  FillTree(analogueCompanyTree_, {analogueTree_});
  // The company list is the new implant's and shows none chosen: a company remembered from the
  // implant before would be toggled off by the next click on it, and a preset of that company
  // would take it as chosen and never list its analogues.
  c.analogueCompany.clear();
  if (QTreeWidgetItem* first = scanAbutmentTree_->topLevelItem(0)) {
    scanAbutmentTree_->setCurrentItem(first);
    c.scanAbutmentKey.clear();
    scanAbutmentSelected(first, 0);
  }
  RefreshPreview();
}

void TSTLLibraryDialog::manufacturerSelectionChanged(int key) {
  if (key == Qt::Key_Right) modelTree_->setFocus(Qt::OtherFocusReason);
}

void TSTLLibraryDialog::modelSelectionChanged(int key) {
  if (key == Qt::Key_Right) diameterTree_->setFocus(Qt::OtherFocusReason);
  if (key == Qt::Key_Left) manufacturerTree_->setFocus(Qt::OtherFocusReason);
}

void TSTLLibraryDialog::diameterSelectionChanged(int key) {
  if (key == Qt::Key_Right) abutmentTree_->setFocus(Qt::OtherFocusReason);
  if (key == Qt::Key_Left) modelTree_->setFocus(Qt::OtherFocusReason);
}

void TSTLLibraryDialog::lengthSelectionChanged(int key) {
  if (key == Qt::Key_Right) diameterTree_->setFocus(Qt::OtherFocusReason);
  if (key == Qt::Key_Left) lengthTree_->setFocus(Qt::OtherFocusReason);
}

void TSTLLibraryDialog::searchChanged(const QString& text) {
  // The planner suspends its preview and blocks the trees' signals while it marks the hits; the
  // browser has no preview and leaves the signals alone.
  const bool planner = rules_ == Rules::Planner;
  if (planner) previewSuspended_ = true;
  for (TTreeWidget* tree : {modelTree_, manufacturerTree_}) {
    tree->clearSelection();
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    if (planner) tree->blockSignals(true);
  }
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_}) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = tree->topLevelItem(i);
      item->setData(0, TSTLWidgetItemDelegate::kSearchMatchRole, 1);
      item->setData(0, TSTLWidgetItemDelegate::kSearchTextRole, QString());
      item->setHidden(false);
    }
  }
  // Marks the tree's hits (hiding the rest when asked).  The browser makes every hit current in
  // turn, so the last one stays current; the planner makes the first one current.
  const auto markHits = [&](TTreeWidget* tree, bool hideOthers) {
    const QList<QTreeWidgetItem*> hits = tree->findItems(text, Qt::MatchContains, 0);
    if (hideOthers)
      for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setHidden(true);
    for (QTreeWidgetItem* hit : hits) {
      hit->setData(0, TSTLWidgetItemDelegate::kSearchMatchRole, 2);
      hit->setData(0, TSTLWidgetItemDelegate::kSearchTextRole, text);
      hit->setHidden(false);
      if (!planner) tree->setCurrentItem(hit);
    }
    if (!hits.isEmpty() && planner) {
      previewSuspended_ = false;
      tree->setCurrentItem(hits.first());
    }
  };
  if (!text.isEmpty()) {
    markHits(manufacturerTree_, true);
    // Models are searched where the library holds models; they are marked, never hidden.
    TSTLLibraryDatabase::Texts models;
    if (database_->GetRecordValues("MODEL", {}, {}, models) > 0) markHits(modelTree_, false);
  } else if (planner) {
    previewSuspended_ = false;
  }
  if (!planner) return;
  manufacturerTree_->blockSignals(false);
  modelTree_->blockSignals(false);
}

void TSTLLibraryDialog::showAllAbutmentsStateChanged(int) {
  FillTree(abutmentTree_, {});
  FillTree(abutmentSizeTree_, {});
  FillTree(abutmentCompanyTree_, {});
}

void TSTLLibraryDialog::showAllScanAbutmentsStateChanged(int) { FillTree(scanAbutmentTree_, {}); }

bool TSTLLibraryDialog::isDBEmpty() { return manufacturerTree_->topLevelItemCount() == 0; }

bool TSTLLibraryDialog::SelectMatching(TTreeWidget* tree, const QString& value, QString& remembered,
                                       SelectSlot slot) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    if (ItemKey(tree, item) != value) continue;
    // The slots toggle: only an entry not yet chosen runs the slot, so a preset never deselects.
    if (remembered != value) (this->*slot)(item, 0);
    if (i < tree->topLevelItemCount() && tree->topLevelItem(i) == item) tree->setCurrentItem(item, 0);
    remembered = value;
    return true;
  }
  return false;
}

// ---- Renames of the edit mode ---------------------------------------------------------------
//
// The old name is the edited item's own key (the edited item need not be the chosen one), and
// a text equal to what the item showed for that key renames nothing.  After a rename the item
// carries the new key and the remembered choice follows it, so the refills below find the
// renamed entry.  A refused rename (an empty name, one another entry has) puts the old text back.

bool TSTLLibraryDialog::EditedName(TTreeWidget* tree, QTreeWidgetItem* item, int column, QString& oldKey,
                                   QString& newKey) const {
  if (!editMode_ || !item) return false;
  oldKey = item->data(0, kKeyRole).toString();
  if (KeyPlaceOf(tree->GetName()) == KeyPlace::Column1) oldKey = item->data(1, Qt::EditRole).toString();
  newKey = item->text(column).trimmed();
  return newKey != ShownText(tree, oldKey);
}

QString TSTLLibraryDialog::ShownText(const TTreeWidget* tree, const QString& key) {
  const QString name = tree->GetName();
  const bool plainText = name == QLatin1String("ABUTMENT") || name == QLatin1String("DIAMETER") ||
                         name == QLatin1String("LENGTH");
  return plainText ? key : FormatLibraryItemName(key);
}

void TSTLLibraryDialog::FinishRename(TTreeWidget* tree, QTreeWidgetItem* item, const QString& oldKey,
                                     const QString& newKey, bool renamed) {
  const QSignalBlocker blocker(tree);
  const QString key = renamed ? newKey : oldKey;
  item->setText(0, ShownText(tree, key));
  item->setData(0, Qt::ToolTipRole, ShownText(tree, key));
  if (KeyPlaceOf(tree->GetName()) == KeyPlace::Column1) {
    item->setData(1, Qt::EditRole, key);
  } else {
    item->setData(0, kKeyRole, key);
  }
  if (!renamed) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Context("Rename"),
                      Context("\"%1\" cannot be used: the name is empty or another entry has it.").arg(newKey));
  }
}

void TSTLLibraryDialog::manufacturerChanged(QTreeWidgetItem* item, int index) {
  QString oldKey, newKey;
  if (EditedName(manufacturerTree_, item, index, oldKey, newKey)) {
    const bool renamed = database_->RenameManufacturer(Utf8(oldKey), Utf8(newKey));
    if (renamed && c_->manufacturer == oldKey) c_->manufacturer = newKey;
    FinishRename(manufacturerTree_, item, oldKey, newKey, renamed);
  }
  FillTree(modelTree_, {modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentSizeTree_});
}

void TSTLLibraryDialog::modelChanged(QTreeWidgetItem* item, int index) {
  QString oldKey, newKey;
  if (EditedName(modelTree_, item, index, oldKey, newKey)) {
    const std::string m = Utf8(c_->manufacturer);
    const bool renamed = database_->RenameModel(m, Utf8(oldKey), m, Utf8(newKey));
    if (renamed && c_->model == oldKey) c_->model = newKey;
    FinishRename(modelTree_, item, oldKey, newKey, renamed);
  }
  FillTree(diameterTree_, {diameterTree_, lengthTree_});
}

void TSTLLibraryDialog::diameterChanged(QTreeWidgetItem* item, int index) {
  // A diameter label is the first word of its implants' names: renaming it renames every implant
  // of the model that carries it, keeping the rest of each name.  Either all of them or none.
  QString oldLabel, newLabel;
  if (!EditedName(diameterTree_, item, index, oldLabel, newLabel)) return;
  Choice& c = *c_;
  const std::string m = Utf8(c.manufacturer), mo = Utf8(c.model);
  TSTLLibraryDatabase::Texts implants;
  database_->GetImplants(m, mo, implants);
  std::vector<std::pair<std::string, std::string>> renames;
  bool free = !newLabel.isEmpty() && !newLabel.contains(QLatin1Char(' '));
  for (const std::string& name : implants) {
    if (FromUtf8(TSTLLibraryDatabase::DiameterLabel(name)) == oldLabel)
      renames.emplace_back(name, Utf8(newLabel) + name.substr(TSTLLibraryDatabase::DiameterLabel(name).size()));
  }
  for (const auto& r : renames)
    free = free && std::find(implants.begin(), implants.end(), r.second) == implants.end();
  free = free && !renames.empty();
  if (free) {
    for (const auto& r : renames) {
      database_->RenameImplant(m, mo, r.first, m, mo, r.second);
      if (c.implant == FromUtf8(r.first)) c.implant = FromUtf8(r.second);
      if (c.length == FromUtf8(r.first)) c.length = FromUtf8(r.second);
    }
    if (c.diameter == oldLabel) c.diameter = newLabel;
  }
  FinishRename(diameterTree_, item, oldLabel, newLabel, free);
  FillTree(lengthTree_, {lengthTree_});
}

void TSTLLibraryDialog::lengthTreeChanged(QTreeWidgetItem* item, int index) {
  QString oldKey, newKey;
  if (!EditedName(lengthTree_, item, index, oldKey, newKey)) return;
  const std::string m = Utf8(c_->manufacturer), mo = Utf8(c_->model);
  const bool renamed = database_->RenameImplant(m, mo, Utf8(oldKey), m, mo, Utf8(newKey));
  if (renamed && c_->implant == oldKey) c_->implant = newKey;
  if (renamed && c_->length == oldKey) c_->length = newKey;
  FinishRename(lengthTree_, item, oldKey, newKey, renamed);
}

void TSTLLibraryDialog::abutmentChanged(QTreeWidgetItem* item, int index) {
  QString oldKey, newKey;
  if (EditedName(abutmentTree_, item, index, oldKey, newKey)) {
    const std::string m = Utf8(c_->manufacturer), mo = Utf8(c_->model), im = Utf8(c_->implant);
    const bool renamed = database_->RenameAbutment(m, mo, im, Utf8(oldKey), m, mo, im, Utf8(newKey));
    if (renamed && c_->abutment == oldKey) c_->abutment = newKey;
    FinishRename(abutmentTree_, item, oldKey, newKey, renamed);
  }
  FillTree(abutmentSizeTree_, {abutmentSizeTree_});
}

void TSTLLibraryDialog::abutmentSizeChanged(QTreeWidgetItem* item, int index) {
  QString oldKey, newKey;
  if (!EditedName(abutmentSizeTree_, item, index, oldKey, newKey)) return;
  const std::string m = Utf8(c_->manufacturer), mo = Utf8(c_->model), im = Utf8(c_->implant),
                    ab = Utf8(c_->abutment);
  const bool renamed =
      database_->RenameAbutmentSize(m, mo, im, ab, Utf8(oldKey), m, mo, im, ab, Utf8(newKey));
  if (renamed && c_->abutmentSize == oldKey) c_->abutmentSize = newKey;
  FinishRename(abutmentSizeTree_, item, oldKey, newKey, renamed);
}
