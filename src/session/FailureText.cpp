#include "session/FailureText.h"

namespace vr {

std::string FailureText(std::string_view message) {
    std::string text(message);
    // Every byte of a UTF-8 character beyond ASCII is above ".", as the character is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace vr
