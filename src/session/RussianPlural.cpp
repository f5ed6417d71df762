/*
 * Picks the noun form from the count's last two digits and its last digit.
 */
#include "session/RussianPlural.h"

namespace vr {

std::string_view NounFor(std::size_t count, std::string_view one, std::string_view few,
                         std::string_view many) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    // This test must come first: 12 ends in 2 yet takes `many`, while 22 passes on to `few`.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    return last >= 2 && last <= 4 ? few : many;
}

std::string CountWithNoun(std::size_t count, std::string_view one, std::string_view few,
                          std::string_view many) {
    return std::to_string(count) + " " + std::string(NounFor(count, one, few, many));
}

}  // namespace vr
