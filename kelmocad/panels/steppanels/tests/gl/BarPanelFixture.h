#pragma once
// A provisional with three pillars and its bar, its bar construction panel shown in a CAD view
// scene (tool 66 started by the panel), the document's messages recorded (answered with
// `answer`), the cross-section library in a folder of the test's own, and a way to act on the
// next modal dialog once it runs.
#include "../../../../tools/tests/ProvisionalBarRecord.h"
#include "../../../../tools/tests/gl/CADViewScene.h"

#include "TBarConstructionWidget.h"
#include "TBarCrossSectionLibraryWidget.h"
#include "xBarConstructionWidget.h"
#include "xCrossSectionsDatabase.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct BarPanelModuleFirst {
  BarPanelModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct BarPanelFixture : ::testing::Test, BarPanelModuleFirst, CADViewScene {
  BarPanelFixture() {
    InstallToolFactory(runtime.mode.get());
    AddPillarsAndBar(*record);
    runtime.document->ask = [this](const QString& text, const QString& title, const bool& question) {
      messages.emplace_back(title, text);
      return question ? answer : QMessageBox::Ok;
    };
    runtime.document->SetParentWidget(&host);
    previousLibrary = *GetCrossSectionsDatabaseSlot();
    *GetCrossSectionsDatabaseSlot() = library.get();
    previousNames = TBarCrossSectionLibraryWidget::NameDialog();
    panel = new TBarConstructionWidget(static_cast<xIBarReconstruction*>(record.get()), &host);
    panel->show();
    vltest::Settle();
    tool = dynamic_cast<xBarConstructionWidget*>(runtime.mode->GetActiveWidget());
  }
  ~BarPanelFixture() override {
    TBarCrossSectionLibraryWidget::NameDialog() = previousNames;
    delete panel;
    runtime.mode->ReleaseTools();
    runtime.undo->Clear();
    *GetCrossSectionsDatabaseSlot() = previousLibrary;
  }

  xIBar* Bar() const { return record->GetBar(); }

  // The name dialog answers these texts in turn, then cancels.
  void AnswerNames(std::vector<QString> names) {
    auto queue = std::make_shared<std::vector<QString>>(std::move(names));
    TBarCrossSectionLibraryWidget::NameDialog() = [this, queue](QWidget*, const QString&, QString& text) {
      asked.push_back(text);
      if (queue->empty()) return false;
      text = queue->front();
      queue->erase(queue->begin());
      return true;
    };
  }

  // Runs `act` on the next modal dialog of type D once it is up (closing it is the act's).
  template <typename D>
  static void WhenModal(std::function<void(D*)> act, int tries = 300) {
    QTimer::singleShot(10, [act, tries] {
      if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) return act(dialog);
      if (tries > 0) WhenModal<D>(act, tries - 1);
    });
  }

  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const auto& m : messages) texts.push_back(m.second);
    return texts;
  }

  QTemporaryDir folder;
  std::unique_ptr<xCrossSectionsDatabase> library = std::make_unique<xCrossSectionsDatabase>(folder.path());
  xCrossSectionsDatabase* previousLibrary = nullptr;
  TBarCrossSectionLibraryWidget::NameAsker previousNames;
  std::unique_ptr<xILProvisionalReconstruction> record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  TBarConstructionWidget* panel = nullptr;
  xBarConstructionWidget* tool = nullptr;
  std::vector<std::pair<QString, QString>> messages;  // title, text
  std::vector<QString> asked;                          // the names the name dialog opened with
  QMessageBox::StandardButton answer = QMessageBox::Yes;
};
