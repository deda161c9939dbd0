// The planner's connections that Qt resolves by name: entering every layout connects nothing
// whose signal or slot is missing, and no form, toolbar or panel of the window keeps a slot that
// the set-up's connection by name would leave unconnected.  The tooth-library panel's "Load Custom
// Tooth Models" reaches the 3D collection's tooth dialog.
#include "LayoutSwitchHost.h"

#include "SignalWiring.h"
#include "TItem3DCollection.h"
#include "TVLButton.h"
#include "Ui_teethLibraryFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {

using SignalWiring = vltest::LayoutSwitchTest;

TEST_F(SignalWiring, EveryLayoutConnectsOnlyWhatExists) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  vltest::DialogAnswer closeDialogs([](QDialog&) { return int(QDialog::Rejected); });
  vltest::ConnectionWarningRecorder warnings;
  for (int type = _LAYOUT_3D; type <= kLayoutTypeLast; ++type) {
    if (type >= 23 && type <= 25) continue;  // numbers without a layout
    manager->SetLayoutType(type, false);
    QApplication::processEvents();
  }
  manager->SetLayoutType(_LAYOUT_MPR, false);
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();

  // Every object of the planner that connects slots by name: the window with its generated form,
  // the panels, toolbars and dialogs it made.
  QList<QObject*> hosts{frmmainform};
  for (QObject* child : frmmainform->findChildren<QObject*>()) hosts.append(child);
  for (QWidget* top : QApplication::topLevelWidgets()) hosts.append(top);
  QStringList unresolved;
  for (QObject* host : hosts) unresolved += vltest::UnresolvedAutoConnections(host);
  EXPECT_TRUE(unresolved.isEmpty()) << unresolved.join('\n').toStdString();
}

// A form host as a generated form's set-up meets it: one slot its button answers, one whose
// button was renamed, one whose signal the button lacks.
class NamedSlotsHost : public QWidget {
  Q_OBJECT
 public:
  NamedSlotsHost() {
    auto* button = new TVLButton(this);
    button->setObjectName("applyBtn_2");
  }
 public Q_SLOTS:
  void on_applyBtn_2_clicked(bool) {}
  void on_cancelBtn_clicked() {}
  void on_applyBtn_2_textEdited(const QString&) {}
};

TEST(SignalWiringCheck, NamesEachSlotTheConnectionByNameMisses) {
  vltest::App();
  NamedSlotsHost host;
  EXPECT_EQ(vltest::UnresolvedAutoConnections(&host),
            QStringList({"NamedSlotsHost::on_cancelBtn_clicked()", "NamedSlotsHost::on_applyBtn_2_textEdited(QString)"}));
  vltest::ConnectionWarningRecorder warnings;
  QMetaObject::connectSlotsByName(&host);
  EXPECT_EQ(warnings.Warnings().size(), 2) << warnings.Warnings().join('\n').toStdString();
}

TEST_F(SignalWiring, LoadCustomToothModelsOpensTheToothLibrary) {
  ASSERT_NE(manager->teethLibraryUi, nullptr);
  QStringList shown;
  vltest::DialogAnswer answer([&](QDialog& dialog) {
    shown << dialog.windowTitle();
    return int(QDialog::Rejected);
  });
  manager->teethLibraryUi->loadCustomToothBtn->click();
  EXPECT_EQ(shown, QStringList{"Tooth Library"});
}

}  // namespace

#include "test_signal_wiring.moc"
