// TSTLWidget: Apply with its recent choices, the write-back into the record, the preset by names,
// the prosthesis file chooser and the abutment search.
#include "TSTLWidget.h"

#include "GlobalSettings.h"
#include "LibrarySizeOrder.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "Ui_prosthesisSelectDialog.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

using namespace vl::stlwidget;

namespace {

const QString kRecentGroup = QStringLiteral("STL_library");
constexpr int kRecentCount = 4;
const char* const kRecentPrefixes[] = {"LastImplantCompany_", "LastImplantType_",    "LastDiameter_",
                                       "LastLength_",         "LastAbutment_",       "LastAbutmentSize_",
                                       "LastAbutmentCompany_", "LastScanAbutment_",  "LastScanAbutmentType_",
                                       "LastImplantAnalogue_", "LastImplantAnalogueCompany_"};

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

// A library file's name without the "dec" ends its plain copies carry (older projects hold
// ".stldec" or ".stldecdec").
QString WithoutDecEnds(QString name) {
  while (name.endsWith(QLatin1String("dec"))) name.chop(3);
  return name;
}

// The company and name of the one analogue offered for the implant whose library file has the
// stored file's name.  Projects saved before the analogue's names were kept store only its file,
// named after the library entry's own file (a GUID per entry); without a single such entry the
// names stay empty, as the stored file alone does not say which analogue it was.
std::pair<QString, QString> AnalogueOfFile(const TSTLLibraryDatabase& db, const QString& manufacturer,
                                           const QString& model, const QString& implant, const QString& file) {
  const QString wanted = WithoutDecEnds(FileNamePart(file));
  if (wanted.isEmpty()) return {};
  const std::string m = Utf8(manufacturer), mo = Utf8(model), im = Utf8(implant);
  std::pair<QString, QString> found;
  int matches = 0;
  TSTLLibraryDatabase::Texts companies;
  db.GetImplantAnalogueCompanies(m, mo, im, companies);
  for (const std::string& company : companies) {
    TSTLLibraryDatabase::Texts names;
    db.GetImplantAnalogues(m, mo, im, company, names);
    for (const std::string& name : names) {
      TSTLLibraryDatabase::Texts files;
      db.GetImplantAnalogueFile(company, name, files);
      if (WithoutDecEnds(FileNamePart(First(files))) != wanted) continue;
      const std::pair<QString, QString> entry{FromUtf8(company), FromUtf8(name)};
      if (matches > 0 && entry == found) continue;  // the same entry listed twice
      found = entry;
      ++matches;
    }
  }
  return matches == 1 ? found : std::pair<QString, QString>();
}

// The text of an implant name after its last "mm" (without "mm": the name without its first
// character), which tells the variants of a model apart.
QString VariantSuffix(const QString& name) {
  const int mm = name.lastIndexOf(QLatin1String("mm"));
  return mm < 0 ? name.mid(1) : name.mid(mm + 2);
}

// The diameter written in an implant name such as "3,5 x 10 mm RC": "3.5".
QString DiameterOfImplantName(const QString& name) {
  const int mm = name.indexOf(QLatin1String("mm"));
  QString text = mm < 0 ? name : name.left(mm);
  text.replace(QLatin1String("x"), QLatin1String("-"), Qt::CaseInsensitive);
  text.remove(QRegularExpression(QStringLiteral("[A-Za-z].")));
  const QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
  if (parts.size() != 2) return QString();
  QString diameter = parts.first();
  diameter.replace(QLatin1Char(','), QLatin1Char('.'));
  return diameter.trimmed();
}

}  // namespace

TImplantParameters TSTLWidget::CurrentChoice() const {
  const Choice& c = *c_;
  TImplantParameters p;
  p.implantManufacturer = c.manufacturer;
  p.implantModel = c.model;
  p.implantName = c.implant;
  p.implantFile = c.implantFile;
  p.implantConnectionHeight = c.implantHeight;
  p.implantColor = c.implantColor;
  p.implantSleeveName = c.implantSleeve;
  p.implantGuideName = c.implantGuide;
  p.abutmentCompany = c.abutmentCompany;
  p.abutmentName = c.abutment;
  p.abutmentSize = c.abutmentSize;
  p.abutmentFile = c.abutmentFile;
  p.abutmentAngle = c.abutmentAngle;
  p.abutmentConnectionHeight = c.abutmentHeight;
  p.abutmentRotationZ = c.abutmentRotation;
  p.abutmentColor = c.abutmentColor;
  p.secondaryAbutment = c.secondAbutment;
  p.secondaryAbutmentFile = c.secondAbutmentFile;
  p.secondaryAbutmentColor = c.secondAbutmentColor;
  p.scanAbutment = c.scanAbutmentKey;
  p.scanAbutmentFile = c.scanAbutmentFile;
  p.scanAbutmentConnectionHeight = c.scanAbutmentHeight;
  p.scanAbutmentColor = c.scanAbutmentColor;
  p.secondaryScanAbutment = c.secondScanAbutment;
  p.secondaryScanAbutmentFile = c.secondScanAbutmentFile;
  p.secondaryScanAbutmentColor = c.secondScanAbutmentColor;
  p.analogueCompany = c.analogueCompany;
  p.analogueName = c.analogue;
  p.analogueFile = c.analogueFile;
  p.analogueConnectionHeight = c.analogueHeight;
  p.analogueColor = c.analogueColor;
  return p;
}

void TSTLWidget::UpdateRecentChoices() {
  const Choice& c = *c_;
  const QString current[] = {c.manufacturer,    c.model,           c.diameter,      c.length,
                             c.abutment,        c.abutmentSize,    c.abutmentCompany, c.scanAbutmentKey,
                             c.scanAbutmentName, c.analogue,       c.analogueCompany};
  constexpr int kCategories = int(sizeof(kRecentPrefixes) / sizeof(kRecentPrefixes[0]));
  QStringList lists[kCategories];
  for (int i = 0; i < kRecentCount; ++i)
    for (int k = 0; k < kCategories; ++k)
      lists[k].append(ReadSettingString(kRecentGroup, QLatin1String(kRecentPrefixes[k]) + QString::number(i), QString()));
  for (int k = 0; k < kCategories; ++k) {
    lists[k].removeOne(current[k]);
    if (!current[k].isEmpty()) lists[k].prepend(current[k]);
  }
  for (int j = 0; j < kRecentCount; ++j)
    for (int k = 0; k < kCategories; ++k)
      if (j < lists[k].size())
        WriteSettingString(kRecentGroup, QLatin1String(kRecentPrefixes[k]) + QString::number(j), lists[k][j]);
  recentEntries_.clear();  // read anew at the next reorder
}

void TSTLWidget::acceptClicked() {
  UpdateRecentChoices();
  accepted_ = true;
  abutmentPanel_->hide();
  accept();
}

QString TSTLWidget::FinishFile(const QString& storedPath, const QString& fileName, const QString& message) const {
  QString plain = decryptedFolder_ + fileName;
  Log(message + plain);
  if (!plain.endsWith(QLatin1String("dec"))) plain += QStringLiteral("dec");
  // The plain copy the planner loads; a preset that named the copy itself keeps it as it is.
  if (!storedPath.isEmpty() && QFileInfo(storedPath).isFile() &&
      QFileInfo(storedPath).absoluteFilePath() != QFileInfo(plain).absoluteFilePath())
    RestorePlainCopy(storedPath, plain);
  return plain;
}

void TSTLWidget::WriteBack(TImplantParameters& p) {
  Choice& c = *c_;
  const bool implantChosen =
      !c.manufacturer.isEmpty() && !c.model.isEmpty() && !c.implant.isEmpty() && !c.implantFile.isEmpty();
  if (implantChosen) {
    p.implantManufacturer = c.manufacturer;
    p.implantModel = c.model;
    p.implantName = c.implant;
    p.implantConnectionHeight = c.implantHeight;
    p.implantFile = FileNamePart(c.implantFile);
    p.implantColor = c.implantColor;
    p.implantSleeveName = c.implantSleeve;
    p.implantGuideName = c.implantGuide;
    p.sameModelImplants.clear();
    const QString suffix = VariantSuffix(c.implant);
    TSTLLibraryDatabase::Texts names;
    database_->GetImplants(Utf8(c.manufacturer), Utf8(c.model), names);
    // The size steps walk this list: by value, so "Bigger" from 3.5 x 8 mm goes to 3.5 x 10 mm.
    SortLibrarySizes(names);
    for (const std::string& e : names) {
      TSTLLibraryDatabase::Texts path;
      database_->GetImplantFile(Utf8(c.manufacturer), Utf8(c.model), e, path);
      const QString entry = FromUtf8(e);
      if (suffix.isEmpty() || VariantSuffix(entry) == suffix)
        p.sameModelImplants.append(entry + QLatin1Char('|') + First(path));
    }
  } else {
    p.implantName.clear();
    p.implantFile.clear();
    p.implantModel.clear();
    c.manufacturer.clear();
  }

  const bool abutmentChosen = implantChosen && !c.abutmentCompany.isEmpty() && !c.abutment.isEmpty() &&
                              !c.abutmentSize.isEmpty() && !c.abutmentFile.isEmpty();
  if (abutmentChosen) {
    p.abutmentFile = FileNamePart(c.abutmentFile);
    p.abutmentSize = c.abutmentSize;
    p.abutmentAngle = c.abutmentAngle;
    p.abutmentConnectionHeight = c.abutmentHeight;
    p.abutmentRotationZ = c.abutmentRotation;
    p.abutmentName = c.abutment;
    p.abutmentColor = c.abutmentColor;
    p.abutmentCompany = c.abutmentCompany;
  } else {
    p.abutmentFile.clear();
    p.abutmentSize.clear();
    if (c.abutmentCompany.isEmpty() || c.abutment.isEmpty()) p.abutmentName.clear();
    if (c.abutmentCompany.isEmpty()) {
      p.abutmentCompany.clear();
      p.abutmentName.clear();
    }
  }

  if (!p.implantFile.isEmpty()) {
    p.implantFile = FinishFile(c.implantFile, p.implantFile, QStringLiteral("Selected implant_file_name "));
    lastImplantFile_ = p.implantFile;
  }
  if (!c.scanAbutmentKey.isEmpty() && !c.scanAbutmentName.isEmpty() && !c.scanAbutmentFile.isEmpty()) {
    p.scanAbutment = c.scanAbutmentKey;
    p.scanAbutmentFile = FinishFile(c.scanAbutmentFile, FileNamePart(c.scanAbutmentFile),
                                    QStringLiteral("Selected scan abutment_file_name "));
    p.scanAbutmentConnectionHeight = c.scanAbutmentHeight;
    p.scanAbutmentColor = c.scanAbutmentColor;
  } else {
    p.scanAbutment.clear();
    p.scanAbutmentFile.clear();
  }
  if (!c.secondAbutment.isEmpty() && !c.secondAbutmentFile.isEmpty()) {
    p.secondaryAbutment = c.secondAbutment;
    p.secondaryAbutmentColor = c.secondAbutmentColor;
    p.secondaryAbutmentFile = FinishFile(c.secondAbutmentFile, FileNamePart(c.secondAbutmentFile),
                                         QStringLiteral("Selected secondary_abutment_file_name:  "));
  } else {
    p.secondaryAbutment.clear();
    p.secondaryAbutmentFile.clear();
  }
  if (!c.secondScanAbutment.isEmpty() && !c.secondScanAbutmentFile.isEmpty()) {
    p.secondaryScanAbutment = c.secondScanAbutment;
    p.secondaryScanAbutmentColor = c.secondScanAbutmentColor;
    p.secondaryScanAbutmentFile = FinishFile(c.secondScanAbutmentFile, FileNamePart(c.secondScanAbutmentFile),
                                             QStringLiteral("Selected secondary_scan_abutment_filename:  "));
  } else {
    p.secondaryScanAbutment.clear();
    p.secondaryScanAbutmentFile.clear();
  }
  if (!c.analogueCompany.isEmpty()) {
    p.analogueCompany = c.analogueCompany;
  } else {
    p.analogueCompany.clear();
    p.analogueName.clear();
    p.analogueFile.clear();
  }
  if (!c.analogue.isEmpty() && !c.analogueFile.isEmpty()) {
    p.analogueCompany = c.analogueCompany;
    p.analogueName = c.analogue;
    p.analogueConnectionHeight = c.analogueHeight;
    p.analogueColor = c.analogueColor;
    p.analogueFile = FinishFile(c.analogueFile, FileNamePart(c.analogueFile), QStringLiteral("Selected implant_analogue:  "));
    lastAnalogueFile_ = p.analogueFile;
  } else {
    p.analogueName.clear();
    p.analogueFile.clear();
    p.spareText.clear();
  }
  if (!p.abutmentFile.isEmpty()) {
    p.abutmentFile = FinishFile(c.abutmentFile, p.abutmentFile, QStringLiteral("Selected abutment_file_name "));
    lastAbutmentFile_ = p.abutmentFile;
  }
}

void TSTLWidget::selectByModelManufacturer(TImplantParameters p) {
  previewSuspended_ = true;
  presetting_ = true;
  Choice& c = *c_;
  SelectMatching(manufacturerTree_, p.implantManufacturer, c.manufacturer, &TSTLWidget::manufacturerSelected);
  SelectMatching(modelTree_, p.implantModel, c.model, &TSTLWidget::modelSelected);
  SelectMatching(diameterTree_, DiameterOfImplantName(p.implantName), c.diameter, &TSTLWidget::diameterSelected);
  SelectMatching(lengthTree_, p.implantName, c.implant, &TSTLWidget::lengthTreeSelected);
  if (p.analogueCompany.isEmpty() && p.analogueName.isEmpty() && !p.analogueFile.isEmpty()) {
    std::tie(p.analogueCompany, p.analogueName) =
        AnalogueOfFile(*database_, c.manufacturer, c.model, c.implant, p.analogueFile);
  }

  struct Component {
    TTreeWidget* tree;
    const QString& field;
    QString& remembered;
    void (TSTLLibraryDialog::*slot)(QTreeWidgetItem*, int);
    std::function<void()> forget;
  };
  const Component components[] = {
      {abutmentCompanyTree_, p.abutmentCompany, c.abutmentCompany, &TSTLWidget::abutmentCompanySelected,
       [&c] { c.abutmentCompany.clear(); }},
      {abutmentTree_, p.abutmentName, c.abutment, &TSTLWidget::abutmentSelected,
       [&c] { c.abutment.clear(); }},
      {abutmentSizeTree_, p.abutmentSize, c.abutmentSize, &TSTLWidget::abutmentSizeSelected,
       [&c] { c.abutmentSize.clear(); c.abutmentFile.clear(); }},
      {secondAbutmentTree_, p.secondaryAbutment, c.secondAbutment, &TSTLWidget::secondAbutmentSelected,
       [&c] { c.secondAbutment.clear(); c.secondAbutmentFile.clear(); }},
      {scanAbutmentTree_, p.scanAbutment, c.scanAbutmentKey, &TSTLWidget::scanAbutmentSelected,
       [&c] { c.scanAbutmentKey.clear(); c.scanAbutmentFile.clear(); }},
      {secondScanAbutmentTree_, p.secondaryScanAbutment, c.secondScanAbutment,
       &TSTLWidget::secondScanAbutmentSelected, [&c] { c.secondScanAbutment.clear(); c.secondScanAbutmentFile.clear(); }},
      {analogueCompanyTree_, p.analogueCompany, c.analogueCompany,
       &TSTLWidget::implantAnalogueCompanySelected, [&c] { c.analogueCompany.clear(); }},
      {analogueTree_, p.analogueName, c.analogue, &TSTLWidget::implantAnalogueSelected,
       [&c] { c.analogue.clear(); c.analogueFile.clear(); }},
  };
  for (const Component& k : components) {
    if (k.field.isEmpty()) {
      k.tree->clearSelection();
      k.forget();
    } else {
      SelectMatching(k.tree, k.field, k.remembered, k.slot);
    }
  }
  previewSuspended_ = false;
  const auto keep = [](const QString& name, const QString& file, QString& into) {
    if (!name.isEmpty() && !file.isEmpty()) into = file;
  };
  keep(p.implantName, p.implantFile, c.implantFile);
  keep(p.abutmentSize, p.abutmentFile, c.abutmentFile);
  keep(p.secondaryAbutment, p.secondaryAbutmentFile, c.secondAbutmentFile);
  keep(p.scanAbutment, p.scanAbutmentFile, c.scanAbutmentFile);
  keep(p.secondaryScanAbutment, p.secondaryScanAbutmentFile, c.secondScanAbutmentFile);
  keep(p.analogueName, p.analogueFile, c.analogueFile);
  PreviewSelectedSTL();
  presetting_ = false;
}

void TSTLWidget::selectProsthesisFilename() {
  const QString chosen = ChooseFile("OpenSTLLibraryPathProsthesis");
  prosthesisDialog_->raise();
  prosthesisForm_->filenameLabel->setText(chosen);
}

namespace {

// Moves the items that are one of the recent entries to the top: first those of the first
// entry, then those of the second..., each group in tree order, the rest after them in their
// order.  One pass over the items; a tree without a recent item is left alone.  Apply stores an
// entry's name, which several trees show differently ("RP__Straight" as "Straight for RP"), so an
// item is recent when its name or its shown text is the entry.  Whether any item moved.
bool MoveRecentToTop(TTreeWidget* tree, const QString* recent) {
  const int count = tree->topLevelItemCount();
  std::vector<int> group(size_t(count), -1);
  bool any = false;
  // A name matches only a recent entry that is not empty: without one, no item's name is read.
  const bool names = std::any_of(recent, recent + kRecentCount, [](const QString& entry) { return !entry.isEmpty(); });
  for (int at = 0; at < count; ++at) {
    const QTreeWidgetItem* item = tree->topLevelItem(at);
    const QString text = item->text(0);
    const QString key = names ? LibraryItemKey(tree, item) : QString();
    for (int i = 0; i < kRecentCount; ++i) {
      if (text == recent[i] || (!key.isEmpty() && key == recent[i])) {
        group[size_t(at)] = i;
        any = true;
        break;
      }
    }
  }
  if (!any) return false;
  QList<QTreeWidgetItem*> groups[kRecentCount];
  // From the back, so the indices of the items still to take stay valid.
  for (int at = count - 1; at >= 0; --at)
    if (group[size_t(at)] >= 0) groups[group[size_t(at)]].prepend(tree->takeTopLevelItem(at));
  QList<QTreeWidgetItem*> moved;
  for (const QList<QTreeWidgetItem*>& g : groups) moved += g;
  tree->insertTopLevelItems(0, moved);
  return true;
}

}  // namespace

void TSTLWidget::RestoreRecentChoices() {
  recentEntries_.clear();
  ApplyRecentChoices();
}

std::array<TTreeWidget*, 8> TSTLWidget::RecentTrees() const {
  return {manufacturerTree_, modelTree_,        diameterTree_,        lengthTree_,
          abutmentTree_,     abutmentSizeTree_, abutmentCompanyTree_, scanAbutmentTree_};
}

void TSTLWidget::WatchRecentTrees() {
  const std::array<TTreeWidget*, 8> trees = RecentTrees();
  for (size_t k = 0; k < trees.size(); ++k) {
    const QAbstractItemModel* model = trees[k]->model();
    const auto changed = [this, k] { reorderPending_ |= 1u << k; };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
  }
}

void TSTLWidget::ApplyRecentChoices() {
  struct Recent {
    TTreeWidget* tree = nullptr;
    QTreeWidgetItem* current = nullptr;
    int selected = 0;
    bool moved = false;
  };
  const std::array<TTreeWidget*, 8> recentTrees = RecentTrees();
  Recent trees[8];
  for (size_t k = 0; k < recentTrees.size(); ++k) trees[k].tree = recentTrees[k];
  for (size_t k = 0; k < std::size(trees); ++k) {
    Recent& r = trees[k];
    const QList<QTreeWidgetItem*> selected = r.tree->selectedItems();
    r.current = selected.isEmpty() ? nullptr : selected.first();
    r.selected = selected.size();
    // A reorder moves a current item that is not selected away from its entry: such a tree is
    // reordered whether or not its items changed.
    if (!r.current && r.tree->currentItem()) reorderPending_ |= 1u << k;
  }
  if (recentEntries_.empty()) {
    // The first eight categories of the recent lists are those of RecentTrees(), in its order.
    for (size_t k = 0; k < std::size(trees); ++k)
      for (int i = 0; i < kRecentCount; ++i)
        recentEntries_.push_back(
            ReadSettingString(kRecentGroup, QLatin1String(kRecentPrefixes[k]) + QString::number(i), QString()));
    reorderPending_ = ~0u;
  }
  for (size_t k = 0; k < std::size(trees); ++k) {
    Recent& r = trees[k];
    r.tree->blockSignals(true);
    KeepUnsorted(r.tree);
    if (reorderPending_ & (1u << k)) r.moved = MoveRecentToTop(r.tree, &recentEntries_[k * kRecentCount]);
  }
  reorderPending_ = 0;
  for (Recent& r : trees) {
    // A tree whose items stayed where they were and whose one selected item is already its
    // current one would only be selected again, as it is.
    const bool unchanged = !r.moved && r.selected == 1 && r.tree->currentItem() == r.current && r.tree->currentColumn() == 0;
    if (r.current) {
      if (!unchanged) r.tree->setCurrentItem(r.current);
    } else {
      r.tree->clearSelection();
    }
  }
  if (!trees[4].current) clearTrees({abutmentSizeTree_});
  for (Recent& r : trees) r.tree->blockSignals(false);
}

void TSTLWidget::searchAbutmentChanged(const QString& text) {
  for (TTreeWidget* tree : {abutmentCompanyTree_, abutmentTree_, abutmentSizeTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, scanAbutmentTree_}) {
    tree->clearSelection();
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  const QList<QTreeWidgetItem*> hits = abutmentCompanyTree_->findItems(text, Qt::MatchContains, 0);
  if (!hits.isEmpty()) hits.first()->setSelected(true);
}
