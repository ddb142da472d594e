/*
 * Implements the packet files with the record-set packet format. A single shared instance writes a
 * layout dataset and returns its MD5, and reads any packet file into SourceRows. It also writes
 * the generation log as appended change-log rows.
 */
#include "generator/PacketFiles.h"

#include "generator/GenerationLog.h"
#include "generator/LayoutDataset.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

namespace gen {

namespace {

class RecordSetPacketFiles final : public PacketFiles {
public:
    QString writeLayout(const LayoutDataset& dataset, const QString& path) override
    {
        const QByteArray md5 = data::Packet::saveWithMd5(dataset.records(), path, data::Packet::Encoding::Utf8);
        // Hexadecimal digits are plain ASCII, so a Latin-1 conversion is enough.
        return QString::fromLatin1(md5.toHex().toUpper());
    }

    SourceRows read(const QString& path) override
    {
        data::RecordSet records;
        // Every value is then copied out row by row, so the returned SourceRows does not depend on
        // `records`. The column names keep the packet's field order.
        data::Packet::load(path, records);
        QStringList names;
        for (const data::FieldDef& f : records.fields())
            names.append(f.name);
        std::vector<std::vector<Value>> rows;
        rows.reserve(records.recordCount());
        for (int r = 0; r < records.recordCount(); ++r) {
            std::vector<Value> row;
            row.reserve(records.fieldCount());
            for (int f = 0; f < records.fieldCount(); ++f)
                row.push_back(records.value(r, f));
            rows.push_back(std::move(row));
        }
        return SourceRows(std::move(names), std::move(rows));
    }

    void writeLog(const GenerationLog& log, const QString& path) override
    {
        // The field order here must match the order of the values each entry appends below.
        data::RecordSet records({
            data::FieldDef::fixedText(QStringLiteral("STATUS"), GenerationLog::StatusWidth),
            data::FieldDef::fixedText(QStringLiteral("TIPOARQUIVO"), GenerationLog::LoadTypeWidth),
            data::FieldDef::fixedText(QStringLiteral("ARQUIVO"), GenerationLog::FileWidth),
            data::FieldDef::integer(QStringLiteral("REGISTRO")),
            data::FieldDef::fixedText(QStringLiteral("DESCRICAO"), GenerationLog::DescriptionWidth),
            data::FieldDef::fixedText(QStringLiteral("RESOLVER"), GenerationLog::HowToFixWidth),
            data::FieldDef::date(QStringLiteral("DATA")),
            data::FieldDef::time(QStringLiteral("HORA")),
        });
        // The entries stay in the change log: every row is written as an
        // appended one.
        records.setLogChanges(true);
        // One record per log entry, in the log's order; the status is written as its text.
        for (const LogEntry& e : log.entries())
            records.appendRecord({statusText(e.status), e.loadType, e.file, e.row, e.description, e.howToFix, e.date,
                                  e.time});
        data::Packet::save(records, path, data::Packet::Encoding::Utf8);
    }
};

} // namespace

PacketFiles& standardPacketFiles()
{
    // Built on the first call; every later caller gets this same object.
    static RecordSetPacketFiles files;
    return files;
}

} // namespace gen
