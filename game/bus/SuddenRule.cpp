/*
 * Builds sudden rules from data files by mapping a kind name to a factory for the matching class.
 * Load fetches a RuleAsset, which first reads the kind, then makes the rule through Make and lets
 * it read its own fields from the same reader. A new rule class can be loaded only once it has an
 * entry in the table.
 */
#include "game/bus/SuddenRule.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Assets.h"
#include "game/bus/rules/BalanceRule.h"
#include "game/bus/rules/BanningRule.h"
#include "game/bus/rules/RuleDoorBreak.h"
#include "game/bus/rules/RuleTicketPriceChange.h"
#include "game/bus/rules/RuleWeakerGravity.h"

namespace SuddenRules {

namespace {

// Gives each rule class a plain function of one common type, so the table can store them side by
// side as function pointers.
template <class T>
std::shared_ptr<SuddenRule> New() {
    return std::make_shared<T>();
}

// The table is built on first use. std::less<> lets Make search with a string_view without first
// building a std::string.
const std::map<std::string, std::shared_ptr<SuddenRule> (*)(), std::less<>>& Kinds() {
    using namespace Rules;
    static const std::map<std::string, std::shared_ptr<SuddenRule> (*)(), std::less<>> kinds = {
        {"RuleNoBeer", New<RuleNoBeer>},
        {"RuleNoSpeakers", New<RuleNoSpeakers>},
        {"RuleNoGuitars", New<RuleNoGuitars>},
        {"RuleNoChicken", New<RuleNoChicken>},
        {"RuleNoPickleJars", New<RuleNoPickleJars>},
        {"RuleNoSunscreens", New<RuleNoSunscreens>},
        {"RuleNoTridents", New<RuleNoTridents>},
        {"RuleNoCornBuckets", New<RuleNoCornBuckets>},
        {"RuleNoMouthwash", New<RuleNoMouthwash>},
        {"RuleNoTubeBorsch", New<RuleNoTubeBorsch>},
        {"RuleNoTeleportRemotes", New<RuleNoTeleportRemotes>},
        {"RuleNoBoys", New<RuleNoBoys>},
        {"RuleNoGirls", New<RuleNoGirls>},
        {"RuleNoGrandpas", New<RuleNoGrandpas>},
        {"RuleNoGrandmas", New<RuleNoGrandmas>},
        {"RuleMoreSandy", New<RuleMoreSandy>},
        {"RuleMoreStinky", New<RuleMoreStinky>},
        {"RuleMoreWet", New<RuleMoreWet>},
        {"RuleBusRandomShakeFrequencyChange", New<RuleBusRandomShakeFrequencyChange>},
        {"RuleBusRandomShakeIntensityChange", New<RuleBusRandomShakeIntensityChange>},
        {"RuleBusWindowBreakFrequencyChange", New<RuleBusWindowBreakFrequencyChange>},
        {"RuleWeakerGravity", New<RuleWeakerGravity>},
        {"RuleTicketPriceChange", New<RuleTicketPriceChange>},
        {"RuleDoorBreak", New<RuleDoorBreak>},
    };
    return kinds;
}

// The file's form: a "kind" naming the rule class, then that class's fields.
struct RuleAsset {
    std::string kind;
    std::shared_ptr<SuddenRule> rule;

    template <class F>
    void Fields(F& f) {
        f("kind", kind);
    }
    // The concrete class is known only once `kind` has been read, so the rule's own fields have to
    // wait until here. An unknown kind leaves `rule` null and is reported against that field.
    void AfterFields(engine::FieldReader& f) {
        rule = SuddenRule::Make(kind);
        if (rule)
            rule->ReadFields(f);
        else
            f.Invalid("kind", "is not a sudden rule kind");
    }
};

}  // namespace

// Takes the shared socket at construction, so a rule has it before its fields are read.
SuddenRule::SuddenRule() { suddenRulesManagerSocket = engine::Assets::Shared<SuddenRulesManagerSocket>(); }

std::shared_ptr<SuddenRule> SuddenRule::Make(std::string_view kind) {
    auto it = Kinds().find(kind);
    // Each call runs the factory, so two calls with the same kind give two separate rules.
    return it == Kinds().end() ? nullptr : it->second();
}

std::shared_ptr<SuddenRule> SuddenRule::Load(std::string_view path) {
    auto asset = engine::Assets::Load<RuleAsset>(path);
    // The caller shares ownership of the asset's rule and gets no copy of its own.
    return asset ? asset->rule : nullptr;
}

std::string PercentageText(float p) {
    const float hundredths = p * 100.f;
    // 0.125 becomes 12.5 and shows as "12", while 0.375 becomes 37.5 and shows as "38". nearbyint
    // follows the current rounding mode, which is to even by default.
    return std::to_string(static_cast<long long>(std::nearbyint(hundredths)));
}

}  // namespace SuddenRules
