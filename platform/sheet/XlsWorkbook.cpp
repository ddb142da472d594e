/*
 * Opens a .xls workbook through the FreeXL library and reads the cells of one chosen sheet as
 * text, turning the library's failure codes into messages. The constructor first checks the file
 * with openForReading, then opens it and reads the sheet count; the destructor closes the handle.
 * selectSheet must succeed before cellText, which relies on the sheet number and dimensions it
 * records. Numbers and dates come out formatted by the Regional passed to each call.
 */
#include "platform/sheet/XlsWorkbook.h"

#include "platform/os/FileReading.h"
#include "platform/text/Regional.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <freexl.h>

namespace {

// The smallest workbook file: the header of its compound document.
constexpr qint64 compoundHeaderSize = 512;

// Why the library refused to open a workbook of `size` bytes, a sentence.
// The file itself was read (the one read path opened it): a read past its
// end is a file too short to hold the workbook it begins, not a disk fault.
QString openFailureSentence(int code, qint64 size)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Não há memória suficiente.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        // Read and seek errors are judged by the file's size: 0 bytes is empty, under 512 is too
        // small (300 bytes gives "tem só 300 bytes"), anything larger is taken as cut short.
        if (size == 0)
            return QStringLiteral("O arquivo não é uma planilha legível: está vazio.");
        if (size < compoundHeaderSize)
            return QStringLiteral("O arquivo não é uma planilha legível: tem só %1 bytes, pequeno demais para uma "
                                  "planilha.").arg(size);
        return QStringLiteral("O arquivo não é uma planilha legível: termina antes do fim da planilha (foi cortado "
                              "ou copiado pela metade).");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("O arquivo não é uma planilha do Excel no formato .xls (Excel 97-2003).");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("A planilha usa uma codificação de caracteres que o programa não lê.");
    // Also reached with FREEXL_CRAFTED_FILE, which the constructor passes when the sheet count
    // cannot be read.
    default:
        return QStringLiteral("A planilha está danificada ou incompleta.");
    }
}

} // namespace

XlsWorkbook::XlsWorkbook(const QString& path)
    : m_path(path)
{
    // The library opens the file by its name and would wait on a pipe: the
    // one read path looks at it first, and holds it open meanwhile.
    QFile checked;
    // checked stays open until the constructor returns, and its size feeds the failure sentence if
    // the library then refuses the file.
    if (const QString refusal = openForReading(checked, path); !refusal.isEmpty())
        throw OpenError(OpenError::Kind::Unreadable, QStringLiteral("Não foi possível abrir a planilha \"%1\". %2")
                                                         .arg(QDir::toNativeSeparators(path), refusal));
    // The C library takes the name in the local 8-bit file-name encoding.
    const QByteArray native = QFile::encodeName(path);
    const int opened = freexl_open(native.constData(), &m_handle);
    unsigned int sheets = 0;
    // A constructor that throws gets no destructor call, so the handle is closed here on both
    // failures: a failed open and a failed sheet count.
    if (opened != FREEXL_OK || freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        // The library asks to be closed after a failed open too.
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        throw OpenError(OpenError::Kind::NotAWorkbook,
                        QStringLiteral("Não foi possível abrir a planilha \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path),
                                 openFailureSentence(opened != FREEXL_OK ? opened : FREEXL_CRAFTED_FILE,
                                                     checked.size())));
    }
    m_sheetCount = int(sheets);
}

XlsWorkbook::~XlsWorkbook()
{
    if (m_handle)
        freexl_close(m_handle);
}

void XlsWorkbook::selectSheet(int sheet)
{
    // The selection is cleared first, so a failed call leaves no sheet chosen and cellText then
    // throws instead of reading the sheet selected before.
    m_sheet = 0;
    m_rows = 0;
    m_columns = 0;
    if (sheet < 1 || sheet > m_sheetCount)
        throw ReadError(QStringLiteral("A planilha %1 não tem a pasta %2 (tem %3).").arg(m_path).arg(sheet).arg(m_sheetCount));
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The library counts sheets from 0; the dimensions stored are those of the sheet's used range.
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet - 1)) != FREEXL_OK
        || freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        throw ReadError(QStringLiteral("Não foi possível ler a pasta %1 da planilha %2.").arg(sheet).arg(m_path));
    m_sheet = sheet;
    m_rows = int(rows);
    m_columns = int(columns);
}

QString XlsWorkbook::cellText(int row, int column, const Regional& regional) const
{
    if (m_sheet == 0)
        throw ReadError(QStringLiteral("Nenhuma pasta da planilha %1 foi escolhida.").arg(m_path));
    // Cells outside the used range, or row or column 0, give an empty text without asking the
    // library.
    if (row < 1 || column < 1 || row > m_rows || column > m_columns)
        return QString();
    FreeXL_CellValue cell{};
    if (freexl_get_cell_value(m_handle, unsigned(row - 1), static_cast<unsigned short>(column - 1), &cell) != FREEXL_OK)
        throw ReadError(QStringLiteral("Não foi possível ler a célula da linha %1, coluna %2 da pasta %3 da planilha %4.")
                            .arg(row).arg(column).arg(m_sheet).arg(m_path));
    // Integers go through the same double formatting as real numbers; text and time cells come
    // back as the library's UTF-8 text; dates and date-times are parsed and reformatted, keeping
    // the raw text when parsing fails; other cell types, such as empty ones, give an empty string.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return regional.floatToStr(double(cell.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return regional.floatToStr(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? regional.dateToStr(date) : text;
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return moment.isValid() ? regional.dateTimeToStr(moment) : text;
    }
    default:
        return QString();
    }
}
