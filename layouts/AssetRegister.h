#pragma once

#include "generator/LayoutDescription.h"

#include <QString>

// What every layout of the asset family reads the same way from the asset
// register of the accounting product (PT_CADPAT and its movements, sectors
// and departments): the asset key of the court files, the acquisition type,
// the sector and department of an asset, and the period of the monthly load.
namespace gen::assets {

// Accounts of movable assets and of real estate.
inline const QString MovableAccounts = QStringLiteral("1231%");
inline const QString RealEstateAccounts = QStringLiteral("1232%");

// The key of an asset in the court files: the digits of group and plate
// (read together as one text) left-padded with "0" to 20.
QString assetKey(const QString& groupAndPlate);
ValueFn assetKeyOf(const QString& column);

// Group and plate of the asset `alias` read together ("A.CODIGO_GRU_PAT||A.CHAPA_PAT").
QString groupAndPlateSql(const QString& alias);

// The court's acquisition type (1 to 4) of the asset `alias` by its origin
// ORIG_PAT: 'C' 1, 'D' 2, 'F' 3, 'P' and 'I' 4, any other origin 1.
QString acquisitionTypeSql(const QString& alias);

// The joins from the asset `alias` to its sector `sector` (PT_CADPATS) and
// that sector's department `department` (PT_CADPATD), which hold the organ
// and unit (ORGAO_DES, UNIDADE_DES).
QString sectorAndDepartmentJoins(const QString& alias, const QString& sector, const QString& department);

// A date column of the asset tables in the month of the load, in the fiscal
// year of the database.
QString inLoadMonth(const QString& dateColumn, const RunContext& run);

// The asset `alias` is still held, or was written off in the month of the
// load of a year not before the fiscal year.
QString notWrittenOffBefore(const QString& alias, const RunContext& run);

// Assets received from others on loan are not the entity's own.
QString notReceivedOnLoan(const QString& alias);

} // namespace gen::assets
