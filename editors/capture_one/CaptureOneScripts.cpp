#include "editors/capture_one/CaptureOneScripts.h"

#include "editors/capture_one/CaptureOneBridge.h"
#include "records/Localization.h"

namespace korvane::CaptureOneScripts {

namespace {

// Blanks, two per level, and lines joined by single line feeds with none after the last: the
// form every script is sent in.
class ScriptText {
public:
    explicit ScriptText(int timeoutSeconds) {
        add(0, QStringLiteral("with timeout of %1 seconds").arg(timeoutSeconds));
        add(2, QStringLiteral("tell application id ") +
                   CaptureOneBridge::appleScriptText(CaptureOneBridge::applicationIdentifier));
    }

    ScriptText& add(int indent, const QString& text) {
        m_lines.append(QString(indent, u' ') + text);
        return *this;
    }

    QString finish() {
        add(2, QStringLiteral("end tell"));
        add(0, QStringLiteral("end timeout"));
        return m_lines.join(u'\n');
    }

private:
    QStringList m_lines;
};

QString literal(const QString& value) {
    return CaptureOneBridge::appleScriptText(value);
}

QString list(const QStringList& values) {
    return CaptureOneBridge::appleScriptList(values);
}

QString raising(const QString& message) {
    return QStringLiteral(" then error ") + literal(message);
}

QString documentGuard(const QString& documentID, const QString& message) {
    return QStringLiteral("if id of d is not ") + literal(documentID) + raising(message);
}

QString collectionGuard(const QString& collectionID, const QString& message) {
    return QStringLiteral("if id of current collection of d is not ") + literal(collectionID) +
           raising(message);
}

}  // namespace

QString snapshot() {
    ScriptText script(90);
    script.add(4, QStringLiteral("if (count of documents) = 0 then error ") +
                      literal(localized("撮影フォルダを開いてください。")) +
                      QStringLiteral(" number -1728"));
    script.add(4, QStringLiteral("set d to current document"));
    script.add(4, QStringLiteral("set c to current collection of d"));
    script.add(4, QStringLiteral("return {version, id of d, name of d, id of c, name of c, id of "
                                 "every variant of d, name of every variant of d, visible of "
                                 "every variant of d, position of every variant of d, id of "
                                 "(every variant of d whose selected is true)}"));
    return script.finish();
}

QString parentImage(const QString& documentID, const QString& collectionID,
                    const QStringList& variantIDs) {
    ScriptText script(90);
    script.add(4, QStringLiteral("set d to current document"));
    script.add(
        4, documentGuard(documentID,
                         localized("対象のセッションが変わりました。もう一度確認してください。")));
    script.add(
        4, collectionGuard(collectionID,
                           localized("表示フォルダが変わりました。もう一度確認してください。")));
    script.add(4, QStringLiteral("set matchedPaths to {}"));
    script.add(4, QStringLiteral("repeat with variantID in ") + list(variantIDs));
    script.add(6,
               QStringLiteral("set v to first variant of d whose id is (contents of variantID)"));
    script.add(6, QStringLiteral("set end of matchedPaths to path of parent image of v"));
    script.add(4, QStringLiteral("end repeat"));
    script.add(4, QStringLiteral("return matchedPaths"));
    return script.finish();
}

QString selection(const QString& documentID, const QString& collectionID,
                  const QStringList& requestedIDs, const QStringList& previousIDs,
                  const QStringList& variantIDs, const QList<int>& indices) {
    const QString selectionChanged = localized("選択が変わりました。もう一度確認してください。");
    QStringList indexTexts;
    for (int index : indices) {
        indexTexts.append(QString::number(index));
    }
    ScriptText script(90);
    script.add(4, QStringLiteral("set d to current document"));
    script.add(4, documentGuard(documentID, localized("対象のセッションが変わりました。")));
    script.add(4, collectionGuard(collectionID, localized("対象の表示範囲が変わりました。")));
    script.add(4, QStringLiteral("set requestedIDs to ") + list(requestedIDs));
    script.add(4, QStringLiteral("set previousIDs to ") + list(previousIDs));
    script.add(
        4, QStringLiteral("set currentIDs to id of (every variant of d whose selected is true)"));
    script.add(4, QStringLiteral("if (count currentIDs) is not (count previousIDs)") +
                      raising(selectionChanged));
    script.add(4, QStringLiteral("repeat with oldID in previousIDs"));
    script.add(6, QStringLiteral("if currentIDs does not contain (contents of oldID)") +
                      raising(selectionChanged));
    script.add(4, QStringLiteral("end repeat"));
    script.add(4, QStringLiteral("-- Fetch the object references once, then select local list "
                                 "items. Never send"));
    script.add(4, QStringLiteral("-- one `whose id` search per requested photo. Check "
                                 "order/visibility before writing."));
    script.add(4, QStringLiteral("set allVariants to every variant of d"));
    script.add(
        4,
        QStringLiteral("if (id of every variant of d) is not ") + list(variantIDs) +
            raising(localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。")));
    script.add(4, QStringLiteral("set allVisible to visible of every variant of d"));
    script.add(4, QStringLiteral("set targetVariants to {}"));
    script.add(4, QStringLiteral("repeat with variantIndex in {") + indexTexts.join(u',') + u'}');
    script.add(6, QStringLiteral("if item variantIndex of allVisible is false") +
                      raising(localized("対象に非表示の写真があります。")));
    script.add(6, QStringLiteral("set end of targetVariants to item variantIndex of allVariants"));
    script.add(4, QStringLiteral("end repeat"));
    script.add(4,
               QStringLiteral("set previousVariants to every variant of d whose selected is true"));
    script.add(4, QStringLiteral("try"));
    script.add(6, QStringLiteral(
                      "if (count previousVariants) > 0 then deselect d variants previousVariants"));
    script.add(6, QStringLiteral("select d variants targetVariants"));
    script.add(
        6, QStringLiteral("set selectedIDs to id of (every variant of d whose selected is true)"));
    script.add(6, QStringLiteral("if (count selectedIDs) is not (count requestedIDs)") +
                      raising(localized("選択数が一致しません。")));
    script.add(6, QStringLiteral("repeat with variantID in requestedIDs"));
    script.add(8, QStringLiteral("if selectedIDs does not contain (contents of variantID)") +
                      raising(localized("選択した写真が一致しません。")));
    script.add(6, QStringLiteral("end repeat"));
    script.add(4, QStringLiteral("on error errorMessage number errorNumber"));
    script.add(6, QStringLiteral("try"));
    script.add(
        8, collectionGuard(collectionID, localized("表示範囲が変わったため選択を戻せません。")));
    script.add(8,
               QStringLiteral("set partialSelection to every variant of d whose selected is true"));
    script.add(8, QStringLiteral(
                      "if (count partialSelection) > 0 then deselect d variants partialSelection"));
    script.add(8, QStringLiteral(
                      "if (count previousVariants) > 0 then select d variants previousVariants"));
    script.add(
        8, QStringLiteral("set restoredIDs to id of (every variant of d whose selected is true)"));
    script.add(8, QStringLiteral("if (count restoredIDs) is not (count previousIDs)") +
                      raising(localized("復元数が一致しません。")));
    script.add(8, QStringLiteral("repeat with oldID in previousIDs"));
    script.add(10, QStringLiteral("if restoredIDs does not contain (contents of oldID)") +
                       raising(localized("復元した選択が一致しません。")));
    script.add(8, QStringLiteral("end repeat"));
    script.add(6, QStringLiteral("on error restoreError"));
    script.add(8, QStringLiteral("error errorMessage & return & ") +
                      literal(localized("元の選択を戻せたか確認できません。Capture Oneの選択を確認してください。")) +
                      QStringLiteral(" number errorNumber"));
    script.add(6, QStringLiteral("end try"));
    script.add(6, QStringLiteral("error errorMessage & return & ") +
                      literal(localized("元の選択へ戻しました。")) +
                      QStringLiteral(" number errorNumber"));
    script.add(4, QStringLiteral("end try"));
    script.add(4, QStringLiteral("activate"));
    script.add(4, QStringLiteral("return selectedIDs"));
    return script.finish();
}

QString markRead(const QString& documentID, const QString& collectionID) {
    const QString sessionChanged = localized("対象のセッションが変わりました。");
    const QString rangeChanged = localized("対象の表示範囲が変わりました。");
    ScriptText script(90);
    script.add(4, QStringLiteral("set d to current document"));
    script.add(4, documentGuard(documentID, sessionChanged));
    script.add(4, collectionGuard(collectionID, rangeChanged));
    script.add(4, QStringLiteral("set allIDs to id of every variant of d"));
    script.add(4, QStringLiteral("set allRatings to rating of every variant of d"));
    script.add(4, QStringLiteral("set allColors to color tag of every variant of d"));
    script.add(
        4,
        QStringLiteral("if (id of every variant of d) is not allIDs") +
            raising(localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。")));
    script.add(4, QStringLiteral("if id of current document is not ") + literal(documentID) +
                      raising(sessionChanged));
    script.add(4, collectionGuard(collectionID, rangeChanged));
    script.add(4, QStringLiteral("return {allIDs, allRatings, allColors}"));
    return script.finish();
}

QString batchCondition(const QStringList& ids, const QString& propertyWord, int from) {
    QStringList terms;
    terms.reserve(ids.size());
    for (const QString& id : ids) {
        terms.append(QStringLiteral("id is ") + literal(id));
    }
    return QStringLiteral("((") + terms.join(QStringLiteral(" or ")) + QStringLiteral(") and ") +
           propertyWord + QStringLiteral(" is ") + QString::number(from) + u')';
}

QString markWrite(const QString& documentID, const QString& collectionID, const QStringList& ids,
                  const QString& propertyWord, int from, int to) {
    const QString sessionChanged = localized("対象のセッションが変わりました。");
    const QString rangeChanged = localized("対象の表示範囲が変わりました。");
    const QString condition = batchCondition(ids, propertyWord, from);
    ScriptText script(180);
    script.add(4, QStringLiteral("set d to current document"));
    script.add(4, documentGuard(documentID, sessionChanged));
    script.add(4, collectionGuard(collectionID, rangeChanged));
    script.add(4, QStringLiteral("set expectedIDs to ") + list(ids));
    script.add(4, QStringLiteral("set matchingIDs to id of (every variant of d whose ") +
                      condition + u')');
    script.add(
        4,
        QStringLiteral("if (count matchingIDs) is not (count expectedIDs)") +
            raising(localized("星・カラータグが後から変更されています。上書きせずに止めました。")));
    script.add(4, QStringLiteral("repeat with variantID in expectedIDs"));
    script.add(
        6,
        QStringLiteral("if matchingIDs does not contain (contents of variantID)") +
            raising(localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。")));
    script.add(4, QStringLiteral("end repeat"));
    script.add(4, QStringLiteral("-- Re-evaluate the observed-value condition in the write itself. "
                                 "If a later"));
    script.add(4, QStringLiteral("-- manual edit excludes a target, final readback detects the "
                                 "incomplete batch."));
    script.add(4, QStringLiteral("set ") + propertyWord +
                      QStringLiteral(" of (every variant of d whose ") + condition +
                      QStringLiteral(") to ") + QString::number(to));
    script.add(4, QStringLiteral("if id of current document is not ") + literal(documentID) +
                      raising(sessionChanged));
    script.add(4, collectionGuard(collectionID, rangeChanged));
    script.add(4, QStringLiteral("return count matchingIDs"));
    return script.finish();
}

}  // namespace korvane::CaptureOneScripts
