/*
 * Turns a passenger type's date text into numbers and keeps a verdict on whether that text is
 * usable. Loading fetches the asset and checks it at once; the verdict is stored in mutable
 * members, since the type is shared as const, and later date queries consult it. The parser
 * reports failure by an empty result and leaves logging to the check. The remaining functions list
 * enumerators and pass refill and clear requests on to both weighted bags.
 */
#include "game/passengers/PassengerData.h"

#include <charconv>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Passengers {

namespace {

// A non-empty run of decimal digits that fits an int.
bool ReadDecimal(std::string_view text, int& out) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    // from_chars would accept a leading minus, so "-1" has to be turned away here.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The argument only picks the overload. The array is static so that the returned span stays valid,
// and a new enumerator must be added to it by hand.
std::span<const PayingMethods> Enumerators(PayingMethods) {
    using enum PayingMethods;
    static constexpr PayingMethods all[] = {Unset, Avoid, Immediate, Wait};
    return all;
}

std::span<const DesireToSit> Enumerators(DesireToSit) {
    using enum DesireToSit;
    static constexpr DesireToSit all[] = {Unset, Stand, Sit};
    return all;
}

std::span<const PaymentTypes> Enumerators(PaymentTypes) {
    using enum PaymentTypes;
    static constexpr PaymentTypes all[] = {Unset, Cash, Card, None, TravelPassCorrect, TravelPassIncorrect, CardInvalid};
    return all;
}

std::optional<FixedDateOfBirth> ParseFixedDateOfBirth(std::string_view text, bool onlyYear) {
    if (text.empty()) return std::nullopt;
    FixedDateOfBirth d;
    d.onlyYear = onlyYear;
    if (onlyYear) {
        // The digit check lets "0" through, hence the separate range of 1 to 9999.
        if (!ReadDecimal(text, d.year) || d.year < 1 || d.year > 9999) return std::nullopt;
        return d;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are kept: "07.03.1985." splits into four pieces, the last one empty, and "7.3"
    // into two, so the count check refuses both.
    for (;;) {
        const std::size_t dot = text.find('.', start);
        pieces.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (pieces.size() != 3) return std::nullopt;
    if (!ReadDecimal(pieces[0], d.day) || !ReadDecimal(pieces[1], d.month) || !ReadDecimal(pieces[2], d.year))
        return std::nullopt;
    // Digits alone do not make a date: 31.02.1985 passes every check above and fails here.
    if (!engine::DateTime::TryCreate(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

std::shared_ptr<const PassengerData> PassengerData::Load(std::string_view path) {
    auto data = engine::Assets::Load<PassengerData>(path);
    if (data) data->CheckDateOfBirth("data/" + std::string(path) + ".json");
    return data;
}

bool PassengerData::CheckDateOfBirth(std::string_view source) const {
    if (_dateChecked) return _dateUsable;
    // Set before the parse, so a bad text is logged once per object and later calls return the
    // stored verdict.
    _dateChecked = true;
    _dateUsable = dateOfBirth.empty() || ParseFixedDateOfBirth(dateOfBirth, dobOnlyYear).has_value();
    if (!_dateUsable)
        engine::Debug::LogError(std::string(source) + ": field \"dateOfBirth\" \"" + dateOfBirth + "\" is not " +
                        (dobOnlyYear ? "a decimal year" : "a valid date written day.month.year") +
                        "; passengers of this type get a generated date");
    return _dateUsable;
}

std::optional<FixedDateOfBirth> PassengerData::FixedDate() const {
    // Before any check has run the text is simply parsed, which also gives nothing for a malformed
    // one.
    if (_dateChecked && !_dateUsable) return std::nullopt;
    return ParseFixedDateOfBirth(dateOfBirth, dobOnlyYear);
}

void PassengerData::InitializePremadeEntries() const {
    payingMethodWeights.InitializePremadeEntries();
    desireToSitWeights.InitializePremadeEntries();
}

void PassengerData::ClearWeightedBags() const {
    payingMethodWeights.ClearBag();
    desireToSitWeights.ClearBag();
}

}  // namespace Passengers
