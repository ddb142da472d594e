#pragma once

#include "platform/data/FieldDef.h"

#include <QList>

// The columns of the main data module's in-memory record sets, in the order
// their files store them.
namespace maindata {

// generationLog, the generation log (LOG_ERROS.XML): STATUS 11, TIPOARQUIVO 50,
// ARQUIVO 50, REGISTRO, DESCRICAO 5000, RESOLVER 5000, DATA, HORA.
QList<data::FieldDef> logFields();
// reportHeading, the report heading: CNPJ_ENTIDADE, NOME_ENTIDADE,
// ENDERECO_ENTIDADE, text 255 each.
QList<data::FieldDef> headerFields();
// reportSignatures, the report signatures (ASSINATURA_RELATORIO.XML): COD_EMPRESA,
// the FAZ/NOME/CARGO/CPF groups of the left, centre and right positions, then
// TIPO_ESQUERDA, TIPO_CENTRO, TIPO_DIREITA.
QList<data::FieldDef> signatureFields();
// standardFilesVersion, the standard files' version record: VERSAO 10.
QList<data::FieldDef> versionFields();

} // namespace maindata
