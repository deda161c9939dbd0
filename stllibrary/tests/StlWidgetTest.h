#pragma once
// The library dialog's test fixture: StlLibraryTest's data folder, settings and screen, the
// dialog made on first use, and the clicks and the modal run the tests drive it with.

#include "StlLibraryFixture.h"
#include "TSTLWidget.h"
#include "TTreeWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace vltest {

inline QStringList Texts(const QTreeWidget* tree) {
  QStringList out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
  return out;
}

inline QTreeWidgetItem* Item(const QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
  return nullptr;
}

class StlWidgetTest : public StlLibraryTest {
 protected:
  void TearDown() override {
    widget.reset();
    StlLibraryTest::TearDown();
  }

  TSTLWidget& Widget(QWidget* parent = nullptr) {
    if (!widget) widget = std::make_unique<TSTLWidget>(parent);
    return *widget;
  }
  TTreeWidget* Tree(const char* name) { return Widget().Tree(name); }
  void Click(const char* tree, const QString& text) {
    QTreeWidgetItem* item = Item(Tree(tree), text);
    ASSERT_NE(item, nullptr) << tree << " has no " << text.toStdString();
    emit Tree(tree)->itemClicked(item, 0);
  }

  // Runs ShowForImplant; `act` runs inside the modal run.
  bool Run(TImplantParameters& record, const std::function<void()>& act) {
    QTimer::singleShot(0, [&] { act(); });
    return Widget().ShowForImplant(record);
  }

  std::unique_ptr<TSTLWidget> widget;
};

}  // namespace vltest
