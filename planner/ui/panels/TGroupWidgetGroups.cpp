// TGroupWidget: the groups of the planning objects, what a row's check box does to its object,
// clicks on rows and Hide all / Show all.
#include "TGroupWidget.h"

#include "BusyCursor.h"
#include "ResourcePaths.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "MainWindowViews.h"
#include "TLayoutManager.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TVLTreeWidget.h"
#include "TfrmMainForm.h"
#include "Ui_groupWidgetUI.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>

#include <array>
#include <optional>

namespace {

const char* const kDicomKey = "dicomimage";
const char* const kGuideKey = "guideobjects";
const char* const kModelsKey = "models";

// The rows of one group, in collection order.
struct GroupRows {
  QStringList texts;
  QList<TObject3D*> objects;
  QStringList states;
  void Add(const QString& text, TObject3D* object, bool checked) {
    texts << text;
    objects << object;
    states << (checked ? QStringLiteral("true") : QStringLiteral("false"));
  }
  bool IsEmpty() const { return objects.isEmpty(); }
};

// The groups of the first tree, in the order they are listed.
enum Group {
  kPins, kImplants, kCenterlines, kAbutments, kSecondAbutments, kMarkers, kSecondScanAbutments,
  kAnalogs, kSleeves, kNerves, kGuideParts, kObjects, kFaceScans, kDicomImage, kGroupCount
};

struct GroupInfo {
  const char* key;
  const char* title;
};

const std::array<GroupInfo, kGroupCount> kGroups = {{{"pins", QT_TRANSLATE_NOOP("TGroupWidget", "Pins")},
                                                     {"implant", QT_TRANSLATE_NOOP("TGroupWidget", "Implants")},
                                                     {"centerline", QT_TRANSLATE_NOOP("TGroupWidget", "Centerlines")},
                                                     {"abutment", QT_TRANSLATE_NOOP("TGroupWidget", "Primary abutments")},
                                                     {"secondabutment", QT_TRANSLATE_NOOP("TGroupWidget", "Secondary Abutments")},
                                                     {"scanabutment", QT_TRANSLATE_NOOP("TGroupWidget", "Markers")},
                                                     {"secondScanAbt", QT_TRANSLATE_NOOP("TGroupWidget", "Secondary scan abutments")},
                                                     {"analogs", QT_TRANSLATE_NOOP("TGroupWidget", "Model analogs")},
                                                     {"sleeve", QT_TRANSLATE_NOOP("TGroupWidget", "Sleeves")},
                                                     {"nerve", QT_TRANSLATE_NOOP("TGroupWidget", "Nerves")},
                                                     {kGuideKey, QT_TRANSLATE_NOOP("TGroupWidget", "Sleeve Extrusions")},
                                                     {"object", QT_TRANSLATE_NOOP("TGroupWidget", "Objects")},
                                                     {"facescan", QT_TRANSLATE_NOOP("TGroupWidget", "Face scans")},
                                                     {kDicomKey, QT_TRANSLATE_NOOP("TGroupWidget", "DICOM image")}}};

// The mesh file's base name (before the first dot) without the leading characters that are no
// ASCII letters: how a face scan is named in the tree.
QString MeshFileBaseName(const TImplant& object) {
  const QString base = QFileInfo(object.GetSTLFileName()).fileName().section(QLatin1Char('.'), 0, 0);
  int first = 0;
  while (first < base.size()) {
    const ushort c = base[first].unicode();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) break;
    ++first;
  }
  return base.mid(first);
}

QString KeyOf(const QTreeWidgetItem* row) { return row->data(0, TVLTreeWidget::kKeyRole).toString(); }

// A child row never takes the partial state: it has no rows of its own to be partly like.
Qt::CheckState RowState(Qt::CheckState state) { return state == Qt::Checked ? Qt::Checked : Qt::Unchecked; }

}  // namespace

void TGroupWidget::RebuildTree() {
  std::array<GroupRows, kGroupCount> rows;
  GroupRows teeth;
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  const int count = items ? items->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    TObject3D* item = items->GetItem(i);
    // Objects kept only for undo are not in the plan: listing them would let a click show them.
    if (!item || item->IsDeleted()) continue;
    if (item->GetType() == _NERVE) {
      if (auto* nerve = dynamic_cast<TNerve*>(item)) rows[kNerves].Add(nerve->GetName(), nerve, nerve->IsTubeVisible() != 0);
      continue;
    }
    auto* object = dynamic_cast<TImplant*>(item);
    if (!object) continue;
    const QString name = object->GetName();
    const bool pin = object->IsFixationPin();
    const bool hasMesh = object->GetImplantMesh() != nullptr;
    if (object->GetType() == _IMPLANT && hasMesh) {
      if (pin) {
        rows[kPins].Add(name, object, object->IsVisible() != 0);
      } else {
        rows[kImplants].Add(name, object, object->IsVisible() != 0);
        rows[kCenterlines].Add(name, object, object->IsCenterlineVisible() != 0);
        if (!object->GetAbutmentSTLFile().isEmpty())
          rows[kAbutments].Add(name, object, object->IsAbutmentVisible() != 0);
        if (!object->GetPartSTLFile(TImplant::kSecondaryAbutment).isEmpty())
          rows[kSecondAbutments].Add(name, object, object->IsSecondaryAbutmentVisible() != 0);
        if (!object->GetPartSTLFile(TImplant::kScanAbutment).isEmpty())
          rows[kMarkers].Add(name, object, object->IsScanAbutmentVisible() != 0);
        if (!object->GetSecondaryScanAbutmentName().isEmpty())
          rows[kSecondScanAbutments].Add(name, object, object->IsHealingCapVisible() != 0);
        if (!object->GetPartSTLFile(TImplant::kAnalog).isEmpty())
          rows[kAnalogs].Add(name, object, object->IsAnalogVisible() != 0);
      }
      if (!object->GetSleeveName().isEmpty()) rows[kSleeves].Add(name, object, object->IsSleeveVisible() != 0);
    }
    if (pin) continue;
    if (object->GetType() == _TOOTH) {
      teeth.Add(object->GetToothPosition(), object, object->IsVisible() != 0);
    } else if (object->GetSubType() == _MESH_OBJECT) {
      if (name == QLatin1String("Undercut_helper")) continue;
      if (name == QLatin1String("Face Scan")) {
        rows[kFaceScans].Add(MeshFileBaseName(*object), object, object->IsVisible() != 0);
      } else {
        rows[kObjects].Add(name, object, object->IsVisible() != 0);
      }
    }
  }

  AddTree(QString(), false);
  const int tree = TreeCount() - 1;
  bool anyObjectRows = false;
  for (Group g : {kImplants, kObjects, kAbutments, kPins, kCenterlines, kSleeves, kNerves, kFaceScans})
    anyObjectRows = anyObjectRows || !rows[g].IsEmpty();
  for (int g = 0; g < kGroupCount; ++g) {
    const bool always = g == kDicomImage;
    const bool listed = g == kGuideParts ? anyObjectRows : !rows[g].IsEmpty();
    if (!always && !listed) continue;
    AddGroup(tree, tr(kGroups[g].title), QString::fromLatin1(kGroups[g].key), rows[g].texts, rows[g].objects,
             rows[g].states);
  }
  if (!teeth.IsEmpty()) {
    AddTree(tr("TEETH"), true);
    AddGroup(TreeCount() - 1, tr("Teeth"), QStringLiteral("tooth"), teeth.texts, teeth.objects, teeth.states);
  }
}

void TGroupWidget::AddGroup(int treeIndex, const QString& title, const QString& key, const QStringList& texts,
                            const QList<TObject3D*>& objects, const QStringList& states) {
  TVLTreeWidget* tree = Tree(treeIndex);
  if (!tree) return;
  // The kit folder beside the program (also when no host has named the application folder).
  const QString branch = ResourceVLFolder() + "brancharrow";
  const QString check = ResourceVLFolder() + "check-square";
  tree->setStyleSheet(
      "TVLTreeWidget { background-color: transparent; color: #a0a0a0; selection-color: white; "
      "selection-background-color: transparent; border-top: none;}"
      "TVLTreeWidget::branch { border-image: none; image: none; }"
      "TVLTreeWidget::branch:closed:has-children:!has-siblings, TVLTreeWidget::branch:closed:has-children:has-siblings  "
      "{ background-color: transparent; color: #a0a0a0; border-image: none; image: url(" +
      branch +
      "-closed.png); }"
      "TVLTreeWidget::branch:open:has-children:!has-siblings, TVLTreeWidget::branch:open:has-children:has-siblings { "
      "background-color: transparent; color: #a0a0a0; border-image: none; image: url(" +
      branch +
      "-open.png);}"
      "TVLTreeWidget::indicator:unchecked  { background-color: transparent; color: #a0a0a0; image: url(" +
      check +
      "-off.png);}"
      "TVLTreeWidget::indicator:indeterminate  { background-color: transparent; color: #a0a0a0; image: url(" +
      check +
      "-half.png);}"
      "TVLTreeWidget::indicator:checked { background-color: transparent; color: #a0a0a0; image: url(" +
      check + "-on.png) };");
  tree->setIndentation(10);
  tree->header()->setFixedHeight(11);

  auto* group = new QTreeWidgetItem(tree, QStringList(title));
  group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
  if (key == QLatin1String(kGuideKey) || key == QLatin1String(kDicomKey) || key == QLatin1String(kModelsKey)) {
    group->setData(0, TVLTreeWidget::kObjectRole, 0);
    group->setData(0, TVLTreeWidget::kKeyRole, key);
  }
  int checked = 0;
  for (int i = 0; i < objects.size(); ++i) {
    auto* row = new QTreeWidgetItem(group, QStringList(texts.value(i)));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    const bool on = states.value(i) == QLatin1String("true");
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    row->setData(0, TVLTreeWidget::kObjectRole, TVLTreeWidget::ObjectValue(objects[i]));
    row->setData(0, TVLTreeWidget::kKeyRole, key);
    group->setData(0, TVLTreeWidget::kObjectRole, 0);
    group->setData(0, TVLTreeWidget::kKeyRole, key);
    if (on) ++checked;
  }
  Qt::CheckState state = Qt::PartiallyChecked;
  if (checked == 0) state = Qt::Unchecked;
  else if (checked == objects.size()) state = Qt::Checked;
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  TRenderWindow* window = vl::panels::RenderWindow();
  if ((key == QLatin1String(kDicomKey) && window && window->IsVolumeVisible()) ||
      (key == QLatin1String(kGuideKey) && items && items->HasGuideParts()) ||
      (key == QLatin1String(kModelsKey) && items && items->HasModelTools()))
    state = Qt::Checked;
  group->setCheckState(0, state);
}

void TGroupWidget::ApplyItemState(QTreeWidgetItem* item) {
  if (!item) return;
  const QString key = KeyOf(item);
  // Only a checked row shows its object; a partly checked group row counts as not checked.
  const bool checked = item->checkState(0) == Qt::Checked;
  if (key == QLatin1String(kDicomKey)) {
    if (TRenderWindow* window = vl::panels::RenderWindow()) window->SetVolumeVisible(checked ? 1 : 0);
    return;
  }
  if (key == QLatin1String(kGuideKey) || key == QLatin1String(kModelsKey)) {
    // The panel redraws every view once when it is done.
    if (frmmainform) frmmainform->showGuideSleevesCBSlot(key == QLatin1String(kGuideKey) ? 1 : 2, checked ? 1 : 0, false);
    return;
  }
  TObject3D* object = TVLTreeWidget::ObjectOf(item);
  if (!object) return;
  if (TVLTreeWidget::IsPartKey(key)) {
    // Implant parts change without an undo step.
    if (dynamic_cast<TImplant*>(object)) TVLTreeWidget::SetPartVisible(object, key, checked);
    return;
  }
  // A row whose object already looks so makes no step: it would only push real steps out of
  // the short undo list.  A nerve looks as its tube does (its row shows the tube), and showing
  // it shows the tube too.
  auto* nerve = dynamic_cast<TNerve*>(object);
  const bool shown = nerve ? nerve->IsTubeVisible() != 0 : object->IsVisible() != 0;
  if (shown == checked || !frmmainform) return;
  const int step = frmmainform->StartUndoOperation(object, tr("Change Visibility"), 0);
  object->SetVisible(checked ? 1 : 0);
  frmmainform->EndUndoOperation(step, 0);
}

void TGroupWidget::treeWidgetItemClicked(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  const Qt::CheckState state = item->checkState(0);
  // A click beside the check box of a partly checked group leaves it so: there is no single
  // state to give its rows.
  if (state == Qt::PartiallyChecked) return;
  const BusyCursor busy(Qt::BusyCursor);
  // Showing or hiding nerves recounts the implants' warnings: once for the whole click.
  std::optional<TItem3DCollection::CollisionCheckBatch> once;
  // Every view is redrawn once below, so the recount draws nothing itself.
  once.emplace(frmmainform ? frmmainform->GetItem3DCollection() : nullptr, true);
  for (int c = 0; c < item->childCount(); ++c) {
    QTreeWidgetItem* child = item->child(c);
    child->setCheckState(0, RowState(state));
    ApplyItemState(child);
    child->setData(0, TVLTreeWidget::kPreviewRole, true);
  }
  ApplyItemState(item);
  item->setData(0, TVLTreeWidget::kPreviewRole, true);
  once.reset();
  vl::panels::RedrawAllViews();
  if (QTreeWidgetItem* parent = item->parent()) {
    const Qt::CheckState first = parent->child(0)->checkState(0);
    bool mixed = false;
    for (int c = 1; c < parent->childCount(); ++c) mixed = mixed || parent->child(c)->checkState(0) != first;
    parent->setCheckState(0, mixed ? Qt::PartiallyChecked : first);
  }
}

void TGroupWidget::showHideAllClicked() { showHideAllClicked(QStringLiteral("*")); }

void TGroupWidget::showHideAllClicked(QString targetObjectType) {
  const BusyCursor busy(Qt::BusyCursor);
  std::optional<TItem3DCollection::CollisionCheckBatch> once;
  // Every view is redrawn once below, so the recount draws nothing itself.
  once.emplace(frmmainform ? frmmainform->GetItem3DCollection() : nullptr, true);
  const bool all = targetObjectType == QLatin1String("*");
  Qt::CheckState target = Qt::Checked;
  if (all) {
    const bool hide = sender() == static_cast<QObject*>(form->hideAllBtn);
    ShowShowAllButton(hide);
    WriteSettingInt(QStringLiteral("MainSettings"), QStringLiteral("CurrentGroupButtonShowAll"), hide ? 1 : 0);
    target = hide ? Qt::Unchecked : Qt::Checked;
  }
  // A copy: a change may rebuild nothing, but the list must not shift under the loop either way.
  const QList<QPointer<TVLTreeWidget>> current = trees;
  for (const QPointer<TVLTreeWidget>& tree : current) {
    if (!tree) continue;
    const QSignalBlocker blocker(tree.data());
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* group = tree->topLevelItem(i);
      const QString key = KeyOf(group);
      if (all) {
        // The volume stays as it is: hiding everything must leave something to plan on.
        if (key == QLatin1String(kDicomKey)) continue;
        group->setCheckState(0, target);
        if (group->childCount() == 0) {
          ApplyItemState(group);
          continue;
        }
        for (int c = 0; c < group->childCount(); ++c) {
          group->child(c)->setCheckState(0, target);
          ApplyItemState(group->child(c));
        }
      } else if (key == targetObjectType) {
        group->setCheckState(0, Qt::Checked);
        ApplyItemState(group);
      }
    }
  }
  once.reset();
  vl::panels::RedrawAllViews();
}
