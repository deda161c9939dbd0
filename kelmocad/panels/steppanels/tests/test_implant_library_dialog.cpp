// The implant library dialog on a small library on disk, in a running CAD module: the four lists
// follow a preselected entry down to its sub-type and preview its meshes (the implant half
// transparent, no marker where the entry has none); without a preselection, or with one the
// library does not hold, every list starts at row 0; equal texts merge into one row; rows sort by
// code unit; a malformed description shows an empty root row; OK returns the selected sub-type,
// Cancel, the close button and Escape return nothing; without a document nothing is listed.
#include "ImplantLibraryFixture.h"
#include "TImplantLibraryWidget.h"
#include "TImplantWidgetItem.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xAuxiliaryMeshLabel.h"
#include "xCADRuntime.h"
#include "xImplantLibraryEntry.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <functional>

namespace {

// Collects the row texts from top to bottom, so a comparison checks order and count along with the
// words. A list without rows gives an empty result, which differs from a list holding one row with
// empty text.
QStringList DialogRows(const QListWidget* list) {
  QStringList rows;
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

// Without a current row this gives a null string, which Qt compares equal to "", so the result
// cannot tell "no current row" from "a current row with empty text".
QString DialogCurrent(const QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }

// Members are built in declaration order and destroyed in reverse, so the library folder goes
// before the window, and after TearDown has stopped the module.
struct ImplantLibraryDialog : ::testing::Test {
  void SetUp() override {
    vltest::App();
    window.resize(1920, 1080);
    // The program object is shared by the tests in this process, so a module still running from
    // before is stopped to give each test its own start.
    xKelmoCAD::Instance().StopModule();
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, &window, 36), nullptr);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  // Runs the dialog with the preselection; `check` sees it shown, then `close` ends it.
  const xImplantLibraryEntry* Run(TImplantLibraryWidget& dialog, const xImplantLibraryEntry* preselected,
                                  const std::function<void(TImplantLibraryWidget&)>& check,
                                  const std::function<void(TImplantLibraryWidget&)>& close) {
    // The callback has to be registered before ChooseEntry, because that call comes back only when
    // the dialog has been closed. It may capture by reference since `check` and `close` outlive
    // the call.
    implantlibrary::WhenDialogLoaded([&](TImplantLibraryWidget& shown) {
      check(shown);
      // A failed ASSERT inside `check` returns from `check` alone, so the dialog is still closed
      // and the test does not hang.
      close(shown);
    });
    // Callers use the returned pointer while their dialog is still in scope.
    return dialog.ChooseEntry(preselected);
  }

  QApplication* app = vltest::App();  // before the first widget
  QWidget window;
  implantlibrary::Library library;
};

// click() does nothing on a disabled button, so the tests that press OK with no sub-type row also
// depend on the button staying enabled there; otherwise the dialog would stay open.
void DialogOk(TImplantLibraryWidget& dialog) { dialog.findChild<QPushButton*>("btnOk")->click(); }

}  // namespace

TEST_F(ImplantLibraryDialog, APreselectedSubTypeOpensAtItsRowsPreviewsItsMeshesAndOkReturnsIt) {
  // What a tooth's registration holds: a copy, not the dialog's own entry.
  const xImplantLibraryEntry copy(*library.Find("Gamma", "Wide", "W 10"));
  TImplantLibraryWidget dialog(&window);
  // Shows that the callback really ran. Without it, a dialog that came back early would skip the
  // expectations inside unnoticed.
  bool checked = false;
  const xImplantLibraryEntry* chosen = Run(
      dialog, &copy,
      [&](TImplantLibraryWidget& shown) {
        checked = true;
        EXPECT_EQ(DialogRows(shown.GetList(0)), (QStringList{"Alpha", "Beta", "Gamma", "Malformed"}))
            << "names ending in a dot and folders without a description left out";
        EXPECT_EQ(DialogCurrent(shown.GetList(0)), "Gamma");
        // List 0 shows folder names, while list 1 shows the text from the description, hence
        // "Gamma" against "Gamma System".
        EXPECT_EQ(DialogCurrent(shown.GetList(1)), "Gamma System");
        EXPECT_EQ(DialogRows(shown.GetList(2)), (QStringList{"Narrow", "Wide"}));
        EXPECT_EQ(DialogCurrent(shown.GetList(2)), "Wide");
        // The third characters decide: '1' (U+0031) comes before '8' (U+0038), so "W 10" precedes
        // "W 8" although 10 is the larger number.
        EXPECT_EQ(DialogRows(shown.GetList(3)), (QStringList{"W 10", "W 8"})) << "code unit order";
        EXPECT_EQ(DialogCurrent(shown.GetList(3)), "W 10");
        // Screw, implant, support, marker; the implant half transparent.
        ASSERT_EQ(shown.GetPreviewObjects().size(), 4u);
        EXPECT_DOUBLE_EQ(shown.GetPreviewObjects()[1]->GetActor()->GetProperty()->GetOpacity(), 0.5);
        for (size_t i : {0u, 2u, 3u})
          EXPECT_DOUBLE_EQ(shown.GetPreviewObjects()[i]->GetActor()->GetProperty()->GetOpacity(), 1.0) << i;
        EXPECT_TRUE(shown.GetPreview()->IsStandalone());
        EXPECT_EQ(shown.geometry().size(), QSize(1500, 600));
        // The dialog is centred on the window sized in SetUp: 960 - 750 = 210 and 540 - 300 = 240,
        // where 750 and 300 are half of the dialog's 1500 x 600. A change to either size moves
        // this point.
        EXPECT_EQ(shown.pos(), QPoint(1920 / 2 - 750, 1080 / 2 - 300));
        EXPECT_NE(window.findChild<QWidget*>("dialogDimLayer"), nullptr) << "the parent is dimmed";

        // Another type: its first sub-type, which has no marker.
        shown.GetList(2)->setCurrentRow(0);
        // No event loop turn lies between the row change and this check, so the sub-types and the
        // preview have to be updated within setCurrentRow itself.
        EXPECT_EQ(DialogRows(shown.GetList(3)), (QStringList{"N 10", "N 8"}));
        EXPECT_EQ(shown.GetPreviewObjects().size(), 3u) << "no marker file, no marker";
        // Going back to "Wide" starts its sub-types at row 0. That is "W 10", the preselected one,
        // so OK can still return it.
        shown.GetList(2)->setCurrentRow(1);
      },
      DialogOk);
  ASSERT_TRUE(checked);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->GetDisplayInformation(), "W 10") << "the preselection again, chosen by OK";
  EXPECT_EQ(chosen->GetLibraryIdentifier(), "VQW10");
  // The returned entry is compared by content, since the preselection was a separate copy and the
  // pointers differ.
  EXPECT_TRUE(chosen->Matches(&copy));
  // The dialog object still exists here, so the layer has to go when ChooseEntry ends, not when
  // the dialog is destroyed.
  EXPECT_EQ(window.findChild<QWidget*>("dialogDimLayer"), nullptr) << "the dimming goes with the dialog";
}

TEST_F(ImplantLibraryDialog, WithoutOrWithAnUnknownPreselectionEveryListStartsAtRowZero) {
  // Not all empty: an empty entry would match the malformed folder's empty root.
  xImplantLibraryEntry stranger(library.folder.path());
  QDomDocument xml;
  xml.setContent(QStringLiteral("<ImplantLibrary><DisplayInformation>Elsewhere</DisplayInformation></ImplantLibrary>"));
  // Fills the entry from the XML element, giving it a text that none of the library's roots
  // carries.
  xSerialize::ReadChildren(&stranger, xml.documentElement(), nullptr, false);
  // The casts give both elements the same pointer type; a braced list of nullptr and a non-const
  // pointer would not compile in this loop.
  for (const xImplantLibraryEntry* preselected : {static_cast<const xImplantLibraryEntry*>(nullptr),
                                                  static_cast<const xImplantLibraryEntry*>(&stranger)}) {
    SCOPED_TRACE(preselected ? "unknown entry" : "none");
    TImplantLibraryWidget dialog(&window);
    const xImplantLibraryEntry* chosen = Run(
        dialog, preselected,
        [](TImplantLibraryWidget& shown) {
          EXPECT_EQ(DialogCurrent(shown.GetList(0)), "Alpha");
          EXPECT_EQ(DialogCurrent(shown.GetList(1)), "Alpha System");
          // 'B' is U+0042 and 'a' is U+0061, so capitals sort first and row 0 is "Bone Level". A
          // case-insensitive sort would put "apex Line" there.
          EXPECT_EQ(DialogRows(shown.GetList(2)), (QStringList{"Bone Level", "apex Line"})) << "a capital B first";
          EXPECT_EQ(DialogCurrent(shown.GetList(2)), "Bone Level");
          EXPECT_EQ(DialogCurrent(shown.GetList(3)), "BL 10");
          EXPECT_TRUE(shown.GetPreviewObjects().empty()) << "an entry without meshes shows nothing";
        },
        DialogOk);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetDisplayInformation(), "BL 10");
  }
}

TEST_F(ImplantLibraryDialog, EqualTextsMergeATypeWithoutSubTypesChoosesNothingAMalformedFolderShowsAnEmptyRoot) {
  TImplantLibraryWidget dialog(&window);
  const xImplantLibraryEntry* chosen = Run(
      dialog, nullptr,
      [](TImplantLibraryWidget& shown) {
        shown.GetList(0)->setCurrentRow(1);  // Beta
        EXPECT_EQ(DialogRows(shown.GetList(2)), QStringList{"Regular"}) << "two types, one row";
        // A merged row keeps all the entries behind it, here both types named "Regular", so that
        // list 3 can show the sub-types of each.
        EXPECT_EQ(static_cast<TImplantWidgetItem*>(shown.GetList(2)->item(0))->GetEntries().size(), 2u);
        EXPECT_EQ(DialogRows(shown.GetList(3)), (QStringList{"R 10", "R 12", "R 14"})) << "the sub-types of both";
        // Row 1 is "R 12", which occurs twice, so the three rows stand for at least four
        // sub-types.
        EXPECT_EQ(static_cast<TImplantWidgetItem*>(shown.GetList(3)->item(1))->GetEntries().size(), 2u);

        shown.GetList(0)->setCurrentRow(3);  // Malformed
        // One row with empty text is expected, not an empty list.
        EXPECT_EQ(DialogRows(shown.GetList(1)), QStringList{QString()});
        EXPECT_EQ(shown.GetList(2)->count(), 0);
        EXPECT_EQ(shown.GetList(3)->count(), 0);

        shown.GetList(0)->setCurrentRow(0);  // Alpha
        // The type is picked after the folder, because a change in list 0 fills list 2 anew and
        // puts it back on row 0.
        shown.GetList(2)->setCurrentRow(1);  // apex Line, no sub-types
        EXPECT_EQ(shown.GetList(3)->count(), 0);
        EXPECT_EQ(shown.GetSelectedEntry(), nullptr);
      },
      DialogOk);
  EXPECT_EQ(chosen, nullptr) << "OK without a sub-type row";
}

TEST_F(ImplantLibraryDialog, CancelCloseAndEscapeReturnNothing) {
  // "W 8" is row 1 of its list, so finding it current proves that the sub-type was preselected and
  // is not just the row 0 default.
  const xImplantLibraryEntry copy(*library.Find("Gamma", "Wide", "W 8"));
  const std::pair<const char*, std::function<void(TImplantLibraryWidget&)>> closes[] = {
      {"Cancel", [](TImplantLibraryWidget& d) { d.findChild<QPushButton*>("btnCancel")->click(); }},
      {"close button", [](TImplantLibraryWidget& d) { d.findChild<QToolButton*>("btnX")->click(); }},
      {"Escape",
       [](TImplantLibraryWidget& d) {
         // sendEvent delivers the key straight to the dialog before it returns, so the event can
         // live on the stack and no keyboard focus is needed.
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&d, &escape);
       }},
  };
  for (const auto& [what, close] : closes) {
    SCOPED_TRACE(what);
    TImplantLibraryWidget dialog(&window);
    bool shown = false;
    // A valid sub-type is selected when the dialog closes, so the null result comes from the way
    // of closing and not from an empty selection.
    EXPECT_EQ(Run(
                  dialog, &copy, [&](TImplantLibraryWidget& d) { shown = DialogCurrent(d.GetList(3)) == "W 8"; }, close),
              nullptr);
    EXPECT_TRUE(shown);
  }
}

TEST_F(ImplantLibraryDialog, WithoutADocumentOrALibraryNothingIsListed) {
  {
    // An empty folder.
    QTemporaryDir empty;
    WriteSettingString("ImplantLibrary", "Path", empty.path());
    TImplantLibraryWidget dialog(&window);
    EXPECT_EQ(Run(
                  dialog, nullptr, [](TImplantLibraryWidget& d) { EXPECT_EQ(d.GetList(0)->count(), 0); }, DialogOk),
              nullptr);
    // The second half needs the filled library again: it shows that the list stays empty even
    // though systems were loaded.
    WriteSettingString("ImplantLibrary", "Path", library.folder.path());
  }
  // No document at all.
  xDocument* const held = *GetDocumentSlot();
  *GetDocumentSlot() = nullptr;
  // Built and run while the document slot is null. The slot gets its document back afterwards,
  // before TearDown stops the module.
  TImplantLibraryWidget dialog(&window);
  EXPECT_EQ(Run(
                dialog, nullptr,
                [](TImplantLibraryWidget& d) {
                  EXPECT_FALSE(d.GetLibrary()->GetSystems().empty());
                  EXPECT_EQ(d.GetList(0)->count(), 0) << "no document, no folders";
                },
                DialogOk),
            nullptr);
  *GetDocumentSlot() = held;
}

namespace {

// Once the folder chooser runs, `act` answers it.
void WhenFolderChooserShown(const std::function<void(QFileDialog&)>& act) {
  // The condition accepts any file dialog. Each call has to come before SelectLibraryFolder, which
  // waits for the chooser to be answered.
  implantlibrary::WhenModal<QFileDialog>([](QFileDialog&) { return true; }, act);
}

// Resolves links, as a temporary folder may be reached by more than one spelling of its path. A
// path that does not exist gives an empty string.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

TEST_F(ImplantLibraryDialog, TheFolderChooserStoresAChosenFolderEvenWithoutALibraryAndACancelChangesNothing) {
  QTemporaryDir empty;
  TImplantLibraryWidget dialog(&window);
  bool ran = false;
  Run(
      dialog, nullptr,
      [&](TImplantLibraryWidget& shown) {
        ran = true;
        WhenFolderChooserShown([](QFileDialog& chooser) { chooser.reject(); });
        shown.SelectLibraryFolder();
        EXPECT_EQ(ReadSettingString("ImplantLibrary", "Path", QString()), library.folder.path());
        EXPECT_EQ(shown.GetList(0)->count(), 4);

        WhenFolderChooserShown([&](QFileDialog& chooser) {
          chooser.setDirectory(empty.path());
          // accept() is protected in QFileDialog, so it is invoked by name as a slot; on the same
          // thread that is a direct call.
          QMetaObject::invokeMethod(&chooser, "accept");
        });
        shown.SelectLibraryFolder();
        EXPECT_EQ(Canonical(ReadSettingString("ImplantLibrary", "Path", QString())), Canonical(empty.path()));
        EXPECT_EQ(shown.GetList(0)->count(), 0) << "the empty folder is loaded";
        EXPECT_TRUE(shown.GetPreviewObjects().empty());
      },
      DialogOk);
  EXPECT_TRUE(ran);
}

TEST_F(ImplantLibraryDialog, EachOpeningListsTheLibraryAsItIsOnDiskFromTheStoredFolder) {
  const QString stored = ReadSettingString("ImplantLibrary", "Path", QString());
  // Opens the given dialog, reads the sub-types of Alpha's "Bone Level" and closes it with OK.
  // `rows` is filled before Run returns.
  const auto subTypesOfBoneLevel = [this](TImplantLibraryWidget& dialog) {
    QStringList rows;
    Run(
        dialog, nullptr,
        [&](TImplantLibraryWidget& shown) {
          shown.GetList(0)->setCurrentRow(0);  // Alpha
          shown.GetList(2)->setCurrentRow(0);  // Bone Level
          rows = DialogRows(shown.GetList(3));
        },
        DialogOk);
    return rows;
  };
  // Built before the description changes and opened both before and after, so it would reveal
  // entries kept from an earlier opening.
  TImplantLibraryWidget kept(&window);
  {
    TImplantLibraryWidget first(&window);
    EXPECT_EQ(subTypesOfBoneLevel(first), (QStringList{"BL 10", "BL 8"}));
  }
  EXPECT_EQ(subTypesOfBoneLevel(kept), (QStringList{"BL 10", "BL 8"}));

  // A sub-type added to the description between two openings.
  implantlibrary::WriteText(library.folder.path() + "/Alpha/config.xml",
                            R"(<ImplantLibrary><DisplayInformation>Alpha System</DisplayInformation>
  <Keyword>alpha</Keyword>
  <ImplantTypeConfig><DisplayInformation>apex Line</DisplayInformation></ImplantTypeConfig>
  <ImplantTypeConfig><DisplayInformation>Bone Level</DisplayInformation>
    <ImplantSubtypeConfig><DisplayInformation>BL 8</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>BL 10</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>BL 12</DisplayInformation></ImplantSubtypeConfig>
  </ImplantTypeConfig></ImplantLibrary>)");
  TImplantLibraryWidget fresh(&window);
  for (TImplantLibraryWidget* dialog : {&fresh, &kept}) {
    SCOPED_TRACE(dialog == &kept ? "the same dialog again" : "a new dialog");
    // The description lists 8, 10, 12; by code unit the rows become "BL 10", "BL 12", "BL 8".
    EXPECT_EQ(subTypesOfBoneLevel(*dialog), (QStringList{"BL 10", "BL 12", "BL 8"}))
        << "read again on opening, without the folder being set again";
  }
  EXPECT_EQ(ReadSettingString("ImplantLibrary", "Path", QString()), stored) << "the stored folder is kept";
}
