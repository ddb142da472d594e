#include "generator/LayoutIndex.h"

#include "generator/NameTable.h"

#include <QHash>

namespace gen {

namespace {

const char* const familyDocuments[] = {
    "DECRETO_LEGISLATIVO", "DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO",
    "JUSTIFICATIVA_NAO_ENVIO_DOC",
};

const char* const familyPlaceholders[] = {
    "ALTERACAO_CARGO_FUNCAO_PESSOAL", "APROVADO_CONCURSO", "APROVADO_CONCURSO_SEM_POSSE", "ATO_PESSOAL",
    "BAIXA_CAUCAO_CONTRATO", "BENEF_ASSISTENCIA_SOCIAL", "BENEF_ASSISTENCIA_SOCIAL_EMP", "BILHETE_PASSAGEM",
    "CADASTRO_GERAL_SAD", "CARGA_HORARIA_FUNCAO_PESSOAL", "CARGO_FUNCAO_PESSOAL_DIARIA",
    "CARGO_FUNCAO_PESSOAL_UG", "CARGO_FUNCAO_PESSOAL_UG_PERFIL", "CARGO_FUNC_PESSOAL_VAGA",
    "CARGO_FUNC_PESS_UG_REMUNERAÇÃO", "CARGO_FUNC_PESS_UG_TABELA", "CAUCAO_CONTRATO", "COMISSAO_CONCURSO",
    "CONCURSO", "CONCURSO_ABERTURA_RETIFIC", "CONCURSO_ABERTURA_RETIFIC_FASE", "CONCURSO_DOCUMENTO",
    "CONCURSO_SITUACAO", "CONCURSO_VAGA", "CONTRATO_PESSOAL_TEMPORARIO", "CONVENIO_PLANILHA_ITEM",
    "EMPENHO_OBRA", "ENGENHEIRO", "FOLHA_PAGAMENTO_INSS", "LEI_ALTERACAO_PCCS",
    "LIQUIDACAO_EMPENHO_FONTE_REC", "NOTA_EXPLICATIVA", "OBRA", "OBRA_ENGENHEIRO_FIM",
    "OBRA_ENGENHEIRO_INICIO", "OBRA_HISTORICO", "OBRA_ITEM", "OBRA_MEDICAO", "OBRA_MEDICAO_ITEM",
    "OBRA_MEDICAO_LIQUIDACAO", "OBRA_PLANILHA", "OBRA_PLANILHA_ITEM", "PESSOAL", "PESSOAL_APROVADO_CONCURSO",
    "PESSOAL_CONTRATO_EFETIVADO", "PESSOAL_CONTRATO_PTEMPORARIO", "PESSOAL_DEPENDENTE",
    "PESSOAL_DESCONTO_FOLHA_PAGTO", "PESSOAL_DOCUMENTO", "PESSOAL_EM_DISPOSICAO", "PESSOAL_FOLHA_PAGAMENTO",
    "PESSOAL_PREVIDENCIA", "PREVIDENCIA_SEGURADO_CONTRIB", "PROC_BENEFICIO_CERTIDAO",
    "PROC_BENEFICIO_PESSOA", "PROC_BENEFICIO_PREVIDENCIARIO", "PROC_BENEF_DESCONTO_TEMPO",
    "PROC_BENEF_MEDIA_CONTRIBUTIVA", "PROC_BENEF_PERIODO", "PROC_BENEF_PESSOA_REPRESENTADO",
    "PROC_BENEF_PREVID_DOCUMENTO", "PROC_BENEF_REMUNERAC_PROVENTO", "PROC_BENEF_VIDA_FUNCIONAL",
    "PUBLICACAO_ATO_PESSOAL", "PUBLICACAO_CONTRATO_PESSOAL", "PUBLICACAO_PROC_LICIT", "RECIBO_PAGTO",
    "RENUNCIA_RECEITA", "RESCISAO_CONTRATO_PTEMPORARIO", "RETORNO_PESSOAL_CEDIDO",
    "RETORNO_PESSOAL_RECEBIDO", "TITULO", "TOMADA_CONTAS_ESPECIAL_FIM", "TOMADA_CONTAS_ESPECIAL_INICIO",
};

const char* const familyBudgetStructure[] = {
    "DOTACAO", "ORGAO", "ORGAO_TIPO", "PRODUTO_UNIDADE_MEDIDA", "PROGRAMA", "PROJETO_ATIVIDADE",
    "TRANSFERENCIA_FINANCEIRA_PRVST", "UNIDADE_ORCAMENTARIA",
};

const char* const familyPlanAndBudgetLaw[] = {
    "LDO", "LOA", "PPA", "PPA_EXECUCAO",
};

const char* const familyBudgetChange[] = {
    "ALTERACAO_LDO", "ALTERACAO_LOA", "ALTERACAO_PPA",
};

const char* const familyLegalAct[] = {
    "AUTORIZACAO_ABERTURA_CREDITO", "DECRETO", "LEI", "LEI_ALTERADA",
};

const char* const familyLrfStatement[] = {
    "LRF_AUDIENCIA_PUBLICA", "LRF_CRONOGRAMA_DESEMBOLSO", "LRF_ESTIMATIVA_IMPACTO", "LRF_META_ARRECADACAO",
    "LRF_PUBLICACAO_ANEXOS", "UG_DESPESA", "UG_RECEITA",
};

const char* const familyLdoAnnex[] = {
    "LDO_AMF_COMPENSACAO", "LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_ARF_PASSIVO_RISCOS",
};

const char* const familyCommitment[] = {
    "ANULACAO_EMPENHO", "EMPENHO", "EMPENHO_OBRA_PROJETO", "EMPENHO_SUBFUNCAO",
};

const char* const familyLiquidation[] = {
    "ANULACAO_LIQUIDACAO_EMPENHO", "ITEM_LIQUIDACAO_EMPENHO", "LIQUIDACAO_EMPENHO", "NOTA_FISCAL",
};

const char* const familyPayment[] = {
    "ANULACAO_PAGAMENTO_EMPENHO", "CONSIGNACAO", "PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO",
    "PAGAMENTO_EMPENHO_LIQUIDACAO", "RECIBO_PAGTO_EVENTUAL",
};

const char* const familyAdvanceAndPerDiem[] = {
    "ADIANTAMENTO", "ANULACAO_ESTORNO_DIARIA", "DEVOLUCAO_ADIANTAMENTO", "DIARIA",
    "PRESTACAO_CONTAS_ADIANTAMENTO", "PRESTACAO_CONTAS_ADIANT_DOC", "PRESTACAO_CONTAS_DIARIA", "SOLICITACAO",
};

const char* const familyCarriedOverAndReimbursement[] = {
    "INSCRICAO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "MOVIMENTO_RESTO_PAGAR",
    "RECEITA_RESSARCIMENTO",
};

const char* const familyWithholding[] = {
    "ANULACAO_ESTORNO_DESC_LIQUIDAD", "ANULACAO_ESTORNO_DESC_LIQ_PAGO", "DESCONTO_LIQUIDADO",
    "DESCONTO_LIQUIDADO_PAGO",
};

const char* const familyBankAndAccount[] = {
    "AGENCIA", "ALMOXARIFADO", "BANCO_NAO_OFICIAL", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA",
};

const char* const familyRevenueForecast[] = {
    "PREVISAO_RECEITA",
};

const char* const familyRevenueCollection[] = {
    "ANULACAO_ESTORNO_REC_ARREC_BCO", "ANULACAO_ESTORNO_REC_ARREC_OTR", "RECEITA_ARRECADADA_BCO",
    "RECEITA_ARRECADADA_OUTROS",
};

const char* const familyCashAndBankMovement[] = {
    "CONCILIACAO_BANCARIA", "MOVIMENTO_BANCO", "MOVIMENTO_CAIXA", "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD",
};

const char* const familyLedger[] = {
    "LANCAMENTO_CONTABIL_DIARIO_TCE", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ",
};

const char* const familyGeneralRegister[] = {
    "CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO",
};

const char* const familyTenderProcess[] = {
    "COMISSAO_PROC_LICIT", "MEMBRO_COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOTACAO", "PROCESSO_LICITATORIO_LIMITES", "PROCESSO_LICITATORIO_SITUACAO",
};

const char* const familyTenderDocumentExport[] = {
    "PROCESSO_LICITATORIO_DOCUMENTO",
};

const char* const familyTenderOpeningAndItems[] = {
    "CANCELAMENTO_ITEM_PROC_LICIT", "CANCELAMENTO_PROC_LICIT_LOTE", "ITEM_PROC_LICIT",
    "PROC_LICIT_ABERTURA_RETIFIC", "PROC_LICIT_LOTE",
};

const char* const familyTenderParticipant[] = {
    "CONVIDADO_PROC_LICIT", "FORNECEDOR_SANCAO", "PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID",
};

const char* const familyPensionFund[] = {
    "PREVIDENCIA_BENEFICIO", "PREVIDENCIA_CONTRIBUICAO", "PREVIDENCIA_FOLHA_SEGURADO",
    "PREVIDENCIA_ORIGEM_RECURSO", "RPPS_INVESTIMENTO", "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_INVESTIMENTO_MOVIMENTACAO", "RPPS_POLITICA_ANUAL_INVEST", "RPPS_REL_AVALIACAO_INVEST",
    "RPPS_RESERVAS_CONSTITUIDAS", "RPPS_RESPONSAVEL_INVESTIMENTO", "RPPS_TITULOS_PUBLICOS",
    "RPPS_TITULOS_PUBL_CUSTODIANTE", "RPPS_TITULOS_PUBL_DOCUMENTO", "RPPS_TITULOS_PUBL_MOVIMENTACAO",
};

const char* const familyTenderBid[] = {
    "PARTICIPACAO_PROC_LICIT_ITEM", "PARTICIPACAO_PROC_LICIT_LOTE", "SUBCONTRATACAO_PROC_LICIT",
};

const char* const familyContract[] = {
    "CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO",
    "PARALISACAO_RESCISAO_CONTRATO", "PUBLICACAO_CONTRATO",
};

const char* const familyContractFollowUp[] = {
    "CONTRATO_ACOMPANHAMENTO", "CONTRATO_DOTACAO", "CONTRATO_EMPENHO", "CONTRATO_FISCAL",
};

const char* const familyAgreementAndConsortium[] = {
    "CONSORCIO_MUNICIPIOS_FIM", "CONSORCIO_MUNICIPIOS_INICIO", "CONVENIO", "PARTICIPANTE_CONVENIO",
    "PARTICIPANTE_CONVENIO_CERTIDAO", "PRESTACAO_CONTAS_CONVENIO", "PUBLICACAO_CONVENIO",
    "RESCISAO_CONVENIO",
};

const char* const familyResponsiblePerson[] = {
    "DECLARACAO_BENS", "REMUNERACAO_RESPONSAVEL", "RESPONSAVEL", "RESPONSAVEL_DECLARACAO_BEM",
    "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
};

const char* const familyInternalControlAndCouncil[] = {
    "CONSELHO_MUNICIPAL", "CONTROLE_INTERNO_NORMAS", "CONTROLE_INTERNO_PLANO", "CONTROLE_INTERNO_SCI",
    "MEMBRO_CONSELHO_MUNICIPAL", "REUNIAO_CONSELHO_MUNICIPAL",
};

const char* const familyStrategicPlan[] = {
    "INICIATIVA_PROJETO_ATIVIDADE", "PLANO_ESTRATEGICO_INDICADOR", "PLANO_ESTRATEGICO_INICIATIVA",
    "PLANO_ESTRATEGICO_META", "PLANO_ESTRATEGICO_OBJETIVO", "PLANO_ESTRATEGICO_PPA",
    "PLANO_ESTRAT_INDIC_ACOMPANHAM", "PLANO_ESTRAT_INDIC_INIC", "PLANO_ESTRAT_META_ACOMPANHAM",
    "PLANO_ESTRAT_OBJET_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ORGAO", "PROGRAMA_CATEGORIA_ECONOMICA",
};

const char* const familyAssetRegister[] = {
    "BENS_IMOVEIS", "BENS_IMOVEIS_EMPENHO", "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO",
};

const char* const familyAssetWriteOff[] = {
    "BAIXA_BENS_IMOVEIS", "BAIXA_BENS_MOVEIS", "COMISSAO_REAVALIACAO_BENS", "DEPRECIACAO_BENS_IMOVEIS",
    "DEPRECIACAO_BENS_MOVEIS", "ITEM_DEPRECIACAO_BENS_IMOVEIS", "ITEM_DEPRECIACAO_BENS_MOVEIS",
    "ITEM_REAVALIACAO_BENS_IMOVEIS", "ITEM_REAVALIACAO_BENS_MOVEIS", "MEMBRO_COMISSAO_REAVALIAC_BENS",
    "REAVALIACAO_BENS",
};

const char* const familyAssetLoanAndInventory[] = {
    "COMISSAO_INV_BENS_MOVEIS", "COMODATO_BENS", "INVENTARIO_BENS_MOVEIS", "ITEM_COMODATO_BENS_IMOVEIS",
    "ITEM_COMODATO_BENS_MOVEIS", "MEMBRO_COM_INV_BENS_MOVEIS", "MEMBRO_INVENTARIO_BENS_MOVEIS",
};

const char* const familyMaterialAndFleet[] = {
    "MOVIMENTO_MATERIAL", "MOVIMENTO_MATERIAL_REQUISICAO", "SEGURO_OBRIGATORIO_VEICULO",
    "USO_MENSAL_VEICULO", "VEICULO",
};

const char* const familyActiveDebt[] = {
    "BAIXA_DIV_ATIVA_NAO_TRIBUT", "BAIXA_DIV_ATIVA_TRIBUT", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "INSCRICAO_DIV_ATIVA_TRIBUT",
};

const char* const familyPublicDebt[] = {
    "DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO", "MOVIMENTO_DIVIDA_PUBLICA",
};

struct FamilyRow {
    LayoutFamily family;
    const char* title;
    QStringList names;
};

const QList<FamilyRow>& familyRows()
{
    static const QList<FamilyRow> rows{
    {LayoutFamily::Documents, "Documents and legislative decree layouts", namesOf(familyDocuments)},
    {LayoutFamily::Placeholders, "Placeholder and payroll layouts", namesOf(familyPlaceholders)},
    {LayoutFamily::BudgetStructure, "Budget structure layouts", namesOf(familyBudgetStructure)},
    {LayoutFamily::PlanAndBudgetLaw, "Plan and budget law layouts", namesOf(familyPlanAndBudgetLaw)},
    {LayoutFamily::BudgetChange, "Budget change layouts", namesOf(familyBudgetChange)},
    {LayoutFamily::LegalAct, "Legal act layouts", namesOf(familyLegalAct)},
    {LayoutFamily::LrfStatement, "LRF statement layouts", namesOf(familyLrfStatement)},
    {LayoutFamily::LdoAnnex, "LDO annex layouts", namesOf(familyLdoAnnex)},
    {LayoutFamily::Commitment, "Commitment layouts", namesOf(familyCommitment)},
    {LayoutFamily::Liquidation, "Liquidation layouts", namesOf(familyLiquidation)},
    {LayoutFamily::Payment, "Payment layouts", namesOf(familyPayment)},
    {LayoutFamily::AdvanceAndPerDiem, "Advance and per-diem layouts", namesOf(familyAdvanceAndPerDiem)},
    {LayoutFamily::CarriedOverAndReimbursement, "Carried-over commitment and reimbursement layouts", namesOf(familyCarriedOverAndReimbursement)},
    {LayoutFamily::Withholding, "Withholding layouts", namesOf(familyWithholding)},
    {LayoutFamily::BankAndAccount, "Bank and account layouts", namesOf(familyBankAndAccount)},
    {LayoutFamily::RevenueForecast, "Revenue forecast layouts", namesOf(familyRevenueForecast)},
    {LayoutFamily::RevenueCollection, "Revenue collection layouts", namesOf(familyRevenueCollection)},
    {LayoutFamily::CashAndBankMovement, "Cash and bank movement layouts", namesOf(familyCashAndBankMovement)},
    {LayoutFamily::Ledger, "Ledger layouts", namesOf(familyLedger)},
    {LayoutFamily::GeneralRegister, "General register layouts", namesOf(familyGeneralRegister)},
    {LayoutFamily::TenderProcess, "Tender process and commission layouts", namesOf(familyTenderProcess)},
    {LayoutFamily::TenderDocumentExport, "Tender document export", namesOf(familyTenderDocumentExport)},
    {LayoutFamily::TenderOpeningAndItems, "Tender opening, item group and item layouts", namesOf(familyTenderOpeningAndItems)},
    {LayoutFamily::TenderParticipant, "Tender participant and sanction layouts", namesOf(familyTenderParticipant)},
    {LayoutFamily::PensionFund, "Pension-fund layouts", namesOf(familyPensionFund)},
    {LayoutFamily::TenderBid, "Tender bid and subcontracting layouts", namesOf(familyTenderBid)},
    {LayoutFamily::Contract, "Contract layouts", namesOf(familyContract)},
    {LayoutFamily::ContractFollowUp, "Contract follow-up layouts", namesOf(familyContractFollowUp)},
    {LayoutFamily::AgreementAndConsortium, "Agreement and consortium layouts", namesOf(familyAgreementAndConsortium)},
    {LayoutFamily::ResponsiblePerson, "Responsible person layouts", namesOf(familyResponsiblePerson)},
    {LayoutFamily::InternalControlAndCouncil, "Internal control and council layouts", namesOf(familyInternalControlAndCouncil)},
    {LayoutFamily::StrategicPlan, "Strategic plan layouts", namesOf(familyStrategicPlan)},
    {LayoutFamily::AssetRegister, "Asset register layouts", namesOf(familyAssetRegister)},
    {LayoutFamily::AssetWriteOff, "Asset write-off, depreciation and revaluation layouts", namesOf(familyAssetWriteOff)},
    {LayoutFamily::AssetLoanAndInventory, "Asset loan and inventory layouts", namesOf(familyAssetLoanAndInventory)},
    {LayoutFamily::MaterialAndFleet, "Material and fleet layouts", namesOf(familyMaterialAndFleet)},
    {LayoutFamily::ActiveDebt, "Active debt layouts", namesOf(familyActiveDebt)},
    {LayoutFamily::PublicDebt, "Public debt layouts", namesOf(familyPublicDebt)},
    };
    return rows;
}

// The placeholders: the lists that hold each and its mark there; two of them
// adjust the file that the payroll system left in the load-type folder.
const PlaceholderEntry placeholders[] = {
    {"ALTERACAO_CARGO_FUNCAO_PESSOAL", InMonthly, ItemMark::Payroll, nullptr},
    {"APROVADO_CONCURSO", InImmediate, ItemMark::Payroll, nullptr},
    {"APROVADO_CONCURSO_SEM_POSSE", InImmediate, ItemMark::Payroll, nullptr},
    {"ATO_PESSOAL", InMonthly, ItemMark::Payroll, nullptr},
    {"BAIXA_CAUCAO_CONTRATO", InMonthly, ItemMark::None, nullptr},
    {"BENEF_ASSISTENCIA_SOCIAL", InMonthly, ItemMark::Payroll, nullptr},
    {"BENEF_ASSISTENCIA_SOCIAL_EMP", InMonthly, ItemMark::Payroll, nullptr},
    {"BILHETE_PASSAGEM", InMonthly, ItemMark::None, nullptr},
    {"CADASTRO_GERAL_SAD", InMonthly, ItemMark::Payroll, nullptr},
    {"CARGA_HORARIA_FUNCAO_PESSOAL", InMonthly, ItemMark::Payroll, nullptr},
    {"CARGO_FUNCAO_PESSOAL_DIARIA", InMonthly | InImmediate, ItemMark::Payroll, "CFPESSD_NomeArqPDF"},
    {"CARGO_FUNCAO_PESSOAL_UG", InMonthly | InImmediate, ItemMark::Payroll, nullptr},
    {"CARGO_FUNCAO_PESSOAL_UG_PERFIL", InImmediate, ItemMark::Payroll, nullptr},
    {"CARGO_FUNC_PESSOAL_VAGA", InMonthly | InImmediate, ItemMark::Payroll, nullptr},
    {"CARGO_FUNC_PESS_UG_REMUNERAÇÃO", InMonthly | InImmediate, ItemMark::Payroll, nullptr},
    {"CARGO_FUNC_PESS_UG_TABELA", InMonthly | InImmediate, ItemMark::Payroll, nullptr},
    {"CAUCAO_CONTRATO", InMonthly, ItemMark::None, nullptr},
    {"COMISSAO_CONCURSO", InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO", InMonthly | InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO_ABERTURA_RETIFIC", InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO_ABERTURA_RETIFIC_FASE", InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO_DOCUMENTO", InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO_SITUACAO", InImmediate, ItemMark::Payroll, nullptr},
    {"CONCURSO_VAGA", InImmediate, ItemMark::Payroll, nullptr},
    {"CONTRATO_PESSOAL_TEMPORARIO", InMonthly, ItemMark::Payroll, "CONTP_NomeArqPDF"},
    {"CONVENIO_PLANILHA_ITEM", InMonthly, ItemMark::Vetoed, nullptr},
    {"EMPENHO_OBRA", InMonthly, ItemMark::Vetoed, nullptr},
    {"ENGENHEIRO", InMonthly, ItemMark::Vetoed, nullptr},
    {"FOLHA_PAGAMENTO_INSS", InMonthly, ItemMark::Payroll, nullptr},
    {"LEI_ALTERACAO_PCCS", InInitial | InMonthly, ItemMark::None, nullptr},
    {"LIQUIDACAO_EMPENHO_FONTE_REC", InMonthly, ItemMark::Vetoed, nullptr},
    {"NOTA_EXPLICATIVA", InMonthly, ItemMark::None, nullptr},
    {"OBRA", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_ENGENHEIRO_FIM", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_ENGENHEIRO_INICIO", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_HISTORICO", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_ITEM", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_MEDICAO", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_MEDICAO_ITEM", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_MEDICAO_LIQUIDACAO", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_PLANILHA", InMonthly, ItemMark::Vetoed, nullptr},
    {"OBRA_PLANILHA_ITEM", InMonthly, ItemMark::Vetoed, nullptr},
    {"PESSOAL", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_APROVADO_CONCURSO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_CONTRATO_PTEMPORARIO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_DEPENDENTE", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_DESCONTO_FOLHA_PAGTO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_DOCUMENTO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_EM_DISPOSICAO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_FOLHA_PAGAMENTO", InImmediate, ItemMark::Payroll, nullptr},
    {"PESSOAL_PREVIDENCIA", InImmediate, ItemMark::Payroll, nullptr},
    {"PREVIDENCIA_SEGURADO_CONTRIB", InMonthly, ItemMark::None, nullptr},
    {"PROC_BENEFICIO_CERTIDAO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEFICIO_PESSOA", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEFICIO_PREVIDENCIARIO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_DESCONTO_TEMPO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_MEDIA_CONTRIBUTIVA", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_PERIODO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_PESSOA_REPRESENTADO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_PREVID_DOCUMENTO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_REMUNERAC_PROVENTO", InImmediate, ItemMark::Payroll, nullptr},
    {"PROC_BENEF_VIDA_FUNCIONAL", InImmediate, ItemMark::Payroll, nullptr},
    {"PUBLICACAO_ATO_PESSOAL", InMonthly, ItemMark::Payroll, nullptr},
    {"PUBLICACAO_CONTRATO_PESSOAL", InMonthly, ItemMark::Payroll, nullptr},
    {"PUBLICACAO_PROC_LICIT", InImmediate, ItemMark::Vetoed, nullptr},
    {"RECIBO_PAGTO", InMonthly, ItemMark::Payroll, nullptr},
    {"RENUNCIA_RECEITA", InMonthly, ItemMark::None, nullptr},
    {"RESCISAO_CONTRATO_PTEMPORARIO", InMonthly, ItemMark::None, nullptr},
    {"RETORNO_PESSOAL_CEDIDO", InMonthly, ItemMark::Payroll, nullptr},
    {"RETORNO_PESSOAL_RECEBIDO", InMonthly, ItemMark::Payroll, nullptr},
    {"TITULO", InMonthly, ItemMark::None, nullptr},
    {"TOMADA_CONTAS_ESPECIAL_FIM", InMonthly, ItemMark::None, nullptr},
    {"TOMADA_CONTAS_ESPECIAL_INICIO", InMonthly, ItemMark::None, nullptr},
};

struct ListSource {
    WindowList list;
    unsigned flag;
};

const ListSource listSources[] = {
    {WindowList::Planning, InPlanning},
    {WindowList::Initial, InInitial},
    {WindowList::Monthly, InMonthly},
    {WindowList::Immediate, InImmediate},
};

QList<LayoutInfo> buildIndex()
{
    QHash<QString, const PlaceholderEntry*> placeholderByName;
    for (const PlaceholderEntry& p : placeholders) placeholderByName.insert(QString::fromUtf8(p.name), &p);

    QList<LayoutInfo> index;
    QHash<QString, qsizetype> position;
    for (const FamilyRow& row : familyRows()) {
        for (const QString& name : row.names) {
            LayoutInfo info;
            info.name = name;
            info.family = row.family;
            if (const PlaceholderEntry* p = placeholderByName.value(name)) {
                info.placeholder = true;
                if (p->payrollFileColumn) info.payrollFileColumn = QString::fromUtf8(p->payrollFileColumn);
            }
            position.insert(name, index.size());
            index << info;
        }
    }
    for (const ListSource& source : listSources) {
        for (const QString& item : windowListItems(source.list)) {
            const auto it = position.constFind(itemLayoutName(item));
            if (it == position.constEnd()) continue;
            LayoutInfo& info = index[*it];
            info.lists |= source.flag;
            if (const ItemMark mark = itemMark(item); mark != ItemMark::None) info.mark = mark;
        }
    }
    return index;
}

} // namespace

LayoutStatus LayoutInfo::status() const
{
    if (mark == ItemMark::Vetoed) return LayoutStatus::Vetoed;
    if (placeholder || mark == ItemMark::Payroll) return LayoutStatus::PlaceholderOrPayroll;
    return LayoutStatus::Producer;
}

const QList<LayoutInfo>& layoutIndex()
{
    static const QList<LayoutInfo> index = buildIndex();
    return index;
}

const LayoutInfo* findLayout(QStringView name)
{
    static const QHash<QString, const LayoutInfo*> byName = [] {
        QHash<QString, const LayoutInfo*> h;
        for (const LayoutInfo& info : layoutIndex()) h.insert(info.name, &info);
        return h;
    }();
    return byName.value(name.toString(), nullptr);
}

QString familyTitle(LayoutFamily family)
{
    for (const FamilyRow& row : familyRows())
        if (row.family == family) return QString::fromUtf8(row.title);
    return {};
}

QList<PlaceholderEntry> placeholderTable()
{
    return QList<PlaceholderEntry>(std::begin(placeholders), std::end(placeholders));
}

} // namespace gen
