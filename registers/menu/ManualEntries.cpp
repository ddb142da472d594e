/*
 * Builds the fixed, ordered list of manual-entry menu items once and answers which action a menu
 * code stands for. Three small helpers turn UTF-8 literals into MenuItem values of the window,
 * group and message kinds, and buildEntries lists them in tree order. manualEntries keeps that
 * list in a function-local static built on the first call, so references and item pointers taken
 * from it stay valid for the rest of the program. actionForCode scans that list and then falls
 * back to a consortium item kept outside it, so "04.00" resolves although no tree item carries
 * that code.
 */
#include "registers/menu/ManualEntries.h"

namespace reg::menu {

namespace {

// Shared by several entries below, so vetoed or deactivated items all answer with exactly the same
// text.
const QString vetoedItem = QStringLiteral("Item de Menu foi Vetado.");
const QString deactivatedItem = QStringLiteral("Item de Menu foi Desativado.");

// The target is the window class name, which later selects the dialog to create.
MenuItem window(const char* code, const char* title, const char* windowClass)
{
    return {QString::fromUtf8(code), QString::fromUtf8(title), ActionKind::Window, QString::fromUtf8(windowClass)};
}

// A group's target stays empty because a double click on a group never shows or opens anything.
MenuItem group(const char* code, const char* title)
{
    return {QString::fromUtf8(code), QString::fromUtf8(title), ActionKind::Group, {}};
}

// Takes a QString rather than a literal so the shared texts above and longer one-off texts can
// both be passed.
MenuItem message(const char* code, const char* title, const QString& text)
{
    return {QString::fromUtf8(code), QString::fromUtf8(title), ActionKind::Message, text};
}

QList<MenuItem> buildEntries()
{
    // Order is the tree layout: each "NN.00" group is followed by its "NN.xx" children, and a
    // top-level window or message item such as "03.00" ends any open group. All codes differ, and
    // "04.00" is absent on purpose. "11.06" is written out in full because no helper builds a
    // PlainMessage item.
    return {
        window("01.00", "Lei", "TFrmLeiManual"),
        group("02.00", "LRF"),
        message("02.01", "Audiência Pública", vetoedItem),
        message("02.02", "Publicação de Anexos", vetoedItem),
        window("02.03", "Estimativa de Impacto", "TFrmEstimativa"),
        window("03.00", "Banco não Oficial", "TFrmBcoNOficial"),
        group("05.00", "Conselho Municipal"),
        window("05.01", "Cadastro", "TFrmConselho"),
        window("05.02", "Membros", "TFrmConselhomembro"),
        window("05.03", "Reunião", "TFrmConselhoReuniao"),
        group("06.00", "Previdência"),
        window("06.01", "Benefício", "TFrmPrevBeneficio"),
        window("06.02", "Contribuição", "TFrmPrevContribuicao"),
        window("06.03", "Despesa Realizada", "TFrmPrevDespesa"),
        window("06.04", "Folha Segurado", "TFrmPrevFolha"),
        window("06.05", "Origem Recurso", "TFrmPrevRecurso"),
        window("07.00", "Undade Orçamentária", "TFrmUnidOrc"),
        message("08.00", "Diária", QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação.")),
        group("09.00", "Dívida Ativa"),
        window("09.01", "Tributária (Inscrição - Baixa - Execução)", "TFrmInscDivTrib"),
        window("09.02", "NÃO Tributária (Inscrição - Baixa - Execução)", "TFrmInscDivNTrib"),
        group("10.00", "Controle Interno"),
        window("10.01", "SCI", "TFrmSci"),
        window("10.02", "Normas", "TFrmCiNormas"),
        window("10.03", "Plano", "TFrmCiPlano"),
        group("11.00", "Responsáveis"),
        window("11.01", "Cadastro", "TFrmCadResp"),
        window("11.02", "Remuneração", "TFrmRemResp"),
        window("11.03", "Periodo Atividade", "TFrmRespAtiv"),
        message("11.04", "Declaração de Bens", vetoedItem),
        window("11.05", "Saldo Dívida", "TFrmRespDiv"),
        {QStringLiteral("11.06"), QStringLiteral("Fiscal de Contrato"), ActionKind::PlainMessage,
         QStringLiteral("Informações adaptadas diretamente do Cadastro de Contrato!")},
        group("12.00", "Dívida Pública"),
        window("12.01", "Inscrição", "TFrmDividaPublica"),
        window("12.02", "Saldo da Dívida", "TFrmDividaSaldo"),
        window("13.00", "LDO - Passivo/Riscos", "TFrmLdoRisco"),
        group("14.00", "Licitação"),
        message("14.01", "Certidão de Participantes", deactivatedItem),
        group("15.00", "Documentos"),
        window("15.01", "Parametrização", "TFrmParamDocumento"),
        message("15.02", "Justificativa dos Documentos Não Enviados", vetoedItem),
        window("15.03", "Documentos Diversos", "TFrmDocumentosDiversos"),
        window("15.04", "Acompanhamento de Contrato", "TFrmAcompanhaContrato"),
        message("16.00", "Receita Inexistentes",
                QStringLiteral("Item de Menu foi Desativado por não ser mais obrigatório a utilização.")),
        group("17.00", "PPA"),
        window("17.01", "Percentual Atualizado", "TFrmPPAExecucao"),
        group("18.00", "RPPS (Investimento)"),
        window("18.01", "Investimento", "TFrmRPPSInvest"),
        window("18.02", "Documento", "TFrmRPPSInvestDoc"),
        window("18.03", "Movimentação", "TFrmRPPSInvestMov"),
        window("18.04", "Politica Anual", "TFrmRPPSPol"),
        window("18.05", "Relatório de Avaliação", "TFrmRPPSAval"),
        window("18.06", "Responsável pela Gestão", "TFrmRPPSResp"),
        window("18.07", "Reservas Constituidas", "TFrmRPPSReserva"),
        group("19.00", "RPPS (Titulos Públicos)"),
        window("19.01", "Titulos Públicos", "TFrmRPPSTitulo"),
        window("19.02", "Custodiante", "TFrmRPPSTitulo_Custodiante"),
        window("19.03", "Documento", "TFrmRPPSTitulo_Doc"),
        window("19.04", "Movimentação", "TFrmRPPSTitulo_Mov"),
        window("20.00", "Tipo de Baixa", "TFrmRelacionarBaixa"),
        window("21.00", "Validar Chave NFe", "TFrmValidaChaveNFe"),
        window("22.00", "Decreto Legislativo", "TFrmDecretoLegislativo"),
    };
}

} // namespace

const QList<MenuItem>& manualEntries()
{
    // Built on the first call only, with the language guaranteeing a single initialisation even
    // when called from several threads.
    static const QList<MenuItem> entries = buildEntries();
    return entries;
}

const MenuItem* actionForCode(const QString& code)
{
    // A static outside the tree list, so the returned pointer stays valid just like pointers into
    // the list.
    static const MenuItem consortium = window("04.00", "Consórcio", "TFrmConsorcio");
    // A linear scan in which the first match wins. For example, "05.02" returns the "Membros"
    // window item, "04.00" misses the list and falls through to the consortium, and "99.99" ends
    // as null.
    for (const MenuItem& item : manualEntries())
        if (item.code == code)
            return &item;
    if (code == consortium.code)
        return &consortium;
    return nullptr;
}

} // namespace reg::menu
