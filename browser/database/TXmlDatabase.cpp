/*
 * Keeps studies, series and images as three in-memory XML lists: Load reads them from a folder,
 * queries and edits work on them, and Save writes them back. The lists are tied together only by
 * study and series keys, so adding, deleting or counting in one leaves the other two as they are,
 * and the caller has to update each in turn. An edit reaches the disk only through Save, which
 * passes over a list whose loaded flag is off. The Find methods hand out handles to live rows,
 * while the List methods copy what they find.
 */
#include "TXmlDatabase.h"

#include "FileSystem.h"
#include "MessageSink.h"
#include "TXmlList.h"
#include "TXmlListFields.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QString kStudyKey = QStringLiteral("study_instance_UID");
const QString kSeriesKey = QStringLiteral("series_instance_UID");
const QString kImageFilename = QStringLiteral("image_filename");
const QString kImagesCount = QStringLiteral("images_count");
const QString kInstanceNumber = QStringLiteral("image_instance_number");
const QString kWildcard = QStringLiteral("*");

QString Tr(const char* text) { return QCoreApplication::translate("TXmlDatabase", text); }

// The application's wait cursor for as long as the object lives (when there is a screen at all).
class WaitCursor {
 public:
  // Without a GUI application the cast gives null and the cursor is left alone. The answer is
  // stored so that the destructor undoes exactly what was done here.
  WaitCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  // Override cursors form a stack, so a copy would restore one more than was set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_;
};

QString ListPath(const QString& folder, const QString& listName) {
  return folder + QLatin1Char('/') + listName + QStringLiteral(".xml");
}

// Missing attributes read as empty, as a DOM element answers.
QStringRef Value(const TXmlNode& row, const QString& name) { return row.Value(name); }

bool Matches(const TXmlNode& row, const QString& name, const QString& key) {
  return Value(row, name) == key;
}

// Only the key asked for can be a wildcard; a "*" stored in a row is compared as plain text.
bool MatchesOrWildcard(const TXmlNode& row, const QString& name, const QString& key) {
  return key == kWildcard || Matches(row, name, key);
}

// Visits the element rows of the list in order until `visit` returns false.
template <typename Visit>
void ForEachRow(const TXmlList& list, Visit visit) {
  // The pointer is null after the list was cleared and not read again, so every search on such a
  // list simply finds nothing.
  const TXmlNode* rowData = list.RowData();
  if (!rowData) return;
  for (const auto& node : rowData->children)
    if (node->kind == TXmlNode::Kind::Element && !visit(node)) return;
}

// Goes through a row handle, so the node in the list itself changes: "41" becomes "42", and a
// missing or non-numeric count becomes "1".
void RaiseCount(const std::shared_ptr<TXmlNode>& row) {
  TXmlRow(row).setAttribute(kImagesCount, QString::number(Value(*row, kImagesCount).toInt() + 1));
}

// New list files are owner-only: they hold patients' names.
bool OpenPrivately(QSaveFile& file) {
  // Decides whether the permissions below are set: a list that is already there is not narrowed to
  // its owner. For a new one this happens before the caller writes any content.
  const bool existed = QFileInfo::exists(file.fileName());
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!existed) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace

// Only the image list gets lookup names, which give it a hashed index for ImageExists; the other
// two are searched row by row. TXmlList builds the index only for exactly three names, and their
// order here fixes the order of the values in ImageExists.
TXmlDatabase::TXmlDatabase()
    : images_(std::make_unique<TXmlList>(QStringLiteral("xmlImagesList"),
                                         QStringList{kImageFilename, kSeriesKey, kStudyKey})),
      series_(std::make_unique<TXmlList>(QStringLiteral("xmlSeriesList"))),
      studies_(std::make_unique<TXmlList>(QStringLiteral("xmlStudiesList"))) {}

// Defined here because the header only declares TXmlList, and unique_ptr needs the complete type
// to delete it.
TXmlDatabase::~TXmlDatabase() = default;

bool TXmlDatabase::Load(const QString& folder) {
  const WaitCursor wait;
  lastError_.clear();
  // The order decides what a failure leaves behind. If the series list cannot be read, the images
  // are already loaded from this folder while series and studies are not, so a following Save
  // writes the image list alone.
  TXmlList* const order[] = {images_.get(), series_.get(), studies_.get()};
  for (size_t i = 0; i < 3; ++i) {
    TXmlList& list = *order[i];
    list.Clear();
    const QString path = ListPath(folder, list.TypeName());
    // The result is not needed: if the file could not be created, opening it below fails and
    // reports the reason. A file that was created is parsed like any other.
    if (!QFileInfo::exists(path)) CreateEmpty(folder, list.TypeName());
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
      error = file.errorString();
    } else if (list.Parse(file, error)) {
      // Must follow Parse, which clears the list and with it this flag.
      list.loaded = true;
      continue;
    }
    // The lists after this one keep what they held, but none of them belongs to this folder
    // now: Save must not write any of them over the stored files.
    for (size_t j = i + 1; j < 3; ++j) order[j]->loaded = false;
    lastError_ = Tr("The study database list %1 could not be read: %2\n\n"
                    "It was left as it is and will not be written over.")
                     .arg(QDir::toNativeSeparators(path), error);
    vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("KelmoOpen"), lastError_);
    return false;
  }
  return true;
}

bool TXmlDatabase::Save(const QString& folder) {
  lastError_.clear();
  for (TXmlList* list : {images_.get(), studies_.get(), series_.get()}) {
    // A list that is not loaded may be empty or belong to another folder; writing it would replace
    // good data.
    if (!list->loaded) continue;
    QSaveFile file(ListPath(folder, list->TypeName()));
    // The stored file is replaced only by commit, which is reached after the whole list was
    // serialized without error. Each file is atomic by itself, not the three together: when the
    // studies fail, the new image list is already in place.
    if (!OpenPrivately(file) || !list->Serialize(file) || !file.commit()) {
      lastError_ = Tr("The study database list %1 could not be saved: %2\n\n"
                      "The stored list was kept; the latest changes are not in it.")
                       .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
      file.cancelWriting();
      vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("KelmoOpen"), lastError_);
      return false;
    }
  }
  return true;
}

bool TXmlDatabase::CreateEmpty(const QString& folder, const QString& listName) {
  CreatePrivateFolder(folder);
  QSaveFile file(ListPath(folder, listName));
  bool written = OpenPrivately(file);
  if (written) {
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    // The declarations go out in the order given; WIDTH and SUBTYPE appear only where the
    // declaration has them.
    for (const TXmlFieldDeclaration& field : ListFieldDeclarations(listName)) {
      xml.writeEmptyElement(QStringLiteral("FIELD"));
      xml.writeAttribute(QStringLiteral("attrname"), QLatin1String(field.attrname));
      xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(field.fieldtype));
      if (field.width) xml.writeAttribute(QStringLiteral("WIDTH"), QLatin1String(field.width));
      if (field.subtype)
        xml.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(field.subtype));
    }
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    // The empty ROWDATA is what later rows are attached to; without it AppendRow refuses the list.
    xml.writeEmptyElement(QStringLiteral("ROWDATA"));
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer's error state is tested before commit, so a document cut short by a write error
    // does not replace the old file.
    written = !xml.hasError() && file.commit();
  }
  if (!written) {
    // The old list, if any, is still in place: the new one replaces it only when complete.
    vl::ShowOkMessage(vl::MessageKind::Critical, QStringLiteral("KelmoOpen"),
                      Tr("Database failure!\n"));
  }
  return written;
}

bool TXmlDatabase::IsLoaded(const QString& listName) const {
  for (const TXmlList* list : {images_.get(), series_.get(), studies_.get()})
    if (list->TypeName() == listName) return list->loaded;
  return false;
}

void TXmlDatabase::AddStudyRow(const TXmlRowValues& values) { AppendRow(*studies_, values); }
void TXmlDatabase::AddSeriesRow(const TXmlRowValues& values) { AppendRow(*series_, values); }
void TXmlDatabase::AddImageRow(const TXmlRowValues& values) { AppendRow(*images_, values); }

void TXmlDatabase::AppendRow(TXmlList& list, const TXmlRowValues& values) {
  // TXmlList::AppendRow uses its ROWDATA pointer without a test, so a list that was never loaded
  // has to be stopped here.
  if (!list.RowData()) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Database failure"),
                      Tr("Failed to insert a new element in the XML tree!"));
    return;
  }
  auto row = std::make_shared<TXmlNode>();
  row->name = QStringLiteral("ROW");
  int total = 0;
  // The node keeps all its values in one string, so the total length is reserved once. For values
  // of 10, 3 and 5 characters that is 18, and the appends below need no further allocation.
  for (const auto& pair : values) total += pair.second.size();
  row->values.reserve(total);
  for (const auto& pair : values) row->SetAttribute(pair.first, QStringRef(&pair.second));
  // The row has to be complete by now: where the list has an index, it hashes the row's key values
  // on entry. An image added this way is found by ImageExists at once.
  list.AppendRow(std::move(row));
}

bool TXmlDatabase::StudyExists(const QString& studyKey) const {
  return !FindStudyRow(studyKey).isNull();
}

bool TXmlDatabase::SeriesExists(const QString& studyKey, const QString& seriesKey) const {
  return !FindSeriesRow(studyKey, seriesKey).isNull();
}

bool TXmlDatabase::ImageExists(const QString& studyKey, const QString& seriesKey,
                               const QString& imageFilename) const {
  // Same order as the lookup names in the constructor. The hash only picks candidates; the three
  // texts are then compared in full.
  const QString values[3] = {imageFilename, seriesKey, studyKey};
  return images_->HasRowWith(values);
}

// The handle shares the node with the list, so nothing is copied. The comparison is exact, so "*"
// finds only a row whose key is that very text.
TXmlRow TXmlDatabase::FindStudyRow(const QString& studyKey) const {
  TXmlRow found;
  ForEachRow(*studies_, [&](const std::shared_ptr<TXmlNode>& row) {
    if (!Matches(*row, kStudyKey, studyKey)) return true;
    found = TXmlRow(row);
    return false;
  });
  return found;
}

TXmlRow TXmlDatabase::FindSeriesRow(const QString& studyKey, const QString& seriesKey) const {
  TXmlRow found;
  ForEachRow(*series_, [&](const std::shared_ptr<TXmlNode>& row) {
    // Both keys have to match, so an equal series key under another study is passed over.
    if (!Matches(*row, kStudyKey, studyKey) || !Matches(*row, kSeriesKey, seriesKey)) return true;
    found = TXmlRow(row);
    return false;
  });
  return found;
}

void TXmlDatabase::ListStudies(const QString& studyKey, QList<StudyRecord>& records,
                               bool firstOnly) const {
  const TXmlNode* rowData = studies_->RowData();
  if (!rowData) return;
  for (const auto& row : rowData->children) {
    if (row->kind == TXmlNode::Kind::Element && MatchesOrWildcard(*row, kStudyKey, studyKey)) {
      StudyRecord record;
      for (int i = 0; i < row->attributes.size(); ++i)
        record.setValue(row->attributes[i].name, row->ValueAt(i).toString());
      records.append(record);
    }
    // Stands outside the match test: if the first row has another key, the result is no record
    // rather than a later match.
    if (firstOnly) return;
  }
}

void TXmlDatabase::ListSeries(const QString& studyKey, const QString& seriesKey,
                              QList<SeriesRecord>& records) const {
  ForEachRow(*series_, [&](const std::shared_ptr<TXmlNode>& row) {
    if (MatchesOrWildcard(*row, kStudyKey, studyKey) &&
        MatchesOrWildcard(*row, kSeriesKey, seriesKey)) {
      SeriesRecord record;
      for (int i = 0; i < row->attributes.size(); ++i)
        record.setValue(row->attributes[i].name, row->ValueAt(i).toString());
      records.append(record);
    }
    return true;
  });
}

void TXmlDatabase::ListImageFiles(const QString& studyKey, const QString& seriesKey,
                                  QStringList& files, const QString& prefix) const {
  // Each entry starts with the instance number as 12 characters of zero-padded decimal text, so
  // one text sort orders by number and then by path; the number is cut off afterwards.
  constexpr int kKeyLength = 14;
  ForEachRow(*images_, [&](const std::shared_ptr<TXmlNode>& row) {
    if (MatchesOrWildcard(*row, kStudyKey, studyKey) &&
        MatchesOrWildcard(*row, kSeriesKey, seriesKey)) {
      // A missing or non-numeric instance number counts as 0 and sorts to the front. With padding,
      // 7 becomes "000000000007" and comes before "000000000012"; as bare text "12" would come
      // before "7".
      const int number = Value(*row, kInstanceNumber).toInt();
      files.append(QString::number(number).rightJustified(12, QLatin1Char('0')) +
                   QStringLiteral("__") + prefix + Value(*row, kImageFilename));
    }
    return true;
  });
  std::sort(files.begin(), files.end());
  // Cuts 12 digits and the two underscores from every entry of the list, including any that were
  // there before the call, which is why it has to start empty.
  for (QString& file : files) file.remove(0, kKeyLength);
}

void TXmlDatabase::DeleteStudy(const QString& studyKey) {
  // Removes the study's own row only. Its series and images go through DeleteSeries and
  // DeleteImages, each with "*" as the series key.
  studies_->RemoveRows([&](const TXmlNode& row) { return Matches(row, kStudyKey, studyKey); });
}

void TXmlDatabase::DeleteSeries(const QString& studyKey, const QString& seriesKey) {
  series_->RemoveRows([&](const TXmlNode& row) {
    return Matches(row, kStudyKey, studyKey) && MatchesOrWildcard(row, kSeriesKey, seriesKey);
  });
}

void TXmlDatabase::DeleteImages(const QString& studyKey, const QString& seriesKey) {
  // Stored image counts are not lowered here, nor are any image files touched.
  images_->RemoveRows([&](const TXmlNode& row) {
    return Matches(row, kStudyKey, studyKey) && MatchesOrWildcard(row, kSeriesKey, seriesKey);
  });
}

// Appending an image row does not count it, so this is called separately for each new image. The
// visit goes on after a match, so duplicate rows of one study stay equal in their increments.
void TXmlDatabase::UpdateStudyImageCount(const QString& studyKey) {
  ForEachRow(*studies_, [&](const std::shared_ptr<TXmlNode>& row) {
    if (Matches(*row, kStudyKey, studyKey)) RaiseCount(row);
    return true;
  });
}

void TXmlDatabase::UpdateSeriesImageCount(const QString& studyKey, const QString& seriesKey) {
  ForEachRow(*series_, [&](const std::shared_ptr<TXmlNode>& row) {
    if (Matches(*row, kStudyKey, studyKey) && Matches(*row, kSeriesKey, seriesKey))
      RaiseCount(row);
    return true;
  });
}

// The row handles already write into the list; there is nothing further to do.
void TXmlDatabase::SetStudyValue(const QString&, const TXmlRow&) {}
void TXmlDatabase::SetSeriesValue(const QString&, const QString&, const TXmlRow&) {}
