/*
 * Defines the justification file's name, its layout columns and the four send kinds. kindFolder
 * maps the index of a kind in the window's list to that kind's sub-folder of an output folder.
 */
#include "core/JustificationFolders.h"

#include <QDir>

namespace justification {

QList<data::FieldDef> fields()
{
    return {
        data::FieldDef::text(QStringLiteral("JNEDOC_NomeArqPDF"), 30),
        data::FieldDef::integer(QStringLiteral("JNEDOC_CodigoJustificativa")),
        data::FieldDef::text(QStringLiteral("JNEDOC_DescJustificativa"), 255),
        data::FieldDef::text(QStringLiteral("CG_Identificacao"), 20),
        data::FieldDef::text(QStringLiteral("JNEDOC_PaginaInternet"), 255),
    };
}

const QList<SendKind>& sendKinds()
{
    // Built once, on the first call. The indexes passed to kindFolder refer to this order.
    static const QList<SendKind> kinds = {
        {QStringLiteral("Carga Inicial"), QStringLiteral("CARGA_INICIAL")},
        {QStringLiteral("Orçamento"), QStringLiteral("ORCAMENTO")},
        {QStringLiteral("Mensal"), QStringLiteral("MENSAL")},
        {QStringLiteral("Tempestivos"), QStringLiteral("TEMPESTIVO")},
    };
    return kinds;
}

// kind must be a valid index into sendKinds(), from 0 to 3.
QString kindFolder(const QString& outputFolder, int kind)
{
    return outputFolder + sendKinds().at(kind).folder + QDir::separator();
}

} // namespace justification
