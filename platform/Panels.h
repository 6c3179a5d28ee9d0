#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace korvane {

// The kinds of file a panel offers; each implementation maps them to its own filters.
enum class ContentType {
    pdf,
    image,
    plainText,
    commaSeparatedText,
    tabSeparatedText,
    vastrelBackup
};

struct OpenPanelRequest {
    QString title;
    QString message;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool canCreateDirectories = false;
    QList<ContentType> allowedContentTypes;  // empty: any file
    bool operator==(const OpenPanelRequest&) const = default;
};

struct SavePanelRequest {
    QString title;
    QString message;
    QString proposedFileName;
    QList<ContentType> allowedContentTypes;
    bool operator==(const SavePanelRequest&) const = default;
};

struct AlertRequest {
    QString messageText;
    QString informativeText;
    QStringList buttonTitles;  // the first is the default button
    bool operator==(const AlertRequest&) const = default;
};

// Modal panels and alerts, run on the main thread. The store opens them itself, so tests answer
// them through a scripted implementation.
class Panels {
public:
    // The answer of the first button of an alert; each further button answers one more.
    static constexpr int firstButtonResponse = 1000;

    virtual ~Panels() = default;
    // The chosen URLs, or nullopt when the panel was cancelled.
    virtual std::optional<QList<QUrl>> runOpenPanel(const OpenPanelRequest& request) = 0;
    // The chosen target, or nullopt when the panel was cancelled.
    virtual std::optional<QUrl> runSavePanel(const SavePanelRequest& request) = 0;
    virtual int runAlert(const AlertRequest& request) = 0;
};

// A request for exactly one folder, no files.
OpenPanelRequest singleFolderRequest(const QString& title);

// The first URL the panel gives, or nullopt when it was cancelled or gave none.
std::optional<QUrl> runSingleChoicePanel(Panels& panels, const OpenPanelRequest& request);

}  // namespace korvane
