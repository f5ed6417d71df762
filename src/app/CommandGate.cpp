/*
 * Wraps a page source so the gate stays held through each fetch, throws included.
 */
#include "app/CommandGate.h"

namespace vr {

PageSource CommandGate::Watch(PageSource source) {
    return [this, source = std::move(source)](const std::string& address) {
        const Hold hold(*this);
        return source(address);
    };
}

}  // namespace vr
