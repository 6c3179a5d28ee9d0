#pragma once

#include <deque>
#include <variant>

#include "platform/Panels.h"

namespace korvane::test {

// Panels that answer from a queue of expected requests. Each request is recorded; one that opens
// without being expected, or of another kind than expected, fails the running test, and a test
// can check that every expected panel was opened.
class ScriptedPanels final : public Panels {
public:
    struct Cancel {};

    void expectOpenPanel(std::optional<QList<QUrl>> answer);
    void expectSavePanel(std::optional<QUrl> answer);
    // `response` as the platform answers: firstButtonResponse for the first button, and so on.
    void expectAlert(int response);

    std::optional<QList<QUrl>> runOpenPanel(const OpenPanelRequest& request) override;
    std::optional<QUrl> runSavePanel(const SavePanelRequest& request) override;
    int runAlert(const AlertRequest& request) override;

    // What was asked, in order.
    const QList<OpenPanelRequest>& openPanels() const { return m_openRequests; }
    const QList<SavePanelRequest>& savePanels() const { return m_saveRequests; }
    const QList<AlertRequest>& alerts() const { return m_alertRequests; }
    int panelsShown() const;

    // The number of expected panels that were never opened.
    size_t pendingCount() const { return m_expected.size(); }

    // Runs while a panel is open, as the event loop would: lets a test change things meanwhile.
    void setWhileOpen(std::function<void()> action) { m_whileOpen = std::move(action); }

private:
    struct ExpectedOpen {
        std::optional<QList<QUrl>> answer;
    };
    struct ExpectedSave {
        std::optional<QUrl> answer;
    };
    struct ExpectedAlert {
        int response;
    };
    using Expected = std::variant<ExpectedOpen, ExpectedSave, ExpectedAlert>;

    template <typename Kind>
    std::optional<Kind> take(const char* what);
    void runWhileOpen();

    std::deque<Expected> m_expected;
    QList<OpenPanelRequest> m_openRequests;
    QList<SavePanelRequest> m_saveRequests;
    QList<AlertRequest> m_alertRequests;
    std::function<void()> m_whileOpen;
};

}  // namespace korvane::test
