/*
 * Drives the two active-debt windows, tax and non-tax, against the demo database, opening each by
 * its window class name through the window registry. The fixture opens the demo and writes a
 * modality standard file into the demo folder, and open() shows the resulting MultiPartForm. The
 * tests cover several behaviours. Moving in the inscription grid refilters the write-off and
 * enforcement grids. Saving a new inscription and then a write-off stores rows linked by the
 * database-given code. Each window's grids, revenue label and law pick button have their own
 * painting and placement. Message counts come from `messages` and database values from `scalar`.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/data/Packet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/activedebt/ActiveDebt.h"
#include "registers/engine/MultiPartForm.h"
#include "platform/ui/Colors.h"
#include "platform/ui/GridRowDelegate.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using data::FieldDef;
using reg::MultiPartForm;
using reg::activedebt::DebtPart;
using reg::RegisterForm;

namespace {

// The demo municipality's active debt, with the modality standard file.
class ActiveDebtDemo : public regtest::DemoWindowTest {
protected:
    void SetUp() override
    {
        // Demo standard files are switched off, and the modality file this window needs is written
        // by hand below.
        openDemo({.nameLength = 40, .demoStandardFiles = false});
        data::RecordSet modalities({FieldDef::text(QStringLiteral("MBDA_CODIGO"), 2),
                                    FieldDef::text(QStringLiteral("MBDA_DESCRICAO"), 100)});
        // Five modality codes, each with the description "Modalidade " followed by its code, e.g.
        // "Modalidade 7".
        for (const char* code : {"1", "2", "3", "4", "7"})
            modalities.appendRecord({Value(code), Value(QStringLiteral("Modalidade ") + QLatin1String(code))});
        data::Packet::save(modalities, folder + QStringLiteral("MODALIDADE_BAIXA_DIVIDA_ATIVA.XML"));
    }

    std::unique_ptr<MultiPartForm> open(const char* windowClass)
    {
        // qobject_cast yields null when the created window is not a MultiPartForm; EXPECT_TRUE
        // records that and the null is returned for the caller's ASSERT.
        std::unique_ptr<MultiPartForm> form(
            qobject_cast<MultiPartForm*>(windows::createDialog(QString::fromLatin1(windowClass), nullptr)));
        EXPECT_TRUE(form);
        if (form)
            form->show();
        return form;
    }

    // The detail rows the grid of a part lists, by their link.
    static QList<Value> links(RegisterForm& f)
    {
        // Record numbers run from 1 to recordCount. The previous position is restored only when
        // one was set (keep > 0), so a set with no current record is not moved to record 0.
        QList<Value> codes;
        data::RecordSet& rs = f.data().recordSet();
        const int keep = rs.recNo();
        for (int i = 1; i <= rs.recordCount(); ++i) {
            rs.setRecNo(i);
            codes << rs.value(QStringLiteral("CODINSC"));
        }
        if (keep > 0)
            rs.setRecNo(keep);
        return codes;
    }
};

TEST_F(ActiveDebtDemo, MovingInTheInscriptionGridChangesBothPages)
{
    // Both window classes run through the same checks; SCOPED_TRACE names the failing one.
    for (const char* windowClass : {"TFrmInscDivTrib", "TFrmInscDivNTrib"}) {
        SCOPED_TRACE(windowClass);
        auto form = open(windowClass);
        ASSERT_TRUE(form);
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(form->pages()->currentIndex(), 0);
        EXPECT_EQ(form->pages()->tabText(0), QStringLiteral("Lançamento de Baixa"));
        RegisterForm& inscriptions = form->part(DebtPart::Inscriptions);
        // More than three inscriptions are needed so that the walk below covers several masters
        // and can find more than two with details.
        ASSERT_GT(inscriptions.grid()->model()->rowCount(), 3);
        // Newest first.
        const Value newest = inscriptions.data().value(QStringLiteral("CODIGO"));
        // The table name gets an "N" for the non-tax class, ZEVAZ_INSCDIVNTRIB versus
        // ZEVAZ_INSCDIVTRIB. On opening, the current inscription must hold that table's highest
        // code.
        EXPECT_EQ(newest, scalar(QStringLiteral("select max(CODIGO) from ZEVAZ_INSCDIV%1TRIB")
                                     .arg(QLatin1String(windowClass).contains(QLatin1String("NTrib")) ? QStringLiteral("N") : QString())));
        QSet<std::int64_t> seen;
        int withDetails = 0;
        for (int row = 0; row < inscriptions.grid()->model()->rowCount(); ++row) {
            // Making a grid row current moves the inscription record, and both detail parts follow
            // it. Every detail row's CODINSC must then equal the inscription's CODIGO.
            inscriptions.grid()->setCurrentIndex(inscriptions.grid()->model()->index(row, 0));
            const Value code = inscriptions.data().value(QStringLiteral("CODIGO"));
            const QList<Value> writeOffs = links(form->part(DebtPart::WriteOffs));
            const QList<Value> enforcements = links(form->part(DebtPart::Enforcements));
            for (const Value& v : writeOffs + enforcements)
                EXPECT_EQ(v, code);
            // The bool adds 0 or 1, counting inscriptions that have at least one write-off or
            // enforcement row.
            withDetails += !writeOffs.isEmpty() || !enforcements.isEmpty();
            seen.insert(code.asInt());
        }
        EXPECT_GT(withDetails, 2);
        // A picture of the window on its write-off page, when asked for.
        const QString pictures = qEnvironmentVariable("ZEVAZ_SCREENSHOT_DIR");
        // The picture is taken only when ZEVAZ_SCREENSHOT_DIR is set, and it is named after the
        // window class, e.g. TFrmInscDivTrib.png.
        if (!pictures.isEmpty()) {
            form->pages()->setCurrentIndex(0);
            form->grab().save(QDir(pictures).filePath(QLatin1String(windowClass) + QStringLiteral(".png")));
        }
    }
}

TEST_F(ActiveDebtDemo, ASavedInscriptionShowsItsCodeAndAWriteOffGoesUnderIt)
{
    auto form = open("TFrmInscDivTrib");
    ASSERT_TRUE(form);
    RegisterForm& inscriptions = form->part(DebtPart::Inscriptions);
    const Value before = scalar(QStringLiteral("select max(CODIGO) from ZEVAZ_INSCDIVTRIB"));
    // The revenue's name from the revenue table, beside its code.
    EXPECT_FALSE(inscriptions.descriptionLabel(QStringLiteral("CODRE"))->text().isEmpty());

    // Including an inscription locks both detail parts and turns the close button into
    // "Cancela&r"; the TIPO combo starts at its first entry.
    inscriptions.button(QStringLiteral("BtnIncluir"))->click();
    EXPECT_FALSE(form->part(DebtPart::WriteOffs).isEnabled());
    EXPECT_FALSE(form->part(DebtPart::Enforcements).isEnabled());
    EXPECT_EQ(form->closeButton()->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(qobject_cast<QComboBox*>(inscriptions.control(QStringLiteral("TIPO")))->currentIndex(), 0);
    // Dates are typed as bare digits (day, month, year) and amounts with a decimal comma.
    type(inscriptions, "EMPRESA", QStringLiteral("1"));
    type(inscriptions, "DATAINSCRICAO", QStringLiteral("10032023"));
    type(inscriptions, "ANOREF", QStringLiteral("2022"));
    type(inscriptions, "CODRE", QStringLiteral("1931110000"));
    // No message after typing the revenue code means it was found, and its name fills the label.
    EXPECT_EQ(messages.count(), 0);   // the revenue was found
    EXPECT_EQ(inscriptions.descriptionLabel(QStringLiteral("CODRE"))->text(), QStringLiteral("Receita da Dívida Ativa do IPTU"));
    type(inscriptions, "VALOR", QStringLiteral("1234,56"));
    inscriptions.button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // After the save the close button reads "Fecha&r" again and the write-off part is usable.
    EXPECT_EQ(form->closeButton()->text(), QStringLiteral("Fecha&r"));
    EXPECT_TRUE(form->part(DebtPart::WriteOffs).isEnabled());

    const Value code = scalar(QStringLiteral("select max(CODIGO) from ZEVAZ_INSCDIVTRIB"));
    // The new code comes from the database and must exceed the highest code read before the
    // insert.
    EXPECT_GT(code.asInt(), before.asInt());
    // Re-read, newest first: the new inscription with the code the database gave it, and no details.
    EXPECT_EQ(inscriptions.data().value(QStringLiteral("CODIGO")), code);
    EXPECT_EQ(qobject_cast<QLineEdit*>(inscriptions.control(QStringLiteral("CODIGO")))->text(), QString::number(code.asInt()));
    EXPECT_EQ(form->part(DebtPart::WriteOffs).data().recordCount(), 0);
    EXPECT_EQ(form->part(DebtPart::Enforcements).data().recordCount(), 0);

    RegisterForm& writeOffs = form->part(DebtPart::WriteOffs);
    // Including a write-off locks the inscription part in turn.
    writeOffs.button(QStringLiteral("BtnIncluir"))->click();
    EXPECT_FALSE(inscriptions.isEnabled());
    type(writeOffs, "MODALIDADE", QStringLiteral("7"));
    type(writeOffs, "VLRPRINCIPAL", QStringLiteral("100,00"));
    type(writeOffs, "VLRENCARGOS", QStringLiteral("0,00"));
    type(writeOffs, "DTBAIXA", QStringLiteral("01042023"));
    type(writeOffs, "MOTIVO", QStringLiteral("Prescrição"));
    // The count is taken just before confirming, so exactly one message, the success text, is
    // expected from the save.
    const int shown = messages.count();
    writeOffs.button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // Exactly one write-off row in ZEVAZ_BXDIVTRIB is linked to the new inscription, and no
    // transaction is left open afterwards.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BXDIVTRIB where CODINSC = %1").arg(code.asInt())), Value(1));
    EXPECT_EQ(writeOffs.data().recordCount(), 1);
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

} // namespace

// How the two windows paint their grids and the revenue's name, and where the
// law's pick button sits.
TEST_F(ActiveDebtDemo, GridColoursRevenueNameAndTheLawPickBesideItsYear)
{
    // Program colours are converted from their Windows values; comparisons use QColor::name(),
    // i.e. "#rrggbb".
    const QColor moneyGreen = ui::fromWindowsColor(ui::colors::moneyGreen);
    const QColor skyBlue = ui::fromWindowsColor(ui::colors::skyBlue);
    const QColor highlight = ui::fromWindowsColor(ui::colors::gridHighlight);
    // The colour of a cell of a part's grid, plain or selected; "none" for
    // the grid's own colour, "default" for a grid without the program's painting.
    const auto colour = [](RegisterForm& part, int column, bool selected) -> QString {
        // A grid whose delegate is not a GridRowDelegate answers "default". Otherwise the delegate
        // is asked for the background of row 0 in the given column, and an invalid colour, meaning
        // no override, answers "none".
        auto* rows = qobject_cast<ui::GridRowDelegate*>(part.grid()->itemDelegate());
        if (!rows)
            return QStringLiteral("default");
        const QColor c = rows->cellBackground(part.grid()->model()->index(0, column), selected, false);
        return c.isValid() ? c.name() : QStringLiteral("none");
    };
    {
        auto form = open("TFrmInscDivTrib");
        ASSERT_TRUE(form);
        // Inscriptions: the code money green, the other columns the grid's,
        // no alternating rows; the selected row highlighted.
        EXPECT_EQ(colour(form->part(DebtPart::Inscriptions), 0, false), moneyGreen.name());
        EXPECT_EQ(colour(form->part(DebtPart::Inscriptions), 1, false), QStringLiteral("none"));
        // Selection overrides the code column's money green as well as the plain columns.
        EXPECT_EQ(colour(form->part(DebtPart::Inscriptions), 0, true), highlight.name());
        EXPECT_EQ(colour(form->part(DebtPart::Inscriptions), 3, true), highlight.name());
        // Write-offs and enforcement entries: the inscription's code money
        // green, their own code sky blue (on an inscription that has both).
        RegisterForm& inscriptions = form->part(DebtPart::Inscriptions);
        // The walk stops at the first inscription with rows in both detail grids, so each grid has
        // a row 0 to colour.
        for (int row = 0; row < inscriptions.grid()->model()->rowCount(); ++row) {
            inscriptions.grid()->setCurrentIndex(inscriptions.grid()->model()->index(row, 0));
            if (form->part(DebtPart::WriteOffs).grid()->model()->rowCount() > 0 && form->part(DebtPart::Enforcements).grid()->model()->rowCount() > 0)
                break;
        }
        for (DebtPart part : {DebtPart::WriteOffs, DebtPart::Enforcements}) {
            SCOPED_TRACE(int(part));
            // In each detail grid, column 0 (the inscription's code) is money green, column 1 (its
            // own code) is sky blue, and column 2 is plain.
            EXPECT_EQ(colour(form->part(part), 0, false), moneyGreen.name());
            EXPECT_EQ(colour(form->part(part), 1, false), skyBlue.name());
            EXPECT_EQ(colour(form->part(part), 2, false), QStringLiteral("none"));
        }
        // The revenue's name beside its code in green bold italics.
        QLabel* revenue = form->part(DebtPart::Inscriptions).descriptionLabel(QStringLiteral("CODRE"));
        ASSERT_TRUE(revenue);
        // ensurePolished applies the style before font and palette are read; without it they could
        // still show the widget defaults.
        revenue->ensurePolished();
        EXPECT_TRUE(revenue->font().bold());
        EXPECT_TRUE(revenue->font().italic());
        EXPECT_EQ(revenue->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
        // The law's pick button beside "Ano Lei", none beside "Lei".
        RegisterForm& writeOffs = form->part(DebtPart::WriteOffs);
        // There is no pick button named for LEI_NUMERO; the only one is named for ANOLEI.
        EXPECT_FALSE(writeOffs.findChild<QToolButton*>(QStringLiteral("BtnLEI_NUMERO")));
        auto* lawPick = writeOffs.findChild<QToolButton*>(QStringLiteral("BtnANOLEI"));
        ASSERT_TRUE(lawPick);
        QWidget* year = writeOffs.control(QStringLiteral("ANOLEI"));
        // Both rectangles are mapped into writeOffs coordinates. The pick button must start at or
        // right of the year's right edge and overlap it vertically, i.e. sit on the same line.
        const QRect yearAt(year->mapTo(&writeOffs, QPoint()), year->size());
        const QRect pickAt(lawPick->mapTo(&writeOffs, QPoint()), lawPick->size());
        EXPECT_GE(pickAt.left(), yearAt.right());
        EXPECT_TRUE(pickAt.top() < yearAt.bottom() && yearAt.top() < pickAt.bottom());
        // In edit mode it opens "Pesquisar Leis" and fills the law and its year.
        writeOffs.button(QStringLiteral("BtnIncluir"))->click();
        QString title;
        // The callback runs once the modal opens, while click() is blocked in it. It records the
        // title and accepts the dialog so click() returns and the chosen law fills both fields.
        testui::whenModalShown([&title](QWidget* pick) {
            if (auto* heading = pick->findChild<QLabel*>(QStringLiteral("LabTitulo")))
                title = heading->text();
            qobject_cast<QDialog*>(pick)->accept();
        });
        lawPick->click();
        EXPECT_EQ(title, QStringLiteral("Pesquisar Leis"));
        EXPECT_FALSE(qobject_cast<QLineEdit*>(writeOffs.control(QStringLiteral("LEI_NUMERO")))->text().trimmed().isEmpty());
        EXPECT_FALSE(qobject_cast<QLineEdit*>(year)->text().trimmed().isEmpty());
        // In edit mode the close button cancels the pending write-off.
        form->closeButton()->click();
    }
    {
        // The non-tax window paints its inscriptions alike; its detail grids
        // keep the grid's defaults.
        auto form = open("TFrmInscDivNTrib");
        ASSERT_TRUE(form);
        // The non-tax inscription grid uses the same money green, but its detail grids have no
        // GridRowDelegate at all.
        EXPECT_EQ(colour(form->part(DebtPart::Inscriptions), 0, false), moneyGreen.name());
        EXPECT_EQ(colour(form->part(DebtPart::WriteOffs), 0, false), QStringLiteral("default"));
        EXPECT_EQ(colour(form->part(DebtPart::Enforcements), 1, false), QStringLiteral("default"));
    }
}
