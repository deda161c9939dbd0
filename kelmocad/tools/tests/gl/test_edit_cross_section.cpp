// The cross-section editor in a cross-section view (view 6, 600 x 400) beside the 3D view, opened
// through the bar construction tool on a provisional's bar: the grid, the orange snapping cursor
// and the four orientation labels show; clicks near grid crossings draw polylines and arcs on the
// crossings, the finished pieces reach the section, whose outline then follows them; an open
// drawing is refused as the bar's section; clear and remove last are undone and redone; events of
// other views change nothing, and closing the editor takes everything off the view.  With
// VL_LAYOUT_SHOTS set to a folder the view is saved there as cross_section_editor.png for a person
// to look at.
#include "BarToolScene.h"
#include "xArc2DLabel.h"
#include "xEditCrossSectionWidget.h"
#include "xFrameWidget.h"
#include "xInteractorStyle.h"
#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QImage>

#include <vtkActor2D.h>
#include <vtkCellData.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextActor.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct EditCrossSection : BarToolScene {
  EditCrossSection() {
    frame = scene.layout->CreateView(xEditCrossSectionWidget::kViewKind, &scene.host);
    frame->setGeometry(0, 0, 600, 400);
    frame->show();
    vltest::Settle();
    view = frame->GetView();
    section->SetShape(xParametricCrossSection::Custom);
    slot = section.get();
    if (tool) editor = tool->OpenCrossSectionEditor(slot).get();
  }
  ~EditCrossSection() override {
    if (tool) tool->CloseCrossSectionEditor();
  }

  std::array<int, 2> Pixel(double x, double y) const {
    const double world[3] = {x, y, 0};
    double display[3];
    view->WorldToDisplay(world, display);
    return {int(std::lround(display[0])), int(std::lround(display[1]))};
  }
  // A click at the pixel of a world point, through the bar construction tool as the views send it.
  void Click(double x, double y, xViewWidget* in = nullptr) {
    xViewWidget* target = in ? in : view;
    const auto p = Pixel(x, y);
    tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, target, nullptr);
    tool->OnLeftButtonDown(p[0], p[1], 0, target);
    tool->OnLeftButtonUp(p[0], p[1], 0, target);
  }
  void RightClick(double x, double y) {
    const auto p = Pixel(x, y);
    tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, view, nullptr);
    tool->OnRightButtonDown(p[0], p[1], 0, view);
    tool->OnRightButtonUp(p[0], p[1], 0, view);
  }
  // A closed square with corners near (0.5, -0.5), (2, -0.5), (2, 1.5), (0.5, 1.5), each click off
  // its crossing by up to 0.2 mm (eight pixels; a pixel is about 0.04 mm).
  void DrawSquare() {
    ASSERT_TRUE(editor->StartPolyline());
    for (const auto& p : std::vector<std::array<double, 2>>{{0.7, -0.32}, {2.1, -0.4}, {2.05, 1.4}, {0.6, 1.6},
                                                             {0.45, -0.55}})
      Click(p[0], p[1]);
  }
  static std::array<double, 2> Point(const xVisual2DObject& object, int i) {
    double p[3];
    object.GetControlMesh()->GetPoints()->GetPoint(i, p);
    return {p[0], p[1]};
  }
  bool Shown(vtkProp* prop) const { return view->GetRenderer()->HasViewProp(prop) != 0; }

  xFrameWidget* frame = nullptr;
  xViewWidget* view = nullptr;
  std::unique_ptr<xParametricCrossSection> section = std::make_unique<xParametricCrossSection>();
  xParametricCrossSection* slot = nullptr;
  xEditCrossSectionWidget* editor = nullptr;
};

}  // namespace

TEST_F(EditCrossSection, TheViewShowsTheGridTheCursorAndTheOrientationLabels) {
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(tool->GetCrossSectionEditor(), editor);
  ASSERT_EQ(editor->GetView(), view) << "the shown view of kind 6 takes the editor";
  EXPECT_TRUE(Shown(editor->GetGridActor()));
  EXPECT_TRUE(Shown(editor->GetCursorActor()));
  EXPECT_FALSE(editor->GetCursorActor()->GetVisibility()) << "hidden until a piece is started";
  EXPECT_FALSE(view->GetInteractorStyle()->IsCameraEnabled()) << "the clicked grid never turns under the cursor";

  // 31 vertical then 31 horizontal lines over -7.5 ... 7.5 mm, the centre lines green and red.
  xPolyData* grid = editor->GetGridMesh();
  ASSERT_EQ(grid->GetNumberOfPoints(), 4 * 31);
  ASSERT_EQ(grid->GetNumberOfLines(), 2 * 31);
  double b[6];
  grid->GetBounds(b);
  EXPECT_DOUBLE_EQ(b[0], -7.5);
  EXPECT_DOUBLE_EQ(b[1], 7.5);
  EXPECT_DOUBLE_EQ(b[2], -7.5);
  EXPECT_DOUBLE_EQ(b[3], 7.5);
  auto* colors = vtkUnsignedCharArray::SafeDownCast(grid->GetCellData()->GetScalars());
  ASSERT_NE(colors, nullptr);
  const auto rgb = [colors](int cell) {
    return std::array<int, 3>{colors->GetTypedComponent(cell, 0), colors->GetTypedComponent(cell, 1),
                              colors->GetTypedComponent(cell, 2)};
  };
  EXPECT_EQ(rgb(15), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(rgb(31 + 15), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(rgb(0), (std::array<int, 3>{255, 255, 255}));

  const int* size = view->GetRenderer()->GetSize();
  const int w = size[0], h = size[1];
  const char* texts[4] = {"Occlusal", "Vestibular", "Apical", "Palatal/Lingual"};
  const std::array<int, 2> anchors[4] = {{w / 2, h - 9}, {w - 9, h / 2}, {w / 2, 9}, {9, h / 2}};
  for (int i = 0; i < 4; ++i) {
    vtkTextActor* label = editor->GetLabel(i);
    EXPECT_STREQ(label->GetInput(), texts[i]);
    EXPECT_TRUE(Shown(label)) << texts[i];
    const double* at = label->GetPositionCoordinate()->GetValue();
    EXPECT_EQ(int(at[0]), anchors[i][0]) << texts[i];
    EXPECT_EQ(int(at[1]), anchors[i][1]) << texts[i];
  }
  // A new editor replaces the open one in the view.
  const vtkSmartPointer<vtkActor2D> oldGrid = editor->GetGridActor();
  std::shared_ptr<xEditCrossSectionWidget>* editing = tool->StartCrossSectionEditing(&slot);
  ASSERT_NE(editing, nullptr);
  ASSERT_TRUE(*editing);
  editor = editing->get();
  EXPECT_NE(editor->GetGridActor(), oldGrid);
  EXPECT_FALSE(Shown(oldGrid));
  EXPECT_TRUE(Shown(editor->GetGridActor()));
  EXPECT_TRUE(editor->AddPolyline());
  EXPECT_TRUE(editor->GetCursorActor()->GetVisibility());
  const vtkSmartPointer<vtkActor2D> newGrid = editor->GetGridActor();
  tool->EndCrossSectionEditing();
  EXPECT_FALSE(*editing) << "the slot empties when editing ends";
  EXPECT_FALSE(Shown(newGrid));
  editor = tool->OpenCrossSectionEditor(slot).get();

  // The grid fills the view: its corners are on screen, the top edge above the centre.
  const auto corner = Pixel(7.5, 7.5), centre = Pixel(0, 0);
  EXPECT_GT(corner[0], centre[0]);
  EXPECT_GT(corner[1], centre[1]) << "occlusal is up";
  EXPECT_LT(corner[0], w);
  EXPECT_LT(corner[1], h);
}

TEST_F(EditCrossSection, AClosedPolylineOnSnappedCrossingsBecomesTheSectionsOutline) {
  ASSERT_NE(editor, nullptr);
  const std::array<float, 3> snapped = editor->SnapToGrid(0.74, -0.26);
  EXPECT_EQ(snapped, (std::array<float, 3>{0.5f, -0.5f, 0.0f}));
  EXPECT_EQ(editor->SnapToGrid(0.25, -0.25)[0], 0.0f) << "the first of two equally near lines";

  DrawSquare();
  ASSERT_EQ(section->GetObjects().size(), 1u);
  const xVisual2DObject& piece = *section->GetObjects().front();
  ASSERT_NE(dynamic_cast<const xPolyLine2DLabel*>(&piece), nullptr);
  const std::vector<std::array<double, 2>> drawn{{0.5, -0.5}, {2, -0.5}, {2, 1.5}, {0.5, 1.5}, {0.5, -0.5}};
  ASSERT_EQ(piece.GetControlMesh()->GetNumberOfPoints(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Point(piece, i), drawn[std::size_t(i)]) << "exactly the crossing " << i;
  EXPECT_EQ(editor->GetPieceBeingDrawn(), nullptr);
  EXPECT_EQ(editor->GetActiveIndex(), -1);
  EXPECT_FALSE(editor->GetCursorActor()->GetVisibility());
  EXPECT_TRUE(Shown(piece.GetActor())) << "the handed piece stays in the view";

  EXPECT_TRUE(section->IsClosed());
  EXPECT_FALSE(editor->StartPolyline()) << "a closed section takes no more pieces";
  EXPECT_FALSE(editor->StartArc());
  // The lower jaw's drawing (x, y) is the outline's (y, x): four corners, counter-clockwise.
  vtkPoints* outline = section->GetOutlinePoints();
  ASSERT_EQ(outline->GetNumberOfPoints(), 4);
  const std::vector<std::array<double, 2>> expected{{-0.5, 0.5}, {-0.5, 2}, {1.5, 2}, {1.5, 0.5}};
  double area = 0;
  for (vtkIdType i = 0; i < 4; ++i) {
    double p[3], q[3];
    outline->GetPoint(i, p);
    outline->GetPoint((i + 1) % 4, q);
    area += 0.5 * (p[0] * q[1] - q[0] * p[1]);
    bool found = false;
    for (const auto& e : expected) found = found || (std::fabs(p[0] - e[0]) < 1e-6 && std::fabs(p[1] - e[1]) < 1e-6);
    EXPECT_TRUE(found) << p[0] << ", " << p[1];
  }
  EXPECT_NEAR(area, 1.5 * 2.0, 1e-5) << "counter-clockwise, 1.5 by 2 mm";
  float first[3];
  section->EvaluateOutline(0.0, first);
  EXPECT_NEAR(first[0], outline->GetPoint(0)[0], 1e-5);
  EXPECT_NEAR(first[1], outline->GetPoint(0)[1], 1e-5);

  // The bar takes the closed drawing at every control point.
  EXPECT_TRUE(tool->SetCrossSection(*section));
  for (const auto& s : record->GetBar()->GetCrossSections()) EXPECT_EQ(s->GetShape(), xParametricCrossSection::Custom);
}

TEST_F(EditCrossSection, AnArcContinuesTheContourAndItsPointsLieOnItsCircle) {
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->StartPolyline());
  Click(-2.1, 0.1);
  Click(1.9, -0.1);
  RightClick(1.0, 1.0);  // ends the polyline at its two placed points
  ASSERT_EQ(section->GetObjects().size(), 1u);
  EXPECT_FALSE(section->IsClosed());

  ASSERT_TRUE(editor->StartArc());
  const xVisual2DObject* arc = editor->GetPieceBeingDrawn();
  ASSERT_NE(dynamic_cast<const xArc2DLabel*>(arc), nullptr);
  EXPECT_EQ(Point(*arc, 0), (std::array<double, 2>{2, 0})) << "continues at the polyline's end";
  EXPECT_EQ(editor->GetActiveIndex(), 1);
  EXPECT_TRUE(editor->IsDragging());
  Click(-1.9, 0.2);  // the end, on the polyline's start
  Click(0.1, 2.2);   // the point the arc passes through
  ASSERT_EQ(section->GetObjects().size(), 2u);
  EXPECT_TRUE(section->IsClosed());

  // A half disc of radius 2: one point of the segment, 99 of the arc, each on the segment's line
  // or on the circle.  The lower jaw's turn, (x, y) -> (y, x), keeps distances to the origin and
  // puts the drawing's top at +x.
  vtkPoints* outline = section->GetOutlinePoints();
  ASSERT_EQ(outline->GetNumberOfPoints(), 1 + xArc2DLabel::kSamples - 1);
  int onCircle = 0;
  for (vtkIdType i = 0; i < outline->GetNumberOfPoints(); ++i) {
    double p[3];
    outline->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    if (std::fabs(r - 2.0) < 1e-5) {
      ++onCircle;
      EXPECT_GE(p[0], -1e-5) << "the arc bulges to the drawing's top";
    } else {
      EXPECT_NEAR(p[0], 0.0, 1e-6) << "else on the segment";
    }
  }
  EXPECT_GE(onCircle, 98);
  for (double u : {0.1, 0.3, 0.5, 0.7}) {
    float q[3];
    section->EvaluateOutline(u, q);
    EXPECT_TRUE(std::fabs(std::hypot(q[0], q[1]) - 2.0) < 0.02 || std::fabs(q[0]) < 0.02) << u;
  }
}

TEST_F(EditCrossSection, AnOpenDrawingIsRefusedAndShortPiecesAreDiscarded) {
  ASSERT_NE(editor, nullptr);
  // A right click just after the first click leaves one placed point: nothing is handed over.
  ASSERT_TRUE(editor->StartPolyline());
  Click(0, 0);
  EXPECT_EQ(editor->GetActiveIndex(), 1);
  RightClick(1, 1);
  EXPECT_TRUE(section->GetObjects().empty());
  EXPECT_EQ(editor->GetPieceBeingDrawn(), nullptr);

  // A second click on the same crossing places nothing.
  ASSERT_TRUE(editor->StartPolyline());
  Click(0, 0);
  Click(0.1, 0.1);
  EXPECT_EQ(editor->GetPieceBeingDrawn()->GetControlMesh()->GetNumberOfPoints(), 2);
  EXPECT_TRUE(section->GetObjects().empty()) << "two equal points are no closed polyline";
  Click(1, 0);
  Click(1, 1);
  RightClick(3, 3);
  ASSERT_EQ(section->GetObjects().size(), 1u);
  EXPECT_EQ(section->GetObjects().front()->GetControlMesh()->GetNumberOfPoints(), 3);
  EXPECT_FALSE(section->IsClosed());
  EXPECT_FALSE(tool->SetCrossSection(*section)) << "an open drawing is no bar section";
  for (const auto& s : record->GetBar()->GetCrossSections()) EXPECT_NE(s->GetShape(), xParametricCrossSection::Custom);

  // An arc ended before its end point is placed is dropped; ended while its third point follows
  // the mouse, it passes through the mouse's crossing.
  ASSERT_TRUE(editor->StartArc());
  RightClick(3, 3);
  EXPECT_EQ(section->GetObjects().size(), 1u);
  EXPECT_EQ(editor->GetPieceBeingDrawn(), nullptr);
  ASSERT_TRUE(editor->StartArc());
  Click(-1, 1);
  RightClick(0, 2);
  ASSERT_EQ(section->GetObjects().size(), 2u);
  EXPECT_EQ(Point(*section->GetObjects().back(), 2), (std::array<double, 2>{0, 2}));
  section->RemoveLastObject();

  // Input of another view changes nothing.
  ASSERT_TRUE(editor->StartPolyline());
  const auto p = Pixel(-1, -1);
  EXPECT_FALSE(editor->OnLeftButtonDown(p[0], p[1], 0, scene.view));
  EXPECT_FALSE(editor->OnMouseMove(p[0], p[1], p[0], p[1], 0, scene.view, nullptr));
  EXPECT_EQ(editor->GetPieceBeingDrawn()->GetControlMesh()->GetNumberOfPoints(), 2);
}

TEST_F(EditCrossSection, UndoPutsThePiecesBackAndRedoTakesThemAgain) {
  ASSERT_NE(editor, nullptr);
  xUndoManager* undo = scene.runtime.undo.get();
  int changes = 0;
  section->SetChangeCallback([&changes] { ++changes; });
  DrawSquare();
  ASSERT_EQ(section->GetObjects().size(), 1u);
  EXPECT_EQ(changes, 1) << "the finished piece tells the panel";
  EXPECT_EQ(undo->GetUndoText(), "Cross-Section Edit");

  editor->RemoveLastObject();
  EXPECT_TRUE(section->GetObjects().empty());
  EXPECT_EQ(section->GetOutlinePoints()->GetNumberOfPoints(), 0);
  ASSERT_TRUE(undo->Undo());
  ASSERT_EQ(section->GetObjects().size(), 1u);
  EXPECT_TRUE(section->IsClosed());
  EXPECT_EQ(section->GetOutlinePoints()->GetNumberOfPoints(), 4) << "the outline follows the restored pieces";
  EXPECT_EQ(Point(*section->GetObjects().front(), 2), (std::array<double, 2>{2, 1.5}));
  EXPECT_TRUE(Shown(section->GetObjects().front()->GetActor())) << "the restored piece is shown";
  ASSERT_TRUE(undo->Redo());
  EXPECT_TRUE(section->GetObjects().empty());
  ASSERT_TRUE(undo->Undo());

  // Undo while a piece is being drawn drops that piece with the change it undoes.
  editor->ClearSection();
  EXPECT_TRUE(section->GetObjects().empty());
  ASSERT_TRUE(editor->StartPolyline());
  Click(-3, -3);
  ASSERT_TRUE(undo->Undo());
  EXPECT_EQ(editor->GetPieceBeingDrawn(), nullptr);
  ASSERT_EQ(section->GetObjects().size(), 1u);
  ASSERT_TRUE(undo->Undo());
  EXPECT_TRUE(section->GetObjects().empty()) << "back before the square was drawn";
  EXPECT_TRUE(undo->CanRedo());
}

TEST_F(EditCrossSection, ANewPieceContinuesTheLastAndClosingTheEditorLeavesTheView) {
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->StartPolyline());
  Click(-1, -1);
  Click(1, -1);
  RightClick(0, 0);
  ASSERT_TRUE(editor->StartPolyline());
  EXPECT_EQ(Point(*editor->GetPieceBeingDrawn(), 0), (std::array<double, 2>{1, -1}));
  Click(1, 1);
  Click(-1, 1);
  Click(-1, -1);  // back on the contour's start: finished
  ASSERT_EQ(section->GetObjects().size(), 2u);
  EXPECT_TRUE(section->IsClosed());
  EXPECT_EQ(section->GetOutlinePoints()->GetNumberOfPoints(), 4);

  // Drawing an arc on: the cursor shows on the crossing under the pointer.
  editor->RemoveLastObject();
  ASSERT_TRUE(editor->StartArc());
  Click(-1, -1);
  const auto over = Pixel(0.1, -2.1);
  tool->OnMouseMove(over[0], over[1], over[0], over[1], 0, view, nullptr);
  EXPECT_TRUE(editor->GetCursorActor()->GetVisibility());
  const double* cursorAt = editor->GetCursorActor()->GetPositionCoordinate()->GetValue();
  const auto crossing = Pixel(0, -2);
  EXPECT_NEAR(cursorAt[0], crossing[0], 1.0);
  EXPECT_NEAR(cursorAt[1], crossing[1], 1.0);
  view->GetRenderWindow()->Render();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    frame->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath("cross_section_editor.png"));
  }
  tool->OnLeftButtonDown(over[0], over[1], 0, view);
  tool->OnLeftButtonUp(over[0], over[1], 0, view);
  ASSERT_EQ(section->GetObjects().size(), 2u);
  EXPECT_TRUE(section->IsClosed()) << "the arc closes the contour again";

  const vtkSmartPointer<vtkActor2D> grid = editor->GetGridActor();
  vtkActor2D* piece = section->GetObjects().back()->GetActor();
  ASSERT_TRUE(Shown(grid));
  ASSERT_TRUE(Shown(piece));
  tool->CloseCrossSectionEditor();
  EXPECT_EQ(tool->GetCrossSectionEditor(), nullptr);
  editor = nullptr;
  EXPECT_FALSE(Shown(grid));
  EXPECT_FALSE(Shown(piece)) << "the section's pieces leave the view with the editor";
  EXPECT_EQ(section->GetObjects().size(), 2u) << "the section stays the owner's";
}

TEST_F(EditCrossSection, ACraftedGridSizeAndSpacingGiveABoundedGrid) {
  ASSERT_NE(tool, nullptr);
  // A read project with GridSize 2^30 and a spacing that is not a number.
  const auto value = [](QDomDocument& doc, const char* name, const void* bytes, int size) {
    QDomElement e = doc.createElement(name);
    e.setAttribute("Size", "1");
    e.appendChild(doc.createTextNode(QByteArray(static_cast<const char*>(bytes), size).toBase64()));
    return e;
  };
  QDomDocument doc;
  QDomElement root = doc.createElement("ParametricCrossSection");
  doc.appendChild(root);
  const std::int32_t shape = 3, size = 1 << 30;
  const float spacing = std::nanf("");
  root.appendChild(value(doc, "Shape", &shape, 4));
  root.appendChild(value(doc, "GridSpacing", &spacing, 4));
  root.appendChild(value(doc, "GridSize", &size, 4));
  auto crafted = std::make_unique<xParametricCrossSection>();
  ASSERT_TRUE(crafted->ReadData(root, nullptr));
  ASSERT_EQ(crafted->GetGridSize(), size);
  xParametricCrossSection* craftedSlot = crafted.get();
  xEditCrossSectionWidget* bounded = tool->OpenCrossSectionEditor(craftedSlot).get();
  editor = nullptr;
  EXPECT_EQ(bounded->GetGridMesh()->GetNumberOfLines(), 2 * (xEditCrossSectionWidget::kMaxGridSize + 1));
  double b[6];
  bounded->GetGridMesh()->GetBounds(b);
  EXPECT_DOUBLE_EQ(b[1], 0.5 * xEditCrossSectionWidget::kMaxGridSize / 2) << "0.5 mm apart";
  EXPECT_EQ(bounded->SnapToGrid(0.7, -0.3), (std::array<float, 3>{0.5f, -0.5f, 0.0f}));
  tool->CloseCrossSectionEditor();
}
