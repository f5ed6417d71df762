#pragma once
// Random list lines for the differential tests of the matching: small alphabets with lone CR
// and LF and bytes above 0x7F, so that keys recur, begin one another and run across line
// breaks. A fixed seed gives the same lines on every run.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vr::test {

class RandomLines {
  public:
    explicit RandomLines(std::uint32_t seed) : rng_(seed) {}

    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    // Takes one of the alphabets for the texts that follow.
    void PickAlphabet() {
        static const std::vector<std::string> alphabets = {"ab", "a \r\n", "\xC0\xE0\xFF.",
                                                           "19. \xCA\xEE\xE2"};
        alphabet_ = alphabets[Below(alphabets.size())];
    }
    char Letter() { return alphabet_[Below(alphabet_.size())]; }

    std::string Random(std::size_t size) {
        std::string s;
        for (std::size_t i = 0; i < size; ++i)
            s += Letter();
        return s;
    }

    // The number column of line k (from 0): its number from 1, padded to five characters.
    static std::string Number(std::size_t k) {
        std::string n = std::to_string(k + 1);
        return n + std::string(5 - n.size(), ' ');
    }

    // A CR LF inside a line would make it two lines.
    static void Clean(std::string& line) {
        for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n"))
            line[at + 1] = 'n';
    }

  private:
    std::mt19937 rng_;
    std::string alphabet_;
};

}  // namespace vr::test
