#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The news window "Ultimas Alterações": a child window of the main window
// with a fixed, read-only text and a button "Fechar" that closes it.
class NewsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit NewsWindow(QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    QPushButton* closeButton() const { return m_close; }

    // The text the window shows.
    static QString newsText();

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_close = nullptr;
};

QWidget* createNewsWindow(QWidget* parent);
