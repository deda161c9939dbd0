// A project element of mesh labels as an independent XML parser sees it: python3's xml.etree
// lists every key with its Size, and the Base64 texts decode there to the bytes we read back.
#include "../MeshLabelFixtures.h"
#include "../MeshLabelProject.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstring>

// Saves one label's project element to a temporary file and has python3 print each key with its
// Size, then the decoded origin and the name. The same element is then read back through the
// project to compare the protection data, which python lists only by size.
TEST(MeshLabelXmlPeer, KeysAndBytesAsPythonReadsThem) {
  xMeshLabel label("crown", 2, 5, GridMesh(), false);
  label.ProtectBoundary(false);
  label.StoreRestorePoint();
  const double o[3] = {0.5, 1.5, -2};
  label.SetOrigin(o);
  MeshLabelProject project;
  project.Write(label);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("p.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(project.doc.toByteArray());
  // Closing flushes the buffered bytes, so that python, a separate process, finds the whole
  // document.
  file.close();

  // The format '<3d' takes exactly 24 bytes, three little-endian doubles; any other length raises,
  // and python then exits with a nonzero code.
  const QString script =
      "import sys, base64, struct, xml.etree.ElementTree as ET\n"
      "label = ET.parse(sys.argv[1]).getroot().find('MeshLabel')\n"
      "for e in label:\n"
      "    print(e.tag, e.get('Size'))\n"
      "print('origin', *struct.unpack('<3d', base64.b64decode(label.find('Origin').text)))\n"
      "print('name', label.find('Name').text)\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // Without trimming, the last newline would add an empty entry to the list.
  const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).trimmed().split('\n');
  // The order of the keys counts too, and None marks a key without a Size attribute.
  const QStringList expected = {"Type 1", "Id 1", "Name None", "Render 1", "Color 3", "Opacity 1", "Visible 1",
                                "Pickable 1", "Locked 1", "ComputeContacts 1", "RenderOverlay 1", "Maxilla 1",
                                "Pontic 1", "Transform None", "TransformInv None", "UndercutDir 3", "Retention 1",
                                "Mesh 1", "Representation 1", "Origin 3", "ProtectionMask 1", "RestoreMesh 1",
                                "RestoreProtection 25", "origin 0.5 1.5 -2.0", "name crown"};
  EXPECT_EQ(lines, expected);

  bool ok = false;
  auto read = project.Read(project.root.firstChildElement("MeshLabel"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetRestoreProtection(), label.GetRestoreProtection());
  EXPECT_EQ(read->GetProtectionMask(), label.GetProtectionMask());
}
