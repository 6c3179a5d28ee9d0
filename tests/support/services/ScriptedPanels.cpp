#include "tests/support/services/ScriptedPanels.h"

#include <gtest/gtest.h>

namespace korvane::test {

void ScriptedPanels::expectOpenPanel(std::optional<QList<QUrl>> answer) {
    m_expected.push_back(ExpectedOpen{std::move(answer)});
}

void ScriptedPanels::expectSavePanel(std::optional<QUrl> answer) {
    m_expected.push_back(ExpectedSave{std::move(answer)});
}

void ScriptedPanels::expectAlert(int response) {
    m_expected.push_back(ExpectedAlert{response});
}

template <typename Kind>
std::optional<Kind> ScriptedPanels::take(const char* what) {
    if (m_expected.empty()) {
        ADD_FAILURE() << "an unexpected " << what << " opened";
        return std::nullopt;
    }
    Expected next = std::move(m_expected.front());
    m_expected.pop_front();
    if (!std::holds_alternative<Kind>(next)) {
        ADD_FAILURE() << "a " << what << " opened where another kind of panel was expected";
        return std::nullopt;
    }
    return std::get<Kind>(std::move(next));
}

void ScriptedPanels::runWhileOpen() {
    if (m_whileOpen) {
        auto action = std::move(m_whileOpen);
        m_whileOpen = nullptr;
        action();
    }
}

std::optional<QList<QUrl>> ScriptedPanels::runOpenPanel(const OpenPanelRequest& request) {
    m_openRequests.append(request);
    auto expected = take<ExpectedOpen>("open panel");
    runWhileOpen();
    return expected ? expected->answer : std::nullopt;
}

std::optional<QUrl> ScriptedPanels::runSavePanel(const SavePanelRequest& request) {
    m_saveRequests.append(request);
    auto expected = take<ExpectedSave>("save panel");
    runWhileOpen();
    return expected ? expected->answer : std::nullopt;
}

int ScriptedPanels::runAlert(const AlertRequest& request) {
    m_alertRequests.append(request);
    auto expected = take<ExpectedAlert>("alert");
    runWhileOpen();
    // An unexpected alert answers with its last button, which is the cancelling one.
    return expected ? expected->response
                    : firstButtonResponse + static_cast<int>(request.buttonTitles.size()) - 1;
}

int ScriptedPanels::panelsShown() const {
    return static_cast<int>(m_openRequests.size() + m_saveRequests.size() + m_alertRequests.size());
}

}  // namespace korvane::test
