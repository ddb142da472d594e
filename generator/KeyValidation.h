#pragma once

#include "generator/LayoutDataset.h"
#include "generator/SourceRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace gen {

// The two key checks of a run.
//
// Duplicate keys: every record of a layout dataset whose values in the key
// columns are shared with another record gives one finding, described by the
// filter that selects its group ("Registro Duplicado. Resultado => ..."). The
// log keeps one entry per group (the description is the same for each record
// of the group) and counts the others as ignored duplicates.
//
// Referential keys: a child row's key values are looked up in the parent layout
// file written earlier in the run. Each parent file is read once per run for a
// given list of key columns and kept as a set of key tuples.
namespace keys {

// Texts of the checks.
inline const QString DuplicateHowToFix = QStringLiteral("Contate o Suporte para Orientações.");
inline const QString MissingParentHowToFix =
    QStringLiteral("Execute a rotina por completo para gerar os xmls necessários para validação.");
inline const QString MissingKeyHowToFix = QStringLiteral(
    "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se houver problemas de envio "
    "referente a este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.");

// "Registro Duplicado. Resultado => \"" + filter + "\")"
QString duplicateDescription(const QString& filter);
// "Arquivo XML \"PARENT\" não encontrado e é necessário para validar ... XML Filho \"CHILD.XML\""
QString missingParentDescription(const QString& parent, const QString& childFile);
// "Advertência de Integridade Referencial - Lançamento feito no XML \"CHILD.XML\" não encontrado no XML Pai ..."
QString missingKeyDescription(const QString& childFile, const QString& parent, const QStringList& keyColumns,
                              const QStringList& values);

// Splits a key list written with ";" into its column names (blanks stay part
// of the names; empty names are dropped).
QStringList splitKeyList(const QString& keyList);

struct DuplicateFinding {
    int row = 0;            // 1-based record number in the dataset
    QString description;
};

// The records whose key is shared with another record, in record order.
// Throws std::runtime_error when a key column is missing from the dataset.
std::vector<DuplicateFinding> findDuplicates(const LayoutDataset& dataset, const QStringList& keyColumns);

// Key tuples of parent layout files, read once per run.
class ParentKeyCache {
public:
    // Reads a layout file (throws when the file cannot be read).
    using Reader = std::function<SourceRows(const QString& path)>;
    explicit ParentKeyCache(Reader reader);

    // True when the parent file at `path` holds a record whose key columns equal
    // `values`, in order, exactly (case and accents count; integer columns
    // compare as numbers). Throws when a key column is missing from the file.
    bool contains(const QString& path, const QStringList& keyColumns, const QStringList& values);

    // Drops what is kept of a file (it is being replaced or deleted).
    void forget(const QString& path);
    void clear() { m_sets.clear(); }

private:
    struct KeySet {
        std::vector<bool> integer;   // per key column
        QSet<QStringList> tuples;
    };
    KeySet& load(const QString& path, const QStringList& keyColumns);

    Reader m_reader;
    QHash<QString, std::shared_ptr<SourceRows>> m_files;   // path -> records
    QHash<QString, KeySet> m_sets;                            // path + columns -> tuples
};

} // namespace keys
} // namespace gen
