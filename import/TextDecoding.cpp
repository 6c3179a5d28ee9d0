#include "import/TextDecoding.h"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <QStringDecoder>

namespace korvane {

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> decodeWindows31J(const QByteArray& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-31j", &status),
                                                                 &ucnv_close);
    if (U_FAILURE(status) || !converter) {
        return std::nullopt;
    }
    // Stop at the first byte sequence the code page does not define, instead of substituting.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // A CP932 byte never yields more than one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), bytes.constData(),
                                         static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) || length < 0 || length > text.size()) {
        return std::nullopt;
    }
    text.truncate(length);
    return text;
}

std::optional<QString> decodeText(const QByteArray& bytes) {
    if (auto text = decodeUtf8(bytes)) {
        return text;
    }
    return decodeWindows31J(bytes);
}

}  // namespace korvane
