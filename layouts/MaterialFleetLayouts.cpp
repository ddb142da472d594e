// Material and fleet layouts: the warehouse movements of materials by budget
// classification (and the opening stock of the initial load), the exits by
// requisition, and the municipal fleet: the vehicles entered in the asset
// register in the month, their monthly use by odometer and the compulsory
// insurance paid. A vehicle is an asset: its entity, organ and unit are those
// of its asset's department (AssetRegister.h).

#include "core/TextRoutines.h"
#include "generator/LayoutDataset.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "generator/SourceRows.h"
#include "layouts/AssetRegister.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using namespace assets;

const QString VehicleRegisterMenu = QStringLiteral("Módulo Compras > 06.Frota > 06.01 Cadastro de Veículos");

// A column assigned only when `when` holds for the row, through its formatter;
// otherwise the column is left without value.
ValueFn onlyWhen(Condition when, const char* layout, const char* column, Format format, ValueFn value)
{
    return [when = std::move(when), layout, column, format, value = std::move(value)](const Row& r) {
        if (!when.test(r))
            return Value();
        const QString layoutName = QString::fromLatin1(layout);
        const QString columnName = QString::fromLatin1(column);
        return Value(formatValue(*format.kind, value(r), format.width, ColumnRef{layoutName, columnName}));
    };
}

// A column without value is left out of its row in the file, while an empty
// text is written. The dataset keeps every text column as a text, so before
// the file is written the empty texts of these columns (those of `onlyWhen`)
// are taken back to no value.
std::function<void(LayoutMachinery&, LayoutDataset&)> emptyTextsWithoutValue(QStringList columns)
{
    return [columns = std::move(columns)](LayoutMachinery&, LayoutDataset& dataset) {
        std::vector<bool> cleared(dataset.fields().size(), false);
        for (const QString& column : columns)
            cleared[dataset.indexOf(column)] = true;
        LayoutDataset rebuilt(dataset.fields());
        for (int row = 0; row < dataset.rowCount(); ++row) {
            std::vector<Value> values;
            values.reserve(cleared.size());
            for (int field = 0; field < dataset.fieldCount(); ++field) {
                Value value = dataset.value(row, field);
                if (cleared[field] && value.kind() == Value::Kind::Text && value.asText().isEmpty())
                    value = Value();
                values.push_back(std::move(value));
            }
            rebuilt.appendValues(std::move(values));
        }
        dataset = std::move(rebuilt);
    };
}

// The unit code as three digits, or nothing without a unit.
ValueFn unitOfThreeDigits(const QString& column)
{
    return [column](const Row& r) { return Value(r.isEmpty(column) ? QString() : strZero(3, r.text(column))); };
}

// ---------------------------------------------------------------- MOVIMENTO_MATERIAL

// The joins of a requisition item I to its requisition R, the allocation of
// its purchase-order item (F, D) and the requisition's cost centre C.
const QString RequisitionItemJoins = QStringLiteral(
    "FROM ICADREQ I "
    "INNER JOIN REQUI R ON R.REQUI = I.REQUI "
    "LEFT JOIN ICADPED_FIC F ON F.NUMPED = R.NUMPED AND F.ITEM = I.ITEM "
    "LEFT JOIN DESDIS D ON D.FICHA = F.FICHA "
    "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = R.CODCCUSTO ");
const QString MaterialJoins = QStringLiteral(
    "LEFT JOIN CADEST E ON E.CADPRO = I.CADPRO "
    "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = E.UNID1 ");

// Sub-detail "00" (or none) is measured in unit 99, any other in 09.
const QString UnitOfMeasureSql =
    QStringLiteral("CASE WHEN COALESCE(F.SUBDESDOBRO, '00') = '00' THEN '99' ELSE '09' END AS MVMAT_UNIDADEMEDIDA");

// Sub-detail, element, date, organ, kind, detail and unit; the entity last,
// so that rows of two entities alike in all else keep one order.
const QString MaterialOrder = QStringLiteral("ORDER BY 6, 4, 7, 2, 8, 5, 3, 1");

// The opening stock of every entity: the items of its requisition '00000'.
// Organ and unit are those of the entity's first budget row (the lowest
// allocation, so that every run gives the same).
QString materialInitialQuery(const RunContext&)
{
    return QStringLiteral(
               "SELECT I.EMPRESA, "
               "(SELECT FIRST 1 O.ORGAO FROM DESORC O WHERE O.EMPRESA = I.EMPRESA ORDER BY O.FICHA) AS ORG_CODIGO, "
               "(SELECT FIRST 1 O.UNIDADE FROM DESORC O WHERE O.EMPRESA = I.EMPRESA ORDER BY O.FICHA) AS UNOR_CODIGO, "
               "COALESCE(F.ELEMENTO, '99') AS ELDE_CODIGO, COALESCE(F.DESDOBRO, '00') AS SELDE_CODIGO, "
               "COALESCE(F.SUBDESDOBRO, '00') AS DELDE_CODIGO, R.DATAE AS MVMAT_DATA, '05' AS MVMAT_TIPO, %1, "
               "SUM(I.QUAN1 - I.QUAN2) AS MVMAT_QUANTIDADE, SUM(I.VATO1 - I.VATO2) AS MVMAT_VALORTOTAL ")
               .arg(UnitOfMeasureSql)
        + RequisitionItemJoins + MaterialJoins
        + QStringLiteral("WHERE R.NUM = '00000' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ") + MaterialOrder;
}

// One side of the month's movements: entries (kind 03, the "in" columns) or
// exits (kind 06, the "out" columns). An item whose purchase order has no
// allocation keeps the entity of the item, so that it reaches the file with
// its missing organ instead of vanishing from it.
QString materialMovements(const RunContext& c, const QString& kind, const QString& quantity, const QString& value)
{
    return QStringLiteral(
               "SELECT COALESCE(D.EMPRESA, I.EMPRESA) AS EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, "
               "F.ELEMENTO AS ELDE_CODIGO, F.DESDOBRO AS SELDE_CODIGO, COALESCE(F.SUBDESDOBRO, '00') AS DELDE_CODIGO, "
               "R.DATAE AS MVMAT_DATA, '%1' AS MVMAT_TIPO, %2, SUM(I.%3) AS MVMAT_QUANTIDADE, "
               "SUM(I.%4) AS MVMAT_VALORTOTAL ")
               .arg(kind, UnitOfMeasureSql, quantity, value)
        + RequisitionItemJoins + MaterialJoins
        + QStringLiteral("WHERE R.NUM > 0 AND %1 AND I.%2 > 0 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ")
              .arg(inMonth(QStringLiteral("R.DATAE"), c), value);
}

QString materialMonthlyQuery(const RunContext& c)
{
    return materialMovements(c, QStringLiteral("03"), QStringLiteral("QUAN1"), QStringLiteral("VATO1"))
        + QStringLiteral("UNION ALL ")
        + materialMovements(c, QStringLiteral("06"), QStringLiteral("QUAN2"), QStringLiteral("VATO2")) + MaterialOrder;
}

const Condition HasSubDetail = [](const Row& r) { return r.text("DELDE_CODIGO") != QLatin1String("00"); };

const LayoutDescription MaterialMovementLayout{
    .name = "MOVIMENTO_MATERIAL",
    .sources = {
        {.loads = {LoadType::Initial}, .sql = materialInitialQuery, .entityFilter = false},
        {.loads = {LoadType::Monthly}, .sql = materialMonthlyQuery},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), unitOfThreeDigits("UNOR_CODIGO")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"DELDE_Codigo", text(2), col("DELDE_CODIGO")},
        {"MVMAT_Data", text(10), asDate(), col("MVMAT_DATA")},
        {"MVMAT_Tipo", text(2), col("MVMAT_TIPO")},
        {"MVMAT_Quantidade", text(13), raw(),
         onlyWhen(HasSubDetail, "MOVIMENTO_MATERIAL", "MVMAT_Quantidade", asAmount(), col("MVMAT_QUANTIDADE"))},
        {"MVMAT_UnidadeMedida", text(2), col("MVMAT_UNIDADEMEDIDA")},
        {"MVMAT_ValorTotal", text(17), asAmount(), col("MVMAT_VALORTOTAL")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("ORG_CODIGO"), "Orgão e Unidade não foi informada e é obrigatória. Entidade: {EMPRESA}",
         "Módulo Compras > Movimento > Requisição de Entrada ou Saida > Centro de Custo ou Verifique se a foi Ficha "
         "vinculada ao pedido."},
    },
    .hooks = {.beforeClose = emptyTextsWithoutValue({"MVMAT_Quantidade"})},
};

// ---------------------------------------------------------------- MOVIMENTO_MATERIAL_REQUISICAO

// The month's exits by requisition, with the plate of the requisition's cost
// centre. Ordered by date and requisition so that every run writes the same.
QString requisitionQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, F.ELEMENTO AS ELDE_CODIGO, "
               "F.DESDOBRO AS SELDE_CODIGO, COALESCE(F.SUBDESDOBRO, '00') AS DELDE_CODIGO, R.DATAE AS MVMAT_DATA, "
               "'06' AS MVMAT_TIPO, R.REQUI AS MVMAT_NUMREQUISICAO, C.PLACA AS VEIC_IDENTIFICACAO, "
               "SUM(I.QUAN2) AS MVMAT_QUANTIDADE, SUM(I.VATO2) AS MVMAT_VALOR ")
        + RequisitionItemJoins
        + QStringLiteral("WHERE I.QUAN2 > 0 AND %1 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ORDER BY 7, 9, 2, 3, 4, 5, 6, 10")
              .arg(inMonth(QStringLiteral("R.DATAE"), c));
}

const LayoutDescription MaterialRequisitionLayout{
    .name = "MOVIMENTO_MATERIAL_REQUISICAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = requisitionQuery}},
    .primaryKey = "ORG_Codigo;UNOR_Codigo;ELDE_Codigo;SELDE_Codigo;DELDE_Codigo;MVMAT_Data;MVMAT_Tipo;"
                  "MVMAT_NumRequisicao",
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"DELDE_Codigo", text(2), col("DELDE_CODIGO")},
        {"MVMAT_Data", text(10), asDate(), col("MVMAT_DATA")},
        {"MVMAT_Tipo", text(2), constant("06")},
        {"MVMAT_NumRequisicao", text(10), col("MVMAT_NUMREQUISICAO")},
        {"MVMAT_Valor", text(17), asAmount(), col("MVMAT_VALOR")},
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
    },
};

// ---------------------------------------------------------------- VEICULO

// The fleet module's fuels and vehicle types as the court codes them.
const QString FuelSql = QStringLiteral(
    "CASE A.COMBUSTIVEL WHEN 'A' THEN '1' WHEN 'D' THEN '2' WHEN 'G' THEN '3' WHEN 'F' THEN '4' END");
const QString VehicleTypeSql = QStringLiteral(
    "CASE A.CODIGO_TIPO_VEI WHEN '1' THEN '1' WHEN '2' THEN '3' WHEN '3' THEN '7' WHEN '4' THEN '6' "
    "WHEN '5' THEN '2' WHEN '6' THEN '8' WHEN '7' THEN '4' END");

// The vehicles A whose asset B entered the register in the month, with the
// asset's sector C and department D.
QString vehicleQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT D.EMPRESA_DES AS EMPRESA, A.PLACA AS VEIC_IDENTIFICACAO, D.ORGAO_DES AS ORG_CODIGO, "
               "D.UNIDADE_DES AS UNOR_CODIGO, %1 AS VEIC_TIPOCOMBUSTIVEL, A.MODELO AS VEIC_CARACTERISTICA, "
               "A.ANO AS VEIC_ANOFABRICACAO, A.RENAVAM AS VEIC_RENAVAM, "
               "CASE WHEN A.HORIMETRO = 'S' THEN 'S' ELSE 'N' END AS VEIC_POSSUIODOMETRO, "
               "A.CONSMAX AS VEIC_CONSUMOMEDIO, %2 AS MOV_NUMRP, 1 AS VEIC_PROPRIEDADE, %3 AS TVEIC_CODIGO "
               "FROM VEICULO A "
               "INNER JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_BEM_PAR "
               "%4 "
               "WHERE %5 "
               "ORDER BY 1, 2")
        .arg(FuelSql, groupAndPlateSql("B"), VehicleTypeSql, sectorAndDepartmentJoins("B", "C", "D"),
             inLoadMonth("B.DATAE_PAT", c));
}

// A plate of seven characters as the court writes it: "ABC-1234"; any other
// plate gives nothing.
Value hyphenatedPlate(const Row& r)
{
    const QString plate = r.text("VEIC_IDENTIFICACAO");
    if (plate.size() != 7)
        return Value(QString());
    return Value(plate.left(3) + QLatin1Char('-') + plate.mid(3, 4));
}

const LayoutDescription VehicleLayout{
    .name = "VEICULO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = vehicleQuery}},
    .columns = {
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), [](const Row& r) {
             return Value(r.isEmpty("UNOR_CODIGO") ? QString() : QLatin1Char('0') + r.text("UNOR_CODIGO"));
         }},
        {"VEIC_TipoCombustivel", text(1), col("VEIC_TIPOCOMBUSTIVEL")},
        {"VEIC_Caracteristica", text(120), col("VEIC_CARACTERISTICA")},
        {"VEIC_AnoFabricacao", text(4), col("VEIC_ANOFABRICACAO")},
        {"VEIC_Placa", text(8), hyphenatedPlate},
        {"VEIC_Renavam", text(10), col("VEIC_RENAVAM")},
        {"VEIC_PossuiOdometro", text(1), col("VEIC_POSSUIODOMETRO")},
        {"VEIC_ConsumoMedio", text(9), asAmount(), col("VEIC_CONSUMOMEDIO")},
        {"MOV_NumRP", text(20), assetKeyOf("MOV_NUMRP")},
        {"LEI_Numero", text(10), constant("")},
        {"VEIC_Propriedade", text(1), constant("1")},
        {"CG_Identificacao", text(20), constant("")},
        {"TVEIC_Codigo", integer(), asText(1), col("TVEIC_CODIGO")},
    },
    .checks = {
        {LogStatus::Error, isBlank("TVEIC_CODIGO"), "Tipo do Veículo não Informado (Veiculo:{VEIC_IDENTIFICACAO})",
         "Módulo Compras > Menu Frota > Cadastro de Veículos "},
    },
};

// ---------------------------------------------------------------- USO_MENSAL_VEICULO

// The month's exits through the gate X of the vehicles that took fuel by
// requisition, one row per vehicle: the least reading at an exit and the
// greatest at a return. The vehicle's entity is that of its asset's
// department; a plate without one has none.
QString monthlyUseQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT D.EMPRESA_DES AS EMPRESA, X.PLACA AS VEIC_IDENTIFICACAO, "
               "EXTRACT(MONTH FROM X.SAIDA) AS MES, CASE WHEN A.HORIMETRO = 'S' THEN 'S' ELSE 'N' END AS ODOMETRO, "
               "MIN(X.KMINI) AS UMVEIC_ODOMINICIAL, MAX(X.KMFIM) AS UMVEIC_ODOMFINAL "
               "FROM PORTARIA X "
               "LEFT JOIN VEICULO A ON A.PLACA = X.PLACA "
               "LEFT JOIN PT_CADPAT P ON P.CODIGO_PAT = A.CODIGO_BEM_PAR "
               "LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_PAT "
               "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
               "WHERE %1 AND EXISTS (SELECT 1 FROM ICADREQ C "
               "INNER JOIN REQUI B ON B.REQUI = C.REQUI "
               "INNER JOIN CADEST E ON E.CADPRO = C.CADPRO "
               "WHERE C.PLACA = X.PLACA AND B.SAID = 'S' AND E.TIPOPRO = 'C') "
               "GROUP BY 1, 2, 3, 4 "
               "ORDER BY 1, 2, 3")
        .arg(inMonth(QStringLiteral("X.SAIDA"), c));
}

const Condition HasOdometer = equals("ODOMETRO", "S");

// The readings as whole numbers of their digits.
qint64 readingOf(const Row& r, const QString& column)
{
    return onlyDigits(r.text(column)).toLongLong();
}

const LayoutDescription VehicleMonthlyUseLayout{
    .name = "USO_MENSAL_VEICULO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = monthlyUseQuery}},
    .columns = {
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
        {"UMVEIC_MesReferencia", text(2), zero("MES", 2)},
        {"UMVEIC_KmRodado", integer(), raw(),
         onlyWhen(HasOdometer, "USO_MENSAL_VEICULO", "UMVEIC_KmRodado", asInteger(), [](const Row& r) {
             return Value(QString::number(readingOf(r, "UMVEIC_ODOMFINAL") - readingOf(r, "UMVEIC_ODOMINICIAL")));
         })},
        {"UMVEIC_OdomInicial", integer(), raw(),
         onlyWhen(HasOdometer, "USO_MENSAL_VEICULO", "UMVEIC_OdomInicial", asInteger(), col("UMVEIC_ODOMINICIAL"))},
        {"UMVEIC_OdomFinal", integer(), raw(),
         onlyWhen(HasOdometer, "USO_MENSAL_VEICULO", "UMVEIC_OdomFinal", asInteger(), col("UMVEIC_ODOMFINAL"))},
        {"UMVEIC_HoraMaquina", text(11), raw(),
         onlyWhen(HasOdometer, "USO_MENSAL_VEICULO", "UMVEIC_HoraMaquina", asAmount(), constant("0"))},
    },
    .hooks = {.beforeClose = emptyTextsWithoutValue({"UMVEIC_HoraMaquina"})},
};

// ---------------------------------------------------------------- SEGURO_OBRIGATORIO_VEICULO

// The vehicles of the asset register: linked to an asset that lies in a
// sector of a department.
const QString RegisteredVehiclePlates = QStringLiteral(
    "SELECT V.PLACA FROM VEICULO V "
    "INNER JOIN PT_CADPAT B ON B.CODIGO_PAT = V.CODIGO_BEM_PAR "
    "INNER JOIN PT_CADPATS S ON S.CODIGO_SET = B.CODIGO_SET_PAT "
    "INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET");

// The plates that requisition items of an entity carry, whose vehicle paid
// its insurance in the month but is not in the asset register.
QString insuranceOutsideRegisterQuery(const RunContext& c)
{
    return QStringLiteral(
               "WITH PLACAS AS (SELECT DISTINCT C.EMPRESA, C.PLACA FROM ICADREQ C "
               "WHERE C.PLACA IS NOT NULL AND C.PLACA <> '') "
               "SELECT DISTINCT P.EMPRESA, P.PLACA "
               "FROM PLACAS P "
               "INNER JOIN VEICULO A ON A.PLACA = P.PLACA "
               "WHERE %1 AND P.PLACA NOT IN (%2) "
               "ORDER BY 1, 2")
        .arg(inMonth(QStringLiteral("A.DTPAGODPVAT"), c), RegisteredVehiclePlates);
}

// The insurance paid in the month by the chosen entity's vehicles of the
// asset register.
QString insuranceQuery(const RunContext& c)
{
    const QString entity = c.entity == QLatin1String("0")
        ? QString()
        : QStringLiteral("D.EMPRESA_DES = %1 AND ").arg(sql::quotedStr(c.entity));
    return QStringLiteral(
               "SELECT D.EMPRESA_DES AS EMPRESA, A.PLACA AS VEIC_IDENTIFICACAO, A.DTPAGODPVAT AS SGVEIC_DATA, "
               "A.VRPAGODPVAT AS SGVEIC_VALOR "
               "FROM VEICULO A "
               "INNER JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_BEM_PAR "
               "%1 "
               "WHERE %2%3 "
               "ORDER BY 2")
        .arg(sectorAndDepartmentJoins("B", "C", "D"), entity, inMonth(QStringLiteral("A.DTPAGODPVAT"), c));
}

// Insurance paid for a vehicle outside the asset register is not sent: each
// such plate is only named, with the row number of its own query.
void warnOfInsuranceOutsideRegister(LayoutMachinery& m, const SourceRows&)
{
    SourceRows plates = SourceRows::fetch(m.connection(), insuranceOutsideRegisterQuery(m.run()));
    plates.filterByEntity(m.run().entity);
    const int plate = plates.requireIndex(QStringLiteral("PLACA"));
    for (int r = 0; r < plates.count(); ++r)
        m.logWarning(QStringLiteral("Veículo pago o Seguro Obrigatório porém não cadastrado no patrimônio. Ignorado "
                                    "para geração! (Veiculo Placa: ")
                         + sourceText(plates.value(r, plate)) + QLatin1Char(')'),
                     VehicleRegisterMenu, r + 1);
}

const LayoutDescription VehicleCompulsoryInsuranceLayout{
    .name = "SEGURO_OBRIGATORIO_VEICULO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = insuranceQuery}},
    .columns = {
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
        {"SGVEIC_Exercicio", text(4), [](const Row& r) { return Value(r.run().year); }},
        {"SGVEIC_Data", text(10), asDate(), col("SGVEIC_DATA")},
        {"SGVEIC_Valor", text(17), asAmount(), col("SGVEIC_VALOR")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("SGVEIC_VALOR"),
         "Valor de pagamento do Seguro Obrigatório não foi Informado (Veiculo Placa: {VEIC_IDENTIFICACAO})",
         VehicleRegisterMenu},
    },
    // The warning pass runs over its own query before the rows.
    .hooks = {.beforeLoop = warnOfInsuranceOutsideRegister},
};

const bool registered = registerLayouts(
    {&MaterialMovementLayout, &MaterialRequisitionLayout, &VehicleLayout, &VehicleMonthlyUseLayout, &VehicleCompulsoryInsuranceLayout});

} // namespace
} // namespace gen
