// The producer of the justification of documents not sent, driven directly
// (no list can tick it): the question, the window on "&Sim" over the
// generation window, and the justifications confirmed in the window written
// as the run's layout file. The run's view opens the window, as the
// generation window does through the window the program installs.

#include "tests/layouts/LayoutRunSupport.h"

#include "layouts/JustificationLayout.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/justification/JustificationWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace layouttest;
using namespace gen;

namespace {

class JustificationLayout : public LayoutRun {
protected:
    JustificationLayout() : LayoutRun("justification-layout", {"JUSTIFICATIVA_NAO_ENVIO_DOC"})
    {
        QDir(ctx.baseFolder + "MENSAL").removeRecursively();
        view.onJustificationWindow = [this](const QString& folder, int kind) {
            opened << QStringLiteral("%1 %2").arg(folder).arg(kind);
            if (userTypes)
                userTypes(folder, kind);
        };
    }

    // The user's work in the window: rows confirmed in the file of a kind.
    static void confirmRows(const QString& folder, int kind, const QStringList& pdfs)
    {
        reg::justification::JustificationWindow window;
        window.setOutputFolder(folder);
        window.setStartKind(kind);
        window.start();
        for (const QString& pdf : pdfs) {
            window.insertRow();
            window.fileNameEdit()->setText(pdf);
            window.typeCombo()->setCurrentIndex(1);
            window.typeChosen();
            window.descriptionEdit()->setText("Publicado no sítio da prefeitura");
            window.cpfEdit()->setText("123.456.789-09");
            window.pageEdit()->setText("https://prefeitura.example/" + pdf);
            window.confirm();
        }
    }

    msg::ScriptedMessageService messages;
    msg::ScopedService scoped{messages};
    std::function<void(const QString&, int)> userTypes;
    QStringList opened;
};

TEST_F(JustificationLayout, ConfirmedRowsBecomeTheRunsFile)
{
    userTypes = [](const QString& folder, int kind) { confirmRows(folder, kind, {"DOC_A.PDF", "DOC_B.PDF"}); };
    messages.enqueue(msg::Yes);
    run("JUSTIFICATIVA_NAO_ENVIO_DOC");

    const msg::Request& asked = messages.shown().first();
    EXPECT_EQ(asked.text, "Deseja fazer a Justificativa dos Documentos não Enviados?");
    EXPECT_EQ(asked.caption, "Atenção");
    EXPECT_EQ(msg::effectiveButtons(asked)[0].caption, "&Sim");
    EXPECT_EQ(msg::effectiveButtons(asked)[1].caption, "&Não");
    // The monthly run opens the window on the output folder with "Mensal".
    EXPECT_EQ(opened, QStringList{ctx.baseFolder + " 2"});
    EXPECT_EQ(column("JUSTIFICATIVA_NAO_ENVIO_DOC.XML", "JNEDOC_NomeArqPDF"), QStringList({"DOC_A.PDF", "DOC_B.PDF"}));
    EXPECT_EQ(column("JUSTIFICATIVA_NAO_ENVIO_DOC.XML", "JNEDOC_CodigoJustificativa"), QStringList({"2", "2"}));
    EXPECT_EQ(column("JUSTIFICATIVA_NAO_ENVIO_DOC.XML", "CG_Identificacao"),
              QStringList({"123.456.789-09", "123.456.789-09"}));
    EXPECT_TRUE(log.isEmpty());
}

// "&Não": no window; the justifications confirmed earlier are still sent.
TEST_F(JustificationLayout, AnsweredNoUsesTheFileAsItIs)
{
    confirmRows(ctx.baseFolder, 2, {"EARLIER.PDF"});
    messages.clear();
    messages.enqueue(msg::No);
    run("JUSTIFICATIVA_NAO_ENVIO_DOC");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(column("JUSTIFICATIVA_NAO_ENVIO_DOC.XML", "JNEDOC_NomeArqPDF"), QStringList({"EARLIER.PDF"}));
}

// Without a file of the run's kind the layout ends with no file and no entry.
TEST_F(JustificationLayout, NoFileNoLayoutFile)
{
    messages.enqueue(msg::No);
    run("JUSTIFICATIVA_NAO_ENVIO_DOC");
    EXPECT_FALSE(exists("JUSTIFICATIVA_NAO_ENVIO_DOC.XML"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(m.filesWritten(), 0);
}

} // namespace
