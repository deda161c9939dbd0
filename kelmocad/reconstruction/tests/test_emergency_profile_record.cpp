// The emergence profile's record and boundary: a profile written and read back keeps its shapes,
// curves, object id and tube; values of the wrong width, offsets past the data and a tube that
// lacks a ring fail the read; an older record's surface without a tube survives a save; the
// boundary export lists the top curve, closed, as the crown bottom's description carries it.

#include "RecordProjectIO.h"
#include "xCrownBottom.h"
#include "xEmergencyProfile.h"
#include "xProjectElements.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

vtkSmartPointer<vtkPoints> Ellipse(int count, double a, double b, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < count; ++i) {
    const double t = 2 * vtkMath::Pi() * i / count;
    points->InsertNextPoint(a * std::cos(t), b * std::sin(t), z);
  }
  return points;
}

std::shared_ptr<xEmergencyProfile> Built() {
  const float up[3] = {0, 0, 1};
  return std::make_shared<xEmergencyProfile>(Ellipse(12, 3.0, 2.5, 0.0), Ellipse(30, 2.0, 1.6, 2.0), up);
}

void ExpectSamePoints(vtkPoints* a, vtkPoints* b, const char* what) {
  ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints()) << what;
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(i, q);
    ASSERT_EQ(vtkMath::Distance2BetweenPoints(p, q), 0.0) << what << " point " << i;
  }
}

QString Base64Of(const void* bytes, int size) {
  return QString::fromLatin1(QByteArray(static_cast<const char*>(bytes), size).toBase64());
}

void SetText(QDomElement element, const QString& text) {
  while (element.hasChildNodes()) element.removeChild(element.firstChild());
  element.appendChild(element.ownerDocument().createTextNode(text));
}

}  // namespace

TEST(EmergencyProfileRecord, WriteThenReadRestoresShapesCurvesIdAndTube) {
  auto profile = Built();
  profile->SetShapes(1.5f, -0.5f);
  profile->SetCreatedId(9);
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(*profile, dir.path());

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement("EmergencyProfile");
  QStringList keys;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    keys << child.tagName();
  EXPECT_EQ(keys, QStringList({"TopShape", "BottomShape", "BottomPoints", "TopPoints", "CreatedId", "SplineConnect"}));

  xEmergencyProfile loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetTopShape(), 1.5f);
  EXPECT_EQ(loaded.GetBottomShape(), -0.5f);
  EXPECT_EQ(loaded.GetCreatedId(), 9);
  ExpectSamePoints(loaded.GetBottomPoints(), profile->GetBottomPoints(), "bottom curve");
  ExpectSamePoints(loaded.GetTopPoints(), profile->GetTopPoints(), "top curve");
  ASSERT_NE(loaded.GetSplineConnect(), nullptr);
  EXPECT_EQ(loaded.GetSplineConnect()->GetStartShapeFactor(), 1.5f) << "the tube's own factors";
  EXPECT_EQ(loaded.GetSplineConnect()->GetEndShapeFactor(), -0.5f);
  ExpectSamePoints(loaded.GetProfileMesh()->GetPoints(), profile->GetProfileMesh()->GetPoints(), "surface as read");
  EXPECT_EQ(loaded.GetProfileMesh()->GetNumberOfPolys(), profile->GetProfileMesh()->GetNumberOfPolys());
}

TEST(EmergencyProfileRecord, DamagedValuesAndTubesFailTheReadAWrapperDoesNot) {
  auto profile = Built();
  profile->SetCreatedId(4);
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(*profile, dir.path());
  const std::int64_t past = saved.data.size() + 1000;
  const std::int32_t one = 1;
  struct Case {
    const char* name;
    std::function<void(QDomElement)> damage;
    bool ok;
  };
  const Case cases[] = {
      {"as written", [](QDomElement) {}, true},
      {"short shape", [](QDomElement e) { SetText(e.firstChildElement("TopShape"), "AAA="); }, false},
      {"long id", [](QDomElement e) { SetText(e.firstChildElement("CreatedId"), "AAAAAAAAAAA="); }, false},
      {"short offset", [&](QDomElement e) { SetText(e.firstChildElement("BottomPoints"), Base64Of(&one, 4)); }, false},
      {"offset past the data", [&](QDomElement e) { SetText(e.firstChildElement("TopPoints"), Base64Of(&past, 8)); },
       false},
      {"tube without its contour",
       [](QDomElement e) {
         QDomElement contours = e.firstChildElement("SplineConnect").firstChildElement("ControlContoursPts");
         contours.removeChild(contours.firstChildElement());
       },
       false},
      {"keys inside a wrapper",
       [](QDomElement e) {
         QDomElement wrapper = e.ownerDocument().createElement("Wrapper");
         while (!e.firstChildElement().isNull()) wrapper.appendChild(e.firstChildElement());
         e.appendChild(wrapper);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saved.xml));
    c.damage(doc.documentElement().firstChildElement("EmergencyProfile"));
    xEmergencyProfile loaded;
    EXPECT_EQ(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), loaded), c.ok);
    if (c.ok) {
      EXPECT_EQ(loaded.GetCreatedId(), 4);
      EXPECT_NE(loaded.GetSplineConnect(), nullptr);
    }
  }
}

TEST(EmergencyProfileRecord, AnOlderSurfaceWithoutTubeIsKeptAndWrittenBack) {
  QTemporaryDir dir;
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  SavedRecord older;
  {
    xSaveProject project(dir.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Reconstructions");
    doc.appendChild(root);
    QDomElement element = doc.createElement("EmergencyProfile");
    root.appendChild(element);
    const std::int32_t id = 6;
    xSerialize::WriteArray32(doc, element, "CreatedId", &id, 1);
    WritePolyDataElement(doc, element, "ProfileMesh", sphere->GetOutput(), &project);
    older = {doc.toByteArray(), project.GetData()};
  }
  xEmergencyProfile loaded;
  ASSERT_TRUE(LoadRecord(older, dir.path(), loaded));
  EXPECT_EQ(loaded.GetSplineConnect(), nullptr);
  EXPECT_EQ(loaded.GetProfileMesh()->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());
  loaded.SetShapes(1.0f, 2.0f);
  EXPECT_EQ(loaded.GetTopShape(), 1.0f) << "without a tube the values are only stored";
  EXPECT_EQ(loaded.GetProfileMesh()->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());

  const SavedRecord again = SaveRecord(loaded, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(again.xml));
  const QDomElement element = doc.documentElement().firstChildElement("EmergencyProfile");
  EXPECT_FALSE(element.firstChildElement("ProfileMesh").isNull()) << "the surface is not lost on the next save";
  EXPECT_TRUE(element.firstChildElement("SplineConnect").isNull());
  xEmergencyProfile reread;
  ASSERT_TRUE(LoadRecord(again, dir.path(), reread));
  EXPECT_EQ(reread.GetProfileMesh()->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());
}

TEST(EmergencyProfileRecord, TheBoundaryListsTheClosedTopCurveAndTheCrownBottomExportsIt) {
  auto profile = Built();
  vtkPoints* top = profile->GetTopPoints();
  ASSERT_EQ(top->GetNumberOfPoints(), 13);
  QDomDocument doc;
  QDomElement tooth = doc.createElement("Tooth");
  doc.appendChild(tooth);
  EXPECT_EQ(profile->WriteBoundary(doc, tooth), tooth);
  const QDomElement boundary = tooth.firstChildElement("EmergenceProfileBoundary");
  ASSERT_FALSE(boundary.isNull());
  const QDomNodeList vecs = boundary.elementsByTagName("Vec3");
  ASSERT_EQ(vecs.count(), 13);
  const char* axes[3] = {"x", "y", "z"};
  for (int i = 0; i < vecs.count(); ++i) {
    double p[3];
    top->GetPoint(i, p);
    QDomElement child = vecs.at(i).toElement().firstChildElement();
    for (int k = 0; k < 3; ++k, child = child.nextSiblingElement()) {
      ASSERT_EQ(child.tagName(), axes[k]);
      EXPECT_EQ(child.text(), QString::number(static_cast<double>(static_cast<float>(p[k])), 'g', 6)) << i;
    }
  }
  EXPECT_EQ(vecs.at(0).toElement().text(), vecs.at(12).toElement().text()) << "the last repeats the first";

  xCrownBottom bottom;
  QDomElement described = doc.createElement("Tooth");
  bottom.WriteToothDescription(doc, described);
  EXPECT_TRUE(described.firstChildElement("EmergenceProfileBoundary").isNull()) << "no profile, no boundary";
  bottom.SetEmergencyProfile(profile);
  bottom.WriteToothDescription(doc, described);
  EXPECT_EQ(described.firstChildElement("EmergenceProfileBoundary").elementsByTagName("Vec3").count(), 13);
}
