#pragma once
// The one way the tests check a failure's message: MessageOf<E>(f) runs f and gives what() of
// the E it throws, so that the message is compared like any other value. When f throws
// nothing, or something that is no E, the test fails at the caller's line and the result is
// empty.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace vr::test {

// The readable name of a type, for a failure's text.
inline std::string TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// `file` and `line` are the caller's, so that a failure points at the check, not here.
template <class E, class F>
std::string MessageOf(F&& f, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const std::string expected = TypeName(typeid(E));
    try {
        std::forward<F>(f)();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE_AT(file, line)
            << "expected " << expected << ", got " << TypeName(typeid(e)) << ": " << e.what();
        return {};
    } catch (...) {
        ADD_FAILURE_AT(file, line)
            << "expected " << expected << ", got something that is no std::exception";
        return {};
    }
    ADD_FAILURE_AT(file, line) << "expected " << expected << ", nothing was thrown";
    return {};
}

}  // namespace vr::test
