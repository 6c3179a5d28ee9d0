#pragma once

#include <optional>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"
#include "records/SelectionSource.h"

namespace korvane {

class EmptyState;
class SourcePreview;

namespace reader {
class PreviewDocument;
}

// What was imported into the open list: one row per source with the names it gave, and for the
// chosen source its notices and either a preview of its stored file or the text read from it.
// A source can be taken out of the list with every name it gave.
class SourcesView : public SheetPanel {
    Q_OBJECT

public:
    explicit SourcesView(const SheetContext& context);

    std::optional<QUuid> selected() const { return m_selected; }
    // The preview shown, or null (no source, no stored file, or no location for it).
    SourcePreview* preview() const;
    // The text shown in place of a preview, or null.
    QPlainTextEdit* readText() const;

private:
    // The detail is rebuilt only when this changes, so store signals never read a file again.
    struct ShownContent {
        QUuid sourceID;
        std::optional<QString> storedFile;
        bool operator==(const ShownContent&) const = default;
    };

    std::optional<SelectionSource> selectedSource() const;
    void refreshRows();
    void refreshDetail();
    void rebuildContent(const SelectionSource& source);
    void confirmRemoval();
    void retranslate();

    WorkspaceStore& m_store;
    LanguageStore& m_language;
    WindowServices m_services;
    std::optional<QUuid> m_selected;
    std::optional<ShownContent> m_shown;
    QLabel* m_heading;
    QPushButton* m_closeButton;
    QListWidget* m_sourceList;
    QStackedWidget* m_detailStack;
    EmptyState* m_empty;
    QWidget* m_detail;
    QLabel* m_sourceLabel;
    QWidget* m_notices;
    QVBoxLayout* m_noticeLayout;
    QWidget* m_contentHolder;
    QWidget* m_content = nullptr;
    // The last PDF shown, kept while the sheet is open, so showing it again reads nothing.
    std::shared_ptr<reader::PreviewDocument> m_lastPdf;
    QLabel* m_compareCaption;
    QPushButton* m_removeButton;
};

}  // namespace korvane
