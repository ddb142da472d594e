#include "generator/LayoutCatalogue.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Layouts catalogued as produced whose producers are still to be written.
// A layout leaves this list in the change that registers its producer.
const char* const awaitingTheirProducer[] = {

    "COMISSAO_INV_BENS_MOVEIS",
    "COMODATO_BENS", "CONCILIACAO_BANCARIA",
    "CONSORCIO_MUNICIPIOS_FIM", "CONSORCIO_MUNICIPIOS_INICIO",

    "CONVENIO",
    "DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO",
    "INICIATIVA_PROJETO_ATIVIDADE",
    "INSCRICAO_RESTO_PAGAR",
    "INVENTARIO_BENS_MOVEIS", "ITEM_COMODATO_BENS_IMOVEIS", "ITEM_COMODATO_BENS_MOVEIS",
    "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    "LDO_AMF_COMPENSACAO", "LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_ARF_PASSIVO_RISCOS",
    "LRF_AUDIENCIA_PUBLICA", "LRF_CRONOGRAMA_DESEMBOLSO",
    "LRF_ESTIMATIVA_IMPACTO", "LRF_META_ARRECADACAO", "LRF_PUBLICACAO_ANEXOS",
    "MEMBRO_COM_INV_BENS_MOVEIS",
    "MEMBRO_INVENTARIO_BENS_MOVEIS", "MOVIMENTO_BANCO", "MOVIMENTO_CAIXA",
    "MOVIMENTO_DIVIDA_PUBLICA", "MOVIMENTO_RESTO_PAGAR",
    "PARTICIPACAO_PROC_LICIT_ITEM", "PARTICIPACAO_PROC_LICIT_LOTE", "PARTICIPANTE_CONVENIO",
    "PARTICIPANTE_CONVENIO_CERTIDAO",
    "PLANO_ESTRATEGICO_INDICADOR", "PLANO_ESTRATEGICO_INICIATIVA", "PLANO_ESTRATEGICO_META",
    "PLANO_ESTRATEGICO_OBJETIVO", "PLANO_ESTRATEGICO_PPA", "PLANO_ESTRAT_INDIC_ACOMPANHAM",
    "PLANO_ESTRAT_INDIC_INIC", "PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
    "PLANO_ESTRAT_OBJET_ORGAO",
    "PRESTACAO_CONTAS_CONVENIO",
    "PROGRAMA_CATEGORIA_ECONOMICA", "PUBLICACAO_CONVENIO",
    "RECEITA_RESSARCIMENTO",
    "RESCISAO_CONVENIO",


    "SUBCONTRATACAO_PROC_LICIT", "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD", "UG_DESPESA", "UG_RECEITA",
};

// The producers that write a layout: its own name and, for the two layouts
// written under another producer name, that name too.
QStringList producersOf(const QString& layout)
{
    QStringList producers{layout};
    for (LoadType t : {LoadType::Planning, LoadType::Initial, LoadType::Monthly, LoadType::Immediate})
        for (const QString& producer : producerOrder(t, RevenueVersion::New))
            if (producer != layout && layoutOfProducer(producer) == layout && !producers.contains(producer))
                producers << producer;
    return producers;
}

} // namespace

TEST(LayoutCatalogue, EveryProducerIsCataloguedAsProducingAndEveryProducingLayoutHasOneOrWaits)
{
    const ProducerRegistry& registry = ProducerRegistry::instance();
    for (const QString& producer : registry.names()) {
        const CatalogueEntry* entry = cataloguedLayout(layoutOfProducer(producer));
        ASSERT_NE(entry, nullptr) << producer.toStdString() << " writes no catalogued layout";
        if (registry.description(producer)) {
            EXPECT_EQ(entry->kind, LayoutKind::Producing) << producer.toStdString() << " is catalogued as a placeholder";
        }
    }

    QSet<QString> waiting;
    for (const char* name : awaitingTheirProducer) {
        const CatalogueEntry* entry = cataloguedLayout(QString::fromUtf8(name));
        EXPECT_TRUE(entry && entry->kind == LayoutKind::Producing) << name << " is no produced layout";
        waiting.insert(QString::fromUtf8(name));
    }
    for (const CatalogueEntry& entry : layoutCatalogue()) {
        if (entry.kind != LayoutKind::Producing)
            continue;
        const QString name = QString::fromUtf8(entry.name);
        bool registered = false;
        for (const QString& producer : producersOf(name))
            registered = registered || registry.contains(producer);
        if (registered) {
            EXPECT_FALSE(waiting.contains(name)) << entry.name << " has its producer: take it off the waiting list";
        } else {
            EXPECT_TRUE(waiting.contains(name)) << entry.name << " has no producer";
        }
    }
}
