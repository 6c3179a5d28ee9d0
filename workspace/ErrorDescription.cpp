#include "workspace/ErrorDescription.h"

#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

QString errorDescription(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppFailure& appFailure) {
        return appFailure.message();
    } catch (const JsonDecodingError& decoding) {
        return decoding.description();
    } catch (const JsonEncodingError& encoding) {
        return encoding.description();
    } catch (const std::exception& other) {
        // Platform errors carry their description, already in the user's words, as UTF-8.
        return QString::fromUtf8(other.what());
    } catch (...) {
        return localized("予期しないエラーが発生しました。");
    }
}

}  // namespace korvane
