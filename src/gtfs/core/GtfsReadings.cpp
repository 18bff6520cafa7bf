/*
 * Fills in how a trip's stop names and headsign are read in kana, from the feed's translations
 * table. addReadings tells the table's layout by its header, and the reader for that layout
 * gathers the kana rows into a Readings. pick then chooses for each name, and a headsign left
 * without a reading takes that of a stop with the same name.
 */
#include "gtfs/core/GtfsReadings.h"

#include "gtfs/core/GtfsCsv.h"
#include "platform/core/Kana.h"
#include "platform/core/ShiftJis.h"

#include <QHash>
#include <algorithm>

namespace q58::gtfs {
namespace {

// Letter case is ignored for A to Z only: "ja-Hrkt" and "JA-HRKT" match, "ja" does not. The sizes
// are compared first because std::equal would read past the end of kHrkt for a longer tag.
bool isKanaReading(std::string_view language)
{
    constexpr std::string_view kHrkt = "ja-hrkt";
    return language.size() == kHrkt.size() &&
           std::equal(language.begin(), language.end(), kHrkt.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// What a trip's names read as: by the record they belong to, and by the text
// itself (field_value in the current layout, trans_id in the older one).
struct Readings
{
    QHash<QByteArray, QString> stopById;
    QHash<QByteArray, QString> tripById;
    QHash<QString, QString> stopByName;
    QHash<QString, QString> headsignByText;
};

std::optional<FeedError> readCurrentLayout(CsvTable& table, Readings& r)
{
    const auto columns = translationColumns(table);
    if (const auto* e = std::get_if<FeedError>(&columns)) return *e;
    // The names bind by position, so their order must follow the members of TranslationColumns.
    const auto [cTable, cField, cLanguage, cText, cRecord, cValue] = std::get<TranslationColumns>(columns);
    while (table.next()) {
        if (!isKanaReading(table.field(cLanguage))) continue;
        const bool stop = table.field(cTable) == "stops" && table.field(cField) == "stop_name";
        const bool headsign = table.field(cTable) == "trips" && table.field(cField) == "trip_headsign";
        if (!stop && !headsign) continue;
        FeedError error;
        const auto text = table.text(cText, error);
        if (!text) return error;
        // A row naming a record serves that record only; its field_value is not looked at. If
        // several rows give the same key, the last one stands.
        if (!table.field(cRecord).empty()) {
            (stop ? r.stopById : r.tripById).insert(bytesOf(table.field(cRecord)), *text);
            continue;
        }
        const auto value = table.text(cValue, error);
        if (!value) return error;
        if (!value->isEmpty()) (stop ? r.stopByName : r.headsignByText).insert(*value, *text);
    }
    if (table.error()) return table.error();
    return std::nullopt;
}

std::optional<FeedError> readOlderLayout(CsvTable& table, Readings& r)
{
    if (auto e = table.require({"trans_id", "lang", "translation"})) return e;
    const int cKey = table.column("trans_id");
    const int cLanguage = table.column("lang");
    const int cText = table.column("translation");
    while (table.next()) {
        if (!isKanaReading(table.field(cLanguage))) continue;
        FeedError error;
        const auto key = table.text(cKey, error);
        if (!key) return error;
        const auto text = table.text(cText, error);
        if (!text) return error;
        // This layout does not say which field a text belongs to, so each reading is kept for stop
        // names and for headsigns.
        r.stopByName.insert(*key, *text);
        r.headsignByText.insert(*key, *text);
    }
    if (table.error()) return table.error();
    return std::nullopt;
}

// The record's own reading wins over one given for its text.
template <typename IdHash, typename TextHash>
QString pick(const IdHash& byId, const QByteArray& id, const TextHash& byText, const QString& text)
{
    // value() gives an empty string for an unknown id, and a reading of spaces counts as none, so
    // both fall through to the text.
    QString reading = byId.value(id);
    if (reading.trimmed().isEmpty()) reading = byText.value(text);
    reading = kana::toKatakana(reading.trimmed());
    // A reading that cannot be written in Shift JIS is dropped, leaving none. That holds for the
    // record's own too: the one for its text is not tried then.
    if (reading.isEmpty() || !sjis::encode(reading)) return {};
    return reading;
}

} // namespace

std::optional<FeedError> addReadings(const QByteArray& translations, Trip& trip)
{
    CsvTable table(QStringLiteral("translations.txt"), translations);
    return addReadings(table, trip);
}

std::optional<FeedError> addReadings(CsvTable& table, Trip& trip)
{
    // Must come first, as column() answers from the header this reads.
    if (auto e = table.readHeader()) return e;
    Readings r;
    std::optional<FeedError> e;
    if (table.column("table_name") >= 0)
        e = readCurrentLayout(table, r);
    else if (table.column("trans_id") >= 0)
        e = readOlderLayout(table, r);
    else
        e = FeedError{QStringLiteral("translations.txt"), 1, 0, QString(),
                      QStringLiteral("neither the columns table_name, field_name, language, translation nor "
                                     "trans_id, lang, translation")};
    if (e) return e;
    // Sets every stop, clearing any earlier reading where the table has none. It must precede the
    // headsign, which may borrow one of these.
    for (TripStop& s : trip.stops)
        s.reading = pick(r.stopById, s.id, r.stopByName, s.name);
    if (trip.headsign.isEmpty()) return std::nullopt;
    trip.headsignReading = pick(r.tripById, trip.id, r.headsignByText, trip.headsign);
    // A headsign that names one of the trip's stops reads as that stop.
    for (const TripStop& s : trip.stops) {
        // Ends the search once a reading is found. A matching stop without one does not end it, so
        // a later stop of the same name may still supply it.
        if (!trip.headsignReading.isEmpty()) break;
        if (s.name == trip.headsign) trip.headsignReading = s.reading;
    }
    return std::nullopt;
}

int stopsWithReading(const Trip& trip)
{
    return int(std::count_if(trip.stops.begin(), trip.stops.end(),
                             [](const TripStop& s) { return !s.reading.isEmpty(); }));
}

} // namespace q58::gtfs
