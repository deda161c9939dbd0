// A bar attachment's record read by python's own XML, Base64 and struct readers, read back with
// its values, its part and its placement; elements holding another number of values than their
// members fail the read.  The placement onto a bar's axis is judged by Eigen's frame, for the
// fallbacks of a zero axis and one along y too.

#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xBarAttachment.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <memory>

namespace {

// Makes a part whose stored values would reveal a read that did nothing: AlignWithAxis is false
// where a fresh record holds true, and Axis is 1 0 0 where a fresh one holds zeros.
std::unique_ptr<xBarAttachment> Box() {
  vtkNew<vtkCubeSource> cube;
  // Sides of 2, 3 and 4 around (5, 0.5, 9), so swapped axes or a mesh left uncentred show in the
  // bounds.
  cube->SetBounds(4, 6, -1, 2, 7, 11);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  auto a = std::make_unique<xBarAttachment>();
  a->SetMesh(triangles->GetOutput());
  a->Subtract = true;
  a->AlignWithAxis = false;
  a->Axis = {{1.f, 0.f, 0.f}};
  vtkNew<vtkTransform> place;
  const double at[3] = {3, 4, 5};
  // The placement direction differs from the stored Axis on purpose: a reader that rebuilt the
  // placement from Axis instead of the label's matrix would give other world bounds.
  xBarAttachment::PlacementTransform({{0.f, 0.6f, 0.8f}}, at, place);
  a->GetMeshLabel()->SetTransform(place->GetMatrix());
  return a;
}

// Replaces the text and "Size" of the first element with this tag and passes the data on
// unchanged. The element must already have a text child, since setNodeValue on a null node does
// nothing.
SavedRecord Edited(const SavedRecord& saved, const char* tag, const QString& text, const QString& size) {
  QDomDocument doc;
  doc.setContent(saved.xml);
  QDomElement e = doc.elementsByTagName(tag).at(0).toElement();
  e.firstChild().setNodeValue(text);
  e.setAttribute("Size", size);
  return {doc.toByteArray(), saved.data};
}

}  // namespace

TEST(BarAttachmentRecord, WritesWhatPythonReadsAndReadsItBack) {
  vltest::App();
  QTemporaryDir dir;
  std::unique_ptr<xBarAttachment> a = Box();
  // The caller's mesh stays where it was; the label's is centred on its box.
  double b[6];
  a->GetMeshLabel()->GetMesh()->GetBounds(b);
  EXPECT_DOUBLE_EQ(b[0] + b[1], 0.0);
  EXPECT_DOUBLE_EQ(b[5] - b[4], 4.0);
  const SavedRecord saved = SaveRecord(*a, dir.path());

  QFile file(dir.path() + "/attachment.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  // The unpack format takes exactly 12 bytes, so an Axis of another length raises an error in the
  // script and its line is not printed.
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(r.tag, ' '.join(c.tag for c in r))\n"
      "x = r.find('Axis')\n"
      "print(x.get('Size'), len(x.text.strip()), len(base64.b64decode(x.text)), '%g %g %g' % struct.unpack('<3f', base64.b64decode(x.text)))\n"
      "print(' '.join('%s:%s:%d' % (t, r.find(t).get('Size'), base64.b64decode(r.find(t).text)[0]) for t in ('AlignWithAxis', 'Subtract')))\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  // Must stop the test, as the lines are indexed below. A script that fails early prints fewer
  // lines, and its error text is shown instead.
  ASSERT_EQ(lines.size(), 3) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0], "BarAttachment AlignWithAxis Subtract Axis MeshLabel");
  // "Size" counts values, not bytes: 3 floats are 12 bytes, which Base64 turns into 16 characters.
  EXPECT_EQ(lines[1], "3 16 12 1 0 0");
  EXPECT_EQ(lines[2], "AlignWithAxis:1:0 Subtract:1:1");

  xBarAttachment back;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), back));
  EXPECT_TRUE(back.Subtract);
  EXPECT_FALSE(back.AlignWithAxis);
  // Exact comparison holds because the floats travel as raw bytes, not as decimal text.
  EXPECT_EQ(back.Axis, a->Axis);
  ASSERT_NE(back.GetMeshLabel(), nullptr);
  EXPECT_EQ(back.GetMeshLabel()->GetKind(), xBarAttachment::kKind);
  // Six faces of two triangles each.
  EXPECT_EQ(back.GetMeshLabel()->GetNumberOfCells(), 12);
  vtkNew<vtkPolyData> written, read;
  a->GetWorldMesh(written);
  back.GetWorldMesh(read);
  double wb[6], rb[6];
  written->GetBounds(wb);
  read->GetBounds(rb);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(rb[k], wb[k], 1e-5);

  // Without "AlignWithAxis" the default stands.
  QDomDocument doc;
  // The saved record holds false here, so a true after the removal can only be the default.
  doc.setContent(saved.xml);
  QDomElement align = doc.elementsByTagName("AlignWithAxis").at(0).toElement();
  align.parentNode().removeChild(align);
  xBarAttachment defaults;
  ASSERT_TRUE(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), defaults));
  EXPECT_TRUE(defaults.AlignWithAxis);
  EXPECT_TRUE(defaults.Subtract);
}

TEST(BarAttachmentRecord, FieldsOfAnotherSizeFailTheRead) {
  vltest::App();
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(*Box(), dir.path());
  // One buffer serves both lengths: 16 bytes are four floats, 8 bytes are two. The cases cover a
  // wrong "Size", a right "Size" over too much or too little data, and an empty text.
  const float four[4] = {1, 2, 3, 4};
  const QString oversized = QByteArray(reinterpret_cast<const char*>(four), 16).toBase64();
  const QString shortAxis = QByteArray(reinterpret_cast<const char*>(four), 8).toBase64();
  struct Case {
    const char* tag;
    QString text, size;
  } cases[] = {
      {"Axis", oversized, "4"},
      {"Axis", oversized, "3"},
      {"Axis", shortAxis, "3"},
      {"Subtract", QByteArray("\x01\x01\x01\x01", 4).toBase64(), "4"},
      {"AlignWithAxis", QString(), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.text.toStdString());
    xBarAttachment read;
    EXPECT_FALSE(LoadRecord(Edited(saved, c.tag, c.text, c.size), dir.path(), read));
    // In the Axis cases not even the leading values 1, 2, 3 may be copied. In the flag cases the
    // file's Axis is still a valid 1 0 0, yet it must not arrive either.
    EXPECT_EQ(read.Axis, (std::array<float, 3>{{0.f, 0.f, 0.f}})) << "nothing past the member is written";
  }
}

TEST(BarAttachmentRecord, PlacementTurnsZOntoTheAxisAndYTowardsWorldY) {
  const double at[3] = {1.5, -2.0, 7.25};
  struct Case {
    std::array<float, 3> axis;
    Eigen::Vector3d z, reference;
  } cases[] = {
      {{{0.f, 0.f, 1.f}}, {0, 0, 1}, {0, 1, 0}},
      {{{0.f, 0.f, -2.f}}, {0, 0, -1}, {0, 1, 0}},
      {{{1.f, 0.f, 0.f}}, {1, 0, 0}, {0, 1, 0}},
      {{{0.3f, -0.5f, 0.8f}}, Eigen::Vector3d(0.3, -0.5, 0.8).normalized(), {0, 1, 0}},
      // The faults' fallbacks: a zero axis is +z, one along y takes x as its reference.
      {{{0.f, 0.f, 0.f}}, {0, 0, 1}, {0, 1, 0}},
      {{{0.f, 1.f, 0.f}}, {0, 1, 0}, {1, 0, 0}},
      {{{0.f, -3.f, 0.f}}, {0, -1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z.transpose());
    vtkNew<vtkTransform> t;
    xBarAttachment::PlacementTransform(c.axis, at, t);
    const vtkMatrix4x4* m = t->GetMatrix();
    Eigen::Matrix3d r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r(i, j) = m->GetElement(i, j);
    const Eigen::Vector3d z = c.z.normalized();
    // Takes from the reference its part along z and normalizes the rest. For the axis (0.3, -0.5,
    // 0.8), z is about (0.303, -0.505, 0.808) and y becomes about (0.177, 0.863, 0.473). With z
    // along y nothing would be left to normalize, hence x as the reference there.
    const Eigen::Vector3d y = (c.reference - c.reference.dot(z) * z).normalized();
    Eigen::Matrix3d expected;
    // The order y cross z keeps the frame right-handed: z = (1, 0, 0) and y = (0, 1, 0) give x =
    // (0, 0, -1).
    expected.col(0) = y.cross(z);
    expected.col(1) = y;
    expected.col(2) = z;
    EXPECT_TRUE(r.allFinite());
    // Looser than the determinant's tolerance because the axis is given in floats and the expected
    // frame in doubles.
    EXPECT_LT((r - expected).norm(), 1e-6) << r;
    EXPECT_NEAR(r.determinant(), 1.0, 1e-9);
    // The last column is the point itself, so the part's local origin lands on it whatever the
    // rotation.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->GetElement(i, 3), at[i], 1e-12);
  }
}
