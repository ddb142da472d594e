/*
 * Builds the child window "Ultimas Alterações": a read-only text area filled from newsText,
 * stretched above a close button that is pushed to the right. createNewsWindow is the factory that
 * the program composition registers under the name TFrmNoticias.
 */
#include "shell/NewsWindow.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewsWindow::NewsWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmNoticias"));
    setWindowTitle(QStringLiteral("Ultimas Alterações"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setPlainText(newsText());
    // A stretch factor of 1 gives the text area all the height the button row does not need.
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes "Fechar" to the right edge.
    buttons->addStretch();
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("BtnFechar"));
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // The main window frees a child window that closes itself, with its frame.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

QString NewsWindow::newsText()
{
    return QStringLiteral(
        "ZEV/AZ - Ultimas Alterações\n"
        "\n"
        "- Lançamentos manuais: todos os itens da lista abrem os seus cadastros.\n"
        "- Geração: o botão \"Licitações\" mostra as licitações da entidade para informar a \"Data Geração\" "
        "de cada uma; a data escolhida é levada para a data de referência da carga de envio imediato.\n");
}

QWidget* createNewsWindow(QWidget* parent)
{
    return new NewsWindow(parent);
}
