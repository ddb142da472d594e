#pragma once

#include "platform/Error.h"

#include <QString>

class Regional;

// A workbook in the .xls format (BIFF), read only: the sheets by position,
// each sheet's used rows and the text of a cell. The workbook is opened by
// the constructor and closed by the destructor, so it is closed on every
// path out of the code that reads it.
class XlsWorkbook {
public:
    // A workbook that cannot be opened: the file cannot be read (something
    // else is there, no permission) or it is no .xls workbook (another
    // format, damaged, protected). The message names the file and why.
    class OpenError : public Error {
    public:
        enum class Kind { Unreadable, NotAWorkbook };
        OpenError(Kind kind, QString message) : Error(std::move(message)), m_kind(kind) {}
        Kind kind() const { return m_kind; }

    private:
        Kind m_kind;
    };
    // A sheet or cell that cannot be read.
    class ReadError : public Error {
    public:
        using Error::Error;
    };

    // Opens the workbook; throws OpenError.
    explicit XlsWorkbook(const QString& path);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    int sheetCount() const { return m_sheetCount; }

    // Makes sheet `sheet` (1-based, in the workbook's order) the one read by
    // usedRows and cellText; throws ReadError for a sheet the workbook lacks.
    void selectSheet(int sheet);
    // The number of rows of the selected sheet's used range (from row 1).
    int usedRows() const { return m_rows; }
    // The text of a cell of the selected sheet (row and column 1-based): a
    // text cell as stored, a number as FloatToStr writes it under `regional`,
    // a date (and time) as DateToStr (DateTimeToStr) writes it, an empty cell
    // or one outside the used range "". Throws ReadError.
    QString cellText(int row, int column, const Regional& regional) const;

private:
    const void* m_handle = nullptr;
    QString m_path;
    int m_sheetCount = 0;
    int m_sheet = 0;
    int m_rows = 0;
    int m_columns = 0;
};
