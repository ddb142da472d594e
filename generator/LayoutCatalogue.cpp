/*
 * Holds the fixed description of every layout and of how loads run, and answers lookups over it.
 * One table gives each layout its family, whether it produces a file or only stands in, its window
 * mark and, for two rows, a column name; a second table gives each family its heading, in the same
 * family order. Four window lists name the layouts the generation window shows for each regular
 * load, and four run orders give the sequence in which producers are called. Name lookups go
 * through a hash built once from the first table. Each load type resolves either to a window list
 * or to one special layout.
 */
#include "generator/LayoutCatalogue.h"

#include "generator/NameTable.h"

#include <QHash>

namespace gen {

namespace {

using F = LayoutFamily;
// Short aliases keep each table row on one line. Producing is the kind of every row outside the
// Placeholders family and of one row inside it.
constexpr LayoutKind Producing = LayoutKind::Producing;
// Placeholder occurs only in the Placeholders family, where every row except
// PESSOAL_CONTRATO_EFETIVADO (Producing, marked New2015) uses it. Only two rows there fill the
// optional fifth field with a column: CARGO_FUNCAO_PESSOAL_DIARIA with "CFPESSD_NomeArqPDF" and
// CONTRATO_PESSOAL_TEMPORARIO with "CONTP_NomeArqPDF". Rows that omit the field get its default
// through aggregate initialisation. Four rows in all carry New2015: PESSOAL_CONTRATO_EFETIVADO,
// CONTRATO_EMPENHO, CONTRATO_FISCAL and RPPS_RESERVAS_CONSTITUIDAS.
constexpr LayoutKind Placeholder = LayoutKind::Placeholder;

// Every layout once, grouped by family: its name, family, kind, its mark in
// the window lists and, for the placeholders that adjust the payroll system's
// file, the column they rewrite. The payroll system delivers the layouts
// marked Payroll; the court vetoed those marked Vetoed.
const CatalogueEntry catalogue[] = {
    // Documents and legislative decree layouts
    {"DECRETO_LEGISLATIVO", F::Documents, Producing, ItemMark::None},
    {"DOCUMENTO_DIVERSO", F::Documents, Producing, ItemMark::None},
    {"DOCUMENTO_DIVERSO_PUBLICACAO", F::Documents, Producing, ItemMark::None},
    {"JUSTIFICATIVA_NAO_ENVIO_DOC", F::Documents, Producing, ItemMark::Vetoed},
    // Placeholder and payroll layouts
    {"ALTERACAO_CARGO_FUNCAO_PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"APROVADO_CONCURSO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"APROVADO_CONCURSO_SEM_POSSE", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"ATO_PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"BAIXA_CAUCAO_CONTRATO", F::Placeholders, Placeholder, ItemMark::None},
    {"BENEF_ASSISTENCIA_SOCIAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"BENEF_ASSISTENCIA_SOCIAL_EMP", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"BILHETE_PASSAGEM", F::Placeholders, Placeholder, ItemMark::None},
    {"CADASTRO_GERAL_SAD", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGA_HORARIA_FUNCAO_PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGO_FUNCAO_PESSOAL_DIARIA", F::Placeholders, Placeholder, ItemMark::Payroll, "CFPESSD_NomeArqPDF"},
    {"CARGO_FUNCAO_PESSOAL_UG", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGO_FUNCAO_PESSOAL_UG_PERFIL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGO_FUNC_PESSOAL_VAGA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGO_FUNC_PESS_UG_REMUNERAÇÃO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CARGO_FUNC_PESS_UG_TABELA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CAUCAO_CONTRATO", F::Placeholders, Placeholder, ItemMark::None},
    {"COMISSAO_CONCURSO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO_ABERTURA_RETIFIC", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO_ABERTURA_RETIFIC_FASE", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO_DOCUMENTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO_SITUACAO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONCURSO_VAGA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"CONTRATO_PESSOAL_TEMPORARIO", F::Placeholders, Placeholder, ItemMark::Payroll, "CONTP_NomeArqPDF"},
    {"CONVENIO_PLANILHA_ITEM", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"EMPENHO_OBRA", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"ENGENHEIRO", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"FOLHA_PAGAMENTO_INSS", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"LEI_ALTERACAO_PCCS", F::Placeholders, Placeholder, ItemMark::None},
    {"LIQUIDACAO_EMPENHO_FONTE_REC", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"NOTA_EXPLICATIVA", F::Placeholders, Placeholder, ItemMark::None},
    {"OBRA", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_ENGENHEIRO_FIM", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_ENGENHEIRO_INICIO", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_HISTORICO", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_ITEM", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_MEDICAO", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_MEDICAO_ITEM", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_MEDICAO_LIQUIDACAO", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_PLANILHA", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"OBRA_PLANILHA_ITEM", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_APROVADO_CONCURSO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_CONTRATO_EFETIVADO", F::Placeholders, Producing, ItemMark::New2015},
    {"PESSOAL_CONTRATO_PTEMPORARIO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_DEPENDENTE", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_DESCONTO_FOLHA_PAGTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_DOCUMENTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_EM_DISPOSICAO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_FOLHA_PAGAMENTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PESSOAL_PREVIDENCIA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PREVIDENCIA_SEGURADO_CONTRIB", F::Placeholders, Placeholder, ItemMark::None},
    {"PROC_BENEFICIO_CERTIDAO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEFICIO_PESSOA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEFICIO_PREVIDENCIARIO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_DESCONTO_TEMPO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_MEDIA_CONTRIBUTIVA", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_PERIODO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_PESSOA_REPRESENTADO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_PREVID_DOCUMENTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_REMUNERAC_PROVENTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PROC_BENEF_VIDA_FUNCIONAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PUBLICACAO_ATO_PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PUBLICACAO_CONTRATO_PESSOAL", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"PUBLICACAO_PROC_LICIT", F::Placeholders, Placeholder, ItemMark::Vetoed},
    {"RECIBO_PAGTO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"RENUNCIA_RECEITA", F::Placeholders, Placeholder, ItemMark::None},
    {"RESCISAO_CONTRATO_PTEMPORARIO", F::Placeholders, Placeholder, ItemMark::None},
    {"RETORNO_PESSOAL_CEDIDO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"RETORNO_PESSOAL_RECEBIDO", F::Placeholders, Placeholder, ItemMark::Payroll},
    {"TITULO", F::Placeholders, Placeholder, ItemMark::None},
    {"TOMADA_CONTAS_ESPECIAL_FIM", F::Placeholders, Placeholder, ItemMark::None},
    {"TOMADA_CONTAS_ESPECIAL_INICIO", F::Placeholders, Placeholder, ItemMark::None},
    // Budget structure layouts
    {"DOTACAO", F::BudgetStructure, Producing, ItemMark::None},
    {"ORGAO", F::BudgetStructure, Producing, ItemMark::None},
    {"ORGAO_TIPO", F::BudgetStructure, Producing, ItemMark::None},
    {"PRODUTO_UNIDADE_MEDIDA", F::BudgetStructure, Producing, ItemMark::None},
    {"PROGRAMA", F::BudgetStructure, Producing, ItemMark::None},
    {"PROJETO_ATIVIDADE", F::BudgetStructure, Producing, ItemMark::None},
    {"TRANSFERENCIA_FINANCEIRA_PRVST", F::BudgetStructure, Producing, ItemMark::None},
    {"UNIDADE_ORCAMENTARIA", F::BudgetStructure, Producing, ItemMark::None},
    // Plan and budget law layouts
    {"LDO", F::PlanAndBudgetLaw, Producing, ItemMark::None},
    {"LOA", F::PlanAndBudgetLaw, Producing, ItemMark::None},
    {"PPA", F::PlanAndBudgetLaw, Producing, ItemMark::None},
    {"PPA_EXECUCAO", F::PlanAndBudgetLaw, Producing, ItemMark::None},
    // Budget change layouts
    {"ALTERACAO_LDO", F::BudgetChange, Producing, ItemMark::None},
    {"ALTERACAO_LOA", F::BudgetChange, Producing, ItemMark::None},
    {"ALTERACAO_PPA", F::BudgetChange, Producing, ItemMark::None},
    // Legal act layouts
    {"AUTORIZACAO_ABERTURA_CREDITO", F::LegalAct, Producing, ItemMark::None},
    {"DECRETO", F::LegalAct, Producing, ItemMark::None},
    {"LEI", F::LegalAct, Producing, ItemMark::None},
    {"LEI_ALTERADA", F::LegalAct, Producing, ItemMark::None},
    // LRF statement layouts
    {"LRF_AUDIENCIA_PUBLICA", F::LrfStatement, Producing, ItemMark::Vetoed},
    {"LRF_CRONOGRAMA_DESEMBOLSO", F::LrfStatement, Producing, ItemMark::None},
    {"LRF_ESTIMATIVA_IMPACTO", F::LrfStatement, Producing, ItemMark::None},
    {"LRF_META_ARRECADACAO", F::LrfStatement, Producing, ItemMark::None},
    {"LRF_PUBLICACAO_ANEXOS", F::LrfStatement, Producing, ItemMark::Vetoed},
    {"UG_DESPESA", F::LrfStatement, Producing, ItemMark::None},
    {"UG_RECEITA", F::LrfStatement, Producing, ItemMark::None},
    // LDO annex layouts
    {"LDO_AMF_COMPENSACAO", F::LdoAnnex, Producing, ItemMark::None},
    {"LDO_AMF_META_FISCAL", F::LdoAnnex, Producing, ItemMark::None},
    {"LDO_AMF_RENUNCIA_REC_AUMEN_DES", F::LdoAnnex, Producing, ItemMark::None},
    {"LDO_ARF_PASSIVO_RISCOS", F::LdoAnnex, Producing, ItemMark::None},
    // Commitment layouts
    {"ANULACAO_EMPENHO", F::Commitment, Producing, ItemMark::None},
    {"EMPENHO", F::Commitment, Producing, ItemMark::None},
    {"EMPENHO_OBRA_PROJETO", F::Commitment, Producing, ItemMark::None},
    {"EMPENHO_SUBFUNCAO", F::Commitment, Producing, ItemMark::None},
    // Liquidation layouts
    {"ANULACAO_LIQUIDACAO_EMPENHO", F::Liquidation, Producing, ItemMark::None},
    {"ITEM_LIQUIDACAO_EMPENHO", F::Liquidation, Producing, ItemMark::None},
    {"LIQUIDACAO_EMPENHO", F::Liquidation, Producing, ItemMark::None},
    {"NOTA_FISCAL", F::Liquidation, Producing, ItemMark::None},
    // Payment layouts
    {"ANULACAO_PAGAMENTO_EMPENHO", F::Payment, Producing, ItemMark::None},
    {"CONSIGNACAO", F::Payment, Producing, ItemMark::None},
    {"PAGAMENTO_EMPENHO", F::Payment, Producing, ItemMark::None},
    {"PAGAMENTO_EMPENHO_DOCUMENTO", F::Payment, Producing, ItemMark::None},
    {"PAGAMENTO_EMPENHO_LIQUIDACAO", F::Payment, Producing, ItemMark::None},
    {"RECIBO_PAGTO_EVENTUAL", F::Payment, Producing, ItemMark::None},
    // Advance and per-diem layouts
    {"ADIANTAMENTO", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"ANULACAO_ESTORNO_DIARIA", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"DEVOLUCAO_ADIANTAMENTO", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"DIARIA", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"PRESTACAO_CONTAS_ADIANTAMENTO", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"PRESTACAO_CONTAS_ADIANT_DOC", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"PRESTACAO_CONTAS_DIARIA", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    {"SOLICITACAO", F::AdvanceAndPerDiem, Producing, ItemMark::None},
    // Carried-over commitment and reimbursement layouts
    {"INSCRICAO_RESTO_PAGAR", F::CarriedOverAndReimbursement, Producing, ItemMark::None},
    {"ITEM_RESTO_PAGAR_NAO_PROCESSAD", F::CarriedOverAndReimbursement, Producing, ItemMark::None},
    {"MOVIMENTO_RESTO_PAGAR", F::CarriedOverAndReimbursement, Producing, ItemMark::None},
    {"RECEITA_RESSARCIMENTO", F::CarriedOverAndReimbursement, Producing, ItemMark::None},
    // Withholding layouts
    {"ANULACAO_ESTORNO_DESC_LIQUIDAD", F::Withholding, Producing, ItemMark::None},
    {"ANULACAO_ESTORNO_DESC_LIQ_PAGO", F::Withholding, Producing, ItemMark::None},
    {"DESCONTO_LIQUIDADO", F::Withholding, Producing, ItemMark::None},
    {"DESCONTO_LIQUIDADO_PAGO", F::Withholding, Producing, ItemMark::None},
    // Bank and account layouts
    {"AGENCIA", F::BankAndAccount, Producing, ItemMark::None},
    {"ALMOXARIFADO", F::BankAndAccount, Producing, ItemMark::None},
    {"BANCO_NAO_OFICIAL", F::BankAndAccount, Producing, ItemMark::None},
    {"CONTA_BANCARIA", F::BankAndAccount, Producing, ItemMark::None},
    {"CONTA_BANCARIA_INATIVA", F::BankAndAccount, Producing, ItemMark::None},
    // Revenue forecast layouts
    {"PREVISAO_RECEITA", F::RevenueForecast, Producing, ItemMark::None},
    // Revenue collection layouts
    {"ANULACAO_ESTORNO_REC_ARREC_BCO", F::RevenueCollection, Producing, ItemMark::None},
    {"ANULACAO_ESTORNO_REC_ARREC_OTR", F::RevenueCollection, Producing, ItemMark::None},
    {"RECEITA_ARRECADADA_BCO", F::RevenueCollection, Producing, ItemMark::None},
    {"RECEITA_ARRECADADA_OUTROS", F::RevenueCollection, Producing, ItemMark::None},
    // Cash and bank movement layouts
    {"CONCILIACAO_BANCARIA", F::CashAndBankMovement, Producing, ItemMark::None},
    {"MOVIMENTO_BANCO", F::CashAndBankMovement, Producing, ItemMark::None},
    {"MOVIMENTO_CAIXA", F::CashAndBankMovement, Producing, ItemMark::None},
    {"TRANSFERENCIA_BANCARIA", F::CashAndBankMovement, Producing, ItemMark::None},
    {"TRANSFERENCIA_FINANCEIRA_RLZD", F::CashAndBankMovement, Producing, ItemMark::None},
    // Ledger layouts
    {"LANCAMENTO_CONTABIL_DIARIO_TCE", F::Ledger, Producing, ItemMark::None},
    {"MOVIMENTO_CONTA_CONTABIL_ZEVAZ", F::Ledger, Producing, ItemMark::None},
    // General register layouts
    {"CADASTRO_GERAL", F::GeneralRegister, Producing, ItemMark::None},
    {"CADASTRO_GERAL_SOCIO", F::GeneralRegister, Producing, ItemMark::None},
    // Tender process and commission layouts
    {"COMISSAO_PROC_LICIT", F::TenderProcess, Producing, ItemMark::None},
    {"MEMBRO_COMISSAO_PROC_LICIT", F::TenderProcess, Producing, ItemMark::None},
    {"PROCESSO_LICITATORIO", F::TenderProcess, Producing, ItemMark::None},
    {"PROCESSO_LICITATORIO_DOTACAO", F::TenderProcess, Producing, ItemMark::None},
    {"PROCESSO_LICITATORIO_LIMITES", F::TenderProcess, Producing, ItemMark::None},
    {"PROCESSO_LICITATORIO_SITUACAO", F::TenderProcess, Producing, ItemMark::None},
    // Tender document export
    {"PROCESSO_LICITATORIO_DOCUMENTO", F::TenderDocumentExport, Producing, ItemMark::None},
    // Tender opening, item group and item layouts
    {"CANCELAMENTO_ITEM_PROC_LICIT", F::TenderOpeningAndItems, Producing, ItemMark::None},
    {"CANCELAMENTO_PROC_LICIT_LOTE", F::TenderOpeningAndItems, Producing, ItemMark::None},
    {"ITEM_PROC_LICIT", F::TenderOpeningAndItems, Producing, ItemMark::None},
    {"PROC_LICIT_ABERTURA_RETIFIC", F::TenderOpeningAndItems, Producing, ItemMark::None},
    {"PROC_LICIT_LOTE", F::TenderOpeningAndItems, Producing, ItemMark::None},
    // Tender participant and sanction layouts
    {"CONVIDADO_PROC_LICIT", F::TenderParticipant, Producing, ItemMark::None},
    {"FORNECEDOR_SANCAO", F::TenderParticipant, Producing, ItemMark::None},
    {"PARTICIPANTE_PROC_LICIT", F::TenderParticipant, Producing, ItemMark::None},
    {"PARTICIPANTE_PROC_LICIT_CERTID", F::TenderParticipant, Producing, ItemMark::None},
    // Pension-fund layouts
    {"PREVIDENCIA_BENEFICIO", F::PensionFund, Producing, ItemMark::None},
    {"PREVIDENCIA_CONTRIBUICAO", F::PensionFund, Producing, ItemMark::None},
    {"PREVIDENCIA_FOLHA_SEGURADO", F::PensionFund, Producing, ItemMark::None},
    {"PREVIDENCIA_ORIGEM_RECURSO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_INVESTIMENTO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_INVESTIMENTO_DOCUMENTO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_INVESTIMENTO_MOVIMENTACAO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_POLITICA_ANUAL_INVEST", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_REL_AVALIACAO_INVEST", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_RESERVAS_CONSTITUIDAS", F::PensionFund, Producing, ItemMark::New2015},
    {"RPPS_RESPONSAVEL_INVESTIMENTO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_TITULOS_PUBLICOS", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_TITULOS_PUBL_CUSTODIANTE", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_TITULOS_PUBL_DOCUMENTO", F::PensionFund, Producing, ItemMark::None},
    {"RPPS_TITULOS_PUBL_MOVIMENTACAO", F::PensionFund, Producing, ItemMark::None},
    // Tender bid and subcontracting layouts
    {"PARTICIPACAO_PROC_LICIT_ITEM", F::TenderBid, Producing, ItemMark::None},
    {"PARTICIPACAO_PROC_LICIT_LOTE", F::TenderBid, Producing, ItemMark::None},
    {"SUBCONTRATACAO_PROC_LICIT", F::TenderBid, Producing, ItemMark::None},
    // Contract layouts
    {"CONTRATADO", F::Contract, Producing, ItemMark::None},
    {"CONTRATADO_CERTIDAO", F::Contract, Producing, ItemMark::None},
    {"CONTRATO", F::Contract, Producing, ItemMark::None},
    {"CONTRATO_APOSTILAMENTO", F::Contract, Producing, ItemMark::None},
    {"PARALISACAO_RESCISAO_CONTRATO", F::Contract, Producing, ItemMark::None},
    {"PUBLICACAO_CONTRATO", F::Contract, Producing, ItemMark::None},
    // Contract follow-up layouts
    {"CONTRATO_ACOMPANHAMENTO", F::ContractFollowUp, Producing, ItemMark::None},
    {"CONTRATO_DOTACAO", F::ContractFollowUp, Producing, ItemMark::None},
    {"CONTRATO_EMPENHO", F::ContractFollowUp, Producing, ItemMark::New2015},
    {"CONTRATO_FISCAL", F::ContractFollowUp, Producing, ItemMark::New2015},
    // Agreement and consortium layouts
    {"CONSORCIO_MUNICIPIOS_FIM", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"CONSORCIO_MUNICIPIOS_INICIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"CONVENIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"PARTICIPANTE_CONVENIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"PARTICIPANTE_CONVENIO_CERTIDAO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"PRESTACAO_CONTAS_CONVENIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"PUBLICACAO_CONVENIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    {"RESCISAO_CONVENIO", F::AgreementAndConsortium, Producing, ItemMark::None},
    // Responsible person layouts
    {"DECLARACAO_BENS", F::ResponsiblePerson, Producing, ItemMark::Vetoed},
    {"REMUNERACAO_RESPONSAVEL", F::ResponsiblePerson, Producing, ItemMark::None},
    {"RESPONSAVEL", F::ResponsiblePerson, Producing, ItemMark::None},
    {"RESPONSAVEL_DECLARACAO_BEM", F::ResponsiblePerson, Producing, ItemMark::Vetoed},
    {"RESPONSAVEL_PERIODO_ATIVIDADE", F::ResponsiblePerson, Producing, ItemMark::None},
    {"RESPONSAVEL_SALDO_DIVIDA", F::ResponsiblePerson, Producing, ItemMark::None},
    // Internal control and council layouts
    {"CONSELHO_MUNICIPAL", F::InternalControlAndCouncil, Producing, ItemMark::None},
    {"CONTROLE_INTERNO_NORMAS", F::InternalControlAndCouncil, Producing, ItemMark::None},
    {"CONTROLE_INTERNO_PLANO", F::InternalControlAndCouncil, Producing, ItemMark::None},
    {"CONTROLE_INTERNO_SCI", F::InternalControlAndCouncil, Producing, ItemMark::None},
    {"MEMBRO_CONSELHO_MUNICIPAL", F::InternalControlAndCouncil, Producing, ItemMark::None},
    {"REUNIAO_CONSELHO_MUNICIPAL", F::InternalControlAndCouncil, Producing, ItemMark::None},
    // Strategic plan layouts
    {"INICIATIVA_PROJETO_ATIVIDADE", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRATEGICO_INDICADOR", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRATEGICO_INICIATIVA", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRATEGICO_META", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRATEGICO_OBJETIVO", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRATEGICO_PPA", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRAT_INDIC_ACOMPANHAM", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRAT_INDIC_INIC", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRAT_META_ACOMPANHAM", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRAT_OBJET_ACOMPANHAM", F::StrategicPlan, Producing, ItemMark::None},
    {"PLANO_ESTRAT_OBJET_ORGAO", F::StrategicPlan, Producing, ItemMark::None},
    {"PROGRAMA_CATEGORIA_ECONOMICA", F::StrategicPlan, Producing, ItemMark::None},
    // Asset register layouts
    {"BENS_IMOVEIS", F::AssetRegister, Producing, ItemMark::None},
    {"BENS_IMOVEIS_EMPENHO", F::AssetRegister, Producing, ItemMark::None},
    {"BENS_MOVEIS", F::AssetRegister, Producing, ItemMark::None},
    {"BENS_MOVEIS_EMPENHO", F::AssetRegister, Producing, ItemMark::None},
    // Asset write-off, depreciation and revaluation layouts
    {"BAIXA_BENS_IMOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"BAIXA_BENS_MOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"COMISSAO_REAVALIACAO_BENS", F::AssetWriteOff, Producing, ItemMark::None},
    {"DEPRECIACAO_BENS_IMOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"DEPRECIACAO_BENS_MOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"ITEM_DEPRECIACAO_BENS_IMOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"ITEM_DEPRECIACAO_BENS_MOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"ITEM_REAVALIACAO_BENS_IMOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"ITEM_REAVALIACAO_BENS_MOVEIS", F::AssetWriteOff, Producing, ItemMark::None},
    {"MEMBRO_COMISSAO_REAVALIAC_BENS", F::AssetWriteOff, Producing, ItemMark::None},
    {"REAVALIACAO_BENS", F::AssetWriteOff, Producing, ItemMark::None},
    // Asset loan and inventory layouts
    {"COMISSAO_INV_BENS_MOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"COMODATO_BENS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"INVENTARIO_BENS_MOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"ITEM_COMODATO_BENS_IMOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"ITEM_COMODATO_BENS_MOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"MEMBRO_COM_INV_BENS_MOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    {"MEMBRO_INVENTARIO_BENS_MOVEIS", F::AssetLoanAndInventory, Producing, ItemMark::None},
    // Material and fleet layouts
    {"MOVIMENTO_MATERIAL", F::MaterialAndFleet, Producing, ItemMark::None},
    {"MOVIMENTO_MATERIAL_REQUISICAO", F::MaterialAndFleet, Producing, ItemMark::None},
    {"SEGURO_OBRIGATORIO_VEICULO", F::MaterialAndFleet, Producing, ItemMark::None},
    {"USO_MENSAL_VEICULO", F::MaterialAndFleet, Producing, ItemMark::None},
    {"VEICULO", F::MaterialAndFleet, Producing, ItemMark::None},
    // Active debt layouts
    {"BAIXA_DIV_ATIVA_NAO_TRIBUT", F::ActiveDebt, Producing, ItemMark::None},
    {"BAIXA_DIV_ATIVA_TRIBUT", F::ActiveDebt, Producing, ItemMark::None},
    {"EXECUCAO_DIV_ATIVA_NAO_TRIBUT", F::ActiveDebt, Producing, ItemMark::None},
    {"EXECUCAO_DIV_ATIVA_TRIBUTARIA", F::ActiveDebt, Producing, ItemMark::None},
    {"INSCRICAO_DIV_ATIVA_NAO_TRIBUT", F::ActiveDebt, Producing, ItemMark::None},
    {"INSCRICAO_DIV_ATIVA_TRIBUT", F::ActiveDebt, Producing, ItemMark::None},
    // Public debt layouts
    {"DIVIDA_PUBLICA", F::PublicDebt, Producing, ItemMark::None},
    {"DIVIDA_PUBLICA_SALDO", F::PublicDebt, Producing, ItemMark::None},
    {"MOVIMENTO_DIVIDA_PUBLICA", F::PublicDebt, Producing, ItemMark::None},
};

// One heading for each family used in the catalogue, 38 in all. They follow the same order as the
// family blocks above, and each text matches the section comment of its block. A new family needs
// a row here as well as its block in the catalogue. layoutFamilyTitles returns this array as it
// stands, so moving a row here moves the family's place in the returned span.
const FamilyTitle familyTitles[] = {
    {LayoutFamily::Documents, "Documents and legislative decree layouts"},
    {LayoutFamily::Placeholders, "Placeholder and payroll layouts"},
    {LayoutFamily::BudgetStructure, "Budget structure layouts"},
    {LayoutFamily::PlanAndBudgetLaw, "Plan and budget law layouts"},
    {LayoutFamily::BudgetChange, "Budget change layouts"},
    {LayoutFamily::LegalAct, "Legal act layouts"},
    {LayoutFamily::LrfStatement, "LRF statement layouts"},
    {LayoutFamily::LdoAnnex, "LDO annex layouts"},
    {LayoutFamily::Commitment, "Commitment layouts"},
    {LayoutFamily::Liquidation, "Liquidation layouts"},
    {LayoutFamily::Payment, "Payment layouts"},
    {LayoutFamily::AdvanceAndPerDiem, "Advance and per-diem layouts"},
    {LayoutFamily::CarriedOverAndReimbursement, "Carried-over commitment and reimbursement layouts"},
    {LayoutFamily::Withholding, "Withholding layouts"},
    {LayoutFamily::BankAndAccount, "Bank and account layouts"},
    {LayoutFamily::RevenueForecast, "Revenue forecast layouts"},
    {LayoutFamily::RevenueCollection, "Revenue collection layouts"},
    {LayoutFamily::CashAndBankMovement, "Cash and bank movement layouts"},
    {LayoutFamily::Ledger, "Ledger layouts"},
    {LayoutFamily::GeneralRegister, "General register layouts"},
    {LayoutFamily::TenderProcess, "Tender process and commission layouts"},
    {LayoutFamily::TenderDocumentExport, "Tender document export"},
    {LayoutFamily::TenderOpeningAndItems, "Tender opening, item group and item layouts"},
    {LayoutFamily::TenderParticipant, "Tender participant and sanction layouts"},
    {LayoutFamily::PensionFund, "Pension-fund layouts"},
    {LayoutFamily::TenderBid, "Tender bid and subcontracting layouts"},
    {LayoutFamily::Contract, "Contract layouts"},
    {LayoutFamily::ContractFollowUp, "Contract follow-up layouts"},
    {LayoutFamily::AgreementAndConsortium, "Agreement and consortium layouts"},
    {LayoutFamily::ResponsiblePerson, "Responsible person layouts"},
    {LayoutFamily::InternalControlAndCouncil, "Internal control and council layouts"},
    {LayoutFamily::StrategicPlan, "Strategic plan layouts"},
    {LayoutFamily::AssetRegister, "Asset register layouts"},
    {LayoutFamily::AssetWriteOff, "Asset write-off, depreciation and revaluation layouts"},
    {LayoutFamily::AssetLoanAndInventory, "Asset loan and inventory layouts"},
    {LayoutFamily::MaterialAndFleet, "Material and fleet layouts"},
    {LayoutFamily::ActiveDebt, "Active debt layouts"},
    {LayoutFamily::PublicDebt, "Public debt layouts"},
};

// ---------------------------------------------------------------- window lists

// The layouts of the generation window's lists, in the lists' order; each
// item shows its layout's mark.
// 34 layouts
const char* const planningList[] = {
    "AGENCIA", "BANCO_NAO_OFICIAL", "DOCUMENTO_DIVERSO", "DOTACAO", "INICIATIVA_PROJETO_ATIVIDADE",
    "JUSTIFICATIVA_NAO_ENVIO_DOC", "LANCAMENTO_CONTABIL_DIARIO_TCE", "LDO", "LDO_AMF_COMPENSACAO",
    "LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_ARF_PASSIVO_RISCOS", "LEI", "LEI_ALTERADA",
    "LOA", "LRF_ESTIMATIVA_IMPACTO", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "ORGAO", "ORGAO_TIPO",
    "PLANO_ESTRAT_INDIC_INIC", "PLANO_ESTRAT_OBJET_ORGAO", "PLANO_ESTRATEGICO_INDICADOR",
    "PLANO_ESTRATEGICO_INICIATIVA", "PLANO_ESTRATEGICO_META", "PLANO_ESTRATEGICO_OBJETIVO",
    "PLANO_ESTRATEGICO_PPA", "PPA", "PREVISAO_RECEITA", "PRODUTO_UNIDADE_MEDIDA", "PROGRAMA",
    "PROGRAMA_CATEGORIA_ECONOMICA", "PROJETO_ATIVIDADE", "TRANSFERENCIA_FINANCEIRA_PRVST",
    "UNIDADE_ORCAMENTARIA",
};

// 28 layouts
const char* const initialList[] = {
    "ALMOXARIFADO", "CONCILIACAO_BANCARIA", "CONTRATO_FISCAL", "CONTRATO_EMPENHO", "DECRETO_LEGISLATIVO",
    "DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT", "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_RESTO_PAGAR",
    "JUSTIFICATIVA_NAO_ENVIO_DOC", "LANCAMENTO_CONTABIL_DIARIO_TCE", "LEI_ALTERACAO_PCCS", "MOVIMENTO_BANCO",
    "MOVIMENTO_CAIXA", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "MOVIMENTO_MATERIAL", "ORGAO",
    "PESSOAL_CONTRATO_EFETIVADO", "RPPS_INVESTIMENTO", "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_POLITICA_ANUAL_INVEST", "RPPS_TITULOS_PUBLICOS", "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO", "UNIDADE_ORCAMENTARIA",
};

// 207 layouts
const char* const monthlyList[] = {
    "ADIANTAMENTO", "AGENCIA", "ALMOXARIFADO", "ALTERACAO_CARGO_FUNCAO_PESSOAL", "ALTERACAO_LDO",
    "ALTERACAO_LOA", "ALTERACAO_PPA", "ANULACAO_EMPENHO", "ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    "ANULACAO_ESTORNO_DESC_LIQUIDAD", "ANULACAO_ESTORNO_DIARIA", "ANULACAO_ESTORNO_REC_ARREC_BCO",
    "ANULACAO_ESTORNO_REC_ARREC_OTR", "ANULACAO_LIQUIDACAO_EMPENHO", "ANULACAO_PAGAMENTO_EMPENHO",
    "ATO_PESSOAL", "AUTORIZACAO_ABERTURA_CREDITO", "BAIXA_BENS_IMOVEIS", "BAIXA_BENS_MOVEIS",
    "BAIXA_CAUCAO_CONTRATO", "BAIXA_DIV_ATIVA_NAO_TRIBUT", "BAIXA_DIV_ATIVA_TRIBUT", "BANCO_NAO_OFICIAL",
    "BENEF_ASSISTENCIA_SOCIAL", "BENEF_ASSISTENCIA_SOCIAL_EMP", "BENS_IMOVEIS", "BENS_IMOVEIS_EMPENHO",
    "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO", "BILHETE_PASSAGEM", "CADASTRO_GERAL", "CADASTRO_GERAL_SAD",
    "CADASTRO_GERAL_SOCIO", "CARGA_HORARIA_FUNCAO_PESSOAL", "CARGO_FUNC_PESS_UG_REMUNERAÇÃO",
    "CARGO_FUNC_PESS_UG_TABELA", "CARGO_FUNC_PESSOAL_VAGA", "CARGO_FUNCAO_PESSOAL_DIARIA",
    "CARGO_FUNCAO_PESSOAL_UG", "CAUCAO_CONTRATO", "COMISSAO_INV_BENS_MOVEIS", "COMISSAO_REAVALIACAO_BENS",
    "COMODATO_BENS", "CONCILIACAO_BANCARIA", "CONCURSO", "CONSELHO_MUNICIPAL", "CONSIGNACAO",
    "CONSORCIO_MUNICIPIOS_FIM", "CONSORCIO_MUNICIPIOS_INICIO", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA",
    "CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_ACOMPANHAMENTO", "CONTRATO_APOSTILAMENTO",
    "CONTRATO_DOTACAO", "CONTRATO_FISCAL", "CONTRATO_EMPENHO", "CONTRATO_PESSOAL_TEMPORARIO",
    "CONTROLE_INTERNO_NORMAS", "CONTROLE_INTERNO_PLANO", "CONTROLE_INTERNO_SCI", "CONVENIO",
    "CONVENIO_PLANILHA_ITEM", "DECLARACAO_BENS", "DECRETO", "DEPRECIACAO_BENS_IMOVEIS",
    "DEPRECIACAO_BENS_MOVEIS", "DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO", "DEVOLUCAO_ADIANTAMENTO",
    "DIARIA", "DIVIDA_PUBLICA", "DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO", "DOTACAO", "EMPENHO",
    "EMPENHO_OBRA", "EMPENHO_OBRA_PROJETO", "EMPENHO_SUBFUNCAO", "ENGENHEIRO", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "FOLHA_PAGAMENTO_INSS", "FORNECEDOR_SANCAO",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_RESTO_PAGAR",
    "INVENTARIO_BENS_MOVEIS", "ITEM_COMODATO_BENS_IMOVEIS", "ITEM_COMODATO_BENS_MOVEIS",
    "ITEM_DEPRECIACAO_BENS_IMOVEIS", "ITEM_DEPRECIACAO_BENS_MOVEIS", "ITEM_LIQUIDACAO_EMPENHO",
    "ITEM_REAVALIACAO_BENS_IMOVEIS", "ITEM_REAVALIACAO_BENS_MOVEIS", "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    "JUSTIFICATIVA_NAO_ENVIO_DOC", "LANCAMENTO_CONTABIL_DIARIO_TCE", "LDO", "LEI", "LEI_ALTERACAO_PCCS",
    "LEI_ALTERADA", "LIQUIDACAO_EMPENHO", "LIQUIDACAO_EMPENHO_FONTE_REC", "LOA", "LRF_AUDIENCIA_PUBLICA",
    "LRF_CRONOGRAMA_DESEMBOLSO", "LRF_ESTIMATIVA_IMPACTO", "LRF_META_ARRECADACAO", "LRF_PUBLICACAO_ANEXOS",
    "MEMBRO_COM_INV_BENS_MOVEIS", "MEMBRO_COMISSAO_REAVALIAC_BENS", "MEMBRO_CONSELHO_MUNICIPAL",
    "MEMBRO_INVENTARIO_BENS_MOVEIS", "MOVIMENTO_BANCO", "MOVIMENTO_CAIXA", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ",
    "MOVIMENTO_DIVIDA_PUBLICA", "MOVIMENTO_MATERIAL", "MOVIMENTO_MATERIAL_REQUISICAO", "MOVIMENTO_RESTO_PAGAR",
    "NOTA_EXPLICATIVA", "NOTA_FISCAL", "OBRA", "OBRA_ENGENHEIRO_FIM", "OBRA_ENGENHEIRO_INICIO",
    "OBRA_HISTORICO", "OBRA_ITEM", "OBRA_MEDICAO", "OBRA_MEDICAO_ITEM", "OBRA_MEDICAO_LIQUIDACAO",
    "OBRA_PLANILHA", "OBRA_PLANILHA_ITEM", "ORGAO", "ORGAO_TIPO", "PAGAMENTO_EMPENHO",
    "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO", "PARALISACAO_RESCISAO_CONTRATO",
    "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO", "PESSOAL_CONTRATO_EFETIVADO",
    "PLANO_ESTRAT_INDIC_ACOMPANHAM", "PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM", "PPA",
    "PPA_EXECUCAO", "PRESTACAO_CONTAS_ADIANT_DOC", "PRESTACAO_CONTAS_ADIANTAMENTO",
    "PRESTACAO_CONTAS_CONVENIO", "PRESTACAO_CONTAS_DIARIA", "PREVIDENCIA_BENEFICIO",
    "PREVIDENCIA_CONTRIBUICAO", "PREVIDENCIA_FOLHA_SEGURADO", "PREVIDENCIA_ORIGEM_RECURSO",
    "PREVIDENCIA_SEGURADO_CONTRIB", "PREVISAO_RECEITA", "PROCESSO_LICITATORIO_LIMITES",
    "PRODUTO_UNIDADE_MEDIDA", "PROGRAMA", "PROJETO_ATIVIDADE", "PUBLICACAO_ATO_PESSOAL", "PUBLICACAO_CONTRATO",
    "PUBLICACAO_CONTRATO_PESSOAL", "PUBLICACAO_CONVENIO", "REAVALIACAO_BENS", "RECEITA_ARRECADADA_BCO",
    "RECEITA_ARRECADADA_OUTROS", "RECEITA_RESSARCIMENTO", "RECIBO_PAGTO", "RECIBO_PAGTO_EVENTUAL",
    "REMUNERACAO_RESPONSAVEL", "RENUNCIA_RECEITA", "RESCISAO_CONTRATO_PTEMPORARIO", "RESCISAO_CONVENIO",
    "RESPONSAVEL", "RESPONSAVEL_DECLARACAO_BEM", "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
    "RETORNO_PESSOAL_CEDIDO", "RETORNO_PESSOAL_RECEBIDO", "REUNIAO_CONSELHO_MUNICIPAL", "RPPS_INVESTIMENTO",
    "RPPS_INVESTIMENTO_DOCUMENTO", "RPPS_INVESTIMENTO_MOVIMENTACAO", "RPPS_POLITICA_ANUAL_INVEST",
    "RPPS_REL_AVALIACAO_INVEST", "RPPS_RESERVAS_CONSTITUIDAS", "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_TITULOS_PUBL_CUSTODIANTE", "RPPS_TITULOS_PUBL_DOCUMENTO", "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "RPPS_TITULOS_PUBLICOS", "SEGURO_OBRIGATORIO_VEICULO", "SOLICITACAO", "TITULO",
    "TOMADA_CONTAS_ESPECIAL_FIM", "TOMADA_CONTAS_ESPECIAL_INICIO", "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD", "UG_DESPESA", "UG_RECEITA", "UNIDADE_ORCAMENTARIA", "USO_MENSAL_VEICULO",
    "VEICULO",
};

// 56 layouts
const char* const immediateList[] = {
    "APROVADO_CONCURSO", "APROVADO_CONCURSO_SEM_POSSE", "CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO",
    "CANCELAMENTO_ITEM_PROC_LICIT", "CANCELAMENTO_PROC_LICIT_LOTE", "CARGO_FUNC_PESS_UG_REMUNERAÇÃO",
    "CARGO_FUNC_PESS_UG_TABELA", "CARGO_FUNC_PESSOAL_VAGA", "CARGO_FUNCAO_PESSOAL_DIARIA",
    "CARGO_FUNCAO_PESSOAL_UG", "CARGO_FUNCAO_PESSOAL_UG_PERFIL", "COMISSAO_CONCURSO", "COMISSAO_PROC_LICIT",
    "CONCURSO", "CONCURSO_ABERTURA_RETIFIC", "CONCURSO_ABERTURA_RETIFIC_FASE", "CONCURSO_DOCUMENTO",
    "CONCURSO_SITUACAO", "CONCURSO_VAGA", "CONVIDADO_PROC_LICIT", "DOCUMENTO_DIVERSO", "ITEM_PROC_LICIT",
    "JUSTIFICATIVA_NAO_ENVIO_DOC", "MEMBRO_COMISSAO_PROC_LICIT", "PARTICIPACAO_PROC_LICIT_ITEM",
    "PARTICIPACAO_PROC_LICIT_LOTE", "PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID", "PESSOAL",
    "PESSOAL_APROVADO_CONCURSO", "PESSOAL_CONTRATO_PTEMPORARIO", "PESSOAL_DEPENDENTE",
    "PESSOAL_DESCONTO_FOLHA_PAGTO", "PESSOAL_DOCUMENTO", "PESSOAL_EM_DISPOSICAO", "PESSOAL_FOLHA_PAGAMENTO",
    "PESSOAL_PREVIDENCIA", "PROC_BENEF_DESCONTO_TEMPO", "PROC_BENEF_MEDIA_CONTRIBUTIVA", "PROC_BENEF_PERIODO",
    "PROC_BENEF_PESSOA_REPRESENTADO", "PROC_BENEF_PREVID_DOCUMENTO", "PROC_BENEF_REMUNERAC_PROVENTO",
    "PROC_BENEF_VIDA_FUNCIONAL", "PROC_BENEFICIO_CERTIDAO", "PROC_BENEFICIO_PESSOA",
    "PROC_BENEFICIO_PREVIDENCIARIO", "PROC_LICIT_ABERTURA_RETIFIC", "PROC_LICIT_LOTE", "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOCUMENTO", "PROCESSO_LICITATORIO_DOTACAO", "PROCESSO_LICITATORIO_SITUACAO",
    "PUBLICACAO_PROC_LICIT", "SUBCONTRATACAO_PROC_LICIT",
};

// ---------------------------------------------------------------- run orders

// The producers of a load in call order. The order matters: referential
// checks and a few producers read the layout files written earlier in the
// same run. PREVISAO_RECEITA_NOVO stands for the revenue forecast (replaced by
// PREVISAO_RECEITA under the old revenue version) and
// MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO for the ledger movement; every other
// producer carries its layout's name.
// 34 producers
const char* const planningOrder[] = {
    "AGENCIA", "BANCO_NAO_OFICIAL", "DOTACAO", "LANCAMENTO_CONTABIL_DIARIO_TCE", "LDO", "LDO_AMF_META_FISCAL",
    "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_AMF_COMPENSACAO", "LDO_ARF_PASSIVO_RISCOS", "LEI", "LEI_ALTERADA",
    "LOA", "LRF_ESTIMATIVA_IMPACTO", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", "ORGAO", "ORGAO_TIPO", "PPA",
    "PREVISAO_RECEITA_NOVO", "PRODUTO_UNIDADE_MEDIDA", "PROGRAMA", "PROJETO_ATIVIDADE",
    "TRANSFERENCIA_FINANCEIRA_PRVST", "UNIDADE_ORCAMENTARIA", "PLANO_ESTRATEGICO_PPA",
    "PLANO_ESTRATEGICO_INICIATIVA", "PLANO_ESTRATEGICO_META", "PLANO_ESTRATEGICO_OBJETIVO",
    "PLANO_ESTRAT_OBJET_ORGAO", "INICIATIVA_PROJETO_ATIVIDADE", "PROGRAMA_CATEGORIA_ECONOMICA",
    "PLANO_ESTRATEGICO_INDICADOR", "PLANO_ESTRAT_INDIC_INIC", "DOCUMENTO_DIVERSO",
    "JUSTIFICATIVA_NAO_ENVIO_DOC",
};

// 27 producers
const char* const initialOrder[] = {
    "ALMOXARIFADO", "CONCILIACAO_BANCARIA", "CONTRATO_EMPENHO", "CONTRATO_FISCAL", "DIVIDA_PUBLICA",
    "DIVIDA_PUBLICA_SALDO", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT", "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_RESTO_PAGAR",
    "LANCAMENTO_CONTABIL_DIARIO_TCE", "LEI_ALTERACAO_PCCS", "MOVIMENTO_BANCO", "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", "MOVIMENTO_MATERIAL", "ORGAO", "PESSOAL_CONTRATO_EFETIVADO",
    "RPPS_INVESTIMENTO", "RPPS_INVESTIMENTO_DOCUMENTO", "RPPS_POLITICA_ANUAL_INVEST", "RPPS_TITULOS_PUBLICOS",
    "RPPS_TITULOS_PUBL_DOCUMENTO", "RPPS_TITULOS_PUBL_MOVIMENTACAO", "UNIDADE_ORCAMENTARIA",
    "JUSTIFICATIVA_NAO_ENVIO_DOC",
};

// 207 producers
const char* const monthlyOrder[] = {
    "ADIANTAMENTO", "AGENCIA", "ALMOXARIFADO", "ALTERACAO_CARGO_FUNCAO_PESSOAL", "ALTERACAO_LDO",
    "ALTERACAO_LOA", "ALTERACAO_PPA", "ANULACAO_EMPENHO", "ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    "ANULACAO_ESTORNO_DESC_LIQUIDAD", "ANULACAO_ESTORNO_DIARIA", "ANULACAO_ESTORNO_REC_ARREC_BCO",
    "ANULACAO_ESTORNO_REC_ARREC_OTR", "ANULACAO_LIQUIDACAO_EMPENHO", "ANULACAO_PAGAMENTO_EMPENHO",
    "ATO_PESSOAL", "AUTORIZACAO_ABERTURA_CREDITO", "BAIXA_BENS_IMOVEIS", "BAIXA_BENS_MOVEIS",
    "BAIXA_CAUCAO_CONTRATO", "BAIXA_DIV_ATIVA_NAO_TRIBUT", "BAIXA_DIV_ATIVA_TRIBUT", "BANCO_NAO_OFICIAL",
    "BENEF_ASSISTENCIA_SOCIAL", "BENEF_ASSISTENCIA_SOCIAL_EMP", "EMPENHO", "BENS_IMOVEIS",
    "BENS_IMOVEIS_EMPENHO", "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO", "BILHETE_PASSAGEM", "CADASTRO_GERAL",
    "CADASTRO_GERAL_SAD", "CADASTRO_GERAL_SOCIO", "CARGA_HORARIA_FUNCAO_PESSOAL",
    "CARGO_FUNC_PESS_UG_REMUNERAÇÃO", "CARGO_FUNC_PESS_UG_TABELA", "CARGO_FUNC_PESSOAL_VAGA",
    "CARGO_FUNCAO_PESSOAL_DIARIA", "CARGO_FUNCAO_PESSOAL_UG", "CAUCAO_CONTRATO", "COMISSAO_INV_BENS_MOVEIS",
    "COMISSAO_REAVALIACAO_BENS", "COMODATO_BENS", "CONCILIACAO_BANCARIA", "CONCURSO", "CONSELHO_MUNICIPAL",
    "CONSORCIO_MUNICIPIOS_FIM", "CONSORCIO_MUNICIPIOS_INICIO", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA",
    "CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO", "CONTRATO_DOTACAO",
    "CONTRATO_EMPENHO", "CONTRATO_FISCAL", "CONTRATO_PESSOAL_TEMPORARIO", "CONTROLE_INTERNO_NORMAS",
    "CONTROLE_INTERNO_PLANO", "CONTROLE_INTERNO_SCI", "CONVENIO", "CONVENIO_PLANILHA_ITEM", "DECRETO",
    "DEPRECIACAO_BENS_IMOVEIS", "DEPRECIACAO_BENS_MOVEIS", "DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO",
    "DEVOLUCAO_ADIANTAMENTO", "DIARIA", "DIVIDA_PUBLICA", "DOTACAO", "EMPENHO_OBRA", "EMPENHO_OBRA_PROJETO",
    "EMPENHO_SUBFUNCAO", "ENGENHEIRO", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT", "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "FOLHA_PAGAMENTO_INSS", "FORNECEDOR_SANCAO", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    "INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_RESTO_PAGAR", "INVENTARIO_BENS_MOVEIS",
    "ITEM_COMODATO_BENS_IMOVEIS", "ITEM_COMODATO_BENS_MOVEIS", "ITEM_DEPRECIACAO_BENS_IMOVEIS",
    "ITEM_DEPRECIACAO_BENS_MOVEIS", "ITEM_LIQUIDACAO_EMPENHO", "ITEM_REAVALIACAO_BENS_IMOVEIS",
    "ITEM_REAVALIACAO_BENS_MOVEIS", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "LANCAMENTO_CONTABIL_DIARIO_TCE", "LDO",
    "LEI", "LEI_ALTERACAO_PCCS", "LEI_ALTERADA", "LIQUIDACAO_EMPENHO", "LIQUIDACAO_EMPENHO_FONTE_REC", "LOA",
    "LRF_AUDIENCIA_PUBLICA", "LRF_CRONOGRAMA_DESEMBOLSO", "LRF_ESTIMATIVA_IMPACTO", "LRF_META_ARRECADACAO",
    "LRF_PUBLICACAO_ANEXOS", "MEMBRO_COM_INV_BENS_MOVEIS", "MEMBRO_COMISSAO_REAVALIAC_BENS",
    "MEMBRO_CONSELHO_MUNICIPAL", "MEMBRO_INVENTARIO_BENS_MOVEIS", "MOVIMENTO_BANCO", "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", "MOVIMENTO_DIVIDA_PUBLICA", "MOVIMENTO_MATERIAL",
    "MOVIMENTO_MATERIAL_REQUISICAO", "MOVIMENTO_RESTO_PAGAR", "NOTA_EXPLICATIVA", "NOTA_FISCAL", "OBRA",
    "OBRA_ENGENHEIRO_FIM", "OBRA_ENGENHEIRO_INICIO", "OBRA_HISTORICO", "OBRA_ITEM", "OBRA_MEDICAO",
    "OBRA_MEDICAO_ITEM", "OBRA_MEDICAO_LIQUIDACAO", "OBRA_PLANILHA", "OBRA_PLANILHA_ITEM", "ORGAO",
    "ORGAO_TIPO", "PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO",
    "PARALISACAO_RESCISAO_CONTRATO", "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO",
    "PESSOAL_CONTRATO_EFETIVADO", "PPA", "PPA_EXECUCAO", "PRESTACAO_CONTAS_ADIANT_DOC",
    "PRESTACAO_CONTAS_ADIANTAMENTO", "PRESTACAO_CONTAS_CONVENIO", "PRESTACAO_CONTAS_DIARIA",
    "PREVIDENCIA_BENEFICIO", "PREVIDENCIA_CONTRIBUICAO", "PREVIDENCIA_FOLHA_SEGURADO",
    "PREVIDENCIA_ORIGEM_RECURSO", "PREVIDENCIA_SEGURADO_CONTRIB", "PREVISAO_RECEITA_NOVO",
    "PROCESSO_LICITATORIO_LIMITES", "PRODUTO_UNIDADE_MEDIDA", "PROGRAMA", "PROJETO_ATIVIDADE",
    "PUBLICACAO_ATO_PESSOAL", "PUBLICACAO_CONTRATO", "PUBLICACAO_CONTRATO_PESSOAL", "PUBLICACAO_CONVENIO",
    "REAVALIACAO_BENS", "RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS", "RECEITA_RESSARCIMENTO",
    "RECIBO_PAGTO", "RECIBO_PAGTO_EVENTUAL", "REMUNERACAO_RESPONSAVEL", "RENUNCIA_RECEITA",
    "RESCISAO_CONTRATO_PTEMPORARIO", "RESCISAO_CONVENIO", "RESPONSAVEL", "RESPONSAVEL_DECLARACAO_BEM",
    "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA", "RETORNO_PESSOAL_CEDIDO",
    "RETORNO_PESSOAL_RECEBIDO", "REUNIAO_CONSELHO_MUNICIPAL", "SEGURO_OBRIGATORIO_VEICULO", "SOLICITACAO",
    "TITULO", "TOMADA_CONTAS_ESPECIAL_FIM", "TOMADA_CONTAS_ESPECIAL_INICIO", "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD", "UG_DESPESA", "UG_RECEITA", "USO_MENSAL_VEICULO", "UNIDADE_ORCAMENTARIA",
    "VEICULO", "DECLARACAO_BENS", "PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
    "PLANO_ESTRAT_INDIC_ACOMPANHAM", "RPPS_REL_AVALIACAO_INVEST", "CONTRATO_ACOMPANHAMENTO", "CONSIGNACAO",
    "RPPS_INVESTIMENTO", "RPPS_INVESTIMENTO_DOCUMENTO", "RPPS_INVESTIMENTO_MOVIMENTACAO",
    "RPPS_TITULOS_PUBLICOS", "RPPS_TITULOS_PUBL_CUSTODIANTE", "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO", "RPPS_POLITICA_ANUAL_INVEST", "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_RESERVAS_CONSTITUIDAS", "DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO",
    "JUSTIFICATIVA_NAO_ENVIO_DOC",
};

// 56 producers
const char* const immediateOrder[] = {
    "CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO", "COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOTACAO", "PROCESSO_LICITATORIO_SITUACAO", "PROC_LICIT_ABERTURA_RETIFIC",
    "PROCESSO_LICITATORIO_DOCUMENTO", "CONVIDADO_PROC_LICIT", "PROC_LICIT_LOTE",
    "CANCELAMENTO_PROC_LICIT_LOTE", "ITEM_PROC_LICIT", "CANCELAMENTO_ITEM_PROC_LICIT",
    "MEMBRO_COMISSAO_PROC_LICIT", "PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID",
    "PARTICIPACAO_PROC_LICIT_ITEM", "PARTICIPACAO_PROC_LICIT_LOTE", "SUBCONTRATACAO_PROC_LICIT",
    "PUBLICACAO_PROC_LICIT", "COMISSAO_CONCURSO", "PESSOAL", "PESSOAL_APROVADO_CONCURSO",
    "PESSOAL_CONTRATO_PTEMPORARIO", "PESSOAL_DEPENDENTE", "PESSOAL_DESCONTO_FOLHA_PAGTO", "PESSOAL_DOCUMENTO",
    "PESSOAL_EM_DISPOSICAO", "PESSOAL_FOLHA_PAGAMENTO", "PESSOAL_PREVIDENCIA", "APROVADO_CONCURSO",
    "APROVADO_CONCURSO_SEM_POSSE", "CARGO_FUNC_PESS_UG_REMUNERAÇÃO", "CARGO_FUNC_PESS_UG_TABELA",
    "CARGO_FUNC_PESSOAL_VAGA", "CARGO_FUNCAO_PESSOAL_DIARIA", "CARGO_FUNCAO_PESSOAL_UG",
    "CARGO_FUNCAO_PESSOAL_UG_PERFIL", "CONCURSO", "CONCURSO_ABERTURA_RETIFIC",
    "CONCURSO_ABERTURA_RETIFIC_FASE", "CONCURSO_DOCUMENTO", "CONCURSO_SITUACAO", "CONCURSO_VAGA",
    "PROC_BENEF_DESCONTO_TEMPO", "PROC_BENEF_MEDIA_CONTRIBUTIVA", "PROC_BENEF_PERIODO",
    "PROC_BENEF_PESSOA_REPRESENTADO", "PROC_BENEF_PREVID_DOCUMENTO", "PROC_BENEF_REMUNERAC_PROVENTO",
    "PROC_BENEF_VIDA_FUNCIONAL", "PROC_BENEFICIO_CERTIDAO", "PROC_BENEFICIO_PESSOA",
    "PROC_BENEFICIO_PREVIDENCIARIO", "DOCUMENTO_DIVERSO", "JUSTIFICATIVA_NAO_ENVIO_DOC",
};

} // namespace

// The span covers the whole table in written order, so the rows of one family are contiguous and
// the families follow the order of familyTitles. The span refers to static storage, so it and any
// pointer taken from it stay valid for the whole program.
std::span<const CatalogueEntry> layoutCatalogue()
{
    // The array converts to a span of its full extent, so adding or removing a row needs no
    // separate count.
    return catalogue;
}

// Finds a catalogue row by exact layout name and returns nullptr for a name the table lacks.
// Producer names from the run orders such as "PREVISAO_RECEITA_NOVO" and
// "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO" are not layout names, so they return nullptr too and
// callers must check before dereferencing.
const CatalogueEntry* cataloguedLayout(QStringView name)
{
    // A function-local static is initialised by the lambda on the first call only. The language
    // guarantees that concurrent first calls still initialise it once, and later calls only read
    // the hash.
    static const QHash<QString, const CatalogueEntry*> byName = [] {
        // The hash is filled in a local and returned whole, so the static never holds a partly
        // built table.
        QHash<QString, const CatalogueEntry*> h;
        // Names are read as UTF-8, so a row with accented characters such as
        // "CARGO_FUNC_PESS_UG_REMUNERAÇÃO" is keyed by the same text a QString caller passes. Keys
        // are case-sensitive. If a name appeared twice, insert would replace the earlier pointer,
        // and only the later row could be found by name. The stored pointers address the static
        // array and remain valid for the program's life.
        for (const CatalogueEntry& entry : catalogue) h.insert(QString::fromUtf8(entry.name), &entry);
        return h;
    }();
    // QHash is keyed by QString, so the view is copied into one for the lookup. value() with a
    // nullptr default turns a miss into nullptr without inserting anything.
    return byName.value(name.toString(), nullptr);
}

// The headings come in the order of the familyTitles table and, like layoutCatalogue, refer to
// static storage.
std::span<const FamilyTitle> layoutFamilyTitles()
{
    return familyTitles;
}

// Returns the layouts shown in the generation window for a regular load, built by namesOf from the
// matching list table. The window lists name layouts, while windowListRunOrder names producers,
// and the two need not match one to one, so changing one table does not change the other.
QStringList windowListLayouts(WindowList list)
{
    // Each enumerator has its own case and there is no default, so compilers that warn on
    // unhandled enumerators flag this switch when a WindowList value is added.
    switch (list) {
    // The Planning list has 34 layouts and shows MOVIMENTO_CONTA_CONTABIL_ZEVAZ and
    // PREVISAO_RECEITA, while its run order calls the producers with the _NOVO suffix. The tables
    // are const arrays of const pointers, so edits to the returned list never reach them.
    case WindowList::Planning: return namesOf(planningList);
    // The Initial list has 28 layouts against 27 producers in its run order. The extra one is
    // DECRETO_LEGISLATIVO, which is shown here but has no producer in the Initial order.
    case WindowList::Initial: return namesOf(initialList);
    // The Monthly list has 207 layouts, the same count as its run order, but it is sorted
    // differently and shows layout names where the order uses the _NOVO producers.
    case WindowList::Monthly: return namesOf(monthlyList);
    // The Immediate list is alphabetical, while its run order groups the same kind of layouts in
    // blocks.
    case WindowList::Immediate: return namesOf(immediateList);
    }
    // This line is reached only for a value outside the named enumerators, such as one cast from
    // an integer. The caller then gets an empty list instead of control flowing off the end of a
    // non-void function.
    return {};
}

// Returns the producer names for a regular load in call order, which is not the window order.
// Moving an entry changes which layout files already exist when a later producer or referential
// check runs, and a referential check with no parent file logs a missing-parent finding. For
// example, the Monthly order places EMPENHO ahead of BENS_IMOVEIS, outside its alphabetical place.
// JUSTIFICATIVA_NAO_ENVIO_DOC is the last producer of all four orders.
QStringList windowListRunOrder(WindowList list)
{
    // This switch is also exhaustive without a default, so a new WindowList draws the same
    // compiler warning here as in windowListLayouts.
    switch (list) {
    // The Planning order calls MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO and PREVISAO_RECEITA_NOVO, runs
    // the strategic plan producers after UNIDADE_ORCAMENTARIA, and ends with DOCUMENTO_DIVERSO and
    // then JUSTIFICATIVA_NAO_ENVIO_DOC.
    case WindowList::Planning: return namesOf(planningOrder);
    // The Initial order calls CONTRATO_EMPENHO before CONTRATO_FISCAL, the reverse of the Initial
    // window list. It also moves JUSTIFICATIVA_NAO_ENVIO_DOC from its alphabetical place to the
    // end.
    case WindowList::Initial: return namesOf(initialOrder);
    // The Monthly order ends with a tail out of alphabetical order: DECLARACAO_BENS, the
    // PLANO_ESTRAT_*_ACOMPANHAM producers, RPPS_REL_AVALIACAO_INVEST, CONTRATO_ACOMPANHAMENTO,
    // CONSIGNACAO, the other RPPS producers, then DOCUMENTO_DIVERSO, DOCUMENTO_DIVERSO_PUBLICACAO
    // and JUSTIFICATIVA_NAO_ENVIO_DOC. These run after every other monthly producer.
    case WindowList::Monthly: return namesOf(monthlyOrder);
    // The Immediate order runs in blocks: the general register first, then the tender process, its
    // lots, items, participants and bids, then personnel, then competitions and benefit processes,
    // and finally DOCUMENTO_DIVERSO and JUSTIFICATIVA_NAO_ENVIO_DOC.
    case WindowList::Immediate: return namesOf(immediateOrder);
    }
    // An out-of-range value gets an empty order, just as windowListLayouts returns an empty list.
    return {};
}

// The four regular loads map to the list of the same name, and the five special loads have no list
// and yield nullopt. For every named load type, exactly one of this function and specialLoadLayout
// gives a non-empty result.
std::optional<WindowList> windowListOf(LoadType t)
{
    switch (t) {
    // The mapping is made case by case and not by underlying value, so LoadType and WindowList may
    // number their members differently.
    case LoadType::Planning: return WindowList::Planning;
    case LoadType::Initial: return WindowList::Initial;
    case LoadType::Monthly: return WindowList::Monthly;
    case LoadType::Immediate: return WindowList::Immediate;
    case LoadType::SpecialJudgment:
    case LoadType::SpecialGovernment:
    case LoadType::SpecialPpa:
    case LoadType::SpecialLdo:
    // Special loads break out to the nullopt below. Listing them instead of using a default keeps
    // the switch exhaustive, so a new LoadType draws a compiler warning here.
    case LoadType::SpecialLoa: break;
    }
    // This is also the result for a value outside the named enumerators.
    return std::nullopt;
}

// Names the single layout a special load produces, or an empty string for a regular load, which
// callers can test with isEmpty. Both names returned are Producing rows of the Documents family in
// the catalogue, so cataloguedLayout finds them.
QString specialLoadLayout(LoadType t)
{
    switch (t) {
    // No run order in this file calls DECRETO_LEGISLATIVO, so here this is the only path that
    // leads to it.
    case LoadType::SpecialJudgment: return QStringLiteral("DECRETO_LEGISLATIVO");
    // These four cases fall through to one return and share DOCUMENTO_DIVERSO. Giving one of them
    // a layout of its own needs a separate case with its own return.
    case LoadType::SpecialGovernment:
    case LoadType::SpecialPpa:
    case LoadType::SpecialLdo:
    case LoadType::SpecialLoa: return QStringLiteral("DOCUMENTO_DIVERSO");
    case LoadType::Planning:
    case LoadType::Initial:
    case LoadType::Monthly:
    // Regular loads break out to the empty result, which matches windowListOf giving them a list.
    case LoadType::Immediate: break;
    }
    // A default-constructed QString, so both isEmpty and isNull are true. An out-of-range value
    // also gets this result.
    return {};
}

} // namespace gen
