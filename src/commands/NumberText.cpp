#include "commands/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace foliant {
namespace {

bool IsSkipped(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Walks the text with the skipped characters left out.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    char Peek() {
        while (pos_ < text_.size() && IsSkipped(text_[pos_])) {
            ++pos_;
        }
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Next() { ++pos_; }
    // Takes ch if it comes next.
    bool Take(char ch) {
        if (Peek() == ch && ch != '\0') {
            Next();
            return true;
        }
        return false;
    }
    // Takes a "+" or "-" if one comes next; true for "-".
    bool TakeSign() { return !Take('+') && Take('-'); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The exponent is kept far beyond any double's range but small enough to print and add safely.
constexpr long kExponentLimit = 100000;

} // namespace

std::string NumberToText(std::int64_t value) {
    return (value >= 0 ? " " : "") + std::to_string(value);
}

double TextToNumber(std::string_view text) {
    Reader in(text);
    const bool negative = in.TakeSign();
    std::string digits; // integer and fraction digits, without the point
    while (IsDigit(in.Peek())) {
        digits.push_back(in.Peek());
        in.Next();
    }
    if (digits.empty()) {
        return 0.0;
    }
    const auto integerDigits = long(digits.size());
    if (in.Take('.')) {
        while (IsDigit(in.Peek())) {
            digits.push_back(in.Peek());
            in.Next();
        }
    }
    long exponent = 0;
    if (in.Take('E') || in.Take('e')) {
        const bool negativeExponent = in.TakeSign();
        while (IsDigit(in.Peek())) {
            exponent = std::min(exponent * 10 + (in.Peek() - '0'), kExponentLimit);
            in.Next();
        }
        exponent = negativeExponent ? -exponent : exponent;
    }

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }
    // The power of ten of the first significant digit says which way a value out of range went.
    const long leading = integerDigits - 1 - long(first) + exponent;
    const std::string clean = digits.substr(first) + "e" +
                              std::to_string(exponent - (long(digits.size()) - integerDigits));
    double value = 0.0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        value = leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

bool RoundToField(double value, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (!std::isfinite(value)) {
        return false;
    }
    // Under the default rounding mode nearbyint takes a half-way value to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded < double(low) || rounded > double(high)) {
        return false;
    }
    out = std::int64_t(rounded);
    return true;
}

} // namespace foliant
