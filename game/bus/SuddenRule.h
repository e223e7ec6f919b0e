#pragma once
// A sudden rule: a data asset that brings itself into force and says which passengers aboard
// break it and what they cost. The concrete kinds live in game/bus/rules/. A rule asset is
// shared by every scene that lists it and keeps what its last Apply drew.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/frame/ISuddenRulesManager.h"

namespace Passengers {
class Passenger;
}

namespace SuddenRules {

class SuddenRule {
public:
    SuddenRule();
    virtual ~SuddenRule() = default;

    std::shared_ptr<SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::string nameKey;
    /// Key of the text the announcement panel shows.
    std::string descriptionKey;
    std::string ruleIcon;
    bool isBanningRule = false;
    engine::Vector3 numberFractionPosition{};
    std::string numberCustomBeginning;
    std::string numberCustomEnd;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("nameKey", nameKey);
        f("descriptionKey", descriptionKey);
        f("ruleIcon", ruleIcon, kOptionalField);
        f("isBanningRule", isBanningRule, kOptionalField);
        f("numberFractionPosition", numberFractionPosition, kOptionalField);
        f("numberCustomBeginning", numberCustomBeginning, kOptionalField);
        f("numberCustomEnd", numberCustomEnd, kOptionalField);
    }

    /// Looks up what the rule needs in the loaded scene.
    virtual void FillSceneFields() = 0;
    /// Draws the rule's value and puts it into effect.
    virtual void Apply() = 0;
    /// Passengers aboard who break the rule.
    virtual int GetRuleViolatorsAmount() = 0;
    /// Money taken for them at one stop.
    virtual int GetFineForRuleViolators() = 0;
    virtual std::string TryGetNumber() = 0;
    virtual bool IsPassengerRuleViolator(const Passengers::Passenger& passenger) = 0;

    /// The number between its custom beginning and end.
    std::string TryGetNumberString() { return numberCustomBeginning + TryGetNumber() + numberCustomEnd; }

    const std::string& NameKey() const { return nameKey; }
    const std::string& DescriptionKey() const { return descriptionKey; }
    const std::string& RuleIcon() const { return ruleIcon; }
    bool IsBanningRule() const { return isBanningRule; }
    const engine::Vector3& NumberFractionPosition() const { return numberFractionPosition; }

    /// The kind's own fields after the common ones.
    virtual void ReadFields(engine::FieldReader& f) { Fields(f); }

    /// The rule asset at assets/data/<path>.json, of the kind its "kind" field names; one
    /// instance per world. nullptr (logged) when the file or its kind is unknown.
    static std::shared_ptr<SuddenRule> Load(std::string_view path);
    /// A new rule of the named kind ("RuleNoBeer"), or nullptr.
    static std::shared_ptr<SuddenRule> Make(std::string_view kind);
};

/// A rule's percentage as shown: p × 100 to the nearest whole number, halves to even.
std::string PercentageText(float p);

}  // namespace SuddenRules
