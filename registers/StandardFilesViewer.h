#pragma once

#include "platform/data/RecordSet.h"
#include "platform/money/Decimal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The standard-files viewer without its widgets: the folder being viewed, its
// data packets, the packet loaded into the record set, the filter text, the editing
// state and the actions of the window's buttons. The window StandardFilesViewerWindow
// (StandardFilesViewerWindow.h) binds its widgets to it; tests drive it
// directly.
//
// Editing rule: a folder that holds VERSAO.XML is a standard-files folder and
// its packets may be edited and saved; in any other folder (a generation run's
// load-type folder, whose files stand in the run's hash list) packets open
// read-only, except MOVIMENTO_MATERIAL.XML, which may be edited, saved and
// signed into HASH_ARQUIVOS_XMLS_MANUAL.TXT.
class StandardFilesViewer : public QObject {
    Q_OBJECT
public:
    // Items of "Tipo de Local".
    enum class FolderKind { StandardFiles = 0, Generation = 1 };

    // The standard-files folder (LOCAL_APLIC of PARAM_ZEVAZ_PCASP.XML), read
    // each time the standard files are chosen; may throw when the parameter
    // file cannot be read.
    using FolderSource = std::function<QString()>;

    // settingsFile: TCEMTPARAM.INI of the year data folder.
    StandardFilesViewer(FolderSource standardFolder, QString settingsFile, QObject* parent = nullptr);

    static QString materialMovementFile() { return QStringLiteral("MOVIMENTO_MATERIAL.XML"); }
    static QString manualHashFile() { return QStringLiteral("HASH_ARQUIVOS_XMLS_MANUAL.TXT"); }
    static QString versionFile() { return QStringLiteral("VERSAO.XML"); }
    static QString readOnlyNotice();
    // The box of a save: its words and the full path of the file written.
    static QString savedMessage(const QString& path);
    static QString sumMask() { return QStringLiteral("###.###.###.##0,000"); }

    // --- state shown by the window -----------------------------------------
    FolderKind folderKind() const { return m_kind; }
    QString folder() const { return m_folder; }            // folderEdit
    void setFolder(const QString& folder);                 // typed by the user
    const QStringList& files() const { return m_files; }   // fileList
    bool folderEditable() const { return m_folderEditable; }
    // The file loaded into the record set (its index in files()); -1 when none.
    int loadedIndex() const { return m_loadedIndex; }
    QString loadedFile() const { return m_loadedName; }
    data::RecordSet& records() { return m_records; }
    const data::RecordSet& records() const { return m_records; }
    QString filterText() const { return m_filterText; }   // filterEdit
    void setFilterText(const QString& text);

    bool editButtonsEnabled() const { return m_editButtons; }   // "Salvar", "Excluir", "Inserir"
    bool filterEnabled() const { return m_filterButton; }       // "Filtrar"
    bool signatureShown() const { return m_signatureShown; }    // "Gerar Assinatura"
    bool noticeShown() const { return m_noticeShown; }          // noticeLabel
    bool ctrlPressed() const { return m_ctrlPressed; }
    // The loaded file was edited (a row changed, inserted or deleted, or an
    // edit under way) since it was loaded or written.
    bool hasUnsavedEdits() const;

    // Status bar panels 0, 1 and 2.
    QString filesPanel() const { return m_filesPanel; }
    QString recordsPanel() const { return m_recordsPanel; }
    QString currentRowPanel() const;

    // --- the window's handlers ---------------------------------------------
    // The window is shown: the standard-files folder, nothing loaded, editing off.
    void show();
    // Another folder (by its kind, typed or chosen) closes the loaded file.
    // When that file has unsaved edits the user is asked first whether to
    // save them ("&Sim": saved, then the folder changes; "&Não": they go;
    // "Cancelar", or a save that fails: the file stays open in its folder).
    // Choosing another file (openFile) asks the same.

    // A kind chosen in folderKindCombo.
    void chooseFolderKind(FolderKind kind);
    // Leaving folderEdit: lists an existing folder; a missing one empties the list
    // and the record set and warns "Pasta não Encontrada. Verifique!".
    void leaveFolder();
    // folderButton, after the folder dialog: the chosen folder, or nothing when the
    // dialog was cancelled. Lists the folder and remembers it in CAMINHOVISUAL.
    void folderDialogClosed(const std::optional<QString>& chosen);
    // Lists the folder's packets. A loaded file that is not listed there
    // (another folder) is closed, as choosing another file closes it.
    void listFolder();
    // A click on fileList: loads files()[index] from disk. A file that is not a readable
    // data packet is reported and changes nothing: the record set, the filter
    // and the editing state stay as they were. Unsaved edits of the loaded
    // file are asked about first, as when another folder closes it. Returns
    // true when loaded.
    bool openFile(int index);
    // filterButton: the filter text becomes the record set's filter (an
    // empty text switches filtering off). A malformed filter is said in a
    // warning box "Atenção" and leaves the previous filter in force.
    void applyFilter();
    // insertButton: an empty row before the current one (it becomes current).
    // Under a filter (which an empty row never passes) filtering is switched
    // off first and the user is told; the filter text stays.
    void insertRow();
    // deleteButton: deletes the current row without asking.
    void deleteRow();
    // saveButton: saves the record set, change log included, over the
    // loaded file as a UTF-8 data packet and says so, naming that file.
    // True when saved. A file written whose folder the disk did not confirm
    // is said as such in a warning (not saved, not cancelled either).
    bool save();
    // signButton: writes HASH_ARQUIVOS_XMLS_MANUAL.TXT with the digest
    // line of the loaded file as it is on disk. True when written.
    bool sign();
    // sumColumnAction: adds up a column over the rows that pass the filter
    // and shows the sum; the cursor then goes to the first row. A value that
    // is no number under the regional settings (a text, a date, a time, an
    // empty cell) throws ConvertError naming the column and the row.
    Decimal sumColumn(int field);
    // The Ctrl key pressed in the window.
    void ctrlKeyDown() { m_ctrlPressed = true; }
    // A click on a column title: after Ctrl, adds the column's title as a new line of
    // the filter text; then sorts by the column (sortByColumn) unless it holds
    // memo or binary data.
    void titleClicked(int field);

    // The sum of a column as "Somar Coluna" computes it, without messages.
    static Decimal columnSum(const data::RecordSet& rs, int field);

signals:
    // Anything the window shows other than the grid's rows changed.
    void changed();
    // The filter text was changed here (not by the user typing).
    void filterTextReplaced(const QString& text);

private:
    enum class WriteOutcome { Saved, Unconfirmed, Failed };

    QString standardFolder() const;
    // ULTIMOCAMINHOGERADO of the settings file.
    QString generationFolder() const;
    // Writes the loaded file and says how it went.
    WriteOutcome writeLoadedFile();
    // The loaded file would close when `folder` is listed.
    bool closesLoadedFile(const QString& folder) const;
    // True when the loaded file may close: no unsaved edits, or the user
    // had them saved or let them go.
    bool mayCloseLoadedFile();
    // No edit, filter, order or read-only mode left on the records.
    void clearView();
    // Nothing loaded any more: no rows, no filter text, no editing.
    void closeLoadedFile();
    void forgetLoadedFile();
    void setEditingOff();
    // Says that the file `name` cannot be opened, and why.
    void refuseFile(const QString& name, const std::exception& error);
    // Panel 1 from the rows shown (under the filter in force).
    void countRecords();
    QString pathOf(const QString& name) const;
    void showFolderMissing();

    FolderSource m_standardFolder;
    QString m_settingsFile;

    FolderKind m_kind = FolderKind::StandardFiles;
    QString m_folder;
    QStringList m_files;
    bool m_folderEditable = false;
    int m_loadedIndex = -1;
    QString m_loadedName;
    QString m_loadedPath;
    QString m_loadedFolder;   // the folder text it was loaded from
    bool m_unsaved = false;
    data::RecordSet m_records;
    QString m_filterText;

    bool m_editButtons = false;
    bool m_filterButton = false;
    bool m_signatureShown = false;
    bool m_noticeShown = false;
    bool m_ctrlPressed = false;

    QString m_filesPanel;
    QString m_recordsPanel;
};
