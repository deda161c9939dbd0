#include "TXmlDatabase.h"

#include "TXmlList.h"

TXmlDatabase::TXmlDatabase()
    : images_(std::make_unique<TXmlList>(QStringLiteral("xmlImagesList"))),
      series_(std::make_unique<TXmlList>(QStringLiteral("xmlSeriesList"))),
      studies_(std::make_unique<TXmlList>(QStringLiteral("xmlStudiesList"))) {}

TXmlDatabase::~TXmlDatabase() = default;

bool TXmlDatabase::Load(const QString&) { return false; }
bool TXmlDatabase::Save(const QString&) { return false; }
bool TXmlDatabase::CreateEmpty(const QString&, const QString&) { return false; }
bool TXmlDatabase::IsLoaded(const QString&) const { return false; }
void TXmlDatabase::AddStudyRow(const TXmlRowValues& values) { AppendRow(*studies_, values); }
void TXmlDatabase::AddSeriesRow(const TXmlRowValues& values) { AppendRow(*series_, values); }
void TXmlDatabase::AddImageRow(const TXmlRowValues& values) { AppendRow(*images_, values); }
bool TXmlDatabase::StudyExists(const QString&) const { return false; }
bool TXmlDatabase::SeriesExists(const QString&, const QString&) const { return false; }
bool TXmlDatabase::ImageExists(const QString&, const QString&, const QString&) const {
  return false;
}
TXmlRow TXmlDatabase::FindStudyRow(const QString&) const { return {}; }
TXmlRow TXmlDatabase::FindSeriesRow(const QString&, const QString&) const { return {}; }
void TXmlDatabase::ListStudies(const QString&, QList<StudyRecord>&, bool) const {}
void TXmlDatabase::ListSeries(const QString&, const QString&, QList<SeriesRecord>&) const {}
void TXmlDatabase::ListImageFiles(const QString&, const QString&, QStringList&,
                                  const QString&) const {}
void TXmlDatabase::DeleteStudy(const QString&) {}
void TXmlDatabase::DeleteSeries(const QString&, const QString&) {}
void TXmlDatabase::DeleteImages(const QString&, const QString&) {}
void TXmlDatabase::UpdateStudyImageCount(const QString&) {}
void TXmlDatabase::UpdateSeriesImageCount(const QString&, const QString&) {}
void TXmlDatabase::SetStudyValue(const QString&, const TXmlRow&) {}
void TXmlDatabase::SetSeriesValue(const QString&, const QString&, const TXmlRow&) {}
void TXmlDatabase::AppendRow(TXmlList&, const TXmlRowValues&) {}
