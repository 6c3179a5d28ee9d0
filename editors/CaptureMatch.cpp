#include "editors/CaptureMatch.h"

#include "records/Localization.h"

namespace korvane {

QString textValue(CaptureMatchKind kind) {
    switch (kind) {
        case CaptureMatchKind::matched:
            return QStringLiteral("matched");
        case CaptureMatchKind::missing:
            return QStringLiteral("missing");
        case CaptureMatchKind::hidden:
            return QStringLiteral("hidden");
        case CaptureMatchKind::ambiguous:
            return QStringLiteral("ambiguous");
        case CaptureMatchKind::multipleVariants:
            return QStringLiteral("multipleVariants");
    }
    return {};
}

std::optional<CaptureMatchKind> captureMatchKindFromText(const QString& text) {
    for (CaptureMatchKind kind :
         {CaptureMatchKind::matched, CaptureMatchKind::missing, CaptureMatchKind::hidden,
          CaptureMatchKind::ambiguous, CaptureMatchKind::multipleVariants}) {
        if (text == textValue(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

QString message(CaptureMatchKind kind) {
    switch (kind) {
        case CaptureMatchKind::matched:
            return localized("一致");
        case CaptureMatchKind::missing:
            return localized("今の表示範囲に名前がありません");
        case CaptureMatchKind::hidden:
            return localized("フィルターで非表示です");
        case CaptureMatchKind::ambiguous:
            return localized("別の画像に同じ名前があります");
        case CaptureMatchKind::multipleVariants:
            return localized("バリアントを選んでください");
    }
    return {};
}

}  // namespace korvane
