// The volume handle tool in a running CAD module, without the pointer: where its handle mesh
// comes from (the shipped tray model, or a user STL stood on z = 0), and the bad input that
// ends it at once (a cancelled dialog silently, an unreadable, corrupt or empty file with a
// message) or leaves everything as it was (no document, a merge before the handle is fixed).
#include "MessageSink.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xStlFiles.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeLabel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives an empty array, the same value the bad-file test passes on
// purpose to take the built-in model away.
QByteArray ShippedTrayModel() {
  QFile file(QString(VL_SOURCE_RESOURCES) + "/tray_model.stl");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Binary STL of the box.
QByteArray BoxStl(const double bounds[6]) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
  // The cube source emits six quads, while an STL facet is a triangle, so the box is split into
  // twelve triangles before it is written.
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  QByteArray bytes;
  WriteBinaryStl(triangles->GetOutput(), bytes);
  return bytes;
}

// The message sink and the file chooser are process-wide, so the fixture saves both and puts them
// back; the window, the folder and the message list belong to one test.
class VolumeHandleTool : public ::testing::Test {
 protected:
  // The application comes first because Qt allows no QWidget before it, and the module needs the
  // window as its parent.
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 40), nullptr);
    ASSERT_TRUE(xDocument::SetTrayMesh(ShippedTrayModel(), 0));
    // Every message is recorded and answered with 0, so no box waits for a click. The lambda holds
    // this fixture's address and must therefore be taken out again before the fixture is
    // destroyed.
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.text;
      return 0;
    });
    chooser = xVolumeAddHandleWidget::FileChooser();
  }
  // The module is stopped here, while the window it was started in still exists; the members are
  // destroyed only after TearDown.
  void TearDown() override {
    xVolumeAddHandleWidget::FileChooser() = chooser;
    vl::SetMessageSink(previousSink);
    xKelmoCAD::Instance().StopModule();
  }

  // The file is closed when the function returns, so the bytes are on disk before a tool reads the
  // path. An empty array still creates a file, of length 0.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  // Starts tool 38 on the file the dialog answers.
  bool StartWithFile(const QString& path) {
    // The path is captured by value because the chooser stays installed after this call returns. A
    // null path plays the cancelled dialog.
    xVolumeAddHandleWidget::FileChooser() = [path](QWidget*) { return path; };
    return xKelmoCAD::Instance().SetTool(38);
  }
  // Null when no tool is active or the active one is of another class. Starting a tool can replace
  // the widget, so the tests ask again each time instead of keeping the pointer.
  xVolumeAddHandleWidget* Tool() const {
    return dynamic_cast<xVolumeAddHandleWidget*>(xKelmoCAD::Instance().GetActiveToolWidget());
  }

  std::unique_ptr<QWidget> window;
  QTemporaryDir dir;
  QStringList messages;
  vl::MessageSink previousSink;
  xVolumeAddHandleWidget::StlFileChooser chooser;
};

TEST_F(VolumeHandleTool, TheBuiltInHandleOrAUserStlStandingOnTheZPlane) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.SetTool(37));
  ASSERT_NE(Tool(), nullptr);
  EXPECT_EQ(Tool()->GetTitle(), "Add square handle");
  ASSERT_NE(Tool()->GetHandleObject(), nullptr);
  EXPECT_EQ(Tool()->GetHandleObject()->GetName(), "Handle");
  EXPECT_EQ(Tool()->GetHandleObject()->GetKind(), 2);
  EXPECT_EQ(Tool()->GetHandleObject()->GetNumberOfCells(), xVolumeAddHandleWidget::GetHandleMesh(0)->GetNumberOfPolys());
  EXPECT_EQ(Tool()->GetHandleObject()->GetColor()[1], 1.0f) << "handles are green";
  ASSERT_EQ(Tool()->GetParameterObjects().size(), 1u);
  EXPECT_EQ(Tool()->GetParameterObjects()[0].first, "Add square handle");

  // Lowest z 3, box centre (10, 20, 5): moved by (-10, -20, -3).
  const double bounds[6] = {8, 12, 18, 22, 3, 7};
  ASSERT_TRUE(StartWithFile(Write("box.stl", BoxStl(bounds))));
  ASSERT_NE(Tool(), nullptr);
  EXPECT_EQ(Tool()->GetTitle(), "Add round handle");
  double b[6];
  Tool()->GetHandleObject()->GetMesh()->GetBounds(b);
  // Each bound is the box's own minus the shift: x 8 - 10 = -2 and 12 - 10 = 2, z 3 - 3 = 0 and 7
  // - 3 = 4. Centring z like x and y would give -2 to 2 instead.
  const double expected[6] = {-2, 2, -2, 2, 0, 4};
  // Binary STL stores coordinates as 32-bit floats, hence a tolerance rather than equality.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-5) << i;
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VolumeHandleTool, BadHandleFilesEndTheToolAndMergeNothing) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  auto volume = std::make_shared<xVolumeLabel>("Tray", 28, GetDocument()->NextObjectId());
  const int dims[3] = {4, 4, 4};
  const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
  ASSERT_TRUE(volume->SetGrid(dims, spacing, origin));
  GetDocument()->AddObject(volume, false);
  // With a volume selected there is something a handle could be merged into, so the missing undo
  // step below does not come merely from an empty document.
  GetDocument()->SetSelection({volume.get()}, nullptr, false);

  struct Case {
    const char* what;
    QString path;
    bool message;
  };
  // The last case is 84 bytes long: an 80-byte header and the little-endian count 5, with none of
  // the 5 x 50 = 250 bytes of triangles behind it. The count's length is passed explicitly, since
  // its zero bytes would otherwise end the string after one byte.
  const Case cases[] = {
      {"the dialog cancelled", QString(), false},
      {"a missing file", dir.filePath("missing.stl"), true},
      {"an empty file", Write("empty.stl", QByteArray()), true},
      {"text that is no STL", Write("text.stl", "solid nothing here\nendsolid\n"), true},
      {"a binary header promising triangles it lacks", Write("short.stl", QByteArray(80, ' ') + QByteArray("\x05\0\0\0", 4)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    EXPECT_FALSE(StartWithFile(c.path));
    EXPECT_EQ(cad.GetCurrentToolId(), 0);
    EXPECT_EQ(cad.GetActiveToolWidget(), nullptr);
    EXPECT_EQ(messages.size(), c.message ? 1 : 0);
    if (c.message && !messages.isEmpty()) {
      EXPECT_TRUE(messages[0].contains("could not be read")) << messages[0].toStdString();
    }
    // A failed start must not leave an undo step behind either.
    EXPECT_FALSE(cad.CanUndo());
  }

  // The built-in handle missing from the installation: the same message.
  messages.clear();
  ASSERT_TRUE(xDocument::SetTrayMesh(QByteArray(), 0));
  EXPECT_FALSE(cad.SetTool(37));
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(messages.size(), 1);
  // The model has to be back before tool 37 is started again below.
  ASSERT_TRUE(xDocument::SetTrayMesh(ShippedTrayModel(), 0));

  // A handle not fixed yet merges nothing and keeps the tool.
  ASSERT_TRUE(cad.SetTool(37));
  // A copy of all 64 values, since the pointer leads to the label's own storage and would show a
  // merge on both sides of the comparison.
  const std::vector<double> before(volume->GetVolumeValues(), volume->GetVolumeValues() + volume->GetVoxelCount());
  EXPECT_FALSE(Tool()->MergeHandle());
  EXPECT_EQ(cad.GetCurrentToolId(), 37);
  EXPECT_EQ(std::vector<double>(volume->GetVolumeValues(), volume->GetVolumeValues() + volume->GetVoxelCount()), before);
  EXPECT_FALSE(cad.CanUndo());
}

TEST(VolumeHandleToolWithoutDocument, HasNoHandleAndTakesNoInput) {
  vltest::App();
  // The slot is global, so the document is put back at the end for the tests that follow. The
  // inner scope makes the tool's destructor run while there is still no document, which covers
  // that path too.
  xDocument* const kept = *GetDocumentSlot();
  *GetDocumentSlot() = nullptr;
  {
    xVolumeAddHandleWidget tool(true);
    EXPECT_EQ(tool.GetHandleObject(), nullptr);
    EXPECT_TRUE(tool.GetParameterObjects().empty());
    EXPECT_FALSE(tool.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(tool.OnLeftButtonDown(1, 1, 0, nullptr));
    EXPECT_FALSE(tool.MergeHandle());
  }
  *GetDocumentSlot() = kept;
}

}  // namespace
