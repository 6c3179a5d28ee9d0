#pragma once

#include <functional>

#include <QStringList>

#include "platform/Panels.h"

class QWidget;

namespace korvane {

// The panels and alerts of the desktop, drawn by Qt itself (not the platform's native dialog) so
// that the request's message and flags hold everywhere.
class QtPanels final : public Panels {
public:
    // `parent` gives the window the panels open over; none: the active window.
    explicit QtPanels(std::function<QWidget*()> parent = {});

    std::optional<QList<QUrl>> runOpenPanel(const OpenPanelRequest& request) override;
    std::optional<QUrl> runSavePanel(const SavePanelRequest& request) override;
    // The first button is the default; the one titled "キャンセル" in the interface language (or
    // else the last) answers Escape and closing, so Escape never gives the first answer.
    int runAlert(const AlertRequest& request) override;

    // The file-name patterns of the types, such as "*.pdf"; empty: any file.
    static QStringList namePatterns(const QList<ContentType>& types);
    // The dialog's filter: the types' names, then their patterns, as in
    // "PDF・画像・テキスト (*.pdf …)"; empty: any file.
    static QString nameFilter(const QList<ContentType>& types);
    // The extensions of one type, the one a saved file gets first.
    static QStringList extensions(ContentType type);
    // The path with the first type's extension added, unless it already ends in one of them.
    static QString withExtension(const QString& path, const QList<ContentType>& types);
    // The index of the button that Escape and closing answer.
    static qsizetype escapeButtonIndex(const QStringList& buttonTitles);

private:
    QWidget* parentWidget() const;

    std::function<QWidget*()> m_parent;
};

}  // namespace korvane
