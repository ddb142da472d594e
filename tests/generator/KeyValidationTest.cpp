/*
 * Checks the key checks on layout records: finding duplicate records by a list of key columns,
 * splitting a ';' key list, the texts of referential-integrity findings, and a cache that answers
 * parent-key lookups through a loader function. The fixture dataset holds two duplicate groups.
 * This lets each finding's row number and quoted filter text be checked.
 */
#include "generator/KeyValidation.h"

#include <gtest/gtest.h>

using namespace gen;
using namespace gen::keys;

namespace {

// Five rows. Rows 1 and 3 repeat ("01","R1","1"), rows 4 and 5 repeat ("02","O'B","2"), and row 2
// is unique.
LayoutDataset requisitions()
{
    LayoutDataset d({{"ORG_Codigo", LayoutField::Kind::Text, 2},
                     {"MVMAT_NumRequisicao", LayoutField::Kind::Text, 10},
                     {"MVMAT_Tipo", LayoutField::Kind::Integer, 0}});
    d.append({"01", "R1", "1"});
    d.append({"01", "R2", "1"});
    d.append({"01", "R1", "1"});
    // The apostrophe shows how a quote inside a value is written in the finding's filter text.
    d.append({"02", "O'B", "2"});
    d.append({"02", "O'B", "2"});
    return d;
}

} // namespace

TEST(KeyValidation, EveryRecordOfADuplicateGroupIsFoundWithTheGroupFilter)
{
    const auto findings = findDuplicates(requisitions(), {"ORG_Codigo", "MVMAT_NumRequisicao", "MVMAT_Tipo"});
    // Every member of a group is reported, not only the later copies: 2 + 2 = 4 findings. Row
    // numbers count from 1, and the first group's findings come first.
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].row, 1);
    EXPECT_EQ(findings[1].row, 3);
    // All rows of one group share a single filter, made of every key column joined with " and ".
    EXPECT_EQ(findings[0].description, findings[1].description);
    EXPECT_EQ(findings[0].description,
              "Registro Duplicado. Resultado => \"ORG_Codigo = '01' and MVMAT_NumRequisicao = 'R1' and MVMAT_Tipo = '1'\")");
    // The value O'B appears as 'O''B': the quote is doubled inside the single-quoted value.
    EXPECT_EQ(findings[2].description,
              "Registro Duplicado. Resultado => \"ORG_Codigo = '02' and MVMAT_NumRequisicao = 'O''B' and MVMAT_Tipo = '2'\")");
}

TEST(KeyValidation, KeyListOfAnyLengthIsUsedAsGiven)
{
    // One name: rows 1-3 share "01", rows 4-5 share "02".
    EXPECT_EQ(findDuplicates(requisitions(), splitKeyList("ORG_Codigo")).size(), 5u);
    // No name: no check.
    EXPECT_TRUE(findDuplicates(requisitions(), splitKeyList("")).empty());
    // Empty pieces between or after ';' are dropped. Surrounding spaces are kept (next line), so "
    // A" names a different column than "A".
    EXPECT_EQ(splitKeyList("A;B;;C;"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(splitKeyList(" A;B"), QStringList({" A", "B"}));
    // A key column missing from the dataset throws rather than reporting no duplicates.
    EXPECT_THROW(findDuplicates(requisitions(), {"MISSING"}), std::runtime_error);
}

TEST(KeyValidation, ReferentialTexts)
{
    EXPECT_EQ(missingParentDescription("CADASTRO_GERAL", "CONTRATADO.XML"),
              "Arquivo XML \"CADASTRO_GERAL\" não encontrado e é necessário para validar a integridade dos dados "
              "deste XML Filho \"CONTRATADO.XML\"");
    EXPECT_EQ(missingKeyDescription("PROC_LICIT_LOTE.XML", "PROCESSO_LICITATORIO", {"PLIC_Numero", "MLIC_Codigo"},
                                    {"000001/2015", "05"}),
              "Advertência de Integridade Referencial - Lançamento feito no XML \"PROC_LICIT_LOTE.XML\" não encontrado "
              "no XML Pai \"PROCESSO_LICITATORIO\". Campos: \"PLIC_Numero;MLIC_Codigo\" - Resultado Procurado: "
              "\"000001/2015;05\"");
}

TEST(KeyValidation, ParentFileIsReadOnceAndSearchedExactly)
{
    // Counts loader calls to prove the parent file is read once per path until that path is
    // forgotten.
    int reads = 0;
    ParentKeyCache cache([&](const QString&) {
        ++reads;
        std::vector<std::vector<Value>> rows;
        rows.push_back({Value("12.345.678/0001-90"), Value(1)});
        rows.push_back({Value("A|B"), Value(2)});
        return SourceRows({"CG_Identificacao", "TIPO"}, std::move(rows));
    });
    EXPECT_TRUE(cache.contains("/p/CADASTRO_GERAL.XML", {"CG_Identificacao"}, {"12.345.678/0001-90"}));
    EXPECT_FALSE(cache.contains("/p/CADASTRO_GERAL.XML", {"CG_Identificacao"}, {"12.345.678/0001-91"}));
    // A value holding "|" stays one value.
    EXPECT_TRUE(cache.contains("/p/CADASTRO_GERAL.XML", {"CG_Identificacao"}, {"A|B"}));
    // Case counts; integer columns compare as numbers.
    EXPECT_FALSE(cache.contains("/p/CADASTRO_GERAL.XML", {"CG_Identificacao"}, {"a|b"}));
    // "02" matches the integer 2 in TIPO because integer columns compare as numbers, while
    // CG_Identificacao still compares text exactly.
    EXPECT_TRUE(cache.contains("/p/CADASTRO_GERAL.XML", {"CG_Identificacao", "TIPO"}, {"A|B", "02"}));
    EXPECT_EQ(reads, 1);
    // Dropping the cached path makes the next lookup call the loader again, so reads becomes 2.
    cache.forget("/p/CADASTRO_GERAL.XML");
    EXPECT_TRUE(cache.contains("/p/CADASTRO_GERAL.XML", {"TIPO"}, {"1"}));
    EXPECT_EQ(reads, 2);
    // An unknown parent column throws, just as an unknown key column does in findDuplicates.
    EXPECT_THROW(cache.contains("/p/CADASTRO_GERAL.XML", {"NOPE"}, {"1"}), std::runtime_error);
}

TEST(LayoutDataset, TextsAreCutAndIntegersRead)
{
    LayoutDataset d({{"T", LayoutField::Kind::Text, 3}, {"N", LayoutField::Kind::Integer, 0}});
    // "ABCDEF" is cut to the text size 3, and " 12" is accepted with its leading space and read as
    // 12.
    d.append({"ABCDEF", " 12"});
    d.append({"", ""});
    EXPECT_EQ(d.text(0, 0), "ABC");
    EXPECT_EQ(d.value(0, 1).asInt(), 12);
    // An empty integer cell is stored as null, yet text() gives "" for it.
    EXPECT_TRUE(d.value(1, 1).isNull());
    EXPECT_EQ(d.text(1, 1), "");
    // A cell that is not all digits fails the whole append.
    EXPECT_THROW(d.append({"x", "1a"}), std::runtime_error);
}
